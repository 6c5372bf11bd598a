// The controls page's dialogs and the controls history window, offscreen:
// the filter through its dialog (type and dates, no workshop), the report
// and the export from their dialogs, the history window with its rows,
// notes window and return of the page code.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "app/calc/historico.h"
#include "app/controls/forms/form_datos_controles.h"
#include "app/controls/forms/form_dialogos_controles.h"
#include "app/controls/forms/form_dialogos_lecturas.h"
#include "app/controls/forms/form_histo_controles.h"
#include "app/controls/forms/form_histo_lecturas.h"
#include "app/controls/forms/form_lecturas.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "tests/app/controls/controles_fixture.h"

namespace controles::testing {
namespace {

// Drives the controls and readings pages with simulated modal windows and checks what they leave
// in grids, reports, workbooks and tables. A TModalesSimulados callback receives each window as it
// opens, inspects or operates it, and returns the dialog result that the page then acts on. Each
// test therefore sets its rows and callback up before calling the page method. The history tests
// also check that the current page code changes while the history is open and returns afterwards.
class HistoControlesVentanasTest : public ControlesTest {
 protected:
  QString Ini() const { return QString::fromStdString(carpeta_ + "/Config.ini"); }
};

TEST_F(HistoControlesVentanasTest, PageFiltersPrintsAndExportsThroughItsDialogs) {
  common::TRespuestasSimuladas respuestas;
  hoy_ = QDate(2025, 6, 10);
  ASSERT_TRUE(Anadir(a_, seguro_, QDate(2025, 1, 1), QDate(2026, 1, 1), 1000));
  // The two controls have different types, so filtering by itv_ must leave exactly one of the two
  // rows.
  ASSERT_TRUE(Anadir(a_, itv_, QDate(2024, 1, 1), QDate(2025, 1, 1), 40));
  TFormDatosControles pagina(ctx(), Ini(), [this] { return a_; });
  pagina.show();
  ASSERT_EQ(pagina.Grid()->rowCount(), 2);
  {
    // Lives only in this block, around the one call that opens the filter dialog.
    common::TModalesSimulados modales([&](common::tFormBase& ventana) {
      // A cast to a reference throws std::bad_cast if some other window opens, so a wrong dialog
      // cannot pass unnoticed.
      auto& dialogo = dynamic_cast<TFormFiltroControlesVehi&>(ventana);
      // isHidden tells the widget's own state, whereas isVisible would also be false when a parent
      // is not shown.
      EXPECT_TRUE(dialogo.Controles().CbTaller->isHidden());
      auto* tipo = dialogo.findChild<QComboBox*>("CbTipoControl");
      // ASSERT_NE cannot be used here, as it returns void from a lambda that returns int; the
      // dialog is rejected instead.
      if (tipo == nullptr) return static_cast<int>(QDialog::Rejected);
      EXPECT_FALSE(tipo->isHidden());
      tipo->setCurrentIndex(tipo->findData(itv_));
      // Qt emits activated for a choice by the user, not for setCurrentIndex, so the signal is
      // sent by hand for the dialog's handlers to run.
      emit tipo->activated(tipo->currentIndex());
      return static_cast<int>(QDialog::Accepted);
    });
    pagina.Filtrar();
  }
  ASSERT_EQ(pagina.Grid()->rowCount(), 1);
  EXPECT_EQ(pagina.Grid()->item(0, 2)->text(), "ITV");
  EXPECT_TRUE(pagina.findChild<QToolButton*>("AccionEliminarFiltroControles")->isEnabled());
  pagina.QuitarFiltro();
  EXPECT_EQ(pagina.Grid()->rowCount(), 2);

  int paginas = 0;
  // The callback receives the prepared report, which lets the test count its pages.
  TFormFiltroListaControles informe(ctx(), a_, nullptr,
                                    [&](const platform::report::PreparedReport& p) { paginas = p.PageCount(); });
  informe.show();
  EXPECT_FALSE(informe.BtnAceptar->isEnabled());
  // An option has to be chosen first: click() does nothing on a disabled button, and Aceptar
  // starts disabled.
  informe.Opciones->button(0)->click();
  informe.BtnAceptar->click();
  EXPECT_GE(paginas, 1);

  const QString destino = QString::fromStdString(carpeta_ + "/Controles.xls");
  TFormFiltroExcelControlesVehi excel(ctx(), a_, nullptr, [&] { return destino; });
  excel.show();
  excel.Opciones->button(0)->click();
  excel.BtnAceptar->click();
  // Stops here when no path was recorded, since the workbook is read from it next.
  ASSERT_FALSE(excel.Ruta().isEmpty());
  const auto libro = platform::spreadsheet::ReadWorkbook(excel.Ruta());
  EXPECT_EQ(libro.ActiveSheet().RowCount(), 3);  // titles and two controls
}

TEST_F(HistoControlesVentanasTest, HistoryWindowShowsRowsAndTheirNotes) {
  common::TRespuestasSimuladas respuestas;
  calc::CopiarRegistroMatri(ctx(), a_);
  // The window is expected to turn these raw values into text: the renewal day into 01/05/2023 and
  // 40.0 into 40,00. HAY_NOTAS marks the row as having notes.
  Insertar("HistoControles", {{"MATRICULA", a_},
                              {"TIPO_CONTROL", itv_},
                              {"S_TIPO_CONTROL", "ITV"},
                              {"RENOVACION", calc::DiaMotor(QDate(2023, 5, 1))},
                              {"HAY_NOTAS", "SI"},
                              {"TOTAL", 40.0}});
  // The note belongs to the row above by plate and control type, though the type's column is
  // CONTROL here and TIPO_CONTROL there.
  Insertar("HistoNotasControles", {{"MATRICULA", a_}, {"CONTROL", itv_}, {"S_CONTROL", "ITV"},
                                   {"NUEVA_FECHA", calc::DiaMotor(QDate(2024, 1, 1))}, {"NOTAS", "REVISAR"}});
  TFormDatosControles pagina(ctx(), Ini(), [this] { return a_; });
  pagina.show();
  // Entered twice, the second time from within the first: Notas() opens the notes window before
  // the history callback has returned. The pointer cast lets that second window fall through to
  // the code below.
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    if (auto* historico = dynamic_cast<TFormHistoControles*>(&ventana)) {
      EXPECT_EQ(estado().PantallaActual, kPaginaHistoControles);
      EXPECT_EQ(historico->GridHistoMatri()->rowCount(), 1);
      EXPECT_EQ(historico->GridHistoControles()->rowCount(), 1);
      EXPECT_EQ(historico->GridHistoControles()->item(0, 3)->text(), "01/05/2023");
      // The trailing space is part of the label's text.
      EXPECT_EQ(historico->findChild<QLabel*>("LblImporteTotal")->text(), "Total Controles: 40,00 ");
      EXPECT_TRUE(historico->findChild<QToolButton*>("AccionNotasHistoControles")->isEnabled());
      historico->Notas();
      return static_cast<int>(QDialog::Rejected);
    }
    auto& notas = dynamic_cast<TFormHistoNotasControles&>(ventana);
    EXPECT_EQ(notas.Grid()->rowCount(), 1);
    return static_cast<int>(QDialog::Rejected);
  });
  pagina.Historico();
  EXPECT_EQ(modales.Mostrados(), (QStringList{"FormHistoControles", "FormHistoNotasControles"}));
  // The page code is back to the controls page once the history has closed.
  EXPECT_EQ(estado().PantallaActual, kPaginaControles);
}

}  // namespace
}  // namespace controles::testing

