// The machine editor's session: the row and the staged fuels saved in one
// transaction, or neither; a session left open puts its fuels back.
#include <stdexcept>

#include "app/equipment/ficha_equipo.h"
#include "common/mensajes.h"
#include "tests/app/equipment/equipos_fixture.h"

namespace equipos::testing {
namespace {

class FichaEquipoTest : public EquiposTest {
 protected:
  void SetUp() override {
    EquiposTest::SetUp();
    equipo_ = Maquina("E-0001", "0", 100);
    Maquina("E-0002", "0", 100);
    const int gasoleo = Catalogo("Combustibles", "COMBUSTIBLE", "GASOLEO");
    uso_ = Insertar("CombusUsaEqui", {{"COD_EQUI", engine::TValue(equipo_)},
                                      {"COD_COMBUS", engine::TValue(gasoleo)},
                                      {"ORDEN_COMBUS", engine::TValue(1)}});
    repostaje_ = Insertar("CombusEqui", {{"COD_EQUIPO", engine::TValue(equipo_)},
                                         {"ORDEN_COMBUS1", engine::TValue(1)},
                                         {"CANTIDAD1", engine::TValue(30.0)}});
  }
  int Existe(const std::string& tabla, int codigo) { return Contar(tabla, " Where Codigo = " + Cod(codigo)); }
  int equipo_ = 0, uso_ = 0, repostaje_ = 0;
};

TEST_F(FichaEquipoTest, UnFalloAlAceptarNoGrabaNiLaFichaNiLosCombustiblesYSalirLosDevuelve) {
  {
    TFichaEquipo ficha(ctx(), equipo_);
    ficha.Editor().Datos().Notas = "nueva";
    ficha.Combustibles()->Eliminar(uso_);
    ficha.Combustibles()->TrasLimpiar = [] { throw std::runtime_error("fallo simulado"); };
    EXPECT_THROW(ficha.Aceptar(), std::runtime_error);
    EXPECT_TRUE(EsNulo("Equipos1", equipo_, "NOTAS"));
    EXPECT_EQ(Existe("CombusEqui", repostaje_), 1);
  }
  // The deleted fuel is back (under a new code).
  EXPECT_EQ(Contar("CombusUsaEqui", " Where Cod_Equi = " + Cod(equipo_)), 1);
  EXPECT_EQ(Contar("AuxCombusUsaEqui", {}, calc::TBase::Local), 0);
}

TEST_F(FichaEquipoTest, MatriculaRepetidaNoGrabaYAceptarGrabaFichaYCombustibles) {
  common::TRespuestasSimuladas respuestas;
  TFichaEquipo ficha(ctx(), equipo_);
  ficha.Combustibles()->Eliminar(uso_);
  ficha.Editor().Datos().Matricula = "E-0002";
  EXPECT_FALSE(ficha.Aceptar());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("La Matrícula ya existe"));
  EXPECT_EQ(Existe("CombusEqui", repostaje_), 1);
  ficha.Editor().Datos().Matricula = "E-0003";
  EXPECT_TRUE(ficha.Aceptar());
  EXPECT_EQ(Valor("Equipos1", equipo_, "MATRI_EQUI").String(), "E-0003");
  EXPECT_EQ(Existe("CombusEqui", repostaje_), 0);
  EXPECT_EQ(Existe("CombusUsaEqui", uso_), 0);
}

}  // namespace
}  // namespace equipos::testing
