// The maintenance windows offscreen: the page lists a vehicle's records and
// opens the editor, the editor saves through its controller, and the next
// maintenance report reaches a PDF.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include "app/maintenance/forms/form_ed_mantenimiento.h"
#include "app/maintenance/forms/form_histo_mantto.h"
#include "app/maintenance/forms/form_intervalos_mantto.h"
#include "app/maintenance/forms/form_mantenimiento.h"
#include "app/maintenance/forms/form_ver_prox_mantto.h"
#include "app/kit/forms/ventana_progreso.h"
#include "app/maintenance/prox_mantto_vista.h"
#include "common/buscar_texto.h"
#include "tests/app/maintenance/mantto_fixture.h"

namespace mantto::testing {
namespace {

// Fixture for the windows. Each test starts with one vehicle at 100000 km and one planned task,
// ACEITE, so a page that lists the plan opens with a single row. The figures expected further
// down, such as 115.000 in the report, follow from these values.
class FormulariosManttoTest : public ManttoTest {
 protected:
  void SetUp() override {
    ManttoTest::SetUp();
    v_ = Vehiculo("1234-ABC", 0, 100000, 0, {{"S_MARCA", "PEGASO"}, {"S_MODELO", "TRONER"}, {"S_EMPRESA", "NORTE"}});
    aceite_ = TareaCatalogo("ACEITE");
    // The interval of 15000 km is added to the vehicle's 100000, which makes the next oil change
    // due at 115000.
    Plan(v_, aceite_, {15000, 0, 6, 0});
  }
  // The pages take the path of their settings file as an argument; pointing it at the test's own
  // folder keeps runs apart.
  QString Ini() const { return QString::fromStdString(carpeta_) + "/Config.ini"; }
  int v_ = 0, aceite_ = 0;
};

// The progress on screen: the shared window under the caption of the run's
// kind, its bar moved per step and wrapped after 100; closing it frees the
// window and clears the caption's mode, a second phase starts again at 0.
TEST(VentanaProgresoTest, ShowsTheSharedWindowUnderTheRunsCaption) {
  const std::pair<TTituloProgreso, const char*> casos[] = {
      {TTituloProgreso::Actualizando, "Actualizando Bases de Datos"},
      {TTituloProgreso::Informe, "Generando Informe"},
      {TTituloProgreso::PasaExcel, "Pasando datos a Excel"},
  };
  // One object serves all three captions in turn, so each round also proves that the close before
  // it left nothing behind.
  kit::TVentanaProgreso ventana;
  for (const auto& [titulo, texto] : casos) {
    SCOPED_TRACE(texto);
    ventana.Abrir(titulo);
    // This has to stop the test on failure, because the lines after it use the shared pointer,
    // which is null whenever no window is open.
    ASSERT_NE(common::FormBarraProgreso, nullptr);
    EXPECT_TRUE(common::FormBarraProgreso->isVisible());
    EXPECT_EQ(common::FormBarraProgreso->windowTitle(), QString::fromUtf8(texto));
    EXPECT_EQ(common::FormBarraProgreso->Posicion(), 0);
    for (int i = 0; i < 3; ++i) ventana.Avanzar();
    EXPECT_EQ(common::FormBarraProgreso->Posicion(), 3);
    // With the 3 steps before, these make 102, so the counter has gone past 100 and stands at 2.
    for (int i = 0; i < 99; ++i) ventana.Avanzar();
    EXPECT_EQ(common::ContadorProgreso, 2);  // wrapped after 100
    ventana.Cerrar();
    EXPECT_EQ(common::FormBarraProgreso, nullptr);
    EXPECT_EQ(common::TituloProgresoActual(), common::TituloProgresoPorDefecto());
  }
  ventana.Avanzar();  // closed: nothing
  ventana.Cerrar();
  EXPECT_EQ(common::FormBarraProgreso, nullptr);
}

TEST_F(FormulariosManttoTest, PageListsTheRecordsAndAddsThroughTheEditor) {
  Registro(v_, QDate(2026, 1, 5), 100500, 0, {aceite_});
  // The page gets the vehicle through a function instead of a fixed code, so it can ask again for
  // the current one.
  TFormMantenimiento pagina(ctx(), Ini(), [this] { return v_; });
  pagina.show();
  EXPECT_EQ(estado().PantallaActual, 15);
  EXPECT_EQ(pagina.Grid()->rowCount(), 1);
  EXPECT_EQ(pagina.findChild<QLabel*>("PnlNumRegMantto")->text(), "1");
  EXPECT_TRUE(pagina.findChild<QLabel*>("PnlInfo")->text().startsWith(" Mantenimiento - "));
  // While this object lives, a modal window is handed to the function instead of waiting for a
  // user, and the value returned stands as the dialog's result. It must therefore exist before
  // Anadir is called.
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    auto& editor = static_cast<TFormEdMantenimiento&>(ventana);
    EXPECT_FALSE(editor.BtnAceptar()->isEnabled());
    editor.CbTaller()->setCurrentIndex(editor.CbTaller()->findData(taller_));
    // Qt sends activated only when a user picks an entry, not on setCurrentIndex, so the signal is
    // emitted by hand to make the editor react.
    emit editor.CbTaller()->activated(editor.CbTaller()->currentIndex());
    // Choosing the workshop is enough to enable the accept button; the task is added afterwards.
    EXPECT_TRUE(editor.BtnAceptar()->isEnabled());
    editor.CbTareas()->setCurrentIndex(1);
    emit editor.CbTareas()->activated(1);
    EXPECT_EQ(editor.GridTareas()->count(), 1);
    editor.BtnAceptar()->click();
    return editor.result();
  });
  pagina.Anadir();
  EXPECT_EQ(modales.Mostrados(), QStringList{"FormEdMantenimiento"});
  EXPECT_EQ(pagina.Grid()->rowCount(), 2);
  EXPECT_EQ(pagina.findChild<QLabel*>("PnlNumRegMantto")->text(), "2");
  // One task comes from the record made at the start and one from the record saved through the
  // editor.
  EXPECT_EQ(Contar("TareasManttoRealizadas"), 2);
  EXPECT_EQ(Journals(), 0);
}

