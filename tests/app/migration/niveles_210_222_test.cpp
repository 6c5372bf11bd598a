// Levels 210 to 222: outside pumps (210), families of parts entries (211),
// the measure flag of tank entries (212), control history totals (213,
// 217), breakdown line money (214), tyre and accident totals (215), control
// data money (218), the allotment of protective equipment (219) and the
// days in the workshop (222).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/migration/escalera_datos.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using calc::testing::TFila;
using engine::TValue;

// Builds rows by hand, runs a single data level over them and compares the stored columns with
// sums worked out in advance. The tests share a fixture that holds one discount rate and one tax
// rate, which lines refer to by code. Ejecutar sets the level just below the wanted one before it
// runs the step, so a test can run one level again or jump between levels. Rows must be inserted
// before that call, and their codes kept to read the results. Many rows are there to stay
// unchanged: they hold an unlikely value that a wrong step would overwrite.
TValue Ent210(std::int64_t n) { return TValue(n); }
TValue Real210(double x) { return TValue(x); }
TValue Txt210(const std::string& s) { return TValue(s); }

class Niveles210Test : public testing::MigracionTest {
 protected:
  // The base set-up runs first because Insertar works on what the fixture prepares. The two rate
  // rows are then there for each test, whether or not it uses them.
  void SetUp() override {
    MigracionTest::SetUp();
    diez_ = Insertar("Descuentos", {{"DESCUENTO", Real210(10)}});
    iva_ = Insertar("Impuestos", {{"IMPUESTOS", Real210(21)}});
  }
  // Going back to n - 1 is what makes the step run even if an earlier call in the same test
  // already reached n. The check on final also catches a run that stops short of n or goes beyond
  // it.
  void Ejecutar(int n) {
    Nivel(n - 1);
    EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(n).final, n);
  }
  // A null field becomes a readable marker, so a failed comparison shows "<null>" and String() is
  // not called on a null value.
  std::string Txt(const std::string& tabla, int codigo, const std::string& campo) {
    const TValue v = Valor(tabla, codigo, campo);
    return v.IsNull() ? std::string("<null>") : v.String();
  }
  // The money block of a row: discount, base, tax, total.
  void Bloque(const std::string& tabla, int codigo, double d, double b, double i, double t, const std::string& s = "") {
    // The four checks below report the same source lines for every caller, so the trace adds the
    // table, the row code and the column suffix that tell the calls apart.
    SCOPED_TRACE(tabla + " " + std::to_string(codigo) + s);
    EXPECT_DOUBLE_EQ(Num(tabla, codigo, "DESCUENTO" + s), d);
    EXPECT_DOUBLE_EQ(Num(tabla, codigo, "BASE_IMPONIBLE" + s), b);
    EXPECT_DOUBLE_EQ(Num(tabla, codigo, "IMPUESTOS" + s), i);
    EXPECT_DOUBLE_EQ(Num(tabla, codigo, "TOTAL" + s), t);
  }
  // Codes of the 10 % discount row and the 21 % tax row, not the percentages themselves. Lines
  // store these codes in TIPO_DESCUENTO and TIPO_IMPUESTO.
  int diez_ = 0, iva_ = 0;
};

TEST_F(Niveles210Test, FuelLinesNamingAnOutsidePumpMoveToThePumpFields) {
  const int surtidor = Insertar("OtrosDepCombus", {{"DEPOSITO", Txt210("GASOLINERA SUR")}});
  const int vehiculo = Insertar("Combustible", {{"DEPOSITO2", Ent210(4)}, {"S_DEPOSITO2", Txt210("GASOLINERA SUR")},
                                                {"DEPOSITO1", Ent210(1)}, {"S_DEPOSITO1", Txt210("PROPIO")},
                                                {"DEPOSITO3", Ent210(4)}, {"S_DEPOSITO3", Txt210("gasolinera sur")}});
  const int equipo = Insertar("CombusEqui", {{"DEPOSITO1", Ent210(4)}, {"S_DEPOSITO1", Txt210("GASOLINERA SUR")}});
  const int ruta = Insertar("CombusRuta", {{"S_DEPOSITO3", Txt210(" GASOLINERA SUR")}});
  Ejecutar(210);
  // The expected code is that of the OtrosDepCombus row, not the 4 that stood in DEPOSITO2. The
  // link is found by name and the old depot code is not carried over.
  EXPECT_EQ(Num("Combustible", vehiculo, "SURTIDOR2"), surtidor);
  EXPECT_EQ(Txt("Combustible", vehiculo, "S_SURTIDOR2"), "GASOLINERA SUR");
  EXPECT_TRUE(EsNulo("Combustible", vehiculo, "DEPOSITO2"));
  EXPECT_TRUE(EsNulo("Combustible", vehiculo, "S_DEPOSITO2"));
  EXPECT_EQ(Txt("Combustible", vehiculo, "S_DEPOSITO1"), "PROPIO");
  EXPECT_EQ(Txt("Combustible", vehiculo, "S_DEPOSITO3"), "gasolinera sur") << "letter case counts";
  EXPECT_TRUE(EsNulo("Combustible", vehiculo, "SURTIDOR3"));
  EXPECT_EQ(Num("CombusEqui", equipo, "SURTIDOR1"), surtidor);
  EXPECT_EQ(Txt("CombusRuta", ruta, "S_DEPOSITO3"), " GASOLINERA SUR") << "a blank counts";
}

