// Registers the equipment maintenance and breakdown editors' windows and
// the other-task catalogue ("Otras Tareas de Mantenimiento (Equipos)").
#pragma once

#include "app/shell/registro_modulos.h"

namespace equipos {

void RegistrarManttoEqui(app::shell::TRegistroModulos& registro);

}  // namespace equipos
