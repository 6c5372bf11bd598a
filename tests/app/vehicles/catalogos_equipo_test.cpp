// The machine catalogues run by the vehicle catalogue machinery: a rename
// reaches the machines and the copies of its kind (a type's too), deleting
// a model takes every interval of it, a brand its models with theirs, a
// task its intervals, next-due, done and pending rows, each in one
// transaction; the brands-and-models screen over MarcasEqui/ModelosEqui;
// the lists' texts and auxiliary mode.
#include <gtest/gtest.h>

#include "app/vehicles/catalogos_vehiculos.h"
#include "app/vehicles/modelos.h"
#include "tests/app/vehicles/catalogos_fixture.h"

namespace vehicles::testing {
namespace {

// Tests the machine catalogues (brands, models, types, locations, tasks) through the same list and
// editor classes as the vehicle ones. SetUp links one machine to a brand, model, type and two
// tasks, and adds intervals of other models as a control group, so a test can tell the rows a
// rename or deletion must reach from those it must leave. Lists act on the current row of their
// table and also receive the brands table, which is why tests position cursors before opening an
// editor.
class CatalogosEquiVehiTest : public TCatalogoTest {
 protected:
  void SetUp() override {
    TCatalogoTest::SetUp();
    toyota_ = Insertar("MarcasEqui", {{"MARCA", "TOYOTA"}});
    himoinsa_ = Insertar("MarcasEqui", {{"MARCA", "HIMOINSA"}});
    fbe_ = Insertar("ModelosEqui", {{"MODELO", "8FBE"}, {"CODMARCA", toyota_}});
    fbmf_ = Insertar("ModelosEqui", {{"MODELO", "7FBMF"}, {"CODMARCA", toyota_}});
    hyw_ = Insertar("ModelosEqui", {{"MODELO", "HYW-20"}, {"CODMARCA", himoinsa_}});
    grupo_ = Insertar("TiposEqui", {{"EQUIPO", "GRUPO"}});
    engrase_ = Insertar("TareasManttoEqui", {{"TAREA", "ENGRASE"}});
    aceite_ = Insertar("TareasManttoEqui", {{"TAREA", "ACEITE"}});
    e1_ = Insertar("Equipos1", {{"MATRI_EQUI", "E1"}, {"MARCA_EQUI", toyota_}, {"S_MARCA_EQUI", "TOYOTA"},
                                {"MODELO_EQUI", fbe_}, {"S_MODELO_EQUI", "8FBE"}, {"TIPO_EQUI", grupo_},
                                {"S_TIPO_EQUI", "GRUPO"}});
    // Gives the machine one interval, one next-due, one done and one pending row for each task, so
    // deleting a task can be checked table by table.
    for (int tarea : {engrase_, aceite_}) {
      Insertar("IntervalosEqui", {{"COD_EQUI", e1_}, {"TAREA", tarea}, {"MARCA", toyota_}, {"S_MARCA", "TOYOTA"},
                                  {"MODELO", fbe_}, {"S_MODELO", "8FBE"}, {"S_TIPO_EQUI", "GRUPO"}});
      Insertar("ProxManttoEqui", {{"COD_EQUIPO", e1_}, {"TAREA", tarea}});
      Insertar("TareasMttoEquiRealizadas", {{"COD_EQUIPO", e1_}, {"TAREA", tarea}});
      Insertar("QMttoPdteEqui", {{"COD_EQUIPO", e1_}, {"TAREA", tarea}});
    }
    // Intervals of models without a machine: 7FBMF shares the brand of the machine's model, HYW-20
    // belongs to the other brand. With the two above, the table starts with four rows.
    Insertar("IntervalosEqui", {{"TAREA", engrase_}, {"MARCA", toyota_}, {"MODELO", fbmf_}});
    Insertar("IntervalosEqui", {{"TAREA", engrase_}, {"MARCA", himoinsa_}, {"MODELO", hyw_}});
    // A copy row that names the type in S_EQUIPO, where the machine itself uses S_TIPO_EQUI.
    Insertar("QManttoEqui", {{"COD_EQUIPO", e1_}, {"S_MARCA_EQUI", "TOYOTA"}, {"S_MODELO_EQUI", "8FBE"},
                             {"S_EQUIPO", "GRUPO"}});
  }

