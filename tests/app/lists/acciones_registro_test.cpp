// Enabling the standard actions of a list page from counts and flags.
#include <gtest/gtest.h>

#include "app/lists/acciones_registro.h"
#include "app/lists/estado_pagina.h"

namespace app::lists {
namespace {

// Checks which actions of a list page are enabled for given counts, texts and flags. This helper
// builds a page that declares the standard actions, the activating functions set them from the
// values passed in, and the tests read the result by action name. Orders and controls use a page
// with their own action names, and the renewal margin is a plain date function that needs no page.
TPageState PaginaConAcciones() {
  TPageState p("TFormPrueba");
  p.DeclararAcciones({"AccionAnadir", "AccionEditar", "AccionEliminar", "AccionBuscarMatri", "AccionAnadirMatri",
                      "AccionImprimeActual", "AccionOrdenar", "AccionPasaDatosHisto", "AccionEliminarFiltroAcci",
                      "AccionDocEscaneadoA", "AccionDocEscaneadoR", "AccionDocAsociados",
                      "AccionMaterialesEmpleados", "AccionAmpliarImagen1", "AccionAmpliarImagen2",
                      "AccionAmpliarImagen3", "AccionAmpliarImagen4", "AccionAnadirFactura"});
  return p;
}

TEST(AccionesRegistro, CountsFlagsDocumentsAndPictures) {
  struct Caso {
    const char* nombre;
    TConteosRegistro conteos;
    const char* accion;
    bool esperado;
  };
  // The values go by position, and the cases show their effect: vehicles, records, history rows,
  // front document, back document, filter set and linked documents. Here there are 5 vehicles and
  // no records, so adding is possible but editing is not.
  const TConteosRegistro vacia{5, 0, 0, {}, {}, false, {}};
  // The reverse case: 3 records but no vehicle to choose, so only adding a vehicle is offered, not
  // adding a record or searching.
  const TConteosRegistro sinVehiculos{0, 3, 0, {}, {}, false, {}};
  const TConteosRegistro llena{5, 3, 2, "a.pdf", {}, true, "/docs"};
  const Caso casos[] = {
      {"empty page with vehicles: add", vacia, "AccionAnadir", true},
      {"empty page: no edit", vacia, "AccionEditar", false},
      {"empty page: no delete", vacia, "AccionEliminar", false},
      {"empty page: no print", vacia, "AccionImprimeActual", false},
      {"empty page: no sort", vacia, "AccionOrdenar", false},
      {"no vehicles: no add", sinVehiculos, "AccionAnadir", false},
      {"no vehicles: add a vehicle", sinVehiculos, "AccionAnadirMatri", true},
      {"no vehicles: no search", sinVehiculos, "AccionBuscarMatri", false},
      {"records: edit", llena, "AccionEditar", true},
      {"history rows", llena, "AccionPasaDatosHisto", true},
      {"no history rows", vacia, "AccionPasaDatosHisto", false},
      {"filter set", llena, "AccionEliminarFiltroAcci", true},
      {"front document", llena, "AccionDocEscaneadoA", true},
      {"no back document", llena, "AccionDocEscaneadoR", false},
      {"linked documents", llena, "AccionDocAsociados", true},
      {"invoices add with R >= 0", vacia, "AccionAnadirFactura", true},
  };
  for (const Caso& c : casos) {
    // A new page for each case, so that no action stays enabled from the case before.
    TPageState p = PaginaConAcciones();
    ActivarAccionesRegistro(&p, c.conteos, false, {false, false, false, false});
    EXPECT_EQ(p.AccionHabilitada(c.accion), c.esperado) << c.nombre;
  }
}

TEST(AccionesRegistro, HintsWarehouseAndPictureFlagsAndMissingActions) {
  TPageState p = PaginaConAcciones();
  // The four flags go with the four picture actions in order: only the second is true, so
  // AccionAmpliarImagen2 is enabled and AccionAmpliarImagen1 is not. The true before them enables
  // AccionMaterialesEmpleados.
  ActivarAccionesRegistro(&p, {1, 1, 0, {}, {}, false, {}}, true, {false, true, false, false});
  EXPECT_TRUE(p.ShowHint);
  EXPECT_EQ(p.Accion("AccionAnadir")->Hint, QString::fromUtf8("Añadir Registro"));
  EXPECT_EQ(p.Accion("AccionBuscarMatri")->Hint, "Buscar Registro");
  EXPECT_TRUE(p.AccionHabilitada("AccionMaterialesEmpleados"));
  EXPECT_FALSE(p.AccionHabilitada("AccionAmpliarImagen1"));
  EXPECT_TRUE(p.AccionHabilitada("AccionAmpliarImagen2"));
  // A page with none of the actions is left alone, and a closed one too.
  TPageState vacia;
  // Every value here would enable something, yet the page declares no action, so even ShowHint
  // must stay false.
  ActivarAccionesRegistro(&vacia, {1, 1, 1, "x", "y", true, "z"}, true, {true, true, true, true});
  EXPECT_FALSE(vacia.ShowHint);
  // A null page stands for the closed one and must be accepted without a crash.
  ActivarAccionesRegistro(nullptr, {}, false, {});
}

TEST(AccionesRegistro, OrdersAndControls) {
  TPageState p;
  p.DeclararAcciones({"AccionAnadirPedido", "AccionEditarPedido", "AccionAnadeMatPedido", "AccionImprimir",
                      "BtnPasarDatosHisto", "AccionRenovar", "AccionNotasHistoControles", "AccionAnadeControlEqui"});
  // With both counts at 0 an order can still be added, but there is none to edit or to add
  // material to.
  ActivarAccionesPedidos(&p, 0, 0);
  EXPECT_TRUE(p.AccionHabilitada("AccionAnadirPedido"));
  EXPECT_FALSE(p.AccionHabilitada("AccionEditarPedido"));
  EXPECT_FALSE(p.AccionHabilitada("AccionAnadeMatPedido"));
  ActivarAccionesPedidos(&p, 2, 1);
  EXPECT_TRUE(p.AccionHabilitada("AccionAnadeMatPedido"));
  EXPECT_TRUE(p.AccionHabilitada("BtnPasarDatosHisto"));
  ActivarAccionesHistoControles(&p, true, false, {}, {});
  EXPECT_TRUE(p.AccionHabilitada("AccionRenovar"));
  EXPECT_FALSE(p.AccionHabilitada("AccionNotasHistoControles"));
  // AccionRenovar was enabled by the call before, so this also proves that the function turns
  // actions off and does not merely turn them on.
  ActivarAccionesControlesEqui(&p, false, 0, {}, {});
  EXPECT_FALSE(p.AccionHabilitada("AccionAnadeControlEqui"));
  EXPECT_FALSE(p.AccionHabilitada("AccionRenovar"));
}

TEST(AccionesRegistro, RenewalWithinTheNoticeMargin) {
  const QDate hoy(2024, 3, 10);
  // The margin includes its last day: from 10 March, 15 days reach 25 March, and 26 March is
  // already outside.
  EXPECT_TRUE(DentroPlazoAviso(hoy.addDays(15), hoy, 15));
  EXPECT_FALSE(DentroPlazoAviso(hoy.addDays(16), hoy, 15));
  EXPECT_TRUE(DentroPlazoAviso(hoy, hoy, 15));
  EXPECT_TRUE(DentroPlazoAviso(hoy.addDays(-400), hoy, 15)) << "an expired control always may";
  // A control without a renewal date counts as within the margin.
  EXPECT_TRUE(DentroPlazoAviso(QDate(), hoy, 15));
}

}  // namespace
}  // namespace app::lists
