/*
 * Builds the vehicles page: a toolbar, the vehicle grid and, below a splitter, the tabs and
 * picture of the current vehicle. User actions go through named actions to VehiclesPage, which
 * does the work and writes its results into estado_; Pintar then copies that state to the widgets.
 * Row changes come the other way, through TEnlaceVehiculo, which asks the page to refresh. The
 * flags pintando_ and mostrando_ keep these two paths from starting each other while the form
 * paints or opens.
 */
#include "app/vehicles/forms/form_vehiculos.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/lists/forms/disposicion_rejilla.h"
#include "app/shell/registro_modulos.h"
#include "app/vehicles/informes_vehiculos.h"
#include "common/excepciones.h"
#include "common/util_sistema.h"
#include "engine/sql/datasets/data_source.h"
#include "engine/sql/datasets/engine_table.h"
#include "platform/binding/db_edit.h"
#include "platform/binding/db_memo.h"
#include "platform/binding/db_navigator.h"
#include "platform/binding/db_text.h"
#include "platform/flow_layout.h"
#include "platform/grid/db_grid.h"
#include "platform/grid/header_titles.h"
#include "platform/tab_pages.h"

namespace vehicles::forms {

namespace {

using platform::grid::TGridColumn;

// Both pointers refer to string literals, so nothing is copied or freed. The label is read as
// UTF-8 because it may hold accents; the field name is plain Latin-1.
struct TCampoPestana {
  const char* etiqueta;
  const char* campo;
};

// A tab of labelled fields of the vehicle.
QWidget* PestanaCampos(engine::TDataSource* fuente, std::initializer_list<TCampoPestana> campos) {
  // Created without a parent; the tab control receives it later through AddPage.
  auto* hoja = new QWidget;
  auto* capa = new QFormLayout(hoja);
  for (const TCampoPestana& c : campos) {
    auto* valor = new platform::binding::TDBText(hoja);
    // The object name is derived from the field: NUM_CHASIS gives DBTNUM_CHASIS.
    valor->setObjectName(QStringLiteral("DBT") + QString::fromLatin1(c.campo));
    valor->SetDataSource(fuente);
    valor->SetDataField(QString::fromLatin1(c.campo));
    capa->addRow(QString::fromUtf8(c.etiqueta), valor);
  }
  return hoja;
}

// Creates a grid for viewing only: cell editing is switched off, and changes to a record go
// through the page's actions.
platform::grid::TDBGrid* GridDetalle(QWidget* padre, const QString& nombre, engine::TDataSource* fuente,
                                     std::vector<TGridColumn> columnas) {
  auto* grid = new platform::grid::TDBGrid(padre);
  grid->setObjectName(nombre);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->SetDataSource(fuente);
  grid->SetColumns(std::move(columnas));
  return grid;
}

// Returns a page even when there is no data source, so that the number and order of the tabs stay
// the same. In that case the grid argument is not assigned, and the constructor leaves the missing
// grid out.
QWidget* PestanaGrid(platform::grid::TDBGrid*& grid, const QString& nombre, engine::TDataSource* fuente,
                     std::vector<TGridColumn> columnas, const QString& hint = {}) {
  auto* hoja = new QWidget;
  auto* capa = new QVBoxLayout(hoja);
  if (fuente != nullptr) {
    grid = GridDetalle(hoja, nombre, fuente, std::move(columnas));
    if (!hint.isEmpty()) grid->setToolTip(hint);
    capa->addWidget(grid);
  }
  return hoja;
}

}  // namespace

// The current vehicle's details follow the grid. A move refreshes the page's
// own texts here and leaves the details to the vehicle scroll dispatch (the
// table's AfterScroll, which comes right after), so that a move reads them
// once; while nothing listens there (AfterScroll suspended) and on any other
// change of the rows the page refreshes all. While the page shows itself it
// changes the vehicles' filter and order and then refreshes once, at the end:
// those changes refresh nothing.
class TFormMatriculas::TEnlaceVehiculo : public engine::TDataLink {
 public:
  explicit TEnlaceVehiculo(TFormMatriculas& form) : form_(form) {}

