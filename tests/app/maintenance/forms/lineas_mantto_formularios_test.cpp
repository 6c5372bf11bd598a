// The maintenance windows added around the record editor, run offscreen:
// the line lists of the editor's pages with their dialogs, the pending
// maintenance window and its reports, the next maintenance criteria dialog
// and the spreadsheet export dialog.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include "app/calc/prox_mantto_vehiculo.h"
#include "app/maintenance/forms/form_ed_mantenimiento.h"
#include "app/maintenance/forms/form_exportar_mantto.h"
#include "app/maintenance/forms/form_lineas_mantto.h"
#include "app/maintenance/forms/form_lineas_mantto_tareas.h"
#include "app/kit/forms/form_lineas_dialogos.h"
#include "app/kit/forms/navegador_lineas.h"
#include "app/maintenance/forms/form_mantenimiento.h"
#include "app/maintenance/forms/form_pendiente.h"
#include "app/maintenance/forms/form_prox_mantto_filtro.h"
#include "app/purchasing/forms/form_ed_material_rep.h"
#include "app/purchasing/forms/registro_compras.h"
#include "app/shell/registro_modulos.h"
#include "app/warehouse/forms/registro_almacen.h"
#include "tests/app/maintenance/mantto_fixture.h"

namespace mantto::testing {
namespace {

// The text of a prepared report, read back from its PDF.
QString TextoPdf(const platform::report::PreparedReport& informe) {
  // A missing tool only records a failure here. EXPECT is used because ASSERT cannot leave a
  // function that returns a value, so the code goes on and the caller gets whatever text could be
  // read.
  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  EXPECT_FALSE(pdftotext.isEmpty()) << "pdftotext is needed to read the report back";
  QTemporaryDir dir;
  const QString pdf = dir.filePath("informe.pdf");
  EXPECT_TRUE(informe.ExportPdf(pdf));
  QProcess p;
  // The final "-" sends the text to standard output, read below, and "-layout" keeps the columns
  // apart with spaces. A label and its value may therefore be separated by several blanks, which
  // the callers allow for with \s+.
  p.start(pdftotext, {"-enc", "UTF-8", "-layout", pdf, "-"});
  EXPECT_TRUE(p.waitForFinished(20000));
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Gives the tests one vehicle with one planned task and one operator with an hourly rate. Its rows
// are created afresh for each test, because gtest builds a new fixture object and runs SetUp every
// time.
class VentanasLineasTest : public ManttoTest {
 protected:
  void SetUp() override {
    ManttoTest::SetUp();
    // The material-line editor (and its article picker) come through the
    // registry.
    purchasing::RegistrarCompras(app::shell::Registro());
    warehouse::RegistrarAlmacen(app::shell::Registro());
    v_ = Vehiculo("1234-ABC", 0, 100000, 0, {{"S_MARCA", "PEGASO"}, {"S_MODELO", "TRONER"}, {"S_EMPRESA", "NORTE"}});
    aceite_ = TareaCatalogo("ACEITE");
    // The four figures are kilometres, hours, months and days, so the oil task comes round every
    // 15000 km and by nothing else.
    Plan(v_, aceite_, {15000, 0, 0, 0});
    // The rate of 20.0 is what the labour dialog multiplies by the hours typed: 3 hours must show
    // as 60,00.
    operario_ = Insertar("Conductores", {{"CONDUCTOR", "LUIS"}, {"PRECIO_HORA", 20.0}, {"ESTADO_PERSONA", "0"}});
  }
  QString Ini() const { return QString::fromStdString(carpeta_) + "/Config.ini"; }
  int v_ = 0, aceite_ = 0, operario_ = 0;
};

// Adds one labour line and one material line to a new record through their real dialogs, then
// accepts the record and checks that its stored total is the sum of both.
TEST_F(VentanasLineasTest, EditorPagesAddLabourAndPartsThroughTheirDialogs) {
  TFormEdMantenimiento editor(ctx(), 1, v_);
  editor.show();
  TFormLineasMantto* horas = editor.Lineas(0);
  TFormLineasMantto* piezas = editor.Lineas(1);
  ASSERT_NE(horas, nullptr);
  ASSERT_NE(piezas, nullptr);
  ASSERT_NE(editor.Lineas(2), nullptr);
  EXPECT_EQ(horas->objectName(), "TFormHorasRepMantto");
  EXPECT_EQ(editor.Lineas(2)->Grid()->columnCount(), 20);

  // This handler takes the place of the user for each modal window. It receives the window, fills
  // it in and returns its result, so Anadir() below comes back with the dialog already finished
  // and the grid can be checked at once.
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    if (auto* d = dynamic_cast<kit::TFormEdHorasRep*>(&ventana)) {
      EXPECT_EQ(d->windowTitle(), "Añadir Horas Reparación");
      d->CbOperario()->setCurrentIndex(d->CbOperario()->findData(operario_));
      // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is
      // sent by hand. The same goes for textEdited and editingFinished after setText below;
      // without them the dialog's handlers would not run.
      emit d->CbOperario()->activated(d->CbOperario()->currentIndex());
      d->EditHoras()->setText("3");
      emit d->EditHoras()->textEdited("3");
      emit d->EditHoras()->editingFinished();
      EXPECT_EQ(d->EditImporteTotal()->text(), "60,00");
      d->BtnAceptar()->click();
      return d->result();
    }
    // The cast to a reference throws std::bad_cast if a window of another type turns up, so an
    // unexpected dialog cannot pass unnoticed.
    auto& m = dynamic_cast<purchasing::TFormEdMaterialRep&>(ventana);
    // While the material dialog is open the current screen number is its own; the check after
    // piezas->Anadir() sees it back at 15.
    EXPECT_EQ(estado().PantallaActual, kPaginaMaterialMantto);
    m.DescontarAlmacen(false);
    m.Editor().Datos().nombre = "TORNILLO";
    // The line is filled in through the dialog's data and not its widgets: 4 units at 12.5 make
    // the 50,00 expected in column 13 of the grid.
    m.Editor().Datos().cantidad = warehouse::Unidades(4);
    m.Editor().Datos().precio = warehouse::Moneda(12.5);
    m.Aceptar();
    return m.result();
  });
  horas->Anadir();
  ASSERT_EQ(horas->Grid()->rowCount(), 1);
  EXPECT_EQ(horas->Grid()->item(0, 1)->text(), "LUIS");
  EXPECT_EQ(horas->Etiqueta("LblTotal")->text(), "60,00");
  EXPECT_EQ(horas->Etiqueta("LblTotalHoras")->text(), "3,00");

