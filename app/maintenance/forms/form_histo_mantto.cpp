/*
 * Drives the maintenance history window: vehicles on the left, the chosen vehicle's records above
 * their detail tabs in the middle, and the record's tasks on the right. The page object behind
 * pagina_ keeps the selection, order, filter and panel sizes, and the window repaints from it.
 * Painting runs one way: PintarVehiculos calls PintarRegistros, which calls PintarLineas, which
 * ends by running estado_.AlCambiar for labels and enabled actions. User commands go through the
 * action registry filled by CrearAcciones, so that must happen before tool bars and menus are
 * built. The filter dialog and the record viewer at the end work on the same page data.
 */
#include "app/maintenance/forms/form_histo_mantto.h"

#include <algorithm>
#include <numeric>

#include <QHideEvent>
#include <QFormLayout>
#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/calc/historico.h"
#include "app/kit/forms/menu_botones.h"
#include "app/kit/forms/navegador_rejilla.h"
#include "app/kit/forms/ventana_historico.h"
#include "app/kit/preguntas_historico.h"
#include "app/lists/forms/columnas_lineas.h"
#include "app/maintenance/forms/barra_mantto.h"
#include "common/colores_foco.h"
#include "app/maintenance/forms/form_exportar_mantto.h"
#include "app/maintenance/forms/form_histo_mantto_informe.h"
#include "app/maintenance/forms/titulos_importes_mantto.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/buscar_texto.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"
#include "platform/grid/header_titles.h"

