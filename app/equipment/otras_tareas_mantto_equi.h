// The catalogue of other maintenance tasks of equipment
// (OtrasTareasManttoEqui, "Otras Tareas de Mantenimiento (Equipos)"), kept
// by the maintenance module's task list: adding, renaming (the new name
// reaches the done lines and their history copies) and deleting.
#pragma once

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/maintenance/tareas_mantto.h"

namespace equipos {

// One other task and its done lines of every record (by the task's code);
// the history keeps its copies. One transaction.
calc::TTablasEscritas BorrarOtraTareaManttoEqui(const calc::CalcContext& ctx, int tarea);

const mantto::TCatalogoTareas& CatalogoOtrasTareasManttoEqui();

}  // namespace equipos
