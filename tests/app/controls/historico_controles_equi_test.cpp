// Deletions in the machines' controls history: the shared notes of a machine
// and type go with the pair's last period only, and a period another
// workstation holds stays with its notes while the others go.
#include <gtest/gtest.h>

#include "app/controls/historico_controles_equi.h"
#include "tests/app/controls/controles_equi_fixture.h"

namespace controles::testing {
namespace {

class HistoControlesEquiTest : public ControlesEquiTest {
 protected:
  int Periodo(int equipo, int tipo, const QDate& renovacion) {
    return Insertar("HistoControlesEqui", {{"COD_EQUIPO", equipo},
                                           {"COD_CONTROL", tipo},
                                           {"S_CONTROL", "REVISIÓN OCA"},
                                           {"RENOVACION", calc::DiaMotor(renovacion)},
                                           {"CADUCIDAD", calc::DiaMotor(renovacion.addYears(1))},
                                           {"TOTAL", 200.0}});
  }
  int NotaHisto(int equipo, int tipo) {
    return Insertar("HistoNotasConEqui", {{"COD_EQUIPO", equipo}, {"COD_CONTROL", tipo}, {"S_CONTROL", "REVISIÓN OCA"}});
  }
};

TEST_F(HistoControlesEquiTest, TheSharedNoteGoesWithTheLastPeriodOfItsOwnPair) {
  common::TRespuestasSimuladas respuestas;
  const int p1 = Periodo(e1_, oca_, QDate(2022, 7, 5));
  const int p2 = Periodo(e1_, oca_, QDate(2023, 7, 5));
  Periodo(e2_, oca_, QDate(2023, 7, 5));
  Periodo(e1_, seguro_, QDate(2023, 8, 20));
  NotaHisto(e1_, oca_);
  NotaHisto(e2_, oca_);
  NotaHisto(e1_, seguro_);

  ASSERT_TRUE(BorrarHistoControlEqui(ctx(), p1));
  EXPECT_EQ(Contar("HistoNotasConEqui", DondeEqui(e1_, oca_)), 1);
  // A failure after the period's deletion leaves it and its note.
  EXPECT_FALSE(BorrarHistoControlEqui(ctx(), p2, [](std::string_view) { throw std::runtime_error("sin espacio"); }));
  EXPECT_EQ(Contar("HistoControlesEqui", "Where Codigo = " + std::to_string(p2)), 1);
  EXPECT_EQ(Contar("HistoNotasConEqui", DondeEqui(e1_, oca_)), 1);
  ASSERT_TRUE(BorrarHistoControlEqui(ctx(), p2));
  EXPECT_EQ(Contar("HistoNotasConEqui", DondeEqui(e1_, oca_)), 0);
  EXPECT_EQ(Contar("HistoNotasConEqui", DondeEqui(e2_, oca_)), 1);
  EXPECT_EQ(Contar("HistoNotasConEqui", DondeEqui(e1_, seguro_)), 1);
  EXPECT_FALSE(BorrarHistoControlEqui(ctx(), p2));
}

TEST_F(HistoControlesEquiTest, AMachinesPeriodsGoOneByOneAndALockedOneStays) {
  const int p1 = Periodo(e1_, oca_, QDate(2022, 7, 5));
  Periodo(e1_, oca_, QDate(2023, 7, 5));
  Periodo(e1_, seguro_, QDate(2023, 8, 20));
  Periodo(e2_, oca_, QDate(2023, 7, 5));
  NotaHisto(e1_, oca_);
  NotaHisto(e1_, seguro_);
  TBorradoHistoEqui r;
  {
    calc::TTabla bloqueo(ctx2(), calc::TBase::Principal, "HistoControlesEqui");
    ASSERT_TRUE(bloqueo->Locate("CODIGO", p1));
    bloqueo->Edit();
    r = BorrarHistoControlesEqui(ctx(), e1_, 0, QDate(), QDate());
    bloqueo->Cancel();
  }
  EXPECT_EQ(r.borrados, 2);
  EXPECT_EQ(r.fallidos, 1);
  EXPECT_EQ(Contar("HistoControlesEqui", "Where Cod_Equipo = " + std::to_string(e1_)), 1);
  EXPECT_EQ(Contar("HistoControlesEqui", "Where Codigo = " + std::to_string(p1)), 1);
  EXPECT_EQ(Contar("HistoNotasConEqui", DondeEqui(e1_, oca_)), 1);
  EXPECT_EQ(Contar("HistoNotasConEqui", DondeEqui(e1_, seguro_)), 0);
  EXPECT_EQ(Contar("HistoControlesEqui", "Where Cod_Equipo = " + std::to_string(e2_)), 1);

  // The type and dates bound the selection.
  Periodo(e1_, seguro_, QDate(2024, 8, 20));
  r = BorrarHistoControlesEqui(ctx(), e1_, seguro_, QDate(2024, 1, 1), QDate());
  EXPECT_EQ(r.borrados, 1);
  EXPECT_EQ(Contar("HistoControlesEqui", "Where Cod_Equipo = " + std::to_string(e1_)), 1);
}

}  // namespace
}  // namespace controles::testing
