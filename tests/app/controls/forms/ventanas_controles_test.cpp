// The controls and readings windows, offscreen: the controls page lists
// and totals the vehicle's controls and adds one through its editor
// window; the notes and types lists open their dialogs; the readings page
// adds a kilometre and an hour reading through their dialogs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "app/controls/forms/form_caduca_controles.h"
#include "app/controls/forms/form_dialogos_lecturas.h"
#include "app/controls/forms/form_histo_lecturas.h"
#include "app/controls/forms/form_datos_controles.h"
#include "app/controls/forms/form_lecturas.h"
#include "app/controls/forms/form_notas_controles.h"
#include "app/controls/forms/form_tipos_control.h"
#include "common/controles_fecha.h"
#include "common/vista_previa.h"
#include "platform/ini_file.h"
#include "platform/report/preview_window.h"
#include "tests/app/controls/controles_fixture.h"

namespace controles::testing {
namespace {

// Drives the controls and readings windows as a user would and checks grids, labels, the ini file
// and the database. A window opens its dialogs modally, so each test first installs a
// TModalesSimulados handler: it receives the dialog in place of the user, fills it in and returns
// its result, after which the calling window carries on. The handler therefore has to exist before
// the action that opens the dialog. The fixture's temporary folder holds the ini file that the
// windows are given.
class VentanasControlesTest : public ControlesTest {
 protected:
  QString Ini() const { return QString::fromStdString(carpeta_ + "/Config.ini"); }
};

TEST_F(VentanasControlesTest, ControlsPageAddsThroughItsEditorWindow) {
  common::TRespuestasSimuladas respuestas;
  hoy_ = QDate(2025, 6, 10);
  ASSERT_TRUE(Anadir(a_, seguro_, QDate(2025, 1, 1), QDate(2026, 1, 1), 1000));
  // The page gets the vehicle through a function, not as a fixed code, so it can ask for the
  // current one.
  TFormDatosControles pagina(ctx(), Ini(), [this] { return a_; });
  pagina.Refrescar();
  ASSERT_EQ(pagina.Grid()->rowCount(), 1);
  EXPECT_EQ(pagina.findChild<QLabel*>("LblTotal")->text(), "Importe Total: 1.000,00 ");
  EXPECT_FALSE(pagina.findChild<QToolButton*>("AccionRenovar")->isEnabled());
  // Stands in for the user in the editor. A dialog of another type is rejected at once, and the
  // check on the dialogs shown then reports its name.
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto* editor = dynamic_cast<TFormEdDatosControles*>(&f);
    if (editor == nullptr) return int(QDialog::Rejected);
    // Accepting is blocked while the editor is incomplete; the same button is checked again once
    // type, company, dates and amount are filled in.
    EXPECT_FALSE(editor->BtnAceptar()->isEnabled());
    auto* tipo = editor->findChild<QComboBox*>("CbControl");
    tipo->setCurrentIndex(tipo->findData(itv_));
    auto* empresa = editor->findChild<QComboBox*>("CbEmpresa");
    empresa->setCurrentIndex(empresa->findData(taller_));
    editor->findChild<QLineEdit*>("EditRenovacion")->setText("01/03/2025");
    editor->findChild<QLineEdit*>("EditCaducidad")->setText("20/06/2025");
    auto* importe = editor->findChild<QLineEdit*>("EditImporte");
    importe->setText("899,70");
    // QLineEdit::setText does not emit textEdited, which stands for typing by the user, so the
    // signal is sent by hand to let the editor react.
    emit importe->textEdited("899,70");
    EXPECT_TRUE(editor->BtnAceptar()->isEnabled());
    editor->BtnAceptar()->click();
    return int(editor->result());
  });
  pagina.Anadir();
  ASSERT_EQ(modales.Mostrados(), QStringList{"FormEdDatosControles"});
  // An unexpected message would explain a missing row, so its title and text are reported before
  // the row count is checked.
  for (const auto& d : respuestas.Mostrados()) ADD_FAILURE() << d.titulo.toStdString() << ": " << d.texto.toStdString();
  ASSERT_EQ(pagina.Grid()->rowCount(), 2);
  // 1.000,00 from the insurance plus the 899,70 just added.
  EXPECT_EQ(pagina.findChild<QLabel*>("LblTotal")->text(), "Importe Total: 1.899,70 ");
  // From 10/06/2025 to the expiry on 20/06/2025 there are 10 days.
  EXPECT_EQ(Avisos(a_, itv_), std::vector<std::string>{"Faltan 10 días"});
}

