#include "app/breakdowns/exportar_averias.h"

#include <algorithm>

#include "app/breakdowns/condicion_grupo_averias.h"
#include "app/calc/calc_datos.h"
#include "app/calc/filtros_calc.h"
#include "app/lists/texto_filtro.h"

namespace averias {

using app::lists::TTextoFiltro;

namespace {

// The breakdowns of one vehicle in Averias or HistoAverias.
std::string Clausula(const calc::CalcContext& ctx, bool historia, int vehiculo, const TCriteriosExcelAverias& c) {
  TTextoFiltro t(TTextoFiltro::TUnion::Where);
  t.Clave(QStringLiteral("Matricula = "), vehiculo);
  if (!historia) {
    if (c.Estado == 0 || c.Estado == 1) t.Condicion(QStringLiteral("Estado_Aver = ") + QString::number(c.Estado));
    if (c.Estado == 2) t.Condicion(QStringLiteral("(Estado_Aver = 0 or Estado_Aver = 1)"));
  }
  t.Desde(QStringLiteral("FechaInicio"), c.Desde);
  t.Hasta(QStringLiteral("FechaInicio"), c.Hasta);
  t.Clave(QStringLiteral("Taller = "), c.Taller);
  if (c.Grupo > 0) {
    t.Condicion(historia ? CondicionGrupoAverias(ctx, "HistoGrupAverReali", vehiculo, c.Grupo, QStringLiteral("Cod_Averia"))
                         : CondicionGrupoAverias(ctx, "GrupoAveriaRealizada", vehiculo, c.Grupo, QStringLiteral("Codigo")));
  }
  return " " + t.Resultado().toStdString();
}

void ReunirVehiculo(const calc::CalcContext& ctx, bool historia, int vehiculo, const TCriteriosExcelAverias& c,
                    std::vector<TFilaExcelAveria>& filas, const std::function<void()>& paso) {
  // A vehicle without its code would take every vehicle's breakdowns.
  if (vehiculo <= 0) return;
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbAver",
                     std::string("from ") + (historia ? "HistoAverias" : "Averias") + Clausula(ctx, historia, vehiculo, c)});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    TFilaExcelAveria f;
    f.Estado = calc::Texto(q.Campo("ESTADO"));
    f.Matricula = calc::Texto(q.Campo("S_MATRICULA"));
    f.NumPedido = calc::Texto(q.Campo("NUM_PEDIDO")).left(10);
    f.FechaInicio = calc::Fecha(q.Campo("FECHAINICIO"));
    f.Taller = calc::Texto(q.Campo("S_TALLER"));
    f.FechaFin = calc::Fecha(q.Campo("FECHAFIN"));
    f.Kilometros = calc::Numero(q.Campo("KILOMETROS"));
    f.Horas = calc::Numero(q.Campo("HORAS"));
    f.DiasTaller = calc::Numero(q.Campo("DIAS_TALLER"));
    f.Factura = calc::Texto(q.Campo("FACTURA"));
    f.TotalMob = calc::Numero(q.Campo("TOTAL_MOB"));
    f.TotalMat = calc::Numero(q.Campo("TOTAL_MAT"));
    f.TotalRepExt = calc::Numero(q.Campo("TOTAL_REP_EXT"));
    f.TotalRep = calc::Numero(q.Campo("TOTAL_REP"));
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
  std::vector<int> codigos;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    codigos.push_back(calc::Entero(q.Campo(historia ? "COD_MATRI" : "CODIGO")));
  }
  return codigos;
}

}  // namespace

std::vector<TFilaExcelAveria> ReunirAveriasExcel(const calc::CalcContext& ctx, const TCriteriosExcelAverias& c,
                                                 int vehiculo, bool historico,
                                                 const app::shell::TFiltroVehiculos& filtro,
                                                 const std::function<void()>& paso) {
  std::vector<TFilaExcelAveria> filas;
  const bool uno = c.VehiSele == 0;
  if (!historico) {
    for (int v : uno ? std::vector<int>{vehiculo} : Vehiculos(ctx, false, filtro)) {
      ReunirVehiculo(ctx, false, v, c, filas, paso);
    }
  }
  if (historico || c.ConHistorico) {
    for (int v : uno ? std::vector<int>{vehiculo} : Vehiculos(ctx, true, filtro)) {
      ReunirVehiculo(ctx, true, v, c, filas, paso);
    }
  }
  std::stable_sort(filas.begin(), filas.end(), [](const TFilaExcelAveria& a, const TFilaExcelAveria& b) {
    if (a.Matricula != b.Matricula) return a.Matricula < b.Matricula;
    return a.FechaInicio < b.FechaInicio;  // no date first
  });
  return filas;
}

std::vector<kit::TColumnaExcel> ColumnasExcelAverias() {
  using TClase = kit::TColumnaExcel::TClase;
  return {{"ESTADO", TClase::Texto, 1},       {"MATRICULA", TClase::Texto, 20},   {"PEDIDO", TClase::Texto, 10},
          {"FECHA INICIO", TClase::Fecha},    {"TALLER", TClase::Texto, 40},      {"FECHA FIN", TClase::Fecha},
          {"KILOMETROS", TClase::Numero},     {"HORAS", TClase::Numero},          {"DIAS TALLER", TClase::Numero},
          {"FACTURA", TClase::Texto, 12},     {"TOTAL MOB", TClase::Numero},      {"TOTAL MAT", TClase::Numero},
          {"TOTAL REP EXT", TClase::Numero},  {"TOTAL REP", TClase::Numero}};
}

std::vector<kit::TFilaExcel> FilasExcelAverias(const std::vector<TFilaExcelAveria>& filas) {
  std::vector<kit::TFilaExcel> r;
  r.reserve(filas.size());
  const auto fecha = [](const QDate& d) -> kit::TValorExcel {
    if (d.isValid()) return d;
    return std::monostate{};
  };
  for (const TFilaExcelAveria& f : filas) {
    r.push_back({f.Estado, f.Matricula, f.NumPedido, fecha(f.FechaInicio), f.Taller, fecha(f.FechaFin), f.Kilometros,
                 f.Horas, f.DiasTaller, f.Factura, f.TotalMob, f.TotalMat, f.TotalRepExt, f.TotalRep});
  }
  return r;
}

kit::TResultadoExcel ExportarAveriasExcel(const calc::CalcContext& ctx, const TCriteriosExcelAverias& c, int vehiculo,
                                          bool historico, const app::shell::TFiltroVehiculos& filtro,
                                          const std::function<QString()>& elegir,
                                          platform::spreadsheet::IDocumentOpener* abrir, QString* ruta,
                                          kit::IProgreso* progreso) {
  kit::TExportacionExcel e;
  e.columnas = ColumnasExcelAverias();
  e.reunir = [&](const std::function<void()>& paso) {
    return FilasExcelAverias(ReunirAveriasExcel(ctx, c, vehiculo, historico, filtro, paso));
  };
  e.elegir = elegir;
  e.abrir = abrir;
  e.progreso = progreso;
  return kit::ExportarExcel(e, ruta);
}

}  // namespace averias
