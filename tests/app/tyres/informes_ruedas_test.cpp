// "Listado de Neumáticos": the staged rows (positions, use, vehicle texts),
// the criteria and the empty list (the printed report: forms/).
#include <gtest/gtest.h>

#include "app/tyres/informes_ruedas.h"
#include "tests/app/tyres/informes_fixture.h"

namespace ruedas::testing {
namespace {

// Checks the tyre-job listing at two levels. LlenarListaNeu fills the local table ListaNeu and
// returns how many rows it staged, which the first test reads back field by field;
// GenerarInformeRuedas gives no value and shows one message when the criteria match nothing. The
// tests take their job from Ejemplo and steer the result through the criteria alone.
TEST_F(InformesRuedasTest, StagedRowsCarryPositionsUseAndVehicle) {
  common::TRespuestasSimuladas respuestas;
  const int a = Ejemplo();
  TCriteriosInformeRuedas c;
  c.SoloUno = true;
  c.Desde = QDate(2024, 5, 10);
  ASSERT_EQ(LlenarListaNeu(ctx(), c, v_), 1);
  calc::TConsulta q(ctx(), calc::TBase::Local, {"Select * Into Memory DbLista from ListaNeu"});
  q.Abrir();
  ASSERT_EQ(q.q().RecordCount(), 1);
  EXPECT_EQ(calc::Texto(q.Campo("LOCALIZACION")), "DEL. IZQ., DEL. DCHA.");
  EXPECT_EQ(calc::Entero(q.Campo("KM_RUEDA")), 20000);
  EXPECT_EQ(calc::Entero(q.Campo("KM_ACTUAL")), 60000);
  EXPECT_EQ(calc::Entero(q.Campo("COD_NEU")), a);
  EXPECT_EQ(calc::Texto(q.Campo("S_MATRICULA")), "1234-BCD");
  EXPECT_EQ(calc::Texto(q.Campo("MARCA")), "VOLVO");
  EXPECT_TRUE(q.Campo("HORAS_RUEDA").IsNull());  // the vehicle counts no hours
}

TEST_F(InformesRuedasTest, CriteriaSelectJobsAndNothingGivesTheMessage) {
  common::TRespuestasSimuladas respuestas;
  Ejemplo();
  const int taller = Insertar("Talleres", {{"TALLER", "TALLER SIN TRABAJOS"}});
  TCriteriosInformeRuedas c;
  c.Taller = taller;
  EXPECT_FALSE(GenerarInformeRuedas(ctx(), c, v_).has_value());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para generar el informe");
  // Zero lifts the workshop criterion; left in place, it would keep the last count below at 0
  // whatever the date.
  c.Taller = 0;
  // The upper date is inclusive: 9 May leaves the job out, 10 May lets it in.
  c.Hasta = QDate(2024, 5, 9);
  EXPECT_EQ(LlenarListaNeu(ctx(), c, v_), 0);
  c.Hasta = QDate(2024, 5, 10);
  EXPECT_EQ(LlenarListaNeu(ctx(), c, v_), 1);
}

}  // namespace
}  // namespace ruedas::testing
