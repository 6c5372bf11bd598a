// The routes module's registration with the program (app/shell/registro_modulos.h):
// the routes page in the main window's "Rutas" tab.
#pragma once

namespace app::shell {
class TRegistroModulos;
}

namespace routes {

void RegistrarRutas(app::shell::TRegistroModulos& registro);

}  // namespace routes
