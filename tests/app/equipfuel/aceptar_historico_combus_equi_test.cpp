// The fuel history dialogs' Aceptar: the right first, then (for the
// selected machine's return) rows to return, then the question, then the
// run; each refusal leaves everything where it was.
#include "app/equipfuel/aceptar_historico_combus_equi.h"

#include <gtest/gtest.h>

#include "common/mensajes.h"
#include "tests/app/equipfuel/combus_equi_fixture.h"

namespace equipfuel::testing {
namespace {

class AceptarHistoricoCombusEquiTest : public CombusEquiTest {
 protected:
  void SetUp() override {
    CombusEquiTest::SetUp();
    Repostaje(m_, {{"FECHA1", Dia(2025, 3, 10)}, {"HORAS_ANT1", 300.0}, {"HORAS_ACT1", 350.0}, {"CANTIDAD1", 100.0}});
  }
  QStringList Textos(const common::TRespuestasSimuladas& r) const {
    QStringList t;
    for (const auto& m : r.Mostrados()) t << m.texto;
    return t;
  }
};

TEST_F(AceptarHistoricoCombusEquiTest, TheRightTheRowsAndTheQuestionComeInTurn) {
  common::TRespuestasSimuladas respuestas;
  // Neither right: the rights message alone, whatever else is missing.
  estado().Derechos.fCrear = estado().Derechos.fModificar = false;
  EXPECT_EQ(AceptarPasarCombusEquiHistorico(ctx(), m_, {}), 0);
  EXPECT_EQ(AceptarRetornarCombusEqui(ctx(), true, m_, 0, {}), 0);
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  for (const QString& t : Textos(respuestas)) EXPECT_TRUE(t.startsWith("Operación no permitida a ")) << t.toStdString();
  EXPECT_EQ(respuestas.Mostrados()[0].tipo, common::TipoMensaje::Atencion);
  EXPECT_EQ(respuestas.Mostrados()[1].tipo, common::TipoMensaje::Informacion);
  EXPECT_EQ(Contar("HistoCombusEqui"), 0);
  // Either right is enough; No to the question moves nothing.
  estado().Derechos.fCrear = true;
  respuestas.EnCola({1});
  EXPECT_EQ(AceptarPasarCombusEquiHistorico(ctx(), m_, {}), 0);
  EXPECT_TRUE(Textos(respuestas).back().startsWith("Se dispone a pasar los datos de COMBUSTIBLE al Histórico"));
  EXPECT_EQ(Contar("HistoCombusEqui"), 0);
  respuestas.EnCola({0});
  EXPECT_EQ(AceptarPasarCombusEquiHistorico(ctx(), m_, {}), 1);
  EXPECT_EQ(Contar("HistoCombusEqui"), 1);
  // The selected machine's return with no row shown: said, not asked.
  const int antes = static_cast<int>(respuestas.Mostrados().size());
  EXPECT_EQ(AceptarRetornarCombusEqui(ctx(), true, m_, 0, {}), 0);
  ASSERT_EQ(static_cast<int>(respuestas.Mostrados().size()), antes + 1);
  EXPECT_EQ(Textos(respuestas).back(), "No hay datos en el Histórico para Restaurar");
  // Every machine's return asks whatever is shown; Sí brings it back.
  estado().Derechos.fCrear = false;
  estado().Derechos.fModificar = true;
  respuestas.EnCola({0});
  EXPECT_EQ(AceptarRetornarCombusEqui(ctx(), false, 0, 0, {}), 1);
  EXPECT_EQ(Textos(respuestas).back(), "Se dispone a pasar los datos a la Base de Datos de origen, ¿Desea continuar?");
  EXPECT_EQ(Contar("HistoCombusEqui"), 0);
  EXPECT_EQ(Contar("CombusEqui"), 1);
}

}  // namespace
}  // namespace equipfuel::testing
