// The machines' exports of "Todos los Equipos" read set-wide (the live
// breakdowns with their history, the history breakdowns, the history
// maintenance records): the whole list's sheet is, row for row, each
// machine's own export one after another, whatever order the rows were
// written in, under a workshop, dates and a group.
#include <gtest/gtest.h>

#include <QStringList>
#include <string>
#include <vector>

#include "app/equipment/exportar_averias_equi.h"
#include "app/equipment/exportar_histo_mantto_equi.h"
#include "tests/app/calc/calc_fixture.h"

namespace equipos::testing {
namespace {

// A sheet row as texts (numbers with their decimals, dates ISO).
QStringList TextosFila(const kit::TFilaExcel& fila) {
  QStringList r;
  for (const kit::TValorExcel& v : fila) {
    // A cell holding none of the three types becomes a dash, so an empty cell and an empty text
    // compare as different. Four decimals hide number differences smaller than that.
    if (const double* n = std::get_if<double>(&v)) r << QString::number(*n, 'f', 4);
    else if (const QDate* d = std::get_if<QDate>(&v)) r << d->toString(Qt::ISODate);
    else if (const QString* t = std::get_if<QString>(&v)) r << *t;
    else r << QStringLiteral("-");
  }
  return r;
}

std::vector<QStringList> TextosFilas(const std::vector<kit::TFilaExcel>& filas) {
  std::vector<QStringList> r;
  for (const kit::TFilaExcel& f : filas) r.push_back(TextosFila(f));
  return r;
}

// Compares two ways of gathering the same rows: one call for the whole list, and one call per
// machine joined in the order of equipos_. The data is spread so that a grouping or ordering
// mistake in the whole-list reading changes the sequence.
class ExportarEquiposFlotaTest : public calc::testing::CalcTest {
 protected:
  // Keep this at ten or fewer: plates are M- plus the index, and M-10 would sort as text before
  // M-2, breaking the match between plate order and code order.
  static constexpr int kEquipos = 6;

  // Six machines (plates in code order), live and archived; breakdowns and
  // history records written across them out of order (the last machine
  // has none), two workshops, group rows for some breakdowns.
  void SetUp() override {
    CalcTest::SetUp();
    for (int i = 0; i < kEquipos; ++i) {
      const std::string matricula = "M-" + std::to_string(i);
      equipos_.push_back(Insertar("Equipos1", {{"COD_EQUIPO", "E" + std::to_string(i)},
                                               {"MATRI_EQUI", matricula},
                                               {"ESTADO_EQUI", "0"}}));
      Insertar("HistoEquipos", {{"COD_EQUI", equipos_.back()}, {"MATRI_EQUI", matricula}});
    }
    for (int n = 0; n < 18; ++n) {
      // The modulus is 5, so successive rows go to machines 0, 2, 4, 1, 3 and round again, leaving
      // index 5 empty. The factor 7 must share no divisor with kEquipos - 1, or some machines
      // would be skipped.
      const int e = equipos_[static_cast<std::size_t>((n * 7) % (kEquipos - 1))];
      // Days back run 0, 45, 90, 18, 63, 108 and so on, repeating after 13 rows. Row n + 13 falls
      // on another machine, so no machine has two live breakdowns on one date and the order by
      // date leaves no ties.
      const double dia = calc::DiaMotor(hoy_.addDays(-9 * ((n * 5) % 13)));
      const int taller = 1 + n % 2;
      const std::string s_taller = "TALLER " + std::to_string(taller);
      const int viva = Insertar("AveriasEqui", {{"COD_EQUIPO", e},
                                                {"FECHAINICIO", dia},
                                                {"TALLER", taller},
                                                {"S_TALLER", s_taller},
                                                {"ESTADO_AVER", n % 3 == 0 ? 0 : 1},
                                                {"ESTADO", n % 3 == 0 ? "T" : "R"},
                                                {"FACTURA", "F" + std::to_string(n)},
                                                {"TOTAL_MOB", 10.0 * n},
                                                {"TOTAL_MAT", 1.5 * n},
                                                {"TOTAL_REP", 11.5 * n}});
      // The start is three days before the live one. Live offsets are multiples of 9, so an
      // archived date never equals a live one. The plate is worked out from the distance to the
      // first code, which requires Equipos1 to give consecutive codes.
      const int archivada = Insertar("HistoAverEqui", {{"COD_EQUIPO", e},
                                                        {"COD_AVERIA", 500 + n},
                                                        {"S_MATRI_EQUI", "M-" + std::to_string(e - equipos_[0])},
                                                        {"FECHAINICIO", dia - 3},
                                                        {"TALLER", taller},
                                                        {"S_TALLER", s_taller},
                                                        {"ESTADO", "R"},
                                                        {"TOTAL_MOB", 2.0 * n},
                                                        {"TOTAL_MAT", 3.0},
                                                        {"TOT_MOB_REP_EXT", 1.25 * n}});
      (void)archivada;
      // Group 7 goes to the nine even rows, live and archived. The archived group row is tied to
      // its breakdown by 500 + n, so both inserts must use the same number.
      if (n % 2 == 0) {
        Insertar("GrupoAveriaRealizada", {{"COD_AVERIA", viva}, {"COD_EQUIPO", e}, {"GRUPO_AVERIA", 7}});
        Insertar("HistoGrupAverReali", {{"COD_AVERIA", 500 + n}, {"COD_EQUIPO", e}, {"GRUPO_AVERIA", 7}});
      }
      // A group row of the same number under another machine takes nothing.
      if (n % 5 == 0)
        Insertar("GrupoAveriaRealizada", {{"COD_AVERIA", viva}, {"COD_EQUIPO", e + 1000}, {"GRUPO_AVERIA", 8}});
      Insertar("HistoManttoEqui", {{"COD_EQUIPO", e},
                                   {"FECHA", dia},
                                   {"HORAS", 100.0 + n},
                                   {"FACTURA", "H" + std::to_string(n)},
                                   {"TOTAL_MOB", 4.0 * n},
                                   {"TOTAL_MAT", 2.0},
                                   {"TOTAL", 4.0 * n + 2},
                                   {"TALLER", taller},
                                   {"S_TALLER", s_taller}});
    }
  }

