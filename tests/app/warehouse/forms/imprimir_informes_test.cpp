// The report dialogs' Aceptar: nothing selected gives the message and no
// report; a selection is previewed from the local table, emptied after.
#include <gtest/gtest.h>

#include "app/warehouse/forms/imprimir_informes.h"
#include "common/mensajes.h"
#include "tests/app/warehouse/almacen_fixture.h"

namespace warehouse::testing {
namespace {

using ImprimirInformesTest = AlmacenTest;

// Runs the functions behind Aceptar for the stock and issue reports, with a callback that counts
// reports and pages in place of a preview. The counters and the simulated answers are shared by
// all the steps, so the later expectations are running totals: informes goes to 1 with the stock
// report and to 2 with the issues.
TEST_F(ImprimirInformesTest, EmptySelectionGivesTheMessageAndAReportOtherwise) {
  Articulo("FILTRO", 0.0, 4.0);
  int informes = 0, paginas = 0;
  const TMostrarInforme mostrar = [&](platform::report::Report& r) {
    ++informes;
    paginas = r.Prepare().PageCount();
  };
  common::TRespuestasSimuladas respuestas;
  TCriteriosStock con_existencias;
  con_existencias.existencias = "SI";
  // FILTRO has quantity 0, so asking for articles with stock leaves no row and mostrar is not
  // called.
  EXPECT_FALSE(ImprimirInformeStock(ctx(), con_existencias, TTodosStock::Ninguno, mostrar));
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para listar");
  EXPECT_EQ(informes, 0);
  EXPECT_TRUE(ImprimirInformeStock(ctx(), {}, TTodosStock::Familias, mostrar));
  EXPECT_EQ(informes, 1);
  EXPECT_EQ(paginas, 1);
  EXPECT_EQ(Contar("ListaStockRep", "", calc::TBase::Local), 0);

  // SalidaRep is still empty here, so this call adds the second message counted at the end.
  EXPECT_FALSE(ImprimirInformeSalidas(ctx(), {}, TOrdenSalidas::Ninguno, mostrar));
  Insertar("SalidaRep", {{"MATRI_EQUI", 3}, {"S_MATRI_EQUI", "EQ-1"}, {"TOTAL", 2.0}});
  EXPECT_TRUE(ImprimirInformeSalidas(ctx(), {}, TOrdenSalidas::Equipos, mostrar));
  EXPECT_EQ(informes, 2);
  EXPECT_EQ(Contar("ListaSalidaRep", "", calc::TBase::Local), 0);
  EXPECT_EQ(respuestas.Mostrados().size(), 2u);
}

}  // namespace
}  // namespace warehouse::testing
