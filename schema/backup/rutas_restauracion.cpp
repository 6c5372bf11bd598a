#include "schema/backup/rutas_restauracion.h"

#include <filesystem>
#include <vector>

namespace schema::backup {

namespace fs = std::filesystem;

std::optional<std::string> RutaDestino(const std::string& nombre, const std::string& carpeta, bool ruta_completa) {
  if (nombre.empty() || nombre.size() > 4096) return std::nullopt;
  for (unsigned char c : nombre) {
    if (c < 0x20 || c == 0x7F) return std::nullopt;
  }
  std::vector<std::string> partes;
  std::string parte;
  for (char c : nombre + "/") {
    if (c == '/' || c == '\\') {
      partes.push_back(parte);
      parte.clear();
    } else {
      parte += c;
    }
  }
  bool absoluta = false;
  std::size_t inicio = 0;
  if (partes.size() > 1 && partes[0].empty()) {
    absoluta = true;  // "/x" or "\x"
    inicio = 1;
  } else if (partes.size() > 1 && partes[0].size() == 2 && partes[0][1] == ':') {
    absoluta = true;  // "c:\x"
    inicio = 1;
  }
  for (std::size_t i = inicio; i < partes.size(); ++i) {
    if (partes[i].empty() || partes[i] == "." || partes[i] == "..") return std::nullopt;
  }
  if (inicio >= partes.size()) return std::nullopt;
  if (carpeta.empty()) {
    if (!absoluta || partes[0].size() == 2) return std::nullopt;  // only a Linux absolute path
    std::string ruta;
    for (std::size_t i = 1; i < partes.size(); ++i) ruta += "/" + partes[i];
    return ruta;
  }
  if (!ruta_completa) return partes.back();
  std::string ruta;
  for (std::size_t i = inicio; i < partes.size(); ++i) ruta += (ruta.empty() ? "" : "/") + partes[i];
  return ruta;
}

namespace {

// True when no part of `relativa` below `base` is a symbolic link (parts
// that do not exist yet are not).
bool SinEnlacesBajo(const fs::path& base, const fs::path& relativa) {
  fs::path actual = base;
  std::error_code ec;
  for (const fs::path& parte : relativa) {
    actual /= parte;
    if (fs::is_symlink(fs::symlink_status(actual, ec))) return false;
  }
  return true;
}

}  // namespace

bool DentroDeCarpeta(const std::string& ruta, const std::string& carpeta) {
  const fs::path base = fs::path(carpeta).lexically_normal();
  const fs::path destino = fs::path(ruta).lexically_normal();
  const fs::path relativa = destino.lexically_relative(base);
  if (relativa.empty() || *relativa.begin() == "..") return false;
  return SinEnlacesBajo(base, relativa);
}

bool RutaSinEnlaces(const std::string& ruta) {
  const fs::path destino(ruta);
  if (!destino.is_absolute() || destino.lexically_normal() != destino) return false;
  return SinEnlacesBajo(destino.root_path(), destino.relative_path());
}

}  // namespace schema::backup
