#include "app/tyres/exportar_ruedas.h"

#include <algorithm>
#include <map>

#include "app/calc/calc_datos.h"
#include "app/calc/filtros_calc.h"

namespace ruedas {

namespace {

// A live job's vehicle counters, as the page computes its use from them.
struct TContadores {
  int km = 0;
  double horas = 0;
};

TContadores Contadores(const calc::CalcContext& ctx, int vehiculo) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Kilometros, Total_Horas Into Memory DbVehi from Matriculas", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(vehiculo);
  q.Abrir();
  if (q.q().IsEmpty()) return {};
  return {calc::Entero(q.Campo("KILOMETROS")), calc::Numero(q.Campo("TOTAL_HORAS"))};
}

void ReunirVehiculo(const calc::CalcContext& ctx, bool historia, int vehiculo, const TCriteriosExcelRuedas& c,
                    std::vector<TFilaExcelRueda>& filas, const std::function<void()>& paso) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbRuedas", std::string("from ") + (historia ? "HistoRuedas" : "Ruedas") +
                                                          mantto::ClausulaManttoExcel(vehiculo, c),
                     "ORDER BY Fecha"});
  const TContadores vehi = historia ? TContadores{} : Contadores(ctx, vehiculo);
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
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
      if (vehi.km > 0) f.KmUso = vehi.km - f.Kilometros;
      if (vehi.horas > 0) f.HorasUso = vehi.horas - f.Horas;
    }
    f.TotalMob = calc::Numero(q.Campo("TOTAL_MOB"));
    f.TotalMat = calc::Numero(q.Campo("TOTAL_MAT"));
    f.Total = calc::Numero(q.Campo("TOTAL"));
    f.Factura = calc::Texto(q.Campo("FACTURA"));
    f.Taller = calc::Texto(q.Campo("S_TALLER"));
    filas.push_back(std::move(f));
    if (paso) paso();
  }
}

std::vector<int> Vehiculos(const calc::CalcContext& ctx, bool historia, const app::shell::TFiltroVehiculos& filtro) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbMatri", std::string("from ") +
                                                         (historia ? "HistoMatriculas" : "Matriculas") +
                                                         calc::CondicionVehiculos(filtro)});
  if (historia) q.Linea("ORDER BY Matricula");
  std::vector<int> codigos;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    codigos.push_back(calc::Entero(q.Campo(historia ? "COD_MATRI" : "CODIGO")));
  }
  return codigos;
}

}  // namespace

std::vector<TFilaExcelRueda> ReunirRuedasExcel(const calc::CalcContext& ctx, const TCriteriosExcelRuedas& c,
                                               int vehiculo, bool historico,
                                               const app::shell::TFiltroVehiculos& filtro,
                                               const std::function<void()>& paso) {
  std::vector<TFilaExcelRueda> filas;
  const bool uno = c.VehiSele == 0;
  if (historico) {
    for (int v : uno ? std::vector<int>{vehiculo} : Vehiculos(ctx, true, filtro)) {
      ReunirVehiculo(ctx, true, v, c, filas, paso);
    }
    return filas;
  }
  for (int v : uno ? std::vector<int>{vehiculo} : Vehiculos(ctx, false, filtro)) {
    ReunirVehiculo(ctx, false, v, c, filas, paso);
  }
  if (c.ConHistorico) {
    for (int v : uno ? std::vector<int>{vehiculo} : Vehiculos(ctx, true, filtro)) {
      ReunirVehiculo(ctx, true, v, c, filas, paso);
    }
  }
  // Live and history jobs together, by vehicle and date.
  std::stable_sort(filas.begin(), filas.end(), [](const TFilaExcelRueda& a, const TFilaExcelRueda& b) {
    if (a.Vehiculo != b.Vehiculo) return a.Vehiculo < b.Vehiculo;
    return a.Fecha < b.Fecha;
  });
  return filas;
}

std::vector<kit::TColumnaExcel> ColumnasExcelRuedas() {
  using TClase = kit::TColumnaExcel::TClase;
  return {{"MATRICULA", TClase::Texto, 20}, {"FECHA", TClase::Fecha},      {"CANTIDAD", TClase::Numero},
          {"KILOMETROS", TClase::Numero},   {"KM USO", TClase::Numero},    {"HORAS", TClase::Numero},
          {"HORAS USO", TClase::Numero},    {"TOTAL MOB", TClase::Numero}, {"TOTAL MAT", TClase::Numero},
          {"TOTAL", TClase::Numero},        {"FACTURA", TClase::Texto, 12}, {"TALLER", TClase::Texto, 40}};
}

std::vector<kit::TFilaExcel> FilasExcelRuedas(const std::vector<TFilaExcelRueda>& filas) {
  std::vector<kit::TFilaExcel> r;
  r.reserve(filas.size());
  for (const TFilaExcelRueda& f : filas) {
    kit::TValorExcel fecha;
    if (f.Fecha.isValid()) fecha = f.Fecha;
    r.push_back({f.Matricula, fecha, f.Cantidad, f.Kilometros, f.KmUso, f.Horas, f.HorasUso, f.TotalMob, f.TotalMat,
                 f.Total, f.Factura, f.Taller});
  }
  return r;
}

kit::TResultadoExcel ExportarRuedasExcel(const calc::CalcContext& ctx, const TCriteriosExcelRuedas& c, int vehiculo,
                                         bool historico, const app::shell::TFiltroVehiculos& filtro,
                                         const std::function<QString()>& elegir,
                                         platform::spreadsheet::IDocumentOpener* abrir, QString* ruta,
                                         kit::IProgreso* progreso) {
  kit::TExportacionExcel e;
  e.columnas = ColumnasExcelRuedas();
  e.reunir = [&](const std::function<void()>& paso) {
    return FilasExcelRuedas(ReunirRuedasExcel(ctx, c, vehiculo, historico, filtro, paso));
  };
  e.elegir = elegir;
  e.abrir = abrir;
  e.progreso = progreso;
  return kit::ExportarExcel(e, ruta);
}

}  // namespace ruedas
