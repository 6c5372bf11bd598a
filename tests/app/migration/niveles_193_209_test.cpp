// Levels 193 to 209: article, entry and issue money (193, 195, 196), parts
// assigned to vehicles (194), equipment intervals (197), equipment data on
// pending maintenance and fuel issues (198, 199), allotments (200), tank
// entry measures (201), fuel issues linked to refuellings (203, 204),
// persons' state (205), fines' plates (207) and equipment controls (208,
// 209).
#include <gtest/gtest.h>

#include <string>

#include "app/migration/escalera_datos.h"
#include "common/util_sistema.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using calc::testing::TFila;
using engine::TValue;

// Integers are widened to 64 bits, numbers given to Real193 become doubles even when written as
// 10, and texts pass through std::string, so each row states the kind of its values.
TValue Ent193(std::int64_t n) { return TValue(n); }
TValue Real193(double x) { return TValue(x); }
TValue Txt193(const std::string& s) { return TValue(s); }

// Adds one discount and one tax rate to what the base fixture prepares; tests refer to them by row
// code. Ejecutar can go back to a lower level, so a test may rerun a level or take levels out of
// order.
class Niveles193Test : public testing::MigracionTest {
 protected:
  // The base part must run first, because the two inserts work through the fixture it sets up.
  void SetUp() override {
    MigracionTest::SetUp();
    diez_ = Insertar("Descuentos", {{"DESCUENTO", Real193(10)}});
    iva_ = Insertar("Impuestos", {{"IMPUESTOS", Real193(21)}});
  }
  // Moves the base to n - 1, whatever level it was at, and then runs the single step to n. Calling
  // it twice with the same n repeats the level on its own results.
  void Ejecutar(int n) {
    Nivel(n - 1);
    EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(n).final, n);
  }
  // Null comes back as a marker, so tests can tell a cleared column from one with an empty text.
  std::string Txt(const std::string& tabla, int codigo, const std::string& campo) {
    const TValue v = Valor(tabla, codigo, campo);
    return v.IsNull() ? std::string("<null>") : v.String();
  }
  // Row codes of the 10% discount and the 21% tax, not the percentages.
  int diez_ = 0, iva_ = 0;
};