namespace mantto {

namespace {

// Indexed by the clicked header column, so the order must match the titles given to
// GridHistoMatri. A click on column 1, "Código", asks the page for COD_UNIDAD. The click handler's
// limit of 4 is this array's length.
const char* const kColumnasVehiculos[] = {"MATRICULA", "COD_UNIDAD", "S_TIPOVEHI", "S_EMPRESA"};
// Same rule for GridHistoMantto, with a limit of 6: column 3, "Importe Total", maps to
// TOTAL_MANTTO. A column added to the grid needs its entry here, the new limit in the handler and
// a cell in PintarRegistros.
const char* const kColumnasRegistros[] = {"FECHA", "KILOMETROS", "HORAS", "TOTAL_MANTTO", "FACTURA", "S_TALLER"};

// One row of the action table. The name is the key by which tool bars, menus and the page state
// refer to the action; the member pointer lets CrearAcciones register the whole table in one loop.
struct TAccionHisto {
  const char* nombre;
  const char* titulo;
  const char* hint;
  void (TFormHistoMantto::*ejecutar)();
};

// The page's actions: one each, reached by the tool bars, the pop-up
// menus and the grid's double click alike.
const TAccionHisto kAcciones[] = {
    {"AccionEliminarHisto", "Eliminar", "", &TFormHistoMantto::Eliminar},
    {"AccionImprimirHistoMantto", "Imprimir", "", &TFormHistoMantto::Imprimir},
    {"AccionFiltroHistoMantto", "Filtrar", "Filtro", &TFormHistoMantto::Filtrar},
    {"AccionEliminarFiltroHistoMantto", "Eliminar Filtro", "", &TFormHistoMantto::EliminarFiltro},
    {"AccionDocEscaneadoA", "Ver Documento Escaneado", "Ver Documento", &TFormHistoMantto::VerDocumento},
    {"AccionVolverABdOriginal", "Restaurar en BD Original", "Restaurar en BD Original", &TFormHistoMantto::Restaurar},
    {"AccionPasaDatosExcel", "Pasar Datos a Excel", "", &TFormHistoMantto::PasaDatosExcel},
    {"AccionVisualizarDatos", "Visualizar Datos", "", &TFormHistoMantto::VisualizarDatos},
    {"AccionBuscarHistoMatri", "Buscar", "", &TFormHistoMantto::Buscar},
    {"AccionRepiteBuscarHistoMatri", "Repetir Busqueda", "", &TFormHistoMantto::RepetirBusqueda},
    {"AccionEliminarHistoMatri", "Eliminar", "", &TFormHistoMantto::EliminarMatricula}};

const QStringList kBarraRegistros = {"AccionEliminarHisto", "AccionImprimirHistoMantto", "AccionFiltroHistoMantto",
                                     "AccionEliminarFiltroHistoMantto", "-", "AccionDocEscaneadoA",
                                     "AccionVolverABdOriginal", "AccionPasaDatosExcel", "AccionVisualizarDatos"};
const QStringList kBarraVehiculos = {"AccionBuscarHistoMatri", "AccionRepiteBuscarHistoMatri", "-",
                                     "AccionEliminarHistoMatri"};
// Unlike the tool bar lists, the menu lists carry no "-" entries: AccionesMenu looks up each
// string as an action name.
const QStringList kMenuRegistros = {"AccionEliminarHisto", "AccionImprimirHistoMantto", "AccionFiltroHistoMantto",
                                    "AccionEliminarFiltroHistoMantto"};
const QStringList kMenuVehiculos = {"AccionEliminarHistoMatri", "AccionBuscarHistoMatri",
                                    "AccionRepiteBuscarHistoMatri"};

// An action of the window that opened the page (the main window's filters
// of the vehicle history), or null when none of the owners has it.
QTableWidget* Rejilla(QWidget* padre, const char* nombre, const QStringList& titulos) {
  auto* g = new QTableWidget(padre);
  g->setObjectName(QLatin1String(nombre));
  app::lists::PrepararRejillaLineas(*g, titulos);
  return g;
}

// The history's navigators keep their short hints.
constexpr kit::THintsNavegador kHintsHisto = {"Primero", "Anterior", "Siguiente", "Último"};

QWidget* NavegadorRejilla(QWidget* padre, QTableWidget& g, const char* nombre) {
  return kit::NavegadorRejilla(padre, g, nombre, kHintsHisto);
}

// Replaces the whole content of a line grid. Rows go in with code 0 because nothing here looks a
// line up by code, whereas vehicles and records are added with theirs. Signals are not blocked, so
// the current cell may change while it runs.
void Llenar(QTableWidget& g, const std::vector<QStringList>& filas) {
  app::lists::VaciarRejillaLineas(g);
  for (const QStringList& f : filas) app::lists::AnadirFilaLinea(g, 0, f);
}

}  // namespace

// Builds widgets and connections; the saved sizes and the data are put in by FormShow. The order
// matters in several places: actions before the bars that show them, tabs before the tab signal,
// and the state binding last.
TFormHistoMantto::TFormHistoMantto(const calc::CalcContext& ctx, QString rutaIni, QWidget* owner)
    : common::tFormBase(owner), ctx_(ctx), ini_(rutaIni) {
  setObjectName(QStringLiteral("FormHistoMantto"));
  setWindowTitle(QStringLiteral("Historico de Mantenimientos"));
  setMinimumSize(800, 600);
  // The path is moved away here, so rutaIni must not be read afterwards. ini_ took its own copy in
  // the initialiser list, and Imprimir and PasaDatosExcel use that one.
  pagina_ = std::make_unique<TPaginaHistoMantto>(ctx_, estado_, std::move(rutaIni));
  auto* raiz = new QVBoxLayout(this);
  CrearAcciones();
  auto* barra = new QToolBar(this);
  barra->setObjectName(QStringLiteral("ToolBar"));
  barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
  platform::FillToolBar(*barra, Acciones(), kBarraRegistros);
  raiz->addWidget(barra);

  // A widget created with a QSplitter as parent becomes its next panel, so creation order fixes
  // the indexes: 0 vehicles, 1 centre, 2 tasks. AplicarTamanos and the splitterMoved handler rely
  // on 0 and 2 being the side panels.
  auto* partido = new QSplitter(Qt::Horizontal, this);
  partido_ = partido;
  partido->setChildrenCollapsible(false);  // a panel is narrowed, never folded away
  // The vehicles with history, their count and their actions.
  auto* panel_matri = new QWidget(partido);
  panel_matri->setObjectName(QStringLiteral("PnlMatri"));
  auto* capa_matri = new QVBoxLayout(panel_matri);
  capa_matri->setContentsMargins(0, 0, 0, 0);
  auto* barra_matri = new QToolBar(panel_matri);
  barra_matri->setObjectName(QStringLiteral("ToolBarMatri"));
  barra_matri->setToolButtonStyle(Qt::ToolButtonTextOnly);
  vehiculos_ = Rejilla(panel_matri, "GridHistoMatri", {"Matrícula", "Código", "Tipo Vehículo", "Empresa"});
  barra_matri->addWidget(NavegadorRejilla(barra_matri, *vehiculos_, "NavegadorMatri"));
  auto* num_matri = new QLabel(panel_matri);
  num_matri->setObjectName(QStringLiteral("PnlNumRegMatri"));
  barra_matri->addWidget(num_matri);
  platform::FillToolBar(*barra_matri, Acciones(), kBarraVehiculos);
  capa_matri->addWidget(barra_matri);
  capa_matri->addWidget(vehiculos_, 1);
  // Records are panel 0 and the detail tabs panel 1, the order in which AplicarAlturaDetalle
  // passes its two heights.
  auto* centro = new QSplitter(Qt::Vertical, partido);
  centro_ = centro;
  auto* arriba = new QWidget(centro);
  auto* capa_arriba = new QVBoxLayout(arriba);
  registros_ = Rejilla(arriba, "GridHistoMantto", {"Fecha", "Kilómetros", "Horas", "Importe Total", "Factura", "Taller"});
  capa_arriba->addWidget(registros_, 1);
  auto* pie = new QHBoxLayout;
  // No pointer to these labels is kept. Their object names identify them when EnlazarEstado ties
  // the window to the page state, so a renamed label would lose its text.
  for (const char* nombre : {"PnlNumReg", "LblImporteTotal"}) {
    auto* l = new QLabel(arriba);
    l->setObjectName(QLatin1String(nombre));
    pie->addWidget(l);
  }
  capa_arriba->addLayout(pie);
  detalle_ = new QTabWidget(centro);
  detalle_->setObjectName(QStringLiteral("PcHistoMantto"));
  mano_obra_ = Rejilla(detalle_, "GridHorasHisto",
                       {"Fecha", "Operario", "Horas Trabajo", "Precio Hora", "Importe", "% Descto.", "Descuento",
                        "Base Imponible", "% Aplicado", "Impuestos", "Total"});
  materiales_ = Rejilla(detalle_, "GridRepuHisto",
                        {"Fecha", "Material", "Tipo", "Medida", "Cantidad", "Precio", "Importe", "% Descto.",
                         "Descuento", "Base Imponible", "% Aplic.", "Impuestos", "Total", "Proveedor"});
  externos_ = Rejilla(detalle_, "GridRepExtHisto",
                      {"Entrada", "Salida", "Taller", "Horas", "Precio", "Importe M.O.", "Descto. M.O.",
                       "Base Impo. M.O.", "Impuestos M.O.", "Total M.O.", "Importe Mat.", "Descto. Mat.",
                       "Base Impo. Mat.", "Impuestos Mat.", "Total Mat.", "Total Reparación"});
  // Each line grid with the current line's notes (the external work's
  // text) below it.
  const std::pair<QTableWidget*, const char*> pestanas[] = {{mano_obra_, "Horas Trabajo"},
                                                            {materiales_, "Materiales"},
                                                            {externos_, "TrabajosExternos"}};
  // Adding the grid to the splitter takes it away from detalle_, its first parent. The note boxes
  // enter notas_lineas_ in tab order, and PintarNotasLineas pairs them with the grids by that
  // position, so both lists must keep the same order.
  for (const auto& [grid, titulo] : pestanas) {
    auto* partido_notas = new QSplitter(Qt::Vertical);
    partido_notas->addWidget(grid);
    auto* nota = new QPlainTextEdit(partido_notas);
    nota->setObjectName(grid->objectName() + QStringLiteral("Notas"));
    nota->setReadOnly(true);
    nota->setMaximumHeight(120);
    partido_notas->addWidget(nota);
    partido_notas->setStretchFactor(0, 1);
    detalle_->addTab(partido_notas, QString::fromUtf8(titulo));
    notas_lineas_.push_back(nota);
    connect(grid, &QTableWidget::currentCellChanged, nota, [this] { PintarNotasLineas(); });
  }
  auto* importes = new QWidget;
  auto* rejilla = new QGridLayout(importes);
  int fila = 0;
  // Adds a heading row and then one row per amount, with fila carrying on from group to group. The
  // first group takes rows 0 and 1, so " Mano de Obra " starts at row 2. The two arrays are read
  // in parallel by index and must have the same length and order.
  auto grupo = [&](const QString& titulo, const auto& etiquetas, const auto& titulos) {
    rejilla->addWidget(new QLabel(titulo), fila++, 0);
    for (std::size_t i = 0; i < etiquetas.size(); ++i) {
      auto* l = new QLabel;
      l->setObjectName(etiquetas[i]);
      l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      rejilla->addWidget(new QLabel(titulos[i]), fila, 0);
      rejilla->addWidget(l, fila++, 1);
    }
  };
  grupo(QStringLiteral(" Importe Total "), std::array<QString, 1>{"LblTotal"}, std::array<QString, 1>{"Total"});
  grupo(QStringLiteral(" Mano de Obra "), kEtiquetasManoObra, kTitulosManoObra);
  grupo(QStringLiteral(" Materiales "), kEtiquetasMateriales, kTitulosMateriales);
  grupo(QStringLiteral(" Trabajos Externos  "), kEtiquetasTrabajoExterno, kTitulosTrabajoExterno);
  // Scrolled, so that the detail panel keeps the height saved for it.
  auto* desplazable = new QScrollArea;
  desplazable->setWidgetResizable(true);
  desplazable->setWidget(importes);
  detalle_->addTab(desplazable, QStringLiteral("Importes"));
  notas_ = new QPlainTextEdit;
  notas_->setObjectName(QStringLiteral("MemoNotas"));
  notas_->setReadOnly(true);
  // This is tab 4, after the three line grids (0 to 2) and "Importes" (3). The page keeps the tab
  // as a plain index that FormShow puts back, so a tab inserted earlier would make a kept index
  // open a different one.
  detalle_->addTab(notas_, QStringLiteral("Notas"));
  auto* derecha = new QWidget(partido);
  derecha->setObjectName(QStringLiteral("PnlTareas"));
  panel_tareas_ = derecha;
  auto* capa_tareas = new QVBoxLayout(derecha);
  tareas_ = new QListWidget(derecha);
  otras_ = new QListWidget(derecha);
  capa_tareas->addWidget(new QLabel(QStringLiteral("Tareas")));
  capa_tareas->addWidget(tareas_, 1);
  capa_tareas->addWidget(new QLabel(QStringLiteral("Otras Tareas")));
  capa_tareas->addWidget(otras_, 1);
  raiz->addWidget(partido, 1);

  // The two callbacks repaint only what depends on the list that moved: a new vehicle repaints
  // records and lines, a new record just the lines. The list being navigated is therefore not
  // rebuilt under the user.
  kit::EnlazarListasHisto(*this, *vehiculos_, *registros_, *pagina_, [this] { PintarRegistros(); },
                          [this] { PintarLineas(); });
  // Goes through the registry instead of calling VisualizarDatos directly, so the double click
  // uses the handler set up in CrearAcciones, with its EjecutarProtegido.
  connect(registros_, &QTableWidget::cellDoubleClicked, this,
          [this] { Acciones().Execute(QStringLiteral("AccionVisualizarDatos")); });
  // A title click shows every title bold but the one of the order it chose.
  connect(vehiculos_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
    // The range test comes first because && then skips the array access for a column outside it.
    // If the page accepts no order, -1 is passed, which matches no column, so no title is singled
    // out.
    const bool orden = c >= 0 && c < 4 && pagina_->ClicTituloVehiculos(kColumnasVehiculos[c]);
    platform::grid::BoldTitlesBut(*vehiculos_, orden ? c : -1);
    PintarVehiculos();
  });
  connect(registros_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
    const bool orden = c >= 0 && c < 6 && pagina_->ClicTituloRegistros(kColumnasRegistros[c]);
    platform::grid::BoldTitlesBut(*registros_, orden ? c : -1);
    PintarRegistros();
  });
  // Connected after the tabs are added, because QTabWidget emits currentChanged when it gets its
  // first tab and that would overwrite the page's kept tab. Within the handler the page must
  // switch first, since AplicarAlturaDetalle then reads the height the page gives.
  connect(detalle_, &QTabWidget::currentChanged, this, [this](int p) {
    pagina_->CambiarPagina(p);
    AplicarAlturaDetalle();
  });
  columnas_registros_ = new app::lists::TColumnasLinea(ctx_, *registros_, QStringLiteral("GridHistoMantto"),
                                                       QStringLiteral("fConfigGridHistoMantto"), false);
  columnas_registros_->Accion()->setText(QStringLiteral("Ocultar/Visualizar Columnas"));
  columnas_vehiculos_ = new app::lists::TColumnasLinea(ctx_, *vehiculos_, QStringLiteral("GridHistoMatri"),
                                                       QStringLiteral("fConfigGridHistoMatri"), false);
  columnas_vehiculos_->Accion()->setObjectName(QStringLiteral("AccionOcultarColumnasHistoMatri"));
  // Qt emits splitterMoved when a handle is moved, not from setSizes, so applying the saved sizes
  // does not write them back to the page.
  connect(centro, &QSplitter::splitterMoved, this, [this] { pagina_->MoverDetalle(detalle_->height()); });
  connect(partido, &QSplitter::splitterMoved, this, [this] {
    // Only the side widths are handed over. The centre gets whatever remains when AplicarTamanos
    // works the three sizes out again.
    const QList<int> anchos = partido_->sizes();
    pagina_->MoverVehiculos(anchos.value(0));
    pagina_->MoverTareas(anchos.value(2));
  });
  // The pop-up menus: the page's own actions above each grid's column
  // chooser (and, on the vehicles, the main window's vehicle-history filter).
  registros_->insertActions(columnas_registros_->Accion(), AccionesMenu(kMenuRegistros));
  QList<QAction*> menu_vehiculos = AccionesMenu(kMenuVehiculos);
  for (const char* nombre : {"AccionFiltroHistoMatri", "AccionEliminarFiltroHistoMatri"}) {
    if (QAction* a = kit::AccionDelDueno(owner, QLatin1String(nombre))) {
      menu_vehiculos << a;
      // The main window filters first; the page then shows the vehicles
      // the new filter lets through.
      connect(a, &QAction::triggered, this, [this] {
        // Slots run in the order they were connected, so this relies on the owner having connected
        // its own handler before this window was built. The action still belongs to the owner;
        // having this window as context ends the connection when the window is destroyed.
        pagina_->RefrescarFiltroVehiculos();
        PintarVehiculos();
      });
    }
  }
  vehiculos_->insertActions(columnas_vehiculos_->Accion(), menu_vehiculos);
  common::FocoAlPasarRaton({vehiculos_, registros_, mano_obra_, materiales_, externos_, tareas_, otras_});
  // Labels from the page state; its actions' enabled state reaches the
  // registry, so tool buttons and menu items follow it alike.
  EnlazarEstado(*this, estado_);
  // The capture keeps the callback already in place and the new one calls it first, so labels go
  // on being updated. This must stay after EnlazarEstado: an empty std::function copied here would
  // throw when called.
  estado_.AlCambiar = [this, textos = estado_.AlCambiar] {
    textos();
    for (const QString& nombre : Acciones().Names()) {
      // Actions the page state knows nothing about are passed over and keep the enabled state they
      // have.
      if (estado_.TieneAccion(nombre)) Acciones().SetEnabled(nombre, estado_.AccionHabilitada(nombre));
    }
  };
}