// The page's navigator, tasks panel, filter, find and document buttons as
// a user meets them.
TEST_F(FormulariosManttoTest, PageNavigatesFiltersFindsAndShowsTheTasks) {
  const int frenos = TareaCatalogo("FRENOS");
  Plan(v_, frenos, {20000, 0, 0, 0});
  // The two records differ on purpose: this one has two planned tasks and no other task, the next
  // one has no planned task and one other. Each move between them must therefore change both
  // panels.
  const int r1 = Registro(v_, QDate(2026, 1, 5), 100100, 0, {aceite_, frenos});
  const int r2 = Registro(v_, QDate(2026, 3, 5), 100900, 0, {});
  Insertar("OtrasTarManttoReali", {{"COD_MANTTO", r2}, {"MATRICULA", v_}, {"S_TAREA", "LAVADO CABINA"}});
  // This invoice number is the text that the search at the end looks for.
  Cambiar("Mantenimiento", r1, {{"FACTURA", "F-100"}});
  TFormMantenimiento pagina(ctx(), Ini(), [this] { return v_; });
  pagina.show();
  // Finds a button by its object name. A missing one is reported with that name, as the lookup is
  // used many times.
  auto boton = [&pagina](const char* nombre) {
    auto* b = pagina.findChild<QToolButton*>(nombre);
    EXPECT_NE(b, nullptr) << nombre;
    return b;
  };
  ASSERT_EQ(pagina.Grid()->rowCount(), 2);
  // The page opens on the last row, the newer record of 5 March.
  EXPECT_EQ(pagina.Grid()->currentRow(), 1);
  EXPECT_EQ(pagina.GridTareas()->rowCount(), 0);
  ASSERT_EQ(pagina.GridOtrasTareas()->rowCount(), 1);
  EXPECT_EQ(pagina.GridOtrasTareas()->item(0, 0)->text(), "LAVADO CABINA");
  EXPECT_EQ(pagina.GridTareas()->horizontalHeaderItem(0)->text(), "Tareas de Mantenimiento");
  EXPECT_EQ(pagina.GridOtrasTareas()->horizontalHeaderItem(0)->text(), "Otras Tareas");

  // The navigator: on the last row only first and prior can move.
  auto* navegador = pagina.findChild<QWidget*>("DBNavigator1");
  ASSERT_NE(navegador, nullptr);
  // The buttons are used by position: 0 is first, 1 prior, 2 next and 3 last. The count is
  // asserted before they are indexed.
  const QList<QToolButton*> mover = navegador->findChildren<QToolButton*>();
  ASSERT_EQ(mover.size(), 4);
  const std::vector<bool> en_ultima = {true, true, false, false};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(mover[i]->isEnabled(), en_ultima[static_cast<std::size_t>(i)]) << i;
  EXPECT_EQ(mover[0]->toolTip(), "Primer Registro");
  mover[0]->click();
  EXPECT_EQ(pagina.Grid()->currentRow(), 0);
  // The grid's row and the page's own current record are checked separately, since the panels must
  // follow both.
  EXPECT_EQ(pagina.Pagina().Actual(), r1);
  ASSERT_EQ(pagina.GridTareas()->rowCount(), 2);
  EXPECT_EQ(pagina.GridTareas()->item(1, 0)->text(), "FRENOS");
  EXPECT_EQ(pagina.GridOtrasTareas()->rowCount(), 0);
  EXPECT_FALSE(mover[0]->isEnabled());
  EXPECT_TRUE(mover[3]->isEnabled());
  mover[3]->click();
  EXPECT_EQ(pagina.Pagina().Actual(), r2);

  // No filter, no document: both buttons disabled.
  EXPECT_FALSE(boton("AccionEliminarFiltroMantto")->isEnabled());
  EXPECT_FALSE(boton("AccionDocEscaneadoA")->isEnabled());
  EXPECT_FALSE(boton("AccionBuscarSiguienteMantto")->isEnabled());
  {
    common::TModalesSimulados modales([](common::tFormBase& ventana) {
      auto& dialogo = static_cast<TFormFiltroHistoManttoVehi&>(ventana);
      kit::TCriteriosHisto c;
      c.Desde = QDate(2026, 2, 1);
      dialogo.Reglas().Establecer(c);
      return static_cast<int>(QDialog::Accepted);
    });
    boton("AccionFiltroMantto")->click();
    EXPECT_EQ(modales.Mostrados(), QStringList{"FormFiltroManttoVehi"});
  }
  ASSERT_EQ(pagina.Grid()->rowCount(), 1);
  EXPECT_EQ(pagina.Pagina().Actual(), r2);
  EXPECT_TRUE(boton("AccionEliminarFiltroMantto")->isEnabled());
  {
    // Cancelling the dialog leaves the filter as it was.
    common::TModalesSimulados modales([](common::tFormBase&) { return static_cast<int>(QDialog::Rejected); });
    boton("AccionFiltroMantto")->click();
  }
  EXPECT_EQ(pagina.Grid()->rowCount(), 1);
  boton("AccionEliminarFiltroMantto")->click();
  EXPECT_EQ(pagina.Grid()->rowCount(), 2);
  EXPECT_FALSE(boton("AccionEliminarFiltroMantto")->isEnabled());

  // The grid's pop-up menu: the page's entries in order, each enabled as
  // its button.
  QMenu* menu = pagina.MenuRegistros();
  QStringList entradas;
  for (QAction* a : menu->actions()) {
    // Separators become "-", submenus give their text and plain entries their object name, which
    // makes the whole menu comparable as a list.
    entradas << (a->isSeparator() ? "-" : a->menu() != nullptr ? a->text() : a->objectName());
    if (!a->isSeparator() && a->menu() == nullptr) {
      // An entry and its button share one object name, so the name taken from the menu finds the
      // button to compare with.
      EXPECT_EQ(a->isEnabled(), boton(a->objectName().toLatin1().constData())->isEnabled())
          << a->objectName().toStdString();
    }
  }
  // Only the first four entries and the last two are fixed by the test; entries added between them
  // do not break it.
  EXPECT_EQ(entradas.mid(0, 4), (QStringList{"AccionAnadir", "AccionEditar", "AccionEliminar", "Imprimir"}));
  EXPECT_EQ(entradas.mid(entradas.size() - 2),
            (QStringList{"AccionBuscarMantto", "AccionBuscarSiguienteMantto"}));
  // Find, from the menu: the dialog's text, from the first record; the row
  // found is current.
  {
    common::TModalesSimulados modales([](common::tFormBase& ventana) {
      auto& dialogo = static_cast<common::TFormBuscarTexto&>(ventana);
      dialogo.EditTexto()->setText("F-100");
      return static_cast<int>(QDialog::Accepted);
    });
    QAction* buscar = menu->findChild<QAction*>("AccionBuscarMantto");
    ASSERT_NE(buscar, nullptr);
    buscar->trigger();
    EXPECT_EQ(modales.Mostrados().size(), 1);
  }
  // Only the older record carries F-100, so finding it must make it current and refresh its two
  // tasks too.
  EXPECT_EQ(pagina.Pagina().Actual(), r1);
  EXPECT_EQ(pagina.Grid()->currentRow(), 0);
  EXPECT_EQ(pagina.GridTareas()->rowCount(), 2);
  // Searching for the next match was disabled earlier and becomes available once a text has been
  // searched for.
  EXPECT_TRUE(boton("AccionBuscarSiguienteMantto")->isEnabled());
}

