/*
 * Runs one history window for two record sets, accidents or fines, chosen when it is built.
 * Vehicles are on the left; choosing one passes it to the page controller, and its records are
 * repainted on the right. Handlers that change data follow one pattern: they ask the controller to
 * change its state, then call Pintar for the records, or PintarVehiculos, which refills the
 * vehicles and ends in Pintar. Grid rows serve as indexes into the controller's lists, so the
 * grids must be repainted when those change. A second, smaller dialog lists, opens and prints the
 * documents linked to a fine.
 */
#include "app/incidents/forms/form_histo_incidencias.h"

#include <QAction>
#include <algorithm>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/incidents/editor_multas.h"
#include "app/incidents/forms/form_accidentes.h"
#include "app/incidents/forms/form_dialogos_incidencias.h"
#include "app/incidents/forms/form_histo_acci_datos.h"
#include "app/incidents/forms/form_ver_histo_acci.h"
#include "app/incidents/informe_multas.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/buscar_rejilla.h"
#include "app/kit/forms/columnas_rejilla.h"
#include "app/kit/forms/menu_botones.h"
#include "app/kit/forms/navegador_rejilla.h"
#include "app/kit/forms/ventana_pagina_documento.h"
#include "app/lists/forms/columnas_lineas.h"
#include "app/lists/forms/controles_ventana.h"
#include "app/lists/filtros_listas.h"
#include "common/vista_previa_preparada.h"
#include "app/incidents/pagina_accidentes.h"
#include "common/buscar_texto.h"
#include "common/controles_fecha.h"
#include "common/util_sistema.h"
#include "platform/flow_layout.h"
#include "platform/grid/header_titles.h"

