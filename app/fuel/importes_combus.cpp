/*
 * Computes delivery amounts, tank prices, line money and consumption from its arguments alone,
 * with no shared state, so calls may come in any order. Results with nothing to divide by or no
 * amount stay empty where the type is optional, while the two tank price functions fall back to a
 * number.
 */
#include "app/fuel/importes_combus.h"

namespace fuel {

// 100 litres at 1.00 with 21 % tax and a charge of 10 give 100 + 21 + 10 = 131, and a final price
// of 1.31.
TImportesEntrada ImportesEntrada(double cantidad, double precio_inicial, double tasa_impuesto,
                                 double descarga) {
  TImportesEntrada r;
  r.importe = cantidad * precio_inicial;
  r.impuestos = r.importe * tasa_impuesto / 100.0;
  r.total = r.importe + r.impuestos + descarga;
  if (cantidad > 0) r.precio_final = r.total / cantidad;
  return r;
}

// 100 litres at 1.00 plus 300 at 1.20 give 460 / 400 = 1.15.
double PrecioMedioEntrada(double Q, double P, double q, double p, double previo) {
  const double v = Q * P, w = q * p;
  if (v + w > 0 && Q + q > 0) return (v + w) / (Q + q);
  return previo;
}

// Taking 300 at 1.20 from 400 at 1.15 gives 100 / 100 = 1.00. The strict comparisons also keep Q -
// q from being zero.
double PrecioMedioSalida(double Q, double P, double q, double p) {
  const double v = Q * P, w = q * p;
  if ((v > w && Q > q) || (w > v && q > Q)) return (v - w) / (Q - q);
  return 0;
}

TImportesLinea ImportesLinea(double cantidad, double precio, double tasa_descuento) {
  TImportesLinea r;
  r.importe = cantidad * precio;
  r.descuento = r.importe * tasa_descuento / 100.0;
  r.total = r.importe - r.descuento;
  return r;
}

// 40 at 1.50 with a 5 % rate give 60, 3 and 57, whatever amount or discount was typed.
TDineroLinea DineroLinea(std::optional<double> cantidad, std::optional<double> precio,
                         std::optional<double> importe, std::optional<double> tasa_descuento,
                         std::optional<double> descuento) {
  TDineroLinea d;
  d.importe = cantidad && precio ? std::optional<double>(*cantidad * *precio) : importe;
  if (!d.importe) return d;
  d.descuento = tasa_descuento ? std::optional<double>(*d.importe * *tasa_descuento / 100) : descuento;
  d.total = *d.importe - d.descuento.value_or(0);
  return d;
}

std::optional<double> ConsumoPor100Km(double cantidad, double recorrido) {
  if (recorrido > 0) return cantidad * 100.0 / recorrido;
  return std::nullopt;
}

std::optional<double> ConsumoPorHora(double cantidad, double horas) {
  if (horas > 0) return cantidad / horas;
  return std::nullopt;
}

}  // namespace fuel
