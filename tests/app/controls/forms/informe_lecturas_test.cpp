// The readings reports (a GUI application for the fonts): the staged
// kilometre rows with the vehicle's and its trailers' distances, the PDF
// read back, and the refusals.
#include <gtest/gtest.h>

#include <QDir>

#include "app/controls/informe_lecturas.h"
#include "tests/app/controls/controles_fixture.h"
#include "tests/platform/report_test_support.h"

namespace controles::testing {
namespace {

class InformeLecturasTest : public ControlesTest {};

TEST_F(InformeLecturasTest, KilometreReportTotalsTheVehicleAndItsTrailer) {
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  common::TRespuestasSimuladas respuestas;
  Cambiar("Matriculas", a_, {{"KILOMETROS", 1900}});
  const int r1 = Insertar("Kilometros", {{"MATRICULA", a_}, {"S_MATRICULA", "1234-ABC"}, {"FECHA", Dia(2025, 1, 1)},
                                         {"KM_ANTERIOR", 1000}, {"KM_ACTUAL", 1400}, {"RECORRIDO", 400}});
  Insertar("Kilometros", {{"MATRICULA", a_}, {"S_MATRICULA", "1234-ABC"}, {"FECHA", Dia(2025, 2, 1)},
                          {"KM_ANTERIOR", 1400}, {"KM_ACTUAL", 1900}, {"RECORRIDO", 500}});
  Insertar("KmRemolques", {{"COD_KM", r1}, {"KM_INICIO", 10}, {"KM_FIN", 410}, {"RECORRIDO", 400}});
  TCriteriosListaLecturas c;
  c.VehiSele = 0;
  EXPECT_EQ(LlenarListaLecturas(ctx(), c, a_, {}), 0);
  EXPECT_EQ(respuestas.Mostrados().back().texto, "Debe seleccionar Kilómetros u Horas");
  c.Listado = 0;
  ASSERT_EQ(LlenarListaLecturas(ctx(), c, a_, {}), 2);
  const auto recorridos = RecorridosListaKm(ctx());
  EXPECT_DOUBLE_EQ(recorridos.at("1234-ABC").Vehiculo, 900);
  EXPECT_DOUBLE_EQ(recorridos.at("1234-ABC").Remolque, 400);
  const QString pdf = QDir(carpeta_.c_str()).filePath("km.pdf");
  QString error;
  ASSERT_TRUE(InformeLecturas(ctx(), false).ExportPdf(pdf, &error)) << error.toStdString();
  const QString texto = report_test::PdfText(pdf);
  EXPECT_TRUE(texto.contains("Actualización de Kilómetros")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Total Recorrido Vehículo: 900")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Total Recorrido Remolque: 400"));
  // A vehicle at 0 km has nothing to print.
  ASSERT_EQ(LlenarListaLecturas(ctx(), c, b_, {}), 0);
  EXPECT_EQ(respuestas.Mostrados().back().texto, "No hay datos para imprimir");
}

}  // namespace
}  // namespace controles::testing
