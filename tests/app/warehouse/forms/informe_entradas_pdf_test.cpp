// The entry report chosen by a supplier, printed to PDF through the
// dialog's Aceptar: supplier and delivery-note groups with their sums.
#include <gtest/gtest.h>

#include <QDir>

#include "app/warehouse/forms/imprimir_informes.h"
#include "tests/app/warehouse/almacen_fixture.h"
#include "tests/platform/report_test_support.h"

namespace warehouse::testing {
namespace {

using InformeEntradasPdfTest = AlmacenTest;

// Stores entries of two suppliers, asks for the report of supplier 4 and exports it to PDF inside
// the preview callback, then checks the text read back from that PDF. The amounts are chosen so
// that each level has its own sum: delivery note A-1 gives 10 + 2.5 = 12.50, and with B-7 the
// supplier reaches 19.75.
TEST_F(InformeEntradasPdfTest, SupplierReportGroupsByDeliveryNote) {
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  for (const auto& [albaran, total] : {std::pair{"A-1", 10.0}, {"A-1", 2.5}, {"B-7", 7.25}}) {
    Insertar("EntraRep", {{"PROVEEDOR", 4}, {"S_PROVEEDOR", "RECAMBIOS SUR"}, {"ALBARAN", albaran},
                          {"ARTICULO", "FILTRO"}, {"TOTAL", total}, {"NOTAS", "REVISAR"}});
  }
  // Another supplier's row: if the criterion were ignored, Z-9 would be printed and 99 added to
  // the report's sum.
  Insertar("EntraRep", {{"PROVEEDOR", 5}, {"ALBARAN", "Z-9"}, {"TOTAL", 99.0}});
  TCriteriosEntradas criterios;
  criterios.proveedor = 4;
  QString texto;
  const QString pdf = QDir(carpeta_.c_str()).filePath("entradas.pdf");
  ASSERT_TRUE(ImprimirInformeEntradas(ctx(), criterios, TTodosEntradas::Ninguno, [&](platform::report::Report& r) {
    QString error;
    // A failed ASSERT leaves the lambda but not the test; texto then stays empty.
    ASSERT_TRUE(r.Prepare().ExportPdf(pdf, &error)) << error.toStdString();
    texto = report_test::PdfPages(pdf).join('\n');
  }));
  EXPECT_TRUE(texto.contains("Entrada de Repuestos al Almacén - Filtrado por Proveedor")) << texto.toStdString();
  EXPECT_EQ(texto.count("Total Albarán"), 2);
  EXPECT_TRUE(texto.contains("12,50"));
  EXPECT_TRUE(texto.contains("19,75"));
  EXPECT_FALSE(texto.contains("Z-9"));
  EXPECT_EQ(texto.count("Notas: REVISAR"), 3);
}

}  // namespace
}  // namespace warehouse::testing
