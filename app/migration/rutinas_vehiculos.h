// The vehicle routines levels 89, 93, 112 and 126 call: the registration
// date from the entry date, accident pictures with their folder, and the
// state code from the older state flags.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// 89: every vehicle's registration date := its entry date.
void CopiarFechaAltaMatricula(TNivelEnCurso& nivel);
// 93: each accident picture that is set gets the accident's folder in
// front; the folder is emptied.
void RutaImagenesAccidentes(TNivelEnCurso& nivel);
// 126: the vehicles' state code from the five older flags (available 0,
// accident 1, broken down 2, written off 3, workshop 4; the last flag set
// wins).
void RecodificarEstadoVehiculos(TNivelEnCurso& nivel);
// 112: the same, then the vehicle's company and state on pending
// maintenance.
void EstadoEmpresaQMantto(TNivelEnCurso& nivel);

}  // namespace migracion
