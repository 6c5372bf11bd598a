// Levels 224 to 233: tyre hours (224), history km distances (227), person
// data on protective equipment (228), refuellings linked to route
// refuellings (230), route history income (231), stock regularisations
// (232) and the maintenance, breakdown and route-expense money (233).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/migration/escalera_datos.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using calc::testing::TFila;
using engine::TValue;

// Checks levels that clean up, link or price existing records, mostly through tables of cases
// whose expected result may also be null. Each test inserts its rows, keeps their codes, runs one
// level through Ejecutar and reads the columns back by code. Rates, persons and articles are
// inserted first because other rows refer to them by code. Codes moved well past an inserted one
// stand for references that lead nowhere, and those rows must keep what they had.
TValue Ent233(std::int64_t n) { return TValue(n); }
TValue Real233(double x) { return TValue(x); }
TValue Txt233(const std::string& s) { return TValue(s); }

class Niveles223Test : public testing::MigracionTest {
 protected:
  // The level is first set to n - 1, so the step runs again when a test calls this in a loop. The
  // returned final level must be exactly n.
  void Ejecutar(int n) {
    Nivel(n - 1);
    EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(n).final, n);
  }
  // Keeps null apart from 0: a null column compares equal only to std::nullopt, so a case can
  // demand that a field was really cleared.
  std::optional<double> Opt(const std::string& tabla, int codigo, const std::string& campo) {
    if (EsNulo(tabla, codigo, campo)) return std::nullopt;
    return Num(tabla, codigo, campo);
  }
};

TEST_F(Niveles223Test, TyresCountedInKilometresLoseTheirHours) {
  // An empty km or horas means the column is not given at all when the row is inserted. An empty
  // despues means the hours must be null after the run.
  struct Caso {
    std::optional<int> km;
    std::optional<double> horas, despues;
  };
  // Hours are cleared when the kilometres are above 0, and also when both are 0. They stay when
  // the kilometres are 0, missing or negative and the hours are not 0, as in the pair -5 and -2,
  // which a test for "not 0" on the kilometres would wrongly clear.
  const Caso casos[] = {{15000, 300, std::nullopt}, {0, 300, 300}, {0, 0, std::nullopt}, {std::nullopt, 12.5, 12.5},
                        {-5, -2, -2},                {1, std::nullopt, std::nullopt}};
  std::vector<int> filas;
  for (const Caso& c : casos) {
    TFila f;
    if (c.km) f.push_back({"KILOMETROS", Ent233(*c.km)});
    if (c.horas) f.push_back({"HORAS", Real233(*c.horas)});
    // Codes are stored in case order, so index i finds both the row and its expected result.
    filas.push_back(Insertar("Ruedas", f));
  }
  Ejecutar(224);
  for (std::size_t i = 0; i < filas.size(); ++i)
    EXPECT_EQ(Opt("Ruedas", filas[i], "HORAS"), casos[i].despues) << "case " << i;
}

TEST_F(Niveles223Test, HistoryKmReadingsGetTheirDistance) {
  struct Caso {
    std::optional<int> anterior, actual;
    std::optional<double> recorrido;
  };
  // The distance is the current reading minus the previous one, and it may be negative: 1000 -
  // 1200 = -200. A missing previous reading counts as 0, so 500 gives 500. A current reading of 0
  // or a negative previous one leaves the row as it was.
  const Caso casos[] = {{0, 1200, 1200},         {1000, 1200, 200},  {1200, 1000, -200},
                        {1000, 0, 77},           {std::nullopt, 500, 500}, {-3, 500, 77}};
  // Both history tables follow one rule under different column names, so the same cases run on
  // each.
  for (const auto& [tabla, anterior, actual] :
       {std::tuple{"HistoKilometros", "KM_ANTERIOR", "KM_ACTUAL"}, std::tuple{"HistoKmRemolques", "KM_INICIO", "KM_FIN"}}) {
    std::vector<int> filas;
    for (const Caso& c : casos) {
      // 77 is no case's real difference, so finding it afterwards means the level skipped the row.
      TFila f{{"RECORRIDO", Ent233(77)}};
      if (c.anterior) f.push_back({anterior, Ent233(*c.anterior)});
      if (c.actual) f.push_back({actual, Ent233(*c.actual)});
      filas.push_back(Insertar(tabla, f));
    }
    Ejecutar(227);
    for (std::size_t i = 0; i < filas.size(); ++i)
      EXPECT_EQ(Opt(tabla, filas[i], "RECORRIDO"), casos[i].recorrido) << tabla << " case " << i;
  }
}

