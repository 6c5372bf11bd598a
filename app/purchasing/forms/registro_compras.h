// Purchasing's registration with the program (app/shell/registro_modulos.h):
// the material-line editor and the delivery-note dialog the record modules
// open by name (app/purchasing/ventanas_compras.h).
#pragma once

namespace app::shell {
class TRegistroModulos;
}

namespace purchasing {

void RegistrarCompras(app::shell::TRegistroModulos& registro);

}  // namespace purchasing
