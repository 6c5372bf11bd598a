// The machines' controls windows, offscreen: the page lists the machines and
// the chosen machine's controls with their total and renewal rule, adds a
// control through the editor window and a note through the notes list; the
// machines' types list lists ControlesEqui.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "app/controls/forms/form_caduca_controles_equi.h"
#include "app/controls/forms/form_datos_controles_equi.h"
#include "app/controls/forms/form_excel_controles_equi.h"
#include "app/controls/forms/form_filtro_histo_controles_equi.h"
#include "app/controls/forms/form_histo_controles_equi.h"
#include "app/controls/forms/form_notas_controles.h"
#include "app/controls/forms/form_notas_controles_equi.h"
#include "app/controls/forms/form_tipos_control.h"
#include "app/equipment/filtro_equipos.h"
#include "app/gridconfig/forms/form_configuracion_grid.h"
#include "common/buscar_texto.h"
#include "platform/ini_file.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "tests/app/controls/controles_equi_fixture.h"

namespace controles::testing {
namespace {

// The fixture adds a settings path and a grid lookup to ControlesEquiTest, whose context,
// temporary folder and seeded machines e1_ and e2_ the tests below share. The current day these
// tests work with is 10 June 2025: a control expiring that day reads "Hoy", and one expiring on 5
// July reads "Faltan 25 días".
class VentanasControlesEquiTest : public ControlesEquiTest {
 protected:
  // Windows built in the same test get the same path, so a filter saved through it before a window
  // is made, or by an earlier window, is what the next one reads.
  QString IniEqui() const { return QString::fromStdString(carpeta_ + "/Config.ini"); }
  // Returns the first row whose cell holds exactly this text, skipping cells that have no item, or
  // -1 when there is none. Several callers hand the result straight to setCurrentCell, where -1
  // names no row, so the checks after it fail instead of reading another row.
  static int FilaDeTexto(QTableWidget* grid, int columna, const QString& texto) {
    for (int i = 0; i < grid->rowCount(); ++i)
      if (grid->item(i, columna) != nullptr && grid->item(i, columna)->text() == texto) return i;
    return -1;
  }
};

TEST_F(VentanasControlesEquiTest, PageListsTheMachinesControlsAndAddsThroughItsEditor) {
  // Declared ahead of the windows so that it stands in for the message boxes they open. It records
  // each message shown, and the tests read that record to find unexpected ones.
  common::TRespuestasSimuladas respuestas;
  ASSERT_TRUE(AnadirOca(e1_));
  ASSERT_TRUE(AnadirSeguro(e1_));
  TFormDatosControlesEqui pagina(ctx(), IniEqui());
  pagina.Refrescar();
  EXPECT_EQ(estado().PantallaEquiActual, kPaginaControlesEqui);
  ASSERT_EQ(pagina.GridEqui()->rowCount(), 2);
  const int fila_e1 = FilaDeTexto(pagina.GridEqui(), 0, "E-0001");
  const int fila_e2 = FilaDeTexto(pagina.GridEqui(), 0, "E-0002");
  ASSERT_GE(fila_e1, 0);
  ASSERT_GE(fila_e2, 0);
  // The lower grid depends on the current machine, so the machine is chosen first. E-0001 was
  // given two controls above, hence two rows and one total that adds up both.
  pagina.GridEqui()->setCurrentCell(fila_e1, 0);
  ASSERT_EQ(pagina.Grid()->rowCount(), 2);
  EXPECT_EQ(pagina.Grid()->objectName(), "GridDatosControlesEqui");
  EXPECT_EQ(pagina.findChild<QLabel*>("LblTotal")->text(), "Importe Total: 370,80  ");
  EXPECT_EQ(pagina.findChild<QLabel*>("PnlInfo")->text(), " Matrícula: E-0001,  Código: U0001,  Horas: 0,00");
  auto* renovar = pagina.findChild<QToolButton*>("AccionRenovar");
  // Column 2 holds the control's name. Renewing depends on the current row: the action goes off on
  // the insurance and on again on the OCA inspection, so moving the row has to update it.
  pagina.Grid()->setCurrentCell(FilaDeTexto(pagina.Grid(), 2, "SEGURO"), 0);
  EXPECT_FALSE(renovar->isEnabled());
  pagina.Grid()->setCurrentCell(FilaDeTexto(pagina.Grid(), 2, "REVISIÓN OCA"), 0);
  EXPECT_TRUE(renovar->isEnabled());

  // The second machine: no controls yet; one added through the editor.
  pagina.GridEqui()->setCurrentCell(fila_e2, 0);
  EXPECT_EQ(pagina.Grid()->rowCount(), 0);
  EXPECT_FALSE(pagina.findChild<QToolButton*>("AccionEditar")->isEnabled());
  // The responder plays the user for each modal window opened while `modales` lives: it gets the
  // form, works its fields and returns the dialog's result code. A form of another type is
  // rejected, and its name then shows up in Mostrados().
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto* editor = dynamic_cast<TFormEdDatosControles*>(&f);
    if (editor == nullptr) return int(QDialog::Rejected);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Añadir nuevo control"));
    auto* tipo = editor->findChild<QComboBox*>("CbControl");
    EXPECT_EQ(tipo->count(), 3);
    // The type is picked by the code kept in the entry's data, not by position, so the choice does
    // not depend on the order or number of entries in the combo.
    tipo->setCurrentIndex(tipo->findData(oca_));
    auto* empresa = editor->findChild<QComboBox*>("CbEmpresa");
    empresa->setCurrentIndex(empresa->findData(empresa_serv_));
    editor->findChild<QLineEdit*>("EditRenovacion")->setText("05/07/2024");
    editor->findChild<QLineEdit*>("EditCaducidad")->setText("05/07/2025");
    auto* importe = editor->findChild<QLineEdit*>("EditImporte");
    importe->setText("100,00");
    // QLineEdit::setText does not emit textEdited, which Qt keeps for typing by the user. The
    // signal is emitted by hand so that whatever the editor connects to it runs as it would at the
    // keyboard.
    emit importe->textEdited("100,00");
    EXPECT_TRUE(editor->BtnAceptar()->isEnabled());
    editor->BtnAceptar()->click();
    // The dialog's own result goes back to the page, so if the button did not accept, the page
    // sees a rejection and the row count below fails.
    return int(editor->result());
  });
  pagina.Anadir();
  ASSERT_EQ(modales.Mostrados(), QStringList{"FormEdDatosControlesEqui"});
  // Each message box shown becomes a failure carrying its title and text, which tells far more
  // than a bare check that none appeared.
  for (const auto& d : respuestas.Mostrados()) ADD_FAILURE() << d.titulo.toStdString() << ": " << d.texto.toStdString();
  ASSERT_EQ(pagina.Grid()->rowCount(), 1);
  EXPECT_EQ(pagina.findChild<QLabel*>("LblTotal")->text(), "Importe Total: 100,00  ");
  // The notice is counted from the expiry typed in the editor: from 10 June to 5 July 2025 is 20
  // days left in June plus 5 in July, so 25. The page's saving has to produce the stored notice
  // too, not just the control's row.
  EXPECT_EQ(AvisosEqui(e2_, oca_), std::vector<std::string>{"Faltan 25 días"});
  // The machine's control must not end up in the DatosControles table.
  EXPECT_EQ(Contar("DatosControles"), 0);

