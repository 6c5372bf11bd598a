// The equipment breakdown history report: the archived breakdown under its
// archived machine with its own groups and the footers; nothing archived
// says so.
#include <gtest/gtest.h>

#include "app/equipment/pagina_histo_aver_equi.h"
#include "common/mensajes.h"
#include "tests/app/equipment/averias_equi_fixture.h"
#include "tests/platform/report_test_support.h"

namespace equipos::testing {
namespace {

class InformeHistoAverEquiTest : public AveriasEquiTest {
 protected:
  app::lists::TPageState estado_informe_histo_{"FormHistoAverEqui"};
};

TEST_F(InformeHistoAverEquiTest, TodosLosEquiposSumaElEquipoYListaSusGrupos) {
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the report";
  common::TRespuestasSimuladas respuestas;
  TPaginaHistoAverEqui p(ctx(), estado_informe_histo_, ini_);
  p.Mostrar();
  EXPECT_FALSE(p.Imprimir(TAlcanceAveriasEqui::Todos, {}).has_value());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("No hay datos para imprimir"));

  ASSERT_EQ(PasarAveriasEquiAHistorico(ctx(), {}), 1);
  p.Refrescar();
  const auto i = p.Imprimir(TAlcanceAveriasEqui::Todos, {});
  ASSERT_TRUE(i.has_value());
  EXPECT_EQ(Contar("ListaHistoAverEqui", " Where Equipo = " + Cod(e1_) + " and Dias_Taller = 2", calc::TBase::Local),
            1);
  const averias::TPieAverias* equipo = nullptr;
  const averias::TPieAverias* total = nullptr;
  for (const averias::TPieAverias& pie : i->Pies) {
    if (pie.Nivel == averias::TPieAverias::TNivel::Vehiculo && pie.Clave == "E-0001") equipo = &pie;
    if (pie.Nivel == averias::TPieAverias::TNivel::Informe) total = &pie;
  }
  ASSERT_TRUE(equipo != nullptr && total != nullptr);
  EXPECT_NEAR(equipo->Importe, 278.30, 1e-9);
  EXPECT_NEAR(total->Importe, 278.30, 1e-9);
  const QString ruta = QString::fromStdString(carpeta_) + "/historico_averias.pdf";
  ASSERT_TRUE(i->Paginas.ExportPdf(ruta, nullptr));
  const QString texto = report_test::PdfText(ruta).simplified();
  for (const char* t : {"Histórico de Averías de Equipos", "Total Equipo:", "Importe Total:", "278,30",
                        "GRUPOS DE AVERIA", "MOTOR", "E-0001", "Horas Trabajo", "Horas Taller Ext.",
                        "Importe Taller Ext.", "Impuestos Taller Ext.", "Total Taller Ext."})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
}

}  // namespace
}  // namespace equipos::testing

namespace equipos::testing {
namespace {

// The company option: on, the machines go under their company's heading
// with its footer ("Total Empresa:"); off, the machines follow one another
// with neither.
TEST_F(InformeHistoAverEquiTest, LaOpcionDeEmpresaAgrupaPorEmpresaONo) {
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the report";
  ASSERT_EQ(PasarAveriasEquiAHistorico(ctx(), {}), 1);
  TPaginaHistoAverEqui p(ctx(), estado_informe_histo_, ini_);
  p.Mostrar();
  for (const bool empresas : {true, false}) {
    estado().Config.Empre_Equi_Activa = empresas;
    const auto i = p.Imprimir(TAlcanceAveriasEqui::Todos, {});
    ASSERT_TRUE(i.has_value());
    bool pie_empresa = false;
    for (const averias::TPieAverias& pie : i->Pies)
      pie_empresa = pie_empresa || (pie.Nivel == averias::TPieAverias::TNivel::Empresa && pie.Clave == "NORTE SL");
    EXPECT_EQ(pie_empresa, empresas);
    const QString ruta = QString::fromStdString(carpeta_) + "/historico_empresa.pdf";
    ASSERT_TRUE(i->Paginas.ExportPdf(ruta, nullptr));
    const QString texto = report_test::PdfText(ruta).simplified();
    EXPECT_EQ(texto.contains(QStringLiteral("Total Empresa:")), empresas);
    EXPECT_EQ(texto.contains(QStringLiteral("Empresa: NORTE SL")), empresas);
    EXPECT_TRUE(texto.contains(QStringLiteral("Total Equipo:")));
  }
}

}  // namespace
}  // namespace equipos::testing

