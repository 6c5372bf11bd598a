// The protective-equipment windows, offscreen: the equipment window adds a
// line through its editor window (the receipt declined leaves nothing
// staged), the receipt of three lines added with "Continuar", the list
// report by person with its footers, and the expired list, the move and
// the history windows opening over their data.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "app/ppe/forms/form_caduca_epi.h"
#include "app/ppe/forms/form_datos_epi.h"
#include "app/ppe/forms/form_ed_datos_epi.h"
#include "app/ppe/forms/form_filtro_histo_conductores.h"
#include "app/ppe/forms/form_histo_datos_epi.h"
#include "app/ppe/forms/form_lista_datos_epi.h"
#include "app/ppe/forms/form_pasa_histo_epi.h"
#include "app/ppe/informe_epi.h"
#include "tests/app/ppe/epi_fixture.h"
#include "tests/platform/report_test_support.h"

namespace ppe::testing {
namespace {

// Every window and every PDF of a test works in the one folder carpeta_, so windows opened one
// after another in a test get the same Config.ini path.
class VentanasEpiTest : public EpiTest {
 protected:
  QString Ini() const { return QString::fromStdString(carpeta_ + "/Config.ini"); }
  // Exports the report and hands back its text. simplified() turns each run of spaces and line
  // breaks into one space, so a phrase that the layout splits can still be found with contains().
  // A failed export is recorded but does not stop the test. Callers check HavePdfToText() first.
  QString Pdf(const platform::report::PreparedReport& informe, const char* nombre) {
    const QString ruta = QDir(carpeta_.c_str()).filePath(nombre);
    QString error;
    EXPECT_TRUE(informe.ExportPdf(ruta, &error)) << error.toStdString();
    return report_test::PdfText(ruta).simplified();
  }
};

// Drives the window as a user would: person chosen, editor filled in by a simulated modal, receipt
// question answered from a queue. The checks then go to the grid, the total and the staging table.
TEST_F(VentanasEpiTest, WindowAddsThroughTheEditorWindowAndTotals) {
  common::TRespuestasSimuladas respuestas;
  TFormDatosEpi ventana(ctx(), Ini());
  ventana.Refrescar();
  ASSERT_EQ(ventana.GridConductores()->rowCount(), 2);
  ventana.ElegirPersona(juan_);
  EXPECT_EQ(ventana.GridEquiposEpi()->rowCount(), 0);
  EXPECT_FALSE(ventana.findChild<QToolButton*>("AccEditarEpi")->isEnabled());
  // Stands in for the modal loop: it gets the form about to be shown, works its controls and
  // returns the dialog result. A form of another class is rejected, so the test cannot hang on it.
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto* editor = dynamic_cast<TFormEdDatosEpi*>(&f);
    if (editor == nullptr) return int(QDialog::Rejected);
    EXPECT_EQ(editor->windowTitle(), "Añadir Equipo EPI");
    EXPECT_FALSE(editor->BtnAceptar()->isEnabled());
    auto* equipo = editor->findChild<QComboBox*>("CbEquipoEpi");
    // Chosen by its data, the item code, and not by position. Qt emits activated only for a user's
    // choice, so setCurrentIndex alone would not reach a slot connected to it; the signal is
    // emitted by hand.
    equipo->setCurrentIndex(equipo->findData(botas_));
    emit equipo->activated(equipo->currentIndex());
    auto* cantidad = editor->findChild<QLineEdit*>("EditCantidad");
    // setText emits textChanged but not textEdited, which Qt keeps for typing, hence the emit that
    // follows. BtnAceptar, disabled when the editor opened, must be enabled once item and quantity
    // are in.
    cantidad->setText("1");
    emit cantidad->textEdited("1");
    EXPECT_TRUE(editor->BtnAceptar()->isEnabled());
    editor->BtnAceptar()->click();
    return int(editor->result());
  });
  // Queued before Anadir(), because the receipt question comes up inside that call.
  respuestas.EnCola({1});  // no receipt
  ventana.Anadir();
  ASSERT_EQ(modales.Mostrados(), QStringList{"FormEdDatosEpi"});
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "¿Desea imprimir el Acta de Entrega?");
  // The one line is a single pair of boots at 7,50, which is the whole total. The trailing space
  // belongs to the label's text.
  EXPECT_EQ(ventana.GridEquiposEpi()->rowCount(), 1);
  EXPECT_EQ(ventana.findChild<QLabel*>("PnlInfo")->text(), "Total Equipos: 7,50 ");
  EXPECT_EQ(Contar("AuxEpi", {}, calc::TBase::Local), 0);
}

