// Levels 193 to 209: money of stock articles, entries and issues, parts
// assigned to vehicles, equipment maintenance intervals bound to equipment,
// fuel issues linked to the refuellings that caused them, protective
// equipment items, tank entry measures, persons' state text, fines' plates
// and equipment controls' rate, days left and vehicle.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// 193: an article's stored amount, base, tax and total; a tyre article's
// size text moves to MEDIDA_NEU (only while MEDIDA holds one).
void DineroArticulos(TNivelEnCurso& nivel);
// 194: vehicle and article data on parts assigned to vehicles; rows of
// article 0 are deleted.
void RepuestosVehiculos(TNivelEnCurso& nivel);
// 195: the money of parts entries (all 0 without quantity and price).
void DineroEntradas(TNivelEnCurso& nivel);
// 196: the unit code and the money of parts issues.
void DineroSalidas(TNivelEnCurso& nivel);
// 197: each equipment maintenance interval is bound to the first equipment
// of its brand and model; intervals left without brand and model texts are
// deleted.
void IntervalosEquipos(TNivelEnCurso& nivel);
// 198: the equipment's state on pending equipment maintenance.
void EstadoQManttoEqui(TNivelEnCurso& nivel);
// 199: equipment code and type on fuel issues named by an equipment.
void EquipoSalidasCombus(TNivelEnCurso& nivel);
// 200: the item's quantity, time and life on allotments.
void EquiposDotacionEpi(TNivelEnCurso& nivel);
// 201: tank entries measured in quantity or in money, one flag or the other.
void MedidasEntradasCombus(TNivelEnCurso& nivel);
// 203, 204: a tank's fuel issue linked to the route or equipment refuelling
// whose first own-fuel line it matches.
void SalidasCombusRutas(TNivelEnCurso& nivel);
void SalidasCombusEquipos(TNivelEnCurso& nivel);
// 205: a person's state text from the state code.
void SituacionPersonas(TNivelEnCurso& nivel);
// 207: the vehicle plate on fines and their history.
void MatriculaMultas(TNivelEnCurso& nivel);
// 208: an equipment control's tax rate and days-left text.
void PlazoControlesEquipos(TNivelEnCurso& nivel);
// 209: the equipment's vehicle on equipment control notices.
void VehiculoCaducaControlesEqui(TNivelEnCurso& nivel);

}  // namespace migracion
