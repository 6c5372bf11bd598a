// Levels 25 to 49: minimum stock rows without minimum, service companies
// of controls, vehicle codes of the tyre history, protective equipment
// texts, vehicle states, trailer readings, intervals per vehicle,
// breakdown plates, totals and external work, equipment working hours,
// fuel issue and breakdown labour plates, families of parts issues,
// technical data and fuels per vehicle, first fuel of refuellings.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// 25: minimum stock rows whose minimum is 0 are deleted.
void StockMinimoSinMinimo(TNivelEnCurso& nivel);
// 26: control rows naming a service company the catalogue lacks get it
// appended and linked.
void RellenarEmpreServ(TNivelEnCurso& nivel);
// 27: tyre history rows take the vehicle code of their plate text.
void VehiculoHistoRuedas(TNivelEnCurso& nivel);
// 28: equipment text of protective equipment issued.
void EquipoDatosEpi(TNivelEnCurso& nivel);
// 29: a vehicle without state gets "0".
void EstadoVehiculoVacio(TNivelEnCurso& nivel);
// 30: the trailer's vehicle on trailer readings.
void RemolqueKmRemolques(TNivelEnCurso& nivel);
// 34: per-vehicle intervals emptied; intervals without task text deleted.
void VaciarIntervalosMantto(TNivelEnCurso& nivel);
// 35: intervals take the first vehicle of their brand and model, and each
// becomes a per-vehicle interval unless one is there.
void IntervalosPorVehiculo(TNivelEnCurso& nivel);
// 36: breakdown plate text and total.
void MatriculaTotalAverias(TNivelEnCurso& nivel);
// 37: one external work line per breakdown with external work.
void RepExternaAverias(TNivelEnCurso& nivel);
// 38: an equipment's working hours from its last work.
void HorasTrabajoEquipos(TNivelEnCurso& nivel);
// 40: vehicle type and plate texts of fuel issues.
void TipoMatriculaSalidasCombus(TNivelEnCurso& nivel);
// 41: breakdown labour rows without breakdown deleted, the others' plate.
void HorasAveriasSinAveria(TNivelEnCurso& nivel);
// 42, 44, 46: family, family text, price and tax of parts issues.
void FamiliaSalidas(TNivelEnCurso& nivel);
void TextoFamiliaSalidas(TNivelEnCurso& nivel);
void FamiliaPrecioImpuestoSalidas(TNivelEnCurso& nivel);
// 47: technical data without vehicle deleted; each vehicle's fuel rebuilt
// from its technical data.
void CombustiblesPorVehiculo(TNivelEnCurso& nivel);
// 49: refuellings without first fuel get fuel 1, and the fuel's name.
void PrimerCombustible(TNivelEnCurso& nivel);

}  // namespace migracion
