// The readings reports (a GUI application for the fonts): the staged
// kilometre rows with the vehicle's and its trailers' distances, the PDF
// read back, and the refusals.
#include <gtest/gtest.h>

#include <QDir>

#include "app/controls/historico_lecturas.h"
#include "app/controls/informe_lecturas.h"
#include "tests/app/controls/controles_fixture.h"
#include "tests/platform/report_test_support.h"

namespace controles::testing {
namespace {

// Inserts kilometre and hour readings, stages them with LlenarListaLecturas and checks the
// distances and the printed report. Listado chooses the kind, 0 for kilometres and 1 for hours,
// and a separate flag switches from the live tables to the history. That flag is passed to the
// staging, to RecorridosListaKm and to InformeLecturas alike, so the calls of one report have to
// agree on it. The history case first moves live readings to the archive and then repeats the
// checks there.
class InformeLecturasTest : public ControlesTest {};

TEST_F(InformeLecturasTest, KilometreReportTotalsTheVehicleAndItsTrailer) {
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  common::TRespuestasSimuladas respuestas;
  Cambiar("Matriculas", a_, {{"KILOMETROS", 1900}});
  // Insertar returns the new row's code, kept here because the trailer row is tied to its reading
  // by COD_KM.
  const int r1 = Insertar("Kilometros", {{"MATRICULA", a_}, {"S_MATRICULA", "1234-ABC"}, {"FECHA", Dia(2025, 1, 1)},
                                         {"KM_ANTERIOR", 1000}, {"KM_ACTUAL", 1400}, {"RECORRIDO", 400}});
  Insertar("Kilometros", {{"MATRICULA", a_}, {"S_MATRICULA", "1234-ABC"}, {"FECHA", Dia(2025, 2, 1)},
                          {"KM_ANTERIOR", 1400}, {"KM_ACTUAL", 1900}, {"RECORRIDO", 500}});
  // The trailer has its own counter, 410 - 10 = 400, and hangs from the first reading only.
  Insertar("KmRemolques", {{"COD_KM", r1}, {"KM_INICIO", 10}, {"KM_FIN", 410}, {"RECORRIDO", 400}});
  TCriteriosListaLecturas c;
  c.VehiSele = 0;
  // No kind has been chosen yet, so the staging refuses with a message and returns 0, the same
  // number it gives when no rows are found. Only the message tells the two cases apart.
  EXPECT_EQ(LlenarListaLecturas(ctx(), c, a_, {}), 0);
  EXPECT_EQ(respuestas.Mostrados().back().texto, "Debe seleccionar Kilómetros u Horas");
  c.Listado = 0;
  ASSERT_EQ(LlenarListaLecturas(ctx(), c, a_, {}), 2);
  // Distances are grouped by plate and keep vehicle and trailer apart: 400 + 500 = 900 for the
  // vehicle, 400 for its trailer.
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
  // The trailer row under its reading, and the company's totals.
  EXPECT_TRUE(texto.contains("REMOLQUE")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Recorrido Remolque: 400"));
  EXPECT_TRUE(texto.contains("Empresa: TRANSPORTES SUR"));
  // A vehicle at 0 km has nothing to print.
  ASSERT_EQ(LlenarListaLecturas(ctx(), c, b_, {}), 0);
  EXPECT_EQ(respuestas.Mostrados().back().texto, "No hay datos para imprimir");
}


TEST_F(InformeLecturasTest, HistoryReportReadsTheArchivedVehicleAndItsHistoryTrailerRows) {
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  common::TRespuestasSimuladas respuestas;
  // Both counters agree with the last readings inserted below, 1900 km and 30 hours.
  Cambiar("Matriculas", a_, {{"KILOMETROS", 1900}, {"TOTAL_HORAS", 30.0}});
  const int r1 = Insertar("Kilometros", {{"MATRICULA", a_}, {"S_MATRICULA", "1234-ABC"}, {"FECHA", Dia(2025, 1, 1)},
                                         {"KM_ANTERIOR", 1000}, {"KM_ACTUAL", 1400}, {"RECORRIDO", 400}});
  Insertar("Kilometros", {{"MATRICULA", a_}, {"S_MATRICULA", "1234-ABC"}, {"FECHA", Dia(2025, 2, 1)},
                          {"KM_ANTERIOR", 1400}, {"KM_ACTUAL", 1900}, {"RECORRIDO", 500}});
  Insertar("KmRemolques", {{"COD_KM", r1}, {"S_MATRICULA", "R-1234-BBC"}, {"KM_INICIO", 10}, {"KM_FIN", 410},
                           {"RECORRIDO", 400}});
  Insertar("HorasTrab", {{"MATRICULA", a_}, {"S_MATRICULA", "1234-ABC"}, {"FECHA", Dia(2025, 1, 1)},
                         {"HORAS_ANT", 10.0}, {"HORAS_ACT", 30.0}, {"HORAS_TRABAJO", 20.0}});
  // The vehicles to archive are given as the text of a Where clause on the vehicle's code.
  const std::string vehiculo = " Where Codigo = " + std::to_string(a_);
  // Returns the readings moved, 2, without counting the trailer row. That row goes along with its
  // reading, as the trailer distance of 400 found in the history shows.
  ASSERT_EQ(PasarKmHistorico(ctx(), vehiculo, {}, {}), 2);
  // Hours are archived by a call of their own; the kilometre pass does not include them.
  ASSERT_EQ(PasarHorasHistorico(ctx(), vehiculo, {}, {}), 1);
  TCriteriosListaLecturas c;
  c.VehiSele = 0;
  c.Listado = 0;
  // The live tables hold nothing now; the history report lists the archive.
  EXPECT_EQ(LlenarListaLecturas(ctx(), c, a_, {}), 0);
  // The same criteria and vehicle as the line before, with only the history flag added, go from 0
  // rows to 2.
  ASSERT_EQ(LlenarListaLecturas(ctx(), c, a_, {}, true), 2);
  // The flag has to match the staging, since the distances now come from archived readings and
  // trailer rows.
  const auto recorridos = RecorridosListaKm(ctx(), true);
  EXPECT_DOUBLE_EQ(recorridos.at("1234-ABC").Vehiculo, 900);
  EXPECT_DOUBLE_EQ(recorridos.at("1234-ABC").Remolque, 400);
  const QString pdf = QDir(carpeta_.c_str()).filePath("histo_km.pdf");
  QString error;
  ASSERT_TRUE(InformeLecturas(ctx(), false, true).ExportPdf(pdf, &error)) << error.toStdString();
  const QString texto = report_test::PdfText(pdf);
  EXPECT_TRUE(texto.contains("Histórico de Actualización de Kilómetros")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("R-1234-BBC"));
  // The date of the second reading, the one without a trailer, shows that it is printed too.
  EXPECT_TRUE(texto.contains("01/02/2025")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Total Recorrido Vehículo: 900"));
  EXPECT_TRUE(texto.contains("Total Recorrido Remolque: 400"));
  // Hours of the archived vehicle; "Selccionado" on a vehicle not archived finds nothing.
  c.Listado = 1;
  ASSERT_EQ(LlenarListaLecturas(ctx(), c, a_, {}, true), 1);
  const QString pdf_horas = QDir(carpeta_.c_str()).filePath("histo_horas.pdf");
  // The second argument asks for the hours report and the third for the history, so it must follow
  // a staging with Listado 1.
  ASSERT_TRUE(InformeLecturas(ctx(), true, true).ExportPdf(pdf_horas, &error)) << error.toStdString();
  const QString horas = report_test::PdfText(pdf_horas);
  EXPECT_TRUE(horas.contains("Histórico de Horas de Trabajo")) << horas.toStdString();
  // One reading from 10 to 30 hours gives the company 20,00.
  EXPECT_TRUE(horas.contains("Total Horas Empresa 20,00"));
  EXPECT_EQ(LlenarListaLecturas(ctx(), c, b_, {}, true), 0);
  EXPECT_EQ(respuestas.Mostrados().back().texto, "No hay datos para imprimir");
  // "Todos " within the vehicle-history filter's company.
  app::shell::TFiltroVehiculos otra_empresa;
  // The archived vehicle belongs to company 1, so filtering by 2 must find nothing. Changing only
  // the company to 1 then brings its hour reading back, which shows that the filter caused the 0.
  otra_empresa.Empresa = 2;
  // VehiSele 1 asks for all vehicles, so the vehicle argument can be 0 and the filter alone
  // narrows the list.
  c.VehiSele = 1;
  EXPECT_EQ(LlenarListaLecturas(ctx(), c, 0, otra_empresa, true), 0);
  otra_empresa.Empresa = 1;
  EXPECT_EQ(LlenarListaLecturas(ctx(), c, 0, otra_empresa, true), 1);
}

}  // namespace
}  // namespace controles::testing
