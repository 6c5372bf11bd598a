/*
 * Turns route sheets into spreadsheet rows and hands them to the kit's export. ExportarRutasExcel
 * supplies the column layout and a callback that gathers the rows; ReunirRutasExcel picks the live
 * table, the history table or both, and ReunirTablaRutas appends the rows of one table. The
 * columns and the row cells are two separate lists that must keep the same order.
 */
#include "app/routes/exportar_rutas.h"

#include <cmath>
#include <string>

#include "app/calc/calc_datos.h"
#include "app/lists/texto_filtro.h"

namespace routes {
namespace {

// A null amount becomes an empty cell, so it can be told from a real 0.
kit::TValorExcel NumeroExcelRuta(const engine::TField& campo) {
  if (campo.IsNull()) return std::monostate{};
  return calc::Numero(campo);
}

kit::TValorExcel FechaExcelRuta(const engine::TField& campo) {
  const QDate fecha = calc::Fecha(campo);
  if (!fecha.isValid()) return std::monostate{};
  return fecha;
}

// A time goes out as a real time cell: its day fraction in a number cell
// shown "hh:mm" (the spreadsheet sorts and sums it as a time).
kit::TValorExcel HoraExcelRuta(const engine::TField& campo) {
  // The whole part of the value counts days and is dropped: 45000.75 leaves 0.75, shown as 18:00.
  // Null is tested first so that a missing time does not appear as 00:00.
  if (campo.IsNull()) return std::monostate{};
  return calc::Numero(campo) - std::floor(calc::Numero(campo));
}

// Adds to filas without clearing it, which lets a second call place the history rows after the
// live ones.
void ReunirTablaRutas(const calc::CalcContext& ctx, const char* tabla, const TCriteriosExcelRutas& c,
                      std::vector<kit::TFilaExcel>& filas, const std::function<void()>& paso) {
  app::lists::TTextoFiltro filtro(app::lists::TTextoFiltro::TUnion::Where);
  filtro.Clave("Matricula = ", c.vehiculo).Entre("Fecha_Sale", c.desde, c.hasta);
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {std::string("Select * Into Memory DbExcelRutas from ") + tabla + " " +
                         filtro.Resultado().toStdString(),
                     "Order By S_Matricula, Fecha_Sale"});
  engine::TEngineQuery& r = q.Abrir();
  const auto t = [&r](const char* campo) -> kit::TValorExcel { return calc::Texto(r.FieldByName(campo)); };
  for (r.First(); !r.Eof(); r.Next()) {
    // The cells go by position under the headings of ColumnasExcelRutas, so a field added or moved
    // here needs the same change there.
    filas.push_back({t("S_MATRICULA"), t("S_EXPEDIENTE"), t("S_SERVICIO"), FechaExcelRuta(r.FieldByName("FECHA_SALE")),
                     HoraExcelRuta(r.FieldByName("HORA_SALE")), FechaExcelRuta(r.FieldByName("FECHA_LLEGA")),
                     HoraExcelRuta(r.FieldByName("HORA_LLEGA")), t("S_REMOLQUE"),
                     NumeroExcelRuta(r.FieldByName("HORAS_TRAB")), NumeroExcelRuta(r.FieldByName("INGRESOS")),
                     NumeroExcelRuta(r.FieldByName("GASTOS"))});
    // Called once per row gathered; an empty function is accepted and skipped.
    if (paso) paso();
  }
}

}  // namespace

std::vector<kit::TColumnaExcel> ColumnasExcelRutas() {
  using TClase = kit::TColumnaExcel::TClase;
  // Times are declared as numbers with this format because HoraExcelRuta delivers a day fraction,
  // not text.
  const QString hora = QStringLiteral("hh:mm");
  return {{"MATRICULA", TClase::Texto, 20},        {"EXPEDIENTE", TClase::Texto, 10},
          {"SERVICIO", TClase::Texto, 40},         {"FECHA SALE", TClase::Fecha},
          {"HORA SALE", TClase::Numero, 0, hora},  {"FECHA LLEGA", TClase::Fecha},
          {"HORA LLEGA", TClase::Numero, 0, hora}, {"REMOLQUE", TClase::Texto, 20},
          {"HORAS TRAB", TClase::Numero},          {"INGRESOS", TClase::Numero},
          {"GASTOS", TClase::Numero}};
}

std::vector<kit::TFilaExcel> ReunirRutasExcel(const calc::CalcContext& ctx, const TCriteriosExcelRutas& c,
                                             const std::function<void()>& paso) {
  std::vector<kit::TFilaExcel> filas;
  // solo_historico leaves out the live sheets and brings in the history whatever con_historico
  // says. With both false, only live sheets are read.
  if (!c.solo_historico) ReunirTablaRutas(ctx, "HojasRuta", c, filas, paso);
  if (c.con_historico || c.solo_historico) ReunirTablaRutas(ctx, "HistoRutas", c, filas, paso);
  return filas;
}

kit::TResultadoExcel ExportarRutasExcel(const calc::CalcContext& ctx, const TCriteriosExcelRutas& c,
                                        const std::function<QString()>& elegir,
                                        platform::spreadsheet::IDocumentOpener* abrir, QString* ruta,
                                        kit::IProgreso* progreso) {
  return kit::ExportarFilasExcel(
      ColumnasExcelRutas(), [&](const std::function<void()>& paso) { return ReunirRutasExcel(ctx, c, paso); }, elegir,
      abrir, ruta, progreso);
}

}  // namespace routes
