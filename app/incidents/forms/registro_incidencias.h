// Accidents' and fines' registration with the program
// (app/shell/registro_modulos.h): the accidents page (28) and the fines
// page (47) of the main window.
#pragma once

namespace app::shell {
class TRegistroModulos;
}

namespace incidencias {

void RegistrarIncidencias(app::shell::TRegistroModulos& registro);

}  // namespace incidencias