namespace incidencias {

namespace {

// An action of the window that opened the screen (the main window's
// vehicle-history filter), or null when none of the owners has it.
QToolButton* BotonHistoIncid(QWidget* padre, platform::TFlowLayout* barra, const char* nombre, const char* texto) {
  // The object name is more than a label: Pintar finds the buttons by it to enable or disable
  // them, so renaming one here cuts it off from the controller's Acciones().
  auto* b = new QToolButton(padre);
  b->setObjectName(nombre);
  b->setText(QString::fromUtf8(texto));
  barra->addWidget(b);
  return b;
}

// The fields of the vehicles' columns, in the grid's order.
const char* const kColumnasHistoMatriIncid[] = {"MATRICULA", "COD_UNIDAD", "S_TIPOVEHI", "S_EMPRESA"};
// The fields of the accidents' columns, in the grid's order.
const char* const kColumnasHistoAcci[] = {"FECHA",        "S_CONDUCTOR", "KILOMETROS",   "HORAS",       "COMUNICADO",
                                          "FACTURA",      "S_TALLER",    "ENTRA_TALLER", "SALE_TALLER", "DIAS_TALLER",
                                          "TOTAL_MOB",    "TOTAL_MAT",   "TOTAL_REP_EXT", "TOTAL"};

}  // namespace

// Builds the widgets for one of the two modes and loads no records; that waits for FormShow. The
// accidents get the extra lower panel and a window state kept by the controller, the fines get the
// linked documents and their own print menu. Both share the vehicles' side.
TFormHistoIncidencias::TFormHistoIncidencias(const calc::CalcContext& ctx, TConjuntoIncidencias conjunto,
                                             QWidget* owner)
    : tFormBase(owner),
      ctx_(ctx),
      conjunto_(conjunto),
      estado_(conjunto == TConjuntoIncidencias::Accidentes ? "FormHistoAccidentes" : "FormHistoMultas") {
  const bool acci = conjunto == TConjuntoIncidencias::Accidentes;
  if (acci) {
    auto pagina = std::make_unique<TPaginaHistoAccidentes>(ctx_, estado_);
    // The plain pointer is taken before ownership moves to pagina_. It gives access to the calls
    // that only the accidents' page has, and testing it for null is how other methods tell the two
    // modes apart.
    acci_ = pagina.get();
    pagina_ = std::move(pagina);
  } else {
    pagina_ = std::make_unique<TPaginaHistoIncidencias>(ctx_, conjunto);
  }
  setObjectName(acci ? "FormHistoAccidentes" : "FormHistoMultas");
  setWindowTitle(acci ? QStringLiteral("Historico de Accidentes") : QStringLiteral("Histórico de Multas"));
  setMinimumSize(903, 637);
  resize(903, 637);
  auto* raiz = new QVBoxLayout(this);
  auto* barra = new platform::TFlowLayout;
  raiz->addLayout(barra);
  cuenta_ = new QLabel(this);
  cuenta_->setObjectName("PnlNumReg");
  barra->addWidget(cuenta_);
  // One "Eliminar" button drops down the three deletions (PmEliminar).
  QToolButton* eliminar = BotonHistoIncid(this, barra, "BtnEliminar", "Eliminar");
  eliminar->setToolTip(QStringLiteral("Eliminar registros"));
  // Parented to the button, so the menu is destroyed with it and Pintar can still reach it by name
  // through a recursive findChild on the window.
  auto* menu_eliminar = new QMenu(eliminar);
  menu_eliminar->setObjectName("PmEliminar");
  menu_eliminar->addAction(QStringLiteral("Registro Seleccionado"), this, &TFormHistoIncidencias::EliminarUno)
      ->setObjectName("AccionEliminarUno");
  menu_eliminar->addAction(QStringLiteral("Registros de Matrícula Seleccionada"), this,
                           &TFormHistoIncidencias::EliminarVehiculo)
      ->setObjectName("AccionEliminarMatriSele");
  menu_eliminar->addAction(QStringLiteral("Todos los Registros"), this, &TFormHistoIncidencias::EliminarTodos)
      ->setObjectName("AccionEliminarTodos");
  eliminar->setMenu(menu_eliminar);
  // A click on the button only opens the menu; the button has no action of its own.
  eliminar->setPopupMode(QToolButton::InstantPopup);
  connect(BotonHistoIncid(this, barra, "AccionFiltroHisto", acci ? "Filtrar" : "Filtro"), &QToolButton::clicked, this,
          &TFormHistoIncidencias::Filtro);
  connect(BotonHistoIncid(this, barra, "AccionEliminarFiltroHisto", "Eliminar Filtro"), &QToolButton::clicked, this,
          &TFormHistoIncidencias::EliminarFiltro);
  if (!acci) {
    connect(BotonHistoIncid(this, barra, "AccionDocVinc", "Documentos Vinculados"), &QToolButton::clicked, this,
            &TFormHistoIncidencias::Documentos);
    connect(BotonHistoIncid(this, barra, "AccionImprimir", "Imprimir"), &QToolButton::clicked, this, [this] {
      // The two choices differ just in the flag: true limits the report to the selected vehicle,
      // false covers them all.
      kit::MenuDesplegable(this, {{QStringLiteral("Vehículo Seleccionado"), [this] { ImprimirMultas(true); }},
                                  {QStringLiteral("Todos los Vehículos"), [this] { ImprimirMultas(false); }}});
    });
  } else {
    // The scanned documents' buttons, front and back.
    for (const bool anverso : {true, false}) {
      QToolButton* b = BotonHistoIncid(this, barra, anverso ? "AccionDocEscaneadoA" : "AccionDocEscaneadoR",
                                       "Ver documento escaneado");
      b->setToolTip(QStringLiteral("Buscar documento escaneado"));
      // The flag is captured by value, so each of the two buttons keeps its own side after the
      // loop ends.
      connect(b, &QToolButton::clicked, this, [this, anverso] { VerDocumento(anverso); });
    }
    connect(BotonHistoIncid(this, barra, "AccionVisualizarDatos", "Visualizar Datos"), &QToolButton::clicked, this,
            &TFormHistoIncidencias::VisualizarDatos);
    connect(BotonHistoIncid(this, barra, "AccionImprimir", "Imprimir"), &QToolButton::clicked, this,
            &TFormHistoIncidencias::Imprimir);
    QToolButton* excel = BotonHistoIncid(this, barra, "AccionPasaDatosExcel", "Pasar Datos a Excel");
    excel->setToolTip(QStringLiteral("Pasar datos a Excel"));
    connect(excel, &QToolButton::clicked, this, &TFormHistoIncidencias::PasarDatosExcel);
  }
  barra->addStretch();
  auto* cuerpo = division_ = new QSplitter(Qt::Horizontal, this);
  cuerpo->setObjectName("Splitter2");
  cuerpo->setChildrenCollapsible(false);
  raiz->addWidget(cuerpo, 1);
  // The archived vehicles: their navigator and count above their grid.
  auto* panel_matri = new QWidget(cuerpo);
  panel_matri->setObjectName("PnlMatri");
  panel_matri->setMinimumWidth(182);
  panel_matri->setMaximumWidth(580);
  auto* capa_matri = new QVBoxLayout(panel_matri);
  capa_matri->setContentsMargins(0, 0, 0, 0);
  vehiculos_ = new QTableWidget(panel_matri);
  vehiculos_->setObjectName("GridHistoMatri");
  // Four titles in the order of kColumnasHistoMatriIncid; ClicTituloMatri turns a column number
  // into a field through that table, so both have to change together.
  app::lists::PrepararRejillaLineas(*vehiculos_, {QStringLiteral("Matrícula"), QStringLiteral("Código"),
                                                  QStringLiteral("Tipo Vehículo"), QStringLiteral("Empresa")});
  auto* barra_matri = new QHBoxLayout;
  barra_matri->addWidget(kit::NavegadorRejilla(panel_matri, *vehiculos_, "DBNavigator1"));
  cuenta_matri_ = new QLabel(panel_matri);
  cuenta_matri_->setObjectName("PnlNumRegMatri");
  barra_matri->addWidget(cuenta_matri_);
  barra_matri->addStretch();
  capa_matri->addLayout(barra_matri);
  capa_matri->addWidget(vehiculos_, 1);
  cuerpo->addWidget(panel_matri);
  // The accident titles run parallel to kColumnasHistoAcci, which ClicTitulo indexes by column.
  // The five titles of the fines match the order of the texts that Pintar writes. A column added
  // to one side alone would shift the rest.
  grid_ = acci ? kit::CrearRejillaLista("GridHistoAcciVehi",
                                        {"Fecha", "Conductor", "Kilómetros", "Horas", "Comunicado", "Factura",
                                         "Taller", "Entrada", "Salida", "Días Taller", "Mano de Obra", "Materiales",
                                         "Rep. Externa", "Total"},
                                        this)
               : kit::CrearRejillaLista("GridHistoMultas", {"Fecha", "Conductor", "Expediente", "Importe", "Doc."},
                                        this);
  if (acci) {
    // The accidents over their lower panel (Splitter1).
    auto* derecha = datos_ = new QSplitter(Qt::Vertical, cuerpo);
    derecha->setObjectName("Splitter1");
    derecha->setChildrenCollapsible(false);
    derecha->addWidget(grid_);
    // The panel shares the page through a reference to the object that pagina_ owns, so it sees a
    // new current accident without being handed one.
    panel_ = new TPanelHistoAcci(ctx_, *acci_, derecha);
    derecha->addWidget(panel_);
    derecha->setStretchFactor(0, 1);
    cuerpo->addWidget(derecha);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFormHistoIncidencias::ClicTitulo);
    // The controller has to be told of the accident first, because MostrarActual reads the
    // pictures and the row back from it. In the reverse order the panel would show the previous
    // accident.
    kit::AlElegirFila(*grid_, *this, acci_->Accidentes(), [this](int codigo) {
      acci_->ElegirAccidente(codigo);
      panel_->MostrarActual();
    });
    kit::EnlazarEstado(*this, estado_);
    // The layout is kept as the user leaves it.
    connect(derecha, &QSplitter::splitterMoved, this, [this] { acci_->CambiarAltoDatos(panel_->height()); });
    // splitterMoved comes from a moved handle and not from setSizes, so the sizes that FormShow
    // restores are not written back as if the user had chosen them.
    connect(cuerpo, &QSplitter::splitterMoved, this,
            [this, panel_matri] { acci_->CambiarAnchoVehiculos(panel_matri->width()); });
  } else {
    cuerpo->addWidget(grid_);
  }
  cuerpo->setStretchFactor(1, 1);
  // The two widths add up to the initial 903 of the window. For the accidents they are
  // provisional, since FormShow replaces them with the kept ones.
  cuerpo->setSizes({240, 663});
  // The records' navigator beside their count: before it for the
  // accidents, after it for the fines.
  barra->insertWidget(acci ? 0 : 1, kit::NavegadorRejilla(this, *grid_, acci ? "DBNavigator" : "DBNavigator2"));
  connect(vehiculos_->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFormHistoIncidencias::ClicTituloMatri);
  // Only the row is taken from the signal. It also fires when the current cell moves along the
  // same row, in which case the same vehicle is chosen and painted again.
  connect(vehiculos_, &QTableWidget::currentCellChanged, this, [this](int fila) {
    // The row is -1 when the grid is left without a current cell, so it is checked before it is
    // used as an index.
    if (fila < 0 || fila >= static_cast<int>(pagina_->Vehiculos().size())) return;
    pagina_->ElegirVehiculo(pagina_->Vehiculos()[static_cast<std::size_t>(fila)].CodMatri);
    Pintar();
  });
  if (acci) connect(grid_, &QTableWidget::cellDoubleClicked, this, &TFormHistoIncidencias::VisualizarDatos);
  // The records' layout is kept; their menu offers the column chooser.
  columnas_ = new kit::TColumnasAlmacen(ctx_, *grid_);
  // With this policy the context menu is made of the grid's own actions, in the order they were
  // added.
  grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* ocultar = new QAction(QStringLiteral("Ocultar/Visualizar Columnas"), grid_);
  ocultar->setObjectName("AccionOcultarColumnas");
  connect(ocultar, &QAction::triggered, this, [this] {
    // The layout is applied again only when the chooser returns true.
    if (columnas_->OcultarVisualizar(this)) columnas_->Aplicar();
  });
  grid_->addAction(ocultar);
  // The vehicles' menu: the archived vehicle's deletion, the search, the
  // main window's vehicle-history filter (the list follows it) and the
  // column chooser of the vehicles (their layout kept as "GridHistoMatri").
  columnas_matri_ = new app::lists::TColumnasLinea(ctx_, *vehiculos_, QStringLiteral("GridHistoMatri"),
                                                   QStringLiteral("fConfigGridHistoMatri"), false);
  QAction* ocultar_matri = columnas_matri_->Accion();
  ocultar_matri->setObjectName("AccionOcultarColumnasHistoMatri");
  ocultar_matri->setText(QStringLiteral("Ocultar / Visualizar Columnas"));
  // Taken out of the grid's actions here and added again as the last entry below, because the menu
  // follows the order of insertion.
  vehiculos_->removeAction(ocultar_matri);
  vehiculos_->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* eliminar_matri = new QAction(QStringLiteral("Eliminar"), vehiculos_);
  eliminar_matri->setObjectName("AccionEliminarMatri");
  connect(eliminar_matri, &QAction::triggered, this, &TFormHistoIncidencias::EliminarMatricula);
  vehiculos_->addAction(eliminar_matri);
  // Makes a new action on each call: a widget holds an action once, so adding the same separator
  // again would move it instead of repeating it.
  const auto separador = [this] {
    auto* s = new QAction(vehiculos_);
    s->setSeparator(true);
    vehiculos_->addAction(s);
  };
  separador();
  auto* buscar = new QAction(QStringLiteral("Buscar"), vehiculos_);
  buscar->setObjectName("AccionBuscarHistoMatri");
  connect(buscar, &QAction::triggered, this, &TFormHistoIncidencias::BuscarMatri);
  vehiculos_->addAction(buscar);
  auto* repetir = new QAction(QStringLiteral("Repetir Busqueda"), vehiculos_);
  repetir->setObjectName("AccionRepiteBuscarHistoMatri");
  // Stays disabled until a first search has run; Buscar enables it and PintarVehiculos disables it
  // again when the list is empty.
  repetir->setEnabled(false);
  connect(repetir, &QAction::triggered, this, &TFormHistoIncidencias::RepetirBuscarMatri);
  vehiculos_->addAction(repetir);
  separador();
  for (const char* nombre : {"AccionFiltroHistoMatri", "AccionEliminarFiltroHistoMatri"}) {
    // The action is the owner's own object, not a copy, so its existing handlers still run when it
    // is chosen here. The extra connection makes this list follow the filter, also when the action
    // is triggered from the owner's window. If no such action is found, the entry is left out.
    if (QAction* a = kit::AccionDelDueno(owner, QLatin1String(nombre))) {
      vehiculos_->addAction(a);
      connect(a, &QAction::triggered, this, &TFormHistoIncidencias::FiltroVehiculosCambiado);
    }
  }
  separador();
  vehiculos_->addAction(ocultar_matri);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  auto* cerrar = new QPushButton("&Cerrar");
  cerrar->setObjectName("BtnCerrar");
  botones->addWidget(cerrar);
  raiz->addLayout(botones);
  connect(cerrar, &QPushButton::clicked, this, [this] { reject(); });
}