  // "Imprimir": the selected machine's controls, or every machine's from the
  // drop-down; the staged rows go once printed.
  std::vector<int> paginas;
  // Replaces the showing of a report, so nothing opens on screen and the page count of each one is
  // kept. The direct call and the two menu entries triggered below give the three counts expected.
  pagina.MostrarInforme = [&](const platform::report::PreparedReport& informe) {
    paginas.push_back(static_cast<int>(informe.pages.size()));
  };
  pagina.Imprimir();
  auto* menu = pagina.findChild<QToolButton*>("AccionImprimir")->menu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 3);
  menu->actions()[1]->trigger();
  menu->actions()[2]->trigger();
  ASSERT_EQ(paginas.size(), 3u);
  EXPECT_GT(paginas[0], 0);
  EXPECT_EQ(Contar("AuxDatConEqui", {}, calc::TBase::Local), 0);
}

// "Imprimir" of every machine follows the register's filter as the register
// lists it: a single state, the combined "En Servicio y Taller", none, and
// the registration dates.
TEST_F(VentanasControlesEquiTest, PrintOfEveryMachineFollowsTheRegistersFilter) {
  common::TRespuestasSimuladas respuestas;
  ASSERT_TRUE(AnadirOca(e1_));
  ASSERT_TRUE(AnadirOca(e2_));
  // Puts the two machines in different states so that a filter on one state can tell them apart:
  // e2_ answers to "2", while e1_ keeps the state it was seeded with and answers to "3".
  Cambiar("Equipos1", e2_, {{"ESTADO_EQUI", "2"}});
  Cambiar("Equipos1", e1_, {{"FECHA_ALTA", calc::DiaMotor(QDate(2024, 1, 10))}});
  Cambiar("Equipos1", e2_, {{"FECHA_ALTA", calc::DiaMotor(QDate(2020, 5, 1))}});
  TFormDatosControlesEqui pagina(ctx(), IniEqui());
  pagina.Refrescar();
  std::vector<int> impresas;  // the machines of the staged rows
  // The staged rows are read inside the hook because they are there while the report is being
  // shown and are deleted once printing ends. Reading them after ImprimirControles would find an
  // empty table.
  pagina.MostrarInforme = [&](const platform::report::PreparedReport&) {
    for (const std::string& e : Textos("AuxDatConEqui", "COD_EQUIPO", {}, calc::TBase::Local))
      impresas.push_back(std::stoi(e));
  };
  struct TCasoFiltro {
    const char* estado;
    const char* desde;
    std::vector<int> maquinas;
  };
  // Each case gives the state, the first registration date and the machines expected. In the last
  // one -1 lets both states through, but the date 01/01/2023 keeps e1_, registered on 10/01/2024,
  // and drops e2_, registered on 01/05/2020.
  const TCasoFiltro casos[] = {
      {"2", "", {e2_}}, {"3", "", {e1_}}, {"-1", "", {e1_, e2_}}, {"-1", "01/01/2023", {e1_}},
  };
  for (const TCasoFiltro& caso : casos) {
    SCOPED_TRACE(std::string(caso.estado) + " " + caso.desde);
    {
      // The register's filter is written to the settings file that the application state names.
      // UpdateFile and the end of the block come before printing, since the page takes the
      // criteria from that file.
      platform::TIniFile ini(estado().RutaConfigIni());
      ini.WriteString("EquiposVehi", "EstadoEqui", caso.estado);
      ini.WriteString("EquiposVehi", "FechaDel", caso.desde);
      ini.UpdateFile();
    }
    impresas.clear();
    // False asks for the machines of the register's filter instead of the selected one. The page
    // is not refreshed between cases, so the filter has to be read again at each printing.
    pagina.ImprimirControles(false);
    // The order of the staged rows is not under test. Sorting lets them be compared with lists
    // written as e1_, e2_, which relies on e1_ being the lower code.
    std::sort(impresas.begin(), impresas.end());
    EXPECT_EQ(impresas, caso.maquinas);
  }
  EXPECT_TRUE(respuestas.Mostrados().empty());
}

TEST_F(VentanasControlesEquiTest, NotesListAddsANoteOfThePagesControl) {
  common::TRespuestasSimuladas respuestas;
  ASSERT_TRUE(AnadirSeguro(e1_));
  TFormDatosControlesEqui pagina(ctx(), IniEqui());
  pagina.Refrescar();
  pagina.GridEqui()->setCurrentCell(FilaDeTexto(pagina.GridEqui(), 0, "E-0001"), 0);
  ASSERT_EQ(pagina.Grid()->rowCount(), 1);
  // One responder serves two nested windows. Notas() opens the list, the list's Anadir() opens the
  // note editor from inside the first call, and the same function is entered again with the second
  // form.
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    if (auto* lista = dynamic_cast<TFormNotasControlesEqui*>(&f)) {
      lista->Refrescar();
      EXPECT_EQ(lista->Grid()->rowCount(), 0);
      EXPECT_FALSE(lista->findChild<QToolButton*>("AccionEditar")->isEnabled());
      // Returns once the nested editor has closed, so the row counted next is the note just saved
      // and the list has reloaded by itself.
      lista->Anadir();
      EXPECT_EQ(lista->Grid()->rowCount(), 1);
      return int(QDialog::Accepted);
    }
    auto* nota = dynamic_cast<TFormEdNotasControles*>(&f);
    if (nota == nullptr) return int(QDialog::Rejected);
    nota->Refrescar();
    nota->EditFecha()->setText("01/07/2025");
    // A date alone is not enough to accept a note. The button comes on when the text is filled in,
    // which the next two lines show.
    EXPECT_FALSE(nota->BtnAceptar()->isEnabled());
    nota->DbmNotas()->setPlainText("PRÓRROGA");
    EXPECT_TRUE(nota->BtnAceptar()->isEnabled());
    nota->BtnAceptar()->click();
    return int(nota->result());
  });
  pagina.Notas();
  // The order matters: the list is recorded first and the editor opened from it second.
  EXPECT_EQ(modales.Mostrados(), (QStringList{"FormNotasControlesEqui", "FormEdNotasConEqui"}));
  for (const auto& d : respuestas.Mostrados()) ADD_FAILURE() << d.titulo.toStdString() << ": " << d.texto.toStdString();
  // The page reloads after the notes window closes. Its first column now says that the control has
  // notes, and the notice counts to the note's date instead of the control's expiry: 10 June to 1
  // July 2025 is 21 days.
  EXPECT_EQ(pagina.Grid()->item(0, 0)->text(), "SI");
  EXPECT_EQ(pagina.Grid()->item(0, 5)->text(), "Faltan 21 días");
  // The stored notice has to agree with the one on the grid, since a note moves the date of both.
  EXPECT_EQ(AvisosEqui(e1_, seguro_), std::vector<std::string>{"Faltan 21 días"});
}

