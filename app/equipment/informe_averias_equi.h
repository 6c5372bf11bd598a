// The equipment breakdowns' list report ("Listado de Averías de Equipos"):
// the breakdowns of the dialog's criteria staged into the local
// ListaAveriasEqui (one row per breakdown, read by company, machine and
// entry date), then laid out by the breakdowns' report (its line sections,
// the machine's heading, "Total Avería:", "Total Equipo:", "Importe Total").
#pragma once

#include <QDate>
#include <optional>

#include "app/breakdowns/informe_averias.h"
#include "app/calc/calc_context.h"
#include "app/equipment/historico_averias_equi.h"
#include "app/kit/progreso.h"

namespace equipos {

// Days in the workshop of a listed breakdown: open, from its entry to
// today; closed the same day, 1; else the days between; none when the exit
// is before the entry.
std::optional<int> DiasTallerListado(const QDate& entrada, const QDate& salida, const QDate& hoy);

// ListaAveriasEqui emptied and filled; the rows staged. The group criterion
// does not limit the breakdowns (it limits the groups printed).
// The staging runs under `progreso` ("Generando Informe", one step per
// machine).
int PrepararListaAveriasEqui(const calc::CalcContext& ctx, const TCriteriosAveriasEqui& c,
                             kit::IProgreso* progreso = nullptr);

// The run: staged and laid out; nothing (after "No hay datos para
// imprimir", the progress window closed) when no breakdown matches.
std::optional<averias::TInformeAverias> ListadoAveriasEqui(const calc::CalcContext& ctx,
                                                           const TCriteriosAveriasEqui& c,
                                                           kit::IProgreso* progreso = nullptr);

}  // namespace equipos
