/*
 * Builds the machines' controls history window and its notes window. The main one keeps two
 * vectors, maquinas_ and periodos_, that mirror its grids row by row: LeerMaquinas fills the
 * first, LeerPeriodos reads the second for the machine current in the grid, and PintarPeriodos
 * shows it with the total. All three run in that order after a change of machines, and the last
 * two after a change of filter, period order or selection. Filter, sort orders and layout are kept
 * through the ini path, and FormShow loads them before the first read.
 */
#include "app/controls/forms/form_histo_controles_equi.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <optional>

#include "app/equipment/eliminar_equipo_archivado.h"
#include "app/equipment/disposicion_ventana_equi.h"
#include "app/equipment/lectura_equipo_archivado.h"
#include "app/kit/forms/ventana_progreso.h"
#include "app/equipment/pista_histo_equipos.h"
#include "app/calc/calc_datos.h"
#include "app/calc/filtros_calc.h"
#include "app/controls/forms/form_datos_controles_equi.h"
#include "app/controls/forms/form_dialogos_controles.h"
#include "app/controls/forms/form_excel_controles_equi.h"
#include "app/controls/forms/form_filtro_histo_controles_equi.h"
#include "app/controls/historico_controles_equi.h"
#include "app/controls/informe_controles_equi.h"
#include "app/controls/notas_informe.h"
#include "common/excepciones.h"
#include "common/vista_previa_preparada.h"
#include "app/equipment/filtro_equipos.h"
#include "app/equipment/histo_trabajos_equipo.h"
#include "app/equipment/orden_histo_equipos.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/buscar_rejilla.h"
#include "app/kit/documento_escaneado.h"
#include "app/kit/forms/columnas_rejilla.h"
#include "app/kit/forms/menu_botones.h"
#include "app/lists/linea_vehiculo.h"
#include "app/kit/forms/ventana_pagina_documento.h"
#include "common/util_sistema.h"
#include "common/buscar_texto.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/grid/header_titles.h"

