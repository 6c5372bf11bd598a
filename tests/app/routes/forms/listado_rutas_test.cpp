// The route list report ordered by plate: the gathered sheets, one printed
// row per expense line (two equal lines are not merged), the expense total,
// the title in the PDF, and nothing to print.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>

#include "app/routes/forms/form_filtro_lista_rutas.h"
#include "app/routes/informe_servicios_ruta.h"
#include "app/routes/listado_rutas.h"
#include "common/mensajes.h"
#include "tests/app/routes/rutas_fixture.h"
#include "tests/platform/report_test_support.h"

namespace routes::testing {
namespace {

using ListadoRutasTest = RutasTest;

// Two lines with the same type, quantity and price must stay two printed rows: 1 x 10 twice gives
// PEAJE two times and a total of 20,00. Merging them would leave a single row.
TEST_F(ListadoRutasTest, DosGastosIgualesSeImprimenAmbosConSuTotal) {
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the report back";
  const int v = Vehiculo("1234-BCD", 245000, {}, {{"S_EMPRESA", "TRANSPORTES GARCIA"}});
  const int peaje = TipoGasto("PEAJE");
  auto hoja = NuevaHoja(v, 245000, 245400);
  hoja->Datos().expediente = QStringLiteral("E-0001");
  hoja->AnadirGasto(Gasto(peaje, 1, 10));
  hoja->AnadirGasto(Gasto(peaje, 1, 10));
  ASSERT_TRUE(hoja->Aceptar().hecho);
  // A sheet of another vehicle, dated January, gives both criteria something to leave out: the
  // vehicle in the first fill and the start date in the second.
  const int otro = Vehiculo("5678-CDF", 1000, {});
  auto fuera = NuevaHoja(otro, 1000, 1100, QDate(2026, 1, 5));
  ASSERT_TRUE(fuera->Aceptar().hecho);

  // The staged rows: one per sheet of the criteria, keyed by the sheet.
  EXPECT_EQ(LlenarListaRutas(ctx(), {v, {}, {}, false}), 1);
  EXPECT_EQ(Textos("ListaRutas", "COD_RUTA", {}, calc::TBase::Local),
            std::vector<std::string>{std::to_string(hoja->Codigo())});
  EXPECT_EQ(Textos("ListaRutas", "S_EMPRESA", {}, calc::TBase::Local), std::vector<std::string>{"TRANSPORTES GARCIA"});
  // Vehicle 0 sets no vehicle criterion, so here only the start date of 1 March keeps the January
  // sheet out.
  EXPECT_EQ(LlenarListaRutas(ctx(), {0, QDate(2026, 3, 1), {}, false}), 1);

  const auto informe = GenerarListadoRutas(ctx(), {v, {}, {}, false});
  ASSERT_TRUE(informe.has_value());
  // The staged rows are used up by the report: generating it fills the local table again and
  // leaves it empty.
  EXPECT_EQ(Contar("ListaRutas", {}, calc::TBase::Local), 0);
  const QString pdf = QDir(carpeta_.c_str()).filePath("rutas.pdf");
  QString error;
  // The report is exported and its text read back, so these checks cover what reaches the PDF and
  // not just the prepared pages.
  ASSERT_TRUE(informe->ExportPdf(pdf, &error)) << error.toStdString();
  const QString texto = report_test::PdfText(pdf);
  EXPECT_TRUE(texto.contains("Listado de Rutas ordenado por Matrícula")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Vehículo: 1234-BCD"));
  EXPECT_EQ(texto.count("PEAJE"), 2) << texto.toStdString();
  // The sheet's expense taxes, then its expense total.
  EXPECT_TRUE(texto.contains(QRegularExpression("Totales Gastos Ruta\\s+0,00\\s+20,00"))) << texto.toStdString();
  EXPECT_FALSE(texto.contains("5678-CDF"));
}

// With no sheets the result is an empty optional plus one message, so callers must test it before
// using the report.
TEST_F(ListadoRutasTest, SinHojasNoHayDatosParaImprimir) {
  common::TRespuestasSimuladas respuestas;
  EXPECT_FALSE(GenerarListadoRutas(ctx(), {}).has_value());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("No hay datos para imprimir"));
}

TEST_F(ListadoRutasTest, ListaDeServiciosEnElOrdenDeLaLista) {
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the report back";
  // Inserted against the alphabet on purpose for the last check: a report sorted by name would put
  // MUDANZA first and fail.
  for (const char* s : {"TRASLADO", "MUDANZA"}) Insertar("ServicioRuta", {{"SERVICIO", s}});
  calc::TTabla servicios(ctx(), calc::TBase::Principal, "ServicioRuta");
  const QString pdf = QDir(carpeta_.c_str()).filePath("servicios.pdf");
  QString error;
  ASSERT_TRUE(InformeServiciosRuta(ctx(), servicios.t()).ExportPdf(pdf, &error)) << error.toStdString();
  const QString texto = report_test::PdfText(pdf);
  EXPECT_TRUE(texto.contains("Rutas (Servicios)")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("SERVICIO"));
  EXPECT_TRUE(texto.contains("Pág. 1")) << texto.toStdString();
  // Both names must be found before their positions are compared, since indexOf gives -1 for a
  // missing text and -1 would pass as being first.
  ASSERT_TRUE(texto.contains("TRASLADO") && texto.contains("MUDANZA")) << texto.toStdString();
  EXPECT_LT(texto.indexOf("TRASLADO"), texto.indexOf("MUDANZA"));  // the table's order
}

}  // namespace
}  // namespace routes::testing

