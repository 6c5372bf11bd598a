// The route fuel lines by fuel: a vehicle has up to three fuels (order 1 to
// 3), and each route fuel row uses the column group of one of them. The
// screens show one tab per fuel of the vehicle, captioned with its name,
// whose grid lists the sheet's rows of that fuel by date.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/routes/pagina_rutas.h"

namespace routes {

// A fuel tab: shown when the vehicle has a fuel of that order.
struct TPestanaCombus {
  bool visible = false;
  QString titulo;     // the fuel's name
  int cod_combus = 0;  // Combustibles.CODIGO
  bool propio = false;  // own fuel by default
};

// The vehicle's fuels by order (CombusVehi); historico: the archived
// vehicle's (HistoCombusUsaVehi, by its COD_MATRI).
std::array<TPestanaCombus, 3> PestanasCombusRuta(const calc::CalcContext& ctx, int vehiculo, bool historico = false);

// Which screen shows the grid: the routes page, the sheet editor's fuel
// list or the route history (their columns and titles differ slightly).
enum class TRejillaCombus { Pagina, Editor, Historico };

// The titles of the grid of fuel `slot` (1 to 3).
QStringList TitulosCombusSlot(TRejillaCombus rejilla, int slot);
// The sheet's rows of fuel `slot` (ORDEN_COMBUSn = n) by that fuel's date;
// with the route history, `ruta` is the archived sheet's COD_RUTA.
std::vector<TFilaRuta> FilasCombusSlot(const calc::CalcContext& ctx, int ruta, int slot, TRejillaCombus rejilla);

}  // namespace routes
