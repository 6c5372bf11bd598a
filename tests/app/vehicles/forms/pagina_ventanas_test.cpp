// The vehicles page and its dialogs, offscreen: the page shown with its
// vehicles, the filter dialog accepted through its controls, and the
// deletion dialog run through its controls.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "app/vehicles/forms/form_eliminar_vehi.h"
#include "app/vehicles/forms/form_filtro_vehi.h"
#include "app/vehicles/forms/form_filtro_vehi_controles.h"
#include "app/vehicles/forms/form_vehiculos.h"
#include "common/form_base.h"
#include "engine/sql/datasets/engine_table.h"
#include "platform/grid/db_grid.h"
#include "platform/tab_pages.h"
#include "tests/app/vehicles/pagina_fixture.h"

namespace vehicles::testing {
namespace {

using common::TModalesSimulados;
using common::TRespuestasSimuladas;

class VentanasPaginaTest : public PaginaTest {};

TEST_F(VentanasPaginaTest, PaginaConSusDialogos) {
  const int volvo = Insertar("Marcas", {{"MARCA", "VOLVO"}});
  Insertar("Modelos", {{"MODELO", "FH"}, {"CODMARCA", volvo}});
  Vehiculo("1111-AAA", "0", 0, volvo, 0, {{"CONTROL_MANTTO", 1}});
  Vehiculo("2222-BBB", "1");
  Vehiculo("3333-CCC", "4");
  GuardarFiltroIni(estado().RutaConfigIni(), {});
  engine::TEngineTable& matriculas = Tabla("Matriculas");

  QStringList abiertas;
  TModalesSimulados modales([&](common::tFormBase& ventana) {
    abiertas << ventana.objectName();
    if (auto* filtro = dynamic_cast<forms::TFormFiltroMatriculas*>(&ventana)) {
      // "En Servicio y En Taller" from the state list, then Accept.
      QComboBox* estados = filtro->Controles().Combo(TCriterioVehi::Estado);
      EXPECT_EQ(estados->count(), 6);
      EXPECT_FALSE(filtro->Controles().BotonQuitar(TCriterioVehi::Estado)->isEnabled());
      estados->setCurrentIndex(5);
      emit estados->activated(5);
      EXPECT_TRUE(filtro->Controles().BotonQuitar(TCriterioVehi::Estado)->isEnabled());
      // A partial date sets nothing.
      filtro->Controles().EditFecha(TCriterioVehi::FechaAlta)->setText("01/02");
      EXPECT_FALSE(filtro->Controles().BotonQuitar(TCriterioVehi::FechaAlta)->isEnabled());
      filtro->BtnAceptar->click();
      return filtro->result();
    }
    if (auto* eliminar = dynamic_cast<forms::TFormFiltroEliminaMatri*>(&ventana)) {
      EXPECT_EQ(eliminar->Controles().Combo(TCriterioVehi::Estado)->count(), 5);
      EXPECT_FALSE(eliminar->BtnAceptar->isEnabled());
      eliminar->RgVehiSele->button(0)->click();
      EXPECT_TRUE(eliminar->BtnAceptar->isEnabled());
      eliminar->BtnAceptar->click();
      EXPECT_FALSE(eliminar->BtnAceptar->isEnabled());
      return int(QDialog::Rejected);
    }
    return int(QDialog::Rejected);
  });

  forms::TFuentesPagina fuentes;
  fuentes.Matriculas = &matriculas;
  VehiclesPage::TEnlaces enlaces;
  enlaces.Filtrar = [&] { return forms::AbrirFiltroVehiculos(ctx(), &matriculas); };
  forms::TFormMatriculas* pagina = nullptr;
  enlaces.Eliminar = [&] {
    forms::TFormFiltroEliminaMatri d(ctx(), matriculas, [&] { return calc::Entero(matriculas.FieldByName("CODIGO")); },
                                     pagina);
    d.ShowModal();
  };
  forms::TFormMatriculas ventana(ctx(), fuentes, enlaces);
  pagina = &ventana;
  ventana.resize(1000, 700);
  ventana.show();
  EXPECT_EQ(ventana.PnlNumReg->text(), "3");
  EXPECT_EQ(ventana.GridVehi->model()->rowCount(), 3);
  EXPECT_EQ(ventana.PcVisualizar->PageNames().size(), 8);
  EXPECT_FALSE(ventana.findChild<QPushButton*>("BtnEliminaFiltro")->isEnabled());

  // The filter: states 0 to 3.
  ventana.findChild<QPushButton*>("BtnFiltro")->click();
  EXPECT_EQ(ventana.PnlNumReg->text(), "2");
  EXPECT_EQ(ventana.LblEstado->text(), "En Servicio y En Taller");
  EXPECT_TRUE(ventana.findChild<QPushButton*>("BtnEliminaFiltro")->isEnabled());

  // Deleting the selected vehicle (the first listed), answered Yes.
  ASSERT_TRUE(matriculas.Locate("MATRICULA", engine::TValue("2222-BBB")));
  TRespuestasSimuladas respuestas;
  respuestas.EnCola({0});
  ventana.findChild<QPushButton*>("BtnEliminar")->click();
  EXPECT_EQ(Textos("Matriculas", "MATRICULA"), (std::vector<std::string>{"1111-AAA", "3333-CCC"}));
  EXPECT_EQ(ventana.PnlNumReg->text(), "1");
  EXPECT_EQ(abiertas, (QStringList{"FormFiltroMatriculas", "FormFiltroEliminaMatri"}));

  // Removing the filter lists every vehicle left.
  ventana.findChild<QPushButton*>("BtnEliminaFiltro")->click();
  EXPECT_EQ(ventana.PnlNumReg->text(), "2");
  ventana.close();
}

}  // namespace
}  // namespace vehicles::testing
