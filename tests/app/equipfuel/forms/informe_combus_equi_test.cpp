// The fuel report of the machines: the staged lines with their pump,
// discount and total, the groups' totals by company, fuel and machine,
// and the PDF.
#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <gmock/gmock.h>

#include "app/equipfuel/edicion_combus_equi.h"
#include "app/equipfuel/informe_combus_equi.h"
#include "common/mensajes.h"
#include "tests/app/equipfuel/combus_equi_fixture.h"
#include "tests/platform/report_test_support.h"

namespace equipfuel::testing {
namespace {

class InformeCombusEquiTest : public CombusEquiTest {
 protected:
  void AnadirInformeEqui(int equipo, double horas, double litros, bool descuento) {
    TEdicionCombusEqui ed(ctx(), TModoEdicion::Anadir, equipo, 0);
    ed.Datos().h_actual = horas;
    ed.SalirHorasActuales();
    ed.Datos().cantidad = litros;
    ed.SalirCantidad();
    if (descuento) {
      ASSERT_TRUE(ed.ElegirDescuento(dto10_));
    }
    ASSERT_TRUE(ed.Aceptar());
  }
};

TEST_F(InformeCombusEquiTest, TotalesPorEquipoYEmpresa) {
  common::TRespuestasSimuladas respuestas;
  estado().FiltroEquipos.Estado = -1;
  estado().Config.Empre_Equi_Activa = true;
  Cambiar("Equipos1", m_, {{"S_EMPRESA", "C1"}});
  const int n = Maquina("E-0009", "JCB", "3CX", 100, true, true);
  Cambiar("Equipos1", n, {{"S_EMPRESA", "C2"}});
  AnadirInformeEqui(m_, 3225, 50, true);
  AnadirInformeEqui(m_, 3265, 60, false);
  {  // N: 30 l from SUR at 1,30.
    TEdicionCombusEqui ed(ctx(), TModoEdicion::Anadir, n, 0);
    ASSERT_TRUE(ed.ElegirDeposito(sur_));
    ed.Datos().cantidad = 30;
    ed.SalirCantidad();
    ASSERT_TRUE(ed.Aceptar());
  }
  TCriteriosInformeCombusEqui c;
  EXPECT_EQ(LlenarListaCombusEqui(ctx(), c), 3);
  EXPECT_EQ(Contar("LisCombusEqui", " Where Total = 56.25 and Descuento = 6.25 and Tipo_Descuento = 10",
                   calc::TBase::Local),
            1);
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the report";
  const auto informe = GenerarInformeCombusEqui(ctx(), c);
  ASSERT_TRUE(informe.has_value());
  const QString ruta = QDir(QString::fromStdString(carpeta_)).filePath("combus_equi.pdf");
  QString error;
  ASSERT_TRUE(informe->ExportPdf(ruta, &error)) << error.toStdString();
  const QString texto = report_test::PdfText(ruta).simplified();
  for (const char* esperado :
       {"Consumo de Combustible de Equipos", "Empresa: C1", "Matrícula E-0001", "Totales Equipo",
        // M's hours, litres, amount, discount, total and litres per hour
        "65,00 110,00 137,50 6,25 131,25 1,69", "Totales Empresa 131,25", "Empresa: C2", "16/03/2026 SUR",
        // N's litres, amount, discount, total, its fuel's and its company's
        "30,00 39,00 0,00 39,00 30,00 39,00 0,00 39,00 Totales Empresa"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
  // The company's lines stay together: C1's total before C2's header.
  EXPECT_LT(texto.indexOf("Totales Empresa 131,25"), texto.indexOf("Empresa: C2"));

  // Nothing matching: the message, no report.
  c.criterios.Desde = QDate(2030, 1, 1);
  EXPECT_FALSE(GenerarInformeCombusEqui(ctx(), c).has_value());
  EXPECT_EQ(respuestas.Mostrados().back().texto, "No hay datos para listar");
}

// Without the company option each company still heads its rows, with no
// company totals; a line's own tank is named before any pump.
TEST_F(InformeCombusEquiTest, LaEmpresaEncabezaSinTotalesYElDepositoVaAntesQueElSurtidor) {
  estado().Config.Empre_Equi_Activa = false;
  const auto linea = [&](const char* empresa, const char* equipo, const char* deposito, const char* surtidor,
                         double horas, double litros) {
    Insertar("LisCombusEqui",
             {{"EMPRESA", empresa}, {"COMBUSTIBLE", "GASOIL"}, {"MATRI_EQUI", equipo}, {"DEPOSITO", deposito},
              {"SURTIDOR", surtidor}, {"FECHA", calc::DiaMotor(QDate(2026, 3, 16))}, {"HORAS_TRABAJO", horas},
              {"CANTIDAD", litros}, {"IMPORTE", litros}, {"TOTAL", litros}},
             calc::TBase::Local);
  };
  linea("C1", "E-0001", "NORTE", "REPSOL", 0, 40);
  linea("C2", "E-0002", "", "CEPSA", 0, 30);
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the report";
  const QString ruta = QDir(QString::fromStdString(carpeta_)).filePath("combus_equi_sin_empresa.pdf");
  QString error;
  ASSERT_TRUE(InformeCombusEqui(ctx()).ExportPdf(ruta, &error)) << error.toStdString();
  const QString texto = report_test::PdfText(ruta).simplified();
  for (const char* esperado : {"Empresa: C1", "Empresa: C2", "16/03/2026 NORTE", "16/03/2026 CEPSA"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
  EXPECT_FALSE(texto.contains("REPSOL")) << texto.toStdString();
  EXPECT_FALSE(texto.contains("Totales Empresa")) << texto.toStdString();
  EXPECT_LT(texto.indexOf("Empresa: C1"), texto.indexOf("Empresa: C2"));
}

// "Todos los Equipos" reads every machine, whatever the register's filter
// shows; "Equipo Selccionado" the one machine.
TEST_F(InformeCombusEquiTest, TodosLosEquiposLeeCadaMaquinaSinElFiltroDelRegistro) {
  common::TRespuestasSimuladas respuestas;
  const int n = Maquina("E-0009", "JCB", "3CX", 100, true, true);
  AnadirInformeEqui(m_, 3225, 50, false);
  AnadirInformeEqui(n, 150, 30, false);
  // N out of service, the register showing the machines in service of type 2.
  Cambiar("Equipos1", n, {{"ESTADO_EQUI", "1"}});
  estado().FiltroEquipos.Estado = 0;
  estado().FiltroEquipos.Tipo = 7;
  TCriteriosInformeCombusEqui todos;
  EXPECT_EQ(LlenarListaCombusEqui(ctx(), todos), 2);
  EXPECT_EQ(Contar("LisCombusEqui", " Where Matri_Equi = 'E-0009'", calc::TBase::Local), 1);
  TCriteriosInformeCombusEqui uno;
  uno.equipo = n;
  EXPECT_EQ(LlenarListaCombusEqui(ctx(), uno), 1);
  EXPECT_EQ(Contar("LisCombusEqui", " Where Matri_Equi = 'E-0009'", calc::TBase::Local), 1);
  EXPECT_TRUE(respuestas.Mostrados().empty());
}

// The sheet's rows over several pages: the fuel's heading again on each
// page, a line with neither tank nor pump leaves that column blank, only a
// line with notes prints a "Notas:" line, and a machine without working
// hours gets no litres-per-hour total.
TEST_F(InformeCombusEquiTest, ColumnaDepositoNotasLitrosPorHoraYCabeceraEnCadaPagina) {
  estado().Config.Empre_Equi_Activa = false;
  for (int i = 0; i < 60; ++i) {
    const bool sin_deposito = i == 0;
    Insertar("LisCombusEqui",
             {{"EMPRESA", "C1"}, {"COMBUSTIBLE", "GASOIL"}, {"MATRI_EQUI", "E-0001"},
              {"DEPOSITO", sin_deposito ? "" : "NORTE"}, {"SURTIDOR", ""}, {"C_PROPIO", sin_deposito ? "" : "SI"},
              {"FECHA", calc::DiaMotor(QDate(2026, 3, sin_deposito ? 15 : 16))}, {"HORAS_TRABAJO", 0.0},
              {"CANTIDAD", 1.0}, {"IMPORTE", 1.0}, {"TOTAL", 1.0}, {"NOTAS", i == 1 ? "ticket 7" : ""}},
             calc::TBase::Local);
  }
  const auto informe = InformeCombusEqui(ctx());
  ASSERT_GT(informe.pages.size(), 1u);
  QStringList lineas;
  for (std::size_t p = 0; p < informe.pages.size(); ++p) {
    std::map<long, std::map<double, QString>> filas;
    for (const auto& item : informe.pages[p].items) {
      if (item.type != platform::report::DrawItem::Type::Text) continue;
      const QString texto = informe.ItemText(item).simplified();
      if (!texto.isEmpty()) filas[std::lround(item.rect.top() * 2)][item.rect.left()] += texto;
    }
    QStringList pagina;
    for (const auto& [y, fila] : filas) {
      QStringList textos;
      for (const auto& [x, texto] : fila) textos << texto;
      pagina << textos.join(' ');
    }
    EXPECT_TRUE(pagina.contains("Combustible GASOIL")) << "page " << p + 1;
    lineas << pagina;
  }
  const QString texto = lineas.join('\n');
  EXPECT_EQ(texto.count("Notas:"), 1) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Notas: ticket 7"));
  const QRegularExpression sin_deposito("^15/03/2026 [0-9]", QRegularExpression::MultilineOption);
  EXPECT_TRUE(sin_deposito.match(texto).hasMatch()) << texto.toStdString();
  const auto pie = std::find_if(lineas.begin(), lineas.end(),
                                [](const QString& l) { return l.startsWith("Totales Equipo"); });
  ASSERT_NE(pie, lineas.end());
  EXPECT_TRUE(pie->endsWith("60,00")) << "the total last, no litres per hour: " << pie->toStdString();
}

}  // namespace
}  // namespace equipfuel::testing
