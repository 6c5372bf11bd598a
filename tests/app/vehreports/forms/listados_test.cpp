// The vehicle report dialog ("Criterios de filtrado"): the controls each
// kind enables, the vehicles a listing covers under the vehicle list's
// filter, the fills of the scratch tables with the reports printed over
// them, and what each kind says when there is nothing to print.
#include <gtest/gtest.h>

#include <QDir>

#include "app/vehreports/dialogo_listados.h"
#include "app/vehreports/informes_listados.h"
#include "app/vehreports/listados_matri.h"
#include "common/mensajes.h"
#include "platform/report/standard_page.h"
#include "tests/app/calc/calc_fixture.h"
#include "tests/platform/report_test_support.h"

namespace vehreports::testing {
namespace {

using calc::TBase;

// What the dialog printed, title and every text of its pages.
struct TImpresoListado {
  QString titulo;
  QStringList textos;
};

// Fixture that runs the dialog without windows: its links are replaced by recorders, and tests
// then check both what was printed and what the local scratch tables hold.
class ListadosTest : public calc::testing::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    // Fixes the current date so that years of use do not depend on the day the tests run. It is
    // set after the base set-up, so this is the value the tests keep.
    hoy_ = QDate(2025, 6, 15);
  }

  // Inserts a vehicle with the columns the listings commonly need and returns its code, which
  // other rows store in their MATRICULA column. Extra columns are appended to the defaults without
  // checking for duplicates, so pass only columns that are not already in the list.
  int VehiculoListado(const char* matricula, const char* estado, int empresa, const char* s_empresa,
                      calc::testing::TFila mas = {}) {
    calc::testing::TFila fila = {{"MATRICULA", matricula}, {"ESTADO_VEHI", estado}, {"EMPRESA", empresa},
                                 {"S_EMPRESA", s_empresa}, {"S_MARCA", "VOLVO"},    {"COD_UNIDAD", "U-1"}};
    for (auto& v : mas) fila.push_back(std::move(v));
    return Insertar("Matriculas", fila);
  }

  // The callbacks capture the fixture, so a dialog using them must not outlive it. Conduce, Gastos
  // and Progreso are left unset here; tests that need them add them to the returned copy.
  TDialogoListados::TEnlaces EnlacesListado() {
    TDialogoListados::TEnlaces e;
    e.Mostrar = [this](const platform::report::PreparedReport& r, const QString& titulo) {
      TImpresoListado impreso{titulo, {}};
      for (const auto& pagina : r.pages)
        for (const auto& item : pagina.items) impreso.textos << r.ItemText(item);
      impresos_.push_back(impreso);
      // The complete report is kept as well as its texts, for checks on page counts, picture sizes
      // and the exported PDF. Each print overwrites it.
      ultimo_ = r;
    };
    // Tools are not printed through Mostrar but through this link, which is given the name of an
    // index. Only that name is recorded.
    e.ImprimirDotacion = [this](const std::string& indice) { dotacion_.push_back(indice); };
    return e;
  }

  // One entry for each report shown, in order, so back() is the latest one.
  std::vector<TImpresoListado> impresos_;
  std::vector<std::string> dotacion_;
  platform::report::PreparedReport ultimo_;
};

