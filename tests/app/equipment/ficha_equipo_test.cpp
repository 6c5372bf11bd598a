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
  // The message waits for the user with no transaction open.
  bool en_transaccion = true;
  common::TRespuestasSimuladas respuestas([&](const common::TDialogoMostrado&) {
    en_transaccion = calc::BaseDatos(ctx()).InTransaction();
    return 0;
  });
  TFichaEquipo ficha(ctx(), equipo_);
  ficha.Combustibles()->Eliminar(uso_);
  ficha.Editor().Datos().Matricula = "E-0002";
  EXPECT_FALSE(ficha.Aceptar());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("La Matrícula ya existe"));
  EXPECT_FALSE(en_transaccion);
  EXPECT_EQ(Existe("CombusEqui", repostaje_), 1);
  ficha.Editor().Datos().Matricula = "E-0003";
  EXPECT_TRUE(ficha.Aceptar());
  EXPECT_EQ(Valor("Equipos1", equipo_, "MATRI_EQUI").String(), "E-0003");
  EXPECT_EQ(Existe("CombusEqui", repostaje_), 0);
  EXPECT_EQ(Existe("CombusUsaEqui", uso_), 0);
}

TEST_F(FichaEquipoTest, AnadirConMarcaDeUnModeloLoEligeYGrabaEnServicioConFechaDeCreacion) {
  const int tipo = Catalogo("TiposEqui", "EQUIPO", "GRUPO");
  const int himoinsa = Catalogo("MarcasEqui", "MARCA", "HIMOINSA");
  const int toyota = Catalogo("MarcasEqui", "MARCA", "TOYOTA");
  const int hyw = Insertar("ModelosEqui", {{"MODELO", engine::TValue(std::string("HYW-20"))},
                                           {"CODMARCA", engine::TValue(himoinsa)}});
  for (const char* m : {"8FBE", "7FBMF"})
    Insertar("ModelosEqui", {{"MODELO", engine::TValue(std::string(m))}, {"CODMARCA", engine::TValue(toyota)}});
  common::TRespuestasSimuladas respuestas;
  TFichaEquipo ficha(ctx());
  EXPECT_EQ(ficha.Combustibles(), nullptr);
  EXPECT_EQ(ficha.Modelos().size(), 3u);
  ficha.ElegirMarca(toyota);
  EXPECT_EQ(ficha.Modelos().size(), 2u);
  EXPECT_EQ(ficha.Editor().Datos().Modelo.Codigo, 0);  // several: none chosen
  ficha.ElegirModelo(hyw);
  EXPECT_EQ(ficha.Editor().Datos().Marca.Texto, QStringLiteral("HIMOINSA"));
  ficha.ElegirMarca(0);
  EXPECT_EQ(ficha.Editor().Datos().Modelo.Codigo, 0);
  ficha.ElegirMarca(himoinsa);
  EXPECT_EQ(ficha.Editor().Datos().Modelo.Texto, QStringLiteral("HYW-20"));
  ficha.Editor().Elegir(TCatalogoEquipo::Tipo, tipo);
  ficha.Editor().Datos().Matricula = "E-0001";
  EXPECT_FALSE(ficha.Aceptar());
  EXPECT_EQ(Contar("Equipos1"), 2);
  ficha.Editor().Datos().Matricula = "e-0001";  // the box would upper-case it; the rule compares exactly
  ASSERT_TRUE(ficha.Aceptar());
  const int nuevo = ficha.Editor().Equipo();
  EXPECT_EQ(Valor("Equipos1", nuevo, "ESTADO_EQUI").String(), "0");
  EXPECT_DOUBLE_EQ(Num("Equipos1", nuevo, "FECHA_CREAREG"), calc::DiaMotor(QDate(2024, 1, 10)));
  EXPECT_EQ(Valor("Equipos1", nuevo, "S_MODELO_EQUI").String(), "HYW-20");
}

}  // namespace
}  // namespace equipos::testing
