#include "app/incidents/exportar_accidentes.h"

#include <algorithm>

#include "app/calc/calc_datos.h"
#include "app/calc/filtros_calc.h"
#include "app/incidents/historico_incidencias.h"
#include "app/lists/texto_filtro.h"

namespace incidencias {

namespace {

void ReunirVehiculoAcci(const calc::CalcContext& ctx, bool historia, int vehiculo,
                        const TCriteriosExcelAccidentes& c, std::vector<TFilaExcelAccidente>& filas,
                        const std::function<void()>& paso) {
  // A vehicle without its code would take every vehicle's accidents.
  if (vehiculo <= 0) return;
  TCriteriosHisto criterios;
  criterios.Taller = c.Taller;
  criterios.Desde = c.Desde;
  criterios.Hasta = c.Hasta;
  criterios.Otros[kConductor] = c.Conductor;
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbAcciExcel", std::string("from ") +
                                                              (historia ? "HistoAccidentes" : "Accidentes") +
                                                              CondicionAccidentes(vehiculo, criterios)});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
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
    if (!q.Campo("DIAS_TALLER").IsNull()) f.DiasTaller = calc::Numero(q.Campo("DIAS_TALLER"));
    f.TotalMob = calc::Numero(q.Campo("TOTAL_MOB"));
    f.TotalMat = calc::Numero(q.Campo("TOTAL_MAT"));
    f.TotalRepExt = calc::Numero(q.Campo("TOTAL_REP_EXT"));
    f.Total = calc::Numero(q.Campo("TOTAL"));
    filas.push_back(std::move(f));
    if (paso) paso();
  }
}

std::vector<int> VehiculosExcelAcci(const calc::CalcContext& ctx, bool historia,
                                    const app::shell::TFiltroVehiculos& filtro) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbMatriAcci", std::string("from ") +
                                                             (historia ? "HistoMatriculas" : "Matriculas") +
                                                             calc::CondicionVehiculos(filtro)});
  std::vector<int> codigos;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    codigos.push_back(calc::Entero(q.Campo(historia ? "COD_MATRI" : "CODIGO")));
  }
  return codigos;
}

}  // namespace

std::vector<TFilaExcelAccidente> ReunirAccidentesExcel(const calc::CalcContext& ctx,
                                                       const TCriteriosExcelAccidentes& c, int vehiculo,
                                                       bool historico, const app::shell::TFiltroVehiculos& filtro,
                                                       const std::function<void()>& paso) {
  std::vector<TFilaExcelAccidente> filas;
  if (c.VehiSele < 0) return filas;
  const bool uno = c.VehiSele == 0;
  if (!historico) {
    for (int v : uno ? std::vector<int>{vehiculo} : VehiculosExcelAcci(ctx, false, filtro)) {
      ReunirVehiculoAcci(ctx, false, v, c, filas, paso);
    }
  }
  if (historico || c.ConHistorico) {
    for (int v : uno ? std::vector<int>{vehiculo} : VehiculosExcelAcci(ctx, true, filtro)) {
      ReunirVehiculoAcci(ctx, true, v, c, filas, paso);
    }
  }
  std::stable_sort(filas.begin(), filas.end(), [](const TFilaExcelAccidente& a, const TFilaExcelAccidente& b) {
    if (a.Matricula != b.Matricula) return a.Matricula < b.Matricula;
    return a.Fecha < b.Fecha;  // no date first
  });
  return filas;
}

std::vector<kit::TColumnaExcel> ColumnasExcelAccidentes() {
  using TClase = kit::TColumnaExcel::TClase;
  return {{"MATRICULA", TClase::Texto, 20},   {"FECHA", TClase::Fecha},        {"CONDUCTOR", TClase::Texto, 40},
          {"KILOMETROS", TClase::Numero},     {"HORAS", TClase::Numero},       {"COMUNICADO", TClase::Fecha},
          {"FACTURA", TClase::Texto, 12},     {"TALLER", TClase::Texto, 40},   {"ENTRA TALLER", TClase::Fecha},
          {"SALE TALLER", TClase::Fecha},     {"DIAS TALLER", TClase::Numero}, {"TOTAL MOB", TClase::Numero},
          {"TOTAL MAT", TClase::Numero},      {"TOTAL REP EXT", TClase::Numero}, {"TOTAL", TClase::Numero}};
}

std::vector<kit::TFilaExcel> FilasExcelAccidentes(const std::vector<TFilaExcelAccidente>& filas) {
  std::vector<kit::TFilaExcel> r;
  r.reserve(filas.size());
  const auto fecha = [](const QDate& d) -> kit::TValorExcel {
    if (d.isValid()) return d;
    return std::monostate{};
  };
  for (const TFilaExcelAccidente& f : filas) {
    const kit::TValorExcel dias =
        f.DiasTaller ? kit::TValorExcel(*f.DiasTaller) : kit::TValorExcel(std::monostate{});
    r.push_back({f.Matricula, fecha(f.Fecha), f.Conductor, f.Kilometros, f.Horas, fecha(f.Comunicado), f.Factura,
                 f.Taller, fecha(f.EntraTaller), fecha(f.SaleTaller), dias, f.TotalMob, f.TotalMat, f.TotalRepExt,
                 f.Total});
  }
  return r;
}

kit::TResultadoExcel ExportarAccidentesExcel(const calc::CalcContext& ctx, const TCriteriosExcelAccidentes& c,
                                             int vehiculo, bool historico,
                                             const app::shell::TFiltroVehiculos& filtro,
                                             const std::function<QString()>& elegir,
                                             platform::spreadsheet::IDocumentOpener* abrir, QString* ruta,
                                             kit::IProgreso* progreso) {
  kit::TExportacionExcel e;
  e.columnas = ColumnasExcelAccidentes();
  e.reunir = [&](const std::function<void()>& paso) {
    return FilasExcelAccidentes(ReunirAccidentesExcel(ctx, c, vehiculo, historico, filtro, paso));
  };
  e.elegir = elegir;
  e.abrir = abrir;
  e.progreso = progreso;
  return kit::ExportarExcel(e, ruta);
}

}  // namespace incidencias
