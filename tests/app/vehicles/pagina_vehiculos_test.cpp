// The vehicles page: what a show reads, updates and writes into the page
// state, the actions with their rights and results, the filter removal,
// the sort by a column title and the remembered tab.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/lists/estado_pagina.h"
#include "app/vehicles/filtro_vehiculos_dialogo.h"
#include "app/vehicles/pagina_vehiculos.h"
#include "engine/sql/datasets/engine_table.h"
#include "platform/desktop.h"
#include "platform/ini_file.h"
#include "tests/app/vehicles/pagina_fixture.h"

namespace vehicles::testing {
namespace {

using common::TRespuestasSimuladas;

// Runs the real page against a test table and a page state kept in memory, so each test acts
// through the page and then checks three places: the table, the controls' state and the
// configuration file.
class PaginaVehiculosTest : public PaginaTest {
 protected:
  // The page is given this same table component, so what a test reads through matriculas_ carries
  // the page's own filter, order and current record.
  void SetUp() override {
    PaginaTest::SetUp();
    matriculas_ = &Tabla("Matriculas");
  }
  // Each call builds a new page over the same page state and table. The page before it is
  // destroyed, so a reference from an earlier call must not be used afterwards.
  VehiclesPage& Pagina(VehiclesPage::TEnlaces enlaces = {}) {
    pagina_ = std::make_unique<VehiclesPage>(ctx(), estadoPagina_, *matriculas_, std::move(enlaces));
    return *pagina_;
  }
  // Opens the file afresh on each call to see what the page has just written. The default
  // "<ninguna>" tells a missing key from one stored empty.
  QString Ini(const char* seccion, const char* clave) {
    return platform::TIniFile(estado().RutaConfigIni()).ReadString(seccion, clave, "<ninguna>");
  }
  bool Habilitada(const char* accion) { return estadoPagina_.AccionHabilitada(accion); }

