// Invoices: the amounts of both sides as one pure rule, and what a save
// stores of them.
#include <gtest/gtest.h>

#include "app/purchasing/edicion_factura.h"
#include "app/purchasing/importes_factura.h"
#include "common/mensajes.h"
#include "tests/app/warehouse/almacen_fixture.h"

namespace purchasing::testing {
namespace {

using warehouse::testing::M;

TEST(ImportesFacturaTest, BothSidesFollowTheMoneyBlockAndTheDifferenceTheSizeOfThePartial) {
  struct TCaso {
    const char* nombre;
    bool imputada, parcial;
    std::optional<TCurrency> importe_par;
    std::optional<TLineMoney> parcial_esperado;
    std::optional<TCurrency> diferencia;
  };
  const TTasasFactura total_tasas{M("10"), M("21")}, par_tasas{0, M("21")};
  const TLineMoney total{M("1000"), M("100"), M("900"), M("189"), M("1089")};
  const TCaso casos[] = {
      {"parcial", true, true, M("400"), TLineMoney{M("400"), 0, M("400"), M("84"), M("484")}, M("605")},
      {"abono parcial", true, true, M("-100"), TLineMoney{M("-100"), 0, M("-100"), M("-21"), M("-121")}, M("968")},
      {"no imputada", false, true, M("400"), std::nullopt, std::nullopt},
      {"total", true, false, M("400"), std::nullopt, std::nullopt},
      {"sin parcial", true, true, M("0"), std::nullopt, std::nullopt},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const TImportesFactura r = CalcularFactura(M("1000"), total_tasas, c.imputada, c.parcial, c.importe_par, par_tasas);
    EXPECT_EQ(r.total, total);
    EXPECT_EQ(r.parcial, c.parcial_esperado);
    EXPECT_EQ(r.diferencia, c.diferencia);
  }
}

class FacturasTest : public warehouse::testing::AlmacenTest {};

TEST_F(FacturasTest, SavingStoresThePartialSideOnlyWhileItApplies) {
  TEdicionFactura nueva(ctx(), TModoEdicion::Anadir);
  EXPECT_FALSE(nueva.PuedeAceptar());
  nueva.Datos().fecha = hoy_;
  nueva.Datos().importe = M("1000");
  nueva.Datos().tipo_descuento = descuento10_;
  nueva.Datos().tipo_impuesto = impuesto21_;
  nueva.Datos().imputada = true;
  nueva.Datos().parcial = true;
  nueva.Datos().importe_par = M("400");
  nueva.Datos().tipo_impu_par = impuesto21_;
  nueva.ElegirTaller(Insertar("Talleres", {{"TALLER", "TALLER 1"}}), "TALLER 1");
  nueva.ElegirProveedor(7, "PROVEEDOR 7");
  ASSERT_TRUE(nueva.Aceptar());
  const int f = nueva.Codigo();
  EXPECT_EQ(BloqueGuardado("Facturas", f), (TLineMoney{M("1000"), M("100"), M("900"), M("189"), M("1089")}));
  EXPECT_EQ(Num("Facturas", f, "IMPUESTOS_PAR"), 84.0);
  EXPECT_EQ(Num("Facturas", f, "TOTAL_PAR"), 484.0);
  EXPECT_EQ(Num("Facturas", f, "DIFERENCIA"), 605.0);
  EXPECT_EQ(Num("Facturas", f, "TALLER"), 0.0);
  EXPECT_EQ(Textos("Facturas", "S_IMPUTADA"), std::vector<std::string>{"SI"});
  EXPECT_EQ(Textos("Facturas", "S_TIPO_IMPU"), std::vector<std::string>{"Parcial"});

  TEdicionFactura ed(ctx(), TModoEdicion::Editar, f);
  EXPECT_FALSE(ed.PuedeAceptar());
  ed.Datos().importe_par = M("-100");
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_EQ(Num("Facturas", f, "IMPUESTOS_PAR"), -21.0);
  EXPECT_EQ(Num("Facturas", f, "TOTAL_PAR"), -121.0);
  EXPECT_EQ(Num("Facturas", f, "DIFERENCIA"), 968.0);

  ed.Datos().imputada = false;
  ASSERT_TRUE(ed.Aceptar());
  for (const char* campo : {"IMPORTE_PAR", "DESCUENTO_PAR", "BASE_IMPO_PAR", "IMPUESTOS_PAR", "TOTAL_PAR", "DIFERENCIA"}) {
    EXPECT_TRUE(EsNulo("Facturas", f, campo)) << campo;
  }
  EXPECT_EQ(Textos("Facturas", "S_IMPUTADA"), std::vector<std::string>{"NO"});
}

// Choosing "Total" with a partial amount asks first: No keeps the partial
// figures (the side closed), Sí clears them; without one nothing is asked.
TEST_F(FacturasTest, TotalAsksBeforeClearingThePartialAmount) {
  TEdicionFactura ed(ctx(), TModoEdicion::Anadir);
  ed.Datos().importe_par = M("400");
  ed.Datos().tipo_descto_par = descuento10_;
  ed.Datos().tipo_impu_par = impuesto21_;
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({1, 0});  // No, then Sí
  ed.ElegirTipo(false);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Atención");
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "Se eliminarán los datos del Importe Parcial");
  EXPECT_FALSE(ed.Datos().parcial);
  EXPECT_EQ(ed.Datos().importe_par, M("400"));
  ed.ElegirTipo(true);
  ed.ElegirTipo(false);
  EXPECT_FALSE(ed.Datos().importe_par.has_value());
  EXPECT_EQ(ed.Datos().tipo_descto_par, 0);
  EXPECT_EQ(ed.Datos().tipo_impu_par, 0);
  ed.ElegirTipo(true);
  ed.ElegirTipo(false);
  EXPECT_EQ(respuestas.Mostrados().size(), 2u);
}

}  // namespace
}  // namespace purchasing::testing
