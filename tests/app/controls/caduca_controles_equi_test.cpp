// The machines' expired controls: the list's filter and colours, a renewal
// from a notice acting on that notice's control only, and a notice deleted
// by hand.
#include <gtest/gtest.h>

#include "app/controls/caduca_controles_equi.h"
#include "tests/app/controls/controles_equi_fixture.h"

namespace controles::testing {
namespace {

using CaducaControlesEquiTest = ControlesEquiTest;

// Three notices start out: E-0001's OCA and insurance, and E-0002's OCA. Renewing E-0001's
// insurance and then its OCA from the same open list checks after each step that the other control
// and the history rows are as expected.
TEST_F(CaducaControlesEquiTest, RenewingTheSelectedNoticeRenewsItsOwnControlOnly) {
  common::TRespuestasSimuladas respuestas;
  ASSERT_TRUE(AnadirOca(e1_));
  ASSERT_TRUE(AnadirEqui(e1_, seguro_, QDate(2024, 6, 20), QDate(2025, 6, 20), 150));
  ASSERT_TRUE(AnadirOca(e2_));
  TListaCaducaControlesEqui lista(ctx(), QString::fromStdString(carpeta_ + "/Config.ini"));
  lista.Mostrar();
  EXPECT_EQ(estado().PantallaEquiActual, kPaginaCaducaControlesEqui);
  ASSERT_EQ(lista.Filas().size(), 3u);
  lista.Equipo = e1_;
  lista.Filtrar();
  ASSERT_EQ(lista.Filas().size(), 2u);
  int fila_seguro = -1;
  // The insurance row is looked up by type, so the test does not depend on the order in which the
  // list sorts its notices.
  for (int i = 0; i < 2; ++i)
    if (lista.Filas()[std::size_t(i)].Tipo == seguro_) fila_seguro = i;
  ASSERT_GE(fila_seguro, 0);
  int visto_equipo = 0, visto_control = 0;
  // The callback runs while the page code is 60, and the list's own code is back once the call
  // returns. The returned code is the one the callback received.
  const int control = lista.ControlDeAviso(fila_seguro, [&](int equipo, int c) {
    visto_equipo = equipo;
    visto_control = c;
    EXPECT_EQ(estado().PantallaEquiActual, 60);
  });
  EXPECT_EQ(control, ControlEqui(e1_, seguro_));
  EXPECT_EQ(visto_equipo, e1_);
  EXPECT_EQ(visto_control, control);
  EXPECT_EQ(estado().PantallaEquiActual, kPaginaCaducaControlesEqui);
  ASSERT_TRUE(lista.PuedeRenovar());

  // A copy of the row is kept because the later refresh rebuilds the list without this notice.
  const auto f = lista.Filas()[std::size_t(fila_seguro)];
  TEditorControl ed(LadoEquipos(), ctx(), TModoControl::Renovar, f.Equipo, f.Tipo);
  ASSERT_TRUE(ed.Mostrar());
  ed.Datos.caducidad = QDate(2026, 6, 20);
  ed.Datos.importe = 160;
  ASSERT_TRUE(ed.Aceptar());
  lista.Refrescar();
  // The new expiry, 2026-06-20, lies far beyond the 30-day margin, so the insurance notice goes.
  // The filter on E-0001 still holds, which leaves its OCA alone.
  ASSERT_EQ(lista.Filas().size(), 1u);
  EXPECT_EQ(lista.Filas()[0].Tipo, oca_);
  // Renewal reuses the same control record: its old expiry, 2025-06-20, becomes the new start
  // date, and the replaced period becomes the single history row.
  EXPECT_EQ(Valor("DatosControlesEqui", control, "RENOVACION"), Dia(2025, 6, 20));
  EXPECT_EQ(Valor("DatosControlesEqui", ControlEqui(e1_, oca_), "RENOVACION"), Dia(2024, 7, 5));
  // The OCA's total is still (200 - 20) * 1.21 + 3 = 220.80, so the insurance's new amount of 160
  // did not reach it.
  EXPECT_NEAR(Num("DatosControlesEqui", ControlEqui(e1_, oca_), "TOTAL"), 220.80, 1e-9);
  EXPECT_EQ(Contar("HistoControlesEqui", DondeEqui(e1_, seguro_)), 1);
  EXPECT_EQ(Contar("HistoControlesEqui"), 1);

  // A second renewal without closing the list acts on its own notice's control.
  const int oca = lista.ControlDeAviso(0, [](int, int) {});
  EXPECT_EQ(oca, ControlEqui(e1_, oca_));
  TEditorControl otro(LadoEquipos(), ctx(), TModoControl::Renovar, lista.Filas()[0].Equipo, lista.Filas()[0].Tipo);
  ASSERT_TRUE(otro.Mostrar());
  otro.Datos.caducidad = QDate(2026, 7, 5);
  ASSERT_TRUE(otro.Aceptar());
  lista.Refrescar();
  EXPECT_TRUE(lista.Filas().empty());
  EXPECT_EQ(Valor("DatosControlesEqui", oca, "RENOVACION"), Dia(2025, 7, 5));
  EXPECT_EQ(Valor("DatosControlesEqui", control, "RENOVACION"), Dia(2025, 6, 20));
  EXPECT_EQ(Contar("HistoControlesEqui", DondeEqui(e1_, oca_)), 1);

  // Machine and type together: only the notices matching both.
  lista.Equipo = 0;
  lista.Filtrar();
  ASSERT_EQ(lista.Filas().size(), 1u);  // E-0002's OCA
  lista.Equipo = e1_;
  lista.Tipo = oca_;
  lista.Filtrar();
  // Both of E-0001's notices have been renewed away by now, so adding the type finds nothing.
  EXPECT_TRUE(lista.Filas().empty());
  lista.Equipo = e2_;
  lista.Filtrar();
  ASSERT_EQ(lista.Filas().size(), 1u);
  lista.Tipo = seguro_;
  lista.Filtrar();
  EXPECT_TRUE(lista.Filas().empty());
  // This last filter, E-0001 with no type, is the one the next list must come up with.
  lista.Equipo = e1_;
  lista.Tipo = 0;
  lista.Filtrar();

  // The filter is kept for the next opening; the page code goes back at close.
  TListaCaducaControlesEqui otra(ctx(), QString::fromStdString(carpeta_ + "/Config.ini"));
  otra.Mostrar();
  EXPECT_EQ(otra.Equipo, e1_);
  otra.Cerrar();
  // The first list is still open here, yet closing the second one sets the code to 60.
  EXPECT_EQ(estado().PantallaEquiActual, 60);
}

TEST_F(CaducaControlesEquiTest, ColoursRightsAndDeletionByHand) {
  const QDate hoy(2025, 6, 10);
  // Red covers a notice expiring today as well as one already past; one five days ahead is navy.
  EXPECT_EQ(ColorAvisoEqui(hoy, hoy), QColor(255, 0, 0));
  EXPECT_EQ(ColorAvisoEqui(hoy, hoy.addDays(-3)), QColor(255, 0, 0));
  EXPECT_EQ(ColorAvisoEqui(hoy, hoy.addDays(5)), QColor(0, 0, 128));

  common::TRespuestasSimuladas respuestas;
  ASSERT_TRUE(AnadirOca(e1_));
  TListaCaducaControlesEqui lista(ctx(), QString::fromStdString(carpeta_ + "/Config.ini"));
  lista.Mostrar();
  ASSERT_EQ(lista.Filas().size(), 1u);
  estado().Derechos = {false, true, true};
  EXPECT_FALSE(lista.PuedeRenovar());
  EXPECT_FALSE(lista.EliminarAviso(0));
  // The count runs from the start of the test, so the two refusals must account for every message
  // shown, with none from adding the control.
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  estado().Derechos = {true, true, true};
  // Answer 1 declines the question and keeps the notice; answer 0 further down accepts it.
  respuestas.EnCola({1});
  EXPECT_FALSE(lista.EliminarAviso(0));
  EXPECT_EQ(Contar("CaducaControlesEqui"), 1);
  respuestas.EnCola({0});
  EXPECT_TRUE(lista.EliminarAviso(0));
  EXPECT_TRUE(lista.Filas().empty());
  // Deleting the notice leaves the control itself stored.
  EXPECT_EQ(Contar("DatosControlesEqui"), 1);
}

}  // namespace
}  // namespace controles::testing