namespace controles {

namespace {

// No parent is passed, so the caller must put the grid in a layout or splitter, through which Qt
// gives it an owner.
QTableWidget* TablaHistoEqui(const char* nombre, const QStringList& titulos) {
  QTableWidget* t = kit::CrearRejillaLista(nombre, titulos);
  // The saved layout sets the widths; at first each column fits its title.
  platform::grid::WidenToTitles(*t);
  return t;
}

const QString kSeccionVentanaHistoControlesEqui = QStringLiteral("HistoControlesEqui");
// The machines panel's width is kept within these.
constexpr int kAnchoMinPnlEquipos = 375;
constexpr int kAnchoMaxPnlEquipos = 760;
const QString kSeccionVentanaHistoNotasControlesEqui = QStringLiteral("HistoNotasControlesEqui");

}  // namespace

// Order matters here. The buttons looked up by name come from CrearBarra, the pop-up menus reuse
// the drop-down menus and so follow them, and the grids' signals are connected last, when the
// labels their handlers write to exist. No rows are read yet.
TFormHistoControlesEqui::TFormHistoControlesEqui(const calc::CalcContext& ctx, QString rutaIni, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), ini_(std::move(rutaIni)) {
  setObjectName("FormHistoControlesEqui");
  setWindowTitle("Histórico Controles de Equipos");
  resize(1000, 600);
  auto* raiz = new QVBoxLayout(this);
  num_reg_ = kit::CrearBarra<TFormHistoControlesEqui>(
      this, raiz, "PnlRegistros",
      {{"AccionElimina", "Eliminar", &TFormHistoControlesEqui::EliminarUno},
       {"AccionNotas", "Notas", &TFormHistoControlesEqui::Notas},
       {"AccionPasaDatosExcel", "Pasar Datos a Excel", &TFormHistoControlesEqui::PasaDatosExcel},
       {"AccionFiltrar", "Filtro", &TFormHistoControlesEqui::Filtrar},
       {"AccionEliminarFiltroHistoControlEqui", "Eliminar Filtro", &TFormHistoControlesEqui::QuitarFiltro},
       {"AccionImprimir", "Imprimir", &TFormHistoControlesEqui::ImprimirSeleccionado},
       {"AccionDocEscaneadoAnverso", "Anverso (Documento escaneado)", &TFormHistoControlesEqui::VerAnverso},
       {"AccionDocEscaneadoReverso", "Reverso (Documento escaneado)", &TFormHistoControlesEqui::VerReverso}});
  // "Imprimir" prints the selected machine's periods; its drop-down offers both.
  if (auto* imprimir = findChild<QToolButton*>("AccionImprimir")) {
    auto* menu = new QMenu(imprimir);
    menu->setObjectName("PmImprimir");
    menu->addAction("Imprimir Seleccionado", this, [this] { Imprimir(true); })->setObjectName("AccionImprimirUno");
    menu->addAction("Imprimir Todos", this, [this] { Imprimir(false); })->setObjectName("AccionImprimirTodos");
    imprimir->setMenu(menu);
    // This mode keeps the two parts of the button apart: a click on its face runs the action given
    // to the bar, and the arrow opens the menu.
    imprimir->setPopupMode(QToolButton::MenuButtonPopup);
  }
  if (auto* eliminar = findChild<QToolButton*>("AccionElimina")) {
    auto* menu = new QMenu(eliminar);
    menu->setObjectName("PmEliminar");
    menu->addAction("Registro Seleccionado", this, [this] { EliminarUno(); })->setObjectName("AccionEliminarUno");
    menu->addAction("Registros del Equipo Seleccionado", this, [this] { EliminarEquiSele(); })
        ->setObjectName("AccionEliminarEquiSele");
    menu->addAction("Todos los Registros", this, [this] { EliminarTodos(); })->setObjectName("AccionEliminarTodos");
    eliminar->setMenu(menu);
    eliminar->setPopupMode(QToolButton::MenuButtonPopup);
  }
  auto* division = new QSplitter(Qt::Horizontal, this);
  division_ = division;
  // Qt emits this when the handle is dragged, not for setSizes, so restoring the saved width in
  // FormShow does not write it back through here.
  connect(division, &QSplitter::splitterMoved, this, [this] {
    GuardarDisposicion();
    SeguirPanelEquipos();
  });
  auto* izquierda = new QWidget;
  izquierda->setObjectName("PnlEquipos");
  // Set on the panel itself, the limits also stop the drag. SeguirPanelEquipos and FormShow apply
  // the same two constants, so the three places agree.
  izquierda->setMinimumWidth(kAnchoMinPnlEquipos);
  izquierda->setMaximumWidth(kAnchoMaxPnlEquipos);
  auto* iz = new QVBoxLayout(izquierda);
  iz->setContentsMargins(0, 0, 0, 0);
  num_equi_ = kit::CrearBarra<TFormHistoControlesEqui>(
      this, iz, "PnlNumRegEqui",
      {{"AccionBuscarHistoEqui", "Buscar", &TFormHistoControlesEqui::BuscarEquipo},
       {"AccionBuscarSiguienteHistoEqui", "Buscar Siguiente", &TFormHistoControlesEqui::BuscarSiguienteEquipo},
       {"AccionOcultarColumnasHistoEqui", "Ocultar/Visualizar Columnas",
        &TFormHistoControlesEqui::OcultarColumnasEquipos},
       {"AccionEliminarHistoEqui", "Eliminar registro", &TFormHistoControlesEqui::EliminarEquipo}});
  QStringList titulos_equi;
  for (const char* t : equipos::kTitulosHistoEquipos) titulos_equi << QString::fromUtf8(t);
  grid_equi_ = TablaHistoEqui("GridHistoEqui", titulos_equi);
  iz->addWidget(grid_equi_, 1);
  division->addWidget(izquierda);
  grid_ = TablaHistoEqui("GridHistoControlesEqui",
                         {"Notas", "Control", "Renovación", "Caducidad", "Nueva Fecha", "Empresa que presta el Servicio"});
  division->addWidget(grid_);
  // The machines' columns on the chooser's designed page, asked under the
  // controls page's code.
  columnas_equi_ = new kit::TColumnasAlmacen(ctx_, *grid_equi_, {{}, kPaginaControlesEqui});
  columnas_ = new kit::TColumnasAlmacen(ctx_, *grid_);
  // The pop-up menus. The periods': the deletions as a submenu, both
  // reports and the notes, each following its button. The machines': their
  // buttons and the main window's filter of the archived machines (after it
  // runs the window shows the machines it lets through).
  if (auto* boton = findChild<QToolButton*>("AccionElimina")) {
    QAction* eliminar = kit::EntradaMenu(*grid_, QStringLiteral("Eliminar"), *boton);
    eliminar->setObjectName("PmAccionElimina");
    // This is the button's own QMenu, not a copy, so a deletion added to it appears in both
    // places.
    eliminar->setMenu(boton->menu());
  }
  if (auto* boton = findChild<QToolButton*>("AccionImprimir")) {
    for (QAction* a : boton->menu()->actions()) {
      // Each entry is a new action that triggers the one in the button's menu. The prefix turns
      // AccionImprimirUno into PmAccionImprimirUno, so a lookup by name tells the two apart.
      QAction* entrada = kit::EntradaMenu(*grid_, a->text(), *boton);
      entrada->setObjectName(QStringLiteral("Pm") + a->objectName());
      connect(entrada, &QAction::triggered, a, &QAction::trigger);
    }
  }
  kit::MenuDeBotones(*grid_, *this, {"AccionNotas"});
  kit::MenuDeBotones(*grid_equi_, *this,
                     {"AccionEliminarHistoEqui", "AccionBuscarHistoEqui", "AccionBuscarSiguienteHistoEqui", "-"});
  // This filter chooses machines, while filtro_ chooses periods. LeerMaquinas reads it afresh from
  // the ini path each time, so the window has no copy of it to bring up to date.
  for (QAction* a :
       kit::AccionesDelDueno(*grid_equi_, owner, {"AccionFiltroHistoEquipos", "AccionEliminarFiltroHistoEquipos"})) {
    connect(a, &QAction::triggered, this, [this] { Refrescar(); });
  }
  kit::MenuDeBotones(*grid_equi_, *this, {"-", "AccionOcultarColumnasHistoEqui"});
  division->setStretchFactor(1, 1);
  raiz->addWidget(division, 1);
  // Below: the period's observations and its amounts, then the machine's
  // line and the list's total.
  auto* anotaciones = new QHBoxLayout;
  // PnlObservaciones follows the machines panel's width (at show and when
  // the splitter moves) and takes half of the bottom panel when the window
  // is resized.
  pnl_observaciones_ = new QWidget(this);
  pnl_observaciones_->setObjectName("PnlObservaciones");
  auto* obs = new QVBoxLayout(pnl_observaciones_);
  obs->setContentsMargins(0, 0, 0, 0);
  obs->addWidget(new QLabel(QStringLiteral(" Observaciones")));
  observaciones_ = new QPlainTextEdit(this);
  observaciones_->setObjectName("DbmObservaci");
  observaciones_->setReadOnly(true);
  obs->addWidget(observaciones_, 1);
  anotaciones->addWidget(pnl_observaciones_);
  auto* cifras = new QGridLayout;
  cifras->addWidget(new QLabel(QStringLiteral("  Importes")), 0, 0, 1, 4);
  static const char* const titulos_importes[] = {"Importe", "Emisiones", "Base Imponible", "% Impuestos",
                                                 "Impuestos", "Tasa Tráfico", "Total"};
  static const char* const nombres_importes[] = {"LblImporte",   "LblEmisiones",   "LblBaseImponible", "LblTipoImpuesto",
                                                 "LblImpuestos", "LblTasaTrafico", "LblTotalPeriodo"};
  for (int i = 0; i < 7; ++i) {
    auto* valor = new QLabel;
    valor->setObjectName(nombres_importes[i]);
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valor->setMinimumWidth(90);
    // The seven amounts stand in two blocks of up to four rows under the heading in row 0. For i =
    // 5 the row is 1 + 5 % 4 = 2, the title goes to column (5 / 4) * 2 = 2 and the value to column
    // 3.
    cifras->addWidget(new QLabel(QString::fromUtf8(titulos_importes[i])), 1 + i % 4, (i / 4) * 2);
    cifras->addWidget(valor, 1 + i % 4, (i / 4) * 2 + 1);
    importes_[static_cast<std::size_t>(i)] = valor;
  }
  anotaciones->addLayout(cifras, 1);
  auto* pnl_anotaciones = new QWidget(this);
  // Lets eventFilter see the resizes of this panel, which do not reach the window's own
  // resizeEvent.
  pnl_anotaciones->installEventFilter(this);
  pnl_anotaciones->setObjectName("PnlAnotaciones");
  pnl_anotaciones->setLayout(anotaciones);
  pnl_anotaciones->setMaximumHeight(140);
  raiz->addWidget(pnl_anotaciones);
  const kit::TPieInfo pie = kit::PieInfoTotal(*raiz);
  info_ = pie.info;
  total_ = pie.total;
  // pintando_ is set while LeerMaquinas rebuilds the grid. Without the test, a selection change
  // during the fill would query the periods needlessly, as the caller reads them once afterwards.
  connect(grid_equi_, &QTableWidget::currentCellChanged, this, [this] {
    if (pintando_) return;
    LeerPeriodos();
    PintarPeriodos();
  });
  connect(grid_equi_->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int columna) { OrdenarEquipos(columna); });
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int columna) { OrdenarPeriodos(columna); });
  connect(grid_, &QTableWidget::currentCellChanged, this, [this] { PintarPeriodo(); });
}

