// Fuel pages by order and by position, the editor's line page, the
// readings tabs, and the consumption figures of vehicles, equipment and
// routes.
#include <gtest/gtest.h>

#include "app/calc/consumo_combus.h"
#include "app/calc/pestanas_combus.h"
#include "tests/app/calc/calc_fixture.h"

namespace calc::testing {
namespace {

std::array<bool, 3> Visibles(const TPaginas& p) { return p.visible; }
// The column of each page in page order, where 0 means a page without a column, so that one
// comparison covers all three.
std::array<int, 3> Columnas(const FuelPageSet& s) {
  return {s.paginas[0].OrdenCombus, s.paginas[1].OrdenCombus, s.paginas[2].OrdenCombus};
}

// A fuel's order picks its page: order n goes to page n - 1 and to column n. So a single fuel of
// order 2 shows only the middle page, and order 5 shows none.
TEST(PestanasCombus, PagesByOrder) {
  struct Caso {
    const char* nombre;
    std::vector<TCombusAsignado> combustibles;
    std::array<bool, 3> visibles;
    std::array<int, 3> columnas;
  };
  const std::vector<Caso> casos = {
      {"one fuel of order 2", {{2, 7, "GASOIL", true}}, {false, true, false}, {0, 2, 0}},
      {"orders 1 and 3", {{1, 7, "GASOIL", true}, {3, 8, "ADBLUE", false}}, {true, false, true}, {1, 0, 3}},
      {"three", {{1, 7, "A", true}, {2, 8, "B", false}, {3, 9, "C", false}}, {true, true, true}, {1, 2, 3}},
      {"none", {}, {false, false, false}, {0, 0, 0}},
      {"order outside 1..3", {{5, 7, "X", true}}, {false, false, false}, {0, 0, 0}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    FuelPageSet set;
    // Every page starts out filled and in use, so a page the call fails to reset would show column
    // 99 or stay marked as used where the case expects neither.
    for (auto& p : set.paginas) p = {"VIEJO", 3, 99, true, true, true};  // a previous vehicle's pages
    TPaginas paginas;
    PestanasPorOrden(c.combustibles, set, paginas);
    EXPECT_EQ(Visibles(paginas), c.visibles);
    EXPECT_EQ(Columnas(set), c.columnas);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(set.paginas[i].PestanaUsada, c.visibles[i]);
  }
  FuelPageSet set;
  TPaginas paginas;
  PestanasPorOrden({{2, 7, "GASOIL", true}}, set, paginas);
  EXPECT_EQ(paginas.titulo[1], "GASOIL");
  EXPECT_EQ(set.paginas[1].CodCombus, 7);
  EXPECT_EQ(PaginaEditor(set, paginas.activa), 1);
  // Only page 1 is in use here. Asking for page 0 still leads to page 1, while 2 and -1 lead to no
  // page, so callers must handle an empty result.
  EXPECT_EQ(PaginaEditor(set, 0), 1);
  EXPECT_FALSE(PaginaEditor(set, 2).has_value());
  EXPECT_FALSE(PaginaEditor(set, -1).has_value());
}

// Here the place in the list decides the page and the order is ignored: orders 1, 2 and 5 fill
// pages 0, 1 and 2 with columns 1, 2 and 3.
TEST(PestanasCombus, PagesByPosition) {
  FuelPageSet set;
  TPaginas paginas;
  PestanasPorPosicion({{1, 7, "A", true}, {2, 8, "B", false}, {5, 9, "C", false}}, set, paginas, false);
  EXPECT_EQ(Visibles(paginas), (std::array<bool, 3>{true, true, true}));
  EXPECT_EQ(Columnas(set), (std::array<int, 3>{1, 2, 3}));
  paginas.activa = 1;
  // With the last argument true, only the active page gets a column. Two fuels show two pages, but
  // with page 1 active the columns are 0, 2, 0.
  PestanasPorPosicion({{1, 7, "A", true}, {3, 8, "B", false}}, set, paginas, true);
  EXPECT_EQ(Visibles(paginas), (std::array<bool, 3>{true, true, false}));
  EXPECT_EQ(Columnas(set), (std::array<int, 3>{0, 2, 0}));
  // One fuel leaves only the first page, so the column moves there although page 1 had been chosen
  // before.
  PestanasPorPosicion({{3, 8, "B", false}}, set, paginas, true);
  EXPECT_EQ(Columnas(set), (std::array<int, 3>{1, 0, 0}));
}

// Kind 1 shows tabs 1 and 3 and opens tab 1; kind 2 also shows tab 0 and opens that one. The
// second call reuses the flags left by the first, which proves that a hidden tab is switched on
// again.
TEST(PestanasCombus, ReadingsTabsFollowTheCountingKind) {
  std::array<bool, 5> visible{true, true, true, true, true};
  int activa = -1;
  PestanasControlMantto(1, 1, visible, activa);
  EXPECT_EQ(visible, (std::array<bool, 5>{false, true, false, true, false}));
  EXPECT_EQ(activa, 1);
  PestanasControlMantto(2, -1, visible, activa);
  EXPECT_EQ(visible, (std::array<bool, 5>{true, true, false, true, false}));
  EXPECT_EQ(activa, 0);
}

class CombustibleTest : public CalcTest {};

// The fuel of order 3 is inserted before the one of order 1, so the result must be sorted by order
// and not by insertion. The fuel of vehicle 5 must not appear.
TEST_F(CombustibleTest, FuelsOfAVehicleFromTheDatabase) {
  Insertar("CombusVehi", {{"MATRICULA", 4}, {"COD_COMBUS", 2}, {"COMBUSTIBLE", "ADBLUE"}, {"ORDEN_COMBUS", 3}});
  Insertar("CombusVehi", {{"MATRICULA", 4}, {"COD_COMBUS", 1}, {"COMBUSTIBLE", "GASÓLEO"}, {"ORDEN_COMBUS", 1},
                          {"COMBUS_PROPIO", true}});
  Insertar("CombusVehi", {{"MATRICULA", 5}, {"COD_COMBUS", 1}, {"COMBUSTIBLE", "GASÓLEO"}, {"ORDEN_COMBUS", 2}});
  const std::vector<TCombusAsignado> c = CombustiblesVehiculo(ctx(), 4);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].nombre, "GASÓLEO");
  EXPECT_TRUE(c[0].propio);
  EXPECT_EQ(c[1].orden, 3);
  EXPECT_EQ(CombustiblesHistoVehiculo(ctx(), 0, 0).size(), 0u);
}

// The two refuellings of vehicle 4 give 700 + 500 = 1200 km, 56 + 40 = 96 of fuel and 80 + 50.5 =
// 130.5 of cost. That makes 96 * 100 / 1200 = 8 per 100 km. With no hour readings, the hour
// figures must be empty rather than 0.
TEST_F(CombustibleTest, VehicleFiguresFollowThePageAndClearOldValues) {
  Insertar("Combustible", {{"MATRICULA", 4}, {"KM_ANTERIOR1", 10000}, {"KM_ACTUAL1", 10700}, {"CANTIDAD1", 56.0},
                           {"TOTAL_1", 80.0}, {"FECHA1", Dia(2026, 2, 1)}});
  Insertar("Combustible", {{"MATRICULA", 4}, {"KM_ANTERIOR1", 10700}, {"KM_ACTUAL1", 11200}, {"CANTIDAD1", 40.0},
                           {"TOTAL_1", 50.5}, {"FECHA1", Dia(2026, 3, 1)}});
  Insertar("Combustible", {{"MATRICULA", 9}, {"KM_ANTERIOR1", 500}, {"KM_ACTUAL1", 400}, {"CANTIDAD1", 10.0}});
  const ConsumptionFigures c =
      CalcularConsumoMedio(ctx(), 0, 2, "ConsumoMedio", "Combustible", "Matricula", 4, {});
  EXPECT_EQ(c.distancia, 1200);
  EXPECT_FALSE(c.horas.has_value());
  EXPECT_EQ(c.cantidad, 96);
  EXPECT_EQ(c.importe, 130.5);
  EXPECT_EQ(c.por_100km, 8);
  EXPECT_FALSE(c.por_hora.has_value());
  // The result is also stored in the local database. Quantity and cost are written to the hour
  // columns too, even though the hours themselves stay NULL.
  EXPECT_EQ(Contar("ConsumoMedio", "Where TotX100Km = 8 and TotConsuHoras = 96 and TotImporteHoras = 130.5",
                   TBase::Local),
            1);
  EXPECT_EQ(Contar("ConsumoMedio", "Where TotHoras is null and TotX1Hora is null", TBase::Local), 1);
  TFiltroCombus marzo;
  // The start date is inclusive: the refuelling of 1 March counts and the one of 1 February does
  // not, which leaves 11200 - 10700 = 500.
  marzo.desde = QDate(2026, 3, 1);
  EXPECT_EQ(CalcularConsumoMedio(ctx(), 0, 1, "ConsumoMedio", "Combustible", "Matricula", 4, marzo).distancia, 500);
  // A vehicle whose readings went backwards: no figure of the previous one stays.
  const ConsumptionFigures negativo = CalcularConsumoMedio(ctx(), 0, 1, "ConsumoMedio", "Combustible", "Matricula", 9, {});
  EXPECT_FALSE(negativo.por_100km.has_value());
  // Each run replaces the stored row instead of adding one, so after three runs there is still a
  // single row.
  EXPECT_EQ(Contar("ConsumoMedio", "", TBase::Local), 1);
  EXPECT_EQ(Contar("ConsumoMedio", "Where TotX100Km is null and TotRecoKm is null and TotConsuKm is null", TBase::Local),
            1);
}

// The equipment worked 150 - 100 = 50 hours on 400 of fuel, which is 8 per hour.
TEST_F(CombustibleTest, EquipmentAndRouteFigures) {
  Insertar("CombusEqui", {{"COD_EQUIPO", 3}, {"HORAS_ANT1", 100.0}, {"HORAS_ACT1", 150.0}, {"CANTIDAD1", 400.0},
                          {"TOTAL_1", 520.0}});
  EXPECT_EQ(CalcularConsumoMedioEqui(ctx(), 0, 1, "ConsuMedioEqui", "CombusEqui", "Cod_Equipo", 3, {}).por_hora, 8);
  EXPECT_EQ(Contar("ConsuMedioEqui", "Where TotX1Hora = 8 and Repostado = 400", TBase::Local), 1);
  // With 0 as the third argument the run must leave the table empty, including the row that the
  // previous call stored.
  CalcularConsumoMedioEqui(ctx(), 0, 0, "ConsuMedioEqui", "CombusEqui", "Cod_Equipo", 3, {});
  EXPECT_EQ(Contar("ConsuMedioEqui", "", TBase::Local), 0);
  Insertar("CombusRuta", {{"COD_RUTA", 6}, {"COMBUSTIBLE2", 1}, {"CANTIDAD2", 30.0}, {"TOTAL_2", 45.0}});
  // Only the second line of the route record is filled in, and it has no distance. The rate per
  // 100 km is then empty, but the quantity and the cost are still returned and stored.
  const ConsumptionFigures r = CalcularConsumoMedioRuta(ctx(), 1, 1, 6, {0, 1, 0});
  EXPECT_FALSE(r.distancia.has_value());
  EXPECT_FALSE(r.por_100km.has_value());
  EXPECT_EQ(r.cantidad, 30);
  EXPECT_EQ(Contar("ConsuMedioRuta", "Where TotConsuKm = 30 and TotImporteKm = 45", TBase::Local), 1);
}

}  // namespace
}  // namespace calc::testing