  piezas->Anadir();
  EXPECT_EQ(estado().PantallaActual, 15);  // restored after the dialog
  ASSERT_EQ(piezas->Grid()->rowCount(), 1);
  EXPECT_EQ(piezas->Grid()->item(0, 2)->text(), "TORNILLO");
  EXPECT_EQ(piezas->Grid()->item(0, 13)->text(), "50,00");
  EXPECT_EQ(piezas->findChild<QLabel*>("PnlNumReg")->text(), "1");
  // The order matters as well as the names: labour first, then material, and no further window
  // such as a message in between.
  EXPECT_EQ(modales.Mostrados(), (QStringList{"TFormEdHorasRepMantto", "TFormEdMaterialMantto"}));

  editor.Editor().ElegirTaller(taller_);
  ASSERT_TRUE(editor.Editor().Aceptar());
  // 60 of labour and 50 of material make 110. The figure is read back from the Mantenimiento row,
  // so it proves what was stored and not only what the window shows.
  EXPECT_NEAR(Num("Mantenimiento", editor.Editor().Registro(), "TOTAL_MANTTO"), 110, 1e-9);
  EXPECT_EQ(Journals(), 0);
}

// The external-work page opens the record's own dialog; cancelled, no line.
TEST_F(VentanasLineasTest, ExternalWorkOpensTheRecordsOwnDialog) {
  TFormEdMantenimiento editor(ctx(), 1, v_);
  editor.show();
  common::TModalesSimulados modales([](common::tFormBase& ventana) {
    ventana.close();
    return int(QDialog::Rejected);
  });
  // The simulated user closes the dialog and it reports Rejected, so the page must end with the
  // same empty grid it started with.
  editor.Lineas(2)->Anadir();
  EXPECT_EQ(modales.Mostrados(), QStringList{"TFormEdTrabExtMantto"});
  EXPECT_EQ(editor.Lineas(2)->Grid()->rowCount(), 0);
}

// Follows a task catalogue in its two uses: as a window of its own, where a rename must also reach
// records already made, and as a picker opened from the record editor.
TEST_F(VentanasLineasTest, TaskCataloguesAddRenameAndPickForTheRecord) {
  const int otra = Insertar("OtrasTareasMantto", {{"TAREA", "LAVADO"}});
  // The record has the oil task done, so it holds its own copy of the task name. That copy is what
  // the rename is checked against further down.
  const int r = Registro(v_, QDate(2026, 3, 1), 100100, 0, {aceite_});
  {
    // The inner block ends this list and its modal handler before the picker part installs another
    // handler for the same kind of window.
    TFormTareasMantto tareas(ctx(), CatalogoTareasMantto());
    tareas.show();
    ASSERT_EQ(tareas.Grid()->rowCount(), 1);
    common::TModalesSimulados modales([](common::tFormBase& w) {
      auto& d = dynamic_cast<TFormEdTareasMantto&>(w);
      EXPECT_FALSE(d.BtnAceptar()->isEnabled());  // the name as it was
      d.EditTarea()->setText("aceite motor");
      // The edit signal makes the dialog put the text in capitals and compare it with the name it
      // opened with, so "aceite motor" becomes "ACEITE MOTOR" and Aceptar is enabled.
      emit d.EditTarea()->textEdited("aceite motor");
      EXPECT_EQ(d.EditTarea()->text(), "ACEITE MOTOR");
      EXPECT_TRUE(d.BtnAceptar()->isEnabled());
      d.BtnAceptar()->click();
      return d.result();
    });
    tareas.Editar();
    EXPECT_EQ(tareas.Grid()->item(0, 0)->text(), "ACEITE MOTOR");
    // Its navigator: one task, nowhere to go.
    auto* navegador = tareas.findChild<TNavegadorLineas*>();
    ASSERT_NE(navegador, nullptr);
    EXPECT_FALSE(navegador->Boton(TMovimientoLinea::Ultimo)->isEnabled());
    // The name is stored in S_TAREA of the done tasks as well as in the catalogue; a rename that
    // changed only the catalogue would leave "ACEITE" here.
    EXPECT_EQ(Textos("TareasManttoRealizadas", "S_TAREA", Donde("Cod_Mantto", r)), std::vector<std::string>{"ACEITE MOTOR"});
  }
  // The editor's picker offers adding only; the task chosen is done.
  TFormEdMantenimiento editor(ctx(), 2, v_, r);
  editor.show();
  common::TModalesSimulados modales([&](common::tFormBase& w) {
    auto& lista = dynamic_cast<TFormTareasMantto&>(w);
    EXPECT_EQ(lista.objectName(), "TFormOtrasTareasMantto");
    EXPECT_FALSE(lista.findChild<QPushButton*>("Editar")->isEnabled());
    EXPECT_FALSE(lista.findChild<QPushButton*>("Eliminar Tarea Seleccionada")->isEnabled());
    // The picker hands back its current row, so a row is made current before accept(). Row 0 is
    // the LAVADO task inserted above.
    lista.Grid()->setCurrentCell(0, 0);
    lista.accept();
    return lista.result();
  });
  editor.ElegirOtraTarea();
  // ASSERT stops the test on an empty list, because the next line reads element 0.
  ASSERT_EQ(editor.Editor().OtrasTareas().size(), 1u);
  EXPECT_EQ(editor.Editor().OtrasTareas()[0].Tarea, otra);
}

// The task name dialog's Cancelar: at once without a typed change; with
// one it asks first, stays open on No and closes on Sí (Esc asks its own).
TEST_F(VentanasLineasTest, TaskNameDialogsCancelAsksOnlyAfterATypedChange) {
  // One case: the dialog's mode, the text typed, the answer waiting for a question, whether a
  // question is expected and whether the dialog should still be visible afterwards.
  struct TCaso {
    int modo;
    const char* escrito;  // null: nothing typed
    int respuesta;        // 0 Sí, 1 No
    bool pregunta, abierto;
  };
  // The last case types "aceite", which in capitals is the name the dialog opened with. That
  // counts as no change, so Cancelar closes without asking, while "engrase" and "lavado" differ
  // from ACEITE and do ask.
  for (const TCaso& c : {TCaso{2, nullptr, 0, false, false}, TCaso{1, nullptr, 0, false, false},
                         TCaso{2, "engrase", 1, true, true}, TCaso{2, "engrase", 0, true, false},
                         TCaso{1, "lavado", 1, true, true}, TCaso{2, "aceite", 0, false, false}}) {
    SCOPED_TRACE(::testing::Message() << c.modo << " " << (c.escrito ? c.escrito : "-"));
    TFormEdTareasMantto d(c.modo, "ACEITE");
    d.show();
    if (c.escrito != nullptr) {
      d.EditTarea()->setText(c.escrito);
      emit d.EditTarea()->textEdited(c.escrito);
    }
    common::TRespuestasSimuladas respuestas;
    // An answer is queued in every case, also where no question is expected; whether one was shown
    // is decided by the count checked below.
    respuestas.EnCola({c.respuesta});
    d.findChild<QPushButton*>("BtnCancelar")->click();
    EXPECT_EQ(d.isVisible(), c.abierto);
    ASSERT_EQ(respuestas.Mostrados().size(), c.pregunta ? 1u : 0u);
    if (c.pregunta) {
      EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Atención");
      EXPECT_EQ(respuestas.Mostrados()[0].texto, "¿Desea cancelar las modificaciones realizadas?");
    }
    if (!c.abierto) {
      EXPECT_EQ(d.result(), QDialog::Rejected);
    }
  }
}

// Two records with different numbers of labour lines let the row count alone tell which record the
// detail grid is showing.
TEST_F(VentanasLineasTest, PageDetailGridsFollowTheCurrentRecord) {
  const int r1 = Registro(v_, QDate(2026, 3, 1), 100100, 0, {});
  const int r2 = Registro(v_, QDate(2026, 3, 5), 100200, 0, {});
  // The older record r1 gets one line of 1 hour and the newer r2 gets two, of 2 and 4 hours.
  for (const auto& [r, horas] : {std::pair{r1, 1.0}, std::pair{r2, 2.0}, std::pair{r2, 4.0}}) {
    Insertar("HorasRepMantto", {{"MATRICULA", v_}, {"COD_MANTTO", r}, {"S_OPERARIO", "LUIS"}, {"HORAS_TRABAJO", horas}});
  }
  TFormMantenimiento pagina(ctx(), Ini(), [this] { return v_; });
  pagina.show();
  auto* horas = pagina.findChild<TFormLineasMantto*>("TFormHorasRepMantto");
  ASSERT_NE(horas, nullptr);
  EXPECT_EQ(horas->Grid()->rowCount(), 2);  // the newest record is current
  EXPECT_EQ(horas->findChild<QToolButton*>("AccionAnadir"), nullptr);  // read-only on the page
  // Row 0 holds the older record, since the grid opens on the newest. Moving there must reload the
  // detail grid from two lines to the single one of "1,00" hours.
  pagina.Grid()->setCurrentCell(0, 0);
  ASSERT_EQ(horas->Grid()->rowCount(), 1);
  EXPECT_EQ(horas->Grid()->item(0, 2)->text(), "1,00");
}

// Lines entered in the editor are in their table before the record is accepted, so leaving the
// window has to take them out again, but only once the user confirms.
TEST_F(VentanasLineasTest, ClosingTheEditorWindowUndoesItsLinesAfterTheQuestion) {
  const int r = Registro(v_, QDate(2026, 3, 1), 100100, 0, {});
  TFormEdMantenimiento editor(ctx(), 2, v_, r);
  editor.show();
  // This adds a labour line through the open editor. The row is already in HorasRepMantto after
  // the refused cancel, which the count of 1 below shows.
  ManoObra(editor.Editor(), 2, 10, 0, 0);
  {
    common::TRespuestasSimuladas respuestas;
    respuestas.EnCola({1});  // No: the editor stays
    editor.reject();
    EXPECT_TRUE(editor.isVisible());
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, "¿Desea cancelar las modificaciones realizadas?");
  }
  EXPECT_EQ(Contar("HorasRepMantto"), 1);
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({0});
  // close() must go through the same question as reject(). With 0 (Sí) the window goes and the
  // line is undone, leaving the table empty.
  editor.close();
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(Contar("HorasRepMantto"), 0);
  EXPECT_EQ(Journals(), 0);
}

