/*
 * Checks the progress window through the two scoped guards its callers use: one switches a mode
 * on, which picks the caption, and the other opens the shared window and frees it on leaving the
 * scope. The tests share global state: the pointer to the open window, the step counter and the
 * active modes. Each block therefore ends by letting its guards go out of scope, and several tests
 * then check that the pointer is null or the modes are off. Order matters: a mode has to be on
 * before the window is shown, because the caption is settled at that moment.
 */
#include "common/barra_progreso.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <stdexcept>
#include <vector>

using namespace common;

namespace {

// In the rows that combine modes, the expected caption belongs to the mode listed last, so the
// guard created earliest does not decide it: Restaurando followed by Informe gives "Generando
// Informe". The empty row covers the default caption.
TEST(BarraProgreso, CaptionComesFromTheFirstModeSetWhenShown) {
  using M = ModoProgreso;
  struct Case { std::vector<M> modos; QString titulo; };
  const Case cases[] = {
      {{}, QStringLiteral("Actualizando Bases de Datos")},
      {{M::Informe}, QStringLiteral("Generando Informe")},
      {{M::PasaHistorico}, QStringLiteral("Pasando Datos al Histórico")},
      {{M::Borrando}, QStringLiteral("Borrando Datos")},
      {{M::PasaExcel}, QStringLiteral("Pasando datos a Excel")},
      {{M::Restaurando}, QStringLiteral("Restaurando Datos")},
      {{M::Restaurando, M::Informe}, QStringLiteral("Generando Informe")},
      {{M::Restaurando, M::PasaHistorico}, QStringLiteral("Pasando Datos al Histórico")},
      {{M::PasaExcel, M::Borrando}, QStringLiteral("Borrando Datos")},
      {{M::Restaurando, M::PasaExcel}, QStringLiteral("Pasando datos a Excel")},
      {{M::Validando}, QStringLiteral("Validando Datos")},
      {{M::Reparando}, QStringLiteral("Reparando Bases de Datos")},
      {{M::Optimizando}, QStringLiteral("Optimizando Bases de Datos")},
      {{M::Reindexando}, QStringLiteral("Reindexando Bases de Datos")},
      {{M::Borrando, M::Validando}, QStringLiteral("Validando Datos")},
      {{M::Reindexando, M::Reparando, M::Borrando}, QStringLiteral("Borrando Datos")},
      {{M::Reindexando, M::Optimizando}, QStringLiteral("Optimizando Bases de Datos")},
  };
  for (const Case& c : cases) {
    // The guards sit on the heap because their number varies by row, and the vector keeps them
    // alive until the end of the iteration. The form, declared later, is destroyed first; then the
    // modes go off, so the next row starts with none.
    std::vector<std::unique_ptr<TModoProgreso>> guardas;
    for (M m : c.modos) guardas.push_back(std::make_unique<TModoProgreso>(m));
    TFormBarraProgreso form;
    EXPECT_EQ(form.windowTitle(), TituloProgresoPorDefecto());  // chosen on show, not before
    form.Mostrar();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isModal());
    EXPECT_EQ(form.windowTitle(), c.titulo) << c.modos.size();
    EXPECT_EQ(TituloProgresoActual(), c.titulo);
  }
  // With the last row's guards gone, the current caption has to fall back to the default.
  EXPECT_EQ(TituloProgresoActual(), TituloProgresoPorDefecto());
}

TEST(BarraProgreso, ModeIsClearedWhenTheOperationFails) {
  try {
    TModoProgreso modo(ModoProgreso::Borrando);
    EXPECT_TRUE(ModoActivo(ModoProgreso::Borrando));
    {
      // A second guard for a mode that is already on. When it ends, the mode must stay on for the
      // outer guard, so a guard cannot simply switch its mode off on destruction.
      TModoProgreso anidado(ModoProgreso::Borrando);
    }
    EXPECT_TRUE(ModoActivo(ModoProgreso::Borrando)) << "an inner guard must not end the outer mode";
    throw std::runtime_error("fallo");
  } catch (const std::runtime_error&) {
  }
  // Walks the modes by number from 0 up to Reindexando, so a mode numbered after Reindexando would
  // go unchecked until this limit is moved.
  for (int m = 0; m <= static_cast<int>(ModoProgreso::Reindexando); ++m) EXPECT_FALSE(ModoActivo(static_cast<ModoProgreso>(m))) << m;
}

TEST(BarraProgreso, BarIsClampedToItsRange) {
  TFormBarraProgreso form;
  EXPECT_EQ(form.Barra()->objectName(), QStringLiteral("Barra"));
  // Pairs of given and expected position: -5 is raised to 0 and 150 lowered to 100, while both
  // ends of the range and 99 pass unchanged.
  const std::pair<int, int> cases[] = {{42, 42}, {0, 0}, {100, 100}, {-5, 0}, {150, 100}, {99, 99}};
  for (auto [dada, esperada] : cases) {
    form.PonerPosicion(dada);
    EXPECT_EQ(form.Posicion(), esperada) << dada;
    EXPECT_EQ(form.Barra()->value(), esperada) << dada;
  }
}