// FormShow writes this window's page code into the same field; when the window is destroyed, 60
// takes its place.
TFormHistoControlesEqui::~TFormHistoControlesEqui() { ctx_.estado->PantallaEquiActual = 60; }

void TFormHistoControlesEqui::GuardarDisposicion() {
  // Resizes also arrive before and during the restore in FormShow. Without the flag those
  // provisional sizes would overwrite the stored ones; the visibility test keeps out sizes taken
  // while the window is hidden.
  if (!disposicion_leida_ || !isVisible()) return;
  equipos::GuardarEnterosVentanaEqui(ini_, kSeccionVentanaHistoControlesEqui,
                                     {{"FormAlto", height()}, {"FormAncho", width()},
                                      {"Ancho", division_->sizes().value(0)}});
}

void TFormHistoControlesEqui::SeguirPanelEquipos() {
  // The clamp also covers a splitter not yet laid out: a first size of 0 gives 375, 500 stays 500
  // and 900 gives 760.
  pnl_observaciones_->setFixedWidth(std::clamp(division_->sizes().value(0), kAnchoMinPnlEquipos, kAnchoMaxPnlEquipos));
}

bool TFormHistoControlesEqui::eventFilter(QObject* objeto, QEvent* e) {
  // The bottom panel resized with the window (not its first layout).
  if (e->type() == QEvent::Resize && objeto->objectName() == "PnlAnotaciones" && disposicion_leida_ && isVisible()) {
    const auto* r = static_cast<QResizeEvent*>(e);
    if (!r->oldSize().isValid() || r->oldSize().width() <= 0) {
      SeguirPanelEquipos();  // its first layout: the machines panel's width
    } else if (r->size().width() != r->oldSize().width()) {
      // Half the new width, rounded: 1001 gives 501. A change of height alone does not come here,
      // so the width set by dragging the splitter survives it.
      pnl_observaciones_->setFixedWidth(std::max(qRound(r->size().width() / 2.0), 1));
    }
  }
  return tFormBase::eventFilter(objeto, e);
}

