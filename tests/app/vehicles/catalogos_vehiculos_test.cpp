// Brands, models, locations and vehicle types: the rename of a value in
// every copy of its kind (in the save's transaction), texts longer than
// their field refused, the brand and model deletions with their
// interval rows in one transaction, the brands-and-models screen, and the
// auxiliary mode, rights and texts of the four lists.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/calc/renombrar.h"

#include "app/vehicles/catalogos_vehiculos.h"
#include "app/vehicles/modelos.h"
#include "tests/app/vehicles/catalogos_fixture.h"

namespace vehicles::testing {
namespace {

// Checks the brand, model, location and vehicle type lists against real tables. Each test puts a
// table's cursor on a row, builds a list or the brands-and-models screen over it, and drives the
// editor inside a callback that runs while the editor is open. Dialogs are answered by simulated
// replies, whose record the tests then read. Results are read back from the tables and from the
// shared state flags. The fixture gives VOLVO three models and MAN one, each model with one
// interval row, and the counts expected in the tests rest on those numbers.
class CatalogosVehiculosTest : public TCatalogoTest {
 protected:
  // The order matters: brand codes are stored in the models, and brand and model codes in the
  // intervals and vehicles, so each parent row must exist first. The result is 2 brands, 4 models,
  // 4 interval rows and 2 vehicles, plus one maintenance interval of the first vehicle.
  void SetUp() override {
    TCatalogoTest::SetUp();
    volvo_ = Insertar("Marcas", {{"MARCA", "VOLVO"}});
    man_ = Insertar("Marcas", {{"MARCA", "MAN"}});
    for (const char* m : {"FH", "FM", "FMX"}) {
      // Each row keeps the brand twice, as a code and as a text copy. The code links the rows; the
      // copy is what a rename has to rewrite.
      modelos_volvo_.push_back(Insertar("Modelos", {{"MODELO", m}, {"CODMARCA", volvo_}, {"S_MARCA", "VOLVO"}}));
    }
    modelo_man_ = Insertar("Modelos", {{"MODELO", "TGX"}, {"CODMARCA", man_}, {"S_MARCA", "MAN"}});
    for (int m : modelos_volvo_) {
      // One interval row per model, so deleting a single model must take the total from 4 to 3,
      // and deleting VOLVO must leave 1.
      Insertar("Intervalos", {{"MARCA", volvo_}, {"MODELO", m}, {"TAREA", 1}, {"S_MARCA", "VOLVO"}});
    }
    Insertar("Intervalos", {{"MARCA", man_}, {"MODELO", modelo_man_}, {"TAREA", 1}, {"S_MARCA", "MAN"}});
    vehiculo_ = Insertar("Matriculas", {{"MATRICULA", "1234-BCD"}, {"MARCA", volvo_}, {"S_MARCA", "VOLVO"},
                                        {"MODELO", modelos_volvo_[0]}, {"S_MODELO", "FH"}});
    // A vehicle of the other brand: its copy must still read MAN after VOLVO is renamed, which
    // shows that the rename picks its rows by value.
    Insertar("Matriculas", {{"MATRICULA", "5678-FGH"}, {"MARCA", man_}, {"S_MARCA", "MAN"}});
    Insertar("IntervalosMantto", {{"MATRICULA", vehiculo_}, {"MARCA", volvo_}, {"S_MARCA", "VOLVO"}, {"TAREA", 1}});
  }

  // For Modelos, whose brand code column is CODMARCA. Intervalos names that column MARCA, so
  // conditions on it are written out in the tests.
  std::string DeMarca(int marca) { return "Where CodMarca = " + std::to_string(marca); }
  // For Intervalos, where MODELO holds the model's code. In Modelos the column of that name holds
  // the text.
  std::string DeModelo(int modelo) { return "Where Modelo = " + std::to_string(modelo); }

