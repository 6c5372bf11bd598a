// The passwords the program needs that are settings, not code: the table
// password (a file written at installation; the installation default when
// there is none) and the application account's password (a file; no
// default). Only the first line of a file counts; the values are never
// logged or written to GarventoMU.ini.
#pragma once

#include <QString>
#include <optional>
#include <string>

namespace app::shell {

// The files in the program folder.
inline constexpr const char* kFicheroClaveTablas = "ClaveTablas.txt";
inline constexpr const char* kFicheroClaveAplicacion = "ClaveAplicacion.txt";

// The first line of `fichero` (line end dropped); none when it cannot be
// read or the line is empty.
std::optional<std::string> LeerClave(const QString& fichero);
// The table password of `fichero`, else the installation default.
std::string LeerClaveTablas(const QString& fichero);

}  // namespace app::shell
