// The money block of an amount line.
#include <gtest/gtest.h>

#include "app/shell/estado_programa.h"
#include "app/shell/line_money.h"

namespace app::shell {
namespace {

struct TCasoLinea {
  double cantidad, precio, descuento, impuesto;
  double importe, dto, base, impuestos, total;
};

TEST(LineMoneyTest, AmountDiscountBaseTaxTotal) {
  const TCasoLinea casos[] = {
      {2, 50, 10, 21, 100, 10, 90, 18.9, 108.9},
      {1, 19.99, 0, 0, 19.99, 0, 19.99, 0, 19.99},
      {3, 10, 0, 21, 30, 0, 30, 6.3, 36.3},
      {-1, 40, 50, 10, -40, -20, -20, -2, -22},  // a return line computes like any other
      {0, 99, 10, 21, 0, 0, 0, 0, 0},
  };
  for (const TCasoLinea& c : casos) {
    const TLineMoney l = LineMoney(c.cantidad, c.precio, c.descuento, c.impuesto);
    EXPECT_DOUBLE_EQ(l.Importe, c.importe) << c.cantidad << " x " << c.precio;
    EXPECT_DOUBLE_EQ(l.Descuento, c.dto);
    EXPECT_DOUBLE_EQ(l.BaseImponible, c.base);
    EXPECT_NEAR(l.Impuestos, c.impuestos, 1e-12);
    EXPECT_NEAR(l.Total, c.total, 1e-12);
    // The amount-only form gives the same block.
    const TLineMoney m = LineMoney(c.cantidad * c.precio, c.descuento, c.impuesto);
    EXPECT_DOUBLE_EQ(m.Total, l.Total);
  }
}

TEST(LineMoneyTest, ReportTitleCarriesTheVersion) {
  EXPECT_EQ(TEstadoPrograma::TituloInforme(), "Garvento Multiusuario V9.37");
  EXPECT_FALSE(TEstadoPrograma::ValorDatosPrueba());
}

}  // namespace
}  // namespace app::shell
