// The move to history: item and article codes that overlap, the person
// copied once, notices dropped, a line added meanwhile by another
// workstation left live, and Accept with no box checked.
#include <gmock/gmock.h>

#include "app/calc/caducidad_controles.h"
#include "app/ppe/pasa_histo_epi.h"
#include "tests/app/ppe/epi_fixture.h"

namespace ppe::testing {
namespace {

class PasaHistoEpiTest : public EpiTest {
 protected:
  // Each table numbers its own rows, so rows are inserted until the code reaches 3, however many
  // the base fixture has already put in. The tests that depend on the overlap assert that both
  // codes are exactly 3.
  void SetUp() override {
    EpiTest::SetUp();
    // A catalogue item and a warehouse article that both have code 3.
    do item3_ = Insertar("EquiposEpi", {{"EQUIPO", "CASCO"}, {"VIDA", 1}, {"TIEMPO", "M"}});
    while (item3_ < 3);
    do art3_ = Articulo("CASCO ALMACEN", 10);
    while (art3_ < 3);
  }
  int item3_ = 0, art3_ = 0;
};

TEST_F(PasaHistoEpiTest, ItemCriterionMovesOnlyCatalogueLinesAndLeavesLinesAddedMeanwhile) {
  ASSERT_EQ(item3_, 3);
  ASSERT_EQ(art3_, 3);
  const int catalogo = AnadirLinea(ctx(), juan_, false, item3_, 1);
  const int almacen = AnadirLinea(ctx(), juan_, true, art3_, 1);
  const int otra = AnadirLinea(ctx(), ana_, false, item3_, 1);
  ASSERT_GT(catalogo, 0);
  ASSERT_GT(almacen, 0);
  ASSERT_GT(otra, 0);
  // Life of one month from today: every line has its notice.
  ASSERT_EQ(Contar("CaducaEpi"), 3);

  TPasaHistoEpi pasa(ctx());
  common::TRespuestasSimuladas respuestas;
  // Without a person or an item selected Aceptar returns -1 and shows nothing, not even the
  // question.
  EXPECT_EQ(pasa.Aceptar(3), -1);  // no box checked
  EXPECT_TRUE(respuestas.Mostrados().empty());
  pasa.ElegirPersona(juan_);
  pasa.ElegirEquipo(item3_);
  int nueva = 0;
  // Plays the other workstation, through the second session ctx2(), after the move has started.
  // The new line has the same person, item and source as the one being moved, so nothing but its
  // late arrival can keep it live. The check on nueva makes the insertion happen once, even if the
  // hook is called again.
  pasa.AntesDeMover = [&](int) {
    if (nueva == 0) {
      calc::TTabla t(ctx2(), calc::TBase::Principal, "DatosEpi");
      t->Append();
      t.Campo("PERSONAL").SetAsInteger(juan_);
      t.Campo("COD_EQUIPO").SetAsInteger(item3_);
      t.Campo("DESCONT_ALMA").SetAsBoolean(false);
      t->Post();
      nueva = calc::Entero(t.Campo("CODIGO"));
    }
  };
  respuestas.EnCola({0});
  // Of the three lines just one fits: the second has code 3 but comes from the warehouse, and the
  // third belongs to Ana.
  EXPECT_EQ(pasa.Aceptar(3), 1);
  EXPECT_EQ(Contar("HistoDatosEpi"), 1);
  EXPECT_EQ(Contar("HistoDatosEpi", "Where Descont_Alma = True"), 0);
  EXPECT_EQ(Contar("DatosEpi", "Where Codigo = " + std::to_string(catalogo)), 0);
  EXPECT_EQ(Contar("DatosEpi", "Where Codigo = " + std::to_string(almacen)), 1);
  EXPECT_EQ(Contar("DatosEpi", "Where Codigo = " + std::to_string(otra)), 1);
  ASSERT_GT(nueva, 0);
  EXPECT_EQ(Contar("DatosEpi", "Where Codigo = " + std::to_string(nueva)), 1);
  EXPECT_EQ(Contar("CaducaEpi", "Where Epi_Caducado = " + std::to_string(catalogo)), 0);
  // The moved line's notice goes with it, 3 - 1 = 2. The line from the other session was written
  // straight to the table and brought no notice.
  EXPECT_EQ(Contar("CaducaEpi"), 2);
  EXPECT_EQ(Contar("HistoConductores", "Where Cod_Conductor = " + std::to_string(juan_)), 1);
  EXPECT_EQ(Contar("HistoConductores"), 1);

  // Again with the article: the warehouse line goes, the person stays once.
  pasa.QuitarEquipos();
  pasa.ElegirArticulo(art3_);
  pasa.AntesDeMover = {};
  respuestas.EnCola({0});
  EXPECT_EQ(pasa.Aceptar(2), 1);
  EXPECT_EQ(Contar("DatosEpi", "Where Codigo = " + std::to_string(almacen)), 0);
  EXPECT_EQ(Contar("HistoConductores"), 1);
}

TEST_F(PasaHistoEpiTest, RefusalsAndTheQuestion) {
  AnadirLinea(ctx(), juan_, false, guantes_, 1);
  TPasaHistoEpi pasa(ctx());
  pasa.Criterios.todos_conductores = true;
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({1});  // No
  // Three refusals, all returning -1 and each showing one message: the question answered No, no
  // lines to move (0), and the missing right. Nothing may have been written by then.
  EXPECT_EQ(pasa.Aceptar(1), -1);
  EXPECT_EQ(pasa.Aceptar(0), -1);
  estado().Derechos = {false, false, true};
  EXPECT_EQ(pasa.Aceptar(1), -1);
  ASSERT_EQ(respuestas.Mostrados().size(), 3u);
  EXPECT_EQ(respuestas.Mostrados()[1].texto, "No hay datos para pasar al Histórico");
  EXPECT_EQ(Contar("DatosEpi"), 1);
  EXPECT_EQ(Contar("HistoConductores"), 0);
  // "Todos los Conductores": every person is written, also one with nothing.
  estado().Derechos = {true, false, false};
  respuestas.EnCola({0});
  EXPECT_EQ(pasa.Aceptar(1), 1);
  // Both people are written although Ana has no lines; just Juan's single line leaves the live
  // table.
  EXPECT_EQ(Contar("HistoConductores"), 2);
  EXPECT_EQ(Contar("DatosEpi"), 0);
}

TEST_F(PasaHistoEpiTest, AFailureWhileALineIsCopiedLeavesThatLineAndItsNotice) {
  const int primera = AnadirLinea(ctx(), juan_, false, item3_, 1);
  ASSERT_GT(AnadirLinea(ctx(), juan_, false, guantes_, 1), 0);
  // The gloves last 365 days and get no notice yet, so the one notice belongs to the line that is
  // going to fail.
  ASSERT_EQ(Contar("CaducaEpi"), 1);  // the one-month item
  TPasaHistoEpi pasa(ctx());
  pasa.ElegirPersona(juan_);
  // Runs once a line has been copied but before it is deleted, the point where a failure could
  // leave it in both tables.
  pasa.TrasCopiar = [&](int linea) {
    if (linea == primera) throw std::runtime_error("fallo inyectado");
  };
  EXPECT_THROW(pasa.Mover(), std::runtime_error);
  EXPECT_EQ(Contar("DatosEpi", "Where Codigo = " + std::to_string(primera)), 1);
  EXPECT_EQ(Contar("CaducaEpi"), 1);
  // The copy already made must be undone along with the rest, or a retry would put the line in the
  // history twice.
  EXPECT_EQ(Contar("HistoDatosEpi"), 0);
  pasa.TrasCopiar = {};
  // With the hook removed the same object can try again, and both lines are still there to be
  // moved.
  EXPECT_EQ(pasa.Mover(), 2);
  EXPECT_EQ(Contar("DatosEpi"), 0);
  EXPECT_EQ(Contar("HistoDatosEpi"), 2);
  EXPECT_EQ(Contar("CaducaEpi"), 0);
}

// Needs no database: the condition is built as plain text from the criteria.
TEST(CondicionLineasEpiTest, ItemAndArticleTestTheSourceAndDatesAreInclusive) {
  TCriteriosPasaHistoEpi c;
  // Item and article share code 3 on purpose: each must carry its own test of Descont_Alma, joined
  // with "or" inside brackets so that the person and the dates apply to both.
  c.equipo = 3;
  c.articulo = 3;
  c.entrega_desde = QDate(2024, 1, 1);
  c.caduca_hasta = QDate(2024, 12, 31);
  EXPECT_EQ(CondicionLineasEpi(c, true, 7),
            " Where ((Cod_Equipo = 3 and Descont_Alma = False) or (Cod_Equipo = 3 and Descont_Alma = True))"
            " and Personal = 7 and FechaEntrega >= '2024-01-01' and FechaCaduca <= '2024-12-31'");
  // With false the item and article part is left out, while the person and the dates stay.
  EXPECT_EQ(CondicionLineasEpi(c, false, 7),
            " Where Personal = 7 and FechaEntrega >= '2024-01-01' and FechaCaduca <= '2024-12-31'");
}

}  // namespace
}  // namespace ppe::testing
