// TFormListadosMatri offscreen: its size and captions, the controls a kind
// enables, Accept only with a kind and a vehicle choice, a printed income
// report with the dialog still open, and the tool kind printed through the
// vehicles' tool report.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/lists/estado_pagina.h"
#include "app/shell/registro_modulos.h"
#include "app/vehicles/forms/registro_vehiculos.h"
#include "app/vehicles/informes_vehiculos.h"
#include "app/vehicles/pagina_vehiculos.h"
#include "app/vehicles/ventanas_vehiculos.h"
#include "app/vehreports/forms/form_listados_matri.h"
#include "app/vehreports/forms/registro_vehreports.h"
#include "app/vehreports/listados_matri.h"
#include "common/form_base.h"
#include "common/mensajes.h"
#include "common/vista_previa.h"
#include "tests/app/calc/calc_fixture.h"

namespace vehreports::testing {
namespace {

// Each test starts from CalcTest's database with the vehicles module's windows already in the
// shell registry. The vehicles-page tests add the report windows themselves, since the first test
// builds its dialog directly and has no need of them.
class ListadosVentanaTest : public calc::testing::CalcTest {
 protected:
  // The base SetUp comes first because it prepares the context that ctx() hands to the tests. The
  // registration serves the tool kind: its link looks up kInformeListaDotacion in the registry,
  // and the first test does not register it itself.
  void SetUp() override {
    CalcTest::SetUp();
    vehicles::forms::RegistrarVehiculos(app::shell::Registro());
  }
};

// One dialog goes through the whole sequence, so state carries over between steps. The vehicle
// choice made for the income report still holds for the tool report, and moving a step can change
// what the later ones find.
TEST_F(ListadosVentanaTest, DialogPrintsAndStaysOpen) {
  // Insertar returns the new record's key. Matriculas keeps the plate text in MATRICULA, while the
  // tables below store this key under the same column name.
  const int v =
      Insertar("Matriculas", {{"MATRICULA", "1234-BCD"}, {"S_EMPRESA", "NORTE"}, {"ESTADO_VEHI", "0"}});
  // The amounts agree with each other (100 + 21 = 121), and 10 March lies inside the 1 to 31 March
  // filter typed further down, so this row must reach the income list.
  Insertar("ItinerariosRuta", {{"MATRICULA", v},
                               {"PRECIO", 100.0},
                               {"IMPUESTOS_ITI", 21.0},
                               {"TOTAL", 121.0},
                               {"FECHA", Dia(2024, 3, 10)},
                               {"ITINERARIO", "MADRID-TOLEDO"}});
  Insertar("Dotacion", {{"MATRICULA", v}, {"S_HERRAMIENTA", "GATO"}, {"PRECIO", 30.0}, {"IMPORTE", 30.0}});
  QStringList titulos;
  TDialogoListados::TEnlaces e;
  // Takes the place of showing the report: it checks that there are pages and records the title.
  // It captures titulos by reference, so titulos is declared before the dialog that uses the link.
  e.Mostrar = [&](const platform::report::PreparedReport& r, const QString& titulo) {
    EXPECT_GT(r.PageCount(), 0);
    titulos << titulo;
  };
  // The tool kind goes through this link instead of Mostrar. The window is found by name, and the
  // template argument must be the signature it was registered with, here a call with the context
  // and the index.
  e.ImprimirDotacion = [this](const std::string& indice) {
    app::shell::Registro().AbrirVentana<vehicles::TInformeListaDotacionFirma>(
        vehicles::kInformeListaDotacion)(ctx(), indice);
  };
  TFormListadosMatri f(ctx(), v, "Orden_Matri", e);
  // The dialog is not run modally here, so the test asks for the refresh itself before reading any
  // control's state.
  f.Refrescar();
  EXPECT_EQ(f.windowTitle(), "Criterios de filtrado");
  EXPECT_EQ(f.size(), QSize(905, 429));
  // The button ids are the kinds themselves: kIngresos, kGastos and kDotacionHerramientas are used
  // below as ids in this same group.
  EXPECT_EQ(f.RgTipoListado->buttons().size(), kTiposListado);
  EXPECT_EQ(f.RgTipoListado->button(6)->text(), QString::fromUtf8("Conductor + Imágenes del Estado"));
  EXPECT_EQ(f.RgVehiSele->button(0)->text(), QString::fromUtf8("Vehículo Selccionado"));
  EXPECT_FALSE(f.BtnAceptar->isEnabled());
  EXPECT_FALSE(f.GbGastos->isEnabled());
  EXPECT_FALSE(f.BtnEliminaFiltroDel->isEnabled());
  EXPECT_EQ(f.CbTipoGastoVehi->count(), 10);

  // click() emits clicked as a user's press does, which setChecked() would not.
  f.RgTipoListado->button(kIngresos)->click();
  EXPECT_TRUE(f.GbTipoIngreso->isEnabled());
  EXPECT_TRUE(f.GbAnosUso->isEnabled());
  EXPECT_FALSE(f.GbGastos->isEnabled());
  // A kind alone is not enough. Accept waits for the vehicle choice on the next line.
  EXPECT_FALSE(f.BtnAceptar->isEnabled());
  f.RgVehiSele->button(0)->click();
  EXPECT_TRUE(f.BtnAceptar->isEnabled());
  // Dates are typed day first and reach the criteria as a QDate: "31/03/2024" is read back as
  // 2024-03-31 without the test moving the focus.
  f.MeDel->setText("01/03/2024");
  f.MeAl->setText("31/03/2024");
  EXPECT_TRUE(f.BtnEliminaFiltroDel->isEnabled());
  EXPECT_EQ(f.Dialogo().Criterios().FechaHasta, QDate(2024, 3, 31));
  f.BtnAceptar->click();
  EXPECT_EQ(titulos, QStringList{"Ingresos"});
  // Printing fills the local ListaIngresos table. The single row is the itinerary of 10 March.
  EXPECT_EQ(Contar("ListaIngresos", "", calc::TBase::Local), 1);

  // The expense group and its fuel combo follow the categories.
  f.RgTipoListado->button(kGastos)->click();
  EXPECT_TRUE(f.GbGastos->isEnabled());
  EXPECT_FALSE(f.CbTipoCombus->isEnabled());
  // setCurrentIndex() does not emit activated, which Qt keeps for the user's own choice, so the
  // signal is sent by hand on the next line.
  f.CbTipoGastoVehi->setCurrentIndex(2);
  emit f.CbTipoGastoVehi->activated(2);
  EXPECT_TRUE(f.CbTipoCombus->isEnabled());
  EXPECT_TRUE(f.BtnEliminaFiltroTGV->isEnabled());
  // Removing the category filter must also undo what depended on it: the combo goes back to no
  // selection (-1) and the fuel combo is disabled again.
  f.BtnEliminaFiltroTGV->click();
  EXPECT_FALSE(f.CbTipoCombus->isEnabled());
  EXPECT_EQ(f.CbTipoGastoVehi->currentIndex(), -1);

  // Tools: through the vehicles' report, in the preview.
  int previas = 0;
  // The hook replaces running the preview, so no window waits for a user. It lives outside the
  // test and holds a reference to previas, so it has to be emptied again before the test ends.
  common::EstablecerEjecucionVistaPrevia([&](platform::report::PreviewWindow&) { ++previas; });
  f.RgTipoListado->button(kDotacionHerramientas)->click();
  f.BtnAceptar->click();
  common::EstablecerEjecucionVistaPrevia({});
  EXPECT_EQ(previas, 1);
  EXPECT_EQ(Textos("ListaDotacion", "S_HERRAMIENTA", "", calc::TBase::Local),
            std::vector<std::string>{"GATO"});

  // Limpiar: nothing chosen, the dates emptied, Accept disabled.
  f.BtnLimpiar->click();
  EXPECT_FALSE(f.BtnAceptar->isEnabled());
  // QButtonGroup gives -1 when no button is checked, so both groups are back to their opening
  // state.
  EXPECT_EQ(f.RgTipoListado->checkedId(), -1);
  EXPECT_EQ(f.RgVehiSele->checkedId(), -1);
  EXPECT_FALSE(f.Dialogo().Criterios().FechaDesde.isValid());
  EXPECT_FALSE(f.BtnEliminaFiltroDel->isEnabled());
  // The tax group is the exception to the emptied choices: clearing leaves it on option 1, not on
  // none.
  EXPECT_EQ(f.RgImpuestos->checkedId(), 1);
  // Accept was pressed twice. Had either press closed the dialog as accepted, the result would be
  // 1.
  EXPECT_EQ(f.result(), 0);
}

// "Imprimir" of the vehicles page: enabled once the report dialog is
// registered, it opens the dialog on the page's current vehicle.
TEST_F(ListadosVentanaTest, VehiclesPagePrintOpensTheRegisteredDialog) {
  // Registration goes before the page is created and shown, since the action states are read
  // straight after FormShow().
  RegistrarInformesVehi(app::shell::Registro());
  EXPECT_TRUE(vehicles::InformeVehiRegistrado("AccionImprimir"));
  EXPECT_TRUE(vehicles::InformeVehiRegistrado("BtnImprimir"));
  const int v = Insertar("Matriculas", {{"MATRICULA", "1234-BCD"}, {"ESTADO_VEHI", "0"}});
  calc::TTabla matriculas(ctx(), calc::TBase::Principal, "Matriculas");
  app::lists::TPageState estado_pagina{"TFormMatriculas"};
  vehicles::VehiclesPage p(ctx(), estado_pagina, matriculas.t());
  // The page is not shown on screen, so its show handler is called directly. It leaves the enabled
  // actions in estado_pagina, which is declared first and so outlives the page.
  p.FormShow();
  EXPECT_TRUE(estado_pagina.AccionHabilitada("AccionImprimir"));
  EXPECT_TRUE(estado_pagina.AccionHabilitada("BtnImprimir"));

  // Starts at -1 so that a window of another type, which the cast below turns into null, cannot
  // pass for a vehicle.
  int vehiculo = -1;
  // While this object lives, modal windows are handed to the callback instead of waiting for a
  // user, and the 0 it returns stands for the dialog's result. It must exist before abrir is
  // called.
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    if (auto* dialogo = qobject_cast<TFormListadosMatri*>(&ventana))
      vehiculo = dialogo->Dialogo().Criterios().Vehiculo;
    return 0;
  });
  const auto& abrir = app::shell::Registro().AbrirVentana<vehicles::TAbrirInformeVehi>(
      vehicles::VentanaInformeVehi("AccionImprimir"));
  abrir(ctx(), vehicles::TPaginaVehiculosInforme{v, "Orden_Matri"}, nullptr);
  EXPECT_EQ(modales.Mostrados(), QStringList{"FormListadosMatri"});
  EXPECT_EQ(vehiculo, v);
}

