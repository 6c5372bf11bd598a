// The accident and fine windows offscreen: the accidents page adds an
// accident through the editor window, the filter dialog's Cancel changes
// nothing, the move dialog takes the accident to history; the fines page
// adds a fine and a linked document through their windows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "app/incidents/forms/form_accidentes.h"
#include "app/incidents/forms/form_dialogos_incidencias.h"
#include "app/incidents/forms/form_ed_accidentes.h"
#include "app/incidents/forms/form_histo_incidencias.h"
#include "app/incidents/forms/form_multas.h"
#include "app/incidents/editor_multas.h"
#include "app/incidents/historico_incidencias.h"
#include "app/kit/forms/form_lineas.h"
#include "common/buscar_texto.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "common/vista_previa.h"
#include "platform/report/preview_window.h"
#include "common/form_base.h"
#include "app/purchasing/forms/registro_compras.h"
#include "app/shell/registro_modulos.h"
#include "platform/ini_file.h"

#include "tests/app/incidents/incidencias_fixture.h"

namespace incidencias::testing {
namespace {

// Drives the accident, fine and history windows as a user would, over the fixture's database, and
// checks the grids, labels, tables and settings they leave. A modal window doesn't wait for
// anyone: TModalesSimulados hands it to a callback that fills it in, clicks and returns the
// dialog's result, and keeps the names of the windows shown. TRespuestasSimuladas does the same
// for message boxes. Both are set up before the action that opens a dialog. The purchasing module
// is registered for each test because the accident's parts list and delivery note open its windows
// and report.
class FormulariosIncidenciasTest : public IncidenciasTest {
 protected:
  void SetUp() override {
    IncidenciasTest::SetUp();
    purchasing::RegistrarCompras(app::shell::Registro());
  }
  // The settings file lives in the test's own folder, so a filter saved by one page can be read
  // back.
  QString Ini() const { return QString::fromStdString(carpeta_) + "/Config.ini"; }
};

TEST_F(FormulariosIncidenciasTest, AccidentsPageAddsThroughTheEditorWindow) {
  common::TRespuestasSimuladas respuestas;
  Ejemplo();
  // The page asks this function for the current vehicle instead of holding a fixed one.
  TFormAccidentes pagina(ctx(), Ini(), [this] { return v_; });
  pagina.show();
  EXPECT_EQ(estado().PantallaActual, kPaginaAccidentes);
  ASSERT_EQ(pagina.Grid()->rowCount(), 1);
  EXPECT_EQ(pagina.Grid()->item(0, 0)->text(), "01/03/2025");
  EXPECT_EQ(pagina.Grid()->item(0, 13)->text(), "281,93");
  EXPECT_EQ(pagina.findChild<QLabel*>("PnlNumReg")->text(), "1");
  EXPECT_EQ(pagina.findChild<QLabel*>("LblImporteTotal")->text(), "Total Accidentes: 281,93 ");
  EXPECT_EQ(pagina.findChild<QLabel*>("LblTotalMob")->text(), "54,45");
  EXPECT_TRUE(pagina.findChild<QToolButton*>("AccionEditar")->isEnabled());
  // No filter is set yet, so there is none to remove.
  EXPECT_FALSE(pagina.findChild<QToolButton*>("AccionEliminarFiltroAcci")->isEnabled());
  const QString defecto = Fichero("puesto1/Imagenes/Imagen.jpg");
  const QString golpe = Fichero("puesto1/Imagenes/golpe.jpg");
  // The cast relies on the editor being the one window that Anadir opens; the list of shown names
  // is checked afterwards.
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    auto& editor = static_cast<TFormEdAccidentes&>(ventana);
    EXPECT_EQ(editor.windowTitle(), "Añadir Accidente");
    EXPECT_NE(editor.Lineas(0), nullptr);
    EXPECT_TRUE(editor.BtnAceptar()->isEnabled());
    editor.ElegirImagen(0, golpe);
    editor.ElegirImagen(1, QString());  // the chooser cancelled
    EXPECT_TRUE(editor.Editor().Datos.Imagenes[1].isEmpty());
    auto* conductor = editor.findChild<QComboBox*>("CbConductor");
    conductor->setCurrentIndex(conductor->findData(conductor_));
    // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is sent by
    // hand to make the editor load the driver's data.
    emit conductor->activated(conductor->currentIndex());
    EXPECT_EQ(editor.findChild<QPlainTextEdit*>("DbmDatosConductorPro")->toPlainText(),
              "Pasaporte: X1234567\nTeléfono: 912345678");
    editor.BtnAceptar()->click();
    // Returning the dialog's own result, not a fixed Accepted, means the page adds the row only if
    // the click on accept really closed the editor as accepted.
    return editor.result();
  });
  pagina.Anadir();
  EXPECT_EQ(modales.Mostrados(), QStringList{"FormEdAccidentes"});
  EXPECT_EQ(pagina.Grid()->rowCount(), 2);
  EXPECT_EQ(Contar("Accidentes"), 2);
  EXPECT_EQ(Contar("Accidentes", "Where S_Conductor = 'ANA RUIZ'"), 1);
  EXPECT_EQ(Journals(), 0);
  // The delivery note of the current accident's parts.
  common::TModalesSimulados conduce([](common::tFormBase&) { return int(QDialog::Rejected); });
  // This second simulator is created while the first is still alive, and its own list must hold
  // just the delivery note's window.
  pagina.ConduceMateriales();
  EXPECT_EQ(conduce.Mostrados(), QStringList{"TFormGenerarConduce"});
}