// Keeps the order of the names and drops any that has no registered action, so a misspelt name
// shows up as a missing menu entry, not as an error.
QList<QAction*> TFormHistoMantto::AccionesMenu(const QStringList& nombres) const {
  QList<QAction*> acciones;
  for (const QString& nombre : nombres) {
    if (QAction* a = Acciones().Get(nombre)) acciones << a;
  }
  return acciones;
}

void TFormHistoMantto::CrearAcciones() {
  for (const TAccionHisto& a : kAcciones) {
    const QString nombre = QLatin1String(a.nombre);
    Acciones().Add({nombre, QString::fromUtf8(a.titulo), QString::fromUtf8(a.hint)});
    // The handler keeps its own copy of the member pointer. Every action of the table runs inside
    // EjecutarProtegido, which is why the methods below have no exception handling of their own.
    Acciones().OnExecute(nombre, [this, ejecutar = a.ejecutar] {
      common::EjecutarProtegido([&] {
        (this->*ejecutar)();
        return true;
      });
    });
  }
}

// The callback captures this window. Members and child widgets are destroyed after this body, so
// clearing it first keeps a late state change from reaching widgets that are already gone.
TFormHistoMantto::~TFormHistoMantto() { estado_.AlCambiar = nullptr; }

// Mostrar comes first because the sizes, tab and data used below are read from the page. The
// window is resized before AplicarTamanos, which shares out the real width, and PintarVehiculos
// then fills every list through its chain of calls.
void TFormHistoMantto::FormShow() {
  pagina_->Mostrar();
  if (pagina_->AltoVentana() > 0 && pagina_->AnchoVentana() > 0) resize(pagina_->AnchoVentana(), pagina_->AltoVentana());
  {
    // Only the tab widget's own signal is held back: the tab still changes, but the page is not
    // told of a change it asked for. The detail height this skips is set by AplicarTamanos just
    // below.
    const QSignalBlocker bloqueo(detalle_);
    detalle_->setCurrentIndex(pagina_->Pagina());
  }
  AplicarTamanos();
  columnas_vehiculos_->Aplicar();
  columnas_registros_->Aplicar();
  PintarVehiculos();
}