// Which groups each kind enables, and what Limpiar leaves: no kind, no
// vehicle choice, Accept disabled.
TEST_F(ListadosTest, EachKindEnablesItsCriteriaAndLimpiarStartsAgain) {
  TDialogoListados d(ctx(), {});
  d.Mostrar(1, "Orden_Matri");
  // Neither a kind nor a vehicle choice has been made yet, and Accept needs both.
  EXPECT_FALSE(d.Controles().Aceptar);
  struct TCasoControles {
    int tipo;
    bool foto, anios, impuestos, ingreso, gastos;
  };
  // The flags follow the order of the struct: picture, years of use, taxes, income type, expenses.
  // Kind 9 enables the middle three, for example, and kind 10 enables taxes and expenses.
  const TCasoControles casos[] = {
      {0, true, false, false, false, false},  {1, false, false, false, false, false},
      {5, false, false, false, false, false}, {7, false, true, false, false, false},
      {8, false, false, false, false, false}, {9, false, true, true, true, false},
      {10, false, false, true, false, true},  {11, false, false, false, false, false}};
  // One dialog goes through the kinds in turn, so this also proves that a choice switches off what
  // the previous kind enabled: going from 9 to 10 must disable years and income type.
  for (const TCasoControles& c : casos) {
    SCOPED_TRACE(c.tipo);
    d.ElegirTipo(c.tipo);
    const TControlesListados& k = d.Controles();
    EXPECT_EQ(k.Foto, c.foto);
    EXPECT_EQ(k.AniosUso, c.anios);
    EXPECT_EQ(k.Impuestos, c.impuestos);
    EXPECT_EQ(k.TipoIngreso, c.ingreso);
    EXPECT_EQ(k.Gastos, c.gastos);
    EXPECT_FALSE(d.Controles().Aceptar);  // no vehicle choice yet
  }
  // Index 1 covers the filtered vehicles and index 0 only the current one. A kind is already
  // chosen, so this is the step that enables Accept.
  d.ElegirVehiculos(1);
  EXPECT_TRUE(d.Controles().Aceptar);
  EXPECT_FALSE(d.Criterios().SoloMatriSel);

  // Expense categories: the fuel choice lives while either combo has one.
  d.ElegirGastoVehi(2, QStringLiteral("Combustible"));
  EXPECT_TRUE(d.Controles().TipoCombus);
  d.ElegirCombustible(4, QStringLiteral("GASOIL"));
  // Changing to another vehicle category does not drop the fuel already chosen; code 4 must still
  // be there.
  d.ElegirGastoVehi(1, QStringLiteral("Averías"));
  EXPECT_TRUE(d.Controles().TipoCombus);
  EXPECT_EQ(d.Criterios().CodTipoCombus, 4);
  // Index 0 is a real choice. With this equipment category set, removing the vehicle one keeps
  // fuel 4, and only removing both clears its code and text and disables the control.
  d.ElegirGastoEqui(0, "Averías");
  d.QuitarGastoVehi();
  EXPECT_EQ(d.Criterios().CodTipoCombus, 4);
  EXPECT_EQ(d.Criterios().TipoGastoVehi, TGastoVehi::Ninguno);
  d.QuitarGastoEqui();
  EXPECT_EQ(d.Criterios().CodTipoCombus, 0);
  EXPECT_TRUE(d.Criterios().STipoCombus.empty());
  EXPECT_FALSE(d.Controles().TipoCombus);

  // Dates: a complete text sets the criterion, a partial one clears it, an
  // impossible one keeps the date and says so.
  common::TRespuestasSimuladas respuestas;
  // The first argument selects the date: true for the start, false for the end. The result tells
  // whether the text was accepted, so it is true for a partial text too.
  EXPECT_TRUE(d.CambiarFecha(true, "01/03/2024"));
  EXPECT_EQ(d.Criterios().FechaDesde, QDate(2024, 3, 1));
  EXPECT_TRUE(d.Controles().QuitarDel);
  // February has no day 31, so the call returns false, 1 March stays as the criterion and one
  // message is recorded.
  EXPECT_FALSE(d.CambiarFecha(true, "31/02/2024"));
  EXPECT_EQ(d.Criterios().FechaDesde, QDate(2024, 3, 1));
  EXPECT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_TRUE(d.CambiarFecha(true, "01/03/__"));
  EXPECT_FALSE(d.Criterios().FechaDesde.isValid());
  // These four calls move criteria away from their defaults, so that the checks after Limpiar
  // prove a real reset.
  d.CambiarAnios(true, "12");
  d.ElegirImpuestos(0);
  d.ElegirOrden(2);
  d.ElegirProveedor(3);

  d.Limpiar();
  // No kind is -1 because 0 is a valid kind, the one that enables the picture choice.
  EXPECT_EQ(d.Criterios().Tipo, -1);
  EXPECT_EQ(d.VehiSele(), -1);
  EXPECT_FALSE(d.Controles().Aceptar);
  EXPECT_FALSE(d.Controles().Gastos);
  EXPECT_EQ(d.Criterios().AniosDesde, 0);
  EXPECT_FALSE(d.Criterios().ConImpuestos);
  EXPECT_EQ(d.Criterios().Orden, TOrdenRepu::Fecha);
  EXPECT_EQ(d.Criterios().CodProveedor, 0);
  EXPECT_FALSE(d.Controles().QuitarProveedor);
}