void TFormHistoControlesEqui::resizeEvent(QResizeEvent* e) {
  tFormBase::resizeEvent(e);
  GuardarDisposicion();
}

// The layout is restored once per window, while filter, orders and rows are read each time this
// runs. disposicion_leida_ is set after the restore, so the resizes it causes are neither saved
// nor taken for the user's.
void TFormHistoControlesEqui::FormShow() {
  if (!disposicion_leida_) {
    const equipos::TTamanoVentanaEqui t = equipos::LeerTamanoVentanaEqui(ini_, kSeccionVentanaHistoControlesEqui);
    if (t.FormAlto > 0 && t.FormAncho > 0) resize(t.FormAncho, t.FormAlto);
    // A result of 0 keeps the split that Qt chose. The clamp turns a negative stored value into 0
    // and cuts a large one to 760.
    const int ancho = std::clamp(equipos::LeerEnteroVentanaEqui(ini_, kSeccionVentanaHistoControlesEqui, "Ancho"), 0,
                                 kAnchoMaxPnlEquipos);
    // Activating the layout gives division_ its width at the restored window size; the second size
    // below would otherwise be worked out from an older width.
    if (layout() != nullptr) layout()->activate();
    if (ancho > 0) {
      // With a splitter 980 wide and a handle of 4, a stored 200 becomes 375 and leaves 980 - 4 -
      // 375 = 601 for the periods. The outer max leaves at least 1 in a window that is too narrow.
      division_->setSizes({std::max(ancho, kAnchoMinPnlEquipos),
                           std::max(division_->width() - division_->handleWidth() - std::max(ancho, kAnchoMinPnlEquipos), 1)});
    }
    SeguirPanelEquipos();
    disposicion_leida_ = true;
  }
  ctx_.estado->PantallaEquiActual = kPaginaHistoControlesEqui;
  columnas_equi_->Aplicar();
  columnas_->Aplicar();
  // Buscar Siguiente waits for a new search after this. The filter and both orders follow, and
  // must be loaded before the reads, whose queries are built from them.
  buscado_ = false;
  filtro_ = LeerFiltroHistoControlesEqui(ini_);
  orden_equi_.Leer(ini_);
  orden_.Leer(ini_);
  LeerMaquinas();
  LeerPeriodos();
  PintarPeriodos();
}

// Looks the grid's current row up in maquinas_, so it depends on both being in the same order. 0
// stands for no current machine.
int TFormHistoControlesEqui::Equipo() const {
  const int fila = grid_equi_->currentRow();
  return fila >= 0 && fila < static_cast<int>(maquinas_.size()) ? maquinas_[static_cast<std::size_t>(fila)].Equipo : 0;
}