  // The leading space lets the clause be joined directly to a statement that ends in a table name.
  static std::string Donde(const char* campo, int codigo) {
    return std::string(" Where ") + campo + " = " + std::to_string(codigo);
  }
  // Deletes the row `codigo` of the catalogue through its list; whether the
  // editor closed.
  bool EliminarFila(TCatalogoVehi c, int codigo) {
    // Says yes to every dialog, an error message included, so a refused deletion shows only in the
    // returned value.
    TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return kSi; });
    engine::TEngineTable& marcas = Tabla("MarcasEqui");
    // For the brands the list gets the same object as table and as brands table; a second one
    // would have a cursor of its own.
    engine::TEngineTable& t = c == TCatalogoVehi::MarcasEqui ? marcas : Tabla(CatalogoVehi(c).tabla);
    EXPECT_TRUE(t.Locate("CODIGO", codigo));
    TListaCatalogoVehi lista(ctx(), c, t, &marcas);
    bool cerrado = false;
    // Aceptar returns false when the deletion fails, which leaves cerrado false.
    lista.Eliminar([&](TEditorCatalogo& e) { cerrado = e.Aceptar(); });
    return cerrado;
  }

  int toyota_ = 0, himoinsa_ = 0, fbe_ = 0, fbmf_ = 0, hyw_ = 0, grupo_ = 0, engrase_ = 0, aceite_ = 0, e1_ = 0;
};

// Each renamed value reaches the machine and every copy of its kind; a
// type's copies too (no shared kind of its own).
TEST_F(CatalogosEquiVehiTest, RenombrarLlegaAEquiposYASusCopias) {
  // One rename: the catalogue, the row to rename, the text as typed and the places where its copy
  // must appear.
  struct TCasoRenombrarEqui {
    TCatalogoVehi catalogo;
    int codigo;
    const char* nuevo;
    std::vector<std::pair<const char*, const char*>> copias;  // table, field: every row holds the new text
  };
  // The cases run in order on the same database, so later ones see the earlier names already
  // changed; the interval checks after the loop rely on all of them.
  const TCasoRenombrarEqui casos[] = {
      {TCatalogoVehi::MarcasEqui, toyota_, "toyota mh",
       {{"Equipos1", "S_MARCA_EQUI"}, {"QManttoEqui", "S_MARCA_EQUI"}}},
      {TCatalogoVehi::ModelosEqui, fbe_, "8fbe-15",
       {{"Equipos1", "S_MODELO_EQUI"}, {"QManttoEqui", "S_MODELO_EQUI"}}},
      {TCatalogoVehi::TiposEqui, grupo_, "grupo electrógeno",
       {{"Equipos1", "S_TIPO_EQUI"}, {"QManttoEqui", "S_EQUIPO"}}},
  };
  engine::TEngineTable& marcas = Tabla("MarcasEqui");
  // The model renamed below belongs to TOYOTA, so the brands table stands on that row before its
  // list is opened.
  ASSERT_TRUE(marcas.Locate("CODIGO", toyota_));
  for (const TCasoRenombrarEqui& caso : casos) {
    const catalogos::TDefinicionCatalogo& d = CatalogoVehi(caso.catalogo);
    SCOPED_TRACE(d.tabla);
    engine::TEngineTable& t = caso.catalogo == TCatalogoVehi::MarcasEqui ? marcas : Tabla(d.tabla);
    ASSERT_TRUE(t.Locate("CODIGO", caso.codigo));
    TListaCatalogoVehi lista(ctx(), caso.catalogo, t, &marcas);
    lista.Editar([&](TEditorCatalogo& e) {
      ASSERT_TRUE(e.FijarTexto(d.campo_nombre, QString::fromUtf8(caso.nuevo)));
      EXPECT_TRUE(e.Aceptar());
    });
    // Names are stored in capitals, so "toyota mh" is expected as "TOYOTA MH". QString is used for
    // this because it also raises accented letters, as in "electrógeno".
    const std::string esperado = QString::fromUtf8(caso.nuevo).toUpper().toStdString();
    EXPECT_EQ(Textos(d.tabla, d.campo_nombre, Donde("Codigo", caso.codigo)), std::vector<std::string>{esperado});
    // These tables hold a single row each, so one text is the whole expected result.
    for (const auto& [tabla, campo] : caso.copias)
      EXPECT_EQ(Textos(tabla, campo), std::vector<std::string>{esperado}) << tabla << "." << campo;
  }
  // Intervals are read by machine, because the control rows were inserted without brand or type
  // texts. Two rows come back, one for each task.
  EXPECT_EQ(Textos("IntervalosEqui", "S_MARCA", Donde("Cod_Equi", e1_)),
            (std::vector<std::string>{"TOYOTA MH", "TOYOTA MH"}));
  EXPECT_EQ(Textos("IntervalosEqui", "S_TIPO_EQUI", Donde("Cod_Equi", e1_)),
            (std::vector<std::string>{"GRUPO ELECTRÓGENO", "GRUPO ELECTRÓGENO"}));
  // The model kept its brand through the rename.
  EXPECT_EQ(Num("ModelosEqui", fbe_, "CODMARCA"), toyota_);
}