void TFormHistoMantto::AplicarTamanos() {
  // Laid out first so that the splitters give the saved sizes in pixels.
  if (layout()) layout()->activate();
  const QList<int> actuales = partido_->sizes();
  const int total = std::accumulate(actuales.begin(), actuales.end(), 0);
  // No width saved: the panel's own (before the first show the splitter's
  // are 0, which would fold the panel away).
  const auto ancho = [&](int guardado, int i) {
    if (guardado > 0) return guardado;
    return actuales.value(i) > 0 ? actuales.value(i) : partido_->widget(i)->sizeHint().width();
  };
  const int vehiculos = ancho(pagina_->AnchoVehiculos(), 0);
  const int tareas = ancho(pagina_->AnchoTareas(), 2);
  // With a total of 1000 and side widths of 250 and 200, the centre gets 550. If the sides add up
  // to more than the total, the minimum of 1 avoids a zero or negative size and QSplitter scales
  // the three to fit.
  partido_->setSizes({vehiculos, std::max(1, total - vehiculos - tareas), tareas});
  AplicarAlturaDetalle();
}

// Gives the detail tabs the page's height and the records the rest: 600 in total and 200 for the
// detail leaves 400. Called at show time and again on each tab change.
void TFormHistoMantto::AplicarAlturaDetalle() {
  const QList<int> actuales = centro_->sizes();
  const int total = std::accumulate(actuales.begin(), actuales.end(), 0);
  const int detalle = pagina_->AlturaDetalle();
  centro_->setSizes({std::max(1, total - detalle), detalle});
}

