#include "app/maintenance/exportar_mantto.h"

#include <algorithm>

#include "app/calc/calc_datos.h"
#include "app/calc/filtros_calc.h"
#include "app/maintenance/filtro_informe_mantto.h"
#include "app/maintenance/historico_mantto.h"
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

struct TFilaManttoEquiExcel {
  QString Matricula, Factura, Taller;
  QDate Fecha;
  double HorasTrabajo = 0, TotalMob = 0, TotalMat = 0, Total = 0;
};

// One machine's records of ManttoEquipos or HistoManttoEqui under its
// plate, each with the hours of its labour lines.
void ReunirEquipo(const calc::CalcContext& ctx, bool historia, int equipo, const TCriteriosExcelMantto& c,
                  std::vector<TFilaManttoEquiExcel>& filas, const std::function<void()>& paso) {
  QString matricula;
  {
    calc::TConsulta e(ctx, calc::TBase::Principal,
                      {std::string("Select Matri_Equi Into Memory DbEqui from ") +
                           (historia ? "HistoEquipos Where Cod_Equi = :e" : "Equipos1 Where Codigo = :e")});
    e.Param("e").SetAsInteger(equipo);
    e.Abrir();
    if (!e.q().IsEmpty()) matricula = calc::Texto(e.q().Fields(0));
  }
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbMantto",
                     std::string("from ") + (historia ? "HistoManttoEqui " : "ManttoEquipos ") +
                         CondicionManttoEquipos(equipo, c.Taller, c.Desde, c.Hasta).toStdString()});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    TFilaManttoEquiExcel f;
    f.Matricula = matricula;
    f.Fecha = calc::Fecha(q.Campo("FECHA"));
    f.Factura = calc::Texto(q.Campo("FACTURA")).left(12);
    f.Taller = calc::Texto(q.Campo("S_TALLER"));
    f.TotalMob = calc::Numero(q.Campo("TOTAL_MOB"));
    f.TotalMat = calc::Numero(q.Campo("TOTAL_MAT"));
    f.Total = calc::Numero(q.Campo("TOTAL"));
    // The live record's code, or the history record's original one.
    const int registro = calc::Entero(q.Campo(historia ? "COD_MANTTO" : "CODIGO"));
    calc::TConsulta h(ctx, calc::TBase::Principal,
                      {std::string("Select Horas_Trabajo Into Memory DbHorasExcel from ") +
                           (historia ? "HistoHorRepMttoEqui" : "HorRepManttoEqui"),
                       "Where Cod_Mantto = :m and Cod_Equipo = :e"});
    h.Param("m").SetAsInteger(registro);
    h.Param("e").SetAsInteger(equipo);
    for (h.Abrir(); !h.q().Eof(); h.q().Next()) f.HorasTrabajo += calc::Numero(h.q().Fields(0));
    filas.push_back(std::move(f));
    if (paso) paso();
  }
}

}  // namespace

std::vector<kit::TColumnaExcel> ColumnasExcelManttoEqui() {
  using TClase = kit::TColumnaExcel::TClase;
  return {{"MATRICULA", TClase::Texto},  {"FECHA", TClase::Fecha},     {"HORAS TRABAJO", TClase::Numero},
          {"FACTURA", TClase::Texto, 12}, {"TOTAL MOB", TClase::Numero}, {"TOTAL MAT", TClase::Numero},
          {"TOTAL", TClase::Numero},      {"TALLER", TClase::Texto}};
}

std::vector<kit::TFilaExcel> ReunirManttoEquiExcel(const calc::CalcContext& ctx, const TCriteriosExcelMantto& c,
                                                   int equipo, const std::function<void()>& paso) {
  std::vector<TFilaManttoEquiExcel> filas;
  const bool uno = c.VehiSele == 0;
  // "Equipo Seleccionado" without a machine exports none.
  if (!(uno && equipo <= 0)) {
    for (int e : uno ? std::vector<int>{equipo} : EquiposDelFiltro(ctx, false)) ReunirEquipo(ctx, false, e, c, filas, paso);
    if (c.ConHistorico)
      for (int e : uno ? std::vector<int>{equipo} : EquiposDelFiltro(ctx, true))
        ReunirEquipo(ctx, true, e, c, filas, paso);
  }
  // By plate and date, live and history records together.
  std::stable_sort(filas.begin(), filas.end(), [](const TFilaManttoEquiExcel& a, const TFilaManttoEquiExcel& b) {
    if (a.Matricula != b.Matricula) return a.Matricula < b.Matricula;
    return a.Fecha < b.Fecha;
  });
  std::vector<kit::TFilaExcel> r;
  r.reserve(filas.size());
  for (const TFilaManttoEquiExcel& f : filas)
    r.push_back({f.Matricula, f.Fecha, f.HorasTrabajo, f.Factura, f.TotalMob, f.TotalMat, f.Total, f.Taller});
  return r;
}

TResultadoExcel ExportarManttoEquiExcel(const calc::CalcContext& ctx, const TCriteriosExcelMantto& c, int equipo,
                                        const std::function<QString()>& elegir, ss::IDocumentOpener* abrir,
                                        QString* ruta, IProgresoMantto* progreso) {
  kit::TExportacionExcel e;
  e.columnas = ColumnasExcelManttoEqui();
  e.reunir = [&](const std::function<void()>& paso) { return ReunirManttoEquiExcel(ctx, c, equipo, paso); };
  e.elegir = elegir;
  e.abrir = abrir;
  e.progreso = progreso;
  return kit::ExportarExcel(e, ruta);
}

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
