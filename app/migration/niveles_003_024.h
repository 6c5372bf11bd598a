// Levels 3 to 24: tyre sizes, breakdown states, intervals without task,
// next maintenance from the older table, retired tyres and breakdown
// issues to history, coded vehicles and articles of parts issues and
// orders, orders from receptions, control history, fuel issue and
// interval vehicle data.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// 3: a tyre's size from its vehicle's technical data.
void MedidaRuedas(TNivelEnCurso& nivel);
// 4: breakdowns in the older closed state "C" become "R".
void EstadoAveriasCerradas(TNivelEnCurso& nivel);
// 5: intervals without task are deleted.
void IntervalosSinTarea(TNivelEnCurso& nivel);
// 6: tasks and next maintenance rebuilt from the older next-maintenance
// table, which is then emptied.
void ProxManttoAntiguo(TNivelEnCurso& nivel);
// 8: retired tyres (state "S") of existing vehicles go to the tyre
// history and leave the tyres.
void RuedasRetiradasAlHistorico(TNivelEnCurso& nivel);
// 9: breakdowns' plate text, one parts line per breakdown with a total,
// and the vehicles' unlinked parts issues to history.
void PlatasYLineasAverias(TNivelEnCurso& nivel);
// 10: the vehicle and equipment codes of parts issues (and their
// history) from their plate texts.
void VehiculoEquipoSalidas(TNivelEnCurso& nivel);
// 13: breakdown parts lines from the issues linked to a breakdown; every
// issue's amount with its tax.
void LineasAveriasDeSalidas(TNivelEnCurso& nivel);
// 16: orders from receptions, when there is none yet.
void PedidosDeRecepciones(TNivelEnCurso& nivel);
// 17, 18, 19: the article code of order lines (and the supplier code),
// receptions and issues, by article name and reference.
void ArticuloProveedorPedidos(TNivelEnCurso& nivel);
void ArticuloRecepciones(TNivelEnCurso& nivel);
void ArticuloSalidas(TNivelEnCurso& nivel);
// 20: plate and unit of control history.
void VehiculoHistoControles(TNivelEnCurso& nivel);
// 22: article and family codes of issues, maintenance and breakdown lines.
void ArticuloFamiliaLineas(TNivelEnCurso& nivel);
// 23: unit and vehicle type text of fuel issues.
void UnidadTipoSalidasCombus(TNivelEnCurso& nivel);
// 24: vehicle type of intervals, from the first vehicle of the brand and
// model.
void TipoVehiculoIntervalos(TNivelEnCurso& nivel);

}  // namespace migracion
