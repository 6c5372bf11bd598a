// Moving a machine's maintenance records to history and back: one record
// per transaction with all its line sets, the machine archived once, the
// next-due rows kept on the move and re-keyed on the return, a failure in
// the second record leaving the first moved and the second live, and
// "Equipo seleccionado" without a machine moving nothing.
#include <string>
#include <vector>

#include "app/equipment/borrar_equipo.h"
#include "app/maintenance/historico_mantto_dialogos.h"
#include "common/mensajes.h"
#include "tests/app/equipment/mantto_equi_fixture.h"

namespace equipos::testing {
namespace {

class HistoManttoEquiTest : public ManttoEquiMuestraTest {
 protected:
  // "Equipo seleccionado" (or every machine) up to `hasta`.
  static mantto::TCriteriosHisto HastaHisto(const QDate& hasta, int seleccion = 0) {
    mantto::TCriteriosHisto c;
    c.Seleccion = seleccion;
    c.Hasta = hasta;
    return c;
  }
  int LineasHisto(int registro, bool historia) {
    static const char* const vivas[] = {"HorRepManttoEqui", "RepuManttoEqui", "RepExtManttoEqui",
                                        "TareasMttoEquiRealizadas", "OtrasTarMttoEquiReali"};
    static const char* const gemelas[] = {"HistoHorRepMttoEqui", "HistoRepuMttoEqui", "HistoRepExtManttoEqui",
                                          "HistoTarMttoEquiReali", "HistoOtrasTarMttoEquiReali"};
    int n = 0;
    for (const char* t : historia ? gemelas : vivas) n += Contar(t, "Where Cod_Mantto = " + Cod(registro));
    return n;
  }
  const mantto::TTipoMantto& Equi() { return mantto::TipoManttoEquipo(); }
};

TEST_F(HistoManttoEquiTest, MovesTheSelectedMachinesRecordWholeAndReturnsItUnderANewCode) {
  const int lineas_r1 = LineasHisto(r1_, false);
  ASSERT_EQ(lineas_r1, 4);  // labour, part, external work, task
  const double stock = Num("StockRep", a_, "CANTIDAD");
  const int salidas = Contar("SalidaRep");
  const mantto::TResultadoHisto r =
      mantto::PasarDatosHistorico(ctx(), Equi(), e1_, HastaHisto(QDate(2025, 1, 31)));
  EXPECT_EQ(r.Registros, 1);
  EXPECT_EQ(r.Equipos, 1);
  EXPECT_EQ(Contar("HistoManttoEqui", "Where Cod_Mantto = " + Cod(r1_)), 1);
  EXPECT_EQ(Textos("HistoManttoEqui", "TOTAL", "Where Cod_Mantto = " + Cod(r1_)), std::vector<std::string>{"344.85"});
  EXPECT_EQ(LineasHisto(r1_, true), lineas_r1);
  EXPECT_EQ(LineasHisto(r1_, false), 0);
  EXPECT_EQ(Contar("ManttoEquipos", "Where Codigo = " + Cod(r1_)), 0);
  EXPECT_EQ(Contar("ManttoEquipos", "Where Codigo = " + Cod(r2_)), 1);
  EXPECT_EQ(Contar("HistoEquipos", "Where Cod_Equi = " + Cod(e1_)), 1);
  EXPECT_EQ(Num("StockRep", a_, "CANTIDAD"), stock);
  EXPECT_EQ(Contar("SalidaRep"), salidas);
  // The plan of T1, set by R1, stays.
  EXPECT_EQ(Contar("ProxManttoEqui", "Where Cod_Mantto = " + Cod(r1_)), 1);

  // Back: a new code, its lines under it, the history emptied, the
  // archived machine kept, the next-due row re-keyed.
  common::TRespuestasSimuladas respuestas;
  const mantto::TResultadoHisto v =
      mantto::RetornarDatosHistorico(ctx(), Equi(), e1_, HastaHisto(QDate(2025, 1, 31)));
  EXPECT_EQ(v.Registros, 1);
  EXPECT_EQ(Contar("HistoManttoEqui"), 0);
  EXPECT_EQ(LineasHisto(r1_, true), 0);
  const std::vector<std::string> codigos =
      Textos("ManttoEquipos", "CODIGO", "Where Cod_Equipo = " + Cod(e1_) + " and Fecha <= '2025-01-31'");
  ASSERT_EQ(codigos.size(), 1u);
  const int n = std::stoi(codigos[0]);
  EXPECT_NE(n, r1_);
  EXPECT_EQ(LineasHisto(n, false), lineas_r1);
  EXPECT_EQ(Contar("HistoEquipos", "Where Cod_Equi = " + Cod(e1_)), 1);
  EXPECT_EQ(Contar("ProxManttoEqui", "Where Cod_Mantto = " + Cod(n)), 1);
  EXPECT_EQ(Contar("ProxManttoEqui", "Where Cod_Mantto = " + Cod(r1_)), 0);
}

// A machine deleted from the register after its record went to history:
// the archived record comes back all the same, under the archived code.
TEST_F(HistoManttoEquiTest, ARecordWhoseMachineIsGoneIsReturnedAllTheSame) {
  const int lineas_r1 = LineasHisto(r1_, false);
  ASSERT_EQ(mantto::PasarDatosHistorico(ctx(), Equi(), e1_, HastaHisto(QDate(2025, 1, 31))).Registros, 1);
  BorrarEquipo(ctx(), e1_);
  ASSERT_EQ(Contar("Equipos1", "Where Codigo = " + Cod(e1_)), 0);
  ASSERT_EQ(Contar("HistoEquipos", "Where Cod_Equi = " + Cod(e1_)), 1);
  common::TRespuestasSimuladas respuestas;
  EXPECT_EQ(mantto::RetornarDatosHistorico(ctx(), Equi(), e1_, HastaHisto(QDate(2025, 1, 31))).Registros, 1);
  EXPECT_EQ(Contar("HistoManttoEqui", "Where Cod_Equipo = " + Cod(e1_)), 0);
  const std::vector<std::string> codigos = Textos("ManttoEquipos", "CODIGO", "Where Cod_Equipo = " + Cod(e1_));
  ASSERT_EQ(codigos.size(), 1u);
  EXPECT_EQ(LineasHisto(std::stoi(codigos[0]), false), lineas_r1);
}

TEST_F(HistoManttoEquiTest, AFailureInTheSecondRecordLeavesTheFirstMovedAndTheSecondLive) {
  mantto::TPasosHisto pasos;
  int copias = 0;
  pasos.TrasCopiar = [&copias](int) {
    if (++copias == 2) throw std::runtime_error("fallo inyectado");
  };
  EXPECT_THROW(mantto::PasarDatosHistorico(ctx(), Equi(), e1_, HastaHisto({}), pasos), std::runtime_error);
  // R1 went first (date order or code order: both before R2).
  EXPECT_EQ(Contar("HistoManttoEqui"), 1);
  const int movido = Contar("ManttoEquipos", "Where Codigo = " + Cod(r1_)) == 0 ? r1_ : r2_;
  const int vivo = movido == r1_ ? r2_ : r1_;
  EXPECT_EQ(LineasHisto(movido, false), 0);
  EXPECT_GT(LineasHisto(movido, true), 0);
  EXPECT_EQ(Contar("ManttoEquipos", "Where Codigo = " + Cod(vivo)), 1);
  EXPECT_GT(LineasHisto(vivo, false), 0);
  EXPECT_EQ(LineasHisto(vivo, true), 0);
}

TEST_F(HistoManttoEquiTest, TheSelectedMachineWithoutAMachineMovesNothingAndAllTakesTheFilter) {
  EXPECT_EQ(mantto::PasarDatosHistorico(ctx(), Equi(), 0, HastaHisto({})).Registros, 0);
  EXPECT_EQ(Contar("HistoManttoEqui"), 0);
  EXPECT_EQ(mantto::RetornarDatosHistorico(ctx(), Equi(), 0, HastaHisto({})).Registros, 0);
  // Every machine of the equipment filter (in service): R1, R2 and R3.
  const mantto::TResultadoHisto r = mantto::PasarDatosHistorico(ctx(), Equi(), 0, HastaHisto({}, 1));
  EXPECT_EQ(r.Registros, 3);
  EXPECT_EQ(r.Equipos, 2);
  EXPECT_EQ(Contar("ManttoEquipos"), 0);
  EXPECT_EQ(Contar("HistoEquipos"), 2);
  // The dialog's Accept with the machines' kind, after its question.
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({0});
  mantto::TRetornaHistoManttoVehi retorna(ctx());
  retorna.Tipo = &Equi();
  retorna.Mostrar();
  // No choice yet: no question, nothing returned.
  EXPECT_FALSE(retorna.Aceptar(0, 3));
  EXPECT_TRUE(respuestas.Mostrados().empty());
  EXPECT_EQ(Contar("ManttoEquipos"), 0);
  EXPECT_EQ(Contar("HistoManttoEqui"), 3);
  retorna.ElegirSeleccion(1);
  EXPECT_TRUE(retorna.Aceptar(0, 3));
  EXPECT_EQ(retorna.Resultado().Registros, 3);
  EXPECT_EQ(Contar("ManttoEquipos"), 3);
}

}  // namespace
}  // namespace equipos::testing

