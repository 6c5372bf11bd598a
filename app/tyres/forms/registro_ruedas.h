// Tyres' registration with the program (app/shell/registro_modulos.h).
// The tyres page (code 18) joins the main window here.
#pragma once

namespace app::shell {
class TRegistroModulos;
}

namespace ruedas {

void RegistrarRuedas(app::shell::TRegistroModulos& registro);

}  // namespace ruedas
