/*
 * Builds the main window over the program state: menus, tool bar, the vehicle panel on the left
 * and one tab page per module at its right. Actions are registered by name and the menus look them
 * up there; their handlers check rights where needed, hand the work to the window service Ventanas
 * and refresh counts, lists or notices afterwards. The constructor only builds widgets: Preparar
 * must follow, with Ventanas and Disenos already set if they are to be used, to bind the grids and
 * show the first page. MostrarModulo changes page, and a data link on the vehicle table makes
 * SeguirVehiculo show the page again when the panel's row moves. Cerrar ends the program once,
 * whether called directly or through closeEvent.
 */
#include "app/shell/forms/form_principal.h"

#include <algorithm>
#include <functional>
#include <string>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/shell/abrir_tablas.h"
#include "app/shell/acciones_matriculas.h"
#include "app/shell/datos_prueba.h"
#include "app/shell/forms/form_configuracion.h"
#include "app/shell/modulos_principal.h"
#include "common/buscar_texto.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "common/modulo_pendiente.h"
#include "engine/sql/datasets/data_source.h"
#include "engine/sql/datasets/engine_table.h"
#include "platform/grid/db_grid.h"
#include "platform/grid/grid_columns.h"
#include "platform/tab_pages.h"

namespace app::shell::forms {
namespace {

// The most rows the vehicle panel's column widths are measured on: fewer
// than a block of the grid's reader holds of the largest vehicle record.
constexpr int kFilasAnchoMatriculas = 30;

// Ties a notice's action to its flag and its window. `bandera` is a pointer to member, so
// RefrescarAvisos can read any notice's flag as avisos_.*bandera without a switch; `aviso` is what
// MostrarAviso receives when the action runs.
struct TAccionAvisoInfo {
  const char* nombre;
  const char* titulo;
  bool TAvisos::*bandera;
  TAccionAviso aviso;
};

// One row serves three places: CrearAcciones registers the action, the constructor adds it to the
// notices menu in this order, and RefrescarAvisos enables it by its flag. A new notice needs its
// row here and a bool in TAvisos for the row to point at.
const std::vector<TAccionAvisoInfo>& AccionesAvisos() {
  static const std::vector<TAccionAvisoInfo> acciones = {
      {"AccionManttoPdte", "Mantenimientos Pendientes", &TAvisos::ManttoPdte, TAccionAviso::ManttoPdte},
      {"AccionControlPendiente", "Controles Pendientes", &TAvisos::ControlPendiente, TAccionAviso::ControlPendiente},
      {"AccionFaltaCombus", "Depósitos bajo mínimos (litros)", &TAvisos::FaltaCombus, TAccionAviso::FaltaCombus},
      {"AccionFaltaMonedaCombus", "Depósitos bajo mínimos (importe)", &TAvisos::FaltaMonedaCombus,
       TAccionAviso::FaltaMonedaCombus},
      {"AccionCaducaEpi", "Caducidad E.P.I.", &TAvisos::CaducaEpi, TAccionAviso::CaducaEpi},
      {"AccionStockMinRepu", "Stock Mínimo de Repuestos", &TAvisos::StockMinRepu, TAccionAviso::StockMinRepu},
      {"AccionManttoPdteEqui", "Mantenimientos Pendientes de Equipos", &TAvisos::ManttoPdteEqui,
       TAccionAviso::ManttoPdteEqui},
      {"AccionCaducaControlesEqui", "Controles de Equipos", &TAvisos::CaducaControlesEqui,
       TAccionAviso::CaducaControlesEqui},
      {"AccionCaducaPerConducir", "Permisos de Conducir", &TAvisos::CaducaPerConducir,
       TAccionAviso::CaducaPerConducir},
      {"AccionCaducaTarConductor", "Tarjeta de Conductor", &TAvisos::CaducaTarConductor,
       TAccionAviso::CaducaTarConductor},
      {"AccionCaducaDesTar", "Descarga Tarjeta de Conductor", &TAvisos::CaducaDesTar, TAccionAviso::CaducaDesTar},
      {"AccionCaducaPuntosCon", "Puntos Permiso de Conducir", &TAvisos::CaducaPuntosCon,
       TAccionAviso::CaducaPuntosCon},
      {"AccionCaducaCap", "Certificado CAP", &TAvisos::CaducaCap, TAccionAviso::CaducaCap},
      {"AccionCaducaContrato", "Contrato de Trabajo", &TAvisos::CaducaContrato, TAccionAviso::CaducaContrato},
      {"AccionCaducaAdr", "Carné ADR", &TAvisos::CaducaAdr, TAccionAviso::CaducaAdr},
  };
  return acciones;
}

// An action and the auxiliary table it opens. The action's handler keeps a copy of `catalogo`, so
// one generic handler serves the whole table.
struct TAccionCatalogo {
  const char* nombre;
  const char* titulo;
  TCatalogo catalogo;
};

// The row order is the order of the "Tablas Auxiliares" menu. A name is used twice, to register
// the action and to look it up for the menu, so both take it from here. The Empresas row gets one
// extra step in its handler, see CrearAcciones.
const std::vector<TAccionCatalogo>& AccionesCatalogos() {
  static const std::vector<TAccionCatalogo> acciones = {
      {"AccionBdAuxCargos", "Cargos del Personal", TCatalogo::Cargos},
      {"AccionBdAuxDescuentos", "Descuentos", TCatalogo::Descuentos},
      {"AccionBdAuxImpuestos", "Impuestos", TCatalogo::Impuestos},
      {"AccionBdAuxGruposRepu", "Familias de Repuestos", TCatalogo::GruposRepu},
      {"AccionBdAuxProveedores", "Proveedores", TCatalogo::Proveedores},
      {"AccionBdAuxTalleres", "Talleres", TCatalogo::Talleres},
      {"AccionBdAuxEmpresas", "Empresas", TCatalogo::Empresas},
      {"AccionBdAuxEquiposEpi", "Equipos de Protección Individual", TCatalogo::EquiposEpi},
      {"AccionBdAuxCombustibles", "Tipos de Combustible", TCatalogo::Combustibles},
      {"AccionBdAuxTipoVehi", "Tipos de Vehículos", TCatalogo::TipoVehi},
      {"AccionBdAuxMarcas", "Marcas", TCatalogo::Marcas},
      {"AccionBdAuxModelos", "Modelos de Vehículos", TCatalogo::Modelos},
      {"AccionBdAuxLocaVehi", "Localización de Vehículos", TCatalogo::LocaVehi},
      {"AccionBdAuxPropietarios", "Propietarios", TCatalogo::Propietarios},
      {"AccionBdAuxEmpreServ", "Empresas de Servicios", TCatalogo::EmpreServ},
      {"AccionBdAuxTareasMantto", "Tareas de mantenimiento", TCatalogo::TareasMantto},
      {"AccionOtrasTareasManttoVehi", "Otras Tareas de Mantenimiento", TCatalogo::OtrasTareasMantto},
      {"AccionBdAuxGruposAverias", "Grupos de Averías", TCatalogo::GrupoAverias},
      {"AccionBdAuxServicios", "Servicios", TCatalogo::Servicios},
      {"AccionFormaPago", "Formas de Pago", TCatalogo::FormasPagoCombus},
      {"AccionDepoCombus", "Depósitos Combustible Propio", TCatalogo::DepositosCombus},
      {"AccionOtrosDepCombus", "Surtidores de Combustible Externos", TCatalogo::SurtidoresCombus},
      {"AccionControlesVehi", "Tipos de Controles (Vehículos)", TCatalogo::TiposControl},
      {"AccionBdAuxMedidasNeu", "Medida de Neumáticos", TCatalogo::MedidasNeu},
      {"AccionBdAuxLocaNeu", "Localización de Neumáticos", TCatalogo::LocaNeu},
      {"AccionBdAuxMarcasEqui", "Marcas de Equipos", TCatalogo::MarcasEqui},
      {"AccionBdAuxModelosEqui", "Modelos de Equipos", TCatalogo::ModelosEqui},
      {"AccionBdAuxTiposEqui", "Tipos de Equipos", TCatalogo::TiposEqui},
      {"AccionBdAuxLocaEqui", "Localizacion de Equipos", TCatalogo::LocaEqui},
      {"AccionBdAuxTareasManttoEqui", "Tareas de Mantenimiento (Equipos)", TCatalogo::TareasManttoEqui},
      {"AccionOtrasTareasManttoEqui", "Otras Tareas de Mantenimiento (Equipos)", TCatalogo::OtrasTareasManttoEqui},
      {"AccionClientes", "Clientes", TCatalogo::ClientesRuta},
      {"AccionItinerarios", "Itinerarios", TCatalogo::ItinerariosRuta},
      {"AccionServicioRuta", "Servicios Ruta", TCatalogo::ServicioRuta},
      {"AccionTipoGastoRuta", "Gastos Ruta", TCatalogo::TipoGastoRuta},
      {"AccionBdAuxTiposControlesEqui", "Tipos de Controles (Equipos)", TCatalogo::TiposControlEqui},
  };
  return acciones;
}

// The main-window actions a module carries out by name.
struct TAccionModulo {
  const char* nombre;
  const char* titulo;
};

const std::vector<TAccionModulo>& AccionesModulos() {
  static const std::vector<TAccionModulo> acciones = {
      {"AccionEntraCombus", "Entrada de Combustible"},
      {"AccionSaleCombus", "Salidas de Combustible"},
      {"AccionStockCombus", "Stock de Combustible"},
  };
  return acciones;
}

// An action and the filter it sets or removes. Filtrar receives `filtro`, and
// ActualizarAccionesMatri compares it to pick out the two history removals, whose state depends on
// whether their filter is set.
struct TAccionFiltroInfo {
  const char* nombre;
  const char* titulo;
  TAccionFiltro filtro;
};

const std::vector<TAccionFiltroInfo>& AccionesFiltros() {
  static const std::vector<TAccionFiltroInfo> acciones = {
      {"AccionFiltroMatri", "Filtrar Vehículos", TAccionFiltro::FiltroMatri},
      {"AccionEliminarFiltroMatri", "Eliminar Filtro", TAccionFiltro::EliminarFiltroMatri},
      {"AccionFiltroHistoMatri", "Filtrar Histórico de Vehículos", TAccionFiltro::FiltroHistoMatri},
      {"AccionEliminarFiltroHistoMatri", "Eliminar Filtro del Histórico de Vehículos",
       TAccionFiltro::EliminarFiltroHistoMatri},
      {"AccionFiltroHistoEquipos", "Filtrar Histórico de Equipos", TAccionFiltro::FiltroHistoEquipos},
      {"AccionEliminarFiltroHistoEquipos", "Eliminar Filtro del Histórico de Equipos",
       TAccionFiltro::EliminarFiltroHistoEquipos},
  };
  return acciones;
}

// The columns of the vehicle list.
std::vector<platform::grid::TGridColumn> ColumnasVehiculos() {
  // Field name and heading of each column. Preparar also builds the list of fields asked of the
  // server from the grids' columns, so a field added here is requested as well as shown.
  return {{"S_EMPRESA", "Empresa"},          {"COD_UNIDAD", "Código"},   {"MATRICULA", "Matrícula"},
          {"S_TIPOVEHI", "Tipo Vehículo"},   {"S_MARCA", "Marca"},       {"S_MODELO", "Modelo"},
          {"KILOMETROS", "Kilómetros"},      {"TOTAL_HORAS", "Horas"},   {"S_LOCALIZACION", "Localización"}};
}

}  // namespace

// The order matters in three places: the splitter must exist before the panel and the page control
// made inside it, the pages and actions come before the menus, and the tool buttons come last
// because they are added to the bar made above.
TFormPrincipal::TFormPrincipal(TPrograma& programa, QWidget* owner) : tFormBase(owner), programa_(programa) {
  setObjectName("FormPrincipal");
  setWindowTitle(TEstadoPrograma::TituloInforme());
  // Keeps this a window of its own even when an owner is given; a QWidget with a parent would
  // otherwise be drawn inside it.
  setWindowFlags(Qt::Window);
  resize(1100, 720);
  auto* todo = new QVBoxLayout(this);
  todo->setContentsMargins(0, 0, 0, 0);
  todo->setSpacing(0);
  auto* menus = new QMenuBar(this);
  todo->setMenuBar(menus);
  TbPrincipal = new QToolBar(this);
  TbPrincipal->setObjectName("TbPrincipal");
  TbPrincipal->setToolButtonStyle(Qt::ToolButtonTextOnly);
  todo->addWidget(TbPrincipal);
  SplitterMatri = new QSplitter(Qt::Horizontal, this);
  SplitterMatri->setObjectName("SplitterMatri");
  CrearPanelMatriculas(SplitterMatri);
  PcPrincipal = new platform::TPageControl(SplitterMatri);
  PcPrincipal->setObjectName("PcPrincipal");
  // The order of these two calls fixes the splitter's indexes: 0 is the vehicle panel, 1 the
  // pages. The stretch factor below, handle(1) in MostrarPanelMatriculas and sizes()[0] in Cerrar
  // all count on it.
  SplitterMatri->addWidget(PnlMatri);
  SplitterMatri->addWidget(PcPrincipal);
  // Extra width goes to the pages when the window grows; the vehicle panel keeps the width the
  // user gave it.
  SplitterMatri->setStretchFactor(1, 1);
  todo->addWidget(SplitterMatri, 1);
  CrearPaginas();
  // Must run before the menus are filled: Acciones().Get finds an action by a name that has been
  // registered here.
  CrearAcciones();

  // Menus (ours).
  QMenu* archivo = menus->addMenu("&Archivo");
  archivo->addAction(Acciones().Get("AccionConfiguracion"));
  archivo->addAction(Acciones().Get("AccionBorrarDatosDePrueba"));
  archivo->addSeparator();
  archivo->addAction(Acciones().Get("AccionSalir"));
  QMenu* modulos = menus->addMenu("&Módulos");
  for (const TPaginaModulo& p : PaginasModulos()) modulos->addAction(Acciones().Get(p.Accion));
  modulos->addAction(Acciones().Get("AccionControlesEqui"));
  QMenu* vehiculos = menus->addMenu("&Vehículos");
  vehiculos->addAction(Acciones().Get("AccionAnadirMatri"));
  vehiculos->addAction(Acciones().Get("AccionEditarMatri"));
  vehiculos->addAction(Acciones().Get("AccionEliminarMatri"));
  vehiculos->addSeparator();
  vehiculos->addAction(Acciones().Get("AccionBuscaMatri"));
  vehiculos->addAction(Acciones().Get("AccionRepiteBuscar"));
  vehiculos->addSeparator();
  for (const TAccionFiltroInfo& f : AccionesFiltros()) vehiculos->addAction(Acciones().Get(f.nombre));
  vehiculos->addSeparator();
  vehiculos->addAction(Acciones().Get("AccionOcultarColumnas"));
  // The vehicle panel's pop-up menu, the same on every page.
  PmMatriculas = new QMenu(this);
  PmMatriculas->setObjectName("PmMatriculas");
  // The entries come from the same list ActualizarAccionesMatri walks, so what the menu shows and
  // what gets enabled or disabled stay in step. A name with no text stands for a separator.
  for (const QString& nombre : EntradasPmMatriculas()) {
    if (nombre.isEmpty()) {
      PmMatriculas->addSeparator();
    } else {
      PmMatriculas->addAction(Acciones().Get(nombre));
    }
  }
  // The entries' states are worked out again just before the menu shows, since the vehicle table
  // may have been opened, emptied or filtered since the last refresh.
  connect(PmMatriculas, &QMenu::aboutToShow, this, [this] { ActualizarAccionesMatri(); });
  GridMatri->setContextMenuPolicy(Qt::CustomContextMenu);
  // For a scroll area such as a grid, Qt gives this point in the coordinates of the viewport, so
  // it is the viewport that maps it to the screen; mapping from the grid itself would be off by
  // the size of the headers.
  connect(GridMatri, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& punto) { PmMatriculas->popup(GridMatri->viewport()->mapToGlobal(punto)); });
  QMenu* tablas = menus->addMenu("&Tablas Auxiliares");
  for (const TAccionCatalogo& c : AccionesCatalogos()) tablas->addAction(Acciones().Get(c.nombre));
  QMenu* personal = menus->addMenu("&Personal");
  personal->addAction(Acciones().Get("AccionPersonal"));
  personal->addAction(Acciones().Get("AccionAsignacionEpi"));
  QMenu* combustible = menus->addMenu("&Combustible");
  for (const TAccionModulo& m : AccionesModulos()) combustible->addAction(Acciones().Get(m.nombre));
  QMenu* utilidades = menus->addMenu("&Utilidades");
  for (const char* nombre : {"AccionCopiaSeg", "AccionCopSegDatosLocales", "AccionRecuperarCopiaSeg",
                             "AccionRecuCopSegDatosLocales", "", "AccionReordenarTablas", "AccionOptimizarTablas",
                             "AccionRepararTablas"}) {
    if (*nombre == '\0') {
      utilidades->addSeparator();
    } else {
      utilidades->addAction(Acciones().Get(nombre));
    }
  }
  MenuAvisos = menus->addMenu("A&visos");
  for (const TAccionAvisoInfo& a : AccionesAvisos()) MenuAvisos->addAction(Acciones().Get(a.nombre));

