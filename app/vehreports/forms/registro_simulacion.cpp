#include "app/vehreports/forms/registro_vehreports.h"

namespace vehreports {

void RegistrarSimulacion(app::shell::TRegistroModulos& /*registro*/) {}

}  // namespace vehreports
