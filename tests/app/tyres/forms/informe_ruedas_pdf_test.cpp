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

namespace ruedas::testing {
namespace {

// The history report: a replaced job's history row with its moved labour
// line, linked by the vehicle and the job's former code.
TEST_F(InformesRuedasTest, HistoryReportPrintsTheMovedLines) {
  common::TRespuestasSimuladas respuestas;
  const int a = Ejemplo();
  ASSERT_GT(Trabajo(v_, QDate(2025, 3, 10), 60000, {1, 2}, "Pinchazo"), 0);  // replaces both
  TCriteriosInformeHistoRuedas c;
  c.SoloUno = true;
  ASSERT_EQ(LlenarListaHistoNeu(ctx(), c, v_), 1);
  const std::optional<kit::TInformeLineas> informe = GenerarInformeHistoRuedas(ctx(), c, v_);
  ASSERT_TRUE(informe.has_value());
  ASSERT_FALSE(informe->Pies.empty());
  EXPECT_NEAR(informe->Pies.back().Totales.ManoObra.Total, 65.34, 1e-9);
  EXPECT_EQ(Contar("HistoHorRepRuedas", Donde("Cod_Neu", a)), 1);
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  const QString pdf = QDir(carpeta_.c_str()).filePath("historico.pdf");
  QString error;
  ASSERT_TRUE(informe->Paginas.ExportPdf(pdf, &error)) << error.toStdString();
  const QString texto = report_test::PdfText(pdf);
  for (const char* t : {"Histórico de Neumáticos", "1234-BCD", "10/05/2024", "20.000", "65,34", "DEL. IZQ.,"}) {
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
  }
  // Nothing archived for another choice: the message.
  c.Taller = Insertar("Talleres", {{"TALLER", "OTRO"}});
  EXPECT_FALSE(GenerarInformeHistoRuedas(ctx(), c, v_).has_value());
  EXPECT_EQ(respuestas.Mostrados().back().texto, "No hay datos para generar el informe");
}

}  // namespace
}  // namespace ruedas::testing
