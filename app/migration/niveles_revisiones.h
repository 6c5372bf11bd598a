// Levels 160, 190 and 191: revisions, extras and other services become
// maintenance records, with their parts and labour lines, their tasks (and
// the tasks done) and, for revisions, the intervals of their types.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// 160: each revision becomes a maintenance record.
void RevisionesAMantenimiento(TNivelEnCurso& nivel);
// 190: each extra becomes a maintenance record with one parts line.
void ExtrasAMantenimiento(TNivelEnCurso& nivel);
// 191: each other service becomes a maintenance record with its parts
// lines and, when it has labour, one labour line.
void OtrosServiciosAMantenimiento(TNivelEnCurso& nivel);

}  // namespace migracion
