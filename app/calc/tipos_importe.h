// The percentages behind a line's discount and tax codes: the rows of the
// catalogues Descuentos (DESCUENTO) and Impuestos (IMPUESTOS) by CODIGO.
// A code that names no row (or 0) is 0 %.
#pragma once

#include "app/calc/calc_context.h"

namespace calc {

double PorcentajeDescuento(const CalcContext& ctx, int codigo);
double PorcentajeImpuesto(const CalcContext& ctx, int codigo);

}  // namespace calc
