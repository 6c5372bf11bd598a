// Where a stored name of an archive may be restored. Archive contents come
// from outside, so a target stays inside the target folder:
//   - the stored name is split at "\" and "/";
//   - a part "..", an empty part (but a leading root), or a control
//     character is refused;
//   - without the full path only the file name is kept; with it the drive
//     ("x:") or the leading "/" is dropped and the rest kept below the
//     target folder;
//   - with an empty target folder the stored name itself is the target: it
//     must be an absolute path, and no folder on it (nor the file) may be a
//     symbolic link, so that a link planted on the way cannot send the
//     file elsewhere;
//   - with an empty target folder and an archive that names the folders it
//     was made from, the stored name must lie inside one of them;
//   - a folder on the way that exists with another letter case is used as
//     it is (no lower-case twin "datos" beside "Datos");
//   - folders are created only after the target passed these checks, and
//     it is checked again once they exist.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace schema::backup {

// The relative parts (or, with an empty target folder, the absolute path)
// of the target; nothing when the name is refused. `nombre` is UTF-8.
std::optional<std::string> RutaDestino(const std::string& nombre, const std::string& carpeta, bool ruta_completa);

// True when `ruta` (absolute, UTF-8) lies inside `carpeta` after lexical
// normalisation and no part of it below `carpeta` is a symbolic link.
bool DentroDeCarpeta(const std::string& ruta, const std::string& carpeta);

// True when `ruta` is absolute and normal and no existing part of it, from
// the root down, is a symbolic link.
bool RutaSinEnlaces(const std::string& ruta);

// True when the stored name (absolute, Windows-1252, lower case) lies below
// one of the folders (stored form), compared part by part.
bool DentroDeAlguna(std::string_view guardado, const std::vector<std::string>& carpetas);

// `ruta` (absolute, UTF-8) with each folder below `base` (empty: the root)
// that does not exist as written replaced by the existing folder whose name
// equals it ignoring case, when there is one.
std::string ConCarpetasExistentes(const std::string& ruta, const std::string& base);

}  // namespace schema::backup
