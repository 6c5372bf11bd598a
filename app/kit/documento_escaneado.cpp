#include "app/kit/documento_escaneado.h"

#include <QFileInfo>

#include "common/mensajes.h"

namespace kit {

QString DocumentoEscaneado(const QString& ruta) {
  const QString fichero = ruta.trimmed();
  if (!fichero.isEmpty() && QFileInfo(fichero).isFile()) return fichero;
  common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No encuentro el fichero"),
                         common::TipoMensaje::Atencion);
  return {};
}

}  // namespace kit
