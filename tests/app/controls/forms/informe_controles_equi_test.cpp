// The machines' controls report: staged rows with the machine's company,
// totals per company, machine and control type, and the PDF by company.
#include <gtest/gtest.h>

#include <QDir>
#include <tuple>

#include "app/controls/caduca_controles_equi.h"
#include "app/controls/informe_controles_equi.h"
#include "app/controls/informe_notas_controles_equi.h"
#include "app/controls/forms/form_notas_controles_equi.h"
#include "app/controls/notas_informe_equi.h"
#include "tests/app/controls/controles_equi_fixture.h"
#include "tests/platform/report_test_support.h"

namespace controles::testing {
namespace {

using InformeControlesEquiTest = ControlesEquiTest;

// Follows the rows from the staging table to the totals and on to the report.
// LlenarControlesEquiImprimir fills AuxDatConEqui and returns how many rows it staged;
// TotalesControlesEquiImprimir and InformeControlesEqui take no selection of their own, so they
// work on whatever the last call left there.
TEST_F(InformeControlesEquiTest, CompanyTotalsSumTheirOwnMachinesAndThePdfSaysControlesDeEquipos) {
  common::TRespuestasSimuladas respuestas;
  estado().Config.Empre_Equi_Activa = true;
  ASSERT_TRUE(AnadirOca(e1_));
  ASSERT_TRUE(AnadirSeguro(e1_));
  ASSERT_TRUE(AnadirSeguro(e2_));
  // Four selections over the same three controls: one machine gives 2, company 2 gives 1, the
  // insurance type gives 2, and no limit gives 3.
  EXPECT_EQ(LlenarControlesEquiImprimir(ctx(), true, e1_, {}, 0, {}, {}), 2);
  EXPECT_EQ(LlenarControlesEquiImprimir(ctx(), false, 0, " Where Empresa = 2", 0, {}, {}), 1);
  EXPECT_EQ(LlenarControlesEquiImprimir(ctx(), false, 0, {}, seguro_, {}, {}), 2);
  // Must come last and succeed, as the totals and the report below need all three rows. Each call
  // replaces the earlier rows: three names are read back, not the eight that the four calls add up
  // to.
  ASSERT_EQ(LlenarControlesEquiImprimir(ctx(), false, 0, {}, 0, {}, {}), 3);
  EXPECT_EQ(Textos("AuxDatConEqui", "S_EMPRESA", {}, calc::TBase::Local),
            (std::vector<std::string>{"NORTE SL", "NORTE SL", "SUR SA"}));
  const TTotalesControlesEqui t = TotalesControlesEquiImprimir(ctx());
  // The OCA control of E-0001 comes to 220.80 and its insurance to 150, which makes 370.80; the
  // 150 of E-0002 goes to the other company, and both together make 520.80.
  EXPECT_DOUBLE_EQ(t.Empresas.at("NORTE SL").Total, 370.80);
  EXPECT_DOUBLE_EQ(t.Empresas.at("SUR SA").Total, 150);
  EXPECT_DOUBLE_EQ(t.Empresas.at("NORTE SL").Base, 330);
  // The key joins plate and control type with a bar, so the insurance of E-0001 and that of E-0002
  // are kept as separate sums.
  EXPECT_DOUBLE_EQ(t.Controles.at("E-0001|SEGURO").Total, 150);
  // Type totals restart for each type and machine; machine totals per machine.
  EXPECT_DOUBLE_EQ(t.Controles.at("E-0001|REVISIÓN OCA").Total, 220.80);
  EXPECT_DOUBLE_EQ(t.Controles.at("E-0002|SEGURO").Total, 150);
  EXPECT_DOUBLE_EQ(t.Equipos.at("E-0001").Total, 370.80);
  EXPECT_DOUBLE_EQ(t.Equipos.at("E-0002").Total, 150);
  EXPECT_DOUBLE_EQ(t.Informe.Total, 520.80);
  // Every selection so far found rows, so no message may have been shown.
  EXPECT_TRUE(respuestas.Mostrados().empty());
  // The notes go under their own machine and type only.
  NotaEqui(e1_, oca_, QDate(2025, 7, 20), "PEDIR CITA OCA");
  NotaEqui(e1_, oca_, QDate(2025, 7, 28), "CITA CONFIRMADA");
  {
    // Built after both notes are inserted; it is asked by machine and type, and a pair without
    // notes answers 0.
    const TNotasInformeEqui notas(ctx(), false);
    EXPECT_EQ(notas.Notas(e1_, oca_), 2u);
    EXPECT_EQ(notas.Notas(e1_, seguro_), 0u);
    EXPECT_EQ(notas.Notas(e2_, oca_), 0u);
  }

  // Reading the PDF needs pdftotext. Where it is not installed only this block is left out, and
  // the checks on the prepared report still run.
  if (report_test::HavePdfToText()) {
    const QString pdf = QDir(carpeta_.c_str()).filePath("controles_equi.pdf");
    QString error;
    ASSERT_TRUE(InformeControlesEqui(ctx()).ExportPdf(pdf, &error)) << error.toStdString();
    const QString texto = report_test::PdfText(pdf);
    EXPECT_TRUE(texto.contains("Controles de Equipos")) << texto.toStdString();
    // Only one machine and type pair has notes, so the heading appears once although three
    // controls are listed.
    EXPECT_EQ(texto.count("NOTAS DE CONTROLES"), 1);
    EXPECT_TRUE(texto.contains("PEDIR CITA OCA"));
    EXPECT_TRUE(texto.contains("CITA CONFIRMADA"));
    EXPECT_TRUE(texto.contains("20/07/2025"));
    EXPECT_EQ(texto.count("Totales Empresa"), 2);
    EXPECT_TRUE(texto.contains("370,80"));
    EXPECT_TRUE(texto.contains("520,80"));
  }
  {  // Each company starts a new page; its group names it alone (no "Empresa:").
    // Looks at the drawing items directly, which shows what lies on each page and needs no outside
    // tool.
    const platform::report::PreparedReport informe = InformeControlesEqui(ctx());
    std::vector<std::vector<std::string>> empresas;
    for (const platform::report::PreparedPage& pagina : informe.pages) {
      empresas.emplace_back();
      for (const platform::report::DrawItem& item : pagina.items) {
        const QString texto = informe.ItemText(item);
        // Matching on the ending also catches a name with something before it. The whole text is
        // stored, so "Empresa: NORTE SL" would be collected and would then fail the comparison.
        if (texto.endsWith("NORTE SL") || texto.endsWith("SUR SA")) empresas.back().push_back(texto.toStdString());
      }
    }
    // Two names on each page: one from the page header and one from the company group.
    EXPECT_EQ(empresas, (std::vector<std::vector<std::string>>{{"NORTE SL", "NORTE SL"}, {"SUR SA", "SUR SA"}}));
  }

  // Nothing to print: said, and nothing staged.
  EXPECT_EQ(LlenarControlesEquiImprimir(ctx(), true, e2_, {}, oca_, {}, {}), 0);
  // E-0002 has insurance but no OCA control, so the selection is empty and gives a single message.
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para imprimir");
  // The three rows staged earlier are gone too: an empty selection still clears the table, so a
  // later report cannot print old rows.
  EXPECT_EQ(Contar("AuxDatConEqui", {}, calc::TBase::Local), 0);
}

// Each page's header names the holder and, with the company option, the
// company of the machines it lists; without the option no company.
TEST_F(InformeControlesEquiTest, ThePageHeaderNamesTheHolderAndThePagesCompany) {
  common::TRespuestasSimuladas respuestas;
  estado().Config.Titular = "FLOTAS DEL NORTE";
  ASSERT_TRUE(AnadirOca(e1_));
  ASSERT_TRUE(AnadirSeguro(e2_));
  // Stages the rows again on each call, so that they and the report are both made under the
  // company option in force at that moment. It uses EXPECT because ASSERT returns void and cannot
  // stand in a lambda that returns a value.
  const auto cabeceras = [this] {
    EXPECT_EQ(LlenarControlesEquiImprimir(ctx(), false, 0, {}, 0, {}, {}), 2);
    std::vector<std::vector<std::string>> paginas;
    const platform::report::PreparedReport informe = InformeControlesEqui(ctx());
    for (const platform::report::PreparedPage& pagina : informe.pages) {
      paginas.emplace_back();
      for (const platform::report::DrawItem& item : pagina.items) {
        const QString texto = informe.ItemText(item);
        // Keeps only texts equal to one of the three names, in drawing order, so each page is
        // reduced to its holder and companies.
        if (texto == "FLOTAS DEL NORTE" || texto == "NORTE SL" || texto == "SUR SA") {
          paginas.back().push_back(texto.toStdString());
        }
      }
    }
    return paginas;
  };
  estado().Config.Empre_Equi_Activa = true;
  // The page header's company, then its group's.
  EXPECT_EQ(cabeceras(), (std::vector<std::vector<std::string>>{{"FLOTAS DEL NORTE", "NORTE SL", "NORTE SL"},
                                                                {"FLOTAS DEL NORTE", "SUR SA", "SUR SA"}}));
  estado().Config.Empre_Equi_Activa = false;
  // Without the option there is no page break by company: both machines share one page, and only
  // the holder is named.
  EXPECT_EQ(cabeceras(), (std::vector<std::vector<std::string>>{{"FLOTAS DEL NORTE"}}));
  // Nor company totals.
  const platform::report::PreparedReport sin_empresa = InformeControlesEqui(ctx());
  for (const platform::report::PreparedPage& pagina : sin_empresa.pages)
    for (const platform::report::DrawItem& item : pagina.items)
      EXPECT_FALSE(sin_empresa.ItemText(item).contains("Totales Empresa"));
  EXPECT_TRUE(respuestas.Mostrados().empty());
}

TEST_F(InformeControlesEquiTest, HistoryReportStagesTheArchivedPeriodsWithTheirMachinesCompany) {
  common::TRespuestasSimuladas respuestas;
  estado().Config.Empre_Equi_Activa = true;
  // Two archived periods for E-0001 (100 and 50) and one for E-0002 (30), which give the company
  // totals of 150 and 30 checked further down.
  for (const auto& [equipo, empresa, total] :
       {std::tuple{e1_, "NORTE SL", 100.0}, std::tuple{e1_, "NORTE SL", 50.0}, std::tuple{e2_, "SUR SA", 30.0}}) {
    // The archived row carries its own plate and company name as text, beside the machine's code.
    Insertar("HistoControlesEqui", {{"COD_EQUIPO", equipo}, {"MATRI_EQUI", equipo == e1_ ? "E-0001" : "E-0002"},
                                    {"S_EMPRE_EQUI", empresa}, {"COD_CONTROL", oca_}, {"S_CONTROL", "REVISIÓN OCA"},
                                    {"TOTAL", total}});
  }
  EXPECT_EQ(LlenarHistoControlesEquiImprimir(ctx(), e1_, 0), 2);
  // Zero as the machine means no limit on it; all the archived rows are OCA controls, so asking
  // for insurance finds none and gives the message.
  EXPECT_EQ(LlenarHistoControlesEquiImprimir(ctx(), 0, seguro_), 0);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para listar");
  // The window's filter: its service company, its dates on the expiry.
  {
    const int itv = Insertar("EmpreServ", {{"EMPRESA", "ITV SUR"}});
    // Renewal and expiry are a year apart, so that a date limit between them shows which of the
    // two is compared.
    Insertar("HistoControlesEqui", {{"COD_EQUIPO", e2_}, {"MATRI_EQUI", "E-0002"}, {"COD_CONTROL", oca_},
                                    {"EMPRESA_SERV", itv}, {"RENOVACION", Dia(2023, 7, 5)},
                                    {"CADUCIDAD", Dia(2024, 7, 5)}, {"TOTAL", 5.0}});
    TFiltroHistoControlesEqui f;
    f.EmpreServ = itv;
    EXPECT_EQ(LlenarHistoControlesEquiImprimir(ctx(), 0, f), 1);
    // The filter and the machine apply together: the service company matches, but the row belongs
    // to E-0002.
    EXPECT_EQ(LlenarHistoControlesEquiImprimir(ctx(), e1_, f), 0);
    // 1 January 2024 is later than the renewal of 5 July 2023 and earlier than the expiry of 5
    // July 2024, so finding the row proves that the expiry is used.
    f.Desde = QDate(2024, 1, 1);
    EXPECT_EQ(LlenarHistoControlesEquiImprimir(ctx(), 0, f), 1) << "2024-07-05 expiry";
    // Now the limit is past the expiry as well, and the row drops out.
    f.Desde = QDate(2024, 8, 1);
    EXPECT_EQ(LlenarHistoControlesEquiImprimir(ctx(), 0, f), 0);
    // Takes the extra row out again; left in, the full selection below would count 5 instead of 4.
    calc::TConsulta borrar(ctx(), calc::TBase::Principal, {"Delete from HistoControlesEqui Where Empresa_Serv = :s"});
    borrar.Param("s").SetAsInteger(itv);
    borrar.Ejecutar();
  }
  // A machine whose archived period came to nothing.
  Insertar("HistoControlesEqui", {{"COD_EQUIPO", e2_ + 100}, {"MATRI_EQUI", "E-0003"}, {"S_EMPRE_EQUI", "SUR SA"},
                                  {"COD_CONTROL", oca_}, {"S_CONTROL", "REVISIÓN OCA"}, {"TOTAL", 0.0}});
  // The three periods from the loop and the zero one. That last row adds nothing to SUR SA, whose
  // total stays at 30.
  ASSERT_EQ(LlenarHistoControlesEquiImprimir(ctx(), 0, 0), 4);
  const TTotalesControlesEqui t = TotalesControlesEquiImprimir(ctx());
  EXPECT_DOUBLE_EQ(t.Empresas.at("NORTE SL").Total, 150);
  EXPECT_DOUBLE_EQ(t.Empresas.at("SUR SA").Total, 30);
  if (report_test::HavePdfToText()) {
    const QString pdf = QDir(carpeta_.c_str()).filePath("histo_equi.pdf");
    QString error;
    // One live and one archived note for the same machine and type, so the text shows which table
    // the history report reads.
    NotaEqui(e1_, oca_, QDate(2025, 7, 20), "NOTA VIVA");
    Insertar("HistoNotasConEqui", {{"COD_EQUIPO", e1_}, {"COD_CONTROL", oca_}, {"NOTAS", "NOTA ARCHIVADA"}});
    ASSERT_TRUE(InformeHistoControlesEqui(ctx()).ExportPdf(pdf, &error)) << error.toStdString();
    const QString texto = report_test::PdfText(pdf);
    // Both archived periods of E-0001 list the pair's archived note.
    EXPECT_EQ(texto.count("NOTA ARCHIVADA"), 2) << texto.toStdString();
    EXPECT_FALSE(texto.contains("NOTA VIVA"));
    EXPECT_TRUE(texto.contains("Controles de Equipos (Histórico)")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Control: REVISIÓN OCA")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("TASA TRAFICO")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("CONSORCIO")) << texto.toStdString();
    EXPECT_EQ(texto.count("Totales Empresa"), 2);
    EXPECT_TRUE(texto.contains("Empresa: NORTE SL")) << "the history's company group says \"Empresa:\"";
    // E-0003's totals come to nothing: no machine totals for it.
    EXPECT_EQ(texto.count("Totales Equipo"), 2) << texto.toStdString();
  }
}

TEST_F(InformeControlesEquiTest, NotesReportListsTheMachinesNotesWithTheirText) {
  common::TRespuestasSimuladas respuestas;
  NotaEqui(e1_, oca_, QDate(2025, 7, 20), "LLAMAR AL TALLER");
  // A note without text still counts and is listed; its date, 01/09/2025, is looked for in the
  // PDF.
  NotaEqui(e1_, seguro_, QDate(2025, 9, 1), "");
  NotaEqui(e2_, oca_, QDate(2025, 7, 21), "OTRA MAQUINA");
  EXPECT_EQ(NotasControlesEquiImprimibles(ctx(), e1_), 2);
  // The window is opened for the OCA type, while the report function below takes only the machine
  // and lists the notes of both types.
  TFormNotasControlesEqui ventana(ctx(), e1_, oca_);
  ventana.Refrescar();
  int paginas = 0;
  // Set before Imprimir, which hands its report to this callback; the page count shows that it was
  // called.
  ventana.MostrarInforme = [&](const platform::report::PreparedReport& informe) { paginas = informe.PageCount(); };
  ventana.Imprimir();
  EXPECT_EQ(paginas, 1);
  EXPECT_TRUE(respuestas.Mostrados().empty());
  if (report_test::HavePdfToText()) {
    const QString pdf = QDir(carpeta_.c_str()).filePath("notas_equi.pdf");
    QString error;
    ASSERT_TRUE(InformeNotasControlesEqui(ctx(), e1_).ExportPdf(pdf, &error)) << error.toStdString();
    const QString texto = report_test::PdfText(pdf);
    EXPECT_TRUE(texto.contains("Notas Controles de Equipos")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("LLAMAR AL TALLER"));
    EXPECT_TRUE(texto.contains("01/09/2025"));
    // The note of E-0002 has the same control type, so only the limit by machine keeps it out.
    EXPECT_FALSE(texto.contains("OTRA MAQUINA"));
  }
  // A machine without notes: said, no report.
  TFormNotasControlesEqui vacia(ctx(), Insertar("Equipos1", {{"MATRI_EQUI", "E-0009"}}), oca_);
  vacia.Refrescar();
  // The callback itself fails the test, so a report made for a machine without notes is caught
  // even if the message is also shown.
  vacia.MostrarInforme = [&](const platform::report::PreparedReport&) { ADD_FAILURE() << "no notes, no report"; };
  vacia.Imprimir();
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para listar");
}

TEST_F(InformeControlesEquiTest, RenewalsReportListsTheNoticesUnderTheirMachine) {
  // Skips the whole test, since all its checks on the report read the PDF's text.
  if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  common::TRespuestasSimuladas respuestas;
  ASSERT_TRUE(AnadirOca(e1_));
  ASSERT_TRUE(AnadirOca(e2_));
  TListaCaducaControlesEqui lista(ctx(), QString::fromStdString(carpeta_ + "/Config.ini"));
  lista.Refrescar();
  // One notice for each machine; the report is given these rows directly and not a staging table.
  ASSERT_EQ(lista.Filas().size(), 2u);
  const QString pdf = QDir(carpeta_.c_str()).filePath("renovar_equi.pdf");
  QString error;
  ASSERT_TRUE(InformeCaducaControlesEqui(ctx(), lista.Filas()).ExportPdf(pdf, &error)) << error.toStdString();
  const QString texto = report_test::PdfText(pdf);
  EXPECT_TRUE(texto.contains("Controles de Equipos para Renovar")) << texto.toStdString();
  // Both machines have the same type of control, so its name must appear once under each.
  EXPECT_EQ(texto.count("REVISIÓN OCA"), 2);
  EXPECT_TRUE(texto.contains("Matrícula E-0002"));
  EXPECT_TRUE(texto.contains("Faltan 25 días"));
}

// A machine whose notices go on to a new page heads that page again.
TEST_F(InformeControlesEquiTest, RenewalsReportRepeatsTheMachineOnEachPage) {
  // Rows made by hand for one machine, enough of them to run past a single page without storing
  // any control.
  std::vector<TFilaCaducaEqui> filas(120);
  for (std::size_t i = 0; i < filas.size(); ++i) {
    filas[i].Matricula = "E-0001";
    filas[i].SEquipo = "CARRETILLA";
    filas[i].SControl = QStringLiteral("CONTROL %1").arg(i);
    // Consecutive days from 1 January to 30 April 2025, so each notice has its own date as well as
    // its own name.
    filas[i].Caduca = QDate(2025, 1, 1).addDays(static_cast<int>(i));
  }
  const platform::report::PreparedReport informe = InformeCaducaControlesEqui(ctx(), filas);
  // On a single page the check below would pass without showing any repetition, so the test stops
  // unless there are at least two.
  ASSERT_GT(informe.pages.size(), 1u);
  for (const platform::report::PreparedPage& pagina : informe.pages) {
    // Starts again on each page and must end at exactly one: 0 would be a page that continues
    // without its machine, and 2 or more a heading repeated among the notices.
    int cabeceras = 0;
    for (const platform::report::DrawItem& item : pagina.items)
      if (informe.ItemText(item).startsWith("Equipo: CARRETILLA")) ++cabeceras;
    EXPECT_EQ(cabeceras, 1);
  }
}

}  // namespace
}  // namespace controles::testing