// The parts list of the accident's editor prints its parts through the
// purchasing module's report.
TEST_F(FormulariosIncidenciasTest, PartsListPrintsTheAccidentsParts) {
  common::TRespuestasSimuladas respuestas;
  Ejemplo();
  TFormAccidentes pagina(ctx(), Ini(), [this] { return v_; });
  pagina.show();
  QStringList textos;
  // Takes the place of showing the preview: the prepared pages are walked and their texts
  // collected for the checks at the end.
  common::EstablecerEjecucionVistaPrevia([&](platform::report::PreviewWindow& w) {
    for (const platform::report::PreparedPage& hoja : w.Prepared().pages) {
      for (const platform::report::DrawItem& item : hoja.items) textos << w.Prepared().ItemText(item);
    }
  });
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    auto& editor = static_cast<TFormEdAccidentes&>(ventana);
    // The first line sheet has no print button; the second, the parts, does.
    EXPECT_EQ(editor.Lineas(0)->findChild<QAbstractButton*>("BtnImprimir"), nullptr);
    auto* imprimir = editor.Lineas(1)->findChild<QAbstractButton*>("BtnImprimir");
    EXPECT_NE(imprimir, nullptr);
    // A failed EXPECT doesn't stop the callback, and ASSERT can't be used in a lambda that returns
    // a value, so the null pointer is guarded here.
    if (imprimir != nullptr) imprimir->click();
    editor.BtnCancelar()->click();
    return int(QDialog::Rejected);
  });
  pagina.Editar();
  // The hook is global and refers to the local text list, so it is cleared before that list goes
  // out of scope.
  common::EstablecerEjecucionVistaPrevia({});
  EXPECT_TRUE(textos.contains("Materiales empleados en averías")) << textos.join('|').toStdString();
  EXPECT_TRUE(textos.join('|').contains("PARAGOLPES")) << textos.join('|').toStdString();
}

