#include "app/maintenance/exportar_mantto.h"

#include <algorithm>

#include "app/calc/calc_datos.h"
#include "app/calc/filtros_calc.h"
#include "common/util_sistema.h"

namespace mantto {

namespace ss = platform::spreadsheet;

namespace {

void Anadir(std::string& clausula, const std::string& condicion) {
  clausula += clausula.empty() ? " Where " : " and ";
  clausula += condicion;
}

// The records of one vehicle in Mantenimiento or HistoMantto.
void ReunirVehiculo(const calc::CalcContext& ctx, const std::string& tabla, int vehiculo,
                    const TCriteriosExcelMantto& c, bool porFecha, std::vector<TFilaExcelMantto>& filas,
                    const std::function<void()>& paso) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbMantto", "from " + tabla + ClausulaManttoExcel(vehiculo, c)});
  if (porFecha) q.Linea("ORDER BY Fecha");
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    TFilaExcelMantto f;
    f.NumPedido = calc::Texto(q.Campo("NUM_PEDIDO")).left(10);
    f.Vehiculo = calc::Entero(q.Campo("MATRICULA"));
    f.Matricula = calc::Texto(q.Campo("S_MATRICULA"));
    f.Fecha = calc::Fecha(q.Campo("FECHA"));
    f.Kilometros = calc::Numero(q.Campo("KILOMETROS"));
    f.Horas = calc::Numero(q.Campo("HORAS"));
    f.Total = calc::Numero(q.Campo("TOTAL_MANTTO"));
    f.Factura = calc::Texto(q.Campo("FACTURA"));
    f.Taller = calc::Texto(q.Campo("S_TALLER"));
    filas.push_back(std::move(f));
    if (paso) paso();
  }
}

// The vehicles of the filter: Matriculas.CODIGO or HistoMatriculas.COD_MATRI.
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

std::string ClausulaManttoExcel(int vehiculo, const TCriteriosExcelMantto& c) {
  std::string clausula;
  if (vehiculo >= 0) Anadir(clausula, "Matricula = " + std::to_string(vehiculo));
  if (c.Taller > 0) Anadir(clausula, "Taller = " + std::to_string(c.Taller));
  if (c.Desde.isValid()) Anadir(clausula, "Fecha >= '" + common::FechaSql(c.Desde).toStdString() + "'");
  if (c.Hasta.isValid()) Anadir(clausula, "Fecha <= '" + common::FechaSql(c.Hasta).toStdString() + "'");
  return clausula;
}

std::vector<TFilaExcelMantto> ReunirManttoExcel(const calc::CalcContext& ctx, const TCriteriosExcelMantto& c,
                                                int vehiculo, bool historico,
                                                const app::shell::TFiltroVehiculos& filtro,
                                                const std::function<void()>& paso) {
  std::vector<TFilaExcelMantto> filas;
  const bool uno = c.VehiSele == 0;
  if (historico) {
    // Written in the order gathered: each vehicle's records by date.
    for (int v : uno ? std::vector<int>{vehiculo} : Vehiculos(ctx, true, filtro)) {
      ReunirVehiculo(ctx, "HistoMantto", v, c, true, filas, paso);
    }
    return filas;
  }
  for (int v : uno ? std::vector<int>{vehiculo} : Vehiculos(ctx, false, filtro)) {
    ReunirVehiculo(ctx, "Mantenimiento", v, c, false, filas, paso);
  }
  if (c.ConHistorico) {
    for (int v : uno ? std::vector<int>{vehiculo} : Vehiculos(ctx, true, filtro)) {
      ReunirVehiculo(ctx, "HistoMantto", v, c, false, filas, paso);
    }
  }
  // Live and history records together, by vehicle and date.
  std::stable_sort(filas.begin(), filas.end(), [](const TFilaExcelMantto& a, const TFilaExcelMantto& b) {
    if (a.Vehiculo != b.Vehiculo) return a.Vehiculo < b.Vehiculo;
    return a.Fecha < b.Fecha;  // no date first
  });
  return filas;
}

std::vector<kit::TColumnaExcel> ColumnasExcelMantto() {
  using TClase = kit::TColumnaExcel::TClase;
  return {{"PEDIDO", TClase::Texto, 10}, {"MATRICULA", TClase::Texto}, {"FECHA", TClase::Fecha},
          {"KILOMETROS", TClase::Numero},  {"HORAS", TClase::Numero},     {"TOTAL", TClase::Numero},
          {"FACTURA", TClase::Texto},      {"TALLER", TClase::Texto}};
}

std::vector<kit::TFilaExcel> FilasExcelMantto(const std::vector<TFilaExcelMantto>& filas) {
  std::vector<kit::TFilaExcel> r;
  r.reserve(filas.size());
  for (const TFilaExcelMantto& f : filas) {
    r.push_back({f.NumPedido, f.Matricula, f.Fecha, f.Kilometros, f.Horas, f.Total, f.Factura, f.Taller});
  }
  return r;
}

TResultadoExcel ExportarManttoExcel(const calc::CalcContext& ctx, const TCriteriosExcelMantto& c, int vehiculo,
                                    bool historico, const app::shell::TFiltroVehiculos& filtro,
                                    const std::function<QString()>& elegir, ss::IDocumentOpener* abrir,
                                    QString* ruta, IProgresoMantto* progreso) {
  kit::TExportacionExcel e;
  e.columnas = ColumnasExcelMantto();
  e.reunir = [&](const std::function<void()>& paso) {
    return FilasExcelMantto(ReunirManttoExcel(ctx, c, vehiculo, historico, filtro, paso));
  };
  e.elegir = elegir;
  e.abrir = abrir;
  e.progreso = progreso;
  return kit::ExportarExcel(e, ruta);
}

}  // namespace mantto
