// Levels 25 to 49: minimum stock (25), service companies (26), tyre
// history codes (27), protective equipment (28), vehicle states (29),
// trailer readings (30), intervals per vehicle (34, 35), breakdowns and
// their external work (36, 37), equipment hours (38), fuel issues (40),
// breakdown labour (41), parts issue families (42, 44, 46), fuels per
// vehicle (47) and first fuels (49).
#include <gtest/gtest.h>

#include <string>

#include "app/migration/escalera_datos.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using engine::TValue;

// The three short constructors fix the field type at the call, so each row literal shows whether a
// column gets an integer, a real or a text.
TValue Ent025(std::int64_t n) { return TValue(n); }
TValue Real025(double x) { return TValue(x); }
TValue Txt025(const std::string& s) { return TValue(s); }

class Niveles025Test : public testing::MigracionTest {
 protected:
  // Nivel(n - 1) comes first, so each run starts one level below its target and a test may skip
  // levels: the hours test goes from 38 to 40 without running 39.
  void Ejecutar(int n) {
    Nivel(n - 1);
    try {
      EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(n).final, n);
    } catch (const std::exception& e) {
      // An exception becomes a failure that carries its own text and what Registro() returns. The
      // test then goes on, so later checks may fail only as a consequence of this one.
      ADD_FAILURE() << e.what() << " " << Registro().toStdString();
    }
    // gtest evaluates the streamed text only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(mostrados_.empty()) << mostrados_.front();
  }
  // A null field reads as a visible marker, which keeps it apart from an empty text when a
  // comparison fails.
  std::string Txt(const std::string& tabla, int codigo, const std::string& campo) {
    const TValue v = Valor(tabla, codigo, campo);
    return v.IsNull() ? std::string("<null>") : v.String();
  }
  // Other tests rely on these values: brand 3 with model 4 is the pair that the intervals must
  // match, and state 2 is the one that level 29 must leave alone.
  int Vehiculo(const std::string& matricula) {
    return Insertar("Matriculas", {{"MATRICULA", Txt025(matricula)}, {"S_TIPOVEHI", Txt025("CAMION")},
                                   {"TIPO_VEHI", Ent025(1)}, {"S_MARCA", Txt025("MAN")}, {"S_MODELO", Txt025("TGX")},
                                   {"MARCA", Ent025(3)}, {"MODELO", Ent025(4)}, {"ESTADO_VEHI", Txt025("2")}});
  }
};

TEST_F(Niveles025Test, CataloguesCodesAndStates) {
  const int v = Vehiculo("1234-BCD");
  // A minimum of 0 counts as no minimum: this row must be gone after level 25, while the one with
  // 2 stays.
  Insertar("StockMinRep", {{"STOCK_MINIMO", Real025(0)}});
  const int con_minimo = Insertar("StockMinRep", {{"STOCK_MINIMO", Real025(2)}});
  const int norte = Insertar("EmpreServ", {{"EMPRESA", Txt025("ITV NORTE")}});
  // The first two rows name a company that is not in the catalogue. Level 26 creates it for the
  // row without a code, and the second row, with code 40, must not create it again or lose its 40.
  const int primero = Insertar("DatosControles", {{"S_EMPRE_SERV", Txt025("TALLERES SUR")}});
  const int segundo = Insertar("DatosControles", {{"S_EMPRE_SERV", Txt025("TALLERES SUR")}, {"EMPRE_SERV", Ent025(40)}});
  // Code 41 is not the one ITV NORTE has in the catalogue. The row keeps it all the same, so a
  // code already present is not corrected from the name.
  const int conocido = Insertar("DatosControles", {{"S_EMPRE_SERV", Txt025("ITV NORTE")}, {"EMPRE_SERV", Ent025(41)}});
  const int historia = Insertar("HistoRuedas", {{"S_MATRICULA", Txt025("1234-BCD")}});
  const int casco = Insertar("EquiposEpi", {{"EQUIPO", Txt025("CASCO")}});
  const int entrega = Insertar("DatosEpi", {{"COD_EQUIPO", Ent025(casco)}});
  const int sin_estado = Insertar("Matriculas", {{"MATRICULA", Txt025("5678-FGH")}});
  const int remolque = Insertar("Remolques", {{"COD_MATRI", Ent025(v)}});
  // MATRICULA holds the trailer's own code here, not a vehicle's. Level 30 has to go through the
  // trailer row to reach COD_MATRI, which is why COD_REMOL is expected to equal v.
  const int lectura = Insertar("KmRemolques", {{"MATRICULA", Ent025(remolque)}});
  // No trailer inserted here has the code remolque + 9, so the reading finds no trailer and its
  // COD_REMOL must stay null.
  const int sin_remolque = Insertar("KmRemolques", {{"MATRICULA", Ent025(remolque + 9)}});
  for (const int n : {25, 26, 27, 28, 29, 30}) Ejecutar(n);
  EXPECT_EQ(Textos("StockMinRep", "CODIGO"), std::vector<std::string>{std::to_string(con_minimo)});
  EXPECT_EQ(Textos("EmpreServ", "EMPRESA"), (std::vector<std::string>{"ITV NORTE", "TALLERES SUR"}));
  // Level 26 assigns the new company's code, so the test reads it back by name. at(0) throws if
  // the company was not created.
  const int sur = std::stoi(Textos("EmpreServ", "CODIGO", "Where EMPRESA = 'TALLERES SUR'").at(0));
  EXPECT_NE(sur, norte);
  EXPECT_EQ(Num("DatosControles", primero, "EMPRE_SERV"), sur);
  EXPECT_EQ(Num("DatosControles", segundo, "EMPRE_SERV"), 40) << "the company is there by then";
  EXPECT_EQ(Num("DatosControles", conocido, "EMPRE_SERV"), 41);
  EXPECT_EQ(Num("HistoRuedas", historia, "MATRICULA"), v);
  EXPECT_EQ(Txt("DatosEpi", entrega, "S_EQUIPO"), "CASCO");
  // Only the missing state is filled with 0; the vehicle that already had 2 keeps it.
  EXPECT_EQ(Txt("Matriculas", sin_estado, "ESTADO_VEHI"), "0");
  EXPECT_EQ(Txt("Matriculas", v, "ESTADO_VEHI"), "2");
  EXPECT_EQ(Num("KmRemolques", lectura, "COD_REMOL"), v);
  EXPECT_TRUE(EsNulo("KmRemolques", sin_remolque, "COD_REMOL"));
}

