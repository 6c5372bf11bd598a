// The tank stock screen's rules: total, low tanks, the hand correction
// and the report rows.
#include "app/fuel/stock_combus.h"

#include <gmock/gmock.h>

#include "app/calc/edicion_documento.h"
#include "common/mensajes.h"
#include "tests/app/fuel/combus_fixture.h"

namespace fuel::testing {
namespace {

using StockCombusTest = CombusTest;

// Checks the stock rules over small sets of tanks: the totals shown on screen and in the report,
// the low-tank limit, and the hand correction of one tank. F_Cantidad decides whether litres or
// the money balance count, so the tests switch it between calls. With no tanks the screen total is
// empty but the report still prints zero.
TEST_F(StockCombusTest, TotalesYFilas) {
  EXPECT_TRUE(TextoTotalStock(ctx()).isEmpty());
  EXPECT_EQ(TotalInformeStock(FilasStock(ctx())), "Importe Total 0,000");
  Deposito("N", 100, 1.25);
  Deposito("S", 50, 1.30);
  // 100 x 1.25 + 50 x 1.30 = 125 + 65 = 190.
  EXPECT_EQ(TextoTotalStock(ctx()), "Total: 190,000");
  const auto filas = FilasStock(ctx());
  ASSERT_EQ(filas.size(), 2u);
  EXPECT_EQ(filas[0].deposito, "N");
  EXPECT_DOUBLE_EQ(filas[0].importe, 125);
  EXPECT_EQ(TotalInformeStock(filas), "Importe Total 190,000");
  estado().Config.F_Cantidad = false;
  EXPECT_EQ(TextoTotalStock(ctx()), "Total: 0,000");
}

TEST_F(StockCombusTest, DepositoBajoTablaDeCasos) {
  struct Caso {
    bool por_cantidad;
    double cantidad, moneda;
    bool bajo;
  };
  estado().Config.Dep_Combus = 500;
  estado().Config.Moneda_Stock_Combus = 200;
  // The limits are inclusive: 500 is low and 500.001 is not. Only the figure of the active mode
  // counts, so 1000 litres with a balance of 10 is low when going by money.
  const Caso casos[] = {{true, 500, 0, true},  {true, 500.001, 0, false}, {true, -1, 0, true},
                        {false, 0, 200, true}, {false, 0, 200.01, false}, {false, 1000, 10, true}};
  for (const Caso& c : casos) {
    estado().Config.F_Cantidad = c.por_cantidad;
    EXPECT_EQ(DepositoBajo(ctx(), c.cantidad, c.moneda), c.bajo) << c.cantidad << " " << c.moneda;
  }
}

TEST_F(StockCombusTest, EdicionGuardaImporteYSeQuedaAbiertaSiFalla) {
  common::TRespuestasSimuladas respuestas;
  const int d = Deposito("N", 10, 1.0);
  TEdicionStockCombus ed(ctx(), d);
  EXPECT_FALSE(ed.PuedeAceptar());
  ed.cantidad = 1000;
  ed.precio = 1.2;
  ASSERT_TRUE(ed.PuedeAceptar());
  ed.Aceptar();
  // The amount is derived on saving: 1000 x 1.2 = 1200.
  EXPECT_DOUBLE_EQ(Num("DepoCombus", d, "IMPORTE"), 1200);
  // Once saved, the new values become the ones compared against, so there is nothing left to
  // accept.
  EXPECT_FALSE(ed.PuedeAceptar());

  // The tank gone: the error, the values kept for another try.
  ed.cantidad = 5;
  Borrar("DepoCombus", d);
  EXPECT_THROW(ed.Aceptar(), calc::EErrorAceptar);
  EXPECT_EQ(ed.cantidad, 5);
  EXPECT_TRUE(ed.PuedeAceptar());
}

}  // namespace
}  // namespace fuel::testing
