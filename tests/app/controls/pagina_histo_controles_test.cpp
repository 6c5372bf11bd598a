// The controls history page: archived vehicles and their history rows
// within type and renewal dates with the total, the saved criteria, the
// deletions (one row, the vehicle's, every vehicle's within a filter
// accepted then) with their notes, and the history notes.
#include <gtest/gtest.h>

#include "app/calc/historico.h"
#include "app/controls/pagina_histo_controles.h"
#include "platform/ini_file.h"
#include "tests/app/controls/controles_fixture.h"

namespace controles::testing {
namespace {

// Exercises the history page over archived vehicles whose history rows and notes are inserted
// straight into the tables. SetUp archives both vehicles, since the page lists archived copies,
// and each test inserts its rows before calling Mostrar, which loads them and selects the first
// vehicle. Criteria pass from one page object to the next through the Config.ini that Ini names.
// Deletions take their answers from the simulated replies, which must be queued before the call,
// and the filter from a callback.
class PaginaHistoControlesTest : public ControlesTest {
 protected:
  void SetUp() override {
    ControlesTest::SetUp();
    calc::CopiarRegistroMatri(ctx(), a_);
    calc::CopiarRegistroMatri(ctx(), b_);
  }
  // Returns the new row's code, comparable with the page's Codigo. HAY_NOTAS is SI whether or not
  // a note exists, so the tests count the notes in their own table.
  int Historia(int vehiculo, int tipo, const QDate& renovacion, double total) {
    return Insertar("HistoControles", {{"MATRICULA", vehiculo},
                                       {"TIPO_CONTROL", tipo},
                                       {"S_TIPO_CONTROL", tipo == itv_ ? "ITV" : "SEGURO"},
                                       {"RENOVACION", calc::DiaMotor(renovacion)},
                                       {"HAY_NOTAS", "SI"},
                                       {"TOTAL", total}});
  }
  // The type code in CONTROL is what ties a note to its history rows; the vehicle and that code
  // together decide when the note goes.
  int NotaHistorica(int vehiculo, int tipo) {
    return Insertar("HistoNotasControles", {{"MATRICULA", vehiculo}, {"CONTROL", tipo}, {"S_CONTROL", "ITV"},
                                            {"NUEVA_FECHA", calc::DiaMotor(QDate(2024, 1, 1))}, {"NOTAS", "REVISAR"}});
  }
  QString Ini() const { return QString::fromStdString(carpeta_ + "/Config.ini"); }
  static std::string DeVehiculo(int v) { return "Where Matricula = " + std::to_string(v); }
};

TEST_F(PaginaHistoControlesTest, ListsRowsWithinTheCriteriaAndKeepsThem) {
  common::TRespuestasSimuladas respuestas;
  Historia(a_, itv_, QDate(2023, 5, 1), 40);
  Historia(a_, seguro_, QDate(2024, 5, 1), 600);
  Historia(b_, itv_, QDate(2024, 2, 1), 45);
  // A recognisable earlier page code: the page replaces it while shown, and it must be back once
  // the page object is destroyed at the end of the block.
  estado().PantallaActual = 61;
  {
    TPaginaHistoControles pagina(ctx(), Ini());
    pagina.Mostrar();
    EXPECT_EQ(estado().PantallaActual, kPaginaHistoControles);
    ASSERT_EQ(pagina.Vehiculos().size(), 2u);
    EXPECT_EQ(pagina.Vehiculos().front().Matricula, "1234-ABC");
    EXPECT_EQ(pagina.Registros().size(), 2u);
    EXPECT_EQ(pagina.Total(), "Total Controles: 640,00 ");
    EXPECT_TRUE(pagina.HintRejilla().isEmpty());
    TFiltroHistoControles f;
    f.Tipo = itv_;
    // Only an upper limit is set, so the hint has an "Al" line and no lower date. Of the first
    // vehicle's rows, the ITV of May 2023 passes, and the total drops from 40 + 600 = 640 to 40.
    f.Hasta = QDate(2023, 12, 31);
    pagina.AplicarFiltro(f);
    ASSERT_EQ(pagina.Registros().size(), 1u);
    EXPECT_EQ(pagina.Total(), "Total Controles: 40,00 ");
    EXPECT_EQ(pagina.HintRejilla(), "Filtro aplicado:\nControl: ITV\nAl:   31/12/2023");
    // Changing vehicle keeps the criteria in force instead of resetting them.
    pagina.ElegirVehiculo(b_);
    EXPECT_TRUE(pagina.Registros().empty());  // b's ITV was renewed in 2024
  }
  EXPECT_EQ(estado().PantallaActual, 61);
  TPaginaHistoControles otra(ctx(), Ini());
  otra.Mostrar();
  EXPECT_EQ(otra.Filtro().Tipo, itv_);
  EXPECT_EQ(otra.Registros().size(), 1u);
  otra.QuitarFiltro();
  EXPECT_EQ(otra.Registros().size(), 2u);
  // Removing the filter writes cleared values rather than leaving the old ones. The default "x"
  // would show a missing key, so "0" and "" prove that both were written.
  const platform::TIniFile ini(Ini());
  EXPECT_EQ(ini.ReadString("HistoControlesVehi", "TipoControl", "x"), "0");
  EXPECT_EQ(ini.ReadString("HistoControlesVehi", "FechaAl", "x"), "");
}

TEST_F(PaginaHistoControlesTest, DeletionsAskFilterAndKeepNotesOfRowsLeft) {
  common::TRespuestasSimuladas respuestas;
  const int a1 = Historia(a_, itv_, QDate(2023, 5, 1), 40);
  Historia(a_, itv_, QDate(2024, 5, 1), 42);
  Historia(a_, seguro_, QDate(2024, 5, 1), 600);
  Historia(b_, itv_, QDate(2024, 2, 1), 45);
  NotaHistorica(a_, itv_);
  NotaHistorica(b_, itv_);
  TPaginaHistoControles pagina(ctx(), Ini());
  pagina.Mostrar();
  ASSERT_EQ(pagina.RegistroActual()->Codigo, a1);

  // One row: No keeps it; Sí deletes it, the notes stay with the other ITV row.
  respuestas.EnCola({1});
  EXPECT_EQ(pagina.EliminarUno(), 0);
  respuestas.EnCola({0});
  // Two of the vehicle's three rows remain. One of them is still an ITV row, so the ITV note has
  // to survive.
  EXPECT_EQ(pagina.EliminarUno(), 1);
  EXPECT_EQ(Contar("HistoControles", DeVehiculo(a_)), 2);
  EXPECT_EQ(Contar("HistoNotasControles", DeVehiculo(a_)), 1);

  // The vehicle's rows: a cancelled filter deletes nothing; the ITV filter
  // takes the ITV row and, with it, the notes.
  respuestas.EnCola({0});
  EXPECT_EQ(pagina.EliminarVehiculo([](TFiltroHistoControles&) { return false; }), 0);
  EXPECT_EQ(Contar("HistoControles", DeVehiculo(a_)), 2);
  respuestas.EnCola({0});
  // The callback fills in the criteria and returns true to go ahead. The 2024 ITV row goes and
  // SEGURO stays; with no ITV row left for this vehicle, its ITV note goes too, while the other
  // vehicle's is not touched.
  EXPECT_EQ(pagina.EliminarVehiculo([this](TFiltroHistoControles& c) {
    c.Tipo = itv_;
    return true;
  }),
            1);
  EXPECT_EQ(Contar("HistoControles", DeVehiculo(a_)), 1);
  EXPECT_EQ(Contar("HistoNotasControles", DeVehiculo(a_)), 0);

  // Every vehicle's ITV rows; the vehicles stay archived.
  respuestas.EnCola({0});
  // The result is 1 because the first vehicle's ITV rows are already gone, leaving only the second
  // vehicle's to delete.
  EXPECT_EQ(pagina.EliminarTodos([this](TFiltroHistoControles& c) {
    c.Tipo = itv_;
    return true;
  }),
            1);
  EXPECT_EQ(Contar("HistoControles"), 1);  // a's SEGURO
  EXPECT_EQ(Contar("HistoNotasControles"), 0);
  EXPECT_EQ(Contar("HistoMatriculas"), 2);

  // Messages on an empty selection and an empty table.
  pagina.ElegirVehiculo(b_);
  // The selected vehicle has no rows left, so the call stops at the message and needs no queued
  // answer, even though the table still holds another vehicle's row.
  EXPECT_EQ(pagina.EliminarUno(), 0);
  EXPECT_EQ(respuestas.Mostrados().back().texto, "La base de datos de Históricos está vacía.");
  // Removes the last row directly, so that EliminarTodos meets an empty table. Its message differs
  // by one letter from the one for an empty selection.
  Borrar("HistoControles", std::stoi(Textos("HistoControles", "CODIGO").front()));
  EXPECT_EQ(pagina.EliminarTodos([](TFiltroHistoControles&) { return true; }), 0);
  EXPECT_EQ(respuestas.Mostrados().back().texto, "La base de datos de Histórico está vacía.");
}

TEST_F(PaginaHistoControlesTest, HistoryNotesListAndDelete) {
  common::TRespuestasSimuladas respuestas;
  const int n = NotaHistorica(a_, itv_);
  NotaHistorica(a_, seguro_);
  // Two notes exist for this vehicle, but the list is limited to one control type, so only the ITV
  // note comes back.
  const auto notas = NotasHistoControles(ctx(), a_, itv_);
  ASSERT_EQ(notas.size(), 1u);
  EXPECT_EQ(notas.front().Notas, "REVISAR");
  respuestas.EnCola({0});
  EXPECT_TRUE(EliminarNotaHistoControl(ctx(), n));
  EXPECT_TRUE(NotasHistoControles(ctx(), a_, itv_).empty());
  // Code 0 stands for no selected note: nothing is deleted, and the message about an empty list is
  // shown.
  EXPECT_FALSE(EliminarNotaHistoControl(ctx(), 0));
  EXPECT_EQ(respuestas.Mostrados().back().texto, "La base de datos de Histórico Notas Controles está vacía.");
  // With every right withdrawn, PuedeNotas both returns false and tells the user why, even on a
  // page that has not been shown.
  estado().Derechos = {false, false, false};
  TPaginaHistoControles pagina(ctx(), Ini());
  EXPECT_FALSE(pagina.PuedeNotas());
  EXPECT_EQ(respuestas.Mostrados().back().texto, "Operación no permitida a este usuario");
}

}  // namespace
}  // namespace controles::testing
