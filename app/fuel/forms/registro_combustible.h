// The fuel module's registration with the program (app/shell/registro_modulos.h):
// the delivery page, the issues page and the tank stock screen behind the
// main window's "Entrada de Combustible", "Salidas de Combustible" and
// "Stock de Combustible", the stock screen also behind the two low-tank
// notices.
#pragma once

namespace app::shell {
class TRegistroModulos;
}

namespace fuel {

void RegistrarCombustible(app::shell::TRegistroModulos& registro);

}  // namespace fuel