TEST_F(Niveles210Test, EntriesGetTheirFamilyAndTheMeasureTheParameterSays) {
  const int familia = Insertar("GruposRepu", {{"GRUPO", Txt210("FILTROS")}});
  const int entrada = Insertar("EntraRep", {{"FAMILIA", Ent210(familia)}});
  // The code familia + 7 has no row in GruposRepu, so there is no name to copy and the stored
  // VIEJA must survive instead of being blanked.
  const int huerfana = Insertar("EntraRep", {{"FAMILIA", Ent210(familia + 7)}, {"S_FAMILIA", Txt210("VIEJA")}});
  Ejecutar(211);
  EXPECT_EQ(Txt("EntraRep", entrada, "S_FAMILIA"), "FILTROS");
  EXPECT_EQ(Txt("EntraRep", huerfana, "S_FAMILIA"), "VIEJA");

  const int moneda = Insertar("EntraCombus", {{"F_MONEDA", TValue(true)}});
  const int nada = Insertar("EntraCombus", {});
  // False runs first on the same two rows, so the second pass must turn F_CANTIDAD on for a row
  // the first pass has already handled. F_MONEDA ends true in both passes, also for the row that
  // started without it.
  for (const bool en_cantidad : {false, true}) {
    Parametro("F_CANTIDAD", TValue(en_cantidad));
    Ejecutar(212);
    EXPECT_TRUE(Valor("EntraCombus", moneda, "F_MONEDA").Boolean());
    EXPECT_TRUE(Valor("EntraCombus", nada, "F_MONEDA").Boolean());
    // Null and false both count as not set. The null test comes first so that Boolean() is read
    // only from a field with a value.
    EXPECT_EQ(!EsNulo("EntraCombus", nada, "F_CANTIDAD") && Valor("EntraCombus", nada, "F_CANTIDAD").Boolean(),
              en_cantidad);
  }
}