// Three tables go through the same sum, 2 x 50 = 100, less 10% = 90, plus 18.9 tax = 108.9, but
// they differ in where the percentages come from and in how a quantity of 0 is treated.
TEST_F(Niveles193Test, ArticlesEntriesAndIssuesStoreTheirMoney) {
  // A tyre measure other than 0 marks the article as a tyre: its size moves from MEDIDA to
  // MEDIDA_NEU and MEDIDA becomes null.
  const int neumatico = Insertar("StockRep", {{"CANTIDAD", Real193(2)}, {"PRECIO", Real193(50)},
                                              {"TIPO_DESCUENTO", Ent193(diez_)}, {"TIPO_IMPUESTO", Ent193(iva_)},
                                              {"I_MEDIDA_NEU", Ent193(3)}, {"MEDIDA", Txt193("205/55R16")}});
  // With a tyre measure of 0 nothing moves, so both columns keep their different texts.
  const int filtro = Insertar("StockRep", {{"I_MEDIDA_NEU", Ent193(0)}, {"MEDIDA", Txt193("M8")},
                                           {"MEDIDA_NEU", Txt193("X")}});
  // A quantity of 0 must bring every amount to 0, overwriting the stored 5s instead of leaving
  // them.
  const int entrada_cero = Insertar("EntraRep", {{"CANTIDAD", Real193(0)}, {"PRECIO", Real193(10)},
                                                 {"IMPORTE", Real193(5)}, {"TOTAL", Real193(5)}});
  const int entrada = Insertar("EntraRep", {{"CANTIDAD", Real193(2)}, {"PRECIO", Real193(50)},
                                            {"TIPO_DESCUENTO", Ent193(diez_)}, {"TIPO_IMPUESTO", Ent193(iva_)}});
  const int vehiculo = Insertar("Matriculas", {{"MATRICULA", Txt193("1234-BCD")}, {"COD_UNIDAD", Txt193("U-7")}});
  const int equipo = Insertar("Equipos1", {{"COD_EQUIPO", Txt193("EQ-1")}});
  // Issue rows of that time hold the percentages themselves.
  const int salida = Insertar("SalidaRep", {{"MATRI_VEHI", Ent193(vehiculo)}, {"CANTIDAD", Real193(2)},
                                            {"PRECIO", Real193(50)}, {"TIPO_DESCUENTO", Ent193(10)},
                                            {"TIPO_IMPUESTO", Ent193(21)}});
  // Has both a vehicle and an equipment, while the row above has only the vehicle and so takes its
  // U-7.
  const int ambos = Insertar("SalidaRep", {{"MATRI_VEHI", Ent193(vehiculo)}, {"MATRI_EQUI", Ent193(equipo)}});
  Ejecutar(193);
  EXPECT_DOUBLE_EQ(Num("StockRep", neumatico, "IMPORTE"), 100);
  EXPECT_DOUBLE_EQ(Num("StockRep", neumatico, "BASE_IMPONIBLE"), 90);
  EXPECT_DOUBLE_EQ(Num("StockRep", neumatico, "IMPUESTOS"), 18.9);
  EXPECT_DOUBLE_EQ(Num("StockRep", neumatico, "TOTAL"), 108.9);
  EXPECT_EQ(Txt("StockRep", neumatico, "MEDIDA_NEU"), "205/55R16");
  EXPECT_EQ(Txt("StockRep", neumatico, "MEDIDA"), "<null>");
  EXPECT_EQ(Txt("StockRep", filtro, "MEDIDA"), "M8");
  EXPECT_EQ(Txt("StockRep", filtro, "MEDIDA_NEU"), "X");
  // After the first run MEDIDA is null. Moving it again without a check would wipe the size
  // already in MEDIDA_NEU.
  Ejecutar(193);
  EXPECT_EQ(Txt("StockRep", neumatico, "MEDIDA_NEU"), "205/55R16") << "a rerun keeps the moved size";

  Ejecutar(195);
  for (const char* campo : {"IMPORTE", "DESCUENTO", "BASE_IMPONIBLE", "IMPUESTOS", "TOTAL"})
    EXPECT_DOUBLE_EQ(Num("EntraRep", entrada_cero, campo), 0) << campo;
  EXPECT_DOUBLE_EQ(Num("EntraRep", entrada, "DESCUENTO"), 10);
  EXPECT_DOUBLE_EQ(Num("EntraRep", entrada, "TOTAL"), 108.9);

  Ejecutar(196);
  EXPECT_DOUBLE_EQ(Num("SalidaRep", salida, "IMPORTE"), 100);
  EXPECT_DOUBLE_EQ(Num("SalidaRep", salida, "DESCUENTO"), 10);
  EXPECT_DOUBLE_EQ(Num("SalidaRep", salida, "BASE_IMPONIBLE"), 90);
  EXPECT_DOUBLE_EQ(Num("SalidaRep", salida, "IMPUESTOS"), 18.9);
  EXPECT_DOUBLE_EQ(Num("SalidaRep", salida, "TOTAL"), 108.9);
  EXPECT_EQ(Txt("SalidaRep", salida, "COD_UNIDAD"), "U-7");
  EXPECT_EQ(Txt("SalidaRep", ambos, "COD_UNIDAD"), "EQ-1") << "the equipment's code wins";
}

// One row joins a vehicle and an article and receives data from both; the other has article code 0
// and must be deleted.
TEST_F(Niveles193Test, PartsOfVehiclesTakeTheirDataAndThoseOfNoArticleGo) {
  const int vehiculo = Insertar("Matriculas", {{"MATRICULA", Txt193("1234-BCD")}, {"MARCA", Ent193(4)},
                                               {"MODELO", Ent193(5)}, {"TIPO_VEHI", Ent193(6)}});
  // Brand and model are copied from the S_ text columns into MARCA_ARTI and MODELO_ARTI, which
  // lose the prefix; the supplier is copied both as name and as number.
  const int articulo = Insertar("StockRep", {{"ARTICULO", Txt193("FILTRO")}, {"REFERENCIA", Txt193("F-1")},
                                             {"S_MARCA_ARTI", Txt193("BOSCH")}, {"S_MODELO_ARTI", Txt193("X")},
                                             {"TIPO", Txt193("ACEITE")}, {"MEDIDA", Txt193("M8")},
                                             {"S_PROVEEDOR", Txt193("RECAMBIOS SA")}, {"PROVEEDOR", Ent193(9)}});
  const int fila = Insertar("RepuMatri", {{"MATRICULA", Ent193(vehiculo)}, {"COD_ARTICULO", Ent193(articulo)}});
  Insertar("RepuMatri", {{"MATRICULA", Ent193(vehiculo)}, {"COD_ARTICULO", Ent193(0)}});
  Ejecutar(194);
  EXPECT_EQ(Contar("RepuMatri"), 1);
  EXPECT_EQ(Txt("RepuMatri", fila, "S_MATRICULA"), "1234-BCD");
  EXPECT_EQ(Num("RepuMatri", fila, "MARCA_VEHI"), 4);
  EXPECT_EQ(Num("RepuMatri", fila, "MODELO_VEHI"), 5);
  EXPECT_EQ(Num("RepuMatri", fila, "TIPO_VEHI"), 6);
  // Only the first element names std::pair, from which the list's type is deduced. Pairs hold the
  // target column and the expected text.
  for (const auto& [campo, texto] : {std::pair{"ARTICULO", "FILTRO"}, {"REFERENCIA", "F-1"}, {"MARCA_ARTI", "BOSCH"},
                                     {"MODELO_ARTI", "X"}, {"TIPO", "ACEITE"}, {"MEDIDA", "M8"},
                                     {"S_PROVEEDOR", "RECAMBIOS SA"}})
    EXPECT_EQ(Txt("RepuMatri", fila, campo), texto) << campo;
  EXPECT_EQ(Num("RepuMatri", fila, "PROVEEDOR"), 9);
}

