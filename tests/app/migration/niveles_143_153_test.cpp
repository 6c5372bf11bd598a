// Levels 143 to 153: families, drivers and vehicle data (143, 147, 149,
// 150), maintenance totals (148), tyre positions numbered (152) and tyre
// records on the new layout (153).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/migration/escalera_datos.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using calc::testing::TFila;
using engine::TValue;

// Takes codes, quantities and position numbers; amounts go through Real143 so that they are stored
// as doubles.
TValue Ent143(std::int64_t n) { return TValue(n); }
TValue Real143(double x) { return TValue(x); }
TValue Txt143(const std::string& s) { return TValue(s); }

// Fixture for two kinds of check: single cells read by row code, and, for the steps that write
// lines of their own, counts with a Where clause, since the test has no code for rows it did not
// insert.
class Niveles143Test : public testing::MigracionTest {
 protected:
  // Sets the level just below n and runs one step up. The tyre test relies on this to add rows
  // between 152 and 153.
  void Ejecutar(int n) {
    Nivel(n - 1);
    EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(n).final, n);
  }
  // Text of a cell, or "<null>" when it holds none.
  std::string Txt(const std::string& tabla, int codigo, const std::string& campo) {
    const TValue v = Valor(tabla, codigo, campo);
    return v.IsNull() ? std::string("<null>") : v.String();
  }
};

TEST_F(Niveles143Test, NamesVehicleDataAndMaintenanceTotals) {
  const int familia = Insertar("GruposRepu", {{"GRUPO", Txt143("FRENOS")}});
  const int repu = Insertar("RepuAverias", {{"GRUPO_REPU", Ent143(familia)}});
  const int persona = Insertar("Conductores", {{"CONDUCTOR", Txt143("ANA")}});
  const int accidente = Insertar("Accidentes", {{"CONDUCTOR", Ent143(persona)}});
  const int v = Insertar("Matriculas", {{"MATRICULA", Txt143("1234-BCD")}, {"S_MARCA", Txt143("IVECO")},
                                        {"MARCA", Ent143(2)}, {"S_MODELO", Txt143("DAILY")}, {"COD_UNIDAD", Txt143("U1")},
                                        {"S_TIPOVEHI", Txt143("FURGON")}});
  // Labour 30 and material 12.5 must add up to 42.5. The next row has labour only, and its missing
  // part must not turn the sum into null.
  const int mantto = Insertar("Mantenimiento", {{"MATRICULA", Ent143(v)}, {"TOTAL_MOB", Real143(30)},
                                                {"TOTAL_MAT", Real143(12.5)}});
  const int solo_mob = Insertar("Mantenimiento", {{"MATRICULA", Ent143(v)}, {"TOTAL_MOB", Real143(30)}});
  const int linea = Insertar("RepuMantto", {{"CANTIDAD", Real143(2)}, {"PRECIO", Real143(7.5)}});
  // An amount with neither quantity nor price. It is worked out again like the line above (2 x 7.5
  // = 15), so the stored 9 gives way to 0.
  const int vacia = Insertar("RepuMantto", {{"IMPORTE", Real143(9)}});
  const int repu_acci = Insertar("RepuAccidentes", {{"MATRICULA", Ent143(v)}});
  for (const int n : {143, 147, 148, 149, 150}) Ejecutar(n);
  EXPECT_EQ(Txt("RepuAverias", repu, "S_GRUPO_REPU"), "FRENOS");
  EXPECT_EQ(Txt("Accidentes", accidente, "S_CONDUCTOR"), "ANA");
  EXPECT_DOUBLE_EQ(Num("Mantenimiento", mantto, "TOTAL_MANTTO"), 42.5);
  EXPECT_DOUBLE_EQ(Num("Mantenimiento", solo_mob, "TOTAL_MANTTO"), 30) << "an empty total counts 0";
  EXPECT_DOUBLE_EQ(Num("RepuMantto", linea, "IMPORTE"), 15);
  EXPECT_DOUBLE_EQ(Num("RepuMantto", vacia, "IMPORTE"), 0);
  EXPECT_EQ(Txt("Mantenimiento", mantto, "S_MARCA"), "IVECO");
  EXPECT_EQ(Num("Mantenimiento", mantto, "MARCA"), 2);
  EXPECT_EQ(Txt("Mantenimiento", mantto, "S_TIPOVEHI"), "FURGON");
  EXPECT_EQ(Txt("RepuAccidentes", repu_acci, "S_MATRICULA"), "1234-BCD");
  EXPECT_EQ(Txt("RepuAccidentes", repu_acci, "S_MODELO"), "DAILY");
  EXPECT_EQ(Txt("RepuAccidentes", repu_acci, "COD_UNIDAD"), "U1");
}