TEST_F(VentanasControlesTest, NotesAndTypesListsOpenTheirDialogs) {
  common::TRespuestasSimuladas respuestas;
  hoy_ = QDate(2025, 6, 10);
  ASSERT_TRUE(Anadir(a_, itv_, QDate(2024, 6, 20), QDate(2025, 6, 20)));
  TFormNotasControles notas(ctx(), a_, itv_);
  notas.Refrescar();
  {
    // Lives in its own block so that this handler is gone before the one for the types dialog is
    // installed.
    common::TModalesSimulados modales([&](common::tFormBase& f) {
      auto* ed = dynamic_cast<TFormEdNotasControles*>(&f);
      ed->EditFecha()->setText("01/09/2025");
      // A date without text is not enough for a note; the button is enabled once the text is
      // there.
      EXPECT_FALSE(ed->BtnAceptar()->isEnabled());
      ed->DbmNotas()->setPlainText("LLAMAR");
      EXPECT_TRUE(ed->BtnAceptar()->isEnabled());
      ed->BtnAceptar()->click();
      return int(ed->result());
    });
    notas.Anadir();
  }
  EXPECT_EQ(notas.Grid()->rowCount(), 1);
  // Adding the note also sets the flag on the control it belongs to.
  EXPECT_EQ(Textos("DatosControles", "HAY_NOTAS"), std::vector<std::string>{"SI"});

  TFormControles tipos(ctx(), true);
  tipos.Refrescar();
  EXPECT_EQ(tipos.Grid()->rowCount(), 2);
  EXPECT_FALSE(tipos.findChild<QToolButton*>("AccionEditaControl")->isEnabled());
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto* ed = dynamic_cast<TFormEdControles*>(&f);
    ed->EditControl()->setText("tacografo");
    emit ed->EditControl()->textEdited("tacografo");
    ed->BtnAceptar()->click();
    return int(ed->result());
  });
  tipos.Anadir();
  EXPECT_EQ(tipos.Grid()->rowCount(), 3);
  // The type was typed in small letters and is looked for in capitals.
  EXPECT_EQ(Contar("Controles", "Where Control = 'TACOGRAFO'"), 1);
}

TEST_F(VentanasControlesTest, NotesListKeepsItsPanelHeightWithinItsLimits) {
  estado().CarpetaPrograma = QString::fromStdString(carpeta_);
  const QString ini = estado().RutaConfigIni();
  // (saved "Panel", height shown): never saved, inside, below and above the limits.
  const std::pair<int, int> casos[] = {{0, 140}, {170, 170}, {90, 140}, {500, 200}};
  for (const auto& [guardado, alto] : casos) {
    if (guardado > 0) platform::TIniFile(ini).WriteInteger("NotasControlesVehi", "Panel", guardado);
    TFormNotasControles notas(ctx(), a_, itv_);
    notas.show();
    EXPECT_EQ(notas.Panel()->height(), alto) << guardado;
    // The reading function applies the same limits as the window, so an out-of-range value in the
    // file does not reach its callers.
    EXPECT_EQ(LeerPanelNotas(ini), alto) << guardado;
  }
  // Moving the splitter keeps the panel's new height; a title click keeps
  // the current one with the order.
  TFormNotasControles notas(ctx(), a_, itv_);
  notas.show();
  QSplitter* divisor = notas.Divisor();
  const int total = divisor->sizes().value(0) + divisor->sizes().value(1);
  // The two sizes add up to the current total, so the splitter can give the panel exactly 160, a
  // height inside the limits.
  divisor->setSizes({total - 160, 160});
  // QSplitter emits splitterMoved when the handle is dragged, not on setSizes, so the signal that
  // makes the window save is sent by hand.
  emit divisor->splitterMoved(total - 160, 1);
  EXPECT_EQ(platform::TIniFile(ini).ReadInteger("NotasControlesVehi", "Panel", 0), 160);
  // Clears the saved height so that the 160 read next can only have been written by the title
  // click.
  platform::TIniFile(ini).WriteInteger("NotasControlesVehi", "Panel", 0);
  emit notas.Grid()->horizontalHeader()->sectionClicked(1);
  EXPECT_EQ(platform::TIniFile(ini).ReadInteger("NotasControlesVehi", "Panel", 0), 160);
  EXPECT_EQ(platform::TIniFile(ini).ReadString("NotasControlesVehi", "Indice", ""), "Orden_Matri");
  EXPECT_EQ(notas.Panel()->height(), 160);
}

