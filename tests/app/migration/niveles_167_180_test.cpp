// Levels 167 to 180: equipment due rows from history (167), labour lines
// (168), equipment data on parts, breakdowns and controls (169-171, 174),
// equipment fuel lines (172, 173), works' hours (175), history vehicles of
// maintenance (176), breakdowns' numeric state (177) and own-tank codes
// (178, 180).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/migration/escalera_datos.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using calc::testing::TFila;
using engine::TValue;

// The parameter type fixes the kind of the value: Ent167(6) widens an int literal to 64 bits,
// Real167(21) turns the same kind of literal into a double, and Txt167 wraps a std::string. Row
// braces can so use plain literals.
TValue Ent167(std::int64_t n) { return TValue(n); }
TValue Real167(double x) { return TValue(x); }
TValue Txt167(const std::string& s) { return TValue(s); }

// Each test inserts rows as an older base would hold them, runs one level and reads the rows back.
// Later blocks of a test reuse rows of earlier ones, so the blocks depend on their order.
class Niveles167Test : public testing::MigracionTest {
 protected:
  // Starts the ladder one level below n, so that n is the step under test, and checks that the run
  // ends exactly there. Rows for a level must be inserted before its call.
  void Ejecutar(int n) {
    Nivel(n - 1);
    EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(n).final, n);
  }
  // Maps null to a visible marker, so a column that was never filled cannot pass for an empty text
  // and String() is not called on a null value.
  std::string Txt(const std::string& tabla, int codigo, const std::string& campo) {
    const TValue v = Valor(tabla, codigo, campo);
    return v.IsNull() ? std::string("<null>") : v.String();
  }
};

// An interval ties task 5 to brand 1 and model 2, the pair the equipment carries. Task 5 was done
// in January (m1) and March (m2), so its due row must point to m2.
TEST_F(Niveles167Test, EquipmentDueRowsComeFromTheLastMaintenanceOfEachTask) {
  const int equipo = Insertar("Equipos1", {{"MARCA_EQUI", Ent167(1)}, {"MODELO_EQUI", Ent167(2)}});
  Insertar("IntervalosEqui", {{"TAREA", Ent167(5)}, {"MARCA", Ent167(1)}, {"MODELO", Ent167(2)},
                              {"S_TAREA", Txt167("ENGRASE")}, {"INTERVALOMESES", Ent167(6)}});
  const int m1 = Insertar("ManttoEquipos", {{"COD_EQUIPO", Ent167(equipo)}, {"FECHA", Dia(2024, 1, 10)}});
  const int m2 = Insertar("ManttoEquipos", {{"COD_EQUIPO", Ent167(equipo)}, {"FECHA", Dia(2024, 3, 10)}});
  for (const int m : {m1, m2}) Insertar("TareasMttoEquiRealizadas", {{"COD_MANTTO", Ent167(m)}, {"TAREA", Ent167(5)}});
  // Task 9 has no interval, so this row must add nothing to the count.
  Insertar("TareasMttoEquiRealizadas", {{"COD_MANTTO", Ent167(m1)}, {"TAREA", Ent167(9)}});
  Ejecutar(167);
  EXPECT_EQ(Contar("ProxManttoEqui"), 1) << "one row per equipment and task; no interval, no row";
  EXPECT_EQ(Contar("ProxManttoEqui", "Where COD_MANTTO = " + std::to_string(m2)), 1);
}

