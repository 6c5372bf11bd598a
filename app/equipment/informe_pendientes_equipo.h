// The two prints of the pending equipment maintenance window:
//   - "Listado de tareas pendientes" ("TAREAS DE MANTENIMIENTO PENDIENTES
//     (Equipos)"): every machine the window lists (the saved filter) with
//     its type, plate, brand, model and code, and under it its pending
//     tasks;
//   - "Parte de Taller" ("Parte de trabajo"): the work order of the current
//     machine, staged in the local ListaManttoEqui (emptied first): its
//     order numbers, plate, hours, brand and model and carrier, its pending
//     tasks under "Tareas pendientes" (printed also with none), and blank
//     boxes for the hours worked and the materials.
#pragma once

#include <optional>

#include "app/calc/calc_context.h"
#include "app/shell/estado_programa.h"
#include "platform/report/prepared_report.h"

namespace equipos {

// nullopt (with "No hay datos para listar") when the window lists nothing.
std::optional<platform::report::PreparedReport> InformeTareasPendientesEqui(const calc::CalcContext& ctx,
                                                                            const app::shell::TFiltroEquipos& f);

// Stages the QManttoEqui row `fila`; the rows staged.
int LlenarListaParteEqui(const calc::CalcContext& ctx, int fila);
platform::report::PreparedReport InformeParteTallerEqui(const calc::CalcContext& ctx);
// Both; nullopt (with the empty-list message) when the row has gone.
std::optional<platform::report::PreparedReport> GenerarParteTallerEqui(const calc::CalcContext& ctx, int fila);

}  // namespace equipos
