// What the route fuel editor proposes and reads: a new line of one fuel of
// the vehicle (the date, the readings, own fuel or an outside pump, the
// tank holding that fuel and its price), a stored line read back, and the
// tank and pump picks.
#pragma once

#include <QDate>
#include <optional>

#include "app/calc/calc_context.h"
#include "app/routes/lineas_ruta.h"
#include "app/routes/pestanas_combus_ruta.h"

namespace routes {

// The sheet as the fuel editor sees it.
struct THojaCombus {
  int vehiculo = 0;  // Matriculas.CODIGO
  int ruta = 0;      // the sheet's code (the reserved one for a new sheet)
  QDate fecha_llega;
  std::optional<int> km_fin;
};

// The last reading of the vehicle's fuel `slot` before a new line: from the
// route fuel rows of that fuel once the sheet has any, else from the
// vehicle's refuelling records; the last by date (0: none).
int UltimoKmCombusRuta(const calc::CalcContext& ctx, const THojaCombus& hoja, int slot);

// A new line of fuel `slot`: dated on the sheet's arrival (today when it
// has none); the previous reading the last one (the vehicle's kilometres
// when there is none; nothing when the vehicle has no kilometres); the
// current one the sheet's end kilometres when it has them; own fuel as the
// vehicle's fuel says, with the first tank holding that fuel and its price.
TLineaCombusRuta LineaCombusRutaNueva(const calc::CalcContext& ctx, const THojaCombus& hoja, int slot,
                                      const TPestanaCombus& pestana);

// A stored row as its editor shows it (its fuel slot the first in use).
std::optional<TLineaCombusRuta> LeerLineaCombusRuta(const calc::CalcContext& ctx, int codigo);

// "SI": own fuel from the first tank holding the line's fuel (its price;
// no tank when none holds it), the pump cleared. "NO": the only outside
// pump on file when there is exactly one; price and tank cleared.
void ElegirPropioCombusRuta(const calc::CalcContext& ctx, TLineaCombusRuta& linea, bool propio);
// The tank chosen: its name and price; false, changing nothing, when no
// such tank.
bool ElegirDepositoCombusRuta(const calc::CalcContext& ctx, TLineaCombusRuta& linea, int deposito);
// The tank's stock: litres, or money in money or vouchers mode.
double StockDepositoRuta(const calc::CalcContext& ctx, int deposito, bool dinero);

}  // namespace routes