  int volvo_ = 0, man_ = 0, modelo_man_ = 0, vehiculo_ = 0;
  std::vector<int> modelos_volvo_;
};

TEST_F(CatalogosVehiculosTest, RenamingABrandReachesVehiclesModelsAndIntervals) {
  TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return kSi; });
  engine::TEngineTable& marcas = Tabla("Marcas");
  // The list edits the row under the table's cursor, so the brand has to be located before the
  // editor opens.
  ASSERT_TRUE(marcas.Locate("CODIGO", volvo_));
  TListaCatalogoVehi lista(ctx(), TCatalogoVehi::Marcas, marcas);
  // Opened and left unchanged: nothing to accept.
  lista.Editar([](TEditorCatalogo& e) {
    EXPECT_EQ(e.Titulo(), "Editar Marca");
    EXPECT_FALSE(e.AceptarHabilitado());
    ASSERT_TRUE(e.FijarTexto("MARCA", "volvo"));  // typed back in other case: the same text
    EXPECT_FALSE(e.AceptarHabilitado());
    EXPECT_TRUE(e.Cancelar());  // the row was typed in: asked, Sí
  });
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, catalogos::kPreguntaCancelar);
  // The cancelled edit left the cursor on the same brand, so the second editor opens on it without
  // another Locate.
  lista.Editar([](TEditorCatalogo& e) {
    ASSERT_TRUE(e.FijarTexto("MARCA", "volvo trucks"));
    EXPECT_TRUE(e.AceptarHabilitado());
    EXPECT_TRUE(e.Aceptar());
  });
  EXPECT_EQ(respuestas.Mostrados().size(), 1u);  // the rename asks nothing
  EXPECT_FALSE(estado().RegistroEditado);  // cleared by the list after the rename
  EXPECT_EQ(Textos("Marcas", "MARCA", "Where Codigo = " + std::to_string(volvo_)),
            std::vector<std::string>{"VOLVO TRUCKS"});
  EXPECT_EQ(Textos("Matriculas", "S_MARCA"), (std::vector<std::string>{"VOLVO TRUCKS", "MAN"}));
  // One entry for each VOLVO model: all three copies change, not just the first one found.
  EXPECT_EQ(Textos("Modelos", "S_MARCA", DeMarca(volvo_)),
            (std::vector<std::string>{"VOLVO TRUCKS", "VOLVO TRUCKS", "VOLVO TRUCKS"}));
  EXPECT_EQ(Textos("Modelos", "S_MARCA", DeMarca(man_)), std::vector<std::string>{"MAN"});
  EXPECT_EQ(Textos("IntervalosMantto", "S_MARCA"), std::vector<std::string>{"VOLVO TRUCKS"});
}

// The rename runs inside the save: one that fails leaves the brand
// unposted and every copy as it was, the editor open; once it works, one
// Accept saves both, and the list renames nothing more after the editor.
TEST_F(CatalogosVehiculosTest, AnEditIsPostedAndRenamedTogetherOrNotAtAll) {
  TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return kSi; });
  engine::TEngineTable& marcas = Tabla("Marcas");
  ASSERT_TRUE(marcas.Locate("CODIGO", volvo_));
  TListaCatalogoVehi lista(ctx(), TCatalogoVehi::Marcas, marcas);
  int renombrados = 0;
  bool fallar = true;
  // Replaces the list's rename step with one that does the real rename and then throws. The copies
  // are already rewritten at that moment, so finding the old texts afterwards proves a rollback;
  // throwing first would prove nothing.
  lista.Renombrar = [&](const QString& nuevo, const QString& anterior, std::string_view tipo) {
    calc::RenombrarValorEnTablas(ctx(), nuevo, anterior, tipo);
    // Counted before the throw, so the failed attempt is included: 1 after the first Accept, 2
    // after the second.
    ++renombrados;
    if (fallar) throw std::runtime_error("disco lleno");
  };
  const std::string volvo = "Where Codigo = " + std::to_string(volvo_);
  lista.Editar([&](TEditorCatalogo& e) {
    ASSERT_TRUE(e.FijarTexto("MARCA", "volvo trucks"));
    // Checked inside the callback because the editor must survive the failure: the tables are back
    // to VOLVO while the box still holds the typed text.
    EXPECT_FALSE(e.Aceptar());
    EXPECT_EQ(renombrados, 1);
    // Saving asks no question, so the only dialog recorded is the error.
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_TRUE(respuestas.Mostrados()[0].texto.contains(catalogos::kErrorEditar));
    EXPECT_FALSE(estado().RegistroEditado);
    EXPECT_EQ(Textos("Marcas", "MARCA", volvo), std::vector<std::string>{"VOLVO"});
    EXPECT_EQ(Textos("Matriculas", "S_MARCA"), (std::vector<std::string>{"VOLVO", "MAN"}));
    EXPECT_EQ(Textos("Modelos", "S_MARCA", DeMarca(volvo_)), (std::vector<std::string>{"VOLVO", "VOLVO", "VOLVO"}));
    EXPECT_EQ(e.Texto("MARCA"), "VOLVO TRUCKS");  // still typed
    // The replaced step captures this flag by reference, so the next Accept of the same editor
    // goes through the same rename without failing.
    fallar = false;
    EXPECT_TRUE(e.Aceptar());
    EXPECT_EQ(renombrados, 2);  // inside the save, before the editor closes
  });
  EXPECT_EQ(renombrados, 2);
  EXPECT_EQ(Textos("Marcas", "MARCA", volvo), std::vector<std::string>{"VOLVO TRUCKS"});
  EXPECT_EQ(Textos("Matriculas", "S_MARCA"), (std::vector<std::string>{"VOLVO TRUCKS", "MAN"}));
  EXPECT_EQ(Textos("IntervalosMantto", "S_MARCA"), std::vector<std::string>{"VOLVO TRUCKS"});
}

