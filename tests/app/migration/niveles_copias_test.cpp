// The copy and name levels of the late ladder: vehicle data on intervals
// (247, 251), equipment data on parts issues (248, 249), fuel totals
// without discount (257), article names of maintenance parts (258, 262) and
// the breakdown groups performed (260).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/migration/escalera_datos.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using calc::testing::TFila;
using engine::TValue;

// Runs one migration level at a time over a few seeded rows and checks which columns it filled and
// which it left as they were. Insertar returns the code of the new row, so the referenced rows go
// in first and later rows use those codes as links; Ejecutar then runs the level, and Cadena, Num,
// EsNulo and Contar read the result back. Several tests pair a row whose link resolves with one
// whose code lies past the inserted rows, to cover both the copy and the untouched case. The three
// short functions wrap literals as engine values.
TValue Txt(const std::string& texto) { return TValue(texto); }
TValue Num64(std::int64_t n) { return TValue(n); }
TValue Cifra(double x) { return TValue(x); }

class NivelesCopiasTest : public testing::MigracionTest {
 protected:
  // The ladder is set to n - 1 before each run, so level n alone is due and a test may run the
  // same level again, as with 260. The check is an EXPECT: a wrong final level is reported and the
  // column checks after it still run.
  void Ejecutar(int n) {
    Nivel(n - 1);
    EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(n).final, n);
  }
  // A null comes back as an empty string, so a comparison with "" accepts both; where the
  // difference matters the tests ask EsNulo.
  std::string Cadena(const std::string& tabla, int codigo, const std::string& campo) {
    const TValue v = Valor(tabla, codigo, campo);
    return v.IsNull() ? std::string() : v.String();
  }
};

TEST_F(NivelesCopiasTest, IntervalsTakeTheirVehiclesDataTwice) {
  const int furgoneta = Insertar("Matriculas", {{"MATRICULA", Txt("5678-GHJ")},
                                                {"TIPO_VEHI", Num64(2)},
                                                {"S_TIPOVEHI", Txt("FURGONETA")},
                                                {"MARCA", Num64(3)},
                                                {"S_MARCA", Txt("MERCEDES")}});
  const int intervalo = Insertar("IntervalosMantto", {{"MATRICULA", Num64(furgoneta)}});
  // The code is nine past the vehicle just inserted, so the lookup finds nothing and the row must
  // keep its own S_MARCA.
  const int huerfano = Insertar("IntervalosMantto", {{"MATRICULA", Num64(furgoneta + 9)}, {"S_MARCA", Txt("OTRA")}});
  for (const int nivel : {247, 251}) {
    SCOPED_TRACE(nivel);
    // The plate is emptied before each pass, because the value copied by 247 would otherwise still
    // be there when 251 is checked.
    Cambiar("IntervalosMantto", intervalo, {{"S_MATRICULA", Txt("")}});
    Ejecutar(nivel);
    EXPECT_EQ(Cadena("IntervalosMantto", intervalo, "S_MATRICULA"), "5678-GHJ");
    EXPECT_EQ(Cadena("IntervalosMantto", intervalo, "S_TIPOVEHI"), "FURGONETA");
    EXPECT_EQ(Num("IntervalosMantto", intervalo, "MARCA"), 3);
    EXPECT_EQ(Cadena("IntervalosMantto", huerfano, "S_MARCA"), "OTRA");
  }
}

