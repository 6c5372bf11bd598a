// The delivery reports by tank and by supplier in both stock modes, and
// their history twins, printed to PDF; the delivery page's filter dialog
// and print actions.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "app/fuel/forms/form_entra_combus.h"
#include "app/fuel/forms/form_histo_tanques.h"
#include "app/fuel/forms/form_sale_combus.h"
#include "app/fuel/forms/informe_entradas_combus.h"
#include "common/mensajes.h"
#include "tests/app/fuel/combus_fixture.h"
#include "tests/app/fuel/forms/texto_pdf_combus.h"

namespace fuel::testing {
namespace {

// Inserts deliveries and issues straight into the tables, prints them through the report functions
// or the windows, and looks for the expected sums in the text of the PDF. SetUp creates two tanks,
// a tax and two suppliers, whose codes the row helpers store. Proveedores gives several tests the
// same three deliveries, so changing it moves the figures they expect. A report reaches the test
// through a callback that turns it into text. The window tests also read the saved criteria back,
// to tell the history's section from the delivery page's own.
class InformeEntradasCombusTest : public CombusTest {
 protected:
  void SetUp() override {
    CombusTest::SetUp();
    a_ = Deposito("A", 0, 0);
    b_ = Deposito("B", 0, 0);
    // Entrega stores this row's code as TIPO_IMPUESTO but works out the tax itself with 0.2, so
    // the rate here and that factor must change together.
    iva_ = Insertar("Impuestos", {{"IMPUESTOS", 20.0}});
    s1_ = Insertar("Proveedores", {{"PROVEEDOR", "S1"}});
    s2_ = Insertar("Proveedores", {{"PROVEEDOR", "S2"}});
  }
  // A delivery in quantity mode: litres x price, 20 % tax, unloading.
  int Entrega(const char* tabla, int depo, int proveedor, double litros, double precio, double descarga,
              int dia = 1) {
    // The declarators are evaluated from left to right, so each amount can use the ones before it.
    // 500 l at 1.0 with 50 for unloading give 500 net, 100 of tax and a total of 650.
    const double importe = litros * precio, impuestos = importe * 0.2, total = importe + impuestos + descarga;
    // F_CANTIDAD and F_MONEDA mark the row as a quantity-mode delivery whatever the configuration
    // says, so a money-mode report leaves it out. A supplier code of 0 gets an empty name, and a
    // tank other than a_ is named "B".
    calc::testing::TFila fila = {{"COD_DEPOSITO", depo},
                                 {"DEPOSITO", depo == a_ ? "A" : "B"},
                                 {"PROVEEDOR", proveedor},
                                 {"S_PROVEEDOR", proveedor == s1_ ? "S1" : proveedor == s2_ ? "S2" : ""},
                                 {"COMBUSTIBLE", gasoleo_},
                                 {"S_COMBUSTIBLE", "GASOLEO"},
                                 {"CANTIDAD", litros},
                                 {"TIPO_IMPUESTO", iva_},
                                 {"IMPORTE", importe},
                                 {"IMPUESTOS", impuestos},
                                 {"IMP_DESCARGA", descarga},
                                 {"TOTAL", total},
                                 {"F_CANTIDAD", true},
                                 {"F_MONEDA", false},
                                 {"FECHA", Dia(2025, 3, dia)}};
    // The live table keeps the initial and the final price apart. The final price spreads tax and
    // unloading over the litres, 650 / 500 = 1.30, so litros must not be 0. The name is wrapped in
    // std::string because == on two char pointers would compare addresses.
    if (std::string(tabla) == "EntraCombus") {
      fila.push_back({"PRECIO_INICIAL", precio});
      fila.push_back({"PRECIO_FINAL", total / litros});
    } else {
      // The history row gets a single price, the one that already includes tax and unloading.
      fila.push_back({"PRECIO", total / litros});
    }
    return Insertar(tabla, fila);
  }
  // A money-mode delivery into a tank of that fuel.
  int EntregaMoneda(const char* tabla, const char* deposito, const char* combustible, int proveedor, double importe) {
    // The row carries names without tank or fuel codes, and neither litres nor tax: the money-mode
    // reports are checked on IMPORTE_MONEDA alone. A supplier other than s1_ is named "S2".
    return Insertar(tabla, {{"DEPOSITO", deposito},
                            {"S_COMBUSTIBLE", combustible},
                            {"PROVEEDOR", proveedor},
                            {"S_PROVEEDOR", proveedor == s1_ ? "S1" : "S2"},
                            {"IMPORTE_MONEDA", importe},
                            {"F_CANTIDAD", false},
                            {"F_MONEDA", true},
                            {"FECHA", Dia(2025, 3, 2)}});
  }
  // The supplier example: S1 1.000 l into A and 500 l into B, S2 200 l into A.
  void Proveedores(const char* tabla = "EntraCombus") {
    // Totals to expect: S1 has 1.200 in tank A and 650 in tank B, together 1.850; S2 has 240; the
    // whole report 2.090. By tank, A has 1.200 l and 1.440, B 500 l and 650.
    Entrega(tabla, a_, s1_, 1000, 1.0, 0);
    Entrega(tabla, b_, s1_, 500, 1.0, 50);
    Entrega(tabla, a_, s2_, 200, 1.0, 0, 2);
  }
  QString Imprimir(TAgrupaEntradas agrupa, const TCriteriosEntradaCombus& criterios = {}) {
    QString texto;
    // The callback runs during this call and fills texto through the reference. When no row
    // matches it is not called and the returned text stays empty.
    ImprimirEntradasCombus(ctx(), criterios, agrupa,
                           [&](platform::report::Report& r) { texto = TextoPdfCombus(r, carpeta_.c_str()); });
    return texto;
  }
  // The codes are known only after the inserts in SetUp. Expectations compare against these
  // members and not against literal numbers.
  int a_ = 0, b_ = 0, iva_ = 0, s1_ = 0, s2_ = 0;
};

// The table holds all eight combinations of grouping, stock mode and history. Each has its own
// form name, while titles repeat, so the form name is what tells two layouts apart.
TEST_F(InformeEntradasCombusTest, LaAccionYElModoEligenElInforme) {
  struct {
    TAgrupaEntradas agrupa;
    bool cantidad, historico;
    const char* formulario;
    const char* titulo;
  } casos[] = {
      {TAgrupaEntradas::Deposito, true, false, "TFormListaEntraCombus", "Entradas de Combustible"},
      {TAgrupaEntradas::Deposito, false, false, "TFormListaEntraCombus1", "Entradas de Combustible"},
      {TAgrupaEntradas::Proveedor, true, false, "TFormListaProveedorCombus", "Proveedores de Combustible"},
      {TAgrupaEntradas::Proveedor, false, false, "TFormListaProveedoresCombus1",
       "Entradas de Combustible por proveedores"},
      {TAgrupaEntradas::Deposito, true, true, "TFormListaHistoEntraCombus", "Histórico de Entradas de Combustible"},
      {TAgrupaEntradas::Deposito, false, true, "TFormListaHistoEntraCombus1", "Entradas de Combustible"},
      {TAgrupaEntradas::Proveedor, true, true, "TFormListaHistoProveedorCombus", "Proveedores de Combustible"},
      {TAgrupaEntradas::Proveedor, false, true, "TFormListaHistoProveedorCombus1",
       "Entradas de Combustible por proveedores"},
  };
  for (const auto& c : casos) {
    const TDisposicionEntradas d = DisposicionEntradas(c.agrupa, c.cantidad, c.historico);
    EXPECT_EQ(d.formulario, c.formulario);
    EXPECT_EQ(d.titulo, QString::fromUtf8(c.titulo)) << c.formulario;
    // The sort index depends on the grouping alone; stock mode and history do not change it.
    EXPECT_EQ(d.indice, c.agrupa == TAgrupaEntradas::Deposito ? "Orden_Depo" : "Orden_Proveedor");
  }
  // The history price is the amount divided by the quantity with three decimals: 1200 / 1000 gives
  // "1,200". A quantity of 0 gives an empty text, not a division by zero.
  EXPECT_EQ(PrecioHistoEntrada(1200, 1000), "1,200");
  EXPECT_EQ(PrecioHistoEntrada(50, 0), "");
}

TEST_F(InformeEntradasCombusTest, PorProveedorSumasDeDepositoProveedorEInforme) {
  Proveedores();
  const QString texto = Imprimir(TAgrupaEntradas::Proveedor);
  EXPECT_TRUE(texto.contains("Proveedores de Combustible")) << texto.toStdString();
  for (const char* t : {"FECHA", "CANTIDAD", "PRECIO", "IMPORTE", "% APLICADO", "IMPUESTOS", "IMP. DESCARGA", "TOTAL",
                        "Proveedor:", "Depósito:"}) {
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
  }
  // Each tank group prints its litres and then its total with tax and unloading. S1 has two
  // groups, 1.200,00 and 650,00, and its supplier total of 1.850,00 adds them before S2 begins.
  EXPECT_TRUE(TieneLineaCombus(texto, "Sumas\\s+1\\.000,00\\s+1\\.200,00")) << texto.toStdString();
  EXPECT_TRUE(TieneLineaCombus(texto, "Sumas\\s+500,00\\s+650,00")) << texto.toStdString();
  EXPECT_TRUE(TieneLineaCombus(texto, "Total Proveedor\\s+1\\.850,00")) << texto.toStdString();
  EXPECT_TRUE(TieneLineaCombus(texto, "Sumas\\s+200,00\\s+240,00")) << texto.toStdString();
  EXPECT_TRUE(TieneLineaCombus(texto, "Total Proveedor\\s+240,00")) << texto.toStdString();
  // The report total adds both suppliers: 1.850 + 240 = 2.090.
  EXPECT_TRUE(TieneLineaCombus(texto, "Importe Total\\s+2\\.090,00")) << texto.toStdString();
  // The initial price and the rate of each line.
  EXPECT_TRUE(texto.contains("1,000000"));
  EXPECT_TRUE(texto.contains("20,00"));
  // S1's groups come before S2's, each supplier on its own page; the
  // report's total after the last.
  EXPECT_LT(texto.indexOf("1.850,00"), texto.indexOf("S2"));
  // A form feed separates the pages in the extracted text. Empty parts are skipped so that a form
  // feed at the end does not count as a further page.
  const QStringList paginas = texto.split('\f', Qt::SkipEmptyParts);
  // The check must stop the test on failure, because the lines below index both pages.
  ASSERT_EQ(paginas.size(), 2) << texto.toStdString();
  EXPECT_TRUE(paginas[0].contains("S1"));
  EXPECT_FALSE(paginas[0].contains("S2"));
  // The report total must wait for the last supplier, so the first page ends without it.
  EXPECT_FALSE(paginas[0].contains("Importe Total"));
  EXPECT_TRUE(TieneLineaCombus(paginas[1], "Total Proveedor\\s+240,00")) << paginas[1].toStdString();
  EXPECT_TRUE(TieneLineaCombus(paginas[1], "Importe Total\\s+2\\.090,00"));
}

TEST_F(InformeEntradasCombusTest, PorDepositoSumasDeCadaDepositoYCriterios) {
  Proveedores();
  // This delivery has no supplier name to join on, yet it still belongs in the tank report: it
  // adds 100 l and 120,00 to tank A.
  Entrega("EntraCombus", a_, 0, 100, 1.0, 0, 3);  // without supplier
  const QString texto = Imprimir(TAgrupaEntradas::Deposito);
  EXPECT_TRUE(texto.contains("Entradas de Combustible")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("% IMPUESTOS"));
  // Tank A adds 1.000, 200 and 100 l to 1.300 l, and 1.200, 240 and 120 to 1.560,00. Suppliers do
  // not split the sum in this grouping.
  EXPECT_TRUE(TieneLineaCombus(texto, "Sumas\\s+1\\.300,00\\s+1\\.560,00")) << texto.toStdString();
  EXPECT_TRUE(TieneLineaCombus(texto, "Sumas\\s+500,00\\s+650,00")) << texto.toStdString();
  // The final price is 650 / 500, printed here with six decimals.
  EXPECT_TRUE(texto.contains("1,300000")) << "the final price of B's delivery";
  // The supplier criterion.
  TCriteriosEntradaCombus c;
  // With S2 alone one delivery into tank A remains. Tank B drops out entirely, which is why its
  // 650,00 must be missing.
  c.proveedor = s2_;
  const QString s2 = Imprimir(TAgrupaEntradas::Deposito, c);
  EXPECT_TRUE(TieneLineaCombus(s2, "Sumas\\s+200,00\\s+240,00")) << s2.toStdString();
  EXPECT_FALSE(s2.contains("650,00"));
  // Nothing matching: the message, no report.
  common::TRespuestasSimuladas respuestas;
  // Every delivery is from March 2025, so this start date excludes them all. The supplier
  // criterion set above is still in force.
  c.desde = QDate(2026, 1, 1);
  int mostrados = 0;
  // The call reports the empty result in three ways: it returns false, does not run the callback
  // and shows one message, which the simulated answers record.
  EXPECT_FALSE(ImprimirEntradasCombus(ctx(), c, TAgrupaEntradas::Proveedor,
                                      [&](platform::report::Report&) { ++mostrados; }));
  EXPECT_EQ(mostrados, 0);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para listar");
}

TEST_F(InformeEntradasCombusTest, ModoMonedaAgrupaPorCombustibleYProveedor) {
  // The stock mode is read from the configuration when printing, so it has to be switched before
  // Imprimir. The rows carry their own mode flags and must agree with it to be listed.
  estado().Config.F_Cantidad = false;
  // Tank order A, B, C: two GASOLEO tanks with a GASOLINA tank between.
  EntregaMoneda("EntraCombus", "A", "GASOLEO", s1_, 100);
  // This tank separates the two GASOLEO tanks in the print order. It shows that a group ends when
  // the fuel changes from one tank to the next and that equal fuels further down are not merged.
  EntregaMoneda("EntraCombus", "B", "GASOLINA", s2_, 40);
  EntregaMoneda("EntraCombus", "C", "GASOLEO", s1_, 60);
  Entrega("EntraCombus", a_, s1_, 1000, 1.0, 0);  // quantity mode: not listed
  const QString tanques = Imprimir(TAgrupaEntradas::Deposito);
  // Three separate sums are expected, 100, 40 and 60. Had the two GASOLEO tanks been merged, there
  // would be one sum of 160.
  EXPECT_TRUE(TieneLineaCombus(tanques, "Sumas\\s+100,00")) << tanques.toStdString();
  EXPECT_TRUE(TieneLineaCombus(tanques, "Sumas\\s+40,00"));
  EXPECT_TRUE(TieneLineaCombus(tanques, "Sumas\\s+60,00"));
  // The fuel name is printed once for each of its two groups.
  EXPECT_EQ(tanques.count("GASOLEO"), 2);
  const QString proveedores = Imprimir(TAgrupaEntradas::Proveedor);
  EXPECT_TRUE(proveedores.contains("Entradas de Combustible por proveedores")) << proveedores.toStdString();
  // By supplier the deliveries of S1 do come together, 100 + 60 = 160, although they went into
  // different tanks.
  EXPECT_TRUE(TieneLineaCombus(proveedores, "Sumas\\s+160,00")) << proveedores.toStdString();
  EXPECT_TRUE(TieneLineaCombus(proveedores, "Sumas\\s+40,00"));
  // The report sum, 160 + 40, stands alone on its line, so the pattern requires line breaks on
  // both sides. Without them the figure could match inside another row.
  EXPECT_TRUE(TieneLineaCombus(proveedores, "\\n\\s+200,00\\s*\\n")) << "the report's sum, no caption";
}

TEST_F(InformeEntradasCombusTest, HistoricoImprimeSuPrecio) {
  Proveedores("HistoEntraCombus");
  QString texto;
  // Both reports below share this callback. Each print replaces texto, so the expectations after a
  // call see that report alone.
  const auto leer = [&](platform::report::Report& r) { texto = TextoPdfCombus(r, carpeta_.c_str()); };
  ASSERT_TRUE(ImprimirHistoEntradasCombus(ctx(), TAgrupaEntradas::Deposito, leer));
  EXPECT_TRUE(texto.contains("Histórico de Entradas de Combustible")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("% APLICADO"));
  EXPECT_TRUE(texto.contains("1,300")) << "PRECIO of B's delivery";
  // Tank A again adds the deliveries of both suppliers: 1.000 + 200 l and 1.200 + 240.
  EXPECT_TRUE(TieneLineaCombus(texto, "Sumas\\s+1\\.200,00\\s+1\\.440,00")) << texto.toStdString();
  ASSERT_TRUE(ImprimirHistoEntradasCombus(ctx(), TAgrupaEntradas::Proveedor, leer));
  EXPECT_TRUE(TieneLineaCombus(texto, "Importe Total\\s+2\\.090,00")) << texto.toStdString();
  // The supplier layout works out its price from the net amount, 1000 / 1000, whereas the tank
  // layout above prints the stored PRECIO with tax and unloading in it.
  EXPECT_TRUE(texto.contains("1,000")) << "IMPORTE / CANTIDAD";
}

TEST_F(InformeEntradasCombusTest, FiltroEditaUnaCopiaYLaPaginaImprime) {
  Proveedores();
  TCriteriosEntradaCombus guardados;
  guardados.deposito = a_;
  // The criteria must be in the file before the window is built, since it starts from them. The
  // enabled "Eliminar Filtro" button is the first sign that they were read.
  GuardarCriteriosEntrada(estado().RutaConfigIni(), guardados);
  TFormEntraCombus w(ctx());
  w.show();
  EXPECT_TRUE(w.BtnEliminarFiltro()->isEnabled());
  {
    // Opened with the saved tank; another supplier picked, then cancelled.
    common::TModalesSimulados modales([&](common::tFormBase& f) {
      auto& d = dynamic_cast<TFormFiltraEntraCombus&>(f);
      // Each clear button follows its own criterion: button 0 belongs to the tank, already set
      // from the file, and button 1 to the supplier, which stays disabled until one is picked.
      EXPECT_EQ(d.CbDeposito()->currentData().toInt(), a_);
      EXPECT_TRUE(d.BtnLimpiar(0)->isEnabled());
      EXPECT_FALSE(d.BtnLimpiar(1)->isEnabled());
      d.CbProveedor()->setCurrentIndex(d.CbProveedor()->findData(s2_));
      EXPECT_TRUE(d.BtnLimpiar(1)->isEnabled());
      return static_cast<int>(QDialog::Rejected);
    });
    // Filtrar hands the dialog to the simulated modal, whose return value serves as the dialog's
    // result. The simulation lives in this block so that the next one can install another handler.
    w.Filtrar();
  }
  // The supplier picked in the dialog went into its copy, so the window still holds the saved tank
  // and nothing else.
  EXPECT_EQ(w.Criterios(), guardados);
  {
    // The tank cleared, supplier S1 accepted.
    common::TModalesSimulados modales([&](common::tFormBase& f) {
      auto& d = dynamic_cast<TFormFiltraEntraCombus&>(f);
      d.BtnLimpiar(0)->click();
      EXPECT_FALSE(d.BtnLimpiar(0)->isEnabled());
      d.CbProveedor()->setCurrentIndex(d.CbProveedor()->findData(s1_));
      d.MeDel()->setText("01/0");  // incomplete: no date
      // The criteria are handed over here, after the tank was cleared and S1 picked. The code
      // returned next only tells the window how the dialog ended.
      d.Aceptar();
      return static_cast<int>(QDialog::Accepted);
    });
    w.Filtrar();
  }
  EXPECT_EQ(w.Criterios().deposito, 0);
  EXPECT_EQ(w.Criterios().proveedor, s1_);
  EXPECT_FALSE(w.Criterios().desde.isValid());
  // The accepted criteria are written to the file as well as kept in the window, and the two must
  // be equal.
  EXPECT_EQ(LeerCriteriosEntrada(estado().RutaConfigIni()), w.Criterios());
  QString texto;
  w.MostrarInforme = [&](platform::report::Report& r) { texto = TextoPdfCombus(r, carpeta_.c_str()); };
  w.Imprimir(TAgrupaEntradas::Proveedor);
  // S1 alone gives 1.200 + 650; the 240 of S2 are filtered out.
  EXPECT_TRUE(TieneLineaCombus(texto, "Importe Total\\s+1\\.850,00")) << texto.toStdString();
  w.EliminarFiltro();
  EXPECT_FALSE(w.BtnEliminarFiltro()->isEnabled());
  EXPECT_EQ(LeerCriteriosEntrada(estado().RutaConfigIni()), TCriteriosEntradaCombus{});
  w.Imprimir(TAgrupaEntradas::Proveedor);
  // With the filter gone the total returns to 2.090, so printing uses the window's current
  // criteria each time.
  EXPECT_TRUE(TieneLineaCombus(texto, "Importe Total\\s+2\\.090,00")) << texto.toStdString();
}

TEST_F(InformeEntradasCombusTest, VentanasHistoricoOrdenanEImprimen) {
  Proveedores("HistoEntraCombus");
  TFormHistoTanque entradas(ctx(), TTablaTanque::Entradas);
  entradas.show();
  entradas.OrdenarPorColumna(6);  // "Proveedor"
  EXPECT_EQ(entradas.Indice(), "Orden_Proveedor");
  QString texto;
  entradas.MostrarInforme = [&](platform::report::Report& r) { texto = TextoPdfCombus(r, carpeta_.c_str()); };
  // The argument true asks for the supplier report.
  entradas.Imprimir(true);
  EXPECT_TRUE(TieneLineaCombus(texto, "Total Proveedor\\s+1\\.850,00")) << texto.toStdString();
  // The size is changed before closing because done is what saves it. The second window is built
  // afterwards and must come up with both the size and the sort order of the first.
  entradas.resize(1010, 640);
  entradas.done(QDialog::Rejected);
  TFormHistoTanque otra(ctx(), TTablaTanque::Entradas);
  otra.show();
  EXPECT_EQ(otra.Indice(), "Orden_Proveedor") << "kept in Config.ini";
  EXPECT_EQ(otra.size(), QSize(1010, 640)) << "the size kept at closing";
  // The issues' history: sorted by date, its date report.
  Insertar("HistoSaleCombus", {{"DEPOSITO", "A"}, {"S_MATRICULA", "1234-BCD"}, {"CANTIDAD", 40.0},
                               {"PRECIO", 1.25}, {"IMPORTE", 50.0}, {"FECHA", Dia(2025, 3, 5)}});
  TFormHistoTanque salidas(ctx(), TTablaTanque::Salidas);
  salidas.show();
  salidas.OrdenarPorColumna(0);
  EXPECT_EQ(salidas.Indice(), "Orden_Fecha");
  // The copied callback still refers to the same texto, so this window's report replaces the text
  // of the previous one.
  salidas.MostrarInforme = entradas.MostrarInforme;
  // Called without an argument on the issues' window, this prints the report by date, whose totals
  // are the single row's 40 l and 50,00.
  salidas.Imprimir();
  EXPECT_TRUE(texto.contains("Fecha:")) << texto.toStdString();
  EXPECT_TRUE(TieneLineaCombus(texto, "Totales\\s+40,00\\s+50,00")) << texto.toStdString();
}

// The histories' own filter: the dialog edits a copy (Cancel changes
// nothing), the accepted criteria select the rows, totals and reports and
// are kept in the history's section only; "Eliminar Filtro" clears them.
TEST_F(InformeEntradasCombusTest, HistoricosFiltranConSusPropiosCriterios) {
  Proveedores("HistoEntraCombus");
  TCriteriosEntradaCombus vivos;
  vivos.proveedor = s2_;
  // These criteria go to the delivery page's section. If the history read them, S2 alone would
  // leave one row in its grid instead of three.
  GuardarCriteriosEntrada(estado().RutaConfigIni(), vivos);
  TFormHistoTanque entradas(ctx(), TTablaTanque::Entradas);
  entradas.show();
  // The buttons are looked up by object name, which here is the caption itself, so renaming one
  // makes the lookup return null.
  const auto boton = [&](TFormHistoTanque& w, const char* texto) { return w.findChild<QPushButton*>(texto); };
  ASSERT_EQ(entradas.Grid()->rowCount(), 3) << "the delivery page's criteria are not the history's";
  EXPECT_FALSE(boton(entradas, "Eliminar Filtro")->isEnabled());
  QStringList abiertos;
  bool aceptar = false;
  // One handler serves both kinds of dialog and stays installed until the test ends. It tells them
  // apart by class, picks tank A for deliveries and tank B for issues, and reads aceptar at the
  // time of the call, so the same code plays both the cancelled and the accepted run.
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    abiertos << f.objectName() + " " + f.windowTitle();
    if (auto* d = dynamic_cast<TFormFiltraEntraCombus*>(&f)) {
      d->CbDeposito()->setCurrentIndex(d->CbDeposito()->findData(a_));
      if (aceptar) d->Aceptar();
    } else if (auto* s = dynamic_cast<TFormFiltraSaleCombus*>(&f)) {
      s->CbDeposito()->setCurrentIndex(s->CbDeposito()->findData(b_));
      if (aceptar) s->Aceptar();
    }
    return static_cast<int>(aceptar ? QDialog::Accepted : QDialog::Rejected);
  });
  entradas.Filtrar();  // cancelled
  EXPECT_EQ(entradas.Criterios().entradas, TCriteriosEntradaCombus{});
  EXPECT_EQ(entradas.Grid()->rowCount(), 3);
  aceptar = true;
  entradas.Filtrar();
  // Both openings are recorded, the cancelled one too. The object name is the history's own
  // although the class is the one the delivery page uses.
  EXPECT_EQ(abiertos, (QStringList{"TFormFiltroHistoEntraCombus Criterios de Filtrado",
                                   "TFormFiltroHistoEntraCombus Criterios de Filtrado"}));
  EXPECT_EQ(entradas.Criterios().entradas.deposito, a_);
  // Tank A keeps the deliveries of 1.000 and 200 l; their totals 1.200 and 240 make the 1.440
  // shown below.
  ASSERT_EQ(entradas.Grid()->rowCount(), 2);
  EXPECT_EQ(entradas.LblTotCantidad()->text(), "Total Cantidad: 1.200,00");
  EXPECT_EQ(entradas.LblTotal()->text(), "Total Importe: 1.440,00");
  EXPECT_TRUE(boton(entradas, "Eliminar Filtro")->isEnabled());
  // The section name passed here separates the history's criteria from the page's, which are read
  // without it.
  EXPECT_EQ(LeerCriteriosEntrada(estado().RutaConfigIni(), "HistoEntraCombus").deposito, a_);
  EXPECT_EQ(LeerCriteriosEntrada(estado().RutaConfigIni()), vivos) << "the page's own criteria untouched";
  QString texto;
  entradas.MostrarInforme = [&](platform::report::Report& r) { texto = TextoPdfCombus(r, carpeta_.c_str()); };
  entradas.Imprimir(true);
  // The report follows the same filter as the grid: 1.440 and not the 2.090 of all three rows.
  EXPECT_TRUE(TieneLineaCombus(texto, "Importe Total\\s+1\\.440,00")) << texto.toStdString();
  // Reopened: the kept criteria; removed: every row again.
  TFormHistoTanque otra(ctx(), TTablaTanque::Entradas);
  otra.show();
  EXPECT_EQ(otra.Grid()->rowCount(), 2);
  otra.EliminarFiltro();
  EXPECT_EQ(otra.Grid()->rowCount(), 3);
  EXPECT_FALSE(boton(otra, "Eliminar Filtro")->isEnabled());
  EXPECT_EQ(LeerCriteriosEntrada(estado().RutaConfigIni(), "HistoEntraCombus"), TCriteriosEntradaCombus{});
  // The issues' history: its tank criterion.
  Insertar("HistoSaleCombus", {{"COD_DEPOSITO", a_}, {"DEPOSITO", "A"}, {"CANTIDAD", 40.0}, {"PRECIO", 1.25},
                               {"IMPORTE", 50.0}, {"FECHA", Dia(2025, 3, 5)}});
  Insertar("HistoSaleCombus", {{"COD_DEPOSITO", b_}, {"DEPOSITO", "B"}, {"CANTIDAD", 20.0}, {"PRECIO", 1.20},
                               {"IMPORTE", 24.0}, {"FECHA", Dia(2025, 3, 6)}});
  TFormHistoTanque salidas(ctx(), TTablaTanque::Salidas);
  salidas.show();
  ASSERT_EQ(salidas.Grid()->rowCount(), 2);
  // aceptar is still true, so the handler accepts tank B. One issue of 20 l and 24,00 remains in
  // the grid, the labels and the report.
  salidas.Filtrar();
  EXPECT_EQ(abiertos.back(), "TFormFiltroHistoSaleCombus Opciones de Filtro");
  ASSERT_EQ(salidas.Grid()->rowCount(), 1);
  EXPECT_EQ(salidas.LblTotCantidad()->text(), "Total Cantidad: 20,00");
  EXPECT_EQ(salidas.LblTotal()->text(), "Total Importe: 24,00");
  EXPECT_EQ(LeerCriteriosSalida(estado().RutaConfigIni(), "HistoSaleCombus").deposito, b_);
  salidas.MostrarInforme = entradas.MostrarInforme;
  salidas.Imprimir();
  EXPECT_TRUE(TieneLineaCombus(texto, "Totales\\s+20,00\\s+24,00")) << texto.toStdString();
}

}  // namespace
}  // namespace fuel::testing
