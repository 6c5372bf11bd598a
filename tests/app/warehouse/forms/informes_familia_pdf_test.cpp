// The family stock report and the printed minimum-stock list to PDF: each
// family's own rows under its heading, each family's band sums and the
// report's, and the notes line only where there are notes.
#include <gtest/gtest.h>

#include <QDir>

#include "app/calc/tipos_importe.h"
#include "app/warehouse/forms/form_stock_min_repu.h"
#include "app/warehouse/forms/informe_stock_rep.h"
#include "platform/binding/dataset_rows.h"
#include "tests/app/warehouse/almacen_fixture.h"
#include "tests/platform/report_test_support.h"

namespace warehouse::testing {
namespace {

// Prints two lists grouped by family and checks the text of their PDFs. The stock report is built
// directly over the filled local list, while the minimum-stock list is printed by its own form,
// which hands the report to a callback. Both go through Pdf, which exports the report to the
// test's folder and returns its pages as one text.
class InformesFamiliaPdfTest : public AlmacenTest {
 protected:
  QString Pdf(platform::report::Report& informe, const char* nombre) {
    const QString pdf = QDir(carpeta_.c_str()).filePath(nombre);
    QString error;
    // EXPECT and not ASSERT: a failing ASSERT does a bare return, which does not compile in a
    // function that returns a value.
    EXPECT_TRUE(informe.Prepare().ExportPdf(pdf, &error)) << error.toStdString();
    return report_test::PdfPages(pdf).join('\n');
  }
};

TEST_F(InformesFamiliaPdfTest, FamilyStockReportSumsEachFamily) {
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  // 10 @ 4 and 2 @ 5 (10 %, 21 %): totals 43,56 and 10,89; 1 @ 100: 108,90.
  Articulo("FILTRO", 10.0, 4.0, {{"S_GRUPO", "FILTROS"}});
  Articulo("FILTRO AIRE", 2.0, 5.0, {{"S_GRUPO", "FILTROS"}});
  Articulo("PASTILLA", 1.0, 100.0, {{"S_GRUPO", "FRENOS"}});
  app::lists::TProgreso progreso;
  TCriteriosStock criterios;
  ASSERT_EQ(LlenarListaStock(ctx(), criterios, progreso), 3);
  const TInformeStock eleccion = ElegirInformeStock(criterios, TTodosStock::Familias, true);
  calc::TTabla lista(ctx(), calc::TBase::Local, "ListaStockRep");
  // The layout's index keeps the articles of a family together, which the headings and band sums
  // checked below rely on.
  lista->SetIndexName(eleccion.indice.toStdString());
  platform::binding::TDataSetRows filas(lista.t());
  TInformeStockRep informe(eleccion, filas, calc::TTasas(ctx()), [] { return platform::report::StandardPageData{}; });
  const QString texto = Pdf(informe.Informe(), "familias.pdf");
  EXPECT_EQ(texto.count("Totales Familia:"), 2) << texto.toStdString();
  // 10 @ 4 is 40, less 10 % is 36, plus 21 % is 43.56; 2 @ 5 gives 10.89 the same way, and both
  // make 54.45.
  EXPECT_TRUE(texto.contains("54,45"));   // FILTROS
  EXPECT_TRUE(texto.contains("108,90"));  // FRENOS
  // 54.45 + 108.90 = 163.35.
  EXPECT_TRUE(texto.contains("163,35"));  // the report
  // Each family's rows under its own heading.
  const int filtros = texto.indexOf("FILTROS"), frenos = texto.indexOf("FRENOS");
  // indexOf gives -1 for a missing text, so both headings are confirmed before their positions are
  // used as limits.
  ASSERT_GE(filtros, 0);
  ASSERT_GT(frenos, filtros);
  EXPECT_GT(texto.indexOf("PASTILLA"), frenos);
  EXPECT_LT(texto.indexOf("FILTRO AIRE"), frenos);
}

TEST_F(InformesFamiliaPdfTest, MinimumStockListPrintsByFamilyWithNotes) {
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  // FRENOS is stored before FILTROS, so the order checked below has to come from the list and not
  // from the order of insertion.
  Insertar("StockMinRep", {{"ARTICULO", "PASTILLA"}, {"S_GRUPO", "FRENOS"}, {"REFERENCIA", "P-1"},
                           {"CANTIDAD", 1.0}, {"STOCK_MINIMO", 4.0}});
  Insertar("StockMinRep", {{"ARTICULO", "FILTRO"}, {"S_GRUPO", "FILTROS"}, {"REFERENCIA", "F-1"},
                           {"CANTIDAD", 2.0}, {"STOCK_MINIMO", 6.5}, {"OBSERVACIONES", "PEDIR YA"}});
  QString texto;
  // The callback runs during Imprimir and fills texto, which is empty until then.
  TFormStockMinRepu lista(ctx(), nullptr, {}, [&](platform::report::Report& r) { texto = Pdf(r, "minimo.pdf"); });
  lista.Refrescar();
  lista.Imprimir();
  EXPECT_TRUE(texto.contains("Stock Mínimo de Repuestos")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Familia FILTROS"));
  EXPECT_TRUE(texto.contains("Familia FRENOS"));
  EXPECT_LT(texto.indexOf("Familia FILTROS"), texto.indexOf("Familia FRENOS"));
  EXPECT_EQ(texto.count("STOCK MIN."), 2);  // the headings above every article
  EXPECT_TRUE(texto.contains("6,50"));
  // FILTRO has notes and PASTILLA has none, so the label is printed once.
  EXPECT_EQ(texto.count("Observaciones"), 1);
  EXPECT_TRUE(texto.contains("PEDIR YA"));
}

}  // namespace
}  // namespace warehouse::testing