// The destructor's body runs before the members and the child widgets are destroyed, so clearing
// the callback here keeps the rest of the teardown from calling it.
TFormHistoIncidencias::~TFormHistoIncidencias() { estado_.AlCambiar = nullptr; }

// The order matters: the controller prepares its data first, since the pages, the sizes and the
// vehicles painted afterwards are read from it. PintarVehiculos comes last and also paints the
// records.
void TFormHistoIncidencias::FormShow() {
  pagina_->Mostrar();
  columnas_matri_->AplicarAlMostrar();
  if (panel_ != nullptr) {
    panel_->MostrarPaginas();
    const catalogos::TTamanoVentana tamano = acci_->Tamano();
    resize(tamano.ancho, tamano.alto);
    // The records get what the vehicles leave: with a width of 1100 and 300 for the vehicles, 800.
    // If the kept width exceeds the window, the difference would be negative, so at least 1 is
    // passed. The heights below are split the same way.
    division_->setSizes({acci_->AnchoVehiculos(), std::max(1, tamano.ancho - acci_->AnchoVehiculos())});
    datos_->setSizes({std::max(1, tamano.alto - acci_->AltoDatos()), acci_->AltoDatos()});
  }
  PintarVehiculos();
}

void TFormHistoIncidencias::resizeEvent(QResizeEvent* evento) {
  tFormBase::resizeEvent(evento);
  // Resizes that arrive while the window is hidden, such as the one set by the constructor, are
  // not passed on, so they cannot replace the kept size.
  if (acci_ != nullptr && isVisible()) acci_->CambiarTamano({height(), width()});
}

