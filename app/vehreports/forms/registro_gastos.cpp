#include "app/vehreports/forms/registro_vehreports.h"

namespace vehreports {

void RegistrarGastosVehi(app::shell::TRegistroModulos& /*registro*/) {}

}  // namespace vehreports