// The page's report dialog keeps the kilometre range typed and left by
// Cancelar for its next opening, shows it once the kind is chosen, and
// clears it after the report; the history screen's dialog keeps its own.
TEST_F(VentanasControlesTest, ReadingsReportDialogKeepsItsRangeUntilAReportPrints) {
  common::TRespuestasSimuladas respuestas;
  Cambiar("Matriculas", a_, {{"KILOMETROS", 1400}});
  Insertar("Kilometros", {{"MATRICULA", a_}, {"S_MATRICULA", "1234-ABC"}, {"FECHA", Dia(2025, 1, 10)},
                          {"KM_ANTERIOR", 1000}, {"KM_ACTUAL", 1200}, {"RECORRIDO", 200}});
  Insertar("Kilometros", {{"MATRICULA", a_}, {"S_MATRICULA", "1234-ABC"}, {"FECHA", Dia(2025, 2, 10)},
                          {"KM_ANTERIOR", 1200}, {"KM_ACTUAL", 1400}, {"RECORRIDO", 200}});
  TFormHorasTrabajo pagina(ctx(), Ini(), [this] { return a_; });
  pagina.Refrescar();
  int impresos = 0;
  // Replaces the preview window with a counter, so a printed report is counted and nothing waits
  // for a user.
  common::EstablecerEjecucionVistaPrevia([&](platform::report::PreviewWindow&) { ++impresos; });
  std::vector<QString> abiertos;  // MeDel as each opening showed it, before a kind is chosen
  int apertura = 0;
  // Held by pointer so that it can be removed before the history handler takes over. Its three
  // openings run in order: type a date and cancel, find it again and print, find it cleared.
  auto modales = std::make_unique<common::TModalesSimulados>([&](common::tFormBase& f) {
    auto& d = static_cast<TFormListaHorKmVehi&>(f);
    QLineEdit* desde = d.Controles().MeDel;
    // Read before a kind is chosen. Even on the second opening, with a range remembered, the field
    // is still empty here, hence three empty texts at the end.
    abiertos.push_back(common::TextoFecha(common::FechaDeEdit(desde)));
    // The options are clicked before the switch because the remembered range appears only once the
    // kind is chosen.
    d.Opciones->button(0)->click();
    d.RgHorasKm->button(0)->click();
    switch (apertura++) {
      case 0:
        desde->setText("01/02/2025");
        break;  // Cancelar
      case 1:
        EXPECT_EQ(desde->displayText(), "01/02/2025");
        d.BtnAceptar->click();
        // Printing clears the field in the dialog that is still open, and the third opening shows
        // that the remembered range went too.
        EXPECT_EQ(common::TextoFecha(common::FechaDeEdit(desde)), "");
        break;
      default:
        EXPECT_EQ(common::TextoFecha(common::FechaDeEdit(desde)), "");
    }
    return int(QDialog::Rejected);
  });
  pagina.Imprimir();
  pagina.Imprimir();
  // The counter can be removed here: the third opening does not press Aceptar, so no preview
  // follows.
  common::EstablecerEjecucionVistaPrevia({});
  EXPECT_EQ(impresos, 1);
  // Only the reading of 10/02/2025 was staged.
  EXPECT_EQ(Contar("ListaKilometros", "", calc::TBase::Local), 1);
  pagina.Imprimir();
  EXPECT_EQ(abiertos, (std::vector<QString>{"", "", ""}));
  modales.reset();
  // The history screen's dialog keeps its range apart, for the page's run.
  common::TModalesSimulados historia([&](common::tFormBase& f) {
    if (auto* h = dynamic_cast<TFormHistoHorasTrabajo*>(&f)) {
      h->Imprimir();
      return int(QDialog::Rejected);
    }
    auto& d = static_cast<TFormListaHorKmVehi&>(f);
    d.RgHorasKm->button(0)->click();
    d.Controles().MeAl->setText("31/01/2025");
    return int(QDialog::Rejected);
  });
  pagina.VerHistorico();
  EXPECT_EQ(historia.Mostrados(), (QStringList{"FormHistoHorasTrabajo", "FormListaHistoHorKmVehi"}));
  // The end date typed before cancelling is kept in the history's memory, while the page's own
  // stays empty. The page holds both, so the history's range outlives the history window.
  EXPECT_EQ(pagina.MemoriaInforme(true).Hasta[0], QDate(2025, 1, 31));
  EXPECT_FALSE(pagina.MemoriaInforme(false).Hasta[0].isValid());
  for (const auto& d : respuestas.Mostrados()) ADD_FAILURE() << d.texto.toStdString();
}

