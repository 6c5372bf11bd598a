// The levels that fix the equipment records.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// The state of the vehicle each machine is mounted on: I_ESTADO_VEHI :=
// the vehicle's ESTADO_VEHI as a whole number. A vehicle whose state is
// not a whole number leaves the machine's value as it was and is logged by
// its plate; the level goes on.
void EstadoVehiculoEquipos(TNivelEnCurso& nivel);

// Equipment maintenance totals from its lines: a record with labour lines
// takes their sum as TOTAL_MOB and TOTAL; one with material lines takes their
// sum as TOTAL_MAT, added to TOTAL (to the stored TOTAL without labour).
void TotalesManttoEquipos(TNivelEnCurso& nivel);

// The numeric state of equipment breakdowns and their history: "T" is 0,
// "R" is 1, any other text is left.
void EstadoAveriasEquipos(TNivelEnCurso& nivel);

// Each history equipment breakdown with a group adds its history group row.
void GruposHistoAveriasEquipos(TNivelEnCurso& nivel);

}  // namespace migracion