TEST_F(NivelesCopiasTest, PartsIssuesAndTheirHistoryTakeTheirEquipmentsData) {
  const int grua = Insertar("Equipos1", {{"COD_EQUIPO", Txt("GR-01")}, {"MATRI_EQUI", Txt("E-1234")}});
  const int salida = Insertar("SalidaRep", {{"EQUIPO", Num64(grua)}});
  // This issue points past the inserted equipment; its old plate text ANTES shows whether a failed
  // lookup overwrites anything.
  const int sin_equipo = Insertar("SalidaRep", {{"EQUIPO", Num64(grua + 5)}, {"S_MATRI_EQUI", Txt("ANTES")}});
  // History issues link to HistoEquipos, not to Equipos1, so each of the two levels works on its
  // own pair of tables.
  const int vieja = Insertar("HistoEquipos", {{"COD_EQUIPO", Txt("GR-OLD")}, {"MATRI_EQUI", Txt("E-0001")}});
  const int historica = Insertar("HistoSaleRep", {{"EQUIPO", Num64(vieja)}});
  Ejecutar(248);
  EXPECT_EQ(Cadena("SalidaRep", salida, "COD_EQUIPO"), "GR-01");
  // MATRI_EQUI changes meaning between the tables: in Equipos1 it holds the plate text, in
  // SalidaRep the equipment's code, with the text in S_MATRI_EQUI.
  EXPECT_EQ(Num("SalidaRep", salida, "MATRI_EQUI"), grua);
  EXPECT_EQ(Cadena("SalidaRep", salida, "S_MATRI_EQUI"), "E-1234");
  EXPECT_EQ(Cadena("SalidaRep", sin_equipo, "S_MATRI_EQUI"), "ANTES");
  // Looked at between the two runs, so that the E-0001 found later can only come from 249.
  EXPECT_TRUE(EsNulo("HistoSaleRep", historica, "S_MATRI_EQUI")) << "level 249's";
  Ejecutar(249);
  EXPECT_EQ(Cadena("HistoSaleRep", historica, "COD_EQUIPO"), "GR-OLD");
  EXPECT_EQ(Cadena("HistoSaleRep", historica, "S_MATRI_EQUI"), "E-0001");
}

TEST_F(NivelesCopiasTest, FuelLinesWithoutDiscountTakeTheirAmountAsTotal) {
  const int repostaje = Insertar("Combustible", {{"TIPO_DESCUENTO_1", Cifra(0)},
                                                 {"IMPORTE1", Cifra(80)},
                                                 {"TOTAL_1", Cifra(1)},
                                                 {"TIPO_DESCUENTO_2", Cifra(5)},
                                                 {"IMPORTE2", Cifra(50)},
                                                 {"TOTAL_2", Cifra(47.5)},
                                                 {"TIPO_DESCUENTO_3", Cifra(0)},
                                                 {"IMPORTE3", Cifra(0)},
                                                 {"TOTAL_3", Cifra(3)}});
  const int salida = Insertar("SaleCombus", {{"TIPO_DESCUENTO", Cifra(0)}, {"IMPORTE", Cifra(20)}});
  const int ruta = Insertar("HistoCombusEqui", {{"IMPORTE2", Cifra(9)}});
  Ejecutar(257);
  EXPECT_EQ(Num("Combustible", repostaje, "TOTAL_1"), 80);
  EXPECT_EQ(Num("Combustible", repostaje, "TOTAL_2"), 47.5) << "a discount rate keeps the total";
  EXPECT_EQ(Num("Combustible", repostaje, "TOTAL_3"), 3) << "no amount keeps the total";
  EXPECT_EQ(Num("SaleCombus", salida, "TOTAL"), 20);
  EXPECT_EQ(Num("HistoCombusEqui", ruta, "TOTAL_2"), 9) << "an empty rate is 0";
}

