// The modules' windows as GarventoMU wires them behind the main window's
// actions, offscreen over a local installation: the auxiliary-table lists,
// the driver-document and minimum-stock notices, the personnel list (and
// the protective-equipment notices after an accepted person), the
// warehouse page created once in its tab.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QThread>
#include <QDialog>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QPushButton>
#include <QTableWidget>

#include "app/catalogues/avisos_personal.h"
#include "app/catalogues/catalogos.h"
#include "app/catalogues/forms/aperturas.h"
#include "app/shell/abrir_tablas.h"
#include "app/shell/campos.h"
#include "app/shell/cargar_configuracion.h"
#include "app/shell/forms/form_principal.h"
#include "app/programa/modulos_programa.h"
#include "app/programa/ventanas_programa.h"
#include "app/shell/modulos_principal.h"
#include "app/shell/tabla_abierta.h"
#include "app/shell/testing/fakes.h"
#include "app/catalogues/ventanas_catalogos.h"
#include "app/controls/forms/form_datos_controles.h"
#include "app/controls/forms/form_lecturas.h"
#include "app/maintenance/forms/form_mantenimiento.h"
#include "app/vehicles/ventanas_vehiculos.h"
#include "app/warehouse/forms/catalogos_almacen.h"
#include "app/warehouse/forms/form_almacen_repu.h"
#include "app/warehouse/ventanas_almacen.h"
#include "common/form_base.h"
#include "engine/sql/datasets/engine_table.h"
#include "platform/tab_pages.h"
#include "tests/app/shell/core/shell_fixture.h"

namespace app::shell {
namespace {

// A modal window as the stand-in saw it: its class, its title and the
// module code while it was up.
struct TModalVisto {
  QString clase;
  QString titulo;
  int modulo = -1;
};

class VentanasProgramaTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    avisos_ = std::make_shared<testing::TAvisosFijos>(TodosLosAvisos(), registro_);
    programa_->Servicios.Avisos = avisos_;
    programa_->Estado.sUsuario = "Admin";
    programa_->Estado.Derechos = {true, true, true};
    CargarConfiguracion(programa_->Bases, programa_->Estado);
    AbrirTablasVehi(programa_->Bases);
    programa::RegistrarModulos(app::shell::Registro());
    ventana_ = std::make_unique<forms::TFormPrincipal>(*programa_);
    ventanas_ = std::make_unique<programa::TVentanasPrograma>(*programa_, ventana_.get(),
                                                             [this] { ventana_->RefrescarAvisos(); });
    ventana_->Ventanas = ventanas_.get();
    ventana_->Preparar();
    modales_ = std::make_unique<common::TModalesSimulados>([this](common::tFormBase& f) {
      vistos_.push_back({f.metaObject()->className(), f.windowTitle(), programa_->Estado.ModuloActual});
      if (al_mostrar_) al_mostrar_(f);
      return static_cast<int>(QDialog::Rejected);
    });
  }
  void TearDown() override {
    modales_.reset();
    ventana_->Ventanas = nullptr;
    ventana_.reset();
    ventanas_.reset();
    ShellTest::TearDown();
  }
  static TAvisos TodosLosAvisos() {
    TAvisos a;
    a.StockMinRepu = a.CaducaPerConducir = a.CaducaTarConductor = a.CaducaDesTar = a.CaducaPuntosCon = a.CaducaCap =
        a.CaducaContrato = a.CaducaAdr = true;
    return a;
  }
  // Runs a main-window action as a menu click; the windows it showed.
  std::vector<TModalVisto> Ejecutar(const QString& accion) {
    vistos_.clear();
    EXPECT_TRUE(ventana_->Acciones().Execute(accion)) << accion.toStdString();
    return vistos_;
  }
  long long ComprobacionesAvisos() const {
    return std::count(registro_->begin(), registro_->end(), std::string("ComprobarAvisos"));
  }

  testing::TRegistro registro_ = testing::NuevoRegistro();
  std::shared_ptr<testing::TAvisosFijos> avisos_;
  std::unique_ptr<forms::TFormPrincipal> ventana_;
  std::unique_ptr<programa::TVentanasPrograma> ventanas_;
  std::unique_ptr<common::TModalesSimulados> modales_;
  std::vector<TModalVisto> vistos_;
  std::function<void(common::tFormBase&)> al_mostrar_;
};

