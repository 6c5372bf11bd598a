/*
 * Turns equipment breakdowns into sheet rows for two exports: the live ones, with the archived
 * ones if asked, and the archived ones alone. Each reader runs one query over its breakdown table
 * for however many machines, drops the rows the criteria exclude and collects the rest in one
 * bucket per machine. Both build their cells in one shared fourteen-column layout, which the
 * history export then cuts and reorders to eleven. The final sort uses the plate and date kept
 * beside the cells, so it does not depend on that layout.
 */
#include "app/equipment/exportar_averias_equi.h"

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

#include "app/calc/calc_datos.h"
#include "app/calc/filtros_calc.h"
#include "app/kit/exportar_equipos.h"

namespace equipos {

namespace {

// The plate and entry date are repeated outside the cells because the sort compares them as typed
// values, and the history export rearranges the cells before sorting.
struct TFilaExcelAverEqui {
  QString Matricula;
  QDate Entrada;
  kit::TFilaExcel Valores;
};

kit::TValorExcel FechaExcelAver(const QDate& d) { return d.isValid() ? kit::TValorExcel(d) : kit::TValorExcel(); }

// A null field gives an empty cell, while a stored 0 is written as 0, so the sheet keeps "not
// recorded" apart from "none".
kit::TValorExcel NumeroExcelAver(const engine::TField& f) {
  return f.IsNull() ? kit::TValorExcel() : kit::TValorExcel(calc::Numero(f));
}

// A breakdown row's cells: `ext` the external work's total (none for a
// live breakdown), `total` the repair's.
kit::TFilaExcel ValoresAver(const engine::TDataSet& r, const QString& matricula, const QDate& entrada,
                            const kit::TValorExcel& ext, const kit::TValorExcel& total) {
  // The order must match ColumnasExcelAverEqui position by position. Two places stay empty for
  // equipment: index 2 (PEDIDO) and index 6 (KILOMETROS).
  return {calc::Texto(r.FieldByName("ESTADO")),  matricula,
          kit::TValorExcel(),                    FechaExcelAver(entrada),
          calc::Texto(r.FieldByName("S_TALLER")), FechaExcelAver(calc::Fecha(r.FieldByName("FECHAFIN"))),
          kit::TValorExcel(),                    NumeroExcelAver(r.FieldByName("HORAS")),
          NumeroExcelAver(r.FieldByName("DIAS_TALLER")), calc::Texto(r.FieldByName("FACTURA")),
          NumeroExcelAver(r.FieldByName("TOTAL_MOB")), NumeroExcelAver(r.FieldByName("TOTAL_MAT")),
          ext,                                   total};
}

// The (breakdown, machine) pairs of group `grupo` in `tabla` (its group
// rows), in one query.
std::set<std::pair<int, int>> DelGrupoExcel(const calc::CalcContext& ctx, const char* tabla, int grupo) {
  // The pair is the key because a group row counts only when both its breakdown and its machine
  // match; the set also folds repeated group rows into one.
  std::set<std::pair<int, int>> pares;
  calc::TConsulta g(ctx, calc::TBase::Principal,
                    {std::string("Select Cod_Averia, Cod_Equipo Into Memory DbGrupoExcel from ") + tabla,
                     "Where Grupo_Averia = :g"});
  g.Param("g").SetAsInteger(grupo);
  for (engine::TEngineQuery& r = g.Abrir(); !r.Eof(); r.Next())
    pares.emplace(calc::Entero(r.Fields(0)), calc::Entero(r.Fields(1)));
  return pares;
}

// The rows of `por_equipo`, machine after machine, appended to `filas`.
void Juntar(std::vector<std::vector<TFilaExcelAverEqui>>& por_equipo, std::vector<TFilaExcelAverEqui>& filas) {
  // The rows are moved out, so the buckets hold only emptied rows afterwards and must not be read
  // again.
  for (std::vector<TFilaExcelAverEqui>& suyas : por_equipo)
    for (TFilaExcelAverEqui& f : suyas) filas.push_back(std::move(f));
}

// The archived breakdowns of the archived machines `equipos` under the
// criteria (no state), in one query whatever their number; a group
// matches the archived group rows of the breakdown's machine. Each
// machine's rows as the table holds them, the machines in the list's order.
void ReunirHistoricoExcel(const calc::CalcContext& ctx, const std::vector<int>& equipos,
                          const TCriteriosAveriasEqui& c, std::vector<TFilaExcelAverEqui>& filas,
                          const std::function<void()>& paso) {
  // Maps each machine code to its bucket. For the list 7, 3, 7 it gives 7 bucket 0 and 3 bucket 1;
  // the repeated 7 changes nothing, so the bucket numbers have no gaps.
  std::unordered_map<int, std::size_t> lugar;
  for (int e : equipos) lugar.try_emplace(e, lugar.size());
  // Without this return an empty list would read the archive of every machine, only to skip each
  // row in the loop.
  if (lugar.empty()) return;
  // A single machine is narrowed in the query itself. With several, this is 0, the query takes
  // every machine code above 0 and the lookup in the loop does the selecting.
  const int uno = lugar.size() == 1 ? lugar.begin()->first : 0;
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbHistoAverExcel from HistoAverEqui",
                     uno > 0 ? "Where Cod_Equipo = :e" : "Where Cod_Equipo > 0"});
  // Each optional line has its parameter set further down under the same test, so a condition
  // added or changed here needs the matching change there.
  if (c.Taller > 0) q.Linea("and Taller = :t");
  if (c.Desde.isValid()) q.Linea("and FechaInicio >= :d");
  if (c.Hasta.isValid()) q.Linea("and FechaInicio <= :h");
  if (uno > 0) q.Param("e").SetAsInteger(uno);
  if (c.Taller > 0) q.Param("t").SetAsInteger(c.Taller);
  if (c.Desde.isValid()) q.Param("d").SetAsDate(calc::DiaMotor(c.Desde));
  if (c.Hasta.isValid()) q.Param("h").SetAsDate(calc::DiaMotor(c.Hasta));
  std::set<std::pair<int, int>> del_grupo;
  if (c.Grupo > 0) del_grupo = DelGrupoExcel(ctx, "HistoGrupAverReali", c.Grupo);
  std::vector<std::vector<TFilaExcelAverEqui>> por_equipo(lugar.size());
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
    const int equipo = calc::Entero(r.FieldByName("COD_EQUIPO"));
    const auto suyo = lugar.find(equipo);
    // Needed when several machines are asked for, since the query then also brings rows of
    // machines outside the list.
    if (suyo == lugar.end()) continue;
    if (c.Grupo > 0 && del_grupo.count({calc::Entero(r.FieldByName("COD_AVERIA")), equipo}) == 0) continue;
    // With external labour 100 and external materials 50, the external total is 150; with own
    // labour 30 and own materials 20, the repair total is 200.
    const double ext = calc::Numero(r.FieldByName("TOT_MOB_REP_EXT")) + calc::Numero(r.FieldByName("TOT_MAT_REP_EXT"));
    const double total = ext + calc::Numero(r.FieldByName("TOTAL_MOB")) + calc::Numero(r.FieldByName("TOTAL_MAT"));
    TFilaExcelAverEqui f;
    f.Matricula = calc::Texto(r.FieldByName("S_MATRI_EQUI"));
    f.Entrada = calc::Fecha(r.FieldByName("FECHAINICIO"));
    f.Valores = ValoresAver(r, f.Matricula, f.Entrada, ext, total);
    por_equipo[suyo->second].push_back(std::move(f));
    // Runs only for rows that are kept, so the step count equals the rows gathered and not the
    // rows read.
    if (paso) paso();
  }
  Juntar(por_equipo, filas);
}

