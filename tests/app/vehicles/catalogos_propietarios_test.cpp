// Owners: an edit rewrites the owner copy of its vehicles in the same
// transaction (a rename included), a failed save keeps the editor open
// with nothing written, the delete question, the page code and the window
// settings.
#include <gtest/gtest.h>

#include <tuple>

#include "app/vehicles/propietarios.h"
#include "tests/app/vehicles/catalogos_fixture.h"

namespace vehicles::testing {
namespace {

// Checks the owners list and the copies of owner data that vehicles carry. SetUp gives one owner
// two vehicles and another owner one, so each test can tell a rewritten copy from an untouched
// one. Editors are driven through lambdas given to the list, and a recorder hooked to the list's
// Renombrar notes each rename call made during a save. Page code, dialog result and auxiliary mode
// are passed through the shared state.
class PropietariosTest : public TCatalogoTest {
 protected:
  void SetUp() override {
    TCatalogoTest::SetUp();
    ana_ = Insertar("Propietarios", {{"PROPIETARIO", "ANA PÉREZ"}, {"CIF_NIF", "11111111A"}, {"E_MAIL", "ana@x.es"}});
    luis_ = Insertar("Propietarios", {{"PROPIETARIO", "LUIS GIL"}});
    for (const char* m : {"1111-AAA", "2222-BBB"}) {
      vehiculos_ana_.push_back(Insertar("Matriculas", {{"MATRICULA", m}, {"I_PROPIETARIO", ana_},
                                                       {"PROPIETARIO", "ANA PÉREZ"}, {"CIF_NIF", "11111111A"}}));
    }
    vehiculo_luis_ =
        Insertar("Matriculas", {{"MATRICULA", "3333-CCC"}, {"I_PROPIETARIO", luis_}, {"PROPIETARIO", "LUIS GIL"}});
  }

  // One text for each vehicle of the owner, so an owner with two vehicles gives two equal entries.
  std::vector<std::string> CopiaDe(int propietario, const std::string& campo) {
    return Textos("Matriculas", campo, "Where I_Propietario = " + std::to_string(propietario));
  }

  using TLlamada = std::tuple<QString, QString, std::string>;
  // Returns a callback that stores the new name, the old name and the kind of each rename. It
  // captures this, so it must not outlive the fixture; the kind is copied into a string because a
  // string_view owns nothing.
  catalogos::TRenombrar Grabadora() {
    return [this](const QString& n, const QString& a, std::string_view k) {
      renombrados_.emplace_back(n, a, std::string(k));
    };
  }

