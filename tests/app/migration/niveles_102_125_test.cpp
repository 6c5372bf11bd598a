// Levels 102 to 125: fuel issues and deliveries (102, 104), control data
// and notices (107, 108, 111, 113, 114, 124), models (109), maintenance
// (110) and route sheets and their history (118-122, 125).
#include <gtest/gtest.h>

#include <string>

#include "app/migration/escalera_datos.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using engine::TValue;

// Used for codes and for whole readings alike; the tests also pass it codes such as gasoil + 9
// that are meant to match no row.
TValue Ent102(std::int64_t n) { return TValue(n); }
TValue Real102(double x) { return TValue(x); }
TValue Txt102(const std::string& s) { return TValue(s); }

// Fixture for steps that build on one another. The tests check, run a further step and check the
// same rows again, so the order of the Ejecutar calls inside a test is part of what it proves.
class Niveles102Test : public testing::MigracionTest {
 protected:
  // Puts the level back to n - 1 each time, which is what allows a lower step after a higher one:
  // 109 runs after 124 and 119 after 125 below.
  void Ejecutar(int n) {
    Nivel(n - 1);
    EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(n).final, n);
  }
  // Reads a cell as text with "<null>" for null; the route sheet test compares with that very text
  // to prove that a company name was emptied.
  std::string Txt(const std::string& tabla, int codigo, const std::string& campo) {
    const TValue v = Valor(tabla, codigo, campo);
    return v.IsNull() ? std::string("<null>") : v.String();
  }
};

