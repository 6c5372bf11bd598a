// The levels that fix the personnel records.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// Driving-licence expiry: CADUCA_PER_CON from the renewal date (or, without
// one, the issue date) plus VALIDEZ years of 365.25 days; empty without
// either date. The licence and tachograph-card notices are emptied.
void CaducidadPermisoConducir(TNivelEnCurso& nivel);

}  // namespace migracion
