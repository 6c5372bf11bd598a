// The kit's history runs under a second workstation's lock, on a set the
// test declares (a document with one line table): the steps of one run
// give one message with their count; inside the caller's transaction a
// held record with lines stops the run, so the caller undoes it whole.
#include "app/kit/historico_en_uso.h"

#include <gtest/gtest.h>

#include "common/mensajes.h"
#include "tests/app/calc/calc_fixture.h"

namespace kit::testing {
namespace {

const calc::TConjuntoHistorico& Conjunto() {
  static const calc::TConjuntoHistorico conjunto = {.nombre = "AveriasEqui",
                                                    .tabla = "AveriasEqui",
                                                    .histo = "HistoAverEqui",
                                                    .clave_histo = "COD_AVERIA",
                                                    .hijos = {{"HorRepAverEqui", "HistoHorAverEqui", "COD_AVERIA"}},
                                                    .maestro = calc::TMaestroHistorico::Ninguno,
                                                    .campo_maestro = "",
                                                    .referencias = {}};
  return conjunto;
}

class HistoricoEnUsoKitTest : public calc::testing::CalcTest {
 protected:
  int Documento() {
    const int d = Insertar("AveriasEqui", {});
    lineas_.push_back(Insertar("HorRepAverEqui", {{"COD_AVERIA", engine::TValue(d)}}));
    return d;
  }
  std::string Uno(int d) const { return " Where Codigo = " + std::to_string(d); }
  std::vector<int> lineas_;
};

TEST_F(HistoricoEnUsoKitTest, TheStepsOfOneRunGiveOneMessageWithTheirCount) {
  const int a = Documento(), b = Documento(), c = Documento();
  common::TRespuestasSimuladas respuestas;
  calc::TTabla otro(ctx2(), calc::TBase::Principal, "HorRepAverEqui");
  {
    TAvisoEnUso run;
    for (std::size_t i : {0u, 1u}) {  // a's line held, then b's
      ASSERT_TRUE(otro->Locate("CODIGO", engine::TValue(lineas_[i])));
      otro->Edit();
      THistoricoSalvoEnUso mover(ctx(), Conjunto());
      EXPECT_EQ(mover.MoverAHistorico(Uno(i == 0 ? a : b)), 0);
      EXPECT_EQ(mover.EnUso(), 1);
      otro->Cancel();
    }
    EXPECT_TRUE(respuestas.Mostrados().empty());
    EXPECT_EQ(run.EnUso(TPasoHisto::Pasar), 2);
    EXPECT_EQ(THistoricoSalvoEnUso(ctx(), Conjunto()).MoverAHistorico(Uno(c)), 1);
  }
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto,
            QString::fromUtf8("2 registros no se han podido pasar al Histórico: están en uso en otro puesto."));
  EXPECT_EQ(Contar("AveriasEqui"), 2);
  EXPECT_EQ(Contar("HorRepAverEqui"), 2);
  EXPECT_EQ(Contar("HistoAverEqui"), 1);
}

TEST_F(HistoricoEnUsoKitTest, InTheCallersTransactionAHeldRecordWithLinesStopsTheRun) {
  const int a = Documento();
  const int b = Documento();
  common::TRespuestasSimuladas respuestas;
  calc::TTabla otro(ctx2(), calc::TBase::Principal, "HorRepAverEqui");
  ASSERT_TRUE(otro->Locate("CODIGO", engine::TValue(lineas_[1])));
  otro->Edit();
  {
    calc::TUnidadTrabajo uow(ctx());
    THistoricoSalvoEnUso mover(ctx(), Conjunto());
    EXPECT_ANY_THROW(mover.MoverAHistorico(" Where Codigo in (" + std::to_string(a) + ", " + std::to_string(b) + ")"));
  }
  otro->Cancel();
  // The caller's transaction undid the run: both documents live and whole.
  EXPECT_EQ(Contar("AveriasEqui"), 2);
  EXPECT_EQ(Contar("HorRepAverEqui"), 2);
  EXPECT_EQ(Contar("HistoAverEqui"), 0);
  EXPECT_EQ(Contar("HistoHorAverEqui"), 0);
  EXPECT_TRUE(respuestas.Mostrados().empty());
}

}  // namespace
}  // namespace kit::testing
