// Level 235: the km and hour readings rebuilt from the fuel log, for the
// current tables and then for the history twins.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// Each vehicle's odometer from the latest readings of its records (when one
// is strictly the greatest; it may so go down), the plate texts of the
// records, the km readings rebuilt (Kilometros emptied first) and the hour
// readings added to HorasTrab from the fuel records.
void MigrarKilometrosCombustible(const TNivelEnCurso& nivel);
// The same for the history: plate texts of the history records, and
// HistoKilometros and HistoHorasTrab rebuilt from HistoCombustible.
void MigrarKilometrosHistoCombustible(const TNivelEnCurso& nivel);
// Level 235: both, one after the other.
void LecturasCombustible(TNivelEnCurso& nivel);

}  // namespace migracion
