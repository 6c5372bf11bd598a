// The warehouse stock of an article (StockRep: quantity on hand and average
// price) and the minimum-stock list (StockMinRep), in currency.
//
// Every stock change edits the article's row under its record lock (the
// edit reads the stored row again, so a change another workstation
// committed is kept), applies its rule to the stock as stored, rewrites the
// stored money block (IMPORTE, DESCUENTO, BASE_IMPONIBLE, IMPUESTOS, TOTAL)
// from the new quantity and price with the row's rate codes, and the
// below-minimum flag. Callers run it inside their unit of work, so the lock
// lasts to the commit. An article that does not exist changes nothing.
#pragma once

#include <concepts>
#include <functional>
#include <optional>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/shell/line_money.h"

namespace engine {
class TDataSet;
}

namespace calc {

using engine::TCurrency;

struct TExistencias {
  TCurrency cantidad = 0;
  std::optional<TCurrency> precio;  // empty: the article has no price
  bool operator==(const TExistencias&) const = default;
};

using TCambioExistencias = std::function<TExistencias(const TExistencias&)>;
// Runs on the locked row before the money block is computed (it may set
// the rate codes and the descriptive fields).
using TCompletarArticulo = std::function<void(engine::TDataSet&)>;

// Applies `cambio` to the stored stock of the article; false (nothing
// written) when there is no such article.
bool CambiarExistencias(const CalcContext& ctx, int articulo, const TCambioExistencias& cambio,
                        const TCompletarArticulo& completar = {});

// Quantity + cambio (negative: an issue); the price stays.
void CambiarStock(const CalcContext& ctx, int articulo, TCurrency cambio);
inline void DevolverStock(const CalcContext& ctx, int articulo, TCurrency cantidad) {
  CambiarStock(ctx, articulo, cantidad);
}
inline void SacarStock(const CalcContext& ctx, int articulo, TCurrency cantidad) {
  CambiarStock(ctx, articulo, -cantidad);
}
// A double or a plain integer is no quantity (an int 2 would be 0.0002):
// convert it with app::shell::Moneda or Unidades first.
template <typename T>
  requires(!std::same_as<T, TCurrency>)
void CambiarStock(const CalcContext&, int, T) = delete;
template <typename T>
  requires(!std::same_as<T, TCurrency>)
void DevolverStock(const CalcContext&, int, T) = delete;
template <typename T>
  requires(!std::same_as<T, TCurrency>)
void SacarStock(const CalcContext&, int, T) = delete;

// The block of quantity x price with the rates of a discount and a tax
// code (a code that names no catalogue row is 0 %).
app::shell::TLineMoney BloqueDeCodigos(const CalcContext& ctx, TCurrency cantidad, TCurrency precio,
                                       int tipo_descuento, int tipo_impuesto);

// The row's below-minimum flag: quantity and minimum set, the quantity 0 or
// more and the minimum at least the quantity.
bool BajoStockMinimo(bool hay_cantidad, TCurrency cantidad, bool hay_minimo, TCurrency minimo);

// Brings StockMinRep in line with StockRep for one article (solo_este and
// a code above 0) or for every article: an article above its minimum
// leaves the list; one at or below it enters it (when the minimum is above
// 0, or both are 0) unless it is listed already.
void ComprobarStockMinimo(const CalcContext& ctx, int articulo, bool solo_este);

// The stored stock of an article as it stands (nullopt: no such article).
std::optional<TExistencias> LeerExistencias(const CalcContext& ctx, int articulo);
// The article's warehouse quantity (0 when it does not exist).
TCurrency CantidadEnAlmacen(const CalcContext& ctx, int articulo);

}  // namespace calc
