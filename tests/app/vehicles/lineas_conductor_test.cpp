// Drivers of a vehicle: the main driver following the lines, the same
// person refused, the journal and the session's Cancel.
#include <gtest/gtest.h>

#include "app/vehicles/conductor_vehi.h"
#include "tests/app/vehicles/lineas_fixture.h"

namespace vehicles::testing {
namespace {

using warehouse::TModoEdicion;

class ConductorVehiTest : public LineasTest {
 protected:
  void SetUp() override {
    LineasTest::SetUp();
    for (const char* nombre : {"ANA", "BEATRIZ", "CARLOS", "DANIEL"}) {
      personas_.push_back(Insertar("Conductores", {{"CONDUCTOR", nombre}, {"TELEFONO", "91"}, {"MOVIL", "600"}}));
    }
  }
  // Adds person i; the line's code (0 when refused).
  int Anadir(std::size_t i) {
    TEdicionConductorVehi ed(ctx(), *sesion_, abierto_, TModoEdicion::Anadir);
    ed.ElegirConductor(personas_.at(i));
    return ed.Aceptar() ? ed.Linea() : 0;
  }
  bool Eliminar(int linea) {
    common::TRespuestasSimuladas r;
    r.EnCola({0});
    return EliminarConductorVehi(ctx(), *sesion_, abierto_, linea);
  }

  std::vector<int> personas_;
};

TEST_F(ConductorVehiTest, TheMainDriverFollowsTheLines) {
  const int ana = Anadir(0);
  ASSERT_GT(ana, 0);
  EXPECT_EQ(abierto_.conductor, personas_[0]);
  EXPECT_EQ(abierto_.s_conductor, "ANA");
  const int beatriz = Anadir(1);
  const int carlos = Anadir(2);
  EXPECT_EQ(abierto_.conductor, personas_[0]);
  EXPECT_EQ(Valor("ConductorVehi", beatriz, "TELEFONO").String(), "91");
  EXPECT_EQ(Accion("ConductorVehi", beatriz), "A");

  // A line that is not the main driver's: the main driver stays.
  ASSERT_TRUE(Eliminar(beatriz));
  EXPECT_EQ(abierto_.conductor, personas_[0]);
  // The main driver's of two: the earliest remaining.
  const int daniel = Anadir(3);
  ASSERT_TRUE(Eliminar(ana));
  EXPECT_EQ(abierto_.conductor, personas_[2]);
  EXPECT_EQ(abierto_.s_conductor, "CARLOS");
  // Changing the main driver's line to another person changes the main driver.
  TEdicionConductorVehi ed(ctx(), *sesion_, abierto_, TModoEdicion::Editar, carlos);
  ed.ElegirConductor(personas_[2]);
  EXPECT_FALSE(ed.PuedeAceptar());
  ed.ElegirConductor(personas_[1]);
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_EQ(abierto_.conductor, personas_[1]);
  EXPECT_EQ(Valor("ConductorVehi", carlos, "CONDUCTOR").String(), "BEATRIZ");
  // The last ones: one left is the main driver, none clears it.
  ASSERT_TRUE(Eliminar(carlos));
  EXPECT_EQ(abierto_.conductor, personas_[3]);
  ASSERT_TRUE(Eliminar(daniel));
  EXPECT_EQ(abierto_.conductor, 0);
  EXPECT_EQ(abierto_.s_conductor, "");
}

TEST_F(ConductorVehiTest, TheMainOfThreeDeletedGivesTheEarliestRemaining) {
  const int ana = Anadir(0);
  Anadir(1);
  Anadir(2);
  ASSERT_TRUE(Eliminar(ana));
  EXPECT_EQ(abierto_.conductor, personas_[1]);
}

TEST_F(ConductorVehiTest, TheSamePersonTwiceIsRefused) {
  common::TRespuestasSimuladas r;
  ASSERT_GT(Anadir(0), 0);
  const int beatriz = Anadir(1);
  EXPECT_EQ(Anadir(0), 0);
  TEdicionConductorVehi ed(ctx(), *sesion_, abierto_, TModoEdicion::Editar, beatriz);
  ed.ElegirConductor(personas_[0]);
  EXPECT_FALSE(ed.Aceptar());
  EXPECT_EQ(Dialogos(r), (QStringList{"El conductor ya existe", "El conductor ya existe"}));
  EXPECT_EQ(Contar("ConductorVehi", DeVehiculo()), 2);
  // Another vehicle may have her.
  TVehiculoAbierto otro = abierto_;
  otro.codigo = Insertar("Matriculas", {{"MATRICULA", "2"}});
  TEdicionConductorVehi suyo(ctx(), *sesion_, otro, TModoEdicion::Anadir);
  suyo.ElegirConductor(personas_[0]);
  EXPECT_TRUE(suyo.Aceptar());
}

TEST_F(ConductorVehiTest, CancelPutsBackAddedChangedAndDeletedDrivers) {
  const int ana = Insertar("ConductorVehi", {{"MATRICULA", vehiculo_}, {"COD_CONDUCTOR", personas_[0]},
                                             {"CONDUCTOR", "ANA"}, {"ACCION", " "}});
  const int beatriz = Insertar("ConductorVehi", {{"MATRICULA", vehiculo_}, {"COD_CONDUCTOR", personas_[1]},
                                                 {"CONDUCTOR", "BEATRIZ"}, {"ACCION", " "}});
  {  // Opened and left: no journal row.
    TEdicionConductorVehi ed(ctx(), *sesion_, abierto_, TModoEdicion::Editar, ana);
    ed.ElegirConductor(personas_[3]);
  }
  EXPECT_EQ(Diario("AuxConductorVehi"), 0);
  EXPECT_FALSE(sesion_->HayCambios());

  TEdicionConductorVehi ed(ctx(), *sesion_, abierto_, TModoEdicion::Editar, ana);
  ed.ElegirConductor(personas_[2]);
  ASSERT_TRUE(ed.Aceptar());
  ASSERT_TRUE(Eliminar(beatriz));
  Anadir(3);
  EXPECT_EQ(Diario("AuxConductorVehi"), 3);

  sesion_->Cancelar();
  EXPECT_EQ(Textos("ConductorVehi", "CONDUCTOR", DeVehiculo()), (std::vector<std::string>{"ANA", "BEATRIZ"}));
  EXPECT_EQ(Contar("ConductorVehi", DeVehiculo() + " and (Accion = 'A' or Accion = 'M')"), 0);
  EXPECT_EQ(Diario("AuxConductorVehi"), 0);
}

}  // namespace
}  // namespace vehicles::testing