TEST_F(Niveles223Test, ProtectiveEquipmentTakesThePersonsStateAndJob) {
  const int persona = Insertar("Conductores", {{"CONDUCTOR", Txt233("ANA")}, {"ESTADO_PERSONA", Txt233("A")},
                                               {"CARGO", Ent233(4)}, {"S_CARGO", Txt233("MECANICO")}});
  // The person exists, so the state, the job code and the job name are all copied, and the old
  // name VIEJO is overwritten.
  const int suya = Insertar("DatosEpi", {{"PERSONAL", Ent233(persona)}, {"S_CARGO", Txt233("VIEJO")}});
  // No person has the code persona + 50. All three fields must keep their values: a step that
  // wrote the result of a failed lookup would blank them.
  const int huerfana = Insertar("DatosEpi", {{"PERSONAL", Ent233(persona + 50)}, {"S_CARGO", Txt233("VIEJO")},
                                             {"ESTADO_PERSONA", Txt233("B")}, {"CARGO", Ent233(9)}});
  Ejecutar(228);
  EXPECT_EQ(Valor("DatosEpi", suya, "ESTADO_PERSONA").String(), "A");
  EXPECT_EQ(Valor("DatosEpi", suya, "S_CARGO").String(), "MECANICO");
  EXPECT_DOUBLE_EQ(Num("DatosEpi", suya, "CARGO"), 4);
  EXPECT_EQ(Valor("DatosEpi", huerfana, "ESTADO_PERSONA").String(), "B");
  EXPECT_EQ(Valor("DatosEpi", huerfana, "S_CARGO").String(), "VIEJO");
  EXPECT_DOUBLE_EQ(Num("DatosEpi", huerfana, "CARGO"), 9);
}

TEST_F(Niveles223Test, RouteRefuellingsLinkTheFirstMatchingVehicleRefuellingOnce) {
  const TValue dia = Dia(2024, 3, 5), otro_dia = Dia(2024, 3, 6);
  // Line 1 of route 1 and line 2 of route 2 match refuellings; route 3's
  // line 1 is ordered 2 (no pass sees it); route 4 matches a refuelling
  // already linked and must not relink it.
  const int r1 = Insertar("CombusRuta", {{"MATRICULA", Ent233(3)}, {"FECHA1", dia}, {"CANTIDAD1", Real233(40)},
                                         {"ORDEN_COMBUS1", Ent233(1)}});
  const int r2 = Insertar("CombusRuta", {{"MATRICULA", Ent233(3)}, {"FECHA2", otro_dia}, {"CANTIDAD2", Real233(25.5)},
                                         {"ORDEN_COMBUS2", Ent233(2)}});
  Insertar("CombusRuta", {{"MATRICULA", Ent233(4)}, {"FECHA1", dia}, {"CANTIDAD1", Real233(10)},
                          {"ORDEN_COMBUS1", Ent233(2)}});
  Insertar("CombusRuta", {{"MATRICULA", Ent233(3)}, {"FECHA1", dia}, {"CANTIDAD1", Real233(40)},
                          {"ORDEN_COMBUS1", Ent233(1)}});
  // Two identical refuellings, and routes 1 and 4 match both. Route 1 takes the first one
  // inserted. Route 4 finds that same row again, sees it linked and stops there, so the second
  // stays free.
  const int c1 = Insertar("Combustible", {{"MATRICULA", Ent233(3)}, {"FECHA1", dia}, {"CANTIDAD1", Real233(40)}});
  const int c1_bis = Insertar("Combustible", {{"MATRICULA", Ent233(3)}, {"FECHA1", dia}, {"CANTIDAD1", Real233(40)}});
  const int c2 = Insertar("Combustible", {{"MATRICULA", Ent233(3)}, {"FECHA2", otro_dia}, {"CANTIDAD2", Real233(25.5)}});
  const int c3 = Insertar("Combustible", {{"MATRICULA", Ent233(4)}, {"FECHA1", dia}, {"CANTIDAD1", Real233(10)}});
  // Same vehicle and day as c2 but 25 instead of 25.5: the quantity has to match too, or this row
  // could be linked to route 2.
  const int otra_cantidad = Insertar("Combustible", {{"MATRICULA", Ent233(3)}, {"FECHA2", otro_dia}, {"CANTIDAD2", Real233(25)}});
  Ejecutar(230);
  // Still route 1 after route 4 has been handled, so a later match does not replace the link.
  EXPECT_DOUBLE_EQ(Num("Combustible", c1, "COD_COMBUS_RUTA"), r1);
  EXPECT_TRUE(EsNulo("Combustible", c1_bis, "COD_COMBUS_RUTA")) << "the first match decides, even when linked";
  EXPECT_DOUBLE_EQ(Num("Combustible", c2, "COD_COMBUS_RUTA"), r2);
  EXPECT_TRUE(EsNulo("Combustible", c3, "COD_COMBUS_RUTA"));
  EXPECT_TRUE(EsNulo("Combustible", otra_cantidad, "COD_COMBUS_RUTA"));
}