// Each Continuar() saves a line and stages it for the receipt with the editor still in use;
// Aceptar() is never called here.
TEST_F(VentanasEpiTest, ReceiptOfThreeLinesAddedWithContinue) {
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  TEditorEpi ed(ctx(), TModoEpi::Anadir, ana_);
  ed.Mostrar();
  // The gloves come twice on purpose: equal items must stay separate receipt rows, so 3 rows are
  // staged and the PDF names the gloves 2 times and the boots once.
  for (int equipo : {guantes_, botas_, guantes_}) {
    ASSERT_TRUE(ed.ElegirEquipo(equipo));
    ed.Datos.cantidad = 1;
    ASSERT_TRUE(ed.Continuar());
  }
  ASSERT_EQ(FilasActaEntregaEpi(ctx()), 3);
  const QString texto = Pdf(InformeActaEntregaEpi(ctx()), "acta.pdf");
  EXPECT_TRUE(texto.contains("EPI's ENTREGADOS:")) << texto.toStdString();
  EXPECT_EQ(texto.count("GUANTES DE TRABAJO"), 2);
  EXPECT_EQ(texto.count("BOTAS DE SEGURIDAD"), 1);
  EXPECT_TRUE(texto.contains("X1234567"));  // the passport after "D.N.I.:"
  EXPECT_TRUE(texto.contains("D.N.I.:"));
  // Emptying the staged rows is a call of its own, made once the PDF has been read.
  VaciarActaEntregaEpi(ctx());
  EXPECT_EQ(Contar("AuxEpi", {}, calc::TBase::Local), 0);
  // With the first two identities empty the third is taken; with all three empty the result is
  // empty, not a placeholder.
  EXPECT_EQ(IdentidadEpi("", "", "R-1"), "R-1");
  EXPECT_EQ(IdentidadEpi("", "", ""), "");
}

