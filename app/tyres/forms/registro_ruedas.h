// Tyres' registration with the program (app/shell/registro_modulos.h).
// The module is known to the registry; its page, editor windows and
// catalogues join it here as they are built.
#pragma once

namespace app::shell {
class TRegistroModulos;
}

namespace ruedas {

void RegistrarRuedas(app::shell::TRegistroModulos& registro);

}  // namespace ruedas