// The vehicles of a listing: the filter's state 5 is the states "0" to
// "3"; "Vehículo Selccionado" is the current vehicle under the filter, and
// none without a current vehicle.
TEST_F(ListadosTest, ListingsCoverTheFilteredVehicles) {
  const int servicio = VehiculoListado("1111-AAA", "0", 1, "NORTE");
  VehiculoListado("2222-BBB", "3", 1, "NORTE");
  const int baja = VehiculoListado("3333-CCC", "4", 1, "NORTE");
  // With this filter the vehicle in state "4" is left out, while those in "0" and "3" are covered.
  estado().FiltroVehiculos.Estado = 5;
  struct TCasoVehiculos {
    bool solo;
    int vehiculo;
    std::vector<std::string> matriculas;
  };
  // The third case has a current vehicle that exists but fails the filter, and the fourth has code
  // 0, which stands for no current vehicle. Both must list nothing.
  const TCasoVehiculos casos[] = {{false, servicio, {"1111-AAA", "2222-BBB"}},
                                  {true, servicio, {"1111-AAA"}},
                                  {true, baja, {}},
                                  {true, 0, {}}};
  for (const TCasoVehiculos& c : casos) {
    SCOPED_TRACE(c.vehiculo);
    TDialogoListados d(ctx(), EnlacesListado());
    d.Mostrar(c.vehiculo, "Orden_Matri");
    d.ElegirTipo(kListadoVehiculos);
    d.ElegirVehiculos(c.solo ? 0 : 1);
    common::TRespuestasSimuladas respuestas;
    EXPECT_EQ(d.Aceptar(), !c.matriculas.empty());
    // The scratch table is read even when nothing is printed. The third case follows one that
    // listed a vehicle, so an empty result also shows that rows of an earlier run do not remain.
    EXPECT_EQ(Textos("ListaVehi", "MATRICULA", " Order By Matricula", TBase::Local), c.matriculas);
    if (c.matriculas.empty()) {
      ASSERT_EQ(respuestas.Mostrados().size(), 1u);
      EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para listar");
    } else {
      // The count must equal the number of vehicles expected, so each listed row has a vehicle
      // code and has the choice stored in Sele_Uno.
      EXPECT_EQ(
          Contar("ListaVehi", " Where Cod_Matri > 0 and Sele_Uno = " + std::string(c.solo ? "True" : "False"),
                 TBase::Local),
          static_cast<int>(c.matriculas.size()));
    }
  }
  // The condition: the vehicle first, then the filter's clauses.
  TCriteriosInformes c;
  // SoloMatriSel is not set here, and the first check relies on its default being true. The
  // vehicle's clause takes over the Where, so the filter's own Where turns into "and".
  c.Condicion = " Where Empresa = 2";
  c.Vehiculo = 7;
  EXPECT_EQ(CondicionListadosMatri(c), " Where Codigo = 7 and Empresa = 2");
  // Vehiculo is still 7, but it is ignored once the listing is not limited to the current vehicle.
  c.SoloMatriSel = false;
  EXPECT_EQ(CondicionListadosMatri(c), " Where Empresa = 2");
}

// "Años de uso" 3 and 3 on 15/06/2025: registered 15/06/2022 counts three
// years, 16/06/2022 two; both bounds empty list nothing, and the bounds are
// spent by every run.
TEST_F(ListadosTest, YearsOfUseCountWholeYearsToToday) {
  const int v = VehiculoListado("1234-BCD", "0", 1, "NORTE", {{"FECHA_MATRICULA", Dia(2022, 6, 15)}});
  VehiculoListado("5678-FGH", "0", 1, "NORTE", {{"FECHA_MATRICULA", Dia(2022, 6, 16)}});
  // This vehicle has no registration date, so its years cannot be counted and it must not be
  // listed.
  VehiculoListado("0000-SIN", "0", 1, "NORTE");
  TDialogoListados d(ctx(), EnlacesListado());
  d.Mostrar(v, "Orden_Matri");
  d.ElegirTipo(kAniosUso);
  d.ElegirVehiculos(1);
  // Both bounds are inclusive, so 3 and 3 means exactly three completed years. The second vehicle
  // completes its third year on 16/06/2025, one day after the fixed current date.
  d.CambiarAnios(true, "3");
  d.CambiarAnios(false, "3");
  ASSERT_TRUE(d.Aceptar());
  EXPECT_EQ(Textos("ListaVehi", "MATRICULA", "", TBase::Local), std::vector<std::string>{"1234-BCD"});
  ASSERT_EQ(impresos_.size(), 1u);
  EXPECT_EQ(impresos_[0].titulo, QString::fromUtf8("Vehículos entre 3 y 3 año/s"));
  EXPECT_TRUE(impresos_[0].textos.contains("1234-BCD"));
  EXPECT_EQ(d.Criterios().AniosDesde, 0);
  EXPECT_EQ(d.Criterios().AniosHasta, 0);

  common::TRespuestasSimuladas respuestas;
  // The same dialog is accepted again with nothing re-entered. The first run reset the bounds to
  // 0, so this one has no range and lists nothing.
  EXPECT_FALSE(d.Aceptar());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para listar");
  // A bound of 0 counts as not given, so the title names only the other one.
  EXPECT_EQ(TextoAniosUso(2, 0), QString::fromUtf8("Vehículos con más o igual a 2 año/s"));
  EXPECT_EQ(TextoAniosUso(0, 4), QString::fromUtf8("Vehículos con menos o igual a 4 año/s"));
}

