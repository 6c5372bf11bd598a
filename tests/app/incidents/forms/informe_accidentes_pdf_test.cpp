// "Listado de Accidentes" printed: one group per vehicle in the order of
// the dates, its "Total Vehículo:" and the company's "Total Empresa:", and
// the PDF's text.
#include <gtest/gtest.h>

#include <QDir>

#include "app/incidents/historico_incidencias.h"
#include "tests/app/incidents/informe_accidentes_fixture.h"
#include "tests/platform/report_test_support.h"

namespace incidencias::testing {
namespace {

TEST_F(InformeAccidentesTest, EachVehiclePrintsOneGroupWithItsTotal) {
  common::TRespuestasSimuladas respuestas;
  const std::optional<kit::TInformeLineas> informe = GenerarInformeAccidentes(ctx(), Todos(), v_, "Orden_Fecha");
  ASSERT_TRUE(informe.has_value());
  std::vector<std::pair<std::string, double>> grupos;
  std::vector<double> empresas;
  for (const kit::TPieInforme& p : informe->Pies) {
    if (p.Nivel == kit::TPieInforme::TNivel::Grupo) grupos.emplace_back(p.Clave.toStdString(), p.Totales.Total());
    if (p.Nivel == kit::TPieInforme::TNivel::Empresa) empresas.push_back(p.Totales.Total());
  }
  ASSERT_EQ(grupos.size(), 2u);
  EXPECT_EQ(grupos[0].first, "1234-BCD");
  EXPECT_NEAR(grupos[0].second, 381.93, 1e-9);
  EXPECT_EQ(grupos[1].first, "5678-FGH");
  EXPECT_NEAR(grupos[1].second, 50.00, 1e-9);
  ASSERT_EQ(empresas.size(), 1u);
  EXPECT_NEAR(empresas[0], 431.93, 1e-9);
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  const QString pdf = QDir(carpeta_.c_str()).filePath("accidentes.pdf");
  QString error;
  ASSERT_TRUE(informe->Paginas.ExportPdf(pdf, &error)) << error.toStdString();
  const QString texto = report_test::PdfText(pdf);
  for (const char* t : {"Listado de Accidentes", "Total Vehículo:", "Total Empresa:", "381,93", "431,93",
                        "02/01/2025", "04/01/2025", "03/01/2025", "TALLER NORTE"}) {
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
  }
  EXPECT_EQ(texto.count(QStringLiteral("Total Vehículo:")), 2) << texto.toStdString();
}

// The history report: the moved accidents with their history lines,
// linked by the vehicle and the accident's former code.
TEST_F(InformeAccidentesTest, HistoryReportPrintsTheMovedLines) {
  common::TRespuestasSimuladas respuestas;
  TCriteriosHisto c;
  c.Seleccion = 0;
  ASSERT_EQ(PasarAccidentesHistorico(ctx(), v_, c).Registros, 2);
  TCriteriosInformeAccidentes solo;
  solo.SoloUno = true;
  EXPECT_EQ(LlenarListaHistoAccidentes(ctx(), solo, 0, {}), 0);
  const auto informe = GenerarInformeHistoAccidentes(ctx(), solo, v_, "Orden_Fecha");
  ASSERT_TRUE(informe.has_value());
  ASSERT_FALSE(informe->Pies.empty());
  EXPECT_NEAR(informe->Pies.back().Totales.Total(), 381.93, 1e-9);
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  const QString pdf = QDir(carpeta_.c_str()).filePath("histo_accidentes.pdf");
  QString error;
  ASSERT_TRUE(informe->Paginas.ExportPdf(pdf, &error)) << error.toStdString();
  const QString texto = report_test::PdfText(pdf);
  for (const char* t : {"Listado Histórico de Accidentes", "Total Vehículo:", "381,93", "02/01/2025"}) {
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
  }
}

// The accident's text sections print only with something to say, each one
// whatever the sections before it had.
TEST_F(InformeAccidentesTest, TextSectionsPrintOnlyWithText) {
  common::TRespuestasSimuladas respuestas;
  Cambiar("Accidentes", primero_, {{"DATOS_CONDUCTOR", "CARNÉ C+E"}});
  Cambiar("Accidentes", segundo_, {{"DANOS_AJE", "PARAGOLPES"}});
  const std::optional<kit::TInformeLineas> informe = GenerarInformeAccidentes(ctx(), Todos(), v_, "Orden_Fecha");
  ASSERT_TRUE(informe.has_value());
  QStringList textos;
  for (const platform::report::PreparedPage& pagina : informe->Paginas.pages) {
    for (const platform::report::DrawItem& item : pagina.items) textos << item.text;
  }
  EXPECT_EQ(textos.count(QStringLiteral("Descripción del Accidente")), 0);
  EXPECT_EQ(textos.count(QStringLiteral("Datos del Conductor")), 1);
  EXPECT_EQ(textos.count(QStringLiteral("Daños ocasionados")), 1);
  EXPECT_EQ(textos.count(QStringLiteral("CARNÉ C+E")), 1);
  EXPECT_EQ(textos.count(QStringLiteral("PARAGOLPES")), 1);
  for (const char* t : {"Fecha Entra:", "Fecha Sale:", "Días Taller:"}) {
    EXPECT_EQ(textos.count(QString::fromUtf8(t)), 3) << t;
  }
}

// The pictures band: an accident naming pictures prints those whose files
// are there (a missing one leaves its place empty); an accident naming none
// prints no band.
TEST_F(InformeAccidentesTest, PicturesPrintFromTheirFilesWhenThere) {
  common::TRespuestasSimuladas respuestas;
  const auto imagenes = [this] {
    const std::optional<kit::TInformeLineas> informe = GenerarInformeAccidentes(ctx(), Todos(), v_, "Orden_Fecha");
    EXPECT_TRUE(informe.has_value());
    std::vector<QSize> r;
    if (!informe) return r;
    for (const platform::report::PreparedPage& pagina : informe->Paginas.pages) {
      for (const platform::report::DrawItem& item : pagina.items) {
        if (item.type == platform::report::DrawItem::Type::Image) r.push_back(item.image.size());
      }
    }
    return r;
  };
  const std::size_t antes = imagenes().size();  // the page header's logo, if the installation has one
  QImage foto(3000, 2000, QImage::Format_RGB32);
  foto.fill(Qt::darkGreen);
  const QString ruta = QDir(carpeta_.c_str()).filePath("golpe.png");
  ASSERT_TRUE(foto.save(ruta));
  Cambiar("Accidentes", primero_, {{"IMAGEN2", ruta.toStdString()},
                                   {"IMAGEN3", QDir(carpeta_.c_str()).filePath("no_esta.png").toStdString()}});
  const std::vector<QSize> con = imagenes();
  ASSERT_EQ(con.size(), antes + 1);
  // Read at about the size it prints, not the file's.
  EXPECT_FALSE(con.back().isEmpty());
  EXPECT_LT(con.back().width(), 1000);
  EXPECT_LT(con.back().height(), 700);
  // Only a missing file named: the band still takes its place, no picture.
  Cambiar("Accidentes", primero_, {{"IMAGEN2", engine::TValue()}});
  EXPECT_EQ(imagenes().size(), antes);
}

}  // namespace
}  // namespace incidencias::testing