TEST_F(Niveles193Test, EveryIntervalIsBoundToTheFirstEquipmentOfItsBrandAndModel) {
  // Two equipments are inserted from the same row, so brand and model alone cannot tell them apart
  // and the first one inserted must win.
  const TFila tipo{{"MARCA_EQUI", Ent193(1)}, {"MODELO_EQUI", Ent193(2)}, {"S_MARCA_EQUI", Txt193("CAT")},
                   {"S_MODELO_EQUI", Txt193("320")}, {"TIPO_EQUI", Ent193(7)}, {"S_TIPO_EQUI", Txt193("EXCAVADORA")}};
  const int primero = Insertar("Equipos1", tipo);
  Insertar("Equipos1", tipo);
  const TFila del_tipo{{"MARCA", Ent193(1)}, {"MODELO", Ent193(2)}};
  // The three copies differ in the task alone: 5, 1500 and 5 again. Neither a high task number nor
  // a repeated task may keep an interval from being bound or cause it to be removed.
  TFila baja = del_tipo, alta = del_tipo, repetida = del_tipo;
  baja.push_back({"TAREA", Ent193(5)});
  alta.push_back({"TAREA", Ent193(1500)});
  repetida.push_back({"TAREA", Ent193(5)});
  const int a = Insertar("IntervalosEqui", baja), b = Insertar("IntervalosEqui", alta),
            c = Insertar("IntervalosEqui", repetida);
  // No equipment has brand 8 and the interval carries no texts, so it is deleted. The next one
  // also has no equipment, but its S_MARCA keeps it, with COD_EQUI left null. Five intervals go in
  // and four remain.
  Insertar("IntervalosEqui", {{"TAREA", Ent193(5)}, {"MARCA", Ent193(8)}, {"MODELO", Ent193(2)}});
  const int con_textos = Insertar("IntervalosEqui", {{"TAREA", Ent193(5)}, {"MARCA", Ent193(8)},
                                                     {"S_MARCA", Txt193("VOLVO")}});
  Ejecutar(197);
  EXPECT_EQ(Contar("IntervalosEqui"), 4) << "only the interval of no equipment and no texts goes";
  for (const int i : {a, b, c}) {
    EXPECT_EQ(Num("IntervalosEqui", i, "COD_EQUI"), primero) << i;
    EXPECT_EQ(Txt("IntervalosEqui", i, "S_MARCA"), "CAT") << i;
    EXPECT_EQ(Txt("IntervalosEqui", i, "S_MODELO"), "320") << i;
    EXPECT_EQ(Num("IntervalosEqui", i, "TIPO_EQUI"), 7) << i;
    EXPECT_EQ(Txt("IntervalosEqui", i, "S_TIPO_EQUI"), "EXCAVADORA") << i;
  }
  EXPECT_TRUE(EsNulo("IntervalosEqui", con_textos, "COD_EQUI"));
}

