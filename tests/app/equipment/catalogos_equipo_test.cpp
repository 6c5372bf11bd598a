// The equipment catalogues: a rename reaches the stored copies, deleting a
// model takes its intervals and a brand its models with theirs.
#include "app/equipment/catalogos_equipo.h"
#include "common/mensajes.h"
#include "tests/app/equipment/equipos_fixture.h"

namespace equipos::testing {
namespace {

// Follows the brand, model and type names copied into other tables, and the rows that depend on
// them. SetUp builds a brand with two models, a machine of that brand, and interval and pending
// rows that carry the codes or the name. GuardarCatalogoEqui serves both to create and to rename:
// code 0 adds a row and returns its new code, while an existing code renames it and returns the
// same one.
class CatalogosEquipoTest : public EquiposTest {
 protected:
  void SetUp() override {
    EquiposTest::SetUp();
    toyota_ = GuardarCatalogoEqui(ctx(), TCatalogoEqui::Marcas, 0, "TOYOTA");
    modelo_ = GuardarCatalogoEqui(ctx(), TCatalogoEqui::Modelos, 0, "8FBE", toyota_);
    otro_ = GuardarCatalogoEqui(ctx(), TCatalogoEqui::Modelos, 0, "7FBMF", toyota_);
    maquina_ = Maquina("E1", "0", 0, toyota_, "TOYOTA", modelo_, "8FBE");
    // Two intervals for modelo_ and, below, one for otro_, so the deletions can be told apart by
    // their counts.
    for (int tarea : {1, 2})
      Insertar("IntervalosEqui", {{"COD_EQUI", engine::TValue(maquina_)}, {"TAREA", engine::TValue(tarea)},
                                  {"MODELO", engine::TValue(modelo_)}, {"S_MARCA", engine::TValue(std::string("TOYOTA"))}});
    Insertar("IntervalosEqui", {{"COD_EQUI", engine::TValue(maquina_)}, {"MODELO", engine::TValue(otro_)}});
    Insertar("QManttoEqui", {{"COD_EQUIPO", engine::TValue(maquina_)}, {"S_MARCA_EQUI", engine::TValue(std::string("TOYOTA"))}});
  }
  int toyota_ = 0, modelo_ = 0, otro_ = 0, maquina_ = 0;
};

TEST_F(CatalogosEquipoTest, RenombrarLaMarcaLlegaAEquiposIntervalosYPendientes) {
  EXPECT_EQ(GuardarCatalogoEqui(ctx(), TCatalogoEqui::Marcas, toyota_, "TOYOTA MH"), toyota_);
  EXPECT_EQ(Textos("Equipos1", "S_MARCA_EQUI"), std::vector<std::string>{"TOYOTA MH"});
  // The filter leaves a single row: the interval of otro_ was inserted without TAREA or S_MARCA.
  EXPECT_EQ(Textos("IntervalosEqui", "S_MARCA", " Where Tarea = 1"), std::vector<std::string>{"TOYOTA MH"});
  EXPECT_EQ(Textos("QManttoEqui", "S_MARCA_EQUI"), std::vector<std::string>{"TOYOTA MH"});
  const int tipo = GuardarCatalogoEqui(ctx(), TCatalogoEqui::Tipos, 0, "GRUPO");
  // Only the stored type name is set here, which is the copy the rename must reach.
  Cambiar("Equipos1", maquina_, {{"S_TIPO_EQUI", engine::TValue(std::string("GRUPO"))}});
  GuardarCatalogoEqui(ctx(), TCatalogoEqui::Tipos, tipo, "GRUPO ELECTRÓGENO");
  EXPECT_EQ(Textos("Equipos1", "S_TIPO_EQUI"), std::vector<std::string>{"GRUPO ELECTRÓGENO"});

  common::TRespuestasSimuladas respuestas;
  // A name of blanks is refused: the result is 0, one message is shown and the stored brand keeps
  // its name.
  EXPECT_EQ(GuardarCatalogoEqui(ctx(), TCatalogoEqui::Marcas, toyota_, "  "), 0);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(FilasCatalogoEqui(ctx(), TCatalogoEqui::Marcas).front().Nombre, QStringLiteral("TOYOTA MH"));
}

TEST_F(CatalogosEquipoTest, BorrarUnModeloBorraSusIntervalosYLaMarcaSusModelos) {
  EXPECT_EQ(FilasCatalogoEqui(ctx(), TCatalogoEqui::Modelos, toyota_).size(), 2u);
  // The result, 2, matches the intervals of tasks 1 and 2; the one of otro_ stays.
  EXPECT_EQ(BorrarCatalogoEqui(ctx(), TCatalogoEqui::Modelos, modelo_), 2);
  EXPECT_EQ(Contar("IntervalosEqui"), 1);
  // One model with one interval is left under the brand, and both go with it.
  EXPECT_EQ(BorrarCatalogoEqui(ctx(), TCatalogoEqui::Marcas, toyota_), 1);
  EXPECT_EQ(Contar("IntervalosEqui"), 0);
  EXPECT_EQ(Contar("ModelosEqui"), 0);
  EXPECT_EQ(Contar("MarcasEqui"), 0);
}

}  // namespace
}  // namespace equipos::testing
