/*
 * Judges a path the user picked by its text first and by the disk last, and returns the first
 * refusal found, or an empty string when nothing objects. The picture check runs the path check
 * before its own limits, so calling it alone is enough.
 */
#include "common/fichero_elegido.h"

#include <QFileInfo>
#include <QImageReader>

#include "engine/files/text/codepage.h"

namespace common {

QString ComprobarRutaElegida(const QString& ruta, const TRutaElegida& reglas) {
  if (reglas.ancho > 0 && ruta.size() > reglas.ancho) {
    return QStringLiteral("La ruta es demasiado larga: admite %1 caracteres.").arg(reglas.ancho);
  }
  for (const QChar c : ruta) {
    if (c.category() == QChar::Other_Control) return QStringLiteral("La ruta contiene caracteres de control.");
  }
  if (!engine::Utf8ToAnsiExact(ruta.toStdString())) {
    return QStringLiteral("La ruta contiene caracteres que no se pueden guardar.");
  }
  if (reglas.existe) {
    const QFileInfo info(ruta);
    // The empty path is tested apart so it is refused whether a file or a folder was asked for.
    if (ruta.isEmpty() || (reglas.carpeta ? !info.isDir() : !info.isFile())) {
      return QStringLiteral("No encuentro el fichero");
    }
  }
  return {};
}

QString ComprobarImagenElegida(const QString& ruta, const TRutaElegida& reglas) {
  QString rechazo = ComprobarRutaElegida(ruta, reglas);
  if (!rechazo.isEmpty()) return rechazo;
  const QFileInfo info(ruta);
  if (!info.isFile()) return {};
  const QSize tamano = QImageReader(ruta).size();
  // An unreadable header gives an invalid size, -1 by -1, which passes the pixel limits; the byte
  // limit still applies.
  if (info.size() > kBytesImagenMaximos || tamano.width() > kPixelesImagenMaximos ||
      tamano.height() > kPixelesImagenMaximos) {
    return QStringLiteral("La imagen es demasiado grande");
  }
  return {};
}

}  // namespace common
