// The last levels of the ladder: equipment maintenance totals (265), the
// equipment breakdowns' numeric state (266) and history groups (267),
// history breakdowns' code and parts total (273), history fuel lines (274),
// invoices' partial amounts (275), tank names (277) and the other returns'
// codes (278).
#include <gtest/gtest.h>

#include <string>

#include "app/migration/escalera_datos.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using calc::testing::TFila;
using engine::TValue;

// Checks levels that work figures out or copy names within the database, from 254 and 261 for fuel
// lines up to 278 for returns. Each test seeds its rows, runs a level through Ejecutar and
// compares single columns afterwards. The seeded rows often hold a marker value the level would
// not produce, such as 5, 7 or 99, so an untouched column can be told from a rewritten one. Where
// a test runs two levels, the second works on the rows the first one left.
TValue Letras(const std::string& texto) { return TValue(texto); }
TValue Codigo(std::int64_t n) { return TValue(n); }
TValue Decimal(double x) { return TValue(x); }

class NivelesFinalesTest : public testing::MigracionTest {
 protected:
  // Setting the ladder to n - 1 makes n the one level due, whatever the test ran before; 261 can
  // thus follow 254 directly without the levels between them.
  void Ejecutar(int n) {
    Nivel(n - 1);
    EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(n).final, n);
  }
  // Null and empty text look the same in the result, so null checks go through EsNulo.
  std::string Texto(const std::string& tabla, int codigo, const std::string& campo) {
    const TValue v = Valor(tabla, codigo, campo);
    return v.IsNull() ? std::string() : v.String();
  }
};

TEST_F(NivelesFinalesTest, EquipmentMaintenanceTotalsComeFromItsLines) {
  // This record has labour lines of 30 and 20 and a parts line of 12.5, so its totals are 50, 12.5
  // and 62.5.
  const int con_horas = Insertar("ManttoEquipos", {{"COD_EQUIPO", Codigo(2)}});
  const int sin_horas = Insertar("ManttoEquipos", {{"COD_EQUIPO", Codigo(2)}, {"TOTAL_MOB", Decimal(7)},
                                                   {"TOTAL", Decimal(100)}});
  const int vacio = Insertar("ManttoEquipos", {{"COD_EQUIPO", Codigo(2)}, {"TOTAL", Decimal(5)}});
  for (const double total : {30.0, 20.0})
    Insertar("HorRepManttoEqui", {{"COD_MANTTO", Codigo(con_horas)}, {"COD_EQUIPO", Codigo(2)}, {"TOTAL", Decimal(total)}});
  // The same maintenance code under equipment 3. Lines are matched on both codes; on COD_MANTTO
  // alone the labour would come to 950 instead of 50.
  Insertar("HorRepManttoEqui", {{"COD_MANTTO", Codigo(con_horas)}, {"COD_EQUIPO", Codigo(3)}, {"TOTAL", Decimal(900)}});
  Insertar("RepuManttoEqui", {{"COD_MANTTO", Codigo(con_horas)}, {"COD_EQUIPO", Codigo(2)}, {"TOTAL", Decimal(12.5)}});
  Insertar("RepuManttoEqui", {{"COD_MANTTO", Codigo(sin_horas)}, {"COD_EQUIPO", Codigo(2)}, {"TOTAL", Decimal(10)}});
  Ejecutar(265);
  EXPECT_EQ(Num("ManttoEquipos", con_horas, "TOTAL_MOB"), 50);
  EXPECT_EQ(Num("ManttoEquipos", con_horas, "TOTAL_MAT"), 12.5);
  EXPECT_EQ(Num("ManttoEquipos", con_horas, "TOTAL"), 62.5);
  EXPECT_EQ(Num("ManttoEquipos", sin_horas, "TOTAL_MOB"), 7) << "no labour: the stored figures stay";
  // Without labour lines the stored total is the starting figure and the parts are added to it:
  // 100 + 10 = 110, not 7 + 10 = 17.
  EXPECT_EQ(Num("ManttoEquipos", sin_horas, "TOTAL"), 110);
  // A record with neither kind of line keeps its total instead of dropping to 0.
  EXPECT_EQ(Num("ManttoEquipos", vacio, "TOTAL"), 5);
}

