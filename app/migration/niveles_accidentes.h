// The levels that fix the accident records.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// Accident parts and labour lines from the accident's own fields: one parts
// line per line of MATERIALES, the last carrying the accident's material
// amounts; one labour line when IMPORTE_MOB is above 0. An accident whose
// MATERIALES has no line gets neither.
void LineasAccidentes(TNivelEnCurso& nivel);

}  // namespace migracion
