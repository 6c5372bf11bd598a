// The controls history window and its notes window reopen with their last
// size (and the history with its machines panel width).
#include <gtest/gtest.h>

#include <QSplitter>
#include <QTableWidget>

#include "app/controls/forms/form_histo_controles_equi.h"
#include "app/equipment/disposicion_ventana_equi.h"
#include "app/equipment/filtro_equipos.h"
#include "tests/app/controls/controles_equi_fixture.h"

namespace controles::testing {
namespace {

// Checks that the machines' history window and its notes window carry their geometry from one
// instance to the next through one Config.ini. Each test seeds that file with the equipos helpers,
// builds a window on the same path, and then compares its size with the stored numbers or reads
// the file back. DivisionPanelPnlEquipos finds the splitter by the object name of its first child
// and gives null when none matches.
QSplitter* DivisionPanelPnlEquipos(QWidget& v) {
  for (QSplitter* s : v.findChildren<QSplitter*>())
    if (s->count() > 0 && s->widget(0)->objectName() == "PnlEquipos") return s;
  return nullptr;
}

class DisposicionHistoControlesEquiVentanaTest : public ControlesEquiTest {
 protected:
  // Initialised after the base fixture's constructor and before SetUp, so carpeta_ must already
  // hold its folder by then.
  QString ini_ = QString::fromStdString(carpeta_ + "/Config.ini");
};

TEST_F(DisposicionHistoControlesEquiVentanaTest, HistoricoYNotasSeReabrenConSuTamano) {
  // The file keeps height and width under separate keys while QSize takes the width first:
  // FormAlto 620 and FormAncho 1040 are expected as QSize(1040, 620).
  equipos::GuardarEnterosVentanaEqui(ini_, "HistoControlesEqui", {{"FormAlto", 620}, {"FormAncho", 1040}, {"Ancho", 400}});
  {
    // The inner scope destroys this window before the file is read and before the second one
    // opens.
    TFormHistoControlesEqui historico(ctx(), ini_);
    historico.Refrescar();
    EXPECT_EQ(historico.size(), QSize(1040, 620));
    EXPECT_EQ(DivisionPanelPnlEquipos(historico)->sizes().value(0), 400);
    historico.show();
    // Differs from the seeded 1040 by 620 on both axes, so the old values left in the file cannot
    // satisfy the reads that follow.
    historico.resize(1100, 660);
  }
  EXPECT_EQ(equipos::LeerTamanoVentanaEqui(ini_, "HistoControlesEqui").FormAncho, 1100);
  EXPECT_EQ(equipos::LeerTamanoVentanaEqui(ini_, "HistoControlesEqui").FormAlto, 660);
  {
    TFormHistoControlesEqui otra(ctx(), ini_);
    otra.Refrescar();
    EXPECT_EQ(otra.size(), QSize(1100, 660));
  }

  // The notes window: never below its designed 790 by 490.
  struct Caso {
    // Same order as the arguments of GuardarTamanoVentanaEqui, height first; esperado is width
    // first.
    int alto, ancho;
    QSize esperado;
  };
  // 900 by 520 clears the minimum and is kept; 400 by 300 falls short on both axes and opens at
  // 790 by 490.
  for (const Caso& c : {Caso{520, 900, QSize(900, 520)}, Caso{300, 400, QSize(790, 490)}}) {
    equipos::GuardarTamanoVentanaEqui(ini_, "HistoNotasControlesEqui", c.alto, c.ancho);
    TFormHistoNotasControlesEqui notas(ctx(), ini_, 0);
    notas.Refrescar();
    EXPECT_EQ(notas.size(), c.esperado);
  }
  {
    // The loop left 300 and 400 in the file, so the 560 and 880 read afterwards can only come from
    // this resize.
    TFormHistoNotasControlesEqui notas(ctx(), ini_, 0);
    notas.Refrescar();
    notas.show();
    notas.resize(880, 560);
  }
  const equipos::TTamanoVentanaEqui t = equipos::LeerTamanoVentanaEqui(ini_, "HistoNotasControlesEqui");
  EXPECT_EQ(t.FormAlto, 560);
  EXPECT_EQ(t.FormAncho, 880);
}

}  // namespace
}  // namespace controles::testing

namespace controles::testing {
namespace {

TEST_F(DisposicionHistoControlesEquiVentanaTest, LaRejillaDeEquiposDiceElFiltroDelHistorico) {
  equipos::TFiltroEquipos f;
  f.Estado = 1;
  f.SEstado = "Averiados";
  // Saved before the window is built, so that its refresh finds the filter in the file.
  equipos::GuardarFiltroHistoEquipos(ini_, f);
  TFormHistoControlesEqui historico(ctx(), ini_);
  historico.Refrescar();
  EXPECT_EQ(historico.GridHistoEqui()->toolTip(), "Filtro aplicado:" + QString(QChar(13)) + "Estado: Averiados");
}

}  // namespace
}  // namespace controles::testing

namespace controles::testing {
namespace {

// PnlObservaciones takes the machines panel's width at show and when the
// splitter moves, and half of the bottom panel when the window is resized;
// the machines panel stays within 375 and 760.
TEST_F(DisposicionHistoControlesEquiVentanaTest, LasObservacionesSiguenAlPanelDeEquipos) {
  equipos::GuardarEnterosVentanaEqui(ini_, "HistoControlesEqui", {{"FormAlto", 620}, {"FormAncho", 1200}, {"Ancho", 420}});
  TFormHistoControlesEqui historico(ctx(), ini_);
  historico.show();
  QWidget* observaciones = historico.findChild<QWidget*>("PnlObservaciones");
  ASSERT_NE(observaciones, nullptr);
  QSplitter* division = DivisionPanelPnlEquipos(historico);
  EXPECT_EQ(division->sizes().value(0), 420);
  EXPECT_EQ(observaciones->width(), 420);
  // The handle is not part of sizes(), so the sum of both panes is kept and setSizes has nothing
  // to redistribute: 500 stays 500.
  const int total = division->sizes().value(0) + division->sizes().value(1);
  division->setSizes({500, total - 500});
  // setSizes does not emit splitterMoved, which Qt keeps for a dragged handle, so the signal is
  // raised by hand; 1 is the handle between the first and second panes.
  Q_EMIT division->splitterMoved(500, 1);
  EXPECT_EQ(observaciones->width(), 500);
  // The new width is already in the file while the window is still open.
  EXPECT_EQ(equipos::LeerEnteroVentanaEqui(ini_, "HistoControlesEqui", "Ancho"), 500);
  historico.resize(1101, 640);
  QWidget* anotaciones = historico.findChild<QWidget*>("PnlAnotaciones");
  // An odd panel width has a half to round: 1101 would give 550.5 and qRound takes it to 551.
  EXPECT_EQ(observaciones->width(), qRound(anotaciones->width() / 2.0));
  // A stored width beyond the limits opens within them.
  equipos::GuardarEnterosVentanaEqui(ini_, "HistoControlesEqui", {{"Ancho", 900}});
  TFormHistoControlesEqui otra(ctx(), ini_);
  otra.show();
  // The stored 900 comes down to 760, and PnlObservaciones follows the limited width rather than
  // the stored one.
  EXPECT_EQ(DivisionPanelPnlEquipos(otra)->sizes().value(0), 760);
  EXPECT_EQ(otra.findChild<QWidget*>("PnlObservaciones")->width(), 760);
}

}  // namespace
}  // namespace controles::testing
