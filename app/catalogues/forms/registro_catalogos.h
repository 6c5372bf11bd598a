// The catalogues' registration with the program (app/shell/registro_modulos.h):
// the auxiliary-table lists behind the catalogue actions, the driver-document
// notices, the personnel action, and the catalogue windows other modules
// open by name (app/catalogues/ventanas_catalogos.h).
#pragma once

namespace app::shell {
class TRegistroModulos;
}

namespace catalogos::forms {

void RegistrarCatalogos(app::shell::TRegistroModulos& registro);

}  // namespace catalogos::forms
