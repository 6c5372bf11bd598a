// The tanks' histories: the deliveries of one tank moved with their final
// price, the history totals, the selected-row move, the deletes and their
// right.
#include "app/fuel/historico_tanques.h"

#include <gtest/gtest.h>

#include <set>

#include "common/mensajes.h"
#include "tests/app/fuel/combus_fixture.h"

namespace fuel::testing {
namespace {

// Answers every dialog with 0, the reply on which the moves and deletes below go ahead; a queued 1
// is the refusal.
int SiHistoTanque(const common::TDialogoMostrado&) { return 0; }

class HistoricoTanquesTest : public CombusTest {
 protected:
  // The delete right is granted here because emptying the history depends on it; the first test
  // withdraws it and gives it back.
  void SetUp() override {
    CombusTest::SetUp();
    a_ = Deposito("A", 100, 1.25);
    b_ = Deposito("B", 100, 1.30);
    estado().Derechos.fEliminar = true;
  }
  // The two mode flags are opposites, so a delivery belongs to quantity mode or to money mode but
  // not to both. Its total is 1200 for 1000 litres; the 300 in money must not show in the quantity
  // totals.
  int Entrega(int deposito, bool cantidad, const QDate& fecha = QDate(2026, 3, 1)) {
    return Insertar("EntraCombus", {{"COD_DEPOSITO", deposito},
                                    {"DEPOSITO", deposito == a_ ? "A" : "B"},
                                    {"CANTIDAD", 1000.0},
                                    {"TOTAL", 1200.0},
                                    {"IMPORTE_MONEDA", 300.0},
                                    {"F_CANTIDAD", cantidad},
                                    {"F_MONEDA", !cantidad},
                                    {"FECHA", calc::DiaMotor(fecha)}});
  }
  int a_ = 0, b_ = 0;
};

TEST_F(HistoricoTanquesTest, EntradasDeUnDepositoConSusTotales) {
  common::TRespuestasSimuladas respuestas(SiHistoTanque);
  Entrega(a_, true);
  Entrega(b_, true);
  Entrega(a_, false);
  // Code 0 selects no single row, so tank, end date and mode decide. Of the three deliveries the
  // second fails on the tank and the third on the mode, which leaves one to move and two behind.
  EXPECT_EQ(PasarTanqueAHistorico(ctx(), TTablaTanque::Entradas, 0, a_, {}, QDate(2026, 3, 16), true), 1);
  EXPECT_EQ(Contar("HistoEntraCombus"), 1);
  EXPECT_EQ(Contar("EntraCombus"), 2);
  const auto filas = FilasHistoTanque(ctx(), TTablaTanque::Entradas, true);
  ASSERT_EQ(filas.size(), 1u);
  // 1200 / 1000 = 1.2, shown with three decimals; the tank's own price of 1.25 plays no part.
  EXPECT_EQ(filas[0].textos[3], "1,200");  // PRECIO: the final price
  const TTotalesCombus t = TotalesHistoTanque(ctx(), TTablaTanque::Entradas, true);
  EXPECT_EQ(t.cantidad, "Total Cantidad: 1.000,00");
  EXPECT_EQ(t.importe, "Total Importe: 1.200,00");
  // Moving a delivery of 1000 litres to the history leaves the stock as it was.
  EXPECT_DOUBLE_EQ(Num("DepoCombus", a_, "CANTIDAD"), 100);
  // Money mode shows the other one only once moved.
  EXPECT_TRUE(FilasHistoTanque(ctx(), TTablaTanque::Entradas, false).empty());
  // Without rows the totals are empty texts, not a formatted zero.
  EXPECT_TRUE(TotalesHistoTanque(ctx(), TTablaTanque::Entradas, false).importe.isEmpty());

  // "Eliminar todos los registros" without the delete right: nothing.
  estado().Derechos.fEliminar = false;
  // -1 marks a refusal and so differs from a count of deleted rows, such as the 1 expected once
  // the right is back.
  EXPECT_EQ(VaciarHistoTanque(ctx(), TTablaTanque::Entradas), -1);
  EXPECT_EQ(respuestas.Mostrados().back().texto, common::MensajeSinDerechos(estado().sUsuario));
  EXPECT_EQ(Contar("HistoEntraCombus"), 1);
  estado().Derechos.fEliminar = true;
  EXPECT_EQ(VaciarHistoTanque(ctx(), TTablaTanque::Entradas), 1);
  EXPECT_EQ(Contar("HistoEntraCombus"), 0);
  EXPECT_TRUE(TotalesHistoTanque(ctx(), TTablaTanque::Entradas, true).cantidad.isEmpty());
}

TEST_F(HistoricoTanquesTest, SalidasPorRegistroYPorDeposito) {
  common::TRespuestasSimuladas respuestas(SiHistoTanque);
  // The amounts follow from litres and price: 40 x 1.25 = 50 and 30 x 1.30 = 39 for tank A.
  const int s1 = Salida(a_, "A", 40, 1.25);
  Salida(a_, "A", 30, 1.30);
  Salida(b_, "B", 20, 1.20);
  // The selected row only, whatever tank is also chosen.
  EXPECT_EQ(PasarTanqueAHistorico(ctx(), TTablaTanque::Salidas, s1, b_, {}, {}, true), 1);
  EXPECT_EQ(respuestas.Mostrados().back().texto,
            "Se dispone a pasar datos de salida de combustible al histórico\n"
            "¿Está seguro de realizar esta operación?");
  EXPECT_EQ(Contar("HistoSaleCombus"), 1);
  // The first issue of A has already gone, so only its 30 litre row is left to move; B's row stays
  // in SaleCombus.
  EXPECT_EQ(PasarTanqueAHistorico(ctx(), TTablaTanque::Salidas, 0, a_, {}, QDate(2026, 3, 16), true), 1);
  const TTotalesCombus t = TotalesHistoTanque(ctx(), TTablaTanque::Salidas, true);
  // 40 + 30 = 70 litres, and 50 + 39 = 89.
  EXPECT_EQ(t.cantidad, "Total Cantidad: 70,00");
  EXPECT_EQ(t.importe, "Total Importe: 89,00");
  // Prices and amounts to three decimals.
  const auto movidas = FilasHistoTanque(ctx(), TTablaTanque::Salidas, true);
  ASSERT_EQ(movidas.size(), 2u);
  // A set keeps the check independent of the order in which the history lists its rows.
  std::set<std::pair<QString, QString>> precios;
  for (const auto& f : movidas) precios.insert({f.textos[4], f.textos[5]});
  EXPECT_EQ(precios, (std::set<std::pair<QString, QString>>{{"1,250", "50,000"}, {"1,300", "39,000"}}));
  EXPECT_EQ(Contar("SaleCombus"), 1);
  // "No" to the question moves nothing.
  respuestas.EnCola({1});
  EXPECT_EQ(PasarTanqueAHistorico(ctx(), TTablaTanque::Salidas, 0, 0, {}, {}, true), -1);
  EXPECT_EQ(Contar("SaleCombus"), 1);
  const auto filas = FilasHistoTanque(ctx(), TTablaTanque::Salidas, true);
  ASSERT_EQ(filas.size(), 2u);
  // The code passed is that of the history row as listed, and only that row goes.
  EXPECT_TRUE(EliminarHistoTanque(ctx(), TTablaTanque::Salidas, filas[0].codigo));
  EXPECT_EQ(Contar("HistoSaleCombus"), 1);
}

}  // namespace
}  // namespace fuel::testing
