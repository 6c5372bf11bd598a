// Levels 143 to 153 (but 151, with the accident lines): part families,
// drivers and vehicle data copied into the rows that show them,
// maintenance totals, tyre positions numbered and the tyre records moved
// onto the layout of one position and one line of each kind.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// 143: the family's name on breakdown parts.
void FamiliaRepuAverias(TNivelEnCurso& nivel);
// 147: the driver's name on accidents.
void ConductorAccidentes(TNivelEnCurso& nivel);
// 148: each maintenance's total, and its parts lines' amount.
void TotalesMantenimiento(TNivelEnCurso& nivel);
// 149: vehicle data on maintenance records.
void VehiculoMantenimiento(TNivelEnCurso& nivel);
// 150: vehicle data on accident parts.
void VehiculoRepuAccidentes(TNivelEnCurso& nivel);
// 152: the tyre positions numbered 1, 2 ... in their order.
void NumerarPosiciones(TNivelEnCurso& nivel);
// 153: tyre records take their vehicle's data and their position's flag;
// their parts and labour lines are rebuilt from their amounts.
void RuedasNuevoFormato(TNivelEnCurso& nivel);

}  // namespace migracion
