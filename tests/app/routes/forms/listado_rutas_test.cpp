// The route list report ordered by plate: the gathered sheets, one printed
// row per expense line (two equal lines are not merged), the expense total,
// the title in the PDF, and nothing to print.
#include <gtest/gtest.h>

#include <QDir>

#include "app/routes/informe_servicios_ruta.h"
#include "app/routes/listado_rutas.h"
#include "common/mensajes.h"
#include "tests/app/routes/rutas_fixture.h"
#include "tests/platform/report_test_support.h"

namespace routes::testing {
namespace {

using ListadoRutasTest = RutasTest;

TEST_F(ListadoRutasTest, DosGastosIgualesSeImprimenAmbosConSuTotal) {
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the report back";
  const int v = Vehiculo("1234-BCD", 245000, {}, {{"S_EMPRESA", "TRANSPORTES GARCIA"}});
  const int peaje = TipoGasto("PEAJE");
  auto hoja = NuevaHoja(v, 245000, 245400);
  hoja->Datos().expediente = QStringLiteral("E-0001");
  hoja->AnadirGasto(Gasto(peaje, 1, 10));
  hoja->AnadirGasto(Gasto(peaje, 1, 10));
  ASSERT_TRUE(hoja->Aceptar().hecho);
  const int otro = Vehiculo("5678-CDF", 1000, {});
  auto fuera = NuevaHoja(otro, 1000, 1100, QDate(2026, 1, 5));
  ASSERT_TRUE(fuera->Aceptar().hecho);

  // The staged rows: one per sheet of the criteria, keyed by the sheet.
  EXPECT_EQ(LlenarListaRutas(ctx(), {v, {}, {}, false}), 1);
  EXPECT_EQ(Textos("ListaRutas", "COD_RUTA", {}, calc::TBase::Local),
            std::vector<std::string>{std::to_string(hoja->Codigo())});
  EXPECT_EQ(Textos("ListaRutas", "S_EMPRESA", {}, calc::TBase::Local), std::vector<std::string>{"TRANSPORTES GARCIA"});
  EXPECT_EQ(LlenarListaRutas(ctx(), {0, QDate(2026, 3, 1), {}, false}), 1);

  const auto informe = GenerarListadoRutas(ctx(), {v, {}, {}, false});
  ASSERT_TRUE(informe.has_value());
  EXPECT_EQ(Contar("ListaRutas", {}, calc::TBase::Local), 0);
  const QString pdf = QDir(carpeta_.c_str()).filePath("rutas.pdf");
  QString error;
  ASSERT_TRUE(informe->ExportPdf(pdf, &error)) << error.toStdString();
  const QString texto = report_test::PdfText(pdf);
  EXPECT_TRUE(texto.contains("Listado de Rutas ordenado por Matrícula")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Vehículo: 1234-BCD"));
  EXPECT_EQ(texto.count("PEAJE"), 2) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Totales Gastos Ruta 20,00")) << texto.toStdString();
  EXPECT_FALSE(texto.contains("5678-CDF"));
}

TEST_F(ListadoRutasTest, SinHojasNoHayDatosParaImprimir) {
  common::TRespuestasSimuladas respuestas;
  EXPECT_FALSE(GenerarListadoRutas(ctx(), {}).has_value());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("No hay datos para imprimir"));
}

TEST_F(ListadoRutasTest, ListaDeServiciosEnElOrdenDeLaLista) {
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the report back";
  for (const char* s : {"TRASLADO", "MUDANZA"}) Insertar("ServicioRuta", {{"SERVICIO", s}});
  calc::TTabla servicios(ctx(), calc::TBase::Principal, "ServicioRuta");
  const QString pdf = QDir(carpeta_.c_str()).filePath("servicios.pdf");
  QString error;
  ASSERT_TRUE(InformeServiciosRuta(ctx(), servicios.t()).ExportPdf(pdf, &error)) << error.toStdString();
  const QString texto = report_test::PdfText(pdf);
  EXPECT_TRUE(texto.contains("Rutas (Servicios)")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("SERVICIO"));
  EXPECT_TRUE(texto.contains("Pág. 1")) << texto.toStdString();
  ASSERT_TRUE(texto.contains("TRASLADO") && texto.contains("MUDANZA")) << texto.toStdString();
  EXPECT_LT(texto.indexOf("TRASLADO"), texto.indexOf("MUDANZA"));  // the table's order
}

}  // namespace
}  // namespace routes::testing