void TFormHistoMantto::hideEvent(QHideEvent* evento) {
  // The size, height before width, is handed over before Cerrar so that the page closes with the
  // final values. This is the counterpart of Mostrar in FormShow and runs whenever the window is
  // hidden, whichever way it was dismissed.
  pagina_->Redimensionar(height(), width());
  pagina_->Cerrar();
  common::tFormBase::hideEvent(evento);
}

void TFormHistoMantto::PintarVehiculos() {
  {
    // Emptying and refilling the grid moves its current cell; without the blocker those moves
    // would reach the page as vehicle choices. Since the final selection is silent too,
    // PintarRegistros is called explicitly below.
    const QSignalBlocker bloqueo(vehiculos_);
    app::lists::VaciarRejillaLineas(*vehiculos_);
    int actual = -1;
    for (const TVehiculoHistoMantto& v : pagina_->Vehiculos()) {
      // rowCount is read before the row is added, so it is the index the row will get: with two
      // rows present the match is row 2. If the page's vehicle is not listed, actual stays -1 and
      // no cell is selected.
      if (v.CodMatri == pagina_->Vehiculo()) actual = vehiculos_->rowCount();
      app::lists::AnadirFilaLinea(*vehiculos_, v.CodMatri, {v.Matricula, v.CodUnidad, v.STipoVehi, v.SEmpresa});
    }
    if (actual >= 0) vehiculos_->setCurrentCell(actual, 0);
  }
  vehiculos_->setToolTip(estado_.HintRejilla(QStringLiteral("GridHistoMatri")));
  PintarRegistros();
}

