// The "archive" mark of a file for incremental backups. Linux has no archive
// attribute: a user extended attribute holds the file's modification time
// and size when it was last backed up. A file is marked (to be backed up)
// when the attribute is missing or differs; where the file system keeps no
// extended attributes every file is always marked.
#pragma once

#include <string>

namespace schema::backup {

bool MarcadoParaCopia(const std::string& ruta);
// Records the file as backed up as it is now; false when it cannot.
bool QuitarMarcaCopia(const std::string& ruta);

}  // namespace schema::backup