// Each readings window shows the pages its vehicle counts by; one alone is
// the page shown.
TEST_F(VentanasControlesTest, ReadingsWindowsShowThePagesTheVehicleCountsBy) {
  common::TRespuestasSimuladas respuestas;
  // The vehicle has a reading of each kind throughout, so which pages are visible depends on
  // CONTROL_MANTTO and not on missing data.
  Insertar("Kilometros", {{"MATRICULA", a_}, {"FECHA", Dia(2025, 1, 10)}, {"KM_ANTERIOR", 1000}, {"KM_ACTUAL", 1200},
                          {"RECORRIDO", 200}});
  Insertar("HorasTrab", {{"MATRICULA", a_}, {"FECHA", Dia(2025, 1, 10)}, {"HORAS_ANT", 10.0}, {"HORAS_ACT", 30.0},
                         {"HORAS_TRABAJO", 20.0}});
  Cambiar("Matriculas", a_, {{"TOTAL_HORAS", 30.0}});
  struct Caso {
    int control;
    bool km, horas;
    int actual;
  };
  // 0 counts by kilometres, 1 by hours and 2 by both. With both pages visible the kilometres page
  // is the current one; with hours alone the current page has to move to index 1.
  for (const Caso& caso : {Caso{0, true, false, 0}, Caso{1, false, true, 1}, Caso{2, true, true, 0}}) {
    SCOPED_TRACE(caso.control);
    Cambiar("Matriculas", a_, {{"CONTROL_MANTTO", caso.control}});
    TFormHorasTrabajo pagina(ctx(), Ini(), [this] { return a_; });
    pagina.Refrescar();
    QTabWidget* hojas = pagina.PcKmHoras();
    EXPECT_EQ(hojas->isTabVisible(0), caso.km);
    EXPECT_EQ(hojas->isTabVisible(1), caso.horas);
    EXPECT_EQ(hojas->currentIndex(), caso.actual);
    // The history window, on the same vehicle archived with that counting.
    {
      // Removes the archived vehicle of the previous round; otherwise rows with different
      // countings would pile up under the same code.
      calc::TConsulta q(ctx(), calc::TBase::Principal, {"Delete from HistoMatriculas"});
      q.Ejecutar();
    }
    Insertar("HistoMatriculas", {{"COD_MATRI", a_}, {"MATRICULA", "1234-ABC"}, {"ESTADO_VEHI", "0"},
                                 {"CONTROL_MANTTO", caso.control}});
    TFormHistoHorasTrabajo historico(ctx(), Ini(), a_);
    historico.Refrescar();
    QTabWidget* hojas_histo = historico.PcHistoKmHoras();
    EXPECT_EQ(hojas_histo->isTabVisible(0), caso.km);
    EXPECT_EQ(hojas_histo->isTabVisible(1), caso.horas);
    EXPECT_EQ(hojas_histo->currentIndex(), caso.actual);
  }
  for (const auto& d : respuestas.Mostrados()) ADD_FAILURE() << d.texto.toStdString();
}

