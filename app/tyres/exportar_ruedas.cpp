/*
 * Gathers live and history tyre jobs into typed rows and turns them into spreadsheet cells.
 * Declaracion tells the shared vehicle export which tables to query, how to read a row, and its
 * date, order, columns and cells. ReunirRuedasExcel and ExportarRuedasExcel both start from that
 * declaration with the same options, so the rows gathered and the rows exported follow the same
 * rules.
 */
#include "app/tyres/exportar_ruedas.h"

#include "app/calc/calc_datos.h"
#include "app/calc/filtros_calc.h"

namespace ruedas {

namespace {

// The cells are matched to the columns by position: these twelve must keep the order of
// ColumnasExcelRuedas.
kit::TFilaExcel CeldasRueda(const TFilaExcelRueda& f) {
  return {f.Matricula, kit::FechaExcel(f.Fecha),
          f.Cantidad,  f.Kilometros,
          f.KmUso,     f.Horas,
          f.HorasUso,  f.TotalMob,
          f.TotalMat,  f.Total,
          f.Factura,   f.Taller};
}

// The export's rows: Ruedas and HistoRuedas. A live job's use is what the
// page shows, from its vehicle's counters; a history job's is stored.
kit::TExportacionVehiculos<TFilaExcelRueda> Declaracion(const TCriteriosExcelRuedas& c, bool historico) {
  kit::TExportacionVehiculos<TFilaExcelRueda> d;
  // The criteria are captured by copy because the declaration outlives this call. A vehicle code
  // of 0 or less is passed on as -1.
  d.tablas = {"Ruedas", "HistoRuedas", [c](bool, int vehiculo) {
                return mantto::ClausulaManttoExcel(vehiculo > 0 ? vehiculo : -1, c);
              }};
  d.leer = [](calc::TConsulta& q, bool historia, const kit::TVehiculoExportado& vehi) {
    TFilaExcelRueda f;
    f.Vehiculo = calc::Entero(q.Campo("MATRICULA"));
    f.Matricula = calc::Texto(q.Campo("S_MATRICULA"));
    f.Fecha = calc::Fecha(q.Campo("FECHA"));
    f.Cantidad = calc::Numero(q.Campo("CANTIDAD"));
    f.Kilometros = calc::Numero(q.Campo("KILOMETROS"));
    f.Horas = calc::Numero(q.Campo("HORAS"));
    if (historia) {
      f.KmUso = calc::Numero(q.Campo("KM_RUEDA"));
      f.HorasUso = calc::Numero(q.Campo("HORAS_RUEDA"));
    } else {
      // A vehicle at 120000 km with a job done at 95000 gives a use of 25000. Without the test, a
      // vehicle with no kilometres would show -95000; the hours are guarded likewise.
      if (vehi.km > 0) f.KmUso = vehi.km - f.Kilometros;
      if (vehi.horas > 0) f.HorasUso = vehi.horas - f.Horas;
    }
    f.TotalMob = calc::Numero(q.Campo("TOTAL_MOB"));
    f.TotalMat = calc::Numero(q.Campo("TOTAL_MAT"));
    f.Total = calc::Numero(q.Campo("TOTAL"));
    f.Factura = calc::Texto(q.Campo("FACTURA"));
    f.Taller = calc::Texto(q.Campo("S_TALLER"));
    return f;
  };
  d.fecha = [](const TFilaExcelRueda& f) { return f.Fecha; };
  // The history export as read (vehicles by plate); the live one, with its
  // history jobs, by vehicle and date.
  if (!historico) {
    // Sorts by vehicle code, not by plate, then from the oldest date to the newest. Two jobs of
    // one vehicle on the same day compare as equal.
    d.orden = [](const TFilaExcelRueda& a, const TFilaExcelRueda& b) {
      if (a.Vehiculo != b.Vehiculo) return a.Vehiculo < b.Vehiculo;
      return a.Fecha < b.Fecha;
    };
  }
  d.columnas = ColumnasExcelRuedas();
  d.celdas = CeldasRueda;
  return d;
}

}  // namespace

std::vector<TFilaExcelRueda> ReunirRuedasExcel(const calc::CalcContext& ctx, const TCriteriosExcelRuedas& c,
                                               int vehiculo, bool historico,
                                               const app::shell::TFiltroVehiculos& filtro,
                                               const std::function<void()>& paso) {
  // The options are filled by position, so their order matters and must stay the same as in
  // ExportarRuedasExcel.
  return kit::ReunirExportacion(ctx, Declaracion(c, historico),
                                {c.VehiSele, c.ConHistorico, historico, vehiculo, filtro}, paso);
}

std::vector<kit::TColumnaExcel> ColumnasExcelRuedas() {
  using TClase = kit::TColumnaExcel::TClase;
  return {{"MATRICULA", TClase::Texto, 20}, {"FECHA", TClase::Fecha},      {"CANTIDAD", TClase::Numero},
          {"KILOMETROS", TClase::Numero},   {"KM USO", TClase::Numero},    {"HORAS", TClase::Numero},
          {"HORAS USO", TClase::Numero},    {"TOTAL MOB", TClase::Numero}, {"TOTAL MAT", TClase::Numero},
          {"TOTAL", TClase::Numero},        {"FACTURA", TClase::Texto, 12}, {"TALLER", TClase::Texto, 40}};
}

std::vector<kit::TFilaExcel> FilasExcelRuedas(const std::vector<TFilaExcelRueda>& filas) {
  // Uses the same CeldasRueda as the declaration, so these cells match those of the exported
  // sheet.
  return kit::CeldasExportacion<TFilaExcelRueda>(CeldasRueda, filas);
}

kit::TResultadoExcel ExportarRuedasExcel(const calc::CalcContext& ctx, const TCriteriosExcelRuedas& c, int vehiculo,
                                         bool historico, const app::shell::TFiltroVehiculos& filtro,
                                         const std::function<QString()>& elegir,
                                         platform::spreadsheet::IDocumentOpener* abrir, QString* ruta,
                                         kit::IProgreso* progreso) {
  return kit::ExportarVehiculos(ctx, Declaracion(c, historico),
                                {c.VehiSele, c.ConHistorico, historico, vehiculo, filtro}, elegir, abrir,
                                ruta, progreso);
}

}  // namespace ruedas
