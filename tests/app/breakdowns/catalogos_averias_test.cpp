// The breakdown groups and services catalogues: their renames reach the
// live breakdown tables named for each kind (groups: vehicle and equipment
// breakdowns and the group rows; services: live and archived vehicle
// breakdowns), the texts of an empty table and a new row.
#include <gtest/gtest.h>

#include "app/calc/calc_context.h"
#include "app/catalogues/catalogos.h"
#include "app/catalogues/editor_catalogo.h"
#include "app/catalogues/lista_catalogo.h"

#include "tests/app/breakdowns/averias_fixture.h"

namespace averias::testing {
namespace {

using catalogos::Catalogo;
using catalogos::TCatalogo;
using catalogos::TEditorCatalogo;
using catalogos::TListaCatalogo;

// Runs the catalogue list and its editor over tables filled by hand, then reads the stored texts
// back. A rename goes from a located row, through the list's edit callback, to the editor's
// Accept, and the breakdown tables are then checked one by one, including those that must keep the
// old text. The empty-table case runs the same list with nothing to edit, then adds a first row.
// Simulated answers record the messages shown, so they must exist before the call that may show
// one.
class CatalogosAveriasTest : public AveriasTest {
 protected:
  void Renombrar(TCatalogo catalogo, int codigo, const QString& nuevo) {
    // The list edits the row the table stands on, so Locate has to come before Editar. A failed
    // ASSERT here leaves only this helper, and the calling test goes on to its own checks.
    const catalogos::TDefinicionCatalogo& def = Catalogo(catalogo);
    calc::TTabla t(ctx(), calc::TBase::Principal, def.tabla);
    ASSERT_TRUE(t->Locate("CODIGO", codigo));
    TListaCatalogo lista(ctx(), def, t.t());
    lista.Editar([&](TEditorCatalogo& e) {
      e.FijarTexto(def.campo_nombre, nuevo);
      EXPECT_TRUE(e.Aceptar());
    });
  }
  std::vector<std::string> Texto(const std::string& tabla, const std::string& campo) { return Textos(tabla, campo); }
};

TEST_F(CatalogosAveriasTest, RenamesReachTheTablesOfTheirKind) {
  common::TRespuestasSimuladas respuestas;
  Insertar("Averias", {{"MATRICULA", v_}, {"GRUPO_AVERIAS", motor_}, {"S_GRUPO_AVERIAS", "MOTOR"}, {"S_SERVICIO", "GRUA"}});
  // This row has no group code, only the copied text, and the rename still has to reach it.
  Insertar("AveriasEqui", {{"S_GRUPO_AVERIAS", "MOTOR"}, {"S_SERVICIO", "GRUA"}});
  Insertar("GrupoAveriaRealizada", {{"MATRICULA", v_}, {"GRUPO_AVERIA", motor_}, {"S_GRUPO_AVERIA", "MOTOR"}});
  // The archived rows hold the same texts as the live ones, so the table alone decides which of
  // them change.
  Insertar("HistoAverias", {{"MATRICULA", v_}, {"S_GRUPO_AVERIAS", "MOTOR"}, {"S_SERVICIO", "GRUA"}});
  Insertar("HistoGrupAverReali", {{"MATRICULA", v_}, {"S_GRUPO_AVERIA", "MOTOR"}});
  const int grua = Insertar("Servicios", {{"SERVICIO", "GRUA"}});

  Renombrar(TCatalogo::GrupoAverias, motor_, "motor diesel");
  // The name is typed in lower case and stored in capitals. FRENOS, the other group, must stay as
  // it was.
  EXPECT_EQ(Texto("GrupoAverias", "GRUPO"), (std::vector<std::string>{"MOTOR DIESEL", "FRENOS"}));
  EXPECT_EQ(Texto("Averias", "S_GRUPO_AVERIAS"), std::vector<std::string>{"MOTOR DIESEL"});
  EXPECT_EQ(Texto("AveriasEqui", "S_GRUPO_AVERIAS"), std::vector<std::string>{"MOTOR DIESEL"});
  EXPECT_EQ(Texto("GrupoAveriaRealizada", "S_GRUPO_AVERIA"), std::vector<std::string>{"MOTOR DIESEL"});
  EXPECT_EQ(Texto("HistoAverias", "S_GRUPO_AVERIAS"), std::vector<std::string>{"MOTOR"});
  EXPECT_EQ(Texto("HistoGrupAverReali", "S_GRUPO_AVERIA"), std::vector<std::string>{"MOTOR"});

  Renombrar(TCatalogo::Servicios, grua, "grua pluma");
  EXPECT_EQ(Texto("Averias", "S_SERVICIO"), std::vector<std::string>{"GRUA PLUMA"});
  EXPECT_EQ(Texto("HistoAverias", "S_SERVICIO"), std::vector<std::string>{"GRUA PLUMA"});
  // The equipment row holds the same GRUA text, but a service rename stops short of this table,
  // unlike a group rename.
  EXPECT_EQ(Texto("AveriasEqui", "S_SERVICIO"), std::vector<std::string>{"GRUA"});
  EXPECT_TRUE(respuestas.Mostrados().empty());
}

TEST_F(CatalogosAveriasTest, NewRowsEmptyTablesAndCaptions) {
  struct TCaso {
    TCatalogo catalogo;
    const char* anadir;
    const char* vacia_editar;
    const char* vacia_texto;
  };
  const TCaso casos[] = {
      {TCatalogo::GrupoAverias, "Añadir Grupo de Averías", "Error al editar Grupo de Averías.",
       "La base de datos de Grupo de Averías está vacía."},
      {TCatalogo::Servicios, "Añadir Servicio", "Error al editar Servicio.", "La base de datos de Servicios está vacía."},
  };
  for (const TCaso& caso : casos) {
    const catalogos::TDefinicionCatalogo& def = Catalogo(caso.catalogo);
    // The table is emptied before it is opened, so the list starts with no current row.
    calc::TConsulta(ctx(), calc::TBase::Principal, {"Delete from " + def.tabla}).Ejecutar();
    calc::TTabla t(ctx(), calc::TBase::Principal, def.tabla);
    TListaCatalogo lista(ctx(), def, t.t());
    common::TRespuestasSimuladas respuestas;
    // With no row to edit, Editar must show one message and leave the callback uncalled;
    // ADD_FAILURE catches the opposite.
    lista.Editar([](TEditorCatalogo&) { ADD_FAILURE() << "no editor on an empty table"; });
    ASSERT_EQ(respuestas.Mostrados().size(), 1u) << def.tabla;
    EXPECT_EQ(respuestas.Mostrados()[0].titulo, caso.vacia_editar);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, caso.vacia_texto);
    lista.Anadir([&](TEditorCatalogo& e) {
      EXPECT_EQ(e.Titulo(), caso.anadir);
      // A new row has no name yet, so Accept is disabled until one is typed.
      EXPECT_FALSE(e.AceptarHabilitado());
      e.FijarTexto(def.campo_nombre, "nuevo");
      EXPECT_TRUE(e.Aceptar());
    });
    ASSERT_EQ(Textos(def.tabla, def.campo_nombre), std::vector<std::string>{"NUEVO"}) << def.tabla;
  }
}

}  // namespace
}  // namespace averias::testing
