// The tank stock report printed to PDF: one line per tank and the summary
// "Importe Total" of the printed values.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTableWidget>

#include "app/fuel/forms/form_stock_combus.h"
#include "app/fuel/forms/informe_stock_combus.h"
#include "common/mensajes.h"
#include "tests/app/fuel/combus_fixture.h"
#include "tests/platform/report_test_support.h"

namespace fuel::testing {
namespace {

using InformeStockCombusTest = CombusTest;

// The values are 100 x 1,25 = 125 and 50 x 1,30 = 65, which add up to the 190 in the summary.
TEST_F(InformeStockCombusTest, CantidadYTotalEnElPdf) {
  // The checks read the PDF back as text, so without the tool the test fails here with a clear
  // reason.
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the report back";
  Deposito("NORTE", 100, 1.25);
  Deposito("SUR", 50, 1.30);
  // The report asks for its page data through a function; an empty set is enough here.
  TInformeStockCombus informe(ctx(), [] { return platform::report::StandardPageData{}; });
  const QString pdf = QDir(carpeta_.c_str()).filePath("stock.pdf");
  QString error;
  ASSERT_TRUE(informe.Informe().Prepare().ExportPdf(pdf, &error)) << error.toStdString();
  const QString texto = report_test::PdfText(pdf);
  EXPECT_TRUE(texto.contains("Stock de Combustible")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("COMBUSTIBLE"));
  EXPECT_TRUE(texto.contains("NORTE"));
  EXPECT_TRUE(texto.contains("125,000"));
  EXPECT_TRUE(texto.contains("1,300000"));
  EXPECT_TRUE(texto.contains("Importe Total 190,000")) << texto.toStdString();
  // Printed again: the total starts from 0.
  ASSERT_TRUE(informe.Informe().Prepare().ExportPdf(pdf, &error)) << error.toStdString();
  // The second export goes to the same path and replaces the first. A total carried over would
  // read 380.
  EXPECT_TRUE(report_test::PdfText(pdf).contains("Importe Total 190,000"));
}

TEST_F(InformeStockCombusTest, SinDepositosNoHayDatosParaImprimir) {
  common::TRespuestasSimuladas respuestas;
  TFormStockCombus w(ctx(), "Stock de Combustibles");
  w.Refrescar();
  int mostrados = 0;
  // Counts the reports shown, in place of showing them.
  w.MostrarInforme = [&](platform::report::Report&) { ++mostrados; };
  w.Imprimir();
  EXPECT_EQ(mostrados, 0);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para imprimir");
  // Without tanks the total label is left empty rather than showing a zero.
  EXPECT_TRUE(w.LblTotal()->text().isEmpty());
  Deposito("NORTE", 100, 1.25);
  // The tank was added after the first refresh, so the page is loaded again before it prints.
  w.Refrescar();
  w.Imprimir();
  EXPECT_EQ(mostrados, 1);
}

}  // namespace
}  // namespace fuel::testing