  // Tool buttons: the modules, then the notices button.
  for (const TPaginaModulo& p : PaginasModulos()) {
    // A module without a button name gets no tool button and is reached through its entry in the
    // "Módulos" menu. MostrarModulo makes the same test before it checks a button.
    if (*p.Boton == '\0') continue;
    auto* boton = new QToolButton(TbPrincipal);
    boton->setObjectName(p.Boton);
    boton->setText(p.Titulo);
    boton->setCheckable(true);
    // Qt does not keep a single button pressed here; MostrarModulo does, by letting go of the
    // buttons and checking the one of the page shown. That also covers a module opened from the
    // menu, where no button was clicked.
    boton->setAutoExclusive(false);
    const std::uint8_t codigo = p.Codigo;
    connect(boton, &QToolButton::clicked, this, [this, codigo] { MostrarModulo(codigo); });
    // The action the bar returns is kept beside the button because hiding a widget in a tool bar
    // has to go through it; Preparar does so with "BtnRepuestos".
    acciones_botones_[p.Boton] = TbPrincipal->addWidget(boton);
    botones_[p.Boton] = boton;
  }
  auto* cerrar = new QToolButton(TbPrincipal);
  cerrar->setObjectName("BtnCerrar");
  cerrar->setText("Cerrar");
  cerrar->setCheckable(true);
  // Goes through close(), so the button meets the same question and the same closing steps in
  // closeEvent as the window's own close box.
  connect(cerrar, &QToolButton::clicked, this, [this] { close(); });
  TbPrincipal->addWidget(cerrar);
  botones_["BtnCerrar"] = cerrar;
  TbPrincipal->addSeparator();
  BtnTareasPdtes = new QToolButton(TbPrincipal);
  BtnTareasPdtes->setObjectName("BtnTareasPdtes");
  BtnTareasPdtes->setText("    A V I S O S");
  BtnTareasPdtes->setToolTip("Hacer CLICK para visualizar");
  QFont fuente("Arial");
  fuente.setBold(true);
  BtnTareasPdtes->setFont(fuente);
  BtnTareasPdtes->setStyleSheet("color: red;");
  connect(BtnTareasPdtes, &QToolButton::clicked, this, &TFormPrincipal::BtnTareasPdtesClick);
  // Shown and hidden through its tool bar action (the bar lays out by them).
  accion_avisos_ = TbPrincipal->addWidget(BtnTareasPdtes);
  // Hidden until RefrescarAvisos, which Preparar calls last, finds something to report.
  accion_avisos_->setVisible(false);
}