TEST_F(NivelesFinalesTest, EquipmentBreakdownsStatesAndHistoryGroups) {
  // T gives 0 and R gives 1. The 5 stored here must be overwritten, while the same 5 beside the
  // unknown letter X must stay.
  const int taller = Insertar("HistoAverEqui", {{"ESTADO", Letras("T")}, {"ESTADO_AVER", Codigo(5)}});
  const int reparada = Insertar("HistoAverEqui", {{"ESTADO", Letras("R")}});
  const int otra = Insertar("HistoAverEqui", {{"ESTADO", Letras("X")}, {"ESTADO_AVER", Codigo(5)}});
  Insertar("AveriasEqui", {{"ESTADO", Letras("T")}});
  Ejecutar(266);
  EXPECT_EQ(Num("HistoAverEqui", taller, "ESTADO_AVER"), 0);
  EXPECT_EQ(Num("HistoAverEqui", reparada, "ESTADO_AVER"), 1);
  EXPECT_EQ(Num("HistoAverEqui", otra, "ESTADO_AVER"), 5);

  // The one history breakdown with a group. The three rows above have none, so 267 adds a single
  // row to HistoGrupAverReali.
  Insertar("HistoAverEqui", {{"GRUPO_AVERIAS", Codigo(4)},
                             {"S_GRUPO_AVERIAS", Letras("HIDRAULICA")},
                             {"S_MATRI_EQUI", Letras("E-1234")},
                             {"COD_AVERIA", Codigo(31)},
                             {"COD_EQUIPO", Codigo(7)},
                             {"FECHAINICIO", Dia(2024, 5, 2)}});
  const int antes = Contar("HistoGrupAverReali");
  Ejecutar(267);
  EXPECT_EQ(Contar("HistoGrupAverReali"), antes + 1);
  // The filter also pins the column names, which differ between the tables: S_MATRI_EQUI arrives
  // in S_MATRICULA, and GRUPO_AVERIAS in GRUPO_AVERIA.
  EXPECT_EQ(Contar("HistoGrupAverReali", " Where COD_AVERIA = 31 and COD_EQUIPO = 7 and GRUPO_AVERIA = 4 and "
                                         "S_MATRICULA = 'E-1234' and S_GRUPO_AVERIA = 'HIDRAULICA'"),
            1);
}

TEST_F(NivelesFinalesTest, HistoryBreakdownsTakeTheirPartsLinesCodeAndTotal) {
  const TValue dia = Dia(2024, 3, 1);
  // No COD_AVERIA is given: vehicle and date are what link this breakdown to its parts lines, and
  // the code 9 is taken from them.
  const int averia = Insertar("HistoAverias", {{"MATRICULA", Codigo(3)}, {"FECHAINICIO", dia}, {"TOTAL_MAT", Decimal(1)}});
  const int sola = Insertar("HistoAverias", {{"MATRICULA", Codigo(4)}, {"FECHAINICIO", dia}, {"TOTAL_MAT", Decimal(1)},
                                             {"COD_AVERIA", Codigo(2)}});
  Insertar("HistoRepuAver", {{"MATRICULA", Codigo(3)}, {"FECHA", dia}, {"COD_AVERIA", Codigo(9)}, {"TOTAL", Decimal(10)}});
  Insertar("HistoRepuAver", {{"MATRICULA", Codigo(3)}, {"FECHA", dia}, {"COD_AVERIA", Codigo(9)}, {"TOTAL", Decimal(15)}});
  // Same vehicle, one day later. The date is part of the match, so 500 stays out and the total is
  // 10 + 15 = 25.
  Insertar("HistoRepuAver", {{"MATRICULA", Codigo(3)}, {"FECHA", Dia(2024, 3, 2)}, {"TOTAL", Decimal(500)}});
  Ejecutar(273);
  EXPECT_EQ(Num("HistoAverias", averia, "COD_AVERIA"), 9);
  EXPECT_EQ(Num("HistoAverias", averia, "TOTAL_MAT"), 25);
  EXPECT_EQ(Num("HistoAverias", sola, "COD_AVERIA"), 2) << "no lines: unchanged";
  EXPECT_EQ(Num("HistoAverias", sola, "TOTAL_MAT"), 1);
}