// A parts editor that raises is said in the parts list's own words and
// logged; the accident editor stays open and usable.
TEST_F(FormulariosIncidenciasTest, PartsListSaysSoWhenThePartsEditorFails) {
  common::TRespuestasSimuladas respuestas;
  const QString registro = QString::fromStdString(carpeta_) + "/errores.txt";
  // Sends the error log to a file in the test's folder, to be read at the end; the path is reset
  // once the editor has closed.
  common::tExcepcion::EstablecerRutaRegistro(registro);
  Ejemplo();
  TFormAccidentes pagina(ctx(), Ini(), [this] { return v_; });
  pagina.show();
  // Starts at -1 so that the check for one row fails if the callback never ran.
  int filas = -1;
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    auto& editor = static_cast<TFormEdAccidentes&>(ventana);
    kit::TFormLineas* partes = editor.Lineas(1);
    // Replaces the function that opens the parts editor with one that throws, so both adding and
    // editing must catch the exception within the list.
    partes->FijarDialogo([](int, int) -> bool { throw std::runtime_error("editor de materiales roto"); });
    EXPECT_NO_THROW(partes->Anadir());
    EXPECT_NO_THROW(partes->Editar());
    filas = partes->Grid()->rowCount();
    editor.BtnCancelar()->click();
    return int(QDialog::Rejected);
  });
  pagina.Editar();
  common::tExcepcion::EstablecerRutaRegistro({});
  EXPECT_EQ(filas, 1);  // the accident's part, as stored
  int avisos = 0;
  for (const common::TDialogoMostrado& d : respuestas.Mostrados()) {
    // Other messages are passed over; this one must appear twice, once for the failed add and once
    // for the failed edit.
    if (d.texto != "No se ha podido abrir el diálogo de Repuestos de Accidentes") continue;
    ++avisos;
    EXPECT_EQ(d.titulo, "Atención");
    EXPECT_EQ(d.tipo, common::TipoMensaje::Error);
  }
  EXPECT_EQ(avisos, 2);
  QFile log(registro);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("editor de materiales roto"));
}

TEST_F(FormulariosIncidenciasTest, FilterDialogCancelChangesNothing) {
  common::TRespuestasSimuladas respuestas;
  Ejemplo();
  TFormAccidentes pagina(ctx(), Ini(), [this] { return v_; });
  pagina.show();
  // Cancel has to go first: accepting stores the filter in the page and the settings file, and the
  // checks for an untouched state would then fail.
  for (const int resultado : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
    common::TModalesSimulados modales([&](common::tFormBase& ventana) {
      auto& d = static_cast<TFormFiltroAccidentes&>(ventana);
      // Both rounds fill in the same values and differ just in how the dialog ends, so a change
      // after Cancel could come only from values being taken too early.
      d.CbTaller->setCurrentIndex(d.CbTaller->findData(taller_));
      d.MeDel->setText("02/03/2025");
      if (resultado == QDialog::Accepted) d.BtnAceptar->click();
      return resultado == QDialog::Accepted ? d.result() : resultado;
    });
    pagina.Filtro();
    // Opened again in each round, after the dialog has ended, to see what the page has written by
    // then.
    const platform::TIniFile ini(Ini());
    if (resultado == QDialog::Rejected) {
      EXPECT_FALSE(pagina.Pagina().Filtro().Activo());
      EXPECT_EQ(ini.ReadInteger("AccidentesVehi", "Taller", 0), 0);
      EXPECT_EQ(pagina.Grid()->rowCount(), 1);
    } else {
      EXPECT_EQ(pagina.Pagina().Filtro().Taller, taller_);
      EXPECT_EQ(ini.ReadInteger("AccidentesVehi", "Taller", 0), taller_);
      EXPECT_EQ(pagina.Grid()->rowCount(), 0);  // the accident is of 01/03
      EXPECT_TRUE(pagina.findChild<QToolButton*>("AccionEliminarFiltroAcci")->isEnabled());
    }
  }
}