TEST_F(Niveles025Test, IntervalsPerVehicleAndBreakdownsWithTheirExternalWork) {
  const int v = Vehiculo("1234-BCD");
  // This row must not survive as a third one: the count of 2 further down is used up by the two
  // rows built from the intervals.
  Insertar("IntervalosMantto", {{"TAREA", Ent025(99)}});
  Insertar("Intervalos", {{"TAREA", Ent025(1)}});
  // The model is fixed at 4, so the brand alone decides whether an interval meets the vehicle: 3
  // does and 8 does not.
  const auto intervalo = [&](std::int64_t marca, std::int64_t tarea) {
    return Insertar("Intervalos", {{"MARCA", Ent025(marca)}, {"MODELO", Ent025(4)}, {"TAREA", Ent025(tarea)},
                                   {"TAREA_S", Txt025("ACEITE")}, {"INTERVALOKM", Real025(30000)}});
  };
  const int del_vehiculo = intervalo(3, 1);
  // A repeat of the previous interval. Both rows stay in Intervalos, but they share brand, model,
  // task and vehicle and so give a single row in IntervalosMantto.
  intervalo(3, 1);
  const int sin_vehiculo = intervalo(8, 2);
  // Order matters: the grouped rows are checked by vehicle and brand name, values that the
  // intervals lacked when they were inserted.
  for (const int n : {34, 35}) Ejecutar(n);
  EXPECT_EQ(Contar("Intervalos"), 3) << "the one without task text is gone";
  EXPECT_EQ(Num("Intervalos", del_vehiculo, "MATRICULA"), v);
  EXPECT_EQ(Txt("Intervalos", del_vehiculo, "S_MATRICULA"), "1234-BCD");
  EXPECT_EQ(Txt("Intervalos", del_vehiculo, "S_TIPOVEHI"), "CAMION");
  EXPECT_TRUE(EsNulo("Intervalos", sin_vehiculo, "MATRICULA"));
  EXPECT_EQ(Contar("IntervalosMantto"), 2) << "one per brand, model, task and vehicle";
  EXPECT_EQ(Contar("IntervalosMantto", "Where MATRICULA = " + std::to_string(v) +
                                           " and S_TAREA = 'ACEITE' and INTERVALOKM = 30000 and S_MARCA = 'MAN'"),
            1);
  // An interval whose brand and model fit no vehicle is still carried over, with a null vehicle.
  EXPECT_EQ(Contar("IntervalosMantto", "Where MARCA = 8 and MATRICULA is null"), 1);

  const int taller = Insertar("Talleres", {{"TALLER", Txt025("TALLER SUR")}});
  // The three parts add up to the expected total: 10 + 20.5 + 30 = 60.5. The external 30 also
  // becomes a RepExterna row of its own, with no tax and the workshop's name looked up from its
  // code.
  const int averia = Insertar("Averias", {{"MATRICULA", Ent025(v)}, {"TOTAL_MOB", Real025(10)}, {"TOTAL_MAT", Real025(20.5)},
                                          {"TOTAL_REP_EXT", Real025(30)}, {"TALLER", Ent025(taller)}});
  // The code v + 7 belongs to no vehicle inserted here, so TOTAL_REP stays null even though there
  // is labour to add up. With no external amount it gives no RepExterna row either.
  const int sin_externa = Insertar("Averias", {{"MATRICULA", Ent025(v + 7)}, {"TOTAL_MOB", Real025(10)}});
  for (const int n : {36, 37}) Ejecutar(n);
  EXPECT_EQ(Txt("Averias", averia, "S_MATRICULA"), "1234-BCD");
  EXPECT_DOUBLE_EQ(Num("Averias", averia, "TOTAL_REP"), 60.5);
  EXPECT_TRUE(EsNulo("Averias", sin_externa, "TOTAL_REP")) << "no vehicle: unchanged";
  EXPECT_EQ(Contar("RepExterna"), 1);
  EXPECT_EQ(Contar("RepExterna", "Where COD_AVERIA = " + std::to_string(averia) + " and MATRICULA = " +
                                     std::to_string(v) + " and S_TALLER = 'TALLER SUR' and IMPORTE_MOB = 30"
                                                         " and IMPUESTOS_MOB = 0 and TOTAL = 30"),
            1);
}

