// The levels that recompute stored money: the history copies' line money
// and totals (234, and 245 for history breakdowns whose total is zero) and
// the totals of equipment breakdowns (238).
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

void DineroHistoricos(TNivelEnCurso& nivel);
void TotalesAveriasEquipos(TNivelEnCurso& nivel);
void HistoAveriasSinTotal(TNivelEnCurso& nivel);

}  // namespace migracion
