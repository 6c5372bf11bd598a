// The money block every amount line carries (parts, labour, external work,
// invoices, stock articles, controls): amount, discount, taxable base, tax,
// total. Percentages are numbers such as 21 for 21 %; a missing rate (a
// lookup that found no catalogue row) is passed as 0. Full precision, no
// rounding: the screens format to two decimals.
#pragma once

namespace app::shell {

struct TLineMoney {
  double Importe = 0;        // amount
  double Descuento = 0;      // amount x discount % / 100
  double BaseImponible = 0;  // amount - discount
  double Impuestos = 0;      // base x tax % / 100
  double Total = 0;          // base + tax
};

// From a given amount.
TLineMoney LineMoney(double importe, double tipo_descuento, double tipo_impuesto);
// From quantity x price (hours x hourly price, ...).
TLineMoney LineMoney(double cantidad, double precio, double tipo_descuento, double tipo_impuesto);

}  // namespace app::shell
