// The machines' grouped fuel reports (tanks, pumps, persons, payments):
// the kind chosen from the criteria, the rows staged for a marked kind and
// each report's groups and totals read back from its PDF.
#include <QDir>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <gmock/gmock.h>

#include "app/equipfuel/informe_combus_equi.h"
#include "app/equipfuel/informe_grupos_combus_equi.h"
#include "app/equipfuel/historico_combus_equi.h"
#include "app/equipfuel/informe_histo_combus_equi.h"
#include "common/mensajes.h"
#include "tests/app/equipfuel/combus_equi_fixture.h"
#include "tests/platform/report_test_support.h"

namespace equipfuel::testing {
namespace {

using TTipo = TTipoInformeCombusEqui;

TEST(TipoInformeGruposEqui, MarcadoOElegidoPorLosCriterios) {
  struct Caso {
    int marcado, deposito, surtidor, forma_pago, repostado_por;
    TTipo esperado;
  };
  const Caso casos[] = {
      {-1, 0, 0, 0, 0, TTipo::Combustible}, {-1, 3, 0, 0, 0, TTipo::Depositos},
      {-1, 0, 4, 0, 0, TTipo::Surtidores},  {-1, 3, 4, 0, 0, TTipo::Depositos},  // tank and pump: the tanks
      {-1, 3, 4, 2, 0, TTipo::FormasPago},  {-1, 0, 0, 2, 5, TTipo::ReposPor},
      {-1, 3, 0, 0, 5, TTipo::ReposPor},    {2, 3, 0, 0, 0, TTipo::Surtidores},  // the marked kind wins
      {0, 0, 4, 0, 0, TTipo::Combustible},  {4, 0, 0, 0, 0, TTipo::FormasPago}};
  for (const Caso& c : casos)
    EXPECT_EQ(TipoInformeCombusEqui(c.marcado, c.deposito, c.surtidor, c.forma_pago, c.repostado_por), c.esperado)
        << c.marcado << " " << c.deposito << " " << c.surtidor << " " << c.forma_pago << " " << c.repostado_por;
}

class InformeGruposCombusEquiTest : public CombusEquiTest {
 protected:
  // M's three refuellings of March 2025:
  //  R1 NORTE, 3.200 -> 3.240 h, 40 l x 1,25 = 50,00, CONTADO, ANA;
  //  R2 pump P, 3.240 -> 3.250 h, 20 l x 1,30 = 26,00 - 10 % = 23,40,
  //     TARJETA, LUIS, with notes;
  //  R3 SUR, 3.260 -> 3.265 h, 10 l x 1,25 = 12,50, CONTADO, ANA.
  void RepostajesGruposEqui() {
    estado().FiltroEquipos.Estado = -1;
    Cambiar("Equipos1", m_, {{"S_EMPRESA", "C1"}});
    const auto linea = [this](int dia, double ant, double act, double litros, double precio, double dto, int pago,
                          const char* s_pago, int persona, const char* s_persona) {
      const double importe = litros * precio;
      return calc::testing::TFila{{"FECHA1", Dia(2025, 3, dia)},
                                  {"HORAS_ANT1", ant},
                                  {"HORAS_ACT1", act},
                                  {"CANTIDAD1", litros},
                                  {"PRECIO1", precio},
                                  {"IMPORTE1", importe},
                                  {"TIPO_DESCUENTO_1", dto},
                                  {"DESCUENTO_1", importe * dto / 100},
                                  {"TOTAL_1", importe - importe * dto / 100},
                                  {"FORMA_PAGO1", pago},
                                  {"S_FORMAPAGO1", s_pago},
                                  {"REPOSTADO_POR1", persona},
                                  {"S_REPOS_POR1", s_persona}};
    };
    Repostaje(m_, linea(10, 3200, 3240, 40, 1.25, 0, 1, "CONTADO", 1, "ANA"));
    auto r2 = linea(15, 3240, 3250, 20, 1.30, 10, 2, "TARJETA", 2, "LUIS");
    for (const auto& campo : calc::testing::TFila{{"DEPOSITO1", 0},
                                                  {"S_DEPOSITO1", ""},
                                                  {"SURTIDOR1", p_},
                                                  {"S_SURTIDOR1", "P"},
                                                  {"COMBUS_PROPIO1", false},
                                                  {"S_COMBUS_PROPIO1", "NO"},
                                                  {"NOTAS_1", "ticket 7"}})
      r2.push_back(campo);
    Repostaje(m_, r2);
    auto r3 = linea(20, 3260, 3265, 10, 1.25, 0, 1, "CONTADO", 1, "ANA");
    r3.push_back({"DEPOSITO1", sur_});
    r3.push_back({"S_DEPOSITO1", "SUR"});
    Repostaje(m_, r3);
  }

