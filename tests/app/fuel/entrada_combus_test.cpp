// Fuel deliveries: the amounts and average prices as pure functions, and
// what Aceptar writes to the delivery and its tank in one unit of work.
#include "app/fuel/entrada_combus.h"

#include <gmock/gmock.h>

#include <cmath>

#include "app/calc/edicion_documento.h"
#include "app/fuel/listas_combus.h"
#include "common/mensajes.h"
#include "tests/app/fuel/combus_fixture.h"

namespace fuel::testing {
namespace {

using ::testing::DoubleNear;

// The amount is quantity by price, the tax is a percentage of it, and the unloading cost is added
// untaxed. In the second row 1000 litres at 1.0 make 1000, plus 200 tax and 200 unloading make
// 1400, and 1400 / 1000 is the final price 1.4.
TEST(ImportesEntradaCombus, TablaDeCasos) {
  struct Caso {
    double cantidad, precio, tasa, descarga;
    double importe, impuestos, total;
    std::optional<double> precio_final;
  };
  const Caso casos[] = {
      {1000, 1.0, 20, 0, 1000, 200, 1200, 1.2},
      {1000, 1.0, 20, 200, 1000, 200, 1400, 1.4},
      {0, 1.0, 20, 50, 0, 0, 50, std::nullopt},  // no litres: no final price
      {500, 2.0, 0, 0, 1000, 0, 1000, 2.0},
  };
  for (const Caso& c : casos) {
    const TImportesEntrada r = ImportesEntrada(c.cantidad, c.precio, c.tasa, c.descarga);
    EXPECT_THAT(r.importe, DoubleNear(c.importe, 1e-9)) << c.cantidad;
    EXPECT_THAT(r.impuestos, DoubleNear(c.impuestos, 1e-9)) << c.cantidad;
    EXPECT_THAT(r.total, DoubleNear(c.total, 1e-9)) << c.cantidad;
    // Fatal on purpose: both sides must agree on having a price before either is dereferenced.
    ASSERT_EQ(r.precio_final.has_value(), c.precio_final.has_value()) << c.cantidad;
    if (c.precio_final) {
      EXPECT_THAT(*r.precio_final, DoubleNear(*c.precio_final, 1e-9));
    }
  }
}

// Q and P are the tank's quantity and price, q and p those of the delivery moving in or out. In:
// (1000 * 1.2 + 1000 * 1.4) / 2000 = 1.3. Out: (2000 * 1.3 - 1000 * 1.4) / 1000 = 1.2. The last
// case would leave 1000 - 1500 = -500 in value for 500 litres, a negative price, and gives 0
// instead.
TEST(PrecioMedioCombus, TablaDeCasos) {
  struct Caso {
    bool entrada;
    double Q, P, q, p, previo, esperado;
  };
  const Caso casos[] = {
      {true, 0, 0, 1000, 1.2, 0, 1.2},        // into an empty tank
      {true, 1000, 1.2, 1000, 1.4, 0, 1.3},   // the weighted average
      {true, 0, 0, 1000, 0, 0, 0},            // price 0 into an empty tank: no quotient
      {true, 0, 0, 0, 0, 1.4, 1.4},           // nothing to average: the step's previous price
      {false, 2000, 1.3, 1000, 1.4, 0, 1.2},  // out: what remains
      {false, 1000, 1.2, 1000, 1.2, 0, 0},    // the only delivery out: 0, no division by zero
      {false, 500, 1.0, 800, 1.5, 0, (500 - 1200) / (500.0 - 800)},  // more out than in stock
      {false, 1000, 1.0, 500, 3.0, 0, 0},                            // value and quantity of opposite signs
  };
  for (const Caso& c : casos) {
    // Only the entry formula takes a previous price to fall back on; the exit formula gives 0 when
    // no quantity remains.
    const double r =
        c.entrada ? PrecioMedioEntrada(c.Q, c.P, c.q, c.p, c.previo) : PrecioMedioSalida(c.Q, c.P, c.q, c.p);
    EXPECT_THAT(r, DoubleNear(c.esperado, 1e-9)) << c.entrada << " " << c.Q << " " << c.q;
  }
}

// Deliveries are made and deleted through the real editor, so each step of a test moves the tank
// as the application would.
class EntradaCombusTest : public CombusTest {
 protected:
  void SetUp() override {
    CombusTest::SetUp();
    // The tank starts with quantity and price 0, so the first delivery alone sets its average
    // price.
    t_ = Deposito("T");
    iva20_ = Insertar("Impuestos", {{"IMPUESTOS", 20.0}});
  }

