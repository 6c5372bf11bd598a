/*
 * Works out where a stored name may be restored and tests paths against folders and symbolic
 * links. RutaDestino only rewrites text and DentroDeAlguna only compares paths lexically, while
 * DentroDeCarpeta and RutaSinEnlaces share SinEnlacesBajo, which reads the disk.
 * ConCarpetasExistentes swaps in folders already on disk through CarpetaIgual and tests no links,
 * so its result still needs one of the link tests.
 */
#include "schema/backup/rutas_restauracion.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "schema/backup/formato_archivo.h"

namespace schema::backup {

namespace fs = std::filesystem;

std::optional<std::string> RutaDestino(const std::string& nombre, const std::string& carpeta, bool ruta_completa) {
  if (nombre.empty() || nombre.size() > 4096) return std::nullopt;
  for (unsigned char c : nombre) {
    if (c < 0x20 || c == 0x7F) return std::nullopt;
  }
  std::vector<std::string> partes;
  std::string parte;
  // The added "/" closes the last part; a name that already ends in a separator gets an empty part
  // and is refused below.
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
    // An empty partes[0] means a leading root, two characters a drive.
    if (!absoluta || partes[0].size() == 2) return std::nullopt;  // only a Linux absolute path
    std::string ruta;
    for (std::size_t i = 1; i < partes.size(); ++i) ruta += "/" + partes[i];
    return ruta;
  }
  // From "c:\datos\a.dat" this keeps "a.dat"; with the full path the loop below gives
  // "datos/a.dat".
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
    // symlink_status looks at the link itself, where status would follow it.
    if (fs::is_symlink(fs::symlink_status(actual, ec))) return false;
  }
  return true;
}

}  // namespace

bool DentroDeCarpeta(const std::string& ruta, const std::string& carpeta) {
  const fs::path base = fs::path(carpeta).lexically_normal();
  const fs::path destino = fs::path(ruta).lexically_normal();
  // Parts are compared, not characters: against "/d", "/d/a" gives "a" but "/dx/a" gives
  // "../dx/a".
  const fs::path relativa = destino.lexically_relative(base);
  if (relativa.empty() || *relativa.begin() == "..") return false;
  return SinEnlacesBajo(base, relativa);
}

bool DentroDeAlguna(std::string_view guardado, const std::vector<std::string>& carpetas) {
  const fs::path nombre = fs::path(std::string(guardado)).lexically_normal();
  return std::any_of(carpetas.begin(), carpetas.end(), [&](const std::string& carpeta) {
    const fs::path relativa = nombre.lexically_relative(fs::path(carpeta).lexically_normal());
    // The folder itself gives "." and does not count as below it.
    return !relativa.empty() && *relativa.begin() != ".." && *relativa.begin() != ".";
  });
}

namespace {

// The folder of `carpeta` whose name equals `nombre` ignoring case (the
// first in name order), or nothing.
std::optional<std::string> CarpetaIgual(const fs::path& carpeta, const std::string& nombre) {
  const auto buscado = NombreGuardado(nombre);
  if (!buscado) return std::nullopt;
  std::optional<std::string> hallada;
  std::error_code ec;
  // An unreadable folder sets ec and ends the search without throwing.
  for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
    const std::string otro = it->path().filename().string();
    std::error_code tipo;
    if (!it->is_directory(tipo) || NombreGuardado(otro) != buscado) continue;
    // Directory order is unspecified, so taking the least name makes the choice repeatable.
    if (!hallada || otro < *hallada) hallada = otro;
  }
  return hallada;
}

}  // namespace

std::string ConCarpetasExistentes(const std::string& ruta, const std::string& base) {
  const fs::path destino(ruta);
  fs::path actual = base.empty() ? destino.root_path() : fs::path(base);
  const fs::path relativa = destino.parent_path().lexically_relative(actual);
  if (relativa.empty() || *relativa.begin() == "..") return ruta;
  for (const fs::path& parte : relativa) {
    if (parte == ".") continue;
    fs::path exacta = actual / parte;
    std::error_code ec;
    // A name that exists as written wins, even if it is a link.
    if (!fs::exists(fs::symlink_status(exacta, ec))) {
      if (const auto igual = CarpetaIgual(actual, parte.string())) exacta = actual / *igual;
    }
    // Later parts are looked up inside the folder actually chosen here.
    actual = exacta;
  }
  return (actual / destino.filename()).string();
}

bool RutaSinEnlaces(const std::string& ruta) {
  const fs::path destino(ruta);
  // A path with "." or ".." left in it differs from its normal form and is refused.
  if (!destino.is_absolute() || destino.lexically_normal() != destino) return false;
  return SinEnlacesBajo(destino.root_path(), destino.relative_path());
}

}  // namespace schema::backup
