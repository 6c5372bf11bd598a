// The levels that fix route sheets and maintenance intervals.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// Route distances: RECORRIDO := KM_FIN - KM_INICIO, empty when KM_FIN is 0
// or empty; the trailer's RECORRIDO_REMOL likewise.
void RecorridoRutas(TNivelEnCurso& nivel);
// Intervals' applied flag: an empty APLICADO or -1 becomes 0.
void AplicadoIntervalos(TNivelEnCurso& nivel);
// Route result, sheets and their history: a row with INGRESOS above 0 gets
// TOTAL := INGRESOS - GASTOS.
void ResultadoRutas(TNivelEnCurso& nivel);

}  // namespace migracion
