/*
 * Stores a picture file unchanged in the current company row and decodes it again for display.
 */
#include "app/catalogues/logotipo_empresa.h"

#include <QFile>

namespace catalogos {

bool GuardarLogotipo(engine::TEngineTable& empresas, const QString& fichero) {
  QFile f(fichero);
  if (empresas.IsEmpty() || !f.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = f.readAll();
  // Decoding is tried before Edit, so a file that is no picture leaves the row out of edit state;
  // the original bytes are stored, not the decoded image.
  if (QImage::fromData(bytes).isNull()) return false;
  empresas.Edit();
  try {
    empresas.FieldByName("LOGOTIPO").SetAsString(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    empresas.Post();
  } catch (...) {
    empresas.Cancel();
    throw;
  }
  return true;
}

QImage LogotipoActual(const engine::TEngineTable& empresas) {
  if (empresas.IsEmpty()) return {};
  const engine::TField& campo = empresas.FieldByName("LOGOTIPO");
  if (campo.IsNull()) return {};
  const std::string bytes = campo.AsString();
  return QImage::fromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

}  // namespace catalogos