// Income: with taxes the line's tax and total, without them the price as
// total and no tax; the period and itinerary choose the lines; the report
// sums per vehicle and in all.
TEST_F(ListadosTest, IncomeKeepsOrLeavesOutTheTaxes) {
  const int v = VehiculoListado("1234-BCD", "0", 1, "NORTE");
  const int iti = Insertar("Itinerarios", {{"ITINERARIO", "MADRID-TOLEDO"}});
  // The amounts are the same in each line, 100 plus 21 of tax making 121, so only the date and the
  // itinerary decide which lines are listed.
  const auto linea = [&](engine::TValue fecha, int itinerario) {
    return Insertar("ItinerariosRuta", {{"MATRICULA", v},
                                        {"PRECIO", 100.0},
                                        {"IMPUESTOS_ITI", 21.0},
                                        {"TOTAL", 121.0},
                                        {"FECHA", fecha},
                                        {"COD_ITINERARIO", itinerario},
                                        {"ITINERARIO", "MADRID-TOLEDO"},
                                        {"S_CLIENTE", "ACME"}});
  };
  // Of the three lines only the first passes the criteria set below: the second falls in April and
  // the third belongs to another itinerary.
  linea(Dia(2024, 3, 10), iti);
  linea(Dia(2024, 4, 2), iti);
  linea(Dia(2024, 3, 20), iti + 1);
  TDialogoListados d(ctx(), EnlacesListado());
  d.Mostrar(v, "Orden_Matri");
  d.ElegirTipo(kIngresos);
  d.ElegirVehiculos(0);
  ASSERT_TRUE(d.CambiarFecha(true, "01/03/2024"));
  ASSERT_TRUE(d.CambiarFecha(false, "31/03/2024"));
  d.ElegirItinerario(iti);

  // Index 0 lists with taxes and index 1 without them.
  d.ElegirImpuestos(0);
  ASSERT_TRUE(d.Aceptar());
  ASSERT_EQ(Contar("ListaIngresos", "", TBase::Local), 1);
  EXPECT_EQ(Textos("ListaIngresos", "S_ITINERARIO", "", TBase::Local),
            std::vector<std::string>{"MADRID-TOLEDO"});
  {
    // The block limits the life of the query, so it is gone before the next run refills the table
    // and before the same memory table name is used again.
    calc::TConsulta q(ctx(), TBase::Local, {"Select * Into Memory DbIngresosPrueba from ListaIngresos"});
    q.Abrir();
    EXPECT_DOUBLE_EQ(calc::Numero(q.Campo("IMPUESTOS")), 21.0);
    EXPECT_DOUBLE_EQ(calc::Numero(q.Campo("TOTAL")), 121.0);
  }
  ASSERT_EQ(impresos_.size(), 1u);
  const QStringList& con = impresos_[0].textos;
  EXPECT_TRUE(con.contains("Ingresos:  Del 01/03/2024,  Al 31/03/2024")) << con.join("|").toStdString();
  EXPECT_TRUE(con.contains(QString::fromUtf8("Totales Vehículo")));
  EXPECT_EQ(con.count("121,00"), 4) << con.join("|").toStdString();  // line, vehicle, company, report

  // Only the tax choice changes. The dates and the itinerary stay in the criteria after a run,
  // unlike the bounds of the years of use; otherwise the other two lines would change the totals.
  d.ElegirImpuestos(1);
  ASSERT_TRUE(d.Aceptar());
  {
    calc::TConsulta q(ctx(), TBase::Local, {"Select * Into Memory DbIngresosPrueba from ListaIngresos"});
    q.Abrir();
    // Without taxes the column is left null and not set to 0, so code reading it must handle a
    // null.
    EXPECT_TRUE(q.Campo("IMPUESTOS").IsNull());
    EXPECT_DOUBLE_EQ(calc::Numero(q.Campo("TOTAL")), 100.0);
  }
  // Price and total are now both 100, and each appears in the line, vehicle, company and report
  // rows: two columns by four places make eight.
  EXPECT_EQ(impresos_.back().textos.count("100,00"), 8) << impresos_.back().textos.join("|").toStdString();
  EXPECT_FALSE(impresos_.back().textos.contains("121,00"));

  // The period's parts bring their own leading space after "Ingresos: ", which is why two spaces
  // come before "Al". With no dates just the prefix remains, including its final space.
  EXPECT_EQ(TextoPeriodoIngresos({}, QDate(2024, 3, 31)), "Ingresos:  Al 31/03/2024");
  EXPECT_EQ(TextoPeriodoIngresos({}, {}), "Ingresos: ");
}

