// The kit's progress window: a run that can be stopped ends at its next
// step once the user clicked "Detener", and the window closes on the way
// out.
#include "app/kit/forms/ventana_progreso.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

namespace kit {
namespace {

TEST(VentanaProgreso, DetenerEndsTheRunAtItsNextStep) {
  TVentanaProgreso ventana;
  int pasos = 0;
  EXPECT_THROW(
      {
        TFaseProgreso fase(&ventana, TTituloProgreso::Informe, TDetencion::Detenible);
        ASSERT_NE(common::FormBarraProgreso, nullptr);
        EXPECT_EQ(common::FormBarraProgreso->windowTitle(), QStringLiteral("Generando Informe"));
        for (; pasos < 1000; ++pasos) {
          fase.Avanzar();
          if (pasos == 4) QTest::mouseClick(common::FormBarraProgreso->BotonDetener(), Qt::LeftButton);
        }
      },
      ECanceladoProgreso);
  EXPECT_EQ(pasos, 5) << "the step after the click stops the run";
  EXPECT_EQ(common::FormBarraProgreso, nullptr) << "the window is closed on the way out";
  EXPECT_FALSE(ventana.Cancelado());

  // The same window's next run starts afresh; a run that cannot stop
  // shows no button and Escape does not stop it.
  {
    TFaseProgreso fase(&ventana, TTituloProgreso::Actualizando, TDetencion::Detenible);
    fase.Avanzar();
    EXPECT_FALSE(ventana.Cancelado());
  }
  TFaseProgreso fase(&ventana, TTituloProgreso::Actualizando);
  EXPECT_FALSE(common::FormBarraProgreso->BotonDetener()->isVisible());
  QTest::keyClick(common::FormBarraProgreso, Qt::Key_Escape);
  EXPECT_NO_THROW(fase.Avanzar());
}

}  // namespace
}  // namespace kit
