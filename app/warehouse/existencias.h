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
// The database side is calc's stock change (the article's row under its
// record lock, the money block and the below-minimum flag rewritten), with
// the row marked as test data when the program runs on test data.
#pragma once

#include <functional>
#include <optional>

#include "app/calc/calc_context.h"
#include "app/calc/stock_repuestos.h"
#include "app/warehouse/moneda.h"

namespace engine {
class TDataSet;
}

namespace warehouse {

using calc::TCambioExistencias;
using calc::TCompletarArticulo;
using calc::TExistencias;

TExistencias EntrarStock(const TExistencias& stock, TCurrency q, TCurrency p);
TExistencias AnularEntrada(const TExistencias& stock, TCurrency q0, TCurrency p0);
// A plain quantity change (an inventory correction undone): the price stays.
TExistencias SumarStock(const TExistencias& stock, TCurrency cambio);

// Applies `cambio` to the stored stock of the article as described above;
// false (nothing written) when there is no such article.
bool CambiarExistencias(const calc::CalcContext& ctx, int articulo, const TCambioExistencias& cambio,
                        const TCompletarArticulo& completar = {});

inline bool EntrarStock(const calc::CalcContext& ctx, int articulo, TCurrency q, TCurrency p,
                        const TCompletarArticulo& completar = {}) {
  return warehouse::CambiarExistencias(
      ctx, articulo, [&](const TExistencias& s) { return EntrarStock(s, q, p); }, completar);
}
inline bool AnularEntrada(const calc::CalcContext& ctx, int articulo, TCurrency q0, TCurrency p0) {
  return warehouse::CambiarExistencias(ctx, articulo, [&](const TExistencias& s) { return AnularEntrada(s, q0, p0); });
}
inline bool SumarStock(const calc::CalcContext& ctx, int articulo, TCurrency cambio) {
  return warehouse::CambiarExistencias(ctx, articulo, [&](const TExistencias& s) { return SumarStock(s, cambio); });
}

using calc::BloqueDeCodigos;
using calc::LeerExistencias;

}  // namespace warehouse