// Each catalogue's box holds its field's letters: one more is refused with
// nothing written (never cut), the full length is saved whole.
TEST_F(CatalogosVehiculosTest, ATextLongerThanItsFieldIsRefusedNotCut) {
  // The Modelos list reads its brand from this table, so a brand must be current before the loop
  // reaches that catalogue.
  Tabla("Marcas").First();
  for (TCatalogoVehi c : CatalogosVehi()) {
    const catalogos::TDefinicionCatalogo& def = CatalogoVehi(c);
    SCOPED_TRACE(def.tabla);
    engine::TEngineTable& t = Tabla(def.tabla);
    const int largo = LargoCampo(t, def.campo_nombre);
    // With a length of 0 the second text would be empty and the test would no longer try a full
    // field.
    ASSERT_GT(largo, 0);
    TListaCatalogoVehi lista(ctx(), c, t, &Tabla("Marcas"));
    lista.Anadir([&](TEditorCatalogo& e) {
      // For a field of 30 letters, 31 are refused and 30 accepted. The refusal leaves the box
      // empty instead of holding the first 30, so there is still nothing to accept.
      EXPECT_FALSE(e.FijarTexto(def.campo_nombre, QString(largo + 1, QChar('x'))));
      EXPECT_EQ(e.Texto(def.campo_nombre), "");
      EXPECT_FALSE(e.AceptarHabilitado());
      ASSERT_TRUE(e.FijarTexto(def.campo_nombre, QString(largo, QChar('x'))));
      EXPECT_TRUE(e.Aceptar());
    });
    // Typed in small letters and stored in capitals. The comparison is with the whole text, so a
    // value cut by even one letter would give 0.
    EXPECT_EQ(Contar(def.tabla, "Where " + def.campo_nombre + " = '" + std::string(largo, 'X') + "'"), 1);
  }
}

TEST_F(CatalogosVehiculosTest, DeletingABrandDeletesItsModelsAndTheirIntervals) {
  TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return kSi; });
  engine::TEngineTable& marcas = Tabla("Marcas");
  ASSERT_TRUE(marcas.Locate("CODIGO", volvo_));
  TListaCatalogoVehi lista(ctx(), TCatalogoVehi::Marcas, marcas);
  // Starts false and is set only in the callback, so the later check also fails if the editor
  // never opens.
  bool cerrado = false;
  lista.Eliminar([&](TEditorCatalogo& e) {
    EXPECT_EQ(e.Titulo(), "Eliminar Marca");
    cerrado = e.Aceptar();
  });
  EXPECT_TRUE(cerrado);
  EXPECT_TRUE(estado().RegistroEliminado);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, catalogos::kPreguntaEliminar);
  // One of two brands is left. Below, 3 of the 4 models and 3 of the 4 intervals go with VOLVO.
  EXPECT_EQ(Contar("Marcas"), 1);
  EXPECT_EQ(Contar("Modelos", DeMarca(volvo_)), 0);
  EXPECT_EQ(Contar("Intervalos", "Where Marca = " + std::to_string(volvo_)), 0);
  // The other brand keeps its model and intervals; vehicles keep code and text.
  EXPECT_EQ(Contar("Modelos"), 1);
  EXPECT_EQ(Contar("Intervalos", DeModelo(modelo_man_)), 1);
  // A vehicle is not part of the deletion: it goes on holding the code of a brand that no longer
  // exists, together with its text.
  EXPECT_EQ(Num("Matriculas", vehiculo_, "MARCA"), volvo_);
  EXPECT_EQ(Textos("Matriculas", "S_MARCA", "Where Codigo = " + std::to_string(vehiculo_)),
            std::vector<std::string>{"VOLVO"});
}