  int ana_ = 0, luis_ = 0, vehiculo_luis_ = 0;
  std::vector<int> vehiculos_ana_;
  std::vector<TLlamada> renombrados_;
};

TEST_F(PropietariosTest, AnEditRewritesTheOwnerCopyOfItsVehicles) {
  engine::TEngineTable& t = Tabla("Propietarios");
  ASSERT_TRUE(t.Locate("CODIGO", ana_));
  TListaPropietarios lista(ctx(), t);
  // The hook is set before Editar, since the rename is reported during the save.
  lista.Renombrar = Grabadora();
  lista.Editar([](TEditorCatalogo& e) {
    EXPECT_EQ(e.Titulo(), "Editar Datos de Propietarios");
    EXPECT_FALSE(e.AceptarHabilitado());
    e.FijarTexto("PROPIETARIO", "ana pérez ruiz");
    e.FijarTexto("CIF_NIF", "x1234567890123z");  // longer than the vehicle's copy holds
    e.FijarTexto("TELEFONO", "947111222");
    e.FijarTexto("NOTAS", "Cliente desde 2020");
    EXPECT_TRUE(e.Aceptar());
  });
  EXPECT_TRUE(estado().DialogoAceptado);
  ASSERT_EQ(renombrados_.size(), 1u);
  // New name first, then the old one; the new one is already in capitals.
  EXPECT_EQ(renombrados_[0], TLlamada("ANA PÉREZ RUIZ", "ANA PÉREZ", "Propietario"));
  const std::vector<std::string> dos_veces = {"ANA PÉREZ RUIZ", "ANA PÉREZ RUIZ"};
  EXPECT_EQ(CopiaDe(ana_, "PROPIETARIO"), dos_veces);
  EXPECT_EQ(CopiaDe(ana_, "TELEFONO"), (std::vector<std::string>{"947111222", "947111222"}));
  // The address was not edited, yet it reaches vehicles that were inserted without one: a save
  // copies the whole set of owner data, not just the changed fields.
  EXPECT_EQ(CopiaDe(ana_, "EMAIL"), (std::vector<std::string>{"ana@x.es", "ana@x.es"}));
  EXPECT_EQ(CopiaDe(ana_, "NOTAS_PROPI"), (std::vector<std::string>{"Cliente desde 2020", "Cliente desde 2020"}));
  // The owner keeps the whole tax code, the vehicle's copy what it holds.
  EXPECT_EQ(Textos("Propietarios", "CIF_NIF", "Where Codigo = " + std::to_string(ana_)),
            std::vector<std::string>{"X1234567890123Z"});
  // The copy holds 12 characters, so the 15 of "X1234567890123Z" are cut to "X12345678901".
  EXPECT_EQ(CopiaDe(ana_, "CIF_NIF"), (std::vector<std::string>{"X12345678901", "X12345678901"}));
  // Another owner's vehicle is not touched.
  EXPECT_EQ(CopiaDe(luis_, "PROPIETARIO"), std::vector<std::string>{"LUIS GIL"});
  EXPECT_TRUE(CopiaDe(luis_, "TELEFONO") == std::vector<std::string>{""});
}

TEST_F(PropietariosTest, EditingOnlyTheNotesRenamesNothing) {
  engine::TEngineTable& t = Tabla("Propietarios");
  ASSERT_TRUE(t.Locate("CODIGO", luis_));
  TListaPropietarios lista(ctx(), t);
  lista.Renombrar = Grabadora();
  lista.Editar([](TEditorCatalogo& e) {
    e.FijarTexto("NOTAS", "Paga a 30 días");
    EXPECT_TRUE(e.AceptarHabilitado());
    EXPECT_TRUE(e.Aceptar());
  });
  // The name did not change, so the hook is not called, while the notes still reach the vehicle
  // below.
  EXPECT_TRUE(renombrados_.empty());
  EXPECT_EQ(CopiaDe(luis_, "NOTAS_PROPI"), std::vector<std::string>{"Paga a 30 días"});
}

TEST_F(PropietariosTest, AFailedSaveKeepsTheEditorOpenAndWritesNothing) {
  calc::TTabla ajena(ctx2(), calc::TBase::Principal, "Matriculas");
  ASSERT_TRUE(ajena->Locate("CODIGO", vehiculos_ana_[1]));
  // Blocking one of the two vehicles is enough to stop the save as a whole.
  ajena->Edit();  // a vehicle of the owner, held by the second workstation
  engine::TEngineTable& t = Tabla("Propietarios");
  ASSERT_TRUE(t.Locate("CODIGO", ana_));
  TListaPropietarios lista(ctx(), t);
  lista.Renombrar = Grabadora();
  TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return kSi; });
  lista.Editar([&](TEditorCatalogo& e) {
    e.FijarTexto("PROPIETARIO", "ANA NUEVA");
    EXPECT_FALSE(e.Aceptar());  // the editor stays open, the value still typed
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_TRUE(respuestas.Mostrados()[0].texto.contains(catalogos::kErrorEditar));
    EXPECT_EQ(e.Texto("PROPIETARIO"), "ANA NUEVA");
    // The first vehicle was free, but it has its old name too: the copies are written together or
    // not at all.
    EXPECT_EQ(CopiaDe(ana_, "PROPIETARIO"), (std::vector<std::string>{"ANA PÉREZ", "ANA PÉREZ"}));
    // Once the vehicle is free, the same Accept saves.
    ajena->Cancel();
    // Accepted from the same open editor, with no retyping.
    EXPECT_TRUE(e.Aceptar());
  });
  EXPECT_EQ(CopiaDe(ana_, "PROPIETARIO"), (std::vector<std::string>{"ANA NUEVA", "ANA NUEVA"}));
  // The rename runs inside each save: the failed one's went back with it.
  EXPECT_EQ(renombrados_.size(), 2u);
}

