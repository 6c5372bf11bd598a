/*
 * Reads stored route lines into plain structs and writes such structs back into a row that the
 * caller has already put in edit or append mode. The writers work out the derived fields
 * themselves (distance, base, tax, discount, total), so the struct carries only what was entered.
 * Each amount is rounded to cents before the next one is built on it, which keeps the stored parts
 * adding up to the stored total. None of the writers posts the row; that stays with the caller.
 */
#include "app/routes/lineas_ruta.h"

#include "app/calc/tipos_importe.h"

#include <cmath>
#include <string>

#include "app/calc/calc_datos.h"

namespace routes {
namespace {

void TextoLinea(engine::TDataSet& f, const std::string& campo, const QString& valor) {
  f.FieldByName(campo).SetAsString(calc::Ansi(valor));
}

// A missing value is stored as null, not as 0, so a reading that was never entered stays distinct
// from a reading of zero.
void EnteroLinea(engine::TDataSet& f, const std::string& campo, const std::optional<int>& valor) {
  if (valor) {
    f.FieldByName(campo).SetAsInteger(*valor);
  } else {
    f.FieldByName(campo).Clear();
  }
}

// An invalid date clears the field; a valid one is stored as the engine's day number.
void FechaLinea(engine::TDataSet& f, const std::string& campo, const QDate& fecha) {
  if (fecha.isValid()) {
    f.FieldByName(campo).SetAsFloat(calc::DiaMotor(fecha));
  } else {
    f.FieldByName(campo).Clear();
  }
}

}  // namespace

// The client and itinerary texts are not read, so s_cliente and itinerario come back empty.
// EscribirItinerario writes both, so they must be filled before the line is saved again.
std::optional<TLineaItinerario> LeerItinerario(const calc::CalcContext& ctx, int codigo) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbItiRuta from ItinerariosRuta", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  if (q.q().IsEmpty()) return std::nullopt;
  TLineaItinerario l;
  l.cliente = calc::Entero(q.Campo("CLIENTE"));
  l.cod_itinerario = calc::Entero(q.Campo("COD_ITINERARIO"));
  // Null readings stay unset, so that writing the line back clears them again.
  if (!q.Campo("KM_INICIO").IsNull()) l.km_inicio = calc::Entero(q.Campo("KM_INICIO"));
  if (!q.Campo("KM_FIN").IsNull()) l.km_fin = calc::Entero(q.Campo("KM_FIN"));
  l.precio = calc::Numero(q.Campo("PRECIO"));
  l.tipo_impuesto = calc::Entero(q.Campo("TIPO_IMPUESTO"));
  l.notas = calc::Texto(q.Campo("NOTAS"));
  l.ruta = calc::Texto(q.Campo("RUTA"));
  return l;
}

// As with the itinerary line, the descriptive texts s_gasto and s_forma_pago are left empty for
// the caller to fill.
std::optional<TLineaGasto> LeerGasto(const calc::CalcContext& ctx, int codigo) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbGastoRuta from GastosRuta", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  if (q.q().IsEmpty()) return std::nullopt;
  TLineaGasto l;
  l.fecha = calc::Fecha(q.Campo("FECHA"));
  l.gasto = calc::Entero(q.Campo("GASTO"));
  l.factura = calc::Texto(q.Campo("FACTURA"));
  l.cantidad = calc::Numero(q.Campo("CANTIDAD"));
  l.precio = calc::Numero(q.Campo("PRECIO"));
  l.tipo_impuesto = calc::Entero(q.Campo("TIPO_IMPUESTO"));
  l.forma_pago = calc::Entero(q.Campo("FORMA_PAGO"));
  l.notas = calc::Texto(q.Campo("NOTAS"));
  return l;
}

// Halves go away from zero: 0.125 gives 0.13 and -0.125 gives -0.13.
double Centimos(double valor) { return std::round(valor * 100.0) / 100.0; }

