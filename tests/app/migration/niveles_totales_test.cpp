// The money levels: the history copies' line money and totals (234), the
// equipment breakdowns' totals (238) and the history breakdowns whose total
// was zero (245).
#include <gtest/gtest.h>

#include <string>

#include "app/migration/escalera_datos.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using calc::testing::TFila;
using engine::TValue;

// Checks the money of history lines and how documents sum them, for maintenance, breakdowns,
// external repairs and route expenses. The fixture provides one discount and one tax rate; tests
// insert lines that point to them by code, climb one level and compare the discount, base, taxes
// and total. Lines are tied to a document by its code together with the vehicle or equipment, so
// several rows share the code but differ in the other key and must stay out of the sums.
TValue Ent(std::int64_t n) { return TValue(n); }
TValue Real(double x) { return TValue(x); }

class NivelesTotalesTest : public testing::MigracionTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, before this fixture inserts its own rows. The rates are 10 %
    // discount and 21 % tax, kept as the codes of their rows.
    MigracionTest::SetUp();
    diez_ = Insertar("Descuentos", {{"DESCUENTO", Real(10)}});
    iva_ = Insertar("Impuestos", {{"IMPUESTOS", Real(21)}});
  }
  // May be called more than once in a test: it sets the level to n - 1 again each time, so going
  // from 238 to 245 does not run the levels in between.
  void Ejecutar(int n) {
    Nivel(n - 1);
    EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(n).final, n);
  }
  // A line of a history table with its money block.
  int Linea(const std::string& tabla, const std::string& clave, int documento, int vehiculo, double importe,
            int tipo_descuento, double descuento, int tipo_impuesto, double impuestos) {
    // The parameter clave is the name of the column that holds the document's code, COD_MANTTO or
    // COD_AVERIA, so one helper serves both families of lines.
    return Insertar(tabla, {{clave, Ent(documento)},
                            {"MATRICULA", Ent(vehiculo)},
                            {"IMPORTE", Real(importe)},
                            {"TIPO_DESCUENTO", Ent(tipo_descuento)},
                            {"DESCUENTO", Real(descuento)},
                            {"TIPO_IMPUESTO", Ent(tipo_impuesto)},
                            {"IMPUESTOS", Real(impuestos)}});
  }
  void Bloque(const std::string& tabla, int codigo, double descuento, double base, double impuestos, double total) {
    // Adds the table and row code to a failure message, which would otherwise point only at the
    // shared lines below.
    SCOPED_TRACE(tabla + " " + std::to_string(codigo));
    EXPECT_DOUBLE_EQ(Num(tabla, codigo, "DESCUENTO"), descuento);
    EXPECT_DOUBLE_EQ(Num(tabla, codigo, "BASE_IMPONIBLE"), base);
    EXPECT_DOUBLE_EQ(Num(tabla, codigo, "IMPUESTOS"), impuestos);
    EXPECT_DOUBLE_EQ(Num(tabla, codigo, "TOTAL"), total);
  }
  int diez_ = 0, iva_ = 0;
};

