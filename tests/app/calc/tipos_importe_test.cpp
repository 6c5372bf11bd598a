// The discount and tax rates behind a line's codes: one reading of the
// catalogue, the stored rate unrounded as a double and the same rate in
// currency for the lines worked in currency.
#include <gtest/gtest.h>

#include "app/calc/tipos_importe.h"
#include "tests/app/calc/calc_fixture.h"

namespace calc::testing {
namespace {

TCurrency Cur(const char* texto) { return engine::SqlTextToCurrency(texto); }

class TiposImporteTest : public CalcTest {};

TEST_F(TiposImporteTest, RatesByCodeInBothForms) {
  const int dto = Insertar("Descuentos", {{"DESCUENTO", 12.5}});
  const int fino = Insertar("Descuentos", {{"DESCUENTO", 7.123456}});
  const int iva = Insertar("Impuestos", {{"IMPUESTOS", 21.0}});
  struct Caso {
    bool impuesto;
    int codigo;
    double real;
    const char* moneda;
  };
  for (const Caso& c : std::vector<Caso>{{false, dto, 12.5, "12.5"},
                                         {true, iva, 21.0, "21"},
                                         // The double keeps what is stored; currency holds four decimals.
                                         {false, fino, 7.123456, "7.1235"},
                                         {false, 0, 0, "0"},
                                         {true, 0, 0, "0"},
                                         {false, fino + 100, 0, "0"},
                                         {true, iva + 100, 0, "0"}}) {
    const CalcContext& x = ctx();
    EXPECT_DOUBLE_EQ(c.impuesto ? PorcentajeImpuestoReal(x, c.codigo) : PorcentajeDescuentoReal(x, c.codigo), c.real)
        << c.codigo;
    EXPECT_EQ(c.impuesto ? PorcentajeImpuesto(x, c.codigo) : PorcentajeDescuento(x, c.codigo), Cur(c.moneda))
        << c.codigo;
  }
  // A rate of two decimals, as the catalogue is given, is the same number in both forms.
  EXPECT_EQ(app::shell::Real(PorcentajeDescuento(ctx(), dto)), PorcentajeDescuentoReal(ctx(), dto));
}

TEST_F(TiposImporteTest, OneReadingKeepsItsRatesTheNextSeesAChange) {
  const int dto = Insertar("Descuentos", {{"DESCUENTO", 10.0}});
  TTasas lectura(ctx());
  EXPECT_EQ(lectura.Descuento(dto), Cur("10"));
  Cambiar("Descuentos", dto, {{"DESCUENTO", 15.0}});
  EXPECT_EQ(lectura.Descuento(dto), Cur("10"));
  EXPECT_EQ(TTasas(ctx()).Descuento(dto), Cur("15"));
  EXPECT_DOUBLE_EQ(TasaDeTabla(ctx(), "Descuentos", "DESCUENTO", dto), 15.0);
}

}  // namespace
}  // namespace calc::testing