namespace controles::testing {
namespace {

TEST_F(HistoControlesVentanasTest, ReadingsHistoryOpensFromTheReadingsPage) {
  common::TRespuestasSimuladas respuestas;
  // The reading is consistent in itself: 1100 less 1000 gives the 100 that the history grid shows
  // later.
  Insertar("Kilometros", {{"MATRICULA", a_}, {"FECHA", calc::DiaMotor(QDate(2025, 1, 1))}, {"KM_ANTERIOR", 1000},
                          {"KM_ACTUAL", 1100}, {"RECORRIDO", 100}});
  TFormHorasTrabajo pagina(ctx(), Ini(), [this] { return a_; });
  pagina.show();
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    // The filter is accepted as it opens, with none of its fields changed.
    if (dynamic_cast<TFormFiltroKmVehi*>(&ventana) != nullptr) return static_cast<int>(QDialog::Accepted);
    auto& historico = dynamic_cast<TFormHistoHorasTrabajo&>(ventana);
    EXPECT_EQ(estado().PantallaActual, kPaginaHistoLecturas);
    EXPECT_EQ(historico.GridHistoMatri()->rowCount(), 1);
    EXPECT_EQ(historico.GridHistoKm()->rowCount(), 1);
    EXPECT_EQ(historico.GridHistoKm()->item(0, 3)->text(), "100");
    return static_cast<int>(QDialog::Rejected);
  });
  // Queued before the call, because the simulated answers must be waiting when the page asks.
  respuestas.EnCola({0});
  pagina.PasarHistorico(false, false);
  // The reading must have reached the history table before VerHistorico, or the window's one-row
  // checks would have nothing to find.
  EXPECT_EQ(Contar("HistoKilometros"), 1);
  pagina.VerHistorico();
  // One callback serves both page calls, so the list holds the windows of both in the order they
  // opened.
  EXPECT_EQ(modales.Mostrados(), (QStringList{"FormFiltroKmVehi", "FormHistoHorasTrabajo"}));
  EXPECT_EQ(estado().PantallaActual, kPaginaLecturas);
}

}  // namespace
}  // namespace controles::testing
