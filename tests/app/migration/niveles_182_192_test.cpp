// Levels 182 to 189 and 192: vehicle state on route sheets (182), workshop
// names (183), history vehicles and their fuels (184, 185), itineraries
// (186), periodic controls (187), control notices (188), external labour
// (189) and km distances (192).
#include <gtest/gtest.h>

#include <string>

#include "app/migration/escalera_datos.h"
#include "common/util_sistema.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using calc::testing::TFila;
using engine::TValue;

// As the parameter types differ, Real182(21) stores a double and Ent182(21) a 64-bit integer.
// Amounts and percentages use the first, codes and kilometres the second.
TValue Ent182(std::int64_t n) { return TValue(n); }
TValue Real182(double x) { return TValue(x); }
TValue Txt182(const std::string& s) { return TValue(s); }

// Tests insert old rows, run levels through Ejecutar and read the result by row code. Within a
// test the later levels work on what the earlier ones left, as 185 does with the history vehicles
// of 184.
class Niveles182Test : public testing::MigracionTest {
 protected:
  // Puts the base at n - 1 and expects the run to stop at n, so a failure points to a single
  // level.
  void Ejecutar(int n) {
    Nivel(n - 1);
    EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(n).final, n);
  }
  // The marker keeps a null apart from an empty text in the comparisons.
  std::string Txt(const std::string& tabla, int codigo, const std::string& campo) {
    const TValue v = Valor(tabla, codigo, campo);
    return v.IsNull() ? std::string("<null>") : v.String();
  }
};

// Each sheet starts with a state different from its vehicle's, so a copy shows. Only the state 3
// is a number and replaces the 0 of h1; B and the null state leave the 1 of h2 and the 2 of h3.
TEST_F(Niveles182Test, RouteSheetsTakeTheVehicleStateAndAStateThatIsNoNumberIsLoggedAndLeft) {
  const int taller = Insertar("Matriculas", {{"MATRICULA", Txt182("1111-AAA")}, {"ESTADO_VEHI", Txt182("3")}});
  const int raro = Insertar("Matriculas", {{"MATRICULA", Txt182("2222-BBB")}, {"ESTADO_VEHI", Txt182("B")}});
  const int vacio = Insertar("Matriculas", {{"MATRICULA", Txt182("3333-CCC")}});
  const int h1 = Insertar("HojasRuta", {{"MATRICULA", Ent182(taller)}, {"ESTADO_VEHI", Txt182("0")}});
  const int h2 = Insertar("HojasRuta", {{"MATRICULA", Ent182(raro)}, {"ESTADO_VEHI", Txt182("1")}});
  const int h3 = Insertar("HojasRuta", {{"MATRICULA", Ent182(vacio)}, {"ESTADO_VEHI", Txt182("2")}});
  // Starts at 181 and asks for 183, so two levels run in one go. The helper would stop at 182 and
  // could not show that the ladder continues.
  Nivel(181);
  // The run goes on past the vehicle whose state is not a number.
  EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(183).final, 183);
  EXPECT_EQ(Txt("HojasRuta", h1, "ESTADO_VEHI"), "3");
  EXPECT_EQ(Txt("HojasRuta", h2, "ESTADO_VEHI"), "1");
  EXPECT_EQ(Txt("HojasRuta", h3, "ESTADO_VEHI"), "2");
  // Vehicles whose state could not be used are named in the log by plate, the null one included.
  EXPECT_TRUE(Registro().contains("2222-BBB")) << Registro().toStdString();
  EXPECT_TRUE(Registro().contains("3333-CCC"));
  EXPECT_TRUE(mostrados_.empty());
}

