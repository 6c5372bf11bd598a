// The expired controls' window and reports, offscreen (a GUI application
// for the fonts): its filter dialog narrows the notices and is kept, the
// renewal list and the work sheet are read back from their PDFs; the notes
// report prints a note's text only when it has some; the readings history
// window filters by company and opens its report dialog.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <functional>
#include <memory>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "app/controls/forms/form_caduca_controles.h"
#include "app/controls/forms/form_datos_controles.h"
#include "app/controls/forms/form_lecturas.h"
#include "app/controls/forms/form_dialogos_lecturas.h"
#include "app/controls/forms/form_filtro_caduca_controles.h"
#include "app/controls/forms/form_histo_lecturas.h"
#include "app/controls/forms/form_notas_controles.h"
#include "app/controls/historico_lecturas.h"
#include "app/controls/informe_avisos_controles.h"
#include "app/controls/notas_controles.h"
#include "tests/app/controls/controles_fixture.h"
#include "tests/platform/report_test_support.h"

namespace controles::testing {
namespace {

// Runs the notice, note and reading windows without a user. Reports go to a Mostrar hook that
// turns them into PDF and then into text, modal dialogs go to a callback that fills them in and
// returns their result, and message boxes go to TRespuestasSimuladas. The hooks have to be in
// place before the action that needs them. The tests then check the grids, the enabled actions and
// the printed text against each other. The windows that take a settings path all get the same file
// in the test's folder, so what one window saves there is open to the next.
class AvisosVentanasTest : public ControlesTest {
 protected:
  void SetUp() override {
    ControlesTest::SetUp();
    // Set after the base set-up, so that nothing done there can replace this date.
    hoy_ = QDate(2025, 6, 10);
  }
  QString IniAvisos() const { return QString::fromStdString(carpeta_ + "/Config.ini"); }
  // A failed export is reported with its error text and does not stop the test. The text is
  // extracted at once, so a later report may reuse the same file name.
  QString PdfAvisos(const platform::report::PreparedReport& informe, const char* nombre) {
    const QString pdf = QDir(carpeta_.c_str()).filePath(nombre);
    QString error;
    EXPECT_TRUE(informe.ExportPdf(pdf, &error)) << error.toStdString();
    return report_test::PdfText(pdf);
  }
  // Adds the note through its editor, so the row is written as a user's would be. The ASSERTs end
  // only this helper, and a test goes on after a failure here.
  void NotaAvisos(int vehiculo, int tipo, const QDate& fecha, const QString& texto) {
    TEditorNota nota(ctx(), TModoNota::Anadir, vehiculo, tipo);
    ASSERT_TRUE(nota.Mostrar());
    nota.NuevaFecha = fecha;
    nota.Notas = texto;
    ASSERT_TRUE(nota.Aceptar());
  }
};

TEST_F(AvisosVentanasTest, ExpiredControlsWindowFiltersAndPrintsTheListAndTheWorkSheet) {
  // The report checks depend on an external tool; without it the test is skipped, not failed.
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  common::TRespuestasSimuladas respuestas;
  // Both controls fall inside the notice margin, 10 and 5 days ahead, so the grid starts with two
  // rows. The vehicle with the nearer expiry is the one followed first.
  ASSERT_TRUE(Anadir(a_, itv_, QDate(2024, 6, 20), QDate(2025, 6, 20)));
  ASSERT_TRUE(Anadir(b_, seguro_, QDate(2024, 6, 15), QDate(2025, 6, 15)));
  NotaAvisos(a_, itv_, QDate(2025, 6, 25), "LLAMAR AL TALLER");
  TFormCaducaControles avisos(ctx(), nullptr, IniAvisos());
  std::vector<std::pair<QString, QString>> impresos;  // title, PDF text
  avisos.Mostrar = [&](const platform::report::PreparedReport& p, const QString& titulo) {
    impresos.emplace_back(titulo, PdfAvisos(p, "avisos.pdf"));
  };
  std::vector<int> seguidos;  // the vehicles the main window is asked to follow
  avisos.AlCambiarAviso = [&seguidos](int v) { seguidos.push_back(v); };
  // Plays the page that was open before. The window puts its own code here when refreshed and must
  // give 61 back when it is hidden at the end.
  estado().PantallaActual = 61;
  avisos.Refrescar();
  EXPECT_EQ(estado().PantallaActual, kPaginaCaducaControles);
  ASSERT_EQ(avisos.Grid()->rowCount(), 2);
  ASSERT_FALSE(seguidos.empty());
  EXPECT_EQ(seguidos.back(), b_);
  EXPECT_FALSE(avisos.findChild<QToolButton*>("AccionEliminaFiltro")->isEnabled());
  // The filter dialog: the vehicle by its unit code shows its plate too.
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto* dialogo = dynamic_cast<TFormFiltroCaducaControles*>(&f);
    EXPECT_NE(dialogo, nullptr);
    // EXPECT does not stop, so the null pointer has to be handled before the dialog is used.
    if (dialogo == nullptr) return int(QDialog::Rejected);
    dialogo->CbCodUnidad->setCurrentIndex(dialogo->CbCodUnidad->findData(a_));
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is sent
    // by hand; the dialog reacts to it by showing the matching plate and enabling the button that
    // clears it.
    emit dialogo->CbCodUnidad->activated(dialogo->CbCodUnidad->currentIndex());
    EXPECT_EQ(dialogo->CbMatricula->currentText(), "1234-ABC");
    EXPECT_TRUE(dialogo->BtnEliminaFiltroMatri->isEnabled());
    EXPECT_FALSE(dialogo->BtnEliminaFiltroControl->isEnabled());
    return int(QDialog::Accepted);
  });
  avisos.Filtrar();
  ASSERT_EQ(avisos.Grid()->rowCount(), 1);
  EXPECT_EQ(avisos.Grid()->item(0, 2)->text(), "1234-ABC");
  // The text box must show the note of the row now current, not that of the row selected before
  // the filter.
  EXPECT_EQ(avisos.DbmNotas()->toPlainText(), avisos.Lista().Filas().front().Notas);
  EXPECT_TRUE(avisos.findChild<QToolButton*>("AccionEliminaFiltro")->isEnabled());