namespace equipos::testing {
namespace {

// Each archived breakdown closes its line sections with their own footers
// ("Total Mano de Obra", "Total Repuestos", "Total Trabajos Externos": the
// external work's labour and materials together), never "Total Avería:";
// its days in the workshop come from its dates: two decimals once it has
// left, whole days up to today while it has not. A breakdown without lines
// prints its line alone.
TEST_F(InformeHistoAverEquiTest, EachLineSectionHasItsFooterAndTheDaysComeFromTheDates) {
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the report";
  ASSERT_EQ(PasarAveriasEquiAHistorico(ctx(), {}), 1);
  // An archived breakdown without a date out nor lines (entered 2025-06-02).
  Insertar("HistoAverEqui", {{"COD_AVERIA", engine::TValue(9001)},
                             {"COD_EQUIPO", engine::TValue(e1_)},
                             {"S_MATRI_EQUI", engine::TValue(std::string("E-0001"))},
                             {"S_EMPRESA", engine::TValue(std::string("NORTE SL"))},
                             {"EMPRESA", engine::TValue(empresa_)},
                             {"FECHAINICIO", calc::DiaMotor(QDate(2025, 6, 2))},
                             {"S_TALLER", engine::TValue(std::string("TALLER ABIERTA"))}});
  TPaginaHistoAverEqui p(ctx(), estado_informe_histo_, ini_);
  p.Mostrar();
  const auto i = p.Imprimir(TAlcanceAveriasEqui::Todos, {});
  ASSERT_TRUE(i.has_value());
  EXPECT_EQ(Contar("ListaHistoAverEqui", "", calc::TBase::Local), 2);
  for (const averias::TPieAverias& pie : i->Pies) {
    EXPECT_NE(pie.Nivel, averias::TPieAverias::TNivel::Averia);
    if (pie.Nivel == averias::TPieAverias::TNivel::Vehiculo) {
      EXPECT_EQ(pie.Dias, 2 + 8);
    }
  }
  const QString ruta = QString::fromStdString(carpeta_) + "/historico_pies.pdf";
  ASSERT_TRUE(i->Paginas.ExportPdf(ruta, nullptr));
  const QString texto = report_test::PdfText(ruta).simplified();
  EXPECT_FALSE(texto.contains(QString::fromUtf8("Total Avería:")));
  // Each section once: the breakdown without lines prints none.
  for (const char* t : {"Total Repuestos", "Total Trabajos Externos", "HORAS DE TRABAJO", "MATERIALES EMPLEADOS",
                        "MANO DE OBRA TRABAJOS EXTERNOS", "MATERIALES TRABAJOS EXTERNOS"})
    EXPECT_EQ(texto.count(QString::fromUtf8(t)), 1) << t;
  // The external work's footer: labour 100,00 + 21,00 and materials
  // 20,00 + 4,20 together.
  EXPECT_TRUE(texto.contains(QStringLiteral("120,00 25,20 145,20"))) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("03/03/2025"))) << texto.toStdString();
  // Days: the closed one "2,00", the open one 8 whole days to 2025-06-10,
  // the machine's sum "10,00".
  EXPECT_TRUE(texto.contains(QStringLiteral("2,00"))) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("TALLER ABIERTA 8"))) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QString::fromUtf8("Total Días Taller 10,00"))) << texto.toStdString();
}

}  // namespace
}  // namespace equipos::testing
