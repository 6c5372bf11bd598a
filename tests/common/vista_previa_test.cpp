// The program's preview window, created offscreen and driven without its
// modal loop.
#include "common/vista_previa.h"
#include "platform/report/row_source.h"
#include "../platform/report_test_support.h"

#include <QAction>
#include <QPrinter>
#include <gtest/gtest.h>

using namespace platform::report;

namespace {

// Supplies a report with a standard header and footer over rows held in memory. Each test creates
// its own window from it, after installing whatever hooks it needs in place of dialogs.
class VistaPrevia : public ::testing::Test {
 protected:
  void SetUp() override {
    // Enough rows to fill at least three pages, which the navigation test needs; the first and
    // last row texts also serve as markers in the printed files.
    for (int i = 0; i < 150; ++i) rows_.AddRow({QStringLiteral("camión %1").arg(i)});
    informe_.title = QStringLiteral("Listado de Vehículos");
    informe_.SetSource(&rows_);
    common::AnadirCabeceraPieInforme(informe_, [] {
      StandardPageData d;
      d.holder = QStringLiteral("Titular");
      return d;
    });
    // The field name has to match the column declared for rows_, or the detail band would have no
    // value to print.
    informe_.Detail().AddDataText(QRectF(0, 0, 80, 6), QStringLiteral("MATRICULA"));
  }
  // Hooks are installed through free functions, not on a window, so they would outlast the test.
  // They capture the test's local variables by reference and must be cleared before the next test
  // runs.
  void TearDown() override {
    common::EstablecerRespuestasVistaPrevia({});
    common::EstablecerEjecucionVistaPrevia({});
  }

