// The levels that recompute stored money: the history copies' line money
// and totals (234, and 245 for history breakdowns whose total is zero) and
// the totals of equipment breakdowns (238).
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

void DineroHistoricos(TNivelEnCurso& nivel);
void TotalesAveriasEquipos(TNivelEnCurso& nivel);
void HistoAveriasSinTotal(TNivelEnCurso& nivel);
// History breakdowns take the code and the parts total of the history parts
// lines of their vehicle on their entry date.
void CodigoHistoAverias(TNivelEnCurso& nivel);

}  // namespace migracion
