// The warehouse's registration with the program (app/shell/registro_modulos.h):
// the warehouse page (page code 69, its screens beyond the built-in ones
// asked for as sub-pages), the minimum-stock notice, the article picker
// other modules open by name (app/warehouse/ventanas_almacen.h), and the
// editors' catalogue buttons, which open the catalogues' lists by name.
#pragma once

namespace app::shell {
class TRegistroModulos;
}

namespace warehouse {

void RegistrarAlmacen(app::shell::TRegistroModulos& registro);

}  // namespace warehouse