// Every auxiliary-table action shows its own list over its table, left
// open or closed as it was; the companies list runs as
// module 0 and the page code comes back.
TEST_F(VentanasProgramaTest, EachAuxiliaryTableActionShowsItsListAndClosesItsTableAgain) {
  const struct {
    const char* accion;
    catalogos::TCatalogo catalogo;
  } casos[] = {
      {"AccionBdAuxCargos", catalogos::TCatalogo::Cargos},
      {"AccionBdAuxDescuentos", catalogos::TCatalogo::Descuentos},
      {"AccionBdAuxImpuestos", catalogos::TCatalogo::Impuestos},
      {"AccionBdAuxGruposRepu", catalogos::TCatalogo::GruposRepu},
      {"AccionBdAuxProveedores", catalogos::TCatalogo::Proveedores},
      {"AccionBdAuxTalleres", catalogos::TCatalogo::Talleres},
      {"AccionBdAuxEmpresas", catalogos::TCatalogo::Empresas},
      {"AccionBdAuxEquiposEpi", catalogos::TCatalogo::EquiposEpi},
      {"AccionBdAuxCombustibles", catalogos::TCatalogo::TiposCombustible},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.accion);
    const catalogos::TDefinicionCatalogo& def = catalogos::Catalogo(c.catalogo);
    engine::TEngineTable& tabla = programa_->Bases.TablaPrincipal(def.tabla);
    const bool abierta = tabla.Active();
    const std::vector<TModalVisto> vistos = Ejecutar(c.accion);
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_EQ(vistos[0].clase, "catalogos::forms::TFormCatalogo");
    EXPECT_EQ(vistos[0].titulo, def.titulo_lista);
    if (c.catalogo == catalogos::TCatalogo::Empresas) {
      EXPECT_EQ(vistos[0].modulo, 0);
    }
    EXPECT_EQ(tabla.Active(), abierta);
    EXPECT_EQ(programa_->Estado.ModuloActual, modulo::kVehiculos);
  }
  EXPECT_TRUE(respuestas_->Mostrados().empty());
  EXPECT_TRUE(Registro().empty()) << Registro();
}

// The vehicle catalogues' actions: each shows its own list window.
TEST_F(VentanasProgramaTest, EachVehicleCatalogueActionShowsItsList) {
  const std::pair<const char*, const char*> casos[] = {
      {"AccionBdAuxTipoVehi", "Tipos de Vehículos"},   {"AccionBdAuxMarcas", "Marcas"},
      {"AccionBdAuxModelos", "Modelos de Vehículos"}, {"AccionBdAuxLocaVehi", "Localización de Vehículos"},
      {"AccionBdAuxPropietarios", "Propietarios"},    {"AccionBdAuxEmpreServ", "Empresas de Servicios"},
  };
  for (const auto& [accion, titulo] : casos) {
    SCOPED_TRACE(accion);
    const std::vector<TModalVisto> vistos = Ejecutar(accion);
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_EQ(vistos[0].titulo, QString::fromUtf8(titulo));
  }
  EXPECT_TRUE(respuestas_->Mostrados().empty());
  EXPECT_TRUE(Registro().empty()) << Registro();
}

