// The regularisation report to PDF: only the rows the screen's filter
// shows, lowered and raised stock both adding their stored amounts.
#include <gtest/gtest.h>

#include <QDir>

#include "app/calc/tipos_importe.h"
#include "app/warehouse/forms/informe_regularizacion_rep.h"
#include "app/warehouse/regularizacion.h"
#include "platform/binding/dataset_rows.h"
#include "tests/app/warehouse/almacen_fixture.h"
#include "tests/platform/report_test_support.h"

namespace warehouse::testing {
namespace {

using InformeRegularizacionPdfTest = AlmacenTest;

// Stores three regularisation rows, filters the table to supplier 5 as the screen does, and hands
// that same table to the report as its row source. The PDF is then read back to see which rows,
// which tax rate and which sum were printed.
TEST_F(InformeRegularizacionPdfTest, FilteredRowsAndTotals) {
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  Insertar("RegularizarStockRep", {{"ARTICULO", "FILTRO"}, {"PROVEEDOR", 5}, {"DIFERENCIA", 3.0}, {"TOTAL", 14.5},
                                   {"TIPO_IMPUESTO", impuesto21_}});
  // The difference is negative but the stored total is positive. The report must add it as it
  // stands: 14.5 + 0.75 = 15.25.
  Insertar("RegularizarStockRep", {{"ARTICULO", "CORREA"}, {"PROVEEDOR", 5}, {"DIFERENCIA", -2.0}, {"TOTAL", 0.75}});
  Insertar("RegularizarStockRep", {{"ARTICULO", "OCULTA"}, {"PROVEEDOR", 6}, {"TOTAL", 100.0}});
  calc::TTabla regula(ctx(), calc::TBase::Principal, "RegularizarStockRep");
  TFiltroRegularizacion filtro;
  filtro.proveedor = 5;
  // The filter is in force before the row source is built over the table, so the report meets two
  // of the three rows.
  regula->SetFilter(TextoFiltroRegularizacion(filtro, false));
  regula->SetFiltered(true);
  platform::binding::TDataSetRows filas(regula.t());
  TInformeRegularizacionRep informe(filas, calc::TTasas(ctx()), [] { return platform::report::StandardPageData{}; });
  const QString pdf = QDir(carpeta_.c_str()).filePath("regula.pdf");
  QString error;
  ASSERT_TRUE(informe.Informe().Prepare().ExportPdf(pdf, &error)) << error.toStdString();
  const QString texto = report_test::PdfPages(pdf).join('\n');
  EXPECT_TRUE(texto.contains("Regularización Stock de Repuestos")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("FILTRO"));
  EXPECT_FALSE(texto.contains("OCULTA"));
  // The row holds a tax code; 21,00 is the rate found for it through TTasas, as no amount here
  // gives that figure.
  EXPECT_TRUE(texto.contains("21,00"));
  EXPECT_TRUE(texto.contains("15,25"));
}

}  // namespace
}  // namespace warehouse::testing
