// The main window offscreen over a local installation: module buttons and
// pages, the vehicle panel, the notices button and its actions, rights.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QSplitter>
#include <QToolButton>

#include "app/shell/abrir_tablas.h"
#include "app/shell/cargar_configuracion.h"
#include "app/shell/forms/form_principal.h"
#include "app/shell/modulos_principal.h"
#include "app/shell/testing/fakes.h"
#include "platform/grid/db_grid.h"
#include "platform/tab_pages.h"
#include "tests/app/shell/core/shell_fixture.h"

namespace app::shell {
namespace {

class FormPrincipalTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    TAvisos avisos;
    avisos.CaducaCap = true;
    avisos_ = std::make_shared<testing::TAvisosFijos>(avisos);
    programa_->Servicios.Avisos = avisos_;
    programa_->Estado.sUsuario = "consulta";
    CargarConfiguracion(programa_->Bases, programa_->Estado);
    AbrirTablasVehi(programa_->Bases);
    ventana_ = std::make_unique<forms::TFormPrincipal>(*programa_);
    ventana_->Preparar();
  }
  void TearDown() override {
    ventana_.reset();
    ShellTest::TearDown();
  }
  std::shared_ptr<testing::TAvisosFijos> avisos_;
  std::unique_ptr<forms::TFormPrincipal> ventana_;
};

TEST_F(FormPrincipalTest, ModulePagesButtonsAndTheVehiclePanel) {
  forms::TFormPrincipal& v = *ventana_;
  EXPECT_EQ(v.PcPrincipal->ActivePageName(), "TsVehiculos");
  EXPECT_TRUE(v.Boton("BtnVehiculos")->isChecked());
  EXPECT_FALSE(v.PnlMatri->isVisibleTo(&v));
  EXPECT_EQ(v.GridVehi->model()->rowCount(), 6);
  EXPECT_FALSE(v.PcPrincipal->IsPageVisible("TsRepuestos"));  // the warehouse is in use

  v.MostrarModulo(modulo::kAverias);
  EXPECT_EQ(v.PcPrincipal->ActivePageName(), "TsAverias");
  EXPECT_EQ(programa_->Estado.ModuloActual, modulo::kAverias);
  EXPECT_TRUE(v.Boton("BtnAverias")->isChecked());
  EXPECT_FALSE(v.Boton("BtnVehiculos")->isChecked());
  EXPECT_TRUE(v.PnlMatri->isVisibleTo(&v));
  EXPECT_EQ(v.PnlNumReg->text(), "6 registros");

  // Equipment: its tables open on the first visit, the inner page gives the code.
  EXPECT_FALSE(programa_->Bases.Tabla("TblManttoEquipos").Active());
  v.PcEquiposEqui->ActivatePage("TsEqui57");
  v.MostrarModulo(modulo::kEquipos);
  EXPECT_TRUE(programa_->Bases.Tabla("TblManttoEquipos").Active());
  EXPECT_EQ(programa_->Estado.PantallaEquiActual, 57);
  EXPECT_FALSE(v.PcEquiposEqui->IsPageVisible("TsEqui60"));
}

TEST_F(FormPrincipalTest, NoticesButtonAndActionsFollowTheCheck) {
  forms::TFormPrincipal& v = *ventana_;
  EXPECT_TRUE(v.BtnTareasPdtes->isVisibleTo(&v));
  EXPECT_EQ(v.BtnTareasPdtes->text(), "    A V I S O S");
  EXPECT_TRUE(v.Acciones().IsEnabled("AccionCaducaCap"));
  EXPECT_FALSE(v.Acciones().IsEnabled("AccionManttoPdte"));
  avisos_->Fijados() = TAvisos{};
  v.RefrescarAvisos();
  EXPECT_FALSE(v.BtnTareasPdtes->isVisibleTo(&v));
  EXPECT_FALSE(v.Acciones().IsEnabled("AccionCaducaCap"));
}

TEST_F(FormPrincipalTest, EditingWithoutTheRightShowsTheRightsMessage) {
  testing::TVentanasGrabadas ventanas;
  ventana_->Ventanas = &ventanas;
  ventana_->AccionEditarMatriExecute();
  ASSERT_EQ(respuestas_->Mostrados().size(), 1u);
  EXPECT_TRUE(respuestas_->Mostrados()[0].texto.startsWith("Operación no permitida a consulta"));
  programa_->Estado.Derechos.fModificar = true;
  ventana_->AccionEditarMatriExecute();
  EXPECT_EQ(respuestas_->Mostrados().size(), 1u);
  ventana_->Ventanas = nullptr;
}

}  // namespace
}  // namespace app::shell