// "Simulación" of the vehicles page: enabled once registered, it opens the
// workstation's simulation list.
TEST_F(ListadosVentanaTest, VehiclesPageSimulationOpensTheSimulationList) {
  // As for printing, the windows are registered before the page is built, or the action would have
  // nothing to open.
  RegistrarInformesVehi(app::shell::Registro());
  EXPECT_TRUE(vehicles::InformeVehiRegistrado("AccionSimulacion"));
  const int v = Insertar("Matriculas", {{"MATRICULA", "1234-BCD"}, {"ESTADO_VEHI", "0"}});
  calc::TTabla matriculas(ctx(), calc::TBase::Principal, "Matriculas");
  app::lists::TPageState estado_pagina{"TFormMatriculas"};
  vehicles::VehiclesPage p(ctx(), estado_pagina, matriculas.t());
  p.FormShow();
  EXPECT_TRUE(estado_pagina.AccionHabilitada("AccionSimulacion"));

  // The caption is copied inside the callback because the window need not exist any more once
  // abrir returns.
  QString titulo;
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    titulo = ventana.windowTitle();
    return 0;
  });
  const auto& abrir = app::shell::Registro().AbrirVentana<vehicles::TAbrirInformeVehi>(
      vehicles::VentanaInformeVehi("AccionSimulacion"));
  abrir(ctx(), vehicles::TPaginaVehiculosInforme{v, "Orden_Matri"}, nullptr);
  EXPECT_EQ(modales.Mostrados(), QStringList{"FormSimulacion"});
  EXPECT_EQ(titulo, QStringLiteral("Simulación Costes"));
}

}  // namespace
}  // namespace vehreports::testing
