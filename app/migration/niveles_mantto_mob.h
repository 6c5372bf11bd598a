// Levels 99, 105 and 131: the maintenance records' labour lines made from
// their stored labour, their labour and material totals from their lines,
// the material as a parts line, breakdown line money and the tasks done.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// 99: labour lines rebuilt from the records' labour amounts, parts line
// totals, and the records' totals from their lines.
void ManoObraMantenimiento(TNivelEnCurso& nivel);
// 105: the records' material (and its parts line), external work bases,
// breakdown parts line money, and the tasks done rebuilt.
void MaterialMantenimiento(TNivelEnCurso& nivel);
// 131: 99 and 105 together, in that order.
void ManoObraMaterialMantenimiento(TNivelEnCurso& nivel);

}  // namespace migracion