TEST_F(CatalogosEquiVehiTest, BorrarUnModeloBorraTodosSusIntervalosYLaMarcaSusModelosConLosSuyos) {
  // The two intervals are those of the machine, one for greasing and one for oil; both must go
  // with the model.
  ASSERT_EQ(Contar("IntervalosEqui", Donde("Modelo", fbe_)), 2);
  EXPECT_TRUE(EliminarFila(TCatalogoVehi::ModelosEqui, fbe_));
  EXPECT_EQ(Contar("IntervalosEqui", Donde("Modelo", fbe_)), 0);
  EXPECT_EQ(Contar("ModelosEqui"), 2);
  // Four intervals less the model's two: the ones of 7FBMF and HYW-20 remain.
  EXPECT_EQ(Contar("IntervalosEqui"), 2);

  // TOYOTA still has the model 7FBMF with its interval, so this deletion has to go down two
  // levels, from brand to model to interval.
  EXPECT_TRUE(EliminarFila(TCatalogoVehi::MarcasEqui, toyota_));
  EXPECT_EQ(Contar("MarcasEqui"), 1);
  EXPECT_EQ(Contar("ModelosEqui", Donde("CodMarca", toyota_)), 0);
  EXPECT_EQ(Contar("IntervalosEqui", Donde("Modelo", fbmf_)), 0);
  // The other brand keeps its model and interval; the machine its codes.
  EXPECT_EQ(Contar("IntervalosEqui", Donde("Modelo", hyw_)), 1);
  EXPECT_EQ(Num("Equipos1", e1_, "MARCA_EQUI"), toyota_);
}

// A row another workstation holds stops the deletion: nothing is deleted.
TEST_F(CatalogosEquiVehiTest, UnBorradoQueOtroPuestoImpideNoBorraNada) {
  // One deletion to block: the catalogue row to delete, and the table, field and value that locate
  // the dependent row the other workstation holds.
  struct TCasoRetenido {
    TCatalogoVehi catalogo;
    int codigo;
    const char* tabla_retenida;
    const char* campo;
    int valor;
  };
  // The held rows are not the first that a deletion could meet: the model's second interval, the
  // interval of the brand's second model, and a pending row of the task. Rows deleted before the
  // held one must therefore come back.
  const TCasoRetenido casos[] = {
      {TCatalogoVehi::ModelosEqui, fbe_, "IntervalosEqui", "TAREA",
       aceite_},
      {TCatalogoVehi::MarcasEqui, toyota_, "IntervalosEqui", "MODELO",
       fbmf_},
      {TCatalogoVehi::TareasEqui, engrase_, "QMttoPdteEqui", "TAREA",
       engrase_},
  };
  // Every table that one of these deletions may touch, the catalogues included, so a partial
  // deletion shows up whichever table it began with.
  const std::vector<std::string> tablas = {"MarcasEqui",     "ModelosEqui",              "TareasManttoEqui",
                                           "IntervalosEqui", "ProxManttoEqui",           "TareasMttoEquiRealizadas",
                                           "QMttoPdteEqui"};
  std::vector<int> antes;
  // Counted once for all cases: since no deletion may succeed, the same figures hold after each.
  for (const std::string& t : tablas) antes.push_back(Contar(t));
  for (const TCasoRetenido& caso : casos) {
    SCOPED_TRACE(CatalogoVehi(caso.catalogo).tabla);
    calc::TTabla ajena(ctx2(), calc::TBase::Principal, caso.tabla_retenida);
    ASSERT_TRUE(ajena->Locate(caso.campo, caso.valor));
    // Leaves the row in edit state from the second workstation's context, which is what blocks the
    // deletion.
    ajena->Edit();
    EXPECT_FALSE(EliminarFila(caso.catalogo, caso.codigo));
    // Frees the row before the next case, which must fail because of its own held row and not this
    // one.
    ajena->Cancel();
    for (std::size_t i = 0; i < tablas.size(); ++i) EXPECT_EQ(Contar(tablas[i]), antes[i]) << tablas[i];
  }
}

