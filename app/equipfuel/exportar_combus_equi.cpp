/*
 * Flattens refuelling records, which hold up to three fuel lines each, into worksheet rows.
 * EquiposExcel picks the machines, AnadirLineasEqui reads the lines of one of them, and
 * RecorrerCombusEquiExcel joins both by plate, sorts by date and hands the rows on. The export
 * passes that walk to the kit as a callback, while ReunirCombusEquiExcel collects the same rows in
 * memory. The cells are filled by position, so the row and the column list must keep the same
 * order.
 */
#include "app/equipfuel/exportar_combus_equi.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "app/calc/calc_datos.h"
#include "app/equipfuel/historico_combus_equi.h"
#include "app/lists/filtros_listas.h"

namespace equipfuel {
namespace {

using C = kit::TColumnaExcel::TClase;

// A row waiting to be sorted. The date is kept beside the cells because inside fila it is a
// variant that may be blank.
struct TLineaExcelEqui {
  QString matricula;
  QDate fecha;
  kit::TFilaExcel fila;
};

// A null field becomes a blank cell, so that it can be told from a stored 0.
kit::TValorExcel NumeroExcelEqui(const engine::TField& f) {
  if (f.IsNull()) return std::monostate{};
  return calc::Numero(f);
}

// The used lines of the refuellings of one machine (or archived machine).
void AnadirLineasEqui(const calc::CalcContext& ctx, const std::string& tabla, int equipo, const QString& matricula,
                      const app::lists::TCriteriosCombus& criterios, std::vector<TLineaExcelEqui>& lineas) {
  // The table name goes straight into the SQL text and must come from the code; the callers pass
  // one of two constants.
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbCombus", "from " + tabla + CondicionCombusEqui(equipo, criterios)});
  q.Abrir();
  for (q.q().First(); !q.q().Eof(); q.q().Next()) {
    for (int n = 1; n <= 3; ++n) {
      // Adds the line number to a column name: with n = 2, FECHA reads FECHA2. The discount and
      // total columns have an underscore before the number, as in DESCUENTO_2, and are therefore
      // read without this helper.
      const auto c = [&](const char* base) -> engine::TField& { return q.Campo(base + std::to_string(n)); };
      // A line without a fuel code is unused and gives no row, so one record yields from none to
      // three rows.
      if (calc::Entero(c("COMBUSTIBLE")) <= 0) continue;
      const double anterior = calc::Numero(c("HORAS_ANT")), actual = calc::Numero(c("HORAS_ACT"));
      kit::TValorExcel trabajo = std::monostate{}, consumo = std::monostate{};
      // From 100 to 110 hours with a quantity of 55 the row shows 10 hours and 5 per hour. Equal
      // or falling hours leave both cells blank, which also keeps the division away from zero.
      if (actual > anterior) {
        trabajo = actual - anterior;
        consumo = calc::Numero(c("CANTIDAD")) / (actual - anterior);
      }
      const QDate fecha = calc::Fecha(c("FECHA"));
      const bool propio = !c("COMBUS_PROPIO").IsNull() && c("COMBUS_PROPIO").AsBoolean();
      TLineaExcelEqui l;
      l.matricula = matricula;
      l.fecha = fecha;
      // Seventeen cells in the order of ColumnasExcelCombusEqui; a column added or moved there
      // must be added or moved here too. An invalid date gives a blank cell.
      l.fila = {matricula,
                calc::Texto(c("S_COMBUSTIBLE")),
                fecha.isValid() ? kit::TValorExcel(fecha) : kit::TValorExcel(std::monostate{}),
                NumeroExcelEqui(c("HORAS_ANT")),
                NumeroExcelEqui(c("HORAS_ACT")),
                trabajo,
                consumo,
                NumeroExcelEqui(c("CANTIDAD")),
                NumeroExcelEqui(c("PRECIO")),
                NumeroExcelEqui(c("IMPORTE")),
                NumeroExcelEqui(q.Campo("DESCUENTO_" + std::to_string(n))),
                NumeroExcelEqui(q.Campo("TOTAL_" + std::to_string(n))),
                QString(propio ? "SI" : "NO"),
                calc::Texto(c("S_DEPOSITO")),
                calc::Texto(c("S_SURTIDOR")),
                calc::Texto(c("S_FORMAPAGO")),
                calc::Texto(c("S_REPOS_POR"))};
      lineas.push_back(std::move(l));
    }
  }
}

// The machines of the choice: (code, plate) of Equipos1 (or, for the
// archived ones, HistoEquipos by COD_EQUI).
std::vector<std::pair<int, QString>> EquiposExcel(const calc::CalcContext& ctx, int equipo, bool historico) {
  const app::shell::TFiltroEquipos& f = ctx.estado->FiltroEquipos;
  // The live and archived tables name the machine's code differently; the name chosen here serves
  // both the select list and the condition.
  const char* codigo = historico ? "Cod_Equi" : "Codigo";
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {std::string("Select ") + codigo + ", Matri_Equi Into Memory DbEqui",
                     std::string("from ") + (historico ? "HistoEquipos" : "Equipos1")});
  // A chosen machine is taken by its code alone, and the machines' filter applies only when none
  // is chosen.
  if (equipo > 0) {
    q.Linea(std::string("Where ") + codigo + " = :e");
    q.Param("e").SetAsInteger(equipo);
  } else {
    // Codes and dates only: the machines' filter carries no typed text.
    const QString filtro = app::lists::FiltroEquipos(f.Empresa, f.Estado, f.Tipo, f.Marca, f.Modelo, f.Localizacion,
                                                     f.FechaDel, f.FechaAl);
    if (!filtro.isEmpty()) q.Linea("Where " + filtro.toStdString());
  }
  q.Abrir();
  std::vector<std::pair<int, QString>> equipos;
  // The code is read by position, since its column name depends on the table.
  for (q.q().First(); !q.q().Eof(); q.q().Next())
    equipos.emplace_back(calc::Entero(q.q().Fields(0)), calc::Texto(q.Campo("Matri_Equi")));
  return equipos;
}

}  // namespace

