/*
 * LeerClave yields a password or nothing, and LeerClaveTablas turns nothing into the schema's
 * default, so a missing file and an empty first line end alike.
 */
#include "app/shell/claves.h"

#include <fstream>

#include "schema/crear_base_datos.h"

namespace app::shell {

std::optional<std::string> LeerClave(const QString& fichero) {
  std::ifstream entrada(fichero.toStdString());
  std::string linea;
  // An empty file fails in getline and counts as unreadable.
  if (!entrada || !std::getline(entrada, linea)) return std::nullopt;
  while (!linea.empty() && (linea.back() == '\r' || linea.back() == '\n')) linea.pop_back();
  if (linea.empty()) return std::nullopt;
  return linea;
}

std::string LeerClaveTablas(const QString& fichero) {
  return LeerClave(fichero).value_or(std::string(schema::kDefaultTablePassword));
}

}  // namespace app::shell
