// The data modules' calculated fields: money blocks with the catalogue
// rates, the stock minimum flag, the controls page rule.
#include <gtest/gtest.h>

#include "app/shell/calculos_modulos.h"
#include "app/shell/campos.h"
#include "tests/app/shell/core/shell_fixture.h"

namespace app::shell {
namespace {

// Posts rows into the data modules' tables and checks the fields computed from them. SetUp
// installs the calculations and keeps the code and rate of the first tax row. The tests write that
// code into their own rows and derive the expected money from the rate, so they hold whatever rate
// the catalogue has there. The calculations also receive the program state, which the last test
// uses by changing the current page between two readings of one row.
class CalculosModulosTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    InstalarCalculosModulos(programa_->Bases, programa_->Estado);
    // The tax catalogue has to be open before its first row can be read below.
    for (const char* catalogo : {"TblImpuestos", "TblDescuentos"}) programa_->Bases.Tabla(catalogo).Open();
    engine::TEngineTable& impuestos = programa_->Bases.Tabla("TblImpuestos");
    impuestos.First();
    codigo_impuesto_ = impuestos.FieldByName("CODIGO").AsInteger();
    tipo_impuesto_ = impuestos.FieldByName("IMPUESTOS").AsFloat();
  }
  // Key of the tax row; the tests write it in TIPO_IMPUESTO, never the rate itself.
  int codigo_impuesto_ = 0;
  // A percentage, hence the division by 100 in the expected amounts: a rate of 21 gives a factor
  // of 1.21.
  double tipo_impuesto_ = 0;
};

TEST_F(CalculosModulosTest, StockArticleMoneyBlockAndMinimumFlag) {
  engine::TEngineTable& stock = programa_->Bases.Tabla("TblStockRepu");
  stock.Open();
  struct TCaso {
    double cantidad, minimo;
    bool flag;
  };
  // The flag is set at the minimum as well as below it (5 of 5), and a negative quantity never
  // sets it, although -1 is under 5.
  const TCaso casos[] = {{2, 5, true}, {5, 5, true}, {6, 5, false}, {-1, 5, false}};
  for (const TCaso& c : casos) {
    stock.Append();
    stock.FieldByName("ARTICULO").SetAsString("ART");
    stock.FieldByName("CANTIDAD").SetAsFloat(c.cantidad);
    stock.FieldByName("STOCK_MINIMO").SetAsFloat(c.minimo);
    stock.FieldByName("PRECIO").SetAsFloat(10);
    stock.FieldByName("TIPO_IMPUESTO").SetAsInteger(codigo_impuesto_);
    stock.Post();
    // In this table TotImporte is the amount before tax and ITotal the one with it; in the part
    // and labour lines below, TotImporte includes the tax.
    EXPECT_DOUBLE_EQ(stock.FieldByName("TotImporte").AsFloat(), c.cantidad * 10);
    EXPECT_NEAR(stock.FieldByName("ITotal").AsFloat(), c.cantidad * 10 * (1 + tipo_impuesto_ / 100), 1e-9);
    EXPECT_EQ(stock.FieldByName("fStockMinimo").AsBoolean(), c.flag) << c.cantidad;
  }
}

TEST_F(CalculosModulosTest, FuelDeliveryAmountsAndTankValue) {
  engine::TEngineTable& entradas = programa_->Bases.Tabla("TblEntraCombus");
  entradas.Open();
  entradas.Append();
  entradas.FieldByName("CANTIDAD").SetAsFloat(1000);
  entradas.FieldByName("PRECIO_INICIAL").SetAsFloat(1);
  entradas.FieldByName("TIPO_IMPUESTO").SetAsInteger(codigo_impuesto_);
  entradas.FieldByName("IMP_DESCARGA").SetAsFloat(200);
  entradas.Post();
  // TipoImpuesto is the rate found through the code stored in TIPO_IMPUESTO.
  EXPECT_DOUBLE_EQ(entradas.FieldByName("TipoImpuesto").AsFloat(), tipo_impuesto_);
  EXPECT_DOUBLE_EQ(entradas.FieldByName("I_Importe").AsFloat(), 1000);
  // 1000 x 1 taxed at the rate: 1000 x rate / 100 is 10 x rate.
  EXPECT_NEAR(entradas.FieldByName("I_Impuestos").AsFloat(), 10 * tipo_impuesto_, 1e-9);
  // The 200 of IMP_DESCARGA is added after the tax and bears none: 1000 + 200 + 10 x rate.
  EXPECT_NEAR(entradas.FieldByName("ImporteTotal").AsFloat(), 1200 + 10 * tipo_impuesto_, 1e-9);
  // The whole total spread over the 1000 units, so the final price carries both the tax and the
  // 200: 1.2 + rate / 100.
  EXPECT_NEAR(entradas.FieldByName("PrecioFinal").AsFloat(), 1.2 + tipo_impuesto_ / 100, 1e-9);
  // No litres: no final price.
  entradas.Append();
  entradas.FieldByName("IMP_DESCARGA").SetAsFloat(50);
  entradas.Post();
  // With neither quantity nor price the total is still computed, from IMP_DESCARGA alone; only the
  // division by the quantity is left out.
  EXPECT_DOUBLE_EQ(entradas.FieldByName("ImporteTotal").AsFloat(), 50);
  EXPECT_TRUE(entradas.FieldByName("PrecioFinal").IsNull());

  engine::TEngineTable& depositos = programa_->Bases.Tabla("TblDepCombus");
  depositos.Open();
  depositos.Append();
  depositos.FieldByName("CANTIDAD").SetAsFloat(100);
  depositos.FieldByName("PRECIO").SetAsFloat(1.25);
  depositos.Post();
  EXPECT_DOUBLE_EQ(depositos.FieldByName("I_Importe").AsFloat(), 125);
}