TEST(BarraProgreso, OpenWindowStepsAndWrapsTheSharedCounter) {
  // A leftover value from some earlier run; opening the window has to put the counter back to 0.
  ContadorProgreso = 57;
  // Becomes null by itself when the window is destroyed. The global pointer being null would not
  // prove that, since it could be cleared while the window lived on.
  QPointer<TFormBarraProgreso> vigilado;
  {
    TBarraProgresoAbierta abierta;
    ASSERT_NE(FormBarraProgreso, nullptr);
    vigilado = FormBarraProgreso;
    EXPECT_EQ(abierta.Form(), FormBarraProgreso);
    EXPECT_TRUE(FormBarraProgreso->isVisible());
    EXPECT_EQ(ContadorProgreso, 0);
    EXPECT_EQ(FormBarraProgreso->Posicion(), 0);
    // 250 steps take the counter through two full turns and half of a third.
    for (int paso = 1; paso <= 250; ++paso) {
      AvanzarProgreso();
      // Step 100 gives 99 % 100 + 1 = 100 on the bar while the counter is already 0; step 101
      // gives 1 on both.
      const int enBarra = (paso - 1) % 100 + 1;  // the bar reaches 100 before the counter starts again
      ASSERT_EQ(FormBarraProgreso->Posicion(), enBarra) << paso;
      ASSERT_EQ(ContadorProgreso, paso % 100) << paso;
    }
    FormBarraProgreso->ProcesarEventos();
  }
  EXPECT_EQ(FormBarraProgreso, nullptr);
  EXPECT_TRUE(vigilado.isNull()) << "the window must be freed";
  AvanzarProgreso();  // with no window open only the counter moves
  // The counter stood at 250 % 100 = 50 when the window closed. Closing does not reset it, so one
  // more step makes 51.
  EXPECT_EQ(ContadorProgreso, 51);
}

TEST(BarraProgreso, WindowIsFreedWhenTheWorkThrowsAndNestedOpeningsShareIt) {
  QPointer<TFormBarraProgreso> vigilado;
  try {
    // Declared before the window so that the caption is right when it opens; on the throw they
    // unwind in reverse, window first and mode last.
    TModoProgreso modo(ModoProgreso::PasaExcel);
    TBarraProgresoAbierta exterior;
    vigilado = FormBarraProgreso;
    EXPECT_EQ(FormBarraProgreso->windowTitle(), QStringLiteral("Pasando datos a Excel"));
    // Moves the bar off 0, so that the reset made by the inner opening can be seen.
    AvanzarProgreso();
    {
      TBarraProgresoAbierta interior;
      EXPECT_EQ(FormBarraProgreso, vigilado.data());
      EXPECT_EQ(FormBarraProgreso->Posicion(), 0);
    }
    ASSERT_EQ(FormBarraProgreso, vigilado.data()) << "the inner opening must not free the outer window";
    // Leaves with the outer guard still alive, so the window is freed by stack unwinding and not
    // by a normal end of scope.
    throw std::runtime_error("fallo");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(FormBarraProgreso, nullptr);
  EXPECT_TRUE(vigilado.isNull());
  EXPECT_FALSE(ModoActivo(ModoProgreso::PasaExcel));
}

TEST(BarraProgreso, AStoppableRunShowsDetenerAndItsClickOrEscapeStopsIt) {
  {
    // A run that cannot stop: no button, Escape does nothing, not modal.
    TBarraProgresoAbierta abierta;
    EXPECT_FALSE(abierta.Form()->BotonDetener()->isVisible());
    EXPECT_FALSE(abierta.Form()->isModal());
    QTest::keyClick(abierta.Form(), Qt::Key_Escape);
    EXPECT_FALSE(abierta.Form()->Detenido());
    EXPECT_TRUE(abierta.Form()->isVisible()) << "the window never closes itself";
  }
  {
    // The argument true asks for a run that can be stopped, which brings both the button and
    // application modality.
    TBarraProgresoAbierta abierta(true);
    TFormBarraProgreso* form = abierta.Form();
    ASSERT_TRUE(form->BotonDetener()->isVisible());
    EXPECT_EQ(form->BotonDetener()->text(), QStringLiteral("&Detener"));
    EXPECT_EQ(form->windowModality(), Qt::ApplicationModal) << "nothing else takes input while it runs";
    EXPECT_FALSE(form->Detenido());
    AvanzarProgreso();
    QTest::mouseClick(form->BotonDetener(), Qt::LeftButton);
    // Stopping only raises a flag that the working loop can read; the window stays visible until
    // its guard ends.
    EXPECT_TRUE(form->Detenido());
    EXPECT_TRUE(form->isVisible());
  }
  {
    // The previous run ended stopped, so this also shows that the flag does not carry over to the
    // next window.
    TBarraProgresoAbierta abierta(true);
    EXPECT_FALSE(abierta.Form()->Detenido()) << "a new window starts not stopped";
    QTest::keyClick(abierta.Form(), Qt::Key_Escape);
    EXPECT_TRUE(abierta.Form()->Detenido());
  }
  EXPECT_EQ(FormBarraProgreso, nullptr);
}

}  // namespace