// Drivers and tools: the report covers the chosen vehicles, so the current
// vehicle without rows still prints "Todos los Vehículos"; only a set with
// no rows at all says there is nothing.
TEST_F(ListadosTest, DriversAndToolsCheckTheVehiclesCovered) {
  // The current vehicle has no drivers or tools and the other one has both, so the result depends
  // only on which vehicles are chosen.
  const int sin = VehiculoListado("1111-AAA", "0", 1, "NORTE");
  const int con = VehiculoListado("2222-BBB", "0", 1, "NORTE");
  Insertar("ConductorVehi", {{"MATRICULA", con}, {"CONDUCTOR", "PEREZ"}});
  Insertar("Dotacion", {{"MATRICULA", con}, {"S_HERRAMIENTA", "GATO"}, {"PRECIO", 30.0}});
  for (const int tipo : {kConductores, kDotacionHerramientas}) {
    SCOPED_TRACE(tipo);
    TDialogoListados d(ctx(), EnlacesListado());
    d.Mostrar(sin, "Orden_Matri");
    d.ElegirTipo(tipo);
    d.ElegirVehiculos(1);
    EXPECT_TRUE(d.Aceptar());
    // Narrowing the choice to the current vehicle leaves no rows, so the same kind that has just
    // printed must now return false and show one message.
    d.ElegirVehiculos(0);
    common::TRespuestasSimuladas respuestas;
    EXPECT_FALSE(d.Aceptar());
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, "No existen datos para confeccionar el informe");
  }
  // Two kinds ran but only the drivers went through Mostrar. The tools left their trace in
  // dotacion_ as the index name asked for.
  ASSERT_EQ(impresos_.size(), 1u);
  EXPECT_TRUE(impresos_[0].textos.contains("PEREZ"));
  EXPECT_TRUE(impresos_[0].textos.contains("2222-BBB"));
  EXPECT_EQ(dotacion_, std::vector<std::string>{"Orden_Herra"});
  EXPECT_EQ(Textos("ListaDotacion", "S_EMPRESA", "", TBase::Local).size(), 0u);  // emptied by the last run
}

// The state report keeps each company whole: its vehicles come together
// whatever their state, counted per state, company and in all.
TEST_F(ListadosTest, StateReportGroupsByCompanyThenState) {
  // Companies and states are interleaved on insertion, so neither insertion order nor plate order
  // can pass for the grouping checked below.
  VehiculoListado("1111-AAA", "0", 1, "NORTE");
  VehiculoListado("2222-BBB", "2", 2, "SUR");
  VehiculoListado("3333-CCC", "2", 1, "NORTE");
  VehiculoListado("4444-DDD", "0", 2, "SUR", {{"OBSERVACIONES", "Sin ITV"}});
  estado().Config.Empre_Activa = true;
  TDialogoListados d(ctx(), EnlacesListado());
  d.Mostrar(0, "Orden_Matri");
  d.ElegirTipo(kEstadoVehiculos);
  d.ElegirVehiculos(1);
  ASSERT_TRUE(d.Aceptar());
  {
    calc::TTabla t(ctx(), TBase::Local, "ListaVehi");
    // Reading through this index gives the company first and the state second: NORTE with "0" and
    // "2", then SUR with "0" and "2". The groups need this order, or a company would be split into
    // several.
    t->SetIndexName("Orden_EstadoVehi");
    std::vector<std::string> orden;
    for (t->First(); !t->Eof(); t->Next()) orden.push_back(calc::Texto(t.Campo("MATRICULA")).toStdString());
    EXPECT_EQ(orden, (std::vector<std::string>{"1111-AAA", "3333-CCC", "4444-DDD", "2222-BBB"}));
  }
  ASSERT_EQ(impresos_.size(), 1u);
  const QStringList& t = impresos_[0].textos;
  // Two companies with two states each make four state groups of one vehicle. Each company then
  // counts two, and the report counts four.
  EXPECT_EQ(t.count(QString::fromUtf8("Total Vehículos Estado: 1")), 4) << t.join("|").toStdString();
  EXPECT_EQ(t.count(QString::fromUtf8("Total Vehículos Empresa: 2")), 2);
  EXPECT_TRUE(t.contains(QString::fromUtf8("TOTAL VEHÍCULOS: 4")));
  EXPECT_TRUE(t.contains("Empresa: NORTE"));
  EXPECT_TRUE(t.contains(QString::fromUtf8("Estado: Vehículos en Taller por Avería")));
  EXPECT_TRUE(t.contains("Sin ITV"));
  // A code that is not a known state gives an empty text.
  EXPECT_EQ(TextoEstadoVehiculo("9"), QString());
  EXPECT_EQ(TextoGrupoEstado("1"), QString::fromUtf8("Vehículos en Taller por Acciente"));
}