// The live breakdowns the criteria take, in one query whatever the number
// of machines (with their plates and, under a group, the group's rows each
// in one more): each machine's by entry date and code, the machines in
// code order, each under its machine's plate.
void ReunirVivasExcel(const calc::CalcContext& ctx, const TCriteriosAveriasEqui& c,
                      std::vector<TFilaExcelAverEqui>& filas, const std::function<void()>& paso) {
  const kit::TEquiposExportados maquinas(ctx, false, EquiposDeCriterios(ctx, c));
  if (maquinas.Vacio()) return;
  std::set<std::pair<int, int>> del_grupo;
  if (c.Grupo > 0) del_grupo = DelGrupoExcel(ctx, "GrupoAveriaRealizada", c.Grupo);
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select * Into Memory DbAverExcel from AveriasEqui"});
  // The conditions must be added before the Order By line, because the query text is built in the
  // order of these calls.
  CondicionAveriasEqui(q, maquinas.Uno(), c);
  q.Linea("Order By FechaInicio, Codigo");
  std::vector<std::vector<TFilaExcelAverEqui>> por_equipo(maquinas.Cuantos());
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
    const int equipo = calc::Entero(r.FieldByName("COD_EQUIPO"));
    const std::optional<std::size_t> lugar = maquinas.Lugar(equipo);
    // A row whose machine has no place among the exported ones is left out, as the query may cover
    // more machines than were chosen.
    if (!lugar) continue;
    if (c.Grupo > 0 && del_grupo.count({calc::Entero(r.FieldByName("CODIGO")), equipo}) == 0) continue;
    TFilaExcelAverEqui f;
    f.Matricula = maquinas.Matricula(*lugar);
    f.Entrada = calc::Fecha(r.FieldByName("FECHAINICIO"));
    // The stored total is taken as it is, and a null one leaves its cell empty. The external total
    // is passed as an empty cell, so it does not read as zero.
    f.Valores = ValoresAver(r, f.Matricula, f.Entrada, kit::TValorExcel(), NumeroExcelAver(r.FieldByName("TOTAL_REP")));
    por_equipo[*lugar].push_back(std::move(f));
    if (paso) paso();
  }
  Juntar(por_equipo, filas);
}