  // Adds a delivery to T at 20 % tax and returns its key, which is read only after Aceptar has
  // written the row. With no unloading cost the field is left untouched instead of being set to 0.
  int Entrada(double cantidad, double precio, double descarga = 0) {
    TEdicionEntradaCombus ed(ctx(), TModoEdicion::Anadir);
    EXPECT_TRUE(ed.ElegirDeposito(t_));
    EXPECT_TRUE(ed.ElegirCombustible(gasoleo_));
    ed.Datos().cantidad = cantidad;
    ed.Datos().precio_inicial = precio;
    ed.Datos().tipo_impuesto = iva20_;
    if (descarga > 0) ed.Datos().imp_descarga = descarga;
    EXPECT_TRUE(ed.PuedeAceptar());
    EXPECT_TRUE(ed.Aceptar());
    return ed.Codigo();
  }

  void Eliminar(int codigo) {
    // Deleting asks for confirmation, and the queued 0 is the affirmative answer. The queue lives
    // only inside this helper, so no answer is left over for the test.
    common::TRespuestasSimuladas si;
    si.EnCola({0});
    TEdicionEntradaCombus ed(ctx(), TModoEdicion::Eliminar, codigo);
    EXPECT_TRUE(ed.Aceptar());
  }

  // The tank's value must always match quantity by price. Its tolerance is wider because the
  // product magnifies the rounding of the price.
  void EsperarDeposito(double cantidad, double precio) {
    EXPECT_THAT(Num("DepoCombus", t_, "CANTIDAD"), DoubleNear(cantidad, 1e-9));
    EXPECT_THAT(Num("DepoCombus", t_, "PRECIO"), DoubleNear(precio, 1e-9));
    EXPECT_THAT(Num("DepoCombus", t_, "IMPORTE"), DoubleNear(cantidad * precio, 1e-6));
  }