TEST_F(Niveles182Test, WorkshopsHistoryVehiclesFuelsAndItineraries) {
  const int taller = Insertar("Talleres", {{"TALLER", Txt182("TALLERES PEREZ")}});
  const int averia = Insertar("Averias", {{"TALLER", Ent182(taller)}});
  Ejecutar(183);
  EXPECT_EQ(Txt("Averias", averia, "S_TALLER"), "TALLERES PEREZ");

  const int v = Insertar("Matriculas", {{"MATRICULA", Txt182("1234-BCD")}, {"KILOMETROS", Ent182(500)}});
  const int con_copia = Insertar("Matriculas", {{"MATRICULA", Txt182("5555-EEE")}});
  Insertar("HistoMatriculas", {{"COD_MATRI", Ent182(con_copia)}, {"MATRICULA", Txt182("VIEJA")}});
  // Four history routes cover the cases: v twice gives one copy, con_copia already has one that
  // must not be overwritten with the current plate, and v + 90 is no vehicle. The table ends with
  // two rows.
  for (const int m : {v, v, con_copia, v + 90}) Insertar("HistoRutas", {{"MATRICULA", Ent182(m)}});
  Ejecutar(184);
  EXPECT_EQ(Contar("HistoMatriculas"), 2);
  EXPECT_EQ(Textos("HistoMatriculas", "MATRICULA", "Where COD_MATRI = " + std::to_string(v)),
            std::vector<std::string>{"1234-BCD"});
  EXPECT_EQ(Textos("HistoMatriculas", "MATRICULA", "Where COD_MATRI = " + std::to_string(con_copia)),
            std::vector<std::string>{"VIEJA"});

  Insertar("CombusVehi", {{"MATRICULA", Ent182(v)}, {"COD_COMBUS", Ent182(1)}});
  Insertar("CombusVehi", {{"MATRICULA", Ent182(v)}, {"COD_COMBUS", Ent182(2)}});
  // Fuel of a code without a vehicle row must not reach the history.
  Insertar("CombusVehi", {{"MATRICULA", Ent182(v + 70)}, {"COD_COMBUS", Ent182(1)}});
  // Fuel 2 of v is already in the history, so only fuel 1 is added: one row before, two after.
  Insertar("HistoCombusUsaVehi", {{"MATRICULA", Ent182(v)}, {"COD_COMBUS", Ent182(2)}});
  Ejecutar(185);
  EXPECT_EQ(Contar("HistoCombusUsaVehi"), 2);
  EXPECT_EQ(Contar("HistoCombusUsaVehi", "Where MATRICULA = " + std::to_string(v) + " and COD_COMBUS = 1"), 1);

  // Counts beforehand and compares the difference, so rows already in the table do not matter.
  const int antes = Contar("Itinerarios");
  Insertar("TarifaRuta", {{"ITINERARIO", Txt182("MADRID - TOLEDO")}});
  Insertar("TarifaRuta", {{"ITINERARIO", Txt182("MADRID - TOLEDO")}});
  // A fare without itinerary adds nothing. The two equal texts above are both added, since
  // duplicates are not merged.
  Insertar("TarifaRuta", {});
  Ejecutar(186);
  EXPECT_EQ(Contar("Itinerarios"), antes + 2);
  EXPECT_EQ(Textos("Itinerarios", "ITINERARIO", "Where ITINERARIO = 'MADRID - TOLEDO'").size(), 2u);
}