// The rows by plate, then entry date.
std::vector<kit::TFilaExcel> OrdenadasExcelAver(std::vector<TFilaExcelAverEqui>& filas) {
  // The sort is stable, so rows with the same plate and entry date keep the order they were
  // gathered in. Live rows therefore stay ahead of archived ones, and live rows of one machine
  // stay in code order.
  std::stable_sort(filas.begin(), filas.end(), [](const TFilaExcelAverEqui& a, const TFilaExcelAverEqui& b) {
    if (a.Matricula != b.Matricula) return a.Matricula < b.Matricula;
    return a.Entrada < b.Entrada;
  });
  std::vector<kit::TFilaExcel> r;
  r.reserve(filas.size());
  // Only the cells go on to the sheet; they are moved out, so the caller's rows are spent after
  // this call.
  for (TFilaExcelAverEqui& f : filas) r.push_back(std::move(f.Valores));
  return r;
}

}  // namespace

// The positions matter beyond this list: ValoresAver fills cells by them and
// ReunirHistoAverEquiExcel picks cells by index. Inserting a column means changing all three.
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
  ReunirVivasExcel(ctx, c, filas, paso);
  // The archived machines are looked up only when the history is wanted, and their rows are added
  // after the live ones, which settles ties in the sort.
  if (con_historico) ReunirHistoricoExcel(ctx, EquiposArchivadosDeCriterios(ctx, c), c, filas, paso);
  return OrdenadasExcelAver(filas);
}

kit::TResultadoExcel ExportarAveriasEquiExcel(const calc::CalcContext& ctx, const TCriteriosAveriasEqui& c,
                                              bool con_historico, const std::function<QString()>& elegir,
                                              platform::spreadsheet::IDocumentOpener* abrir, QString* ruta,
                                              kit::IProgreso* progreso) {
  // The gathering is handed over as a function, so the export sequence supplies the step callback.
  // The lambda refers to this call's arguments and must not be kept after it returns.
  return kit::ExportarFilasExcel(
      ColumnasExcelAverEqui(),
      [&](const std::function<void()>& paso) { return ReunirAveriasEquiExcel(ctx, c, con_historico, paso); }, elegir,
      abrir, ruta, progreso);
}

const std::vector<kit::TColumnaExcel>& ColumnasExcelHistoAverEqui() {
  using TClase = kit::TColumnaExcel::TClase;
  // These eleven headings must stay in step with the index list in ReunirHistoAverEquiExcel, or
  // values would land under the wrong heading.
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
  ReunirHistoricoExcel(ctx, EquiposArchivadosDeCriterios(ctx, c), c, filas, paso);
  // The live export's columns, in this export's order.
  static constexpr int kColumnas[] = {1, 7, 3, 5, 8, 10, 11, 12, 13, 9, 4};
  // Rebuilds each row by index: the first cell comes from 1 (plate), the second from 7 (hours) and
  // the last from 4 (workshop). Indices 0, 2 and 6, the state, order and kilometres, are dropped.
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
  // Pairs the eleven headings with the rows already cut to eleven cells; the fourteen-column list
  // would not fit them.
  return kit::ExportarFilasExcel(
      ColumnasExcelHistoAverEqui(),
      [&](const std::function<void()>& paso) { return ReunirHistoAverEquiExcel(ctx, c, paso); }, elegir, abrir, ruta,
      progreso);
}

}  // namespace equipos
