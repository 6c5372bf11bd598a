/*
 * Checks a chosen path, which must exist, and rewords one refusal recognised by its opening words,
 * so the two texts must stay in step.
 */
#include "app/kit/nombre_documento.h"

#include "common/fichero_elegido.h"

namespace kit {

QString ComprobarDocumentoElegido(const QString& ruta, int ancho) {
  const QString rechazo = common::ComprobarRutaElegida(ruta, {.ancho = ancho, .existe = true});
  if (rechazo.startsWith(QStringLiteral("La ruta contiene"))) {
    return QStringLiteral("El nombre del fichero tiene caracteres no admitidos");
  }
  return rechazo;
}

}  // namespace kit
