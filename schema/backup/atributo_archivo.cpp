/*
 * Both functions build the same text from stat through Estado, one to compare it with the stored
 * attribute, the other to store it.
 */
#include "schema/backup/atributo_archivo.h"

#include <sys/stat.h>
#include <sys/xattr.h>

namespace schema::backup {

namespace {

constexpr const char* kAtributo = "user.garvento.copia";

bool Estado(const std::string& ruta, std::string& texto) {
  struct stat info {};
  if (::stat(ruta.c_str(), &info) != 0) return false;
  // Nanoseconds are not zero-padded: 5 s, 7 ns and 10 bytes give "5.7:10", fit for equality tests,
  // not ordering.
  texto = std::to_string(static_cast<long long>(info.st_mtim.tv_sec)) + "." +
          std::to_string(static_cast<long long>(info.st_mtim.tv_nsec)) + ":" +
          std::to_string(static_cast<long long>(info.st_size));
  return true;
}

}  // namespace

bool MarcadoParaCopia(const std::string& ruta) {
  std::string actual;
  if (!Estado(ruta, actual)) return true;
  char guardado[128] = {};
  const ssize_t n = ::getxattr(ruta.c_str(), kAtributo, guardado, sizeof guardado - 1);
  // Any read failure, even a value over 127 bytes, counts as marked.
  if (n < 0) return true;
  return std::string(guardado, static_cast<std::size_t>(n)) != actual;
}

bool QuitarMarcaCopia(const std::string& ruta) {
  std::string actual;
  if (!Estado(ruta, actual)) return false;
  // Setting an attribute leaves st_mtim alone, so the stored text still matches.
  return ::setxattr(ruta.c_str(), kAtributo, actual.data(), actual.size(), 0) == 0;
}

}  // namespace schema::backup