TEST_F(CatalogosEquiVehiTest, BorrarUnaTareaBorraSusIntervalosVencimientosRealizadasYPendientes) {
  // Three intervals go here, not one: greasing is also the task of the 7FBMF and HYW-20 rows.
  EXPECT_TRUE(EliminarFila(TCatalogoVehi::TareasEqui, engrase_));
  EXPECT_EQ(Contar("TareasManttoEqui"), 1);
  for (const char* tabla : {"IntervalosEqui", "ProxManttoEqui", "TareasMttoEquiRealizadas", "QMttoPdteEqui"}) {
    EXPECT_EQ(Contar(tabla, Donde("Tarea", engrase_)), 0) << tabla;
    // The other task keeps its one row in each table, so the deletion goes by task and not by
    // machine.
    EXPECT_EQ(Contar(tabla, Donde("Tarea", aceite_)), 1) << tabla;
  }
}

TEST_F(CatalogosEquiVehiTest, LaPantallaDeModelosSigueALaMarcaDeEquipos) {
  engine::TEngineTable& marcas = Tabla("MarcasEqui");
  engine::TEngineTable& modelos = Tabla("ModelosEqui");
  // Any value other than the screen's own would do; it only has to be recognised again once the
  // screen is gone.
  estado().PantallaActual = 25;
  {
    // The inner block sets the lifetime: construction takes over the page code, and leaving the
    // block gives it back and removes the filter from the models.
    TPantallaModelos pantalla(ctx(), marcas, modelos, TCatalogoVehi::MarcasEqui);
    EXPECT_EQ(estado().PantallaActual, kPantallaModelos);
    EXPECT_EQ(pantalla.ListaModelos().Definicion().titulo_lista, "Modelos de Equipos");
    ASSERT_TRUE(marcas.Locate("CODIGO", toyota_));
    // NumModelos counts the models of the current brand and not the table: TOYOTA has 2 of the 3,
    // and HIMOINSA, after the move below, has 1.
    EXPECT_EQ(pantalla.NumMarcas(), "2");
    EXPECT_EQ(pantalla.NumModelos(), "2");
    ASSERT_TRUE(marcas.Locate("CODIGO", himoinsa_));
    EXPECT_EQ(pantalla.NumModelos(), "1");
    // A new model belongs to the brand shown (the table has no brand text).
    pantalla.AnadirModelo([](TEditorCatalogo& e) {
      EXPECT_EQ(e.Titulo(), "Añadir Modelo");
      e.FijarTexto("MODELO", "hyw-30");
      EXPECT_TRUE(e.Aceptar());
    });
    EXPECT_EQ(pantalla.NumModelos(), "2");
    // The brand code comes from the brand the screen stands on, as the editor was given nothing
    // but the name.
    EXPECT_EQ(Contar("ModelosEqui", " Where Modelo = 'HYW-30' and CodMarca = " + std::to_string(himoinsa_)), 1);
  }
  EXPECT_EQ(estado().PantallaActual, 25);
  // The models table outlives the screen, so a filter left on it would hide rows from its next
  // user.
  EXPECT_FALSE(modelos.Filtered());
}