std::vector<kit::TColumnaExcel> ColumnasExcelCombusEqui() {
  return {{"MATRICULA", C::Texto, 20},     {"COMBUSTIBLE", C::Texto, 20},   {"FECHA", C::Fecha},
          {"HORAS ANT", C::Numero},        {"HORAS ACTUAL", C::Numero},     {"HORAS TRABAJO", C::Numero},
          {"CONSU MEDIO HORA", C::Numero}, {"CANTIDAD", C::Numero},         {"PRECIO", C::Numero},
          {"IMPORTE", C::Numero},          {"DESCUENTO", C::Numero},        {"TOTAL", C::Numero},
          {"COMBUS PROPIO", C::Texto, 2},  {"DEPOSITO", C::Texto, 20},      {"SURTIDOR", C::Texto, 20},
          {"FORMAPAGO", C::Texto, 20},     {"REPOSTADO POR", C::Texto, 40}};
}

// Every line of the choice by plate and date: each plate's machines (live
// first, then archived, in the order the machines' query gives) are read
// together and their lines sorted by date, keeping the read order among
// equal dates, so that only one plate's lines are held at a time.
void RecorrerCombusEquiExcel(const calc::CalcContext& ctx, const TCriteriosExcelCombusEqui& c,
                             const std::function<void(const kit::TFilaExcel&)>& fila) {
  // The map keeps the plates in order and gathers under one plate all machines that bear it, live
  // or archived. The flag in each pair tells which table that code belongs to.
  std::map<QString, std::vector<std::pair<bool, int>>> por_matricula;
  for (const bool historico : {false, true}) {
    // With neither flag only the live pass runs; con_historico runs both; solo_historico skips the
    // live pass and runs the archived one, even if con_historico is false.
    if (!historico && c.solo_historico) continue;
    if (historico && !c.con_historico && !c.solo_historico) break;
    for (const auto& [codigo, matricula] : EquiposExcel(ctx, c.equipo, historico))
      por_matricula[matricula].emplace_back(historico, codigo);
  }
  std::vector<TLineaExcelEqui> lineas;
  for (const auto& [matricula, equipos] : por_matricula) {
    lineas.clear();
    for (const auto& [historico, codigo] : equipos)
      AnadirLineasEqui(ctx, historico ? "HistoCombusEqui" : "CombusEqui", codigo, matricula, c.criterios, lineas);
    // Lines without a date come first within their plate, because Qt orders a null QDate before
    // any valid one.
    std::stable_sort(lineas.begin(), lineas.end(),
                     [](const TLineaExcelEqui& a, const TLineaExcelEqui& b) { return a.fecha < b.fecha; });
    for (const TLineaExcelEqui& l : lineas) fila(l.fila);
  }
}

// Holds the whole sheet in memory, unlike the export. paso, when given, is called once after each
// row is stored.
std::vector<kit::TFilaExcel> ReunirCombusEquiExcel(const calc::CalcContext& ctx, const TCriteriosExcelCombusEqui& c,
                                                   const std::function<void()>& paso) {
  std::vector<kit::TFilaExcel> filas;
  RecorrerCombusEquiExcel(ctx, c, [&](const kit::TFilaExcel& f) {
    filas.push_back(f);
    if (paso) paso();
  });
  return filas;
}

kit::TResultadoExcel ExportarCombusEquiExcel(const calc::CalcContext& ctx, const TCriteriosExcelCombusEqui& c,
                                             const std::function<QString()>& elegir,
                                             platform::spreadsheet::IDocumentOpener* abrir, QString* ruta,
                                             kit::IProgreso* progreso) {
  kit::TExportacionExcel e;
  e.columnas = ColumnasExcelCombusEqui();
  // Captures ctx and c by reference, which is enough because ExportarExcel is called below while
  // both are still alive.
  e.recorrer = [&](const std::function<void(const kit::TFilaExcel&)>& fila) { RecorrerCombusEquiExcel(ctx, c, fila); };
  e.elegir = elegir;
  e.abrir = abrir;
  e.progreso = progreso;
  return kit::ExportarExcel(e, ruta);
}

}  // namespace equipfuel