  avisos.ListadoControles();
  ASSERT_EQ(impresos.size(), 1u);
  EXPECT_EQ(impresos.back().first, "Controles de Vehículos para Renovar");
  const QString& lista = impresos.back().second;
  EXPECT_TRUE(lista.contains("EMPRESA: TRANSPORTES SUR")) << lista.toStdString();
  EXPECT_TRUE(lista.contains("MATRICULA: 1234-ABC"));
  EXPECT_TRUE(lista.contains("DIAS QUE FALTAN O ESTA PASADO"));
  EXPECT_TRUE(lista.contains("LLAMAR AL TALLER"));
  EXPECT_TRUE(lista.contains("25/06/2025"));
  // The report follows the filter: the other vehicle has a notice too, but it was filtered out.
  EXPECT_FALSE(lista.contains("5678-DEF"));
  avisos.ParteControl();
  ASSERT_EQ(impresos.size(), 2u);
  EXPECT_EQ(impresos.back().first, "Tareas de mantenimiento pendientes");
  const QString& parte = impresos.back().second;
  EXPECT_TRUE(parte.contains("Parte de Renovación")) << parte.toStdString();
  EXPECT_TRUE(parte.contains("MARCA Y MODELO: IVECO - DAILY"));
  EXPECT_TRUE(parte.contains("ITV NORTE"));
  EXPECT_TRUE(parte.contains("Anotaciones:"));

  // Filtering moved the current row to the other vehicle, and the main window was told.
  EXPECT_EQ(seguidos.back(), a_);
  avisos.QuitarFiltro();
  EXPECT_EQ(avisos.Grid()->rowCount(), 2);
  // A type with no notice: nothing to list, no preview.
  avisos.Lista().Filtrar(Insertar("Controles", {{"CONTROL", "TACOGRAFO"}}), 0);
  avisos.ListadoControles();
  EXPECT_EQ(impresos.size(), 2u);
  EXPECT_EQ(respuestas.Mostrados().back().texto, "No hay datos para listar");
  // Closing gives the page code back.
  avisos.show();
  // The window is shown first so that hiding it is a real closing; Qt sends no hide event to a
  // window that was not visible.
  avisos.hide();
  EXPECT_EQ(estado().PantallaActual, 61);
}