// Connected for the accidents only, which is why acci_ is used without a test. Column 10, for
// example, becomes TOTAL_MOB; a column outside the table becomes an empty field.
void TFormHistoIncidencias::ClicTitulo(int columna) {
  const QString campo = columna >= 0 && columna < kNumColumnasAcci ? QLatin1String(kColumnasHistoAcci[columna])
                                                                   : QString();
  acci_->ClicTitulo(campo);
  const bool ordena = kit::OrdenDeColumna(OrdenesAccidentes(), campo) != nullptr;
  // A column with no order of its own leaves the bold title where it was, while ClicTituloMatri
  // passes -1 in that case.
  if (ordena) platform::grid::BoldTitlesBut(*grid_, columna);
  Pintar();
}

// Gives 0 when no valid row is current. The row indexes Filas() directly, so the grid must show
// the records in the controller's order and not sort them by itself.
int TFormHistoIncidencias::CodigoActual() const {
  const int fila = grid_->currentRow();
  const auto& filas = pagina_->Filas();
  return fila >= 0 && fila < static_cast<int>(filas.size()) ? filas[static_cast<std::size_t>(fila)].Codigo : 0;
}

void TFormHistoIncidencias::PintarAccidentes() {
  kit::PintarFilas(*grid_, acci_->Accidentes(), acci_->Actual(), TextosFilaAccidente);
  // Called explicitly so that the panel follows a repaint even if the current row did not change,
  // for instance when the list has become empty.
  panel_->MostrarActual();
  grid_->setToolTip(estado_.HintRejilla("GridHistoAcciVehi"));
  if (estado_.AlCambiar) estado_.AlCambiar();
}

