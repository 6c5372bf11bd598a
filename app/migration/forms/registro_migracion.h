// The data migration ladder's registration: the daily update's ladder step.
#pragma once

#include "app/shell/registro_modulos.h"

namespace migracion {

void RegistrarMigracion(app::shell::TRegistroModulos& registro);

}  // namespace migracion