namespace equipos::testing {
namespace {

// Deleting an archived machine takes all its archived maintenance, the
// external work included, and leaves the other machine's.
TEST_F(HistoManttoEquiTest, DeletingTheArchivedMachineTakesEveryLineSetOfItsHistory) {
  mantto::TCriteriosHisto todos;
  todos.Seleccion = 1;
  ASSERT_EQ(mantto::PasarDatosHistorico(ctx(), Equi(), 0, todos).Registros, 3);
  ASSERT_GT(Contar("HistoRepExtManttoEqui", "Where Cod_Equipo = " + Cod(e1_)), 0);
  BorrarHistoricoEquipoArchivado(ctx(), e1_);
  for (const char* t : {"HistoManttoEqui", "HistoHorRepMttoEqui", "HistoRepuMttoEqui", "HistoRepExtManttoEqui",
                        "HistoTarMttoEquiReali", "HistoOtrasTarMttoEquiReali"})
    EXPECT_EQ(Contar(t, "Where Cod_Equipo = " + Cod(e1_)), 0) << t;
  EXPECT_EQ(Contar("HistoEquipos", "Where Cod_Equi = " + Cod(e1_)), 0);
  EXPECT_EQ(Contar("HistoManttoEqui", "Where Cod_Equipo = " + Cod(e2_)), 1);
  EXPECT_EQ(Contar("HistoRepuMttoEqui", "Where Cod_Equipo = " + Cod(e2_)), 1);
  EXPECT_EQ(Contar("HistoEquipos", "Where Cod_Equi = " + Cod(e2_)), 1);
}

}  // namespace
}  // namespace equipos::testing