void TFormHistoIncidencias::VerDocumento(bool anverso) {
  // The fines have no scanned sides and no acci_, so nothing is opened for them.
  if (acci_ != nullptr) kit::AbrirFichero(acci_->Documento(anverso));
}

void TFormHistoIncidencias::ClicTituloMatri(int columna) {
  const QString campo = columna >= 0 && columna < 4 ? QLatin1String(kColumnasHistoMatriIncid[columna]) : QString();
  pagina_->ClicTituloMatri(campo);
  const bool ordena = !campo.isEmpty() && kit::OrdenDeColumna(kit::OrdenesHistoMatri(), campo) != nullptr;
  // The field is empty outside the four columns, and then, as with a column that cannot be
  // ordered, -1 is passed in place of a column.
  platform::grid::BoldTitlesBut(*vehiculos_, ordena ? columna : -1);
  PintarVehiculos();
}

// Repaints the records, their count and the state of the actions from what the controller holds
// now. It asks for no new data, so callers change the controller first.
void TFormHistoIncidencias::Pintar() {
  const auto& filas = pagina_->Filas();
  if (acci_ != nullptr) {
    PintarAccidentes();
  } else {
    grid_->setRowCount(static_cast<int>(filas.size()));
    for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
      const TFilaHisto& f = filas[static_cast<std::size_t>(i)];
      const QString textos[] = {common::TextoFecha(f.Fecha), f.Conductor, f.Texto, common::FormatearImporte(f.Total),
                                f.DocVin};
      for (int c = 0; c < 5; ++c) grid_->setItem(i, c, new QTableWidgetItem(textos[c]));
    }
    // Makes the last record current: with three fines, row 2. An empty list is skipped, as its
    // index would be -1.
    if (!filas.empty()) grid_->setCurrentCell(static_cast<int>(filas.size()) - 1, 0);
  }
  // Fitted to the contents first and then given the kept layout; the other way round, the fit
  // would overwrite any kept widths.
  grid_->resizeColumnsToContents();
  columnas_->Aplicar();
  cuenta_->setText(QString::number(filas.size()));
  bool eliminar = false;  // the drop-down is enabled while one of its deletions is
  // Each name is looked up both among the buttons and in the deletion menu, and a name found in
  // neither is ignored. Only menu entries count for the drop-down: if one deletion is active and
  // two are not, the button stays enabled.
  for (const auto& [nombre, activa] : pagina_->Acciones()) {
    if (auto* b = findChild<QToolButton*>(nombre)) b->setEnabled(activa);
    if (auto* a = findChild<QMenu*>("PmEliminar")->findChild<QAction*>(nombre)) {
      a->setEnabled(activa);
      eliminar = eliminar || activa;
    }
  }
  findChild<QToolButton*>("BtnEliminar")->setEnabled(eliminar);
}

