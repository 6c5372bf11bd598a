// Levels 250 and 253: the tool allotment as a stock group, and trailer km
// readings whose vehicle reading went to history.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// 250: a stock group "HERRAMIENTAS DOTACION" (added also without tools) and
// one article of it per tool.
void HerramientasDotacion(TNivelEnCurso& nivel);
// 253: a trailer reading whose vehicle reading (COD_KM) is no longer among
// the vehicles' readings moves to the trailers' history, and the history
// vehicle reading of the same vehicle, date and km takes its COD_KM.
void KmRemolquesAlHistorico(TNivelEnCurso& nivel);

}  // namespace migracion