// Works like PintarVehiculos, one level down: signals blocked, the page's current record selected
// again by code, then the lines repainted by a direct call.
void TFormHistoMantto::PintarRegistros() {
  {
    const QSignalBlocker bloqueo(registros_);
    app::lists::VaciarRejillaLineas(*registros_);
    int actual = -1;
    for (const TRegistroHistoMantto& r : pagina_->Registros()) {
      if (r.Codigo == pagina_->Actual()) actual = registros_->rowCount();
      app::lists::AnadirFilaLinea(*registros_, r.Codigo,
                                {common::TextoFecha(r.Fecha), common::FormatearNumero(r.Kilometros, 0),
                                 common::FormatearImporte(r.Horas), common::FormatearImporte(r.Total), r.Factura,
                                 r.STaller});
    }
    if (actual >= 0) registros_->setCurrentCell(actual, 0);
  }
  registros_->setToolTip(estado_.HintRejilla(QStringLiteral("GridHistoMantto")));
  PintarLineas();
}

// The last step of each repaint. AlCambiar runs after the grids are filled, so labels and enabled
// actions follow the record now shown.
void TFormHistoMantto::PintarLineas() {
  const TLineasHistoMantto& l = pagina_->Lineas();
  Llenar(*mano_obra_, l.ManoObra);
  Llenar(*materiales_, l.Materiales);
  Llenar(*externos_, l.TrabajosExternos);
  // Called directly because currentCellChanged need not fire, for instance when a grid was empty
  // and stays empty.
  PintarNotasLineas();
  tareas_->clear();
  tareas_->addItems(l.Tareas);
  otras_->clear();
  otras_->addItems(l.OtrasTareas);
  notas_->setPlainText(estado_.Texto(QStringLiteral("MemoNotas")));
  if (estado_.AlCambiar) estado_.AlCambiar();
}

void TFormHistoMantto::PintarNotasLineas() {
  const TLineasHistoMantto& l = pagina_->Lineas();
  const std::pair<QTableWidget*, const QStringList*> notas[] = {
      {mano_obra_, &l.NotasManoObra}, {materiales_, &l.NotasMateriales}, {externos_, &l.TrabajosTexto}};
  // Line i of a grid has its note at index i of the matching list, so these grids must keep the
  // row order of the page's data. With no current row the index is -1, for which
  // QStringList::value returns an empty string, clearing the box.
  for (std::size_t i = 0; i < notas_lineas_.size() && i < std::size(notas); ++i) {
    notas_lineas_[i]->setPlainText(notas[i].second->value(notas[i].first->currentRow()));
  }
}

void TFormHistoMantto::Filtrar() {
  TFormFiltroHistoManttoVehi dialogo(ctx_, pagina_->Filtro(), this);
  // The page's filter changes only on acceptance; after a cancel neither the page nor the lists
  // are touched.
  if (dialogo.ShowModal() == QDialog::Accepted) {
    pagina_->AplicarFiltro(dialogo.Filtro());
    PintarVehiculos();
  }
}

void TFormHistoMantto::Imprimir() {
  TFormFiltroListaHistoMantto dialogo(ctx_, ini_, pagina_->Vehiculo(), static_cast<long long>(pagina_->Vehiculos().size()),
                                      this);
  dialogo.ShowModal();
}