// Intervals (the maintenance page's report), parts and technical data;
// expenses and delivery notes go to their windows.
TEST_F(ListadosTest, IntervalsPartsAndHandOverKinds) {
  const int v =
      VehiculoListado("1234-BCD", "0", 1, "NORTE", {{"TOTAL_HORAS", 1234.5}, {"NUM_CHASIS", "VF123"}});
  Insertar("RepuMatri", {{"MATRICULA", v}, {"ARTICULO", "FILTRO ACEITE"}, {"REFERENCIA", "FA-1"}});
  TDialogoListados::TEnlaces e = EnlacesListado();
  std::vector<int> conduces;
  std::vector<TCriteriosInformes> gastos;
  e.Conduce = [&](int vehiculo) { conduces.push_back(vehiculo); };
  // Conduce is set in these links but Gastos is not, which is what the expenses check below
  // depends on. A second dialog is built later with both.
  TDialogoListados d(ctx(), e);
  d.Mostrar(v, "Orden_Km");
  // The vehicle choice is made once, before the kind, and must survive the changes of kind that
  // follow.
  d.ElegirVehiculos(0);
  {
    common::TRespuestasSimuladas respuestas;
    // The vehicle has no intervals yet, so the run fails with a message of its own, shown as an
    // error. The row inserted further down makes the same kind succeed.
    d.ElegirTipo(kIntervalosMantto);
    EXPECT_FALSE(d.Aceptar());
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay Intervalos para listar");
    EXPECT_EQ(respuestas.Mostrados()[0].tipo, common::TipoMensaje::Error);
    // Expenses without the expense run registered.
    d.ElegirTipo(kGastos);
    // Without a Gastos link the dialog cannot hand over the run, so Aceptar returns false and adds
    // a second message.
    EXPECT_FALSE(d.Aceptar());
    EXPECT_EQ(respuestas.Mostrados().size(), 2u);
  }
  Insertar("IntervalosMantto", {{"MATRICULA", v}, {"S_TAREA", "ACEITE"}, {"INTERVALOKM", 15000}});
  d.ElegirTipo(kIntervalosMantto);
  ASSERT_TRUE(d.Aceptar());
  // The hours are stored as 1234.5 and printed in Spanish format, with a point for thousands, a
  // comma for decimals and two decimal places.
  EXPECT_TRUE(impresos_.back().textos.contains("Horas:  1.234,50"))
      << impresos_.back().textos.join("|").toStdString();
  EXPECT_TRUE(impresos_.back().textos.contains("ACEITE"));
  d.ElegirTipo(kRepuestosAsignados);
  ASSERT_TRUE(d.Aceptar());
  // The part row was inserted without a company, so the fill has to take this name from its
  // vehicle.
  EXPECT_EQ(Textos("ListaRepuVehi", "S_EMPRESA", "", TBase::Local), std::vector<std::string>{"NORTE"});
  EXPECT_TRUE(impresos_.back().textos.contains("FILTRO ACEITE"));
  d.ElegirTipo(kDatosTecnicos);
  ASSERT_TRUE(d.Aceptar());
  EXPECT_TRUE(impresos_.back().textos.contains("VF123"));
  d.ElegirTipo(kConduceMateriales);
  // For this kind the dialog passes the code of the current vehicle to the Conduce link.
  EXPECT_TRUE(d.Aceptar());
  EXPECT_EQ(conduces, std::vector<int>{v});

  // The expense run's result matters: returning true here goes with the true expected from
  // Aceptar.
  e.Gastos = [&](const TCriteriosInformes& c) {
    gastos.push_back(c);
    return true;
  };
  TDialogoListados con_gastos(ctx(), e);
  con_gastos.Mostrar(v, "Orden_Matri");
  con_gastos.ElegirTipo(kGastos);
  con_gastos.ElegirVehiculos(1);
  // The choice must reach the run both as a category and as its text, since the two are held in
  // separate criteria.
  con_gastos.ElegirGastoVehi(5, QStringLiteral("Mantenimiento"));
  EXPECT_TRUE(con_gastos.Aceptar());
  ASSERT_EQ(gastos.size(), 1u);
  EXPECT_EQ(gastos[0].TipoGastoVehi, TGastoVehi::Mantenimiento);
  EXPECT_EQ(gastos[0].STipoGastoVehi, "Mantenimiento");
  EXPECT_FALSE(gastos[0].SoloMatriSel);
}

