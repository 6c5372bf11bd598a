/*
 * Builds the spreadsheet rows for the controls of machines, in two separate exports. The general
 * one collects live rows, and archived ones if asked, through AnadirEqui, then sorts the whole set
 * by plate and renewal date. The history one reads a single table and keeps the order given by its
 * machine list and its query, with no final sort. Both start from pairs of machine code and plate,
 * because the plate shown comes first from that list and not from the control row. The two
 * Exportar functions join columns and rows for the kit's export.
 */
#include "app/controls/exportar_controles_equi.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/calc/caducidad_controles.h"
#include "app/calc/calc_datos.h"
#include "app/controls/historico_controles_equi.h"
#include "app/kit/filas_por_vehiculo.h"

namespace controles {

using calc::TBase;
using calc::TConsulta;
using kit::TColumnaExcel;
using kit::TFilaExcel;
using kit::TValorExcel;

namespace {

// Keeps the sort keys beside the finished cells, so that sorting does not have to read values back
// out of them.
struct TFilaOrdenEqui {
  QString matricula;
  QDate renovacion;
  int orden = 0;  // the order read, for equal keys
  TFilaExcel fila;
};

TValorExcel FechaCeldaEqui(const QDate& d) { return d.isValid() ? TValorExcel(d) : TValorExcel(); }

// Lists machines as code and plate pairs. `campo` is the column holding the machine's code, which
// differs by table: CODIGO in Equipos1, COD_EQUI in HistoEquipos. `condicion` is joined straight
// to the table name, so it must bring its own leading space.
std::vector<std::pair<int, QString>> MaquinasEqui(const calc::CalcContext& ctx, const std::string& tabla,
                                                  const char* campo, const std::string& condicion) {
  TConsulta q(ctx, TBase::Principal,
              {std::string("Select ") + campo + ", Matri_Equi Into Memory DbEqui from " + tabla + condicion});
  engine::TEngineQuery& r = q.Abrir();
  std::vector<std::pair<int, QString>> v;
  for (r.First(); !r.Eof(); r.Next())
    v.push_back({calc::Entero(r.FieldByName(campo)), calc::Texto(r.FieldByName("MATRI_EQUI"))});
  return v;
}

QString MatriculaEqui(const calc::CalcContext& ctx, int equipo) {
  TConsulta q(ctx, TBase::Principal, {"Select * Into Memory DbEqui from Equipos1", "Where Codigo = :CodEqui"});
  q.Param("CodEqui").SetAsInteger(equipo);
  // A machine that is not found gives an empty plate, and its controls are still exported under
  // it.
  return q.Abrir().IsEmpty() ? QString() : calc::Texto(q.Campo("MATRI_EQUI"));
}

// The rows of `tabla` of the machines given (each once, with its plate),
// read in one query (of the one machine alone when only one is given),
// machine by machine in the machines' order.
void AnadirEqui(const calc::CalcContext& ctx, const std::string& tabla,
                const std::vector<std::pair<int, QString>>& maquinas, const TCriteriosExcelControlesEqui& c,
                std::vector<TFilaOrdenEqui>& filas, const std::function<void()>& paso) {
  std::vector<int> codigos;
  std::unordered_map<int, QString> matriculas;
  for (const auto& [codigo, matricula] : maquinas) {
    codigos.push_back(codigo);
    // The first plate listed for a code wins: with (7, "A") followed by (7, "B"), the rows of
    // machine 7 show "A".
    matriculas.try_emplace(codigo, matricula);
  }
  kit::TFilasPorVehiculo elegidas(codigos);
  // Without machines there is nothing to restrict the query to, so it is not run.
  if (elegidas.Vacio()) return;
  TConsulta q(ctx, TBase::Principal,
              {"Select * Into Memory DbControl from " + tabla +
               CondicionHistoControlesEqui(elegidas.Unico(), c.Tipo, c.Desde, c.Hasta)});
  const bool vivo = tabla == "DatosControlesEqui";
  engine::TEngineQuery& r = q.Abrir();
  for (; !r.Eof(); r.Next()) elegidas.Anotar(calc::Entero(r.FieldByName("COD_EQUIPO")), r);
  elegidas.Recorrer(r, [&] {
    // at() throws for a code outside the list, so the visit must yield just the rows of listed
    // machines.
    const QString& matricula = matriculas.at(calc::Entero(r.FieldByName("COD_EQUIPO")));
    const QDate renovacion = calc::Fecha(r.FieldByName("RENOVACION"));
    const QDate caducidad = calc::Fecha(r.FieldByName("CADUCIDAD"));
    // Live controls count their days from today; archived ones have none.
    const TValorExcel dias = vivo ? TValorExcel(calc::TextoDiasFaltan(ctx.Hoy(), caducidad)) : TValorExcel();
    TFilaOrdenEqui f{matricula, renovacion, static_cast<int>(filas.size()),
                     {TValorExcel(matricula), TValorExcel(calc::Texto(r.FieldByName("S_EMPRE_SERV"))),
                      TValorExcel(calc::Texto(r.FieldByName("S_CONTROL"))), FechaCeldaEqui(renovacion),
                      FechaCeldaEqui(caducidad), dias, TValorExcel(calc::Numero(r.FieldByName("TOTAL")))}};
    // Appended to what earlier calls left in `filas`, so the live and archived rows end up in one
    // list for sorting.
    filas.push_back(std::move(f));
    if (paso) paso();
  });
}

}  // namespace

// Seven columns, in the order of the cells built in AnadirEqui; archived rows use them too, with
// the days-left cell empty.
std::vector<TColumnaExcel> ColumnasExcelControlesEqui() {
  using C = TColumnaExcel::TClase;
  return {{"MATRICULA", C::Texto, 20}, {"EMPRESA", C::Texto, 30},     {"CONTROL", C::Texto, 40},
          {"RENOVACION", C::Fecha},    {"CADUCIDAD", C::Fecha},       {"DIAS FALTAN", C::Texto, 20},
          {"TOTAL", C::Numero}};
}

std::vector<TFilaExcel> ReunirControlesEquiExcel(const calc::CalcContext& ctx, const TCriteriosExcelControlesEqui& c,
                                                 int equipo, const std::string& condicion_equipos,
                                                 const std::function<void()>& paso) {
  std::vector<TFilaOrdenEqui> filas;
  if (c.EquiSele < 0) return {};
  if (c.EquiSele == 0) {
    // The plate is looked up once, in Equipos1, and serves both the live and the archived rows of
    // the machine.
    const std::vector<std::pair<int, QString>> maquina{{equipo, MatriculaEqui(ctx, equipo)}};
    AnadirEqui(ctx, "DatosControlesEqui", maquina, c, filas, paso);
    if (c.ConHistorico) AnadirEqui(ctx, "HistoControlesEqui", maquina, c, filas, paso);
  } else {
    AnadirEqui(ctx, "DatosControlesEqui", MaquinasEqui(ctx, "Equipos1", "CODIGO", condicion_equipos), c, filas,
               paso);
    if (c.ConHistorico) {
      // The same condition text is applied to HistoEquipos, so it may name only columns that both
      // machine tables have.
      AnadirEqui(ctx, "HistoControlesEqui", MaquinasEqui(ctx, "HistoEquipos", "COD_EQUI", condicion_equipos), c,
                 filas, paso);
    }
  }
  // By plate, then renewal date.
  std::stable_sort(filas.begin(), filas.end(), [](const TFilaOrdenEqui& a, const TFilaOrdenEqui& b) {
    // Plates compare as text, character by character, so "M-10" comes before "M-9".
    if (a.matricula != b.matricula) return a.matricula < b.matricula;
    // An invalid date sorts before the valid ones. On equal keys the stable sort keeps the order
    // of reading, which puts live rows ahead of archived ones.
    return a.renovacion < b.renovacion;
  });
  std::vector<TFilaExcel> resultado;
  resultado.reserve(filas.size());
  // The sort keys are dropped here; the cells are moved out, so `filas` must not be used
  // afterwards.
  for (TFilaOrdenEqui& f : filas) resultado.push_back(std::move(f.fila));
  return resultado;
}

// Six columns, matching the cells built in ReunirHistoControlesEquiExcel; there is no days-left
// column because archived controls have no such count.
std::vector<TColumnaExcel> ColumnasExcelHistoControlesEqui() {
  using C = TColumnaExcel::TClase;
  return {{"MATRICULA", C::Texto, 20}, {"EMPRESA", C::Texto, 30}, {"CONTROL", C::Texto, 40},
          {"RENOVACION", C::Fecha},    {"CADUCIDAD", C::Fecha},   {"TOTAL", C::Numero}};
}

std::vector<TFilaExcel> ReunirHistoControlesEquiExcel(const calc::CalcContext& ctx, const TCriteriosExcelControlesEqui& c,
                                                      int equipo, const std::string& condicion_histo,
                                                      const std::function<void()>& paso) {
  std::vector<TFilaExcel> filas;
  if (c.EquiSele < 0) return filas;
  std::vector<std::pair<int, QString>> maquinas;
  // The plate is left empty for a single machine, which makes the row loop below take it from the
  // archived control itself.
  if (c.EquiSele == 0) {
    // "Equipo Seleccionado" without an archived machine selects nothing.
    if (equipo > 0) maquinas.push_back({equipo, QString()});
  } else {
    // The sort clause is added here, so `condicion_histo` must not end in one of its own. This
    // order by plate carries through to the sheet.
    maquinas = MaquinasEqui(ctx, "HistoEquipos", "COD_EQUI", condicion_histo + " Order By Matri_Equi");
  }
  // Every listed machine's archived rows in one query (one machine's
  // alone), machine by machine, each machine's by service company.
  std::vector<int> codigos;
  std::unordered_map<int, QString> matriculas;
  for (const auto& [codigo, matricula] : maquinas) {
    codigos.push_back(codigo);
    matriculas.try_emplace(codigo, matricula);
  }
  kit::TFilasPorVehiculo elegidas(codigos);
  if (elegidas.Vacio()) return filas;
  // Unlike the general export, this one also filters by service company, through EmpreServ.
  const TFiltroHistoControlesEqui criterios{c.Tipo, c.EmpreServ, c.Desde, c.Hasta};
  TConsulta q(ctx, TBase::Principal,
              {"Select * Into Memory DbControl from HistoControlesEqui" +
               CondicionFiltroHistoControlesEqui(elegidas.Unico(), criterios) + " Order By S_Empre_Serv"});
  engine::TEngineQuery& r = q.Abrir();
  // Rows arrive sorted by service company over all machines; noting them per machine keeps that
  // order inside each machine.
  for (; !r.Eof(); r.Next()) elegidas.Anotar(calc::Entero(r.FieldByName("COD_EQUIPO")), r);
  elegidas.Recorrer(r, [&] {
    // The archived row keeps its machine's plate when the list gives none.
    const QString& matricula = matriculas.at(calc::Entero(r.FieldByName("COD_EQUIPO")));
    const QString placa = matricula.isEmpty() ? calc::Texto(r.FieldByName("MATRI_EQUI")) : matricula;
    filas.push_back({TValorExcel(placa), TValorExcel(calc::Texto(r.FieldByName("S_EMPRE_SERV"))),
                     TValorExcel(calc::Texto(r.FieldByName("S_CONTROL"))),
                     FechaCeldaEqui(calc::Fecha(r.FieldByName("RENOVACION"))),
                     FechaCeldaEqui(calc::Fecha(r.FieldByName("CADUCIDAD"))),
                     TValorExcel(calc::Numero(r.FieldByName("TOTAL")))});
    if (paso) paso();
  });
  return filas;
}

kit::TResultadoExcel ExportarHistoControlesEquiExcel(const calc::CalcContext& ctx, const TCriteriosExcelControlesEqui& c,
                                                     int equipo, const std::string& condicion_histo,
                                                     const std::function<QString()>& elegir,
                                                     platform::spreadsheet::IDocumentOpener* abrir, QString* ruta,
                                                     kit::IProgreso* progreso) {
  return kit::ExportarFilasExcel(
      ColumnasExcelHistoControlesEqui(),
      [&](const std::function<void()>& paso) {
        // The gathering step runs inside the kit's export, which supplies `paso` to follow its
        // progress row by row.
        return ReunirHistoControlesEquiExcel(ctx, c, equipo, condicion_histo, paso);
      },
      elegir, abrir, ruta, progreso);
}

// Pairs the seven columns with the general rows. The six-column history set cannot stand in for
// them, since cells are placed by position.
kit::TResultadoExcel ExportarControlesEquiExcel(const calc::CalcContext& ctx, const TCriteriosExcelControlesEqui& c,
                                                int equipo, const std::string& condicion_equipos,
                                                const std::function<QString()>& elegir,
                                                platform::spreadsheet::IDocumentOpener* abrir, QString* ruta,
                                                kit::IProgreso* progreso) {
  return kit::ExportarFilasExcel(
      ColumnasExcelControlesEqui(),
      [&](const std::function<void()>& paso) {
        return ReunirControlesEquiExcel(ctx, c, equipo, condicion_equipos, paso);
      },
      elegir, abrir, ruta, progreso);
}

}  // namespace controles