TEST_F(FormulariosIncidenciasTest, MoveDialogTakesTheAccidentToHistory) {
  common::TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });  // Sí
  const int a = Ejemplo();
  TFormAccidentes pagina(ctx(), Ini(), [this] { return v_; });
  pagina.show();
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    auto& d = static_cast<TFormFiltroHistoIncidencias&>(ventana);
    // Nothing can be accepted until one of the options is chosen.
    EXPECT_FALSE(d.BtnAceptar->isEnabled());
    d.Opciones->button(0)->click();
    EXPECT_TRUE(d.BtnAceptar->isEnabled());
    d.BtnAceptar->click();
    // The callback answers Rejected although accept was clicked; the accident is moved all the
    // same, so the move doesn't depend on this value.
    return QDialog::Rejected;
  });
  pagina.PasarDatosHisto();
  EXPECT_EQ(modales.Mostrados(), QStringList{"FormFiltroHistoAcci"});
  EXPECT_EQ(Contar("Accidentes"), 0);
  // The history row keeps the accident's former code, which is how it is found here.
  EXPECT_EQ(Contar("HistoAccidentes", Donde("Cod_Accidente", a)), 1);
  EXPECT_EQ(pagina.Grid()->rowCount(), 0);
  // The history window shows it and opens its report and export dialogs.
  common::TModalesSimulados historia([&](common::tFormBase& ventana) {
    // The report and export dialogs open from inside this callback and come back into it, so the
    // name tells them apart from the history window; they are just cancelled.
    if (ventana.objectName() == "FormHistoAccidentes") {
      auto& h = static_cast<TFormHistoIncidencias&>(ventana);
      EXPECT_EQ(h.windowTitle(), "Historico de Accidentes");
      EXPECT_EQ(h.Grid()->rowCount(), 1);
      EXPECT_EQ(h.Grid()->item(0, 13)->text(), "281,93");
      h.Imprimir();
      h.PasarDatosExcel();
    }
    return int(QDialog::Rejected);
  });
  pagina.Historico();
  EXPECT_EQ(historia.Mostrados(),
            (QStringList{"FormHistoAccidentes", "FormFiltroLisHistoAcci", "FormFiltroExcelHistoAcciVehi"}));
}

TEST_F(FormulariosIncidenciasTest, FinesPageAddsAFineAndItsDocument) {
  common::TRespuestasSimuladas respuestas;
  TFormMultas pagina(ctx(), Ini(), [this] { return v_; });
  pagina.show();
  EXPECT_EQ(estado().PantallaActual, kPaginaMultas);
  EXPECT_EQ(pagina.Grid()->rowCount(), 0);
  EXPECT_FALSE(pagina.findChild<QToolButton*>("AccionDocumentosMultas")->isEnabled());
  common::TModalesSimulados alta([&](common::tFormBase& ventana) {
    auto& editor = static_cast<TFormEdMultas&>(ventana);
    EXPECT_EQ(editor.windowTitle(), "Añadir Multa");
    // An empty fine can't be accepted; the button is enabled once the fields below are filled in.
    EXPECT_FALSE(editor.BtnAceptar()->isEnabled());
    editor.findChild<QLineEdit*>("EditFecha")->setText("02/04/2025");
    editor.findChild<QLineEdit*>("EditExpediente")->setText("EXP-9");
    // In Qt setText emits textChanged but not textEdited, so the user's typing is imitated by
    // sending the signal.
    emit editor.findChild<QLineEdit*>("EditExpediente")->textEdited("EXP-9");
    editor.findChild<QLineEdit*>("EditImporte")->setText("200,00");
    auto* conductor = editor.findChild<QComboBox*>("CbConductor");
    conductor->setCurrentIndex(conductor->findData(conductor_));
    emit conductor->activated(conductor->currentIndex());
    // Choosing the driver also fills in the identity number from the driver's record.
    EXPECT_EQ(editor.findChild<QLineEdit*>("EditNif")->text(), "X1234567");
    EXPECT_TRUE(editor.BtnAceptar()->isEnabled());
    editor.BtnAceptar()->click();
    return editor.result();
  });
  pagina.Anadir();
  ASSERT_EQ(pagina.Grid()->rowCount(), 1);
  EXPECT_EQ(pagina.findChild<QLabel*>("LblTotalMultas")->text(), "Importe 200,00 ");
  EXPECT_TRUE(pagina.findChild<QToolButton*>("AccionDocumentosMultas")->isEnabled());

  const QString documento = Fichero("puesto1/Documentos/denuncia.pdf");
  common::TModalesSimulados docs([&](common::tFormBase& ventana) {
    // Adding from the list opens the document editor, which re-enters this callback; the part
    // below the branch serves that second window.
    if (ventana.objectName() == "FormDocVinc") {
      auto& lista = static_cast<TFormDocVinc&>(ventana);
      lista.Anadir();
      EXPECT_EQ(lista.Lista()->count(), 1);
      return int(QDialog::Rejected);
    }
    auto& editor = static_cast<TFormEdDocVinc&>(ventana);
    EXPECT_FALSE(editor.BtnAceptar()->isEnabled());
    // A path with no file behind it gives a message and leaves the editor usable, so the same
    // window is then accepted with the real document.
    editor.EditDocumento()->setText(QString::fromStdString(carpeta_) + "/nada.pdf");
    editor.BtnAceptar()->click();
    EXPECT_EQ(respuestas.Mostrados().back().texto, "No encuentro el fichero");
    editor.EditDocumento()->setText(documento);
    editor.BtnAceptar()->click();
    return editor.result();
  });
  pagina.Documentos();
  EXPECT_EQ(docs.Mostrados(), (QStringList{"FormDocVinc", "FormEdDocVinc"}));
  EXPECT_EQ(Contar("DocVinc"), 1);
  // The fine's first column shows an X now that it has a linked document.
  EXPECT_EQ(pagina.Grid()->item(0, 0)->text(), "X");
}

