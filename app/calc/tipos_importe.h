// The percentages behind a line's discount and tax codes: the rows of the
// catalogues Descuentos (DESCUENTO) and Impuestos (IMPUESTOS) by CODIGO.
// A code that names no row (or 0) is 0 %. Rates come back in currency
// (21 % is 21.0000).
#pragma once

#include "app/calc/calc_context.h"
#include "app/shell/line_money.h"

namespace calc {

engine::TCurrency PorcentajeDescuento(const CalcContext& ctx, int codigo);
engine::TCurrency PorcentajeImpuesto(const CalcContext& ctx, int codigo);

}  // namespace calc
