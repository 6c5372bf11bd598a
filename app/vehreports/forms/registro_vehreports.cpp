/*
 * Registers the module's three families of actions.
 */
#include "app/vehreports/forms/registro_vehreports.h"

#include "app/shell/registro_modulos.h"

namespace vehreports {

void RegistrarInformesVehi(app::shell::TRegistroModulos& registro) {
  // If the registry answers false for this module, none of its actions is registered.
  if (!registro.Modulo("vehreports")) return;
  RegistrarListadosVehi(registro);
  RegistrarGastosVehi(registro);
  RegistrarSimulacion(registro);
}

}  // namespace vehreports