  QString PdfGruposEqui(const platform::report::PreparedReport& informe, const QString& nombre) {
    const QString ruta = QDir(QString::fromStdString(carpeta_)).filePath(nombre);
    QString error;
    EXPECT_TRUE(informe.ExportPdf(ruta, &error)) << error.toStdString();
    return report_test::PdfText(ruta).simplified();
  }

  // The printed lines of the report, top to bottom, each line's texts left
  // to right joined by one blank.
  static QString LineasGruposEqui(const platform::report::PreparedReport& informe) {
    QStringList lineas;
    for (const auto& pagina : informe.pages) {
      std::map<long, std::map<double, QString>> filas;
      for (const auto& item : pagina.items) {
        if (item.type != platform::report::DrawItem::Type::Text) continue;
        const QString texto = informe.ItemText(item).simplified();
        if (texto.isEmpty()) continue;
        QString& celda = filas[std::lround(item.rect.top() * 2)][item.rect.left()];
        celda += (celda.isEmpty() ? "" : " ") + texto;
      }
      for (const auto& [y, fila] : filas) {
        QStringList textos;
        for (const auto& [x, texto] : fila) textos << texto;
        lineas << textos.join(' ');
      }
    }
    return lineas.join('\n');
  }
};

TEST_F(InformeGruposCombusEquiTest, FilasYTotalesDeCadaTipo) {
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the reports";
  common::TRespuestasSimuladas respuestas;
  RepostajesGruposEqui();
  struct Caso {
    const char* nombre;
    int tipo;
    int deposito;
    bool con_empresa;
    int filas;
    std::vector<const char*> esperados;  // in this order
    std::vector<const char*> ausentes;
  };
  const Caso casos[] = {
      {"pagos", 4, 0, false, 3,
       {"Pagos de Combustible", "Forma de pago: CONTADO", "Matrícula: E-0001", "Combustible: GASOIL",
        // CONTADO's hours, litres, amount, discount, total, litres per hour
        "Total Combustible 45,00 50,00 62,50 0,00 62,50 1,11", "Total Equipo 50,00 62,50 0,00 62,50",
        "Total Forma de Pago 45,00 50,00 62,50 0,00 62,50 1,11", "Forma de pago: TARJETA", "15/03/2025 P NO",
        "Notas: ticket 7", "Total Forma de Pago 10,00 20,00 26,00 2,60 23,40 2,00"},
       {"Empresa: C1", "Notas: Notas"}},
      {"personas", 3, 0, true, 3,
       {"Listado de Repostajes", "Empresa: C1", "Repostado Por...: ANA",
        // the fuel's footer with the average price
        "Total Combustible 45,00 50,00 1,250 62,50 0,00 62,50 1,11", "Total Repostado 45,00 50,00 62,50",
        "Repostado Por...: LUIS", "Total Combustible 10,00 20,00 1,300 26,00 2,60 23,40 2,00",
        "Total Empresa 88,50"},
       {}},
      // No pump asked: only the refuellings with a pump line.
      {"surtidores", 2, 0, false, 1,
       {"Informe de Surtidores", "Depósito: P", "Matrícula: E-0001", "Combustible: GASOIL",
        "15/03/2025 NO 10,00 20,00 1,300 26,00 10,00 2,60 23,40 2,00 LUIS\nNotas: ticket 7",
        "Tota Combus. 10,00 20,00 26,00 2,60 23,40 2,00"},
       {"NORTE", "SUR", "ANA"}},
      // No tank asked: the own-tank refuellings; sums of 0 left blank.
      {"depositos", 1, 0, true, 2,
       {"Informe de Depósitos", "Empresa: C1", "Depósito: NORTE", "Combustible: GASOIL",
        "Marca: CAT", "Total Vehículo 40,00 1,25 50,00 50,00", "Total Depósito 40,00 50,00 50,00",
        "Depósito: SUR", "Total Vehículo 10,00 1,25 12,50 12,50", "Total Empresa: 62,50"},
       {"LUIS", "Total Depósito 40,00 50,00 0,00"}},
      // Nothing marked, a tank asked: the tank report of that tank; its
      // company's total without the company's heading.
      {"deposito_norte", -1, 1, false, 1,
       {"Informe de Depósitos", "Depósito: NORTE", "Total Depósito 40,00 50,00 50,00", "Total Empresa: 50,00"},
       {"SUR", "Empresa: C1"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    estado().Config.Empre_Equi_Activa = c.con_empresa;
    TCriteriosInformeCombusEqui criterios;
    criterios.tipo = c.tipo;
    if (c.deposito > 0) criterios.criterios.Deposito = norte_;
    EXPECT_EQ(LlenarListaCombusEqui(ctx(), criterios), c.filas);
    const auto informe = GenerarInformeCombusEqui(ctx(), criterios);
    ASSERT_TRUE(informe.has_value());
    const QString texto = LineasGruposEqui(*informe);
    qsizetype desde = 0;
    for (const char* esperado : c.esperados) {
      const qsizetype en = texto.indexOf(QString::fromUtf8(esperado), desde);
      EXPECT_GE(en, 0) << esperado << "\n" << texto.toStdString();
      if (en >= 0) desde = en;
    }
    for (const char* ausente : c.ausentes)
      EXPECT_FALSE(texto.contains(QString::fromUtf8(ausente))) << ausente << "\n" << texto.toStdString();
  }

  // The payments' report as a PDF.
  estado().Config.Empre_Equi_Activa = false;
  TCriteriosInformeCombusEqui pagos;
  pagos.tipo = static_cast<int>(TTipo::FormasPago);
  const auto informe = GenerarInformeCombusEqui(ctx(), pagos);
  ASSERT_TRUE(informe.has_value());
  const QString pdf = PdfGruposEqui(*informe, "pagos_combus_equi.pdf");
  for (const char* esperado : {"Pagos de Combustible", "Forma de pago: TARJETA", "Total Forma de Pago"})
    EXPECT_TRUE(pdf.contains(QString::fromUtf8(esperado))) << esperado << "\n" << pdf.toStdString();

  // A tank and nothing of it: the message, no report.
  TCriteriosInformeCombusEqui nada;
  nada.tipo = static_cast<int>(TTipo::Depositos);
  nada.criterios.Deposito = norte_;
  nada.criterios.FormaPago = 2;
  EXPECT_FALSE(GenerarInformeCombusEqui(ctx(), nada).has_value());
  EXPECT_EQ(respuestas.Mostrados().back().texto, "No hay datos para listar");
}

// The tanks' report breaks on the company with or without the company
// option (which only prints its headings): a company whose refuellings
// total 0 (a price of 0) prints its rows and its tank, fuel and machine
// footers with blank sums, and no company footer; the other company's
// footer holds its own total only, its tanks apart from the other's.
TEST_F(InformeGruposCombusEquiTest, LaEmpresaSinTotalNoImprimeSuPieEnElDeDepositos) {
  common::TRespuestasSimuladas respuestas;
  RepostajesGruposEqui();
  const int n = Maquina("E-0002", "JCB", "3CX", 100);
  Cambiar("Equipos1", n, {{"S_EMPRESA", "C2"}});
  Repostaje(n, {{"FECHA1", Dia(2025, 3, 12)}, {"CANTIDAD1", 5.0}, {"PRECIO1", 0.0}, {"IMPORTE1", 0.0},
                {"TOTAL_1", 0.0}});
  for (const bool con_empresa : {true, false}) {
    SCOPED_TRACE(con_empresa);
    estado().Config.Empre_Equi_Activa = con_empresa;
    TCriteriosInformeCombusEqui criterios;
    criterios.tipo = static_cast<int>(TTipo::Depositos);
    EXPECT_EQ(LlenarListaCombusEqui(ctx(), criterios), 3);
    const auto informe = GenerarInformeCombusEqui(ctx(), criterios);
    ASSERT_TRUE(informe.has_value());
    const QString texto = LineasGruposEqui(*informe);
    qsizetype desde = 0;
    for (const char* esperado : {"Depósito: NORTE", "Total Depósito 40,00 50,00 50,00", "Depósito: SUR",
                                 "Total Empresa: 62,50", "Depósito: NORTE", "Matrícula: E-0002",
                                 "Total Vehículo 5,00", "Total Combustible 5,00", "Total Depósito 5,00"}) {
      const qsizetype en = texto.indexOf(QString::fromUtf8(esperado), desde);
      EXPECT_GE(en, 0) << esperado << "\n" << texto.toStdString();
      if (en >= 0) desde = en;
    }
    EXPECT_EQ(texto.count("Total Empresa"), 1) << texto.toStdString();
    EXPECT_FALSE(texto.contains("Total Vehículo 5,00 0,00")) << texto.toStdString();
    EXPECT_EQ(texto.contains("Empresa: C1"), con_empresa) << texto.toStdString();
    EXPECT_EQ(texto.contains("Empresa: C2"), con_empresa) << texto.toStdString();
  }
  EXPECT_TRUE(respuestas.Mostrados().empty());
}

// The history's reports over the archived refuellings: each kind's groups
// and footers (no discount or total; average prices), the machine chosen
// or every archived one, a kind without its criterion, nothing to list.
TEST_F(InformeGruposCombusEquiTest, HistoricoFilasYTotalesDeCadaTipo) {
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the reports";
  common::TRespuestasSimuladas respuestas;
  RepostajesGruposEqui();
  const int n = Maquina("E-0002", "HIMOINSA", "HYW-20", 100);
  Repostaje(n, {{"FECHA1", Dia(2025, 3, 12)}, {"CANTIDAD1", 30.0}, {"IMPORTE1", 39.0}});
  ASSERT_EQ(PasarCombusEquiAHistorico(ctx(), 0, {}), 4);
  ASSERT_EQ(Contar("CombusEqui"), 0);
  // Every archived machine, or the one chosen.
  TCriteriosInformeCombusEqui todos;
  todos.tipo = 0;
  EXPECT_EQ(LlenarListaHistoCombusEqui(ctx(), todos), 4);
  TCriteriosInformeCombusEqui uno = todos;
  uno.equipo = m_;
  EXPECT_EQ(LlenarListaHistoCombusEqui(ctx(), uno), 3);
  struct Caso {
    const char* nombre;
    int tipo;
    bool con_empresa;
    QPageLayout::Orientation orientacion;
    std::vector<const char*> esperados;  // in this order
    std::vector<const char*> ausentes;
  };
  const Caso casos[] = {
      // M: 55 h, 70 l, 88,50 -> 1,264 a litre, 1,27 l/h.
      {"combustible", 0, true, QPageLayout::Landscape,
       {"Consumo de Combustible de Equipos (Histórico)", "C1", "Matrícula: E-0001", "Combustible: GASOIL",
        "Totales Combustible 55,00 70,00 1,264 88,50 1,27", "Totales Equipo 55,00 70,00 1,264 88,50 1,27",
        "Totales Empresa 70,00 88,50"},
       {"DESCUENTO", "TOTAL", "Notas", "E-0002"}},
      {"pagos", 4, false, QPageLayout::Landscape,
       {"Pagos de Combustible Equipos (Histórico)", "Forma de pago: CONTADO", "Matrícula: E-0001",
        "Total Combustible 45,00 50,00 1,250 62,50 1,11", "Total Equipo 50,00 1,250 62,50",
        "Total Forma de Pago 45,00 50,00 62,50 1,11", "Forma de pago: TARJETA",
        "Total Forma de Pago 10,00 20,00 26,00 2,00"},
       {"C1", "Total Empresa", "DESCUENTO"}},
      {"personas", 3, true, QPageLayout::Portrait,
       {"Pagos de Combustible Equipos (Histórico)", "C1", "Repostado Por: ANA",
        "Total Combustible 45,00 50,00 1,250 62,50 1,11", "Total Repostador 45,00 50,00 62,50 1,11",
        "Repostado Por: LUIS", "Total Empresa 88,50"},
       {"REPOSTADO POR"}},
      // No pump asked: only the refuellings with a pump line.
      {"surtidores", 2, false, QPageLayout::Landscape,
       {"Informe de Surtidores Equipos (Histórico)", "Depósito: P", "Tota Combus. 10,00 20,00 1,300 26,00 2,00",
        "Total Equipo 20,00 1,300 26,00", "Tota Depósito 10,00 20,00 26,00 2,00"},
       {"NORTE", "SUR", "ANA"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    estado().Config.Empre_Equi_Activa = c.con_empresa;
    TCriteriosInformeCombusEqui criterios;
    criterios.tipo = c.tipo;
    criterios.equipo = m_;
    const auto informe = GenerarInformeHistoCombusEqui(ctx(), criterios);
    ASSERT_TRUE(informe.has_value());
    EXPECT_EQ(informe->orientation, c.orientacion);
    const QString texto = LineasGruposEqui(*informe);
    qsizetype desde = 0;
    for (const char* esperado : c.esperados) {
      const qsizetype en = texto.indexOf(QString::fromUtf8(esperado), desde);
      EXPECT_GE(en, 0) << esperado << "\n" << texto.toStdString();
      if (en >= 0) desde = en;
    }
    for (const char* ausente : c.ausentes)
      EXPECT_FALSE(texto.contains(QString::fromUtf8(ausente))) << ausente << "\n" << texto.toStdString();
  }
  EXPECT_EQ(Contar("LisHistoCombusEqui", {}, calc::TBase::Local), 0) << "emptied once printed";
  EXPECT_TRUE(respuestas.Mostrados().empty());

  // The family as a PDF.
  estado().Config.Empre_Equi_Activa = false;
  const auto informe = GenerarInformeHistoCombusEqui(ctx(), todos);
  ASSERT_TRUE(informe.has_value());
  const QString pdf = PdfGruposEqui(*informe, "histo_combus_equi.pdf");
  for (const char* esperado : {"Consumo de Combustible de Equipos (Histórico)", "E-0001", "E-0002", "Totales Equipo"})
    EXPECT_TRUE(pdf.contains(QString::fromUtf8(esperado))) << esperado << "\n" << pdf.toStdString();

  // No kind: nothing printed, no message; nothing matching: the message.
  TCriteriosInformeCombusEqui sin_tipo;
  EXPECT_FALSE(GenerarInformeHistoCombusEqui(ctx(), sin_tipo).has_value());
  EXPECT_TRUE(respuestas.Mostrados().empty());
  TCriteriosInformeCombusEqui nada = todos;
  nada.criterios.Desde = QDate(2026, 1, 1);
  EXPECT_FALSE(GenerarInformeHistoCombusEqui(ctx(), nada).has_value());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados().back().texto, "No hay datos para listar");
}

// An archived refuelling from the pump whose hours did not go up and
// whose quantity is 0: no hours or consumption staged, the pump named in
// the tank-or-pump column, no average price in the fuel's footer.
TEST_F(InformeGruposCombusEquiTest, HistoricoSinHorasNiCantidadYDelSurtidor) {
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the reports";
  common::TRespuestasSimuladas respuestas;
  estado().FiltroEquipos.Estado = -1;
  Repostaje(m_, {{"FECHA1", Dia(2025, 3, 10)}, {"HORAS_ANT1", 3300.0}, {"HORAS_ACT1", 3300.0}, {"CANTIDAD1", 0.0},
                 {"PRECIO1", 1.30}, {"IMPORTE1", 0.0}, {"DEPOSITO1", 0}, {"S_DEPOSITO1", ""}, {"SURTIDOR1", p_},
                 {"S_SURTIDOR1", "P"}, {"COMBUS_PROPIO1", false}, {"S_COMBUS_PROPIO1", "NO"}});
  ASSERT_EQ(PasarCombusEquiAHistorico(ctx(), 0, {}), 1);
  TCriteriosInformeCombusEqui c;
  c.tipo = 0;
  c.equipo = m_;
  ASSERT_EQ(LlenarListaHistoCombusEqui(ctx(), c), 1);
  EXPECT_EQ(Contar("LisHistoCombusEqui", " Where HORAS_TRABAJO is null and CONSU_MEDIO_H is null", calc::TBase::Local),
            1);
  const auto informe = GenerarInformeHistoCombusEqui(ctx(), c);
  ASSERT_TRUE(informe.has_value());
  const QString texto = LineasGruposEqui(*informe);
  EXPECT_TRUE(texto.contains("10/03/2025 P")) << texto.toStdString();
  const QStringList lineas = texto.split('\n');
  const auto pie = std::find_if(lineas.begin(), lineas.end(),
                                [](const QString& l) { return l.startsWith("Totales Combustible"); });
  ASSERT_NE(pie, lineas.end()) << texto.toStdString();
  EXPECT_FALSE(pie->contains(",000")) << "no average price: " << pie->toStdString();
  EXPECT_TRUE(respuestas.Mostrados().empty());
}

}  // namespace
}  // namespace equipfuel::testing
