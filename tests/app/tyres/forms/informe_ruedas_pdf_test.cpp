// "Listado de Neumáticos" printed: every footer totals the lines printed
// under it (a line dated before "Desde" included), and the PDF's text.
#include <gtest/gtest.h>

#include <QDir>

#include "app/tyres/informes_ruedas.h"
#include "tests/app/tyres/informes_fixture.h"
#include "tests/platform/report_test_support.h"

namespace ruedas::testing {
namespace {

TEST_F(InformesRuedasTest, FootersTotalThePrintedLines) {
  common::TRespuestasSimuladas respuestas;
  Ejemplo();
  TCriteriosInformeRuedas c;
  c.SoloUno = true;
  c.Desde = QDate(2024, 5, 10);
  // The line dated before "Desde" is printed and counted.
  const std::optional<kit::TInformeLineas> informe = GenerarInformeRuedas(ctx(), c, v_);
  ASSERT_TRUE(informe.has_value());
  ASSERT_FALSE(informe->Pies.empty());
  for (const kit::TPieInforme& p : informe->Pies) {
    EXPECT_NEAR(p.Totales.ManoObra.Total, 65.34, 1e-9);
    EXPECT_NEAR(p.Totales.Total(), 65.34, 1e-9);
  }
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  const QString pdf = QDir(carpeta_.c_str()).filePath("neumaticos.pdf");
  QString error;
  ASSERT_TRUE(informe->Paginas.ExportPdf(pdf, &error)) << error.toStdString();
  const QString texto = report_test::PdfText(pdf);
  for (const char* t : {"Listado de Neumáticos", "Totales Mano de Obra", "Total Vehículo:", "65,34",
                        "10/05/2024", "DEL. IZQ.,", "DEL. DCHA.", "20.000", "Juego"}) {
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
  }
}

}  // namespace
}  // namespace ruedas::testing