TEST_F(CatalogosVehiculosTest, ABrandDeletionBlockedByAnotherWorkstationDeletesNothing) {
  calc::TTabla ajena(ctx2(), calc::TBase::Principal, "Intervalos");
  // The lock is on the interval of the last model created. If the deletion works in that order, it
  // has already removed other rows when it meets the lock, and only a rollback can bring the
  // counts back to their start.
  ASSERT_TRUE(ajena->Locate("MODELO", modelos_volvo_[2]));
  ajena->Edit();  // the last model's interval, held by the second workstation
  TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return kSi; });
  engine::TEngineTable& marcas = Tabla("Marcas");
  ASSERT_TRUE(marcas.Locate("CODIGO", volvo_));
  TListaCatalogoVehi lista(ctx(), TCatalogoVehi::Marcas, marcas);
  // Starts true, so a callback that never runs makes the test fail instead of passing unnoticed.
  bool cerrado = true;
  lista.Eliminar([&](TEditorCatalogo& e) { cerrado = e.Aceptar(); });
  // Releases the second workstation's row before the tables are counted.
  ajena->Cancel();
  EXPECT_FALSE(cerrado);
  EXPECT_FALSE(estado().RegistroEliminado);
  // The first dialog is the question whether to delete, so the error is the second one, at index
  // 1.
  ASSERT_GE(respuestas.Mostrados().size(), 2u);
  EXPECT_TRUE(respuestas.Mostrados()[1].texto.contains(catalogos::kErrorEliminar));
  EXPECT_EQ(Contar("Marcas"), 2);
  // All as in the fixture: 2 brands, 3 VOLVO models and 4 intervals, including those of models
  // that were not locked.
  EXPECT_EQ(Contar("Modelos", DeMarca(volvo_)), 3);
  EXPECT_EQ(Contar("Intervalos"), 4);
}

TEST_F(CatalogosVehiculosTest, DeletingAModelDeletesOnlyItsIntervals) {
  TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return kSi; });
  engine::TEngineTable& marcas = Tabla("Marcas");
  engine::TEngineTable& modelos = Tabla("Modelos");
  // The middle model: its neighbours of the same brand must keep their intervals, which a deletion
  // by brand would remove.
  ASSERT_TRUE(modelos.Locate("CODIGO", modelos_volvo_[1]));
  TListaCatalogoVehi lista(ctx(), TCatalogoVehi::Modelos, modelos, &marcas);
  lista.Eliminar([](TEditorCatalogo& e) { EXPECT_TRUE(e.Aceptar()); });
  EXPECT_EQ(Contar("Modelos"), 3);
  EXPECT_EQ(Contar("Intervalos", DeModelo(modelos_volvo_[1])), 0);
  EXPECT_EQ(Contar("Intervalos"), 3);
}

