// Tyres' registration with the program (app/shell/registro_modulos.h).
// The module is known to the registry; its page is ready to join.
#pragma once

namespace app::shell {
class TRegistroModulos;
}

namespace ruedas {

void RegistrarRuedas(app::shell::TRegistroModulos& registro);
// The tyres page (code 18) in the main window. Not yet called by
// RegistrarRuedas: with the page's line tabs shown, the program's census
// finds the main window at 1831x815 (above the screen).
void RegistrarPaginaRuedas(app::shell::TRegistroModulos& registro);

}  // namespace ruedas
