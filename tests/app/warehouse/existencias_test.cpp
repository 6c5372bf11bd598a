// Stock arithmetic in currency: the entry, undo and edit rules over a table
// of cases, the money block's rounding, and the article primitive on a real
// row.
#include <gtest/gtest.h>

#include "app/warehouse/existencias.h"
#include "tests/app/warehouse/almacen_fixture.h"

namespace warehouse::testing {
namespace {

// Checks the stock rules first as plain arithmetic on TExistencias and then through the functions
// that read and rewrite a StockRep row, so a wrong figure can be traced to the formula or to the
// storing. The table of cases runs an optional undo followed by an optional entry, which together
// make an edit. Amounts are built from text with M, or with P where a price may be absent, so that
// no expected value passes through a double; a null text gives P no price, which is different from
// a price of 0.
std::optional<TCurrency> P(const char* texto) {
  if (texto == nullptr) return std::nullopt;
  return M(texto);
}

// One row gives the starting stock, the steps to apply and the result. q0 and p0 are filled
// together, and so are q and p, because only the quantity is tested for null before both are
// converted.
struct TCaso {
  const char* nombre;
  const char* cantidad;
  const char* precio;  // nullptr: no price
  // An entry undone first (nullptr: none), then one entered (nullptr: none).
  const char* q0;
  const char* p0;
  const char* q;
  const char* p;
  const char* cantidad_final;
  const char* precio_final;  // nullptr: still no price
};

// An average holds only while the stock is positive and the result makes sense. A third: (1 x 1 +
// 2 x 2) / 3 = 1.6667. An undo that would give (20 x 1 - 10 x 9) / 10 = -7 keeps the price at 1,
// and so does one that ends at 0 or below, where there is nothing to divide the value by.
const TCaso kCasos[] = {
    {"entry averages", "10", "4", nullptr, nullptr, "10", "6", "20", "5"},
    {"entry at the article's price keeps it", "10", "4", nullptr, nullptr, "5", "4", "15", "4"},
    {"article without price takes the entry's", "0", nullptr, nullptr, nullptr, "4", "2.5", "4", "2.5"},
    {"article at price 0 takes the entry's", "3", "0", nullptr, nullptr, "2", "7", "5", "7"},
    {"negative stock reaching 0 takes the entry's price", "-5", "4", nullptr, nullptr, "5", "6", "0", "6"},
    {"negative stock staying negative takes the entry's price", "-5", "4", nullptr, nullptr, "3", "6", "-2", "6"},
    {"an entry of 0 units keeps the price", "10", "4", nullptr, nullptr, "0", "9", "10", "4"},
    {"a third rounds once, half away from zero", "1", "1", nullptr, nullptr, "2", "2", "3", "1.6667"},
    {"undo restores the average before the entry", "20", "5", "10", "6", nullptr, nullptr, "10", "4"},
    {"undo of an outlier entry", "20", "302", "10", "600", nullptr, nullptr, "10", "4"},
    {"undo to no stock keeps the price", "5", "4", "5", "4", nullptr, nullptr, "0", "4"},
    {"undo below zero keeps the price", "3", "4", "5", "6", nullptr, nullptr, "-2", "4"},
    {"undo giving a negative price keeps the price", "20", "1", "10", "9", nullptr, nullptr, "10", "1"},
    {"edit of the notes only changes nothing", "20", "5", "10", "6", "10", "6", "20", "5"},
    {"edit of the price re-averages from the undone stock", "20", "5", "10", "6", "10", "8", "20", "6"},
    {"edit 5 -> 8 at the article's price on 20", "20", "4", "5", "4", "8", "4", "23", "4"},
    {"edit 5 -> 8 at the article's price on 0", "0", "4", "5", "4", "8", "4", "3", "4"},
    {"edit 5 -> 8 at the article's price on -2", "-2", "4", "5", "4", "8", "4", "1", "4"},
};

TEST(ExistenciasTest, EntryUndoAndEditRules) {
  for (const TCaso& c : kCasos) {
    TExistencias s{M(c.cantidad), P(c.precio)};
    // The undo has to run before the entry: the new average is taken from the stock without the
    // old entry.
    if (c.q0 != nullptr) s = AnularEntrada(s, M(c.q0), M(c.p0));
    if (c.q != nullptr) s = EntrarStock(s, M(c.q), M(c.p));
    EXPECT_EQ(s.cantidad, M(c.cantidad_final)) << c.nombre;
    EXPECT_EQ(s.precio, P(c.precio_final)) << c.nombre;
  }
}

TEST(ExistenciasTest, MoneyBlockRoundsEachStepOnce) {
  EXPECT_EQ(LineMoney(M("20"), M("5"), M("10"), M("21")),
            (TLineMoney{M("100"), M("10"), M("90"), M("18.9"), M("108.9")}));
  EXPECT_EQ(LineMoney(M("10"), M("6"), M("10"), M("21")),
            (TLineMoney{M("60"), M("6"), M("54"), M("11.34"), M("65.34")}));
  // 0.3333 x 3 = 0.9999 (no float drift); 7 % of 0.0001 rounds to 0.
  EXPECT_EQ(Producto(M("0.3333"), M("3")), M("0.9999"));
  // 7 % of 0.0001 is 0.000007, under half of the smallest step of 0.0001.
  EXPECT_EQ(Porcentaje(M("0.0001"), M("7")), 0);
  // Half away from zero on both signs.
  EXPECT_EQ(Porcentaje(M("0.0005"), M("10")), M("0.0001"));
  EXPECT_EQ(Porcentaje(M("-0.0005"), M("10")), M("-0.0001"));
  // A Float field's drift is read away: 0.1 + 0.2 reads 0.3.
  EXPECT_EQ(Moneda(0.1 + 0.2), M("0.3"));
  EXPECT_EQ(Moneda(2.00005), M("2.0001"));
}

using ExistenciasBaseTest = AlmacenTest;

TEST_F(ExistenciasBaseTest, EntryRewritesTheStoredBlockAndTheMinimumFlag) {
  const int a = Articulo("FILTRO", 10.0, 4.0, {{"STOCK_MINIMO", 12.0}});
  EXPECT_EQ(BloqueGuardado("StockRep", a), (TLineMoney{M("40"), M("4"), M("36"), M("7.56"), M("43.56")}));
  // 10 units against a minimum of 12 sets the flag; the entry below lifts the stock to 20 and has
  // to clear it.
  EXPECT_TRUE(Valor("StockRep", a, "F_STOCK_MINIMO").Boolean());
  ASSERT_TRUE(EntrarStock(ctx(), a, M("10"), M("6")));
  EXPECT_EQ(Stock(a), (TExistencias{M("20"), M("5")}));
  EXPECT_EQ(BloqueGuardado("StockRep", a), (TLineMoney{M("100"), M("10"), M("90"), M("18.9"), M("108.9")}));
  EXPECT_FALSE(Valor("StockRep", a, "F_STOCK_MINIMO").Boolean());
  ASSERT_TRUE(AnularEntrada(ctx(), a, M("10"), M("6")));
  EXPECT_EQ(Stock(a), (TExistencias{M("10"), M("4")}));
  EXPECT_EQ(BloqueGuardado("StockRep", a), (TLineMoney{M("40"), M("4"), M("36"), M("7.56"), M("43.56")}));
  // No article has this code, so the function reports false.
  EXPECT_FALSE(EntrarStock(ctx(), a + 100, M("1"), M("1")));
}

TEST_F(ExistenciasBaseTest, ChangeKeepsWhatAnotherWorkstationCommitted) {
  const int a = Articulo("FILTRO", 10.0, 4.0);
  ASSERT_TRUE(EntrarStock(ctx2(), a, M("10"), M("6")));
  ASSERT_TRUE(SumarStock(ctx(), a, M("-3")));
  // The other workstation left 20 at 5, and 20 - 3 = 17. Working from the 10 units this context
  // started with would give 7 and lose the entry. Taking units out leaves the price alone.
  EXPECT_EQ(Stock(a), (TExistencias{M("17"), M("5")}));
}

// The issue and return primitive the documents' Accept uses: tenths
// summed in double drift (0.1 + 0.1 + 0.1 != 0.3) and 3 x 1.15 is
// 3.4499999999999997; in currency the stored figures are exact.
TEST_F(ExistenciasBaseTest, IssuesAndReturnsInCurrencyRewriteTheBlockExactly) {
  const int a = Articulo("TORNILLO", 0.0, 1.15, {{"STOCK_MINIMO", 0.3}});
  for (int i = 0; i < 3; ++i) calc::DevolverStock(ctx(), a, M("0.1"));
  EXPECT_EQ(Stock(a), (TExistencias{M("0.3"), M("1.15")}));
  EXPECT_TRUE(Valor("StockRep", a, "F_STOCK_MINIMO").Boolean());  // at the minimum, not above it
  calc::DevolverStock(ctx(), a, M("2.7"));
  EXPECT_EQ(Stock(a), (TExistencias{M("3"), M("1.15")}));
  // 3 x 1.15 = 3.45, less 0.345 = 3.105; 21 % of that is 0.65205, rounded to 0.6521, and the total
  // adds the rounded tax.
  EXPECT_EQ(BloqueGuardado("StockRep", a),
            (TLineMoney{M("3.45"), M("0.345"), M("3.105"), M("0.6521"), M("3.7571")}));
  EXPECT_FALSE(Valor("StockRep", a, "F_STOCK_MINIMO").Boolean());
  // Takes out more than there is: 3 - 3.5 = -0.5. The stock may go negative, and the block follows
  // with its sign: -0.5 x 1.15 = -0.575.
  calc::SacarStock(ctx(), a, M("3.5"));
  EXPECT_EQ(calc::CantidadEnAlmacen(ctx(), a), M("-0.5"));
  EXPECT_EQ(BloqueGuardado("StockRep", a),
            (TLineMoney{M("-0.575"), M("-0.0575"), M("-0.5175"), M("-0.1087"), M("-0.6262")}));
  // A missing article reads as 0 units, not as an error.
  EXPECT_EQ(calc::CantidadEnAlmacen(ctx(), a + 100), 0);
}

// A double or a bare integer is no quantity: 2 would move 0.0002 units.
template <typename T>
concept Cantidad = requires(const calc::CalcContext& c, T t) { calc::SacarStock(c, 1, t); };
// Checked while compiling: an overload that began to accept double or int would stop the build.
static_assert(Cantidad<TCurrency>);
static_assert(!Cantidad<double>);
static_assert(!Cantidad<int>);

}  // namespace
}  // namespace warehouse::testing