TEST_F(CalculosModulosTest, PartLineBlockOnlyWithQuantityOrPrice) {
  engine::TEngineTable& lineas = programa_->Bases.Tabla("TblRepuMantto");
  lineas.Open();
  lineas.Append();
  // Zeros typed in both fields count as nothing entered: the total stays null instead of becoming
  // 0.
  lineas.FieldByName("CANTIDAD").SetAsFloat(0);
  lineas.FieldByName("PRECIO").SetAsFloat(0);
  lineas.Post();
  EXPECT_TRUE(lineas.FieldByName("TotImporte").IsNull());
  lineas.Append();
  lineas.FieldByName("CANTIDAD").SetAsFloat(3);
  lineas.FieldByName("PRECIO").SetAsFloat(20);
  lineas.FieldByName("TIPO_IMPUESTO").SetAsInteger(codigo_impuesto_);
  lineas.Post();
  EXPECT_DOUBLE_EQ(lineas.FieldByName("I_Importe").AsFloat(), 60);
  // Here the tax is inside TotImporte, while I_Importe keeps the bare 3 x 20.
  EXPECT_NEAR(lineas.FieldByName("TotImporte").AsFloat(), 60 * (1 + tipo_impuesto_ / 100), 1e-9);
}

// A breakdown's labour amount typed without hours or price is the line's
// money (the maintenance labour rule); hours x price when both are given.
TEST_F(CalculosModulosTest, BreakdownLabourBlockFromTheTypedAmountWithoutHoursOrPrice) {
  {
    engine::TEngineTable& lineas = programa_->Bases.Tabla("TblHorasRepAver");
    lineas.Open();
    lineas.Append();
    lineas.FieldByName("HORAS_TRABAJO").SetAsFloat(0);
    lineas.FieldByName("PRECIO_HORA").SetAsFloat(0);
    lineas.FieldByName("IMPORTE").SetAsFloat(50);
    lineas.FieldByName("TIPO_IMPUESTO").SetAsInteger(codigo_impuesto_);
    lineas.Post();
    EXPECT_DOUBLE_EQ(lineas.FieldByName("I_Importe").AsFloat(), 50);
    EXPECT_NEAR(lineas.FieldByName("TotImporte").AsFloat(), 50 * (1 + tipo_impuesto_ / 100), 1e-9);
    lineas.Append();
    lineas.FieldByName("HORAS_TRABAJO").SetAsFloat(2);
    lineas.FieldByName("PRECIO_HORA").SetAsFloat(15);
    // The typed 50 gives way once hours and price are present: 2 x 15 = 30.
    lineas.FieldByName("IMPORTE").SetAsFloat(50);
    lineas.Post();
    EXPECT_DOUBLE_EQ(lineas.FieldByName("I_Importe").AsFloat(), 30);
  }
}

TEST_F(CalculosModulosTest, ControlTotalsOnlyOnTheControlsPages) {
  engine::TEngineTable& controles = programa_->Bases.Tabla("TblDatosControles");
  controles.Open();
  controles.Append();
  controles.FieldByName("IMPORTE").SetAsFloat(100);
  controles.FieldByName("CONTROL_EMISIONES").SetAsFloat(20);
  controles.FieldByName("DESCUENTO").SetAsFloat(10);
  controles.FieldByName("TASA_TRAFICO").SetAsFloat(5);
  controles.FieldByName("TIPO_IMPUESTO").SetAsInteger(codigo_impuesto_);
  // Three days after the test day, which the remaining-days text at the end counts from.
  PonerFecha(controles.FieldByName("CADUCIDAD"), testing::DiaPrueba().addDays(3));
  controles.Post();
  EXPECT_TRUE(controles.FieldByName("ImporteTotal").IsNull());  // another page
  // The page is read when the row is calculated, so the posted row needs the Refresh to gain its
  // totals.
  programa_->Estado.PantallaActual = 61;
  controles.Refresh();
  // 100 + 20 - 10. The discount is not taken as 10 % of the 120, which would leave 108.
  EXPECT_DOUBLE_EQ(controles.FieldByName("BaseImponible").AsFloat(), 110);
  // TASA_TRAFICO is added after the tax, so its 5 is not taxed.
  EXPECT_NEAR(controles.FieldByName("ImporteTotal").AsFloat(), 110 * (1 + tipo_impuesto_ / 100) + 5, 1e-9);
  EXPECT_EQ(TextoDe(controles.FieldByName("sDiasFaltan")), "Faltan 3 días");
}

}  // namespace
}  // namespace app::shell
