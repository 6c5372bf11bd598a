// Level 216: multi-tyre records split into one record per tyre, their parts
// lines into lines of one unit, and the wheel positions shared out per
// vehicle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/migration/escalera_datos.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using calc::testing::TFila;
using engine::TValue;

// Builds tyre records with a quantity and a set of RUEDA_n flags, runs the single step from level
// 215 to 216, and reads back the records, their lines and their positions. One test follows the
// money of a split record, the other the sharing out of positions. That sharing is triggered by a
// split anywhere but then covers the other vehicles' tyres too, which is why unsplit records
// change in both tests.
TValue Ent216(std::int64_t n) { return TValue(n); }
TValue Real216(double x) { return TValue(x); }

class DivisionRuedasTest : public testing::MigracionTest {
 protected:
  void Ejecutar() {
    // Storing 215 again before each run lets a test run the level twice over data it has added to.
    Nivel(215);
    EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(216).final, 216);
  }
  int Rueda(int vehiculo, int cantidad, std::vector<int> posiciones) {
    TFila f{{"MATRICULA", Ent216(vehiculo)}, {"CANTIDAD", Ent216(cantidad)}};
    for (int n : posiciones) f.push_back({"RUEDA_" + std::to_string(n), TValue(true)});
    return Insertar("Ruedas", f);
  }
  // The positions set on a record.
  std::vector<int> Posiciones(int rueda) {
    std::vector<int> p;
    for (int n = 1; n <= 24; ++n) {
      const TValue v = Valor("Ruedas", rueda, "RUEDA_" + std::to_string(n));
      // A flag never set reads as null, which counts as not on that position.
      if (!v.IsNull() && v.Boolean()) p.push_back(n);
    }
    return p;
  }
};

TEST_F(DivisionRuedasTest, ARecordOfTwoTyresBecomesTwoWithTheirOwnLinesTotalsAndPositions) {
  const int iva = Insertar("Impuestos", {{"IMPUESTOS", Real216(21)}});
  const int doble = Rueda(1, 2, {1, 2});
  // 2 x 60 = 120, plus 21 % = 25.2, gives 145.2. Split into single units, each line is 60 + 12.6 =
  // 72.6.
  const int linea = Insertar("RepuRuedas", {{"COD_NEU", Ent216(doble)}, {"CANTIDAD", Ent216(2)},
                                            {"PRECIO", Real216(60)}, {"TIPO_IMPUESTO", Ent216(iva)},
                                            {"TOTAL", Real216(145.2)}});
  const int cero = Insertar("RepuRuedas", {{"COD_NEU", Ent216(doble)}, {"CANTIDAD", Ent216(0)}, {"PRECIO", Real216(5)},
                                           {"TOTAL", Real216(0)}});
  Insertar("HorasRepRuedas", {{"COD_NEU", Ent216(doble)}, {"TOTAL", Real216(30)}});
  // Quantity 1, so it is not split, yet the other vehicle's split brings it into the position pass
  // and it keeps only position 1.
  const int otro = Rueda(2, 1, {1, 2});
  const int antes = Contar("Ruedas");
  Ejecutar();

  ASSERT_EQ(Contar("Ruedas"), antes + 1);
  // The copy's code is not known beforehand: it is the vehicle's other record.
  const int copia = std::stoi(Textos("Ruedas", "CODIGO", "Where MATRICULA = 1 and CODIGO <> " + std::to_string(doble)).at(0));
  EXPECT_EQ(Posiciones(doble), std::vector<int>{1});
  EXPECT_EQ(Posiciones(copia), std::vector<int>{2});
  EXPECT_EQ(Posiciones(otro), std::vector<int>{1}) << "positions are per vehicle";
  for (const int r : {doble, copia, otro}) EXPECT_EQ(Num("Ruedas", r, "CANTIDAD"), 1);
  // The lines stay with the original record: 72.6 + 72.6 + 0 = 145.2 of parts, plus 30 of labour,
  // is 175.2. The copy's totals are therefore 0.
  EXPECT_DOUBLE_EQ(Num("Ruedas", doble, "TOTAL_MAT"), 145.2);
  EXPECT_DOUBLE_EQ(Num("Ruedas", doble, "TOTAL_MOB"), 30);
  EXPECT_DOUBLE_EQ(Num("Ruedas", doble, "TOTAL"), 175.2);
  for (const char* total : {"TOTAL_MOB", "TOTAL_MAT", "TOTAL"}) EXPECT_DOUBLE_EQ(Num("Ruedas", copia, total), 0);

  const std::string de_la_rueda = "Where COD_NEU = " + std::to_string(doble);
  // The line of 2 becomes two, the original one reduced to 1 and one added; with the zero line
  // that makes three.
  EXPECT_EQ(Contar("RepuRuedas", de_la_rueda), 3);
  EXPECT_EQ(Contar("RepuRuedas", de_la_rueda + " and CANTIDAD = 1 and IMPORTE = 60 and IMPUESTOS = 12.6 and TOTAL = 72.6"),
            2);
  EXPECT_EQ(Num("RepuRuedas", linea, "CANTIDAD"), 1);
  EXPECT_EQ(Num("RepuRuedas", cero, "CANTIDAD"), 0) << "a line of quantity 0 is left alone";
  EXPECT_TRUE(EsNulo("RepuRuedas", cero, "IMPORTE"));
}

TEST_F(DivisionRuedasTest, PositionsGoToTheFirstFreeOneAndAreLeftAloneWithoutASplit) {
  const int primera = Rueda(1, 1, {1, 3});
  const int segunda = Rueda(1, 1, {1, 2, 5});
  const int llena = Rueda(1, 1, {1});
  const int solo_24 = Rueda(1, 1, {24});
  Ejecutar();
  EXPECT_EQ(Posiciones(segunda), (std::vector<int>{1, 2, 5})) << "no record split: no position pass";

  // Splitting this vehicle's record starts the pass for vehicle 1 as well. There the first tyre
  // takes 1, the second finds 1 taken and gets 2, the third has only 1 and keeps it, and the last
  // takes 24.
  Rueda(3, 3, {4});
  Ejecutar();
  EXPECT_EQ(Posiciones(primera), std::vector<int>{1});
  EXPECT_EQ(Posiciones(segunda), std::vector<int>{2});
  EXPECT_EQ(Posiciones(llena), std::vector<int>{1}) << "no free position: it keeps its own";
  EXPECT_EQ(Posiciones(solo_24), std::vector<int>{24});
  EXPECT_EQ(Contar("Ruedas", "Where MATRICULA = 3"), 3);
  // The copies find no free position of their own: they keep the one they had.
  EXPECT_EQ(Contar("Ruedas", "Where MATRICULA = 3 and RUEDA_4 = True and CANTIDAD = 1"), 3);
}

}  // namespace
}  // namespace migracion
