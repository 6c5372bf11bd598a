// How the machine refuelling editor opens: the own-fuel choice and the
// outside pump proposed from the machine's fuel line, the previous hours
// from the machine or its latest refuelling within the page's dates, a
// tank without price, the switch to an outside pump, and which modes open
// ready to accept.
#include <gmock/gmock.h>

#include "app/equipfuel/edicion_combus_equi.h"
#include "common/mensajes.h"
#include "tests/app/equipfuel/combus_equi_fixture.h"

namespace equipfuel::testing {
namespace {

using AperturaCombusEquiTest = CombusEquiTest;

// A machine whose line is not filled from its own tanks opens on "NO"; the
// only outside pump is proposed, none of two or more.
TEST_F(AperturaCombusEquiTest, UnaLineaDeSurtidorAbreEnNoConElUnicoSurtidor) {
  common::TRespuestasSimuladas respuestas;
  const int fuera = Maquina("E-0009", "JCB", "3CX", 100, true, false);
  {
    TEdicionCombusEqui ed(ctx(), TModoEdicion::Anadir, fuera, 0);
    EXPECT_EQ(ed.Datos().propio, false);
    EXPECT_EQ(ed.Datos().surtidor, p_);
    EXPECT_EQ(ed.Datos().s_surtidor, "P");
    EXPECT_EQ(ed.Datos().deposito, 0);
    EXPECT_FALSE(ed.Datos().precio.has_value());
  }
  Insertar("OtrosDepCombus", {{"DEPOSITO", "Q"}});
  TEdicionCombusEqui ed(ctx(), TModoEdicion::Anadir, fuera, 0);
  EXPECT_EQ(ed.Datos().propio, false);
  EXPECT_EQ(ed.Datos().surtidor, 0);
  EXPECT_TRUE(respuestas.Mostrados().empty());
}

// "Horas Anteriores": empty for a machine at 0 hours; its hours with no
// earlier refuelling on the line; else the latest refuelling's hours within
// the page's dates, even below the machine's.
TEST_F(AperturaCombusEquiTest, HorasAnterioresDeLaMaquinaODelUltimoRepostaje) {
  common::TRespuestasSimuladas respuestas;
  const int nueva = Maquina("E-0010", "JCB", "3CX", 0);
  {
    TEdicionCombusEqui ed(ctx(), TModoEdicion::Anadir, nueva, 0);
    EXPECT_FALSE(ed.Datos().h_anterior.has_value());
  }
  {
    TEdicionCombusEqui ed(ctx(), TModoEdicion::Anadir, m_, 0);
    EXPECT_EQ(ed.Datos().h_anterior, 3200);
  }
  Repostaje(m_, {{"FECHA1", Dia(2025, 3, 10)}, {"HORAS_ANT1", 3000.0}, {"HORAS_ACT1", 3100.0}});
  Repostaje(m_, {{"FECHA1", Dia(2025, 4, 10)}, {"HORAS_ANT1", 3100.0}, {"HORAS_ACT1", 3150.0}});
  {
    TEdicionCombusEqui ed(ctx(), TModoEdicion::Anadir, m_, 0);
    EXPECT_EQ(ed.Datos().h_anterior, 3150);
  }
  calc::TFiltroCombus hasta_marzo;
  hasta_marzo.hasta = QDate(2025, 3, 31);
  TEdicionCombusEqui ed(ctx(), TModoEdicion::Anadir, m_, 0, 0, hasta_marzo);
  EXPECT_EQ(ed.Datos().h_anterior, 3100);
  EXPECT_TRUE(respuestas.Mostrados().empty());
}

// A proposed tank without price leaves the price empty; "NO" then empties
// the price and the amount.
TEST_F(AperturaCombusEquiTest, DepositoSinPrecioYCambioANo) {
  common::TRespuestasSimuladas respuestas;
  Cambiar("DepoCombus", norte_, {{"PRECIO", 0.0}});
  TEdicionCombusEqui ed(ctx(), TModoEdicion::Anadir, m_, 0);
  EXPECT_EQ(ed.Datos().propio, true);
  EXPECT_EQ(ed.Datos().deposito, norte_);
  EXPECT_FALSE(ed.Datos().precio.has_value());
  ASSERT_TRUE(ed.ElegirDeposito(sur_));
  ed.Datos().cantidad = 10;
  ed.SalirCantidad();
  ASSERT_TRUE(ed.Datos().importe.has_value());
  ed.ElegirPropio(false);
  EXPECT_FALSE(ed.Datos().precio.has_value());
  EXPECT_FALSE(ed.Datos().importe.has_value());
  EXPECT_EQ(ed.Datos().deposito, 0);
  EXPECT_EQ(ed.Datos().surtidor, p_);
}

// An edit opens with Aceptar disabled until something changes; a deletion
// opens ready to accept.
TEST_F(AperturaCombusEquiTest, EditarEsperaUnCambioYEliminarEstaListo) {
  common::TRespuestasSimuladas respuestas;
  const int r = Repostaje(m_, {{"FECHA1", Dia(2025, 4, 10)}, {"HORAS_ANT1", 3100.0}, {"HORAS_ACT1", 3150.0},
                               {"CANTIDAD1", 20.0}, {"PRECIO1", 1.25}, {"IMPORTE1", 25.0}, {"TOTAL_1", 25.0}});
  {
    TEdicionCombusEqui ed(ctx(), TModoEdicion::Editar, m_, 0, r);
    EXPECT_FALSE(ed.PuedeAceptar());
    ed.Datos().notas = "OTRA";
    EXPECT_TRUE(ed.PuedeAceptar());
  }
  TEdicionCombusEqui ed(ctx(), TModoEdicion::Eliminar, m_, 0, r);
  EXPECT_TRUE(ed.PuedeAceptar());
}

}  // namespace
}  // namespace equipfuel::testing