TEST_F(VentanasEpiTest, ListByPersonPrintsFootersOnlyForGroupsWithMoney) {
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  // The gloves' TOTAL is set to 12,50 in the table; with the boots' 7,50 the footer for Juan must
  // read 20,00.
  const int g = AnadirLinea(ctx(), juan_, false, guantes_, 1);
  AnadirLinea(ctx(), juan_, false, botas_, 1);
  Cambiar("DatosEpi", g, {{"TOTAL", 12.5}});
  // Ana keeps a line whose amounts are both zero. Her group must still be printed, but without a
  // "Total:" footer.
  const int cero = AnadirLinea(ctx(), ana_, false, botas_, 1);
  Cambiar("DatosEpi", cero, {{"IMPORTE", 0.0}, {"TOTAL", 0.0}});
  TCriteriosListaEpi c;
  ASSERT_EQ(LlenarListaDatosEpi(ctx(), Ini(), TTipoListadoEpi::Seleccionado, juan_, c), 2);
  QString texto = Pdf(InformeListaDatosEpi(ctx(), TOrdenListaEpi::Personal), "lista.pdf");
  EXPECT_TRUE(texto.contains("Informe Asignación Equipos EPI")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Total: JUAN PÉREZ GÓMEZ"));
  EXPECT_TRUE(texto.contains("20,00"));
  ASSERT_EQ(LlenarListaDatosEpi(ctx(), Ini(), TTipoListadoEpi::Todos, 0, c), 3);
  texto = Pdf(InformeListaDatosEpi(ctx(), TOrdenListaEpi::Personal), "todos.pdf");
  EXPECT_TRUE(texto.contains("Total: JUAN PÉREZ GÓMEZ"));
  EXPECT_TRUE(texto.contains("ANA RUIZ"));
  EXPECT_FALSE(texto.contains("Total: ANA RUIZ"));
  // The rows staged for the previous report are printed again without refilling; the Caduca order
  // also changes the title.
  texto = Pdf(InformeListaDatosEpi(ctx(), TOrdenListaEpi::Caduca), "caduca.pdf");
  EXPECT_TRUE(texto.contains("Informe Equipos EPI Caducados"));

  // The dialog: "Acta de entrega" without a person refuses.
  common::TRespuestasSimuladas respuestas;
  TFormFiltroListaDatosEpi dialogo(ctx(), Ini(), juan_, false);
  dialogo.Refrescar();
  EXPECT_FALSE(dialogo.BtnAceptar()->isEnabled());
  // The criteria passed are empty and so carry no person. The receipt is refused even though the
  // dialog was built with juan_: the current person does not fill the gap.
  EXPECT_FALSE(dialogo.Imprimir(TTipoListadoEpi::Acta, TOrdenListaEpi::Ninguno, {}));
  EXPECT_EQ(respuestas.Mostrados().back().texto, "Debe seleccionar un Personal");
}

TEST_F(VentanasEpiTest, ExpiredMoveAndHistoryWindowsOpenOverTheirData) {
  common::TRespuestasSimuladas respuestas;
  TEditorEpi ed(ctx(), TModoEpi::Anadir, juan_);
  ed.Mostrar();
  ed.ElegirEquipo(botas_);
  // Set after the item is chosen, to replace the boots' usual life (six months in the history
  // tests). Five days from a delivery made today gives the "Faltan 5 días" checked in the PDF.
  ed.Datos.vida = 5;
  ed.Datos.tiempo = "D";
  ed.Datos.cantidad = 1;
  ASSERT_TRUE(ed.Aceptar());
  TFormCaducaEpi caduca(ctx(), Ini());
  caduca.Refrescar();
  caduca.Lista().ElegirPersona(juan_);
  caduca.Lista().Refrescar();
  // A second window opens while the first is still alive. Its grid lists both people, although Ana
  // has nothing about to expire.
  TFormCaducaEpi otra(ctx(), Ini());
  otra.Refrescar();
  EXPECT_EQ(otra.GridConductores()->rowCount(), 2);
  ASSERT_EQ(FilasCaducaEpi(ctx(), Ini()), 1);
  // A plain if instead of GTEST_SKIP, so that the move and history windows below are still tested
  // where pdftotext is missing.
  if (report_test::HavePdfToText()) {
    const QString texto = Pdf(InformeCaducaEpi(ctx(), Ini()), "caducados.pdf");
    EXPECT_TRUE(texto.contains("Nombre: JUAN PÉREZ GÓMEZ")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("BOTAS DE SEGURIDAD"));
    EXPECT_TRUE(texto.contains("Faltan 5 días"));
    EXPECT_FALSE(texto.contains("ANA RUIZ"));
  }

  TFormFiltroPasaHistoEpi pasa(ctx(), 1);
  pasa.Refrescar();
  pasa.Pasa().Criterios.todos_conductores = true;
  // Answer 0 accepts the question, and Aceptar then returns the number of lines moved, here 1.
  respuestas.EnCola({0});
  EXPECT_EQ(pasa.Pasa().Aceptar(1), 1);

  TFormHistoDatosEpi histo(ctx(), Ini());
  histo.Refrescar();
  // The move was made for everyone, so Ana is in the history grid too, without any line of her
  // own.
  ASSERT_EQ(histo.GridConductores()->rowCount(), 2);
  histo.Historico().ElegirPersona(juan_);
  EXPECT_EQ(histo.Historico().Filas().size(), 1u);
}

TEST_F(VentanasEpiTest, ExpiredWindowRenewsThroughTheEditorWindowAndHistoryFiltersItsPersons) {
  common::TRespuestasSimuladas respuestas;
  TEditorEpi ed(ctx(), TModoEpi::Anadir, juan_);
  ed.Mostrar();
  ed.ElegirEquipo(botas_);
  ed.Datos.vida = 5;
  ed.Datos.tiempo = "D";
  ed.Datos.cantidad = 1;
  ASSERT_TRUE(ed.Aceptar());
  TFormCaducaEpi caduca(ctx(), Ini());
  caduca.Refrescar();
  // The row is found by the person's name, so the test does not depend on the grid's order. Making
  // it the current cell is what loads that person's equipment, as the next check shows.
  for (int i = 0; i < caduca.GridConductores()->rowCount(); ++i) {
    if (caduca.GridConductores()->item(i, 0)->text() == QStringLiteral("JUAN PÉREZ GÓMEZ"))
      caduca.GridConductores()->setCurrentCell(i, 0);
  }
  ASSERT_EQ(caduca.GridCaducaEpi()->rowCount(), 1);
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto* editor = dynamic_cast<TFormEdDatosEpi*>(&f);
    if (editor == nullptr) return int(QDialog::Rejected);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Renovar Equipo EPI: JUAN PÉREZ GÓMEZ"));
    auto* vida = editor->findChild<QLineEdit*>("EditVida");
    vida->setText("365");
    emit vida->textEdited("365");
    editor->BtnAceptar()->click();
    return int(editor->result());
  });
  respuestas.EnCola({1});  // no receipt
  caduca.Renovar();
  // With a life of 365 the renewed line no longer counts as expiring and leaves the grid, while
  // the line it replaces goes to the history.
  EXPECT_EQ(caduca.GridCaducaEpi()->rowCount(), 0);
  EXPECT_EQ(Contar("HistoDatosEpi"), 1);
  // Only the first addition's receipt row: the declined renewal staged none.
  EXPECT_EQ(Contar("AuxEpi", {}, calc::TBase::Local), 1);

  TFormHistoDatosEpi histo(ctx(), Ini());
  histo.Refrescar();
  // A renewal archives just the person it concerns, unlike the move for everyone, which left two
  // people in the history.
  ASSERT_EQ(histo.GridConductores()->rowCount(), 1);
  // Set up while the first handler is still in scope. That one rejects whatever is not the editor,
  // so the filter window needs its own.
  common::TModalesSimulados filtro([&](common::tFormBase& f) {
    auto* d = dynamic_cast<TFormFiltroHistoConductores*>(&f);
    auto* empresa = d->findChild<QComboBox*>("CbEmpresa");
    EXPECT_GE(empresa->count(), 1);
    d->BtnAceptar()->click();
    return int(d->result());
  });
  histo.FiltroPersonal();
  // Accepting the filter with nothing changed must not drop the person from the grid.
  EXPECT_EQ(histo.GridConductores()->rowCount(), 1);
}

}  // namespace
}  // namespace ppe::testing
