// Kilometre and hour readings: the proposal of the previous figure, the
// re-chaining after an edit or delete, the trailer's distance row, the
// counters that only rise, and each Accept as one unit of work.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/controls/editor_horas.h"
#include "app/controls/editor_kilometros.h"
#include "tests/app/controls/controles_fixture.h"

namespace controles::testing {
namespace {

// Plays the reading editors as the window would: build one for a mode and vehicle, call Mostrar,
// change Datos, leave the field where the test needs it, and call Aceptar. The stored rows are
// then read back as pairs of previous and current figure. Readings of a vehicle form a chain by
// date, in which each one starts where the one before ended, and a change shifts the later ones
// while keeping their own distance or hours. The tests set hoy_ before building an editor where
// the proposal depends on the current day.
class LecturasTest : public ControlesTest {
 protected:
  int Km(int vehiculo, const QDate& fecha, int anterior, int actual) {
    return Insertar("Kilometros", {{"MATRICULA", vehiculo}, {"FECHA", calc::DiaMotor(fecha)},
                                   {"KM_ANTERIOR", anterior}, {"KM_ACTUAL", actual}, {"RECORRIDO", actual - anterior}});
  }
  int Horas(int vehiculo, const QDate& fecha, double anterior, double actual) {
    return Insertar("HorasTrab", {{"MATRICULA", vehiculo}, {"FECHA", calc::DiaMotor(fecha)},
                                  {"HORAS_ANT", anterior}, {"HORAS_ACT", actual}, {"HORAS_TRABAJO", actual - anterior}});
  }
  // Returns both figures of a row as a pair, so one comparison covers the two ends of the reading.
  std::pair<double, double> Figuras(const std::string& tabla, int codigo, const char* ant, const char* act) {
    return {Num(tabla, codigo, ant), Num(tabla, codigo, act)};
  }
  using P = std::pair<double, double>;
};

TEST_F(LecturasTest, EditingAMiddleReadingRechainsTheLaterOnes) {
  common::TRespuestasSimuladas respuestas;
  Cambiar("Matriculas", a_, {{"KILOMETROS", 1300}});
  const int r1 = Km(a_, QDate(2025, 1, 1), 1000, 1100);
  const int r2 = Km(a_, QDate(2025, 2, 1), 1100, 1200);
  const int r3 = Km(a_, QDate(2025, 3, 1), 1200, 1300);
  TEditorKilometros ed(ctx(), TModoLectura::Editar, a_, r2);
  ASSERT_TRUE(ed.Mostrar());
  ed.Datos.km_actual = 1150;
  // Stands for leaving the field, which checks the new figure before Aceptar is tried.
  ASSERT_TRUE(ed.SalirKmActual());
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_EQ(Figuras("Kilometros", r1, "KM_ANTERIOR", "KM_ACTUAL"), P(1000, 1100));
  EXPECT_EQ(Figuras("Kilometros", r2, "KM_ANTERIOR", "KM_ACTUAL"), P(1100, 1150));
  EXPECT_EQ(Num("Kilometros", r2, "RECORRIDO"), 50);
  // r3 keeps its 100 km and starts at the new end of r2: 1150 to 1250 instead of 1200 to 1300.
  EXPECT_EQ(Figuras("Kilometros", r3, "KM_ANTERIOR", "KM_ACTUAL"), P(1150, 1250));
  // The last reading now ends at 1250, but the vehicle's counter does not go down.
  EXPECT_EQ(Num("Matriculas", a_, "KILOMETROS"), 1300);
}

TEST_F(LecturasTest, ProposalComesFromTheLastReadingOnOrBeforeTheDate) {
  common::TRespuestasSimuladas respuestas;
  hoy_ = QDate(2025, 6, 10);
  Cambiar("Matriculas", a_, {{"KILOMETROS", 5000}});
  {
    TEditorKilometros ed(ctx(), TModoLectura::Anadir, a_);
    ASSERT_TRUE(ed.Mostrar());
    // With no readings yet, the proposal falls back on the vehicle's counter.
    EXPECT_EQ(ed.Datos.km_anterior, 5000);
  }
  Km(a_, QDate(2025, 1, 1), 1000, 1100);
  Km(a_, QDate(2025, 3, 1), 1100, 1300);
  Km(b_, QDate(2025, 2, 1), 9000, 9900);
  TEditorKilometros ed(ctx(), TModoLectura::Anadir, a_);
  ASSERT_TRUE(ed.Mostrar());
  // Once the vehicle has readings, its latest one wins over the counter of 5000, and the 9900 of
  // b_ plays no part.
  EXPECT_EQ(ed.Datos.km_anterior, 1300);
  // On 15/2 the reading of March is still to come, so the proposal goes back to the one of
  // January, which ends at 1100.
  ed.CambiarFecha(QDate(2025, 2, 15));
  EXPECT_EQ(ed.Datos.km_anterior, 1100);
  // Below the previous 1100, so it is refused both on leaving the field and as a condition to
  // accept.
  ed.Datos.km_actual = 1000;
  EXPECT_FALSE(ed.SalirKmActual());
  EXPECT_EQ(respuestas.Mostrados().back().texto, "Kilómetros actuales menor que Kilómetros anteriores");
  EXPECT_FALSE(ed.PuedeAceptar());
}

TEST_F(LecturasTest, TrailerRowFollowsTheReadingOnAddAndEdit) {
  common::TRespuestasSimuladas respuestas;
  hoy_ = QDate(2025, 6, 10);
  Cambiar("Matriculas", a_, {{"KILOMETROS", 245000}});
  // The trailer exists twice, as a vehicle (tv) and as a trailer row (t) with its own counter. The
  // editor is given t, while the distance row stores tv.
  const int tv = Vehiculo("R-1234-BBC", 1, "TRANSPORTES SUR");
  const int t = Insertar("Remolques", {{"MATRICULA", "R-1234-BBC"}, {"COD_MATRI", tv}, {"KILOMETROS", 150000}});
  TEditorKilometros ed(ctx(), TModoLectura::Anadir, a_);
  ASSERT_TRUE(ed.Mostrar());
  EXPECT_EQ(ed.Datos.km_anterior, 245000);
  ed.Datos.km_actual = 245400;
  ed.ElegirRemolque(t);
  ASSERT_TRUE(ed.SalirKmActual());
  ASSERT_TRUE(ed.Aceptar());
  const int r = ed.Lectura();
  ASSERT_EQ(Contar("KmRemolques"), 1);
  const int fila = std::stoi(Textos("KmRemolques", "CODIGO").front());
  // The trailer starts at its own counter and covers the same 400 km as the vehicle: 150000 to
  // 150400.
  EXPECT_EQ(Figuras("KmRemolques", fila, "KM_INICIO", "KM_FIN"), P(150000, 150400));
  EXPECT_EQ(Num("KmRemolques", fila, "COD_KM"), r);
  EXPECT_EQ(Num("KmRemolques", fila, "MATRICULA"), tv);
  EXPECT_EQ(Num("KmRemolques", fila, "RECORRIDO"), 400);
  EXPECT_EQ(Num("Matriculas", a_, "KILOMETROS"), 245400);
  // Accepting raises the vehicle's counter but leaves the trailer's as it was.
  EXPECT_EQ(Num("Remolques", t, "KILOMETROS"), 150000);

  TEditorKilometros ed2(ctx(), TModoLectura::Editar, a_, r);
  ASSERT_TRUE(ed2.Mostrar());
  // The reading's distance row leads back to the trailer, so it need not be chosen again.
  EXPECT_EQ(ed2.Datos.remolque, t);
  ed2.Datos.km_actual = 245500;
  ASSERT_TRUE(ed2.SalirKmActual());
  ASSERT_TRUE(ed2.Aceptar());
  ASSERT_EQ(Contar("KmRemolques"), 1);
  // The same row is updated, still from 150000, now with 500 km. Starting from the previous end
  // would count the first 400 twice.
  EXPECT_EQ(Figuras("KmRemolques", fila, "KM_INICIO", "KM_FIN"), P(150000, 150500));
  EXPECT_EQ(Num("Matriculas", a_, "KILOMETROS"), 245500);
}

TEST_F(LecturasTest, EditOfNotesOrDateAloneIsStoredAndADateMoveRechains) {
  common::TRespuestasSimuladas respuestas;
  const int r1 = Km(a_, QDate(2025, 1, 1), 1000, 1100);
  const int r2 = Km(a_, QDate(2025, 2, 1), 1100, 1200);
  {
    TEditorKilometros ed(ctx(), TModoLectura::Editar, a_, r1);
    ASSERT_TRUE(ed.Mostrar());
    ed.Datos.notas = "CAMBIO DE RUEDAS";
    ASSERT_TRUE(ed.Aceptar());
  }
  EXPECT_EQ(Textos("Kilometros", "NOTAS", "Where Codigo = " + std::to_string(r1)),
            std::vector<std::string>{"CAMBIO DE RUEDAS"});
  // r2 moved before r1: r1 now follows it.
  TEditorKilometros ed(ctx(), TModoLectura::Editar, a_, r2);
  ASSERT_TRUE(ed.Mostrar());
  ed.Datos.fecha = QDate(2024, 12, 1);
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_EQ(Valor("Kilometros", r2, "FECHA"), Dia(2024, 12, 1));
  // r2 keeps its 1100 to 1200 at the new date, and r1, now the later one, keeps its 100 km from
  // there.
  EXPECT_EQ(Figuras("Kilometros", r1, "KM_ANTERIOR", "KM_ACTUAL"), P(1200, 1300));
}

TEST_F(LecturasTest, DeleteTakesTheTrailerRowAndAFailureLeavesBoth) {
  common::TRespuestasSimuladas respuestas;
  const int r = Km(a_, QDate(2025, 1, 1), 1000, 1100);
  Insertar("KmRemolques", {{"COD_KM", r}, {"KM_INICIO", 10}, {"KM_FIN", 110}});
  {
    TEditorKilometros ed(ctx(), TModoLectura::Eliminar, a_, r);
    ASSERT_TRUE(ed.Mostrar());
    // Called after each named step of the deletion. Throwing at this one must undo the whole unit,
    // so Aceptar returns false and both rows are still there.
    ed.TrasPaso = [](std::string_view p) {
      if (p == "lectura") throw std::runtime_error("fallo");
    };
    respuestas.EnCola({0});
    EXPECT_FALSE(ed.Aceptar());
  }
  EXPECT_EQ(Contar("Kilometros"), 1);
  EXPECT_EQ(Contar("KmRemolques"), 1);
  TEditorKilometros ed(ctx(), TModoLectura::Eliminar, a_, r);
  ASSERT_TRUE(ed.Mostrar());
  // The failed attempt used up its answer, so the Sí to the deletion question has to be queued
  // again.
  respuestas.EnCola({0});
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_EQ(Contar("Kilometros"), 0);
  EXPECT_EQ(Contar("KmRemolques"), 0);
}

TEST_F(LecturasTest, DeletingAMiddleHourReadingRechainsTheRest) {
  common::TRespuestasSimuladas respuestas;
  struct TCaso {
    int borrar;  // index of the reading deleted
    std::vector<P> quedan;
  };
  // Without the middle one, the third keeps its 60 hours from 150 and becomes 150 to 210. Without
  // the first, the second has nothing before it and keeps its figures. Without the last there is
  // nothing to shift.
  for (const TCaso& c : {TCaso{1, {P(100, 150), P(150, 210)}}, TCaso{0, {P(150, 200), P(200, 260)}},
                         TCaso{2, {P(100, 150), P(150, 200)}}}) {
    SCOPED_TRACE(c.borrar);
    // Clears the rows of the previous case, which would otherwise join this one's chain.
    for (const std::string& cod : Textos("HorasTrab", "CODIGO")) Borrar("HorasTrab", std::stoi(cod));
    const std::vector<int> h = {Horas(a_, QDate(2025, 1, 1), 100, 150), Horas(a_, QDate(2025, 2, 1), 150, 200),
                                Horas(a_, QDate(2025, 3, 1), 200, 260)};
    TEditorHoras ed(ctx(), TModoLectura::Eliminar, a_, h[c.borrar]);
    ASSERT_TRUE(ed.Mostrar());
    respuestas.EnCola({0});
    ASSERT_TRUE(ed.Aceptar());
    std::vector<P> quedan;
    for (int codigo : h) {
      if (codigo != h[c.borrar]) quedan.push_back(Figuras("HorasTrab", codigo, "HORAS_ANT", "HORAS_ACT"));
    }
    EXPECT_EQ(quedan, c.quedan);
  }
}

TEST_F(LecturasTest, HourMeterFollowsTheVehiclesOwnNewestReading) {
  common::TRespuestasSimuladas respuestas;
  hoy_ = QDate(2025, 6, 10);
  Cambiar("Matriculas", a_, {{"TOTAL_HORAS", 300.0}});
  // A newer reading of another vehicle, with low figures, that must not affect the proposal or the
  // meter of a_.
  Horas(b_, QDate(2025, 6, 1), 10, 20);
  TEditorHoras ed(ctx(), TModoLectura::Anadir, a_);
  ASSERT_TRUE(ed.Mostrar());
  EXPECT_EQ(ed.Datos.horas_ant, 300);
  ed.Datos.fecha = QDate(2025, 5, 10);
  ed.Datos.horas_act = 320;
  ASSERT_TRUE(ed.Aceptar());
  // The reading is dated a month before hoy_, yet it is this vehicle's newest, so the meter rises
  // to it.
  EXPECT_EQ(Num("Matriculas", a_, "TOTAL_HORAS"), 320);
  TEditorHoras ed2(ctx(), TModoLectura::Editar, a_, ed.Lectura());
  ASSERT_TRUE(ed2.Mostrar());
  ed2.Datos.horas_act = 330;
  ASSERT_TRUE(ed2.Aceptar());
  EXPECT_EQ(Num("Matriculas", a_, "TOTAL_HORAS"), 330);
  // Lowering the reading never lowers the meter.
  TEditorHoras ed3(ctx(), TModoLectura::Editar, a_, ed.Lectura());
  ASSERT_TRUE(ed3.Mostrar());
  ed3.Datos.horas_act = 310;
  ASSERT_TRUE(ed3.Aceptar());
  EXPECT_EQ(Num("Matriculas", a_, "TOTAL_HORAS"), 330);
  // The lower figure is stored in the reading itself; it is just the meter that keeps its 330.
  EXPECT_EQ(Figuras("HorasTrab", ed.Lectura(), "HORAS_ANT", "HORAS_ACT"), P(300, 310));
}

TEST_F(LecturasTest, BackDatedHourReadingIsRebasedAndShiftsTheLaterOnes) {
  common::TRespuestasSimuladas respuestas;
  const int h1 = Horas(a_, QDate(2025, 1, 1), 100, 150);
  const int h2 = Horas(a_, QDate(2025, 3, 1), 150, 200);
  TEditorHoras ed(ctx(), TModoLectura::Anadir, a_);
  ASSERT_TRUE(ed.Mostrar());
  ed.Datos.fecha = QDate(2025, 2, 1);
  // Typed as 0 to 30, so what counts is the 30 hours. The reading before 1/2 ends at 150, which
  // makes it 150 to 180, and h2 moves its 50 hours to 180 to 230. h1 is earlier and does not
  // change.
  ed.Datos.horas_ant = 0;
  ed.Datos.horas_act = 30;
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_EQ(Figuras("HorasTrab", h1, "HORAS_ANT", "HORAS_ACT"), P(100, 150));
  EXPECT_EQ(Figuras("HorasTrab", ed.Lectura(), "HORAS_ANT", "HORAS_ACT"), P(150, 180));
  EXPECT_EQ(Figuras("HorasTrab", h2, "HORAS_ANT", "HORAS_ACT"), P(180, 230));
}

}  // namespace
}  // namespace controles::testing
