// The levels that fix the tyre records.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// Wheel positions: each position n (1 to 24) a tyre is on gets its location
// code n and the state "U"; a tyre on any position from 2 on loses the
// state of position 1.
void PosicionesRuedas(TNivelEnCurso& nivel);

}  // namespace migracion
