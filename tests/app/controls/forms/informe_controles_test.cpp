// The controls reports (a GUI application for the fonts): staged rows by criteria, totals per vehicle, per
// company and for the report, the title by kind, one PDF read back, and
// nothing to print.
#include <gtest/gtest.h>

#include <QDir>
#include <tuple>

#include "app/controls/informe_controles.h"
#include "app/controls/notas_controles.h"
#include "tests/app/controls/controles_fixture.h"
#include "tests/platform/report_test_support.h"

namespace controles::testing {
namespace {

// Fills the database with controls, stages them and checks what the printed report makes of them.
// A LlenarLista call, live or history, picks rows by its criteria and returns how many it staged;
// InformeControles is then built without those criteria, so staging has to come first and the
// report shows what the last staging left. The text is checked either in an exported PDF, which
// needs pdftotext, or directly in the draw items of the prepared report. Messages go to a
// TRespuestasSimuladas object, which lets a test read the texts shown.
class InformeControlesTest : public ControlesTest {};

TEST_F(InformeControlesTest, CompanyTotalsSumTheirOwnControlsAndThePdfSaysControles) {
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  common::TRespuestasSimuladas respuestas;
  hoy_ = QDate(2025, 6, 10);
  estado().Config.Empre_Activa = true;
  // Against 10/06/2025, a_'s two controls are still in force (they expire on 30/06/2025 and
  // 01/01/2026) and b_'s expired on 01/03/2025. The amounts 100, 50 and 30 differ so that each
  // total below can come from one set of rows only.
  ASSERT_TRUE(Anadir(a_, itv_, QDate(2024, 6, 30), QDate(2025, 6, 30), 100));
  ASSERT_TRUE(Anadir(a_, seguro_, QDate(2025, 1, 1), QDate(2026, 1, 1), 50));
  ASSERT_TRUE(Anadir(b_, itv_, QDate(2024, 3, 1), QDate(2025, 3, 1), 30));
  TCriteriosListaControles c;
  // VehiSele 1 takes every vehicle and leaves the a_ argument without effect; with 0 the same call
  // is limited to a_.
  c.VehiSele = 1;
  ASSERT_EQ(LlenarListaControles(ctx(), c, a_, {}), 3);
  const TTotalesControles t = TotalesListaControles(ctx());
  // The totals are keyed by company name: 100 + 50 = 150 for a_'s company, 30 for b_'s, and 180
  // for the report.
  EXPECT_DOUBLE_EQ(t.Empresas.at("TRANSPORTES SUR").Total, 150);
  EXPECT_DOUBLE_EQ(t.Empresas.at("AUTOCARES NORTE").Total, 30);
  EXPECT_DOUBLE_EQ(t.Informe.Total, 180);
  // Expired only: B's ITV.
  c.Listado = 1;
  ASSERT_EQ(LlenarListaControles(ctx(), c, a_, {}), 1);
  // Listado 2 does not filter by expiry: it gives a_'s two controls here and, for all vehicles,
  // the three including the expired one.
  c.Listado = 2;
  c.VehiSele = 0;
  ASSERT_EQ(LlenarListaControles(ctx(), c, a_, {}), 2);
  c.VehiSele = 1;
  // Staged again for all vehicles because the PDF is built from the last staging; with the two
  // rows of a_ alone there would be a single company group and no 180,00.
  ASSERT_EQ(LlenarListaControles(ctx(), c, a_, {}), 3);
  const QString pdf = QDir(carpeta_.c_str()).filePath("controles.pdf");
  QString error;
  ASSERT_TRUE(InformeControles(ctx(), false).ExportPdf(pdf, &error)) << error.toStdString();
  const QString texto = report_test::PdfText(pdf);
  EXPECT_TRUE(texto.contains("CONTROLES")) << texto.toStdString();
  EXPECT_FALSE(texto.contains("Histórico"));
  // One totals line per company group, so two companies give two.
  EXPECT_EQ(texto.count("Totales Empresa"), 2);
  EXPECT_TRUE(texto.contains("150,00"));
  EXPECT_TRUE(texto.contains("180,00"));
  // Stagings that find rows must not show a message; the one for nothing to print belongs to the
  // empty case.
  EXPECT_TRUE(respuestas.Mostrados().empty());
}

TEST_F(InformeControlesTest, HistoryReportTitleAndNothingToPrint) {
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  common::TRespuestasSimuladas respuestas;
  // Invalid dates set no limit, as the same call finds the row once it is inserted below. The zero
  // result here therefore comes from the empty history table, and the staging itself shows the
  // message.
  EXPECT_EQ(LlenarListaHistoControles(ctx(), a_, 0, QDate(), QDate()), 0);
  EXPECT_EQ(respuestas.Mostrados().back().texto, "No hay datos para imprimir");
  Insertar("HistoControles", {{"MATRICULA", a_}, {"S_MATRICULA", "1234-ABC"}, {"S_TIPO_CONTROL", "ITV"},
                              {"TOTAL", 12.5}});
  // Same arguments as the refused call, so the new row alone makes the difference.
  ASSERT_EQ(LlenarListaHistoControles(ctx(), a_, 0, QDate(), QDate()), 1);
  const QString pdf = QDir(carpeta_.c_str()).filePath("histo.pdf");
  QString error;
  ASSERT_TRUE(InformeControles(ctx(), true).ExportPdf(pdf, &error)) << error.toStdString();
  const QString texto = report_test::PdfText(pdf);
  // The history flag passed to InformeControles picks this title; the live report is checked
  // elsewhere for not containing "Histórico".
  EXPECT_TRUE(texto.contains("CONTROLES (Histórico)")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("12,50"));
}


TEST_F(InformeControlesTest, NotesPrintUnderTheControlsThatHaveThem) {
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  common::TRespuestasSimuladas respuestas;
  hoy_ = QDate(2025, 6, 10);
  ASSERT_TRUE(Anadir(a_, itv_, QDate(2024, 6, 20), QDate(2025, 6, 20), 100));
  ASSERT_TRUE(Anadir(b_, itv_, QDate(2024, 6, 20), QDate(2025, 6, 20), 100));
  TEditorNota nota(ctx(), TModoNota::Anadir, a_, itv_);
  // The note editor has to be shown before its fields are set, and Aceptar then stores the note
  // for a_'s ITV.
  ASSERT_TRUE(nota.Mostrar());
  // The 28th differs from both dates of the control, 20/06/2024 and 20/06/2025, so finding
  // 28/06/2025 in the PDF proves that the note itself was printed.
  nota.NuevaFecha = QDate(2025, 6, 28);
  nota.Notas = "PEDIR CITA";
  ASSERT_TRUE(nota.Aceptar());
  // B's control says it has notes but has none: no notes band.
  Cambiar("DatosControles", Control(b_, itv_), {{"HAY_NOTAS", "SI"}});
  TCriteriosListaControles c;
  c.VehiSele = 1;
  ASSERT_EQ(LlenarListaControles(ctx(), c, a_, {}), 2);
  // Both controls are flagged with HAY_NOTAS, yet one note is staged: the rows come from the notes
  // that exist, not from the flag. They go to the local database, beside the staged list.
  EXPECT_EQ(Contar("AuxNotasControles", {}, calc::TBase::Local), 1);
  const QString pdf = QDir(carpeta_.c_str()).filePath("controles_notas.pdf");
  QString error;
  ASSERT_TRUE(InformeControles(ctx(), false).ExportPdf(pdf, &error)) << error.toStdString();
  const QString texto = report_test::PdfText(pdf);
  EXPECT_TRUE(texto.contains("PEDIR CITA")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("28/06/2025"));
  // The caption belongs to the notes band, so one occurrence shows that b_'s control printed no
  // empty band.
  EXPECT_EQ(texto.count("NUEVA FECHA"), 1);
  // Another report starts with no notes staged.
  c.VehiSele = 0;
  // Now b_ alone is staged. The count of 0 afterwards shows that a_'s note from the previous
  // staging was removed; otherwise it would stay behind for the next report.
  ASSERT_EQ(LlenarListaControles(ctx(), c, b_, {}), 1);
  EXPECT_EQ(Contar("AuxNotasControles", {}, calc::TBase::Local), 0);
}


TEST_F(InformeControlesTest, HistoryReportByTheFiltersCompanyWithTheHistoryNotes) {
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  common::TRespuestasSimuladas respuestas;
  estado().Config.Empre_Activa = true;  // the history report does not follow it
  for (const auto& [vehiculo, empresa, nombre, matricula] :
       {std::tuple{a_, 1, "TRANSPORTES SUR", "1234-ABC"}, std::tuple{b_, 2, "AUTOCARES NORTE", "5678-DEF"}}) {
    // The company's number is written only in this archived vehicle row; the control below carries
    // just the company's name. Filtering by company 1 thus depends on the two rows sharing the
    // vehicle code.
    Insertar("HistoMatriculas", {{"COD_MATRI", vehiculo}, {"MATRICULA", matricula}, {"EMPRESA", empresa},
                                 {"S_EMPRESA", nombre}});
    // Both archived controls claim to have notes, but only a_ gets one. The totals, 10 and 20,
    // follow the company number.
    Insertar("HistoControles", {{"MATRICULA", vehiculo}, {"S_MATRICULA", matricula}, {"TIPO_CONTROL", itv_},
                                {"S_TIPO_CONTROL", "ITV"}, {"S_EMPRE_MATRI", nombre}, {"HAY_NOTAS", "SI"},
                                {"TOTAL", 10.0 * empresa}});
  }
  Insertar("HistoNotasControles", {{"MATRICULA", a_}, {"CONTROL", itv_}, {"NUEVA_FECHA", Dia(2025, 7, 1)},
                                   {"NOTAS", "NOTA ARCHIVADA"}});
  // Vehicle 0 means any vehicle, and the last argument keeps company 1, which leaves a_'s control
  // out of the two.
  ASSERT_EQ(LlenarListaHistoControles(ctx(), 0, 0, QDate(), QDate(), 1), 1);
  EXPECT_EQ(Contar("AuxNotasControles", {}, calc::TBase::Local), 1);
  const QString pdf = QDir(carpeta_.c_str()).filePath("histo_empresa.pdf");
  QString error;
  // The company goes to the report as well as to the staging: the first call chose the rows, this
  // argument turns on the company group.
  ASSERT_TRUE(InformeControles(ctx(), true, 1).ExportPdf(pdf, &error)) << error.toStdString();
  const QString texto = report_test::PdfText(pdf);
  EXPECT_EQ(texto.count("Totales Empresa"), 1) << texto.toStdString();
  EXPECT_TRUE(texto.contains("NOTA ARCHIVADA"));
  EXPECT_FALSE(texto.contains("5678-DEF"));
  // Without a company: every archived vehicle, no company groups.
  ASSERT_EQ(LlenarListaHistoControles(ctx(), 0, 0, QDate(), QDate(), 0), 2);
  // With company 0 there is no group even though Empre_Activa is on, unlike the live report. The
  // export writes over the previous PDF, which has already been read.
  ASSERT_TRUE(InformeControles(ctx(), true, 0).ExportPdf(pdf, &error)) << error.toStdString();
  EXPECT_EQ(report_test::PdfText(pdf).count("Totales Empresa"), 0);
}

// With the company option each company starts its own pages under its name
// alone; the history's print names the filter's company after "Empresa:".
TEST_F(InformeControlesTest, TheCompanyGroupNamesTheCompanyOnItsOwnPages) {
  common::TRespuestasSimuladas respuestas;
  hoy_ = QDate(2025, 6, 10);
  estado().Config.Empre_Activa = true;
  ASSERT_TRUE(Anadir(a_, itv_, QDate(2024, 6, 30), QDate(2025, 6, 30), 100));
  ASSERT_TRUE(Anadir(b_, itv_, QDate(2024, 3, 1), QDate(2025, 3, 1), 30));
  // Per page, the texts that name a vehicle's company.
  const auto empresas = [](const platform::report::PreparedReport& r) {
    std::vector<std::vector<std::string>> paginas;
    for (const platform::report::PreparedPage& p : r.pages) {
      paginas.emplace_back();
      for (const platform::report::DrawItem& item : p.items) {
        const QString t = r.ItemText(item);
        if (t.endsWith("TRANSPORTES SUR") || t.endsWith("AUTOCARES NORTE")) paginas.back().push_back(t.toStdString());
      }
    }
    return paginas;
  };
  TCriteriosListaControles c;
  c.VehiSele = 1;
  ASSERT_EQ(LlenarListaControles(ctx(), c, a_, {}), 2);
  // Two pages with one bare name each. AUTOCARES NORTE comes first although a_'s control, of the
  // other company, was added before.
  EXPECT_EQ(empresas(InformeControles(ctx(), false)),
            (std::vector<std::vector<std::string>>{{"AUTOCARES NORTE"}, {"TRANSPORTES SUR"}}));
  Insertar("HistoMatriculas", {{"COD_MATRI", a_}, {"MATRICULA", "1234-ABC"}, {"EMPRESA", 1},
                               {"S_EMPRESA", "TRANSPORTES SUR"}});
  Insertar("HistoControles", {{"MATRICULA", a_}, {"S_MATRICULA", "1234-ABC"}, {"TIPO_CONTROL", itv_},
                              {"S_TIPO_CONTROL", "ITV"}, {"S_EMPRE_MATRI", "TRANSPORTES SUR"}, {"TOTAL", 10.0}});
  ASSERT_EQ(LlenarListaHistoControles(ctx(), 0, 0, QDate(), QDate(), 1), 1);
  EXPECT_EQ(empresas(InformeControles(ctx(), true, 1)),
            (std::vector<std::vector<std::string>>{{"Empresa: TRANSPORTES SUR"}}));
  EXPECT_TRUE(respuestas.Mostrados().empty());
}

// Each control prints its seven amounts under their captions, and the page
// foot names the report: "Controles", or "Controles (Histórico)".
TEST_F(InformeControlesTest, EachControlPrintsItsSevenAmountsAndTheFootNamesTheReport) {
  common::TRespuestasSimuladas respuestas;
  hoy_ = QDate(2025, 6, 10);
  ASSERT_TRUE(Anadir(a_, itv_, QDate(2024, 6, 30), QDate(2025, 6, 30), 100));
  // Anadir takes a single amount, so the others are written straight into the stored control.
  Cambiar("DatosControles", Control(a_, itv_),
          {{"CONTROL_EMISIONES", 7.25}, {"TASA_TRAFICO", 41.5}, {"CONSORCIO", 3.75}});
  TCriteriosListaControles c;
  c.VehiSele = 1;
  ASSERT_EQ(LlenarListaControles(ctx(), c, a_, {}), 1);
  // Puts each draw item's text on its own line, so that a test can look for a fragment anywhere
  // or, after splitting, for one whole text.
  const auto textos = [](const platform::report::PreparedReport& r) {
    QStringList t;
    for (const platform::report::PreparedPage& p : r.pages) {
      for (const platform::report::DrawItem& item : p.items) t << r.ItemText(item);
    }
    return t.join('\n');
  };
  const QString vivo = textos(InformeControles(ctx(), false));
  for (const char* t : {"Emisiones: 7,25", "Trafico: 41,50", "Consorcio: 3,75", "Base Imponible:", "Impuestos:"}) {
    EXPECT_TRUE(vivo.contains(QString::fromUtf8(t))) << t << "\n" << vivo.toStdString();
  }
  // Splitting first makes this an exact match of one item. A plain search would also accept
  // "Controles (Histórico)" and could not tell the two reports apart.
  EXPECT_TRUE(vivo.split('\n').contains(QStringLiteral("Controles"))) << vivo.toStdString();
  Insertar("HistoControles", {{"MATRICULA", a_}, {"S_MATRICULA", "1234-ABC"}, {"S_TIPO_CONTROL", "ITV"},
                              {"TASA_TRAFICO", 20.0}});
  ASSERT_EQ(LlenarListaHistoControles(ctx(), a_, 0, QDate(), QDate()), 1);
  const QString historico = textos(InformeControles(ctx(), true));
  EXPECT_TRUE(historico.contains(QStringLiteral("Trafico: 20,00"))) << historico.toStdString();
  EXPECT_TRUE(historico.split('\n').contains(QStringLiteral("Controles (Histórico)"))) << historico.toStdString();
}

}  // namespace
}  // namespace controles::testing