void TFormHistoIncidencias::EliminarUno() {
  // The code is 0 when no record is current; that case is left to the controller.
  pagina_->EliminarUno(CodigoActual());
  Pintar();
}

void TFormHistoIncidencias::EliminarMatricula() {
  // The vehicles are repainted only if the controller reports that it deleted; PintarVehiculos
  // then repaints the records too.
  if (pagina_->EliminarMatricula()) PintarVehiculos();
}

void TFormHistoIncidencias::FiltroVehiculosCambiado() {
  // The list is refreshed before it is painted, because PintarVehiculos only shows what the
  // controller already holds.
  pagina_->RefrescarVehiculos();
  PintarVehiculos();
}

void TFormHistoIncidencias::PintarVehiculos() {
  {
    // Filling the grid and setting its current cell can emit currentCellChanged, whose handler
    // would choose a vehicle and repaint in the middle of the fill. The block ends with the inner
    // scope, and the single Pintar at the end does that work once.
    const QSignalBlocker bloqueo(vehiculos_);
    const auto& lista = pagina_->Vehiculos();
    vehiculos_->setRowCount(static_cast<int>(lista.size()));
    int actual = -1;
    for (int i = 0; i < static_cast<int>(lista.size()); ++i) {
      const TVehiculoHisto& v = lista[static_cast<std::size_t>(i)];
      if (v.CodMatri == pagina_->Vehiculo()) actual = i;
      const QString textos[] = {v.Matricula, v.CodUnidad, v.STipoVehi, v.SEmpresa};
      for (int c = 0; c < 4; ++c) vehiculos_->setItem(i, c, new QTableWidgetItem(textos[c]));
    }
    // When the controller's vehicle is not in the list, actual is still -1 and no cell is set
    // here.
    if (actual >= 0) vehiculos_->setCurrentCell(actual, 0);
  }
  cuenta_matri_->setText(QString::number(pagina_->Vehiculos().size()));
  // An empty filter text also empties the tooltip, so the hint of a removed filter does not
  // linger.
  const QString filtro = app::lists::FiltroMatriculas(pagina_->FiltroVehiculos());
  vehiculos_->setToolTip(filtro.isEmpty() ? QString() : QStringLiteral("Filtro aplicado: ") + filtro);
  const bool hay = !pagina_->Vehiculos().empty();
  if (QAction* a = vehiculos_->findChild<QAction*>("AccionEliminarMatri")) a->setEnabled(hay);
  if (QAction* a = vehiculos_->findChild<QAction*>("AccionBuscarHistoMatri")) a->setEnabled(hay);
  // This entry is only ever disabled here. A list with vehicles is not enough to enable it, since
  // there must also be an earlier search to repeat.
  if (QAction* a = vehiculos_->findChild<QAction*>("AccionRepiteBuscarHistoMatri"); a != nullptr && !hay) {
    a->setEnabled(false);
  }
  Pintar();
}