TEST_F(Niveles025Test, HoursFuelIssuesLabourAndPartsIssues) {
  const int v = Vehiculo("1234-BCD");
  const int equipo = Insertar("Equipos1", {{"HORAS_TRABAJO", Real025(5)}});
  const int sin_trabajos = Insertar("Equipos1", {{"HORAS_TRABAJO", Real025(7)}});
  // The later work is inserted first. Taking the last row in insertion order would give 100
  // instead of the expected 300.
  Insertar("TrabajosEqui", {{"COD_EQUIPO", Ent025(equipo)}, {"FECHA_INI", Dia(2024, 3, 1)}, {"HORAS_ACTUAL", Real025(300)}});
  Insertar("TrabajosEqui", {{"COD_EQUIPO", Ent025(equipo)}, {"FECHA_INI", Dia(2024, 1, 1)}, {"HORAS_ACTUAL", Real025(100)}});
  const int salida = Insertar("SaleCombus", {{"MATRICULA", Ent025(v)}});
  // Two adjacent rows without a breakdown: a delete loop that stepped over the row following a
  // deleted one would leave the second behind.
  Insertar("HorasRepAver", {{"COD_AVERIA", Ent025(0)}});
  Insertar("HorasRepAver", {{"COD_AVERIA", Ent025(0)}});
  const int hora = Insertar("HorasRepAver", {{"COD_AVERIA", Ent025(5)}, {"MATRICULA", Ent025(v)}});
  for (const int n : {38, 40, 41}) Ejecutar(n);
  EXPECT_DOUBLE_EQ(Num("Equipos1", equipo, "HORAS_TRABAJO"), 300) << "the last work by date";
  EXPECT_DOUBLE_EQ(Num("Equipos1", sin_trabajos, "HORAS_TRABAJO"), 7);
  EXPECT_EQ(Txt("SaleCombus", salida, "S_TIPO_VEHI"), "CAMION");
  EXPECT_EQ(Txt("SaleCombus", salida, "S_MATRICULA"), "1234-BCD");
  EXPECT_EQ(Textos("HorasRepAver", "CODIGO"), std::vector<std::string>{std::to_string(hora)});
  EXPECT_EQ(Txt("HorasRepAver", hora, "S_MATRICULA"), "1234-BCD");

  const int familia = Insertar("GruposRepu", {{"GRUPO", Txt025("FRENOS")}});
  // The article's own family text has blanks on both sides. After level 42 the issue shows it with
  // the leading blanks kept and the trailing one gone.
  const int siete = Insertar("StockRep", {{"ARTICULO", Txt025("PASTILLA")}, {"GRUPO", Ent025(familia)},
                                          {"S_GRUPO", Txt025("  FRENOS ")}, {"PRECIO", Real025(12.5)},
                                          {"IMPUESTOS", Real025(7.5)}});
  // This article has a family code but no family text, so level 42 leaves the text of its issue
  // null and level 44 has to find it through the code.
  const int seis = Insertar("StockRep", {{"ARTICULO", Txt025("DISCO")}, {"GRUPO", Ent025(familia)}, {"IMPUESTOS", Real025(6.5)}});
  const int pastilla = Insertar("SalidaRep", {{"ARTICULO", Txt025("PASTILLA")}, {"COD_ARTICULO", Ent025(siete)}});
  const int disco = Insertar("SalidaRep", {{"ARTICULO", Txt025("DISCO")}, {"COD_ARTICULO", Ent025(seis)}});
  Ejecutar(42);
  EXPECT_EQ(Num("SalidaRep", pastilla, "GRUPO_REPU"), familia);
  EXPECT_EQ(Txt("SalidaRep", pastilla, "S_GRUPO_REPU"), "  FRENOS");
  EXPECT_TRUE(EsNulo("SalidaRep", disco, "S_GRUPO_REPU"));
  for (const int n : {43, 44}) Ejecutar(n);
  EXPECT_EQ(Txt("SalidaRep", disco, "S_GRUPO_REPU"), "FRENOS") << "44 from the family's code";
  // A wrong text is planted to show that level 46 overwrites a filled field. The result is the
  // family's name without the article's leading blanks, so it matches GruposRepu and not StockRep.
  Cambiar("SalidaRep", pastilla, {{"S_GRUPO_REPU", Txt025("X")}});
  Ejecutar(46);
  // Both halves are needed to pin the rounding: half up would give 8 and 7, truncation 7 and 6,
  // and only half to even gives 8 and 6.
  EXPECT_EQ(Num("SalidaRep", pastilla, "TIPO_IMPUESTO"), 8) << "7,5 to the even neighbour";
  EXPECT_EQ(Num("SalidaRep", disco, "TIPO_IMPUESTO"), 6) << "6,5 to the even neighbour";
  EXPECT_DOUBLE_EQ(Num("SalidaRep", pastilla, "PRECIO"), 12.5);
  EXPECT_EQ(Txt("SalidaRep", pastilla, "S_GRUPO_REPU"), "FRENOS");
}