TEST_F(Niveles102Test, FuelControlsModelsAndMaintenanceTakeTheirNames) {
  const int iva = Insertar("Impuestos", {{"IMPUESTOS", Real102(21)}});
  const int gasoil = Insertar("Combustibles", {{"COMBUSTIBLE", Txt102("GASOIL")}});
  // One vehicle feeds nearly all the rows of this test. Its company code 5 and name are plain
  // values on the row; no Empresas row is inserted, so the control rows can only show what the
  // vehicle itself holds.
  const int v = Insertar("Matriculas", {{"MATRICULA", Txt102("1234-BCD")}, {"S_MARCA", Txt102("IVECO")},
                                        {"TIPO_VEHI", Ent102(3)}, {"EMPRESA", Ent102(5)},
                                        {"S_EMPRESA", Txt102("OBRAS SL")}, {"ESTADO_VEHI", Txt102("1")}});
  const int salida = Insertar("SaleCombus", {{"COMBUSTIBLE", Ent102(gasoil)}, {"MATRICULA", Ent102(v)}});
  // A fuel code without a row next to a valid vehicle. The two lookups must not depend on each
  // other: the old fuel name X stays, yet the vehicle type 3 still arrives.
  const int sin_combustible = Insertar("SaleCombus", {{"COMBUSTIBLE", Ent102(gasoil + 9)}, {"MATRICULA", Ent102(v)},
                                                      {"S_COMBUSTIBLE", Txt102("X")}});
  // Total to expect: 100 x 1 = 100, plus 21 % tax = 121, plus 4 for unloading = 125. The unloading
  // charge is added after tax; taxed with the rest it would give 125.84.
  const int entrada = Insertar("EntraCombus", {{"COMBUSTIBLE", Ent102(gasoil)}, {"CANTIDAD", Real102(100)},
                                               {"PRECIO_INICIAL", Real102(1)}, {"TIPO_IMPUESTO", Ent102(iva)},
                                               {"IMP_DESCARGA", Real102(4)}});
  Ejecutar(102);
  Ejecutar(104);
  EXPECT_EQ(Txt("SaleCombus", salida, "S_COMBUSTIBLE"), "GASOIL");
  EXPECT_EQ(Txt("SaleCombus", salida, "S_MARCA"), "IVECO");
  EXPECT_EQ(Txt("SaleCombus", sin_combustible, "S_COMBUSTIBLE"), "X");
  EXPECT_EQ(Num("SaleCombus", sin_combustible, "TIPO_VEHI"), 3);
  EXPECT_EQ(Txt("EntraCombus", entrada, "S_COMBUSTIBLE"), "GASOIL");
  EXPECT_DOUBLE_EQ(Num("EntraCombus", entrada, "TOTAL"), 125);

  const int servicio = Insertar("EmpreServ", {{"EMPRESA", Txt102("ITV NORTE")}});
  const int tipo = Insertar("Controles", {{"CONTROL", Txt102("ITV")}});
  // Knows its service company by name only, so the code has to be found through the text ITV
  // NORTE.
  const int sin_serv = Insertar("DatosControles", {{"MATRICULA", Ent102(v)}, {"S_EMPRE_SERV", Txt102("ITV NORTE")},
                                                   {"TIPO_CONTROL", Ent102(tipo)}, {"TIPO_IMPUESTO", Ent102(iva)}});
  // Same name, but with the code 0 already stored. Only a null code may be filled in, so a test
  // for "zero or null" in the step would break this row.
  const int con_serv = Insertar("DatosControles", {{"MATRICULA", Ent102(v)}, {"S_EMPRE_SERV", Txt102("ITV NORTE")},
                                                   {"EMPRE_SERV", Ent102(0)}});
  const int aviso = Insertar("CaducaControles", {{"MATRICULA", Ent102(v)}});
  // History row with the same gaps as the live one: codes for vehicle, type and tax, and a bare
  // name for the service company. It is checked after 124.
  const int histo = Insertar("HistoControles", {{"MATRICULA", Ent102(v)}, {"TIPO_CONTROL", Ent102(tipo)},
                                                {"S_EMPRE_SERV", Txt102("ITV NORTE")}, {"TIPO_IMPUESTO", Ent102(iva)}});
  for (const int n : {107, 108, 111, 113, 114}) Ejecutar(n);
  EXPECT_EQ(Txt("CaducaControles", aviso, "S_MATRICULA"), "1234-BCD");
  EXPECT_EQ(Num("DatosControles", sin_serv, "EMPRE_SERV"), servicio);
  EXPECT_EQ(Num("DatosControles", con_serv, "EMPRE_SERV"), 0) << "a code already set, 0 included, stays";
  EXPECT_EQ(Txt("DatosControles", sin_serv, "S_EMPRE_MATRI"), "OBRAS SL");
  EXPECT_EQ(Txt("DatosControles", sin_serv, "ESTADO_VEHI"), "1");
  EXPECT_EQ(Num("CaducaControles", aviso, "EMPRE_MATRI"), 5);
  // Run apart from the loop so that the checks above see the state the earlier steps leave, before
  // this one adds the control type's name and the tax rate.
  Ejecutar(124);
  EXPECT_EQ(Txt("DatosControles", sin_serv, "S_TIPO_CONTROL"), "ITV");
  EXPECT_DOUBLE_EQ(Num("DatosControles", sin_serv, "I_TIPO_IMPUESTO"), 21);
  EXPECT_EQ(Txt("HistoControles", histo, "S_TIPO_CONTROL"), "ITV");
  EXPECT_EQ(Num("HistoControles", histo, "EMPRE_SERV"), servicio);
  EXPECT_EQ(Txt("HistoControles", histo, "S_EMPRE_MATRI"), "OBRAS SL");
  EXPECT_DOUBLE_EQ(Num("HistoControles", histo, "I_TIPO_IMPUESTO"), 21);

  const int marca = Insertar("Marcas", {{"MARCA", Txt102("IVECO")}});
  // Holds just the brand's code; the name must come from the Marcas row inserted above.
  const int modelo = Insertar("Modelos", {{"CODMARCA", Ent102(marca)}});
  const int taller = Insertar("Talleres", {{"TALLER", Txt102("PEREZ")}});
  const int mantto = Insertar("Mantenimiento", {{"MATRICULA", Ent102(v)}, {"TALLER", Ent102(taller)}});
  Ejecutar(109);
  Ejecutar(110);
  EXPECT_EQ(Txt("Modelos", modelo, "S_MARCA"), "IVECO");
  EXPECT_EQ(Txt("Mantenimiento", mantto, "S_MATRICULA"), "1234-BCD");
  EXPECT_EQ(Txt("Mantenimiento", mantto, "S_TALLER"), "PEREZ");
}