TEST_F(NivelesFinalesTest, HistoryFuelLinesAreWorkedOutFromTheirReadings) {
  const int fila = Insertar("HistoCombustible", {{"KM_ACTUAL1", Decimal(1500)},
                                                 {"KM_ANTERIOR1", Decimal(1000)},
                                                 {"CANTIDAD1", Decimal(50)},
                                                 {"IMPORTE1", Decimal(80)},
                                                 {"H_ACTUAL2", Decimal(12)},
                                                 {"H_ANTERIOR2", Decimal(8)},
                                                 {"CANTIDAD2", Decimal(12)},
                                                 {"KM_ACTUAL3", Decimal(0)},
                                                 {"CONSUMO_MEDIO_KM_3", Decimal(7.5)},
                                                 {"TOTAL_3", Decimal(3)}});
  Ejecutar(274);
  EXPECT_EQ(Num("HistoCombustible", fila, "RECORRIDO_1"), 500);
  EXPECT_EQ(Num("HistoCombustible", fila, "CONSUMO_MEDIO_KM_1"), 10);
  EXPECT_EQ(Num("HistoCombustible", fila, "TOTAL_1"), 80);
  EXPECT_EQ(Num("HistoCombustible", fila, "HORAS_TRABAJO_2"), 4);
  EXPECT_EQ(Num("HistoCombustible", fila, "CONSUMO_MEDIO_H_2"), 3);
  // The distance of a line without a reading must stay null, not become 0.
  EXPECT_TRUE(EsNulo("HistoCombustible", fila, "RECORRIDO_3"));
  EXPECT_EQ(Num("HistoCombustible", fila, "CONSUMO_MEDIO_KM_3"), 7.5);
  EXPECT_EQ(Num("HistoCombustible", fila, "TOTAL_3"), 3);
}

TEST_F(NivelesFinalesTest, RefuellingLinesAreWorkedOutAndTheirReadingsDecideTheTotal) {
  const int fila = Insertar("Combustible", {{"KM_ACTUAL1", Decimal(1500)},
                                            {"KM_ANTERIOR1", Decimal(1000)},
                                            {"CANTIDAD1", Decimal(50)},
                                            {"IMPORTE1", Decimal(80)},
                                            {"TOTAL_1", Decimal(72)},
                                            {"KM_ACTUAL2", Decimal(0)},
                                            {"RECORRIDO_2", Decimal(9)},
                                            {"CONSUMO_MEDIO_KM_2", Decimal(6)},
                                            {"H_ACTUAL2", Decimal(12)},
                                            {"H_ANTERIOR2", Decimal(8)},
                                            {"CANTIDAD2", Decimal(12)},
                                            {"IMPORTE3", Decimal(30)},
                                            {"TOTAL_3", Decimal(3)}});
  Ejecutar(254);
  EXPECT_EQ(Num("Combustible", fila, "RECORRIDO_1"), 500);
  EXPECT_EQ(Num("Combustible", fila, "CONSUMO_MEDIO_KM_1"), 10);
  EXPECT_EQ(Num("Combustible", fila, "TOTAL_1"), 72) << "254 leaves totals";
  // On the same line the two kilometre figures part ways: the distance of 9 is cleared, while the
  // average of 6 below is kept.
  EXPECT_TRUE(EsNulo("Combustible", fila, "RECORRIDO_2")) << "no current reading: cleared";
  EXPECT_EQ(Num("Combustible", fila, "CONSUMO_MEDIO_KM_2"), 6);
  EXPECT_EQ(Num("Combustible", fila, "HORAS_TRABAJO_2"), 4);
  EXPECT_EQ(Num("Combustible", fila, "CONSUMO_MEDIO_H_2"), 3);
  Ejecutar(261);
  EXPECT_EQ(Num("Combustible", fila, "TOTAL_1"), 80) << "a line with a reading takes its amount, discount or not";
  EXPECT_EQ(Num("Combustible", fila, "TOTAL_2"), 0) << "the hours line's amount (none)";
  EXPECT_EQ(Num("Combustible", fila, "TOTAL_3"), 3) << "no reading: the total stays";
}

TEST_F(NivelesFinalesTest, InvoicesChargedWholeOrNotLoseTheirPartialAmounts) {
  // The amounts agree with each other: 10 - 1 = 9, 21 % of 9 is 1.89, and 9 + 1.89 = 10.89.
  const TFila parciales{{"IMPORTE_PAR", Decimal(10)}, {"DESCUENTO_PAR", Decimal(1)}, {"BASE_IMPO_PAR", Decimal(9)},
                        {"IMPUESTOS_PAR", Decimal(1.89)}, {"TOTAL_PAR", Decimal(10.89)}};
  // Each call copies the shared amounts before adding its two texts, so the three invoices differ
  // in nothing else.
  const auto factura = [&](const char* imputada, const char* tipo) {
    TFila f = parciales;
    f.push_back({"S_IMPUTADA", Letras(imputada)});
    f.push_back({"S_TIPO_IMPU", Letras(tipo)});
    return Insertar("Facturas", f);
  };
  const int total = factura("SI", "Total");
  const int parcial = factura("SI", "Parcial");
  // Parcial alone does not protect the amounts. They stay only where S_IMPUTADA is SI and
  // S_TIPO_IMPU is Parcial; either of the other two invoices fails one of these conditions.
  const int no = factura("NO", "Parcial");
  Ejecutar(275);
  for (const char* campo : {"IMPORTE_PAR", "DESCUENTO_PAR", "BASE_IMPO_PAR", "IMPUESTOS_PAR", "TOTAL_PAR"}) {
    EXPECT_TRUE(EsNulo("Facturas", total, campo)) << campo;
    EXPECT_TRUE(EsNulo("Facturas", no, campo)) << campo;
  }
  EXPECT_EQ(Num("Facturas", parcial, "TOTAL_PAR"), 10.89);
}

