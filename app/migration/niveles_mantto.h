// The levels that fix the maintenance records.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// Maintenance records without a vehicle are deleted.
void ManttoSinVehiculo(TNivelEnCurso& nivel);
// Article names of history maintenance parts: ARTI_REPU := S_ARTICULO when
// that holds text, else REPUESTOS when that does.
void ArticuloHistoRepuMantto(TNivelEnCurso& nivel);

}  // namespace migracion
