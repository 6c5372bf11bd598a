// "Imprimir" of the machine's next-maintenance view: the report "Próximo
// Mantenimiento de Equipos" over the local ListaProxManttoEqui, staged
// from the rows the view shows (every ProxManttoEqui row of the machine,
// also those planned from an interval or set by a record now in history),
// by company (EMPRE_EQUI_ACTIVA) and plate, each machine's rows by task.
#pragma once

#include <optional>

#include "app/calc/calc_context.h"
#include "platform/report/prepared_report.h"

namespace equipos {

// Empties ListaProxManttoEqui and stages the machine's next-maintenance
// rows with the machine's data; the rows staged.
int PrepararProxManttoEquiVista(const calc::CalcContext& ctx, int equipo);

// The report of what is staged; nullopt (after "No hay datos para listar",
// caption "Atención") when nothing is.
std::optional<platform::report::PreparedReport> InformeProxManttoEqui(const calc::CalcContext& ctx);

}  // namespace equipos