void TFormHistoMantto::PasaDatosExcel() {
  // The vehicle filter is read from the ini file each time the dialog opens, so it is the one
  // stored at that moment. The result is not checked: records are repainted and the grid takes the
  // focus either way.
  TFormFiltroExcelManttoVehi dialogo(ctx_, true, pagina_->Vehiculo(), LeerFiltroHistoVehiculos(ini_), {}, nullptr, this);
  dialogo.ShowModal();
  PintarRegistros();
  registros_->setFocus();
}

void TFormHistoMantto::Buscar() {
  // The page supplies the data set and the shared text-search form moves through it. If that form
  // does not exist the search counts as failed and nothing is repainted. RepetirBusqueda differs
  // only in passing 1 instead of 0.
  if (pagina_->BuscarVehiculo([](engine::TDataSet& t) {
        return common::FormBuscarTexto != nullptr && common::FormBuscarTexto->Buscar(t, 0, QStringLiteral("Matriculas"));
      })) {
    PintarVehiculos();
  }
}

void TFormHistoMantto::RepetirBusqueda() {
  if (pagina_->BuscarVehiculo([](engine::TDataSet& t) {
        return common::FormBuscarTexto != nullptr && common::FormBuscarTexto->Buscar(t, 1, QStringLiteral("Matriculas"));
      })) {
    PintarVehiculos();
  }
}

void TFormHistoMantto::EliminarFiltro() {
  pagina_->QuitarFiltro();
  PintarVehiculos();
}

void TFormHistoMantto::Eliminar() {
  if (!pagina_->PuedeEliminar()) return;
  TFormFiltroEliminaHistoManttoVehi dialogo(ctx_, pagina_->Actual(), pagina_->Vehiculo(),
                                            static_cast<long long>(pagina_->Registros().size()), this);
  dialogo.ShowModal();
  // The dialog's result is not consulted, so the page is read again even after a cancel.
  pagina_->Refrescar();
  PintarVehiculos();
}

void TFormHistoMantto::Restaurar() {
  // The flag lives in the shared context state, where an earlier dialog may have left it true. It
  // is cleared here so that the test after ShowModal reflects this dialog alone.
  ctx_.estado->DialogoAceptado = false;
  TFormRetornaHistoManttoVehi dialogo(
      ctx_, pagina_->Vehiculo(),
      [this] {
        pagina_->Refrescar();
        return static_cast<long long>(pagina_->Registros().size());
      },
      this);
  dialogo.ShowModal();
  if (!ctx_.estado->DialogoAceptado) return;
  pagina_->Refrescar();
  PintarVehiculos();
}

void TFormHistoMantto::VisualizarDatos() {
  const TRegistroHistoMantto* r = pagina_->RegistroActual();
  if (r == nullptr) return;
  // The viewer gets this window's own grid, so moving through records there moves the selection
  // here, and it stays on the last record viewed after closing.
  TFormVerDatosHistoMantto visor(*pagina_, *registros_, this);
  visor.ShowModal();
}

void TFormHistoMantto::VerDocumento() {
  const QString fichero = pagina_->DocumentoEscaneado();
  if (!fichero.isEmpty()) common::AbrirDocumento(fichero);
}

void TFormHistoMantto::EliminarMatricula() {
  const auto preguntar = [](const QString& texto) { return kit::PreguntarSiNo(QStringLiteral("Atención"), texto); };
  const auto avisar = [](const QString& titulo, const QString& texto) {
    common::MostrarMensaje(titulo, texto, common::TipoMensaje::Atencion);
  };
  // The question and the notice are passed in as callbacks, which leaves the deletion code free of
  // windows. Any result other than Borrado leaves the lists as they are.
  if (calc::BorrarMatriculaHisto(ctx_, pagina_->Vehiculo(), preguntar, avisar) == calc::TResultadoBorrado::Borrado) {
    pagina_->Refrescar();
    PintarVehiculos();
  }
}

TFormFiltroHistoManttoVehi::TFormFiltroHistoManttoVehi(const calc::CalcContext& ctx, const TFiltroMantto& filtro,
                                                       QWidget* owner, const char* objeto)
    : common::tFormBase(owner), reglas_(ctx) {
  setObjectName(QLatin1String(objeto));
  setWindowTitle(QStringLiteral("Criterios de filtrado"));
  TCriteriosHisto c;
  c.Taller = filtro.Taller;
  c.Desde = filtro.Desde;
  c.Hasta = filtro.Hasta;
  // The rules receive the current filter before the controls are built on them, so the dialog
  // opens showing the criteria in force.
  reglas_.Establecer(c);
  auto* raiz = new QVBoxLayout(this);
  controles_ = std::make_unique<TControlesCriteriosHisto>(*this, *raiz, ctx, reglas_);
  controles_->Mostrar();
  app::lists::BotonesAceptarCancelar(*this, *raiz, [this] { accept(); });
}