TEST_F(VentanasControlesEquiTest, ExpiredListColoursTheNoticesAndRenewsTheSelectedOne) {
  common::TRespuestasSimuladas respuestas;
  // One control expires on the current day and the other five days later, so both are near enough
  // to be listed and yet differ in notice text and colour.
  ASSERT_TRUE(AnadirEqui(e1_, oca_, QDate(2024, 6, 10), QDate(2025, 6, 10), 100));
  ASSERT_TRUE(AnadirEqui(e1_, seguro_, QDate(2024, 6, 15), QDate(2025, 6, 15), 150));
  TFormCaducaControlesEqui lista(ctx(), IniEqui());
  std::vector<int> seguidos;
  // The list reports the machine of the current notice through this hook, so that a listener can
  // follow it. Both notices belong to e1_, so its code is the last one received whichever row is
  // current.
  lista.AlCambiarAviso = [&](int equipo) { seguidos.push_back(equipo); };
  lista.Refrescar();
  ASSERT_EQ(lista.Grid()->rowCount(), 2);
  const int fila_oca = FilaDeTexto(lista.Grid(), 3, "REVISIÓN OCA");
  const int fila_seguro = FilaDeTexto(lista.Grid(), 3, "SEGURO");
  EXPECT_EQ(lista.Grid()->item(fila_oca, 5)->text(), "Hoy");
  // The notice due today is painted red and the one still five days away dark blue. The checks
  // look at the first column in one row and the notice column in the other, so the colour is not
  // tied to a single cell.
  EXPECT_EQ(lista.Grid()->item(fila_oca, 0)->foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(lista.Grid()->item(fila_seguro, 5)->foreground().color(), QColor(0, 0, 128));
  lista.Grid()->setCurrentCell(fila_seguro, 0);
  EXPECT_FALSE(seguidos.empty());
  EXPECT_EQ(seguidos.back(), e1_);
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto* editor = dynamic_cast<TFormEdDatosControles*>(&f);
    if (editor == nullptr) return int(QDialog::Rejected);
    editor->Refrescar();
    // The editor opened for a renewal must already carry the control of the selected row.
    // Accepting stays off until new data is entered, so the old period cannot be saved again as it
    // stands.
    EXPECT_EQ(editor->Editor().Datos.s_tipo, "SEGURO");
    EXPECT_FALSE(editor->BtnAceptar()->isEnabled());
    editor->findChild<QLineEdit*>("EditCaducidad")->setText("15/06/2026");
    auto* importe = editor->findChild<QLineEdit*>("EditImporte");
    importe->setText("170,00");
    emit importe->textEdited("170,00");
    editor->BtnAceptar()->click();
    return int(editor->result());
  });
  lista.Renovar();
  ASSERT_EQ(modales.Mostrados(), QStringList{"FormEdDatosControlesEqui"});
  for (const auto& d : respuestas.Mostrados()) ADD_FAILURE() << d.titulo.toStdString() << ": " << d.texto.toStdString();
  // The renewed insurance now expires on 15 June 2026, too far ahead for this list, so the OCA
  // inspection is the one row left. The period replaced was moved to the history, as the next
  // count shows.
  ASSERT_EQ(lista.Grid()->rowCount(), 1);
  EXPECT_EQ(lista.Grid()->item(0, 3)->text(), "REVISIÓN OCA");
  EXPECT_EQ(Contar("HistoControlesEqui", DondeEqui(e1_, seguro_)), 1);
  EXPECT_EQ(estado().PantallaEquiActual, kPaginaCaducaControlesEqui);

  // "Notas sobre Controles": the notes of the notice's machine.
  NotaEqui(e1_, oca_, QDate(2025, 7, 20));
  {
    // This second simulator lives in its own block while the first is still in scope. It answers
    // the windows opened by Notas(), which its own record confirms, and ends before the rest of
    // the test goes on.
    common::TModalesSimulados notas([&](common::tFormBase& f) {
      auto* ventana = dynamic_cast<TFormNotasControlesEqui*>(&f);
      if (ventana == nullptr) return int(QDialog::Rejected);
      ventana->Refrescar();
      EXPECT_EQ(ventana->Grid()->rowCount(), 1);
      EXPECT_TRUE(ventana->findChild<QToolButton*>("AccionAnadir")->isEnabled());
      return int(QDialog::Rejected);
    });
    lista.Notas();
    EXPECT_EQ(notas.Mostrados(), QStringList{"FormNotasControlesEqui"});
  }
  EXPECT_EQ(lista.Grid()->rowCount(), 1);

  int impresos = 0;
  lista.MostrarInforme = [&](const platform::report::PreparedReport& informe) { impresos = informe.PageCount(); };
  lista.Imprimir();
  // A single notice remains, so the report fits on one page. The counter starts at 0, which would
  // reveal a report that was never shown.
  EXPECT_EQ(impresos, 1);
}

TEST_F(VentanasControlesEquiTest, ExportDialogWritesTheSelectedMachinesControls) {
  common::TRespuestasSimuladas respuestas;
  ASSERT_TRUE(AnadirOca(e1_));
  const QString ruta = QString::fromStdString(carpeta_ + "/controles_equi.xlsx");
  // The last argument replaces the prompt for the file name, so the dialog gets its path without
  // opening a window. The machine passed is the one that counts as selected.
  TFormFiltroExcelControlesEqui dialogo(ctx(), e1_, {}, nullptr, [&] { return ruta; });
  dialogo.Refrescar();
  // Nothing is chosen at the start, so there is no scope to export and the button is off until one
  // of the options is clicked.
  EXPECT_FALSE(dialogo.BtnAceptar->isEnabled());
  auto* seleccion = dialogo.findChild<QButtonGroup*>("RgEquiSele");
  ASSERT_NE(seleccion, nullptr);
  // A click is used because setChecked would not emit the group's clicked signals, and the dialog
  // might then miss the choice.
  seleccion->button(0)->click();
  EXPECT_TRUE(dialogo.BtnAceptar->isEnabled());
  dialogo.BtnAceptar->click();
  for (const auto& d : respuestas.Mostrados()) ADD_FAILURE() << d.titulo.toStdString() << ": " << d.texto.toStdString();
  EXPECT_EQ(dialogo.Ruta(), ruta);
  EXPECT_TRUE(QFile::exists(ruta));
}

TEST_F(VentanasControlesEquiTest, HistoryListsTheArchivedPeriodsAndDeletesThem) {
  common::TRespuestasSimuladas respuestas;
  // The history window takes its machines from HistoEquipos, not from the live register, so the
  // two seeded machines need rows there as well.
  for (const int e : {e1_, e2_}) {
    Insertar("HistoEquipos", {{"COD_EQUI", e}, {"MATRI_EQUI", e == e1_ ? "E-0001" : "E-0002"}, {"ESTADO_EQUI", "0"}});
  }
  // Two periods of 100 for e1_ make the total of 200,00 checked below. The period given to e2_
  // afterwards must stay out of that total and survive the deletions.
  for (const int anio : {2022, 2023}) {
    Insertar("HistoControlesEqui", {{"COD_EQUIPO", e1_}, {"COD_CONTROL", oca_}, {"S_CONTROL", "REVISIÓN OCA"},
                                    {"RENOVACION", Dia(anio, 7, 5)}, {"TOTAL", 100.0}});
  }
  Insertar("HistoControlesEqui", {{"COD_EQUIPO", e2_}, {"COD_CONTROL", oca_}, {"S_CONTROL", "REVISIÓN OCA"},
                                  {"RENOVACION", Dia(2023, 7, 5)}, {"TOTAL", 100.0}});
  Insertar("HistoNotasConEqui", {{"COD_EQUIPO", e1_}, {"COD_CONTROL", oca_}, {"S_CONTROL", "REVISIÓN OCA"}});
  TFormHistoControlesEqui historico(ctx(), IniEqui());
  historico.Refrescar();
  EXPECT_EQ(estado().PantallaEquiActual, kPaginaHistoControlesEqui);
  ASSERT_EQ(historico.GridHistoEqui()->rowCount(), 2);
  historico.GridHistoEqui()->setCurrentCell(FilaDeTexto(historico.GridHistoEqui(), 0, "E-0001"), 0);
  ASSERT_EQ(historico.Grid()->rowCount(), 2);
  EXPECT_EQ(historico.findChild<QLabel*>("LblTotal")->text(), "Importe Total: 200,00 ");
  std::vector<int> impresos;
  historico.MostrarInforme = [&](const platform::report::PreparedReport& informe) {
    impresos.push_back(informe.PageCount());
  };
  // The selected machine's report and then the one for the whole list, each leaving one entry. The
  // selected machine's two periods fit on one page.
  historico.ImprimirSeleccionado();
  historico.Imprimir(false);
  ASSERT_EQ(impresos.size(), 2u);
  EXPECT_EQ(impresos[0], 1);
  EXPECT_EQ(Contar("AuxDatConEqui", {}, calc::TBase::Local), 0);
  {
    common::TModalesSimulados notas([&](common::tFormBase& f) {
      EXPECT_EQ(f.findChild<QTableWidget*>("GridHistoNotasConEqui")->rowCount(), 1);
      return int(QDialog::Rejected);
    });
    historico.Notas();
    EXPECT_EQ(notas.Mostrados(), QStringList{"FormHistoNotasControlesEqui"});
  }
  // Queues the answer to the next question box, where 0 is yes and 1 is no. It has to be queued
  // before the action that asks, because the call does not return until the question is answered.
  respuestas.EnCola({0});
  historico.EliminarUno();
  EXPECT_EQ(historico.Grid()->rowCount(), 1);
  // Deleting one period leaves the machine's archived note alone. The note goes further down, when
  // the machine's remaining periods are deleted together.
  EXPECT_EQ(Contar("HistoNotasConEqui"), 1);
  // The machine's remaining periods through the filter dialog.
  respuestas.EnCola({0});
  common::TModalesSimulados filtro([](common::tFormBase&) { return int(QDialog::Accepted); });
  historico.EliminarEquiSele();
  EXPECT_EQ(filtro.Mostrados(), QStringList{"FormFiltroHistoControlesEqui"});
  EXPECT_EQ(historico.Grid()->rowCount(), 0);
  EXPECT_EQ(Contar("HistoNotasConEqui"), 0);
  // The period left is the one of e2_: the deletion through the dialog is bounded by the selected
  // machine even when no criterion is set.
  EXPECT_EQ(Contar("HistoControlesEqui"), 1);
}

