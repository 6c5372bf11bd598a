// The minimum-stock list (StockMinRep): removing a row the user no longer
// wants. The article keeps its stock and minimum; the list refills only
// through the minimum check after a stock change.
#pragma once

#include "app/calc/calc_context.h"

namespace warehouse {

// Deletes the row with that CODIGO; true when the list is empty afterwards
// (the caller then recomputes the notices).
bool EliminarStockMinimo(const calc::CalcContext& ctx, int codigo);

}  // namespace warehouse