namespace equipos::testing {
namespace {

// Every machine of the equipment filter: a company criterion leaves the
// other company's machine with all its records; one machine's move takes
// a record dated on "Desde" and on "Hasta" alike.
TEST_F(HistoManttoEquiTest, TheFilterNarrowsTheMachinesAndBothDatesAreIncluded) {
  Cambiar("Equipos1", e1_, {{"EMPRESA", 5}});
  Cambiar("Equipos1", e2_, {{"EMPRESA", 6}});
  estado().FiltroEquipos.Empresa = 5;
  mantto::TResultadoHisto r = mantto::PasarDatosHistorico(ctx(), Equi(), 0, HastaHisto({}, 1));
  EXPECT_EQ(r.Registros, 2);
  EXPECT_EQ(r.Equipos, 1);
  EXPECT_EQ(Contar("ManttoEquipos", "Where Codigo = " + Cod(r3_)), 1);
  EXPECT_EQ(LineasHisto(r3_, false), 1);
  estado().FiltroEquipos.Empresa = 0;
  for (const bool desde : {true, false}) {
    SCOPED_TRACE(desde ? "Desde" : "Hasta");
    mantto::TCriteriosHisto c;
    c.Seleccion = 0;
    (desde ? c.Desde : c.Hasta) = QDate(2025, 2, 20);  // R3's date
    r = mantto::PasarDatosHistorico(ctx(), Equi(), e2_, c);
    EXPECT_EQ(r.Registros, 1);
    EXPECT_EQ(Contar("ManttoEquipos"), 0);
    ASSERT_EQ(mantto::RetornarDatosHistorico(ctx(), Equi(), e2_, HastaHisto({})).Registros, 1);
  }
}

}  // namespace
}  // namespace equipos::testing
