/*
 * Applies the chosen-file check, with the field width of the accident paths, to pictures and
 * documents, and picks the file a picture slot displays.
 */
#include "app/incidents/imagenes_accidente.h"

#include <QDir>
#include <QFileInfo>

#include "common/fichero_elegido.h"

namespace incidencias {

QString ComprobarImagenAccidente(const QString& ruta) {
  return common::ComprobarImagenElegida(ruta, {.ancho = kAnchoRutaAccidente, .existe = true});
}

QString ComprobarDocumentoAccidente(const QString& ruta) {
  return common::ComprobarRutaElegida(ruta, {.ancho = kAnchoRutaAccidente, .existe = true});
}

QString ImagenMostrada(const QString& ruta, const QString& ruta_imagenes) {
  // isFile also turns away folders, and a picture refused by the check falls through to the
  // default one.
  if (!ruta.isEmpty() && QFileInfo(ruta).isFile() && ComprobarImagenAccidente(ruta).isEmpty()) return ruta;
  const QString defecto = QDir(ruta_imagenes).filePath(QStringLiteral("Imagen.jpg"));
  return QFileInfo(defecto).isFile() ? defecto : QString();
}

}  // namespace incidencias