// The maintenance task catalogues' actions show their lists over their own
// tables, with every action of the full list (not the picker's add only).
TEST_F(VentanasProgramaTest, EachMaintenanceTaskCatalogueActionShowsItsList) {
  const struct {
    const char* accion;
    const char* titulo;
    const char* tabla;
  } casos[] = {
      {"AccionBdAuxTareasMantto", "Tareas de mantenimiento", "TareasMantto"},
      {"AccionOtrasTareasManttoVehi", "Otras Tareas de Mantenimiento", "OtrasTareasMantto"},
      {"AccionOtrasTareasManttoEqui", "Otras Tareas de Mantenimiento (Equipos)", "OtrasTareasManttoEqui"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.accion);
    TTablaAbierta tabla(programa_->Bases.TablaPrincipal(c.tabla));
    tabla->Append();
    const QString nueva = QStringLiteral("ENGRASE ") + c.tabla;
    tabla->FieldByName("TAREA").SetAsString(nueva.toStdString());
    tabla->Post();
    QStringList filas;
    bool editar = false;
    al_mostrar_ = [&](common::tFormBase& f) {
      const QTableWidget* grid = f.findChild<QTableWidget*>();
      for (int i = 0; i < grid->rowCount(); ++i) filas << grid->item(i, 0)->text();
      auto* boton = f.findChild<QPushButton*>("Editar");
      editar = boton != nullptr && boton->isEnabled();
    };
    const std::vector<TModalVisto> vistos = Ejecutar(c.accion);
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_EQ(vistos[0].titulo, QString::fromUtf8(c.titulo));
    EXPECT_TRUE(filas.contains(nueva)) << filas.join(", ").toStdString();
    EXPECT_EQ(filas.size(), Filas(c.tabla));
    EXPECT_TRUE(editar);
  }
  EXPECT_TRUE(respuestas_->Mostrados().empty());
  EXPECT_TRUE(Registro().empty()) << Registro();
}

// The pending-maintenance notice from another page: the maintenance page
// comes up first, the window shows as page 59, and the maintenance page's
// code stays afterwards; from the maintenance page no page changes. The
// notices are checked again once, after the window.
TEST_F(VentanasProgramaTest, PendingMaintenanceNoticeBringsTheMaintenancePageUpFirst) {
  avisos_->Fijados().ManttoPdte = true;
  ventana_->show();  // the pages run their show step as on screen
  ventana_->RefrescarAvisos();
  for (const std::uint8_t desde : {modulo::kVehiculos, modulo::kMantenimiento}) {
    SCOPED_TRACE(static_cast<int>(desde));
    ventana_->MostrarModulo(desde);
    QString pagina;
    int pantalla = -1;
    al_mostrar_ = [&](common::tFormBase&) {
      pagina = ventana_->PcPrincipal->ActivePageName();
      pantalla = programa_->Estado.PantallaActual;
    };
    const long long avisos = ComprobacionesAvisos();
    const std::vector<TModalVisto> vistos = Ejecutar("AccionManttoPdte");
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_EQ(ComprobacionesAvisos(), avisos + 1) << "the notices are checked again once";
    EXPECT_EQ(vistos[0].clase, "mantto::TFormManttoPendiente");
    EXPECT_EQ(pagina, "TsMantto");
    EXPECT_EQ(pantalla, 59);
    EXPECT_EQ(programa_->Estado.PantallaActual, modulo::kMantenimiento);
  }
  EXPECT_TRUE(Registro().empty()) << Registro();
}

// The seven driver-document notices each show their own list (the actions'
// captions are the module's), the minimum-stock notice its list as module
// 8; the notices are checked again after each.
TEST_F(VentanasProgramaTest, NoticeActionsShowTheirListsAndCheckTheNoticesAgain) {
  for (const auto& [documento, titulo] : catalogos::forms::AccionesAvisosPersonal()) {
    SCOPED_TRACE(titulo.toStdString());
    QString accion;
    for (const QString& nombre : ventana_->Acciones().Names())
      if (ventana_->Acciones().Get(nombre)->text() == titulo) accion = nombre;
    ASSERT_FALSE(accion.isEmpty());
    const long long antes = ComprobacionesAvisos();
    const std::vector<TModalVisto> vistos = Ejecutar(accion);
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_EQ(vistos[0].clase, "catalogos::forms::TFormCaducaAvisos");
    EXPECT_EQ(vistos[0].titulo, catalogos::DefinicionAviso(documento).titulo_lista);
    EXPECT_GT(ComprobacionesAvisos(), antes);
  }

  const std::vector<TModalVisto> stock = Ejecutar("AccionStockMinRepu");
  ASSERT_EQ(stock.size(), 1u);
  EXPECT_EQ(stock[0].clase, "warehouse::TFormStockMinRepu");
  EXPECT_EQ(stock[0].titulo, "Stock Mínimo de Repuestos");
  EXPECT_EQ(stock[0].modulo, 8);
  EXPECT_EQ(programa_->Estado.ModuloActual, modulo::kVehiculos);
  EXPECT_TRUE(Registro().empty()) << Registro();
}