TEST_F(NivelesTotalesTest, HistoryLinesFollowTheLineMoneyRuleAndTheirDocumentsSumThem) {
  // Maintenance 7 of vehicle 3: a labour line with both rates, a parts line
  // whose discount code is 0 (its stored discount stays and counts), a
  // parts line of another vehicle (not summed).
  const int horas = Linea("HistoHorRepMantto", "COD_MANTTO", 7, 3, 120, diez_, 0, iva_, 0);
  const int sin_codigo = Linea("HistoRepuMantto", "COD_MANTTO", 7, 3, 50, 0, 5, iva_, 0);
  // The discount code matches no rate, so the stored 3 becomes 0. The tax code is 0, so the stored
  // tax of 1 stays: 10 + 1 = 11.
  const int sin_fila = Linea("HistoRepuMantto", "COD_MANTTO", 7, 3, 10, diez_ + 90, 3, 0, 1);
  const int otro = Linea("HistoRepuMantto", "COD_MANTTO", 7, 4, 1000, 0, 0, 0, 0);
  // With an amount of 0 the stored figures stay even though a tax code is given: the base is 0 - 5
  // = -5 and the total -5 + 2 = -3.
  const int cero = Linea("HistoRepuMantto", "COD_MANTTO", 8, 3, 0, 0, 5, iva_, 2);
  const int mantto = Insertar("HistoMantto", {{"COD_MANTTO", Ent(7)}, {"MATRICULA", Ent(3)}});
  // No line belongs to this maintenance, so its old totals of 4 must drop to 0.
  const int vacio = Insertar("HistoMantto", {{"COD_MANTTO", Ent(9)}, {"MATRICULA", Ent(3)}, {"TOTAL_MOB", Real(4)},
                                             {"TOTAL_MANTTO", Real(4)}});
  // Breakdown 5 of vehicle 3 with labour, parts and external work.
  const int aver_horas = Linea("HistoHorRepAver", "COD_AVERIA", 5, 3, 100, 0, 0, iva_, 0);
  Linea("HistoRepuAver", "COD_AVERIA", 5, 3, 20, 0, 0, 0, 0);
  // External work carries labour and materials in one row, each with its own codes: 40 + 21 % =
  // 48.4, and 60 - 10 % = 54 without tax, 102.4 together.
  const int externa = Insertar("HistoRepExterna", {{"COD_AVERIA", Ent(5)},
                                                   {"MATRICULA", Ent(3)},
                                                   {"IMPORTE_MOB", Real(40)},
                                                   {"TIPO_IMPU_MOB", Ent(iva_)},
                                                   {"IMPORTE_MAT", Real(60)},
                                                   {"TIPO_DESCTO_MAT", Ent(diez_)}});
  const int averia = Insertar("HistoAverias", {{"COD_AVERIA", Ent(5)}, {"MATRICULA", Ent(3)}});
  // The amount is not stored and comes from 2.5 x 4 = 10, with 2.1 of tax on top.
  const int gasto = Insertar("HistoGastosRuta", {{"CANTIDAD", Real(2.5)}, {"PRECIO", Real(4)}, {"TIPO_IMPUESTO", Ent(iva_)}});
  Ejecutar(234);

  Bloque("HistoHorRepMantto", horas, 12, 108, 22.68, 130.68);
  Bloque("HistoRepuMantto", sin_codigo, 5, 45, 9.45, 54.45);
  Bloque("HistoRepuMantto", sin_fila, 0, 10, 1, 11);
  Bloque("HistoRepuMantto", otro, 0, 1000, 0, 1000);
  Bloque("HistoRepuMantto", cero, 5, -5, 2, -3);
  EXPECT_DOUBLE_EQ(Num("HistoMantto", mantto, "TOTAL_MOB"), 130.68);
  // The parts line of vehicle 4 has the same maintenance code; summed by code alone, this would be
  // 1000 higher.
  EXPECT_DOUBLE_EQ(Num("HistoMantto", mantto, "TOTAL_MAT"), 54.45 + 11);
  EXPECT_DOUBLE_EQ(Num("HistoMantto", mantto, "TOTAL_MANTTO"), 130.68 + 65.45);
  EXPECT_DOUBLE_EQ(Num("HistoMantto", vacio, "TOTAL_MOB"), 0);
  EXPECT_DOUBLE_EQ(Num("HistoMantto", vacio, "TOTAL_MANTTO"), 0);

  Bloque("HistoHorRepAver", aver_horas, 0, 100, 21, 121);
  EXPECT_DOUBLE_EQ(Num("HistoRepExterna", externa, "TOTAL_MOB"), 48.4);
  EXPECT_DOUBLE_EQ(Num("HistoRepExterna", externa, "BASE_IMPONIBLE_MAT"), 54);
  EXPECT_DOUBLE_EQ(Num("HistoRepExterna", externa, "TOTAL_MAT"), 54);
  EXPECT_DOUBLE_EQ(Num("HistoRepExterna", externa, "TOTAL"), 102.4);
  EXPECT_DOUBLE_EQ(Num("HistoAverias", averia, "TOTAL_MOB"), 121);
  EXPECT_DOUBLE_EQ(Num("HistoAverias", averia, "TOTAL_MAT"), 20);
  EXPECT_DOUBLE_EQ(Num("HistoAverias", averia, "TOTAL_REP_EXT"), 102.4);
  // Labour, parts and external work: 121 + 20 + 102.4 = 243.4.
  EXPECT_DOUBLE_EQ(Num("HistoAverias", averia, "TOTAL_REP"), 243.4);

  EXPECT_DOUBLE_EQ(Num("HistoGastosRuta", gasto, "IMPORTE"), 10);
  EXPECT_DOUBLE_EQ(Num("HistoGastosRuta", gasto, "IMPUESTOS"), 2.1);
  EXPECT_DOUBLE_EQ(Num("HistoGastosRuta", gasto, "TOTAL"), 12.1);
}

