// mant_bd backup / restore / list: not yet.
#include "tools/mant_bd/mant_bd.h"

namespace mant_bd {

int ComandoMantenimiento(const std::string& modo, const Args&) { return Uso(modo + " is not available yet"); }
int ComandoBackup(const Args&) { return Uso("backup is not available yet"); }
int ComandoRestore(const Args&) { return Uso("restore is not available yet"); }
int ComandoList(const Args&) { return Uso("list is not available yet"); }

}  // namespace mant_bd