// Tells the main window each time the vehicle panel's row may have changed.
class TFormPrincipal::TEnlaceVehiculo : public engine::TDataLink {
 public:
  // `movido` is called on a data change as well as on a move, possibly several times for one
  // action of the user and in the middle of the table's own work. It must therefore be quick and
  // not reload anything itself; the one given in Preparar just queues the work.
  explicit TEnlaceVehiculo(std::function<void()> movido) : movido_(std::move(movido)) {}

 protected:
  void DataSetChanged() override { movido_(); }
  void DataSetScrolled(int) override { movido_(); }

 private:
  std::function<void()> movido_;
};

// The link goes first: detaching the grids or closing tables could otherwise still call back into
// a window that is being destroyed. The grids are children of this window, so they still exist
// while this body runs.
TFormPrincipal::~TFormPrincipal() {
  enlace_vehiculo_.reset();
  // The grids read the data modules' tables: detach them before those go.
  if (GridMatri != nullptr) GridMatri->SetDataSource(nullptr);
  if (GridVehi != nullptr) GridVehi->SetDataSource(nullptr);
}

// Builds the panel without data; Preparar gives the grid its source and columns. The label under
// the grid takes the record count from MuestraNumRegistros.
void TFormPrincipal::CrearPanelMatriculas(QWidget* padre) {
  PnlMatri = new QWidget(padre);
  PnlMatri->setObjectName("PnlMatri");
  auto* capa = new QVBoxLayout(PnlMatri);
  capa->setContentsMargins(2, 2, 2, 2);
  auto* titulo = new QLabel("Vehículos", PnlMatri);
  QFont negrita = titulo->font();
  negrita.setBold(true);
  titulo->setFont(negrita);
  capa->addWidget(titulo);
  GridMatri = new platform::grid::TDBGrid(PnlMatri);
  GridMatri->setObjectName("GridMatri");
  capa->addWidget(GridMatri, 1);
  // A plate or unit code as long as its field (R-1234-BBC) is shown whole:
  // the columns, sized from the field's length, grow to the rows shown.
  // Their widths are measured on a screenful of rows, not on the first
  // thousand of a large fleet (each row read from the server).
  connect(GridMatri->model(), &QAbstractItemModel::modelReset, this, [this] { AnchoPanelMatriculas(); });
  // A new layout or added rows can bring longer texts on screen without a reset of the model, so
  // these signals measure again too.
  connect(GridMatri->model(), &QAbstractItemModel::layoutChanged, this, [this] { AnchoPanelMatriculas(); });
  connect(GridMatri->model(), &QAbstractItemModel::rowsInserted, this, [this] { AnchoPanelMatriculas(); });
  PnlNumReg = new QLabel(PnlMatri);
  PnlNumReg->setObjectName("PnlNumReg");
  PnlNumReg->setStyleSheet("color: navy; font-weight: bold;");
  capa->addWidget(PnlNumReg);
}

