// A route sheet's money totals and the vehicle's last route.
//
// INGRESOS is the sum of TOTAL over the sheet's itinerary lines, GASTOS the
// sum of TOTAL over its expense lines plus IMPORTE1..3 over its route fuel
// rows (fuel counts before discounts), TOTAL their difference. Lines another
// editor has added and not yet accepted (ACCION "A", not among `propias`)
// do not count.
#pragma once

#include <QString>
#include <map>
#include <set>
#include <optional>
#include <string>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"

namespace routes {

// The lines an editing session added, by table.
using TLineasPropias = std::map<std::string, std::set<int>>;

struct TTotalesRuta {
  double ingresos = 0, gastos = 0, total = 0;
};

TTotalesRuta TotalesHoja(const calc::CalcContext& ctx, int ruta, const TLineasPropias& propias = {});
// Writes them on the sheet.
void GrabarTotalesHoja(const calc::CalcContext& ctx, int ruta, const TLineasPropias& propias = {});

// The routes page's total line: "Total Ruta: 65,00" followed by two blanks.
QString TextoTotalRuta(double total);

// The vehicle's UltimaRuta row, rewritten from its latest sheet by departure
// (then by code); nothing changes when the vehicle has no sheet.
calc::TTablasEscritas ActualizarUltimaRuta(const calc::CalcContext& ctx, int vehiculo);
// A sheet of the vehicle ending at km_fin was deleted. When it was the last
// route (the row ends there too), the row steps back to where that sheet
// started: its end readings become its start ones (vehicle and trailer), the
// start ones empty. An older sheet's deletion leaves the row as it is, so
// the vehicle's next sheet still starts where the vehicle is.
calc::TTablasEscritas DeshacerUltimaRuta(const calc::CalcContext& ctx, int vehiculo, std::optional<int> km_fin);

}  // namespace routes
