/*
 * Recomputes stored money from the lines upward. Line tables go through the line money rule first,
 * and the document rows then take sums of those lines, so a changed order would add up amounts not
 * yet recomputed. Sums are matched by document code together with vehicle or equipment, then
 * converted to currency before they are added and stored. The last level works differently: it
 * finds parts lines by vehicle and date and copies their code and sum into the breakdown.
 */
#include "app/migration/niveles_totales.h"

#include <memory>

#include "app/calc/calc_datos.h"
#include "app/migration/dinero_migracion.h"

namespace migracion {

namespace {

using app::shell::TCurrency;

// Walks a table and puts every row through the line money rule.
void RecalcularLineas(const TNivelEnCurso& nivel, TTasas& tasas, std::string_view tabla) {
  // The table is walked in place, with an Edit and Post around the rule for every row. The one
  // TTasas object is handed in by the caller and shared by the tables.
  calc::TTabla lineas(nivel.ctx(), calc::TBase::Principal, tabla);
  for (lineas->First(); !lineas->Eof(); lineas->Next()) {
    lineas->Edit();
    ReglaDineroLinea(tasas, lineas.t());
    lineas->Post();
    nivel.Punto();
  }
}

// The sum of a column of a history document's lines, by document and vehicle.
double SumaDocumento(const TNivelEnCurso& nivel, std::string_view tabla, std::string_view columna,
                     std::string_view clave, const engine::TDataSet& documento, std::string_view campo_clave) {
  // Both keys have to match: lines with the same document code but another vehicle stay out of the
  // sum. The caller's field name differs from the line column in letter case, hence the two
  // parameters.
  return SumaPorClaves(nivel.ctx(), tabla, columna,
                       {{clave, calc::Entero(documento.FieldByName(campo_clave))},
                        {"Matricula", calc::Entero(documento.FieldByName("MATRICULA"))}});
}

// Does not open or post the row; the caller must already have it in edit state.
void Escribir(engine::TDataSet& fila, std::string_view campo, double valor) {
  app::shell::EscribirMoneda(fila.FieldByName(campo), app::shell::Moneda(valor));
}

// A history breakdown's four totals from its lines.
void TotalesHistoAveria(const TNivelEnCurso& nivel, engine::TDataSet& averia) {
  // Writes into the current row without Edit or Post, which both callers do around it. It reads
  // the lines as stored, so their totals must be up to date by then.
  const double mob = SumaDocumento(nivel, "HistoHorRepAver", "Total", "Cod_Averia", averia, "COD_AVERIA");
  const double mat = SumaDocumento(nivel, "HistoRepuAver", "Total", "Cod_Averia", averia, "COD_AVERIA");
  // External repairs keep labour and materials in two columns of one table, while the breakdown
  // has a single column for them, so the two sums are joined here.
  const double ext = SumaDocumento(nivel, "HistoRepExterna", "Total_Mob", "Cod_Averia", averia, "COD_AVERIA") +
                     SumaDocumento(nivel, "HistoRepExterna", "Total_Mat", "Cod_Averia", averia, "COD_AVERIA");
  Escribir(averia, "TOTAL_MOB", mob);
  Escribir(averia, "TOTAL_MAT", mat);
  Escribir(averia, "TOTAL_REP_EXT", ext);
  // The parts are added as currency, after the same conversion used for the stored columns, so the
  // total agrees with them. Labour 100, parts 50 and external 20 + 5 give 175.
  app::shell::EscribirMoneda(averia.FieldByName("TOTAL_REP"),
                             app::shell::Moneda(mob) + app::shell::Moneda(mat) + app::shell::Moneda(ext));
}

}  // namespace

// Maintenance, breakdowns and route expenses are handled in turn. In the first two, line tables
// are recomputed before the document table that sums them; route expenses have no such parent here
// and are worked out row by row.
void DineroHistoricos(TNivelEnCurso& nivel) {
  TTasas tasas(nivel.ctx());
  RecalcularLineas(nivel, tasas, "HistoHorRepMantto");
  RecalcularLineas(nivel, tasas, "HistoRepuMantto");
  {
    // The braces end the table object's life before the next group of tables is walked.
    calc::TTabla mantto(nivel.ctx(), calc::TBase::Principal, "HistoMantto");
    for (mantto->First(); !mantto->Eof(); mantto->Next()) {
      // Both sums are taken before the row enters edit state. A maintenance without matching lines
      // is not skipped: its totals are written like those of any other row.
      const double mob = SumaDocumento(nivel, "HistoHorRepMantto", "Total", "Cod_Mantto", mantto.t(), "COD_MANTTO");
      const double mat = SumaDocumento(nivel, "HistoRepuMantto", "Total", "Cod_Mantto", mantto.t(), "COD_MANTTO");
      mantto->Edit();
      Escribir(mantto.t(), "TOTAL_MOB", mob);
      Escribir(mantto.t(), "TOTAL_MAT", mat);
      app::shell::EscribirMoneda(mantto.Campo("TOTAL_MANTTO"), app::shell::Moneda(mob) + app::shell::Moneda(mat));
      mantto->Post();
      nivel.Punto();
    }
  }
  RecalcularLineas(nivel, tasas, "HistoHorRepAver");
  RecalcularLineas(nivel, tasas, "HistoRepuAver");
  {
    calc::TTabla externa(nivel.ctx(), calc::TBase::Principal, "HistoRepExterna");
    for (externa->First(); !externa->Eof(); externa->Next()) {
      externa->Edit();
      // An external repair row holds two independent money groups, so the rule runs twice with
      // explicit column names, first for labour and then for materials.
      ReglaDineroLinea(tasas, externa.t(),
                       {"IMPORTE_MOB", "TIPO_DESCTO_MOB", "DESCUENTO_MOB", "BASE_IMPONIBLE_MOB", "TIPO_IMPU_MOB",
                        "IMPUESTOS_MOB", "TOTAL_MOB"});
      ReglaDineroLinea(tasas, externa.t(),
                       {"IMPORTE_MAT", "TIPO_DESCTO_MAT", "DESCUENTO_MAT", "BASE_IMPONIBLE_MAT", "TIPO_IMPU_MAT",
                        "IMPUESTOS_MAT", "TOTAL_MAT"});
      // Reads the two group totals back from the row, so it has to come after both rule calls.
      app::shell::EscribirMoneda(externa.Campo("TOTAL"), app::shell::LeerMonedaCero(externa.Campo("TOTAL_MOB")) +
                                                             app::shell::LeerMonedaCero(externa.Campo("TOTAL_MAT")));
      externa->Post();
      nivel.Punto();
    }
  }
  {
    // Depends on the three line tables above being finished, the external repairs included, since
    // their Total columns are what is summed.
    calc::TTabla averias(nivel.ctx(), calc::TBase::Principal, "HistoAverias");
    for (averias->First(); !averias->Eof(); averias->Next()) {
      averias->Edit();
      TotalesHistoAveria(nivel, averias.t());
      averias->Post();
      nivel.Punto();
    }
  }
  calc::TTabla gastos(nivel.ctx(), calc::TBase::Principal, "HistoGastosRuta");
  for (gastos->First(); !gastos->Eof(); gastos->Next()) {
    gastos->Edit();
    // The amount is derived again from quantity and price; the IMPORTE stored before has no
    // influence on the result.
    const TCurrency importe = app::shell::Producto(app::shell::LeerMonedaCero(gastos.Campo("CANTIDAD")),
                                                   app::shell::LeerMonedaCero(gastos.Campo("PRECIO")));
    app::shell::EscribirMoneda(gastos.Campo("IMPORTE"), importe);
    // Starts from the stored tax, which stays in force when the condition below does not hold.
    TCurrency impuestos = app::shell::LeerMonedaCero(gastos.Campo("IMPUESTOS"));
    const int tipo = calc::Entero(gastos.Campo("TIPO_IMPUESTO"));
    // Tax is recalculated only for a positive amount with a tax type of 1 or more. With 3 units at
    // 20, type 0 and a stored tax of 5, IMPUESTOS stays 5 and TOTAL becomes 65. A zero or negative
    // amount also keeps its stored tax, whatever the type.
    if (importe > 0 && tipo >= 1) {
      impuestos = app::shell::Porcentaje(importe, tasas.Impuesto(tipo));
      app::shell::EscribirMoneda(gastos.Campo("IMPUESTOS"), impuestos);
    }
    app::shell::EscribirMoneda(gastos.Campo("TOTAL"), importe + impuestos);
    gastos->Post();
    nivel.Punto();
  }
}

// Unlike the history breakdowns, these rows are matched by breakdown code and equipment code, and
// external labour and materials each have their own column. The lines are taken as they stand; the
// money rule is not run on them here.
void TotalesAveriasEquipos(TNivelEnCurso& nivel) {
  calc::TTabla averias(nivel.ctx(), calc::TBase::Principal, "AveriasEqui");
  for (averias->First(); !averias->Eof(); averias->Next()) {
    const std::vector<std::pair<std::string_view, std::int32_t>> claves{
        {"Cod_Averia", calc::Entero(averias.Campo("CODIGO"))}, {"Cod_Equipo", calc::Entero(averias.Campo("COD_EQUIPO"))}};
    // The four sums are converted to currency at once, so the columns and their total below come
    // from the same values: 80, 40, 15 and 5 give a TOTAL_REP of 140.
    const TCurrency mob = app::shell::Moneda(SumaPorClaves(nivel.ctx(), "HorRepAverEqui", "Total", claves));
    const TCurrency mat = app::shell::Moneda(SumaPorClaves(nivel.ctx(), "RepuAveriasEqui", "Total", claves));
    const TCurrency ext_mob = app::shell::Moneda(SumaPorClaves(nivel.ctx(), "RepExternaEqui", "Total_Mob", claves));
    const TCurrency ext_mat = app::shell::Moneda(SumaPorClaves(nivel.ctx(), "RepExternaEqui", "Total_Mat", claves));
    averias->Edit();
    app::shell::EscribirMoneda(averias.Campo("TOTAL_MOB"), mob);
    app::shell::EscribirMoneda(averias.Campo("TOTAL_MAT"), mat);
    app::shell::EscribirMoneda(averias.Campo("TOT_MOB_REP_EXT"), ext_mob);
    app::shell::EscribirMoneda(averias.Campo("TOT_MAT_REP_EXT"), ext_mat);
    app::shell::EscribirMoneda(averias.Campo("TOTAL_REP"), mob + mat + ext_mob + ext_mat);
    averias->Post();
    nivel.Punto();
  }
}

void HistoAveriasSinTotal(TNivelEnCurso& nivel) {
  calc::TTabla averias(nivel.ctx(), calc::TBase::Principal, "HistoAverias");
  for (averias->First(); !averias->Eof(); averias->Next()) {
    // Any total other than zero, negative ones included, leaves the row as it is. Rows that pass
    // are rebuilt from their lines, so one without amounts in its lines ends at zero again.
    if (calc::Numero(averias.Campo("TOTAL_REP")) != 0) continue;
    averias->Edit();
    TotalesHistoAveria(nivel, averias.t());
    averias->Post();
    nivel.Punto();
  }
}

// Parts lines are found by vehicle and date, not by breakdown code, because the code is what this
// level fills in. TOTAL_REP is not recomputed here, although TOTAL_MAT may change.
void CodigoHistoAverias(TNivelEnCurso& nivel) {
  calc::TTabla averias(nivel.ctx(), calc::TBase::Principal, "HistoAverias");
  for (averias->First(); !averias->Eof(); averias->Next()) {
    // Builds and opens one query for the breakdown the table currently stands on. The select list
    // is the varying part, so code and sum are guaranteed to look at the same lines. The query is
    // returned by pointer and must outlive the reading of its fields.
    const auto lineas = [&](std::string_view select) {
      auto q = std::make_unique<calc::TConsulta>(nivel.ctx(), calc::TBase::Principal);
      q->Linea(select).Linea("From HistoRepuAver").Linea("Where Matricula = :CodMatri").Linea("and Fecha = :FeIni");
      q->Param("CodMatri").SetAsInteger(calc::Entero(averias.Campo("MATRICULA")));
      // The date goes in as a number and is compared for equality, so a parts line dated with a
      // different time of day does not match.
      q->Param("FeIni").SetAsDateTime(calc::Numero(averias.Campo("FECHAINICIO")));
      q->Abrir();
      return q;
    };
    const auto primera = lineas("Select Cod_Averia");
    // Takes the first row the query yields; with no Order By, nothing here fixes which one that is
    // if the lines carry different codes. No lines at all gives 0, which counts as no code.
    const int codigo = primera->q().IsEmpty() ? 0 : calc::Entero(primera->Campo("COD_AVERIA"));
    const auto suma = lineas("Select SUM(Total) as TotalMat");
    // A SUM without Group By returns a row even when no line matches, with a null value, so
    // testing for emptiness alone would not be enough.
    const bool hay_suma = !suma->q().IsEmpty() && !suma->Campo("TotalMat").IsNull();
    // Skips the breakdown when there is neither a usable code nor a sum. Either one alone is
    // enough to edit the row, and the other column then keeps its value.
    if (codigo < 1 && !hay_suma) continue;
    averias->Edit();
    if (codigo >= 1) averias.Campo("COD_AVERIA").SetAsInteger(codigo);
    // The sum covers every line of that vehicle and date, whatever its code: lines of 30 under
    // code 12 and 45 under code 14 give 75.
    if (hay_suma) averias.Campo("TOTAL_MAT").Assign(suma->Campo("TotalMat"));
    averias->Post();
    nivel.Punto();
  }
}

}  // namespace migracion
