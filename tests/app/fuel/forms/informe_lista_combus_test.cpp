// The vehicle fuel reports: the listing kind (or the criteria) picks the
// report, the lines of the selected records staged into ListaCombus, and
// the six layouts' footers printed to PDF; the report filter dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "app/calc/calc_datos.h"
#include "app/fuel/forms/form_combustible.h"
#include "app/fuel/forms/form_filtro_lista_combus.h"
#include "app/fuel/forms/form_histo_combustible.h"
#include "app/fuel/forms/informe_lista_combus_rep.h"
#include "app/fuel/informe_histo_combus.h"
#include "common/mensajes.h"
#include "tests/app/fuel/combus_fixture.h"
#include "tests/app/fuel/forms/texto_pdf_combus.h"

namespace fuel::testing {
namespace {

// Builds refuelling records of up to three lines, runs the vehicle fuel reports on them and checks
// both the staged lines in ListaCombus and the text of the PDF. Repostaje writes the records to
// the live or the history table. Preparar stops after the staging and returns the number of lines;
// Imprimir goes on to the printed text. A record is selected as a whole, while the staged table
// has one row for each of its lines, and many of the expected counts rest on that difference. The
// last tests reach the same reports through the dialog, the page and the history window.
class InformeListaCombusTest : public CombusTest {
 protected:
  void SetUp() override {
    CombusTest::SetUp();
    a_ = Deposito("A", 1000, 1.2);
    b_ = Deposito("B", 1000, 1.2);
    surtidor_ = Surtidor("REPSOL");
    contado_ = FormaPago("CONTADO");
    tarjeta_ = FormaPago("TARJETA");
    v1_ = Vehiculo("1234-BCD", 10400, {{1, true, a_}});
    v2_ = Vehiculo("2345-CDF", 5000, {{1, true, a_}}, {{"COD_UNIDAD", "U2"}});
  }
  // One line of a record. The number n chooses the set of columns it is written to, so two lines
  // of the same record need different numbers. A line normally names either a tank or a pump, and
  // the other code stays 0.
  struct TLineaRepostaje {
    int n = 1;
    int dia = 1;
    int km_ant = 0, km_act = 0;
    double litros = 0, precio = 1.25;
    int deposito = 0;       // own tank, else
    int surtidor = 0;       // outside pump
    int forma_pago = 0;
    double h_ant = 0, h_act = 0;
  };
  // Writes all the lines into a single row, because the table repeats its columns for each line.
  // The vehicle's code and plate are stored once. The same row fits the live table and the
  // history, so tabla alone decides where it goes.
  int Repostaje(int vehiculo, const char* matricula, const std::vector<TLineaRepostaje>& lineas,
                const char* tabla = "Combustible") {
    calc::testing::TFila fila = {{"MATRICULA", vehiculo}, {"S_MATRICULA", matricula}};
    for (const TLineaRepostaje& l : lineas) {
      const std::string n = std::to_string(l.n);
      const double importe = l.litros * l.precio;
      const auto add = [&](const std::string& campo, engine::TValue v) { fila.push_back({campo + n, v}); };
      add("FECHA", Dia(2025, 3, l.dia));
      add("COMBUSTIBLE", gasoleo_);
      add("S_COMBUSTIBLE", "GASOLEO");
      add("ORDEN_COMBUS", l.n);
      add("KM_ANTERIOR", l.km_ant);
      add("KM_ACTUAL", l.km_act);
      add("H_ANTERIOR", l.h_ant);
      add("H_ACTUAL", l.h_act);
      add("CANTIDAD", l.litros);
      add("PRECIO", l.precio);
      add("IMPORTE", importe);
      add("TOTAL_", importe);
      add("DEPOSITO", l.deposito);
      add("S_DEPOSITO", l.deposito == a_ ? "A" : l.deposito == b_ ? "B" : "");
      // A tank code above 0 marks the line as the company's own fuel, and the text column repeats
      // it as SI or NO. Both derive from the code so that they cannot disagree.
      add("COMBUS_PROPIO", l.deposito > 0);
      add("S_COMBUS_PROPIO", l.deposito > 0 ? "SI" : "NO");
      add("SURTIDOR", l.surtidor);
      // The fixture has one pump, so any pump code gets its name.
      add("S_SURTIDOR", l.surtidor > 0 ? "REPSOL" : "");
      add("FORMA_PAGO", l.forma_pago);
      add("S_FORMA_PAGO", l.forma_pago == contado_ ? "CONTADO" : l.forma_pago == tarjeta_ ? "TARJETA" : "");
    }
    return Insertar(tabla, fila);
  }
  int Preparar(const TCriteriosListaCombus& c, int vehiculo = 0, bool historico = false) {
    app::lists::TProgreso progreso;
    // Returns the number of staged lines, not of records: a record with two used lines counts 2.
    return PrepararListaCombus(ctx(), c, vehiculo, {}, progreso, historico);
  }
  QString Imprimir(const TCriteriosListaCombus& c, int vehiculo = 0, bool historico = false) {
    // Catches the message shown when nothing matches. In that case the callback does not run and
    // the returned text is empty.
    common::TRespuestasSimuladas sin_dialogos;
    QString texto;
    ImprimirListaCombus(
        ctx(), c, vehiculo, {}, [&](platform::report::Report& r) { texto = TextoPdfCombus(r, carpeta_.c_str()); },
        historico);
    return texto;
  }
  // Criteria for all vehicles (VehiSele 1), which is what most listings here need. With default
  // criteria and no vehicle nothing would be listed.
  static TCriteriosListaCombus Todos(TListadoCombus listado = TListadoCombus::Ninguno) {
    TCriteriosListaCombus c;
    c.VehiSele = 1;
    c.listado = listado;
    return c;
  }
  int a_ = 0, b_ = 0, surtidor_ = 0, contado_ = 0, tarjeta_ = 0, v1_ = 0, v2_ = 0;
};

// The listing kind decides when there is one. Without it the criteria do, in this order: driver,
// payment method, tank, pump. Tank and pump together give the tank report, adding a payment method
// gives the payment report, and a driver wins over tank and payment.
TEST_F(InformeListaCombusTest, ElListadoOLosCriteriosEligenElInforme) {
  struct {
    TListadoCombus listado;
    int deposito, surtidor, forma_pago, conductor;
    const char* formulario;
  } casos[] = {
      {TListadoCombus::Combustible, 0, 0, 0, 0, "TFormListaCombus"},
      {TListadoCombus::Depositos, 0, 0, 0, 0, "TFormImpriDepositos"},
      {TListadoCombus::Surtidores, 0, 0, 0, 0, "TFormImpriSurtidores"},
      {TListadoCombus::ReposPor, 0, 0, 0, 0, "TFormImpriReposPorVehi"},
      {TListadoCombus::FormasPago, 0, 0, 0, 0, "TFormImpriFormaPago"},
      {TListadoCombus::Ninguno, 0, 0, 0, 0, "TFormImpriCombus"},
      {TListadoCombus::Ninguno, 1, 0, 0, 0, "TFormImpriDepositos"},
      {TListadoCombus::Ninguno, 0, 1, 0, 0, "TFormImpriSurtidores"},
      {TListadoCombus::Ninguno, 1, 1, 0, 0, "TFormImpriDepositos"},
      {TListadoCombus::Ninguno, 1, 1, 1, 0, "TFormImpriFormaPago"},
      {TListadoCombus::Ninguno, 1, 0, 1, 1, "TFormImpriReposPorVehi"},
  };
  for (const auto& c : casos) {
    TCriteriosListaCombus k;
    k.listado = c.listado;
    k.filtro.Deposito = c.deposito;
    k.filtro.Surtidor = c.surtidor;
    k.filtro.FormaPago = c.forma_pago;
    k.filtro.RepostadoPor = c.conductor;
    EXPECT_STREQ(FormularioListaCombus(ElegirInformeListaCombus(k)), c.formulario)
        << static_cast<int>(c.listado) << " " << c.deposito << c.surtidor << c.forma_pago << c.conductor;
  }
  // Groups outermost first, then the date.
  EXPECT_EQ(OrdenListaCombus(TInformeListaCombus::ListaCombus),
            "Order By Empresa, Combustible, S_Matricula, Matricula, Fecha, Codigo");
  // By vehicle, the plate comes before the fuel; the fuel listing has them the other way round.
  // The report breaks its groups on these columns, so their order has to match the layout.
  EXPECT_EQ(OrdenListaCombus(TInformeListaCombus::ImpriCombus),
            "Order By Empresa, S_Matricula, Matricula, Combustible, Fecha, Codigo");
  // The listing kind without its criterion asks for a value on any line.
  TCriteriosListaCombus k = Todos(TListadoCombus::ReposPor);
  // The driver listing adds no condition when no driver is chosen.
  EXPECT_EQ(ClausulaListaCombus("Matricula", 7, k), " Where Matricula = 7") << "lines without driver too";
  k.listado = TListadoCombus::Surtidores;
  // A record counts when at least one of its three lines has a pump, hence the three conditions
  // joined by "or" inside one pair of brackets. Without the outer brackets the "or" would escape
  // the vehicle condition.
  EXPECT_EQ(ClausulaListaCombus("Matricula", 7, k),
            " Where Matricula = 7 and ((Surtidor1 > 0) or (Surtidor2 > 0) or (Surtidor3 > 0))");
  k.listado = TListadoCombus::ReposPor;
  k.filtro.RepostadoPor = 3;
  // With a driver chosen the test becomes an equality on each line. The vehicle column is given by
  // the caller, here Cod_Equipo, and goes into the clause unchanged.
  EXPECT_EQ(ClausulaListaCombus("Cod_Equipo", 2, k),
            " Where Cod_Equipo = 2 and ((Repostado_Por1 = 3) or (Repostado_Por2 = 3) or (Repostado_Por3 = 3))");
}

TEST_F(InformeListaCombusTest, DepositosPropiosListaLosRegistrosConUnDeposito) {
  // R1: line 1 from tank A, line 2 at the pump; R2: the pump only.
  Repostaje(v1_, "1234-BCD", {{1, 1, 10000, 10400, 40, 1.25, a_}, {2, 1, 0, 0, 10, 1.30, 0, surtidor_}});
  Repostaje(v1_, "1234-BCD", {{1, 5, 10400, 10400, 20, 1.30, 0, surtidor_}});
  // The tank listing picks R1 because its first line used a tank, and then stages both of its
  // lines, the one at the pump included. R2 has no tank line and is left out.
  EXPECT_EQ(Preparar(Todos(TListadoCombus::Depositos)), 2);
  // Sorting by quantity fixes the order of the rows: first the 10 l from the pump, then the 40 l
  // from tank A.
  calc::TConsulta q(ctx(), calc::TBase::Local,
                    {"Select * Into Memory BdPruebaLista from ListaCombus Order By Cantidad"});
  engine::TEngineQuery& r = q.Abrir();
  EXPECT_DOUBLE_EQ(calc::Numero(r.FieldByName("CANTIDAD")), 10);
  EXPECT_EQ(calc::Texto(r.FieldByName("SURTIDOR")), "REPSOL");
  r.Next();
  EXPECT_DOUBLE_EQ(calc::Numero(r.FieldByName("CANTIDAD")), 40);
  EXPECT_EQ(calc::Texto(r.FieldByName("S_MATRICULA")), "1234-BCD");
  EXPECT_EQ(calc::Texto(r.FieldByName("DEPOSITO")), "A");
  // Distance is 10400 - 10000 = 400 km, and consumption is 40 l / 400 km * 100 = 10 l per 100 km.
  EXPECT_DOUBLE_EQ(calc::Numero(r.FieldByName("RECORRIDO")), 400);
  EXPECT_DOUBLE_EQ(calc::Numero(r.FieldByName("CONSUMOMEDIO")), 10);
  EXPECT_EQ(calc::Texto(r.FieldByName("C_PROPIO")), "SI");
  // With tank B: no record.
  TCriteriosListaCombus b = Todos(TListadoCombus::Depositos);
  b.filtro.Deposito = b_;
  EXPECT_EQ(Preparar(b), 0);
  // Every line; the pump-only record's distance 0 has no consumption.
  EXPECT_EQ(Preparar(Todos()), 3);
  // The two are the second line of R1, with no kilometres at all, and R2, which goes from 10400 to
  // 10400. Their consumption is null, since it would divide by 0.
  EXPECT_EQ(Contar("ListaCombus", "Where RECORRIDO = 0 and CONSUMOMEDIO is null", calc::TBase::Local), 2);
  // The selected vehicle only; none chosen lists nothing.
  Repostaje(v2_, "2345-CDF", {{1, 2, 5000, 5300, 30, 1.30, a_}});
  TCriteriosListaCombus uno = Todos();
  // With VehiSele 0 the vehicle passed to Preparar is the one that counts, so the lines of v1_ are
  // left out.
  uno.VehiSele = 0;
  EXPECT_EQ(Preparar(uno, v2_), 1);
  EXPECT_EQ(Preparar(TCriteriosListaCombus{}), 0);
}

// Two refuellings for one vehicle and one for the other, all of the same fuel, so the vehicle
// totals, the fuel total and the company total can be worked out by hand.
TEST_F(InformeListaCombusTest, ListadoPorCombustibleTotalesDeVehiculoYCombustible) {
  Repostaje(v1_, "1234-BCD", {{1, 1, 10000, 10400, 40, 1.25, a_}});
  Repostaje(v1_, "1234-BCD", {{1, 3, 10400, 10800, 60, 1.25, a_}});
  Repostaje(v2_, "2345-CDF", {{1, 2, 5000, 5300, 30, 1.30, 0, surtidor_}});
  const QString texto = Imprimir(Todos(TListadoCombus::Combustible));
  EXPECT_TRUE(texto.contains("Listado de Combustible")) << texto.toStdString();
  for (const char* t : {"KILOMETROS", "RECORRIDO", "HORAS TRAB.", "REPOSTADO", "% DCTO.", "CONSU.x100 KM",
                        "CONS. x HORA", "Combustible:", "Matrícula:"}) {
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
  }
  // 1234-BCD: 800 km, 100 l, 125,00 -> 12,50 l/100 km; 2345-CDF: 300 km, 30 l, 39,00 -> 10,00.
  EXPECT_TRUE(TieneLineaCombus(texto, "TOTAL VEHICULO:\\s+800,00\\s+100,00\\s+125,00\\s+125,00\\s+12,50"))
      << texto.toStdString();
  EXPECT_TRUE(TieneLineaCombus(texto, "TOTAL VEHICULO:\\s+300,00\\s+30,00\\s+39,00\\s+39,00\\s+10,00"));
  // Consumption is worked out again from the sums, 130 / 1.100 * 100 = 11,82. Averaging the two
  // vehicles' figures, 12,50 and 10,00, would give 11,25.
  EXPECT_TRUE(TieneLineaCombus(texto, "TOTALES GASOLEO\\s+1\\.100,00\\s+130,00\\s+164,00\\s+164,00\\s+11,82"))
      << texto.toStdString();
  EXPECT_TRUE(TieneLineaCombus(texto, "TOTAL EMPRESA\\s+1\\.100,00\\s+130,00"));
}

// The listings that start each company on a new page (by fuel, payment
// method, driver) and those that do not (by vehicle, by tank).
TEST_F(InformeListaCombusTest, CadaEmpresaEnSuPaginaSegunElInforme) {
  // Both company settings are switched on before the vehicles are created and the reports printed.
  // The tests below that expect no company groups depend on these settings too.
  estado().Config.Empre_Activa = true;
  estado().Config.Empre_Equi_Activa = true;
  // The companies are created in the opposite order to their names, so finding EMPRESA DOS on the
  // first page shows that the name decides and not the order of entry.
  const int v3 = Vehiculo("3456-DFG", 100, {{1, true, a_}}, {{"S_EMPRESA", "EMPRESA UNO"}});
  const int v4 = Vehiculo("4567-FGH", 100, {{1, true, a_}}, {{"S_EMPRESA", "EMPRESA DOS"}});
  Repostaje(v3, "3456-DFG", {{1, 1, 100, 500, 40, 1.25, a_, 0, contado_}});
  Repostaje(v4, "4567-FGH", {{1, 2, 100, 400, 30, 1.30, a_, 0, contado_}});
  const struct {
    TListadoCombus listado;
    int paginas;
  } casos[] = {{TListadoCombus::Combustible, 2},
               {TListadoCombus::FormasPago, 2},
               {TListadoCombus::ReposPor, 2},
               {TListadoCombus::Ninguno, 1},
               {TListadoCombus::Depositos, 1}};
  for (const auto& c : casos) {
    // Names the listing kind in a failure message, since all the checks in the loop share the same
    // lines.
    SCOPED_TRACE(static_cast<int>(c.listado));
    const QString texto = Imprimir(Todos(c.listado));
    const QStringList paginas = texto.split('\f', Qt::SkipEmptyParts);
    // The page count has to hold before the pages are indexed below.
    ASSERT_EQ(paginas.size(), c.paginas) << texto.toStdString();
    if (c.paginas == 2) {
      // "EMPRESA DOS" sorts first.
      EXPECT_TRUE(paginas[0].contains("EMPRESA DOS") && !paginas[0].contains("EMPRESA UNO"));
      EXPECT_TRUE(paginas[1].contains("EMPRESA UNO") && !paginas[1].contains("EMPRESA DOS"));
      // 30 l at 1,30 make the 39,00 of EMPRESA DOS, and 40 l at 1,25 the 50,00 of EMPRESA UNO.
      // Finding the second amount on the first page would mean the totals ran across companies.
      EXPECT_TRUE(paginas[0].contains("39,00") && !paginas[0].contains("50,00"));
    }
  }
}

TEST_F(InformeListaCombusTest, InformesPorDepositoFormaDePagoYConductor) {
  // Switches off the company headings. The tank report still prints its "Total Empresa:" line,
  // while the driver report prints none.
  estado().Config.Empre_Activa = false;
  Repostaje(v1_, "1234-BCD", {{1, 1, 10000, 10400, 40, 1.25, a_, 0, contado_}});
  Repostaje(v1_, "1234-BCD", {{1, 3, 10400, 10800, 60, 1.25, a_, 0, tarjeta_}});
  Repostaje(v2_, "2345-CDF", {{1, 2, 5000, 5300, 30, 1.30, 0, surtidor_, contado_}});
  const QString depositos = Imprimir(Todos(TListadoCombus::Depositos));
  EXPECT_TRUE(depositos.contains("Informe de Depósitos")) << depositos.toStdString();
  // The pattern is tied to the start of a line so that "Total Empresa:" does not count as a
  // heading.
  EXPECT_FALSE(TieneLineaCombus(depositos, "(^|\\n)Empresa:")) << "companies not in use";
  EXPECT_TRUE(TieneLineaCombus(depositos, "Total Depósito\\s+100,00\\s+125,00\\s+125,00")) << depositos.toStdString();
  // The middle figure equals the two unit prices added, 1,25 + 1,25; it is not an average price.
  // Litres are 40 + 60 and the amount 50 + 75.
  EXPECT_TRUE(TieneLineaCombus(depositos, "Total Vehículo\\s+100,00\\s+2,50\\s+125,00"));
  EXPECT_TRUE(TieneLineaCombus(depositos, "Total Empresa:\\s+125,00")) << depositos.toStdString();
  EXPECT_TRUE(depositos.contains("01/03/2025"));
  EXPECT_FALSE(depositos.contains("2345-CDF")) << "its line is at the pump";
  const QString pagos = Imprimir(Todos(TListadoCombus::FormasPago));
  EXPECT_TRUE(pagos.contains("Pagos de Combustible")) << pagos.toStdString();
  // Cash covers both vehicles, 50 for 1234-BCD and 39 for 2345-CDF; the card has only the 75 of
  // the second refuelling.
  EXPECT_TRUE(TieneLineaCombus(pagos, "Total CONTADO:\\s+89,00")) << pagos.toStdString();
  EXPECT_TRUE(TieneLineaCombus(pagos, "Total TARJETA:\\s+75,00"));
  EXPECT_TRUE(pagos.contains("REPSOL")) << "the pump in the DEPOSITO column";
  // None of these records names a driver, and all are listed all the same, as the driver listing
  // sets no condition of its own.
  const QString conductores = Imprimir(Todos(TListadoCombus::ReposPor));
  EXPECT_TRUE(conductores.contains("Listado de Repostajes")) << conductores.toStdString();
  EXPECT_TRUE(TieneLineaCombus(conductores, "Total Vehículo\\s+800,00\\s+100,00\\s+125,00\\s+125,00\\s+12,50"))
      << conductores.toStdString();
  EXPECT_FALSE(conductores.contains("Total Empresa")) << "companies of equipment not in use";
}

TEST_F(InformeListaCombusTest, HistoricoPorFormaDePagoYLuegoPorCombustible) {
  // Two archived vehicles, two payment methods.
  Insertar("HistoMatriculas", {{"COD_MATRI", v1_}, {"MATRICULA", "1234-BCD"}});
  // The vehicles are archived under the codes of the live ones. The same code therefore exists on
  // both sides, and the history flag has to decide which records are read.
  Insertar("HistoMatriculas", {{"COD_MATRI", v2_}, {"MATRICULA", "2345-CDF"}});
  Repostaje(v1_, "1234-BCD", {{1, 1, 10000, 10400, 40, 1.25, a_, 0, contado_}}, "HistoCombustible");
  Repostaje(v1_, "1234-BCD", {{1, 3, 10400, 10800, 60, 1.25, a_, 0, tarjeta_}}, "HistoCombustible");
  Repostaje(v2_, "2345-CDF", {{1, 2, 5000, 5300, 30, 1.30, a_, 0, contado_}}, "HistoCombustible");
  Repostaje(v1_, "1234-BCD", {{1, 9, 10800, 11000, 99, 1.25, a_}});  // live: not in the history's lists
  const QString pagos = Imprimir(Todos(TListadoCombus::FormasPago), 0, true);
  EXPECT_TRUE(TieneLineaCombus(pagos, "Total CONTADO:\\s+89,00")) << pagos.toStdString();
  // The second report runs on the same staging table as the first and must not show leftovers from
  // it.
  const QString lista = Imprimir(Todos(TListadoCombus::Combustible), 0, true);
  EXPECT_TRUE(TieneLineaCombus(lista, "TOTAL VEHICULO:\\s+800,00\\s+100,00\\s+125,00")) << lista.toStdString();
  EXPECT_TRUE(TieneLineaCombus(lista, "TOTAL VEHICULO:\\s+300,00\\s+30,00\\s+39,00")) << lista.toStdString();
  // The 99 l belong to a live record of the same vehicle. Their absence shows that the history
  // listing did not read the live table.
  EXPECT_FALSE(lista.contains("99,00"));
}

// The history screen's eight report actions: the tank criterion leaves the
// pump reports and the all-vehicles payment report, the pump criterion the
// tank reports; every other criterion stays.
TEST_F(InformeListaCombusTest, HistoricoOchoInformesQuitanSusCriterios) {
  // Every criterion gets a different value, so one that is dropped or ends up in the wrong field
  // shows in the comparison.
  TFiltroCombusVehi f;
  f.Combustible = 1;
  f.Deposito = 5;
  f.Surtidor = 6;
  f.FormaPago = 7;
  f.RepostadoPor = 8;
  f.Desde = QDate(2025, 1, 1);
  struct {
    const char* accion;
    const char* formulario;
    int vehi_sele, deposito, surtidor;
  } const casos[] = {{"AccionImpriVehiSele", "TFormImpriCombus", 0, 5, 6},
                     {"AccionImpriTodosVehi", "TFormImpriCombus", 1, 5, 6},
                     {"AccionImpriDepositoVehiSele", "TFormImpriDepositos", 0, 5, 0},
                     {"AccionImpriDepositoTodosVehi", "TFormImpriDepositos", 1, 5, 0},
                     {"AccionImpriSurtidorVehiSele", "TFormImpriSurtidores", 0, 0, 6},
                     {"AccionImpriSurtidorTodosVehi", "TFormImpriSurtidores", 1, 0, 6},
                     {"AccionImpriFormaPagoVehiSele", "TFormImpriFormaPago", 0, 5, 6},
                     {"AccionImpriFormaPagoTodosVehi", "TFormImpriFormaPago", 1, 0, 6}};
  // The loop walks both lists with one index, so their lengths must match before it starts. The
  // order of the actions is part of what is checked.
  ASSERT_EQ(AccionesInformeHistoCombus().size(), std::size(casos));
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    const TAccionInformeHistoCombus& a = AccionesInformeHistoCombus()[i];
    EXPECT_STREQ(a.nombre, casos[i].accion);
    // Works on a copy of the filter. f has to keep its tank and pump from one action to the next,
    // or the later cases could not find 5 and 6 again.
    const TCriteriosListaCombus c = CriteriosInformeHistoCombus(f, a);
    EXPECT_STREQ(FormularioListaCombus(InformeHistoCombus(a.familia)), casos[i].formulario) << a.nombre;
    EXPECT_EQ(c.VehiSele, casos[i].vehi_sele) << a.nombre;
    EXPECT_EQ(c.filtro.Deposito, casos[i].deposito) << a.nombre;
    EXPECT_EQ(c.filtro.Surtidor, casos[i].surtidor) << a.nombre;
    // The listing kind stays unset here: the report comes from the action's family and not from
    // the rule that reads the criteria.
    EXPECT_EQ(c.listado, TListadoCombus::Ninguno) << a.nombre;
    EXPECT_EQ(c.filtro.Combustible, 1) << a.nombre;
    EXPECT_EQ(c.filtro.FormaPago, 7) << a.nombre;
    EXPECT_EQ(c.filtro.RepostadoPor, 8) << a.nombre;
    EXPECT_EQ(c.filtro.Desde, QDate(2025, 1, 1)) << a.nombre;
  }
}

// From the history screen's print menu: a record whose third line alone
// used the chosen tank is listed in the tank report with every used line;
// a line whose odometer did not go up has no distance.
TEST_F(InformeListaCombusTest, HistoricoInformeDeDepositoListaElRegistroEntero) {
  common::TRespuestasSimuladas respuestas;
  Insertar("HistoMatriculas", {{"COD_MATRI", v1_}, {"MATRICULA", "1234-BCD"}});
  Insertar("HistoMatriculas", {{"COD_MATRI", v2_}, {"MATRICULA", "2345-CDF"}});
  Repostaje(v1_, "1234-BCD",
            {{1, 1, 10000, 10400, 40, 1.25, 0, surtidor_}, {2, 1, 10400, 10300, 10, 1.30, a_},
             {3, 1, 0, 0, 20, 1.20, b_}},
            "HistoCombustible");
  Repostaje(v1_, "1234-BCD", {{1, 4, 10400, 10800, 50, 1.25, a_}}, "HistoCombustible");
  Repostaje(v2_, "2345-CDF", {{1, 2, 5000, 5300, 30, 1.30, b_}}, "HistoCombustible");
  TFormHistoCombustible h(ctx(), estado().RutaConfigIni());
  h.show();
  // The actions for the selected vehicle depend on the page standing on 1234-BCD, so the test
  // stops here if another one is selected.
  ASSERT_EQ(h.Pagina().Vehiculo(), v1_);
  QStringList menu;
  for (QAction* a : h.MenuImprimir()->actions()) menu << a->text();
  EXPECT_EQ(menu, (QStringList{"Vehículo seleccionado", "Todos los Vehículos", "Depósitos", "Surtidores",
                               "Forma de pago"}));
  TFiltroCombusVehi f;
  f.Deposito = b_;
  f.Surtidor = surtidor_;  // left out by the tank report
  // Applies the filter as an accepted dialog would, without opening one.
  h.Pagina().FiltroAceptado(f);
  QString texto;
  h.MostrarInforme = [&](platform::report::Report& r) { texto = TextoPdfCombus(r, carpeta_.c_str()); };
  h.findChild<QAction*>("AccionImpriDepositoVehiSele")->trigger();
  EXPECT_TRUE(texto.contains("Informe de Depósitos")) << texto.toStdString();
  // The first record qualifies through its third line, from tank B, and brings all three. The
  // second record used tank A alone and is left out.
  EXPECT_EQ(Contar("ListaCombus", "", calc::TBase::Local), 3);
  EXPECT_EQ(Contar("ListaCombus", "Where RECORRIDO is null and CONSUMOMEDIO is null", calc::TBase::Local), 2)
      << "the line that went back and the one without kilometres";
  EXPECT_EQ(Contar("ListaCombus", "Where RECORRIDO = 400 and CONSUMOMEDIO = 10", calc::TBase::Local), 1);
  // Every archived vehicle: 2345-CDF's record too.
  h.findChild<QAction*>("AccionImpriDepositoTodosVehi")->trigger();
  // The other vehicle's single line joins the three from before, and the table was refilled, as 3
  // + 4 would give 7.
  EXPECT_EQ(Contar("ListaCombus", "", calc::TBase::Local), 4);
  EXPECT_TRUE(texto.contains("2345-CDF")) << texto.toStdString();
  // The pump reports leave the tank out: the pump and tank filter keep the first record only.
  h.findChild<QAction*>("AccionImpriSurtidorTodosVehi")->trigger();
  // Only the first record has a line at the pump, so its three lines are staged again.
  EXPECT_EQ(Contar("ListaCombus", "", calc::TBase::Local), 3);
  EXPECT_TRUE(respuestas.Mostrados().empty());
  // Nothing matching: the message, no report.
  f.Deposito = 999;
  // No record uses tank 999. The payment report for the selected vehicle keeps the tank criterion,
  // so it finds nothing; the one for all vehicles would drop it.
  h.Pagina().FiltroAceptado(f);
  texto.clear();
  h.findChild<QAction*>("AccionImpriFormaPagoVehiSele")->trigger();
  EXPECT_TRUE(texto.isEmpty());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para listar");
}

TEST_F(InformeListaCombusTest, DialogoEsperaLosVehiculosYQuedaAbierto) {
  Repostaje(v1_, "1234-BCD", {{1, 1, 10000, 10400, 40, 1.25, a_}});
  TFormFiltroListaCombus d(ctx(), v1_, {});
  d.show();
  // The dialog knows v1_ from the start, but accepting waits until the user says which vehicles to
  // list.
  EXPECT_FALSE(d.BtnAceptar()->isEnabled());
  d.VehiSele(0)->click();
  EXPECT_TRUE(d.BtnAceptar()->isEnabled());
  EXPECT_TRUE(d.ConSinEqui(1)->isChecked());
  d.TipoListado(1)->click();
  // The entry is found by the tank's code, so the test does not depend on the order of the list.
  d.Combo("CbDeposito")->setCurrentIndex(d.Combo("CbDeposito")->findData(a_));
  EXPECT_EQ(d.Criterios().filtro.Deposito, a_);
  QString texto;
  d.MostrarInforme = [&](platform::report::Report& r) { texto = TextoPdfCombus(r, carpeta_.c_str()); };
  d.Aceptar();
  EXPECT_TRUE(texto.contains("Informe de Depósitos")) << texto.toStdString();
  EXPECT_TRUE(d.isVisible()) << "stays open for another listing";
  // Nothing from tank B.
  common::TRespuestasSimuladas respuestas;
  d.Combo("CbDeposito")->setCurrentIndex(d.Combo("CbDeposito")->findData(b_));
  // Clearing the text first makes the check meaningful: it would otherwise still hold the previous
  // report.
  texto.clear();
  d.Aceptar();
  EXPECT_TRUE(texto.isEmpty());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para listar");
  // Clearing also undoes the choice of vehicles, and with it the dialog returns to the state in
  // which it cannot be accepted.
  d.Limpiar();
  EXPECT_EQ(d.Criterios().filtro.Deposito, 0);
  EXPECT_EQ(d.Criterios().listado, TListadoCombus::Ninguno);
  EXPECT_FALSE(d.VehiSele(0)->isChecked());
  EXPECT_FALSE(d.BtnAceptar()->isEnabled());
}

TEST_F(InformeListaCombusTest, ImprimirAbreElFiltroDesdeLaPaginaYElHistorico) {
  common::TRespuestasSimuladas respuestas;
  Repostaje(v1_, "1234-BCD", {{1, 1, 10000, 10400, 40, 1.25, a_}});
  Insertar("HistoMatriculas", {{"COD_MATRI", v2_}, {"MATRICULA", "2345-CDF"}});
  QString texto;
  int abiertos = 0;
  // Prints from inside the dialog and then closes it as cancelled. Accepting leaves the dialog
  // open, so the report has already been made by the time it closes.
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto& d = dynamic_cast<TFormFiltroListaCombus&>(f);
    ++abiertos;
    d.VehiSele(0)->click();
    d.MostrarInforme = [&](platform::report::Report& r) { texto = TextoPdfCombus(r, carpeta_.c_str()); };
    d.Aceptar();
    return static_cast<int>(QDialog::Rejected);
  });
  // The page asks this function for the current vehicle, and Refrescar below makes it load that
  // vehicle's records before printing is tried.
  TFormCombustible w(ctx(), estado().RutaConfigIni(), [&] { return v1_; });
  w.Refrescar();
  ASSERT_TRUE(w.findChild<QToolButton*>("AccionImprimir")->isEnabled());
  w.findChild<QToolButton*>("AccionImprimir")->click();
  EXPECT_EQ(abiertos, 1);
  EXPECT_TRUE(texto.contains("1234-BCD")) << texto.toStdString();
  // The history: its own report actions, the archived vehicle's lines
  // only (it has none).
  TFormHistoCombustible h(ctx(), estado().RutaConfigIni());
  h.show();
  ASSERT_TRUE(h.findChild<QToolButton*>("AccionImprimir")->isEnabled());
  texto.clear();
  h.MostrarInforme = [&](platform::report::Report& r) { texto = TextoPdfCombus(r, carpeta_.c_str()); };
  h.findChild<QAction*>("AccionImpriVehiSele")->trigger();
  // The count stays at 1 because the history prints straight from its menu without the filter
  // dialog.
  EXPECT_EQ(abiertos, 1);
  EXPECT_TRUE(texto.isEmpty());
  ASSERT_FALSE(respuestas.Mostrados().empty());
  // The archived vehicle has no records, and the live refuelling of v1_ is not used in its place,
  // so the last message is the one for an empty listing.
  EXPECT_EQ(respuestas.Mostrados().back().texto, "No hay datos para listar");
}

}  // namespace
}  // namespace fuel::testing
