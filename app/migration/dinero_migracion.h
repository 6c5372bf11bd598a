// The money the late levels recompute: the line money rule over a row's
// money block, with the rates of its codes, and the sums of one column over
// a document's lines.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/tipos_importe.h"
#include "app/shell/line_money.h"

namespace engine {
class TDataSet;
}

namespace migracion {

// The fields of one money block of a row.
struct TCamposDinero {
  std::string_view importe, tipo_descuento, descuento, base, tipo_impuesto, impuestos, total;
};
// The block of a parts or labour line.
inline constexpr TCamposDinero kDineroLinea{"IMPORTE",       "TIPO_DESCUENTO", "DESCUENTO", "BASE_IMPONIBLE",
                                            "TIPO_IMPUESTO", "IMPUESTOS",      "TOTAL"};

// The labour and material blocks of an external-work row.
inline constexpr TCamposDinero kDineroMob{"IMPORTE_MOB",   "TIPO_DESCTO_MOB", "DESCUENTO_MOB", "BASE_IMPONIBLE_MOB",
                                          "TIPO_IMPU_MOB", "IMPUESTOS_MOB",   "TOTAL_MOB"};
inline constexpr TCamposDinero kDineroMat{"IMPORTE_MAT",   "TIPO_DESCTO_MAT", "DESCUENTO_MAT", "BASE_IMPONIBLE_MAT",
                                          "TIPO_IMPU_MAT", "IMPUESTOS_MAT",   "TOTAL_MAT"};

// The discount and tax rates by code, each read once from its catalogue (a
// code without a row is 0 %).
using TTasas = calc::TTasas;

// The ladder's line money rule on the row being edited:
//   a positive amount with a discount code (>= 1) takes amount x rate / 100
//   as its discount, else the stored discount stays;
//   base = amount - discount when the discount is positive, else the amount;
//   a positive base with a tax code (>= 1) takes base x rate / 100 as its
//   tax, else the stored tax stays;
//   total = base + tax.
void ReglaDineroLinea(TTasas& tasas, engine::TDataSet& fila, const TCamposDinero& campos = kDineroLinea);

// A parts line's money from its quantity x price at the rates of its
// codes (TIPO_DESCUENTO, TIPO_IMPUESTO); nothing written.
app::shell::TLineMoney DineroCantidadPrecio(TTasas& tasas, const engine::TDataSet& fila);

// The money chain on a row's block, from its stored amount with the rates
// of its codes, whatever the block held: discount = amount x rate / 100,
// base = amount - discount, tax = base x rate / 100, total = base + tax.
void CadenaDinero(TTasas& tasas, engine::TDataSet& fila, const TCamposDinero& campos = kDineroLinea);

// A periodic control's stored money: base = amount + emissions control -
// discount; the tax (stored only with a tax code >= 1) at the rate of its
// code, which goes to I_TIPO_IMPUESTO; total = tax + base + traffic fee +
// consortium fee.
void DineroControl(TTasas& tasas, engine::TDataSet& fila);

// An issue row's money when its TIPO_DESCUENTO and TIPO_IMPUESTO still hold
// the percentages themselves (as older versions stored them): amount =
// quantity x price, and the chain with those percentages.
void DineroSalidaPorcentajes(engine::TDataSet& fila);

// SUM(expresion) over the rows of `tabla` whose key columns equal the
// values; 0 when no row matches. Tables, expressions and columns are the
// levels' own names, the values go as parameters.
double SumaPorClaves(const calc::CalcContext& ctx, std::string_view tabla, std::string_view expresion,
                     const std::vector<std::pair<std::string_view, std::int32_t>>& claves);

}  // namespace migracion
