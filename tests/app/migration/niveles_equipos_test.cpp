// The equipment levels: the mounted-on vehicle's state (130), a vehicle
// whose state is not a whole number logged and passed over.
#include <gtest/gtest.h>

#include <string>

#include "app/migration/escalera_datos.h"
#include "common/excepciones.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using engine::TValue;

// Runs level 130 once and checks that a mounted machine gets its vehicle's state text as a number,
// while a state that does not convert is logged and does not stop the ladder.
class NivelesEquiposTest : public testing::MigracionTest {};

TEST_F(NivelesEquiposTest, AMachineTakesItsVehiclesStateAndAStateThatIsNoNumberIsLoggedAndPassedOver) {
  const int en_uso = Insertar("Matriculas", {{"MATRICULA", TValue(std::string("1111-AAA"))},
                                             {"ESTADO_VEHI", TValue(std::string("1"))}});
  const int de_baja = Insertar("Matriculas", {{"MATRICULA", TValue(std::string("2222-BBB"))},
                                              {"ESTADO_VEHI", TValue(std::string("B"))}});
  const int montado = Insertar("Equipos1", {{"MATRI_VEHI", TValue(std::int64_t{en_uso})}});
  // The vehicle's state is B, which gives no number; the stored 3 shows that the machine is
  // skipped, not set to 0.
  const int en_baja = Insertar("Equipos1", {{"MATRI_VEHI", TValue(std::int64_t{de_baja})},
                                            {"I_ESTADO_VEHI", TValue(std::int64_t{3})}});
  // With no MATRI_VEHI there is no vehicle to read, so 4 must stay.
  const int suelto = Insertar("Equipos1", {{"I_ESTADO_VEHI", TValue(std::int64_t{4})}});
  Nivel(129);

  const TResultadoEscalera r = TEscaleraDatos(ctx()).Ejecutar(130);
  EXPECT_EQ(r.final, 130);
  EXPECT_EQ(Num("Equipos1", montado, "I_ESTADO_VEHI"), 1);
  EXPECT_EQ(Num("Equipos1", en_baja, "I_ESTADO_VEHI"), 3);
  EXPECT_EQ(Num("Equipos1", suelto, "I_ESTADO_VEHI"), 4);
  // The log names the refused vehicle by its plate, and the plate of the converted one must not
  // appear.
  EXPECT_TRUE(Registro().contains("2222-BBB")) << Registro().toStdString();
  EXPECT_FALSE(Registro().contains("1111-AAA"));
}

}  // namespace
}  // namespace migracion