TEST_F(Niveles210Test, ControlHistoryWithoutTotalAndControlDataGetTheirMoney) {
  // The base is 100 + 20 = 120. The total adds the stored tax and both charges: 120 + 25.2 + 10 +
  // 5 = 160.2.
  const TFila importes{{"IMPORTE", Real210(100)}, {"CONTROL_EMISIONES", Real210(20)}, {"IMPUESTOS", Real210(25.2)},
                       {"TASA_TRAFICO", Real210(10)}, {"CONSORCIO", Real210(5)}};
  TFila cero = importes, con_total = importes;
  cero.push_back({"TOTAL", Real210(0)});
  con_total.push_back({"TOTAL", Real210(50)});
  // A total of 0 (a) and no total at all (b) are treated alike and get computed. Row c already has
  // 50, so neither its total nor its empty base may change.
  const int a = Insertar("HistoControles", cero), b = Insertar("HistoControles", importes),
            c = Insertar("HistoControles", con_total);
  // Level 217 meets rows that 213 has already filled, so the second round also checks that the
  // figures stay the same and nothing is added twice.
  for (const int nivel : {213, 217}) {
    Ejecutar(nivel);
    for (const int fila : {a, b}) {
      EXPECT_DOUBLE_EQ(Num("HistoControles", fila, "BASE_IMPONIBLE"), 120) << nivel;
      EXPECT_DOUBLE_EQ(Num("HistoControles", fila, "TOTAL"), 160.2) << nivel;
    }
    EXPECT_DOUBLE_EQ(Num("HistoControles", c, "TOTAL"), 50);
    EXPECT_TRUE(EsNulo("HistoControles", c, "BASE_IMPONIBLE"));
  }

  // Without a tax type the rate is written as 0. The base is 100 - 10 = 90 and the total 90 + 5 =
  // 95: the stored tax of 3 is kept in its field but does not enter the total.
  const int sin_tipo = Insertar("DatosControles", {{"IMPORTE", Real210(100)}, {"DESCUENTO", Real210(10)},
                                                   {"TASA_TRAFICO", Real210(5)}, {"IMPUESTOS", Real210(3)}});
  // With a tax type the tax is computed from the rate: (100 + 20) x 21 % = 25.2, and the total is
  // 120 + 25.2 + 1 = 146.2. I_TIPO_IMPUESTO receives the percentage, 21, not the code.
  const int con_tipo = Insertar("DatosControles", {{"IMPORTE", Real210(100)}, {"CONTROL_EMISIONES", Real210(20)},
                                                   {"TIPO_IMPUESTO", Ent210(iva_)}, {"CONSORCIO", Real210(1)}});
  Ejecutar(218);
  EXPECT_DOUBLE_EQ(Num("DatosControles", sin_tipo, "BASE_IMPONIBLE"), 90);
  EXPECT_DOUBLE_EQ(Num("DatosControles", sin_tipo, "IMPUESTOS"), 3);
  EXPECT_DOUBLE_EQ(Num("DatosControles", sin_tipo, "I_TIPO_IMPUESTO"), 0);
  EXPECT_DOUBLE_EQ(Num("DatosControles", sin_tipo, "TOTAL"), 95);
  EXPECT_DOUBLE_EQ(Num("DatosControles", con_tipo, "IMPUESTOS"), 25.2);
  EXPECT_DOUBLE_EQ(Num("DatosControles", con_tipo, "I_TIPO_IMPUESTO"), 21);
  EXPECT_DOUBLE_EQ(Num("DatosControles", con_tipo, "TOTAL"), 146.2);
}

TEST_F(Niveles210Test, BreakdownLinesGetTheirMoney) {
  // Labour without hours or price keeps its stored amount as the starting point: 80 x 21 % = 16.8,
  // total 96.8.
  const int horas_cero = Insertar("HorasRepAver", {{"IMPORTE", Real210(80)}, {"TIPO_IMPUESTO", Ent210(iva_)}});
  // The discount comes off before the tax: 2 x 30 = 60, less 6 is 54, and 54 x 21 % = 11.34 gives
  // 65.34.
  const int horas = Insertar("HorasRepAver", {{"HORAS_TRABAJO", Real210(2)}, {"PRECIO_HORA", Real210(30)},
                                              {"TIPO_DESCUENTO", Ent210(diez_)}, {"TIPO_IMPUESTO", Ent210(iva_)}});
  // The discount code has no row, so it counts as 0 %. The stored discount of 9 is replaced by 0
  // and the total stays at the full 50.
  const int sin_fila = Insertar("HorasRepAver", {{"IMPORTE", Real210(50)}, {"TIPO_DESCUENTO", Ent210(diez_ + 40)},
                                                 {"DESCUENTO", Real210(9)}});
  // With neither an amount nor hours and price there is nothing to compute from, and the stored
  // total of 7 must remain.
  const int nada = Insertar("HorasRepAver", {{"TOTAL", Real210(7)}});
  // Parts differ from labour here: without quantity and price the amount is recomputed as 0, so
  // the stored 80 is lost in all the money fields. HistoRepuAver below follows the same rule.
  const int repu_cero = Insertar("RepuAverias", {{"IMPORTE", Real210(80)}, {"TOTAL", Real210(80)},
                                                 {"BASE_IMPONIBLE", Real210(80)}});
  const int repu = Insertar("RepuAverias", {{"CANTIDAD", Real210(3)}, {"PRECIO", Real210(10)},
                                            {"TIPO_IMPUESTO", Ent210(iva_)}});
  const int histo_repu = Insertar("HistoRepuAver", {{"IMPORTE", Real210(80)}, {"TOTAL", Real210(80)}});
  const int histo_horas = Insertar("HistoHorRepAver", {{"IMPORTE", Real210(100)}, {"TIPO_DESCUENTO", Ent210(diez_)}});
  // Labour is 2 x 25 = 50, which replaces the stored 1, and with 10.5 of tax makes 60.5. Materials
  // have no quantity, so their 100 stands and the 10 % discount leaves 90, replacing the stored 3.
  // Together they give 150.5.
  for (const std::string tabla : {"RepExterna", "HistoRepExterna"})
    Insertar(tabla, {{"HORAS_TALLER", Real210(2)}, {"PRECIO_HORA", Real210(25)}, {"IMPORTE_MOB", Real210(1)},
                     {"TIPO_IMPU_MOB", Ent210(iva_)}, {"IMPORTE_MAT", Real210(100)}, {"TIPO_DESCTO_MAT", Ent210(diez_)},
                     {"TOTAL_MAT", Real210(3)}});
  Ejecutar(214);
  Bloque("HorasRepAver", horas_cero, 0, 80, 16.8, 96.8);
  EXPECT_DOUBLE_EQ(Num("HorasRepAver", horas_cero, "IMPORTE"), 80);
  Bloque("HorasRepAver", horas, 6, 54, 11.34, 65.34);
  Bloque("HorasRepAver", sin_fila, 0, 50, 0, 50);
  EXPECT_DOUBLE_EQ(Num("HorasRepAver", nada, "TOTAL"), 7);
  Bloque("RepuAverias", repu_cero, 0, 0, 0, 0);
  EXPECT_DOUBLE_EQ(Num("RepuAverias", repu_cero, "IMPORTE"), 0);
  Bloque("RepuAverias", repu, 0, 30, 6.3, 36.3);
  Bloque("HistoRepuAver", histo_repu, 0, 0, 0, 0);
  Bloque("HistoHorRepAver", histo_horas, 10, 90, 0, 90);
  for (const std::string tabla : {"RepExterna", "HistoRepExterna"}) {
    // Code 1 is the row inserted above, the first of its table in this test.
    EXPECT_DOUBLE_EQ(Num(tabla, 1, "IMPORTE_MOB"), 50) << tabla;
    Bloque(tabla, 1, 0, 50, 10.5, 60.5, "_MOB");
    Bloque(tabla, 1, 10, 90, 0, 90, "_MAT");
    EXPECT_DOUBLE_EQ(Num(tabla, 1, "TOTAL"), 150.5) << tabla;
  }
}

