/*
 * Gathers breakdowns and turns them into spreadsheet rows through the kit's vehicle export.
 * Declaracion joins the parts the kit needs: the two tables with their where clause, the row
 * reader, the date, the order, the columns and the cells. ReunirAveriasExcel and
 * ExportarAveriasExcel pass the same declaration and selection, so gathering alone and the full
 * export follow one set of rules.
 */
#include "app/breakdowns/exportar_averias.h"

#include "app/breakdowns/condicion_grupo_averias.h"
#include "app/calc/calc_datos.h"
#include "app/calc/filtros_calc.h"
#include "app/lists/texto_filtro.h"

namespace averias {

using app::lists::TTextoFiltro;

namespace {

// The breakdowns in Averias or HistoAverias (of one vehicle, or of any with 0).
std::string Clausula(const calc::CalcContext& ctx, bool historia, int vehiculo, const TCriteriosExcelAverias& c) {
  TTextoFiltro t(TTextoFiltro::TUnion::Where);
  t.Clave(QStringLiteral("Matricula = "), vehiculo);
  if (!historia) {
    // The state filters live rows only. Estado 1 gives "Estado_Aver = 1"; 2 accepts both values
    // but, unlike -1, which adds no condition, leaves out rows where the field is null or holds
    // something else.
    if (c.Estado == 0 || c.Estado == 1) t.Condicion(QStringLiteral("Estado_Aver = ") + QString::number(c.Estado));
    if (c.Estado == 2) t.Condicion(QStringLiteral("(Estado_Aver = 0 or Estado_Aver = 1)"));
  }
  t.Entre(QStringLiteral("FechaInicio"), c.Desde, c.Hasta);
  t.Clave(QStringLiteral("Taller = "), c.Taller);
  if (c.Grupo > 0) {
    // The group's rows are queried here, while the clause is being built. Table and key must
    // change together, or the codes would be matched against the wrong field.
    t.Condicion(historia ? CondicionGrupoAverias(ctx, "HistoGrupAverReali", vehiculo, c.Grupo, QStringLiteral("Cod_Averia"))
                         : CondicionGrupoAverias(ctx, "GrupoAveriaRealizada", vehiculo, c.Grupo, QStringLiteral("Codigo")));
  }
  // The leading space separates the clause from the text it is appended to.
  return " " + t.Resultado().toStdString();
}

// The cells match ColumnasExcelAverias by position alone; a column added or moved there must be
// changed here too, or values land under the wrong title.
kit::TFilaExcel CeldasAveria(const TFilaExcelAveria& f) {
  return {f.Estado,      f.Matricula,
          f.NumPedido,   kit::FechaExcel(f.FechaInicio),
          f.Taller,      kit::FechaExcel(f.FechaFin),
          f.Kilometros,  f.Horas,
          f.DiasTaller,  f.Factura,
          f.TotalMob,    f.TotalMat,
          f.TotalRepExt, f.TotalRep};
}

kit::TExportacionVehiculos<TFilaExcelAveria> Declaracion(const calc::CalcContext& ctx,
                                                         const TCriteriosExcelAverias& c) {
  kit::TExportacionVehiculos<TFilaExcelAveria> d;
  // ctx is captured by reference and c by value: the declaration may outlive the criteria but not
  // the context.
  d.tablas = {"Averias", "HistoAverias",
              [&ctx, c](bool historia, int vehiculo) { return Clausula(ctx, historia, vehiculo, c); }};
  // Live and history rows are read by the same field names, so the flag and the vehicle are
  // ignored.
  d.leer = [](calc::TConsulta& q, bool, const kit::TVehiculoExportado&) {
    TFilaExcelAveria f;
    f.Estado = calc::Texto(q.Campo("ESTADO"));
    f.Matricula = calc::Texto(q.Campo("S_MATRICULA"));
    // Cut to the ten characters the PEDIDO column declares.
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
    return f;
  };
  d.fecha = [](const TFilaExcelAveria& f) { return f.FechaInicio; };
  d.orden = [](const TFilaExcelAveria& a, const TFilaExcelAveria& b) {
    if (a.Matricula != b.Matricula) return a.Matricula < b.Matricula;
    return a.FechaInicio < b.FechaInicio;  // no date first
  };
  d.columnas = ColumnasExcelAverias();
  d.celdas = CeldasAveria;
  return d;
}

}  // namespace

std::vector<TFilaExcelAveria> ReunirAveriasExcel(const calc::CalcContext& ctx, const TCriteriosExcelAverias& c,
                                                 int vehiculo, bool historico,
                                                 const app::shell::TFiltroVehiculos& filtro,
                                                 const std::function<void()>& paso) {
  // The selection is filled by position: c.ConHistorico and historico are both bool, so swapping
  // them would still compile and change which tables are read.
  return kit::ReunirExportacion(ctx, Declaracion(ctx, c),
                                {c.VehiSele, c.ConHistorico, historico, vehiculo, filtro}, paso);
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
  // Uses the same CeldasAveria as the declaration, so these rows match those of the full export.
  return kit::CeldasExportacion<TFilaExcelAveria>(CeldasAveria, filas);
}

kit::TResultadoExcel ExportarAveriasExcel(const calc::CalcContext& ctx, const TCriteriosExcelAverias& c, int vehiculo,
                                          bool historico, const app::shell::TFiltroVehiculos& filtro,
                                          const std::function<QString()>& elegir,
                                          platform::spreadsheet::IDocumentOpener* abrir, QString* ruta,
                                          kit::IProgreso* progreso) {
  return kit::ExportarVehiculos(ctx, Declaracion(ctx, c),
                                {c.VehiSele, c.ConHistorico, historico, vehiculo, filtro}, elegir, abrir,
                                ruta, progreso);
}

}  // namespace averias
