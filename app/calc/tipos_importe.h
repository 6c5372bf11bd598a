// The percentages behind a line's discount and tax codes: the rows of the
// catalogues Descuentos (DESCUENTO) and Impuestos (IMPUESTOS) by CODIGO.
// A code that names no row (or 0) is 0 %.
//
// One reading: the rate as the catalogue stores it (a floating number,
// entered and shown with two decimals), unrounded, as the line money rule
// multiplies it (discount = amount x rate / 100 on unrounded amounts). The
// lines worked in currency take the same rate in currency (21 % is
// 21.0000): four decimals hold every rate the catalogue is given exactly,
// so both forms name the same number.
#pragma once

#include <map>

#include "app/calc/calc_context.h"
#include "app/shell/line_money.h"

namespace calc {

// `campo` of the row of `tabla` whose CODIGO is `codigo`; 0 without one.
double TasaDeTabla(const CalcContext& ctx, const char* tabla, const char* campo, int codigo);
double PorcentajeDescuentoReal(const CalcContext& ctx, int codigo);
double PorcentajeImpuestoReal(const CalcContext& ctx, int codigo);

engine::TCurrency PorcentajeDescuento(const CalcContext& ctx, int codigo);
engine::TCurrency PorcentajeImpuesto(const CalcContext& ctx, int codigo);

// The rates for one reading of many lines (a list shown, a report, a run
// over a table): each code is read from its catalogue once, when first
// asked. It lives as long as that reading (never beyond its context), so a
// catalogue changed meanwhile shows in the next one.
class TTasas {
 public:
  explicit TTasas(const CalcContext& ctx) : ctx_(&ctx) {}
  engine::TCurrency Descuento(int codigo) const;
  engine::TCurrency Impuesto(int codigo) const;

 private:
  const CalcContext* ctx_;
  mutable std::map<int, engine::TCurrency> descuentos_, impuestos_;
};

}  // namespace calc