// The controller lends its data set to the callback, which runs the text search on it. buscar_ is
// a member, so what one search leaves there is available to the repeated one.
void TFormHistoIncidencias::Buscar(bool repetir) {
  const bool hallado = pagina_->Buscar([this, repetir](engine::TDataSet& filas) {
    return kit::BuscarTextoEnDatos(filas, repetir, buscar_, this, QStringLiteral("Matriculas"));
  });
  // Enabled whether or not the text was found, so a failed search can be repeated too.
  if (QAction* a = vehiculos_->findChild<QAction*>("AccionRepiteBuscarHistoMatri")) a->setEnabled(true);
  // The repaint moves the grid's current row to the vehicle the controller now holds.
  if (hallado) PintarVehiculos();
}

void TFormHistoIncidencias::BuscarMatri() { Buscar(false); }
void TFormHistoIncidencias::RepetirBuscarMatri() { Buscar(true); }

void TFormHistoIncidencias::ImprimirMultas(bool soloUno) {
  TCriteriosInformeMultas c;
  c.Historico = true;
  c.SoloUno = soloUno;
  // The report takes the driver and the dates from the filter in force on screen, so it covers the
  // same range as the list.
  c.Conductor = pagina_->Criterios().Otro(kConductor);
  c.Desde = pagina_->Criterios().Desde;
  c.Hasta = pagina_->Criterios().Hasta;
  // The vehicle is passed in both cases and SoloUno tells them apart. Without a report no preview
  // is opened.
  if (const auto informe = GenerarInformeMultas(ctx_, c, pagina_->Vehiculo())) {
    common::MostrarVistaPreviaPreparada(*informe, QStringLiteral("Histórico de Multas"));
  }
}

void TFormHistoIncidencias::VisualizarDatos() {
  const auto& filas = pagina_->Filas();
  if (filas.empty()) return;
  std::vector<int> codigos;
  for (const TFilaHisto& f : filas) codigos.push_back(f.Codigo);
  const int fila = grid_->currentRow();
  // Opens on the current row, or on the last record if there is none: with codes 4, 7 and 9, row 1
  // gives 7 and no row gives 9. The early return for an empty list is what makes back() valid.
  const int actual = fila >= 0 && fila < static_cast<int>(filas.size()) ? codigos[static_cast<std::size_t>(fila)]
                                                                          : codigos.back();
  // The codes are moved into the viewer, so actual has to be worked out beforehand.
  TFormVerDatosHistoAcci vista(ctx_, std::move(codigos), actual, this);
  vista.ShowModal();
}

void TFormHistoIncidencias::EliminarVehiculo() {
  pagina_->EliminarVehiculo();
  Pintar();
}

void TFormHistoIncidencias::EliminarTodos() {
  // The controller receives Filtrar as a callback, so it can ask the user for criteria during the
  // deletion; false tells it that the dialog was not accepted.
  pagina_->EliminarTodos([this](TCriteriosHisto& c) { return Filtrar(c); });
  Pintar();
}

// Carries the criteria into the dialog's own type and back. c is written only after acceptance, so
// on cancel the caller's values stay as they were.
bool TFormHistoIncidencias::Filtrar(TCriteriosHisto& c) {
  TFiltroAccidentes copia;
  copia.Conductor = c.Otro(kConductor);
  copia.Taller = c.Taller;
  copia.Desde = c.Desde;
  copia.Hasta = c.Hasta;
  TFormFiltroAccidentes dialogo(ctx_, copia, this, conjunto_ == TConjuntoIncidencias::Accidentes);
  if (dialogo.ShowModal() != QDialog::Accepted) return false;
  c.Otros[kConductor] = dialogo.Filtro().Conductor;
  c.Taller = dialogo.Filtro().Taller;
  c.Desde = dialogo.Filtro().Desde;
  c.Hasta = dialogo.Filtro().Hasta;
  return true;
}

