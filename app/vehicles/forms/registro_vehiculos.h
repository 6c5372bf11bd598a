// The vehicles' registration with the program (app/shell/registro_modulos.h):
// the vehicles page (page code 19) with its main-window actions (add, edit
// and delete vehicles, the vehicle filter) and the vehicle catalogue lists
// behind the catalogue actions (brands, models, locations, types, owners,
// service companies).
#pragma once

#include <optional>

#include "app/shell/ventanas_modulos.h"
#include "app/vehicles/forms/form_catalogo_vehi_aperturas.h"

namespace app::shell {
class TRegistroModulos;
}

namespace vehicles::forms {

// The vehicle catalogue list behind a catalogue action; none for the others.
std::optional<TListaVehi> ListaVehiDeAccion(app::shell::TCatalogo catalogo);

void RegistrarVehiculos(app::shell::TRegistroModulos& registro);

}  // namespace vehicles::forms