TEST_F(Niveles210Test, TyreRecordsAndAccidentsGetTheirTotals) {
  // When amounts are present the totals are taken from them, even where the amount is 0: the
  // stored TOTAL_MOB of 99 gives way to 0.
  const int importes = Insertar("Ruedas", {{"IMPORTE_MAT", Real210(30)}, {"IMPORTE_MOB", Real210(0)},
                                           {"TOTAL_MOB", Real210(99)}});
  const int totales = Insertar("Ruedas", {{"TOTAL_MOB", Real210(5)}, {"TOTAL_MAT", Real210(6)}});
  // A record with no money of its own gets its totals from its lines: labour 12, parts 8 + 2 = 10,
  // together 22.
  const int lineas = Insertar("Ruedas", {});
  Insertar("HorasRepRuedas", {{"COD_NEU", Ent210(lineas)}, {"TOTAL", Real210(12)}});
  Insertar("RepuRuedas", {{"COD_NEU", Ent210(lineas)}, {"TOTAL", Real210(8)}});
  Insertar("RepuRuedas", {{"COD_NEU", Ent210(lineas)}, {"TOTAL", Real210(2)}});
  const int histo = Insertar("HistoRuedas", {{"COD_RUEDA", Ent210(40)}});
  Insertar("HistoHorRepRuedas", {{"COD_NEU", Ent210(40)}, {"TOTAL", Real210(4)}});
  // A decoy: this line carries the history row's own code instead of the 40 in COD_RUEDA. A join
  // on the wrong field would give 500 instead of 4.
  Insertar("HistoHorRepRuedas", {{"COD_NEU", Ent210(histo)}, {"TOTAL", Real210(500)}});
  const int accidente = Insertar("Accidentes", {});
  Insertar("HorasRepAccidentes", {{"COD_ACCIDENTE", Ent210(accidente)}, {"TOTAL", Real210(20)}});
  Insertar("RepExternaAcci", {{"COD_ACCIDENTE", Ent210(accidente)}, {"TOTAL_MOB", Real210(3)}, {"TOTAL_MAT", Real210(4)}});
  // Totals already stored are kept and there are no lines to sum. TOTAL becomes 9, leaving out the
  // external 1, as for the accident above.
  const int con_totales = Insertar("Accidentes", {{"TOTAL_MAT", Real210(9)}, {"TOTAL_REP_EXT", Real210(1)}});
  const int sin_lineas = Insertar("HistoAccidentes", {{"COD_ACCIDENTE", Ent210(77)}});
  Ejecutar(215);
  EXPECT_DOUBLE_EQ(Num("Ruedas", importes, "TOTAL_MAT"), 30);
  EXPECT_DOUBLE_EQ(Num("Ruedas", importes, "TOTAL_MOB"), 0);
  EXPECT_DOUBLE_EQ(Num("Ruedas", importes, "TOTAL"), 30);
  EXPECT_DOUBLE_EQ(Num("Ruedas", totales, "TOTAL"), 11);
  EXPECT_DOUBLE_EQ(Num("Ruedas", lineas, "TOTAL_MOB"), 12);
  EXPECT_DOUBLE_EQ(Num("Ruedas", lineas, "TOTAL_MAT"), 10);
  EXPECT_DOUBLE_EQ(Num("Ruedas", lineas, "TOTAL"), 22);
  EXPECT_DOUBLE_EQ(Num("HistoRuedas", histo, "TOTAL"), 4) << "by the record it was moved from";
  EXPECT_DOUBLE_EQ(Num("Accidentes", accidente, "TOTAL_MOB"), 20);
  EXPECT_DOUBLE_EQ(Num("Accidentes", accidente, "TOTAL_REP_EXT"), 7);
  EXPECT_DOUBLE_EQ(Num("Accidentes", accidente, "TOTAL"), 20) << "the external work is kept apart";
  EXPECT_DOUBLE_EQ(Num("Accidentes", con_totales, "TOTAL"), 9);
  EXPECT_DOUBLE_EQ(Num("Accidentes", con_totales, "TOTAL_REP_EXT"), 1);
  EXPECT_DOUBLE_EQ(Num("HistoAccidentes", sin_lineas, "TOTAL"), 0);
  // Tells a written 0 from a field left null.
  EXPECT_FALSE(EsNulo("HistoAccidentes", sin_lineas, "TOTAL_MOB"));
}