// The personnel list: cancelled, nothing is recomputed; after an accepted
// person the protective-equipment notices are built again (a delivery now
// expired shows up) and the main window checks its notices.
TEST_F(VentanasProgramaTest, AnAcceptedPersonRecomputesTheProtectiveEquipmentNotices) {
  const long long antes = ComprobacionesAvisos();
  std::vector<TModalVisto> vistos = Ejecutar("AccionPersonal");
  ASSERT_EQ(vistos.size(), 1u);
  EXPECT_EQ(vistos[0].clase, "catalogos::forms::TFormConductores");
  EXPECT_EQ(vistos[0].modulo, 0);
  EXPECT_EQ(ComprobacionesAvisos(), antes);

  const long long avisos_epi = Filas("CaducaEpi");
  int entrega = 0;
  al_mostrar_ = [&](common::tFormBase&) {
    // What the person editor leaves behind: a delivery expired yesterday.
    TTablaAbierta epi(programa_->Bases.TablaPrincipal("DatosEpi"));
    epi->Append();
    PonerFecha(epi->FieldByName("FECHACADUCA"), testing::DiaPrueba().addDays(-1));
    epi->Post();
    entrega = epi->FieldByName("CODIGO").AsInteger();
    programa_->Estado.DialogoAceptado = true;
  };
  vistos = Ejecutar("AccionPersonal");
  ASSERT_EQ(vistos.size(), 1u);
  EXPECT_GT(ComprobacionesAvisos(), antes);
  EXPECT_EQ(Filas("CaducaEpi"), avisos_epi + 1);
  TTablaAbierta caduca(programa_->Bases.TablaPrincipal("CaducaEpi"));
  EXPECT_TRUE(caduca->Locate("EPI_CADUCADO", entrega));
  EXPECT_EQ(programa_->Estado.ModuloActual, modulo::kVehiculos);
  EXPECT_TRUE(Registro().empty()) << Registro();
}

// The warehouse page: created in its tab on the first visit (module 69),
// the same window shown again later; a module no one registered has no
// page (its tab keeps the placeholder); the warehouse window takes the
// place of the placeholder text.
TEST_F(VentanasProgramaTest, TheWarehousePageIsCreatedOnceInItsTab) {
  EXPECT_EQ(ventanas_->Pagina(std::uint8_t{99}), nullptr);
  ventana_->MostrarModulo(modulo::kAlmacen);
  EXPECT_EQ(ventana_->PcPrincipal->ActivePageName(), "TsAlmacen");
  EXPECT_EQ(programa_->Estado.ModuloActual, modulo::kAlmacen);
  QWidget* hoja = ventana_->PcPrincipal->Page("TsAlmacen");
  const QList<warehouse::TFormAlmacenRepu*> paginas = hoja->findChildren<warehouse::TFormAlmacenRepu*>();
  ASSERT_EQ(paginas.size(), 1);
  EXPECT_EQ(paginas[0]->windowTitle(), "Almacén de Repuestos");
  const QLabel* pendiente = hoja->findChild<QLabel*>("LblPendiente");
  ASSERT_NE(pendiente, nullptr);
  EXPECT_TRUE(pendiente->isHidden());

  ventana_->MostrarModulo(modulo::kVehiculos);
  ventana_->MostrarModulo(modulo::kAlmacen);
  EXPECT_EQ(hoja->findChildren<warehouse::TFormAlmacenRepu*>(), paginas);
  EXPECT_EQ(programa_->Estado.ModuloActual, modulo::kAlmacen);
  EXPECT_TRUE(Registro().empty()) << Registro();
}

