// The vehicles' registration with the program (app/shell/registro_modulos.h):
// the vehicles page (page code 19) with its main-window actions (add, edit
// and delete vehicles, the vehicle filter) and the vehicle catalogue lists
// behind the catalogue actions (brands, models, locations, types, owners,
// service companies).
#pragma once

namespace app::shell {
class TRegistroModulos;
}

namespace vehicles::forms {

void RegistrarVehiculos(app::shell::TRegistroModulos& registro);

}  // namespace vehicles::forms