// The blocks use separate tables, apart from the shared equipment, and do not follow the order of
// the levels: 209 runs before 201. That works because Ejecutar sets the starting level on each
// call.
TEST_F(Niveles193Test, EquipmentDataMeasuresStatesAndPlates) {
  const int equipo = Insertar("Equipos1", {{"MATRI_EQUI", Txt193("GRUA-1")}, {"TIPO_EQUI", Ent193(3)},
                                           {"MATRI_VEHI", Ent193(8)}, {"S_MATRI_VEHI", Txt193("1234-BCD")}});
  const int por_nombre = Insertar("SaleCombus", {{"S_MATRICULA", Txt193("GRUA-1")}});
  // The plate is compared with case, so grua-1 does not find GRUA-1 and the issue keeps its
  // equipment 77.
  const int otro = Insertar("SaleCombus", {{"S_MATRICULA", Txt193("grua-1")}, {"COD_EQUIPO", Ent193(77)}});
  Ejecutar(199);
  EXPECT_EQ(Num("SaleCombus", por_nombre, "COD_EQUIPO"), equipo);
  EXPECT_EQ(Num("SaleCombus", por_nombre, "TIPO_EQUI"), 3);
  EXPECT_EQ(Num("SaleCombus", otro, "COD_EQUIPO"), 77);

  const int aviso = Insertar("CaducaControlesEqui", {{"COD_EQUIPO", Ent193(equipo)}});
  Ejecutar(209);
  EXPECT_EQ(Num("CaducaControlesEqui", aviso, "MATRI_VEHI"), 8);
  EXPECT_EQ(Txt("CaducaControlesEqui", aviso, "S_MATRI_VEHI"), "1234-BCD");

  // Both flags start opposite to what the parameter will ask for, so the first run has to change
  // each of them.
  const int entrada = Insertar("EntraCombus", {{"F_MONEDA", TValue(true)}, {"F_CANTIDAD", TValue(false)}});
  Parametro("F_CANTIDAD", TValue(true));
  Ejecutar(201);
  EXPECT_TRUE(Valor("EntraCombus", entrada, "F_CANTIDAD").Boolean());
  EXPECT_FALSE(Valor("EntraCombus", entrada, "F_MONEDA").Boolean());
  // Reversing the parameter and running again shows that the level derives both flags from it, one
  // the opposite of the other, and does not depend on their stored values.
  Parametro("F_CANTIDAD", TValue(false));
  Ejecutar(201);
  EXPECT_FALSE(Valor("EntraCombus", entrada, "F_CANTIDAD").Boolean());
  EXPECT_TRUE(Valor("EntraCombus", entrada, "F_MONEDA").Boolean());

  struct Caso {
    const char* estado;
    const char* situacion;
  };
  // States 0, 1 and 2 have a text of their own; a state outside them, such as 7, must leave the
  // stored SITUACION alone.
  const Caso casos[] = {{"0", "En Activo"}, {"1", "Baja medica"}, {"2", "Baja empresa"}, {"7", "ANTES"}, {"", "ANTES"}};
  std::vector<int> personas;
  for (const Caso& c : casos)
    personas.push_back(Insertar("Conductores", {{"ESTADO_PERSONA", Txt193(c.estado)}, {"SITUACION", Txt193("ANTES")}}));
  Ejecutar(205);
  for (std::size_t i = 0; i < personas.size(); ++i)
    EXPECT_EQ(Txt("Conductores", personas[i], "SITUACION"), casos[i].situacion) << casos[i].estado;

  const int vehiculo = Insertar("Matriculas", {{"MATRICULA", Txt193("9999-ZZZ")}});
  const int multa = Insertar("Multas", {{"MATRICULA", Ent193(vehiculo)}});
  // Its vehicle does not exist, so the plate stored with the old fine must not be replaced.
  const int vieja = Insertar("HistoMultas", {{"MATRICULA", Ent193(vehiculo + 50)}, {"S_MATRICULA", Txt193("OLD")}});
  const int histo = Insertar("HistoMultas", {{"MATRICULA", Ent193(vehiculo)}});
  Ejecutar(207);
  EXPECT_EQ(Txt("Multas", multa, "S_MATRICULA"), "9999-ZZZ");
  EXPECT_EQ(Txt("HistoMultas", histo, "S_MATRICULA"), "9999-ZZZ");
  EXPECT_EQ(Txt("HistoMultas", vieja, "S_MATRICULA"), "OLD");
}