void TFormHistoControlesEqui::LeerMaquinas() {
  // Taken before the vector is cleared, because Equipo() needs it to turn a row into a code. If
  // machine 7 was on row 2 and the new order puts it on row 0, row 0 becomes current; if the
  // filter now leaves it out, the first row is taken.
  const int antes = Equipo();
  maquinas_.clear();
  const equipos::TFiltroEquipos filtro_equipos = equipos::LeerFiltroHistoEquipos(ini_);
  grid_equi_->setToolTip(equipos::PistaFiltroHistoEquipos(ctx_, filtro_equipos));
  const auto q = ConsultaMaquinasHistoControlesEqui(ctx_, calc::CondicionEquiposAlta(filtro_equipos), orden_equi_.Indice());
  engine::TEngineQuery& r = q->Abrir();
  for (r.First(); !r.Eof(); r.Next()) maquinas_.push_back(equipos::LeerEquipoArchivado(r));
  // Mutes the selection handler until the grid is complete. A caller must therefore go on with
  // LeerPeriodos and PintarPeriodos, or the right side would still show the previous machine.
  pintando_ = true;
  grid_equi_->setRowCount(static_cast<int>(maquinas_.size()));
  int actual = maquinas_.empty() ? -1 : 0;
  for (int i = 0; i < static_cast<int>(maquinas_.size()); ++i) {
    const equipos::TEquipoArchivado& m = maquinas_[static_cast<std::size_t>(i)];
    const QString textos[] = {m.Matricula, m.CodEquipo, m.Tipo, common::FormatearNumero(m.Horas, 2), m.MatriVehi};
    for (int c = 0; c < 5; ++c) {
      auto* item = new QTableWidgetItem(textos[c]);
      if (c == 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      grid_equi_->setItem(i, c, item);
    }
    grid_equi_->item(i, 0)->setData(Qt::UserRole, m.Fila);
    if (m.Equipo == antes) actual = i;
  }
  if (actual >= 0) grid_equi_->setCurrentCell(actual, 0);
  num_equi_->setText(QString::number(maquinas_.size()));
  ActivarBusqueda();
  pintando_ = false;
}

// Called after the machines are read and after a search, the two moments when its conditions can
// change.
void TFormHistoControlesEqui::ActivarBusqueda() {
  const bool hay = !maquinas_.empty();
  if (auto* b = findChild<QToolButton*>("AccionEliminarHistoEqui")) b->setEnabled(hay);
  if (auto* b = findChild<QToolButton*>("AccionBuscarHistoEqui")) b->setEnabled(hay);
  if (auto* b = findChild<QToolButton*>("AccionBuscarSiguienteHistoEqui")) b->setEnabled(hay && buscado_);
}

void TFormHistoControlesEqui::Buscar(bool repetir) {
  if (!common::HayRegistros(static_cast<long long>(maquinas_.size()))) return;
  // Built with the same filter source and order as in LeerMaquinas, so that its rows follow the
  // order of the grid's. Changing only one of the two queries would break that match.
  const auto q = ConsultaMaquinasHistoControlesEqui(
      ctx_, calc::CondicionEquiposAlta(equipos::LeerFiltroHistoEquipos(ini_)), orden_equi_.Indice());
  q->Abrir();
  kit::BuscarEnRejilla(*grid_equi_, q->q(), repetir, buscar_, this, QStringLiteral("Histórico de Equipos"));
  // Set whether or not the text was found: what enables Buscar Siguiente is having searched once.
  buscado_ = true;
  ActivarBusqueda();
}

void TFormHistoControlesEqui::BuscarEquipo() { Buscar(false); }
void TFormHistoControlesEqui::BuscarSiguienteEquipo() { Buscar(true); }

void TFormHistoControlesEqui::OcultarColumnasEquipos() { columnas_equi_->OcultarVisualizar(this); }

void TFormHistoControlesEqui::EliminarEquipo() {
  {
    // The inner block ends the progress window before the lists are read again. If the deletion
    // returns false, the method leaves with the lists untouched.
    kit::TVentanaProgreso progreso;
    if (!equipos::EliminarEquipoArchivadoConProgreso(ctx_, Equipo(), &progreso)) return;
  }
  LeerMaquinas();
  LeerPeriodos();
  PintarPeriodos();
}

void TFormHistoControlesEqui::OrdenarEquipos(int columna) {
  if (columna < 0 || columna >= static_cast<int>(std::size(equipos::kColumnasHistoEquipos))) return;
  // The order is chosen by field name and takes effect through Indice() in the next query, so the
  // rows are read again instead of being sorted in the grid. The periods follow because the
  // machines' rows have moved.
  orden_equi_.Elegir(QLatin1String(equipos::kColumnasHistoEquipos[columna]), ini_);
  LeerMaquinas();
  LeerPeriodos();
  PintarPeriodos();
}

void TFormHistoControlesEqui::OrdenarPeriodos(int columna) {
  // Same order as the grid's titles and the cells in PintarPeriodos: column 4, Nueva Fecha, sorts
  // by NUEVA_FECHA. The machines have an order of their own and are not read again.
  static const char* const campos[] = {"HAY_NOTAS", "S_CONTROL", "RENOVACION", "CADUCIDAD", "NUEVA_FECHA",
                                       "S_EMPRE_SERV"};
  if (columna < 0 || columna >= static_cast<int>(std::size(campos))) return;
  orden_.Elegir(QLatin1String(campos[columna]), ini_);
  LeerPeriodos();
  PintarPeriodos();
}

void TFormHistoControlesEqui::LeerPeriodos() {
  // Emptied before the machine is tested, so with no current machine the list ends up empty
  // instead of keeping the previous one's periods.
  periodos_.clear();
  const int equipo = Equipo();
  if (equipo <= 0) return;
  // Each tax type is looked up once per read: ten periods of type 2 cost one query on Impuestos.
  // The table lives only for this call, so a changed rate is picked up at the next read.
  QHash<int, double> tasas;  // TIPO_IMPUESTO -> its rate
  const auto q = ConsultaPeriodosHistoControlesEqui(ctx_, equipo, filtro_, orden_.Indice());
  engine::TEngineQuery& r = q->Abrir();
  for (r.First(); !r.Eof(); r.Next()) {
    TPeriodoHisto p;
    p.Codigo = calc::Entero(r.FieldByName("CODIGO"));
    p.Tipo = calc::Entero(r.FieldByName("COD_CONTROL"));
    p.HayNotas = calc::Texto(r.FieldByName("HAY_NOTAS"));
    p.Control = calc::Texto(r.FieldByName("S_CONTROL"));
    p.EmpreServ = calc::Texto(r.FieldByName("S_EMPRE_SERV"));
    p.Observaciones = calc::Texto(r.FieldByName("OBSERVACIONES"));
    p.Renovacion = calc::Fecha(r.FieldByName("RENOVACION"));
    p.Caducidad = calc::Fecha(r.FieldByName("CADUCIDAD"));
    p.NuevaFecha = calc::Fecha(r.FieldByName("NUEVA_FECHA"));
    p.Anverso = calc::Texto(r.FieldByName("ANVERSO"));
    p.Reverso = calc::Texto(r.FieldByName("REVERSO"));
    // The position is the index into Importes and into the titles made in the constructor.
    // Position 3, % Impuestos, is not read from the period's row, so it is null here and filled
    // from the tax type below.
    static const char* const campos[] = {"IMPORTE", "CONTROL_EMISIONES", "BASE_IMPONIBLE", nullptr,
                                         "IMPUESTOS", "TASA_TRAFICO", "TOTAL"};
    for (std::size_t i = 0; i < p.Importes.size(); ++i)
      if (campos[i] != nullptr) p.Importes[i] = calc::Numero(r.FieldByName(campos[i]));
    const int tipo_impuesto = calc::Entero(r.FieldByName("TIPO_IMPUESTO"));
    if (tipo_impuesto > 0) {
      if (!tasas.contains(tipo_impuesto)) {
        calc::TConsulta t(ctx_, calc::TBase::Principal,
                          {"Select Impuestos Into Memory DbImpuestoHistoEqui from Impuestos", "Where Codigo = :c"});
        t.Param("c").SetAsInteger(tipo_impuesto);
        engine::TEngineQuery& ti = t.Abrir();
        // A type with no row in Impuestos is stored as 0.0, which also keeps it from being queried
        // again for later periods.
        tasas.insert(tipo_impuesto, ti.IsEmpty() ? 0.0 : calc::Numero(ti.Fields(0)));
      }
      p.Importes[3] = tasas.value(tipo_impuesto);
    }
    periodos_.push_back(p);
  }
}

// The pointer goes into periodos_ and holds only until the next LeerPeriodos, which clears the
// vector, so use it at once and do not store it.
const TFormHistoControlesEqui::TPeriodoHisto* TFormHistoControlesEqui::PeriodoActual() const {
  const int fila = grid_->currentRow();
  return fila >= 0 && fila < static_cast<int>(periodos_.size()) ? &periodos_[static_cast<std::size_t>(fila)] : nullptr;
}

// Without a current period the texts are blanked and both document buttons are disabled, so an
// empty list does not keep the figures of the last period shown.
void TFormHistoControlesEqui::PintarPeriodo() {
  const TPeriodoHisto* p = PeriodoActual();
  observaciones_->setPlainText(p != nullptr ? p->Observaciones : QString());
  for (std::size_t i = 0; i < importes_.size(); ++i)
    importes_[i]->setText(p != nullptr ? common::FormatearImporte(p->Importes[i]) : QString());
  if (auto* b = findChild<QToolButton*>("AccionDocEscaneadoAnverso"))
    b->setEnabled(p != nullptr && !p->Anverso.trimmed().isEmpty());
  if (auto* b = findChild<QToolButton*>("AccionDocEscaneadoReverso"))
    b->setEnabled(p != nullptr && !p->Reverso.trimmed().isEmpty());
}

void TFormHistoControlesEqui::VerAnverso() {
  const TPeriodoHisto* p = PeriodoActual();
  // An empty string is passed when no period is current, so p is not dereferenced. A document is
  // opened only if a path comes back.
  const QString ruta = kit::DocumentoEscaneado(p != nullptr ? p->Anverso : QString());
  if (!ruta.isEmpty()) common::AbrirDocumento(ruta);
}

void TFormHistoControlesEqui::VerReverso() {
  const TPeriodoHisto* p = PeriodoActual();
  const QString ruta = kit::DocumentoEscaneado(p != nullptr ? p->Reverso : QString());
  if (!ruta.isEmpty()) common::AbrirDocumento(ruta);
}

void TFormHistoControlesEqui::PintarPeriodos() {
  grid_->setRowCount(static_cast<int>(periodos_.size()));
  for (int i = 0; i < static_cast<int>(periodos_.size()); ++i) {
    const TPeriodoHisto& p = periodos_[static_cast<std::size_t>(i)];
    const QString textos[] = {p.HayNotas, p.Control, common::TextoFecha(p.Renovacion), common::TextoFecha(p.Caducidad),
                              common::TextoFecha(p.NuevaFecha), p.EmpreServ};
    for (int c = 0; c < 6; ++c) grid_->setItem(i, c, new QTableWidgetItem(textos[c]));
  }
  // The first period becomes current at each repaint. PintarPeriodo is then called outright, since
  // the signal does not fire if that cell was already current, although the period behind it has
  // changed.
  if (!periodos_.empty()) grid_->setCurrentCell(0, 0);
  PintarPeriodo();
  num_reg_->setText(QString::number(periodos_.size()));
  QString linea;
  const int fila_equi = grid_equi_->currentRow();
  if (fila_equi >= 0 && fila_equi < static_cast<int>(maquinas_.size())) {
    const equipos::TEquipoArchivado& m = maquinas_[static_cast<std::size_t>(fila_equi)];
    linea = app::lists::LineaInfoEquipo(m.Matricula, m.CodEquipo, m.Horas);
  }
  info_->setText(linea);
  // The total keeps to the machine, type and dates: the service company
  // only narrows the list.
  std::optional<double> total;
  // total stays unset without a machine, or when SUM gives NULL, as SQL does over no rows, and the
  // label then reads 0,00. With a service company in the filter the sum can exceed the amounts of
  // the rows listed.
  if (const int equipo = Equipo(); equipo > 0) {
    calc::TConsulta q(ctx_, calc::TBase::Principal,
                      {"Select SUM(Total) as Total Into Memory DbControl from HistoControlesEqui" +
                       CondicionHistoControlesEqui(equipo, filtro_.Tipo, filtro_.Desde, filtro_.Hasta)});
    engine::TEngineQuery& r = q.Abrir();
    if (!r.IsEmpty() && !r.FieldByName("TOTAL").IsNull()) total = calc::Numero(r.FieldByName("TOTAL"));
  }
  total_->setText("Importe Total: " + (total ? common::FormatearImporte(*total) + " " : QStringLiteral("0,00")));
  if (auto* b = findChild<QToolButton*>("AccionNotas")) b->setEnabled(!periodos_.empty());
  if (auto* b = findChild<QToolButton*>("AccionEliminarFiltroHistoControlEqui")) b->setEnabled(filtro_.Activo());
  grid_->setToolTip(HintFiltroHistoControlesEqui(ctx_, filtro_));
}

void TFormHistoControlesEqui::EliminarUno() {
  const int fila = grid_->currentRow();
  // Tells the permission check whether a period is current. The period's code is taken from
  // periodos_ before the list is read again, because LeerPeriodos replaces the vector.
  const bool hay = !periodos_.empty() && fila >= 0;
  if (!PuedeBorrarHistoControlesEqui(ctx_, TAlcanceBorradoHistoEqui::Uno, hay)) return;
  BorrarHistoControlEqui(ctx_, periodos_[static_cast<std::size_t>(fila)].Codigo);
  LeerPeriodos();
  PintarPeriodos();
}

// Shared by Filtrar and Borrar. In both, accepting changes the window's filter and repaints, while
// cancelling leaves filtro_ and the list as they were.
bool TFormHistoControlesEqui::ElegirFiltro() {
  TFormFiltroHistoControlEqui dialogo(ctx_, ini_, this);
  if (dialogo.ShowModal() != QDialog::Accepted) return false;
  // The dialog saved what it shows; read back, so an answered dialog that
  // was never edited keeps the saved filter.
  filtro_ = LeerFiltroHistoControlesEqui(ini_);
  FiltroCambiado();
  return true;
}

void TFormHistoControlesEqui::FiltroCambiado() {
  LeerPeriodos();
  PintarPeriodos();
}

void TFormHistoControlesEqui::Filtrar() { ElegirFiltro(); }

void TFormHistoControlesEqui::QuitarFiltro() {
  filtro_ = {};
  // Saved as well as cleared in memory, because FormShow would otherwise load the old filter
  // again.
  GuardarFiltroHistoControlesEqui(ini_, filtro_);
  FiltroCambiado();
}

// Cancelling the dialog cancels the deletion. The accepted filter bounds what is deleted and stays
// as the window's filter, so the list read afterwards shows what is left within it. An equipo of 0
// stands for all machines.
void TFormHistoControlesEqui::Borrar(int equipo) {
  if (!ElegirFiltro()) return;
  {
    // The inner block closes the progress window before the periods are read again.
    kit::TVentanaProgreso progreso;
    BorrarHistoControlesEqui(ctx_, equipo, filtro_, {}, &progreso);
  }
  LeerPeriodos();
  PintarPeriodos();
}

void TFormHistoControlesEqui::EliminarEquiSele() {
  if (!PuedeBorrarHistoControlesEqui(ctx_, TAlcanceBorradoHistoEqui::Equipo, !periodos_.empty())) return;
  Borrar(Equipo());
}

void TFormHistoControlesEqui::EliminarTodos() {
  // True is passed where the other deletions pass whether periods are listed: an empty list for
  // the current machine says nothing about the periods of the rest.
  if (!PuedeBorrarHistoControlesEqui(ctx_, TAlcanceBorradoHistoEqui::Todos, true)) return;
  Borrar(0);
}

void TFormHistoControlesEqui::PasaDatosExcel() {
  // The unique_ptr deletes the dialog when the method ends. Having this window as owner does no
  // harm, as a Qt child deleted first leaves its parent's list. Of filtro_, only the service
  // company is handed over.
  std::unique_ptr<TFormFiltroExcelControlesEqui> dialogo(TFormFiltroExcelControlesEqui::Historico(
      ctx_, Equipo(), calc::CondicionEquiposAlta(equipos::LeerFiltroHistoEquipos(ini_)), filtro_.EmpreServ, this));
  dialogo->ShowModal();
  grid_->setFocus();
}

void TFormHistoControlesEqui::Imprimir(bool uno) {
  // The fill takes 0 as all machines, so without this test Imprimir Seleccionado with no machine
  // selected would print every one.
  if (uno && Equipo() <= 0) {
    common::MostrarMensaje("Atención", "No hay datos para listar", common::TipoMensaje::Atencion);
    return;
  }
  try {
    // The report call receives only the context, so it relies on the rows filled here. If the
    // count is 0, nothing is shown.
    if (LlenarHistoControlesEquiImprimir(ctx_, uno ? Equipo() : 0, filtro_) > 0) {
      const platform::report::PreparedReport informe =
          InformeHistoControlesEqui(ctx_);
      // When MostrarInforme is set it receives the report in place of the preview window.
      if (MostrarInforme) {
        MostrarInforme(informe);
      } else {
        common::MostrarVistaPreviaPreparada(informe, QStringLiteral("Imprimir historico de controles"));
      }
    }
  } catch (...) {
    // The filled rows are removed on both ways out, so they do not stay behind for a later report.
    // Here that is done before the error is dealt with, and the return avoids emptying them twice.
    VaciarControlesEquiImprimir(ctx_);
    common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al generar el informe."));
    return;
  }
  VaciarControlesEquiImprimir(ctx_);
}

void TFormHistoControlesEqui::Notas() {
  if (Equipo() <= 0 || periodos_.empty()) return;
  // Only the machine is passed, not the control type, so the notes are not limited to the control
  // of the current period.
  TFormHistoNotasControlesEqui ventana(ctx_, ini_, Equipo(), this);
  ventana.ShowModal();
}

// Prepares the widgets only; sort order, columns and notes wait for FormShow.
TFormHistoNotasControlesEqui::TFormHistoNotasControlesEqui(const calc::CalcContext& ctx, QString rutaIni, int equipo,
                                                           QWidget* owner)
    : tFormBase(owner), ctx_(ctx), ini_(std::move(rutaIni)), equipo_(equipo) {
  setObjectName("FormHistoNotasControlesEqui");
  setWindowTitle("Notas Controles de Equipos (Histórico)");
  resize(790, 490);
  auto* capa = new QVBoxLayout(this);
  num_reg_ = kit::CrearBarra<TFormHistoNotasControlesEqui>(this, capa, "PnlNumRegNotas",
                                                           {{"AccionCerrar", "Cerrar", &TFormHistoNotasControlesEqui::Cerrar}});
  QStringList titulos;
  for (const char* t : {"Código", "Matrícula", "Control", "Caducidad", "Nueva Fecha", "Modificado", "Equipo"})
    titulos << QString::fromUtf8(t);
  grid_ = TablaHistoEqui("GridHistoNotasConEqui", titulos);
  capa->addWidget(grid_, 1);
  notas_ = new QPlainTextEdit(this);
  notas_->setObjectName("DbmNotas");
  notas_->setReadOnly(true);
  notas_->setMaximumHeight(160);
  capa->addWidget(notas_);
  columnas_ = new kit::TColumnasAlmacen(ctx_, *grid_);
  // Row and index in textos_ coincide. With -1, or a row whose text is not stored yet, the box is
  // emptied.
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int fila) {
    notas_->setPlainText(fila >= 0 && fila < static_cast<int>(textos_.size()) ? textos_[static_cast<std::size_t>(fila)]
                                                                               : QString());
  });
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
    // The field behind each title, also in the order in which Leer sets the cells: column 0,
    // Código, sorts by COD_UNIDAD and column 6, Equipo, by S_EQUIPO.
    static const char* const campos[] = {"COD_UNIDAD", "MATRI_EQUI", "S_CONTROL", "FECHA_CADUCA",
                                         "NUEVA_FECHA", "MODIFICADO", "S_EQUIPO"};
    if (columna < 0 || columna >= static_cast<int>(std::size(campos))) return;
    orden_.Elegir(QLatin1String(campos[columna]), ini_);
    Leer();
  });
}

