// The money block of an amount line, in currency.
#include <gtest/gtest.h>

#include "app/shell/estado_programa.h"
#include "app/shell/line_money.h"

namespace app::shell {
namespace {

TCurrency M(const char* texto) { return engine::SqlTextToCurrency(texto); }

struct TCasoLinea {
  const char *cantidad, *precio, *descuento, *impuesto;
  const char *importe, *dto, *base, *impuestos, *total;
};

TEST(LineMoneyTest, AmountDiscountBaseTaxTotal) {
  const TCasoLinea casos[] = {
      {"2", "50", "10", "21", "100", "10", "90", "18.9", "108.9"},
      {"1", "19.99", "0", "0", "19.99", "0", "19.99", "0", "19.99"},
      {"3", "10", "0", "21", "30", "0", "30", "6.3", "36.3"},
      {"-1", "40", "50", "10", "-40", "-20", "-20", "-2", "-22"},  // a return line computes like any other
      {"0", "99", "10", "21", "0", "0", "0", "0", "0"},
      // Where double arithmetic drifted: 3 x 1.15 is 3.4499999999999997 in
      // double, and its tax 0.65205 fell to 0.6520 at four decimals.
      {"3", "1.15", "10", "21", "3.45", "0.345", "3.105", "0.6521", "3.7571"},
      // 0.5 x 2.01 is 1.00499999... in double: shown as 1,00 instead of 1,01.
      {"0.5", "2.01", "0", "0", "1.005", "0", "1.005", "0", "1.005"},
      // Half away from zero on the negative side too.
      {"-1", "0.0005", "10", "0", "-0.0005", "-0.0001", "-0.0004", "0", "-0.0004"},
      // A tax below the fourth decimal: 7% of 0.0357 is 0.002499 -> 0.0025.
      {"1", "0.0357", "0", "7", "0.0357", "0", "0.0357", "0.0025", "0.0382"},
  };
  for (const TCasoLinea& c : casos) {
    const TLineMoney l = LineMoney(M(c.cantidad), M(c.precio), M(c.descuento), M(c.impuesto));
    EXPECT_EQ(l, (TLineMoney{M(c.importe), M(c.dto), M(c.base), M(c.impuestos), M(c.total)}))
        << c.cantidad << " x " << c.precio;
    // The amount-only form gives the same block.
    EXPECT_EQ(LineMoney(l.Importe, M(c.descuento), M(c.impuesto)), l);
  }
}

TEST(LineMoneyTest, ProductsWorkInWideIntegers) {
  // 900 000 000 x 9 000: the product of the scaled values (8.1e20) leaves
  // 64 bits; the result fits the currency range.
  EXPECT_EQ(Producto(Unidades(900'000'000), Unidades(9'000)), Unidades(8'100'000'000'000));
  EXPECT_EQ(MediaPonderada(M("4"), Unidades(10), M("6"), Unidades(10), Unidades(20)), M("5"));
  EXPECT_EQ(MediaPonderada(M("4"), Unidades(10), M("5"), Unidades(20), Unidades(30)), M("4.6667"));
  // A result beyond the currency range is an error, never a wrapped value.
  EXPECT_THROW(Producto(Unidades(900'000'000), Unidades(9'000'000)), engine::EConvertError);
}

TEST(LineMoneyTest, DoublesReadThroughFourDecimals) {
  EXPECT_EQ(Moneda(0.1 + 0.2), M("0.3"));
  EXPECT_EQ(Moneda(2.675), M("2.675"));  // 2.67499999... in binary
  EXPECT_EQ(Moneda(1.00005), M("1.0001"));
  EXPECT_EQ(Moneda(-1.00005), M("-1.0001"));
  EXPECT_EQ(Real(M("-12.3456")), -12.3456);
}

// A double or a bare integer is no currency: those calls do not compile.
template <typename... A>
concept Calculable = requires(A... a) { LineMoney(a...); };
static_assert(Calculable<TCurrency, TCurrency, TCurrency>);
static_assert(Calculable<TCurrency, TCurrency, TCurrency, TCurrency>);
static_assert(!Calculable<double, double, double>);
static_assert(!Calculable<TCurrency, int, TCurrency>);
static_assert(!Calculable<TCurrency, TCurrency, double, TCurrency>);

TEST(LineMoneyTest, ReportTitleCarriesTheVersion) {
  EXPECT_EQ(TEstadoPrograma::TituloInforme(), "Garvento Multiusuario V9.37");
  EXPECT_FALSE(TEstadoPrograma::ValorDatosPrueba());
}

}  // namespace
}  // namespace app::shell
