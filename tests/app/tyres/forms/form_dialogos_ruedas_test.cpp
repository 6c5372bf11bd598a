// The tyres page's dialogs and catalogue windows, offscreen: the filter
// dialog applied and cancelled, the move to history, the list report and
// the export through their windows, the use columns and the scanned
// documents, and the wheel positions list with its editor.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QToolButton>

#include "app/kit/forms/form_criterios_historico.h"
#include "app/tyres/forms/form_dialogos_ruedas.h"
#include "app/tyres/forms/form_histo_ruedas.h"
#include "app/tyres/forms/form_loca_neu.h"
#include "app/purchasing/forms/form_ed_material_rep.h"
#include "app/tyres/lineas_ruedas.h"
#include "app/tyres/forms/form_ruedas.h"
#include "platform/ini_file.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "tests/app/tyres/ruedas_fixture.h"

namespace ruedas::testing {
namespace {

using FormDialogosRuedasTest = RuedasTest;

// Drives the tyre windows through their own controls and then checks the grids, the database and
// the files. Modal windows are answered by a TModalesSimulados callback that works on the window
// and returns its result; questions take answers queued beforehand with EnCola, 0 for yes and 1
// for no. Qt does not emit textEdited or activated when code sets a text or an index, so the tests
// emit them by hand after each change. ElegirOpcion picks a criteria dialog's option and checks
// that Accept has become available, so it comes before the click on Accept.
void ElegirOpcion(kit::TFormCriteriosHisto& dialogo, int item) {
  dialogo.Opciones->button(item)->click();
  ASSERT_TRUE(dialogo.BtnAceptar->isEnabled());
}

TEST_F(FormDialogosRuedasTest, PageShowsUseAndFiltersThroughItsDialog) {
  common::TRespuestasSimuladas respuestas;
  Trabajo(v_, QDate(2024, 5, 10), 40000, {1}, "", true);
  // Fitted at position 2, not 1, so it does not replace the first job and both stay in the live
  // list.
  const int b = Trabajo(v_, QDate(2025, 3, 10), 55000, {2}, "");
  TFormRuedas pagina(ctx(), estado().RutaConfigIni(), [this] { return v_; });
  pagina.show();
  ASSERT_EQ(pagina.Grid()->rowCount(), 2);
  EXPECT_EQ(pagina.Grid()->horizontalHeaderItem(3)->text(), "Km. Uso");
  EXPECT_EQ(pagina.Grid()->item(0, 3)->text(), "20.000");  // 60.000 - 40.000
  EXPECT_EQ(pagina.Grid()->item(1, 3)->text(), "5.000");
  EXPECT_EQ(pagina.Grid()->item(1, 5)->text(), "0,00");  // the vehicle counts no hours
  // The "Importes" page of the job under the cursor: its labour line.
  pagina.Grid()->setCurrentCell(0, 0);
  EXPECT_EQ(pagina.findChild<QLabel*>("LblHorasMob")->text(), "2,00");
  EXPECT_EQ(pagina.findChild<QLabel*>("LblTotalMob")->text(), "65,34");
  EXPECT_EQ(pagina.findChild<QLabel*>("LblImporte")->text(), "65,34");
  auto* quitar = pagina.findChild<QToolButton*>("AccionEliminarFiltroRuedas");
  ASSERT_NE(quitar, nullptr);
  EXPECT_FALSE(quitar->isEnabled());

  // Cancel changes nothing; Accept applies a date typed in the dialog.
  for (const bool aceptar : {false, true}) {
    // Built anew in each round, so Mostrados() holds just the one dialog opened by that round's
    // Filtrar().
    common::TModalesSimulados modales([&](common::tFormBase& ventana) {
      auto& dialogo = dynamic_cast<TFormFiltroRuedas&>(ventana);
      // The date falls between the two jobs, 10/05/2024 and 10/03/2025, so the filter leaves one
      // row of two.
      dialogo.Controles().MeDel->setText("01/01/2025");
      emit dialogo.Controles().MeDel->textEdited("01/01/2025");
      return aceptar ? QDialog::Accepted : QDialog::Rejected;
    });
    pagina.Filtrar();
    EXPECT_EQ(modales.Mostrados(), QStringList{"FormFiltroRuedas"});
    EXPECT_EQ(pagina.Grid()->rowCount(), aceptar ? 1 : 2);
  }
  EXPECT_EQ(pagina.Pagina().Filas().front().Codigo, b);
  EXPECT_TRUE(quitar->isEnabled());
  // Removing the filter brings back both rows and disables its own button again.
  pagina.EliminarFiltro();
  EXPECT_EQ(pagina.Grid()->rowCount(), 2);
  EXPECT_FALSE(quitar->isEnabled());

  // The "Kilómetros" title orders by them, newest reading last; "Km. Uso"
  // keeps the order; both are saved.
  Cambiar("Ruedas", b, {{"KILOMETROS", 30000}});
  emit pagina.Grid()->horizontalHeader()->sectionClicked(2);
  EXPECT_EQ(pagina.Pagina().Orden(), "Orden_Km");
  EXPECT_EQ(pagina.Grid()->item(0, 2)->text(), "30.000");
  // Section 3 is the use column; clicking it must leave the order chosen before in place.
  emit pagina.Grid()->horizontalHeader()->sectionClicked(3);
  EXPECT_EQ(pagina.Pagina().Orden(), "Orden_Km");
  // Read through a separate TIniFile, which shows that the order reached the file and not just the
  // page.
  EXPECT_EQ(platform::TIniFile(estado().RutaConfigIni()).ReadString("RuedasVehi", "OrdenIndice", ""), "Orden_Km");

  // Scanned documents: off without a path; a vanished file is reported.
  EXPECT_FALSE(pagina.findChild<QToolButton*>("AccionDocEscaneadoA")->isEnabled());
  Cambiar("Ruedas", pagina.Pagina().Actual(), {{"ANVERSO", carpeta_ + "/no_existe.pdf"}});
  // The path was written straight to the table, so the page has to read its rows again before its
  // actions can reflect it.
  pagina.Pagina().Refrescar();
  // A stored path is enough to enable the action, even though the file does not exist; that is
  // found out on opening it. The other side has no path and stays disabled.
  EXPECT_TRUE(pagina.Estado().AccionHabilitada("AccionDocEscaneadoA"));
  EXPECT_FALSE(pagina.Estado().AccionHabilitada("AccionDocEscaneadoR"));
  pagina.VerAnverso();
  EXPECT_EQ(respuestas.Mostrados().back().texto, "No encuentro el fichero");

  // The column chooser of the jobs' grid.
  common::TModalesSimulados columnas([](common::tFormBase&) { return static_cast<int>(QDialog::Rejected); });
  pagina.OcultarColumnas();
  ASSERT_EQ(columnas.Mostrados().size(), 1);
  EXPECT_TRUE(columnas.Mostrados().front().contains("ConfiguracionGrid")) << columnas.Mostrados().front().toStdString();
}

TEST_F(FormDialogosRuedasTest, MoveToHistoryRunsAndStaysOpen) {
  common::TRespuestasSimuladas respuestas;
  const int a = Trabajo(v_, QDate(2024, 5, 10), 40000, {1}, "", true);
  TFormPasaHistoRuedas dialogo(ctx(), v_);
  dialogo.show();
  EXPECT_FALSE(dialogo.BtnAceptar->isEnabled());
  ElegirOpcion(dialogo, 0);
  // The answer has to be queued before the click, because the question is asked while the click is
  // being handled.
  respuestas.EnCola({1});  // No: nothing moves
  dialogo.BtnAceptar->click();
  EXPECT_EQ(Contar("Ruedas", Donde("Codigo", a)), 1);
  respuestas.EnCola({0});
  dialogo.BtnAceptar->click();
  EXPECT_EQ(dialogo.Movidos(), 1);
  EXPECT_EQ(Contar("Ruedas"), 0);
  // The archived row gets a code of its own and keeps the live job's code in Cod_Rueda, which is
  // how it is found here.
  EXPECT_EQ(Contar("HistoRuedas", Donde("Cod_Rueda", a)), 1);
  // The job's labour line moves to the history along with it.
  EXPECT_EQ(Contar("HistoHorRepRuedas"), 1);
  EXPECT_TRUE(dialogo.isVisible());
}

TEST_F(FormDialogosRuedasTest, ListReportAndExportFromTheirDialogs) {
  common::TRespuestasSimuladas respuestas;
  {
    // Starts at -1 so that a preview callback that never ran can be told from a report of zero
    // pages.
    int paginas = -1;
    TFormFiltroListaRuedas informe(ctx(), v_, 0, nullptr,
                                   [&](const platform::report::PreparedReport& p) { paginas = p.PageCount(); });
    informe.show();
    ElegirOpcion(informe, 0);
    informe.BtnAceptar->click();
    EXPECT_EQ(paginas, -1);
    EXPECT_EQ(respuestas.Mostrados().back().texto, "No hay datos para generar el informe");
    // Added while the dialog is open: the second Accept must query again, not reuse the empty
    // result of the first.
    Trabajo(v_, QDate(2024, 5, 10), 40000, {1, 2}, "", true);
    informe.BtnAceptar->click();
    EXPECT_GE(paginas, 1);
  }
  const QString destino = QString::fromStdString(carpeta_ + "/Neumaticos.xls");
  TFormFiltroExcelRuedas excel(ctx(), v_, nullptr, [&] { return destino; });
  excel.show();
  EXPECT_EQ(excel.RgConHisto->checkedId(), 1);  // "Sin Histórico"
  ElegirOpcion(excel, 0);
  excel.BtnAceptar->click();
  ASSERT_EQ(excel.Ruta(), QString::fromStdString(carpeta_ + "/Neumaticos.xlsx"));
  const auto libro = platform::spreadsheet::ReadWorkbook(excel.Ruta());
  const auto& hoja = libro.ActiveSheet();
  // The title row and the single job.
  ASSERT_EQ(hoja.RowCount(), 2);
  EXPECT_EQ(hoja.Cell(1, 5).TextValue(), "KM USO");
  EXPECT_EQ(hoja.Cell(2, 5).NumberValue(), 20000);
}

TEST_F(FormDialogosRuedasTest, PositionsListAddsRenamesAndDeletes) {
  common::TRespuestasSimuladas respuestas;
  // The fixture's vehicle already has two positions, so three wheels leave room for exactly one
  // more.
  Cambiar("Matriculas", v_, {{"NUM_RUEDAS", 3}});
  TFormLocaNeu lista(ctx(), v_);
  lista.show();
  ASSERT_EQ(lista.Grid()->rowCount(), 2);
  EXPECT_EQ(lista.Grid()->item(1, 1)->text(), "DEL. DCHA.");

  // Position 3 fits the three wheels; position 4 is refused and its editor stays open.
  const auto anadir = [&](const QString& nombre, bool* abierto) {
    // Lives only for one call of Anadir(), so each new position gets an editor answered with its
    // own name.
    common::TModalesSimulados modales([&](common::tFormBase& ventana) {
      auto& editor = dynamic_cast<TFormEdLocaNeu&>(ventana);
      editor.Nombre()->setText(nombre);
      emit editor.Nombre()->textEdited(nombre);
      editor.BtnAceptar()->click();
      *abierto = editor.result() == 0;
      // A result of 0 means that Accept did not close the editor, as happens when the position is
      // refused. Rejected is then returned so that Anadir() ends without adding anything.
      return editor.result() == 0 ? QDialog::Rejected : editor.result();
    });
    lista.Anadir();
  };
  bool abierto = true;
  anadir("tras. izq.", &abierto);
  EXPECT_FALSE(abierto);
  ASSERT_EQ(lista.Grid()->rowCount(), 3);
  EXPECT_EQ(lista.Grid()->item(2, 0)->text(), "3");
  // Typed in lower case and stored in capitals.
  EXPECT_EQ(lista.Grid()->item(2, 1)->text(), "TRAS. IZQ.");
  anadir("TRAS. DCHA.", &abierto);
  EXPECT_TRUE(abierto);
  EXPECT_EQ(respuestas.Mostrados().back().texto,
            "El número de ruedas del Vehículo es menor que el número de Localizaciones");
  EXPECT_EQ(lista.Grid()->rowCount(), 3);

  // Rename keeps the number; delete asks first.
  lista.Grid()->setCurrentCell(2, 0);
  {
    common::TModalesSimulados modales([&](common::tFormBase& ventana) {
      auto& editor = dynamic_cast<TFormEdLocaNeu&>(ventana);
      EXPECT_EQ(editor.windowTitle(), "Editar Localización de Neumático");
      // Accept stays disabled on an existing position until its name is changed.
      EXPECT_FALSE(editor.BtnAceptar()->isEnabled());
      editor.Nombre()->setText("TRASERA");
      emit editor.Nombre()->textEdited("TRASERA");
      editor.BtnAceptar()->click();
      return editor.result();
    });
    lista.Editar();
  }
  EXPECT_EQ(lista.Grid()->item(2, 1)->text(), "TRASERA");
  EXPECT_EQ(lista.Grid()->item(2, 0)->text(), "3");
  {
    common::TModalesSimulados modales([&](common::tFormBase& ventana) {
      // Deleting also goes through the editor window, whose Accept asks the question answered by
      // the 0 queued below.
      dynamic_cast<TFormEdLocaNeu&>(ventana).BtnAceptar()->click();
      return ventana.result();
    });
    respuestas.EnCola({0});
    lista.Eliminar();
  }
  EXPECT_EQ(lista.Grid()->rowCount(), 2);
  // The table is counted as well as the grid, so a row that merely vanished from view would not
  // pass.
  EXPECT_EQ(Contar("LocaNeu"), 2);
}

// The toolbar's "Añadir" and "Cerrar" and their keys (Ins, Ctrl+S) reach
// the list's actions; the delete button is hidden (Del and the popup stay).
TEST_F(FormDialogosRuedasTest, PositionsListButtonsAndKeys) {
  common::TRespuestasSimuladas respuestas;
  // Two positions exist, so four wheels leave room for one added by the button and one by the key.
  Cambiar("Matriculas", v_, {{"NUM_RUEDAS", 4}});
  // Returns the first shortcut with that key among all the window's descendants, or null if there
  // is none. The cast on the last return gives both returns the same type, which the lambda's
  // deduced result requires.
  const auto atajo = [](QWidget& w, const QKeySequence& tecla) {
    for (QShortcut* s : w.findChildren<QShortcut*>()) {
      if (s->key() == tecla) return s;
    }
    return static_cast<QShortcut*>(nullptr);
  };
  TFormLocaNeu lista(ctx(), v_);
  lista.show();
  int editores = 0;
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    auto& editor = dynamic_cast<TFormEdLocaNeu&>(ventana);
    ++editores;
    // The running number gives each added position a different name.
    const QString nombre = QStringLiteral("NUEVA %1").arg(editores);
    editor.Nombre()->setText(nombre);
    emit editor.Nombre()->textEdited(nombre);
    editor.BtnAceptar()->click();
    return editor.result();
  });
  auto* anadir = lista.findChild<QToolButton*>("AccionAnadir");
  ASSERT_NE(anadir, nullptr);
  ASSERT_TRUE(anadir->isEnabled());
  anadir->click();
  ASSERT_NE(atajo(lista, QKeySequence(Qt::Key_Insert)), nullptr);
  // The shortcut's signal is emitted directly, so the test does not depend on the offscreen window
  // having the keyboard focus.
  emit atajo(lista, QKeySequence(Qt::Key_Insert))->activated();
  EXPECT_EQ(editores, 2);
  EXPECT_EQ(Contar("LocaNeu"), 4);
  EXPECT_EQ(lista.Grid()->rowCount(), 4);
  // isVisibleTo asks whether the button itself is hidden, whatever the state of the window around
  // it.
  EXPECT_FALSE(lista.findChild<QToolButton*>("AccionEliminar")->isVisibleTo(&lista));
  EXPECT_NE(atajo(lista, QKeySequence(Qt::Key_Delete)), nullptr);