// Fits the panel's columns to the rows on screen without ever narrowing one, so the widths do not
// jump about while the user scrolls or the rows change. It runs on each model signal connected
// above and once from Preparar.
void TFormPrincipal::AnchoPanelMatriculas() {
  // The rows on screen (a screenful before the panel has its size), at
  // most the rows of one block of the grid's reader: the same requests on
  // any fleet.
  const int alto_fila = std::max(1, GridMatri->verticalHeader()->defaultSectionSize());
  const int alto = GridMatri->viewport()->height();
  // The added row covers one cut off at the bottom. With rows of 24 pixels, a viewport of 400
  // gives 400 / 24 + 1 = 17 rows; one of 900 gives 38, which the clamp below brings down to 30. A
  // viewport no taller than one row has not been laid out yet and counts as 30.
  const int en_pantalla = alto > alto_fila ? alto / alto_fila + 1 : kFilasAnchoMatriculas;
  // Limits how many rows Qt looks at in resizeColumnToContents. Without it Qt would measure up to
  // a thousand, each one read through the grid's data source.
  GridMatri->horizontalHeader()->setResizeContentsPrecision(std::clamp(en_pantalla, 1, kFilasAnchoMatriculas));
  for (int c = 0; c < GridMatri->model()->columnCount(); ++c) {
    const int ancho = GridMatri->columnWidth(c);
    GridMatri->resizeColumnToContents(c);
    // resizeColumnToContents may also shrink the column, so a narrower result is undone: a column
    // 90 wide whose texts need 70 goes back to 90, while one that needs 120 stays at 120.
    if (GridMatri->columnWidth(c) < ancho) GridMatri->setColumnWidth(c, ancho);
  }
}

// Makes a sheet with the "pending" text, to be replaced when a module has a window. The sheet has
// no parent yet; the caller hands it to a page control.
QWidget* TFormPrincipal::Marcador(const QString& titulo) {
  auto* hoja = new QWidget;
  common::PonerModuloPendiente(hoja, titulo);
  return hoja;
}

// Adds a sheet for each module of the table, in its order, even for those the installation does
// not use: Preparar hides these later, once the configuration can be read. The vehicles and
// equipment sheets get content of their own, the others a placeholder.
void TFormPrincipal::CrearPaginas() {
  for (const TPaginaModulo& p : PaginasModulos()) {
    QWidget* hoja = nullptr;
    if (p.Codigo == modulo::kVehiculos) {
      hoja = new QWidget;
      auto* capa = new QVBoxLayout(hoja);
      auto* titulo = new QLabel("Matriculas", hoja);
      QFont negrita = titulo->font();
      negrita.setBold(true);
      titulo->setFont(negrita);
      capa->addWidget(titulo);
      GridVehi = new platform::grid::TDBGrid(hoja);
      GridVehi->setObjectName("GridVehi");
      GridVehi->setEditTriggers(QAbstractItemView::NoEditTriggers);
      GridVehi->setSelectionBehavior(QAbstractItemView::SelectRows);
      capa->addWidget(GridVehi, 1);
    } else if (p.Codigo == modulo::kEquipos) {
      hoja = new QWidget;
      auto* capa = new QVBoxLayout(hoja);
      PcEquiposEqui = new platform::TPageControl(hoja);
      PcEquiposEqui->setObjectName("PcEquiposEqui");
      // The number is part of the page's name and is read back from it: 58 makes "TsEqui58", and
      // MostrarModulo takes the digits after the prefix to tell the program state which equipment
      // tab is active. The numbers have to fit in a std::uint8_t.
      const std::pair<std::uint8_t, const char*> paginas[] = {{25, "Equipos"},          {52, "Mantenimiento"},
                                                              {57, "Averías"},          {58, "Combustible"},
                                                              {60, "Controles"},        {63, "Trabajos"}};
      for (const auto& [codigo, titulo] : paginas)
        PcEquiposEqui->AddPage("TsEqui" + QString::number(codigo), Marcador(titulo), titulo);
      PcEquiposEqui->SetPageVisible("TsEqui60", false);
      capa->addWidget(PcEquiposEqui);
    } else {
      hoja = Marcador(p.Titulo);
    }
    PcPrincipal->AddPage(p.Pagina, hoja, p.Titulo);
  }
}