double TasaImpuesto(const calc::CalcContext& ctx, int tipo_impuesto) {
  return calc::PorcentajeImpuestoReal(ctx, tipo_impuesto);
}

// The line's ruta text is not written here; a caller that adds a line has to set RUTA itself.
void EscribirItinerario(const calc::CalcContext& ctx, const TLineaItinerario& l, engine::TDataSet& f) {
  f.FieldByName("CLIENTE").SetAsInteger(l.cliente);
  TextoLinea(f, "S_CLIENTE", l.s_cliente);
  f.FieldByName("COD_ITINERARIO").SetAsInteger(l.cod_itinerario);
  TextoLinea(f, "ITINERARIO", l.itinerario);
  EnteroLinea(f, "KM_INICIO", l.km_inicio);
  EnteroLinea(f, "KM_FIN", l.km_fin);
  // The distance only from a start reading.
  if (l.km_inicio.value_or(0) > 0 && l.km_fin) {
    // A start of 1000 and an end of 1250 store 250; a start of 0 counts as no reading.
    f.FieldByName("RECORRIDO_ITI").SetAsInteger(*l.km_fin - *l.km_inicio);
  } else {
    f.FieldByName("RECORRIDO_ITI").Clear();
  }
  f.FieldByName("PRECIO").SetAsFloat(l.precio);
  f.FieldByName("TIPO_IMPUESTO").SetAsInteger(l.tipo_impuesto);
  // The tax is rounded before it is added: a price of 99.99 at 21 percent gives 20.9979, stored as
  // 21.00, and a total of 120.99.
  const double impuestos = Centimos(l.precio * TasaImpuesto(ctx, l.tipo_impuesto) / 100.0);
  f.FieldByName("IMPUESTOS_ITI").SetAsFloat(impuestos);
  f.FieldByName("TOTAL").SetAsFloat(Centimos(l.precio + impuestos));
  TextoLinea(f, "NOTAS", l.notas);
}

void EscribirGasto(const calc::CalcContext& ctx, const TLineaGasto& l, engine::TDataSet& f) {
  FechaLinea(f, "FECHA", l.fecha);
  f.FieldByName("GASTO").SetAsInteger(l.gasto);
  TextoLinea(f, "S_GASTO", l.s_gasto);
  TextoLinea(f, "FACTURA", l.factura);
  f.FieldByName("CANTIDAD").SetAsFloat(l.cantidad);
  f.FieldByName("PRECIO").SetAsFloat(l.precio);
  f.FieldByName("TIPO_IMPUESTO").SetAsInteger(l.tipo_impuesto);
  // The tax is taken on the rounded base, not on the raw product: 3 x 3.333 is 9.999, so the base
  // is 10.00, the tax at 21 percent 2.10 and the total 12.10.
  const double base = Centimos(l.cantidad * l.precio);
  const double impuestos = Centimos(base * TasaImpuesto(ctx, l.tipo_impuesto) / 100.0);
  f.FieldByName("IMPORTE").SetAsFloat(base);
  f.FieldByName("IMPUESTOS").SetAsFloat(impuestos);
  f.FieldByName("TOTAL").SetAsFloat(Centimos(base + impuestos));
  f.FieldByName("FORMA_PAGO").SetAsInteger(l.forma_pago);
  TextoLinea(f, "S_FORMA_PAGO", l.s_forma_pago);
  TextoLinea(f, "NOTAS", l.notas);
}

// For 40.5 at 1.499 with 5 percent discount: 60.7095 becomes 60.71, the discount 3.0355 becomes
// 3.04 and the total is 57.67.
TImportesCombusRuta ImportesCombusRuta(double cantidad, double precio, double tipo_descuento) {
  TImportesCombusRuta i;
  i.importe = Centimos(cantidad * precio);
  i.descuento = Centimos(i.importe * tipo_descuento / 100.0);
  i.total = Centimos(i.importe - i.descuento);
  return i;
}

