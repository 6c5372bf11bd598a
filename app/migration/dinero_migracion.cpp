/*
 * Recomputes the money of rows during the migration. Most functions read a row's amount and codes,
 * get the percentages from the shared TTasas, and write discount, base, tax and total back to
 * fields of the same row; the caller edits and posts it. ReglaDineroLinea respects stored figures
 * in some cases, while CadenaDinero recalculates them all. DineroCantidadPrecio only returns its
 * result, and SumaPorClaves adds up a column through a query.
 */
#include "app/migration/dinero_migracion.h"

#include "app/calc/calc_datos.h"
#include "app/calc/tipos_importe.h"

namespace migracion {

using app::shell::TCurrency;

void ReglaDineroLinea(TTasas& tasas, engine::TDataSet& fila, const TCamposDinero& campos) {
  using app::shell::EscribirMoneda;
  using app::shell::LeerMonedaCero;
  const TCurrency importe = LeerMonedaCero(fila.FieldByName(campos.importe));
  const int tipo_descuento = calc::Entero(fila.FieldByName(campos.tipo_descuento));
  TCurrency descuento = LeerMonedaCero(fila.FieldByName(campos.descuento));
  // Just a positive amount with a code gets a new discount: 200 at 10 % gives 20. A line of -50
  // keeps the discount it had, as does one with code 0.
  if (importe > 0 && tipo_descuento >= 1) {
    descuento = app::shell::Porcentaje(importe, tasas.Descuento(tipo_descuento));
    EscribirMoneda(fila.FieldByName(campos.descuento), descuento);
  }
  // A zero or negative discount is not applied: amount 100 with a stored discount of -5 keeps base
  // 100.
  const TCurrency base = descuento > 0 ? importe - descuento : importe;
  EscribirMoneda(fila.FieldByName(campos.base), base);
  const int tipo_impuesto = calc::Entero(fila.FieldByName(campos.tipo_impuesto));
  TCurrency impuestos = LeerMonedaCero(fila.FieldByName(campos.impuestos));
  // Works on the discounted base, so it must follow the base step: 180 at 21 % gives 37.80 and a
  // total of 217.80. Otherwise the stored tax is kept and still enters the total.
  if (base > 0 && tipo_impuesto >= 1) {
    impuestos = app::shell::Porcentaje(base, tasas.Impuesto(tipo_impuesto));
    EscribirMoneda(fila.FieldByName(campos.impuestos), impuestos);
  }
  EscribirMoneda(fila.FieldByName(campos.total), base + impuestos);
}

app::shell::TLineMoney DineroCantidadPrecio(TTasas& tasas, const engine::TDataSet& fila) {
  using app::shell::LeerMonedaCero;
  return app::shell::LineMoney(LeerMonedaCero(fila.FieldByName("CANTIDAD")),
                               LeerMonedaCero(fila.FieldByName("PRECIO")),
                               tasas.Descuento(calc::Entero(fila.FieldByName("TIPO_DESCUENTO"))),
                               tasas.Impuesto(calc::Entero(fila.FieldByName("TIPO_IMPUESTO"))));
}

// Reads only the amount and the two codes, so the stored discount, base, tax and total are
// replaced whatever the sign of the amount. Use ReglaDineroLinea where figures stored without a
// code must survive.
void CadenaDinero(TTasas& tasas, engine::TDataSet& fila, const TCamposDinero& campos) {
  using app::shell::EscribirMoneda;
  const app::shell::TLineMoney b = app::shell::LineMoney(
      app::shell::LeerMonedaCero(fila.FieldByName(campos.importe)),
      tasas.Descuento(calc::Entero(fila.FieldByName(campos.tipo_descuento))),
      tasas.Impuesto(calc::Entero(fila.FieldByName(campos.tipo_impuesto))));
  EscribirMoneda(fila.FieldByName(campos.descuento), b.Descuento);
  EscribirMoneda(fila.FieldByName(campos.base), b.BaseImponible);
  EscribirMoneda(fila.FieldByName(campos.impuestos), b.Impuestos);
  EscribirMoneda(fila.FieldByName(campos.total), b.Total);
}

void DineroControl(TTasas& tasas, engine::TDataSet& fila) {
  using app::shell::EscribirMoneda;
  using app::shell::LeerMonedaCero;
  // The discount is taken here as a stored amount, not worked out from a code: 100 + 20 - 10 gives
  // a base of 110.
  const TCurrency base = LeerMonedaCero(fila.FieldByName("IMPORTE")) +
                         LeerMonedaCero(fila.FieldByName("CONTROL_EMISIONES")) -
                         LeerMonedaCero(fila.FieldByName("DESCUENTO"));
  const int tipo = calc::Entero(fila.FieldByName("TIPO_IMPUESTO"));
  const TCurrency tasa = tasas.Impuesto(tipo);
  const TCurrency impuestos = app::shell::Porcentaje(base, tasa);
  EscribirMoneda(fila.FieldByName("BASE_IMPONIBLE"), base);
  if (tipo >= 1) EscribirMoneda(fila.FieldByName("IMPUESTOS"), impuestos);
  EscribirMoneda(fila.FieldByName("I_TIPO_IMPUESTO"), tasa);
  // The two fees are added after the tax and so bear none: base 110 at 21 % gives 23.10, and fees
  // of 5 and 2 make the total 140.10.
  EscribirMoneda(fila.FieldByName("TOTAL"), impuestos + base + LeerMonedaCero(fila.FieldByName("TASA_TRAFICO")) +
                                                LeerMonedaCero(fila.FieldByName("CONSORCIO")));
}

// Passes both TIPO_ fields straight in as rates, so 10 means 10 %. It must run while they still
// hold percentages: on a row already changed to codes, code 3 would be taken as 3 %.
void DineroSalidaPorcentajes(engine::TDataSet& fila) {
  using app::shell::LeerMonedaCero;
  app::shell::EscribirBloque(fila, app::shell::LineMoney(LeerMonedaCero(fila.FieldByName("CANTIDAD")),
                                                         LeerMonedaCero(fila.FieldByName("PRECIO")),
                                                         LeerMonedaCero(fila.FieldByName("TIPO_DESCUENTO")),
                                                         LeerMonedaCero(fila.FieldByName("TIPO_IMPUESTO"))));
}

double SumaPorClaves(const calc::CalcContext& ctx, std::string_view tabla, std::string_view expresion,
                     const std::vector<std::pair<std::string_view, std::int32_t>>& claves) {
  calc::TConsulta q(ctx, calc::TBase::Principal);
  q.Linea("Select SUM(" + std::string(expresion) + ") as Suma From " + std::string(tabla));
  // Two keys A and B give "Where A = :p0 and B = :p1"; with no keys there is no condition and the
  // whole table is summed. Names and expression go into the text as they are, so they must be
  // fixed names and not data.
  for (std::size_t i = 0; i < claves.size(); ++i)
    q.Linea(std::string(i == 0 ? "Where " : "and ") + std::string(claves[i].first) + " = :p" + std::to_string(i));
  for (std::size_t i = 0; i < claves.size(); ++i) q.Param("p" + std::to_string(i)).SetAsInteger(claves[i].second);
  engine::TEngineQuery& r = q.Abrir();
  return r.IsEmpty() ? 0.0 : calc::Numero(r.FieldByName("Suma"));
}

}  // namespace migracion