// Opens a record in mode 3 and checks that its external-work list shows rows and totals while
// adding, editing and deleting are all turned off.
TEST_F(VentanasLineasTest, DeleteModeListsAreReadOnlyButShowTheirTotals) {
  const int r = Registro(v_, QDate(2026, 3, 1), 100100, 0, {});
  Insertar("RepExternaMantto", {{"MATRICULA", v_}, {"COD_MANTTO", r}, {"S_TALLER", "TALLER SUR"}, {"FECHA_INI", Dia(2026, 3, 1)},
                                {"IMPORTE_MAT", 40.0}, {"TOTAL_MAT", 40.0}, {"TOTAL", 40.0}});
  TFormEdMantenimiento editor(ctx(), 3, v_, r);
  editor.show();
  TFormLineasMantto* externos = editor.Lineas(2);
  EXPECT_EQ(externos->Grid()->rowCount(), 0);  // filled when its page first shows
  // The tabs are numbered one above the line lists: Lineas(2) sits on tab 3, as Lineas(0) sits on
  // tab 1. Changing to the tab is what fills the grid.
  editor.findChild<QTabWidget*>("PcMantto")->setCurrentIndex(3);
  ASSERT_EQ(externos->Grid()->rowCount(), 1);
  EXPECT_EQ(externos->Etiqueta("LblTotalMat")->text(), "40,00");
  for (const char* accion : {"AccionAnadir", "AccionEditar", "AccionEliminar"}) {
    EXPECT_FALSE(externos->findChild<QToolButton*>(accion)->isEnabled()) << accion;
  }
  common::TModalesSimulados modales([](common::tFormBase&) { return 0; });
  // Calling Anadir() directly goes round the disabled button, so this checks that the method
  // itself refuses: the handler must not see any window.
  externos->Anadir();
  EXPECT_TRUE(modales.Mostrados().isEmpty());
}