TEST_F(Niveles143Test, PositionsAreNumberedAndTyresMoveToTheNewLayout) {
  // Rows already in the table are numbered along with the new ones, so the expected numbers are
  // counted from here.
  const int antes = Contar("LocaNeu");
  std::vector<int> nuevas;
  // Out of order, with a repeated 7 and a 0, to show that the old number only decides the order
  // and the new ones run 1, 2, 3 without gaps.
  for (const int numero : {40, 7, 7, 0})
    nuevas.push_back(Insertar("LocaNeu", {{"LOCALIZACION", Txt143("P" + std::to_string(numero))},
                                          {"NUM_ORDEN", Ent143(numero)}}));
  Ejecutar(152);
  std::vector<std::string> numeros = Textos("LocaNeu", "NUM_ORDEN");
  // The numbers come as text, and plain text order would put "10" before "2"; comparing them as
  // integers makes the run of numbers checkable.
  std::sort(numeros.begin(), numeros.end(), [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); });
  for (int i = 0; i < antes + 4; ++i) EXPECT_EQ(numeros.at(std::size_t(i)), std::to_string(i + 1));
  // Same number: the older row first; 40 last.
  EXPECT_LT(Num("LocaNeu", nuevas[1], "NUM_ORDEN"), Num("LocaNeu", nuevas[2], "NUM_ORDEN"));
  // Highest old number, so the last place. This holds as long as no row present beforehand had a
  // number above 40.
  EXPECT_EQ(Num("LocaNeu", nuevas[0], "NUM_ORDEN"), antes + 4);

  // Inserted after 152 has run, so it keeps the 3 it is given, which is the wheel expected below
  // as RUEDA_3.
  const int tercera = Insertar("LocaNeu", {{"LOCALIZACION", Txt143("TRASERA")}, {"NUM_ORDEN", Ent143(3)}});
  const int fuera = Insertar("LocaNeu", {{"LOCALIZACION", Txt143("REPUESTO")}, {"NUM_ORDEN", Ent143(25)}});
  const int v = Insertar("Matriculas", {{"MATRICULA", Txt143("1234-BCD")}, {"S_MARCA", Txt143("IVECO")}});
  // The material amount is 0 but the total is 40: the total alone must be enough to produce a part
  // line, with the tyre's brand as its article.
  const int rueda = Insertar("Ruedas", {{"MATRICULA", Ent143(v)}, {"LOCALIZACION_1", Ent143(tercera)},
                                        {"CANTIDAD", Ent143(4)}, {"IMPORTE_MAT", Real143(0)}, {"TOTAL_MAT", Real143(40)},
                                        {"FECHA", Dia(2022, 2, 2)}, {"S_MARCA_NEU", Txt143("PIRELLI")}});
  // Labour only and no date: it must yield an hours line whose date stays null, and no part line.
  const int otra = Insertar("Ruedas", {{"MATRICULA", Ent143(v)}, {"LOCALIZACION_1", Ent143(fuera)},
                                       {"IMPORTE_MOB", Real143(15)}});
  // Its vehicle does not exist, so quantity 2 and state R must come through unchanged, where the
  // tyres with a vehicle are set to 1.
  const int huerfana = Insertar("Ruedas", {{"MATRICULA", Ent143(v + 20)}, {"CANTIDAD", Ent143(2)},
                                           {"ESTADO_1", Txt143("R")}});
  Insertar("RepuRuedas", {{"COD_NEU", Ent143(555)}});
  Ejecutar(153);
  EXPECT_EQ(Txt("Ruedas", rueda, "S_MARCA_VEHI"), "IVECO");
  EXPECT_EQ(Num("Ruedas", rueda, "CANTIDAD"), 1);
  EXPECT_EQ(Txt("Ruedas", rueda, "ESTADO_1"), "U");
  EXPECT_TRUE(Valor("Ruedas", rueda, "RUEDA_3").Boolean());
  EXPECT_EQ(Txt("Ruedas", rueda, "S_LOCALIZACION_1"), "TRASERA");
  EXPECT_EQ(Num("Ruedas", otra, "CANTIDAD"), 1);
  EXPECT_TRUE(EsNulo("Ruedas", otra, "S_LOCALIZACION_1")) << "position 25 is no wheel";
  EXPECT_EQ(Num("Ruedas", huerfana, "CANTIDAD"), 2);
  EXPECT_EQ(Txt("Ruedas", huerfana, "ESTADO_1"), "R");
  // The line for 555 inserted above is gone: the table is emptied before the lines are built.
  EXPECT_EQ(Contar("RepuRuedas"), 1);
  EXPECT_EQ(Contar("RepuRuedas", "Where COD_NEU = " + std::to_string(rueda) + " and TOTAL = 40 and ARTICULO = 'PIRELLI'"), 1);
  EXPECT_EQ(Contar("HorasRepRuedas"), 1);
  EXPECT_EQ(Contar("HorasRepRuedas", "Where COD_NEU = " + std::to_string(otra) + " and PRECIO_HORA = 15 and FECHA is null"), 1);
}

}  // namespace
}  // namespace migracion