// The vehicle listing, one vehicle a page with its drivers, tools (and
// their total) and parts, read back from its PDF.
TEST_F(ListadosTest, VehicleListingPrintsEachVehicleWithItsLines) {
  // Checked first because nearly everything this test verifies is read from the PDF.
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed";
  const int v =
      VehiculoListado("1234-BCD", "3", 1, "NORTE", {{"KILOMETROS", 80000}, {"DATOS_TEC", "Motor 420 CV"}});
  // State "4" is listed as well, since this test sets no vehicle filter. State "3" must print as
  // "Taller" and "4" as "Baja".
  const int w = VehiculoListado("5678-FGH", "4", 1, "NORTE");
  Insertar("ConductorVehi", {{"MATRICULA", v}, {"CONDUCTOR", "PEREZ"}, {"MOVIL", "600111222"}});
  Insertar("Dotacion", {{"MATRICULA", v}, {"S_HERRAMIENTA", "GATO"}, {"PRECIO", 30.0}});
  Insertar("Dotacion", {{"MATRICULA", v}, {"S_HERRAMIENTA", "LLAVE"}, {"PRECIO", 12.5}});
  // This tool belongs to the other vehicle. The first page must total 30,00 + 12,50 = 42,50, and
  // including this one by mistake would give 141,50.
  Insertar("Dotacion", {{"MATRICULA", w}, {"S_HERRAMIENTA", "CADENAS"}, {"PRECIO", 99.0}});
  Insertar("RepuMatri", {{"MATRICULA", w}, {"ARTICULO", "ESCOBILLA"}});
  TDialogoListados d(ctx(), EnlacesListado());
  d.Mostrar(v, "Orden_Matri");
  d.ElegirTipo(kListadoVehiculos);
  d.ElegirVehiculos(1);
  d.ElegirFoto(1);
  ASSERT_TRUE(d.Aceptar());
  // The page checks below rely on one page for each vehicle, with page one for 1234-BCD and page
  // two for 5678-FGH.
  ASSERT_EQ(ultimo_.PageCount(), 2);
  const QString pdf = QDir(QString::fromStdString(carpeta_)).filePath("vehiculos.pdf");
  QString error;
  ASSERT_TRUE(ultimo_.ExportPdf(pdf, &error)) << error.toStdString();
  const QStringList paginas = report_test::PdfPages(pdf);
  ASSERT_EQ(paginas.size(), 2);
  for (const char* t : {"Listado de Vehículos", "1234-BCD", "Taller", "80.000", "PEREZ", "600111222", "GATO",
                        "Importe Total:", "42,50", "Motor 420 CV"}) {
    EXPECT_TRUE(paginas[0].contains(QString::fromUtf8(t))) << t << "\n" << paginas[0].toStdString();
  }
  EXPECT_FALSE(paginas[0].contains("CADENAS"));
  EXPECT_FALSE(paginas[0].contains("ESCOBILLA"));
  for (const char* t : {"5678-FGH", "Baja", "CADENAS", "99,00", "ESCOBILLA"}) {
    EXPECT_TRUE(paginas[1].contains(QString::fromUtf8(t))) << t << "\n" << paginas[1].toStdString();
  }
  // The second vehicle has no drivers, so the heading of that section must be left out together
  // with its lines.
  EXPECT_FALSE(paginas[1].contains("CONDUCTORES")) << paginas[1].toStdString();
}

// "Con Foto": the picture at the settings' size cut to 245 pixels; a
// vehicle whose own file is missing takes the program's "Garvento.jpg";
// without the choice no picture is printed.
TEST_F(ListadosTest, VehicleListingPictureFallsBackAndIsCutTo245Pixels) {
  // The folder for pictures is obtained through the program folder, so this must be set before
  // RutaImagenes is used.
  estado().CarpetaPrograma = QString::fromStdString(carpeta_);
  ASSERT_TRUE(QDir().mkpath(estado().RutaImagenes()));
  QImage logo(40, 30, QImage::Format_RGB32);
  logo.fill(Qt::blue);
  ASSERT_TRUE(logo.save(QDir(estado().RutaImagenes()).filePath("Garvento.jpg"), "JPG"));
  // The height is above the limit of 245 and the width is below it. Only the height is cut and the
  // width stays at 100; keeping the proportions would have given about 82.
  estado().Config.H_Foto_Vehi = 300;
  estado().Config.W_Foto_Vehi = 100;
  // The folder and file name are set but no such file exists, which forces the fallback to the
  // program's picture.
  const int v =
      VehiculoListado("1234-BCD", "0", 1, "NORTE", {{"CAMINO", carpeta_ + "/"}, {"NOM_FOTO", "no_esta.jpg"}});
  // Index 0 prints the picture and index 1 leaves it out.
  for (const int foto : {0, 1}) {
    SCOPED_TRACE(foto);
    TDialogoListados d(ctx(), EnlacesListado());
    d.Mostrar(v, "Orden_Matri");
    d.ElegirTipo(kListadoVehiculos);
    d.ElegirVehiculos(0);
    d.ElegirFoto(foto);
    ASSERT_TRUE(d.Aceptar());
    std::vector<QRectF> imagenes;
    // Image items without a loaded picture are skipped, so only pictures really drawn are counted.
    for (const auto& item : ultimo_.pages.front().items)
      if (item.type == platform::report::DrawItem::Type::Image && !item.image.isNull())
        imagenes.push_back(item.rect);
    if (foto == 1) {
      EXPECT_TRUE(imagenes.empty());
      continue;
    }
    ASSERT_EQ(imagenes.size(), 1u);
    EXPECT_NEAR(imagenes[0].height(), platform::report::PixelsToMm(245), 0.01);
    EXPECT_NEAR(imagenes[0].width(), platform::report::PixelsToMm(100), 0.01);
  }
}