  auto* cerrar = lista.findChild<QToolButton*>("AccionCerrar");
  ASSERT_NE(cerrar, nullptr);
  cerrar->click();
  EXPECT_FALSE(lista.isVisible());
  // Shown again so that the shortcut has an open window to close; otherwise the last check would
  // already hold from the button.
  lista.show();
  ASSERT_NE(atajo(lista, QKeySequence(Qt::CTRL | Qt::Key_S)), nullptr);
  emit atajo(lista, QKeySequence(Qt::CTRL | Qt::Key_S))->activated();
  EXPECT_FALSE(lista.isVisible());
}

TEST_F(FormDialogosRuedasTest, HistoryPageShowsTheArchiveAndReturnsJobs) {
  common::TRespuestasSimuladas respuestas;
  const int a = Trabajo(v_, QDate(2024, 5, 10), 40000, {1, 2}, "", true);
  {
    TFormPasaHistoRuedas mover(ctx(), v_);
    mover.show();
    ElegirOpcion(mover, 0);
    respuestas.EnCola({0});
    mover.BtnAceptar->click();
  }
  ASSERT_EQ(Contar("HistoRuedas", Donde("Cod_Rueda", a)), 1);
  TFormRuedas pagina(ctx(), estado().RutaConfigIni(), [this] { return v_; });
  pagina.show();
  // The only job is in the history, so the live page starts empty.
  EXPECT_EQ(pagina.Grid()->rowCount(), 0);
  // One callback serves two nested windows: VerHistorico() opens the history, and Restaurar(),
  // called from inside the callback, opens the return dialog and enters it again. The history
  // branch resumes once that dialog is done.
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    if (auto* historico = dynamic_cast<TFormHistoRuedas*>(&ventana)) {
      EXPECT_EQ(historico->GridHistoMatri()->rowCount(), 1);
      EXPECT_EQ(historico->GridHistoMatri()->item(0, 0)->text(), "1234-BCD");
      EXPECT_EQ(historico->GridHistoRuedas()->rowCount(), 1);
      EXPECT_EQ(historico->GridHistoRuedas()->item(0, 3)->text(), "40.000");
      EXPECT_EQ(historico->GridHistoMobNeu()->rowCount(), 1);
      EXPECT_EQ(historico->Posicion(1)->text(), "DEL. IZQ.");
      EXPECT_TRUE(historico->Posicion(2)->isChecked());
      // The history page sets the current screen while it is open; the check after VerHistorico()
      // expects the tyres page's value back.
      EXPECT_EQ(ctx().estado->PantallaActual, kPaginaHistoRuedas);
      historico->Restaurar();
      // The grid must already be empty here, before the history window closes.
      EXPECT_EQ(historico->GridHistoRuedas()->rowCount(), 0);
      return static_cast<int>(QDialog::Rejected);
    }
    // A cast to a reference throws if some other window turns up, so an unexpected dialog cannot
    // pass unnoticed.
    auto& retorno = dynamic_cast<TFormRetornaHistoRuedas&>(ventana);
    ElegirOpcion(retorno, 0);
    respuestas.EnCola({0});
    retorno.BtnAceptar->click();
    EXPECT_EQ(retorno.Devueltos(), 1);
    return static_cast<int>(QDialog::Rejected);
  });
  pagina.VerHistorico();
  EXPECT_EQ(modales.Mostrados(), (QStringList{"FormHistoRuedas", "FormRetornaHistoRuedas"}));
  EXPECT_EQ(ctx().estado->PantallaActual, kPaginaRuedas);
  // The page reloads after the history closes and shows the returned job.
  EXPECT_EQ(pagina.Grid()->rowCount(), 1);
  EXPECT_EQ(Contar("HistoRuedas"), 0);
  // The labour line comes back with its job.
  EXPECT_EQ(Contar("HorasRepRuedas"), 1);
}