TEST_F(Niveles025Test, TechnicalDataWithoutVehicleGoAndFirstFuelsAreSet) {
  const int v = Vehiculo("1234-BCD");
  // Two adjacent rows without a vehicle must both go, leaving only the row tied to v.
  Insertar("DatosTec", {});
  Insertar("DatosTec", {});
  const int datos = Insertar("DatosTec", {{"MATRICULA", Ent025(v)}});
  // The technical data no longer hold the fuel: the vehicles' fuels stay.
  const int uso = Insertar("CombusVehi", {{"MATRICULA", Ent025(v)}, {"COMBUSTIBLE", Txt025("GASOIL")}});
  // The fuel with code 1 is not inserted by this test; it has to be in the table already, or at(0)
  // throws here. Its name is read instead of written out, so the test does not depend on it.
  const std::string primero = Textos("Combustibles", "COMBUSTIBLE", "Where CODIGO = 1").at(0);
  // A fuel of 0 and a null fuel are treated alike and become 1. Code 99 counts as set: it is kept,
  // and its text stays null.
  const int sin_combustible = Insertar("Combustible", {{"COMBUSTIBLE1", Ent025(0)}});
  const int vacio = Insertar("Combustible", {});
  const int otro = Insertar("Combustible", {{"COMBUSTIBLE1", Ent025(99)}});
  for (const int n : {47, 48, 49}) Ejecutar(n);
  EXPECT_EQ(Textos("DatosTec", "CODIGO"), std::vector<std::string>{std::to_string(datos)});
  EXPECT_EQ(Textos("CombusVehi", "CODIGO"), std::vector<std::string>{std::to_string(uso)});
  for (const int repostaje : {sin_combustible, vacio}) {
    EXPECT_EQ(Num("Combustible", repostaje, "COMBUSTIBLE1"), 1);
    EXPECT_EQ(Textos("Combustible", "S_COMBUSTIBLE1", "Where CODIGO = " + std::to_string(repostaje)),
              std::vector<std::string>{primero});
  }
  EXPECT_EQ(Num("Combustible", otro, "COMBUSTIBLE1"), 99);
  EXPECT_TRUE(EsNulo("Combustible", otro, "S_COMBUSTIBLE1"));
}

}  // namespace
}  // namespace migracion