// The progress window of a run, as the dialog drives it.
class TProgresoListados final : public kit::IProgreso {
 public:
  void Abrir(kit::TTituloProgreso titulo) override {
    pasos.push_back(titulo == kit::TTituloProgreso::Informe ? "abrir Informe" : "abrir");
  }
  void Avanzar() override { pasos.push_back("paso"); }
  void Cerrar() override { pasos.push_back("cerrar"); }
  std::vector<std::string> pasos;
};

// State pictures: one row per vehicle with its driver and its pictures;
// the run steps the progress window once per vehicle under "Generando
// Informe"; a set without vehicles says there is nothing.
TEST_F(ListadosTest, StatePicturesOneRowPerVehicleWithProgress) {
  // The trailing slash is needed because this value is also stored as the picture's folder, apart
  // from its file name.
  const QString carpeta = QString::fromStdString(carpeta_) + "/";
  QImage foto(20, 20, QImage::Format_RGB32);
  foto.fill(Qt::red);
  ASSERT_TRUE(foto.save(carpeta + "golpe.png"));
  // The first picture exists on disk. The second has a name but no folder and no file, so it must
  // not be drawn or stop the report.
  const int v = VehiculoListado("1234-BCD", "1", 1, "NORTE",
                                {{"S_CONDUCTOR", "PEREZ"},
                                 {"RUTA_FOTO_ESTADO_1", carpeta.toStdString()},
                                 {"NOM_FOTO_ESTADO_1", "golpe.png"},
                                 {"NOM_FOTO_ESTADO_2", "falta.png"}});
  // With no driver and no pictures, this vehicle must still get its row, with both texts empty.
  VehiculoListado("5678-FGH", "0", 1, "NORTE");
  TProgresoListados progreso;
  TDialogoListados::TEnlaces e = EnlacesListado();
  // The link holds a plain pointer, so the recorder is declared before the dialog and outlives it.
  e.Progreso = &progreso;
  TDialogoListados d(ctx(), e);
  d.Mostrar(v, "Orden_Matri");
  d.ElegirTipo(kImagenesEstado);
  d.ElegirVehiculos(1);
  ASSERT_TRUE(d.Aceptar());
  // Two vehicles give two steps between opening and closing, including the one without pictures.
  EXPECT_EQ(progreso.pasos, (std::vector<std::string>{"abrir Informe", "paso", "paso", "cerrar"}));
  EXPECT_EQ(Textos("ListaConductorVehi", "CONDUCTOR", " Order By S_Matricula", TBase::Local),
            (std::vector<std::string>{"PEREZ", ""}));
  EXPECT_EQ(Textos("ListaConductorVehi", "NOM_FOTO_ESTADO_1", " Order By S_Matricula", TBase::Local),
            (std::vector<std::string>{"golpe.png", ""}));
  ASSERT_EQ(impresos_.size(), 1u);
  EXPECT_EQ(impresos_[0].titulo, QString::fromUtf8("Imágenes de VehÍculos"));
  int imagenes = 0;
  for (const auto& pagina : ultimo_.pages)
    for (const auto& item : pagina.items)
      if (item.type == platform::report::DrawItem::Type::Image && !item.image.isNull()) ++imagenes;
  EXPECT_EQ(imagenes, 1);  // the one file there; the missing one stays empty

  // Both vehicles belong to company 1, so company 9 leaves an empty set. The filter is changed
  // before Mostrar is called again, and the kind and the vehicles are then chosen anew.
  estado().FiltroVehiculos.Empresa = 9;
  d.Mostrar(v, "Orden_Matri");
  d.ElegirTipo(kImagenesEstado);
  d.ElegirVehiculos(1);
  common::TRespuestasSimuladas respuestas;
  EXPECT_FALSE(d.Aceptar());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No existen datos para confeccionar el informe");
}

}  // namespace
}  // namespace vehreports::testing