// Viewing a record (delete mode): the navigator walks the lines, the notes
// panel follows, each button enabled only while it can move.
TEST_F(VentanasLineasTest, DeleteModeNavigatorWalksTheLinesAndTheirNotes) {
  const int r = Registro(v_, QDate(2026, 3, 1), 100100, 0, {});
  // The dates run in the same order as the note numbers, so the line in row 0 carries "NOTA 1" and
  // the one in row 2 carries "NOTA 3".
  for (int d = 1; d <= 3; ++d) {
    Insertar("HorasRepMantto", {{"MATRICULA", v_}, {"COD_MANTTO", r}, {"FECHA", Dia(2026, 3, d)},
                                {"S_OPERARIO", "PEPE"}, {"HORAS_TRABAJO", 1.0 * d},
                                {"NOTAS", "NOTA " + std::to_string(d)}});
  }
  TFormEdMantenimiento editor(ctx(), 3, v_, r);
  editor.show();
  editor.findChild<QTabWidget*>("PcMantto")->setCurrentIndex(1);
  TFormLineasMantto* horas = editor.Lineas(0);
  ASSERT_EQ(horas->Grid()->rowCount(), 3);
  ASSERT_NE(horas->Navegador(), nullptr);
  auto* notas = horas->findChild<QPlainTextEdit*>("PnlNotas");
  using M = TMovimientoLinea;
  TNavegadorLineas& nav = *horas->Navegador();
  // Writes the state of the four buttons as one digit each, in the order first, previous, next,
  // last. On the first row of several this gives "0011": only forward moves are possible.
  const auto habilitados = [&] {
    std::string t;
    for (M m : {M::Primero, M::Anterior, M::Siguiente, M::Ultimo}) t += nav.Boton(m)->isEnabled() ? '1' : '0';
    return t;
  };
  EXPECT_EQ(nav.Boton(M::Ultimo)->toolTip(), "Ultimo Registro");
  EXPECT_EQ(horas->Grid()->currentRow(), 0);
  EXPECT_EQ(habilitados(), "0011");
  // Each step names the button clicked, the row expected after it and the button states there. The
  // second Siguiente is clicked on the last row, where the button is disabled; Qt ignores the
  // click, so row 2 and "1100" stay as they were.
  const struct {
    M movimiento;
    int fila;
    const char* botones;
  } pasos[] = {{M::Siguiente, 1, "1111"}, {M::Ultimo, 2, "1100"}, {M::Siguiente, 2, "1100"},
               {M::Anterior, 1, "1111"}, {M::Primero, 0, "0011"}};
  for (const auto& p : pasos) {
    nav.Boton(p.movimiento)->click();
    EXPECT_EQ(horas->Grid()->currentRow(), p.fila);
    EXPECT_EQ(notas->toPlainText().toStdString(), "NOTA " + std::to_string(p.fila + 1));
    EXPECT_EQ(habilitados(), p.botones);
  }
  // Still a viewer: the line actions stay off.
  EXPECT_FALSE(horas->findChild<QToolButton*>("AccionEditar")->isEnabled());
}