TEST_F(PropietariosTest, DeleteAsksAboutTheSelectedRowAndNoClosesWithoutDeleting) {
  engine::TEngineTable& t = Tabla("Propietarios");
  ASSERT_TRUE(t.Locate("CODIGO", luis_));
  TListaPropietarios lista(ctx(), t);
  {
    TRespuestasSimuladas no([](const common::TDialogoMostrado&) { return kNo; });
    lista.Eliminar([](TEditorCatalogo& e) {
      EXPECT_EQ(e.Titulo(), "Eliminar Datos de Propietarios");
      // Here No still closes the editor; whether the deletion took place has to be read from
      // DialogoAceptado, which stays false.
      EXPECT_TRUE(e.Aceptar());
    });
    ASSERT_EQ(no.Mostrados().size(), 1u);
    EXPECT_EQ(no.Mostrados()[0].titulo, "Eliminar Registro");
    EXPECT_EQ(no.Mostrados()[0].texto, "¿Desea ELIMINAR el registro seleccionado?");
    EXPECT_FALSE(estado().DialogoAceptado);
    EXPECT_EQ(Contar("Propietarios"), 2);
  }
  TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return kSi; });
  lista.Eliminar([](TEditorCatalogo& e) { EXPECT_TRUE(e.Aceptar()); });
  EXPECT_TRUE(estado().DialogoAceptado);
  EXPECT_EQ(Contar("Propietarios"), 1);
  // The vehicle keeps its copy of a deleted owner.
  EXPECT_EQ(CopiaDe(luis_, "PROPIETARIO"), std::vector<std::string>{"LUIS GIL"});
}

TEST_F(PropietariosTest, AddingNeedsANameAndTheListKeepsThePageCodeAside) {
  estado().PantallaActual = 19;
  engine::TEngineTable& t = Tabla("Propietarios");
  {
    TListaPropietarios lista(ctx(), t);
    // The list sets the page code to 0 while it exists and restores 19 when the block ends.
    EXPECT_EQ(estado().PantallaActual, 0);
    lista.Anadir([](TEditorCatalogo& e) {
      EXPECT_EQ(e.Titulo(), "Añadir Datos de Propietarios");
      e.FijarTexto("TELEFONO", "600");
      // A telephone number alone is not enough; the button is enabled only once there is a name.
      EXPECT_FALSE(e.AceptarHabilitado());
      e.FijarTexto("PROPIETARIO", "marta");
      EXPECT_TRUE(e.Aceptar());
    });
    EXPECT_TRUE(estado().DialogoAceptado);
    EXPECT_TRUE(estado().RegistroAnadido);
    EXPECT_EQ(lista.NumRegistros(), "3");
    // As the vehicle editor's auxiliary list: no edit, delete or print.
    estado().ModoTablaAuxiliar = true;
    const catalogos::TAccionesLista a = lista.Acciones();
    EXPECT_TRUE(a.anadir);
    EXPECT_FALSE(a.editar || a.eliminar || a.imprimir);
    // Cleared by hand, since the test itself set it in the shared state.
    estado().ModoTablaAuxiliar = false;
  }
  EXPECT_EQ(estado().PantallaActual, 19);
}

TEST_F(PropietariosTest, WindowSettingsKeepTheirMinimum) {
  const QString ini = estado().RutaConfigIni();
  // With no keys stored yet, the defaults come back: 766 x 484, and 75 for the notes panel.
  TTamanoLista t = LeerTamanoLista(ini, ClavesTamanoPropietarios());
  EXPECT_EQ(t.ancho, 766);
  EXPECT_EQ(t.alto, 484);
  EXPECT_EQ(LeerPnlNotasPropietarios(ini), 75);
  // Width 900 is above the minimum and is kept; height 400 is below it and comes back as 484.
  GuardarTamanoLista(ini, ClavesTamanoPropietarios(), {900, 400});
  // The notes panel is limited upwards as well: 140 is read back as 100.
  GuardarPnlNotasPropietarios(ini, 140);
  t = LeerTamanoLista(ini, ClavesTamanoPropietarios());
  EXPECT_EQ(t.ancho, 900);
  EXPECT_EQ(t.alto, 484);
  EXPECT_EQ(LeerPnlNotasPropietarios(ini), 100);
}

}  // namespace
}  // namespace vehicles::testing
