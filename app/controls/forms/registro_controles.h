// The controls module's registration: the controls page (61), the readings
// page (48), the control types catalogue, and the readings' history hook
// for the records that tag readings.
#pragma once

namespace app::shell {
class TRegistroModulos;
}

namespace controles {

void RegistrarControles(app::shell::TRegistroModulos& registro);

}  // namespace controles