TEST_F(Niveles182Test, ControlsNoticesExternalLabourAndDistances) {
  const int iva = Insertar("Impuestos", {{"IMPUESTOS", Real182(21)}});
  const int diez = Insertar("Descuentos", {{"DESCUENTO", Real182(10)}});
  // The date comes from the context that the ladder also receives, so the offsets below hold on
  // whatever day the test runs.
  const QDate hoy = ctx().Hoy();
  // The base is 100 + 20 - 10 = 110 and 21% of it is 23.1. The traffic fee of 5 and the 2 of
  // CONSORCIO are added after tax: 110 + 23.1 + 5 + 2 = 140.1.
  const int control = Insertar("DatosControles", {{"IMPORTE", Real182(100)}, {"CONTROL_EMISIONES", Real182(20)},
                                                  {"DESCUENTO", Real182(10)}, {"TIPO_IMPUESTO", Ent182(iva)},
                                                  {"TASA_TRAFICO", Real182(5)}, {"CONSORCIO", Real182(2)},
                                                  {"CADUCIDAD", TValue(calc::DiaMotor(hoy.addDays(1)))}});
  // Without a tax type the rate becomes 0, the stored tax of 7 is kept, and the total is 100,
  // without that 7. The past date checks the text for an expired term.
  const int sin_tipo = Insertar("DatosControles", {{"IMPORTE", Real182(100)}, {"IMPUESTOS", Real182(7)},
                                                   {"CADUCIDAD", TValue(calc::DiaMotor(hoy.addDays(-3)))}});
  Ejecutar(187);
  EXPECT_DOUBLE_EQ(Num("DatosControles", control, "BASE_IMPONIBLE"), 110);
  EXPECT_DOUBLE_EQ(Num("DatosControles", control, "IMPUESTOS"), 23.1);
  EXPECT_DOUBLE_EQ(Num("DatosControles", control, "TOTAL"), 140.1);
  EXPECT_DOUBLE_EQ(Num("DatosControles", control, "I_TIPO_IMPUESTO"), 21);
  EXPECT_EQ(Txt("DatosControles", control, "DIAS_FALTAN"), calc::Ansi(common::TextoPlazo(true, hoy, hoy.addDays(1))));
  EXPECT_DOUBLE_EQ(Num("DatosControles", sin_tipo, "IMPUESTOS"), 7);
  EXPECT_DOUBLE_EQ(Num("DatosControles", sin_tipo, "I_TIPO_IMPUESTO"), 0);
  EXPECT_DOUBLE_EQ(Num("DatosControles", sin_tipo, "TOTAL"), 100);
  EXPECT_EQ(Txt("DatosControles", sin_tipo, "DIAS_FALTAN"), calc::Ansi(common::TextoPlazo(true, hoy, hoy.addDays(-3))));

  // A control counts as expired on its very last day; one that ends tomorrow keeps its null flag.
  const int hoy_caduca = Insertar("CaducaControles", {{"CADUCIDAD", TValue(calc::DiaMotor(hoy))}});
  // A flag that is already set survives a future date, as the next row shows: the level sets flags
  // but does not clear them.
  const int manana = Insertar("CaducaControles", {{"CADUCIDAD", TValue(calc::DiaMotor(hoy.addDays(1)))}});
  const int ya = Insertar("CaducaControles", {{"CADUCIDAD", TValue(calc::DiaMotor(hoy.addDays(5)))},
                                              {"CADUCADO", TValue(true)}});
  Ejecutar(188);
  EXPECT_TRUE(Valor("CaducaControles", hoy_caduca, "CADUCADO").Boolean());
  EXPECT_TRUE(EsNulo("CaducaControles", manana, "CADUCADO"));
  EXPECT_TRUE(Valor("CaducaControles", ya, "CADUCADO").Boolean());

  for (const std::string tabla : {"RepExterna", "HistoRepExterna"}) {
    // The stored labour of 1 is replaced by 2 hours at 30, which is 60. Less 10% that leaves 54,
    // the tax is 11.34 and labour comes to 65.34; the 4 of material brings the total to 69.34.
    Insertar(tabla, {{"IMPORTE_MOB", Real182(1)}, {"HORAS_TALLER", Real182(2)}, {"PRECIO_HORA", Real182(30)},
                     {"TIPO_DESCTO_MOB", Ent182(diez)}, {"TIPO_IMPU_MOB", Ent182(iva)}, {"TOTAL_MAT", Real182(4)}});
    // Labour of 0 keeps the row out of the calculation although hours and price are present, so
    // its total of 9 stays.
    Insertar(tabla, {{"IMPORTE_MOB", Real182(0)}, {"HORAS_TALLER", Real182(2)}, {"PRECIO_HORA", Real182(30)},
                     {"TOTAL", Real182(9)}});
  }
  Ejecutar(189);
  for (const std::string tabla : {"RepExterna", "HistoRepExterna"}) {
    SCOPED_TRACE(tabla);
    // Rows are read by codes 1 and 2, which relies on both tables being empty before the loop
    // above and numbering from 1.
    EXPECT_DOUBLE_EQ(Num(tabla, 1, "IMPORTE_MOB"), 60);
    EXPECT_DOUBLE_EQ(Num(tabla, 1, "DESCUENTO_MOB"), 6);
    EXPECT_DOUBLE_EQ(Num(tabla, 1, "BASE_IMPONIBLE_MOB"), 54);
    EXPECT_DOUBLE_EQ(Num(tabla, 1, "IMPUESTOS_MOB"), 11.34);
    EXPECT_DOUBLE_EQ(Num(tabla, 1, "TOTAL_MOB"), 65.34);
    EXPECT_DOUBLE_EQ(Num(tabla, 1, "TOTAL"), 69.34);
    EXPECT_DOUBLE_EQ(Num(tabla, 2, "IMPORTE_MOB"), 0);
    EXPECT_DOUBLE_EQ(Num(tabla, 2, "TOTAL"), 9);
  }

  // The distance is current minus previous and is not clamped, so 1000 - 1200 gives -200. A
  // missing previous reading counts as 0, which gives 300.
  const int km = Insertar("Kilometros", {{"KM_ANTERIOR", Ent182(1200)}, {"KM_ACTUAL", Ent182(1000)}});
  const int solo = Insertar("Kilometros", {{"KM_ACTUAL", Ent182(300)}});
  Ejecutar(192);
  EXPECT_EQ(Num("Kilometros", km, "RECORRIDO"), -200);
  EXPECT_EQ(Num("Kilometros", solo, "RECORRIDO"), 300);
}

}  // namespace
}  // namespace migracion
