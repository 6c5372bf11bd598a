// Counters only go up, on the vehicle given by code; readings proposed
// from the refuelling records.
#include <gtest/gtest.h>

#include "app/calc/contadores.h"
#include "tests/app/calc/calc_fixture.h"

namespace calc::testing {
namespace {

// Two vehicles: the readings under test go to v_, and otro_ shows whether a change reaches a
// vehicle it should not.
class ContadoresTest : public CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    v_ = Insertar("Matriculas", {{"MATRICULA", "1234-ABC"}, {"KILOMETROS", 125000}, {"TOTAL_HORAS", 300.0}});
    otro_ = Insertar("Matriculas", {{"MATRICULA", "9999-ZZZ"}, {"KILOMETROS", 10}});
  }
  int v_ = 0, otro_ = 0;
};

// The cases run in order on the same vehicle, so each expected value builds on the case before:
// the hours case expects 126000 km because the previous one raised it. Reordering or removing a
// case means working out the later figures again.
TEST_F(ContadoresTest, RecordsRaiseTheirVehiclesCountersOnly) {
  struct Caso {
    const char* nombre;
    int km;
    double horas;
    int control, pagina;
    double km_despues, horas_despues;
  };
  // Control 0 raises kilometres, 1 hours and 2 both, except that page 23 with control 2 raises
  // kilometres only. An unknown control such as 7 changes nothing, however high the readings are.
  const std::vector<Caso> casos = {
      {"lower km stays", 120000, 0, 0, 15, 125000, 300},
      {"higher km", 126000, 0, 0, 15, 126000, 300},
      {"hours", 0, 310, 1, 15, 126000, 310},
      {"both from a route sheet: km only", 127000, 400, 2, 23, 127000, 310},
      {"both", 128000, 400, 2, 16, 128000, 400},
      {"unknown kind", 200000, 900, 7, 16, 128000, 400},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const int averia = Insertar("Averias", {{"MATRICULA", v_}, {"KILOMETROS", c.km}, {"HORAS", c.horas}});
    ActualizarContadorVehiculo(ctx(), "Averias", averia, v_, c.control, "Kilometros", "Horas", c.pagina);
    EXPECT_DOUBLE_EQ(Num("Matriculas", v_, "KILOMETROS"), c.km_despues);
    EXPECT_DOUBLE_EQ(Num("Matriculas", v_, "TOTAL_HORAS"), c.horas_despues);
    EXPECT_DOUBLE_EQ(Num("Matriculas", otro_, "KILOMETROS"), 10);
  }
}

// A NULL counter is treated as 0, so 500 is accepted. The second workstation then raises it to
// 900, and the first must compare 700 with that stored value, not with the 500 it wrote itself.
// The result tells whether the counter was raised.
TEST_F(ContadoresTest, EmptyCounterCountsAsZeroAndConcurrentSavesNeverLower) {
  Cambiar("Matriculas", otro_, {{"KILOMETROS", engine::TValue()}});
  EXPECT_TRUE(ActualizarKmVehiculo(ctx(), otro_, 500));
  EXPECT_TRUE(ActualizarKmVehiculo(ctx2(), otro_, 900));
  EXPECT_FALSE(ActualizarKmVehiculo(ctx(), otro_, 700));
  EXPECT_DOUBLE_EQ(Num("Matriculas", otro_, "KILOMETROS"), 900);
  const int equipo = Insertar("Equipos1", {{"HORAS_TRABAJO", 50.0}});
  const int trabajo = Insertar("ManttoEquipos", {{"COD_EQUIPO", equipo}, {"HORAS", 75.5}});
  EXPECT_EQ(ActualizarHorasEquipoRegistro(ctx(), "ManttoEquipos", "Codigo", "Horas", trabajo, equipo),
            TTablasEscritas{"Equipos1"});
  EXPECT_DOUBLE_EQ(Num("Equipos1", equipo, "HORAS_TRABAJO"), 75.5);
  EXPECT_FALSE(ActualizarHorasEquipo(ctx(), equipo, 60));
}

// Each refuelling row has several lines with their own dates and readings, and the latest date not
// after the requested day wins, whatever its line.
TEST_F(ContadoresTest, ReadingProposedFromRefuellings) {
  const QDate dia(2026, 3, 1);
  // Line 3 of the day itself beats line 1 of the day before.
  Insertar("Combustible", {{"MATRICULA", v_}, {"FECHA1", DiaMotor(dia.addDays(-1))}, {"KM_ACTUAL1", 1111}});
  Insertar("Combustible", {{"MATRICULA", v_}, {"FECHA3", DiaMotor(dia)}, {"KM_ACTUAL3", 3333}});
  Insertar("Combustible", {{"MATRICULA", otro_}, {"FECHA1", DiaMotor(dia.addDays(-20))}, {"KM_ACTUAL1", 2020}});
  struct Caso {
    int vehiculo;
    QDate fecha;
    bool hallado;
    int km;
  };
  for (const Caso& c : std::vector<Caso>{{v_, dia, true, 3333}, {v_, dia.addDays(-1), true, 1111},
                                         {otro_, dia, true, 2020}, {otro_, dia.addDays(1), false, -1}}) {
    // The -1 values show what the call leaves alone: kilometres when nothing is found, and hours
    // in all of these cases, as the records hold no hour readings.
    int km = -1;
    double horas = -1;
    EXPECT_EQ(KmHorasEnFecha(ctx(), c.vehiculo, km, horas, c.fecha), c.hallado);
    EXPECT_EQ(km, c.km);
    EXPECT_DOUBLE_EQ(horas, -1);
  }
  const int sin_nada = Insertar("Matriculas", {{"MATRICULA", "0"}});
  int km = 5;
  double horas = 5;
  EXPECT_FALSE(KmHorasEnFecha(ctx(), sin_nada, km, horas, dia));
}

TEST_F(ContadoresTest, HoursReadingFromTheHistoryWhenNoCurrentRecords) {
  const int horas_vehi = Insertar("Matriculas", {{"MATRICULA", "H"}, {"TOTAL_HORAS", 10.0}});
  Insertar("HistoCombustible", {{"MATRICULA", horas_vehi}, {"FECHA2", Dia(2026, 3, 1)}, {"H_ACTUAL2", 12.5}});
  int km = 0;
  double horas = 0;
  EXPECT_TRUE(KmHorasEnFecha(ctx(), horas_vehi, km, horas, QDate(2026, 3, 5)));
  EXPECT_DOUBLE_EQ(horas, 12);
}

}  // namespace
}  // namespace calc::testing