// The filter dialog's answer: the service company `empresa` chosen, accepted.
int ElegirEmpreServHistoEqui(common::tFormBase& f, const QString& empresa) {
  auto* combo = f.findChild<QComboBox*>("CbEmpreServ");
  const int i = combo == nullptr ? -1 : combo->findText(empresa);
  EXPECT_GE(i, 0) << empresa.toStdString();
  if (i < 0) return int(QDialog::Rejected);
  combo->setCurrentIndex(i);
  // Changing the index from code does not emit activated, which Qt keeps for a choice made by the
  // user, so it is sent by hand. The button that removes the criterion has to come on as a result.
  emit combo->activated(i);
  EXPECT_TRUE(f.findChild<QPushButton*>("BtnEliminaFiltroEmpreServ")->isEnabled());
  EXPECT_EQ(f.findChild<QPushButton*>("BtnEliminaFiltroEmpreServ")->toolTip(), "Elimina el filtro");
  EXPECT_EQ(f.findChild<QWidget*>("BtnEliminaFiltroDel")->toolTip(), "Eliminar Filtro Del");
  // The cast is unchecked, so this helper may be used just for the history's filter dialog. Its
  // button is clicked before returning, so that the form takes in the criteria its caller will
  // read.
  static_cast<TFormFiltroHistoControlEqui&>(f).BtnAceptar->click();
  return int(QDialog::Accepted);
}

// The archived machines listed are those of the archive's filter as the
// grid's hint states it, its registration dates too.
TEST_F(VentanasControlesEquiTest, HistoryMachinesFollowTheArchiveFilterWithItsDates) {
  Insertar("HistoEquipos", {{"COD_EQUI", e1_}, {"MATRI_EQUI", "E-0001"}, {"ESTADO_EQUI", "0"},
                            {"FECHA_ALTA", calc::DiaMotor(QDate(2024, 1, 10))}});
  Insertar("HistoEquipos", {{"COD_EQUI", e2_}, {"MATRI_EQUI", "E-0002"}, {"ESTADO_EQUI", "0"},
                            {"FECHA_ALTA", calc::DiaMotor(QDate(2020, 5, 1))}});
  equipos::TFiltroEquipos filtro;
  filtro.FechaDel = QDate(2023, 1, 1);
  // The filter is saved before the window is made, since the window is expected to pick it up from
  // the settings. With 01/01/2023 as the first date, the machine registered on 10/01/2024 stays
  // and the one registered on 01/05/2020 goes.
  equipos::GuardarFiltroHistoEquipos(IniEqui(), filtro);
  TFormHistoControlesEqui historico(ctx(), IniEqui());
  historico.Refrescar();
  ASSERT_EQ(historico.GridHistoEqui()->rowCount(), 1);
  EXPECT_EQ(historico.GridHistoEqui()->item(0, 0)->text(), "E-0001");
  EXPECT_TRUE(historico.GridHistoEqui()->toolTip().contains("01/01/2023"));
}

TEST_F(VentanasControlesEquiTest, HistoryFilterByServiceCompanyIsSavedAndBoundsTheMachinesDeletion) {
  common::TRespuestasSimuladas respuestas;
  const int itv = Insertar("EmpreServ", {{"EMPRESA", "ITV SUR"}});
  Insertar("HistoEquipos", {{"COD_EQUI", e1_}, {"MATRI_EQUI", "E-0001"}, {"ESTADO_EQUI", "0"}});
  // One period for each company on the same machine and control: 2022 belongs to the fixture's
  // company, shown as OCA GLOBAL, and 2023 to ITV SUR. Just the company can tell which one a
  // filter keeps.
  for (const auto& [anio, servicio] : {std::pair{2022, empresa_serv_}, std::pair{2023, itv}}) {
    Insertar("HistoControlesEqui", {{"COD_EQUIPO", e1_}, {"COD_CONTROL", oca_}, {"S_CONTROL", "REVISIÓN OCA"},
                                    {"EMPRESA_SERV", servicio}, {"RENOVACION", Dia(anio, 7, 5)}, {"TOTAL", 100.0}});
  }
  TFormHistoControlesEqui historico(ctx(), IniEqui());
  historico.Refrescar();
  auto* quitar = historico.findChild<QToolButton*>("AccionEliminarFiltroHistoControlEqui");
  ASSERT_NE(quitar, nullptr);
  // With no filter saved there is nothing to remove, so the action starts off. It must follow the
  // filter, on once one is set and off again after QuitarFiltro().
  EXPECT_FALSE(quitar->isEnabled());
  ASSERT_EQ(historico.Grid()->rowCount(), 2);
  {
    common::TModalesSimulados filtro([](common::tFormBase& f) { return ElegirEmpreServHistoEqui(f, "OCA GLOBAL"); });
    historico.Filtrar();
    EXPECT_EQ(filtro.Mostrados(), QStringList{"FormFiltroHistoControlesEqui"});
  }
  // The name chosen in the combo is kept as the company's code, and the periods listed go from two
  // to one.
  EXPECT_EQ(historico.Filtro().EmpreServ, empresa_serv_);
  ASSERT_EQ(historico.Grid()->rowCount(), 1);
  {
    // A criterion removed in the dialog and then cancelled: the filter stays.
    common::TModalesSimulados cancelado([](common::tFormBase& f) {
      auto* quitar_empresa = f.findChild<QPushButton*>("BtnEliminaFiltroEmpreServ");
      EXPECT_TRUE(quitar_empresa != nullptr && quitar_empresa->isEnabled());
      if (quitar_empresa != nullptr) quitar_empresa->click();
      return int(QDialog::Rejected);
    });
    historico.Filtrar();
  }
  EXPECT_EQ(historico.Filtro().EmpreServ, empresa_serv_);
  EXPECT_EQ(historico.Grid()->rowCount(), 1);
  // The total has no service-company criterion.
  EXPECT_EQ(historico.findChild<QLabel*>("LblTotal")->text(), "Importe Total: 200,00 ");
  EXPECT_TRUE(quitar->isEnabled());
  EXPECT_TRUE(historico.Grid()->toolTip().contains("Empresa: OCA GLOBAL"));
  {
    // Another showing reads the saved filter.
    TFormHistoControlesEqui otra(ctx(), IniEqui());
    otra.Refrescar();
    EXPECT_EQ(otra.Grid()->rowCount(), 1);
  }
  historico.QuitarFiltro();
  // Removing the filter brings back both periods and clears the hint, which describes the criteria
  // in force.
  EXPECT_EQ(historico.Grid()->rowCount(), 2);
  EXPECT_FALSE(quitar->isEnabled());
  EXPECT_EQ(historico.Grid()->toolTip(), "");

  // "Registros del Equipo Seleccionado": cancelled, nothing goes; with ITV
  // SUR chosen, only that company's period goes.
  respuestas.EnCola({0});
  {
    common::TModalesSimulados cancelado([](common::tFormBase&) { return int(QDialog::Rejected); });
    historico.EliminarEquiSele();
  }
  EXPECT_EQ(Contar("HistoControlesEqui"), 2);
  respuestas.EnCola({0});
  {
    common::TModalesSimulados filtro([](common::tFormBase& f) { return ElegirEmpreServHistoEqui(f, "ITV SUR"); });
    historico.EliminarEquiSele();
  }
  EXPECT_EQ(Contar("HistoControlesEqui"), 1);
  // The second count shows which period was left: OCA GLOBAL's. Counting one row alone would also
  // pass if the wrong one had been deleted.
  EXPECT_EQ(Contar("HistoControlesEqui", "Where Empresa_Serv = " + std::to_string(empresa_serv_)), 1);
  EXPECT_EQ(historico.Grid()->rowCount(), 0) << "the list keeps the deletion's filter";
}