// The fines history window: the moved fine of the archived vehicle, its
// documents in history, and "Todos los Registros" with its filter dialog
// cancelled deletes nothing.
TEST_F(FormulariosIncidenciasTest, FinesHistoryWindowShowsAndKeepsWhatIsNotConfirmed) {
  common::TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });  // Sí
  int multa = 0;
  {
    // The fine has to be accepted first, because the document editor needs the code that Multa
    // returns to link to it.
    TEditorMultas ed(ctx(), 1, v_);
    ed.Mostrar();
    ed.Datos.Fecha = QDate(2025, 4, 2);
    ed.Datos.Expediente = "EXP-1";
    ed.ElegirConductor(conductor_);
    ASSERT_TRUE(ed.Aceptar());
    multa = ed.Multa();
    TEditorDocVinc doc(ctx(), 1, multa);
    doc.Documento = Fichero("puesto1/Documentos/denuncia.pdf");
    ASSERT_TRUE(doc.Aceptar());
  }
  TCriteriosHisto c;
  c.Seleccion = 0;
  // The move comes before the window is built, so the archived vehicle and its fine are there when
  // it loads.
  ASSERT_EQ(PasarMultasHistorico(ctx(), v_, c).Registros, 1);
  TFormHistoIncidencias historico(ctx(), TConjuntoIncidencias::Multas);
  historico.show();
  EXPECT_EQ(estado().PantallaActual, 87);
  EXPECT_EQ(historico.windowTitle(), "Histórico de Multas");
  ASSERT_EQ(historico.Vehiculos()->rowCount(), 1);
  ASSERT_EQ(historico.Grid()->rowCount(), 1);
  EXPECT_EQ(historico.Grid()->item(0, 2)->text(), "EXP-1");
  EXPECT_EQ(historico.Grid()->item(0, 4)->text(), "X");
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    if (ventana.objectName() == "FormHistoDocVinc") {
      EXPECT_EQ(static_cast<TFormHistoDocVinc&>(ventana).Lista()->count(), 1);
    }
    return int(QDialog::Rejected);  // the filter dialog cancelled
  });
  historico.Documentos();
  // Every message box is answered yes here, so it is the cancelled filter dialog alone that keeps
  // the records from being deleted.
  historico.EliminarTodos();
  EXPECT_EQ(modales.Mostrados(), (QStringList{"FormHistoDocVinc", "FormFiltroMultas"}));
  EXPECT_EQ(Contar("HistoMultas"), 1);
  EXPECT_EQ(Contar("HistoDocVin"), 1);
  // Deleting the single fine takes its history documents with it.
  historico.EliminarUno();
  EXPECT_EQ(Contar("HistoMultas"), 0);
  EXPECT_EQ(Contar("HistoDocVin"), 0);
  EXPECT_EQ(historico.Grid()->rowCount(), 0);
}