// Starts from a default TFiltroMantto and copies back the workshop and the two dates; any other
// field returns with its default value.
TFiltroMantto TFormFiltroHistoManttoVehi::Filtro() const {
  const TCriteriosHisto& c = reglas_.Criterios();
  TFiltroMantto f;
  f.Taller = c.Taller;
  f.Desde = c.Desde;
  f.Hasta = c.Hasta;
  return f;
}

TFormVerDatosHistoMantto::TFormVerDatosHistoMantto(const TPaginaHistoMantto& pagina, QTableWidget& registros,
                                                   QWidget* owner)
    : common::tFormBase(owner), pagina_(pagina) {
  setObjectName(QStringLiteral("FormVerDatosHistoMantto"));
  setWindowTitle(QStringLiteral("Histórico de Mantenimiento"));
  auto* raiz = new QVBoxLayout(this);
  auto* pestanas = new QTabWidget(this);
  auto* tareas = new QWidget;
  auto* capa_tareas = new QVBoxLayout(tareas);
  // The navigator moves through the page's records; the viewer follows.
  capa_tareas->addWidget(NavegadorRejilla(tareas, registros, "NavegadorHistoMantto"), 0, Qt::AlignLeft);
  auto* datos = new QFormLayout;
  capa_tareas->addLayout(datos);
  // The position in this list is the link to the values: Pintar fills campos_ from a text list in
  // the same order. Adding or moving a title here means doing the same there.
  for (const char* titulo : {"Fecha", "Kilómetros", "Horas", "Taller", "Factura", "Documento escaneado",
                             "Tareas realizadas", "Otras tareas"}) {
    auto* e = new QLineEdit(tareas);
    e->setObjectName(QString::fromUtf8(titulo));
    e->setReadOnly(true);
    datos->addRow(QString::fromUtf8(titulo), e);
    campos_.push_back(e);
  }
  pestanas->addTab(tareas, QStringLiteral("Tareas"));
  // Twelve columns: the eleven of the main window's GridHorasHisto plus "Notas", whose cell Pintar
  // appends to each row.
  horas_ = Rejilla(pestanas, "GridVerHoras",
                   {"Fecha", "Operario", "Horas", "Precio", "Importe", "% Dcto", "Descuento", "Base Imponible",
                    "% Aplicado", "Impuestos", "Total", "Notas"});
  pestanas->addTab(horas_, QStringLiteral("Horas Trabajo"));
  materiales_ = Rejilla(pestanas, "GridVerMateriales",
                        {"Fecha", "Referencia artículo", "Artículo", "Familia", "Tipo", "Medida", "Proveedor",
                         "Cod. de Barras", "Cantidad", "Precio", "Importe", "% Dcto", "Descuento", "Base Imponible",
                         "% Aplicado", "Impuestos", "Total", "Notas", " Descontar de Almacén "});
  pestanas->addTab(materiales_, QStringLiteral("Materiales"));
  notas_ = new QPlainTextEdit;
  notas_->setObjectName(QStringLiteral("MemoNotas"));
  notas_->setReadOnly(true);
  pestanas->addTab(notas_, QStringLiteral("Notas"));
  raiz->addWidget(pestanas, 1);
  auto* cerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
  connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
  raiz->addWidget(cerrar, 0, Qt::AlignRight);
  // The history window linked this grid to the page in its constructor, before this connection, so
  // pagina_ already points to the new record when Pintar reads it. The direct call that follows
  // shows the first record, for which no signal comes.
  connect(&registros, &QTableWidget::currentCellChanged, this, &TFormVerDatosHistoMantto::Pintar);
  Pintar();
}

void TFormVerDatosHistoMantto::Pintar() {
  // Without a current record a default one stands in, so the viewer can still paint.
  const TRegistroHistoMantto r = pagina_.RegistroActual() ? *pagina_.RegistroActual() : TRegistroHistoMantto{};
  const TLineasHistoMantto& l = pagina_.Lineas();
  const QStringList textos = {common::TextoFecha(r.Fecha),          common::FormatearNumero(r.Kilometros, 0),
                              common::FormatearImporte(r.Horas),    r.STaller,
                              r.Factura,                            r.Anverso,
                              l.Tareas.join(QStringLiteral(", ")), l.OtrasTareas.join(QStringLiteral(", "))};
  for (std::size_t i = 0; i < campos_.size(); ++i) campos_[i]->setText(textos.value(static_cast<int>(i)));
  // The lines, one row each, with their notes.
  std::vector<QStringList> horas = l.ManoObra;
  // A line without a note gets an empty cell, which keeps the row at twelve cells. The rows are a
  // copy, so the page's own lines stay without the extra column.
  for (std::size_t i = 0; i < horas.size(); ++i) horas[i] << l.NotasManoObra.value(static_cast<int>(i));
  Llenar(*horas_, horas);
  Llenar(*materiales_, l.FichasMateriales);
  notas_->setPlainText(r.Observaciones);
}

}  // namespace mantto
