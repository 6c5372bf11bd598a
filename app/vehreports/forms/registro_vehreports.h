// The vehicle reports module's registration with the program
// (app/shell/registro_modulos.h): the vehicles page's "Imprimir",
// "Gasto Km/Horas" and "Simulación" actions. Each family registers its own
// actions from its own file.
#pragma once

namespace app::shell {
class TRegistroModulos;
}

namespace vehreports {

void RegistrarInformesVehi(app::shell::TRegistroModulos& registro);

// The families' registrations, called by RegistrarInformesVehi.
void RegistrarListadosVehi(app::shell::TRegistroModulos& registro);  // "Imprimir" (report dialog)
void RegistrarGastosVehi(app::shell::TRegistroModulos& registro);    // expense run, "Gasto Km/Horas"
void RegistrarSimulacion(app::shell::TRegistroModulos& registro);    // "Simulación"

}  // namespace vehreports
