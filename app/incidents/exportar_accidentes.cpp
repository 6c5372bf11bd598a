/*
 * Describes the accident export to the shared vehicle exporter and supplies its columns and cells.
 * Declaracion bundles the tables, the row condition, the reader, the sort order and the layout,
 * and the kit functions do the gathering and the writing. Gathering rows and exporting the
 * workbook both start from that same declaration, so they follow the same filter and order. Cells
 * and titles are matched by position only.
 */
#include "app/incidents/exportar_accidentes.h"

#include "app/calc/calc_datos.h"
#include "app/calc/filtros_calc.h"
#include "app/incidents/historico_incidencias.h"
#include "app/lists/texto_filtro.h"

namespace incidencias {

namespace {

// The order must be that of ColumnasExcelAccidentes: TotalMob, for instance, is the twelfth cell
// and "TOTAL MOB" the twelfth title.
kit::TFilaExcel CeldasAccidente(const TFilaExcelAccidente& f) {
  // An unset count becomes an empty value, which keeps it apart from a real 0.
  const kit::TValorExcel dias =
      f.DiasTaller ? kit::TValorExcel(*f.DiasTaller) : kit::TValorExcel(std::monostate{});
  return {f.Matricula,
          kit::FechaExcel(f.Fecha),
          f.Conductor,
          f.Kilometros,
          f.Horas,
          kit::FechaExcel(f.Comunicado),
          f.Factura,
          f.Taller,
          kit::FechaExcel(f.EntraTaller),
          kit::FechaExcel(f.SaleTaller),
          dias,
          f.TotalMob,
          f.TotalMat,
          f.TotalRepExt,
          f.Total};
}

// The export's rows: Accidentes and HistoAccidentes, by plate and date.
kit::TExportacionVehiculos<TFilaExcelAccidente> Declaracion(const TCriteriosExcelAccidentes& c) {
  kit::TExportacionVehiculos<TFilaExcelAccidente> d;
  // A local copy of the criteria that the lambda below captures by value, because the declaration
  // is returned and used after this function has ended.
  TCriteriosHisto criterios;
  criterios.Taller = c.Taller;
  criterios.Desde = c.Desde;
  criterios.Hasta = c.Hasta;
  criterios.Otros[kConductor] = c.Conductor;
  // The bool is ignored: the same condition serves the live and the history table, and only the
  // vehicle changes between calls.
  d.tablas = {"Accidentes", "HistoAccidentes",
              [criterios](bool, int vehiculo) { return CondicionAccidentes(vehiculo, criterios); }};
  d.leer = [](calc::TConsulta& q, bool, const kit::TVehiculoExportado&) {
    TFilaExcelAccidente f;
    f.Matricula = calc::Texto(q.Campo("S_MATRICULA"));
    f.Fecha = calc::Fecha(q.Campo("FECHA"));
    f.Conductor = calc::Texto(q.Campo("S_CONDUCTOR"));
    f.Kilometros = calc::Numero(q.Campo("KILOMETROS"));
    f.Horas = calc::Numero(q.Campo("HORAS"));
    f.Comunicado = calc::Fecha(q.Campo("COMUNICADO"));
    f.Factura = calc::Texto(q.Campo("FACTURA"));
    f.Taller = calc::Texto(q.Campo("S_TALLER"));
    f.EntraTaller = calc::Fecha(q.Campo("ENTRA_TALLER"));
    f.SaleTaller = calc::Fecha(q.Campo("SALE_TALLER"));
    // The null test has to come before the conversion, since a plain number could not tell an
    // unset count from zero.
    if (!q.Campo("DIAS_TALLER").IsNull()) f.DiasTaller = calc::Numero(q.Campo("DIAS_TALLER"));
    f.TotalMob = calc::Numero(q.Campo("TOTAL_MOB"));
    f.TotalMat = calc::Numero(q.Campo("TOTAL_MAT"));
    f.TotalRepExt = calc::Numero(q.Campo("TOTAL_REP_EXT"));
    f.Total = calc::Numero(q.Campo("TOTAL"));
    return f;
  };
  d.fecha = [](const TFilaExcelAccidente& f) { return f.Fecha; };
  // Plates compare by character code, not by locale. An invalid QDate is less than any valid one,
  // so "A1" undated comes before "A1" of 5 March, and both before "B2" whatever its date.
  d.orden = [](const TFilaExcelAccidente& a, const TFilaExcelAccidente& b) {
    if (a.Matricula != b.Matricula) return a.Matricula < b.Matricula;
    return a.Fecha < b.Fecha;  // no date first
  };
  d.columnas = ColumnasExcelAccidentes();
  d.celdas = CeldasAccidente;
  return d;
}

}  // namespace

std::vector<TFilaExcelAccidente> ReunirAccidentesExcel(const calc::CalcContext& ctx,
                                                       const TCriteriosExcelAccidentes& c, int vehiculo,
                                                       bool historico, const app::shell::TFiltroVehiculos& filtro,
                                                       const std::function<void()>& paso) {
  // The braced values are matched by position, and ExportarAccidentesExcel passes the same list;
  // keep both in step.
  return kit::ReunirExportacion(ctx, Declaracion(c),
                                {c.VehiSele, c.ConHistorico, historico, vehiculo, filtro}, paso);
}

// A new column needs a field in TFilaExcelAccidente, a read in Declaracion, a cell in
// CeldasAccidente and a title here, the last two at the same position.
std::vector<kit::TColumnaExcel> ColumnasExcelAccidentes() {
  using TClase = kit::TColumnaExcel::TClase;
  return {{"MATRICULA", TClase::Texto, 20},   {"FECHA", TClase::Fecha},        {"CONDUCTOR", TClase::Texto, 40},
          {"KILOMETROS", TClase::Numero},     {"HORAS", TClase::Numero},       {"COMUNICADO", TClase::Fecha},
          {"FACTURA", TClase::Texto, 12},     {"TALLER", TClase::Texto, 40},   {"ENTRA TALLER", TClase::Fecha},
          {"SALE TALLER", TClase::Fecha},     {"DIAS TALLER", TClase::Numero}, {"TOTAL MOB", TClase::Numero},
          {"TOTAL MAT", TClase::Numero},      {"TOTAL REP EXT", TClase::Numero}, {"TOTAL", TClase::Numero}};
}

std::vector<kit::TFilaExcel> FilasExcelAccidentes(const std::vector<TFilaExcelAccidente>& filas) {
  // Uses the same cell function as the declaration, so rows converted here have the layout of the
  // exported sheet.
  return kit::CeldasExportacion<TFilaExcelAccidente>(CeldasAccidente, filas);
}

kit::TResultadoExcel ExportarAccidentesExcel(const calc::CalcContext& ctx, const TCriteriosExcelAccidentes& c,
                                             int vehiculo, bool historico,
                                             const app::shell::TFiltroVehiculos& filtro,
                                             const std::function<QString()>& elegir,
                                             platform::spreadsheet::IDocumentOpener* abrir, QString* ruta,
                                             kit::IProgreso* progreso) {
  // The chooser, the opener, the path pointer and the progress object are handed on untouched; the
  // last two are null when the caller leaves them out.
  return kit::ExportarVehiculos(ctx, Declaracion(c),
                                {c.VehiSele, c.ConHistorico, historico, vehiculo, filtro}, elegir, abrir,
                                ruta, progreso);
}

}  // namespace incidencias