TEST_F(VentanasControlesEquiTest, TypesListShowsTheMachinesTypes) {
  // The types list is one form that takes its side as an argument. LadoEquipos() gives it the
  // machines' title and the machines' types.
  TFormControles lista(LadoEquipos(), ctx(), false);
  lista.Refrescar();
  EXPECT_EQ(lista.windowTitle(), "Controles de Equipos");
  ASSERT_EQ(lista.Grid()->rowCount(), 2);
  EXPECT_EQ(lista.Grid()->item(0, 0)->text(), "REVISIÓN OCA");
  EXPECT_TRUE(lista.findChild<QToolButton*>("AccionEditaControl")->isEnabled());
}

}  // namespace
}  // namespace controles::testing

namespace controles::testing {
namespace {

// The page keeps its own context: it is shown again long after it was made.
TEST_F(VentanasControlesEquiTest, PageEmbeddedInItsTabShowsAgain) {
  QWidget hoja;
  // Made from a context that does not outlive the call, as the program does.
  auto* pagina = new TFormDatosControlesEqui(calc::CalcContext(ctx()), IniEqui());
  pagina->IncrustarEn(&hoja);
  // The temporary context was destroyed at the end of the statement that made the page, so both
  // refreshes depend on the page's own copy. The second stands for coming back to the tab and must
  // list the machines again without trouble.
  pagina->Refrescar();
  pagina->Refrescar();
  EXPECT_EQ(pagina->GridEqui()->rowCount(), 2);
}

}  // namespace
}  // namespace controles::testing