  // The report keeps a pointer to these rows. Declared first, they are destroyed last and so
  // outlive it.
  MemoryRows rows_{{"MATRICULA"}};
  Report informe_;
};

TEST_F(VistaPrevia, SpanishCaptionsAndNavigation) {
  auto ventana = common::CrearVistaPrevia(informe_, true, true);
  EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Vista previa"));
  EXPECT_EQ(ventana->NextAction()->text(), QStringLiteral("Página siguiente"));
  EXPECT_EQ(ventana->LastAction()->text(), QStringLiteral("Última página"));
  EXPECT_EQ(ventana->PrintAction()->text(), QStringLiteral("Imprimir"));
  const int paginas = ventana->PageCount();
  // The exact number depends on the layout, so later checks are relative to it. Three is the
  // minimum for page 2 to be neither first nor last, with both directions enabled.
  ASSERT_GE(paginas, 3);
  EXPECT_EQ(ventana->CurrentPage(), 1);
  EXPECT_FALSE(ventana->FirstAction()->isEnabled());
  EXPECT_FALSE(ventana->PriorAction()->isEnabled());
  EXPECT_TRUE(ventana->NextAction()->isEnabled());
  EXPECT_EQ(ventana->StatusText(), QStringLiteral("Página 1 de %1").arg(paginas));

  ventana->NextAction()->trigger();
  EXPECT_EQ(ventana->CurrentPage(), 2);
  EXPECT_TRUE(ventana->PriorAction()->isEnabled());
  ventana->LastAction()->trigger();
  EXPECT_EQ(ventana->CurrentPage(), paginas);
  EXPECT_FALSE(ventana->NextAction()->isEnabled());
  EXPECT_FALSE(ventana->LastAction()->isEnabled());
  ventana->NextPage();  // stays on the last page
  EXPECT_EQ(ventana->CurrentPage(), paginas);
  ventana->PriorAction()->trigger();
  EXPECT_EQ(ventana->CurrentPage(), paginas - 1);
  ventana->FirstAction()->trigger();
  EXPECT_EQ(ventana->CurrentPage(), 1);
  ventana->GoToPage(-5);
  EXPECT_EQ(ventana->CurrentPage(), 1);
}

TEST_F(VistaPrevia, ZoomScalesTheShownPage) {
  auto ventana = common::CrearVistaPrevia(informe_, true, true);
  const QSize antes = ventana->ShownPage().size();
  ventana->ZoomInAction()->trigger();
  const QSize despues = ventana->ShownPage().size();
  // One step enlarges by a quarter; the margin of two pixels absorbs rounding to whole pixels.
  EXPECT_NEAR(despues.width(), antes.width() * 1.25, 2);
  EXPECT_GT(ventana->Zoom(), 1.0);
  for (int i = 0; i < 40; ++i) ventana->ZoomOut();
  EXPECT_DOUBLE_EQ(ventana->Zoom(), 0.1);
  EXPECT_FALSE(ventana->ZoomOutAction()->isEnabled());
  // At 1.25 per step, going from 0.1 to 3.0 takes 16 steps, so 40 are sure to run into the upper
  // limit. The zoom must stop exactly there and the action must be disabled.
  for (int i = 0; i < 40; ++i) ventana->ZoomIn();
  EXPECT_DOUBLE_EQ(ventana->Zoom(), 3.0);
  EXPECT_FALSE(ventana->ZoomInAction()->isEnabled());
}

TEST_F(VistaPrevia, PrintingAndSavingFollowTheFlags) {
  int preguntas = 0;
  PreviewHooks respuestas;
  // Both hooks count their calls and answer as a user who cancels, so the counter tells a refusal
  // by the flags from a refusal by the user.
  respuestas.choose_printer = [&](QPrinter&) { ++preguntas; return false; };
  respuestas.choose_save_file = [&] { ++preguntas; return QString(); };
  common::EstablecerRespuestasVistaPrevia(respuestas);
  auto ventana = common::CrearVistaPrevia(informe_, false, false);
  EXPECT_FALSE(ventana->PrintAction()->isEnabled());
  EXPECT_FALSE(ventana->PageSetupAction()->isEnabled());
  EXPECT_FALSE(ventana->SaveAction()->isEnabled());
  // Called directly, past the disabled actions: the methods must check the flags themselves, and
  // do so before asking anything, as the counter still at 0 confirms.
  EXPECT_FALSE(ventana->PrintReport());
  EXPECT_FALSE(ventana->SaveReport());
  EXPECT_EQ(preguntas, 0);
  // The permission can change while the window exists. Printing now gets as far as the printer
  // question, so this time the false comes from the hook.
  ventana->SetAllowPrint(true);
  EXPECT_TRUE(ventana->PrintAction()->isEnabled());
  EXPECT_FALSE(ventana->PrintReport());  // the user cancelled the printer dialog
  EXPECT_EQ(preguntas, 1);
}

TEST_F(VistaPrevia, PrintAndSaveWriteTheWholeReport) {
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed: PDF text not checked";
  report_test::TempDir dir;
  ASSERT_TRUE(dir.Ok());
  const QString impreso = dir.File(QStringLiteral("impreso.pdf"));
  const QString guardado = dir.File(QStringLiteral("guardado.pdf"));
  PreviewHooks respuestas;
  // Takes the place of the printer dialog: it receives the printer about to be used and redirects
  // it to a PDF file, so no real printer is needed.
  respuestas.choose_printer = [&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(impreso);
    return true;
  };
  respuestas.choose_save_file = [&] { return guardado; };
  common::EstablecerRespuestasVistaPrevia(respuestas);
  auto ventana = common::CrearVistaPrevia(informe_, true, true);
  // Output must not depend on the page shown. From the last page, both files still have to begin
  // with row 0 and hold every page.
  ventana->LastPage();
  ASSERT_TRUE(ventana->PrintReport());
  ASSERT_TRUE(ventana->SaveReport());
  for (const QString& pdf : {impreso, guardado}) {
    const QStringList paginas = report_test::PdfPages(pdf);
    ASSERT_EQ(paginas.size(), ventana->PageCount());
    EXPECT_TRUE(paginas.front().contains(QStringLiteral("camión 0")));
    EXPECT_TRUE(paginas.back().contains(QStringLiteral("camión 149")));
    // The footer number on the last page must equal the number of pages in the file.
    EXPECT_TRUE(paginas.back().contains(QStringLiteral("Pág. %1").arg(paginas.size())));
  }
}

TEST_F(VistaPrevia, PageSetupRunsTheReportAgain) {
  PageSetup pedida;
  pedida.orientation = QPageLayout::Landscape;
  PreviewHooks respuestas;
  // The hook reads pedida by reference, so changing that variable later changes what the second
  // SetUpPage call receives.
  respuestas.page_setup = [&](PageSetup& setup) {
    setup = pedida;
    return true;
  };
  QString error;
  respuestas.show_error = [&](const QString& texto) { error = texto; };
  common::EstablecerRespuestasVistaPrevia(respuestas);
  auto ventana = common::CrearVistaPrevia(informe_, true, true);
  const int vertical = ventana->PageCount();
  // Standing on the last page is the risky position when the page count changes; afterwards the
  // current page must still exist.
  ventana->LastPage();
  ASSERT_TRUE(ventana->SetUpPage());
  EXPECT_GT(ventana->Prepared().paper_mm.width(), ventana->Prepared().paper_mm.height());
  EXPECT_GT(ventana->PageCount(), vertical);  // fewer rows fit on a landscape page
  EXPECT_LE(ventana->CurrentPage(), ventana->PageCount());
  EXPECT_TRUE(error.isEmpty());

  const int antes = ventana->PageCount();
  // Left and right margins add up to 400, more than the width of the page. The setup must fail,
  // report an error through show_error and leave the pages already prepared in place.
  pedida.margins = QMarginsF(200, 10, 200, 10);  // leaves no room
  EXPECT_FALSE(ventana->SetUpPage());
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(informe_.page.orientation, QPageLayout::Landscape);
  EXPECT_EQ(ventana->PageCount(), antes);
}

TEST_F(VistaPrevia, MostrarVistaPreviaReturnsWhenTheWindowCloses) {
  int paginas = 0;
  QString titulo;
  // Replaces the modal loop, which would otherwise wait for a user. The values are copied out
  // because the window is only reachable inside this call.
  common::EstablecerEjecucionVistaPrevia([&](PreviewWindow& ventana) {
    titulo = ventana.windowTitle();
    paginas = ventana.PageCount();
    ventana.CloseAction()->trigger();
  });
  common::MostrarVistaPrevia(informe_, true, true);
  EXPECT_EQ(titulo, QStringLiteral("Vista previa"));
  EXPECT_GE(paginas, 3);
}

}  // namespace