// The levels run in rising order over one equipment and one maintenance, and each block adds the
// rows its own level needs.
TEST_F(Niveles167Test, EquipmentMaintenanceLabourBecomesLinesAndEquipmentDataIsCopied) {
  const int iva = Insertar("Impuestos", {{"IMPUESTOS", Real167(21)}});
  const int diez = Insertar("Descuentos", {{"DESCUENTO", Real167(10)}});
  // COD_EQUIPO is a text code here, while in the other tables of this test it holds the number of
  // the equipment's row.
  const int equipo = Insertar("Equipos1", {{"EMPRESA", Ent167(4)}, {"S_EMPRESA", Txt167("OBRAS SL")},
                                           {"MATRI_EQUI", Txt167("GRUA-1")}, {"S_TIPO_EQUI", Txt167("GRUA")},
                                           {"COD_EQUIPO", Txt167("G1")}});
  // TIPO_DESCUENTO and TIPO_IMPUESTO hold row codes, not percentages. Labour of 100 less 10% gives
  // a base of 90, 21% of that is 18.9, and the total is 108.9.
  const int mantto = Insertar("ManttoEquipos", {{"COD_EQUIPO", Ent167(equipo)}, {"IMPORTE_MO", Real167(100)},
                                                {"TIPO_DESCUENTO", Ent167(diez)}, {"TIPO_IMPUESTO", Ent167(iva)},
                                                {"HORAS_TRABAJO", Real167(4)}, {"PRECIO_MOB", Real167(25)}});
  // No discount row has the code diez + 9, so the discount counts as 0 and the base stays at the
  // full 50.
  const int sin_fila = Insertar("ManttoEquipos", {{"COD_EQUIPO", Ent167(equipo)}, {"IMPORTE_MO", Real167(50)},
                                                  {"TIPO_DESCUENTO", Ent167(diez + 9)}});
  // Labour of 0 yields no line, which is why three maintenances give two lines.
  Insertar("ManttoEquipos", {{"COD_EQUIPO", Ent167(equipo)}, {"IMPORTE_MO", Real167(0)}});
  Ejecutar(168);
  EXPECT_EQ(Contar("HorRepManttoEqui"), 2);
  const std::string de = "Where COD_MANTTO = ";
  EXPECT_EQ(Contar("HorRepManttoEqui", de + std::to_string(mantto) +
                                           " and DESCUENTO = 10 and BASE_IMPONIBLE = 90 and IMPUESTOS = 18.9 and "
                                           "TOTAL = 108.9 and PRECIO_HORA = 25 and COD_EQUIPO = " +
                                           std::to_string(equipo)),
            1);
  EXPECT_EQ(Contar("HorRepManttoEqui", de + std::to_string(sin_fila) + " and DESCUENTO = 0 and BASE_IMPONIBLE = 50"), 1);

  const int repu = Insertar("RepuManttoEqui", {{"COD_MANTTO", Ent167(mantto)}});
  // No maintenance has this code, so there is nothing to copy from and the part must keep its
  // equipment 3 instead of losing it.
  const int huerfana = Insertar("RepuManttoEqui", {{"COD_MANTTO", Ent167(mantto + 99)}, {"COD_EQUIPO", Ent167(3)}});
  Ejecutar(169);
  EXPECT_EQ(Num("RepuManttoEqui", repu, "COD_EQUIPO"), equipo);
  EXPECT_EQ(Num("RepuManttoEqui", huerfana, "COD_EQUIPO"), 3);

  const int p = Insertar("AveriasEqui", {{"ESTADO", Txt167("P")}, {"COD_EQUIPO", Ent167(equipo)}});
  // The change from P to T is case-sensitive: a lower-case p stays as it is.
  const int minuscula = Insertar("AveriasEqui", {{"ESTADO", Txt167("p")}});
  Ejecutar(170);
  EXPECT_EQ(Txt("AveriasEqui", p, "ESTADO"), "T");
  EXPECT_EQ(Txt("AveriasEqui", minuscula, "ESTADO"), "p");
  const int histo = Insertar("HistoAverEqui", {{"COD_EQUIPO", Ent167(equipo)}});
  Ejecutar(171);
  // The list's type is deduced from the first element, which therefore spells out std::pair; the
  // second converts to it.
  for (const auto& [tabla, fila] : {std::pair{"AveriasEqui", p}, {"HistoAverEqui", histo}}) {
    EXPECT_EQ(Txt(tabla, fila, "S_EMPRESA"), "OBRAS SL") << tabla;
    EXPECT_EQ(Txt(tabla, fila, "S_MATRI_EQUI"), "GRUA-1") << tabla;
    EXPECT_EQ(Txt(tabla, fila, "S_EQUIPO"), "GRUA") << tabla;
    EXPECT_EQ(Txt(tabla, fila, "S_COD_EQUI"), "G1") << tabla;
  }

  const int control = Insertar("DatosControlesEqui", {{"COD_EQUIPO", Ent167(equipo)}});
  // An old control whose equipment does not exist keeps the company name it already had.
  const int viejo = Insertar("HistoControlesEqui", {{"COD_EQUIPO", Ent167(equipo + 5)}, {"S_EMPRE_EQUI", Txt167("X")}});
  Ejecutar(174);
  EXPECT_EQ(Num("DatosControlesEqui", control, "EMPRE_EQUI"), 4);
  EXPECT_EQ(Txt("DatosControlesEqui", control, "S_EMPRE_EQUI"), "OBRAS SL");
  EXPECT_EQ(Txt("HistoControlesEqui", viejo, "S_EMPRE_EQUI"), "X");
}