TEST_F(NivelesFinalesTest, FuelRowsTakeTheirTanksNames) {
  const int tanque = Insertar("DepoCombus", {{"DEPOSITO", Letras("DEP NORTE")}, {"COMBUSTIBLE", Codigo(3)}});
  // The second slot points to the tank and the third to a code fifty past it, so slot 2 is filled
  // while slot 3 keeps VIEJO.
  const int equipo = Insertar("CombusEqui", {{"DEPOSITO2", Codigo(tanque)}, {"DEPOSITO3", Codigo(tanque + 50)},
                                             {"S_DEPOSITO3", Letras("VIEJO")}});
  // Here the link is COD_DEPOSITO and the name goes to DEPOSITO; in CombusEqui DEPOSITO2 is the
  // link and S_DEPOSITO2 takes the name.
  const int salida = Insertar("SaleCombus", {{"COD_DEPOSITO", Codigo(tanque)}});
  Ejecutar(277);
  // The tank's own fuel code is copied along with its name.
  EXPECT_EQ(Num("CombusEqui", equipo, "COMBUSTIBLE2"), 3);
  EXPECT_EQ(Texto("CombusEqui", equipo, "S_COMBUSTIBLE2"), "DEP NORTE") << "the tank's name, as stored";
  EXPECT_EQ(Texto("CombusEqui", equipo, "S_DEPOSITO2"), "DEP NORTE");
  EXPECT_EQ(Texto("CombusEqui", equipo, "S_DEPOSITO3"), "VIEJO");
  EXPECT_EQ(Texto("SaleCombus", salida, "DEPOSITO"), "DEP NORTE");
}

TEST_F(NivelesFinalesTest, OtherReturnsTakeTaxCodeFiveAndTheDiscountCodeThatGivesTheirDiscount) {
  // Rates the first-run catalogue does not hold, so the first match is ours.
  const int cinco = Insertar("Descuentos", {{"DESCUENTO", Decimal(7.25)}});
  const int diez = Insertar("Descuentos", {{"DESCUENTO", Decimal(13.75)}});
  Insertar("Descuentos", {{"DESCUENTO", Decimal(13.75)}});  // a later twin is not taken
  // 200 x 13.75 % = 27.5, so the code expected is that of the first of the two rows with this
  // rate.
  const int con_diez = Insertar("OtrasDevoRep", {{"IMPORTE", Decimal(200)}, {"DESCUENTO", Decimal(27.5)}});
  // Neither 0.4 nor 0.029 has an exact binary form, so a plain comparison of doubles is not bound
  // to find this rate.
  const int con_cinco = Insertar("OtrasDevoRep", {{"IMPORTE", Decimal(0.4)}, {"DESCUENTO", Decimal(0.029)}});
  // 7 out of 200 is 3.5 %, a rate not inserted here; with no match the stored 99 is kept, not
  // cleared.
  const int sin_igual = Insertar("OtrasDevoRep", {{"IMPORTE", Decimal(200)}, {"DESCUENTO", Decimal(7)},
                                                  {"TIPO_DESCUENTO", Codigo(99)}});
  const int sin_descuento = Insertar("OtrasDevoRep", {{"IMPORTE", Decimal(50)}});
  Ejecutar(278);
  EXPECT_EQ(Num("OtrasDevoRep", con_diez, "TIPO_DESCUENTO"), diez);
  EXPECT_EQ(Num("OtrasDevoRep", con_cinco, "TIPO_DESCUENTO"), cinco) << "0,4 x 7,25 % is 0,029 exactly";
  EXPECT_EQ(Num("OtrasDevoRep", sin_igual, "TIPO_DESCUENTO"), 99);
  EXPECT_TRUE(EsNulo("OtrasDevoRep", sin_descuento, "TIPO_DESCUENTO"));
  // The tax code does not depend on the discount: all four rows get 5, even those with no match or
  // no discount.
  for (const int d : {con_diez, con_cinco, sin_igual, sin_descuento}) EXPECT_EQ(Num("OtrasDevoRep", d, "TIPO_IMPUESTO"), 5);
}

}  // namespace
}  // namespace migracion
