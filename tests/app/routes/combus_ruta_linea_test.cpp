// The route fuel lines by fuel and what the route fuel editor proposes: the
// vehicle's fuels as tabs, each tab's rows (live and archived), a new
// line's date, readings, own fuel, tank and pump, and a stored line read
// back.
#include <gtest/gtest.h>

#include "app/routes/combus_ruta_linea.h"
#include "app/routes/historico_rutas.h"
#include "app/routes/pestanas_combus_ruta.h"
#include "tests/app/routes/rutas_fixture.h"

namespace routes::testing {
namespace {

class CombusRutaLineaTest : public RutasTest {
 protected:
  // The vehicle's fuel of order `orden` named `nombre`.
  void NombrarCombusLinea(int vehiculo, int orden, const char* nombre) {
    calc::TConsulta q(ctx(), calc::TBase::Principal,
                      {"Update CombusVehi Set Combustible = :n", "Where Matricula = :v and Orden_Combus = :o"});
    q.Param("n").SetAsString(nombre);
    q.Param("v").SetAsInteger(vehiculo);
    q.Param("o").SetAsInteger(orden);
    q.Ejecutar();
  }
};

// Tabs follow the vehicle's fuels by order (a gap stays hidden); each tab
// lists only the rows of its fuel, by that fuel's date; after the move the
// archived vehicle's fuels and rows show the same.
TEST_F(CombusRutaLineaTest, PestanasYFilasPorCombustible) {
  const int a = Deposito("A", 1000, 1.25, 0.0);
  const int v = Vehiculo("5678-CDF", 245000, {{1, true, a}, {3, false}});
  NombrarCombusLinea(v, 1, "GASOLEO A");
  NombrarCombusLinea(v, 3, "ADBLUE");
  const auto pestanas = PestanasCombusRuta(ctx(), v);
  EXPECT_TRUE(pestanas[0].visible);
  EXPECT_EQ(pestanas[0].titulo, "GASOLEO A");
  EXPECT_TRUE(pestanas[0].propio);
  EXPECT_FALSE(pestanas[1].visible);
  EXPECT_TRUE(pestanas[2].visible);
  EXPECT_EQ(pestanas[2].titulo, "ADBLUE");
  EXPECT_FALSE(pestanas[2].propio);
  EXPECT_FALSE(PestanasCombusRuta(ctx(), 0)[0].visible);

  auto hoja = NuevaHoja(v, 245000, 245400, QDate(2025, 1, 10));
  TLineaCombusRuta tarde = Combus(a, 40, 1.25);
  tarde.fecha = QDate(2025, 1, 12);
  TLineaCombusRuta pronto = Combus(a, 30, 1.25);
  pronto.fecha = QDate(2025, 1, 11);
  TLineaCombusRuta adblue = Combus(0, 10, 1, 0, 3);
  for (const TLineaCombusRuta& l : {tarde, pronto, adblue}) ASSERT_TRUE(hoja->AnadirCombus(l).isEmpty());
  ASSERT_TRUE(hoja->Aceptar().hecho);
  const int r = hoja->Codigo();

  const auto uno = FilasCombusSlot(ctx(), r, 1, TRejillaCombus::Pagina);
  ASSERT_EQ(uno.size(), 2u);
  EXPECT_EQ(uno[0].textos[0], "11/01/2025");  // by date
  EXPECT_EQ(uno[0].textos[4], "30,00");
  EXPECT_EQ(uno[1].textos[4], "40,00");
  EXPECT_EQ(uno[0].textos.size(), TitulosCombusSlot(TRejillaCombus::Pagina, 1).size());
  EXPECT_EQ(uno[0].textos[11], "SI");
  EXPECT_EQ(uno[0].textos[12], "DEPOSITO");
  EXPECT_TRUE(FilasCombusSlot(ctx(), r, 2, TRejillaCombus::Pagina).empty());
  const auto tres = FilasCombusSlot(ctx(), r, 3, TRejillaCombus::Pagina);
  ASSERT_EQ(tres.size(), 1u);
  EXPECT_EQ(tres[0].textos[13], "REPSOL");  // the outside pump

  // The three screens' titles as each spells them.
  EXPECT_EQ(TitulosCombusSlot(TRejillaCombus::Pagina, 1).size(), 16);
  EXPECT_EQ(TitulosCombusSlot(TRejillaCombus::Historico, 1).size(), 15);
  EXPECT_EQ(TitulosCombusSlot(TRejillaCombus::Editor, 1)[7], "% Descuento");
  EXPECT_EQ(TitulosCombusSlot(TRejillaCombus::Editor, 2)[7], "%Descuento");
  EXPECT_EQ(TitulosCombusSlot(TRejillaCombus::Historico, 3)[7], "Tipo Descuento");
  EXPECT_EQ(TitulosCombusSlot(TRejillaCombus::Historico, 1)[10], "Consumo X100 Km");
  // The page and the editor share their grids' saved layouts: one order.
  EXPECT_EQ(TitulosCombusSlot(TRejillaCombus::Editor, 1)[14], "Repostado por...");
  EXPECT_EQ(TitulosCombusSlot(TRejillaCombus::Pagina, 1)[14], "Repostado Por...");

  // Archived: the vehicle's fuels once, the rows by the sheet's old code.
  ASSERT_EQ(PasarRutasAHistorico(ctx(), {}), 1);
  const auto archivadas = PestanasCombusRuta(ctx(), v, true);
  EXPECT_EQ(archivadas[0].titulo, "GASOLEO A");
  EXPECT_FALSE(archivadas[1].visible);
  EXPECT_EQ(archivadas[2].titulo, "ADBLUE");
  const auto h1 = FilasCombusSlot(ctx(), r, 1, TRejillaCombus::Historico);
  ASSERT_EQ(h1.size(), 2u);
  EXPECT_EQ(h1[1].textos[4], "40,00");
  EXPECT_EQ(h1[1].textos.size(), 15);
  EXPECT_EQ(FilasCombusSlot(ctx(), r, 3, TRejillaCombus::Historico).size(), 1u);
  EXPECT_TRUE(FilasCombusSlot(ctx(), r, 1, TRejillaCombus::Pagina).empty());
}

// A new line's proposals, case by case.
TEST_F(CombusRutaLineaTest, LineaNuevaPropone) {
  const int a = Deposito("A", 1000, 1.25, 0.0);
  const int b = Deposito("B", 500, 1.40, 0.0);  // same fuel, later: not the first
  (void)b;
  const int propio = Vehiculo("5678-CDF", 245000, {{1, true, a}});
  const int ajeno = Vehiculo("9012-DFG", 0, {{1, false}});
  TPestanaCombus gasoleo{true, "GASOLEO", gasoleo_, true};
  TPestanaCombus gasoleo_ajeno{true, "GASOLEO", gasoleo_, false};

  // Arrival date and end km given; no earlier reading: the vehicle's km;
  // own fuel from the first tank holding it, with its price.
  THojaCombus hoja{propio, 9001, QDate(2026, 3, 12), 245400};
  TLineaCombusRuta l = LineaCombusRutaNueva(ctx(), hoja, 1, gasoleo);
  EXPECT_EQ(l.fecha, QDate(2026, 3, 12));
  EXPECT_EQ(l.km_anterior, 245000);
  EXPECT_EQ(l.km_actual, 245400);
  EXPECT_TRUE(l.propio);
  EXPECT_EQ(l.deposito, a);
  EXPECT_EQ(l.s_deposito, "A");
  EXPECT_DOUBLE_EQ(l.precio, 1.25);
  EXPECT_EQ(l.slot, 1);
  EXPECT_EQ(l.combustible, gasoleo_);

  // No arrival date: today; no end km: no current reading. A vehicle
  // without kilometres gets no previous one either.
  const TLineaCombusRuta sin = LineaCombusRutaNueva(ctx(), {ajeno, 9002, {}, std::nullopt}, 1, gasoleo_ajeno);
  EXPECT_EQ(sin.fecha, hoy_);
  EXPECT_FALSE(sin.km_actual.has_value());
  EXPECT_FALSE(sin.km_anterior.has_value());
  EXPECT_FALSE(sin.propio);
  EXPECT_EQ(sin.surtidor, 0) << "no outside pump on file";

  // "NO" takes the only outside pump; with two on file, none.
  const int repsol = Surtidor("REPSOL");
  TLineaCombusRuta p = l;
  ElegirPropioCombusRuta(ctx(), p, false);
  EXPECT_EQ(p.surtidor, repsol);
  EXPECT_EQ(p.s_surtidor, "REPSOL");
  EXPECT_EQ(p.deposito, 0);
  EXPECT_DOUBLE_EQ(p.precio, 0);
  Surtidor("CEPSA");
  ElegirPropioCombusRuta(ctx(), p, false);
  EXPECT_EQ(p.surtidor, 0);
  ElegirPropioCombusRuta(ctx(), p, true);
  EXPECT_EQ(p.deposito, a);
  EXPECT_TRUE(ElegirDepositoCombusRuta(ctx(), p, b));
  EXPECT_EQ(p.s_deposito, "B");
  EXPECT_DOUBLE_EQ(p.precio, 1.40);
  EXPECT_FALSE(ElegirDepositoCombusRuta(ctx(), p, 777));
  EXPECT_EQ(p.deposito, b);
  EXPECT_DOUBLE_EQ(StockDepositoRuta(ctx(), a, false), 1000);

  // The previous reading: the vehicle's refuelling records first, then,
  // once the sheet has a line of that fuel, the route fuel rows.
  Insertar("Combustible", {{"MATRICULA", propio}, {"ORDEN_COMBUS1", 1}, {"FECHA1", Dia(2026, 3, 1)},
                           {"KM_ACTUAL1", 244800}});
  EXPECT_EQ(UltimoKmCombusRuta(ctx(), hoja, 1), 244800);
  auto ruta = NuevaHoja(propio, 245000, 245400);
  TLineaCombusRuta en_ruta = Combus(a, 40, 1.25);
  en_ruta.km_actual = 245300;
  ASSERT_TRUE(ruta->AnadirCombus(en_ruta).isEmpty());
  hoja.ruta = ruta->Codigo();
  EXPECT_EQ(UltimoKmCombusRuta(ctx(), hoja, 1), 245300);
  EXPECT_EQ(LineaCombusRutaNueva(ctx(), hoja, 1, gasoleo).km_anterior, 245300);
}

// A stored line comes back as it was written: its slot, tank, refueller,
// payment and discount.
TEST_F(CombusRutaLineaTest, LineaGuardadaSeLeeIgual) {
  const int a = Deposito("A", 1000, 1.25, 0.0);
  const int v = Vehiculo("5678-CDF", 245000, {{1, true, a}, {2, true, a}});
  const int pago = FormaPago("TARJETA");
  auto hoja = NuevaHoja(v, 245000, 245400);
  TLineaCombusRuta l = Combus(a, 40, 1.25, 5, 2);
  l.km_anterior = 245000;
  l.km_actual = 245300;
  l.repostado_por = conductor_;
  l.s_repos_por = "JUAN PEREZ";
  l.forma_pago = pago;
  l.s_forma_pago = "TARJETA";
  l.cod_descuento = 3;
  int codigo = 0;
  ASSERT_TRUE(hoja->AnadirCombus(l, &codigo).isEmpty());
  const auto leida = LeerLineaCombusRuta(ctx(), codigo);
  ASSERT_TRUE(leida.has_value());
  EXPECT_EQ(leida->slot, 2);
  EXPECT_EQ(leida->orden_combus, 2);
  EXPECT_EQ(leida->fecha, l.fecha);
  EXPECT_EQ(leida->km_anterior, 245000);
  EXPECT_EQ(leida->km_actual, 245300);
  EXPECT_DOUBLE_EQ(leida->cantidad, 40);
  EXPECT_DOUBLE_EQ(leida->precio, 1.25);
  EXPECT_TRUE(leida->propio);
  EXPECT_EQ(leida->deposito, a);
  EXPECT_EQ(leida->repostado_por, conductor_);
  EXPECT_EQ(leida->s_repos_por, "JUAN PEREZ");
  EXPECT_EQ(leida->forma_pago, pago);
  EXPECT_EQ(leida->s_forma_pago, "TARJETA");
  EXPECT_EQ(leida->cod_descuento, 3);
  EXPECT_DOUBLE_EQ(leida->tipo_descuento, 5);
  EXPECT_FALSE(LeerLineaCombusRuta(ctx(), codigo + 100).has_value());
}

}  // namespace
}  // namespace routes::testing