// "Controles" shows the equipment page's hidden controls tab with the
// machines' controls page made once in it; "Tipos de Controles (Equipos)"
// lists the machines' control types.
// The vehicle panel's column chooser and filter removal are the vehicles
// module's: the chooser opens on GridMatri, the removal lists every vehicle.
TEST_F(VentanasProgramaTest, TheVehiclePanelsColumnChooserAndFilterRemovalRunThroughTheVehiclesModule) {
  const std::vector<TModalVisto> columnas = Ejecutar("AccionOcultarColumnas");
  ASSERT_EQ(columnas.size(), 1u);
  EXPECT_EQ(columnas[0].clase, "app::gridconfig::TFormConfiguracionGrid");

  engine::TEngineTable& matriculas = programa_->Bases.Tabla("TblMatriculas");
  matriculas.SetFilter("MATRICULA = '1234-BCD'");
  matriculas.SetFiltered(true);
  ventana_->MuestraNumRegistros();
  ASSERT_EQ(matriculas.RecordCount(), 1);
  EXPECT_TRUE(Ejecutar("AccionEliminarFiltroMatri").empty());
  EXPECT_EQ(matriculas.RecordCount(), 7);
  EXPECT_FALSE(ventana_->Acciones().IsEnabled("AccionEliminarFiltroMatri"));
  EXPECT_EQ(programa_->Estado.FiltroVehiculos.Estado, -1);
  EXPECT_TRUE(Registro().empty()) << Registro();
}

TEST_F(VentanasProgramaTest, TheMachinesControlsTabAndTypesOpenFromTheMainWindow) {
  EXPECT_FALSE(ventana_->PcEquiposEqui->IsPageVisible("TsEqui60"));
  Ejecutar("AccionControlesEqui");
  EXPECT_EQ(ventana_->PcPrincipal->ActivePageName(), "TsEquipos");
  EXPECT_TRUE(ventana_->PcEquiposEqui->IsPageVisible("TsEqui60"));
  EXPECT_EQ(ventana_->PcEquiposEqui->ActivePageName(), "TsEqui60");
  EXPECT_EQ(programa_->Estado.PantallaEquiActual, 60);
  QWidget* hoja = ventana_->PcEquiposEqui->Page("TsEqui60");
  ASSERT_EQ(hoja->findChildren<QWidget*>("FormDatosControlesEqui").size(), 1);
  Ejecutar("AccionControlesEqui");
  EXPECT_EQ(hoja->findChildren<QWidget*>("FormDatosControlesEqui").size(), 1);

  const std::vector<TModalVisto> tipos = Ejecutar("AccionBdAuxTiposControlesEqui");
  ASSERT_EQ(tipos.size(), 1u);
  EXPECT_EQ(tipos[0].clase, "controles::TFormControles");
  EXPECT_EQ(tipos[0].titulo, "Controles de Equipos");
  EXPECT_TRUE(Registro().empty()) << Registro();
}

// The machines' pop-up of the equipment pages' machine lists (breakdowns,
// maintenance, fuel): a machine deleted from it has the main window's
// notices checked again, as the register's own deletion does.
TEST_F(VentanasProgramaTest, AMachineDeletedFromAPagesPopUpChecksTheNoticesAgain) {
  ventana_->show();  // the pages run their show step as on screen
  for (const char* pestana : {"TsEqui57", "TsEqui52", "TsEqui58"}) {
    SCOPED_TRACE(pestana);
    // A machine of its own for each page, with nothing recorded on it.
    const QString matricula = QStringLiteral("Z-") + pestana;
    {
      TTablaAbierta equipos(programa_->Bases.TablaPrincipal("Equipos1"));
      equipos->Append();
      equipos->FieldByName("MATRI_EQUI").SetAsString(matricula.toStdString());
      equipos->FieldByName("ESTADO_EQUI").SetAsString("0");  // in service
      equipos->Post();
    }
    ventana_->PcEquiposEqui->ActivatePage(pestana);
    ventana_->MostrarModulo(modulo::kEquipos);
    QWidget* hoja = ventana_->PcEquiposEqui->Page(pestana);
    ASSERT_NE(hoja, nullptr);
    // The machines' list: the one whose pop-up deletes a machine.
    QTableWidget* maquinas = nullptr;
    for (QTableWidget* g : hoja->findChildren<QTableWidget*>())
      if (g->findChild<QAction*>("AccionEliminaEquipo") != nullptr) maquinas = g;
    ASSERT_NE(maquinas, nullptr);
    const QList<QTableWidgetItem*> fila = maquinas->findItems(matricula, Qt::MatchExactly);
    QStringList vistas;
    for (int r = 0; r < maquinas->rowCount(); ++r)
      for (int c = 0; c < maquinas->columnCount(); ++c)
        if (maquinas->item(r, c) != nullptr) vistas << maquinas->item(r, c)->text();
    ASSERT_EQ(fila.size(), 1) << vistas.join("|").toStdString();
    maquinas->setCurrentCell(fila[0]->row(), 0);
    const long long antes = Filas("Equipos1");
    const long long avisos = ComprobacionesAvisos();
    respuestas_->EnCola({0});  // Sí, delete it
    maquinas->findChild<QAction*>("AccionEliminaEquipo")->trigger();
    EXPECT_EQ(Filas("Equipos1"), antes - 1);
    EXPECT_GT(ComprobacionesAvisos(), avisos) << "the notices are checked again";
  }
  EXPECT_TRUE(Registro().empty()) << Registro();
}

