// The issue report printed to PDF from the staged issues and read back:
// title with its subtitle, groups, notes and sums.
#include <gtest/gtest.h>

#include <QDir>

#include "app/warehouse/forms/informe_agrupado.h"
#include "platform/binding/dataset_rows.h"
#include "tests/platform/report_test_support.h"
#include "tests/app/warehouse/almacen_fixture.h"

namespace warehouse::testing {
namespace {

using InformeSalidasPdfTest = AlmacenTest;

// Builds the issue report by hand, without the dialog: the issues of one vehicle are copied to the
// local list, a layout is chosen, the list is opened in that layout's order and the report prints
// it. The list has to be filled first, because the report reads the local copy and not SalidaRep.
TEST_F(InformeSalidasPdfTest, VehicleReportWithoutOrderChoice) {
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  Insertar("SalidaRep", {{"MATRI_VEHI", 1}, {"S_MATRI_VEHI", "1111-AAA"}, {"ARTICULO", "FILTRO"},
                         {"S_GRUPO_REPU", "FILTROS"}, {"IMPORTE", 20.0}, {"TOTAL", 21.78},
                         {"OBSERVACIONES", "CAMBIO URGENTE"}});
  Insertar("SalidaRep", {{"MATRI_VEHI", 1}, {"S_MATRI_VEHI", "1111-AAA"}, {"ARTICULO", "CORREA"},
                         {"S_GRUPO_REPU", "MOTOR"}, {"IMPORTE", 10.0}, {"TOTAL", 10.0}});
  Insertar("SalidaRep", {{"MATRI_VEHI", 2}, {"S_MATRI_VEHI", "2222-BBB"}, {"ARTICULO", "BUJIA"},
                         {"IMPORTE", 5.0}, {"TOTAL", 5.0}});
  app::lists::TProgreso progreso;
  TFiltroSalidas seleccion;
  seleccion.vehiculo = 1;
  // The return value is the number of rows copied: two of vehicle 1, while BUJIA of vehicle 2
  // stays out.
  ASSERT_EQ(LlenarListaSalidas(ctx(), seleccion, progreso), 2);
  const TInformeSalidas eleccion = ElegirInformeSalidas(TOrdenSalidas::Ninguno);
  calc::TTabla lista(ctx(), calc::TBase::Local, "ListaSalidaRep");
  // The index comes with the chosen layout, so the rows arrive in the order its groups expect.
  lista->SetIndexName(eleccion.indice.toStdString());
  platform::binding::TDataSetRows filas(lista.t());
  TInformeSalidasRep informe(eleccion, filas, [] {
    platform::report::StandardPageData d;
    d.holder = "TALLERES PRUEBA";
    return d;
  });
  // A fixed print time keeps the PDF independent of the day the test runs.
  informe.Informe().SetPrintTime(QDateTime(QDate(2026, 3, 16), QTime(12, 0)));
  const QString pdf = QDir(carpeta_.c_str()).filePath("salidas.pdf");
  QString error;
  ASSERT_TRUE(informe.Informe().Prepare().ExportPdf(pdf, &error)) << error.toStdString();
  const QString texto = report_test::PdfText(pdf);
  EXPECT_TRUE(texto.contains("Salida de Repuestos de Almacén - Filtrado por Matrícula de Vehículos")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("1111-AAA"));
  EXPECT_FALSE(texto.contains("2222-BBB"));
  EXPECT_TRUE(texto.contains("Notas: CAMBIO URGENTE"));
  // One total for each article, FILTRO and CORREA.
  EXPECT_EQ(texto.count("Total Artículo"), 2);
  // 21.78 + 10 = 31.78; with the other vehicle's row it would be 36.78.
  EXPECT_TRUE(texto.contains("31,78")) << texto.toStdString();
}

}  // namespace
}  // namespace warehouse::testing