TEST_F(Niveles102Test, RouteSheetsAndTheirHistory) {
  // The brand code and the driver are set on the vehicle and left out of the sheet, so finding
  // them on dependent rows proves they came from here. It has no company name, which matters once
  // 125 runs.
  const int v = Insertar("Matriculas", {{"MATRICULA", Txt102("1234-BCD")}, {"MARCA", Ent102(2)},
                                        {"S_CONDUCTOR", Txt102("ANA")}, {"ESTADO_VEHI", Txt102("3")}});
  // Its plate is the text 77, the same digits the sheet sin_fin carries as a vehicle code. The row
  // is there to be found by plate, so its own code is not checked.
  const int por_texto = Insertar("Matriculas", {{"MATRICULA", Txt102("77")}, {"ESTADO_VEHI", Txt102("4")}});
  const int empresa = Insertar("Empresas", {{"EMPRESA", Txt102("OBRAS SL")}});
  const int persona = Insertar("Conductores", {{"CONDUCTOR", Txt102("ANA")}});
  // End reading below the start one on purpose: 120 - 150 = -30, and the negative distance must be
  // stored as it is. Times are fractions of a day, so 8:00 to 16:00 is 16/24 - 8/24 = 1/3.
  const int hoja = Insertar("HojasRuta", {{"MATRICULA", Ent102(v)}, {"EMPRESA", Ent102(empresa)},
                                          {"KM_INICIO", Ent102(150)}, {"KM_FIN", Ent102(120)},
                                          {"HORA_SALE", Real102(8.0 / 24)}, {"HORA_LLEGA", Real102(16.0 / 24)}});
  const int sin_fin = Insertar("HojasRuta", {{"MATRICULA", Ent102(77)}, {"KM_INICIO", Ent102(10)},
                                             {"RECORRIDO", Ent102(5)}});
  // The history row knows vehicle, driver and company by text alone; the codes have to be worked
  // back from those names.
  const int histo = Insertar("HistoRutas", {{"S_MATRICULA", Txt102("1234-BCD")}, {"S_CONDUCTOR", Txt102("ANA")},
                                            {"S_EMPRESA", Txt102("OBRAS SL")}});
  for (const int n : {118, 120, 121, 122}) Ejecutar(n);
  EXPECT_EQ(Txt("HojasRuta", sin_fin, "ESTADO_VEHI"), "4") << "the code read as text finds the plate 77";
  // The vehicle's code, read as text, is no plate, so this sheet gets no state from these steps
  // although its vehicle exists.
  EXPECT_TRUE(EsNulo("HojasRuta", hoja, "ESTADO_VEHI"));
  EXPECT_EQ(Txt("HojasRuta", hoja, "S_EMPRESA"), "OBRAS SL");
  Ejecutar(125);
  // The name found through Empresas a step earlier is replaced by the vehicle's, which is null
  // here: an empty source overwrites too.
  EXPECT_EQ(Txt("HojasRuta", hoja, "S_EMPRESA"), "<null>") << "125 takes the vehicle's texts";
  EXPECT_EQ(Num("HojasRuta", hoja, "RECORRIDO"), -30);
  // Compared with a tolerance because the value is a difference of two rounded fractions.
  EXPECT_NEAR(Num("HojasRuta", hoja, "HORAS_TRAB"), 1.0 / 3, 1e-9);
  EXPECT_EQ(Txt("HojasRuta", hoja, "S_CONDUCTOR"), "ANA");
  EXPECT_EQ(Num("HojasRuta", sin_fin, "RECORRIDO"), 5) << "without an end reading 125 keeps the distance";
  EXPECT_EQ(Num("HistoRutas", histo, "MATRICULA"), v);
  // The history row had no brand at all; the 2 comes from the vehicle found by its plate.
  EXPECT_EQ(Num("HistoRutas", histo, "MARCA"), 2);
  EXPECT_EQ(Num("HistoRutas", histo, "CONDUCTOR"), persona);
  EXPECT_EQ(Num("HistoRutas", histo, "EMPRESA"), empresa);
  // Kept for last: run sooner, it would wipe the distance 5 that the check after 125 relies on.
  Ejecutar(119);
  EXPECT_TRUE(EsNulo("HojasRuta", sin_fin, "RECORRIDO")) << "119 clears it";
  (void)por_texto;
}

}  // namespace
}  // namespace migracion
