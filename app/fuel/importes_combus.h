// The fuel arithmetic, without tables: a delivery's amounts, the tank's
// weighted average price as deliveries come in and go out, and the money
// of a refuelling line.
#pragma once

#include <optional>

namespace fuel {

// A delivery in litres: amount = quantity x price, tax = amount x rate /
// 100, total = amount + tax + unloading charge; the final price (total per
// litre, what enters the tank's average) only when the quantity is above 0.
struct TImportesEntrada {
  double importe = 0, impuestos = 0, total = 0;
  std::optional<double> precio_final;
};
TImportesEntrada ImportesEntrada(double cantidad, double precio_inicial, double tasa_impuesto,
                                 double descarga);

// The tank's price after `q` litres at `p` come in, the tank holding `Q`
// litres at `P`: the weighted average; when there is nothing to average
// (no value or no quantity) `previo`, the last price computed in the same
// step (0 on an add).
double PrecioMedioEntrada(double Q, double P, double q, double p, double previo);
// The tank's price after `q` litres at `p` go out: (Q P - q p) / (Q - q)
// when value and quantity fall on the same side, else 0.
double PrecioMedioSalida(double Q, double P, double q, double p);

// A refuelling line's money: amount = quantity x price, the discount rate's
// share of it, total = amount - discount.
struct TImportesLinea {
  double importe = 0, descuento = 0, total = 0;
};
TImportesLinea ImportesLinea(double cantidad, double precio, double tasa_descuento);

// A refuelling line's money after any change of quantity, price, amount,
// discount rate or discount: the amount is quantity x price when both are
// known, else the amount as typed; the discount comes from its rate when
// one is chosen, else as typed; total = amount - discount (none without an
// amount).
struct TDineroLinea {
  std::optional<double> importe, descuento, total;
};
TDineroLinea DineroLinea(std::optional<double> cantidad, std::optional<double> precio,
                         std::optional<double> importe, std::optional<double> tasa_descuento,
                         std::optional<double> descuento);

// Litres per 100 km and per engine hour, each only when its divisor is
// above 0.
std::optional<double> ConsumoPor100Km(double cantidad, double recorrido);
std::optional<double> ConsumoPorHora(double cantidad, double horas);

}  // namespace fuel