TEST_F(NivelesTotalesTest, EquipmentBreakdownsAndZeroHistoryBreakdownsTakeTheirLinesTotals) {
  // The stale 999 shows that this level overwrites a total that is not zero, unlike level 245
  // further down.
  const int averia = Insertar("AveriasEqui", {{"COD_EQUIPO", Ent(2)}, {"TOTAL_REP", Real(999)}});
  const TFila de_la_averia{{"COD_AVERIA", Ent(averia)}, {"COD_EQUIPO", Ent(2)}, {"TOTAL", Real(30)}};
  Insertar("HorRepAverEqui", de_la_averia);
  Insertar("HorRepAverEqui", de_la_averia);
  // Same breakdown code but another equipment, so these 500 must not reach the labour total, which
  // is 30 + 30 = 60.
  Insertar("HorRepAverEqui", {{"COD_AVERIA", Ent(averia)}, {"COD_EQUIPO", Ent(3)}, {"TOTAL", Real(500)}});
  Insertar("RepuAveriasEqui", {{"COD_AVERIA", Ent(averia)}, {"COD_EQUIPO", Ent(2)}, {"TOTAL", Real(12.5)}});
  Insertar("RepExternaEqui", {{"COD_AVERIA", Ent(averia)}, {"COD_EQUIPO", Ent(2)}, {"TOTAL_MOB", Real(7)}});
  Ejecutar(238);
  EXPECT_DOUBLE_EQ(Num("AveriasEqui", averia, "TOTAL_MOB"), 60);
  EXPECT_DOUBLE_EQ(Num("AveriasEqui", averia, "TOTAL_MAT"), 12.5);
  EXPECT_DOUBLE_EQ(Num("AveriasEqui", averia, "TOT_MOB_REP_EXT"), 7);
  // The external row has no material total, and the sum must be 0, not null. The whole is 60 +
  // 12.5 + 7 = 79.5.
  EXPECT_DOUBLE_EQ(Num("AveriasEqui", averia, "TOT_MAT_REP_EXT"), 0);
  EXPECT_DOUBLE_EQ(Num("AveriasEqui", averia, "TOTAL_REP"), 79.5);

  const int cero = Insertar("HistoAverias", {{"COD_AVERIA", Ent(5)}, {"MATRICULA", Ent(3)}, {"TOTAL_REP", Real(0)}});
  // Shares code and vehicle with the row above, so the same lines would match it; its total of
  // 0.01 is the one reason for it to be left alone.
  const int centimo = Insertar("HistoAverias", {{"COD_AVERIA", Ent(5)}, {"MATRICULA", Ent(3)}, {"TOTAL_REP", Real(0.01)}});
  Insertar("HistoHorRepAver", {{"COD_AVERIA", Ent(5)}, {"MATRICULA", Ent(3)}, {"TOTAL", Real(40)}});
  Insertar("HistoRepExterna", {{"COD_AVERIA", Ent(5)}, {"MATRICULA", Ent(3)}, {"TOTAL_MOB", Real(5)}});
  Ejecutar(245);
  EXPECT_DOUBLE_EQ(Num("HistoAverias", cero, "TOTAL_MOB"), 40);
  EXPECT_DOUBLE_EQ(Num("HistoAverias", cero, "TOTAL_REP_EXT"), 5);
  // The zero row takes its lines' totals, 40 of labour and 5 of external work.
  EXPECT_DOUBLE_EQ(Num("HistoAverias", cero, "TOTAL_REP"), 45);
  EXPECT_DOUBLE_EQ(Num("HistoAverias", centimo, "TOTAL_REP"), 0.01);
  // Still null, so the level did not touch the row at all, not even the partial totals.
  EXPECT_TRUE(EsNulo("HistoAverias", centimo, "TOTAL_MOB"));
}

}  // namespace
}  // namespace migracion
