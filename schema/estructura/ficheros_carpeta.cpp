/*
 * Reads the regular files of one folder and picks tables, a single name or engine leftovers out of
 * them. The private Ficheros does the listing for all these searches, and names and extensions are
 * compared ignoring case. Nothing is kept between calls, so each answer reflects the folder at
 * that moment.
 */
#include "schema/estructura/ficheros_carpeta.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "engine/files/text/collation.h"

namespace schema::estructura {

namespace fs = std::filesystem;

std::string UnirRuta(std::string_view carpeta, std::string_view nombre) {
  std::string ruta(carpeta);
  // An empty folder gives the bare name, not a path from the root.
  if (!ruta.empty() && ruta.back() != '/') ruta += '/';
  ruta += nombre;
  return ruta;
}

namespace {

std::string Extension(std::string_view nombre) {
  const std::size_t punto = nombre.rfind('.');
  return punto == std::string_view::npos ? std::string() : std::string(nombre.substr(punto));
}

std::vector<fs::path> Ficheros(const std::string& carpeta) {
  std::vector<fs::path> ficheros;
  std::error_code ec;
  // A folder that cannot be read ends the loop without raising; the list then holds what was found
  // so far, possibly nothing.
  for (fs::directory_iterator it(carpeta, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code tipo;
    if (it->is_regular_file(tipo)) ficheros.push_back(it->path());
  }
  // Directory order is unspecified. Sorting makes the results repeatable, including which of two
  // names differing only in case BuscarFichero returns.
  std::sort(ficheros.begin(), ficheros.end());
  return ficheros;
}

}  // namespace

std::vector<std::string> ListarTablas(const std::string& carpeta) {
  std::vector<std::string> tablas;
  for (const fs::path& fichero : Ficheros(carpeta)) {
    if (engine::SameTextNoCase(Extension(fichero.filename().string()), ".dat")) tablas.push_back(fichero.string());
  }
  return tablas;
}

std::optional<std::string> BuscarFichero(const std::string& carpeta, std::string_view nombre) {
  std::error_code ec;
  const fs::path exacto = fs::path(carpeta) / std::string(nombre);
  if (fs::is_regular_file(exacto, ec)) return exacto.string();
  for (const fs::path& fichero : Ficheros(carpeta)) {
    if (engine::SameTextNoCase(fichero.filename().string(), nombre)) return fichero.string();
  }
  return std::nullopt;
}

std::string NombreTabla(std::string_view ruta) {
  return fs::path(std::string(ruta)).stem().string();
}

bool EsFicheroSobrante(std::string_view nombre) {
  static constexpr std::array<std::string_view, 6> kSobrantes = {".DBK", ".IBK", ".BBK", ".DUP", ".IUP", ".BUP"};
  const std::string extension = Extension(nombre);
  return std::any_of(kSobrantes.begin(), kSobrantes.end(),
                     [&](std::string_view e) { return engine::SameTextNoCase(extension, e); });
}

std::vector<std::string> FicherosSobrantes(const std::string& carpeta) {
  std::vector<std::string> sobrantes;
  for (const fs::path& fichero : Ficheros(carpeta)) {
    if (EsFicheroSobrante(fichero.filename().string())) sobrantes.push_back(fichero.string());
  }
  return sobrantes;
}

int BorrarFicherosSobrantes(const std::string& carpeta) {
  int borrados = 0;
  for (const std::string& fichero : FicherosSobrantes(carpeta)) {
    std::error_code ec;
    // A file that is already gone or cannot be deleted is not counted, and the remaining ones are
    // still tried.
    if (fs::remove(fichero, ec)) ++borrados;
  }
  return borrados;
}

}  // namespace schema::estructura