// An issue is linked when date, tank, quantity, vehicle and fuel agree with the first own-fuel
// line of a refuelling. The rows below vary one of these conditions at a time.
TEST_F(Niveles193Test, TankIssuesLinkTheFirstOwnFuelLineOfTheirRefuelling) {
  const TValue dia = Dia(2024, 5, 2);
  // The order of the fields matters: the copies below replace FECHA by index 0 and CANTIDAD by
  // index 2.
  const TFila salida{{"FECHA", dia}, {"COD_DEPOSITO", Ent193(1)}, {"CANTIDAD", Real193(40)}, {"MATRICULA", Ent193(3)},
                     {"COMBUSTIBLE", Ent193(2)}};
  const int de_linea_1 = Insertar("SaleCombus", salida);
  TFila de_otra = salida;
  de_otra[2] = {"CANTIDAD", Real193(30)};
  const int de_linea_2 = Insertar("SaleCombus", de_otra);
  TFila otro_dia = salida;
  otro_dia[0] = {"FECHA", Dia(2024, 5, 3)};
  const int no_coincide = Insertar("SaleCombus", otro_dia);
  // Lines 1 and 2 own fuel: only line 1 links.
  const int ruta = Insertar("CombusRuta", {{"MATRICULA", Ent193(3)},
                                           {"COMBUS_PROPIO1", TValue(true)}, {"FECHA1", dia}, {"DEPOSITO1", Ent193(1)},
                                           {"CANTIDAD1", Real193(40)}, {"COMBUSTIBLE1", Ent193(2)},
                                           {"COMBUS_PROPIO2", TValue(true)}, {"FECHA2", dia}, {"DEPOSITO2", Ent193(1)},
                                           {"CANTIDAD2", Real193(30)}, {"COMBUSTIBLE2", Ent193(2)}});
  // Agrees with the issue of 3 May in every field, yet COMBUS_PROPIO1 is not set. The missing flag
  // is thus the only thing that prevents a link.
  Insertar("CombusRuta", {{"MATRICULA", Ent193(3)}, {"FECHA1", Dia(2024, 5, 3)}, {"DEPOSITO1", Ent193(1)},
                          {"CANTIDAD1", Real193(40)}, {"COMBUSTIBLE1", Ent193(2)}});
  Ejecutar(203);
  EXPECT_EQ(Num("SaleCombus", de_linea_1, "COD_COMBUS_RUTA"), ruta);
  EXPECT_TRUE(EsNulo("SaleCombus", de_linea_2, "COD_COMBUS_RUTA"));
  EXPECT_TRUE(EsNulo("SaleCombus", no_coincide, "COD_COMBUS_RUTA")) << "no own-fuel line";

  // For equipment the match goes by COD_EQUIPO in place of MATRICULA, and the link is stored in
  // COD_COMBUS_EQUI.
  const int de_equipo = Insertar("SaleCombus", {{"FECHA", dia}, {"COD_DEPOSITO", Ent193(1)}, {"CANTIDAD", Real193(12)},
                                                {"COD_EQUIPO", Ent193(6)}, {"COMBUSTIBLE", Ent193(2)}});
  const int repostaje = Insertar("CombusEqui", {{"COD_EQUIPO", Ent193(6)}, {"COMBUS_PROPIO3", TValue(true)},
                                                {"FECHA3", dia}, {"DEPOSITO3", Ent193(1)}, {"CANTIDAD3", Real193(12)},
                                                {"COMBUSTIBLE3", Ent193(2)}});
  Ejecutar(204);
  EXPECT_EQ(Num("SaleCombus", de_equipo, "COD_COMBUS_EQUI"), repostaje);
}

// Rate and days left are filled independently: a control without a valid tax type still gets its
// term text.
TEST_F(Niveles193Test, EquipmentControlsGetTheirRateAndDaysLeft) {
  const QDate hoy = ctx().Hoy();
  const int caduca_hoy = Insertar("DatosControlesEqui", {{"CADUCIDAD", TValue(calc::DiaMotor(hoy))},
                                                         {"TIPO_IMPUESTO", Ent193(iva_)}});
  // No tax has the code iva_ + 30, so the rate is stored as 0, not as null.
  const int sin_tipo = Insertar("DatosControlesEqui", {{"CADUCIDAD", TValue(calc::DiaMotor(hoy.addDays(3)))},
                                                       {"TIPO_IMPUESTO", Ent193(iva_ + 30)}});
  // Without an expiry date no term can be worked out, and the old text X must be cleared to null,
  // not kept.
  const int sin_fecha = Insertar("DatosControlesEqui", {{"DIAS_FALTAN", Txt193("X")}});
  Ejecutar(208);
  EXPECT_DOUBLE_EQ(Num("DatosControlesEqui", caduca_hoy, "I_TIPO_IMPUESTO"), 21);
  // The expected text comes from the shared function instead of a literal, so the test checks the
  // dates handed to it and not its wording.
  EXPECT_EQ(Txt("DatosControlesEqui", caduca_hoy, "DIAS_FALTAN"),
            calc::Ansi(common::TextoPlazo(true, hoy, hoy)));
  EXPECT_DOUBLE_EQ(Num("DatosControlesEqui", sin_tipo, "I_TIPO_IMPUESTO"), 0);
  EXPECT_EQ(Txt("DatosControlesEqui", sin_tipo, "DIAS_FALTAN"),
            calc::Ansi(common::TextoPlazo(true, hoy, hoy.addDays(3))));
  EXPECT_EQ(Txt("DatosControlesEqui", sin_fecha, "DIAS_FALTAN"), "<null>");
}

}  // namespace
}  // namespace migracion
