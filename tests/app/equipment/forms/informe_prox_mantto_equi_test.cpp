// The next-maintenance view's print: it stages the rows the view shows
// (also T3, planned from an interval with no record of the machine behind
// it) and prints them under the machine, read back through pdftotext.
#include <QDir>

#include "app/equipment/informe_prox_mantto_equi.h"
#include "common/mensajes.h"
#include "tests/app/equipment/mantto_equi_fixture.h"
#include "tests/platform/report_test_support.h"

namespace equipos::testing {
namespace {

class InformeProxManttoEquiTest : public ManttoEquiMuestraTest {
 protected:
  QString PdfProxEqui(const platform::report::PreparedReport& informe) {
    const QString ruta = QDir(QString::fromStdString(carpeta_)).filePath("prox_mantto_equi.pdf");
    QString error;
    EXPECT_TRUE(informe.ExportPdf(ruta, &error)) << error.toStdString();
    return report_test::PdfText(ruta).simplified();
  }
};

TEST_F(InformeProxManttoEquiTest, PrintsEveryRowTheViewShowsUnderTheMachine) {
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the report";
  Insertar("ProxManttoEqui", {{"COD_EQUIPO", e1_}, {"S_TAREA", "T2"}, {"HORASPROXMANTTO", 1400.0},
                              {"FECHAPROXMANTTO", calc::DiaMotor(QDate(2025, 7, 15))}});
  Insertar("ProxManttoEqui", {{"COD_EQUIPO", e1_}, {"S_TAREA", "T3"},
                              {"FECHAPROXMANTTO", calc::DiaMotor(QDate(2025, 7, 2))}});
  ASSERT_EQ(PrepararProxManttoEquiVista(ctx(), e1_), 3);
  EXPECT_EQ(Contar("ListaProxManttoEqui", "Where Matri_Equi = 'E-0100'", calc::TBase::Local), 3);
  const auto informe = InformeProxManttoEqui(ctx());
  ASSERT_TRUE(informe.has_value());
  const QString texto = PdfProxEqui(*informe);
  for (const char* esperado : {"Próximo Mantenimiento de Equipos", "Equipo: CARRETILLA", "Código: E-0100",
                               "Matrícula: E-0100", "T1", "1.300,00", "T2", "1.400,00", "15/07/2025", "T3",
                               "02/07/2025", "10/01/2025"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
  // Each row once.
  EXPECT_EQ(texto.count("T3"), 1);
}

TEST_F(InformeProxManttoEquiTest, NothingStagedPrintsNothing) {
  common::TRespuestasSimuladas respuestas;
  EXPECT_EQ(PrepararProxManttoEquiVista(ctx(), e2_), 0);
  EXPECT_FALSE(InformeProxManttoEqui(ctx()).has_value());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("No hay datos para listar"));
}

// With the company option each company heads its machines on pages of its
// own; without it no company heads anything, the machines follow their
// plates on one page.
TEST_F(InformeProxManttoEquiTest, EachCompanyStartsANewPage) {
  // NORTE SL's machine has the later plate.
  Insertar("ListaProxManttoEqui", {{"EMPRESA", "NORTE SL"}, {"MATRI_EQUI", "M-2"}, {"TAREA", "T1"}},
           calc::TBase::Local);
  Insertar("ListaProxManttoEqui", {{"EMPRESA", "SUR SA"}, {"MATRI_EQUI", "M-1"}, {"TAREA", "T1"}},
           calc::TBase::Local);
  struct TCaso {
    bool empresas;
    std::vector<std::vector<std::string>> paginas;  // company headings and plates, page by page
  };
  const TCaso casos[] = {{true, {{"NORTE SL", "Matrícula: M-2"}, {"SUR SA", "Matrícula: M-1"}}},
                         {false, {{"Matrícula: M-1", "Matrícula: M-2"}}}};
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.empresas);
    estado().Config.Empre_Equi_Activa = caso.empresas;
    const auto informe = InformeProxManttoEqui(ctx());
    ASSERT_TRUE(informe.has_value());
    std::vector<std::vector<std::string>> paginas;
    for (const platform::report::PreparedPage& pagina : informe->pages) {
      paginas.emplace_back();
      for (const platform::report::DrawItem& item : pagina.items) {
        const QString texto = informe->ItemText(item);
        if (texto == "NORTE SL" || texto == "SUR SA" || texto.startsWith(QString::fromUtf8("Matrícula: M-"))) {
          paginas.back().push_back(texto.toStdString());
        }
      }
    }
    EXPECT_EQ(paginas, caso.paginas);
  }
}

// A machine whose rows go on to a new page heads that page again.
TEST_F(InformeProxManttoEquiTest, AMachineGoingOnToANewPageHeadsItAgain) {
  for (int i = 0; i < 120; ++i)
    Insertar("ListaProxManttoEqui", {{"MATRI_EQUI", "E-0100"}, {"S_EQUIPO", "CARRETILLA"},
                                     {"TAREA", "T" + std::to_string(i)}},
             calc::TBase::Local);
  const auto informe = InformeProxManttoEqui(ctx());
  ASSERT_TRUE(informe.has_value());
  ASSERT_GT(informe->pages.size(), 1u);
  for (const platform::report::PreparedPage& pagina : informe->pages) {
    int cabeceras = 0;
    for (const platform::report::DrawItem& item : pagina.items)
      if (informe->ItemText(item) == "Equipo: CARRETILLA") ++cabeceras;
    EXPECT_EQ(cabeceras, 1);
  }
}

}  // namespace
}  // namespace equipos::testing
