// The machines' maintenance move to history from its page: the right,
// then the page's records (none: said, nothing moves, whatever the
// machines' choice), then the question.
#include "app/equipment/pasa_mantto_equi_histo.h"

#include "common/mensajes.h"
#include "tests/app/equipment/mantto_equi_fixture.h"

namespace equipos::testing {
namespace {

class PasaManttoEquiHistoTest : public ManttoEquiMuestraTest {
 protected:
  mantto::TPasaHistoManttoVehi Reglas() {
    mantto::TPasaHistoManttoVehi r(ctx());
    r.Tipo = &mantto::TipoManttoEquipo();
    r.Mostrar();
    mantto::TCriteriosHisto c;
    c.Seleccion = 1;  // "Todos los Equipos"
    r.Establecer(c);
    return r;
  }
};

TEST_F(PasaManttoEquiHistoTest, NothingShownOnThePageMovesNothingWhateverTheChoice) {
  common::TRespuestasSimuladas respuestas;
  auto reglas = Reglas();
  // A machine showing no record: said (an information), not asked.
  EXPECT_FALSE(AceptarPasaManttoEqui(ctx(), reglas, e2_, 0));
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para pasar al Histórico");
  EXPECT_EQ(respuestas.Mostrados()[0].tipo, common::TipoMensaje::Informacion);
  EXPECT_EQ(Contar("HistoManttoEqui"), 0);
  // Without either right the right is said first.
  estado().Derechos.fCrear = estado().Derechos.fModificar = false;
  EXPECT_FALSE(AceptarPasaManttoEqui(ctx(), reglas, e2_, 0));
  EXPECT_TRUE(respuestas.Mostrados().back().texto.startsWith("Operación no permitida a "));
  estado().Derechos.fModificar = true;
  // With records shown: the question, and Sí moves every machine's.
  respuestas.EnCola({0});
  EXPECT_TRUE(AceptarPasaManttoEqui(ctx(), reglas, e1_, 2));
  EXPECT_TRUE(respuestas.Mostrados().back().texto.startsWith("Se dispone a pasar los datos de MANTENIMIENTO"));
  EXPECT_GT(Contar("HistoManttoEqui"), 0);
}

}  // namespace
}  // namespace equipos::testing
