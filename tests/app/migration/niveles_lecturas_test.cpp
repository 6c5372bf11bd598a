// Level 235: the odometers and the km and hour readings rebuilt from the
// fuel log, then the history readings from the history fuel log.
#include <gtest/gtest.h>

#include <string>

#include "app/migration/escalera_datos.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using engine::TValue;

// Rebuilds kilometre and hour readings with level 235 and compares whole tables with the expected
// rows. One large test seeds every source before a single run, because the odometer is decided
// across accidents, maintenance, fuel and wheels together. Filas turns each reading into a line of
// text, so a row too many, a missing one or a wrong difference all show in one comparison. Vehicle
// v carries the normal case, empate the tie, and sin_nada has no sources at all.
TValue Ent235(std::int64_t n) { return TValue(n); }
TValue Real235(double x) { return TValue(x); }
TValue Txt235(const std::string& s) { return TValue(s); }

class NivelLecturasTest : public testing::MigracionTest {
 protected:
  // Level 234 leaves 235 as the one level to run.
  void Ejecutar() {
    Nivel(234);
    EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(235).final, 235);
  }
  // The rows of a readings table as "date|before|after|difference".
  std::vector<std::string> Filas(const std::string& tabla, const std::string& antes, const std::string& despues,
                                 const std::string& diferencia) {
    std::vector<std::string> filas;
    // The query has no Order By: rows are compared in the order the table gives them, which the
    // expected lists below follow. The plate is added as a fifth part, and an empty field leaves
    // nothing between its bars.
    calc::TConsulta q(ctx(), calc::TBase::Principal, {"Select * From " + tabla});
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next())
      filas.push_back(calc::Fecha(r.FieldByName("FECHA")).toString("dd/MM/yyyy").toStdString() + "|" +
                      r.FieldByName(antes).AsString() + "|" + r.FieldByName(despues).AsString() + "|" +
                      r.FieldByName(diferencia).AsString() + "|" + r.FieldByName("S_MATRICULA").AsString());
    return filas;
  }
};

