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
