#include "app/equipment/exportar_averias_equi.h"

#include <algorithm>
#include <set>

#include "app/calc/calc_datos.h"
#include "app/calc/filtros_calc.h"

namespace equipos {

namespace {

struct TFilaExcelAverEqui {
  QString Matricula;
  QDate Entrada;
  kit::TFilaExcel Valores;
};

kit::TValorExcel FechaExcelAver(const QDate& d) { return d.isValid() ? kit::TValorExcel(d) : kit::TValorExcel(); }

kit::TValorExcel NumeroExcelAver(const engine::TField& f) {
  return f.IsNull() ? kit::TValorExcel() : kit::TValorExcel(calc::Numero(f));
}

// The archived breakdowns of a machine under the criteria (no state); a
// group matches the archived group rows of this machine.
void ReunirHistoricoExcel(const calc::CalcContext& ctx, int equipo, const TCriteriosAveriasEqui& c,
                          std::vector<TFilaExcelAverEqui>& filas, const std::function<void()>& paso) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbHistoAverExcel from HistoAverEqui", "Where Cod_Equipo = :e"});
  if (c.Taller > 0) q.Linea("and Taller = :t");
  if (c.Desde.isValid()) q.Linea("and FechaInicio >= :d");
  if (c.Hasta.isValid()) q.Linea("and FechaInicio <= :h");
  q.Param("e").SetAsInteger(equipo);
  if (c.Taller > 0) q.Param("t").SetAsInteger(c.Taller);
  if (c.Desde.isValid()) q.Param("d").SetAsDate(calc::DiaMotor(c.Desde));
  if (c.Hasta.isValid()) q.Param("h").SetAsDate(calc::DiaMotor(c.Hasta));
  std::set<int> del_grupo;
  if (c.Grupo > 0) {
    calc::TConsulta g(ctx, calc::TBase::Principal,
                      {"Select Cod_Averia Into Memory DbHistoGrupoExcel from HistoGrupAverReali",
                       "Where Cod_Equipo = :e and Grupo_Averia = :g"});
    g.Param("e").SetAsInteger(equipo);
    g.Param("g").SetAsInteger(c.Grupo);
    for (engine::TEngineQuery& r = g.Abrir(); !r.Eof(); r.Next()) del_grupo.insert(calc::Entero(r.Fields(0)));
  }
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
    if (c.Grupo > 0 && del_grupo.count(calc::Entero(r.FieldByName("COD_AVERIA"))) == 0) continue;
    const double ext = calc::Numero(r.FieldByName("TOT_MOB_REP_EXT")) + calc::Numero(r.FieldByName("TOT_MAT_REP_EXT"));
    const double total = ext + calc::Numero(r.FieldByName("TOTAL_MOB")) + calc::Numero(r.FieldByName("TOTAL_MAT"));
    TFilaExcelAverEqui f;
    f.Matricula = calc::Texto(r.FieldByName("S_MATRI_EQUI"));
    f.Entrada = calc::Fecha(r.FieldByName("FECHAINICIO"));
    f.Valores = {calc::Texto(r.FieldByName("ESTADO")),  f.Matricula,
                 kit::TValorExcel(),                    FechaExcelAver(f.Entrada),
                 calc::Texto(r.FieldByName("S_TALLER")), FechaExcelAver(calc::Fecha(r.FieldByName("FECHAFIN"))),
                 kit::TValorExcel(),                    NumeroExcelAver(r.FieldByName("HORAS")),
                 NumeroExcelAver(r.FieldByName("DIAS_TALLER")), calc::Texto(r.FieldByName("FACTURA")),
                 NumeroExcelAver(r.FieldByName("TOTAL_MOB")), NumeroExcelAver(r.FieldByName("TOTAL_MAT")),
                 ext,                                   total};
    filas.push_back(std::move(f));
    if (paso) paso();
  }
}

// The rows by plate, then entry date.
std::vector<kit::TFilaExcel> OrdenadasExcelAver(std::vector<TFilaExcelAverEqui>& filas) {
  std::stable_sort(filas.begin(), filas.end(), [](const TFilaExcelAverEqui& a, const TFilaExcelAverEqui& b) {
    if (a.Matricula != b.Matricula) return a.Matricula < b.Matricula;
    return a.Entrada < b.Entrada;
  });
  std::vector<kit::TFilaExcel> r;
  r.reserve(filas.size());
  for (TFilaExcelAverEqui& f : filas) r.push_back(std::move(f.Valores));
  return r;
}

}  // namespace

const std::vector<kit::TColumnaExcel>& ColumnasExcelAverEqui() {
  using TClase = kit::TColumnaExcel::TClase;
  static const std::vector<kit::TColumnaExcel> columnas = {
      {"ESTADO", TClase::Texto, 1},        {"MATRICULA", TClase::Texto, 20},   {"PEDIDO", TClase::Texto, 10},
      {"FECHA INICIO", TClase::Fecha},     {"TALLER", TClase::Texto, 40},      {"FECHA FIN", TClase::Fecha},
      {"KILOMETROS", TClase::Numero},      {"HORAS", TClase::Numero},          {"DIAS TALLER", TClase::Numero},
      {"FACTURA", TClase::Texto, 12},      {"TOTAL MOB", TClase::Numero},      {"TOTAL MAT", TClase::Numero},
      {"TOTAL REP EXT", TClase::Numero},   {"TOTAL REP", TClase::Numero}};
  return columnas;
}

