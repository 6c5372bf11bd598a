// Next maintenance of equipment: due rows after a maintenance (plan by
// make and model, the longer interval wins, whole hours), a maintenance
// without hours, deleted task lines, and the notice rows.
#include <gtest/gtest.h>

#include "app/calc/prox_mantto_equipo.h"
#include "tests/app/calc/calc_fixture.h"

namespace calc::testing {
namespace {

class ProxManttoEquipoTest : public CalcTest {
 protected:
  // The base set-up goes first, since the configuration and the inserts need its contexts. The
  // notice margins are 10 hours and 5 days, and the equipment starts at 995.5 hours.
  void SetUp() override {
    CalcTest::SetUp();
    estado().Config.Horas_Equipos = 10;
    estado().Config.Dias_Mantto_Equi = 5;
    e_ = Insertar("Equipos1", {{"COD_EQUIPO", "GR-01"}, {"MATRI_EQUI", "E-1"}, {"S_TIPO_EQUI", "GRUA TORRE PLUMA"},
                               {"MARCA_EQUI", 3}, {"MODELO_EQUI", 4}, {"HORAS_TRABAJO", 995.5}});
  }
  // Without hours the field is left out of the insert instead of being written as 0, which is the
  // difference one of the tests below depends on.
  int Mantto(std::optional<double> horas, const std::string& pedido, const QDate& fecha) {
    TFila fila = {{"COD_EQUIPO", e_}, {"FECHA", DiaMotor(fecha)}, {"NUM_PEDIDO", pedido}};
    if (horas) fila.push_back({"HORAS", *horas});
    return Insertar("ManttoEquipos", fila);
  }
  // Make 3 and model 4 match both the equipment and the arguments of the calculation calls. A plan
  // for another pair wouldn't stand for this equipment.
  void Plan(int tarea, int meses, int dias, double horas) {
    Insertar("IntervalosEqui", {{"TAREA", tarea}, {"MARCA", 3}, {"MODELO", 4}, {"S_TAREA", "TAREA"},
                                {"INTERVALOMESES", meses}, {"INTERVALODIAS", dias}, {"INTERVALOHORAS", horas}});
  }
  int e_ = 0;
};

TEST_F(ProxManttoEquipoTest, DueValuesAfterAMaintenance) {
  struct Caso {
    int meses, dias;
    double horas;
    int dias_prox;
    double horas_prox;
  };
  // The hours interval is rounded half to even before it is added to the 100 hours of the
  // maintenance: 12.5 gives 112 and 13.5 gives 114. One month against 20 days gives 30 days,
  // against 40 days gives 40. In the expected columns 0 stands for a null field.
  const std::vector<Caso> casos = {{1, 20, 12.5, 30, 112}, {1, 40, 13.5, 40, 114}, {0, 0, 0, 0, 0}};
  const QDate fecha(2026, 1, 10);
  int tarea = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(++tarea);
    // Each case uses a new task number, so rows left by earlier cases don't reach the query, which
    // filters by task.
    Plan(tarea, c.meses, c.dias, c.horas);
    const int m = Mantto(100.0, "", fecha);
    Insertar("TareasMttoEquiRealizadas", {{"COD_MANTTO", m}, {"TAREA", tarea}, {"COD_EQUIPO", e_}});
    CalcularProxTareaEqui(ctx(), m, 3, 4);
    TConsulta q(ctx(), TBase::Principal, {"Select * Into Memory DbP from ProxManttoEqui Where Tarea = " + std::to_string(tarea)});
    q.Abrir();
    ASSERT_EQ(q.q().RecordCount(), 1);
    if (c.dias_prox > 0) {
      EXPECT_EQ(fecha.daysTo(Fecha(q.Campo("FECHAPROXMANTTO"))), c.dias_prox);
    } else {
      EXPECT_TRUE(q.Campo("FECHAPROXMANTTO").IsNull());
    }
    if (c.horas_prox > 0) {
      EXPECT_DOUBLE_EQ(Numero(q.Campo("HORASPROXMANTTO")), c.horas_prox);
    } else {
      EXPECT_TRUE(q.Campo("HORASPROXMANTTO").IsNull());
    }
  }
}

TEST_F(ProxManttoEquipoTest, MaintenanceWithoutHoursKeepsTheDueHours) {
  Plan(1, 0, 0, 250);
  // A second piece of equipment of the same make and model, with far higher hours, shows that due
  // hours aren't borrowed from another unit.
  const int otra = Insertar("Equipos1", {{"COD_EQUIPO", "GR-02"}, {"MARCA_EQUI", 3}, {"MODELO_EQUI", 4}});
  const int con_horas = Insertar("ManttoEquipos", {{"COD_EQUIPO", otra}, {"FECHA", Dia(2026, 1, 1)}, {"HORAS", 5000.0}});
  Insertar("TareasMttoEquiRealizadas", {{"COD_MANTTO", con_horas}, {"TAREA", 1}, {"COD_EQUIPO", otra}});
  CalcularProxTareaEqui(ctx(), con_horas, 3, 4);
  const int primera = Mantto(100.0, "", QDate(2026, 1, 2));
  Insertar("TareasMttoEquiRealizadas", {{"COD_MANTTO", primera}, {"TAREA", 1}, {"COD_EQUIPO", e_}});
  CalcularProxTareaEqui(ctx(), primera, 3, 4);
  // This later maintenance has no hours. The due value must stay at 100 + 250 = 350, neither
  // restarting from zero at 250 nor taking the other unit's 5250.
  const int sin_horas = Mantto(std::nullopt, "", QDate(2026, 1, 3));
  Insertar("TareasMttoEquiRealizadas", {{"COD_MANTTO", sin_horas}, {"TAREA", 1}, {"COD_EQUIPO", e_}});
  CalcularProxTareaEqui(ctx(), sin_horas, 3, 4);
  EXPECT_EQ(Contar("ProxManttoEqui", "Where Cod_Equipo = " + std::to_string(e_) + " and HorasProxMantto = 350"), 1);
  EXPECT_EQ(Contar("ProxManttoEqui", "Where Cod_Equipo = " + std::to_string(otra) + " and HorasProxMantto = 5250"), 1);
}

TEST_F(ProxManttoEquipoTest, DeletedTaskLinesLoseTheirDueRows) {
  Plan(1, 1, 0, 0);
  Plan(2, 1, 0, 0);
  const int m = Mantto(100.0, "", QDate(2026, 1, 10));
  Insertar("TareasMttoEquiRealizadas", {{"COD_MANTTO", m}, {"TAREA", 1}, {"COD_EQUIPO", e_}});
  Insertar("TareasMttoEquiRealizadas", {{"COD_MANTTO", m}, {"TAREA", 2}, {"COD_EQUIPO", e_}});
  CalcularProxTareaEqui(ctx(), m, 3, 4);
  ASSERT_EQ(Contar("ProxManttoEqui"), 2);
  // The deletion is announced through the local auxiliary table with action "E". The task's line
  // is still among those done, so it is this row that makes the next calculation drop the due row
  // of task 2.
  Insertar("AuxTarManEquiReali", {{"COD_EQUIPO", e_}, {"TAREA", 2}, {"ACCION", "E"}}, TBase::Local);
  CalcularProxTareaEqui(ctx(), m, 3, 4);
  EXPECT_EQ(Contar("ProxManttoEqui", "Where Tarea = 2"), 0);
  EXPECT_EQ(Contar("ProxManttoEqui", "Where Tarea = 1"), 1);
}

TEST_F(ProxManttoEquipoTest, NoticeRowsByHoursAndDate) {
  // 1000 - 995.5 leaves 4.5 hours, inside the margin of 10. Task 2 is due today, and task 3, six
  // days away, falls just outside the 5-day margin.
  Insertar("ProxManttoEqui", {{"COD_EQUIPO", e_}, {"TAREA", 1}, {"S_TAREA", "ENGRASE"}, {"HORASPROXMANTTO", 1000.0}});
  Insertar("ProxManttoEqui", {{"COD_EQUIPO", e_}, {"TAREA", 2}, {"S_TAREA", "REVISION"},
                              {"FECHAPROXMANTTO", DiaMotor(hoy_)}});
  Insertar("ProxManttoEqui", {{"COD_EQUIPO", e_}, {"TAREA", 3}, {"S_TAREA", "LEJANA"},
                              {"FECHAPROXMANTTO", DiaMotor(hoy_.addDays(6))}});
  CalcularProxManttoEquipo(ctx(), e_, true, {});
  EXPECT_EQ(Textos("QMttoPdteEqui", "S_TAREA"), (std::vector<std::string>{"ENGRASE", "REVISION"}));
  // The name is cut to 15 characters, so the last letter of the 16-character original is lost.
  EXPECT_EQ(Textos("QMttoPdteEqui", "S_EQUIPO"), (std::vector<std::string>{"GRUA TORRE PLUM", "GRUA TORRE PLUM"}));
  // Two pending tasks still make a single row for the equipment.
  EXPECT_EQ(Contar("QManttoEqui"), 1);
  // At 900 hours the first task has 100 left and the second is deleted just below, so nothing is
  // due. Code 0 rebuilds without naming one unit, and the old notices must go.
  Cambiar("Equipos1", e_, {{"HORAS_TRABAJO", 900.0}});
  TConsulta(ctx(), TBase::Principal, {"Delete from ProxManttoEqui Where Tarea = 2"}).Ejecutar();
  CalcularProxManttoEquipo(ctx(), 0, false, {});
  EXPECT_EQ(Contar("QMttoPdteEqui"), 0);
  EXPECT_EQ(Contar("QManttoEqui"), 0);
}

TEST(AnadirPedido, ListsEachOrderOnce) {
  EXPECT_EQ(AnadirPedido("", "A"), "A");
  EXPECT_EQ(AnadirPedido("A", "B"), "A, B");
  EXPECT_EQ(AnadirPedido("A, B", "B"), "A, B");
  EXPECT_EQ(AnadirPedido("A, B", ""), "A, B");
  // The list is held to 15 characters. "PED-0001, PED-2" already fills them, so nothing of the new
  // order fits; in the next case the order is cut in the middle.
  EXPECT_EQ(AnadirPedido("PED-0001, PED-2", "PED-3"), "PED-0001, PED-2");
  EXPECT_EQ(AnadirPedido("PED-0001", "PED-0002"), "PED-0001, PED-0");
}

}  // namespace
}  // namespace calc::testing