// Registers each action with its title and then its handler. The handlers copy the code,
// enumerator or title they need instead of referring to the table row, because they run long after
// the loop variables, and in two cases the local table itself, are gone.
void TFormPrincipal::CrearAcciones() {
  platform::TActionRegistry& a = Acciones();
  for (const TPaginaModulo& p : PaginasModulos()) {
    a.Add({p.Accion, p.Titulo});
    const std::uint8_t codigo = p.Codigo;
    a.OnExecute(p.Accion, [this, codigo] { MostrarModulo(codigo); });
  }
  a.Add({"AccionAnadirMatri", "Añadir Vehículo"});
  a.OnExecute("AccionAnadirMatri", [this] { AccionAnadirMatriExecute(); });
  a.Add({"AccionEditarMatri", "Editar Vehículo"});
  a.OnExecute("AccionEditarMatri", [this] { AccionEditarMatriExecute(); });
  a.Add({"AccionEliminarMatri", "Eliminar Vehículo"});
  a.OnExecute("AccionEliminarMatri", [this] { AccionEliminarMatriExecute(); });
  a.Add({"AccionBuscaMatri", "Buscar Vehículo"});
  a.OnExecute("AccionBuscaMatri", [this] { AccionBuscaMatriExecute(false); });
  a.Add({"AccionRepiteBuscar", "Repetir busqueda"});
  a.OnExecute("AccionRepiteBuscar", [this] { AccionBuscaMatriExecute(true); });
  a.Add({"AccionOcultarColumnas", "Ocultar / Visualizar Columnas"});
  a.OnExecute("AccionOcultarColumnas", [this] { AccionOcultarColumnasExecute(); });
  for (const TAccionFiltroInfo& f : AccionesFiltros()) {
    a.Add({f.nombre, f.titulo});
    const TAccionFiltro filtro = f.filtro;
    a.OnExecute(f.nombre, [this, filtro] { Filtrar(filtro); });
  }
  using O = schema::estructura::TOperacionMantenimiento;
  // Name, then title and operation. The operation goes to the single handler MantenerTablas, so a
  // further kind of maintenance is one more row here plus its entry in the "Utilidades" menu.
  const std::pair<const char*, std::pair<const char*, O>> mantenimiento[] = {
      {"AccionReordenarTablas", {"Reordenar Tablas", O::Reordenar}},
      {"AccionOptimizarTablas", {"Optimizar Tablas", O::Reindexar}},
      {"AccionRepararTablas", {"Reparar Tablas", O::Reparar}},
  };
  for (const auto& [nombre, info] : mantenimiento) {
    a.Add({nombre, info.first});
    const O operacion = info.second;
    a.OnExecute(nombre, [this, operacion] { MantenerTablas(operacion); });
  }
  const std::pair<const char*, std::pair<const char*, TCopiaSeguridad>> copias[] = {
      {"AccionCopiaSeg", {"Hacer Copia de Seguridad", TCopiaSeguridad::Salvar}},
      {"AccionCopSegDatosLocales", {"Hacer Copia de Seguridad de Datos Locales", TCopiaSeguridad::SalvarLocales}},
      {"AccionRecuperarCopiaSeg", {"Recuperar Copia de Seguridad", TCopiaSeguridad::Restaurar}},
      {"AccionRecuCopSegDatosLocales",
       {"Recuperar Copia de Seguridad de Datos Locales", TCopiaSeguridad::RestaurarLocales}},
  };
  for (const auto& [nombre, info] : copias) {
    a.Add({nombre, info.first});
    const TCopiaSeguridad copia = info.second;
    a.OnExecute(nombre, [this, copia] { CopiaSeguridad(copia); });
  }
  a.Add({"AccionConfiguracion", "Configuración..."});
  a.OnExecute("AccionConfiguracion", [this] { AccionConfiguracionExecute(); });
  a.Add({"AccionBorrarDatosDePrueba", "Borrar datos de prueba"});
  a.OnExecute("AccionBorrarDatosDePrueba", [this] { AccionBorrarDatosDePruebaExecute(); });
  a.Add({"AccionPersonal", "Personal"});
  a.OnExecute("AccionPersonal", [this] { AccionPersonalExecute(); });
  a.Add({"AccionAsignacionEpi", "Asignación Equipos EPI"});
  a.OnExecute("AccionAsignacionEpi", [this] {
    // A missing window service and a service that answers false are treated alike: the user is
    // told the module is pending. The other actions run by name follow the same pattern.
    if (Ventanas == nullptr || !Ventanas->EjecutarAccion("AccionAsignacionEpi"))
      common::MostrarMensaje("Asignación Equipos EPI", common::TextoModuloPendiente(), common::TipoMensaje::Informacion);
  });
  a.Add({"AccionSalir", "Salir"});
  a.OnExecute("AccionSalir", [this] { close(); });
  for (const TAccionCatalogo& c : AccionesCatalogos()) {
    a.Add({c.nombre, c.titulo});
    const TCatalogo catalogo = c.catalogo;
    a.OnExecute(c.nombre, [this, catalogo] {
      // The companies table is opened with no module current (0). The value is put back after the
      // window closes, and also when the table was not available, so the page on screen and
      // ModuloActual agree again.
      const std::uint8_t modulo_antes = programa_.Estado.ModuloActual;
      if (catalogo == TCatalogo::Empresas) programa_.Estado.ModuloActual = 0;
      if (Ventanas == nullptr || !Ventanas->AbrirCatalogo(catalogo))
        common::MostrarMensaje("", "Esta tabla auxiliar todavía no está disponible.", common::TipoMensaje::Informacion);
      programa_.Estado.ModuloActual = modulo_antes;
    });
  }
  for (const TAccionModulo& m : AccionesModulos()) {
    a.Add({m.nombre, m.titulo});
    // Just the pointer is copied into the handler. That holds because the names in AccionesModulos
    // are string literals, which live as long as the program; a name built at run time would have
    // to be copied as text.
    const char* nombre = m.nombre;
    const QString titulo = QString::fromUtf8(m.titulo);
    a.OnExecute(nombre, [this, nombre, titulo] {
      if (Ventanas == nullptr || !Ventanas->EjecutarAccion(nombre))
        common::MostrarMensaje(titulo, common::TextoModuloPendiente(), common::TipoMensaje::Informacion);
    });
  }
  // The equipment page's controls tab, hidden until this action shows it.
  a.Add({"AccionControlesEqui", "Controles"});
  // The tab "TsEqui60" starts hidden in CrearPaginas. This handler does not touch it; it leaves
  // the work to the window service under the same action name.
  a.OnExecute("AccionControlesEqui", [this] {
    if (Ventanas == nullptr || !Ventanas->EjecutarAccion("AccionControlesEqui"))
      common::MostrarMensaje("Controles", common::TextoModuloPendiente(), common::TipoMensaje::Informacion);
  });
  for (const TAccionAvisoInfo& info : AccionesAvisos()) {
    a.Add({info.nombre, info.titulo, {}, {}, -1, false});
    const TAccionAviso aviso = info.aviso;
    const QString titulo = QString::fromUtf8(info.titulo);
    a.OnExecute(info.nombre, [this, aviso, titulo] {
      // A notice whose module is not installed says so rather than nothing.
      if (Ventanas == nullptr || !Ventanas->MostrarAviso(aviso))
        common::MostrarMensaje(titulo, common::TextoModuloPendiente(), common::TipoMensaje::Informacion);
      // Counts the notices again after the window closes: the user may have dealt with what it
      // listed, and then the entry and perhaps the button must go.
      RefrescarAvisos();
    });
  }
}

// Null when no button has that name, which is normal for a module without one; callers test the
// result before using it.
QToolButton* TFormPrincipal::Boton(const QString& nombre) const {
  const auto it = botones_.find(nombre);
  return it == botones_.end() ? nullptr : it->second;
}