namespace controles::testing {
namespace {

// The search dialog's answer: `texto` typed, accepted.
common::TModalesSimulados::Responder BuscarTextoHistoControlesEqui(const char* texto) {
  return [texto](common::tFormBase& w) {
    auto* buscar = dynamic_cast<common::TFormBuscarTexto*>(&w);
    EXPECT_NE(buscar, nullptr) << w.objectName().toStdString();
    if (buscar == nullptr) return int(QDialog::Rejected);
    EXPECT_EQ(buscar->windowTitle(), common::TituloBuscarTexto(QStringLiteral("Histórico de Equipos")));
    buscar->EditTexto()->setText(texto);
    return int(QDialog::Accepted);
  };
}

// The archived machines' bar: the search moves to the machine found (its
// periods follow), "Buscar Siguiente" only after a search; the column
// chooser hides a column, which the next showing keeps.
TEST_F(VentanasControlesEquiTest, HistoryMachinesAreSearchedAndTheirColumnsChosen) {
  common::TRespuestasSimuladas respuestas;
  for (const char* matricula : {"E-0001", "E-0002", "E-0003"}) {
    // The third machine gets code 99 and exists here just as an archived row, so the search has
    // one more match to move to after E-0002.
    const int equipo = std::string(matricula) == "E-0001" ? e1_ : std::string(matricula) == "E-0002" ? e2_ : 99;
    Insertar("HistoEquipos", {{"COD_EQUI", equipo}, {"MATRI_EQUI", matricula}, {"ESTADO_EQUI", "0"}});
  }
  // Just E-0002 has a period. The lower grid therefore goes from 0 rows to 1 and back to 0 as the
  // search moves, which proves that it follows the current machine.
  Insertar("HistoControlesEqui", {{"COD_EQUIPO", e2_}, {"COD_CONTROL", seguro_}, {"S_CONTROL", "SEGURO"},
                                  {"RENOVACION", Dia(2023, 8, 20)}, {"TOTAL", 90.0}});
  TFormHistoControlesEqui historico(ctx(), IniEqui());
  historico.Refrescar();
  auto* buscar = historico.findChild<QToolButton*>("AccionBuscarHistoEqui");
  auto* siguiente = historico.findChild<QToolButton*>("AccionBuscarSiguienteHistoEqui");
  ASSERT_NE(buscar, nullptr);
  ASSERT_NE(siguiente, nullptr);
  EXPECT_TRUE(buscar->isEnabled());
  EXPECT_FALSE(siguiente->isEnabled());
  ASSERT_EQ(historico.GridHistoEqui()->rowCount(), 3);
  EXPECT_EQ(historico.GridHistoEqui()->currentRow(), 0);
  EXPECT_EQ(historico.Grid()->rowCount(), 0);
  {
    // The lower-case text matches all three plates, so case is ignored. The first search stops at
    // E-0001, already the current row, so it does not skip the row it starts from; searching on
    // does.
    common::TModalesSimulados modales(BuscarTextoHistoControlesEqui("e-000"));
    historico.BuscarEquipo();
  }
  EXPECT_EQ(historico.GridHistoEqui()->currentRow(), 0);
  EXPECT_TRUE(siguiente->isEnabled());
  historico.BuscarSiguienteEquipo();  // the same text, after E-0001
  EXPECT_EQ(historico.GridHistoEqui()->currentRow(), 1);
  ASSERT_EQ(historico.Grid()->rowCount(), 1);
  EXPECT_EQ(historico.Grid()->item(0, 1)->text(), "SEGURO");
  historico.BuscarSiguienteEquipo();  // E-0003
  EXPECT_EQ(historico.GridHistoEqui()->currentRow(), 2);
  EXPECT_EQ(historico.Grid()->rowCount(), 0);
  EXPECT_TRUE(respuestas.Mostrados().empty());

  {
    common::TModalesSimulados chooser([](common::tFormBase& w) {
      auto& c = dynamic_cast<app::gridconfig::TFormConfiguracionGrid&>(w);
      // The equipment pages' designed "Equipos" page, its five boxes.
      auto* grupo = c.findChild<QGroupBox*>();
      EXPECT_EQ(grupo != nullptr ? grupo->title() : QString(), " Equipos  ");
      EXPECT_EQ(c.Casillas().size(), 5u);
      EXPECT_NE(c.Casilla("Equipo"), nullptr);
      // The box is clicked to clear it, as the user would, and accepting then hides the column. It
      // is column 2, the one titled "Equipo".
      if (c.Casilla("Equipo") != nullptr) c.Casilla("Equipo")->click();
      c.findChild<QPushButton*>("BtnAceptar")->click();
      return c.result();
    });
    historico.findChild<QToolButton*>("AccionOcultarColumnasHistoEqui")->click();
    EXPECT_EQ(chooser.Mostrados().size(), 1);
  }
  EXPECT_TRUE(historico.GridHistoEqui()->isColumnHidden(2));
  // A window made afresh hides the same column, so the choice was stored and not just applied to
  // the first grid. The plate column stays visible, so the stored choice covers the right one.
  TFormHistoControlesEqui otra(ctx(), IniEqui());
  otra.Refrescar();
  EXPECT_TRUE(otra.GridHistoEqui()->isColumnHidden(2));
  EXPECT_FALSE(otra.GridHistoEqui()->isColumnHidden(0));
}

// The archived machines' grid: its five columns, a title click orders it
// (the next showing keeps the order), and "Eliminar registro" deletes the
// current machine with its whole archive: the delete right, the question,
// and nothing deleted when another workstation holds one of its rows.
TEST_F(VentanasControlesEquiTest, HistoryMachinesShowFiveColumnsSortAndAreDeletedWithTheirArchive) {
  common::TRespuestasSimuladas respuestas;
  // The carriers' plates run against the machines' own: E-0001 has 9999-ZZZ and E-0002 has
  // 0001-AAA. Ordering by the last column must therefore swap the rows.
  Insertar("HistoEquipos", {{"COD_EQUI", e1_}, {"MATRI_EQUI", "E-0001"}, {"COD_EQUIPO", "U0001"},
                            {"S_TIPO_EQUI", "CARRETILLA"}, {"HORAS_TRABAJO", 1234.5}, {"S_MATRI_VEHI", "9999-ZZZ"}});
  Insertar("HistoEquipos", {{"COD_EQUI", e2_}, {"MATRI_EQUI", "E-0002"}, {"COD_EQUIPO", "U0002"},
                            {"S_TIPO_EQUI", "GRÚA"}, {"S_MATRI_VEHI", "0001-AAA"}});
  // The row's code is kept so that a second session can hold this very row later. Its expiry,
  // 2023, is later than the insurance's, 2022, so ordering by expiry reverses the order in which
  // the periods first appear.
  const int bloqueado = Insertar("HistoControlesEqui", {{"COD_EQUIPO", e1_}, {"COD_CONTROL", oca_},
                                                        {"S_CONTROL", "REVISIÓN OCA"}, {"RENOVACION", Dia(2022, 7, 5)},
                                                        {"CADUCIDAD", Dia(2023, 7, 5)}});
  Insertar("HistoControlesEqui", {{"COD_EQUIPO", e1_}, {"COD_CONTROL", seguro_}, {"S_CONTROL", "SEGURO"},
                                  {"RENOVACION", Dia(2021, 8, 20)}, {"CADUCIDAD", Dia(2022, 8, 20)}});
  Insertar("HistoControlesEqui", {{"COD_EQUIPO", e2_}, {"COD_CONTROL", oca_}, {"S_CONTROL", "REVISIÓN OCA"},
                                  {"RENOVACION", Dia(2023, 7, 5)}});
  Insertar("HistoNotasConEqui", {{"COD_EQUIPO", e1_}, {"COD_CONTROL", oca_}, {"S_CONTROL", "REVISIÓN OCA"}});
  TFormHistoControlesEqui historico(ctx(), IniEqui());
  historico.Refrescar();
  QTableWidget* maquinas = historico.GridHistoEqui();
  ASSERT_EQ(maquinas->columnCount(), 5);
  QStringList titulos;
  for (int c = 0; c < 5; ++c) titulos << maquinas->horizontalHeaderItem(c)->text();
  EXPECT_EQ(titulos, (QStringList{"Matrícula Equipo", "Código Equipo", "Equipo", "Horas Trabajo", "Matrícula Vehículo"}));
  ASSERT_EQ(maquinas->rowCount(), 2);
  EXPECT_EQ(maquinas->item(0, 0)->text(), "E-0001");
  EXPECT_EQ(maquinas->item(0, 3)->text(), "1.234,50");
  EXPECT_EQ(maquinas->item(0, 4)->text(), "9999-ZZZ");

  // By the carrier's plate; the periods by their expiry, not by control.
  emit maquinas->horizontalHeader()->sectionClicked(4);
  EXPECT_EQ(maquinas->item(0, 0)->text(), "E-0002");
  maquinas->setCurrentCell(1, 0);
  ASSERT_EQ(historico.Grid()->rowCount(), 2);
  EXPECT_EQ(historico.Grid()->item(0, 1)->text(), "REVISIÓN OCA");
  emit historico.Grid()->horizontalHeader()->sectionClicked(3);
  EXPECT_EQ(historico.Grid()->item(0, 1)->text(), "SEGURO");
  emit historico.Grid()->horizontalHeader()->sectionClicked(0);  // "Notas" does not sort
  EXPECT_EQ(historico.Grid()->item(0, 1)->text(), "SEGURO");
  {
    // A second window opens with both orders already in force, the machines by carrier's plate and
    // the periods by expiry, without a title being clicked.
    TFormHistoControlesEqui otra(ctx(), IniEqui());
    otra.Refrescar();
    EXPECT_EQ(otra.GridHistoEqui()->item(0, 0)->text(), "E-0002");
    otra.GridHistoEqui()->setCurrentCell(1, 0);
    ASSERT_EQ(otra.Grid()->rowCount(), 2);
    EXPECT_EQ(otra.Grid()->item(0, 1)->text(), "SEGURO");
  }
  ASSERT_TRUE(respuestas.Mostrados().empty());

  auto* eliminar = historico.findChild<QToolButton*>("AccionEliminarHistoEqui");
  ASSERT_NE(eliminar, nullptr);
  EXPECT_TRUE(eliminar->isEnabled());
  maquinas->setCurrentCell(FilaDeTexto(maquinas, 0, "E-0001"), 0);
  // The third right is the one for deleting. Without it the click ends in a single warning and the
  // question is not asked, so no answer is queued.
  estado().Derechos = {true, true, false};
  eliminar->click();
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Atención");
  estado().Derechos = {true, true, true};
  respuestas.EnCola({1});  // No
  eliminar->click();
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(respuestas.Mostrados()[1].texto, "¿Desea ELIMINAR el registro seleccionado?");
  EXPECT_EQ(Contar("HistoEquipos"), 2);
  {
    // The second context plays the other workstation: editing the row there keeps it locked while
    // this window tries to delete the machine it belongs to.
    calc::TTabla bloqueo(ctx2(), calc::TBase::Principal, "HistoControlesEqui");
    ASSERT_TRUE(bloqueo->Locate("CODIGO", bloqueado));
    bloqueo->Edit();
    respuestas.EnCola({0});
    eliminar->click();
    bloqueo->Cancel();
  }
  // Two more messages came: the question, answered yes, and the error. Together with the earlier
  // warning and the refused question they make four.
  ASSERT_EQ(respuestas.Mostrados().size(), 4u);
  EXPECT_TRUE(respuestas.Mostrados()[3].texto.startsWith("Error al ELIMINAR registro."));
  // The deletion covers three tables and must be all or nothing. With one period locked, the two
  // machines, the three periods and the note are all still there.
  EXPECT_EQ(Contar("HistoEquipos"), 2);
  EXPECT_EQ(Contar("HistoControlesEqui"), 3);
  EXPECT_EQ(Contar("HistoNotasConEqui"), 1);
  // The other session cancelled its edit, which frees the row, so the same click now succeeds. The
  // count goes up by one, the question, with no error after it.
  respuestas.EnCola({0});
  eliminar->click();
  EXPECT_EQ(respuestas.Mostrados().size(), 5u);
  EXPECT_EQ(Contar("HistoEquipos"), 1);
  EXPECT_EQ(Contar("HistoControlesEqui", "Where Cod_Equipo = " + std::to_string(e1_)), 0);
  EXPECT_EQ(Contar("HistoNotasConEqui"), 0);
  EXPECT_EQ(Contar("HistoControlesEqui", "Where Cod_Equipo = " + std::to_string(e2_)), 1);
  ASSERT_EQ(maquinas->rowCount(), 1);
  EXPECT_EQ(maquinas->item(0, 0)->text(), "E-0002");
  // With E-0001 gone the window moves to E-0002 and shows its one period, which the deletion did
  // not touch.
  EXPECT_EQ(historico.Grid()->rowCount(), 1);
}

// The current period's amounts (the tax rate looked up by its code), the
// machine's line and the document actions, enabled by the paths given; a
// missing file is told.
TEST_F(VentanasControlesEquiTest, HistoryShowsThePeriodsAmountsAndDocuments) {
  common::TRespuestasSimuladas respuestas;
  Insertar("HistoEquipos", {{"COD_EQUI", e1_}, {"MATRI_EQUI", "E-0001"}, {"COD_EQUIPO", "U0001"},
                            {"HORAS_TRABAJO", 10.0}});
  // The period stores the tax as the code iva21_, while the label must show its rate, 21,00. The
  // figures agree with it: 21 % of the base of 180 is 37.8. REVERSO is left out so that one
  // document action has no path.
  Insertar("HistoControlesEqui", {{"COD_EQUIPO", e1_}, {"COD_CONTROL", oca_}, {"S_CONTROL", "REVISIÓN OCA"},
                                  {"RENOVACION", Dia(2023, 7, 5)}, {"IMPORTE", 200.0}, {"CONTROL_EMISIONES", 5.0},
                                  {"BASE_IMPONIBLE", 180.0}, {"TIPO_IMPUESTO", iva21_}, {"IMPUESTOS", 37.8},
                                  {"TASA_TRAFICO", 1.5}, {"TOTAL", 220.8},
                                  {"ANVERSO", carpeta_ + "/no_existe.pdf"}});
  TFormHistoControlesEqui historico(ctx(), IniEqui());
  historico.Refrescar();
  ASSERT_EQ(historico.Grid()->rowCount(), 1);
  const std::pair<const char*, const char*> cifras[] = {
      {"LblImporte", "200,00"},      {"LblEmisiones", "5,00"},    {"LblBaseImponible", "180,00"},
      {"LblTipoImpuesto", "21,00"},  {"LblImpuestos", "37,80"},   {"LblTasaTrafico", "1,50"},
      {"LblTotalPeriodo", "220,80"}};
  for (const auto& [nombre, texto] : cifras) {
    auto* l = historico.findChild<QLabel*>(nombre);
    ASSERT_NE(l, nullptr) << nombre;
    EXPECT_EQ(l->text(), texto) << nombre;
  }
  EXPECT_EQ(historico.findChild<QLabel*>("PnlInfo")->text(), " Matrícula: E-0001,  Código: U0001,  Horas: 10,00");
  auto* anverso = historico.findChild<QToolButton*>("AccionDocEscaneadoAnverso");
  auto* reverso = historico.findChild<QToolButton*>("AccionDocEscaneadoReverso");
  ASSERT_NE(anverso, nullptr);
  ASSERT_NE(reverso, nullptr);
  // The front side has a path, so its action is on even though no such file exists. Existence is
  // looked at on the click, which gives the message instead of opening a document.
  EXPECT_TRUE(anverso->isEnabled());
  EXPECT_FALSE(reverso->isEnabled());
  anverso->click();
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No encuentro el fichero");
}

// The archived notes window lists every archived note of the machine,
// whatever its control, the current note's text below; a title click orders
// it and the next showing keeps the order.
TEST_F(VentanasControlesEquiTest, HistoryNotesWindowListsTheMachinesNotesInTheKeptOrder) {
  common::TRespuestasSimuladas respuestas;
  Insertar("HistoEquipos", {{"COD_EQUI", e1_}, {"MATRI_EQUI", "E-0001"}});
  Insertar("HistoControlesEqui", {{"COD_EQUIPO", e1_}, {"COD_CONTROL", oca_}, {"S_CONTROL", "REVISIÓN OCA"},
                                  {"RENOVACION", Dia(2023, 7, 5)}});
  Insertar("HistoNotasConEqui", {{"COD_EQUIPO", e1_}, {"COD_CONTROL", seguro_}, {"S_CONTROL", "SEGURO"},
                                 {"NUEVA_FECHA", Dia(2023, 1, 1)}, {"NOTAS", "PRIMERA"}});
  Insertar("HistoNotasConEqui", {{"COD_EQUIPO", e1_}, {"COD_CONTROL", oca_}, {"S_CONTROL", "REVISIÓN OCA"},
                                 {"NUEVA_FECHA", Dia(2023, 6, 1)}, {"NOTAS", "SEGUNDA"}});
  // A note of the other machine, which must not appear in the window opened for e1_. The two above
  // belong to different controls and must both appear, though the machine's one archived period is
  // of the OCA inspection.
  Insertar("HistoNotasConEqui", {{"COD_EQUIPO", e2_}, {"COD_CONTROL", oca_}, {"S_CONTROL", "REVISIÓN OCA"}});
  TFormHistoControlesEqui historico(ctx(), IniEqui());
  historico.Refrescar();
  // Reads the control column from top to bottom, so that one comparison checks both which notes
  // are listed and their order.
  const auto controles = [](TFormHistoNotasControlesEqui& v) {
    QStringList l;
    for (int i = 0; i < v.Grid()->rowCount(); ++i) l << v.Grid()->item(i, 2)->text();
    return l;
  };
  {
    common::TModalesSimulados notas([&](common::tFormBase& f) {
      auto& v = dynamic_cast<TFormHistoNotasControlesEqui&>(f);
      EXPECT_EQ(v.windowTitle(), "Notas Controles de Equipos (Histórico)");
      EXPECT_EQ(controles(v), (QStringList{"SEGURO", "REVISIÓN OCA"}));
      EXPECT_EQ(v.findChild<QPlainTextEdit*>("DbmNotas")->toPlainText(), "PRIMERA");
      emit v.Grid()->horizontalHeader()->sectionClicked(2);  // "Control"
      EXPECT_EQ(controles(v), (QStringList{"REVISIÓN OCA", "SEGURO"}));
      // The text below has to be read again after ordering: the current note is now the one that
      // came to the top, so the text changes from the first note's to the second's.
      EXPECT_EQ(v.findChild<QPlainTextEdit*>("DbmNotas")->toPlainText(), "SEGUNDA");
      v.findChild<QToolButton*>("AccionCerrar")->click();
      return v.result();
    });
    historico.Notas();
    EXPECT_EQ(notas.Mostrados(), QStringList{"FormHistoNotasControlesEqui"});
  }
  // The order is checked before a title is clicked, so it can come just from what the first
  // showing stored when it closed.
  common::TModalesSimulados otra_vez([&](common::tFormBase& f) {
    auto& v = dynamic_cast<TFormHistoNotasControlesEqui&>(f);
    EXPECT_EQ(controles(v), (QStringList{"REVISIÓN OCA", "SEGURO"}));
    return int(QDialog::Rejected);
  });
  historico.Notas();
  EXPECT_EQ(otra_vez.Mostrados().size(), 1);
  // Closing the history stores its grids' layouts without a word.
  historico.done(QDialog::Rejected);
  for (const auto& d : respuestas.Mostrados()) ADD_FAILURE() << d.titulo.toStdString() << ": " << d.texto.toStdString();
  EXPECT_EQ(Contar("ConfigGrid", "Where Nom_Grid = 'GridHistoControlesEq'", calc::TBase::Local), 6);
}

// "Pasar Datos a Excel" of the history: its service-company criterion
// starts with the window's filter's, so the file holds the periods listed;
// removed in the dialog, every company's.
TEST_F(VentanasControlesEquiTest, HistoryExportStartsWithTheWindowsServiceCompany) {
  common::TRespuestasSimuladas respuestas;
  const int itv = Insertar("EmpreServ", {{"EMPRESA", "ITV SUR"}});
  Insertar("HistoEquipos", {{"COD_EQUI", e1_}, {"MATRI_EQUI", "E-0001"}, {"ESTADO_EQUI", "0"}});
  for (const auto& [anio, servicio] : {std::pair{2022, empresa_serv_}, std::pair{2023, itv}}) {
    Insertar("HistoControlesEqui", {{"COD_EQUIPO", e1_}, {"COD_CONTROL", oca_}, {"S_CONTROL", "REVISIÓN OCA"},
                                    {"EMPRESA_SERV", servicio}, {"RENOVACION", Dia(anio, 7, 5)}, {"TOTAL", 100.0}});
  }
  // Saved before the window is made, with the service company as the second field. The window then
  // lists one of the two periods, and its export dialog has to start with the same company.
  GuardarFiltroHistoControlesEqui(IniEqui(), {0, empresa_serv_, {}, {}});
  TFormHistoControlesEqui historico(ctx(), IniEqui());
  historico.Refrescar();
  ASSERT_EQ(historico.Grid()->rowCount(), 1);
  {
    common::TModalesSimulados dialogo([](common::tFormBase& f) {
      EXPECT_EQ(f.objectName(), "FormFiltroExcelHistoControlesEqui");
      auto* servicio = f.findChild<QComboBox*>("CbEmpreServ");
      EXPECT_EQ(servicio == nullptr ? QString() : servicio->currentText(), "OCA GLOBAL");
      return int(QDialog::Rejected);
    });
    historico.PasaDatosExcel();
    EXPECT_EQ(dialogo.Mostrados().size(), 1);
  }
  QString ruta = QString::fromStdString(carpeta_ + "/histo_servicio.xlsx");
  // Historico returns a plain pointer that the test takes over. The path function captures `ruta`
  // by reference, so changing the variable later sends the next export of this same dialog to
  // another file.
  std::unique_ptr<TFormFiltroExcelControlesEqui> dialogo(
      TFormFiltroExcelControlesEqui::Historico(ctx(), e1_, {}, empresa_serv_, nullptr, [&] { return ruta; }));
  dialogo->Refrescar();
  auto* quitar = dialogo->findChild<QPushButton*>("BtnEliminaFiltroEmpreServ");
  ASSERT_NE(quitar, nullptr);
  EXPECT_TRUE(quitar->isEnabled());
  dialogo->findChild<QButtonGroup*>("RgEquiSele")->button(0)->click();
  dialogo->BtnAceptar->click();
  ASSERT_EQ(dialogo->Ruta(), ruta);
  EXPECT_EQ(platform::spreadsheet::ReadWorkbook(ruta).ActiveSheet().RowCount(), 2);  // titles and one period
  quitar->click();
  EXPECT_FALSE(quitar->isEnabled());
  ruta = QString::fromStdString(carpeta_ + "/histo_todas.xlsx");
  dialogo->BtnAceptar->click();
  ASSERT_EQ(dialogo->Ruta(), ruta);
  const platform::spreadsheet::TWorkbook libro = platform::spreadsheet::ReadWorkbook(ruta);
  // With the company removed, the sheet holds the row of titles and both periods. The first file
  // had two rows, so the dialog applied the change without being opened again.
  EXPECT_EQ(libro.ActiveSheet().RowCount(), 3);
  for (const auto& d : respuestas.Mostrados()) ADD_FAILURE() << d.titulo.toStdString() << ": " << d.texto.toStdString();
}

}  // namespace
}  // namespace controles::testing