TEST_F(NivelesCopiasTest, MaintenancePartsLinesTakeTheirArticlesNames) {
  const int bujia = Insertar("StockRep", {{"ARTICULO", Txt("BUJIA")}});
  // Code 0 links to no article, and the line's own text must reach ARTI_REPU all the same.
  const int libre = Insertar("RepuMantto", {{"COD_ARTICULO", Num64(0)}, {"REPUESTOS", Txt("TORNILLOS")}});
  const int con_texto = Insertar("RepuMantto", {{"COD_ARTICULO", Num64(bujia)}, {"REPUESTOS", Txt("BUJIA NGK")}});
  // REPUESTOS is left out here, so 258 has no text to copy and the X is lost, although the article
  // itself exists.
  const int sin_texto = Insertar("RepuMantto", {{"COD_ARTICULO", Num64(bujia)}, {"S_ARTICULO", Txt("X")}});
  const int perdido = Insertar("RepuMantto", {{"COD_ARTICULO", Num64(bujia + 40)}, {"S_ARTICULO", Txt("Y")}});
  Ejecutar(258);
  EXPECT_EQ(Cadena("RepuMantto", libre, "ARTI_REPU"), "TORNILLOS");
  EXPECT_EQ(Cadena("RepuMantto", con_texto, "S_ARTICULO"), "BUJIA NGK");
  EXPECT_EQ(Cadena("RepuMantto", con_texto, "ARTI_REPU"), "BUJIA NGK");
  EXPECT_EQ(Cadena("RepuMantto", sin_texto, "S_ARTICULO"), "") << "258 copies the empty text";
  // Both names are put back so that 262 starts from known values: X has to give way to the
  // article's name, Y has to survive a lookup that finds nothing.
  Cambiar("RepuMantto", sin_texto, {{"S_ARTICULO", Txt("X")}});
  Cambiar("RepuMantto", perdido, {{"S_ARTICULO", Txt("Y")}});
  Ejecutar(262);
  EXPECT_EQ(Cadena("RepuMantto", sin_texto, "S_ARTICULO"), "BUJIA");
  EXPECT_EQ(Cadena("RepuMantto", sin_texto, "ARTI_REPU"), "BUJIA");
  EXPECT_EQ(Cadena("RepuMantto", perdido, "S_ARTICULO"), "Y") << "no such article: unchanged";
  // This line has an article as well, yet after 262 its own text still stands instead of the plain
  // BUJIA.
  EXPECT_EQ(Cadena("RepuMantto", con_texto, "ARTI_REPU"), "BUJIA NGK");
}

TEST_F(NivelesCopiasTest, EachGroupedBreakdownAddsOneGroupPerformedOnce) {
  const int vehiculo = Insertar("Matriculas", {{"MATRICULA", Txt("1234-BCD")}});
  const int averia = Insertar("Averias", {{"MATRICULA", Num64(vehiculo)},
                                          {"S_MATRICULA", Txt("1234-BCD")},
                                          {"GRUPO_AVERIAS", Num64(4)},
                                          {"S_GRUPO_AVERIAS", Txt("FRENOS")},
                                          {"FECHAINICIO", Dia(2024, 3, 1)}});
  // Group 0 means no group, so this second breakdown must add no row.
  Insertar("Averias", {{"MATRICULA", Num64(vehiculo)}, {"GRUPO_AVERIAS", Num64(0)}});
  // Later counts are taken relative to this one, so rows already in the table do not matter.
  const int antes = Contar("GrupoAveriaRealizada");
  Ejecutar(260);
  ASSERT_EQ(Contar("GrupoAveriaRealizada"), antes + 1);
  EXPECT_EQ(Contar("GrupoAveriaRealizada", " Where COD_AVERIA = " + std::to_string(averia) +
                                               " and GRUPO_AVERIA = 4 and S_GRUPO_AVERIA = 'FRENOS'"),
            1);
  // Both breakdowns belong to this vehicle, so a count of one also shows that the ungrouped one
  // added nothing.
  EXPECT_EQ(Contar("GrupoAveriaRealizada", " Where MATRICULA = " + std::to_string(vehiculo)), 1);
  // Ejecutar sets the ladder back to 259 first. The level does not look for the row it added
  // before, so the same breakdown yields another.
  Ejecutar(260);
  EXPECT_EQ(Contar("GrupoAveriaRealizada"), antes + 2) << "a second run at 259 appends again, as stored";
}

}  // namespace
}  // namespace migracion