// Adds the state the pending window needs: two vehicles of different companies with notices worked
// out, and a place to catch the reports that the window would otherwise show.
class VentanaPendienteTest : public VentanasLineasTest {
 protected:
  void SetUp() override {
    VentanasLineasTest::SetUp();
    // A task is announced when 1000 km or less are left. The second vehicle has 0 km and a task
    // planned at 300, so 300 are left and it is listed too.
    estado().Config.KmAntelacion = 1000;
    filtros_ = TareaCatalogo("FILTROS");
    Plan(v_, filtros_, {5000, 0, 0, 0});
    sin_km_ = Vehiculo("9999-ZZZ", 0, 0, 0, {{"S_EMPRESA", "SUR"}});
    Plan(sin_km_, aceite_, {300, 0, 0, 0});
    Cambiar("Matriculas", v_, {{"KILOMETROS", 114500}});
    // The calculation runs after the odometer is set to 114500 and both plans exist, because the
    // window lists the notices that it leaves behind.
    for (int v : {v_, sin_km_}) calc::CalcularProxManttoVehiculo(ctx(), v, true, estado().FiltroVehiculos);
  }
  std::vector<QString> titulos_;
  std::vector<platform::report::PreparedReport> informes_;
  // Each report and its title are stored at the same index in the two vectors. The returned
  // function holds this, so it must not be called once the fixture is gone; the windows are locals
  // of the test body and end first.
  TMostrarInforme Captura() {
    return [this](const platform::report::PreparedReport& informe, const QString& titulo) {
      informes_.push_back(informe);
      titulos_.push_back(titulo);
    };
  }
  int filtros_ = 0, sin_km_ = 0;
};

