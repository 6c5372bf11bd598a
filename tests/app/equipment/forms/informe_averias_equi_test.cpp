// The equipment breakdowns' list report: the staged rows (days in the
// workshop), the breakdown, machine and report footers and the PDF; an
// empty selection says so and prints nothing.
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "app/equipment/historico_averias_equi.h"
#include "app/equipment/informe_averias_equi.h"
#include "app/equipment/pagina_histo_aver_equi.h"
#include "common/mensajes.h"
#include "tests/app/equipment/averias_equi_fixture.h"
#include "tests/platform/report_test_support.h"

namespace equipos::testing {
namespace {

using TNivelAveria = averias::TPieAverias::TNivel;

// The tests follow the list report through three results: the rows staged in the local table
// ListaAveriasEqui, the footers returned in Pies, and the text of the laid-out pages or of the
// exported PDF. ListadoAveriasEqui produces all three in one call, and a selection without rows
// gives no value and one message. Footers are looked up by level and key, and a missing one is
// often the expected result, because a breakdown or machine without amounts gets none. The last
// tests check the order of the lines, the day count and the progress window.
class InformeAveriasEquiTest : public AveriasEquiTest {
 protected:
  // The key depends on the level: the entry date as dd/mm/yyyy for a breakdown, the plate for a
  // machine, empty for the whole report. The first match wins, so a duplicate footer goes
  // unnoticed here. The pointer leads into i.Pies and is good only while that report lives.
  static const averias::TPieAverias* PieAveriaEqui(const averias::TInformeAverias& i, TNivelAveria nivel,
                                                   const QString& clave) {
    for (const averias::TPieAverias& p : i.Pies)
      if (p.Nivel == nivel && p.Clave == clave) return &p;
    return nullptr;
  }
};

TEST_F(InformeAveriasEquiTest, TodosLosEquiposSumaLaAveriaYElEquipoYSaleEnElPdf) {
  // A missing tool fails the test instead of skipping it, so a run cannot pass with the page text
  // unread.
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the report";
  TCriteriosAveriasEqui c;
  const std::optional<averias::TInformeAverias> i = ListadoAveriasEqui(ctx(), c);
  ASSERT_TRUE(i.has_value());
  // The second value belongs to the open breakdown, entered on 02/06/2025 and counted up to the
  // fixture's current day, 10/06/2025: 8 days.
  EXPECT_EQ(Textos("ListaAveriasEqui", "DIAS_TALLER", "", calc::TBase::Local), (std::vector<std::string>{"2", "8"}));
  EXPECT_EQ(Contar("ListaAveriasEqui", " Where S_Empresa = 'NORTE SL' and Matri_Equi = 'E-0001'", calc::TBase::Local),
            2);

  const averias::TPieAverias* b1 = PieAveriaEqui(*i, TNivelAveria::Averia, "03/03/2025");
  ASSERT_NE(b1, nullptr);
  EXPECT_NEAR(b1->Horas, 4.0, 1e-9);
  EXPECT_NEAR(b1->Importe, 278.30, 1e-9);
  EXPECT_EQ(b1->Dias, 2);
  // The open breakdown has no lines: no footer.
  EXPECT_EQ(PieAveriaEqui(*i, TNivelAveria::Averia, "02/06/2025"), nullptr);
  // The machine's days are 2 + 8 = 10: the open breakdown has no footer of its own, yet its days
  // still count here. Its amount adds nothing, so the machine and the report show the same 278.30
  // as the one breakdown with lines.
  const averias::TPieAverias* equipo = PieAveriaEqui(*i, TNivelAveria::Vehiculo, "E-0001");
  ASSERT_NE(equipo, nullptr);
  EXPECT_NEAR(equipo->Importe, 278.30, 1e-9);
  EXPECT_EQ(equipo->Dias, 10);
  const averias::TPieAverias* total = PieAveriaEqui(*i, TNivelAveria::Informe, "");
  ASSERT_NE(total, nullptr);
  EXPECT_NEAR(total->Importe, 278.30, 1e-9);

  const QString ruta = QString::fromStdString(carpeta_) + "/averias_equi.pdf";
  QString error;
  ASSERT_TRUE(i->Paginas.ExportPdf(ruta, &error)) << error.toStdString();
  // simplified() turns line breaks and runs of spaces into single spaces, so a label of several
  // words is found however the PDF text spaces it.
  const QString texto = report_test::PdfText(ruta).simplified();
  for (const char* t : {"Listado de Averías de Equipos", "Empresa: NORTE SL", "Total Avería:", "Total Equipo:",
                        "Importe Total:", "278,30", "GRUPOS DE AVERIA", "MOTOR", "FRENOS", "TALLER NORTE",
                        // Every amount of the four blocks, the company's own spellings too.
                        "Horas Taller Ext.", "Base Impon. M. Obra", "Base Impo. Materiales", "Base Impo. M. Obra",
                        "Base Impon. Materiales", "Importe M.O. Rep. Ext.", "Descuento M.O. Rep. Ext.",
                        "Base Impo. M.O. Rep. Ext.", "Impuestos M.O. Rep. Ext.", "Importe Mat. Rep. Ext.",
                        "Descuento Mat. Rep. Ext.", "Base Impo. Mat. Rep. Ext.", "Impuestos Mat. Rep. Ext.",
                        "Total Empresa:"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
}

// The groups are company, machine and entry date: two breakdowns of one
// machine entered the same day share one footer with both their days.
TEST_F(InformeAveriasEquiTest, DosAveriasDelMismoDiaCompartenPie) {
  // The second breakdown comes in and leaves on the same day, which counts as 1 day, so the shared
  // footer must show 2 + 1 = 3. It has no lines, so the hours and the amount stay those of the
  // first.
  AveriaEqui(e1_, QDate(2025, 3, 3), QDate(2025, 3, 3), taller_, "TALLER NORTE", 0);
  const std::optional<averias::TInformeAverias> i = ListadoAveriasEqui(ctx(), TCriteriosAveriasEqui{});
  ASSERT_TRUE(i.has_value());
  int pies = 0;
  // Counted by hand because PieAveriaEqui stops at the first match and would hide a second footer
  // for the same date.
  for (const averias::TPieAverias& p : i->Pies) pies += p.Nivel == TNivelAveria::Averia ? 1 : 0;
  EXPECT_EQ(pies, 1);
  const averias::TPieAverias* dia = PieAveriaEqui(*i, TNivelAveria::Averia, "03/03/2025");
  ASSERT_NE(dia, nullptr);
  EXPECT_EQ(dia->Dias, 3);
  EXPECT_NEAR(dia->Horas, 4.0, 1e-9);
  EXPECT_NEAR(dia->Importe, 278.30, 1e-9);
}

// A breakdown with labour only: its parts add nothing to the footer. A
// machine whose breakdowns have no amounts prints no machine footer.
TEST_F(InformeAveriasEquiTest, SinRepuestosSumaCeroYSinImportesNoHayPieDeEquipo) {
  const int e2 = Maquina("E-0002", "0", 10);
  Cambiar("Equipos1", e2, {{"EMPRESA", engine::TValue(empresa_)}, {"S_EMPRESA", engine::TValue(std::string("NORTE SL"))}});
  const int solo_mano = AveriaEqui(e2, QDate(2025, 4, 1), QDate(2025, 4, 2), taller_, "TALLER NORTE", 72.6);
  // 2 hours at 30.00 make the base of 60.00, and 12.60 of taxes bring it to 72.60, the same total
  // given to the breakdown above. No parts are entered, so the sum over its missing parts has to
  // come out as zero and leave the 72.60 intact.
  Insertar("HorRepAverEqui", {{"COD_AVERIA", engine::TValue(solo_mano)}, {"COD_EQUIPO", engine::TValue(e2)},
                              {"FECHA", Dia(2025, 4, 1)}, {"HORAS_TRABAJO", engine::TValue(2.0)},
                              {"PRECIO_HORA", engine::TValue(30.0)}, {"IMPORTE", engine::TValue(60.0)},
                              {"BASE_IMPONIBLE", engine::TValue(60.0)}, {"IMPUESTOS", engine::TValue(12.6)},
                              {"TOTAL", engine::TValue(72.6)}});
  const int e3 = Maquina("E-0003", "0", 10);
  Cambiar("Equipos1", e3, {{"EMPRESA", engine::TValue(empresa_)}, {"S_EMPRESA", engine::TValue(std::string("NORTE SL"))}});
  // This breakdown has days in the workshop but no lines and no amount, to show that days alone do
  // not produce a footer at either level.
  AveriaEqui(e3, QDate(2025, 5, 1), QDate(2025, 5, 3), taller_, "TALLER NORTE", 0);

  const std::optional<averias::TInformeAverias> i = ListadoAveriasEqui(ctx(), TCriteriosAveriasEqui{});
  ASSERT_TRUE(i.has_value());
  const averias::TPieAverias* mano = PieAveriaEqui(*i, TNivelAveria::Averia, "01/04/2025");
  ASSERT_NE(mano, nullptr);
  EXPECT_NEAR(mano->Horas, 2.0, 1e-9);
  EXPECT_NEAR(mano->Importe, 72.6, 1e-9);
  const averias::TPieAverias* e2_pie = PieAveriaEqui(*i, TNivelAveria::Vehiculo, "E-0002");
  ASSERT_NE(e2_pie, nullptr);
  EXPECT_NEAR(e2_pie->Importe, 72.6, 1e-9);
  EXPECT_EQ(PieAveriaEqui(*i, TNivelAveria::Averia, "01/05/2025"), nullptr);
  EXPECT_EQ(PieAveriaEqui(*i, TNivelAveria::Vehiculo, "E-0003"), nullptr);
  const averias::TPieAverias* total = PieAveriaEqui(*i, TNivelAveria::Informe, "");
  ASSERT_NE(total, nullptr);
  // The report's total is 350.90, the sum of the two machines with amounts; the third one adds
  // nothing.
  EXPECT_NEAR(total->Importe, 278.30 + 72.6, 1e-9);
}

TEST_F(InformeAveriasEquiTest, ElGrupoLimitaLosGruposImpresosYSinDatosNoImprime) {
  TCriteriosAveriasEqui c;
  c.Grupo = motor_;
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the report";
  const std::optional<averias::TInformeAverias> i = ListadoAveriasEqui(ctx(), c);
  ASSERT_TRUE(i.has_value());
  // The group does not reduce the staged breakdowns here: both rows stay, and what disappears is
  // the FRENOS group on the printed pages.
  EXPECT_EQ(Contar("ListaAveriasEqui", "", calc::TBase::Local), 2);
  const QString ruta = QString::fromStdString(carpeta_) + "/averias_grupo.pdf";
  ASSERT_TRUE(i->Paginas.ExportPdf(ruta, nullptr));
  const QString texto = report_test::PdfText(ruta);
  EXPECT_TRUE(texto.contains("MOTOR"));
  EXPECT_FALSE(texto.contains("FRENOS"));

  // "Avería Seleccionada" on the open breakdown with "Reparadas".
  common::TRespuestasSimuladas respuestas;
  // Starting again from empty criteria drops the group, so the empty result below can only come
  // from asking for a repaired breakdown while b2_ is still open.
  c = {};
  c.Alcance = TAlcanceAveriasEqui::Averia;
  c.Equipo = e1_;
  c.Averia = b2_;
  c.Estado = 1;
  EXPECT_FALSE(ListadoAveriasEqui(ctx(), c).has_value());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("No hay datos para imprimir"));
  // The two rows staged by the earlier listing must be gone: an empty selection still clears the
  // table, although it prints nothing.
  EXPECT_EQ(Contar("ListaAveriasEqui", "", calc::TBase::Local), 0);
}

// Each breakdown's labour and parts print by date and its external works by
// their date in, lines of one date in the order they were entered, in the
// list and in the archive's report: one breakdown gets a line dated
// 20/03/2025 entered first, then two of 10/03/2025 (the open B2 in the
// list, the archived B1 in the archive's report).
TEST_F(InformeAveriasEquiTest, LasLineasDeCadaAveriaSalenPorFechaYLasDeUnDiaComoSeAnotaron) {
  // Both reports have the same three sections with the same column names, so a case only has to
  // name the tables its lines are written to.
  struct TCaso {
    const char* nombre;
    bool historico;
    const char *manoObra, *materiales, *externos;
  };
  const TCaso casos[] = {{"list", false, "HorRepAverEqui", "RepuAveriasEqui", "RepExternaEqui"},
                         {"archive", true, "HistoHorAverEqui", "HistoRepuAverEqui", "HistoRepExtEqui"}};
  app::lists::TPageState estado_histo{"FormHistoAverEqui"};
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    const int averia = caso.historico ? b1_ : b2_;
    if (caso.historico) {
      // Only the closed breakdown b1_ is moved, hence 1. It keeps its code in the archive, so
      // lines entered afterwards with COD_AVERIA = b1_ belong to it. Archiving has to come before
      // those inserts, which go straight to the archive's tables.
      ASSERT_EQ(PasarAveriasEquiAHistorico(ctx(), {}), 1);
    }
    // The text column and the date column are parameters because they change with the section:
    // labour and parts are dated in FECHA, external works in FECHA_INI.
    const auto linea = [&](const char* tabla, const char* campo, const std::string& nombre, const char* fecha,
                           const QDate& dia) {
      Insertar(tabla, {{"COD_AVERIA", engine::TValue(averia)}, {"COD_EQUIPO", engine::TValue(e1_)},
                       {campo, engine::TValue(nombre)}, {fecha, calc::DiaMotor(dia)}});
    };
    // The latest date goes in first so that plain entry order would fail the check, and the two
    // equal dates show whether ties keep their entry order.
    for (const auto& [nombre, dia] : {std::pair{"TARDE", QDate(2025, 3, 20)}, std::pair{"ANTES 1", QDate(2025, 3, 10)},
                                      std::pair{"ANTES 2", QDate(2025, 3, 10)}}) {
      linea(caso.manoObra, "S_OPERARIO", std::string("OPERARIO ") + nombre, "FECHA", dia);
      linea(caso.materiales, "REPUESTOS", std::string("PIEZA ") + nombre, "FECHA", dia);
      linea(caso.externos, "S_TALLER", std::string("TALLER ") + nombre, "FECHA_INI", dia);
    }
    std::optional<averias::TInformeAverias> i;
    if (caso.historico) {
      TPaginaHistoAverEqui p(ctx(), estado_histo, ini_);
      p.Mostrar();
      i = p.Imprimir(TAlcanceAveriasEqui::Todos, {});
    } else {
      i = ListadoAveriasEqui(ctx(), TCriteriosAveriasEqui{});
    }
    ASSERT_TRUE(i.has_value());
    QStringList textos;
    // The texts are collected page by page in the order of the pages' items, so a position in this
    // list stands for the printing order.
    for (const auto& pagina : i->Paginas.pages)
      for (const auto& item : pagina.items) textos << i->Paginas.ItemText(item);
    for (const char* prefijo : {"OPERARIO ", "PIEZA ", "TALLER "}) {
      // Starting at -1 also catches a missing line: indexOf then returns -1, which is not greater
      // than -1. It compares whole texts, so "TALLER NORTE" cannot pass for one of the new lines.
      // Keeping the maximum means a missing line does not lower the bar for the next one.
      qsizetype antes = -1;
      for (const char* nombre : {"ANTES 1", "ANTES 2", "TARDE"}) {
        const QString t = QString::fromUtf8(prefijo) + QString::fromUtf8(nombre);
        const qsizetype en = textos.indexOf(t);
        EXPECT_GT(en, antes) << t.toStdString() << "\n" << textos.join('|').toStdString();
        antes = std::max(antes, en);
      }
    }
  }
}

// The current day is passed in, so the results do not depend on the clock. An open breakdown
// counts up to that day (2 to 10 June is 8), and a closed one counts the difference between its
// dates (3 to 5 March is 2), except that leaving on the day of entry counts as 1 and not 0.
TEST(DiasTallerListadoTest, AbiertaMismoDiaYSalidaAnterior) {
  const QDate hoy(2025, 6, 10);
  EXPECT_EQ(DiasTallerListado(QDate(2025, 6, 2), {}, hoy), 8);
  EXPECT_EQ(DiasTallerListado(QDate(2025, 3, 3), QDate(2025, 3, 3), hoy), 1);
  EXPECT_EQ(DiasTallerListado(QDate(2025, 3, 3), QDate(2025, 3, 5), hoy), 2);
  // A date out before the date in gives no value at all, rather than a negative number of days.
  EXPECT_EQ(DiasTallerListado(QDate(2025, 3, 5), QDate(2025, 3, 3), hoy), std::nullopt);
}

}  // namespace
}  // namespace equipos::testing