TEST_F(AvisosVentanasTest, NotesReportPrintsTheTextOfNotesThatHaveSome) {
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  common::TRespuestasSimuladas respuestas;
  ASSERT_TRUE(Anadir(a_, itv_, QDate(2024, 6, 20), QDate(2025, 6, 20)));
  TFormNotasControles notas(ctx(), a_, itv_);
  std::vector<QString> impresos;
  notas.Mostrar = [&](const platform::report::PreparedReport& p) { impresos.push_back(PdfAvisos(p, "notas.pdf")); };
  notas.Refrescar();
  EXPECT_FALSE(notas.findChild<QToolButton*>("AccionImprimir")->isEnabled());
  // Called directly although its action is disabled: the method must guard itself too, with a
  // message and no report.
  notas.Imprimir();
  EXPECT_TRUE(impresos.empty());
  EXPECT_EQ(respuestas.Mostrados().back().texto, "No hay datos para listar");
  NotaAvisos(a_, itv_, QDate(2025, 6, 25), "LLAMAR AL TALLER");
  // A note with blank text (another program's row).
  Insertar("NotasControles", {{"MATRICULA", a_}, {"CONTROL", itv_}, {"S_MATRICULA", "1234-ABC"}, {"S_CONTROL", "ITV"},
                              {"FECHA_CADUCA", Dia(2025, 6, 26)}, {"NUEVA_FECHA", Dia(2025, 7, 1)}, {"NOTAS", " "}});
  notas.Refrescar();
  EXPECT_TRUE(notas.findChild<QToolButton*>("AccionImprimir")->isEnabled());
  ASSERT_EQ(notas.Grid()->rowCount(), 2);
  // The day is the test's date, so the stamp follows the simulated clock and not the machine's.
  EXPECT_EQ(notas.Grid()->item(0, 5)->text(), "10/06/2025 12:00");
  notas.Grid()->setCurrentCell(0, 0);
  EXPECT_EQ(notas.findChild<QPlainTextEdit*>("DbmNotas")->toPlainText(), "LLAMAR AL TALLER");
  notas.Imprimir();
  ASSERT_EQ(impresos.size(), 1u);
  EXPECT_TRUE(impresos[0].contains("Notas de Controles")) << impresos[0].toStdString();
  EXPECT_TRUE(impresos[0].contains("Matrícula: 1234-ABC")) << impresos[0].toStdString();
  // Two notes are printed but the label appears once: the note whose text is a single space counts
  // as having none. Its new date, 1 July, still appears, so only the text line is left out.
  EXPECT_EQ(impresos[0].count("Notas:"), 1);
  EXPECT_TRUE(impresos[0].contains("Notas: LLAMAR AL TALLER"));
  EXPECT_TRUE(impresos[0].contains("01/07/2025"));
  EXPECT_TRUE(impresos[0].contains("10/06/2025 12:00"));
}