TEST_F(VentanasControlesTest, ReadingsPageAddsKilometresAndHours) {
  common::TRespuestasSimuladas respuestas;
  hoy_ = QDate(2025, 6, 10);
  // The dialogs take these counters as the previous reading, so the distance and the new totals
  // are worked out from 1000 km and 50 hours.
  Cambiar("Matriculas", a_, {{"KILOMETROS", 1000}, {"TOTAL_HORAS", 50.0}});
  TFormHorasTrabajo pagina(ctx(), Ini(), [this] { return a_; });
  pagina.Refrescar();
  EXPECT_EQ(pagina.GridKm()->rowCount(), 0);
  // Serves both dialogs in turn: a form that is not the kilometres one is taken as the hours one,
  // which fits the order of the two calls below.
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    if (auto* km = dynamic_cast<TFormEdKilometros*>(&f)) {
      EXPECT_EQ(km->findChild<QLineEdit*>("EditKmAnteriorVehi")->text(), "1.000");
      auto* actual = km->findChild<QLineEdit*>("EditKmActualVehi");
      actual->setText("1400");
      emit actual->textEdited("1400");
      // Also sent by hand, because setting the text from code does not count as finishing the
      // edit.
      emit actual->editingFinished();
      km->BtnAceptar()->click();
      return int(km->result());
    }
    auto* horas = dynamic_cast<TFormEdHorasTrabajo*>(&f);
    auto* actual = horas->findChild<QLineEdit*>("EditHorasAct");
    actual->setText("60");
    emit actual->textEdited("60");
    horas->BtnAceptar()->click();
    return int(horas->result());
  });
  pagina.AnadirKm();
  pagina.AnadirHoras();
  ASSERT_EQ(pagina.GridKm()->rowCount(), 1);
  // 1400 - 1000 = 400, worked out by the dialog since only the new reading was typed.
  EXPECT_EQ(pagina.GridKm()->item(0, 3)->text(), "400");
  ASSERT_EQ(pagina.GridHoras()->rowCount(), 1);
  // Accepting a reading also moves the vehicle's own counter forward, so the next one starts from
  // there.
  EXPECT_EQ(Num("Matriculas", a_, "KILOMETROS"), 1400);
  EXPECT_EQ(Num("Matriculas", a_, "TOTAL_HORAS"), 60);
}

}  // namespace
}  // namespace controles::testing

namespace controles::testing {
namespace {

TEST_F(VentanasControlesTest, ExpiredControlsRenewOnTheNoticesVehicleAndType) {
  common::TRespuestasSimuladas respuestas;
  hoy_ = QDate(2025, 6, 10);
  // b_'s control expires this very day, which gives "Hoy" and the red text; a_'s still has 10 days
  // left and is listed as well.
  ASSERT_TRUE(Anadir(b_, itv_, QDate(2024, 6, 10), QDate(2025, 6, 10)));
  ASSERT_TRUE(Anadir(a_, seguro_, QDate(2024, 6, 20), QDate(2025, 6, 20)));
  TFormCaducaControles avisos(ctx());
  avisos.Refrescar();
  ASSERT_EQ(avisos.Grid()->rowCount(), 2);
  EXPECT_EQ(avisos.Grid()->item(0, 2)->text(), "5678-DEF");
  EXPECT_EQ(avisos.Grid()->item(0, 5)->text(), "Hoy");
  EXPECT_EQ(avisos.Grid()->item(0, 0)->foreground().color(), QColor(Qt::red));
  // Checks that the editor opens on the vehicle and type of the chosen notice, then sets a new
  // expiry and accepts through the editor object without using the button.
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto* ed = dynamic_cast<TFormEdDatosControles*>(&f);
    EXPECT_EQ(ed->Editor().Vehiculo(), a_);
    EXPECT_EQ(ed->Editor().Datos.tipo, seguro_);
    ed->Editor().Datos.caducidad = QDate(2026, 6, 20);
    return ed->Editor().Aceptar() ? int(QDialog::Accepted) : int(QDialog::Rejected);
  });
  // Row 1 is a_'s insurance. Renovar works on the current row, so it has to be selected first.
  avisos.Grid()->setCurrentCell(1, 0);
  avisos.Renovar();
  // With its expiry moved to 20/06/2026 the insurance leaves the notices and b_'s remains. The
  // renewal also leaves one row in the controls history.
  EXPECT_EQ(avisos.Grid()->rowCount(), 1);
  EXPECT_EQ(Contar("HistoControles"), 1);
}

}  // namespace
}  // namespace controles::testing