TEST_F(CatalogosEquiVehiTest, CadaListaDeEquiposTieneSusTextosYElModoAuxiliar) {
  // The texts expected of one list: its title, the add editor's title, and the title and text of
  // the message shown when there is nothing to edit.
  struct TCasoListaEqui {
    TCatalogoVehi catalogo;
    const char* titulo;
    const char* anadir;
    const char* error_editar;
    const char* vacia;
  };
  const TCasoListaEqui casos[] = {
      {TCatalogoVehi::MarcasEqui, "Marcas", "Añadir Marca", "Error al editar Marca.",
       "La base de datos de Marcas está vacía."},
      {TCatalogoVehi::ModelosEqui, "Modelos de Equipos", "Añadir Modelo", "Error al editar Modelo.",
       "La base de datos de Modelos está vacía."},
      {TCatalogoVehi::TiposEqui, "Tipos de Equipos", "Añadir Tipos de Equipos", "Error al editar Tipos de Equipos.",
       "La base de datos de Tipos de Equipos está vacía."},
      {TCatalogoVehi::LocaEqui, "Localización de Equipos", "Añadir Localización de Equipo",
       "Error al editar Localización de Equipo.", "La base de datos de Localizaciones de Equipos está vacía."},
      {TCatalogoVehi::TareasEqui, "Tareas de Mantto. de Equipos", "Añadir Tarea de Mantenimiento",
       "Error al editar Tarea de Mantenimiento de Equipos.",
       "La base de datos de Tareas de Mantenimiento de Equipos está vacía."},
  };
  // Ties the table of cases to the list of catalogues: a catalogue added there without a case here
  // stops the test.
  ASSERT_EQ(CatalogosEqui().size(), std::size(casos));
  engine::TEngineTable& marcas = Tabla("MarcasEqui");
  marcas.First();
  for (const TCasoListaEqui& c : casos) {
    const catalogos::TDefinicionCatalogo& d = CatalogoVehi(c.catalogo);
    SCOPED_TRACE(d.tabla);
    EXPECT_EQ(d.titulo_lista, QString::fromUtf8(c.titulo));
    engine::TEngineTable& t = c.catalogo == TCatalogoVehi::MarcasEqui ? marcas : Tabla(d.tabla);
    TListaCatalogoVehi lista(ctx(), c.catalogo, t, &marcas);
    // Locations are the one catalogue SetUp leaves empty, so the empty-table message can be
    // provoked here. It has to happen before the addition further down puts a row in.
    if (c.catalogo == TCatalogoVehi::LocaEqui) {
      TRespuestasSimuladas respuestas;
      lista.Editar([](TEditorCatalogo&) { ADD_FAILURE() << "an empty table opens no editor"; });
      ASSERT_EQ(respuestas.Mostrados().size(), 1u);
      EXPECT_EQ(respuestas.Mostrados()[0].titulo, QString::fromUtf8(c.error_editar));
      EXPECT_EQ(respuestas.Mostrados()[0].texto, QString::fromUtf8(c.vacia));
    }
    EXPECT_EQ(d.error_editar, QString::fromUtf8(c.error_editar));
    EXPECT_EQ(d.texto_vacia, QString::fromUtf8(c.vacia));
    // As the machine editor's picker: adding only.
    estado().ModoTablaAuxiliar = true;
    const catalogos::TAccionesLista a = lista.Acciones();
    EXPECT_TRUE(a.anadir);
    EXPECT_FALSE(a.editar);
    EXPECT_FALSE(a.eliminar);
    lista.Anadir([&](TEditorCatalogo& e) {
      EXPECT_EQ(e.Titulo(), QString::fromUtf8(c.anadir));
      e.FijarTexto(d.campo_nombre, "nuevo");
      EXPECT_TRUE(e.Aceptar());
    });
    // Switched off again so that the next case starts its list in normal mode.
    estado().ModoTablaAuxiliar = false;
    // "nuevo" is stored in capitals, and exactly one row must have been added.
    EXPECT_EQ(Contar(d.tabla, " Where " + d.campo_nombre + " = 'NUEVO'"), 1);
  }
}

// Escape in an add editor: closes at once while nothing is typed; with a
// text typed it asks, No keeps the editor, Sí closes adding nothing.
TEST_F(CatalogosEquiVehiTest, EscapeAlAnadirSoloPreguntaConTextoEscrito) {
  engine::TEngineTable& marcas = Tabla("MarcasEqui");
  marcas.First();
  for (const TCatalogoVehi c : CatalogosEqui()) {
    const catalogos::TDefinicionCatalogo& d = CatalogoVehi(c);
    SCOPED_TRACE(d.tabla);
    engine::TEngineTable& t = c == TCatalogoVehi::MarcasEqui ? marcas : Tabla(d.tabla);
    // Taken before any editor opens, to show at the end that neither Escape added a row.
    const int filas = Contar(d.tabla);
    TListaCatalogoVehi lista(ctx(), c, t, &marcas);
    TRespuestasSimuladas respuestas;
    // Queues no answer, because with nothing typed there must be no question.
    lista.Anadir([](TEditorCatalogo& e) { EXPECT_TRUE(e.Escape()); });
    EXPECT_TRUE(respuestas.Mostrados().empty());
    respuestas.EnCola({1, 0});  // No, then Sí
    // One editor takes both answers: after the No it is still open with its text, and the second
    // Escape asks again.
    lista.Anadir([&](TEditorCatalogo& e) {
      e.FijarTexto(d.campo_nombre, "escrito");
      EXPECT_FALSE(e.Escape());
      EXPECT_TRUE(e.Escape());
    });
    // Two questions, both from the second editor.
    ASSERT_EQ(respuestas.Mostrados().size(), 2u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, catalogos::kPreguntaCerrar);
    EXPECT_EQ(Contar(d.tabla), filas);
  }
}

}  // namespace
}  // namespace vehicles::testing