void TFormHistoNotasControlesEqui::resizeEvent(QResizeEvent* e) {
  tFormBase::resizeEvent(e);
  // The flag holds back saving until FormShow has read the stored size, which an early resize
  // would otherwise replace.
  if (tamano_leido_ && isVisible())
    equipos::GuardarTamanoVentanaEqui(ini_, kSeccionVentanaHistoNotasControlesEqui, height(), width());
}

void TFormHistoNotasControlesEqui::FormShow() {
  if (!tamano_leido_) {
    const equipos::TTamanoVentanaEqui t = equipos::LeerTamanoVentanaEqui(ini_, kSeccionVentanaHistoNotasControlesEqui);
    // The stored size is not taken below the initial 790 by 490: a width of 600 and a height of
    // 700 open as 790 by 700.
    if (t.FormAlto > 0 && t.FormAncho > 0) resize(std::max(t.FormAncho, 790), std::max(t.FormAlto, 490));
    tamano_leido_ = true;
  }
  orden_.Leer(ini_);
  columnas_->Aplicar();
  Leer();
}

void TFormHistoNotasControlesEqui::Cerrar() { reject(); }

void TFormHistoNotasControlesEqui::Leer() {
  // Cleared before the grid, so if emptying it changes the current cell, the handler finds no text
  // and blanks the box. In the loop both grow by one per record, which keeps row n and textos_[n]
  // on the same note.
  textos_.clear();
  grid_->setRowCount(0);
  const auto q = ConsultaNotasHistoControlesEqui(ctx_, equipo_, orden_.Indice());
  engine::TEngineQuery& r = q->Abrir();
  for (r.First(); !r.Eof(); r.Next()) {
    const int n = grid_->rowCount();
    grid_->insertRow(n);
    const QString textos[] = {calc::Texto(r.FieldByName("COD_UNIDAD")),
                              calc::Texto(r.FieldByName("MATRI_EQUI")),
                              calc::Texto(r.FieldByName("S_CONTROL")),
                              common::TextoFecha(calc::Fecha(r.FieldByName("FECHA_CADUCA"))),
                              common::TextoFecha(calc::Fecha(r.FieldByName("NUEVA_FECHA"))),
                              MomentoNota(r.FieldByName("MODIFICADO")),
                              calc::Texto(r.FieldByName("S_EQUIPO"))};
    for (int c = 0; c < 7; ++c) grid_->setItem(n, c, new QTableWidgetItem(textos[c]));
    textos_.push_back(calc::Texto(r.FieldByName("NOTAS")));
  }
  num_reg_->setText(QString::number(textos_.size()));
  // Selected once all rows and texts are in, so the handler can find the first note's text; with
  // no notes the grid keeps no current cell.
  if (!textos_.empty()) grid_->setCurrentCell(0, 0);
}

}  // namespace controles
