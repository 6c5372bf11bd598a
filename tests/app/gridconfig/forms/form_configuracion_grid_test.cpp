// The column chooser dialog, offscreen and answered by TModalesSimulados.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include "app/gridconfig/forms/form_configuracion_grid.h"
#include "app/gridconfig/modelo_config_grid.h"
#include "app/lists/config_grid.h"
#include "app/shell/estado_programa.h"
#include "tests/app/lists/listas_test_support.h"

namespace app::gridconfig {
namespace {

using lists::testing::TRejillaFalsa;

// Tests the column chooser both built directly from its model and run through
// OcultarVisualizarColumnas. The ConfigGrid table links the parts: its rows decide which boxes
// start ticked, a click writes to them, and the grid takes its visible columns from them. For the
// modal runs, TModalesSimulados hands the dialog to a responder, which clicks a box and then a
// button.
class FormConfiguracionGridTest : public ::testing::Test {
 protected:
  // The local database is shared through Compartidas, so rows left by an earlier test would change
  // which boxes start ticked.
  void SetUp() override { db.VaciarLocal({"ConfigGrid"}); }

  // Unticks the box of `clave` as a click does, then presses `boton`.
  static common::TModalesSimulados::Responder Desmarcar(const QString& clave, const char* boton) {
    // Captured by value because the responder runs after this function has returned, when the
    // reference to clave may no longer be valid.
    return [clave, boton](common::tFormBase& ventana) {
      auto& dialogo = static_cast<TFormConfiguracionGrid&>(ventana);
      QCheckBox* caja = dialogo.Casilla(clave);
      EXPECT_NE(caja, nullptr);
      // A click toggles the box, so it has to start ticked for this to hide the column.
      if (caja != nullptr) caja->click();
      dialogo.findChild<QPushButton*>(boton)->click();
      return dialogo.result();
    };
  }

  lists::testing::TBasesDePrueba& db = lists::testing::TBasesDePrueba::Compartidas();
  // Built from db, so it must stay declared after it: members are initialised in declaration
  // order.
  lists::TConfigGrid config{db.Local()};
  shell::TEstadoPrograma estado;
};

TEST_F(FormConfiguracionGridTest, ThePersonnelPageShowsItsFifteenBoxesFromTheRows) {
  TRejillaFalsa grid("GridPersonal", {{"Empresa"}, {"Nombre"}, {"NIF"}});
  config.PrepararConfiguracion(grid);
  // Done before Abrir so that the model reads NIF as hidden.
  db.Local("Update ConfigGrid Set Visible_Col = False Where Nom_Col = 'NIF'");
  TModeloConfigGrid modelo(db.Local());
  TPeticionGrid peticion;
  peticion.Bandera = "fConfigGridPersonal";
  ASSERT_TRUE(modelo.Abrir(peticion));
  TFormConfiguracionGrid dialogo(modelo, estado);
  EXPECT_EQ(dialogo.windowTitle(), QString::fromUtf8("Configuración de Grid's"));
  // The boxes belong to the page, not to the grid: fifteen appear although the grid has three
  // columns.
  EXPECT_EQ(dialogo.Casillas().size(), 15u);
  EXPECT_EQ(dialogo.findChildren<QGroupBox*>().size(), 1);
  EXPECT_EQ(dialogo.findChildren<QGroupBox*>()[0]->title(), " Personal ");
  EXPECT_TRUE(dialogo.Casilla("Empresa")->isChecked());
  EXPECT_FALSE(dialogo.Casilla("NIF")->isChecked());
  EXPECT_FALSE(dialogo.Casilla("Movil")->isChecked()) << "no row";
  EXPECT_FALSE(estado.DialogoAceptado);
}

TEST_F(FormConfiguracionGridTest, UntickAndAcceptHidesTheColumnUntickAndCancelLeavesTheGrid) {
  TRejillaFalsa grid("GridEmpresas", {{"Empresa"}, {"C.I.F / N.I.F"}, {"Fax"}});
  TPeticionGrid peticion;
  peticion.Bandera = "fConfigGridEmpresas";
  {
    common::TModalesSimulados modales(Desmarcar("Fax", "BtnCancelar"));
    // No rows exist beforehand, so the ones read later come from the call below.
    EXPECT_FALSE(lists::testing::TBasesDePrueba::Columna(db.Local(), "Select Nom_Col From ConfigGrid").size() > 0);
    EXPECT_FALSE(OcultarVisualizarColumnas(grid, peticion, config, db.Local(), estado));
    EXPECT_EQ(modales.Mostrados(), QStringList{"FormConfiguracionGrid"});
  }
  // The click has already been saved to ConfigGrid, but a cancelled dialog does not apply it to
  // the grid.
  EXPECT_TRUE(grid.Columna("Fax").visible) << "cancel leaves the grid";
  EXPECT_EQ(lists::testing::TBasesDePrueba::Columna(
                db.Local(), "Select Visible_Col From ConfigGrid Where Nom_Col = 'Fax'"),
            QStringList{"False"})
      << "and keeps what was clicked";
  {
    // A new responder for the second run. It unticks another column, so Fax can end up hidden only
    // through the row saved before the cancel.
    common::TModalesSimulados modales(Desmarcar("C.I.F / N.I.F", "BtnAceptar"));
    EXPECT_TRUE(OcultarVisualizarColumnas(grid, peticion, config, db.Local(), estado));
  }
  EXPECT_TRUE(estado.DialogoAceptado);
  EXPECT_FALSE(grid.Columna("C.I.F / N.I.F").visible);
  EXPECT_FALSE(grid.Columna("Fax").visible) << "the earlier click shows once the grid is laid out again";
  EXPECT_TRUE(grid.Columna("Empresa").visible);
}

}  // namespace
}  // namespace app::gridconfig