TEST_F(CatalogosVehiculosTest, ModelsFollowTheCurrentBrandOnTheirScreen) {
  engine::TEngineTable& marcas = Tabla("Marcas");
  engine::TEngineTable& modelos = Tabla("Modelos");
  // An arbitrary number for the screen shown before. The new screen must put its own in place and
  // give this one back when it is destroyed.
  estado().PantallaActual = 19;
  {
    TPantallaModelos pantalla(ctx(), marcas, modelos);
    EXPECT_EQ(estado().PantallaActual, kPantallaModelos);
    ASSERT_TRUE(marcas.Locate("CODIGO", volvo_));
    EXPECT_EQ(pantalla.NumMarcas(), "2");
    EXPECT_EQ(pantalla.NumModelos(), "3");
    // Only the brand table's cursor moves; the screen is not called. The model count still goes
    // from 3 to 1, because the screen reacts to the table's scrolling.
    marcas.Locate("CODIGO", man_);
    EXPECT_EQ(pantalla.NumModelos(), "1");

    // A new model belongs to the brand shown.
    pantalla.AnadirModelo([](TEditorCatalogo& e) {
      EXPECT_EQ(e.Titulo(), "Añadir Modelo");
      e.FijarTexto("MODELO", "tgs");
      EXPECT_TRUE(e.Aceptar());
    });
    EXPECT_EQ(pantalla.NumModelos(), "2");
    // The editor was given only the model's name, so both the brand text here and the brand code
    // below come from the current brand.
    EXPECT_EQ(Textos("Modelos", "S_MARCA", "Where Modelo = 'TGS'"), std::vector<std::string>{"MAN"});
    EXPECT_EQ(Contar("Modelos", "Where Modelo = 'TGS' and CodMarca = " + std::to_string(man_)), 1);

    // Deleting the brand shown: its models go, the models of the next one show.
    TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return kSi; });
    // MAN goes with its two models, TGX and the new TGS. VOLVO becomes the current brand, so the
    // count shown changes from 2 to 3.
    pantalla.EliminarMarca([](TEditorCatalogo& e) { EXPECT_TRUE(e.Aceptar()); });
    EXPECT_EQ(pantalla.NumMarcas(), "1");
    EXPECT_EQ(pantalla.NumModelos(), "3");
    EXPECT_EQ(Contar("Modelos", DeMarca(man_)), 0);
  }
  EXPECT_EQ(estado().PantallaActual, 19);
  // The tables outlive the screen, so its filter and its scroll handler must go with it. A filter
  // left behind would hide models from later users, and a handler left behind would call into a
  // destroyed screen.
  EXPECT_FALSE(modelos.Filtered());
  EXPECT_FALSE(static_cast<bool>(marcas.AfterScroll));
}

TEST_F(CatalogosVehiculosTest, WithoutBrandsNoModelCanBeAddedUntilTheFirstBrand) {
  // Deleted straight from the table, not through the list, so the four models stay behind. The
  // count of 0 below therefore means that no model is shown without a brand, not that the table is
  // empty.
  Borrar("Marcas", volvo_);
  Borrar("Marcas", man_);
  engine::TEngineTable& marcas = Tabla("Marcas");
  engine::TEngineTable& modelos = Tabla("Modelos");
  TPantallaModelos pantalla(ctx(), marcas, modelos);
  EXPECT_FALSE(pantalla.AccionesModelos().anadir);
  EXPECT_EQ(pantalla.NumModelos(), "0");
  int abiertos = 0;
  pantalla.AnadirModelo([&](TEditorCatalogo&) { ++abiertos; });
  // The call itself is refused as well, not only the action reported as disabled: no editor opens.
  EXPECT_EQ(abiertos, 0);
  pantalla.AnadirMarca([](TEditorCatalogo& e) {
    e.FijarTexto("MARCA", "iveco");
    EXPECT_TRUE(e.Aceptar());
  });
  // The first brand added becomes current at once, so models can be added without reopening the
  // screen.
  EXPECT_TRUE(pantalla.AccionesModelos().anadir);
  EXPECT_EQ(pantalla.NumMarcas(), "1");
}

struct TCasoCatalogo {
  TCatalogoVehi catalogo;
  // Title of the dialog shown when editing is tried on an empty table; the next field is its text.
  const char* error_editar;
  const char* vacia;
  bool marca_eliminado;  // the editor sets RegistroEliminado
};