namespace equipos::testing {
namespace {

// The staging runs under the report's progress window, one step per
// machine; with nothing to print the window is closed before the message.
class TProgresoListaAverEqui final : public kit::IProgreso {
 public:
  // The list is held by reference because the message handler writes to the same one; that shared
  // list is what makes the order between window and message visible. It must outlive this object.
  explicit TProgresoListaAverEqui(std::vector<std::string>& s) : sucesos(s) {}
  void Abrir(kit::TTituloProgreso titulo) override {
    // A window opened under another title is recorded differently, so it fails the comparison of
    // events.
    sucesos.push_back(titulo == kit::TTituloProgreso::Informe ? "abrir Informe" : "abrir otro");
  }
  void Avanzar() override { sucesos.push_back("paso"); }
  void Cerrar() override { sucesos.push_back("cerrar"); }
  std::vector<std::string>& sucesos;
};

TEST_F(InformeAveriasEquiTest, ElListadoSePreparaBajoSuProgresoQueSeCierraAntesDelAviso) {
  using Sucesos = std::vector<std::string>;
  Sucesos sucesos;
  TProgresoListaAverEqui progreso(sucesos);
  // The handler adds the message to the same list as the progress steps and answers the dialog
  // with 0.
  common::TRespuestasSimuladas respuestas([&](const common::TDialogoMostrado& d) {
    sucesos.push_back("mensaje " + d.texto.toStdString());
    return 0;
  });
  Maquina("E-0002", "0", 0, 0, "", 0, "");  // a machine without breakdowns: one step too
  EXPECT_TRUE(ListadoAveriasEqui(ctx(), TCriteriosAveriasEqui{}, &progreso).has_value());
  // One step for each of the two machines, and no message because there is something to print.
  EXPECT_EQ(sucesos, (Sucesos{"abrir Informe", "paso", "paso", "cerrar"}));
  sucesos.clear();
  TCriteriosAveriasEqui c;
  c.Alcance = TAlcanceAveriasEqui::Averia;
  c.Equipo = e1_;
  c.Averia = b2_;
  c.Estado = 1;
  EXPECT_FALSE(ListadoAveriasEqui(ctx(), c, &progreso).has_value());
  // The selection names a single machine, so there is one step even though none of its breakdowns
  // qualifies. "cerrar" has to come before the message, or the notice would appear with the
  // progress window still open.
  EXPECT_EQ(sucesos, (Sucesos{"abrir Informe", "paso", "cerrar", "mensaje No hay datos para imprimir"}));
}

}  // namespace
}  // namespace equipos::testing