TEST_F(AvisosVentanasTest, ReadingsHistoryWindowFiltersByCompanyAndOpensItsReportDialog) {
  common::TRespuestasSimuladas respuestas;
  const int sur = Insertar("Empresas", {{"EMPRESA", "TRANSPORTES SUR"}});
  const int norte = Insertar("Empresas", {{"EMPRESA", "AUTOCARES NORTE"}});
  Cambiar("Matriculas", a_, {{"EMPRESA", sur}});
  Cambiar("Matriculas", b_, {{"EMPRESA", norte}});
  // Each vehicle gets one reading, which is then passed to history under a condition that names
  // that vehicle alone, giving the window one row per vehicle.
  for (const int v : {a_, b_}) {
    Insertar("Kilometros", {{"MATRICULA", v}, {"FECHA", Dia(2025, 1, 1)}, {"KM_ANTERIOR", 100}, {"KM_ACTUAL", 200},
                            {"RECORRIDO", 100}});
    PasarKmHistorico(ctx(), " Where Codigo = " + std::to_string(v), {}, {});
  }
  TFormHistoHorasTrabajo ventana(ctx(), IniAvisos(), 0);
  ventana.Refrescar();
  ASSERT_EQ(ventana.GridHistoMatri()->rowCount(), 2);
  EXPECT_FALSE(ventana.findChild<QToolButton*>("AccionRepiteBuscarHistoMatri")->isEnabled());
  // One callback answers both dialogs of this test. The filter dialog is told apart by its type
  // and accepted; any other must be the report dialog, which is rejected so that nothing is
  // printed.
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    if (auto* filtro = dynamic_cast<TFormFiltroHistoKmVehi*>(&f)) {
      QComboBox* empresa = filtro->Controles().Otros.at("Empresa").first;
      const int i = empresa->findData(norte);
      // findData gives -1 for a company that is not in the list, and choosing that would clear the
      // combo and filter nothing.
      EXPECT_GT(i, 0);
      empresa->setCurrentIndex(i);
      emit empresa->activated(i);
      return int(QDialog::Accepted);
    }
    EXPECT_NE(dynamic_cast<TFormListaHistoHorKmVehi*>(&f), nullptr) << f.objectName().toStdString();
    return int(QDialog::Rejected);
  });
  ventana.FiltrarKm();
  ASSERT_EQ(ventana.GridHistoMatri()->rowCount(), 1);
  EXPECT_EQ(ventana.GridHistoMatri()->item(0, 0)->text(), "5678-DEF");
  EXPECT_TRUE(ventana.findChild<QToolButton*>("AccionEliminarFiltroKmVehi")->isEnabled());
  ventana.Imprimir();
  // The filter dialog and the report dialog, one each.
  EXPECT_EQ(modales.Mostrados().size(), 2);
  ventana.QuitarFiltroKm();
  EXPECT_EQ(ventana.GridHistoMatri()->rowCount(), 2);
}


// Each controls grid keeps the layout the user gave it: a column moved is
// saved and the next window shows it there.
TEST_F(AvisosVentanasTest, ControlsGridsKeepTheirMovedColumns) {
  common::TRespuestasSimuladas respuestas;
  // Pairs a grid's object name with a factory, because each case needs two separate windows: one
  // to move the column and one to find it moved. The reading history window appears twice since it
  // holds two of the grids.
  struct Caso {
    const char* rejilla;
    std::function<std::unique_ptr<common::tFormBase>()> crear;
  };
  const std::vector<Caso> casos = {
      {"GridCaducaControl", [&] { return std::make_unique<TFormCaducaControles>(ctx(), nullptr, IniAvisos()); }},
      {"GridNotasControles", [&] { return std::make_unique<TFormNotasControles>(ctx(), a_, itv_); }},
      {"GridDatosControles",
       [&] { return std::make_unique<TFormDatosControles>(ctx(), IniAvisos(), [this] { return a_; }); }},
      {"GridHistoKm", [&] { return std::make_unique<TFormHistoHorasTrabajo>(ctx(), IniAvisos(), 0); }},
      {"GridHistoMatri", [&] { return std::make_unique<TFormHistoHorasTrabajo>(ctx(), IniAvisos(), 0); }},
      {"GridKilometros",
       [&] { return std::make_unique<TFormHorasTrabajo>(ctx(), IniAvisos(), [this] { return a_; }); }},
  };
  for (const Caso& c : casos) {
    {
      auto ventana = c.crear();
      ventana->Refrescar();
      auto* grid = ventana->findChild<QTableWidget*>(c.rejilla);
      ASSERT_NE(grid, nullptr) << c.rejilla;
      // Moves the third column to the front. Afterwards the first visible position holds logical
      // column 2, where an untouched header would give 0.
      grid->horizontalHeader()->moveSection(2, 0);
    }
    auto ventana = c.crear();
    ventana->Refrescar();
    EXPECT_EQ(ventana->findChild<QTableWidget*>(c.rejilla)->horizontalHeader()->logicalIndex(0), 2) << c.rejilla;
  }
  EXPECT_TRUE(respuestas.Mostrados().empty());
}

}  // namespace
}  // namespace controles::testing