namespace controles::testing {
namespace {

// Stands for the main window: the owner holding the archived machines'
// filter actions the history's machines menu offers.
class TPrincipalHistoControlesEquiSimulada : public common::tFormBase {
 public:
  TPrincipalHistoControlesEquiSimulada() {
    Acciones().Add({"AccionFiltroHistoEquipos", "Filtrar Histórico de Equipos"});
    Acciones().Add({"AccionEliminarFiltroHistoEquipos", "Eliminar Filtro del Histórico de Equipos"});
  }
};

// Lists a grid's menu as text, in order and with "-" for each separator, so the grouping of the
// entries is checked along with their names.
QStringList TextosMenuHistoControlesEqui(const QWidget& grid) {
  QStringList textos;
  for (const QAction* a : grid.actions()) textos << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return textos;
}

TEST_F(VentanasControlesEquiTest, HistoryMenusOfferTheirActionsAndTheMainWindowsFilter) {
  for (const int e : {e1_, e2_}) {
    Insertar("HistoEquipos", {{"COD_EQUI", e}, {"MATRI_EQUI", e == e1_ ? "E-0001" : "E-0002"}, {"ESTADO_EQUI", "0"}});
  }
  Insertar("HistoControlesEqui", {{"COD_EQUIPO", e1_}, {"COD_CONTROL", oca_}, {"S_CONTROL", "REVISIÓN OCA"},
                                  {"RENOVACION", Dia(2023, 7, 5)}, {"TOTAL", 100.0}});
  // Declared before the history window, so it is destroyed after it. The history window holds its
  // owner's actions in its menu and must not be left with actions already gone.
  TPrincipalHistoControlesEquiSimulada principal;
  TFormHistoControlesEqui historico(ctx(), IniEqui(), &principal);
  historico.Refrescar();
  historico.GridHistoEqui()->setCurrentCell(FilaDeTexto(historico.GridHistoEqui(), 0, "E-0001"), 0);
  EXPECT_EQ(TextosMenuHistoControlesEqui(*historico.Grid()),
            (QStringList{"Eliminar", "Imprimir Seleccionado", "Imprimir Todos", "Notas"}));
  EXPECT_EQ(TextosMenuHistoControlesEqui(*historico.GridHistoEqui()),
            (QStringList{"Eliminar registro", "Buscar", "Buscar Siguiente", "-", "Filtrar Histórico de Equipos",
                         "Eliminar Filtro del Histórico de Equipos", "-", "Ocultar/Visualizar Columnas"}));
  QAction* eliminar = historico.Grid()->actions().value(0);
  ASSERT_NE(eliminar->menu(), nullptr);
  QStringList subentradas;
  for (const QAction* a : eliminar->menu()->actions()) subentradas << a->text();
  EXPECT_EQ(subentradas,
            (QStringList{"Registro Seleccionado", "Registros del Equipo Seleccionado", "Todos los Registros"}));
  // The report entries run their reports.
  int impresos = 0;
  historico.MostrarInforme = [&](const platform::report::PreparedReport&) { ++impresos; };
  historico.Grid()->actions().value(1)->trigger();
  historico.Grid()->actions().value(2)->trigger();
  EXPECT_EQ(impresos, 2);
  // The main window's filter reaches the machines' list.
  historico.GridHistoEqui()->setRowCount(0);
  principal.Acciones().Find("AccionEliminarFiltroHistoEquipos")->trigger();
  EXPECT_EQ(historico.GridHistoEqui()->rowCount(), 2);
}

}  // namespace
}  // namespace controles::testing
