// The printed expense reports: the general report's groups and footers
// (by company and vehicle, the machine under its own plate), the parts
// report in its four orders, one PDF of each family read back through
// pdftotext, and the expense window the report dialog opens through the
// registry.
#include <gtest/gtest.h>

#include <QDir>

#include "app/shell/programa.h"
#include "app/shell/registro_modulos.h"
#include "app/vehreports/forms/registro_vehreports.h"
#include "app/vehreports/gastos_vehiculos.h"
#include "app/vehreports/informe_gastos.h"
#include "app/vehreports/ventanas_gastos.h"
#include "common/vista_previa.h"
#include "schema/crear_base_datos.h"
#include "tests/app/vehreports/gastos_fixture.h"
#include "tests/platform/report_test_support.h"

namespace vehreports::testing {
namespace {

// Every text the report draws, page after page.
QStringList TextosInformeGastos(const platform::report::PreparedReport& r) {
  // Page boundaries are lost in the flat list, so a check on one page needs a report cut down to
  // that page. QStringList's contains and count compare whole entries, so "Totales" does not match
  // "Totales Empresa".
  QStringList textos;
  for (const platform::report::PreparedPage& p : r.pages) {
    for (const platform::report::DrawItem& i : p.items) {
      if (i.type == platform::report::DrawItem::Type::Text) textos << r.ItemText(i);
    }
  }
  return textos;
}

// EXPECT_TRUE is used because gtest's ASSERT macros only work in functions that return void. After
// a failed export the error text is reported and the text extraction still runs.
QString PdfInformeGastos(const platform::report::PreparedReport& r, const std::string& carpeta, const char* nombre) {
  const QString pdf = QDir(QString::fromStdString(carpeta)).filePath(nombre);
  QString error;
  EXPECT_TRUE(r.ExportPdf(pdf, &error)) << error.toStdString();
  return report_test::PdfText(pdf);
}

}  // namespace

TEST_F(GastosVehiTest, GeneralReportPrintsCompanyVehicleAndMachineGroupsWithTheirFooters) {
  SembrarGastosV1();
  // This fine is the only difference between the two large totals below: 1.041,25 for the first
  // company's expenses and 1.141,25 for the whole report.
  Multa("Multas", v2_, QDate(2024, 7, 1), 100);
  // Moving the second vehicle to another company gives the report two company groups. OBRAS NORTE
  // sorts before TRANSPORTES SUR, so it is the one expected on page one.
  Cambiar("Matriculas", v2_, {{"S_EMPRESA", "OBRAS NORTE"}});
  estado().Config.Empre_Activa = true;
  TCriteriosInformes todos = CriteriosV1();
  todos.SoloMatriSel = false;
  const auto informe = ListarGastos(ctx(), todos);
  ASSERT_TRUE(informe.has_value());
  // Each company on its own pages, the report's footer on the last one.
  ASSERT_EQ(informe->PageCount(), 2);
  // A copy is cut to its first page so that page one can be checked alone, while the complete
  // report stays available for the counts and the PDF.
  platform::report::PreparedReport primera = *informe;
  primera.pages.resize(1);
  const QStringList pagina1 = TextosInformeGastos(primera);
  EXPECT_TRUE(pagina1.contains("OBRAS NORTE"));
  EXPECT_FALSE(pagina1.contains("TRANSPORTES SUR"));
  EXPECT_FALSE(pagina1.contains("Importe Total"));
  const QStringList textos = TextosInformeGastos(*informe);
  EXPECT_EQ(textos.count("Totales Empresa"), 2);
  // The grand total traced from its parts: 250,00 + 555,00 = 805,00 and 180,00 + 56,25 = 236,25,
  // which make 1.041,25; the 100,00 fine of the other company brings it to 1.141,25.
  EXPECT_TRUE(textos.contains("1.141,25"));
  EXPECT_TRUE(textos.contains("Informe General de Gastos:  Del 01/01/2024,  Al 31/12/2024")) << textos.join("|").toStdString();
  EXPECT_EQ(textos.count("Totales Vehículo"), 3);
  EXPECT_EQ(textos.count("Importe Total"), 1);
  EXPECT_EQ(pagina1.count("Informe General de Gastos"), 2);  // the page header's title and the footer's
  EXPECT_EQ(textos.count("Notas:"), 0);  // the run leaves NOTAS empty
  for (const char* t : {"TRANSPORTES SUR", "1234-BCD", "E-0001", "MANTENIMIENTO", "COMBUSTIBLE", "CONTROLES", "MULTAS",
                        "MANTENIMIENTO DE EQUIPOS", "COMBUSTIBLE DE EQUIPOS", "140,00", "190,00", "325,00", "555,00",
                        "250,00", "805,00", "180,00", "56,25", "236,25", "1.041,25", "TAREA", "MATERIALES",
                        "MANO DE OBRA"}) {
    EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
  }
  // Without companies: no company group.
  estado().Config.Empre_Activa = false;
  // InformeListaGastos returns the report itself, not an optional as ListarGastos does, so there
  // is no has_value check here. The vehicle groups must stay at three when the company level goes.
  const QStringList sin_empresa = TextosInformeGastos(InformeListaGastos(ctx(), todos));
  EXPECT_EQ(sin_empresa.count("Totales Empresa"), 0);
  EXPECT_EQ(sin_empresa.count("Totales Vehículo"), 3);

  // Checked only now so that the checks on the prepared report still run on a machine without the
  // tool.
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed by this test";
  // This report was prepared while companies were active, so its PDF must keep the company footers
  // although the setting has since been turned off.
  const QString pdf = PdfInformeGastos(*informe, carpeta_, "gastos.pdf");
  for (const char* t : {"Informe General de Gastos", "Del 01/01/2024", "Al 31/12/2024", "Totales Vehículo",
                        "Totales Empresa", "805,00", "555,00", "1.041,25", "E-0001", "Pág. 1", "Pág. 2",
                        "OBRAS NORTE"}) {
    // Here contains looks for a substring of one long text, unlike the whole-entry match on the
    // list above. That is why "Del 01/01/2024" can be sought apart from the rest of its title.
    EXPECT_TRUE(pdf.contains(QString::fromUtf8(t))) << t << "\n" << pdf.toStdString();
  }
}

TEST_F(GastosVehiTest, PartsReportsGroupByTheirOrderAndTotalTheLines) {
  SembrarRepuestosV1();
  TCriteriosInformes c = CriteriosV1();
  c.TipoGastoVehi = TGastoVehi::Repuestos;
  // One order of the parts report, with the footer text that closes its groups and the number of
  // groups the seeded lines must form.
  struct TCasoOrdenRepu {
    TOrdenRepu orden;
    const char* pie;
    int grupos;
  };
  // The seeded lines share one vehicle but have two dates, two articles and two suppliers.
  // Proveedor has to stay last, because the PDF check after the loop reads the report of the last
  // order.
  const TCasoOrdenRepu casos[] = {{TOrdenRepu::Fecha, "Totales Fecha:", 2},
                                  {TOrdenRepu::Matricula, "Totales Vehículo:", 1},
                                  {TOrdenRepu::Repuesto, "Totales Artículo:", 2},
                                  {TOrdenRepu::Proveedor, "Totales Proveedor:", 2}};
  std::optional<platform::report::PreparedReport> ultimo;
  for (const TCasoOrdenRepu& caso : casos) {
    SCOPED_TRACE(caso.pie);
    c.Orden = caso.orden;
    ultimo = ListarGastos(ctx(), c);
    ASSERT_TRUE(ultimo.has_value());
    EXPECT_EQ(ultimo->orientation, QPageLayout::Landscape);
    const QStringList textos = TextosInformeGastos(*ultimo);
    EXPECT_EQ(textos.count(QString::fromUtf8(caso.pie)), caso.grupos);
    // Whole entries are counted, so the group footers do not add to this and the report's own
    // footer must appear exactly once.
    EXPECT_EQ(textos.count("Totales"), 1);
    EXPECT_EQ(textos.count("Notas:"), 2);  // each line's notes, or the remarks
    // The same lines are listed in each order, so these figures do not change: 65,00 plus 13,65 of
    // tax, which is 21 percent, makes 78,65.
    for (const char* t : {"Gastos de Repuestos:  Del 01/01/2024,  Al 31/12/2024", "FILTRO ACEITE", "ESCOBILLA",
                          "CAMBIO", "65,00", "13,65", "78,65", "21,00", "12,50", "40,00"}) {
      EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t << "\n" << textos.join("|").toStdString();
    }
  }
  // No criteria are passed, so the totals come from the rows the loop's last listing left. They
  // are grouped by article here although that listing was ordered by supplier.
  const TTotalesInformeRepu t = TotalesListaRepu(ctx(), TOrdenRepu::Repuesto);
  EXPECT_DOUBLE_EQ(t.Informe.Importe, 65);
  EXPECT_DOUBLE_EQ(t.Informe.BaseImponible, 65);
  // 13.65 and 78.65 have no exact binary form, so sums are compared with a small tolerance.
  EXPECT_NEAR(t.Informe.Impuestos, 13.65, 1e-9);
  EXPECT_NEAR(t.Informe.Total, 78.65, 1e-9);
  // Groups are keyed by the article's name. FILTRO ACEITE has 25 of the 65, which leaves 40 for
  // the other article; at throws if the key is missing.
  EXPECT_DOUBLE_EQ(t.Grupos.at("FILTRO ACEITE").Importe, 25);

  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed by this test";
  const QString pdf = PdfInformeGastos(*ultimo, carpeta_, "repuestos.pdf");
  for (const char* t : {"Gastos de Repuestos", "Totales Proveedor:", "RECAMBIOS NORTE", "78,65", "13,65"}) {
    EXPECT_TRUE(pdf.contains(QString::fromUtf8(t))) << t << "\n" << pdf.toStdString();
  }
}

TEST_F(GastosVehiTest, TheExpenseWindowRunsAndPreviewsOrSaysThereIsNothing) {
  SembrarGastosV1();
  RegistrarInformesVehi(app::shell::Registro());
  // The program of a workstation over the same folders, its own sessions.
  app::shell::TPrograma programa(
      app::shell::TNombresBases{"SesionGastosVehi", "SesionGastosVehiLocal", "MaestroGastos", "MaestroGastosLocal"});
  programa.Bases.UsarCarpetaPrincipal(carpeta_ + "/main");
  programa.Bases.UsarCarpetaLocal(carpeta_ + "/local1");
  programa.Bases.RegistrarPassword(std::string(schema::kDefaultTablePassword));
  // This program has a state of its own, so the fixture's clock and rights are copied into it
  // before the window is opened.
  programa.Estado.Reloj = estado().Reloj;
  programa.Estado.Derechos = estado().Derechos;
  const app::shell::TEntornoModulos entorno{programa, nullptr, {}, {}, {}};
  // The window is looked up by its key and its function signature, so both must match what
  // RegistrarInformesVehi registered above.
  const auto& abrir =
      app::shell::Registro().AbrirVentana<TGastosVehiculosFirma>(kGastosVehiculos);
  QStringList vistas;
  // The hook receives the preview window in place of the normal run, so the test only notes its
  // title. It holds a reference to vistas and is therefore cleared before the test ends.
  common::EstablecerEjecucionVistaPrevia(
      [&vistas](platform::report::PreviewWindow& w) { vistas << w.windowTitle(); });
  common::TRespuestasSimuladas respuestas;
  EXPECT_TRUE(abrir(entorno, CriteriosV1()));
  ASSERT_EQ(vistas.size(), 1);
  TCriteriosInformes nada = CriteriosV1();
  // The period of the criteria ends in 2024, so a start in 2030 leaves an empty range.
  nada.FechaDesde = QDate(2030, 1, 1);
  EXPECT_FALSE(abrir(entorno, nada));
  common::EstablecerEjecucionVistaPrevia({});
  // The failed run must add a message and no second preview.
  EXPECT_EQ(vistas.size(), 1);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para listar");
}

}  // namespace vehreports::testing