TEST_F(Niveles210Test, AllotmentWithoutItsItemFieldChangesNothingAndFinishedBreakdownsCountTheirDays) {
  Insertar("DotacionEpi", {{"S_EQUIPO", Txt210("CASCO")}, {"VIDA", Ent210(3)}});
  // The allotment row names its item only by text, so its VIDA of 3 must not reach this row, which
  // keeps 9.
  const int epi = Insertar("DatosEpi", {{"COD_EQUIPO", Ent210(1)}, {"VIDA", Ent210(9)}});
  Ejecutar(219);
  EXPECT_EQ(Num("DatosEpi", epi, "VIDA"), 9);

  struct Caso {
    std::optional<TValue> inicio, fin;
    double dias;
  };
  // A stay within one day counts 1, and the time of day is dropped: 1 March to 18:00 on 4 March is
  // 3, not 3.75 or 4. A start late on 1 March and an end at midnight still give 1. An end before
  // the start, or no end, leaves the stored 55.
  const Caso casos[] = {{Dia(2024, 3, 1), Dia(2024, 3, 1), 1},
                        {Dia(2024, 3, 1), TValue(Dia(2024, 3, 4).Float() + 0.75), 3},
                        {TValue(Dia(2024, 3, 1).Float() + 0.9), Dia(2024, 3, 2), 1},
                        {Dia(2024, 3, 4), Dia(2024, 3, 1), 55},
                        {Dia(2024, 3, 4), std::nullopt, 55}};
  for (const std::string tabla : {"Averias", "HistoAverias"}) {
    std::vector<int> filas;
    for (const Caso& c : casos) {
      // 55 is a result that none of the date pairs can give, so finding it afterwards proves the
      // row was left alone.
      TFila f{{"DIAS_TALLER", Ent210(55)}};
      if (c.inicio) f.push_back({"FECHAINICIO", *c.inicio});
      if (c.fin) f.push_back({"FECHAFIN", *c.fin});
      filas.push_back(Insertar(tabla, f));
    }
    Ejecutar(222);
    for (std::size_t i = 0; i < filas.size(); ++i)
      EXPECT_EQ(Num(tabla, filas[i], "DIAS_TALLER"), casos[i].dias) << tabla << " case " << i;
  }
}

}  // namespace
}  // namespace migracion
