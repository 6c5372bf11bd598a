// Levels 127 to 141: vehicle state, plate, unit and company on dependent
// rows (127, 128, 133, 134, 136, 137), tank entry measures (138), control
// data of vanished vehicles (139) and person data on protective equipment
// (140, 141).
#include <gtest/gtest.h>

#include <string>

#include "app/migration/escalera_datos.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using engine::TValue;

// Mostly for row codes; adding a few units to a real code, as in v + 5, gives the tests a
// reference that finds nothing.
TValue Ent127(std::int64_t n) { return TValue(n); }
TValue Txt127(const std::string& s) { return TValue(s); }

// Fixture whose tests pair a row that must change with one that must not: the first points at an
// existing vehicle, company or person, the second at none, and its old value has to survive the
// step.
class Niveles127Test : public testing::MigracionTest {
 protected:
  // Forces the level to n - 1 first, so the leaps between the chosen steps do not matter, then
  // checks that the ladder stops exactly at n.
  void Ejecutar(int n) {
    Nivel(n - 1);
    EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(n).final, n);
  }
  // Turns null into "<null>", so a cell the step failed to fill reads differently from one filled
  // with empty text.
  std::string Txt(const std::string& tabla, int codigo, const std::string& campo) {
    const TValue v = Valor(tabla, codigo, campo);
    return v.IsNull() ? std::string("<null>") : v.String();
  }
};

TEST_F(Niveles127Test, VehicleDataReachesTheRowsThatShowIt) {
  const int v = Insertar("Matriculas", {{"MATRICULA", Txt127("1234-BCD")}, {"ESTADO_VEHI", Txt127("2")},
                                        {"COD_UNIDAD", Txt127("U9")}});
  const int q = Insertar("QMantto", {{"COD_MATRI", Ent127(v)}});
  const int aviso = Insertar("CaducaControles", {{"MATRICULA", Ent127(v)}});
  // Points at no vehicle and carries state 0; the step must leave that state alone and not blank
  // it.
  const int otro = Insertar("CaducaControles", {{"MATRICULA", Ent127(v + 5)}, {"ESTADO_VEHI", Txt127("0")}});
  const int accidente = Insertar("Accidentes", {{"MATRICULA", Ent127(v)}});
  // Equipment names its vehicle in MATRI_VEHI and shows the unit in COD_UNIDAD_VEHI, unlike the
  // other rows, which use MATRICULA.
  const int equipo = Insertar("Equipos1", {{"MATRI_VEHI", Ent127(v)}});
  const int hoja = Insertar("HojasRuta", {{"MATRICULA", Ent127(v)}});
  for (const int n : {127, 128, 134, 136, 137}) Ejecutar(n);
  EXPECT_EQ(Txt("QMantto", q, "ESTADO_VEHI"), "2");
  EXPECT_EQ(Txt("CaducaControles", aviso, "ESTADO_VEHI"), "2");
  EXPECT_EQ(Txt("CaducaControles", otro, "ESTADO_VEHI"), "0");
  EXPECT_EQ(Txt("Accidentes", accidente, "ESTADO_VEHI"), "2");
  EXPECT_EQ(Txt("Accidentes", accidente, "S_MATRICULA"), "1234-BCD");
  EXPECT_EQ(Txt("Equipos1", equipo, "COD_UNIDAD_VEHI"), "U9");
  EXPECT_EQ(Txt("HojasRuta", hoja, "ESTADO_VEHI"), "2");

  const int empresa = Insertar("Empresas", {{"EMPRESA", Txt127("OBRAS SL")}});
  const int averia = Insertar("Averias", {{"MATRICULA", Ent127(v)}, {"EMPRESA", Ent127(empresa)}});
  // Step 133 works both ways: the live breakdown has a code and gets the name, while this history
  // row has the name and gets the code.
  const int histo = Insertar("HistoAverias", {{"S_EMPRESA", Txt127("OBRAS SL")}});
  // "Obras SL" is not "OBRAS SL": the match is by exact case, so the code 77 stays.
  const int otra = Insertar("HistoAverias", {{"S_EMPRESA", Txt127("Obras SL")}, {"EMPRESA", Ent127(77)}});
  Ejecutar(133);
  EXPECT_EQ(Txt("Averias", averia, "S_EMPRESA"), "OBRAS SL");
  EXPECT_EQ(Num("HistoAverias", histo, "EMPRESA"), empresa);
  EXPECT_EQ(Num("HistoAverias", otra, "EMPRESA"), 77);
}

TEST_F(Niveles127Test, ControlDataOfNoVehicleGoAndPersonsDataReachTheirEquipment) {
  const int v = Insertar("Matriculas", {{"MATRICULA", Txt127("1234-BCD")}});
  // Orphans on both sides of the row to keep, two of them in a row, so that deleting one must not
  // make the step skip the next or lose the good one.
  for (const int m : {v + 1, v + 2}) Insertar("DatosControles", {{"MATRICULA", Ent127(m)}});
  const int queda = Insertar("DatosControles", {{"MATRICULA", Ent127(v)}});
  Insertar("DatosControles", {{"MATRICULA", Ent127(v + 3)}});
  Ejecutar(139);
  // Counts the whole table: three of the four rows are gone. The one left also had its plate
  // filled in.
  EXPECT_EQ(Contar("DatosControles"), 1);
  EXPECT_EQ(Txt("DatosControles", queda, "S_MATRICULA"), "1234-BCD");

  const int persona = Insertar("Conductores", {{"CONDUCTOR", Txt127("ANA")}, {"NIF", Txt127("12345678Z")},
                                               {"S_EMPRESA", Txt127("OBRAS SL")}, {"ESTADO_PERSONA", Txt127("A")}});
  // Both tables must behave alike. The loop variable is a std::string, so the comparison that
  // picks 140 or 141 looks at the text and not at pointers.
  for (const std::string tabla : {"DatosEpi", "HistoDatosEpi"}) {
    const int suya = Insertar(tabla, {{"PERSONAL", Ent127(persona)}});
    // A person code without a row: the NIF already stored has to stay.
    const int ajena = Insertar(tabla, {{"PERSONAL", Ent127(persona + 8)}, {"NIF", Txt127("X")}});
    Ejecutar(tabla == "DatosEpi" ? 140 : 141);
    EXPECT_EQ(Txt(tabla, suya, "NIF"), "12345678Z") << tabla;
    EXPECT_EQ(Txt(tabla, suya, "S_EMPRESA"), "OBRAS SL") << tabla;
    EXPECT_EQ(Txt(tabla, suya, "ESTADO_PERSONA"), "A") << tabla;
    EXPECT_EQ(Txt(tabla, ajena, "NIF"), "X") << tabla;
  }
}

}  // namespace
}  // namespace migracion