TEST_F(FormulariosManttoTest, NextMaintenanceReportReachesThePdf) {
  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  // The test fails rather than being skipped when the tool is not installed, since the PDF's text
  // cannot be checked without it.
  ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext is needed to read the report back";
  estado().Config.Titular = "TRANSPORTES NORTE";
  // The report takes two steps: this call fills the local table ListaProxMantto and returns 1 for
  // the single planned task, then InformeProxMantto builds the pages. The order matters, as the
  // rows must be there first.
  ASSERT_EQ(PrepararInformeProxMantto(ctx(), true, v_, false), 1);
  EXPECT_EQ(Textos("ListaProxMantto", "TAREA", "", calc::TBase::Local), std::vector<std::string>{"ACEITE"});
  const platform::report::PreparedReport informe = InformeProxMantto(ctx(), "Orden_Tarea");
  ASSERT_EQ(informe.PageCount(), 1);
  QTemporaryDir dir;
  const QString pdf = dir.filePath("prox.pdf");
  ASSERT_TRUE(informe.ExportPdf(pdf));
  QProcess p;
  // The final "-" sends the text to standard output, and UTF-8 is asked for so that the accented
  // headings compare correctly.
  p.start(pdftotext, {"-enc", "UTF-8", "-layout", pdf, "-"});
  ASSERT_TRUE(p.waitForFinished(20000));
  const QString texto = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(texto.contains("Próximo Mantenimiento")) << texto.toStdString();
  // (the PDF text folds runs of blanks)
  EXPECT_TRUE(texto.contains("1234-ABC / PEGASO, TRONER")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Código U-1")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Días Faltan")) << texto.toStdString();
  // 115.000 is the 100.000 km of the vehicle plus the interval of 15.000, and 182 is the number of
  // days from 16/03/2026 to 14/09/2026.
  for (const char* valor : {"115.000", "15.000", "14/09/2026", "16/03/2026", "182"}) {
    EXPECT_TRUE(texto.contains(valor)) << valor;
  }
  EXPECT_TRUE(texto.contains("Empresa: NORTE")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Pág. 1")) << texto.toStdString();
}

