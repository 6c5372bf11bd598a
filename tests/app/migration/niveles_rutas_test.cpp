// Route sheets and intervals: distances (255), applied flag (259), result
// (270).
#include <gtest/gtest.h>

#include <string>

#include "app/migration/escalera_datos.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using engine::TValue;

// Checks three levels that recompute single columns of route sheets, route history and intervals.
// Each test pairs a row that has the needed inputs with rows that lack them, since what happens to
// a stale or missing value is the point that differs between the levels.
class NivelesRutasTest : public testing::MigracionTest {};

TEST_F(NivelesRutasTest, DistancesAreEndLessStartAndEmptyWithoutAnEnd) {
  // The vehicle covers 1250 - 1000 = 250. The trailer has a start and no end, so its old distance
  // of 9 must be emptied.
  const int completa = Insertar("HojasRuta", {{"KM_INICIO", TValue(std::int64_t{1000})},
                                              {"KM_FIN", TValue(std::int64_t{1250})},
                                              {"KM_INI_REMOL", TValue(std::int64_t{50})},
                                              {"RECORRIDO_REMOL", TValue(std::int64_t{9})}});
  // An end of 0 counts as no end: the result is null, neither -1000 nor the old 7.
  const int sin_fin = Insertar("HojasRuta", {{"KM_INICIO", TValue(std::int64_t{1000})},
                                             {"KM_FIN", TValue(std::int64_t{0})},
                                             {"RECORRIDO", TValue(std::int64_t{7})}});
  Nivel(254);
  EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(255).final, 255);
  EXPECT_EQ(Num("HojasRuta", completa, "RECORRIDO"), 250);
  EXPECT_TRUE(EsNulo("HojasRuta", completa, "RECORRIDO_REMOL"));
  EXPECT_TRUE(EsNulo("HojasRuta", sin_fin, "RECORRIDO"));
}

TEST_F(NivelesRutasTest, AnEmptyOrMinusOneAppliedFlagBecomesZero) {
  const int vacio = Insertar("IntervalosMantto", {});
  const int menos_uno = Insertar("IntervalosMantto", {{"APLICADO", TValue(std::int64_t{-1})}});
  const int uno = Insertar("IntervalosMantto", {{"APLICADO", TValue(std::int64_t{1})}});
  Nivel(258);
  EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(259).final, 259);
  EXPECT_EQ(Valor("IntervalosMantto", vacio, "APLICADO").Integer(), 0);
  EXPECT_EQ(Num("IntervalosMantto", menos_uno, "APLICADO"), 0);
  EXPECT_EQ(Num("IntervalosMantto", uno, "APLICADO"), 1);
}

TEST_F(NivelesRutasTest, ARouteWithIncomeGetsItsResultInSheetsAndHistory) {
  const int hoja = Insertar("HojasRuta", {{"INGRESOS", TValue(500.0)}, {"GASTOS", TValue(120.5)}});
  // Without income the stored total of 3 stays; it does not become -80.
  const int sin_ingresos = Insertar("HojasRuta", {{"GASTOS", TValue(80.0)}, {"TOTAL", TValue(3.0)}});
  // Missing expenses count as zero, so the result is the whole income, 100. The sheet above gives
  // 500 - 120.5 = 379.5.
  const int historia = Insertar("HistoRutas", {{"INGRESOS", TValue(100.0)}});
  Nivel(269);
  EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(270).final, 270);
  EXPECT_DOUBLE_EQ(Num("HojasRuta", hoja, "TOTAL"), 379.5);
  EXPECT_EQ(Num("HojasRuta", sin_ingresos, "TOTAL"), 3);
  EXPECT_EQ(Num("HistoRutas", historia, "TOTAL"), 100);
}

}  // namespace
}  // namespace migracion
