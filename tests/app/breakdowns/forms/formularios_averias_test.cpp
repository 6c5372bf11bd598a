// The breakdown windows offscreen: the page lists the vehicle's open
// breakdowns and adds one through the editor window (a group and its
// workshop), and the move dialog takes a closed breakdown to history.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPoint>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "app/breakdowns/forms/form_averias.h"
#include "app/breakdowns/forms/form_dialogos_historico_averias.h"
#include "app/breakdowns/forms/form_ed_averias.h"
#include "common/form_base.h"

#include "tests/app/breakdowns/averias_fixture.h"

namespace averias::testing {
namespace {

// Adds only the settings path to the shared breakdown fixture. Each test drives the real windows,
// with simulated answers for message boxes and simulated modals for the windows they open.
class FormulariosAveriasTest : public AveriasTest {
 protected:
  QString Ini() const { return QString::fromStdString(carpeta_) + "/Config.ini"; }
};

TEST_F(FormulariosAveriasTest, PageListsTheOpenBreakdownsAndAddsThroughTheEditor) {
  common::TRespuestasSimuladas respuestas;
  Ejemplo();
  // The page takes its vehicle from a callback, not a fixed value; here it is the vehicle that
  // Ejemplo fills.
  TFormAverias pagina(ctx(), Ini(), [this] { return v_; });
  pagina.show();
  EXPECT_EQ(estado().PantallaActual, kPaginaAverias);
  ASSERT_EQ(pagina.Grid()->rowCount(), 1);
  EXPECT_EQ(pagina.Grid()->item(0, 0)->text(), "T");
  EXPECT_EQ(pagina.findChild<QLabel*>("PnlNumReg")->text(), "1");
  EXPECT_TRUE(pagina.findChild<QLabel*>("PnlInfo")->text().startsWith(" Averías - "));
  EXPECT_EQ(pagina.GridGrupoAver()->count(), 1);
  // Runs while Anadir has the editor open and plays the user. What it returns is the dialog result
  // that the page goes on with, so it must be the editor's own result.
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    auto& editor = static_cast<TFormEdAverias&>(ventana);
    EXPECT_TRUE(editor.windowTitle().startsWith("Añadir Avería")) << editor.windowTitle().toStdString();
    editor.CbTaller()->setCurrentIndex(editor.CbTaller()->findData(taller_));
    // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the test
    // emits it to run the editor's handling of that choice.
    emit editor.CbTaller()->activated(editor.CbTaller()->currentIndex());
    // Looked up by the group's code, so the test does not depend on the order of the combo's
    // entries.
    const int frenos = editor.CbGrupoAveria()->findData(frenos_);
    editor.CbGrupoAveria()->setCurrentIndex(frenos);
    emit editor.CbGrupoAveria()->activated(frenos);
    EXPECT_EQ(editor.GridGrupoAver()->count(), 1);
    EXPECT_NE(editor.Lineas(0), nullptr);
    EXPECT_TRUE(editor.BtnAceptar()->isEnabled());
    editor.BtnAceptar()->click();
    return editor.result();
  });
  pagina.Anadir();
  EXPECT_EQ(modales.Mostrados(), QStringList{"FormEdAverias"});
  // One breakdown from Ejemplo plus the one just added: the grid and the table must both say 2, so
  // the page has read its list again after the editor.
  EXPECT_EQ(pagina.Grid()->rowCount(), 2);
  EXPECT_EQ(Contar("Averias"), 2);
  EXPECT_EQ(Contar("GrupoAveriaRealizada", "Where Grupo_Averia = " + std::to_string(frenos_)), 1);
  EXPECT_EQ(Journals(), 0);
}

