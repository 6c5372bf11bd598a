// The warehouse stock of an article (StockRep) and the minimum-stock list
// (StockMinRep).
//
// Every stock change edits the article's row under its record lock (the
// edit reads the stored row again, so a change another workstation made is
// kept), stores the row's money from its quantity and price with the
// article's discount and tax rates, and its below-minimum flag. An article
// that does not exist changes nothing.
#pragma once

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"

namespace calc {

// Quantity + cambio (negative: an issue).
void CambiarStock(const CalcContext& ctx, int articulo, double cambio);
inline void DevolverStock(const CalcContext& ctx, int articulo, double cantidad) {
  CambiarStock(ctx, articulo, cantidad);
}
inline void SacarStock(const CalcContext& ctx, int articulo, double cantidad) {
  CambiarStock(ctx, articulo, -cantidad);
}

// The row's below-minimum flag: quantity and minimum set, the quantity 0 or
// more and the minimum at least the quantity.
bool BajoStockMinimo(bool hay_cantidad, double cantidad, bool hay_minimo, double minimo);

// Brings StockMinRep in line with StockRep for one article (solo_este and
// a code above 0) or for every article: an article above its minimum
// leaves the list; one at or below it enters it (when the minimum is above
// 0, or both are 0) unless it is listed already.
void ComprobarStockMinimo(const CalcContext& ctx, int articulo, bool solo_este);

// The article's warehouse quantity (0 when it does not exist).
double CantidadEnAlmacen(const CalcContext& ctx, int articulo);

}  // namespace calc