// Checks the counts of both grids, the deletion of one task after confirming, and that the screen
// number is 59 while the window is open and 15 again once it is closed.
TEST_F(VentanaPendienteTest, ListsVehiclesAndTasksAndDeletesTasks) {
  TFormManttoPendiente ventana(ctx(), Ini(), Captura());
  ventana.show();
  EXPECT_EQ(estado().PantallaActual, 59);
  ASSERT_EQ(ventana.GridVehiculos()->rowCount(), 2);
  EXPECT_EQ(ventana.PnlRegistros()->text(), "2");
  // The order of the vehicles is not taken for granted: the plate in column 1 tells which of the
  // two rows is the one with two tasks.
  const int fila = ventana.GridVehiculos()->item(0, 1)->text() == "1234-ABC" ? 0 : 1;
  ventana.GridVehiculos()->setCurrentCell(fila, 0);
  EXPECT_EQ(ventana.GridTareas()->rowCount(), 2);  // both tasks due by km
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({0});
  ventana.GridTareas()->setCurrentCell(0, 0);
  ventana.EliminarTareaSeleccionada();
  EXPECT_EQ(ventana.GridTareas()->rowCount(), 1);
  EXPECT_EQ(ventana.PnlRegTar()->text(), "1");
  EXPECT_EQ(ventana.GridVehiculos()->rowCount(), 2);  // the vehicle stays until the next rebuild
  ventana.close();
  EXPECT_EQ(estado().PantallaActual, 15);
}

// The vehicle list's navigator selects the vehicle and shows its tasks;
// the task list's walks them.
TEST_F(VentanaPendienteTest, NavigatorsWalkTheVehiclesAndTheirTasks) {
  TFormManttoPendiente ventana(ctx(), Ini(), Captura());
  ventana.show();
  const QList<TNavegadorLineas*> navegadores = ventana.findChildren<TNavegadorLineas*>();
  ASSERT_EQ(navegadores.size(), 2);
  // Each sits in the panel of its grid.
  const bool primero = navegadores[0]->parentWidget() == ventana.GridVehiculos()->parentWidget();
  TNavegadorLineas* vehiculos = primero ? navegadores[0] : navegadores[1];
  TNavegadorLineas* tareas = vehiculos == navegadores[0] ? navegadores[1] : navegadores[0];
  ASSERT_EQ(ventana.GridVehiculos()->rowCount(), 2);
  // Going to the last row and then to the first visits both vehicles and makes the selection
  // change at least once, wherever the window starts.
  for (const TMovimientoLinea m : {TMovimientoLinea::Ultimo, TMovimientoLinea::Primero}) {
    vehiculos->Boton(m)->click();
    const int fila = ventana.GridVehiculos()->currentRow();
    EXPECT_EQ(fila, m == TMovimientoLinea::Ultimo ? 1 : 0);
    // Grid rows and the Vehiculos() list share their index, so the row number leads to the vehicle
    // whose code must now be the selected one.
    const TVehiculoPendiente& v = ventana.Pendiente().Vehiculos()[static_cast<std::size_t>(fila)];
    EXPECT_EQ(ventana.Pendiente().Seleccionado(), v.Codigo);
    const int esperadas = v.Vehiculo == v_ ? 2 : 1;  // two tasks due on one, one on the other
    EXPECT_EQ(ventana.GridTareas()->rowCount(), esperadas);
    // The task grid starts on its first row, so its Siguiente can only move when there is a second
    // task.
    EXPECT_EQ(tareas->Boton(TMovimientoLinea::Siguiente)->isEnabled(), esperadas > 1);
  }
}

// From the vehicles page the notice brings the maintenance page up, then
// shows the window as page 59 over the vehicles with notices.
TEST_F(VentanaPendienteTest, TheNoticeShowsTheWindowAfterTheMaintenancePage) {
  // The starting screen is 19 so that the number restored at the end can be told apart from it:
  // the window must return to 15, the page brought up by the callback.
  estado().PantallaActual = 19;
  std::vector<QString> pasos;
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto& ventana = dynamic_cast<TFormManttoPendiente&>(f);
    // Each entry keeps the window name, the screen number and the vehicle count as they are at
    // that moment, so comparing the list checks the order of events and their state together.
    pasos.push_back(QStringLiteral("%1 %2 %3")
                        .arg(f.objectName())
                        .arg(estado().PantallaActual)
                        .arg(ventana.GridVehiculos()->rowCount()));
    return 0;
  });
  AbrirManttoPendiente(ctx(), nullptr, [&] {
    pasos.push_back(QStringLiteral("pagina"));
    estado().PantallaActual = 15;
  });
  EXPECT_EQ(pasos, (std::vector<QString>{"pagina", "TFormManttoPendiente 59 2"}));
  EXPECT_EQ(estado().PantallaActual, 15);
}

