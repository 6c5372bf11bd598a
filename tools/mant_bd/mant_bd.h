// The commands of mant_bd and what they share.
#pragma once

#include <string>
#include <vector>

namespace mant_bd {

using Args = std::vector<std::string>;

// Exit codes: 0 done, 1 failed (for an upgrade: failed and restored), 2 usage.
inline constexpr int kOk = 0;
inline constexpr int kFallo = 1;
inline constexpr int kUso = 2;

int Uso(const std::string& mensaje);

// The first line of a file (a trailing CR dropped); false when there is
// none or it is empty.
bool PrimeraLinea(const std::string& fichero, std::string& linea);
// The table password (UTF-8): --table-password-file's, or the default.
const std::string& ClaveTablas();

int ComandoStatus(const Args& args);
int ComandoUpgrade(const Args& args);
int ComandoMantenimiento(const std::string& modo, const Args& args);
int ComandoBackup(const Args& args);
int ComandoRestore(const Args& args);
int ComandoList(const Args& args);

}  // namespace mant_bd