  int t_ = 0, iva20_ = 0;
};

// Two deliveries go in and come out in reverse order, so the tank must pass back through the same
// averages and end at zero.
TEST_F(EntradaCombusTest, EntradasYBorradosMuevenCantidadYPrecioMedio) {
  common::TRespuestasSimuladas respuestas;
  TEdicionEntradaCombus ed(ctx(), TModoEdicion::Anadir);
  EXPECT_EQ(ed.Datos().fecha, hoy_);
  // Nothing has been chosen or typed yet, so there is nothing to accept.
  EXPECT_FALSE(ed.PuedeAceptar());
  const int primera = Entrada(1000, 1.0);
  EXPECT_THAT(Num("EntraCombus", primera, "IMPORTE"), DoubleNear(1000, 1e-9));
  EXPECT_THAT(Num("EntraCombus", primera, "IMPUESTOS"), DoubleNear(200, 1e-9));
  EXPECT_THAT(Num("EntraCombus", primera, "TOTAL"), DoubleNear(1200, 1e-9));
  EXPECT_THAT(Num("EntraCombus", primera, "PRECIO_FINAL"), DoubleNear(1.2, 1e-9));
  // The test never sets the year; Aceptar has to fill it in.
  EXPECT_EQ(Num("EntraCombus", primera, "ANIO"), 2026);
  EsperarDeposito(1000, 1.2);
  EXPECT_THAT(Num("DepoCombus", t_, "IMPORTE"), DoubleNear(1200, 1e-9));

  // The unloading cost raises this delivery to 1400, or 1.4 a litre. The tank then holds 1200 +
  // 1400 = 2600 for 2000 litres, an average of 1.3.
  const int segunda = Entrada(1000, 1.0, 200);
  EXPECT_THAT(Num("EntraCombus", segunda, "TOTAL"), DoubleNear(1400, 1e-9));
  EsperarDeposito(2000, 1.3);
  // PRECIO_ORI holds the average from before the latest movement: 1.2 here, and 1.3 once the
  // second delivery has been deleted.
  EXPECT_THAT(Num("DepoCombus", t_, "PRECIO_ORI"), DoubleNear(1.2, 1e-9));

  const TTotalesCombus tot = TotalesEntradas(ctx(), {}, true);
  EXPECT_EQ(tot.cantidad, "Total Cantidad: 2.000,00");
  // The amount adds both totals, 1200 + 1400. The two trailing spaces are part of the label.
  EXPECT_EQ(tot.importe, "Total Importe: 2.600,00  ");

  Eliminar(segunda);
  EsperarDeposito(1000, 1.2);
  EXPECT_THAT(Num("DepoCombus", t_, "PRECIO_ORI"), DoubleNear(1.3, 1e-9));
  Eliminar(primera);
  // No litres remain, so the price goes to 0 instead of being divided by zero.
  EsperarDeposito(0, 0);
  EXPECT_EQ(Contar("EntraCombus"), 0);
  // No row left: the labels empty, not the last totals.
  const TTotalesCombus vacio = TotalesEntradas(ctx(), {}, true);
  EXPECT_TRUE(vacio.cantidad.isEmpty());
  EXPECT_TRUE(vacio.importe.isEmpty());
}

// An edit is worked out as the old delivery leaving the tank and the new one entering, which also
// covers a change of tank.
TEST_F(EntradaCombusTest, EditarPrecioYDeposito) {
  common::TRespuestasSimuladas respuestas;
  const int primera = Entrada(1000, 1.0);  // 1,2 final
  Entrada(1000, 1.0, 200);                 // 1,4 final
  {                                        // The first one's final price to 1,6: out at 1,2, in at 1,6.
    TEdicionEntradaCombus ed(ctx(), TModoEdicion::Editar, primera);
    EXPECT_FALSE(ed.HayCambios());
    // The total becomes 1000 + 200 + 400 = 1600, or 1.6 a litre. Taking out the old 1200 leaves
    // 1400 for 1000 litres; adding 1600 gives 3000 for 2000 litres, the 1.5 expected below.
    ed.Datos().imp_descarga = 400;
    ASSERT_TRUE(ed.Aceptar());
  }
  EsperarDeposito(2000, 1.5);
  {  // To another tank: its 1.000 l at 1,6 leave T and enter U.
    const int u = Deposito("U");
    TEdicionEntradaCombus ed(ctx(), TModoEdicion::Editar, primera);
    ASSERT_TRUE(ed.ElegirDeposito(u));
    ASSERT_TRUE(ed.Aceptar());
    // T keeps only the second delivery: (3000 - 1600) / 1000 = 1.4. U was empty, so it takes the
    // moved delivery's 1.6 unchanged.
    EsperarDeposito(1000, 1.4);
    EXPECT_THAT(Num("DepoCombus", u, "CANTIDAD"), DoubleNear(1000, 1e-9));
    EXPECT_THAT(Num("DepoCombus", u, "PRECIO"), DoubleNear(1.6, 1e-9));
  }
}

TEST_F(EntradaCombusTest, DepositoDesaparecidoSeRechazaSinEscribir) {
  common::TRespuestasSimuladas respuestas;
  TEdicionEntradaCombus ed(ctx(), TModoEdicion::Anadir);
  ASSERT_TRUE(ed.ElegirDeposito(t_));
  ASSERT_TRUE(ed.ElegirCombustible(gasoleo_));
  ed.Datos().cantidad = 100;
  ed.Datos().precio_inicial = 1;
  // The tank vanishes after it was chosen, as if another workstation had deleted it, so Aceptar
  // has to check again and not rely on the earlier choice.
  Borrar("DepoCombus", t_);
  EXPECT_FALSE(ed.Aceptar());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, kDepositoNoExiste);
  EXPECT_EQ(Contar("EntraCombus"), 0);
  // The tank must not come back either: a refused delivery writes to neither table.
  EXPECT_EQ(Contar("DepoCombus"), 0);
}

// EntrePasos runs between writing the delivery and updating the tank, so an exception there shows
// whether the two are undone together.
TEST_F(EntradaCombusTest, FalloEntreEntradaYDepositoNoDejaNada) {
  common::TRespuestasSimuladas respuestas;
  TEdicionEntradaCombus ed(ctx(), TModoEdicion::Anadir);
  ASSERT_TRUE(ed.ElegirDeposito(t_));
  ASSERT_TRUE(ed.ElegirCombustible(gasoleo_));
  ed.Datos().cantidad = 100;
  ed.Datos().precio_inicial = 1;
  ed.EntrePasos = [] { throw std::runtime_error("injected"); };
  // The injected runtime_error reaches the caller as EErrorAceptar.
  EXPECT_THROW(ed.Aceptar(), calc::EErrorAceptar);
  EXPECT_EQ(Contar("EntraCombus"), 0);
  EsperarDeposito(0, 0);
  // The same editor must still be usable after the failure. No tax was chosen, so 100 litres at 1
  // leave the tank at exactly 1.
  ed.EntrePasos = nullptr;
  EXPECT_TRUE(ed.Aceptar());
  EsperarDeposito(100, 1);
}

TEST_F(EntradaCombusTest, ModoMonedaMueveElSaldo) {
  common::TRespuestasSimuladas respuestas;
  // With F_Cantidad off, deliveries are recorded as money and move IMPORTE_MONEDA instead of
  // litres and average price.
  estado().Config.F_Cantidad = false;
  const int u = Deposito("U");
  TEdicionEntradaCombus ed(ctx(), TModoEdicion::Anadir);
  ASSERT_TRUE(ed.ElegirDeposito(t_));
  ASSERT_TRUE(ed.ElegirCombustible(gasoleo_));
  // Tank and fuel are chosen, but in this mode the money amount is still required.
  EXPECT_FALSE(ed.PuedeAceptar());
  ed.Datos().importe_moneda = 300;
  ASSERT_TRUE(ed.PuedeAceptar());
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_THAT(Num("DepoCombus", t_, "IMPORTE_MONEDA"), DoubleNear(300, 1e-9));
  EXPECT_EQ(TotalesEntradas(ctx(), {}, false).importe, "Total Importe: 300,00  ");
  EXPECT_TRUE(TotalesEntradas(ctx(), {}, true).importe.isEmpty());  // the other mode's rows are out of sight
  const int codigo = ed.Codigo();
  {
    TEdicionEntradaCombus edicion(ctx(), TModoEdicion::Editar, codigo);
    // The balance must follow the change from 300 to 250; adding the new amount without removing
    // the old one would give 550.
    edicion.Datos().importe_moneda = 250;
    ASSERT_TRUE(edicion.Aceptar());
  }
  EXPECT_THAT(Num("DepoCombus", t_, "IMPORTE_MONEDA"), DoubleNear(250, 1e-9));
  {
    TEdicionEntradaCombus edicion(ctx(), TModoEdicion::Editar, codigo);
    ASSERT_TRUE(edicion.ElegirDeposito(u));
    ASSERT_TRUE(edicion.Aceptar());
  }
  EXPECT_THAT(Num("DepoCombus", t_, "IMPORTE_MONEDA"), DoubleNear(0, 1e-9));
  EXPECT_THAT(Num("DepoCombus", u, "IMPORTE_MONEDA"), DoubleNear(250, 1e-9));
  // Deleting after the move must take the 250 from U, the tank the delivery points to now, and not
  // from T.
  Eliminar(codigo);
  EXPECT_THAT(Num("DepoCombus", u, "IMPORTE_MONEDA"), DoubleNear(0, 1e-9));
}

}  // namespace
}  // namespace fuel::testing
