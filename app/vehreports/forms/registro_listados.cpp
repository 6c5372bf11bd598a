#include "app/vehreports/forms/registro_vehreports.h"

namespace vehreports {

void RegistrarListadosVehi(app::shell::TRegistroModulos& /*registro*/) {}

}  // namespace vehreports