void TFormHistoIncidencias::Filtro() {
  // Works on a copy, so cancelling the dialog leaves the controller's filter in force.
  TCriteriosHisto c = pagina_->Criterios();
  if (!Filtrar(c)) return;
  pagina_->AplicarFiltro(c);
  Pintar();
}

void TFormHistoIncidencias::EliminarFiltro() {
  pagina_->QuitarFiltro();
  Pintar();
}

void TFormHistoIncidencias::Documentos() {
  const int fila = grid_->currentRow();
  const auto& filas = pagina_->Filas();
  if (fila < 0 || fila >= static_cast<int>(filas.size())) return;
  // The linked documents are found by the record's Clave, not by the Codigo that the deletions
  // use.
  TFormHistoDocVinc documentos(ctx_, filas[static_cast<std::size_t>(fila)].Clave, this);
  documentos.ShowModal();
}

void TFormHistoIncidencias::Imprimir() {
  TFormFiltroListaAcci dialogo(ctx_, pagina_->Vehiculo(), QStringLiteral("Orden_Fecha"), this, true);
  dialogo.ShowModal();
}

void TFormHistoIncidencias::PasarDatosExcel() {
  {
    // The inner scope destroys the dialog before the focus goes back to the grid.
    TFormFiltroExcelAccidentes dialogo(ctx_, pagina_->Vehiculo(), this, true);
    dialogo.ShowModal();
  }
  grid_->setFocus();
}

// Only builds the controls and keeps the fine's key; the documents are read when the dialog is
// shown.
TFormHistoDocVinc::TFormHistoDocVinc(const calc::CalcContext& ctx, int multa, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), multa_(multa) {
  setObjectName("FormHistoDocVinc");
  setWindowTitle(QStringLiteral("Histórico de Documentos Vinculados"));
  resize(783, 508);
  auto* raiz = new QVBoxLayout(this);
  lista_ = new QListWidget(this);
  lista_->setObjectName("DBGrid1");
  raiz->addWidget(lista_, 1);
  auto* botones = new QHBoxLayout;
  auto* ver = new QPushButton(QStringLiteral("Ver Documento"));
  ver->setObjectName("BtnVerDoc");
  auto* imprimir = new QPushButton(QStringLiteral("Imprimir"));
  imprimir->setObjectName("AccionImprimir");
  connect(imprimir, &QPushButton::clicked, this, [this] {
    // A preview opens only if there is a report to show.
    if (const auto informe = InformeDocumentosVinculados(ctx_, multa_, true)) {
      common::MostrarVistaPreviaPreparada(*informe, QStringLiteral("Lostado Histórico de Documentos Vinculados"));
    }
  });
  auto* cerrar = new QPushButton(QStringLiteral("&Cerrar"));
  cerrar->setObjectName("BtnCerrar");
  botones->addStretch();
  botones->addWidget(ver);
  botones->addWidget(imprimir);
  botones->addWidget(cerrar);
  raiz->addLayout(botones);
  connect(ver, &QPushButton::clicked, this, &TFormHistoDocVinc::VerDocumento);
  connect(cerrar, &QPushButton::clicked, this, [this] { reject(); });
}

void TFormHistoDocVinc::FormShow() {
  // filas_ and the list are filled in the same order, so VerDocumento can use the list's row as an
  // index. Reading and clearing on every show keeps entries from piling up.
  filas_ = DocumentosMulta(ctx_, multa_, "HistoDocVin");
  lista_->clear();
  for (const TDocumentoVinculado& d : filas_) lista_->addItem(d.Documento);
  if (!filas_.empty()) lista_->setCurrentRow(0);
  // With no documents there is nothing to open or print, so both buttons are disabled.
  if (auto* b = findChild<QPushButton*>("BtnVerDoc")) b->setEnabled(!filas_.empty());
  if (auto* b = findChild<QPushButton*>("AccionImprimir")) b->setEnabled(!filas_.empty());
}

void TFormHistoDocVinc::VerDocumento() {
  const int fila = lista_->currentRow();
  if (fila < 0 || fila >= static_cast<int>(filas_.size())) return;
  // An empty result means there is no file to open, and the click then does nothing.
  const QString fichero = FicheroExistente(filas_[static_cast<std::size_t>(fila)].Documento);
  if (!fichero.isEmpty()) common::AbrirDocumento(fichero);
}

}  // namespace incidencias
