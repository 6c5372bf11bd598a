// The stock of an article (StockRep: quantity on hand and average price)
// and how entries move it.
//
// Entering q units at price p on Q units at average price P:
//   - q <= 0 keeps the price;
//   - an article without a price (empty or 0) or without stock (Q <= 0)
//     takes p (so Q + q = 0 never divides);
//   - otherwise the price becomes (P x Q + p x q) / (Q + q), unchanged
//     when p = P.
// The quantity becomes Q + q.
//
// Undoing an entry of q0 units at p0 (its deletion, or the first half of an
// edit, which is undo and then enter again) takes q0 off the quantity and
// takes the entry back out of the average: (P x Q - p0 x q0) / (Q - q0) when
// Q - q0 > 0 and that price is not negative; otherwise the price stays.
//
// The database side edits the article's row under its record lock (the
// edit reads the stored row again, so a change another workstation
// committed is kept), applies a rule to the stock as stored, and rewrites
// the stored money block (IMPORTE, DESCUENTO, BASE_IMPONIBLE, IMPUESTOS,
// TOTAL) from the new quantity and price with the row's rate codes, and the
// below-minimum flag. Callers run it inside their unit of work, so the lock
// lasts to the commit.
#pragma once

#include <functional>
#include <optional>

#include "app/calc/calc_context.h"
#include "app/warehouse/moneda.h"

namespace engine {
class TDataSet;
}

namespace warehouse {

struct TExistencias {
  TCurrency cantidad = 0;
  std::optional<TCurrency> precio;  // empty: the article has no price
  bool operator==(const TExistencias&) const = default;
};

TExistencias EntrarStock(const TExistencias& stock, TCurrency q, TCurrency p);
TExistencias AnularEntrada(const TExistencias& stock, TCurrency q0, TCurrency p0);
// A plain quantity change (an inventory correction undone): the price stays.
TExistencias SumarStock(const TExistencias& stock, TCurrency cambio);

using TCambioExistencias = std::function<TExistencias(const TExistencias&)>;
// Runs on the locked row before the money block is computed (it may set
// the rate codes and the descriptive fields).
using TCompletarArticulo = std::function<void(engine::TDataSet&)>;

// Applies `cambio` to the stored stock of the article as described above;
// false (nothing written) when there is no such article.
bool CambiarExistencias(const calc::CalcContext& ctx, int articulo, const TCambioExistencias& cambio,
                        const TCompletarArticulo& completar = {});

inline bool EntrarStock(const calc::CalcContext& ctx, int articulo, TCurrency q, TCurrency p,
                        const TCompletarArticulo& completar = {}) {
  return CambiarExistencias(
      ctx, articulo, [&](const TExistencias& s) { return EntrarStock(s, q, p); }, completar);
}
inline bool AnularEntrada(const calc::CalcContext& ctx, int articulo, TCurrency q0, TCurrency p0) {
  return CambiarExistencias(ctx, articulo, [&](const TExistencias& s) { return AnularEntrada(s, q0, p0); });
}
inline bool SumarStock(const calc::CalcContext& ctx, int articulo, TCurrency cambio) {
  return CambiarExistencias(ctx, articulo, [&](const TExistencias& s) { return SumarStock(s, cambio); });
}

// The block of quantity x price with the rates of a discount and a tax
// code (a code that names no catalogue row is 0 %).
TBloqueImportes BloqueDeCodigos(const calc::CalcContext& ctx, TCurrency cantidad, TCurrency precio,
                                int tipo_descuento, int tipo_impuesto);

// The stored stock of an article as it stands (nullopt: no such article).
std::optional<TExistencias> LeerExistencias(const calc::CalcContext& ctx, int articulo);

}  // namespace warehouse