// The warehouse page's toolbar buttons are actions a script presses by
// name; the screens the warehouse does not build come from the module that
// registered them under the page's tab sheet, the others stay empty.
TEST_F(VentanasProgramaTest, TheWarehouseButtonsAreNamedActionsAndOtherModulesAddItsScreens) {
  ventana_->MostrarModulo(modulo::kAlmacen);
  QWidget* hoja = ventana_->PcPrincipal->Page("TsAlmacen");
  auto* pagina = hoja->findChild<warehouse::TFormAlmacenRepu*>();
  ASSERT_NE(pagina, nullptr);
  const QStringList acciones = {"AccionAlmacenRepuestos", "AccionPedidosRepuestos", "AccionEntradaRepu",
                                "AccionSalidaRepu",       "AccionRegularizacion",   "AccionDevolucionesRep",
                                "AccionOtrasDevoRep",     "AccionFacturas"};
  for (const QString& accion : acciones) EXPECT_TRUE(pagina->Acciones().Contains(accion)) << accion.toStdString();
  const auto pantalla = [pagina](int i) { return pagina->Paginas()->widget(i)->findChild<common::tFormBase*>(); };

  EXPECT_TRUE(pagina->Acciones().Execute("AccionEntradaRepu"));
  EXPECT_EQ(pagina->Paginas()->currentIndex(), 2);
  EXPECT_TRUE(pagina->Boton(warehouse::TPaginaAlmacen::Entradas)->isChecked());
  ASSERT_NE(pantalla(2), nullptr);
  EXPECT_EQ(pantalla(2)->metaObject()->className(), QString("warehouse::TFormEntradaRep"));

  EXPECT_TRUE(pagina->Acciones().Execute("AccionPedidosRepuestos"));
  EXPECT_EQ(pagina->Paginas()->currentIndex(), 1);
  ASSERT_NE(pantalla(1), nullptr);
  // The orders and invoices screens are purchasing's.
  EXPECT_EQ(pantalla(1)->objectName(), "TFormPedidosRep");

  EXPECT_TRUE(pagina->Acciones().Execute("AccionFacturas"));
  EXPECT_EQ(pagina->Paginas()->currentIndex(), 7);
  ASSERT_NE(pantalla(7), nullptr);
  EXPECT_EQ(pantalla(7)->objectName(), "TFormFacturas");

  EXPECT_TRUE(pagina->Acciones().Execute("AccionOtrasDevoRep"));
  EXPECT_EQ(pagina->Paginas()->currentIndex(), 6);
  ASSERT_NE(pantalla(6), nullptr);
  EXPECT_EQ(pantalla(6)->objectName(), "TFormOtrasDevoRep");

  // A click on a button is its action.
  pagina->Boton(warehouse::TPaginaAlmacen::Stock)->click();
  EXPECT_EQ(pagina->Paginas()->currentIndex(), 0);
}

// While the program's windows exist, the warehouse editors' catalogue
// buttons open the catalogues' lists over the main window; afterwards they
// do nothing.
TEST_F(VentanasProgramaTest, TheWarehouseCatalogueButtonsOpenTheCataloguesWhileTheWindowsExist) {
  const calc::CalcContext ctx(programa_->Bases.Nombres(), programa_->Estado);
  vistos_.clear();
  warehouse::AbrirCatalogoAlmacen(ctx, catalogos::TCatalogo::Proveedores, nullptr);
  ASSERT_EQ(vistos_.size(), 1u);
  EXPECT_EQ(vistos_[0].clase, "catalogos::forms::TFormCatalogo");
  EXPECT_EQ(vistos_[0].titulo, catalogos::Catalogo(catalogos::TCatalogo::Proveedores).titulo_lista);

  ventana_->Ventanas = nullptr;
  ventanas_.reset();
  vistos_.clear();
  warehouse::AbrirCatalogoAlmacen(ctx, catalogos::TCatalogo::Proveedores, nullptr);
  EXPECT_TRUE(vistos_.empty());
}

