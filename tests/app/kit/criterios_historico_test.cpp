// The history dialogs' criteria: none at showing, each remove button
// enabled by its criterion, a module's own criterion alike, and the date rule.
#include <gtest/gtest.h>

#include "app/kit/criterios_historico.h"
#include "common/mensajes.h"
#include "tests/app/calc/calc_fixture.h"

namespace kit::criterios_historico_test {
namespace {

using CriteriosHistoricoTest = calc::testing::CalcTest;

TEST_F(CriteriosHistoricoTest, EachCriterionEnablesItsRemoveAndShowingClearsThemAll) {
  TCriteriosDialogoHisto d(ctx());
  d.Mostrar();
  EXPECT_FALSE(d.QuitarTallerHabilitado() || d.QuitarDesdeHabilitado() || d.QuitarHastaHabilitado() ||
               d.QuitarOtroHabilitado("Conductor") || d.AceptarHabilitado());
  d.ElegirTaller(3);
  d.CambiarDesde("01/02/2026");
  d.CambiarHasta("15/02/20__");  // incomplete: none yet
  d.ElegirOtro("Conductor", 7);
  d.ElegirSeleccion(1);
  EXPECT_TRUE(d.QuitarTallerHabilitado() && d.QuitarDesdeHabilitado() && d.QuitarOtroHabilitado("Conductor"));
  EXPECT_FALSE(d.QuitarHastaHabilitado());
  EXPECT_EQ(d.Criterios().Desde, QDate(2026, 2, 1));
  EXPECT_EQ(d.Criterios().Otro("Conductor"), 7);
  EXPECT_TRUE(d.AceptarHabilitado());
  d.QuitarOtro("Conductor");
  EXPECT_FALSE(d.QuitarOtroHabilitado("Conductor"));
  // A different name from the one removed above, so a criterion is pending when the dialog is
  // shown again. Workshop 3 and the from date are still set too: the checks below find them gone
  // through Mostrar, not through a remove button.
  d.ElegirOtro("Grupo", 2);
  d.Mostrar();
  EXPECT_EQ(d.Criterios().Otros.size(), 0u);
  EXPECT_EQ(d.Criterios().Taller, 0);
  EXPECT_FALSE(d.Criterios().Desde.isValid());
}

TEST(FechaCriterio, ACompleteTextThatIsNoDateSaysSoAndSetsNothing) {
  common::TRespuestasSimuladas respuestas;
  // Every digit is filled in but February has no day 31, so the result is the null QDate and one
  // message is shown.
  EXPECT_EQ(FechaCriterio("31/02/2026"), QDate());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(FechaCriterio("  /  /    "), QDate());
  EXPECT_EQ(FechaCriterio("28/02/2026"), QDate(2026, 2, 28));
  // Still the one message from the first call: the blank mask gives no date silently, and the
  // valid date has nothing to report.
  EXPECT_EQ(respuestas.Mostrados().size(), 1u);
}

}  // namespace
}  // namespace kit::criterios_historico_test