// Binds the window to the open data. The steps build on each other: the columns are set before the
// saved layout is applied to them, the field list is taken from the columns as the layout left
// them, and the first page and the notices come last, when the grids and tabs are ready.
void TFormPrincipal::Preparar() {
  TBasesDatos& bases = programa_.Bases;
  engine::TDataSource* fuente = bases.FormDatos.BuscarFuente("DSMatriculas");
  GridVehi->SetDataSource(fuente);
  GridVehi->SetColumns(ColumnasVehiculos());
  GridMatri->SetDataSource(fuente);
  GridMatri->SetColumns({{"MATRICULA", "Matrícula"}, {"COD_UNIDAD", "Código"}});
  // Lets one follow-up wait at a time and ignores events that leave the same vehicle current.
  // Moving quickly over ten rows thus queues a single SeguirVehiculo, which reads the row reached
  // by then.
  enlace_vehiculo_ = std::make_unique<TEnlaceVehiculo>([this] {
    if (seguir_pendiente_ || VehiculoPanel() == vehiculo_pagina_) return;
    seguir_pendiente_ = true;
    // Waits for the event loop, so the table finishes its move before a page reads from it. With
    // `this` as context, Qt drops the call if the window is destroyed first.
    QTimer::singleShot(0, this, [this] { SeguirVehiculo(); });
  });
  enlace_vehiculo_->SetDataSource(fuente);
  GridMatri->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The vehicle panel's columns as the user last left them (saved on close).
  if (Disenos != nullptr) Disenos->AbrirGrid({QStringLiteral("GridMatri"), GridMatri});
  // Over a network the two grids' rows bring only their columns (a
  // vehicle's record is wide); any other reader gets whole records.
  if (engine::TEngineTable* matriculas = bases.BuscarTabla("TblMatriculas")) {
    // Joins the field names of both grids with semicolons, as in "S_EMPRESA;COD_UNIDAD;MATRICULA".
    // A field shown in both grids appears twice in the list.
    std::string campos;
    for (const platform::grid::TDBGrid* grid : {GridVehi, GridMatri})
      for (const platform::grid::TGridColumn& columna : grid->Columns())
        campos += (campos.empty() ? "" : ";") + columna.fieldName.toStdString();
    matriculas->SetRowFields(campos);
  }
  AnchoPanelMatriculas();
  const TConfig& c = programa_.Estado.Config;
  // A page the installation does not use has neither its tab nor its entry
  // in "Módulos" ("Repuestos" only while the warehouse is not in use).
  for (const TPaginaModulo& p : PaginasModulos()) {
    const bool visible = PaginaVisible(p, c.Almacen_Repu);
    PcPrincipal->SetPageVisible(p.Pagina, visible);
    Acciones().SetVisible(p.Accion, visible);
  }
  // A tool bar shows or hides its widgets through their actions.
  if (auto it = acciones_botones_.find("BtnRepuestos"); it != acciones_botones_.end())
    it->second->setVisible(!c.Almacen_Repu);
  // A stored width of 0 or less means none was saved, and the splitter keeps its own division.
  // Otherwise the pages get the rest: 250 stored in a window 1100 wide gives 250 and 850.
  if (c.Pnl_Matri_W > 0) SplitterMatri->setSizes({c.Pnl_Matri_W, width() - c.Pnl_Matri_W});
  MostrarModulo(modulo::kVehiculos);
  RefrescarAvisos();
}

// Changes to a module's page; a code without a page is ignored. The program state is updated first
// because the module's window and MostrarPanelMatriculas work from it, and the vehicle panel is
// adjusted last.
void TFormPrincipal::MostrarModulo(std::uint8_t codigo) {
  const TPaginaModulo* pagina = PaginaDeModulo(codigo);
  if (pagina == nullptr) return;
  // 25 is the equipment page's first tab, used when no tab is active or its name has another form.
  // Otherwise the number comes from the name: "TsEqui57" gives 57.
  std::uint8_t equipos = 25;
  if (codigo == modulo::kEquipos && PcEquiposEqui != nullptr) {
    const QString activa = PcEquiposEqui->ActivePageName();
    if (activa.startsWith("TsEqui")) equipos = static_cast<std::uint8_t>(activa.mid(6).toInt());
    // The equipment tables are opened on the first visit to this page, not at start. The flag is
    // set after the opening, so if that fails with an exception the next visit tries again.
    if (!programa_.EquiposAbiertos) {
      AbrirTablasEquipos(programa_.Bases);
      programa_.EquiposAbiertos = true;
    }
  }
  SeleccionarModulo(programa_.Estado, codigo, equipos);
  DesmarcarBotonesPrincipal();
  if (*pagina->Boton != '\0')
    if (QToolButton* b = Boton(pagina->Boton)) b->setChecked(true);
  // A page whose sheet comes up now runs its show step then, and the
  // module's Mostrar does not run it a second time.
  if (QWidget* hoja = PcPrincipal->Page(pagina->Pagina))
    for (common::tFormBase* f : hoja->findChildren<common::tFormBase*>(Qt::FindDirectChildrenOnly)) f->OlvidarMostrada();
  PcPrincipal->ActivatePage(pagina->Pagina);
  if (Ventanas != nullptr)
    if (IPaginaModulo* modulo_ventana = Ventanas->Pagina(codigo)) {
      // The module's window takes the place of the placeholder text.
      QWidget* hoja = PcPrincipal->Page(pagina->Pagina);
      if (auto* pendiente = hoja->findChild<QLabel*>("LblPendiente", Qt::FindDirectChildrenOnly)) pendiente->hide();
      modulo_ventana->Mostrar(hoja);
    }
  // Noted after the module has shown itself, so the vehicle it was loaded for counts as already
  // shown and the data link does not make SeguirVehiculo load the page a second time.
  vehiculo_pagina_ = VehiculoPanel();
  MostrarPanelMatriculas();
}

// The code of the panel's current vehicle, or 0 when the table is missing, closed or empty. Going
// from one of these states to another is not a change of vehicle, since both give 0.
int TFormPrincipal::VehiculoPanel() const {
  const engine::TEngineTable* vehiculos = programa_.Bases.BuscarTabla("TblMatriculas");
  if (vehiculos == nullptr || !vehiculos->Active() || vehiculos->IsEmpty()) return 0;
  return vehiculos->FieldByName("CODIGO").AsInteger();
}

