// The works history's print ("Criterios de filtrado" of "Histórico Trabajos
// de Equipos"): the archived works within the dates of the current archived
// machine ("Selccionado") or of every archived machine ("Todos "), staged
// in the local ListaTrabajosEqui (emptied first) with the archived
// machine's company, plate, brand, model, unit code, type and hours, and
// printed by the works report (informe_trabajos_equipo.h) under its
// history title. Each machine's works are only its own, whichever choice.
// The dialog's dates and choice last for the run and are shown again.
#pragma once

#include <optional>

#include "app/calc/calc_context.h"
#include "app/equipment/informe_trabajos_equipo.h"
#include "platform/report/prepared_report.h"

namespace equipos {

// `c.Equipo`: the archived machine's number (HistoEquipos.COD_EQUI).
int LlenarListaHistoHorasEqui(const calc::CalcContext& ctx, const TCriteriosHorasEqui& c);
// Both, or "No hay datos de trabajos de equipos para listar".
std::optional<platform::report::PreparedReport> GenerarInformeHistoHorasEqui(const calc::CalcContext& ctx,
                                                                             const TCriteriosHorasEqui& c);
// The criteria last chosen in this run (the dialog starts from them).
TCriteriosHorasEqui& CriteriosHistoHorasEqui();

}  // namespace equipos