// The slot must be 1, 2 or 3, because it becomes the suffix of each field name written here.
void EscribirCombusRuta(const TLineaCombusRuta& l, engine::TDataSet& f, bool vales) {
  const std::string n = std::to_string(l.slot);
  // With slot 2, "CANTIDAD" becomes CANTIDAD2 and "TOTAL_" becomes TOTAL_2.
  const auto C = [&n](const char* base) { return std::string(base) + n; };
  // The row shows on its own fuel tab only.
  for (int otro = 1; otro <= 3; ++otro) {
    if (otro != l.slot) f.FieldByName("FECHA" + std::to_string(otro)).Clear();
  }
  FechaLinea(f, C("FECHA"), l.fecha);
  EnteroLinea(f, C("KM_ANTERIOR"), l.km_anterior);
  EnteroLinea(f, C("KM_ACTUAL"), l.km_actual);
  // Both readings are needed for a distance; with either one missing the field is cleared.
  std::optional<int> recorrido;
  if (l.km_anterior && l.km_actual) recorrido = *l.km_actual - *l.km_anterior;
  EnteroLinea(f, C("RECORRIDO_"), recorrido);
  // Quantity per 100 of distance: 50 over 400 gives 12.5. The test also keeps a zero distance out
  // of the division.
  if (recorrido.value_or(0) >= 1) f.FieldByName(C("CONSUMO_MEDIO_")).SetAsFloat(l.cantidad * 100.0 / *recorrido);
  f.FieldByName(C("CANTIDAD")).SetAsFloat(l.cantidad);
  f.FieldByName(C("PRECIO")).SetAsFloat(l.precio);
  const TImportesCombusRuta i = ImportesCombusRuta(l.cantidad, l.precio, l.tipo_descuento);
  f.FieldByName(C("IMPORTE")).SetAsFloat(i.importe);
  f.FieldByName(C("COD_DESCUENTO_")).SetAsInteger(l.cod_descuento);
  f.FieldByName(C("TIPO_DESCUENTO_")).SetAsFloat(l.tipo_descuento);
  f.FieldByName(C("DESCUENTO_")).SetAsFloat(i.descuento);
  f.FieldByName(C("TOTAL_")).SetAsFloat(i.total);
  f.FieldByName(C("COMBUSTIBLE")).SetAsInteger(l.combustible);
  TextoLinea(f, C("S_COMBUSTIBLE"), l.s_combustible);
  f.FieldByName(C("ORDEN_COMBUS")).SetAsInteger(l.orden_combus);
  f.FieldByName(C("COMBUS_PROPIO")).SetAsBoolean(l.propio);
  // Tank and pump exclude each other. The side not in use is cleared so that an edited row which
  // changes from one to the other does not keep both.
  if (l.propio) {
    f.FieldByName(C("DEPOSITO")).SetAsInteger(l.deposito);
    TextoLinea(f, C("S_DEPOSITO"), l.s_deposito);
    TextoLinea(f, C("S_COMBUS_PROPIO"), QStringLiteral("SI"));
    f.FieldByName(C("SURTIDOR")).Clear();
    f.FieldByName(C("S_SURTIDOR")).Clear();
  } else {
    f.FieldByName(C("SURTIDOR")).SetAsInteger(l.surtidor);
    TextoLinea(f, C("S_SURTIDOR"), l.s_surtidor);
    TextoLinea(f, C("S_COMBUS_PROPIO"), QStringLiteral("NO"));
    f.FieldByName(C("DEPOSITO")).Clear();
    f.FieldByName(C("S_DEPOSITO")).Clear();
  }
  if (!vales) f.FieldByName(C("FORMA_PAGO")).SetAsInteger(l.forma_pago);
  TextoLinea(f, C("S_FORMA_PAGO"), l.s_forma_pago);
  f.FieldByName(C("REPOSTADO_POR")).SetAsInteger(l.repostado_por);
  TextoLinea(f, C("S_REPOS_POR"), l.s_repos_por);
}

}  // namespace routes