// Shows the current page again for the vehicle the panel has moved to. It runs from a timer, so
// nothing that held when it was queued is taken for granted: the window may have closed, the
// module changed or the row come back.
void TFormPrincipal::SeguirVehiculo() {
  // Cleared before any return below, or later moves would find a call still pending and never
  // queue another.
  seguir_pendiente_ = false;
  if (cerrada_ || Ventanas == nullptr) return;
  // A move made by a modal window (an editor locating its vehicle) shows
  // the page again once that window has closed, not under it.
  if (QApplication::activeModalWidget() != nullptr) {
    // Set again so that moves made while the modal window is open do not start more timers; this
    // one asks again every 200 ms until the window has closed.
    seguir_pendiente_ = true;
    QTimer::singleShot(200, this, [this] { SeguirVehiculo(); });
    return;
  }
  const std::uint8_t codigo = programa_.Estado.ModuloActual;
  const TPaginaModulo* pagina = PaginaDeModulo(codigo);
  if (pagina == nullptr || !PaginaSigueVehiculo(codigo)) return;
  QWidget* hoja = PcPrincipal->Page(pagina->Pagina);
  if (hoja == nullptr || !hoja->isVisible()) return;
  const int vehiculo = VehiculoPanel();
  // A row that went from 12 to 15 and back to 12 before the timer ran needs no reload.
  if (vehiculo == vehiculo_pagina_) return;
  IPaginaModulo* modulo_ventana = Ventanas->Pagina(codigo);
  if (modulo_ventana == nullptr) return;
  // Set before the page is shown: data events raised while it loads then find the vehicle
  // unchanged and do not queue another round.
  vehiculo_pagina_ = vehiculo;
  // The page shows itself again, as when its tab comes up.
  for (common::tFormBase* f : hoja->findChildren<common::tFormBase*>(Qt::FindDirectChildrenOnly)) f->OlvidarMostrada();
  modulo_ventana->Mostrar(hoja);
}

// Goes by a fixed list of names, so a new module's button has to be added here as well or it stays
// pressed after its page is left. Names without a button are skipped.
void TFormPrincipal::DesmarcarBotonesPrincipal() {
  static const char* const orden[] = {"BtnVehiculos", "BtnMantto",     "BtnAverias",  "BtnRuedas",
                                      "BtnCombustible", "BtnRutas",    "BtnAccidentes", "BtnControles",
                                      "BtnEquipos",   "BtnRepuestos", "BtnAlmacenRepu", "BtnCerrar"};
  // A click has already checked the button clicked: every button is let
  // go, not only the first one found checked, or the page left stays pressed.
  for (const char* nombre : orden) {
    if (QToolButton* b = Boton(nombre)) b->setChecked(false);
  }
}

// Shows or hides the vehicle panel as the program state asks, so the state must be set before the
// call. handle(1) is the bar between panel and pages; Qt numbers a handle by the widget at its
// right.
void TFormPrincipal::MostrarPanelMatriculas() {
  if (PanelMatriculasVisible(programa_.Estado)) {
    PnlMatri->setVisible(true);
    SplitterMatri->handle(1)->setVisible(true);
  } else {
    SplitterMatri->handle(1)->setVisible(false);
    PnlMatri->setVisible(false);
  }
  MuestraNumRegistros();
}

// A closed table leaves the count blank instead of showing 0. The actions are refreshed here as
// well, so code that adds, deletes or filters vehicles needs just this call to bring the panel up
// to date.
void TFormPrincipal::MuestraNumRegistros() {
  engine::TEngineTable& m = programa_.Bases.Tabla("TblMatriculas");
  PnlNumReg->setText(m.Active() ? QString("%1 registros").arg(m.RecordCount()) : QString());
  ActualizarAccionesMatri();
}

// Takes one picture of the vehicle table and decides each entry of the pop-up menu from it.
// Without a window service the two history removals stay enabled, so that choosing one reaches the
// message in Filtrar.
void TFormPrincipal::ActualizarAccionesMatri() {
  const TSituacionMatriculas s = SituacionMatriculas(programa_.Bases.Tabla("TblMatriculas"), buscado_);
  for (const QString& nombre : EntradasPmMatriculas())
    if (!nombre.isEmpty()) Acciones().SetEnabled(nombre, AccionMatriHabilitada(nombre, s));
  // A history filter's removal, only while that filter is set.
  for (const TAccionFiltroInfo& f : AccionesFiltros())
    if (f.filtro == TAccionFiltro::EliminarFiltroHistoMatri || f.filtro == TAccionFiltro::EliminarFiltroHistoEquipos)
      Acciones().SetEnabled(f.nombre, Ventanas == nullptr || Ventanas->FiltroHabilitado(f.filtro));
}

// Looks for a vehicle in the panel's table, asking for a text or repeating the last one. The
// program's shared search form is used if there is one; otherwise this window creates its own on
// the first search and keeps it, because the form holds the text to repeat.
void TFormPrincipal::AccionBuscaMatriExecute(bool repetir) {
  engine::TEngineTable& matriculas = programa_.Bases.Tabla("TblMatriculas");
  if (!matriculas.Active() || matriculas.IsEmpty()) return;
  common::TFormBuscarTexto* buscar = common::FormBuscarTexto;
  if (buscar == nullptr) {
    if (!buscar_) buscar_ = std::make_unique<common::TFormBuscarTexto>(this);
    buscar = buscar_.get();
  }
  // A repeat with nothing searched before starts as a new search, so the user is asked for a text.
  const int modo = repetir && buscado_ ? common::TFormBuscarTexto::kRepetirBusqueda
                                       : common::TFormBuscarTexto::kNuevaBusqueda;
  buscar->Buscar(matriculas, modo, "Matriculas");
  // A search asked for (found or not) gives its text to the repeat.
  if (!buscar->UltimoTexto().isEmpty()) buscado_ = true;
  // Needed because buscado_ is part of what decides the menu entries: the first search can make
  // the repeat available.
  ActualizarAccionesMatri();
}

void TFormPrincipal::AccionOcultarColumnasExecute() {
  if (Ventanas == nullptr || !Ventanas->EjecutarAccion("AccionOcultarColumnasMatri"))
    common::MostrarMensaje("Ocultar / Visualizar Columnas", common::TextoModuloPendiente(),
                           common::TipoMensaje::Informacion);
}

// Asks the notices service afresh and derives both the button and the menu entries from its
// answer. The flags are cleared first, so without a service the button is hidden and each notice
// is disabled, with nothing left over from an earlier check.
void TFormPrincipal::RefrescarAvisos() {
  avisos_ = TAvisos{};
  bool hay = false;
  if (IAvisos* servicio = programa_.Servicios.Avisos.get()) hay = servicio->ComprobarAvisos(avisos_);
  accion_avisos_->setVisible(hay);
  for (const TAccionAvisoInfo& info : AccionesAvisos()) Acciones().SetEnabled(info.nombre, avisos_.*info.bandera);
}

// Opens the menu right under the button, from its lower left corner. popup returns at once and the
// chosen entry runs through its own action.
void TFormPrincipal::BtnTareasPdtesClick() { MenuAvisos->popup(BtnTareasPdtes->mapToGlobal(QPoint(0, BtnTareasPdtes->height()))); }

// Gives back the permission it is passed and tells the user when it is refused, so a handler can
// check and explain in one condition before it does anything.
bool TFormPrincipal::ConDerechos(bool permitido) {
  if (!permitido)
    common::MostrarMensaje("", common::MensajeSinDerechos(programa_.Estado.sUsuario), common::TipoMensaje::Atencion);
  return permitido;
}

