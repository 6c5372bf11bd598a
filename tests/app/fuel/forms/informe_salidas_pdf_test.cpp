// The issue reports: the page's sort picks the layout, the rows are staged
// into the workstation's AuxSaleCombus (and emptied again), group and
// report sums printed to PDF; the history twins print straight from
// HistoSaleCombus.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "app/calc/calc_datos.h"
#include "app/fuel/forms/form_sale_combus.h"
#include "app/fuel/forms/informe_salidas_combus.h"
#include "common/mensajes.h"
#include "tests/app/fuel/combus_fixture.h"
#include "tests/app/fuel/forms/texto_pdf_combus.h"

namespace fuel::testing {
namespace {

// Fixture for the issue reports. SetUp creates two tanks, TresSalidas fills a table with three
// rows whose sums are easy to check by hand, and Imprimir runs the live report and returns the
// PDF's text. Imprimir also leaves in staged_ the number of AuxSaleCombus rows seen while the
// report was being shown, so a test can tell that moment from the state after the print.
class InformeSalidasCombusTest : public CombusTest {
 protected:
  void SetUp() override {
    CombusTest::SetUp();
    // The tank price 1,2 differs from the prices of the issues drawn from A. A total computed from
    // the tank would give 70 x 1,2 = 84 for A instead of the expected 89.
    depo_a_ = Deposito("A", 1000, 1.2);
    depo_b_ = Deposito("B", 500, 1.2);
  }
  // Inserts one issue row into the live or the history table and returns what Insertar gives. The
  // amount is derived here as quantity by price, so it cannot disagree with the two; the tank goes
  // in both as code and as name, and the unit code is the plate with "U-" in front.
  int SalidaInforme(const char* tabla, int depo, const char* s_depo, double cantidad, double precio,
                    const char* matricula, const char* tipo, int dia, calc::testing::TFila extra = {}) {
    calc::testing::TFila fila = {{"COD_DEPOSITO", depo},
                                 {"DEPOSITO", s_depo},
                                 {"CANTIDAD", cantidad},
                                 {"PRECIO", precio},
                                 {"IMPORTE", cantidad * precio},
                                 {"S_MATRICULA", matricula},
                                 {"COD_UNIDAD", std::string("U-") + matricula},
                                 {"S_TIPO_VEHI", tipo},
                                 {"S_MARCA", "VOLVO"},
                                 {"S_MODELO", "FH"},
                                 {"FECHA", Dia(2025, 3, dia)}};
    // Extra columns are appended, not merged: a column already in the list above would appear
    // twice in the row, so extra is meant for others, such as the counters.
    for (auto& campo : extra) fila.push_back(campo);
    return Insertar(tabla, fila);
  }
  // The three issues: 40 l x 1,25 and 30 l x 1,30 from A, 20 l x 1,20 from B.
  void TresSalidas(const char* tabla = "SaleCombus") {
    // The days run 5, 3, 4 in insertion order, so a date sort has to move rows. The amounts are
    // 50, 39 and 24, in all 113 for 90 l.
    SalidaInforme(tabla, depo_a_, "A", 40, 1.25, "1234-BCD", "CAMION", 5,
                  {{"KM_ANTERIOR", 10000}, {"KM_ACTUAL", 10400}});
    // This row has no counters at all, neither kilometres nor hours.
    SalidaInforme(tabla, depo_a_, "A", 30, 1.30, "2345-CDF", "FURGONETA", 3);
    SalidaInforme(tabla, depo_b_, "B", 20, 1.20, "1234-BCD", "CAMION", 4,
                  {{"HORAS_ANT", 100.0}, {"HORAS_ACT", 104.5}});
  }
  // The report's text through a PDF; also the staged rows while it shows.
  QString Texto(platform::report::Report& r) { return TextoPdfCombus(r, carpeta_.c_str()); }
  // Prints the live report with the given order and criteria. If nothing is listed the callback
  // does not run, the text comes back empty and staged_ keeps its earlier value.
  QString Imprimir(const QString& indice, const TCriteriosSalidaCombus& criterios = {}) {
    QString texto;
    ImprimirSalidasCombus(ctx(), criterios, indice, [&](platform::report::Report& r) {
      // Counted inside the callback, because the staging table is empty again once
      // ImprimirSalidasCombus has returned. It lives in the local database, hence TBase::Local.
      staged_ = Contar("AuxSaleCombus", {}, calc::TBase::Local);
      texto = Texto(r);
    });
    return texto;
  }
  static bool Tiene(const QString& texto, const QString& patron) { return TieneLineaCombus(texto, patron); }
  int depo_a_ = 0, depo_b_ = 0;
  // Starts at -1 so that a callback that did not run cannot be mistaken for one that found no
  // staged rows.
  int staged_ = -1;
};

TEST_F(InformeSalidasCombusTest, ElIndiceEligeElInforme) {
  // An empty index and an unknown one, here Orden_Otro, both fall back to the tank layout and
  // report Orden_Deposito as the order in use.
  struct {
    const char* indice;
    const char* formulario;
    const char* orden;
  } casos[] = {{"", "TFormListaSaleCombus", "Orden_Deposito"},
               {"Orden_Deposito", "TFormListaSaleCombus", "Orden_Deposito"},
               {"Orden_TipoVehi", "TFormListaSaleCombusT", "Orden_TipoVehi"},
               {"Orden_CodVehi", "TFormListaSaleCombusC", "Orden_CodVehi"},
               {"Orden_Fecha", "TFormListaSaleCombusF", "Orden_Fecha"},
               {"Orden_Matri", "TFormListaSaleCombusM", "Orden_Matri"},
               {"Orden_Otro", "TFormListaSaleCombus", "Orden_Deposito"}};
  for (const auto& c : casos) {
    const TDisposicionSalidas d = DisposicionSalidas(c.indice);
    EXPECT_EQ(d.formulario, c.formulario) << c.indice;
    EXPECT_EQ(d.indice, c.orden) << c.indice;
    // The history layout has the same name with "Histo" inserted after the prefix:
    // TFormListaSaleCombusT becomes TFormListaHistoSaleCombusT.
    EXPECT_EQ(DisposicionHistoSalidas(c.indice).formulario,
              QString(c.formulario).replace("TFormLista", "TFormListaHisto"))
        << c.indice;
  }
  // The groups each order keeps together, outermost first.
  EXPECT_EQ(OrdenSalidas("Orden_Matri"), "Order By S_Matricula, Deposito, Fecha, Codigo");
  // The index of the group that carries the footer, counted from the outermost. By plate it is the
  // vehicle group itself, 0; by vehicle type it is the tank group nested inside the type, 1.
  EXPECT_EQ(DisposicionSalidas("Orden_Matri").grupo_pie, 0u);
  EXPECT_EQ(DisposicionSalidas("Orden_TipoVehi").grupo_pie, 1u);
}

TEST_F(InformeSalidasCombusTest, SinOrdenTotalesPorDepositoYDelInforme) {
  TresSalidas();
  const QString texto = Imprimir("");
  // All three issues were staged while the report was on show; the next check looks at the same
  // table after the call.
  EXPECT_EQ(staged_, 3);
  EXPECT_EQ(Contar("AuxSaleCombus", {}, calc::TBase::Local), 0) << "emptied after the print";
  EXPECT_TRUE(texto.contains("Salidas de Combustible")) << texto.toStdString();
  for (const char* titulo : {"FECHA", "KILOMETROS", "HORAS", "CANTIDAD", "PRECIO", "IMPORTE", "Matrícula:",
                             "Código:", "Marca:", "Modelo:", "Tipo:", "U-2345-CDF"}) {
    EXPECT_TRUE(texto.contains(QString::fromUtf8(titulo))) << titulo;
  }
  // Tank A: 40 + 30 = 70 l and 50 + 39 = 89. The vehicles differ, but this layout groups by tank.
  EXPECT_TRUE(Tiene(texto, "Totales Depósito:\\s+70,00\\s+89,000")) << texto.toStdString();
  // Tank B has the single issue, 20 x 1,20 = 24. Had the group sums not restarted after A, this
  // would read 90 and 113.
  EXPECT_TRUE(Tiene(texto, "Totales Depósito:\\s+20,00\\s+24,000")) << texto.toStdString();
  // The report total adds both tanks: 70 + 20 = 90 l and 89 + 24 = 113.
  EXPECT_TRUE(Tiene(texto, "Totales:\\s+90,00\\s+113,000")) << texto.toStdString();
  // Kilometres of the line with a counter, hours of the other; none else.
  EXPECT_TRUE(texto.contains("400,00"));
  // Both figures are differences of counters: 10400 - 10000 = 400 km on the first issue and 104,5
  // - 100 = 4,5 hours on the third.
  EXPECT_TRUE(texto.contains("4,50"));
  EXPECT_TRUE(texto.contains("1,250000"));
  // Printed again: the same rows, the sums from zero.
  const QString otra = Imprimir("");
  // Rows left over from the first print would make this 6.
  EXPECT_EQ(staged_, 3);
  // Sums carried over from the first print would show 180 and 226 here.
  EXPECT_TRUE(Tiene(otra, "Totales:\\s+90,00\\s+113,000")) << otra.toStdString();
}

TEST_F(InformeSalidasCombusTest, OtrosOrdenesCierranSusGrupos) {
  TresSalidas();
  // The labels vary with the layout: the date report prints "Totales" without a colon, while the
  // tank, plate and type reports print it with one. The patterns below depend on that.
  const QString fecha = Imprimir("Orden_Fecha");
  // Date order: A (03), B (04), A (05): three tank groups.
  EXPECT_TRUE(Tiene(fecha, "Totales\\s+90,00\\s+113,00")) << fecha.toStdString();
  // B's issue on day 4 falls between A's on days 3 and 5, so A is split into two groups of 30 l
  // and 40 l. Counting exactly one match of each footer shows that A was not gathered into one
  // group of 70 l.
  EXPECT_EQ(fecha.count(QRegularExpression("Totales Depósito\\s+30,00\\s+39,00")), 1) << fecha.toStdString();
  EXPECT_EQ(fecha.count(QRegularExpression("Totales Depósito\\s+20,00\\s+24,00")), 1);
  EXPECT_EQ(fecha.count(QRegularExpression("Totales Depósito\\s+40,00\\s+50,00")), 1);
  // By vehicle: each vehicle's footer sums its own lines over both tanks.
  const QString matri = Imprimir("Orden_Matri");
  // Plate 1234-BCD drew 40 l from A and 20 l from B: 60 l and 50 + 24 = 74. The footer keeps the
  // "Totales Depósito:" label although it closes a vehicle here.
  EXPECT_TRUE(Tiene(matri, "Totales Depósito:\\s+60,00\\s+74,00")) << matri.toStdString();
  EXPECT_TRUE(Tiene(matri, "Totales Depósito:\\s+30,00\\s+39,00")) << matri.toStdString();
  EXPECT_TRUE(Tiene(matri, "Totales:\\s+90,00\\s+113,00"));
  // By type: the tank footers inside each type.
  const QString tipo = Imprimir("Orden_TipoVehi");
  EXPECT_TRUE(tipo.contains("Tipo de Vehículo:")) << tipo.toStdString();
  // CAMION has A with 40 l and B with 20 l, FURGONETA has A with 30 l. Tank A therefore closes
  // twice, once in each type, and 70 l is never a group of its own.
  EXPECT_TRUE(Tiene(tipo, "Totales Depósito:\\s+40,00\\s+50,00")) << tipo.toStdString();
  EXPECT_TRUE(Tiene(tipo, "Totales Depósito:\\s+20,00\\s+24,00"));
  EXPECT_TRUE(Tiene(tipo, "Totales Depósito:\\s+30,00\\s+39,00"));
}

TEST_F(InformeSalidasCombusTest, NadaQueListarNoMuestraInforme) {
  TresSalidas();
  // Captures the messages instead of showing them; it has to exist before the call that raises
  // one.
  common::TRespuestasSimuladas respuestas;
  TCriteriosSalidaCombus criterios;
  // The issues are from March 2025, so this start date excludes all three.
  criterios.desde = QDate(2026, 1, 1);
  int mostrados = 0;
  // With nothing to list the function returns false and does not call the callback, which the
  // counter confirms.
  EXPECT_FALSE(ImprimirSalidasCombus(ctx(), criterios, "", [&](platform::report::Report&) { ++mostrados; }));
  EXPECT_EQ(mostrados, 0);
  // Fatal on purpose: the next two lines index the first message.
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para listar");
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Atencción");
  // The tank criterion narrows the staged rows.
  criterios = {};
  // The criteria were reset just before, otherwise the date would still exclude everything. Of the
  // three issues, B has the one of 20 l.
  criterios.deposito = depo_b_;
  const QString texto = Imprimir("", criterios);
  EXPECT_EQ(staged_, 1);
  EXPECT_TRUE(Tiene(texto, "Totales:\\s+20,00\\s+24,000")) << texto.toStdString();
}

TEST_F(InformeSalidasCombusTest, LaPaginaOrdenaGuardaElIndiceEImprime) {
  TresSalidas();
  TFormSaleCombus w(ctx());
  w.show();
  QString texto;
  // Takes the place of showing the report, so the page's own Imprimir ends in a PDF that the test
  // can read.
  w.MostrarInforme = [&](platform::report::Report& r) { texto = Texto(r); };
  w.OrdenarPorColumna(0);  // "Fecha"
  EXPECT_EQ(w.Indice(), "Orden_Fecha");
  // A column without an order of its own leaves the current index alone instead of clearing it.
  w.OrdenarPorColumna(2);  // "Cantidad" keeps the order
  EXPECT_EQ(w.Indice(), "Orden_Fecha");
  w.Imprimir();
  // The colonless "Totales" belongs to the date layout, so this also shows that the page passed
  // its current index on to the report.
  EXPECT_TRUE(Tiene(texto, "Totales\\s+90,00\\s+113,00")) << texto.toStdString();
  w.OrdenarPorColumna(8);  // "Matrícula"
  // The first page is still open at this point, so the index must have been written at the click
  // and not on closing.
  TFormSaleCombus otra(ctx());
  otra.show();
  EXPECT_EQ(otra.Indice(), "Orden_Matri") << "kept in Config.ini";
}

TEST_F(InformeSalidasCombusTest, HistoricoImprimeDeSuTabla) {
  // The live table stays empty in this test, so any sum printed below can come from the history
  // table alone.
  TresSalidas("HistoSaleCombus");
  QString texto;
  ImprimirHistoSalidasCombus(ctx(), {}, "Orden_Fecha",
                             [&](platform::report::Report& r) { texto = Texto(r); });
  // One group a day, its sums restarting at each.
  EXPECT_TRUE(texto.contains("Fecha:")) << texto.toStdString();
  // The final whitespace in the pattern rules out a third decimal: "39,000" would not match. The
  // groups here are days, and day 3 holds the single issue of 30 l.
  EXPECT_TRUE(Tiene(texto, "Totales\\s+30,00\\s+39,00\\s")) << texto.toStdString();
  EXPECT_TRUE(Tiene(texto, "Totales\\s+20,00\\s+24,00\\s"));
  EXPECT_TRUE(Tiene(texto, "Totales\\s+90,00\\s+113,00\\s"));
  // The date layout prints amounts with two decimals, while the tank layout printed next uses
  // three.
  EXPECT_FALSE(texto.contains("113,000"));
  ImprimirHistoSalidasCombus(ctx(), {}, "", [&](platform::report::Report& r) { texto = Texto(r); });
  // Back to grouping by tank: A gives 70 l and 89, now with three decimals.
  EXPECT_TRUE(Tiene(texto, "Totales\\s+70,00\\s+89,000")) << texto.toStdString();
  // An empty history still prints.
  ImprimirHistoSalidasCombus(ctx(), "Cod_Deposito = 999", "", [&](platform::report::Report& r) { texto = Texto(r); });
  // No tank has code 999. Unlike the live report, which shows a message and stops, the history one
  // reaches the callback and prints zero totals.
  EXPECT_TRUE(Tiene(texto, "Totales\\s+0,00\\s+0,000")) << texto.toStdString();
}

}  // namespace
}  // namespace fuel::testing
