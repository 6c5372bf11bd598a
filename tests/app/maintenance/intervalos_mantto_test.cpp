// Maintenance intervals and their next due: the due rule, the scopes of
// the interval dialog, one row per vehicle and task, and what a delete
// keeps.
#include <gtest/gtest.h>

#include "app/maintenance/intervalos_mantto.h"
#include "tests/app/maintenance/mantto_fixture.h"
#include "tests/app/maintenance/progreso_grabado.h"

namespace mantto::testing {
namespace {

// Checks how maintenance intervals become next-due values, first through CalcularProxMantto alone
// and then through the interval dialog and the tables it writes. The dialog tests open
// TIntervaloMantto in mode 1 to add, 2 to edit or 3 to delete, choose a scope, accept, and read
// back IntervalosMantto for the interval and ProxMantto for the base counters and the due. Scope 0
// is the selected vehicle, 1 goes by make, 2 by type and 3 takes all vehicles.
TEST(ProxManttoRegla, MonthsAreThirtyDaysAndAQuarterDaysReplaceThem) {
  struct Caso {
    QDate base;
    int meses, dias;
    QDate esperada;  // null: cleared
  };
  // One month adds 30 days and two add 60, but 3, 6 and 12 months add 91, 182 and 365, so 31
  // January plus 3 months is 2 May, not 1 May. When days are given too they win: 12 months and 10
  // days from 1 January give 11 January. With neither there is no due date.
  const Caso casos[] = {
      {{2025, 1, 31}, 1, 0, {2025, 3, 2}},  {{2025, 1, 31}, 3, 0, {2025, 5, 2}},
      {{2024, 2, 29}, 12, 0, {2025, 2, 28}}, {{2025, 1, 1}, 2, 0, {2025, 3, 2}},
      {{2025, 1, 1}, 6, 0, {2025, 7, 2}},   {{2025, 1, 1}, 12, 10, {2025, 1, 11}},
      {{2025, 1, 1}, 0, 0, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.base.toString(Qt::ISODate).toStdString() + " +" + std::to_string(c.meses) + "m " +
                 std::to_string(c.dias) + "d");
    const TProxCalculado r = CalcularProxMantto({0, 0, c.meses, c.dias}, 0, 0, 0, c.base);
    EXPECT_EQ(r.Fecha.value_or(QDate()), c.esperada);
  }
}

TEST(ProxManttoRegla, CountersFollowTheControlMode) {
  // The periods are kilometres, hours, months and days, in that order. Mode 0 gives 9000 + 1000
  // km, and mode 1 gives 10 + 50 hours.
  const TPeriodos p{1000, 50, 0, 0};
  const TProxCalculado km = CalcularProxMantto(p, 0, 9000, 10, {});
  EXPECT_TRUE(km.TocaKm);
  EXPECT_FALSE(km.TocaHoras);
  EXPECT_EQ(km.Km, 10000);
  const TProxCalculado horas = CalcularProxMantto(p, 1, 9000, 10, {});
  EXPECT_FALSE(horas.TocaKm);
  EXPECT_EQ(horas.Horas, 60);
  // Mode 2 covers both counters, so TocaKm is true even though the kilometre period is 0; the
  // empty Km then means the due is cleared, not left alone.
  const TProxCalculado ambos = CalcularProxMantto({0, 50, 0, 0}, 2, 0, 0, {});
  EXPECT_TRUE(ambos.TocaKm);
  EXPECT_FALSE(ambos.Km.has_value());  // cleared
  EXPECT_EQ(ambos.Horas, 50);          // a missing base counts as 0
  // A mode outside 0 to 2 touches neither counter.
  const TProxCalculado otro = CalcularProxMantto(p, 7, 9000, 10, {});
  EXPECT_FALSE(otro.TocaKm || otro.TocaHoras);
}

class IntervalosTest : public ManttoTest {
 protected:
  void SetUp() override {
    ManttoTest::SetUp();
    tarea_ = TareaCatalogo("ACEITE");
  }
  // Periods are passed on just when adding. In edit mode the dialog has loaded the stored ones in
  // Mostrar, and overwriting them here would hide what it read.
  TIntervaloMantto Dialogo(int modo, int vehiculo, int alcance, TPeriodos p, int fila = 0) {
    TIntervaloMantto d(ctx(), modo, vehiculo, fila);
    d.Mostrar();
    if (modo == 1) d.ElegirTarea(tarea_);
    d.Alcance = alcance;
    if (modo == 1) d.Periodos = p;
    return d;
  }
  // The task column is Tarea in IntervalosMantto and QManttoPdte but Cod_Tarea in ProxMantto, so
  // callers must name it for the latter.
  int Filas(const std::string& tabla, int vehiculo, const char* campo_tarea = "Tarea") {
    return Contar(tabla, "Where Matricula = " + std::to_string(vehiculo) + " and " + campo_tarea + " = " +
                             std::to_string(tarea_));
  }
  // Returns the CODIGO of the vehicle's interval for the task, or 0 when there is none, which is
  // also the default row Dialogo passes when adding.
  int FilaIntervalo(int vehiculo) {
    calc::TConsulta q(ctx(), calc::TBase::Principal,
                      {"Select * Into Memory DbI from IntervalosMantto", "Where Matricula = :v and Tarea = :t"});
    q.Param("v").SetAsInteger(vehiculo);
    q.Param("t").SetAsInteger(tarea_);
    q.Abrir();
    return q.q().IsEmpty() ? 0 : calc::Entero(q.Campo("CODIGO"));
  }
  int tarea_ = 0;
};

TEST_F(IntervalosTest, ControlByKilometresWritesNoHours) {
  const int v = Vehiculo("K-1", 0, 5000, 100);
  // The vehicle is controlled by kilometres (0) but gets an hours period alone, so neither counter
  // ends up with a due.
  TIntervaloMantto d = Dialogo(1, v, 0, {0, 250, 0, 0});
  EXPECT_TRUE(d.AceptarHabilitado());
  ASSERT_TRUE(d.Aceptar());
  EXPECT_TRUE(d.Guardado());
  const int fila = FilaIntervalo(v);
  EXPECT_TRUE(Valor("IntervalosMantto", fila, "INTERVALOHORAS").IsNull());
  EXPECT_EQ(Num("IntervalosMantto", fila, "APLICADO"), 0);
  EXPECT_EQ(d.FilaElegida(), fila);
  const int prox = static_cast<int>(NumDonde("ProxMantto", "CODIGO", v, tarea_));
  EXPECT_TRUE(Valor("ProxMantto", prox, "KMPROXMANTTO").IsNull());
  EXPECT_TRUE(Valor("ProxMantto", prox, "HORASPROXMANTTO").IsNull());
  // The base reading is stored even without a due; the hours base stays null because the control
  // mode leaves hours out.
  EXPECT_EQ(Num("ProxMantto", prox, "KILOMETROS"), 5000);
  EXPECT_TRUE(Valor("ProxMantto", prox, "HORAS").IsNull());
}

TEST_F(IntervalosTest, AddingForAllNeverGivesAVehicleTwoRowsOfATask) {
  const int heredado = Vehiculo("T-1", 0, 1000, 0, {{"MARCA", 7}, {"TIPO_VEHI", 3}});
  const int otro = Vehiculo("T-2", 0, 2000, 0, {{"MARCA", 7}, {"TIPO_VEHI", 3}});
  // Inherited by type, without make: the row's make differs from the vehicle's.
  Insertar("IntervalosMantto", {{"MATRICULA", heredado}, {"TAREA", tarea_}, {"S_TAREA", "ACEITE"},
                                {"TIPO_VEHI", 3}, {"INTERVALOKM", 9000}});
  // The due of 10000 can't be confused with what the add would compute for this vehicle, 1000 +
  // 5000 = 6000.
  Insertar("ProxMantto", {{"MATRICULA", heredado}, {"COD_TAREA", tarea_}, {"KILOMETROS", 1000},
                          {"KMPROXMANTTO", 10000}});
  TIntervaloMantto d = Dialogo(1, otro, 3, {5000, 0, 0, 0});
  TProgresoGrabado progreso;  // a step per vehicle of the scope
  d.Progreso = &progreso;
  ASSERT_TRUE(d.Aceptar());
  EXPECT_EQ(progreso.Pasos(), (std::vector<std::string>{"abrir Actualizando", "pasos 2", "cerrar"}));
  for (int v : {heredado, otro}) {
    EXPECT_EQ(Filas("IntervalosMantto", v), 1);
    EXPECT_EQ(Filas("ProxMantto", v, "Cod_Tarea"), 1);
  }
  EXPECT_EQ(KmProx(heredado, tarea_), 10000);  // the existing plan is left as it was
  // The vehicle without a row gets its due from its own counter: 2000 + 5000.
  EXPECT_EQ(KmProx(otro, tarea_), 7000);
  // Adding again for the selected vehicle writes nothing, and still counts as saved.
  TIntervaloMantto again = Dialogo(1, otro, 0, {1, 0, 0, 0});
  ASSERT_TRUE(again.Aceptar());
  EXPECT_TRUE(again.Guardado());
  EXPECT_EQ(KmProx(otro, tarea_), 7000);
  EXPECT_EQ(Contar("IntervalosMantto"), 2);
}

TEST_F(IntervalosTest, EditingKeepsTheBaseAndByTypeAddsMissingRows) {
  const int a = Vehiculo("A-1", 0, 1000, 0, {{"TIPO_VEHI", 3}});
  const int b = Vehiculo("B-1", 0, 2000, 0, {{"TIPO_VEHI", 3}});
  const int c = Vehiculo("C-1", 0, 3000, 0, {{"TIPO_VEHI", 4}});
  ASSERT_TRUE(Dialogo(1, a, 0, {5000, 0, 0, 0}).Aceptar());
  // Moves the odometer after the plan was made, so that a due built on the current 4000 (12000)
  // differs from one on the stored base of 1000 (9000).
  Cambiar("Matriculas", a, {{"KILOMETROS", 4000}});
  TIntervaloMantto d = Dialogo(2, a, 2, {}, FilaIntervalo(a));
  EXPECT_EQ(d.Titulo(), "Editar Intervalos de Mantenimiento");
  EXPECT_EQ(d.Periodos.Km, 5000);
  d.Alcance = 0;
  // With scope 0 and nothing changed there is nothing to save.
  EXPECT_FALSE(d.AceptarHabilitado());
  d.Alcance = 2;
  d.Periodos.Km = 8000;
  d.Notas = "CAMBIO";
  EXPECT_TRUE(d.AceptarHabilitado());
  ASSERT_TRUE(d.Aceptar());
  EXPECT_EQ(KmProx(a, tarea_), 9000);   // base 1000 kept
  EXPECT_EQ(KmProx(b, tarea_), 10000);  // new row from b's counters
  // Vehicle c has type 4, so a scope by type 3 must not give it a row.
  EXPECT_EQ(Filas("IntervalosMantto", c), 0);
  EXPECT_EQ(Textos("IntervalosMantto", "OBSERVACIONES", Donde("Matricula", b)), std::vector<std::string>{"CAMBIO"});
  // Clearing the notes empties them.
  TIntervaloMantto e = Dialogo(2, a, 0, {}, FilaIntervalo(a));
  e.Notas.clear();
  ASSERT_TRUE(e.Aceptar());
  EXPECT_TRUE(Valor("IntervalosMantto", FilaIntervalo(a), "OBSERVACIONES").IsNull());
}

TEST_F(IntervalosTest, DeleteByMakeKeepsDifferingRowsWithTheirNextDue) {
  const TFila marca = {{"MARCA", 7}, {"MODELO", 2}};
  const int a = Vehiculo("A-1", 0, 1000, 0, marca);
  const int b = Vehiculo("B-1", 0, 2000, 0, marca);
  const int c = Vehiculo("C-1", 0, 3000, 0, marca);
  ASSERT_TRUE(Dialogo(1, a, 1, {5000, 0, 0, 0}).Aceptar());
  // Makes b's interval differ from the 5000 of the row being deleted, which is what protects it
  // from the delete by make.
  Cambiar("IntervalosMantto", FilaIntervalo(b), {{"INTERVALOKM", 6000}});
  for (int v : {a, b, c}) {
    // Gives each vehicle rows in the other two tables, to show that the delete clears QManttoPdte
    // along with the interval but leaves TareasManttoRealizadas alone.
    Insertar("QManttoPdte", {{"MATRICULA", v}, {"TAREA", tarea_}});
    Insertar("TareasManttoRealizadas", {{"MATRICULA", v}, {"TAREA", tarea_}, {"COD_MANTTO", 99}});
  }
  TIntervaloMantto d = Dialogo(3, a, 1, {}, FilaIntervalo(a));
  EXPECT_FALSE(d.DatosHabilitados());
  common::TRespuestasSimuladas respuestas;
  // Answer 1 declines the question and answer 0 confirms it. After a refusal the rows are intact
  // and the same dialog can be accepted again.
  respuestas.EnCola({1});
  EXPECT_FALSE(d.Aceptar());
  EXPECT_EQ(Contar("IntervalosMantto"), 3);
  respuestas.EnCola({0});
  ASSERT_TRUE(d.Aceptar());
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "¿Desea ELIMINAR el registro actual?");
  for (int v : {a, c}) {
    EXPECT_EQ(Filas("IntervalosMantto", v), 0);
    EXPECT_EQ(Filas("ProxMantto", v, "Cod_Tarea"), 0);
  }
  EXPECT_EQ(Filas("IntervalosMantto", b), 1);
  EXPECT_EQ(Filas("ProxMantto", b, "Cod_Tarea"), 1);
  EXPECT_EQ(Filas("QManttoPdte", b), 1);
  EXPECT_EQ(Contar("TareasManttoRealizadas"), 3);
  // Scope 3 removes every vehicle's rows of the task.
  TIntervaloMantto todos = Dialogo(3, b, 3, {}, FilaIntervalo(b));
  respuestas.EnCola({0});
  ASSERT_TRUE(todos.Aceptar());
  EXPECT_EQ(Contar("IntervalosMantto"), 0);
  EXPECT_EQ(Contar("ProxMantto"), 0);
  EXPECT_EQ(Contar("QManttoPdte"), 0);
  EXPECT_EQ(Contar("TareasManttoRealizadas"), 3);
}

TEST_F(IntervalosTest, ContinueSavesAndStartsAnEmptyAddWithTheSameScope) {
  const int v = Vehiculo("A-1", 0, 1000);
  TIntervaloMantto d = Dialogo(1, v, 3, {1000, 0, 0, 0});
  EXPECT_TRUE(d.ContinuarHabilitado());
  ASSERT_TRUE(d.Continuar());
  EXPECT_EQ(d.Modo(), 1);
  // The cleared task is what keeps Accept disabled until another one is chosen.
  EXPECT_EQ(d.Tarea, 0);
  EXPECT_EQ(d.Periodos.Km, 0);
  EXPECT_EQ(d.Alcance, 3);
  EXPECT_FALSE(d.AceptarHabilitado());
  EXPECT_EQ(Filas("IntervalosMantto", v), 1);
}

}  // namespace
}  // namespace mantto::testing
