// The administration program's upgrade of the server's data folder: its
// catalogue (the fleet's tables plus the two installation tables
// BdRedConfig and BdRedUsuarios, which only this program upgrades), its run
// order, and its routines: the installation tables' steps, every other
// table the fleet's routine.
#pragma once

#include <string_view>

#include "schema/estructura/actualizar_estructura.h"

namespace schema::estructura {

const TPerfilEstructura& PerfilAdministracion();
// BdRedConfig and BdRedUsuarios here, every other table RutinaPrincipal.
const TRutinaTabla* RutinaAdministracion(std::string_view tabla);

}  // namespace schema::estructura