TEST_F(FormDialogosRuedasTest, TyreLineTakesItsSizeFromTheCatalogue) {
  common::TRespuestasSimuladas respuestas;
  const int medida = Insertar("Neumaticos", {{"MEDIDA", "315/80 R22.5"}});
  TEditorRuedas ed(ctx(), 1, v_);
  ASSERT_TRUE(ed.Mostrar());
  // The line window works on the job editor's own edit, ed.Edicion(), so ed has to be open first
  // and outlive the window.
  purchasing::TFormEdMaterialRep ventana(ctx(), ed.Edicion(), purchasing::MiembroMaterial("RepuRuedas"),
                                         purchasing::TModoEdicion::Anadir, 0, PadreRepuRuedas(ctx(), ed));
  ventana.show();
  auto* tallas = ventana.findChild<QComboBox*>("CbMedidaNeu");
  ASSERT_NE(tallas, nullptr);
  ASSERT_NE(ventana.findChild<QWidget*>("BtnBdAuxMedidasNeu"), nullptr);
  // Found by its code, since the position of a size in the combo is not fixed.
  tallas->setCurrentIndex(tallas->findData(medida));
  emit tallas->activated(tallas->currentIndex());
  // Choosing a size copies its text into the line's own field; the line later stores both that
  // text and the catalogue code.
  EXPECT_EQ(ventana.findChild<QLineEdit*>("EditMedidaNeu")->text(), "315/80 R22.5");
  for (const auto& [nombre, texto] : {std::pair{"EditArticulo", "NEUMATICO"}, std::pair{"EditCantidad", "2"},
                                      std::pair{"EditPrecio", "95"}}) {
    auto* e = ventana.findChild<QLineEdit*>(nombre);
    ASSERT_NE(e, nullptr) << nombre;
    e->setText(texto);
    emit e->textEdited(texto);
  }
  auto* aceptar = ventana.findChild<QPushButton*>("BtnAceptar");
  // Article, quantity and price are filled in by now, and Accept must be available.
  ASSERT_TRUE(aceptar->isEnabled());
  aceptar->click();
  const auto lineas = Textos("RepuRuedas", "S_MEDIDA_NEU", "");
  ASSERT_EQ(lineas.size(), 1u);
  EXPECT_EQ(lineas.front(), "315/80 R22.5");
  EXPECT_EQ(Contar("RepuRuedas", Donde("Medida_Neu", medida)), 1);
}

}  // namespace
}  // namespace ruedas::testing