TEST_F(CatalogosVehiculosTest, EachListHonoursTheAuxiliaryModeAndItsOwnTexts) {
  const TCasoCatalogo casos[] = {
      {TCatalogoVehi::Marcas, "Error al editar Marca.", "La base de datos de Marcas está vacía.", true},
      {TCatalogoVehi::Modelos, "Error al editar Modelo.", "La base de datos de Modelos está vacía.", true},
      {TCatalogoVehi::LocaVehi, "Error al editar Localización de Vehículo.",
       "La base de datos de Localizaciónes de Vehículos está vacía.", false},
      {TCatalogoVehi::TipoVehi, "Error al editar Tipo de Vehículo.",
       "La base de datos de Tipos de Vehículos está vacía.", true},
  };
  engine::TEngineTable& marcas = Tabla("Marcas");
  // Gives the Modelos case a brand to which its new row can belong.
  marcas.First();
  for (const TCasoCatalogo& c : casos) {
    const catalogos::TDefinicionCatalogo& d = CatalogoVehi(c.catalogo);
    SCOPED_TRACE(d.tabla);
    engine::TEngineTable& t = Tabla(d.tabla);
    TListaCatalogoVehi lista(ctx(), c.catalogo, t, &marcas);

    // The fixture fills Marcas and Modelos, so only the other two tables are empty and can show
    // this message.
    if (c.catalogo != TCatalogoVehi::Modelos && c.catalogo != TCatalogoVehi::Marcas) {
      TRespuestasSimuladas respuestas;
      lista.Editar([](TEditorCatalogo&) { ADD_FAILURE() << "an empty table opens no editor"; });
      ASSERT_EQ(respuestas.Mostrados().size(), 1u);
      EXPECT_EQ(respuestas.Mostrados()[0].titulo, QString::fromUtf8(c.error_editar));
      EXPECT_EQ(respuestas.Mostrados()[0].texto, QString::fromUtf8(c.vacia));
    }

    // As another editor's auxiliary list: adding only.
    estado().ModoTablaAuxiliar = true;
    const catalogos::TAccionesLista a = lista.Acciones();
    EXPECT_TRUE(a.anadir);
    EXPECT_FALSE(a.editar);
    EXPECT_FALSE(a.eliminar);
    lista.Anadir([](TEditorCatalogo& e) {
      EXPECT_FALSE(e.AceptarHabilitado());
      e.FijarTexto(e.Definicion().campo_nombre, "nuevo");
      EXPECT_TRUE(e.Aceptar());
    });
    // One counter for both calls: editing and deleting must stay shut even though a row now
    // exists.
    int abiertos = 0;
    lista.Editar([&](TEditorCatalogo&) { ++abiertos; });
    lista.Eliminar([&](TEditorCatalogo&) { ++abiertos; });
    EXPECT_EQ(abiertos, 0);
    // Deletion is refused in this mode, so it has to end before the new row can be removed.
    estado().ModoTablaAuxiliar = false;
    EXPECT_TRUE(estado().RegistroAnadido);

    // Deleting the new row, and the flag its editor sets.
    ASSERT_TRUE(t.Locate(d.campo_nombre, engine::TValue(std::string("NUEVO"))));
    TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return kSi; });
    // An earlier case may have left the flag set. Marcas and Modelos end with true, and without
    // this line LocaVehi, which expects false, would fail for their sake.
    estado().RegistroEliminado = false;
    lista.Eliminar([](TEditorCatalogo& e) { EXPECT_TRUE(e.Aceptar()); });
    EXPECT_EQ(estado().RegistroEliminado, c.marca_eliminado);
    EXPECT_EQ(Contar(d.tabla, "Where " + d.campo_nombre + " = 'NUEVO'"), 0);
  }
}

TEST_F(CatalogosVehiculosTest, WithoutRightsNothingOpensAndNoToTheQuestionKeepsTheEditor) {
  engine::TEngineTable& t = Tabla("TipoVehi");
  Insertar("TipoVehi", {{"TIPO_VEHI", "CAMIÓN"}});
  // The table object was obtained before the row was inserted, so it is refreshed before the
  // cursor is placed.
  t.Refresh();
  t.First();
  TListaCatalogoVehi lista(ctx(), TCatalogoVehi::TipoVehi, t);
  estado().Derechos = {false, false, false};
  {
    TRespuestasSimuladas respuestas;
    int abiertos = 0;
    lista.Anadir([&](TEditorCatalogo&) { ++abiertos; });
    lista.Editar([&](TEditorCatalogo&) { ++abiertos; });
    lista.Eliminar([&](TEditorCatalogo&) { ++abiertos; });
    EXPECT_EQ(abiertos, 0);
    // One message for each of the three refused calls, and no other dialog.
    ASSERT_EQ(respuestas.Mostrados().size(), 3u);
    for (const auto& m : respuestas.Mostrados()) EXPECT_EQ(m.texto, common::MensajeSinDerechos("ADMIN"));
  }
  estado().Derechos = {true, true, true};
  TRespuestasSimuladas no([](const common::TDialogoMostrado&) { return kNo; });
  // Starts true so that only an Accept that really returned false, after the answer No, lets the
  // test pass.
  bool cerrado = true;
  lista.Eliminar([&](TEditorCatalogo& e) { cerrado = e.Aceptar(); });
  EXPECT_FALSE(cerrado);
  EXPECT_EQ(Contar("TipoVehi"), 1);
}

}  // namespace
}  // namespace vehicles::testing
