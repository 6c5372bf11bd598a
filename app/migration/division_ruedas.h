// Level 216: tyre records of several identical tyres (CANTIDAD above 1)
// become one record per tyre, each on one wheel position.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// Each record of CANTIDAD q >= 2 stays as the first tyre and gets q - 1
// copies; its parts lines of quantity p >= 1 become p lines of quantity 1
// with their money recomputed (rates by code); its labour stays with it.
// Every record ends with CANTIDAD 1 and the totals of its own lines. Then,
// when any record was split, each record of a vehicle keeps the first of
// its positions 1 to 23 that no earlier record of the same vehicle kept,
// and that position only; a record with no free position keeps its own.
void MigrarRuedas(TNivelEnCurso& nivel);

}  // namespace migracion
