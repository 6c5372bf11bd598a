// Level 233: the stored money of the maintenance, breakdown and
// route-expense lines from their quantities, prices and rates (each rate
// from its catalogue by code), then the records' totals from the lines.
#include <optional>
#include <string>

#include "app/calc/calc_datos.h"
#include "app/calc/importes_linea.h"
#include "app/migration/dinero_migracion.h"
#include "app/migration/niveles_223_233.h"

namespace migracion {
namespace {

using app::shell::LeerMonedaCero;
using app::shell::TCurrency;
using app::shell::TLineMoney;

TCurrency Mon233(const calc::TTabla& t, std::string_view campo) { return LeerMonedaCero(t.Campo(campo)); }

// The chain from an amount with the rates of the row's two codes.
TLineMoney Cadena233(TTasas& tasas, const calc::TTabla& t, TCurrency importe, std::string_view tipo_descuento,
                  std::string_view tipo_impuesto) {
  // The row holds codes, not percentages; tasas turns the discount and tax codes into the rates
  // that LineMoney applies to the amount.
  return app::shell::LineMoney(importe, tasas.Descuento(calc::Entero(t.Campo(tipo_descuento))),
                               tasas.Impuesto(calc::Entero(t.Campo(tipo_impuesto))));
}

// Writes a chain's discount, base, tax and total (the amount stays).
void EscribirSinImporte(calc::TTabla& t, const TLineMoney& b, std::string_view sufijo = "") {
  // The suffix picks the set of columns: "_MOB" writes DESCUENTO_MOB, BASE_IMPONIBLE_MOB,
  // IMPUESTOS_MOB and TOTAL_MOB, and an empty one writes the plain names.
  const std::string s(sufijo);
  app::shell::EscribirMoneda(t.Campo("DESCUENTO" + s), b.Descuento);
  app::shell::EscribirMoneda(t.Campo("BASE_IMPONIBLE" + s), b.BaseImponible);
  app::shell::EscribirMoneda(t.Campo("IMPUESTOS" + s), b.Impuestos);
  app::shell::EscribirMoneda(t.Campo("TOTAL" + s), b.Total);
}

// Runs arreglo on each row of the table between Edit and Post, so the callback only sets fields
// and must not post or move the table itself. Rows are posted even when no value changes.
template <typename F>
void Recorrer233(const TNivelEnCurso& nivel, std::string_view tabla, F&& arreglo) {
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, tabla);
  for (t->First(); !t->Eof(); t->Next()) {
    t->Edit();
    arreglo(t);
    t->Post();
    nivel.Punto();
  }
}

// Labour of a maintenance: hours x price when both are set, else the
// stored amount (a negative one counts 0 beside negative hours or price).
TCurrency ImporteHorasMantto(const calc::TTabla& t) {
  const TCurrency horas = Mon233(t, "HORAS_TRABAJO"), precio = Mon233(t, "PRECIO_HORA");
  // Hours 2 at price 30 give 60, whatever amount is stored.
  if (horas > 0 && precio > 0) return app::shell::Producto(horas, precio);
  const TCurrency importe = Mon233(t, "IMPORTE");
  // With hours 0 and price 30, a stored 50 stays 50. A stored -50 becomes 0 if hours are -2, but
  // stays -50 when neither hours nor price is negative.
  return importe < 0 && (horas < 0 || precio < 0) ? 0 : importe;
}

// A parts line: quantity x price and its chain; all 0 when neither is
// above 0.
void LineaRepuestos233(TTasas& tasas, calc::TTabla& t) {
  const std::optional<TLineMoney> b =
      calc::LineaRepuMantto(Mon233(t, "CANTIDAD"), Mon233(t, "PRECIO"), tasas.Descuento(calc::Entero(t.Campo("TIPO_DESCUENTO"))),
                            tasas.Impuesto(calc::Entero(t.Campo("TIPO_IMPUESTO"))));
  // An empty result is written as a block of zeros, so that old amounts do not survive on a line
  // without quantity and price.
  app::shell::EscribirBloque(t.t(), b.value_or(TLineMoney{}));
}

TCurrency Suma233(const TNivelEnCurso& nivel, std::string_view tabla, std::string_view columna, std::string_view clave,
               const calc::TTabla& documento) {
  // A line must match both the record's code and its vehicle to be counted; the code alone is not
  // enough. The sum is turned into money once, after adding.
  return app::shell::Moneda(SumaPorClaves(nivel.ctx(), tabla, columna,
                                          {{clave, calc::Entero(documento.Campo("CODIGO"))},
                                           {"Matricula", calc::Entero(documento.Campo("MATRICULA"))}}));
}

}  // namespace

