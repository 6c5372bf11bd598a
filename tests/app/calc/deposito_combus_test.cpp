// Tank stock: litres and pump counter in quantity mode, the money balance in
// money mode, changes across tanks, empty values and two workstations.
#include <gtest/gtest.h>

#include "app/calc/deposito_combus.h"
#include "tests/app/calc/calc_fixture.h"

namespace calc::testing {
namespace {

// Runs the tank update and the price lookup against two tank rows that SetUp inserts for each
// test, A and B, both at 1000 litres, counter 0 and a balance of 500. SetUp turns quantity mode
// on; the money test turns it off for its own workstation. Cambio reads a row back as the pair
// (litres, counter) relative to that start, so an issue of 40 shows as (-40, 40).
class DepositoCombusTest : public CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    a_ = Insertar("DepoCombus", {{"DEPOSITO", "A"}, {"CANTIDAD", 1000.0}, {"CONTADOR_DEPO", 0.0},
                                 {"IMPORTE_MONEDA", 500.0}, {"PRECIO", 1.5}});
    b_ = Insertar("DepoCombus", {{"DEPOSITO", "B"}, {"CANTIDAD", 1000.0}, {"CONTADOR_DEPO", 0.0},
                                 {"IMPORTE_MONEDA", 500.0}, {"PRECIO", 1.25}});
    estado().Config.F_Cantidad = true;
    estado2().Config.F_Cantidad = true;
  }
  // Litres and counter of a tank relative to the start.
  std::pair<double, double> Cambio(int deposito) {
    return {Num("DepoCombus", deposito, "CANTIDAD") - 1000.0, Num("DepoCombus", deposito, "CONTADOR_DEPO")};
  }
  int a_ = 0, b_ = 0;
};

TEST_F(DepositoCombusTest, QuantityModeMovesLitresAndCounter) {
  struct Caso {
    const char* nombre;
    // The tanks are named by letter and turned into row codes in the loop below; 0 in the third
    // place means that no old tank is passed.
    std::vector<std::tuple<TAccionDeposito, char, char, double, double>> pasos;  // action, tank, old tank, q, old q
    std::pair<double, double> a, b;
  };
  // In "40 of A to 30 of B" the first step leaves A at (-40, 40). The change then gives the old 40
  // back to A, which ends at (0, 0), and takes the new 30 from B, which ends at (-30, 30).
  const std::vector<Caso> casos = {
      {"add 40", {{TAccionDeposito::Anadir, 'A', 0, 40, 0}}, {-40, 40}, {0, 0}},
      {"add then delete", {{TAccionDeposito::Anadir, 'A', 0, 40, 0}, {TAccionDeposito::Eliminar, 'A', 0, 40, 0}},
       {0, 0}, {0, 0}},
      {"40 of A to 30 of B",
       {{TAccionDeposito::Anadir, 'A', 0, 40, 0}, {TAccionDeposito::Modificar, 'B', 'A', 30, 40}},
       {0, 0}, {-30, 30}},
      {"the same 40 moved A to B",
       {{TAccionDeposito::Anadir, 'A', 0, 40, 0}, {TAccionDeposito::Modificar, 'B', 'A', 40, 40}},
       {0, 0}, {-40, 40}},
      {"same tank 40 to 25", {{TAccionDeposito::Anadir, 'A', 0, 40, 0}, {TAccionDeposito::Modificar, 'A', 'A', 25, 40}},
       {-25, 25}, {0, 0}},
      {"modify without old tank stays in the tank",
       {{TAccionDeposito::Anadir, 'A', 0, 40, 0}, {TAccionDeposito::Modificar, 'A', 0, 10, 40}},
       {-10, 10}, {0, 0}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    // The cases share both rows, so litres and counter go back to their start here. The balance is
    // not reset, because quantity mode has to leave it at 500.
    for (int d : {a_, b_}) Cambiar("DepoCombus", d, {{"CANTIDAD", 1000.0}, {"CONTADOR_DEPO", 0.0}});
    for (const auto& [accion, t, o, q, p] : caso.pasos) {
      const int tanque = t == 'A' ? a_ : b_;
      const int viejo = o == 0 ? 0 : (o == 'A' ? a_ : b_);
      EXPECT_EQ(ActualizarDepositoCombus(ctx(), tanque, accion, viejo, q, p), TTablasEscritas{"DepoCombus"});
    }
    EXPECT_EQ(Cambio(a_), caso.a);
    EXPECT_EQ(Cambio(b_), caso.b);
    EXPECT_DOUBLE_EQ(Num("DepoCombus", a_, "IMPORTE_MONEDA"), 500.0);
  }
}

TEST_F(DepositoCombusTest, MoneyModeNeverTouchesLitres) {
  estado().Config.F_Cantidad = false;
  ActualizarDepositoCombus(ctx(), a_, TAccionDeposito::Anadir, 0, 60, 0);
  // Takes back the 60 booked on A, so 500 - 60 + 60 = 500, and charges 20 to B, so 500 - 20 = 480.
  ActualizarDepositoCombus(ctx(), b_, TAccionDeposito::Modificar, a_, 20, 60);
  EXPECT_DOUBLE_EQ(Num("DepoCombus", a_, "IMPORTE_MONEDA"), 500.0);
  EXPECT_DOUBLE_EQ(Num("DepoCombus", b_, "IMPORTE_MONEDA"), 480.0);
  EXPECT_EQ(Cambio(a_), std::make_pair(0.0, 0.0));
  EXPECT_EQ(Cambio(b_), std::make_pair(0.0, 0.0));
}

TEST_F(DepositoCombusTest, EmptyStockCountsAsZero) {
  // A default TValue empties the field. The update then works from 0: 0 - 40 litres and 0 + 40 on
  // the counter, so stock may go below zero.
  Cambiar("DepoCombus", a_, {{"CANTIDAD", engine::TValue()}, {"CONTADOR_DEPO", engine::TValue()}});
  ActualizarDepositoCombus(ctx(), a_, TAccionDeposito::Anadir, 0, 40, 0);
  EXPECT_DOUBLE_EQ(Num("DepoCombus", a_, "CANTIDAD"), -40.0);
  EXPECT_DOUBLE_EQ(Num("DepoCombus", a_, "CONTADOR_DEPO"), 40.0);
}

TEST_F(DepositoCombusTest, TwoWorkstationsBothCount) {
  // The two workstations take turns on one row: 20 rounds of 1 + 1 make 40. Writing back a figure
  // remembered from an earlier round would lose the other's litres.
  for (int i = 0; i < 20; ++i) {
    ActualizarDepositoCombus(ctx(), a_, TAccionDeposito::Anadir, 0, 1, 0);
    ActualizarDepositoCombus(ctx2(), a_, TAccionDeposito::Anadir, 0, 1, 0);
  }
  EXPECT_EQ(Cambio(a_), std::make_pair(-40.0, 40.0));
}

TEST_F(DepositoCombusTest, UnchangedLineRunsNothingAndPriceOfMissingTankIsZero) {
  // Same tank and same quantity, so the set of written tables comes back empty.
  EXPECT_TRUE(ActualizarDepositoCombus(ctx(), a_, TAccionDeposito::Modificar, a_, 40, 40).empty());
  EXPECT_EQ(Cambio(a_), std::make_pair(0.0, 0.0));
  EXPECT_DOUBLE_EQ(PrecioDepositoCombus(ctx(), b_), 1.25);
  Borrar("DepoCombus", b_);
  EXPECT_DOUBLE_EQ(PrecioDepositoCombus(ctx(), b_), 0.0);
}

}  // namespace
}  // namespace calc::testing