TEST_F(FormulariosIncidenciasTest, HistoryVehicleSearchFindsAndRepeatsInTheArchivedVehicles) {
  common::TRespuestasSimuladas respuestas;
  // Three archived vehicles, of which just 502 gets an accident, so the record grid's row count
  // shows whether the vehicle's records were reloaded. Naming std::pair in the first element fixes
  // the type for the other two.
  for (const auto& [cod, matricula] : {std::pair{501, "1111-AAA"}, {502, "2222-BBB"}, {503, "3333-CCC"}}) {
    Insertar("HistoMatriculas", {{"COD_MATRI", cod}, {"MATRICULA", matricula}, {"S_EMPRESA", "TRANSPORTES SUR"}});
  }
  Insertar("HistoAccidentes", {{"MATRICULA", 502}, {"COD_ACCIDENTE", 77}, {"FECHA", Dia(2025, 2, 3)}, {"TOTAL", 50.0}});
  TFormHistoIncidencias historico(ctx(), TConjuntoIncidencias::Accidentes);
  historico.show();
  ASSERT_EQ(historico.Vehiculos()->rowCount(), 3);
  EXPECT_EQ(historico.Vehiculos()->currentRow(), 0);
  const auto accion = [&](const char* nombre) { return historico.Vehiculos()->findChild<QAction*>(nombre); };
  ASSERT_NE(accion("AccionBuscarHistoMatri"), nullptr);
  EXPECT_TRUE(accion("AccionBuscarHistoMatri")->isEnabled());
  // There is nothing to repeat before a first search.
  EXPECT_FALSE(accion("AccionRepiteBuscarHistoMatri")->isEnabled());
  // Captured by reference, so each search types whatever was assigned just before its action is
  // triggered.
  QString texto;
  common::TModalesSimulados modales([&](common::tFormBase& v) -> int {
    EXPECT_EQ(v.windowTitle(), "Buscar en matriculas");
    static_cast<common::TFormBuscarTexto&>(v).EditTexto()->setText(texto);
    return QDialog::Accepted;
  });
  // The vehicle found becomes current with its records.
  texto = "2222";
  accion("AccionBuscarHistoMatri")->trigger();
  EXPECT_EQ(historico.Vehiculos()->currentRow(), 1);
  EXPECT_EQ(historico.Pagina().Vehiculo(), 502);
  EXPECT_EQ(historico.Grid()->rowCount(), 1);
  ASSERT_TRUE(accion("AccionRepiteBuscarHistoMatri")->isEnabled());
  // A new search starts from the first vehicle; the repeat goes on after the current one.
  texto = "-";
  accion("AccionBuscarHistoMatri")->trigger();
  // All three plates contain a hyphen. The current row was 1, so landing on 0 shows that the
  // search started at the top; vehicle 501 has no accidents, hence the empty grid.
  EXPECT_EQ(historico.Vehiculos()->currentRow(), 0);
  EXPECT_EQ(historico.Grid()->rowCount(), 0);
  accion("AccionRepiteBuscarHistoMatri")->trigger();
  EXPECT_EQ(historico.Vehiculos()->currentRow(), 1);
  accion("AccionRepiteBuscarHistoMatri")->trigger();
  EXPECT_EQ(historico.Vehiculos()->currentRow(), 2);
  // Two searches opened the dialog; the two repeats reused the text without asking.
  EXPECT_EQ(modales.Mostrados().size(), 2);
  EXPECT_TRUE(respuestas.Mostrados().empty());
  // Nothing found: the message, the current vehicle kept.
  texto = "9999-ZZZ";
  accion("AccionBuscarHistoMatri")->trigger();
  EXPECT_EQ(historico.Vehiculos()->currentRow(), 2);
  EXPECT_EQ(historico.Pagina().Vehiculo(), 503);
  // The failed search is the one that gives a message, as the list was still empty before it.
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
}

}  // namespace
}  // namespace incidencias::testing
