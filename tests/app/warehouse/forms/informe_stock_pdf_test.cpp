// The stock report by supplier printed to PDF: the discount and tax rates
// (not their codes), location and notes lines, group and report sums.
#include <gtest/gtest.h>

#include <QDir>

#include "app/calc/tipos_importe.h"
#include "app/warehouse/forms/informe_stock_rep.h"
#include "platform/binding/dataset_rows.h"
#include "tests/platform/report_test_support.h"
#include "tests/app/warehouse/almacen_fixture.h"

namespace warehouse::testing {
namespace {

using InformeStockPdfTest = AlmacenTest;

TEST_F(InformeStockPdfTest, SupplierReportPrintsRatesLocationNotesAndSums) {
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  // Catalogue codes far from their rates, so a printed code cannot pass.
  const int impuesto = Insertar("Impuestos", {{"IMPUESTOS", 4.0}});
  Articulo("FILTRO", 10.0, 4.0, {{"S_PROVEEDOR", "RECAMBIOS SUR"}, {"ESTANTERIA", "E1"}, {"FILA", "3"},
                                 {"OBSERVACIONES", "FRAGIL"}});
  Articulo("CORREA", 2.0, 5.0, {{"S_PROVEEDOR", "RECAMBIOS SUR"}, {"TIPO_IMPUESTO", impuesto}});
  app::lists::TProgreso progreso;
  TCriteriosStock criterios;
  ASSERT_EQ(LlenarListaStock(ctx(), criterios, progreso), 2);
  const TInformeStock eleccion = ElegirInformeStock(criterios, TTodosStock::Proveedores, false);
  calc::TTabla lista(ctx(), calc::TBase::Local, "ListaStockRep");
  lista->SetIndexName(eleccion.indice.toStdString());
  platform::binding::TDataSetRows filas(lista.t());
  TInformeStockRep informe(eleccion, filas, calc::TTasas(ctx()), [] { return platform::report::StandardPageData{}; });
  const QString pdf = QDir(carpeta_.c_str()).filePath("stock.pdf");
  QString error;
  ASSERT_TRUE(informe.Informe().Prepare().ExportPdf(pdf, &error)) << error.toStdString();
  const QString texto = report_test::PdfText(pdf);
  EXPECT_TRUE(texto.contains("Stock de Repuestos -")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Proveedor:"));
  EXPECT_TRUE(texto.contains("Estantería: E1")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Fila: 3"));
  EXPECT_TRUE(texto.contains("Notas: FRAGIL"));
  // 10 @ 4 at 10 % and 21 %: 40 / 4 / 36 / 7,56 / 43,56; 2 @ 5 at 10 % and 4 %: 10 / 1 / 9 / 0,36 / 9,36.
  EXPECT_TRUE(texto.contains("21,00"));
  EXPECT_TRUE(texto.contains("4,00"));
  EXPECT_TRUE(texto.contains("10,00"));
  EXPECT_EQ(texto.count("52,92"), 2);  // the supplier's and the report's total
  EXPECT_TRUE(texto.contains("Totales Proveedor:"));
}

}  // namespace
}  // namespace warehouse::testing