namespace routes::testing {
namespace {

// Every text of the prepared pages, in drawing order.
QStringList TextosListadoRutasOrden(const platform::report::PreparedReport& r) {
  QStringList textos;
  for (const auto& pagina : r.pages) {
    for (const auto& item : pagina.items) {
      if (item.type == platform::report::DrawItem::Type::Text) textos << r.ItemText(item);
    }
  }
  return textos;
}

// Two vehicles of two companies: V (tank A) with S1 (JUAN PEREZ, service
// TRASLADO: itinerary 100,00, expense 20,00, own-tank fuel 40 L at 1,25 less
// 5 %: amount 50,00, total 47,50) and S2 (ANA, no lines); W with S3 (JUAN
// PEREZ, an expense of 10,00).
class ListadoRutasOrdenTest : public RutasTest {
 protected:
  void SetUp() override {
    RutasTest::SetUp();
    // Turns on the company headers and totals of the report; the tests that need it off change it
    // themselves.
    estado().Config.Empre_Activa = true;
    empresa_w_ = Insertar("Empresas", {{"EMPRESA", "LOGISTICA SUR"}});
    servicio_ = Insertar("ServicioRuta", {{"SERVICIO", "TRASLADO"}});
    peaje_ = TipoGasto("PEAJE");
    dieta_ = TipoGasto("DIETA");
    const int a = Deposito("A", 1000, 1.25, 0.0);
    v_ = Vehiculo("1234-BCD", 245000, {{1, true, a}}, {{"S_EMPRESA", "TRANSPORTES GARCIA"}});
    // W carries the company's code as well as its name, and the code is what the company criterion
    // is given.
    w_ = Vehiculo("5678-CDF", 1000, {}, {{"S_EMPRESA", "LOGISTICA SUR"}, {"EMPRESA", empresa_w_}});
    // The dates interleave the vehicles: S1 of V on the 10th, S3 of W on the 11th, S2 of V on the
    // 12th. The order by date therefore has to leave V and come back to it.
    auto s1 = NuevaHoja(v_, 245000, 245400, QDate(2026, 3, 10));
    s1->Datos().servicio = servicio_;
    s1->Datos().s_servicio = QStringLiteral("TRASLADO");
    s1->AnadirItinerario(Itinerario(100));
    s1->AnadirGasto(Gasto(peaje_, 1, 20));
    // 40 x 1,25 = 50,00 is the amount, and less 5 % it is the total, 47,50. The discount keeps the
    // two apart, so a test can tell which of them a sum used.
    ASSERT_TRUE(s1->AnadirCombus(Combus(a, 40, 1.25, 5)).isEmpty());
    // A fatal failure in SetUp keeps the test body from running, so no test works on half-made
    // data.
    ASSERT_TRUE(s1->Aceptar().hecho);
    s1_ = s1->Codigo();
    auto s2 = NuevaHoja(v_, 245400, 245500, QDate(2026, 3, 12));
    s2->Datos().conductor = ana_ = Conductor("ANA");
    s2->Datos().s_conductor = QStringLiteral("ANA");
    s2->Datos().servicio = 0;  // not the last sheet's
    s2->Datos().s_servicio.clear();
    ASSERT_TRUE(s2->Aceptar().hecho);
    auto s3 = NuevaHoja(w_, 1000, 1100, QDate(2026, 3, 11));
    s3->AnadirGasto(Gasto(dieta_, 1, 10));
    ASSERT_TRUE(s3->Aceptar().hecho);
  }
  std::vector<std::string> Gathered() {
    return Textos("ListaRutas", "S_CONDUCTOR", {}, calc::TBase::Local);
  }
  int empresa_w_ = 0, servicio_ = 0, peaje_ = 0, dieta_ = 0, v_ = 0, w_ = 0, s1_ = 0, ana_ = 0;
};

TEST_F(ListadoRutasOrdenTest, CriteriosDeVehiculoHojaYLinea) {
  struct Caso {
    const char* nombre;
    TCriteriosListaRutas c;
    int hojas;
  };
  // The criteria are filled in by position below, so the order of these entries matters: a new
  // case goes at the end or the indexes must move with it.
  std::vector<Caso> casos = {{"todas", {}, 3},    {"vehículo", {}, 2}, {"empresa", {}, 1},      {"conductor", {}, 2},
                             {"servicio", {}, 1}, {"fechas", {}, 1},   {"filtro de vehículos", {}, 2}};
  casos[1].c.vehiculo = v_;
  casos[2].c.empresa = empresa_w_;
  // JUAN PEREZ drives S1 and S3, one for each vehicle, so this case crosses vehicles and gives 2.
  casos[3].c.conductor = conductor_;
  casos[4].c.servicio = servicio_;
  // Both ends of the range are the same day, and S3 of that day is still found: the limits are
  // inclusive.
  casos[5].c.desde = QDate(2026, 3, 11);
  casos[5].c.hasta = QDate(2026, 3, 11);
  // The main vehicle filter's state (W retired); its company is left out.
  Cambiar("Matriculas", v_, {{"ESTADO_VEHI", "0"}});
  Cambiar("Matriculas", w_, {{"ESTADO_VEHI", "4"}});
  casos[6].c.filtro_vehiculos.Estado = 5;
  // This same company gives 1 sheet as a criterion of its own (the third case). Here the expected
  // count is 2, V's sheets, so the filter's company must have no effect.
  casos[6].c.filtro_vehiculos.Empresa = empresa_w_;
  for (const Caso& k : casos) {
    EXPECT_EQ(LlenarListaRutas(ctx(), k.c), k.hojas) << k.nombre;
    // The table is counted as well as the returned number. Each fill replaces the rows of the one
    // before; if rows piled up, the second case would already find 3 + 2.
    EXPECT_EQ(Contar("ListaRutas", {}, calc::TBase::Local), k.hojas) << k.nombre;
  }
  // An expense-type criterion lists the sheet with that kind of line only.
  TCriteriosListaRutas gasto;
  // Only lines of this expense type are summed: the 20,00 of PEAJE stays, while the income of
  // 100,00 and the fuel drop out. With DIETA, which S1 lacks, nothing is left.
  gasto.tipo_gasto = peaje_;
  const TSumasHojaLista s = SumasHojaLista(ctx(), gasto, s1_);
  EXPECT_DOUBLE_EQ(s.ingresos, 0);
  EXPECT_DOUBLE_EQ(s.combustible, 0);
  EXPECT_DOUBLE_EQ(s.gastos_ruta, 20);
  gasto.tipo_gasto = dieta_;
  EXPECT_DOUBLE_EQ(SumasHojaLista(ctx(), gasto, s1_).gastos_ruta, 0);
}

// The order changes the figures, not just the layout: fuel counts after its discount (47,50) by
// plate and before it (50,00) in the other orders. With the expense of 20,00, S1 costs 67,50 or
// 70,00.
TEST_F(ListadoRutasOrdenTest, ElCombustibleCuentaSuTotalPorMatriculaYSuImporteEnLasDemas) {
  for (const auto& [orden, combustible] : std::vector<std::pair<TOrdenListaRutas, double>>{
           {TOrdenListaRutas::Matricula, 47.5}, {TOrdenListaRutas::Fecha, 50},
           {TOrdenListaRutas::Conductor, 50}, {TOrdenListaRutas::Servicio, 50}}) {
    TCriteriosListaRutas c;
    c.orden = orden;
    const TSumasHojaLista s = SumasHojaLista(ctx(), c, s1_);
    EXPECT_DOUBLE_EQ(s.ingresos, 100);
    EXPECT_DOUBLE_EQ(s.combustible, combustible) << TituloListaRutas(orden).toStdString();
    EXPECT_DOUBLE_EQ(s.Gastos(), combustible + 20);
    // The distance of the itinerary lines is separate from the sheet's own: S1 runs 400 km, yet
    // its line adds none.
    EXPECT_DOUBLE_EQ(s.recorrido_iti, 0);
  }
}

TEST_F(ListadoRutasOrdenTest, CadaOrdenSuTituloGruposYTotales) {
  struct Caso {
    TOrdenListaRutas orden;
    std::vector<QString> en_orden;  // texts expected in this order
    QString final_;
    int totales_grupo;  // "Totales Vehículo" / "Totales Conductor" bands
    int totales_empresa;
  };
  // The final expenses add S1's fuel, its 20,00 and S3's 10,00: 47,50 + 30 = 77,50 by plate and
  // 50,00 + 30 = 80,00 in the other orders. W's 10,00 is in the final sum by plate even though W
  // prints no totals of its own.
  const std::vector<Caso> casos = {
      // By plate: W has no income, so no vehicle totals for it.
      {TOrdenListaRutas::Matricula,
       {"Listado de Rutas ordenado por Matrícula", "LOGISTICA SUR", "TRANSPORTES GARCIA", "Totales Gastos 40,00",
        "Ingresos: 100,00    Gastos: 67,50"},
       "Ingresos: 100,00    Gastos: 77,50", 1, 1},
      // By date: S1 (V), S3 (W), S2 (V): three vehicle runs.
      {TOrdenListaRutas::Fecha,
       {"Listado de Rutas ordenado por Fecha", "Totales Combustible 50,00",
        "Recorrido: 400    Ingresos: 100,00    Gastos: 70,00", "Recorrido: 100    Ingresos: 0,00    Gastos: 10,00",
        "Recorrido: 100    Ingresos: 0,00    Gastos: 0,00"},
       "Ingresos: 100,00    Gastos: 80,00", 3, 3},
      // By driver: ANA, then JUAN PEREZ with V's and W's runs.
      {TOrdenListaRutas::Conductor,
       {"Listado de Rutas ordenado por Conductor", "Conductor: ANA", "Conductor: JUAN PEREZ"},
       "Ingresos: 100,00    Gastos: 80,00", 3, 2},
      {TOrdenListaRutas::Servicio,
       {"Listado de Rutas ordenado por Servicio", "Servicio: TRASLADO"},
       "Ingresos: 100,00    Gastos: 80,00", 3, 2},
  };
  for (const Caso& k : casos) {
    const std::string titulo = TituloListaRutas(k.orden).toStdString();
    TCriteriosListaRutas c;
    c.orden = k.orden;
    const auto informe = GenerarListadoRutas(ctx(), c);
    ASSERT_TRUE(informe.has_value()) << titulo;
    EXPECT_EQ(informe->orientation, QPageLayout::Landscape);
    const QStringList textos = TextosListadoRutasOrden(*informe);
    // Joined into one string so that an expected text may be just part of a drawn one. The counts
    // further down use the list instead, where a text must match whole.
    const QString todo = textos.join('\n');
    qsizetype desde = 0;
    for (const QString& t : k.en_orden) {
      const qsizetype i = todo.indexOf(t, desde);
      EXPECT_GE(i, 0) << titulo << ": " << t.toStdString() << "\n" << todo.toStdString();
      // The next search starts from this hit, which is what enforces the order. After a miss the
      // start stays put, so the remaining texts are still checked and reported.
      if (i >= 0) desde = i;
    }
    EXPECT_EQ(textos.count(k.orden == TOrdenListaRutas::Conductor ? "Totales Conductor" : "Totales Vehículo"),
              k.totales_grupo)
        << titulo << "\n" << todo.toStdString();
    // By plate a company without income prints no totals.
    EXPECT_EQ(textos.count("Totales Empresa"), k.totales_empresa) << titulo;
    const qsizetype final_ = textos.indexOf("Totales Final");
    // Fatal, because with -1 the next line would compare the first text of the report with the
    // totals. The sums are the text drawn right after this title.
    ASSERT_GE(final_, 0) << titulo;
    EXPECT_EQ(textos.value(final_ + 1), k.final_) << titulo;
    // S1 and S3 have expense lines and only S1 has an itinerary; S2 has no lines, so it must add
    // no section headings.
    EXPECT_EQ(textos.count("OTROS GASTOS RUTA"), 2) << titulo;
    EXPECT_EQ(textos.count("ITINERARIOS"), 1) << titulo;
  }
  // Without companies: no company header or footer, the report's totals kept.
  estado().Config.Empre_Activa = false;
  const auto sin = GenerarListadoRutas(ctx(), {});
  ASSERT_TRUE(sin.has_value());
  const QStringList textos = TextosListadoRutasOrden(*sin);
  EXPECT_FALSE(textos.contains("Totales Empresa"));
  EXPECT_FALSE(textos.contains("LOGISTICA SUR"));
  // Default criteria give the sum of the order by plate, with the fuel at 47,50.
  EXPECT_EQ(textos.value(textos.indexOf("Totales Final") + 1), "Ingresos: 100,00    Gastos: 77,50");
}

// A sheet carrying one itinerary text: no itinerary section, the text under
// the sheet, no income.
TEST_F(ListadoRutasOrdenTest, ItinerarioDeTextoSinSeccionNiIngresos) {
  estado().Config.Itinerario_Ruta = true;
  // Written straight into the saved sheet, whose itinerary line of 100,00 is still on file. The
  // text takes its place: the line is neither printed nor counted as income.
  Cambiar("HojasRuta", s1_, {{"ITINERARIO", "BURGOS - LEON"}});
  TCriteriosListaRutas c;
  c.vehiculo = v_;
  EXPECT_DOUBLE_EQ(SumasHojaLista(ctx(), c, s1_).ingresos, 0);
  const auto informe = GenerarListadoRutas(ctx(), c);
  ASSERT_TRUE(informe.has_value());
  const QStringList textos = TextosListadoRutasOrden(*informe);
  EXPECT_TRUE(textos.contains("Itinerario: BURGOS - LEON")) << textos.join('\n').toStdString();
  EXPECT_FALSE(textos.contains("ITINERARIOS"));
  // Only the income goes: the expenses stay at 47,50 + 20,00 = 67,50, and S2, the other sheet of
  // V, adds nothing.
  EXPECT_EQ(textos.value(textos.indexOf("Totales Final") + 1), "Ingresos: 0,00    Gastos: 67,50");
}

TEST_F(ListadoRutasOrdenTest, ElDialogoRecuerdaSusCriteriosYElOrdenVuelveAMatricula) {
  {
    // This dialog is destroyed at the end of the block, before the second one is made, so the
    // criteria found there were kept outside the dialog.
    TFormFiltroListaRutas d(ctx(), v_, false);
    d.show();
    EXPECT_EQ(d.BtnAceptar->text(), "&Imprimir");
    EXPECT_FALSE(d.BtnAceptar->isEnabled());  // no vehicle choice yet
    EXPECT_EQ(d.RgOrdenar->checkedId(), 0);
    auto* cb = d.findChild<QComboBox*>("CbConductor");
    ASSERT_NE(cb, nullptr);
    const int i = cb->findData(ana_);
    ASSERT_GE(i, 0);
    cb->setCurrentIndex(i);
    // Qt emits activated for a choice made by the user, not for setCurrentIndex, so the test sends
    // it by hand to act as the user would.
    emit cb->activated(i);
    EXPECT_TRUE(d.findChild<QPushButton*>("BtnEliminaFiltroC")->isEnabled());
    d.RgOrdenar->button(2)->click();
    // Button 0 is the choice that limits the list to the dialog's vehicle, as the criteria below
    // show. Until a choice is made here Aceptar stays disabled.
    d.Opciones->button(0)->click();
    const TCriteriosListaRutas c = d.CriteriosElegidos();
    EXPECT_EQ(c.conductor, ana_);
    EXPECT_EQ(c.vehiculo, v_);
    EXPECT_EQ(c.orden, TOrdenListaRutas::Conductor);
    platform::report::PreparedReport visto;
    // Takes the place of showing the report, so the click hands over the prepared pages. If it
    // were not called, visto would stay empty and the text checks would fail.
    d.MostrarInforme = [&visto](const platform::report::PreparedReport& r) { visto = r; };
    d.BtnAceptar->click();
    const QStringList textos = TextosListadoRutasOrden(visto);
    EXPECT_TRUE(textos.contains("Listado de Rutas ordenado por Conductor"));
    EXPECT_TRUE(textos.contains("Conductor: ANA"));
    // JUAN PEREZ also has a sheet of V, so his absence shows that the driver criterion works
    // together with the vehicle.
    EXPECT_FALSE(textos.contains("Conductor: JUAN PEREZ"));
  }
  // A new dialog shows the last criteria; the order and vehicle choice start afresh.
  TFormFiltroListaRutas d(ctx(), v_, false);
  d.show();
  EXPECT_EQ(d.findChild<QComboBox*>("CbConductor")->currentData().toInt(), ana_);
  EXPECT_EQ(d.RgOrdenar->checkedId(), 0);
  // A button group gives -1 when nothing is checked, so the vehicle has to be chosen again each
  // time, while the order goes back to button 0, by plate.
  EXPECT_EQ(d.Opciones->checkedId(), -1);
  d.findChild<QPushButton*>("BtnEliminaFiltroC")->click();
  // Removing the filter puts the driver back to 0, which means no driver criterion.
  EXPECT_EQ(d.CriteriosElegidos().conductor, 0);
}

}  // namespace
}  // namespace routes::testing