// The toolbar leads with the breakdowns' count and their navigator; the
// one-letter state column is as narrow as its bold title and letters.
TEST_F(FormulariosAveriasTest, CountNavigatorAndTheNarrowStateColumn) {
  common::TRespuestasSimuladas respuestas;
  Ejemplo();
  TFormAverias pagina(ctx(), Ini(), [this] { return v_; });
  pagina.show();
  const QLabel* cuenta = pagina.findChild<QLabel*>("PnlNumReg");
  const QWidget* navegador = pagina.findChild<QWidget*>("DbnAverias");
  const QWidget* anadir = pagina.findChild<QWidget*>("AccionAnadir");
  // Fatal, because the three pointers are dereferenced below.
  ASSERT_TRUE(cuenta && navegador && anadir);
  // x() alone is relative to each widget's own parent. Mapping to the page gives positions that
  // can be compared whatever the nesting.
  const auto x = [&](const QWidget* w) { return w->mapTo(&pagina, QPoint(0, 0)).x(); };
  EXPECT_LT(x(cuenta), x(navegador));
  EXPECT_LT(x(navegador), x(anadir));
  EXPECT_EQ(navegador->findChildren<QAbstractButton*>().size(), 4);
  QTableWidget& grid = *pagina.Grid();
  // A copy of the header font made bold, to measure the title as it is drawn while the header
  // itself stays as it is.
  QFont negrita = grid.horizontalHeader()->font();
  negrita.setBold(true);
  const int ancho = grid.columnWidth(0);
  EXPECT_GE(ancho, QFontMetrics(negrita).horizontalAdvance("E"));
  EXPECT_GE(ancho, grid.fontMetrics().horizontalAdvance("T"));
  // The upper bound, in pixels, is what makes the column narrow; the two checks before it only
  // keep the text from being cut.
  EXPECT_LE(ancho, 40);
  EXPECT_GT(grid.columnWidth(1), ancho);
  // Each tool button tells its action; the history's says it shows it.
  const std::pair<const char*, const char*> pistas[] = {{"AccionAnadir", "Añadir Registro"},
                                                        {"AccionHistoAverias", "Ver histórico de averías"},
                                                        {"AccionPasaDatosHistoAver", "Pasar Datos al Histórico"},
                                                        {"AccionDocEscaneadoR", "Ver documento escaneado 2"}};
  for (const auto& [boton, pista] : pistas) {
    const QWidget* b = pagina.findChild<QToolButton*>(boton);
    ASSERT_NE(b, nullptr) << boton;
    EXPECT_EQ(b->toolTip(), QString::fromUtf8(pista)) << boton;
  }
}

// A double click on a group removes that group (the list keeps each row's
// code), after the question.
TEST_F(FormulariosAveriasTest, ADoubleClickedGroupIsTheOneRemoved) {
  common::TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });  // Sí
  Ejemplo();
  TFormEdAverias editor(ctx(), 1, v_);
  editor.show();
  // The order counts: MOTOR goes to row 0 and FRENOS to row 1, which the checks below rely on.
  for (int grupo : {motor_, frenos_}) {
    const int i = editor.CbGrupoAveria()->findData(grupo);
    editor.CbGrupoAveria()->setCurrentIndex(i);
    emit editor.CbGrupoAveria()->activated(i);
  }
  ASSERT_EQ(editor.GridGrupoAver()->count(), 2);
  QListWidgetItem* frenos = editor.GridGrupoAver()->item(1);
  ASSERT_EQ(frenos->text(), "FRENOS");
  // The row removed is the second one. Code that took the first row instead of the activated one
  // would leave FRENOS and fail below.
  editor.GridGrupoAver()->setCurrentItem(frenos);
  emit editor.GridGrupoAver()->itemActivated(frenos);
  ASSERT_EQ(editor.GridGrupoAver()->count(), 1);
  EXPECT_EQ(editor.GridGrupoAver()->item(0)->text(), "MOTOR");
  // The list widget and the editor's own data are checked apart, since removing a row from one
  // does not by itself change the other.
  ASSERT_EQ(editor.Editor().Grupos().size(), 1u);
  EXPECT_EQ(editor.Editor().Grupos()[0].Grupo, motor_);
  editor.BtnCancelar()->click();
}

TEST_F(FormulariosAveriasTest, MoveDialogTakesTheClosedBreakdownToHistory) {
  const int b = Ejemplo();
  {
    // In a block of its own, so that these answers are gone before the test installs the ones that
    // say yes.
    common::TRespuestasSimuladas respuestas;
    ASSERT_TRUE(Cerrar(b, QDate(2026, 3, 4)));
  }
  TFormAverias pagina(ctx(), Ini(), [this] { return v_; });
  pagina.show();
  common::TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });  // Sí
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    auto& d = static_cast<TFormPasaHistoAverVehi&>(ventana);
    // Accepting needs a chosen option first; the click on option 0 enables the button.
    EXPECT_FALSE(d.BtnAceptar->isEnabled());
    d.Opciones->button(0)->click();
    EXPECT_TRUE(d.BtnAceptar->isEnabled());
    d.BtnAceptar->click();
    return QDialog::Rejected;  // closed with Cancelar afterwards
  });
  pagina.PasaDatosHisto();
  EXPECT_EQ(modales.Mostrados(), QStringList{"FormPasaHistoAverVehi"});
  EXPECT_EQ(Contar("Averias"), 0);
  // The archived row keeps the breakdown's code, so it is found by the same b.
  EXPECT_EQ(Contar("HistoAverias", "Where Cod_Averia = " + std::to_string(b)), 1);
  // The dialog came back as Rejected, yet the page has to read its list again, because the move
  // was already made while the dialog was open.
  EXPECT_EQ(pagina.Grid()->rowCount(), 0);
}

}  // namespace
}  // namespace averias::testing