  engine::TEngineTable* matriculas_ = nullptr;
  // Declared before pagina_ so that it is destroyed after the page that works on it.
  app::lists::TPageState estadoPagina_{"TFormMatriculas"};
  std::unique_ptr<VehiclesPage> pagina_;
};

TEST_F(PaginaVehiculosTest, SinFiltroGuardadoMuestraLosVehiculosEnServicio) {
  // One vehicle in state 0 and one in state 2: only the first may appear while the default filter
  // holds. Its CONTROL_MANTTO of 2 is what the maintenance label is checked against below.
  Vehiculo("1111-AAA", "0", 0, 0, 0, {{"CONTROL_MANTTO", 2}});
  Vehiculo("2222-BBB", "2");
  VehiclesPage& p = Pagina();
  p.FormShow();
  EXPECT_EQ(estado().PantallaActual, kPaginaVehiculos);
  // With nothing saved in the file the show falls back to state 0, and the shared filter state
  // must agree with the page's criteria.
  EXPECT_EQ(p.Criterios().EstadoVehi, 0);
  EXPECT_EQ(estado().FiltroVehiculos.Estado, 0);
  EXPECT_EQ(Matriculas(*matriculas_), std::vector<std::string>{"1111-AAA"});
  EXPECT_EQ(estadoPagina_.Texto("PnlNumReg"), "1");
  EXPECT_EQ(estadoPagina_.Texto("LblControlMantto"), "Kilómetros y Horas");
  EXPECT_TRUE(Habilitada("AccionEliminarFiltroEmpre"));
  EXPECT_TRUE(Habilitada("AccionEditarMatri"));
  EXPECT_FALSE(Habilitada("AccionBuscarSiguienteMatri"));
  EXPECT_EQ(estadoPagina_.Visible("AccionListaIngresosGastos"), false);
  // Only the beginning is compared, because the hint goes on while a filter is applied. Once the
  // filter is removed the whole hint must equal this text without its ending.
  EXPECT_TRUE(estadoPagina_.HintRejilla("GridVehi").startsWith("DOBLE CLICK para Editar Registro"));

  // "Eliminar Filtro": -1 and empty dates written, every vehicle listed now
  // and at the next show.
  p.AccionEliminarFiltroEmpre();
  EXPECT_EQ(Ini("FiltroMatri", "EstadoVehi"), "-1");
  EXPECT_EQ(Ini("FiltroMatri", "FechaAlta"), "");
  EXPECT_FALSE(Habilitada("AccionEliminarFiltroEmpre"));
  EXPECT_EQ(estadoPagina_.Texto("PnlNumReg"), "2");
  EXPECT_EQ(estadoPagina_.HintRejilla("GridVehi"), "DOBLE CLICK para Editar Registro");
  // This show starts with -1 saved, unlike the first one, which found no key. A saved "no filter"
  // must not be taken for a missing filter and turned back into state 0.
  p.FormShow();
  EXPECT_EQ(Matriculas(*matriculas_).size(), 2u);
  EXPECT_FALSE(Habilitada("AccionEliminarFiltroEmpre"));
}

TEST_F(PaginaVehiculosTest, CadaMuestraDaDeBajaLoQueHaLlegadoASuFecha) {
  const QDate hoy = ctx().Hoy();
  const int hoyBaja = Vehiculo("HOY", "0", 0, 0, 0, {{"FECHA_BAJA", calc::DiaMotor(hoy)}});
  // Three days back, in spite of the name: a date already passed counts as much as today's, so a
  // day on which the page was not shown is made up later.
  const int ayer = Vehiculo("AYER", "0", 0, 0, 0, {{"FECHA_BAJA", calc::DiaMotor(hoy.addDays(-3))}});
  const int manana = Vehiculo("MANANA", "0", 0, 0, 0, {{"FECHA_BAJA", calc::DiaMotor(hoy.addDays(1))}});
  // Its date has passed too, but it is in state 2: only vehicles in state 0 are moved to state 4.
  const int taller = Vehiculo("TALLER", "2", 0, 0, 0, {{"FECHA_BAJA", calc::DiaMotor(hoy.addDays(-1))}});
  const int sinFecha = Vehiculo("SINFECHA", "0");
  // Of the three drivers this one alone has both TIPO_CONTRATO true and a date reached. The next
  // two each fail one of those conditions and must keep state 0.
  const int temporal = Insertar("Conductores", {{"CONDUCTOR", "TEMPORAL"}, {"ESTADO_PERSONA", "0"},
                                                {"TIPO_CONTRATO", true}, {"FECHA_BAJA", calc::DiaMotor(hoy)}});
  const int fijo = Insertar("Conductores", {{"CONDUCTOR", "FIJO"}, {"ESTADO_PERSONA", "0"},
                                            {"TIPO_CONTRATO", false}, {"FECHA_BAJA", calc::DiaMotor(hoy)}});
  const int futuro = Insertar("Conductores", {{"CONDUCTOR", "FUTURO"}, {"ESTADO_PERSONA", "0"},
                                              {"TIPO_CONTRATO", true}, {"FECHA_BAJA", calc::DiaMotor(hoy.addDays(1))}});
  // Saving empty criteria keeps the show from falling back to state 0. Under that filter the
  // Locate at the end could not find HOY, which is in state 4 by then.
  GuardarFiltroIni(estado().RutaConfigIni(), {});
  Pagina().FormShow();
  // Reads the stored value by code, apart from the page's table component. Comparing with a vector
  // of one text also checks that a single record matched.
  auto estadoVehi = [&](int v) { return Textos("Matriculas", "ESTADO_VEHI", " Where Codigo = " + std::to_string(v)); };
  auto estadoPersona = [&](int c) {
    return Textos("Conductores", "ESTADO_PERSONA", " Where Codigo = " + std::to_string(c));
  };
  EXPECT_EQ(estadoVehi(hoyBaja), std::vector<std::string>{"4"});
  EXPECT_EQ(estadoVehi(ayer), std::vector<std::string>{"4"});
  EXPECT_EQ(estadoVehi(manana), std::vector<std::string>{"0"});
  EXPECT_EQ(estadoVehi(taller), std::vector<std::string>{"2"});
  EXPECT_EQ(estadoVehi(sinFecha), std::vector<std::string>{"0"});
  EXPECT_EQ(estadoPersona(temporal), std::vector<std::string>{"2"});
  EXPECT_EQ(estadoPersona(fijo), std::vector<std::string>{"0"});
  EXPECT_EQ(estadoPersona(futuro), std::vector<std::string>{"0"});
  // The page's table shows the new state at once.
  ASSERT_TRUE(matriculas_->Locate("CODIGO", engine::TValue(hoyBaja)));
  EXPECT_EQ(matriculas_->FieldByName("ESTADO_VEHI").AsString(), "4");
}

TEST_F(PaginaVehiculosTest, ListaVaciaYDerechos) {
  // Counts the times the editor is opened, to prove that a refused action stops before reaching
  // it.
  int editores = 0;
  VehiclesPage::TEnlaces e;
  e.EditarVehiculo = [&](int) {
    ++editores;
    return VehiclesPage::TEnlaces::TEdicion{};
  };
  VehiclesPage& p = Pagina(e);
  p.FormShow();
  EXPECT_EQ(estadoPagina_.Texto("PnlNumReg"), "0");
  for (const char* a : {"AccionEditarMatri", "AccionEliminarMatri", "AccionBuscarMatri", "BtnImprimir"})
    EXPECT_FALSE(Habilitada(a)) << a;
  // Adding and filtering need no current record, so an empty list leaves them enabled.
  EXPECT_TRUE(Habilitada("AccionAnadirMatri"));
  EXPECT_TRUE(Habilitada("AccionFiltroEmpresa"));

  // Records the messages shown from here to the end of the test. They accumulate: index 0 is the
  // empty-table message and 1 to 3 are the refusals.
  TRespuestasSimuladas r;
  // Called directly although the action is disabled: the method checks the empty table by itself
  // and does not rely on the button's state.
  p.AccionEditarMatri();
  ASSERT_EQ(r.Mostrados().size(), 1u);
  EXPECT_EQ(r.Mostrados()[0].titulo, "Error al editar Vehículo.");
  EXPECT_EQ(r.Mostrados()[0].texto, "La base de datos de Vehículos está vacía.");

  // The table is still empty, yet editing and deleting must now give the rights message: rights
  // are checked before the records.
  estado().Derechos = {false, false, false};
  p.AccionAnadirMatri();
  p.AccionEditarMatri();
  p.AccionEliminarMatri();
  ASSERT_EQ(r.Mostrados().size(), 4u);
  for (std::size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(r.Mostrados()[i].titulo, "Atención");
    EXPECT_EQ(r.Mostrados()[i].texto, common::MensajeSinDerechos("ADMIN"));
  }
  EXPECT_EQ(editores, 0);
  estado().Derechos = {true, true, true};
  p.AccionAnadirMatri();
  EXPECT_EQ(editores, 1);
}

TEST_F(PaginaVehiculosTest, EditarRecalculaAvisosSoloSiCambianLosKilometros) {
  const int v = Vehiculo("1111-AAA", "0");
  std::vector<int> recalculados;
  // The link returns this variable by reference capture, so changing it below changes the answer
  // of the next edit.
  VehiclesPage::TEnlaces::TEdicion resultado{true, 1000, 1000};
  VehiclesPage::TEnlaces e;
  e.EditarVehiculo = [&](int modo) {
    EXPECT_EQ(modo, 2);
    return resultado;
  };
  e.RecalcularAvisosVehiculo = [&](int vehiculo) { recalculados.push_back(vehiculo); };
  int columnas = 0;  // the detail grids laid out again after each accepted edit only
  e.AplicarColumnasDetalle = [&] { ++columnas; };
  VehiclesPage& p = Pagina(e);
  p.FormShow();
  // Both kilometre figures are 1000, so no alert is recalculated, but the accepted edit still lays
  // out the detail columns once.
  p.AccionEditarMatri();
  EXPECT_TRUE(recalculados.empty());
  // 1500 against 1000: the kilometres now differ and the edited vehicle's code must reach the
  // recalculation.
  resultado.km_actuales = 1500;
  p.AccionEditarMatri();
  EXPECT_EQ(recalculados, std::vector<int>{v});
  EXPECT_EQ(columnas, 2);
  // The figures still differ, 1500 against 1000, so only the cancelled edit can explain that
  // neither counter moves.
  resultado.aceptado = false;
  p.AccionEditarMatri();
  EXPECT_EQ(recalculados.size(), 1u);
  EXPECT_EQ(columnas, 2);
}

TEST_F(PaginaVehiculosTest, OrdenPorTituloYPestanaRecordados) {
  // The brands run opposite to the plates, AUDI on 2222-BBB and VOLVO on 1111-AAA, so the two
  // sorts give different lists.
  Vehiculo("2222-BBB", "0", 0, 0, 0, {{"S_MARCA", "AUDI"}});
  Vehiculo("1111-AAA", "0", 0, 0, 0, {{"S_MARCA", "VOLVO"}});
  VehiclesPage& p = Pagina();
  p.FormShow();
  p.ClickTitulo("MATRICULA");
  EXPECT_EQ(Ini("Matriculas", "OrdenIndice"), "Orden_Matri");
  EXPECT_EQ(Matriculas(*matriculas_), (std::vector<std::string>{"1111-AAA", "2222-BBB"}));
  // "Horas" sorts nothing and changes nothing, yet the name is written.
  platform::TIniFile(estado().RutaConfigIni()).WriteString("Matriculas", "OrdenIndice", "");
  p.ClickTitulo("TOTAL_HORAS");
  EXPECT_EQ(p.Orden(), "Orden_Matri");
  EXPECT_EQ(Ini("Matriculas", "OrdenIndice"), "Orden_Matri");
  p.ClickTitulo("S_MARCA");
  EXPECT_EQ(Matriculas(*matriculas_), (std::vector<std::string>{"2222-BBB", "1111-AAA"}));

  p.CambiarPestana(kConductores);
  p.MoverSeparador(240);
  EXPECT_EQ(Ini("Matriculas", "PaginaInfo"), "3");
  EXPECT_EQ(Ini("Matriculas", "PnlBdAux"), "240");

  // A later show (a new page too) sorts and shows the tab as remembered.
  matriculas_->SetIndexName("");
  // Replaces the first page, so p is not valid from here on. The new page knows the tab and the
  // separator only from what was saved.
  VehiclesPage& otra = Pagina();
  otra.FormShow();
  EXPECT_EQ(estadoPagina_.PaginaActiva("PcVisualizar"), kConductores);
  EXPECT_EQ(estadoPagina_.Valor("PnlBdAux"), 240);
  EXPECT_EQ(Matriculas(*matriculas_), (std::vector<std::string>{"2222-BBB", "1111-AAA"}));
}

TEST_F(PaginaVehiculosTest, FiltroDesdeLaPagina) {
  const int empresa = Insertar("Empresas", {{"EMPRESA", "TRANSPORTES SUR"}});
  Vehiculo("1111-AAA", "0", empresa);
  Vehiculo("2222-BBB", "1");
  // It has the right company but state 4, while 2222-BBB has no company. Each criterion has to
  // drop a vehicle for 1111-AAA to be left alone.
  Vehiculo("3333-CCC", "4", empresa);
  int avisos = 0;
  VehiclesPage::TEnlaces e;
  // Drives the real filter dialog on the page's table in place of a user. Returning true tells the
  // page that the filter was accepted.
  e.Filtrar = [&] {
    TFiltroVehiDialogo d(ctx(), matriculas_);
    d.Mostrar();
    d.Controles().Elegir(TCriterioVehi::Estado, 5);
    d.Controles().Elegir(TCriterioVehi::Empresa, empresa);
    d.Aceptar();
    return true;
  };
  e.RefrescarAvisos = [&] { ++avisos; };
  VehiclesPage& p = Pagina(e);
  p.FormShow();
  p.AccionFiltroEmpresa();
  EXPECT_EQ(Matriculas(*matriculas_), std::vector<std::string>{"1111-AAA"});
  EXPECT_EQ(estadoPagina_.Texto("LblEstado"), "En Servicio y En Taller");
  EXPECT_EQ(estadoPagina_.Texto("PnlNumReg"), "1");
  EXPECT_TRUE(Habilitada("AccionEliminarFiltroEmpre"));
  // One refresh in all, counting both the show and the filter action.
  EXPECT_EQ(avisos, 1);
  const QString hint = estadoPagina_.HintRejilla("GridVehi");
  EXPECT_TRUE(hint.contains("Filtro aplicado:")) << hint.toStdString();
  EXPECT_TRUE(hint.contains("Empresa: TRANSPORTES SUR")) << hint.toStdString();
  EXPECT_TRUE(hint.contains("Estado: En Servicio y En Taller")) << hint.toStdString();

  // The next show reads the same filter back.
  p.FormShow();
  EXPECT_EQ(Matriculas(*matriculas_), std::vector<std::string>{"1111-AAA"});
  EXPECT_EQ(p.Criterios().SEstadoVehi, "En Servicio y En Taller");
}

TEST_F(PaginaVehiculosTest, DocumentosDelVehiculo) {
  const QString carpeta = QString::fromStdString(carpeta_) + "/docs";
  QDir().mkpath(carpeta);
  // An empty file will do, since it only has to exist. The second vehicle names falta.pdf in the
  // same folder, which is not created.
  QFile f(carpeta + "/ficha.pdf");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  Vehiculo("1111-AAA", "0", 0, 0, 0, {{"ANVERSO", (carpeta + "/ficha.pdf").toStdString()},
                                      {"CARPETA_DOC", carpeta.toStdString()}});
  Vehiculo("2222-BBB", "0", 0, 0, 0, {{"ANVERSO", (carpeta + "/falta.pdf").toStdString()}});
  platform::TRecordingLauncher lanzador;
  // Takes the place of the desktop launcher while in scope, so openings are recorded in lanzador,
  // which is declared first in order to outlive it.
  platform::TScopedDesktopLauncher usar(lanzador);
  VehiclesPage& p = Pagina();
  p.FormShow();
  ASSERT_TRUE(matriculas_->Locate("MATRICULA", engine::TValue("1111-AAA")));
  // Locate moves the table from outside the page, so the actions are brought up to date with the
  // new record before they are checked.
  p.Refrescar();
  EXPECT_TRUE(Habilitada("AccionDocEscaneadoA"));
  EXPECT_TRUE(Habilitada("AccionDocAsociados"));
  p.AccionDocEscaneadoA();
  p.AccionDocAsociados();
  ASSERT_EQ(lanzador.launched.size(), 2u);
  EXPECT_EQ(lanzador.launched[0].toLocalFile(), carpeta + "/ficha.pdf");
  EXPECT_EQ(lanzador.launched[1].toLocalFile(), carpeta);

  ASSERT_TRUE(matriculas_->Locate("MATRICULA", engine::TValue("2222-BBB")));
  p.Refrescar();
  EXPECT_FALSE(Habilitada("AccionDocAsociados"));
  TRespuestasSimuladas r;
  // The path is filled in but the file is missing: the user gets a message and the launch count
  // stays at 2.
  p.AccionDocEscaneadoA();
  ASSERT_EQ(r.Mostrados().size(), 1u);
  EXPECT_EQ(r.Mostrados()[0].texto, "No encuentro el fichero");
  EXPECT_EQ(lanzador.launched.size(), 2u);
}

}  // namespace
}  // namespace vehicles::testing