 protected:
  // Rows may have been added, removed or filtered, so the details are read again as well.
  void DataSetChanged() override { Refrescar(true); }
  void DataSetScrolled(int) override {
    const engine::TDataSet* tabla = DataSet();
    // Details are refreshed here only if no AfterScroll handler is set to do it; a missing table
    // counts as having none.
    Refrescar(tabla == nullptr || !tabla->AfterScroll);
  }

 private:
  void Refrescar(bool detalles) {
    // A hidden page reads nothing; FormShow brings it up to date when it is opened.
    if (!form_.isVisible() || form_.mostrando_) return;
    common::EjecutarProtegido([&] {
      form_.pagina_->Refrescar(detalles);
      return true;
    });
  }
  TFormMatriculas& form_;
};

// The order of the steps matters. The source must exist before the widgets are bound to it,
// CrearBarra before the grid's menu looks up its actions, and CrearDetalle before the detail
// layouts are made. The link and the state callback come last, when the widgets they touch exist.
TFormMatriculas::TFormMatriculas(const calc::CalcContext& ctx, const TFuentesPagina& fuentes,
                                 VehiclesPage::TEnlaces enlaces, QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx) {
  setObjectName(QStringLiteral("FormMatriculas"));
  setWindowTitle(QStringLiteral("Matriculas"));
  fuente_ = fuentes.FuenteMatriculas;
  // Without a shared source the form makes its own over the same table and keeps it in
  // fuentePropia_; fuente_ is the pointer used from then on in both cases.
  if (fuente_ == nullptr) {
    fuentePropia_ = std::make_unique<engine::TDataSource>(fuentes.Matriculas);
    fuente_ = fuentePropia_.get();
  }
  // Must be set before enlaces is moved into the page on the next line.
  enlaces.AplicarColumnasDetalle = [this] { AplicarColumnasDetalle(); };
  pagina_ = std::make_unique<VehiclesPage>(ctx_, estado_, *fuentes.Matriculas, std::move(enlaces));

  auto* raiz = new QVBoxLayout(this);
  CrearBarra();
  // CrearBarra keeps its toolbar in a local variable, so it is found again by its object name;
  // Boton does the same.
  if (auto* barra = findChild<QWidget*>(QStringLiteral("ToolBar"))) raiz->addWidget(barra);

  Splitter = new QSplitter(Qt::Vertical, this);
  Splitter->setObjectName(QStringLiteral("Splitter1"));
  GridVehi = GridDetalle(Splitter, QStringLiteral("GridVehi"), fuente_,
                         {{"S_EMPRESA", "Empresa"},
                          {"COD_UNIDAD", "Código"},
                          {"MATRICULA", "Matrícula"},
                          {"S_TIPOVEHI", "Tipo Vehículo"},
                          {"S_MARCA", "Marca"},
                          {"S_MODELO", "Modelo"},
                          {"KILOMETROS", "Kilómetros"},
                          {"TOTAL_HORAS", "Horas"},
                          {"S_LOCALIZACION", "Localización"}});
  GridVehi->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The bold font has to be in place before the widths are worked out, as bold titles take more
  // room.
  QFont negrita = GridVehi->horizontalHeader()->font();
  negrita.setBold(true);
  GridVehi->horizontalHeader()->setFont(negrita);
  platform::grid::WidenToTitles(*GridVehi);  // in the bold titles' width
  Splitter->addWidget(GridVehi);
  // The grid's pop-up menu (PmVehiculos): the page's actions.
  for (const char* nombre : {"AccionAnadirMatri", "AccionEditarMatri", "AccionEliminarMatri", "AccionBuscarMatri",
                             "AccionBuscarSiguienteMatri", "AccionFiltroEmpresa", "AccionEliminarFiltroEmpre",
                             "AccionImprimir", "AccionOcultarColumnas"}) {
    // A name that is not registered gives no action and is left out of the menu.
    if (QAction* accion = Acciones().Find(QString::fromLatin1(nombre))) GridVehi->addAction(accion);
  }
  // With this policy Qt builds the pop-up menu from the actions added to the grid.
  GridVehi->setContextMenuPolicy(Qt::ActionsContextMenu);
  disposicion_ = new app::lists::TDisposicionRejilla(
      *GridVehi, QStringLiteral("GridVehi"), app::lists::TConfigGrid(app::lists::TConexion{ctx_.sesion_local, ctx_.base_local}),
      *ctx_.estado);
  CrearDetalle(fuentes);
  raiz->addWidget(Splitter, 1);
  // The detail grids keep the layouts the vehicle editor's tab lists save
  // (the drivers' under a name the saved rows can hold).
  const std::pair<platform::grid::TDBGrid*, const char*> detalles[] = {{GridCombusVehi, "GridCombusVehi"},
                                                                       {GridConductoresAsignados, "GridConductorVehi"},
                                                                       {GridDotacion, "GridDotacion"},
                                                                       {GridRepuMatri, "GridRepuMatri"}};
  // The names here are those under which the layouts are saved, which can differ from the grid's
  // object name: GridConductoresAsignados uses GridConductorVehi.
  for (const auto& [grid, nombre] : detalles) {
    // PestanaGrid made no grid for a detail without a data source, so there is no layout to keep.
    if (grid == nullptr) continue;
    detalles_.push_back(new app::lists::TDisposicionRejilla(
        *grid, QString::fromLatin1(nombre),
        app::lists::TConfigGrid(app::lists::TConexion{ctx_.sesion_local, ctx_.base_local}), *ctx_.estado));
  }
  AplicarColumnasDetalle();

  // Goes through the named action, as the button and the menu do, instead of calling the page
  // directly.
  connect(GridVehi, &platform::grid::TDBGrid::DblClick, this, [this] { Acciones().Execute("AccionEditarMatri"); });
  connect(GridVehi, &platform::grid::TDBGrid::TitleClick, this, [this](int, const QString& campo) {
    common::EjecutarProtegido([&] {
      pagina_->ClickTitulo(campo.toStdString());
      return true;
    });
    // The click may have changed the order, so the title weights are set again.
    TitulosOrden();
  });
  connect(PcVisualizar, &platform::TPageControl::ActivePageChanged, this, [this](const QString& nombre) {
    // Pintar itself activates a tab, which sends this signal too. Without the check, painting
    // would be reported to the page as a change made by the user.
    if (pintando_) return;
    const int indice = PcVisualizar->PageIndex(nombre);
    common::EjecutarProtegido([&] {
      pagina_->CambiarPestana(indice);
      return true;
    });
  });
  connect(Splitter, &QSplitter::splitterMoved, this, [this] {
    const QList<int> tamanos = Splitter->sizes();
    // Index 1 is the lower panel, whose height is what the page is told.
    if (tamanos.size() == 2) pagina_->MoverSeparador(tamanos[1]);
  });
  enlace_ = std::make_unique<TEnlaceVehiculo>(*this);
  // The form is not visible yet, so a notification arriving now refreshes nothing.
  enlace_->SetDataSource(fuente_);
  // Connected last because Pintar uses widgets created above; state changes made before this point
  // are painted by FormShow.
  estado_.AlCambiar = [this] { Pintar(); };
}

// Both the state callback and the data link reach back into the form, so they are cut before the
// members they use are destroyed.
TFormMatriculas::~TFormMatriculas() {
  estado_.AlCambiar = nullptr;
  enlace_.reset();
}

// Creates a toolbar button that runs a named action. The pair is stored in botones_, from which
// Pintar gives the button the enabled state of its action. The toolbar and its layout must already
// exist.
QPushButton* TFormMatriculas::Boton(const QString& nombre, const QString& texto, const QString& accion,
                                    const QString& hint) {
  auto* barra = findChild<QWidget*>(QStringLiteral("ToolBar"));
  auto* b = new QPushButton(texto, barra);
  b->setObjectName(nombre);
  b->setToolTip(hint);
  barra->layout()->addWidget(b);
  connect(b, &QPushButton::clicked, this, [this, accion] { Acciones().Execute(accion); });
  botones_.emplace_back(b, accion);
  return b;
}

// Registers the actions first and then the buttons that run them. An action needs no button:
// AccionSimulacion, for example, is registered without one here.
void TFormMatriculas::CrearBarra() {
  auto* barra = new QWidget(this);
  barra->setObjectName(QStringLiteral("ToolBar"));
  auto* capa = new platform::TFlowLayout(barra);
  capa->setContentsMargins(0, 0, 0, 0);
  auto* navegador = new platform::binding::TDBNavigator(barra);
  navegador->setObjectName(QStringLiteral("DBNavigator"));
  navegador->SetDataSource(fuente_);
  common::MarcarNavegador(*navegador);
  capa->addWidget(navegador);
  PnlNumReg = new QLabel(barra);
  PnlNumReg->setObjectName(QStringLiteral("PnlNumReg"));
  PnlNumReg->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
  capa->addWidget(PnlNumReg);

  // Describes one action of the page. A null ejecutar means that VehiclesPage has no method for it
  // and that a report window is looked up by the action's name instead.
  struct TAccion {
    const char* nombre;
    const char* caption;
    const char* atajo;
    void (VehiclesPage::*ejecutar)();
  };
  const TAccion acciones[] = {
      {"AccionAnadirMatri", "Añadir", "Ins", &VehiclesPage::AccionAnadirMatri},
      {"AccionEditarMatri", "Editar", "Ctrl+E", &VehiclesPage::AccionEditarMatri},
      {"AccionEliminarMatri", "Eliminar", "Del", &VehiclesPage::AccionEliminarMatri},
      {"AccionBuscarMatri", "Buscar", "Ctrl+B", &VehiclesPage::AccionBuscarMatri},
      {"AccionBuscarSiguienteMatri", "Buscar Siguiente", "Ctrl+S", &VehiclesPage::AccionBuscarSiguienteMatri},
      {"AccionFiltroEmpresa", "Filtro", "", &VehiclesPage::AccionFiltroEmpresa},
      {"AccionEliminarFiltroEmpre", "Eliminar Filtro", "", &VehiclesPage::AccionEliminarFiltroEmpre},
      {"AccionImprimir", "Imprimir", "", nullptr},
      {"AccionDocEscaneadoA", "Ver documento escaneado", "", &VehiclesPage::AccionDocEscaneadoA},
      {"AccionDocAsociados", "Ver Documentación Técnica", "", &VehiclesPage::AccionDocAsociados},
      {"AccionOcultarColumnas", "Ocultar/Visualizar Columnas", "", &VehiclesPage::AccionOcultarColumnas},
      {"AccionGastoKm", "Gasto Km/Horas", "", nullptr},
      {"AccionSimulacion", "Simulación", "", nullptr},
      {"AccionListaIngresosGastos", "Ingresos y Gastos", "", nullptr},
      {"AccionInformePersonalizado", "Informe Personalizado", "", nullptr},
  };
  for (const TAccion& a : acciones) {
    const QString nombre = QString::fromLatin1(a.nombre);
    Acciones().Add({nombre, QString::fromUtf8(a.caption), {}, QKeySequence(QString::fromLatin1(a.atajo))});
    if (a.ejecutar != nullptr) {
      // Copied to a local variable so that the lambda holds the method pointer itself; the
      // reference into the local array would be invalid once this method returns.
      auto ejecutar = a.ejecutar;
      Acciones().OnExecute(nombre, [this, ejecutar] {
        common::EjecutarProtegido([&] {
          ((*pagina_).*ejecutar)();
          return true;
        });
      });
    } else if (const std::string ventana = VentanaInformeVehi(a.nombre); !ventana.empty()) {
      // A report another module registered (disabled while none is).
      Acciones().OnExecute(nombre, [this, ventana] {
        common::EjecutarProtegido([&] {
          // The window is looked up when the action runs, not when the form is built, so a module
          // registered in between is found.
          const auto* abrir = app::shell::Registro().BuscarVentana<TAbrirInformeVehi>(ventana);
          if (abrir == nullptr) return false;
          // Collects what the report needs from the page: the current vehicle and the order. With
          // no open table or no row, vehiculo keeps its default value.
          TPaginaVehiculosInforme actual;
          engine::TDataSet* tabla = fuente_ != nullptr ? fuente_->DataSet() : nullptr;
          if (tabla != nullptr && tabla->Active() && !tabla->IsEmpty())
            actual.vehiculo = tabla->FieldByName("CODIGO").AsInteger();
          actual.orden = pagina_->Orden();
          (*abrir)(ctx_, actual, this);
          return true;
        });
      });
    }
  }
  Boton("BtnAnadir", "Añadir", "AccionAnadirMatri", "Añadir un registro");
  Boton("BtnEditar", "Editar", "AccionEditarMatri", "Editar un registro");
  Boton("BtnEliminar", "Eliminar", "AccionEliminarMatri", "Eliminar un registro");
  Boton("BtnBuscar", "Buscar", "AccionBuscarMatri", "Buscar");
  Boton("BtnBuscaSiguiente", "Buscar Sig.", "AccionBuscarSiguienteMatri", "Repite Buscar");
  Boton("BtnImprimir", "Imprimir", "AccionImprimir", "Imprimir");
  Boton("BtnFiltro", "Filtro", "AccionFiltroEmpresa", "Filtro");
  Boton("BtnEliminaFiltro", "Eliminar Filtro", "AccionEliminarFiltroEmpre", "Eliminar Filtro");
  Boton("BtnDocEscaneado", "Documento", "AccionDocEscaneadoA", "Ver documento escaneado de Datos Técnicos");
  Boton("BtnGastoKm", "Gasto Km", "AccionGastoKm", "Gastos Kilómetro / Gasto Hora");
  // Comes after the last button, because the widgets appear in the order in which they are added.
  capa->addStretch();
}

// Builds the lower panel: eight tabs and the picture beside them. The pages are created first and
// added together at the end, so that their order is decided in one place. It sets the detail grid
// members that the constructor uses straight afterwards.
void TFormMatriculas::CrearDetalle(const TFuentesPagina& f) {
  auto* detalle = new QWidget(Splitter);
  detalle->setObjectName(QStringLiteral("Panel2"));
  detalle->setMinimumHeight(200);
  auto* capa = new QHBoxLayout(detalle);
  PcVisualizar = new platform::TPageControl(detalle);
  PcVisualizar->setObjectName(QStringLiteral("PcVisualizar"));

  QWidget* vehiculo = PestanaCampos(fuente_, {{"Fecha Alta", "FECHA_ALTA"},
                                              {"Fecha Baja", "FECHA_BAJA"},
                                              {"Vida:", "ANIOS_VIDA"},
                                              {"Intervalos Mantto.", "S_TIPO_MANTTO"},
                                              {"¿Es un remolque?:", "S_REMOLQUE"},
                                              {"Localización:", "S_LOCALIZACION"},
                                              {"Fecha Matricula", "FECHA_MATRICULA"}});
  // The cast is valid because PestanaCampos gives its page a QFormLayout; the rows that need more
  // than a plain bound text are added to it here.
  auto* campos = static_cast<QFormLayout*>(vehiculo->layout());
  // Not bound to a field: its text comes from estado_ in Pintar, as does that of LblControlMantto.
  LblEstado = new QLabel(vehiculo);
  LblEstado->setObjectName(QStringLiteral("LblEstado"));
  LblEstado->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold;"));
  campos->addRow(QStringLiteral("Estado:"), LblEstado);
  LblControlMantto = new QLabel(vehiculo);
  LblControlMantto->setObjectName(QStringLiteral("LblControlMantto"));
  campos->addRow(QStringLiteral("Control de Mantenimiento por...:"), LblControlMantto);
  // The technical documentation's folder or file, in a box of its own with
  // the button that opens it beside it.
  auto* documentacion = new QWidget(vehiculo);
  auto* filaDoc = new QHBoxLayout(documentacion);
  filaDoc->setContentsMargins(0, 0, 0, 0);
  auto* docTecnica = new platform::binding::TDBEdit(documentacion);
  docTecnica->setObjectName(QStringLiteral("EditDocTecnica"));
  docTecnica->SetDataSource(fuente_);
  docTecnica->SetDataField(QStringLiteral("CARPETA_DOC"));
  // The path is shown for reading only, like the memos on the other tabs.
  docTecnica->setReadOnly(true);
  filaDoc->addWidget(docTecnica, 1);
  auto* docAsociados = new QPushButton(QStringLiteral("..."), documentacion);
  docAsociados->setObjectName(QStringLiteral("BtnDocAsociados"));
  docAsociados->setToolTip(QStringLiteral("Ver Documentación Técnica"));
  // Wide enough for four dots plus 16 pixels, so the three dots fit in whatever font is in use.
  docAsociados->setFixedWidth(docAsociados->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
  connect(docAsociados, &QPushButton::clicked, this, [this] { Acciones().Execute("AccionDocAsociados"); });
  // This button is not made by Boton, so it is registered by hand; otherwise Pintar would not set
  // its enabled state.
  botones_.emplace_back(docAsociados, QStringLiteral("AccionDocAsociados"));
  filaDoc->addWidget(docAsociados);
  campos->addRow(QStringLiteral("Documentación Técnica:"), documentacion);

  QWidget* tecnicos = PestanaCampos(fuente_, {{"Núm. Chasis", "NUM_CHASIS"},
                                              {"Carrocería", "CARROCERIA"},
                                              {"Núm. Ruedas", "NUM_RUEDAS"}});
  auto* carroceria = new platform::binding::TDBMemo(tecnicos);
  carroceria->setObjectName(QStringLiteral("DBMDescripCar"));
  carroceria->SetDataSource(fuente_);
  carroceria->SetDataField(QStringLiteral("DESCRIP_CAR"));
  carroceria->setReadOnly(true);
  static_cast<QFormLayout*>(tecnicos->layout())->addRow(QStringLiteral("Descripción Carrocería"), carroceria);

  QWidget* propietario = PestanaCampos(fuente_, {{"Propietario", "PROPIETARIO"},
                                                 {"Dirección", "DIRECCION"},
                                                 {"Teléfono", "TELEFONO"},
                                                 {"Movil", "MOVIL"},
                                                 {"Población", "POBLACION"},
                                                 {"Provincia", "PROVINCIA"},
                                                 {"Cod. Postal", "CODPOSTAL"},
                                                 {"C.I.F./N.I.F.", "CIF_NIF"},
                                                 {"E - Mail", "EMAIL"}});
  auto* notas = new QWidget;
  auto* capaNotas = new QVBoxLayout(notas);
  auto* observaciones = new platform::binding::TDBMemo(notas);
  observaciones->setObjectName(QStringLiteral("DBMObservaciones"));
  observaciones->SetDataSource(fuente_);
  observaciones->SetDataField(QStringLiteral("OBSERVACIONES"));
  observaciones->setReadOnly(true);
  capaNotas->addWidget(observaciones);

  const QString dobleClick = QStringLiteral("Doble Click para Editar Registro");
  // The page is kept in a local variable until the tabs are added, while the grid inside it is
  // stored in the member passed as first argument.
  QWidget* combus = PestanaGrid(GridCombusVehi, QStringLiteral("GridCombusVehi"), f.CombusVehi,
                                {{"ORDEN_COMBUS", "Orden"},
                                 {"COMBUSTIBLE", "Combustible"},
                                 {"S_MATRICULA", "Matrícula"},
                                 {"COD_UNIDAD", "Código"},
                                 {"sCombusPropio", "Propio"}});
  QWidget* conductores = PestanaGrid(GridConductoresAsignados, QStringLiteral("GridConductoresAsignados"),
                                     f.ConductorVehi,
                                     {{"CONDUCTOR", "Conductor"}, {"TELEFONO", "Teléfono"}, {"MOVIL", "Movil"}});
  QWidget* dotacion = PestanaGrid(GridDotacion, QStringLiteral("GridDotacion"), f.Dotacion,
                                  {{"FECHA_ALTA", "Fecha Alta"},
                                   {"S_HERRAMIENTA", "Herramienta"},
                                   {"TIPO", "Tipo"},
                                   {"MEDIDA", "Medida"},
                                   {"CANTIDAD", "Piezas"},
                                   {"PRECIO", "Precio"},
                                   {"IMPORTE", "Importe"},
                                   {"TipoDescuento", "Tipo Descto."},
                                   {"DESCUENTO", "Descuebto"},
                                   {"BASE_IMPONIBLE", "Base Imponible"},
                                   {"TipoImpuesto", "% Aplicado"},
                                   {"IMPUESTOS", "Impuestos"},
                                   {"TOTAL", "Total"}},
                                  dobleClick);
  QWidget* repuestos = PestanaGrid(GridRepuMatri, QStringLiteral("GridRepuMatri"), f.RepuMatri,
                                   {{"ARTICULO", "Repuesto"},
                                    {"REFERENCIA", "Referencia"},
                                    {"MARCA_ARTI", "Marca"},
                                    {"MODELO_ARTI", "Modelo"},
                                    {"TIPO", "Tipo"},
                                    {"MEDIDA", "Medida"},
                                    {"S_PROVEEDOR", "Proveedor"}},
                                   dobleClick);
  // The positions must match the titles of PestanasVehiculo and the tab index kept in the state,
  // since Pintar and CambiarPestana pass plain numbers. The pages are not in the order in which
  // they were created above.
  QWidget* hojas[kPestanasVehiculo] = {vehiculo, tecnicos, combus, conductores, dotacion, propietario, repuestos, notas};
  const QStringList& titulos = PestanasVehiculo();
  // Page names count from one while the index counts from zero: index 2 is TabSheet3, the fuel
  // grid.
  for (int i = 0; i < kPestanasVehiculo; ++i)
    PcVisualizar->AddPage(QStringLiteral("TabSheet%1").arg(i + 1), hojas[i], titulos[i]);
  capa->addWidget(PcVisualizar, 1);
  Imagen = new QLabel(detalle);
  Imagen->setObjectName(QStringLiteral("Imagen"));
  // The fixed width also sets the room for the picture, which Pintar scales to this width less 8
  // pixels.
  Imagen->setFixedWidth(240);
  Imagen->setAlignment(Qt::AlignCenter);
  // A framed place for the vehicle's picture, saying so while it has none.
  Imagen->setFrameShape(QFrame::StyledPanel);
  Imagen->setFrameShadow(QFrame::Sunken);
  Imagen->setWordWrap(true);
  capa->addWidget(Imagen);
  Splitter->addWidget(detalle);
}

// Copies the whole state to the widgets. Changing a widget can set off signals that lead back
// here, so a call made while painting returns at once.
void TFormMatriculas::Pintar() {
  if (pintando_) return;
  pintando_ = true;
  for (const QString& nombre : VehiclesPage::Acciones()) {
    // The page may know actions that this form has not registered; they are skipped.
    if (!Acciones().Contains(nombre)) continue;
    Acciones().SetEnabled(nombre, estado_.AccionHabilitada(nombre));
    // The state may hold no opinion on visibility, and then the action stays as it was.
    if (const std::optional<bool> visible = estado_.Visible(nombre)) Acciones().SetVisible(nombre, *visible);
  }
  // Follows the loop above because the buttons copy the enabled state just given to the actions.
  for (const auto& [boton, accion] : botones_) boton->setEnabled(Acciones().IsEnabled(accion));
  // The print button has a state of its own, which replaces the one copied from its action, so
  // this must come after the loop.
  if (auto* imprimir = findChild<QPushButton*>(QStringLiteral("BtnImprimir")))
    imprimir->setEnabled(estado_.AccionHabilitada(QStringLiteral("BtnImprimir")));
  PnlNumReg->setText(estado_.Texto(QStringLiteral("PnlNumReg")));
  LblEstado->setText(estado_.Texto(QStringLiteral("LblEstado")));
  LblControlMantto->setText(estado_.Texto(QStringLiteral("LblControlMantto")));
  GridVehi->setToolTip(estado_.HintRejilla(QStringLiteral("GridVehi")));
  const int pestana = estado_.PaginaActiva(QStringLiteral("PcVisualizar"));
  // The tab is activated by name, looked up from the index; an index out of range leaves the
  // current tab open.
  if (pestana >= 0 && pestana < kPestanasVehiculo) PcVisualizar->ActivatePage(PcVisualizar->PageName(pestana));
  const app::lists::TImagenPagina imagen = estado_.Imagen(1);
  // An empty name and a file that cannot be loaded both give a null pixmap and so lead to the same
  // text in place of the picture.
  const QPixmap foto = imagen.Fichero.isEmpty() ? QPixmap() : QPixmap(imagen.Fichero);
  if (foto.isNull()) {
    Imagen->setPixmap(QPixmap());
    Imagen->setText(QString::fromUtf8(kSinImagenVehiculo));
  } else {
    // Fits the picture into 232 by 180 pixels and keeps its proportions: one of 1600 by 1200
    // becomes 232 by 174.
    Imagen->setPixmap(foto.scaled(Imagen->width() - 8, 180, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  }
  // The height is used only if it is positive and differs from the present one. With panels of 400
  // and 200 and a stored height of 250, the total of 600 is divided into 350 and 250. A total not
  // above the stored height, as before the panels are laid out, changes nothing.
  const int altura = estado_.Valor(QStringLiteral("PnlBdAux"));
  if (altura > 0 && Splitter->sizes().size() == 2 && Splitter->sizes()[1] != altura) {
    const int total = Splitter->sizes()[0] + Splitter->sizes()[1];
    if (total > altura) Splitter->setSizes({total - altura, altura});
  }
  // Code added above must not return early, or the flag would stay set and later calls would paint
  // nothing.
  pintando_ = false;
}

// Passes the field names in column order to the page, which answers with the title to leave in
// normal weight; the other titles become bold.
void TFormMatriculas::TitulosOrden() {
  QStringList campos;
  for (const platform::grid::TGridColumn& c : GridVehi->Columns()) campos << c.fieldName;
  platform::grid::BoldTitlesBut(*GridVehi, pagina_->TituloNormal(campos));
}

void TFormMatriculas::AplicarColumnasDetalle() {
  for (app::lists::TDisposicionRejilla* d : detalles_) d->Aplicar();
}

// Lists the main grid first and then the detail grids that exist. The name comes from the saved
// layout and the grid from the layout object's parent, so this relies on the grid being that
// parent.
std::vector<app::shell::TGridAbierto> TFormMatriculas::GridsAbiertos() const {
  std::vector<app::shell::TGridAbierto> grids{{QStringLiteral("GridVehi"), GridVehi}};
  for (app::lists::TDisposicionRejilla* d : detalles_) {
    grids.push_back({d->Rejilla().Nombre(), qobject_cast<platform::grid::TDBGrid*>(d->parent())});
  }
  return grids;
}

// Opens the page in a fixed order: screen width, data, column layout, titles and finally painting.
// The titles depend on the columns and the order set up by the earlier steps.
void TFormMatriculas::FormShow() {
  if (const QScreen* pantalla = screen()) estado_.PonerValor(QStringLiteral("AnchoMonitor"), pantalla->geometry().width());
  common::CambiarCursor(common::crHourGlass);
  common::EjecutarProtegido([this] {
    // Stops the data link from refreshing while the page sets its filter and order. The flag
    // returns to its former value when the block ends, even through an exception.
    const QScopedValueRollback mostrando(mostrando_, true);
    pagina_->FormShow();
    return true;
  });
  common::EjecutarProtegido([this] {
    disposicion_->Aplicar();
    return true;
  });
  TitulosOrden();
  // Pairs with the hourglass set above; an early return between the two would leave the waiting
  // cursor on.
  common::RestaurarCursor();
  Pintar();
}

}  // namespace vehicles::forms