  // Each machine's own rows one after another, and the whole list's.
  template <class FReunir>
  void MismasFilas(const FReunir& reunir) {
    // The argument passed to reunir is a machine code, or 0 for the whole list; the callers turn
    // it into their own criteria.
    std::vector<QStringList> propias;
    for (int e : equipos_) {
      const std::vector<QStringList> suyas = TextosFilas(reunir(e));
      propias.insert(propias.end(), suyas.begin(), suyas.end());
    }
    const std::vector<QStringList> todas = TextosFilas(reunir(0));
    // Guards against a comparison that passes on nearly nothing: there must be more rows than
    // machines, so at least one machine contributes several.
    EXPECT_GT(todas.size(), static_cast<std::size_t>(kEquipos));
    // Vector equality checks the order as well as the contents.
    EXPECT_EQ(todas, propias);
  }

  // Codes in insertion order, which is also plate order; SetUp fills it.
  std::vector<int> equipos_;
};

TEST_F(ExportarEquiposFlotaTest, BreakdownExportsOfEveryMachineAreEachMachinesOwn) {
  struct TCaso {
    const char* nombre;
    int taller, grupo, estado;
    int desde;  // days back; 0 none
  };
  // Each case must leave over six rows even from the history alone. For workshop 1 and 80 days,
  // the even rows start 0, 90, 63, 36, 9, 99, 72, 45 and 18 days back; the archived ones are three
  // days older, so rows 2 and 10 drop out and seven remain.
  for (const TCaso& caso : {TCaso{"todo", 0, 0, -1, 0}, TCaso{"taller y fechas", 1, 0, 2, 80},
                            TCaso{"grupo", 0, 7, -1, 0}, TCaso{"grupo de otro equipo", 0, 8, -1, 0}}) {
    SCOPED_TRACE(caso.nombre);
    const auto criterios = [&](int e) {
      TCriteriosAveriasEqui c;
      c.Alcance = e > 0 ? TAlcanceAveriasEqui::Equipo : TAlcanceAveriasEqui::Todos;
      c.Equipo = e;
      c.Taller = caso.taller;
      c.Grupo = caso.grupo;
      c.Estado = caso.estado;
      if (caso.desde > 0) c.Desde = hoy_.addDays(-caso.desde);
      return c;
    };
    // Group 8 exists only on rows whose machine code is 1000 too high, so matching by breakdown
    // number alone would wrongly find some. The expected result is empty, which MismasFilas would
    // reject, hence the separate check.
    if (caso.grupo == 8) {
      EXPECT_TRUE(ReunirAveriasEquiExcel(ctx(), criterios(0), true).empty());
      continue;
    }
    MismasFilas([&](int e) { return ReunirAveriasEquiExcel(ctx(), criterios(e), true); });
    MismasFilas([&](int e) { return ReunirHistoAverEquiExcel(ctx(), criterios(e)); });
  }
}

TEST_F(ExportarEquiposFlotaTest, HistoryMaintenanceExportOfEveryMachineIsEachMachinesOwn) {
  // Workshop 0 sets no filter; workshop 2 keeps the nine odd rows. The 100 days drop row 5, which
  // is 108 days back, leaving 17 and 8 rows, both above the six that MismasFilas demands.
  for (const int taller : {0, 2}) {
    SCOPED_TRACE(taller);
    MismasFilas([&](int e) {
      kit::TCriteriosHisto c;
      c.Taller = taller;
      c.Desde = hoy_.addDays(-100);
      // The selection must agree with the code passed beside it: 0 goes with one machine's code, 1
      // with code 0 for the whole list.
      c.Seleccion = e > 0 ? 0 : 1;
      return ReunirHistoManttoEquiExcel(ctx(), c, e, equipos_);
    });
  }
}

}  // namespace
}  // namespace equipos::testing