// EditarVehiculo takes 2 here, 1 from the add handler and 3 from the delete handler.
// PantallaActual is put back afterwards, so the page behind the editor is still the one the state
// names.
void TFormPrincipal::AccionEditarMatriExecute() {
  if (!ConDerechos(programa_.Estado.fModificar())) return;
  const std::uint8_t antes = programa_.Estado.PantallaActual;
  if (Ventanas != nullptr) Ventanas->EditarVehiculo(2);
  programa_.Estado.PantallaActual = antes;
  MuestraNumRegistros();
}

void TFormPrincipal::AccionAnadirMatriExecute() {
  if (!ConDerechos(programa_.Estado.fCrear())) return;
  if (Ventanas != nullptr) Ventanas->EditarVehiculo(1);
  MuestraNumRegistros();
}

// Ends with RefrescarPaginaActual rather than just the count, because the lists of the page on
// screen may still hold rows of the vehicle deleted.
void TFormPrincipal::AccionEliminarMatriExecute() {
  if (!ConDerechos(programa_.Estado.fEliminar())) return;
  if (Ventanas != nullptr) Ventanas->EditarVehiculo(3);
  RefrescarPaginaActual();
}

// When the service does not carry the filter out, the user is told and nothing is refreshed; after
// a filter has run, the lists and the count are brought up to date.
void TFormPrincipal::Filtrar(TAccionFiltro filtro) {
  if (Ventanas == nullptr || !Ventanas->Filtrar(filtro)) {
    common::MostrarMensaje("", "Este filtro todavía no está disponible.", common::TipoMensaje::Informacion);
    return;
  }
  RefrescarPaginaActual();
}

// The lists go first and the count last, so the label and the menu states reflect the table as the
// refresh leaves it.
void TFormPrincipal::RefrescarPaginaActual() {
  if (IServiciosListas* listas = programa_.Servicios.Listas.get()) listas->RefrescarPagina(programa_.Estado);
  MuestraNumRegistros();
}

// Opens the staff window with no module current and then restores the module. DialogoAceptado is
// cleared beforehand so that an earlier dialog's acceptance is not taken for this one; if it is
// set on return, the notices are checked again, as several of them concern staff permits, cards
// and contracts.
void TFormPrincipal::AccionPersonalExecute() {
  const std::uint8_t antes = programa_.Estado.ModuloActual;
  programa_.Estado.ModuloActual = 0;
  programa_.Estado.DialogoAceptado = false;
  if (Ventanas != nullptr) Ventanas->AbrirPersonal();
  programa_.Estado.ModuloActual = antes;
  if (programa_.Estado.DialogoAceptado) RefrescarAvisos();
}

void TFormPrincipal::AccionConfiguracionExecute() {
  if (!ConDerechos(programa_.Estado.fModificar())) return;
  if (EditarConfiguracion(programa_)) RefrescarAvisos();
}

// The checks run in order and stop at the first refusal: the right to delete, then
// ComprobarDatosPrueba, then the user's answer. Nothing in the state has been changed by this
// handler up to that point.
void TFormPrincipal::AccionBorrarDatosDePruebaExecute() {
  if (!ConDerechos(programa_.Estado.fEliminar()) || !ComprobarDatosPrueba(programa_)) return;
  if (!common::MostrarPregunta("Borrar datos de prueba",
                               "Se eliminarán los vehículos y demás registros de prueba de la instalación.\n"
                               "¿Desea continuar?",
                               true, common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion))
    return;
  programa_.Estado.PantallaActual = modulo::kVehiculos;
  BorrarDatosPrueba(programa_);
  // The vehicles page comes up only when DialogoAceptado is set after the deletion; the count and
  // the notices are refreshed in either case.
  if (programa_.Estado.DialogoAceptado) MostrarModulo(modulo::kVehiculos);
  MuestraNumRegistros();
  // The notices must not go on listing what was just deleted.
  RefrescarAvisos();
}

// Lists the grids whose layouts are saved on closing, with the name as key. It starts with this
// window's two; a page that returns "GridVehi" and one new name leaves three entries, not four.
std::vector<TGridAbierto> TFormPrincipal::GridsAbiertos() const {
  std::vector<TGridAbierto> grids = {{"GridMatri", GridMatri}, {"GridVehi", GridVehi}};
  if (Ventanas != nullptr)
    for (const TPaginaModulo& p : PaginasModulos())
      if (IPaginaModulo* pagina = Ventanas->Pagina(p.Codigo))
        for (const TGridAbierto& g : pagina->Grids()) {
          // A module page's grid replaces the hidden stand-in of its sheet
          // that bears the same name: each layout is saved once, the shown one.
          const auto igual = std::find_if(grids.begin(), grids.end(),
                                          [&g](const TGridAbierto& otro) { return otro.Nombre == g.Nombre; });
          if (igual != grids.end()) {
            *igual = g;
          } else {
            grids.push_back(g);
          }
        }
  return grids;
}

// Only notes the loss. Cerrar then leaves out the question, as staying is no longer an option to
// offer, and passes the flag on to CerrarPrograma.
void TFormPrincipal::ConexionPerdida() { perdida_ = true; }

// Closes the program once and returns whether the window may go. False means the user chose to
// stay, and then nothing has been changed. A later call returns true at once, without asking or
// saving again.
bool TFormPrincipal::Cerrar(bool preguntar) {
  if (cerrada_) return true;
  if (preguntar && !perdida_ &&
      !common::MostrarPregunta("Salir", PreguntaCierre(), true, common::BotonesPregunta::SiNo,
                               common::TipoMensaje::Confirmacion))
    return false;
  // Set before the closing work, so a SeguirVehiculo still waiting on its timer returns without
  // touching tables that are being closed.
  cerrada_ = true;
  const QList<int> tamanos = SplitterMatri->sizes();
  TDisenoPrincipal diseno;
  // Qt reports a hidden widget's size in a splitter as 0, so with the panel hidden, as on a page
  // that does not use it, the configured width is kept instead of overwriting it.
  diseno.PnlMatriW = PnlMatri->isVisible() && !tamanos.isEmpty() ? tamanos[0] : programa_.Estado.Config.Pnl_Matri_W;
  diseno.PnlControlesW = programa_.Estado.Config.Pnl_Controles_W;
  diseno.Maximizada = isMaximized();
  // Both grids let go of the vehicle table before CerrarPrograma runs. They are still handed to it
  // through GridsAbiertos, for their column layouts.
  GridMatri->SetDataSource(nullptr);
  GridVehi->SetDataSource(nullptr);
  CerrarPrograma(programa_, diseno, GridsAbiertos(), Disenos, perdida_);
  return true;
}

// `cerrar` starts as false, so the window goes only if Cerrar ran to its end and agreed; a refusal
// or an error caught on the way leaves it open.
void TFormPrincipal::closeEvent(QCloseEvent* evento) {
  bool cerrar = false;
  common::EjecutarProtegido([&] {
    cerrar = Cerrar(true);
    return true;
  });
  if (cerrar) {
    evento->accept();
  } else {
    evento->ignore();
  }
}

}  // namespace app::shell::forms
