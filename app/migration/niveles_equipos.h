// The levels that fix the equipment records.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// The state of the vehicle each machine is mounted on: I_ESTADO_VEHI :=
// the vehicle's ESTADO_VEHI as a whole number. A vehicle whose state is
// not a whole number leaves the machine's value as it was and is logged by
// its plate; the level goes on.
void EstadoVehiculoEquipos(TNivelEnCurso& nivel);

}  // namespace migracion
