// "Listado de Neumáticos" printed: every footer totals the lines printed
// under it (a line dated before "Desde" included), and the PDF's text.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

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
  // The labour block's own titles.
  for (const char* t : {"Histórico de Neumáticos", "1234-BCD", "10/05/2024", "20.000", "65,34", "DEL. IZQ.,",
                        "MANO DE OBRA", "HORAS REP.", "PRECIO H.", "% DESCTO.", "BASE IMP.", "Totales Mano de Obra"}) {
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
  }
  // Nothing archived for another choice: the message.
  c.Taller = Insertar("Talleres", {{"TALLER", "OTRO"}});
  EXPECT_FALSE(GenerarInformeHistoRuedas(ctx(), c, v_).has_value());
  EXPECT_EQ(respuestas.Mostrados().back().texto, "No hay datos para generar el informe");
}

}  // namespace
}  // namespace ruedas::testing

namespace ruedas::testing {
namespace {

class MaterialesRuedasTest : public InformesRuedasTest {
 protected:
  // A job on positions 1-2 with one material line: 2 tyres of the
  // warehouse's article at 95,00, 21 % (229,90); its code.
  int ConMaterial() {
    TEditorRuedas ed(ctx(), 1, v_);
    EXPECT_TRUE(ed.Mostrar());
    ed.Datos.Fecha = QDate(2024, 5, 10);
    ed.Datos.Kilometros = 40000;
    for (int k : {1, 2}) ed.Marcar(k, true);
    Pieza(ctx(), ed, n_, 2);
    EXPECT_TRUE(ed.Aceptar());
    return ed.Rueda();
  }
  QString Pdf(const kit::TInformeLineas& informe, const char* nombre) {
    const QString pdf = QDir(carpeta_.c_str()).filePath(nombre);
    QString error;
    EXPECT_TRUE(informe.Paginas.ExportPdf(pdf, &error)) << error.toStdString();
    return report_test::PdfText(pdf);
  }
};

// The list's material lines name their article and size and add to every
// footer.
TEST_F(MaterialesRuedasTest, TheListsMaterialLinesNameTheirTyre) {
  common::TRespuestasSimuladas respuestas;
  ConMaterial();
  TCriteriosInformeRuedas c;
  c.SoloUno = true;
  const std::optional<kit::TInformeLineas> informe = GenerarInformeRuedas(ctx(), c, v_);
  ASSERT_TRUE(informe.has_value());
  ASSERT_FALSE(informe->Pies.empty());
  EXPECT_NEAR(informe->Pies.back().Totales.Materiales.Total, 229.90, 1e-9);
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  const QString texto = Pdf(*informe, "materiales.pdf");
  for (const char* t : {"MATERIALES", "MATERIAL", "PROVEEDOR", "NEUMATICO 315/80", "190,00", "229,90",
                        "Total Materiales"}) {
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
  }
}

// A vehicle whose jobs carry no money prints no vehicle footer; the one
// with a material line does.
TEST_F(MaterialesRuedasTest, AVehicleFooterPrintsOnlyWithATotal) {
  common::TRespuestasSimuladas respuestas;
  ConMaterial();
  const int otro = Vehiculo("5678-CDF", 1000);
  ASSERT_GT(Trabajo(otro, QDate(2024, 6, 1), 900, {1}, "Sin cargo"), 0);
  const std::optional<kit::TInformeLineas> informe = GenerarInformeRuedas(ctx(), TCriteriosInformeRuedas{}, v_);
  ASSERT_TRUE(informe.has_value());
  EXPECT_EQ(Contar("ListaNeu", "", calc::TBase::Local), 2);  // both vehicles' jobs listed
  std::vector<QString> grupos;
  for (const kit::TPieInforme& p : informe->Pies) {
    if (p.Nivel == kit::TPieInforme::TNivel::Grupo) grupos.push_back(p.Clave);
  }
  EXPECT_EQ(grupos, std::vector<QString>{"1234-BCD"});
  EXPECT_EQ(informe->Pies.back().Nivel, kit::TPieInforme::TNivel::Informe);
  EXPECT_NEAR(informe->Pies.back().Totales.Materiales.Total, 229.90, 1e-9);
}

// With companies in use, a company whose jobs carry no money still prints
// its footer, its captions without amounts; once a job carries money the
// footer shows its sums.
TEST_F(MaterialesRuedasTest, ACompanyFooterWithoutATotalPrintsNoAmounts) {
  common::TRespuestasSimuladas respuestas;
  estado().Config.Empre_Activa = true;
  Cambiar("Matriculas", v_, {{"S_EMPRESA", "NORTE SL"}});
  ASSERT_GT(Trabajo(v_, QDate(2024, 6, 1), 41000, {3}, "Sin cargo"), 0);
  TCriteriosInformeRuedas c;
  c.SoloUno = true;
  struct TCaso {
    bool material;        // a job with a material line added first
    QStringList importes; // the amounts the company footer shows
  };
  for (const TCaso& caso : {TCaso{false, {}}, TCaso{true, {"190,00", "39,90", "229,90"}}}) {
    SCOPED_TRACE(caso.material);
    if (caso.material) ConMaterial();
    const std::optional<kit::TInformeLineas> informe = GenerarInformeRuedas(ctx(), c, v_);
    ASSERT_TRUE(informe.has_value());
    // The footer's band: the items drawn in the area of its title.
    QStringList pie;
    for (const platform::report::PreparedPage& pagina : informe->Paginas.pages) {
      for (const platform::report::DrawItem& titulo : pagina.items) {
        if (titulo.text != "Totales Empresa") continue;
        for (const platform::report::DrawItem& item : pagina.items) {
          if (item.clip == titulo.clip && !item.text.trimmed().isEmpty()) pie << item.text.trimmed();
        }
      }
    }
    ASSERT_TRUE(pie.contains("Total Empresa:")) << pie.join(" | ").toStdString();
    ASSERT_TRUE(pie.contains("Total Materiales")) << pie.join(" | ").toStdString();
    QStringList importes;
    for (const QString& t : pie) {
      if (QRegularExpression(QStringLiteral("^-?[0-9.]+,[0-9]{2}$")).match(t).hasMatch()) importes << t;
    }
    for (const QString& t : caso.importes) EXPECT_TRUE(importes.contains(t)) << t.toStdString();
    if (caso.importes.isEmpty()) {
      EXPECT_TRUE(importes.isEmpty()) << importes.join(" | ").toStdString();
    }
  }
}

// The history's "MATERIALES EMPLEADOS": its columns, the archived lines
// with their figures summed into the record's, vehicle's and report's
// totals; the section's footer and the vehicle's (labour plus materials)
// only while their total is not 0, the report's always.
TEST_F(MaterialesRuedasTest, HistoryMaterialsBlockAndItsFooter) {
  common::TRespuestasSimuladas respuestas;
  const int a = ConMaterial();
  ASSERT_GT(Trabajo(v_, QDate(2025, 3, 10), 60000, {1, 2}, "Pinchazo"), 0);  // archives the first
  const std::vector<int> lineas = mantto::CodigosDe(ctx(), "HistoRepuRuedas", Donde("Cod_Neu", a));
  ASSERT_EQ(lineas.size(), 1u);
  TCriteriosInformeHistoRuedas c;
  c.SoloUno = true;
  struct TCaso {
    double total;          // the archived line's stored total
    bool pie;              // "Total Materiales" and the vehicle's footer printed
  };
  for (const TCaso caso : {TCaso{229.90, true}, TCaso{0.0, false}}) {
    SCOPED_TRACE(caso.total);
    Cambiar("HistoRepuRuedas", lineas[0], {{"TOTAL", caso.total}});
    const std::optional<kit::TInformeLineas> informe = GenerarInformeHistoRuedas(ctx(), c, v_);
    ASSERT_TRUE(informe.has_value());
    ASSERT_FALSE(informe->Pies.empty());
    ASSERT_EQ(informe->Pies.size(), caso.pie ? 2u : 1u);
    EXPECT_EQ(informe->Pies.front().Nivel,
              caso.pie ? kit::TPieInforme::TNivel::Grupo : kit::TPieInforme::TNivel::Informe);
    EXPECT_EQ(informe->Pies.back().Nivel, kit::TPieInforme::TNivel::Informe);
    for (const kit::TPieInforme& p : informe->Pies) {
      EXPECT_NEAR(p.Totales.Materiales.Importe, 190.0, 1e-9);
      EXPECT_NEAR(p.Totales.Materiales.Impuestos, 39.90, 1e-9);
      EXPECT_NEAR(p.Totales.Materiales.Total, caso.total, 1e-9);
    }
    // What the pages draw: the block's heading and titles, the line, and
    // the section's own footer (its caption bold; the vehicle's and the
    // report's footers name their materials total in plain type).
    QStringList textos;
    bool pie = false;
    for (const platform::report::PreparedPage& pagina : informe->Paginas.pages) {
      for (const platform::report::DrawItem& item : pagina.items) {
        textos << item.text;
        if (item.text == "Total Materiales" && item.font.bold()) pie = true;
      }
    }
    for (const char* t : {"MATERIALES EMPLEADOS", "FECHA", "RUEDA", "MEDIDA", "CANTIDD", "% DESCTO.", "DESCUENTO",
                          "BASE IMP.", "% APLI.", "NEUMATICO 315/80", "2", "190,00", "39,90", "21,00"}) {
      EXPECT_TRUE(textos.contains(QString::fromUtf8(t).trimmed()) || textos.contains(" " + QString::fromUtf8(t)))
          << t << "\n" << textos.join(" | ").toStdString();
    }
    EXPECT_EQ(pie, caso.pie) << textos.join(" | ").toStdString();
    EXPECT_EQ(textos.contains("Totales Vehículo  (Mano de obra + Materiales)"), caso.pie);
    EXPECT_TRUE(textos.contains("Totales  (Mano de obra + Materiales)"));
  }
}

}  // namespace
}  // namespace ruedas::testing
