// The levels that fix vehicle data and the rows that show it.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// Maintenance control mode of vehicles and their history twins:
// CONTROL_MANTTO 2 with kilometres and hours, 0 with kilometres only, 1 with
// hours only; a vehicle with neither keeps its mode.
void ModoControlMantto(TNivelEnCurso& nivel);

// The vehicle state codes "3" and "4" exchange meaning: a stored "4" (and an
// old "5") ends as "3", a stored "3" as "4".
void EstadosTallerBaja(TNivelEnCurso& nivel);

// The vehicle's company, make, model and type copied into its control
// notices (CaducaControles) and, without the company, into its controls
// (DatosControles).
void VehiculoCaducaControles(TNivelEnCurso& nivel);
void VehiculoDatosControles(TNivelEnCurso& nivel);

// The vehicle's type, make, model and plate copied into its maintenance
// intervals.
void VehiculoIntervalos(TNivelEnCurso& nivel);

// The equipment's code, number and plate copied into the parts issues
// (SalidaRep, from Equipos1) and their history (HistoSaleRep, from
// HistoEquipos), by the EQUIPO.
void EquipoSalidas(TNivelEnCurso& nivel);
void EquipoHistoSalidas(TNivelEnCurso& nivel);

// Each breakdown with a group (GRUPO_AVERIAS >= 1) adds its row to the
// groups performed; the breakdowns stay as they are.
void GruposAveriasRealizados(TNivelEnCurso& nivel);

}  // namespace migracion