// The personnel and service-company lists other modules open by name.
TEST_F(VentanasProgramaTest, ThePersonnelAndServiceCompanyListsOpenByName) {
  const calc::CalcContext ctx(programa_->Bases.Nombres(), programa_->Estado);
  programa_->Estado.ModuloActual = modulo::kMantenimiento;
  vistos_.clear();
  const TRegistroModulos& registro = app::shell::Registro();
  EXPECT_FALSE(registro.AbrirVentana<catalogos::TFormConductoresFirma>(catalogos::kFormConductores)(
      ctx, programa_->Bases, ventana_.get(), {}));
  registro.AbrirVentana<vehicles::TFormEmpreServFirma>(vehicles::kFormEmpreServ)(ctx, programa_->Bases, ventana_.get());
  ASSERT_EQ(vistos_.size(), 2u);
  EXPECT_EQ(vistos_[0].clase, "catalogos::forms::TFormConductores");
  EXPECT_EQ(vistos_[1].clase, "vehicles::forms::TFormEmpreServ");
  EXPECT_EQ(vistos_[1].modulo, 0);
  EXPECT_EQ(programa_->Estado.ModuloActual, modulo::kMantenimiento);
}

// A module page on screen follows the vehicle picked in the main window's
// vehicle panel (the readings, controls and maintenance pages stand for
// every page of a vehicle's records).
TEST_F(VentanasProgramaTest, ThePageOnScreenFollowsTheVehiclePickedInThePanel) {
  ventana_->show();
  engine::TEngineTable& matriculas = programa_->Bases.Tabla("TblMatriculas");
  ASSERT_GE(matriculas.RecordCount(), 2);
  for (const std::uint8_t codigo : {modulo::kLecturas, modulo::kControles, modulo::kMantenimiento}) {
    SCOPED_TRACE(static_cast<int>(codigo));
    matriculas.First();
    ventana_->MostrarModulo(codigo);
    QWidget* hoja = ventana_->PcPrincipal->Page(PaginaDeModulo(codigo)->Pagina);
    ASSERT_NE(hoja, nullptr);
    const auto vehiculo_pagina = [&]() -> int {
      if (auto* lecturas = hoja->findChild<controles::TFormHorasTrabajo*>()) return lecturas->Pagina().Vehiculo();
      if (auto* datos = hoja->findChild<controles::TFormDatosControles*>()) return datos->Pagina().Vehiculo();
      if (auto* mantto = hoja->findChild<mantto::TFormMantenimiento*>()) return mantto->Pagina().Vehiculo();
      return -1;
    };
    EXPECT_EQ(vehiculo_pagina(), matriculas.FieldByName("CODIGO").AsInteger());
    matriculas.Next();
    QCoreApplication::processEvents();
    EXPECT_EQ(vehiculo_pagina(), matriculas.FieldByName("CODIGO").AsInteger());
    // A move made while a modal window is up shows the page again once it
    // has closed.
    const int antes = vehiculo_pagina();
    QDialog modal(ventana_.get());
    modal.setModal(true);
    modal.show();
    matriculas.Next();
    ASSERT_FALSE(matriculas.Eof());
    QCoreApplication::processEvents();
    EXPECT_EQ(vehiculo_pagina(), antes);
    modal.close();
    for (int i = 0; i < 40 && vehiculo_pagina() == antes; ++i) {
      QThread::msleep(20);
      QCoreApplication::processEvents();
    }
    EXPECT_EQ(vehiculo_pagina(), matriculas.FieldByName("CODIGO").AsInteger());
  }
  EXPECT_TRUE(Registro().empty()) << Registro();
}

}  // namespace
}  // namespace app::shell
