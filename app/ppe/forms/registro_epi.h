// The protective-equipment module's registration: the main window's action
// "AccionAsignacionEpi" (the equipment window, page code 44) and the notice
// "Equipos de Protección Individual" (the expired list, page code 100).
#pragma once

namespace app::shell {
class TRegistroModulos;
}

namespace ppe {

void RegistrarEpi(app::shell::TRegistroModulos& registro);

}  // namespace ppe
