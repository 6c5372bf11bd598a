// The route list report ordered by plate ("Listado de Rutas ordenado por
// Matrícula"): the sheets under the criteria gathered into the local
// scratch table ListaRutas (every field of the sheet by name, COD_RUTA the
// sheet's key, S_EMPRESA the vehicle's company), grouped by company and
// vehicle, each sheet with its expense lines, one printed row per line,
// and "Totales Gastos Ruta". From the live tables, or from their history
// twins for the route history.
#pragma once

#include <QDate>
#include <optional>

#include "app/calc/calc_context.h"
#include "platform/report/report.h"

namespace routes {

struct TCriteriosListaRutas {
  int vehiculo = 0;  // 0: every vehicle
  QDate desde, hasta;
  bool historico = false;
};

// Empties ListaRutas and gathers the sheets; how many.
int LlenarListaRutas(const calc::CalcContext& ctx, const TCriteriosListaRutas& c);

// The report; with nothing gathered, "No hay datos para imprimir"
// ("Atención") and none. The scratch table is emptied afterwards.
std::optional<platform::report::PreparedReport> GenerarListadoRutas(const calc::CalcContext& ctx,
                                                                     const TCriteriosListaRutas& c);

}  // namespace routes
