// The issues list: totals of the rows the criteria select, the saved
// criteria, deleting one row or all the shown ones.
#include "app/fuel/listas_combus.h"

#include <gmock/gmock.h>

#include "app/calc/deposito_combus.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"
#include "tests/app/fuel/combus_fixture.h"

namespace fuel::testing {
namespace {

class SalidasTest : public CombusTest {
 protected:
  void SetUp() override {
    CombusTest::SetUp();
    a_ = Deposito("A", 100, 1.25);
    b_ = Deposito("B", 100, 1.30);
    sa_ = Salida(a_, "A", 40, 1.25);
    sb_ = Salida(b_, "B", 30, 1.30);
  }
  int a_ = 0, b_ = 0, sa_ = 0, sb_ = 0;
};

TEST_F(SalidasTest, TotalesYFiltroGuardado) {
  TTotalesCombus t = TotalesSalidas(ctx(), {});
  EXPECT_EQ(t.cantidad, "Total Cantidad: 70,00");
  EXPECT_EQ(t.importe, "Total Importe: 89,00");
  TCriteriosSalidaCombus c;
  c.deposito = a_;
  EXPECT_TRUE(HayFiltro(c));
  t = TotalesSalidas(ctx(), c);
  EXPECT_EQ(t.cantidad, "Total Cantidad: 40,00");
  EXPECT_EQ(t.importe, "Total Importe: 50,00");
  EXPECT_EQ(ContarSalidas(ctx(), c), 1);

  const QString ini = estado().RutaConfigIni();
  c.desde = QDate(2026, 3, 1);
  GuardarCriteriosSalida(ini, c);
  EXPECT_EQ(platform::TIniFile(ini).ReadInteger("SaleCombus", "Deposito", 0), a_);
  EXPECT_EQ(LeerCriteriosSalida(ini), c);

  // A filter matching nothing empties both labels.
  c.desde = QDate(2027, 1, 1);
  t = TotalesSalidas(ctx(), c);
  EXPECT_TRUE(t.cantidad.isEmpty());
  EXPECT_TRUE(t.importe.isEmpty());
}

TEST_F(SalidasTest, BorrarUnaSalidaNoTocaElStock) {
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({0});
  EXPECT_TRUE(EliminarSalida(ctx(), sa_));
  EXPECT_EQ(Contar("SaleCombus"), 1);
  EXPECT_EQ(Num("DepoCombus", a_, "CANTIDAD"), 100);
}

TEST_F(SalidasTest, EliminarTodas) {
  common::TRespuestasSimuladas respuestas;
  TCriteriosSalidaCombus criterios;
  // The filter dialog cancelled: nothing deleted, the criteria unchanged.
  int vistos = 0;
  EXPECT_EQ(EliminarTodasSalidas(ctx(), criterios,
                                 [&](TCriteriosSalidaCombus& c) {
                                   ++vistos;
                                   c.deposito = b_;
                                   return false;
                                 }),
            0);
  EXPECT_EQ(vistos, 1);
  EXPECT_EQ(criterios.deposito, 0);
  EXPECT_EQ(Contar("SaleCombus"), 2);
  EXPECT_TRUE(respuestas.Mostrados().empty());

  // Accepted on B, then "No" to the question: nothing.
  const auto en_b = [&](TCriteriosSalidaCombus& c) {
    c.deposito = b_;
    return true;
  };
  respuestas.EnCola({1});
  EXPECT_EQ(EliminarTodasSalidas(ctx(), criterios, en_b), 0);
  EXPECT_EQ(Contar("SaleCombus"), 2);
  // "Sí": the rows shown (B's) go, A's stays.
  respuestas.EnCola({0});
  EXPECT_EQ(EliminarTodasSalidas(ctx(), criterios, en_b), 1);
  EXPECT_EQ(criterios.deposito, b_);
  EXPECT_EQ(Contar("SaleCombus"), 1);
  EXPECT_EQ(Contar("SaleCombus", " Where Cod_Deposito = " + std::to_string(a_)), 1);
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(respuestas.Mostrados()[1].texto, "Se van a eliminar TODOS los registros.\n¿Desea continuar?");
  // Nothing left under the filter: the empty-table message.
  EXPECT_EQ(EliminarTodasSalidas(ctx(), criterios, en_b), 0);
  EXPECT_EQ(respuestas.Mostrados().back().texto, "La base de datos de Salidas de Combustible está vacía.");
}

}  // namespace
}  // namespace fuel::testing