TEST_F(FormulariosManttoTest, IntervalsPageAddsThroughTheIntervalDialog) {
  const int filtros = TareaCatalogo("FILTROS");
  TFormIntervalosMantto pagina(ctx(), Ini(), [this] { return v_; });
  pagina.show();
  EXPECT_EQ(estado().PantallaActual, 72);
  EXPECT_EQ(pagina.Grid()->rowCount(), 1);
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    auto& d = static_cast<TFormEdIntervalosMantto&>(ventana);
    EXPECT_EQ(d.windowTitle(), "Añadir Intervalos de Mantenimiento");
    EXPECT_FALSE(d.BtnAceptar()->isEnabled());
    d.CbTarea()->setCurrentIndex(d.CbTarea()->findData(filtros));
    emit d.CbTarea()->activated(d.CbTarea()->currentIndex());
    d.EditKm()->setText("30000");
    // Setting the text from code does not send textEdited in Qt, so it is emitted as if the user
    // had typed. Only then does the dialog enable its accept button.
    emit d.EditKm()->textEdited("30000");
    EXPECT_TRUE(d.BtnAceptar()->isEnabled());
    d.BtnAceptar()->click();
    return d.result();
  });
  pagina.Anadir();
  EXPECT_EQ(pagina.Grid()->rowCount(), 2);
  // The new interval counts from the vehicle's current reading: 100000 + 30000 = 130000.
  EXPECT_EQ(KmProx(v_, filtros), 130000);
}

TEST_F(FormulariosManttoTest, NextMaintenanceViewPaintsDueRowsRedAndDeletes) {
  // The margin of 20000 km is larger than the 15000 still to run, so the task already counts as
  // due and its row is painted red. It is set before the view is built.
  estado().Config.KmAntelacion = 20000;
  TFormVerProxMantto vista(ctx(), v_, Ini());
  vista.show();
  ASSERT_EQ(vista.Grid()->rowCount(), 1);
  EXPECT_EQ(vista.Grid()->item(0, 2)->text(), "15.000");
  EXPECT_EQ(vista.Grid()->item(0, 0)->foreground().color(), QColor(Qt::red));
  common::TRespuestasSimuladas respuestas;
  // The answer to the confirmation is queued beforehand, so that EliminarTodos does not wait for a
  // user; with 0 the deletion goes ahead.
  respuestas.EnCola({0});
  vista.EliminarTodos();
  EXPECT_EQ(vista.Grid()->rowCount(), 0);
  // The view also remembers that rows were deleted, apart from the grid being empty.
  EXPECT_TRUE(vista.Vista().Borrados());
}

}  // namespace
}  // namespace mantto::testing
