// The machine catalogues' windows offscreen, as the registry opens them:
// the brands-and-models screen over the machines' pair as a picker (only
// adding, the added model chosen under the brand given) and a list that
// closes on the row it opened on (nothing chosen), with the window names,
// captions and labels of each catalogue.
#include <gtest/gtest.h>

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/catalogues/forms/form_ed_catalogo.h"
#include "app/catalogues/forms/registro_catalogos.h"
#include "app/equipment/ventanas_equipos.h"
#include "app/shell/registro_modulos.h"
#include "app/vehicles/forms/form_catalogo_vehi.h"
#include "app/vehicles/forms/form_catalogo_vehi_aperturas.h"
#include "app/vehicles/forms/form_modelos.h"
#include "common/form_base.h"
#include "tests/app/vehicles/catalogos_fixture.h"

namespace vehicles::testing {
namespace {

// Works through the program's window registry, so the editors that appear here are the ones
// registration supplies. A test opens a picker with ElegirCatalogoEqui or a list directly, and its
// TModalesSimulados handler plays the user for every modal window that follows.
class VentanasCatalogosEquiTest : public TCatalogoTest {
 protected:
  void SetUp() override {
    TCatalogoTest::SetUp();
    catalogos::forms::RegistrarCatalogos(app::shell::Registro());
    // The registry outlives a single test, so a later SetUp finds the opener already there and
    // must not add the machines' catalogues again.
    if (app::shell::Registro().BuscarVentana<equipos::TCatalogoEquiFirma>(equipos::kCatalogoEqui) == nullptr)
      forms::RegistrarCatalogosEqui(app::shell::Registro());
    // With every right granted, a button found disabled below is disabled by the picker mode and
    // not by a missing right.
    estado().Derechos = {true, true, true};
  }
};

TEST_F(VentanasCatalogosEquiTest, ElSelectorDeModelosAnadeBajoLaMarcaDadaYLoElige) {
  // ATLAS is stored first and has no models, so a screen that opened on the first brand instead of
  // the requested one would give the new model the wrong CODMARCA.
  Insertar("MarcasEqui", {{"MARCA", "ATLAS"}});
  const int himoinsa = Insertar("MarcasEqui", {{"MARCA", "HIMOINSA"}});
  Insertar("ModelosEqui", {{"MODELO", "HYW-20"}, {"CODMARCA", himoinsa}});
  QString titulo;
  // The handler is re-entered: AnadirModelo, called while the models screen is being answered,
  // opens the editor, and that second window comes back to this same lambda before the first call
  // has returned. The casts tell the two apart.
  common::TModalesSimulados modales([&](common::tFormBase& v) {
    if (auto* pantalla = dynamic_cast<forms::TFormModelos*>(&v)) {
      EXPECT_TRUE(estado().ModoTablaAuxiliar);
      EXPECT_EQ(pantalla->objectName(), "TFormModelosEqui");
      EXPECT_EQ(pantalla->windowTitle(), "Modelos de Equipos");
      EXPECT_EQ(pantalla->PnlNumRegMod()->text(), "1");  // HIMOINSA's model
      EXPECT_FALSE(pantalla->findChild<QPushButton*>("AccionEditaModelo")->isEnabled());
      EXPECT_FALSE(pantalla->findChild<QPushButton*>("AccionEliminaMarca")->isEnabled());
      pantalla->AnadirModelo();
      return int(QDialog::Accepted);
    }
    auto* e = dynamic_cast<catalogos::forms::TFormEdCatalogo*>(&v);
    if (e == nullptr) return int(QDialog::Rejected);
    titulo = e->windowTitle();
    e->Edit("MODELO")->setText("hyw-30");
    // QLineEdit emits textEdited only for typing, not for setText, so the signal is sent by hand
    // for the editor to react as it would to a user.
    emit e->Edit("MODELO")->textEdited("hyw-30");
    e->BtnAceptar()->click();
    return e->result();
  });
  // The 0 means that no row is current on opening; himoinsa is the brand under which the new model
  // goes.
  const int elegido = equipos::ElegirCatalogoEqui(ctx(), equipos::TCatalogoEqui::Modelos, 0, nullptr, himoinsa);
  // The picker flag was true inside the handler and has to be down again once the picker returns,
  // or later windows would open as pickers.
  EXPECT_FALSE(estado().ModoTablaAuxiliar);
  EXPECT_EQ(titulo, "Añadir Modelo");
  ASSERT_GT(elegido, 0);
  EXPECT_EQ(Textos("ModelosEqui", "MODELO", "Where Codigo = " + std::to_string(elegido)),
            std::vector<std::string>{"HYW-30"});
  EXPECT_EQ(Num("ModelosEqui", elegido, "CODMARCA"), himoinsa);
}

// Each list under its window name and caption, its edit labelled; closed
// on the row it opened on, nothing is chosen.
TEST_F(VentanasCatalogosEquiTest, CadaListaAbreConSuNombreYCerrarSinMoverseNoEligeNada) {
  struct TCasoVentanaEqui {
    equipos::TCatalogoEqui catalogo;
    const char* tabla;
    const char* campo;
    const char* ventana;
    const char* titulo;
    const char* etiqueta;
  };
  const TCasoVentanaEqui casos[] = {
      {equipos::TCatalogoEqui::Marcas, "MarcasEqui", "MARCA", "TFormMarcaEqui", "Marcas", "Marca"},
      {equipos::TCatalogoEqui::Tipos, "TiposEqui", "EQUIPO", "TFormTipoEquipo", "Tipos de Equipos", "Equipo"},
      {equipos::TCatalogoEqui::Localizaciones, "LocaEqui", "LOCALIZACION", "TFormLocaEqui", "Localización de Equipos",
       "Localización del Equipo"},
      {equipos::TCatalogoEqui::Tareas, "TareasManttoEqui", "TAREA", "TFormTareasManttoEqui",
       "Tareas de Mantto. de Equipos", "Tarea"},
  };
  for (const TCasoVentanaEqui& caso : casos) {
    SCOPED_TRACE(caso.tabla);
    Insertar(caso.tabla, {{caso.campo, "A"}});
    // The picker opens on the second row, so returning 0 cannot be mistaken for having stayed on
    // the first one.
    const int segunda = Insertar(caso.tabla, {{caso.campo, "B"}});
    QString ventana, titulo, etiqueta;
    common::TModalesSimulados modales([&](common::tFormBase& v) {
      if (auto* lista = dynamic_cast<forms::TFormCatalogoVehi*>(&v)) {
        ventana = lista->objectName();
        titulo = lista->windowTitle();
        EXPECT_EQ(lista->PnlNumReg()->text(), "2");
        lista->Editar();  // a picker edits nothing
        // Accepted on purpose: the 0 expected below then comes from the row not having moved, not
        // from a cancelled window.
        return int(QDialog::Accepted);
      }
      if (auto* e = dynamic_cast<catalogos::forms::TFormEdCatalogo*>(&v)) {
        auto* formulario = qobject_cast<QFormLayout*>(e->findChild<QWidget*>("PnlDatos")->layout());
        etiqueta = qobject_cast<QLabel*>(formulario->labelForField(e->Edit(caso.campo)))->text();
      }
      // The editor is only read for its label and then rejected, so the row stays as it was.
      return int(QDialog::Rejected);
    });
    EXPECT_EQ(equipos::ElegirCatalogoEqui(ctx(), caso.catalogo, segunda, nullptr), 0);
    EXPECT_EQ(ventana, caso.ventana);
    EXPECT_EQ(titulo, QString::fromUtf8(caso.titulo));
    // One window means the list alone: the Editar called in picker mode brought up no editor.
    EXPECT_EQ(modales.Mostrados().size(), 1);
    // The list's own editor, labelled for its catalogue.
    engine::TEngineTable& t = Tabla(caso.tabla);
    t.First();
    // Localizaciones has no test of its own and takes the final branch, so a catalogue added to
    // the cases needs a branch here or it would open as LocaEqui.
    const TCatalogoVehi c = caso.catalogo == equipos::TCatalogoEqui::Marcas    ? TCatalogoVehi::MarcasEqui
                            : caso.catalogo == equipos::TCatalogoEqui::Tipos   ? TCatalogoVehi::TiposEqui
                            : caso.catalogo == equipos::TCatalogoEqui::Tareas  ? TCatalogoVehi::TareasEqui
                                                                               : TCatalogoVehi::LocaEqui;
    TListaCatalogoVehi lista(ctx(), c, t);
    forms::TFormCatalogoVehi lista_ventana(lista);
    // The handler above answers this window too. It calls Editar again, and this time the editor
    // opens and its turn in the handler fills etiqueta.
    lista_ventana.ShowModal();  // not a picker: its Editar opens the editor
    EXPECT_EQ(etiqueta, QString::fromUtf8(caso.etiqueta));
  }
}

}  // namespace
}  // namespace vehicles::testing
