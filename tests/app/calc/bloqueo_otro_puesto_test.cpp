// Telling another workstation's lock from any other failure.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/calc/bloqueo_otro_puesto.h"
#include "app/calc/calc_datos.h"
#include "tests/app/calc/calc_fixture.h"

namespace calc::testing {
namespace {

class BloqueoOtroPuestoTest : public CalcTest {};

// A record the second workstation is editing: the first one's edit fails
// with a lock conflict; given back, the edit goes through.
TEST_F(BloqueoOtroPuestoTest, ElRegistroQueEditaOtroPuestoEsUnBloqueo) {
  const int fila = Insertar("Talleres", {{"TALLER", engine::TValue(std::string("TALLER NORTE"))}});
  TTabla otro(ctx2(), TBase::Principal, "Talleres");
  ASSERT_TRUE(otro->Locate("CODIGO", engine::TValue(fila)));
  otro->Edit();
  TTabla propia(ctx(), TBase::Principal, "Talleres");
  ASSERT_TRUE(propia->Locate("CODIGO", engine::TValue(fila)));
  bool bloqueo = false;
  try {
    propia->Edit();
    propia->Cancel();
  } catch (const std::exception& e) {
    bloqueo = EsBloqueoDeOtroPuesto(e);
  }
  EXPECT_TRUE(bloqueo);
  otro->Cancel();
  propia->Edit();
  propia->Cancel();
}

TEST(BloqueoOtroPuesto, SoloLosCodigosDeBloqueo) {
  struct Caso {
    engine::TEngineErrorCode codigo;
    bool bloqueo;
  };
  const Caso casos[] = {{engine::ENGINE_LOCKED, true},      {engine::ENGINE_RECLOCKFAILED, true},
                        {engine::ENGINE_LOCKTIMEOUT, true}, {engine::ENGINE_WRITEERR, false},
                        {engine::ENGINE_KEYVIOL, false}};
  for (const Caso& c : casos) {
    EXPECT_EQ(EsBloqueoDeOtroPuesto(c.codigo), c.bloqueo) << c.codigo;
    EXPECT_EQ(EsBloqueoDeOtroPuesto(engine::EEngineError(c.codigo)), c.bloqueo) << c.codigo;
  }
  EXPECT_FALSE(EsBloqueoDeOtroPuesto(std::runtime_error("disco lleno")));
}

}  // namespace
}  // namespace calc::testing