TEST_F(Niveles223Test, RouteHistoryWithoutItinerariesMovesIncomeToExpenses) {
  const int con_iti = Insertar("HistoRutas", {{"COD_RUTA", Ent233(7)}, {"MATRICULA", Ent233(3)}, {"INGRESOS", Real233(100)}});
  // This itinerary covers route 7 for vehicle 3 only. Its total of 60 plays no part: its existence
  // is enough to keep the income of 100 where it is.
  Insertar("HistoItinerariosRuta", {{"COD_RUTA", Ent233(7)}, {"MATRICULA", Ent233(3)}, {"TOTAL", Real233(60)}});
  // Same route code, other vehicle. A search by COD_RUTA alone would find the itinerary above and
  // wrongly leave the 350 as income.
  const int otro_vehiculo =
      Insertar("HistoRutas", {{"COD_RUTA", Ent233(7)}, {"MATRICULA", Ent233(4)}, {"INGRESOS", Real233(350)}});
  // There is no itinerary here either, but an income of 0 is not moved. Otherwise the expense of 5
  // would be lost.
  const int cero = Insertar("HistoRutas", {{"COD_RUTA", Ent233(8)}, {"MATRICULA", Ent233(3)}, {"INGRESOS", Real233(0)},
                                           {"GASTOS", Real233(5)}});
  Ejecutar(231);
  EXPECT_DOUBLE_EQ(Num("HistoRutas", con_iti, "INGRESOS"), 100);
  EXPECT_TRUE(EsNulo("HistoRutas", con_iti, "GASTOS"));
  // The income is emptied to null, not set to 0, once its amount has gone to the expenses.
  EXPECT_TRUE(EsNulo("HistoRutas", otro_vehiculo, "INGRESOS"));
  EXPECT_DOUBLE_EQ(Num("HistoRutas", otro_vehiculo, "GASTOS"), 350);
  EXPECT_DOUBLE_EQ(Num("HistoRutas", cero, "INGRESOS"), 0);
  EXPECT_DOUBLE_EQ(Num("HistoRutas", cero, "GASTOS"), 5);
}

TEST_F(Niveles223Test, RegularisationsTakeTheArticlesPriceRatesAndMoney) {
  const int iva = Insertar("Impuestos", {{"IMPUESTOS", Real233(21)}});
  const int diez = Insertar("Descuentos", {{"DESCUENTO", Real233(10)}});
  const int articulo = Insertar("StockRep", {{"PRECIO", Real233(10)}, {"TIPO_IMPUESTO", Ent233(iva)}});
  const int con_descuento =
      Insertar("StockRep", {{"PRECIO", Real233(4)}, {"TIPO_DESCUENTO", Ent233(diez)}, {"TIPO_IMPUESTO", Ent233(iva)}});
  // A shortage keeps its minus sign through the whole sum: -2 x 10 = -20, tax -4.2, total -24.2.
  // The article has no discount type, so the discount is 0.
  const int menos = Insertar("RegularizarStockRep", {{"COD_ARTICULO", Ent233(articulo)}, {"DIFERENCIA", Real233(-2)}});
  // 5 x 4 = 20, less 10 % is 18, plus 3.78 of tax is 21.78.
  const int mas = Insertar("RegularizarStockRep", {{"COD_ARTICULO", Ent233(con_descuento)}, {"DIFERENCIA", Real233(5)}});
  // The article does not exist, so the row's own price of 1 stays and no amount is worked out from
  // it, although the difference is known.
  const int sin_articulo = Insertar("RegularizarStockRep", {{"COD_ARTICULO", Ent233(con_descuento + 9)},
                                                            {"DIFERENCIA", Real233(5)}, {"PRECIO", Real233(1)}});
  Ejecutar(232);
  EXPECT_DOUBLE_EQ(Num("RegularizarStockRep", menos, "PRECIO"), 10);
  EXPECT_DOUBLE_EQ(Num("RegularizarStockRep", menos, "TIPO_IMPUESTO"), iva);
  EXPECT_DOUBLE_EQ(Num("RegularizarStockRep", menos, "IMPORTE"), -20);
  EXPECT_DOUBLE_EQ(Num("RegularizarStockRep", menos, "DESCUENTO"), 0);
  EXPECT_DOUBLE_EQ(Num("RegularizarStockRep", menos, "BASE_IMPONIBLE"), -20);
  EXPECT_DOUBLE_EQ(Num("RegularizarStockRep", menos, "IMPUESTOS"), -4.2);
  EXPECT_DOUBLE_EQ(Num("RegularizarStockRep", menos, "TOTAL"), -24.2);
  EXPECT_DOUBLE_EQ(Num("RegularizarStockRep", mas, "DESCUENTO"), 2);
  EXPECT_DOUBLE_EQ(Num("RegularizarStockRep", mas, "TOTAL"), 21.78);
  EXPECT_DOUBLE_EQ(Num("RegularizarStockRep", sin_articulo, "PRECIO"), 1);
  EXPECT_TRUE(EsNulo("RegularizarStockRep", sin_articulo, "IMPORTE"));
}

