/*
 * Turns stored control rows into spreadsheet rows, in either a long live layout or a short history
 * layout. ReunirControlesExcel works out which vehicles are wanted and hands them to Anadir, which
 * queries one table and appends its cells to a shared list. ExportarControlesExcel passes the
 * matching columns and this gathering step to the kit's export. Cells are matched to columns by
 * position alone, so the lists in Anadir and ColumnasExcelControles have to change together.
 */
#include "app/controls/exportar_controles.h"

#include <string>
#include <vector>

#include "app/calc/caducidad_controles.h"
#include "app/calc/calc_datos.h"
#include "app/calc/filtros_calc.h"
#include "app/controls/historico_controles.h"
#include "app/kit/filas_por_vehiculo.h"

namespace controles {

using calc::TBase;
using calc::TConsulta;
using kit::TColumnaExcel;
using kit::TFilaExcel;
using kit::TValorExcel;

namespace {

using C = TColumnaExcel::TClase;

// An invalid date becomes an empty cell instead of a date value.
TValorExcel FechaCelda(const engine::TField& f) {
  const QDate d = calc::Fecha(f);
  return d.isValid() ? TValorExcel(d) : TValorExcel();
}

// Runs `sql` and collects one integer column; `campo` must be among the selected fields. The codes
// keep the query's order, which later decides the order of the vehicles in the sheet.
std::vector<int> Codigos(const calc::CalcContext& ctx, const std::string& sql, const char* campo) {
  TConsulta q(ctx, TBase::Principal, {sql});
  engine::TEngineQuery& r = q.Abrir();
  std::vector<int> v;
  for (r.First(); !r.Eof(); r.Next()) v.push_back(calc::Entero(r.FieldByName(campo)));
  return v;
}

// The rows of `tabla` of the chosen vehicles, read in one query (of the
// one vehicle alone when only one is chosen): vehicle by vehicle in the
// vehicles' order, each vehicle's by renewal (history: by service company).
void Anadir(const calc::CalcContext& ctx, const std::string& tabla, const std::vector<int>& vehiculos,
            const TCriteriosExcelControles& c, bool historico, std::vector<TFilaExcel>& filas,
            const std::function<void()>& paso) {
  kit::TFilasPorVehiculo elegidos(vehiculos);
  if (elegidos.Vacio()) return;
  std::string sql = "Select * Into Memory DbControl from " + tabla +
                    CondicionHistoControles(elegidos.Unico(), c.Tipo, c.Desde, c.Hasta);
  // This sorts across all the vehicles read; grouping the rows by vehicle afterwards keeps it as
  // the order within each vehicle.
  sql += historico ? " Order By S_Empre_Serv" : " Order By Renovacion";
  TConsulta q(ctx, TBase::Principal, {sql});
  engine::TEngineQuery& r = q.Abrir();
  // The first pass notes the rows under their vehicle. Recorrer then goes through them vehicle by
  // vehicle, and the lambda reads its cells from `r` at the row being visited.
  for (; !r.Eof(); r.Next()) elegidos.Anotar(calc::Entero(r.FieldByName("MATRICULA")), r);
  elegidos.Recorrer(r, [&] {
    const auto texto = [&](const char* campo) { return TValorExcel(calc::Texto(r.FieldByName(campo))); };
    const auto num = [&](const char* campo) { return TValorExcel(calc::Numero(r.FieldByName(campo))); };
    if (historico) {
      filas.push_back({texto("S_MATRICULA"), texto("S_EMPRE_SERV"), texto("S_TIPO_CONTROL"),
                       FechaCelda(r.FieldByName("RENOVACION")), FechaCelda(r.FieldByName("CADUCIDAD")),
                       texto("POLIZA_SEG"), num("TOTAL")});
    } else {
      // Live rows count their days from today; history rows keep theirs.
      const TValorExcel dias = tabla == "DatosControles"
                                   ? TValorExcel(calc::TextoDiasFaltan(ctx.Hoy(), calc::Fecha(r.FieldByName("CADUCIDAD"))))
                                   : texto("DIAS_FALTAN");
      filas.push_back({texto("S_MATRICULA"), texto("S_EMPRE_SERV"), texto("S_TIPO_CONTROL"),
                       FechaCelda(r.FieldByName("RENOVACION")), FechaCelda(r.FieldByName("CADUCIDAD")), dias,
                       num("IMPORTE"), num("CONTROL_EMISIONES"), num("DESCUENTO"), num("BASE_IMPONIBLE"),
                       num("IMPUESTOS"), num("TASA_TRAFICO"), num("CONSORCIO"), num("TOTAL")});
    }
    // Reports progress once per row written; the callback may be empty.
    if (paso) paso();
  });
}

}  // namespace

// The order must follow the cells built in Anadir: seven for the history layout, fourteen for the
// live one.
std::vector<TColumnaExcel> ColumnasExcelControles(bool historico) {
  if (historico) {
    return {{"MATRICULA", C::Texto, 20},   {"EMPRESA", C::Texto, 30},   {"CONTROL", C::Texto, 40},
            {"RENOVACION", C::Fecha},      {"CADUCIDAD", C::Fecha},     {"POLIZA SEG.", C::Texto, 20},
            {"TOTAL", C::Numero}};
  }
  return {{"MATRICULA", C::Texto, 20}, {"EMPRESA", C::Texto, 30},   {"CONTROL", C::Texto, 40},
          {"RENOVACION", C::Fecha},    {"CADUCIDAD", C::Fecha},     {"DIAS FALTAN", C::Texto, 20},
          {"IMPORTE", C::Numero},      {"EMISIONES", C::Numero},    {"DESCUENTO", C::Numero},
          {"BASE IMPONIBLE", C::Numero}, {"IMPUESTOS", C::Numero},  {"TASA TRAFICO", C::Numero},
          {"CONSORCIO", C::Numero},    {"TOTAL", C::Numero}};
}

std::vector<TFilaExcel> ReunirControlesExcel(const calc::CalcContext& ctx, const TCriteriosExcelControles& c,
                                             int vehiculo, bool historico, const app::shell::TFiltroVehiculos& filtro,
                                             const std::function<void()>& paso) {
  std::vector<TFilaExcel> filas;
  // A negative choice means that nothing has been selected yet, so the result is empty and no
  // query is run.
  if (c.VehiSele < 0) return filas;
  const bool uno = c.VehiSele == 0;
  if (historico) {
    // A single vehicle is used as given, without looking it up; otherwise the filter is applied to
    // the archived vehicles, sorted by plate.
    const std::vector<int> vehiculos =
        uno ? std::vector<int>{vehiculo}
            : Codigos(ctx, "Select Cod_Matri, Matricula Into Memory DbMatri from HistoMatriculas " +
                               calc::CondicionVehiculos(filtro) + " Order By Matricula",
                      "COD_MATRI");
    Anadir(ctx, "HistoControles", vehiculos, c, true, filas, paso);
    return filas;
  }
  const std::vector<int> vivos =
      uno ? std::vector<int>{vehiculo}
          : Codigos(ctx, "Select Codigo Into Memory DbMatri from Matriculas " + calc::CondicionVehiculos(filtro),
                    "CODIGO");
  Anadir(ctx, "DatosControles", vivos, c, false, filas, paso);
  // The archived vehicles have their own list, since a filter over Matriculas would miss those
  // found just in HistoMatriculas. For a single vehicle the same code serves both tables.
  if (c.ConHistorico) {
    const std::vector<int> historicos =
        uno ? std::vector<int>{vehiculo}
            : Codigos(ctx, "Select Cod_Matri Into Memory DbMatri from HistoMatriculas " + calc::CondicionVehiculos(filtro),
                      "COD_MATRI");
    // `historico` is false here on purpose: these rows share a sheet with the live ones and need
    // the same fourteen cells.
    Anadir(ctx, "HistoControles", historicos, c, false, filas, paso);
  }
  return filas;
}

kit::TResultadoExcel ExportarControlesExcel(const calc::CalcContext& ctx, const TCriteriosExcelControles& c,
                                            int vehiculo, bool historico, const app::shell::TFiltroVehiculos& filtro,
                                            const std::function<QString()>& elegir,
                                            platform::spreadsheet::IDocumentOpener* abrir, QString* ruta,
                                            kit::IProgreso* progreso) {
  // The same `historico` value goes to the columns and to the rows, which keeps the headings and
  // cells in step.
  return kit::ExportarFilasExcel(
      ColumnasExcelControles(historico),
      [&](const std::function<void()>& paso) { return ReunirControlesExcel(ctx, c, vehiculo, historico, filtro, paso); },
      elegir, abrir, ruta, progreso);
}

}  // namespace controles
