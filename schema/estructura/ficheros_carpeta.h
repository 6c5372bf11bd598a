// The files of a data folder as the structure upgrade and the maintenance
// see them: table files found ignoring letter case (restored folders hold
// lower-case names), and the engine's leftover backup files.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace schema::estructura {

// "a/b" joined with "/" unless the folder ends with one.
std::string UnirRuta(std::string_view carpeta, std::string_view nombre);

// Full paths of the table files (extension ".dat" in any case) of the
// folder, sorted by name.
std::vector<std::string> ListarTablas(const std::string& carpeta);

// The file of the folder whose name equals `nombre` ignoring case (the
// exact name first), or nothing.
std::optional<std::string> BuscarFichero(const std::string& carpeta, std::string_view nombre);

// The table name of a table file path: the file name without its extension.
std::string NombreTabla(std::string_view ruta);

// A backup the engine leaves beside a table it rebuilt or upgraded:
// ".DBK", ".IBK", ".BBK", ".DUP", ".IUP", ".BUP" (any case). Archives
// (".bck") and the swap marker (".SWP") are not.
bool EsFicheroSobrante(std::string_view nombre);
// The leftover files of the folder (full paths).
std::vector<std::string> FicherosSobrantes(const std::string& carpeta);
// Deletes them; the number deleted.
int BorrarFicherosSobrantes(const std::string& carpeta);

}  // namespace schema::estructura
