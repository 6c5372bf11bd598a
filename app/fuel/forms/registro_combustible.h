// The fuel module's registration with the program (app/shell/registro_modulos.h):
// the tank stock screen behind the main window's "Stock de Combustible"
// and behind the two low-tank notices.
#pragma once

namespace app::shell {
class TRegistroModulos;
}

namespace fuel {

void RegistrarCombustible(app::shell::TRegistroModulos& registro);

}  // namespace fuel
