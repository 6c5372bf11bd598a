// The levels that fix the personnel records.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// Driving-licence expiry: CADUCA_PER_CON from the renewal date (or, without
// one, the issue date) plus VALIDEZ years of 365.25 days; empty without
// either date. The licence and tachograph-card notices are emptied.
void CaducidadPermisoConducir(TNivelEnCurso& nivel);

// The receiver's name of parts receptions (S_RECIBIDO_POR).
void NombreReceptores(TNivelEnCurso& nivel);
// The person's job (CARGO, S_CARGO) on protective-equipment rows and their
// expiry notices.
void CargoDatosEpi(TNivelEnCurso& nivel);
void CargoCaducaEpi(TNivelEnCurso& nivel);
// The person's state and job on protective-equipment rows, then on their
// expiry notices.
void PersonaEpi(TNivelEnCurso& nivel);
// The operator's name (S_OPERARIO) on the labour lines of maintenance,
// breakdowns, accidents and tyres, of vehicles and of equipment.
void NombreOperarios(TNivelEnCurso& nivel);

}  // namespace migracion