TEST_F(Niveles223Test, MaintenanceBreakdownAndExpenseLinesGetTheirMoneyAndRecordsTheirTotals) {
  const int iva = Insertar("Impuestos", {{"IMPUESTOS", Real233(21)}});
  const int diez = Insertar("Descuentos", {{"DESCUENTO", Real233(10)}});
  const int mantto = Insertar("Mantenimiento", {{"MATRICULA", Ent233(3)}});
  // No line belongs to this record, so its stored totals of 9 must drop to 0. Skipping records
  // without lines would leave the stale figures.
  const int vacio = Insertar("Mantenimiento", {{"MATRICULA", Ent233(3)}, {"TOTAL_MOB", Real233(9)},
                                               {"TOTAL_MANTTO", Real233(9)}});
  // Labour: 2 h x 50 with 10 % and 21 %; one with no price keeps its amount.
  const int horas = Insertar("HorasRepMantto", {{"COD_MANTTO", Ent233(mantto)}, {"MATRICULA", Ent233(3)},
                                                {"HORAS_TRABAJO", Real233(2)}, {"PRECIO_HORA", Real233(50)},
                                                {"IMPORTE", Real233(1)}, {"TIPO_DESCUENTO", Ent233(diez)},
                                                {"TIPO_IMPUESTO", Ent233(iva)}});
  const int importe = Insertar("HorasRepMantto", {{"COD_MANTTO", Ent233(mantto)}, {"MATRICULA", Ent233(3)},
                                                  {"IMPORTE", Real233(20)}});
  // Negative labour ends with a total of 0 instead of -20. The code mantto + 10 belongs to neither
  // maintenance record, so the line cannot affect their sums.
  const int negativo = Insertar("HorasRepMantto", {{"COD_MANTTO", Ent233(mantto + 10)}, {"MATRICULA", Ent233(3)},
                                                   {"HORAS_TRABAJO", Real233(-1)}, {"IMPORTE", Real233(-20)}});
  // Parts do get their amount written: 3 x 10 = 30, plus 6.3 of tax, 36.3.
  const int repu = Insertar("RepuMantto", {{"COD_MANTTO", Ent233(mantto)}, {"MATRICULA", Ent233(3)},
                                           {"CANTIDAD", Real233(3)}, {"PRECIO", Real233(10)},
                                           {"TIPO_IMPUESTO", Ent233(iva)}});
  // Parts without quantity and price fall to 0, so the stored 8 must not appear in the record's
  // TOTAL_MAT.
  const int repu_cero = Insertar("RepuMantto", {{"COD_MANTTO", Ent233(mantto)}, {"MATRICULA", Ent233(4)},
                                                {"IMPORTE", Real233(8)}, {"TOTAL", Real233(8)}});
  // A breakdown with labour, parts and external work.
  const int averia = Insertar("Averias", {{"MATRICULA", Ent233(3)}});
  // 1.5 x 40 = 60, plus 21 % is 72.6.
  const int aver_horas = Insertar("HorasRepAver", {{"COD_AVERIA", Ent233(averia)}, {"MATRICULA", Ent233(3)},
                                                   {"HORAS_TRABAJO", Real233(1.5)}, {"PRECIO_HORA", Real233(40)},
                                                   {"TIPO_IMPUESTO", Ent233(iva)}});
  Insertar("RepuAverias", {{"COD_AVERIA", Ent233(averia)}, {"MATRICULA", Ent233(3)}, {"CANTIDAD", Real233(2)},
                           {"PRECIO", Real233(5)}});
  // Labour is 30 + 6.3 = 36.3 and materials are 100 - 10 = 90, so the external work comes to
  // 126.3. With no workshop hours given, the stored labour amount of 30 is used.
  const int externa = Insertar("RepExterna", {{"COD_AVERIA", Ent233(averia)}, {"MATRICULA", Ent233(3)},
                                              {"IMPORTE_MOB", Real233(30)}, {"TIPO_IMPU_MOB", Ent233(iva)},
                                              {"IMPORTE_MAT", Real233(100)}, {"TIPO_DESCTO_MAT", Ent233(diez)}});
  const int gasto = Insertar("GastosRuta", {{"CANTIDAD", Real233(3)}, {"PRECIO", Real233(10)},
                                            {"TIPO_IMPUESTO", Ent233(iva)}});
  Ejecutar(233);

  EXPECT_DOUBLE_EQ(Num("HorasRepMantto", horas, "IMPORTE"), 1) << "the stored amount stays";
  EXPECT_DOUBLE_EQ(Num("HorasRepMantto", horas, "DESCUENTO"), 10);
  EXPECT_DOUBLE_EQ(Num("HorasRepMantto", horas, "BASE_IMPONIBLE"), 90);
  EXPECT_DOUBLE_EQ(Num("HorasRepMantto", horas, "IMPUESTOS"), 18.9);
  EXPECT_DOUBLE_EQ(Num("HorasRepMantto", horas, "TOTAL"), 108.9);
  EXPECT_DOUBLE_EQ(Num("HorasRepMantto", importe, "TOTAL"), 20);
  EXPECT_DOUBLE_EQ(Num("HorasRepMantto", negativo, "TOTAL"), 0);
  EXPECT_DOUBLE_EQ(Num("RepuMantto", repu, "IMPORTE"), 30);
  EXPECT_DOUBLE_EQ(Num("RepuMantto", repu, "TOTAL"), 36.3);
  EXPECT_DOUBLE_EQ(Num("RepuMantto", repu_cero, "IMPORTE"), 0);
  EXPECT_DOUBLE_EQ(Num("RepuMantto", repu_cero, "TOTAL"), 0);
  // 108.9 + 20 = 128.9 for labour, and with 36.3 of parts 165.2. The lines were inserted without
  // these totals, so the level has to price them before it sums them into the record.
  EXPECT_DOUBLE_EQ(Num("Mantenimiento", mantto, "TOTAL_MOB"), 128.9);
  EXPECT_DOUBLE_EQ(Num("Mantenimiento", mantto, "TOTAL_MAT"), 36.3);
  EXPECT_DOUBLE_EQ(Num("Mantenimiento", mantto, "TOTAL_MANTTO"), 165.2);
  EXPECT_DOUBLE_EQ(Num("Mantenimiento", vacio, "TOTAL_MOB"), 0);
  EXPECT_DOUBLE_EQ(Num("Mantenimiento", vacio, "TOTAL_MAT"), 0);
  EXPECT_DOUBLE_EQ(Num("Mantenimiento", vacio, "TOTAL_MANTTO"), 0);

  EXPECT_DOUBLE_EQ(Num("HorasRepAver", aver_horas, "BASE_IMPONIBLE"), 60);
  EXPECT_DOUBLE_EQ(Num("HorasRepAver", aver_horas, "TOTAL"), 72.6);
  EXPECT_DOUBLE_EQ(Num("RepExterna", externa, "TOTAL_MOB"), 36.3);
  EXPECT_DOUBLE_EQ(Num("RepExterna", externa, "DESCUENTO_MAT"), 10);
  EXPECT_DOUBLE_EQ(Num("RepExterna", externa, "TOTAL_MAT"), 90);
  EXPECT_DOUBLE_EQ(Num("RepExterna", externa, "TOTAL"), 126.3);
  EXPECT_DOUBLE_EQ(Num("Averias", averia, "TOTAL_MOB"), 72.6);
  EXPECT_DOUBLE_EQ(Num("Averias", averia, "TOTAL_MAT"), 10);
  EXPECT_DOUBLE_EQ(Num("Averias", averia, "TOTAL_REP_EXT"), 126.3);
  // Here the external work is part of the grand total: 72.6 + 10 + 126.3 = 208.9. The accident
  // totals of level 215 leave it out.
  EXPECT_DOUBLE_EQ(Num("Averias", averia, "TOTAL_REP"), 208.9);

  EXPECT_DOUBLE_EQ(Num("GastosRuta", gasto, "IMPORTE"), 30);
  EXPECT_DOUBLE_EQ(Num("GastosRuta", gasto, "IMPUESTOS"), 6.3);
  EXPECT_DOUBLE_EQ(Num("GastosRuta", gasto, "TOTAL"), 36.3);
}

}  // namespace
}  // namespace migracion