TEST_F(NivelLecturasTest, TheFuelLogGivesTheReadingsAndTheGreatestLatestReadingTheOdometer) {
  // The odometer starts at 110000. The latest readings are 120000 from the accidents, 118000 from
  // maintenance and 121000 from fuel, so 121000 must win.
  const int v = Insertar("Matriculas", {{"MATRICULA", Txt235("1234-BCD")}, {"KILOMETROS", Ent235(110000)}});
  const int empate = Insertar("Matriculas", {{"MATRICULA", Txt235("9999-ZZZ")}, {"KILOMETROS", Ent235(5)}});
  const int sin_nada = Insertar("Matriculas", {{"MATRICULA", Txt235("0000-AAA")}, {"KILOMETROS", Ent235(7)}});
  // The largest figure of all, but from an older accident. Each source counts with its latest
  // reading, so 200000 must not reach the odometer.
  Insertar("Accidentes", {{"MATRICULA", Ent235(v)}, {"FECHA", Dia(2023, 5, 1)}, {"KILOMETROS", Ent235(200000)}});
  const int accidente =
      Insertar("Accidentes", {{"MATRICULA", Ent235(v)}, {"FECHA", Dia(2024, 3, 1)}, {"KILOMETROS", Ent235(120000)},
                              {"S_MATRICULA", Txt235("VIEJA")}});
  Insertar("Mantenimiento", {{"MATRICULA", Ent235(v)}, {"FECHA", Dia(2024, 2, 1)}, {"KILOMETROS", Ent235(118000)}});
  Insertar("Combustible", {{"MATRICULA", Ent235(v)}, {"FECHA1", Dia(2024, 1, 10)}, {"KM_ANTERIOR1", Ent235(118500)},
                           {"KM_ACTUAL1", Ent235(119500)}});
  // The date and readings sit in the third slot, and in the second for the row below, so the test
  // covers all three slots of a fuel row.
  Insertar("Combustible", {{"MATRICULA", Ent235(v)}, {"FECHA3", Dia(2024, 2, 20)}, {"KM_ANTERIOR3", Ent235(119500)},
                           {"KM_ACTUAL3", Ent235(121000)}});
  Insertar("Combustible", {{"MATRICULA", Ent235(v)}, {"FECHA2", Dia(2024, 6, 5)}, {"H_ANTERIOR2", Real235(1200.5)},
                           {"H_ACTUAL2", Real235(1250)}});
  // Only 0,4 hours: no reading. A vehicle no longer there: nothing.
  Insertar("Combustible", {{"MATRICULA", Ent235(v)}, {"FECHA1", Dia(2024, 7, 1)}, {"H_ACTUAL1", Real235(0.4)}});
  Insertar("Combustible", {{"MATRICULA", Ent235(sin_nada + 100)}, {"FECHA1", Dia(2024, 7, 1)},
                           {"KM_ACTUAL1", Ent235(5000)}});
  // Two sources with the same greatest reading.
  Insertar("Accidentes", {{"MATRICULA", Ent235(empate)}, {"FECHA", Dia(2024, 1, 1)}, {"KILOMETROS", Ent235(80000)}});
  Insertar("Ruedas", {{"MATRICULA", Ent235(empate)}, {"FECHA", Dia(2024, 1, 1)}, {"KILOMETROS", Ent235(80000)}});
  // An old row that must disappear: the kilometre table is emptied before it is rebuilt.
  Insertar("Kilometros", {{"MATRICULA", Ent235(v)}, {"KM_ACTUAL", Ent235(1)}});
  // Unlike the kilometre row above, this one must survive, since the new hour readings are added
  // to those already there.
  Insertar("HorasTrab", {{"MATRICULA", Ent235(v)}, {"FECHA", Dia(2020, 1, 1)}, {"HORAS_ANT", Real235(1)},
                         {"HORAS_ACT", Real235(2)}, {"HORAS_TRABAJO", Real235(1)}, {"S_MATRICULA", Txt235("X")}});
  // The history: its readings are rebuilt, a vehicle no longer there gives none.
  Insertar("HistoKilometros", {{"MATRICULA", Ent235(v)}, {"KM_ACTUAL", Ent235(3)}});
  Insertar("HistoCombustible", {{"MATRICULA", Ent235(v)}, {"FECHA1", Dia(2022, 1, 2)}, {"H_ANTERIOR1", Real235(10)},
                                {"H_ACTUAL1", Real235(10.4)}});
  // The reading is in slot 2 but the only date is FECHA1, and the expected row carries that date.
  // The previous reading is missing, so it stays empty and the distance is counted from 0, giving
  // 500.
  Insertar("HistoCombustible", {{"MATRICULA", Ent235(v)}, {"FECHA1", Dia(2022, 1, 1)}, {"KM_ACTUAL2", Ent235(500)}});
  Insertar("HistoCombustible", {{"MATRICULA", Ent235(sin_nada + 100)}, {"FECHA1", Dia(2022, 1, 1)},
                                {"KM_ACTUAL1", Ent235(900)}});
  Ejecutar();

  EXPECT_EQ(Num("Matriculas", v, "KILOMETROS"), 121000);
  // Accident and wheels tie at 80000, and with no single greatest source the odometer keeps its 5.
  EXPECT_EQ(Num("Matriculas", empate, "KILOMETROS"), 5);
  EXPECT_EQ(Num("Matriculas", sin_nada, "KILOMETROS"), 7);
  // The old plate text VIEJA on the accident is replaced by that of its vehicle.
  EXPECT_EQ(Valor("Accidentes", accidente, "S_MATRICULA").String(), "1234-BCD");
  EXPECT_EQ(Filas("Kilometros", "KM_ANTERIOR", "KM_ACTUAL", "RECORRIDO"),
            (std::vector<std::string>{"10/01/2024|118500|119500|1000|1234-BCD", "20/02/2024|119500|121000|1500|1234-BCD"}));
  // The seeded row comes first, unchanged, then the one from the fuel log with 1250 - 1200.5 =
  // 49.5 hours.
  EXPECT_EQ(Filas("HorasTrab", "HORAS_ANT", "HORAS_ACT", "HORAS_TRABAJO"),
            (std::vector<std::string>{"01/01/2020|1|2|1|X", "05/06/2024|1200.5|1250|49.5|1234-BCD"}));
  EXPECT_EQ(Filas("HistoKilometros", "KM_ANTERIOR", "KM_ACTUAL", "RECORRIDO"),
            (std::vector<std::string>{"01/01/2022||500|500|1234-BCD"}));
  EXPECT_EQ(Filas("HistoHorasTrab", "HORAS_ANT", "HORAS_ACT", "HORAS_TRABAJO"),
            (std::vector<std::string>{"02/01/2022|10|10.4|0.4|1234-BCD"}))
      << "the history's hours count as they are";
}

}  // namespace
}  // namespace migracion