TEST_F(Niveles167Test, FuelLinesTanksHoursAndStates) {
  const int gasoil = Insertar("DepoCombus", {{"DEPOSITO", Txt167("GASOIL A")}});
  const int fila = Insertar("CombusEqui", {{"S_COMBUSTIBLE1", Txt167("GASOIL A")}, {"COMBUS_PROPIO1", TValue(true)},
                                           {"HORAS_ANT1", Real167(100)}, {"HORAS_ACT1", Real167(108)},
                                           {"CANTIDAD1", Real167(40)},
                                           {"S_COMBUSTIBLE2", Txt167("GASOIL A")}, {"COMBUS_PROPIO2", TValue(false)},
                                           {"S_COMBUS_PROPIO2", Txt167("XX")}, {"HORAS_ANT2", Real167(5)},
                                           {"HORAS_ACT2", Real167(5)}, {"CONSUMO_MEDIO2", Real167(7)},
                                           {"S_COMBUSTIBLE3", Txt167("gasoil a")}});
  Ejecutar(172);
  EXPECT_EQ(Num("CombusEqui", fila, "DEPOSITO1"), gasoil);
  EXPECT_EQ(Txt("CombusEqui", fila, "S_COMBUS_PROPIO1"), "SI");
  EXPECT_EQ(Txt("CombusEqui", fila, "S_DEPOSITO1"), "GASOIL A");
  EXPECT_DOUBLE_EQ(Num("CombusEqui", fila, "HORAS_TRABAJO1"), 8);
  EXPECT_DOUBLE_EQ(Num("CombusEqui", fila, "CONSUMO_MEDIO1"), 5);
  // A false flag leaves the text of the line alone at level 172, unlike level 173 below, where a
  // row without the flag gets NO.
  EXPECT_EQ(Txt("CombusEqui", fila, "S_COMBUS_PROPIO2"), "XX");
  EXPECT_DOUBLE_EQ(Num("CombusEqui", fila, "HORAS_TRABAJO2"), 0);
  EXPECT_DOUBLE_EQ(Num("CombusEqui", fila, "CONSUMO_MEDIO2"), 7);
  EXPECT_TRUE(EsNulo("CombusEqui", fila, "DEPOSITO3"));

  const int si = Insertar("CombusUsaEqui", {{"COMBUS_PROPIO", TValue(true)}});
  const int no = Insertar("CombusUsaEqui", {});
  const int trabajo = Insertar("TrabajosEqui", {{"HORAS_ANTERIOR", Real167(10.5)}, {"HORAS_ACTUAL", Real167(12)}});
  Ejecutar(173);
  Ejecutar(175);
  EXPECT_EQ(Txt("CombusUsaEqui", si, "S_COMBUS_PROPIO"), "SI");
  EXPECT_EQ(Txt("CombusUsaEqui", no, "S_COMBUS_PROPIO"), "NO");
  EXPECT_DOUBLE_EQ(Num("TrabajosEqui", trabajo, "HORAS_TRABAJO"), 1.5);

  // An empty antes leaves ESTADO_AVER out of the inserted row; an empty despues means the column
  // must still be null afterwards.
  struct Caso {
    const char* estado;
    std::optional<int> antes, despues;
  };
  // T overwrites a stored 5 with 0 and R fills a null with 1. X and the lower-case t are not
  // translated, so they keep what they had, be it a number or null.
  const Caso casos[] = {{"T", 5, 0}, {"R", std::nullopt, 1}, {"X", 5, 5}, {"t", std::nullopt, std::nullopt}};
  std::vector<int> averias;
  for (const Caso& c : casos) {
    TFila f{{"ESTADO", Txt167(c.estado)}};
    if (c.antes) f.push_back({"ESTADO_AVER", Ent167(*c.antes)});
    averias.push_back(Insertar("Averias", f));
  }
  Ejecutar(177);
  for (std::size_t i = 0; i < averias.size(); ++i) {
    // Compares nullness first, for every case; the value is read only where one is expected, since
    // despues may be empty.
    EXPECT_EQ(EsNulo("Averias", averias[i], "ESTADO_AVER"), !casos[i].despues) << casos[i].estado;
    if (casos[i].despues) {
      EXPECT_EQ(Num("Averias", averias[i], "ESTADO_AVER"), *casos[i].despues) << casos[i].estado;
    }
  }

  for (const std::string tabla : {"Combustible", "HistoCombustible"}) {
    const int propio = Insertar(tabla, {{"S_DEPOSITO2", Txt167("Propio")}, {"S_COMBUSTIBLE2", Txt167("GASOIL A")},
                                        {"S_DEPOSITO1", Txt167("propio")}, {"S_COMBUSTIBLE1", Txt167("GASOIL A")},
                                        {"S_DEPOSITO3", Txt167("Propio")}, {"S_COMBUSTIBLE3", Txt167("NINGUNO")}});
    Ejecutar(tabla == "Combustible" ? 178 : 180);
    SCOPED_TRACE(tabla);
    EXPECT_EQ(Num(tabla, propio, "DEPOSITO2"), gasoil);
    EXPECT_EQ(Txt(tabla, propio, "S_DEPOSITO2"), "GASOIL A");
    EXPECT_EQ(Txt(tabla, propio, "S_DEPOSITO1"), "propio");
    EXPECT_EQ(Txt(tabla, propio, "S_DEPOSITO3"), "Propio");
  }
}

TEST_F(Niveles167Test, HistoryMaintenanceVehiclesGetOneCopy) {
  const int v = Insertar("Matriculas", {{"MATRICULA", Txt167("1234-BCD")}});
  // Two maintenances share vehicle v and must give one copy between them; v + 40 is no vehicle and
  // gives none.
  for (const int m : {v, v, v + 40}) Insertar("HistoMantto", {{"MATRICULA", Ent167(m)}});
  Ejecutar(176);
  EXPECT_EQ(Contar("HistoMatriculas"), 1);
  EXPECT_EQ(Textos("HistoMatriculas", "MATRICULA", "Where COD_MATRI = " + std::to_string(v)),
            std::vector<std::string>{"1234-BCD"});
}

}  // namespace
}  // namespace migracion
