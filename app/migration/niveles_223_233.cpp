/*
 * Corrects stored rows of several tables of the main database, one step per function. The loops
 * here share one pattern: walk a table from first to last, skip the rows that need no change, then
 * edit, post and call Punto for each row changed. Data from other tables is loaded before the loop
 * where it is looked up by code, and queried or located row by row where several fields must
 * match. The steps share no state beyond the level object passed to them.
 */
#include "app/migration/niveles_223_233.h"

#include <string>

#include "app/calc/calc_datos.h"
#include "app/migration/comunes_migracion.h"
#include "app/migration/copia_por_codigo.h"
#include "app/migration/dinero_migracion.h"

namespace migracion {
namespace {

// A km history's distance from its two readings: the later reading alone
// when there is no earlier one, their difference when both are set; any
// other row is left alone.
void RecorridoLecturas(const TNivelEnCurso& nivel, std::string_view tabla, std::string_view anterior,
                       std::string_view actual) {
  calc::TTabla lecturas(nivel.ctx(), calc::TBase::Principal, tabla);
  for (lecturas->First(); !lecturas->Eof(); lecturas->Next()) {
    const int desde = calc::Entero(lecturas.Campo(anterior));
    const int hasta = calc::Entero(lecturas.Campo(actual));
    if (hasta <= 0 || desde < 0) continue;
    lecturas->Edit();
    // Readings 300 and 500 store 200; readings 0 and 500 store 500.
    lecturas.Campo("RECORRIDO").SetAsInteger(desde == 0 ? hasta : hasta - desde);
    lecturas->Post();
    nivel.Punto();
  }
}

}  // namespace

void HorasRuedasKm(TNivelEnCurso& nivel) {
  calc::TTabla ruedas(nivel.ctx(), calc::TBase::Principal, "Ruedas");
  for (ruedas->First(); !ruedas->Eof(); ruedas->Next()) {
    engine::TField& horas = ruedas.Campo("HORAS");
    // Hours survive only with no kilometres above 0 and a value other than 0: 0 km with 12 hours
    // stays, 80 km with 12 hours is emptied, and a stored 0 becomes null.
    const bool en_horas = calc::Entero(ruedas.Campo("KILOMETROS")) <= 0 && calc::Numero(horas) != 0;
    // Rows whose hours are already null are passed over, so Punto marks only real changes.
    if (en_horas || horas.IsNull()) continue;
    ruedas->Edit();
    horas.Clear();
    ruedas->Post();
    nivel.Punto();
  }
}

void RecorridoHistoKm(TNivelEnCurso& nivel) {
  RecorridoLecturas(nivel, "HistoKilometros", "KM_ANTERIOR", "KM_ACTUAL");
  RecorridoLecturas(nivel, "HistoKmRemolques", "KM_INICIO", "KM_FIN");
}

void PersonaDatosEpi(TNivelEnCurso& nivel) {
  // The three columns named here are the ones the pairs below use; keep both lists in step.
  const TCopiaPorCodigo personal(nivel.ctx(), "Conductores", {"ESTADO_PERSONA", "CARGO", "S_CARGO"});
  CopiarPorCodigo(nivel, "DatosEpi", "PERSONAL", personal,
                  {{"ESTADO_PERSONA", "ESTADO_PERSONA"}, {"S_CARGO", "S_CARGO"}, {"CARGO", "CARGO"}});
}

void EnlaceCombusRuta(TNivelEnCurso& nivel) {
  calc::TTabla combustible(nivel.ctx(), calc::TBase::Principal, "Combustible");
  calc::TTabla rutas(nivel.ctx(), calc::TBase::Principal, "CombusRuta");
  for (int n = 1; n <= 3; ++n) {
    const std::string linea = std::to_string(n);
    for (rutas->First(); !rutas->Eof(); rutas->Next()) {
      // A line takes part only when its order field holds its own number: ORDEN_COMBUS2 must be 2.
      if (calc::Entero(rutas.Campo("ORDEN_COMBUS" + linea)) != n) continue;
      // The first refuelling of the vehicle, date and quantity decides: one
      // already linked keeps its link.
      const bool hallado = combustible->Locate(
          "MATRICULA;FECHA" + linea + ";CANTIDAD" + linea,
          {rutas.Campo("MATRICULA").Value(), rutas.Campo("FECHA" + linea).Value(), rutas.Campo("CANTIDAD" + linea).Value()});
      // Locate leaves the table on the row it found, so the null test and the edit act on that
      // refuelling.
      if (!hallado || !combustible.Campo("COD_COMBUS_RUTA").IsNull()) continue;
      combustible->Edit();
      combustible.Campo("COD_COMBUS_RUTA").SetAsInteger(calc::Entero(rutas.Campo("CODIGO")));
      combustible->Post();
      nivel.Punto();
    }
  }
}

void IngresosSinItinerarios(TNivelEnCurso& nivel) {
  calc::TTabla rutas(nivel.ctx(), calc::TBase::Principal, "HistoRutas");
  for (rutas->First(); !rutas->Eof(); rutas->Next()) {
    if (calc::Numero(rutas.Campo("INGRESOS")) <= 0) continue;
    calc::TConsulta q(nivel.ctx(), calc::TBase::Principal,
                      {"Select SUM(Total) as TotalIti", "From HistoItinerariosRuta", "Where Cod_Ruta = :CodRuta",
                       "and Matricula = :CodMatri"});
    q.Param("CodRuta").SetAsInteger(calc::Entero(rutas.Campo("COD_RUTA")));
    q.Param("CodMatri").SetAsInteger(calc::Entero(rutas.Campo("MATRICULA")));
    engine::TEngineQuery& r = q.Abrir();
    // A SUM without grouping returns a row even when nothing matches, and its value is then null,
    // so the null test is what decides. A sum of 0 still counts as having itineraries.
    if (!r.IsEmpty() && !r.FieldByName("TotalIti").IsNull()) continue;
    rutas->Edit();
    // The copy must come before the clearing. It replaces the expenses and does not add to them:
    // income 120 with expenses 30 ends as expenses 120 and no income.
    rutas.Campo("GASTOS").Assign(rutas.Campo("INGRESOS"));
    rutas.Campo("INGRESOS").Clear();
    rutas->Post();
    nivel.Punto();
  }
}

void DineroRegularizaciones(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo articulos(nivel.ctx(), "StockRep", {"TIPO_DESCUENTO", "TIPO_IMPUESTO", "PRECIO"});
  TTasas tasas(nivel.ctx());
  calc::TTabla regula(nivel.ctx(), calc::TBase::Principal, "RegularizarStockRep");
  for (regula->First(); !regula->Eof(); regula->Next()) {
    const engine::TValue articulo = regula.Campo("COD_ARTICULO").Value();
    if (!articulos.Tiene(articulo)) continue;
    regula->Edit();
    // This has to run before the money is worked out, since the price and both rate codes are read
    // back from this same row.
    articulos.Asignar(articulo, regula.t(),
                      {{"TIPO_DESCUENTO", "TIPO_DESCUENTO"}, {"TIPO_IMPUESTO", "TIPO_IMPUESTO"}, {"PRECIO", "PRECIO"}});
    app::shell::EscribirBloque(
        regula.t(), app::shell::LineMoney(app::shell::LeerMonedaCero(regula.Campo("DIFERENCIA")),
                                          app::shell::LeerMonedaCero(regula.Campo("PRECIO")),
                                          tasas.Descuento(calc::Entero(regula.Campo("TIPO_DESCUENTO"))),
                                          tasas.Impuesto(calc::Entero(regula.Campo("TIPO_IMPUESTO")))));
    regula->Post();
    nivel.Punto();
  }
}

}  // namespace migracion
