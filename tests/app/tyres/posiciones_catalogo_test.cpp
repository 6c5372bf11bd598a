// The wheel positions catalogue: order numbers, the vehicle's wheels,
// renames that leave stored jobs alone, rights.
#include <gtest/gtest.h>

#include "app/tyres/posiciones_catalogo.h"
#include "tests/app/tyres/ruedas_fixture.h"

namespace ruedas::testing {
namespace {

// Exercises adding, renaming and deleting wheel positions against the two that the fixture stores.
// AnadirPosicion answers with a result code and weighs the next order number against the vehicle's
// wheel count, so the first test walks from no wheels recorded, through a full vehicle, to one
// position too many. The second shows that a job holds its own copy of the position name, and that
// add, rename and delete all need rights.
class PosicionesCatalogoTest : public RuedasTest {};

TEST_F(PosicionesCatalogoTest, NewPositionsFollowTheHighestAndFitTheWheels) {
  common::TRespuestasSimuladas respuestas;
  EXPECT_EQ(SiguienteNumOrden(ctx()), 3);
  // No wheels recorded: the dialog closes without adding.
  EXPECT_EQ(AnadirPosicion(ctx(), v_, "tras. izq."), TResultadoPosicion::SinRuedas);
  EXPECT_EQ(respuestas.Mostrados().back().texto, "Debe implementar el número de ruedas del Vehículo");
  Cambiar("Matriculas", v_, {{"NUM_RUEDAS", 6}});
  int codigo = 0;
  for (int orden = 3; orden <= 6; ++orden) {
    ASSERT_EQ(AnadirPosicion(ctx(), v_, "pos " + QString::number(orden), &codigo), TResultadoPosicion::Anadida);
    EXPECT_EQ(Num("LocaNeu", codigo, "NUM_ORDEN"), orden);
  }
  EXPECT_EQ(Texto("LocaNeu", codigo, "LOCALIZACION"), "POS 6");
  // Position 7 on a vehicle of 6 wheels.
  EXPECT_EQ(AnadirPosicion(ctx(), v_, "pos 7"), TResultadoPosicion::Excede);
  EXPECT_EQ(respuestas.Mostrados().back().texto,
            "El número de ruedas del Vehículo es menor que el número de Localizaciones");
  EXPECT_EQ(Contar("LocaNeu"), 6);
  // A gap left by a deletion is not reused: highest + 1.
  respuestas.EnCola({0});
  // The queued 0 answers the question asked. codigo is position 6, so with consecutive codes
  // codigo - 1 is position 5; orders 1 to 4 and 6 remain and the next is still 7.
  ASSERT_TRUE(EliminarPosicion(ctx(), codigo - 1));
  EXPECT_EQ(SiguienteNumOrden(ctx()), 7);
}

TEST_F(PosicionesCatalogoTest, RenameKeepsStoredNamesAndRightsAreAsked) {
  common::TRespuestasSimuladas respuestas;
  const int a = Trabajo(v_, QDate(2024, 5, 10), 40000, {1}, "");
  const std::vector<int> pos = mantto::CodigosDe(ctx(), "LocaNeu", "Where Num_Orden = 1");
  ASSERT_EQ(pos.size(), 1u);
  ASSERT_TRUE(RenombrarPosicion(ctx(), pos[0], "delantera izquierda"));
  EXPECT_EQ(Texto("LocaNeu", pos[0], "LOCALIZACION"), "DELANTERA IZQUIERDA");
  EXPECT_EQ(Num("LocaNeu", pos[0], "NUM_ORDEN"), 1);
  EXPECT_EQ(Texto("Ruedas", a, "S_LOCALIZACION_1"), "DEL. IZQ.");
  estado().Derechos = {false, false, false};
  // Six wheels leave room for a third position, so the refusal below can come only from the
  // missing rights.
  Cambiar("Matriculas", v_, {{"NUM_RUEDAS", 6}});
  EXPECT_EQ(AnadirPosicion(ctx(), v_, "x"), TResultadoPosicion::SinDerecho);
  EXPECT_FALSE(RenombrarPosicion(ctx(), pos[0], "x"));
  EXPECT_FALSE(EliminarPosicion(ctx(), pos[0]));
  EXPECT_EQ(Contar("LocaNeu"), 2);
  EXPECT_NE(respuestas.Mostrados().back().texto.indexOf("No tiene suficientes derechos"), -1);
}

}  // namespace
}  // namespace ruedas::testing
