// Maintenance's registration with the program (app/shell/registro_modulos.h):
// the maintenance page (page code 15, with its reports and history) and the
// maintenance intervals page (72), the task catalogues behind their
// catalogue actions, and the pending-maintenance notice.
#pragma once

namespace app::shell {
class TRegistroModulos;
}

namespace mantto {

void RegistrarMantto(app::shell::TRegistroModulos& registro);

}  // namespace mantto
