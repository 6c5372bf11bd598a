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

int ComandoStatus(const Args& args);
int ComandoUpgrade(const Args& args);
int ComandoMantenimiento(const std::string& modo, const Args& args);
int ComandoBackup(const Args& args);
int ComandoRestore(const Args& args);
int ComandoList(const Args& args);

}  // namespace mant_bd