// Prints three reports from one window and reads them back as text: pending tasks of the current
// vehicle, its work order, and pending tasks of all vehicles.
TEST_F(VentanaPendienteTest, PendingListAndWorkOrderReports) {
  TFormManttoPendiente ventana(ctx(), Ini(), Captura());
  ventana.show();
  const auto& v = ventana.Pendiente().Vehiculos();
  // The row is found by vehicle code; -1 means not found and the ASSERT below stops the test
  // before it is used as a row.
  int sin_km = -1;
  for (int i = 0; i < static_cast<int>(v.size()); ++i) {
    if (v[static_cast<std::size_t>(i)].Vehiculo == sin_km_) sin_km = i;
  }
  ASSERT_GE(sin_km, 0);
  ventana.GridVehiculos()->setCurrentCell(sin_km, 0);
  // True limits the list to the current vehicle and false takes them all. The order of these three
  // calls fixes the indexes 0, 1 and 2 used below.
  ventana.ImprimirTareas(true);
  ventana.ParteTaller();
  ventana.ImprimirTareas(false);
  ASSERT_EQ(informes_.size(), 3u);
  EXPECT_EQ(titulos_[0], "Tareas de mantenimiento pendientes");
  EXPECT_EQ(titulos_[1], "Parte de trabajo");

  const QString uno = TextoPdf(informes_[0]);
  EXPECT_TRUE(uno.contains("Tareas de mantenimiento pendientes")) << uno.toStdString();
  EXPECT_TRUE(uno.contains("9999-ZZZ")) << uno.toStdString();
  EXPECT_FALSE(uno.contains("1234-ABC")) << "one vehicle only";
  EXPECT_TRUE(uno.contains("Tareas pendientes"));
  // The vehicle stands at 0 km and its task is due at 300, so 300 km are left.
  EXPECT_TRUE(uno.contains("Faltan 300 Km")) << uno.toStdString();

  const QString parte = TextoPdf(informes_[1]);
  EXPECT_TRUE(parte.contains("HOJA DE TRABAJO Nº:")) << parte.toStdString();
  // The \b at the end makes sure the figure is just 0 and not the beginning of a longer number.
  EXPECT_TRUE(parte.contains(QRegularExpression("KILOMETROS:\\s+0\\b"))) << parte.toStdString();
  EXPECT_TRUE(parte.contains("Empresa: SUR") || parte.contains(QRegularExpression("Empresa:\\s+SUR")));
  for (const char* texto : {"HORAS DE TRABAJO", "H. INICIO", "MATERIALES", "ALBARAN", "ACEITE"}) {
    EXPECT_TRUE(parte.contains(texto)) << texto;
  }
  // All vehicles: a page per company.
  EXPECT_EQ(informes_[2].PageCount(), 2);
  const QString todos = TextoPdf(informes_[2]);
  EXPECT_TRUE(todos.contains("1234-ABC") && todos.contains("9999-ZZZ"));
}

// Follows Actualizar from a pending vehicle into the record editor and back, and checks that
// accepting the record renews the next due figures and drops the vehicle from the list.
TEST_F(VentanaPendienteTest, UpdateRecordsThePendingTasksAndRefreshesTheNotices) {
  TFormManttoPendiente ventana(ctx(), Ini(), Captura());
  ventana.show();
  const auto& v = ventana.Pendiente().Vehiculos();
  for (int i = 0; i < static_cast<int>(v.size()); ++i) {
    if (v[static_cast<std::size_t>(i)].Vehiculo == v_) ventana.GridVehiculos()->setCurrentCell(i, 0);
  }
  common::TModalesSimulados modales([&](common::tFormBase& w) {
    auto& e = dynamic_cast<TFormEdMantenimiento&>(w);
    EXPECT_EQ(estado().PantallaActual, 15);
    EXPECT_EQ(e.Editor().Tareas().size(), 2u);  // the pending tasks start as done
    // The workshop is what the record still lacks. Once it is chosen, with activated sent by hand
    // as a user's choice would do, Aceptar must be enabled.
    e.CbTaller()->setCurrentIndex(e.CbTaller()->findData(taller_));
    emit e.CbTaller()->activated(e.CbTaller()->currentIndex());
    EXPECT_TRUE(e.BtnAceptar()->isEnabled());
    e.BtnAceptar()->click();
    return e.result();
  });
  ventana.Actualizar();
  EXPECT_EQ(estado().PantallaActual, 59);
  EXPECT_EQ(Contar("TareasManttoRealizadas"), 2);
  // With the tasks done at 114500 km the next ones are 5000 and 15000 km away, both beyond the
  // 1000 km notice, so this vehicle leaves the list.
  EXPECT_EQ(ventana.GridVehiculos()->rowCount(), 1);  // only the vehicle without km is still due
  // The filter task was done at 114500 and is planned every 5000 km: 114500 + 5000 = 119500.
  EXPECT_EQ(KmProx(v_, filtros_), 119500);
}