// The order of the passes matters: Suma233 reads the stored totals of lines, so each line table
// must be rewritten before the record table that adds it up. One rate object serves all the
// passes.
void ImportesManttoAverias(TNivelEnCurso& nivel) {
  TTasas tasas(nivel.ctx());
  Recorrer233(nivel, "HorasRepMantto", [&](calc::TTabla& t) {
    EscribirSinImporte(t, Cadena233(tasas, t, ImporteHorasMantto(t), "TIPO_DESCUENTO", "TIPO_IMPUESTO"));
  });
  Recorrer233(nivel, "RepuMantto", [&](calc::TTabla& t) { LineaRepuestos233(tasas, t); });
  // Runs after both of its line tables; earlier it would add up the old totals.
  Recorrer233(nivel, "Mantenimiento", [&](calc::TTabla& t) {
    const TCurrency mob = Suma233(nivel, "HorasRepMantto", "Total", "Cod_Mantto", t);
    const TCurrency mat = Suma233(nivel, "RepuMantto", "Total", "Cod_Mantto", t);
    app::shell::EscribirMoneda(t.Campo("TOTAL_MOB"), mob);
    app::shell::EscribirMoneda(t.Campo("TOTAL_MAT"), mat);
    app::shell::EscribirMoneda(t.Campo("TOTAL_MANTTO"), mob + mat);
  });
  Recorrer233(nivel, "HorasRepAver", [&](calc::TTabla& t) {
    // Unlike maintenance labour, this has no fallback to a stored amount: hours or price of 0 make
    // the line's discount, base, tax and total 0.
    const TCurrency importe = app::shell::Producto(Mon233(t, "HORAS_TRABAJO"), Mon233(t, "PRECIO_HORA"));
    EscribirSinImporte(t, Cadena233(tasas, t, importe, "TIPO_DESCUENTO", "TIPO_IMPUESTO"));
  });
  Recorrer233(nivel, "RepuAverias", [&](calc::TTabla& t) { LineaRepuestos233(tasas, t); });
  Recorrer233(nivel, "RepExterna", [&](calc::TTabla& t) {
    const TCurrency horas = Mon233(t, "HORAS_TALLER"), precio = Mon233(t, "PRECIO_HORA");
    // Hours and price must both be above 0 to replace the stored labour amount. The product feeds
    // the chain but is not written back to IMPORTE_MOB.
    const TCurrency importe_mob = horas > 0 && precio > 0 ? app::shell::Producto(horas, precio) : Mon233(t, "IMPORTE_MOB");
    const TLineMoney mob = Cadena233(tasas, t, importe_mob, "TIPO_DESCTO_MOB", "TIPO_IMPU_MOB");
    const TLineMoney mat = Cadena233(tasas, t, Mon233(t, "IMPORTE_MAT"), "TIPO_DESCTO_MAT", "TIPO_IMPU_MAT");
    // The breakdown pass below adds up TOTAL_MOB and TOTAL_MAT, so both chains are stored
    // separately as well as in TOTAL.
    EscribirSinImporte(t, mob, "_MOB");
    EscribirSinImporte(t, mat, "_MAT");
    app::shell::EscribirMoneda(t.Campo("TOTAL"), mob.Total + mat.Total);
  });
  Recorrer233(nivel, "Averias", [&](calc::TTabla& t) {
    const TCurrency mob = Suma233(nivel, "HorasRepAver", "Total", "Cod_Averia", t);
    const TCurrency mat = Suma233(nivel, "RepuAverias", "Total", "Cod_Averia", t);
    // External labour and material are summed apart and then joined: 120 and 60 give a
    // TOTAL_REP_EXT of 180. With own labour 100 and parts 50, TOTAL_REP is 330.
    const TCurrency ext = Suma233(nivel, "RepExterna", "Total_Mob", "Cod_Averia", t) +
                          Suma233(nivel, "RepExterna", "Total_Mat", "Cod_Averia", t);
    app::shell::EscribirMoneda(t.Campo("TOTAL_MOB"), mob);
    app::shell::EscribirMoneda(t.Campo("TOTAL_MAT"), mat);
    app::shell::EscribirMoneda(t.Campo("TOTAL_REP_EXT"), ext);
    app::shell::EscribirMoneda(t.Campo("TOTAL_REP"), mob + mat + ext);
  });
  Recorrer233(nivel, "GastosRuta", [&](calc::TTabla& t) {
    // Route expenses have no discount, so the product is itself the tax base. Quantity 3 at price
    // 10 with a 10% tax stores IMPORTE 30, IMPUESTOS 3 and TOTAL 33.
    const TCurrency base = app::shell::Producto(Mon233(t, "CANTIDAD"), Mon233(t, "PRECIO"));
    const TCurrency impuestos = app::shell::Porcentaje(base, tasas.Impuesto(calc::Entero(t.Campo("TIPO_IMPUESTO"))));
    app::shell::EscribirMoneda(t.Campo("IMPORTE"), base);
    app::shell::EscribirMoneda(t.Campo("IMPUESTOS"), impuestos);
    app::shell::EscribirMoneda(t.Campo("TOTAL"), base + impuestos);
  });
}

}  // namespace migracion
