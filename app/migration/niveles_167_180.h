// Levels 167 to 180: equipment next maintenance from its history, equipment
// maintenance labour lines, equipment data on parts lines, breakdowns and
// controls, equipment fuel lines' tanks and consumption, equipment works'
// hours, breakdowns' numeric state and own-tank codes of fuel lines.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// 167: the due rows of each equipment's tasks from its maintenance records.
void ProxManttoEquiposHistorial(TNivelEnCurso& nivel);
// 168: a labour line for each equipment maintenance with a labour amount.
void LineasManoObraManttoEqui(TNivelEnCurso& nivel);
// 169: the equipment code of equipment parts lines from their maintenance.
void EquipoRepuManttoEqui(TNivelEnCurso& nivel);
// 170: equipment breakdowns in state "P" go to "T".
void EstadoPendienteAveriasEqui(TNivelEnCurso& nivel);
// 171: equipment data on equipment breakdowns and their history.
void EquipoAveriasEqui(TNivelEnCurso& nivel);
// 172: tank code, texts, hours and consumption of equipment fuel lines.
void DepositosCombusEqui(TNivelEnCurso& nivel);
// 173: the own-fuel text of equipment fuels.
void TextoCombusPropioEqui(TNivelEnCurso& nivel);
// 174: the equipment's company on equipment controls and their history.
void EmpresaControlesEqui(TNivelEnCurso& nivel);
// 175: worked hours of equipment works.
void HorasTrabajosEqui(TNivelEnCurso& nivel);
// 177: breakdowns' numeric state from their state letter.
void EstadoNumericoAverias(TNivelEnCurso& nivel);
// 178, 180: fuel lines from an own tank ("Propio") get the tank's code and
// name, on the refuellings and on their history.
void DepositosPropiosCombustible(TNivelEnCurso& nivel);
void DepositosPropiosHistoCombustible(TNivelEnCurso& nivel);

}  // namespace migracion
