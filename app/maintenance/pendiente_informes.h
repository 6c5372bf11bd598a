// The reports of the pending-maintenance window: the list of pending tasks
// ("Tareas de mantenimiento pendientes") and the workshop work order
// ("Parte de trabajo"), each under the standard report header.
#pragma once

#include "app/maintenance/mantto_pendiente.h"
#include "platform/report/prepared_report.h"

namespace mantto {

// The selected vehicle (soloUno) or every vehicle the window lists, a new
// page whenever the company changes; per vehicle its unit code, plate,
// type, make and model, then "Tareas pendientes" with one line per pending
// task and its status. No page when there is no vehicle.
platform::report::PreparedReport InformeTareasPendientes(const calc::CalcContext& ctx,
                                                         const TManttoPendiente& pendiente, bool soloUno);

// The work order of the vehicle staged in ListaMantto
// (TManttoPendiente::PrepararParteTaller): "HOJA DE TRABAJO Nº:" with its
// order number, "FECHA:" left blank, the company; the plate, the vehicle's
// current kilometres and hours, make and model; its pending tasks; then the
// boxes for the hours worked and the materials, filled by hand.
platform::report::PreparedReport InformeParteTaller(const calc::CalcContext& ctx,
                                                    const TManttoPendiente& pendiente);

}  // namespace mantto