std::vector<kit::TFilaExcel> ReunirAveriasEquiExcel(const calc::CalcContext& ctx, const TCriteriosAveriasEqui& c,
                                                    bool con_historico, const std::function<void()>& paso) {
  std::vector<TFilaExcelAverEqui> filas;
  for (int equipo : EquiposDeCriterios(ctx, c)) {
    for (int averia : AveriasDeCriterios(ctx, equipo, c)) {
      calc::TConsulta a(ctx, calc::TBase::Principal,
                        {"Select * Into Memory DbAverExcel from AveriasEqui", "Where Codigo = :a"});
      a.Param("a").SetAsInteger(averia);
      engine::TEngineQuery& r = a.Abrir();
      if (r.IsEmpty()) continue;
      calc::TConsulta m(ctx, calc::TBase::Principal,
                        {"Select Matri_Equi Into Memory DbEquiExcel from Equipos1", "Where Codigo = :e"});
      m.Param("e").SetAsInteger(equipo);
      m.Abrir();
      TFilaExcelAverEqui f;
      f.Matricula = m.q().IsEmpty() ? QString() : calc::Texto(m.q().Fields(0));
      f.Entrada = calc::Fecha(r.FieldByName("FECHAINICIO"));
      f.Valores = {calc::Texto(r.FieldByName("ESTADO")),  f.Matricula,
                   kit::TValorExcel(),                    FechaExcelAver(f.Entrada),
                   calc::Texto(r.FieldByName("S_TALLER")), FechaExcelAver(calc::Fecha(r.FieldByName("FECHAFIN"))),
                   kit::TValorExcel(),                    NumeroExcelAver(r.FieldByName("HORAS")),
                   NumeroExcelAver(r.FieldByName("DIAS_TALLER")), calc::Texto(r.FieldByName("FACTURA")),
                   NumeroExcelAver(r.FieldByName("TOTAL_MOB")), NumeroExcelAver(r.FieldByName("TOTAL_MAT")),
                   kit::TValorExcel(),                    NumeroExcelAver(r.FieldByName("TOTAL_REP"))};
      filas.push_back(std::move(f));
      if (paso) paso();
    }
  }
  if (con_historico)
    for (int equipo : EquiposArchivadosDeCriterios(ctx, c)) ReunirHistoricoExcel(ctx, equipo, c, filas, paso);
  return OrdenadasExcelAver(filas);
}

kit::TResultadoExcel ExportarAveriasEquiExcel(const calc::CalcContext& ctx, const TCriteriosAveriasEqui& c,
                                              bool con_historico, const std::function<QString()>& elegir,
                                              platform::spreadsheet::IDocumentOpener* abrir, QString* ruta,
                                              kit::IProgreso* progreso) {
  kit::TExportacionExcel e;
  e.columnas = ColumnasExcelAverEqui();
  e.reunir = [&](const std::function<void()>& paso) { return ReunirAveriasEquiExcel(ctx, c, con_historico, paso); };
  e.elegir = elegir;
  e.abrir = abrir;
  e.progreso = progreso;
  return kit::ExportarExcel(e, ruta);
}

const std::vector<kit::TColumnaExcel>& ColumnasExcelHistoAverEqui() {
  using TClase = kit::TColumnaExcel::TClase;
  static const std::vector<kit::TColumnaExcel> columnas = {
      {"MATRICULA", TClase::Texto, 20}, {"HORAS", TClase::Numero},     {"FECHA INICIO", TClase::Fecha},
      {"FECHA FIN", TClase::Fecha},     {"DIAS TALLER", TClase::Numero}, {"TOTAL MOB", TClase::Numero},
      {"TOTAL MAT", TClase::Numero},    {"TOTAL REP EXT", TClase::Numero}, {"TOTAL REP", TClase::Numero},
      {"FACTURA", TClase::Texto, 12},   {"TALLER", TClase::Texto, 40}};
  return columnas;
}

std::vector<kit::TFilaExcel> ReunirHistoAverEquiExcel(const calc::CalcContext& ctx, const TCriteriosAveriasEqui& c,
                                                      const std::function<void()>& paso) {
  std::vector<TFilaExcelAverEqui> filas;
  for (int equipo : EquiposArchivadosDeCriterios(ctx, c)) ReunirHistoricoExcel(ctx, equipo, c, filas, paso);
  // The live export's columns, in this export's order.
  static constexpr int kColumnas[] = {1, 7, 3, 5, 8, 10, 11, 12, 13, 9, 4};
  for (TFilaExcelAverEqui& f : filas) {
    kit::TFilaExcel v;
    for (int i : kColumnas) v.push_back(f.Valores[static_cast<std::size_t>(i)]);
    f.Valores = std::move(v);
  }
  return OrdenadasExcelAver(filas);
}

kit::TResultadoExcel ExportarHistoAverEquiExcel(const calc::CalcContext& ctx, const TCriteriosAveriasEqui& c,
                                                const std::function<QString()>& elegir,
                                                platform::spreadsheet::IDocumentOpener* abrir, QString* ruta,
                                                kit::IProgreso* progreso) {
  kit::TExportacionExcel e;
  e.columnas = ColumnasExcelHistoAverEqui();
  e.reunir = [&](const std::function<void()>& paso) { return ReunirHistoAverEquiExcel(ctx, c, paso); };
  e.elegir = elegir;
  e.abrir = abrir;
  e.progreso = progreso;
  return kit::ExportarExcel(e, ruta);
}

}  // namespace equipos