TEST_F(VentanaPendienteTest, NextMaintenanceCriteriaDialogPrintsOnceAVehicleScopeIsChosen) {
  std::vector<QString> titulos;
  // The callback receives the finished report in place of a preview. Counting its titles shows how
  // many times the dialog really printed.
  TFormFiltroListaProxMantto dialogo(ctx(), v_, Ini(), [&](const platform::report::PreparedReport& r, const QString& t) {
    titulos.push_back(t);
    EXPECT_GE(r.PageCount(), 1);
  });
  dialogo.show();
  EXPECT_FALSE(dialogo.BtnAceptar()->isEnabled());
  EXPECT_TRUE(dialogo.ConSinEqui(1)->isChecked());
  EXPECT_EQ(dialogo.VehiSele(0)->text(), "Vehículo Selccionado");
  dialogo.VehiSele(0)->click();
  EXPECT_TRUE(dialogo.BtnAceptar()->isEnabled());
  dialogo.BtnAceptar()->click();
  EXPECT_EQ(titulos, std::vector<QString>{"Próximo Mantenimiento"});
  EXPECT_TRUE(dialogo.isVisible());  // stays open after printing
  // A vehicle without next-due rows: nothing to list.
  TFormFiltroListaProxMantto vacio(ctx(), Vehiculo("0000-AAA", 0, 10), Ini(),
                                   [&](const platform::report::PreparedReport&, const QString& t) { titulos.push_back(t); });
  vacio.show();
  vacio.VehiSele(0)->click();
  // No answer is queued because only a message is expected. The number of titles stays at 1, so
  // the empty list did not reach the callback.
  common::TRespuestasSimuladas respuestas;
  vacio.BtnAceptar()->click();
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para listar");
  EXPECT_EQ(titulos.size(), 1u);
}

TEST_F(VentanasLineasTest, ExportDialogWritesTheChosenWorkbook) {
  Registro(v_, QDate(2026, 3, 1), 100100, 0, {});
  Registro(v_, QDate(2026, 4, 1), 100200, 0, {});
  const QString ruta = QString::fromStdString(carpeta_) + "/mantto.xlsx";
  // Takes the place of the program that would open the workbook: it notes the path and reports
  // success, so the test can check that the file written is the file opened.
  struct TAbridor final : platform::spreadsheet::IDocumentOpener {
    bool Open(const QString& archivo) override {
      abiertos << archivo;
      return true;
    }
    QStringList abiertos;
  } abridor;
  // The path comes from this function instead of a save dialog, which would wait for a user.
  TFormFiltroExcelManttoVehi dialogo(ctx(), false, v_, {}, [&] { return ruta; }, &abridor);
  dialogo.show();
  EXPECT_FALSE(dialogo.BtnAceptar()->isEnabled());
  EXPECT_TRUE(dialogo.ConHisto(1)->isChecked());
  dialogo.VehiSele(0)->click();
  EXPECT_TRUE(dialogo.BtnAceptar()->isEnabled());
  // From 15/03/2026 the record of 1 March is left out and the one of 1 April stays. The sheet
  // therefore has a heading and one record, 2 rows, with the April date in row 2.
  dialogo.MeDel()->setText("15/03/2026");
  EXPECT_EQ(dialogo.Criterios().Desde, QDate(2026, 3, 15));
  dialogo.BtnAceptar()->click();
  EXPECT_EQ(dialogo.Resultado(), TResultadoExcel::Escrito);
  EXPECT_EQ(abridor.abiertos, QStringList{ruta});
  const platform::spreadsheet::TWorkbook libro = platform::spreadsheet::ReadWorkbook(ruta);
  ASSERT_EQ(libro.ActiveSheet().RowCount(), 2);
  EXPECT_EQ(libro.ActiveSheet().Cell(2, 3).ToDate(), QDate(2026, 4, 1));
}

}  // namespace
}  // namespace mantto::testing
