/*
 * Shows the archived breakdowns of the machines in a window with its filter, print, restore, Excel
 * and detail dialogs. All of them work on one TPaginaHistoAverEqui, which holds the rows, the
 * filter and the current machine and breakdown. Control runs downwards: Pintar fills the machines
 * and calls PintarAverias, which fills the breakdowns and calls PintarAveria for the groups and
 * the line lists. Actions change the page first and repaint afterwards. The layout settings are
 * read once in FormShow, and the handlers that save them do nothing before that.
 */
#include "app/equipment/forms/form_histo_aver_equi.h"

#include <algorithm>

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/equipment/forms/importes_averias_equi.h"
#include "app/equipment/exportar_averias_equi.h"
#include "app/equipment/lineas_averias_equi.h"
#include "app/equipment/pagina_averias_equi.h"
#include "app/equipment/pista_histo_equipos.h"
#include "app/equipment/filtro_equipos.h"
#include "app/equipment/orden_histo_equipos.h"
#include "app/kit/forms/elegir_excel.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/buscar_rejilla.h"
#include "app/kit/forms/columnas_rejilla.h"
#include "app/kit/forms/dialogo_criterios.h"
#include "app/kit/forms/form_lineas.h"
#include "app/kit/forms/ventana_pagina_documento.h"
#include "app/kit/forms/menu_botones.h"
#include "app/kit/forms/ventana_progreso.h"
#include <QFileDialog>
#include "app/lists/lineas_registro.h"
#include "common/buscar_texto.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "common/excepciones.h"
#include "common/vista_previa_preparada.h"
#include "common/util_sistema.h"
#include "platform/grid/header_titles.h"

namespace equipos {

namespace {

QString TextoHistoAver(const char* t) { return QString::fromUtf8(t); }

QTableWidget* TablaHistoAver(const char* nombre, const QStringList& titulos) {
  QTableWidget* t = kit::CrearRejillaLista(nombre, titulos);
  platform::grid::WidenToTitles(*t);
  return t;
}

// The archived lines of a kind: the live lists' description over the
// history twin.
const kit::TDescripcionLineas& DescripcionHistoAverEqui(int pagina) {
  // Built on the first call and kept for the life of the program, so the references handed out
  // stay valid. The index runs from 0 to 2 in the order of the line tabs: labour, materials,
  // external work.
  static const std::array<kit::TDescripcionLineas, 3> descripciones = [] {
    const TTipoLineasAveriaEqui tipos[] = {TTipoLineasAveriaEqui::ManoObra, TTipoLineasAveriaEqui::Materiales,
                                           TTipoLineasAveriaEqui::TrabajoExterno};
    const char* tablas[] = {"HistoHorAverEqui", "HistoRepuAverEqui", "HistoRepExtEqui"};
    std::array<kit::TDescripcionLineas, 3> d;
    for (std::size_t i = 0; i < 3; ++i) {
      // Each entry starts as a copy of the live description; just the table name and the section
      // are replaced, so a column change in the live labour or materials lists shows up here too.
      d[i] = DescripcionLineasAveriaEqui(tipos[i]);
      d[i].tabla = tablas[i];
      d[i].seccion = nullptr;
    }
    // The archived external work reads its labour block as "Mob." and
    // names the workshop last.
    using C = kit::TColumnaLinea::TClase;
    // This replaces the copied column list whole, so a change to the live external work columns
    // does not reach the archive and must be repeated here.
    d[2].columnas = {{"Entrada", C::Fecha, "FECHA_INI"},
                     {"Salida", C::Fecha, "FECHA_FIN"},
                     {"Horas", C::Importe, "HORAS_TALLER"},
                     {"Precio Hora", C::Importe, "PRECIO_HORA"},
                     {"Importe Mob.", C::Importe, "IMPORTE_MOB"},
                     {"% Descto. Mob.", C::Tasa, "TIPO_DESCTO_MOB", "Descuentos"},
                     {"Descuento Mob.", C::Importe, "DESCUENTO_MOB"},
                     {"Base Imponible Mob.", C::Importe, "BASE_IMPONIBLE_MOB"},
                     {"% Impuestos Mob.", C::Tasa, "TIPO_IMPUESTO_MOB", "Impuestos"},
                     {"Impuestos Mob.", C::Importe, "IMPUESTOS_MOB"},
                     {"Total Mob.", C::Importe, "TOTAL_MOB"},
                     {"Importe Mat.", C::Importe, "IMPORTE_MAT"},
                     {"% Descto. Mat.", C::Tasa, "TIPO_DESCTO_MAT", "Descuentos"},
                     {"Descuento Mat.", C::Importe, "DESCUENTO_MAT"},
                     {"Base Imponible Mat.", C::Importe, "BASE_IMPONIBLE_MAT"},
                     {"% Impuestos Mat.", C::Tasa, "TIPO_IMPU_MAT", "Impuestos"},
                     {"Impuestos Mat.", C::Importe, "IMPUESTOS_MAT"},
                     {"Total Mat.", C::Importe, "TOTAL_MAT"},
                     {"Total", C::Importe, "TOTAL"},
                     {"Taller", C::Texto, "S_TALLER"}};
    return d;
  }();
  return descripciones[static_cast<std::size_t>(pagina)];
}

}  // namespace

TFormHistoAverEqui::TFormHistoAverEqui(const calc::CalcContext& ctx, QString ini, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), ini_(ini) {
  setObjectName("FormHistoAverEqui");
  setWindowTitle(TextoHistoAver("Historico de Averías de Equipos"));
  // ini_ already has its own copy from the initializer list, so the parameter can be moved into
  // the page. The window uses ini_ for the layout and the page uses its own for the rest.
  pagina_ = std::make_unique<TPaginaHistoAverEqui>(ctx_, estado_, std::move(ini));
  auto* raiz = new QVBoxLayout(this);
  kit::CrearBarra<TFormHistoAverEqui>(
      this, raiz, "PnlNumReg",
      {{"AccionFiltroHistoAver", "Filtrar", &TFormHistoAverEqui::Filtro},
       {"AccionEliminarFiltroHistoAver", "Eliminar Filtro", &TFormHistoAverEqui::EliminarFiltro},
       {"AccionEliminarHistoAver", "Eliminar", &TFormHistoAverEqui::Eliminar},
       {"AccionImprimirHistoAver", "Imprimir", &TFormHistoAverEqui::Imprimir},
       {"AccionVolverABdOriginal", "Restaurar en BD Original", &TFormHistoAverEqui::Restaurar},
       {"AccionEliminarHistoEqui", "Eliminar registro", &TFormHistoAverEqui::EliminarEquipo},
       {"AccionDocEscaneadoA", "Ver Documento 1", &TFormHistoAverEqui::DocumentoAnverso},
       {"AccionDocEscaneadoR", "Ver Documento 2", &TFormHistoAverEqui::DocumentoReverso},
       {"AccionPasaDatosExcel", "Pasar Datos a Excel", &TFormHistoAverEqui::PasaDatosExcel},
       {"AccionVerDatosHisto", "Visualizar Datos", &TFormHistoAverEqui::VisualizarDatos},
       {"AccionBuscarHistoAverEqui", "Buscar Avería", &TFormHistoAverEqui::BuscarAveria},
       {"AccionBuscarSiguienteHistoAverEqui", "Buscar Siguiente", &TFormHistoAverEqui::BuscarSiguienteAveria},
       {"AccionOcultarColumnasHistoAverEqui", "Ocultar/Visualizar Columnas",
        &TFormHistoAverEqui::OcultarColumnasAverias}});
  // The button is looked up by the name given in the table above and used without a test, so the
  // two names must change together.
  findChild<QToolButton*>("AccionBuscarSiguienteHistoAverEqui")->setToolTip("Repetir búsqueda");
  auto* division = new QSplitter(Qt::Horizontal, this);
  division_ = division;
  auto* izquierda = new QWidget;
  izquierda->setObjectName("PnlEqui");
  auto* iz = new QVBoxLayout(izquierda);
  iz->setContentsMargins(0, 0, 0, 0);
  kit::CrearBarra<TFormHistoAverEqui>(
      this, iz, "PnlNumRegEqui",
      {{"AccionBuscarHistoEqui", "Buscar", &TFormHistoAverEqui::BuscarEquipo},
       {"AccionBuscarSiguienteHistoEqui", "Buscar Siguiente", &TFormHistoAverEqui::BuscarSiguienteEquipo},
       {"AccionOcultarColumnasHistoEqui", "Ocultar/Visualizar Columnas", &TFormHistoAverEqui::OcultarColumnasEquipos}});
  QStringList titulos_equi;
  for (const char* t : kTitulosHistoEquipos) titulos_equi << TextoHistoAver(t);
  GridHistoEqui = TablaHistoAver("GridHistoEqui", titulos_equi);
  iz->addWidget(GridHistoEqui, 1);
  division->addWidget(izquierda);
  auto* derecha = new QWidget;
  auto* de = new QHBoxLayout(derecha);
  de->setContentsMargins(0, 0, 0, 0);
  // The order of these ten titles is repeated in the array built by PintarAverias and in the sort
  // fields of the header click; a new or moved column has to be changed in all three places.
  GridHistoAveriasEqui =
      TablaHistoAver("GridHistoAveriasEqui", {"Entrada", "Salida", "Taller", "Horas", "Mano de Obra", "Materiales",
                                              "Rep. Externa", "Total", "Factura", TextoHistoAver("Grupo Averías")});
  de->addWidget(GridHistoAveriasEqui, 1);
  GridGrupoAver = new QListWidget;
  GridGrupoAver->setObjectName("GridGrupoAver");
  GridGrupoAver->setMaximumWidth(160);
  de->addWidget(GridGrupoAver);
  division->addWidget(derecha);
  division->setStretchFactor(1, 1);
  // Starting widths, used until FormShow finds a stored width above zero.
  division->setSizes({300, 700});
  // The grids above, the lower panel PnlBdAux (detail tabs and the machine's
  // line) below, under a vertical splitter that keeps the panel's height.
  vertical_ = new QSplitter(Qt::Vertical, this);
  vertical_->setObjectName("Splitter1");
  vertical_->setChildrenCollapsible(false);
  vertical_->addWidget(division);
  raiz->addWidget(vertical_, 1);
  // The machines' columns on the chooser's designed page (under the
  // breakdowns page's code); the breakdowns' on the grid's own rows (the
  // designed page has fewer columns than the grid).
  columnas_equipos_ = new kit::TColumnasAlmacen(ctx_, *GridHistoEqui, {{}, kPaginaAveriasEqui});
  columnas_averias_ = new kit::TColumnasAlmacen(ctx_, *GridHistoAveriasEqui);
  // The pop-up menus: the buttons' actions, the deletions as a submenu and,
  // on the machines, the main window's filter of the archived machines
  // (after it runs the window shows the machines it lets through).
  auto* eliminar = kit::EntradaMenu(*GridHistoAveriasEqui, QStringLiteral("Eliminar"),
                                    *findChild<QWidget*>("AccionEliminarHistoAver"));
  eliminar->setObjectName("PmAccionEliminarHistoAver");
  auto* submenu = new QMenu(GridHistoAveriasEqui);
  submenu->addAction(QStringLiteral("Registro Seleccionado"), this, [this] { EliminarUno(); })
      ->setObjectName("AccionEliminarUno");
  submenu->addAction(QStringLiteral("Registros de Equipo Seleccionado"), this, [this] { EliminarEquiSele(); })
      ->setObjectName("AccionEliminarEquiSele");
  submenu->addAction(QStringLiteral("Todos los Registros"), this, [this] { EliminarTodos(); })
      ->setObjectName("AccionEliminarTodos");
  eliminar->setMenu(submenu);
  kit::MenuDeBotones(*GridHistoAveriasEqui, *this,
                     {"AccionImprimirHistoAver", "AccionFiltroHistoAver", "AccionEliminarFiltroHistoAver", "-",
                      "AccionBuscarHistoAverEqui", "AccionBuscarSiguienteHistoAverEqui", "-", "AccionDocEscaneadoA",
                      "AccionDocEscaneadoR", "-", "AccionOcultarColumnasHistoAverEqui"});
  // The machines' menu is filled in two calls so that the owner's filter actions fall between the
  // search entries and the column chooser.
  kit::MenuDeBotones(*GridHistoEqui, *this,
                     {"AccionEliminarHistoEqui", "AccionBuscarHistoEqui", "AccionBuscarSiguienteHistoEqui", "-"});
  for (QAction* a :
       kit::AccionesDelDueno(*GridHistoEqui, owner, {"AccionFiltroHistoEquipos", "AccionEliminarFiltroHistoEquipos"})) {
    // The owner's filter changes which machines are let through, so the window has to reload and
    // not merely repaint.
    connect(a, &QAction::triggered, this, [this] { Refrescar(); });
  }
  kit::MenuDeBotones(*GridHistoEqui, *this, {"-", "AccionOcultarColumnasHistoEqui"});

  PnlBdAux = new QWidget;
  PnlBdAux->setObjectName("PnlBdAux");
  auto* inferior = new QVBoxLayout(PnlBdAux);
  inferior->setContentsMargins(0, 0, 0, 0);
  PcBdAux = new QTabWidget(PnlBdAux);
  PcBdAux->setObjectName("PcBdAux");
  PcBdAux->addTab(kit::CrearMemo("DbmAveria"), TextoHistoAver("Avería"));
  PcBdAux->addTab(kit::CrearMemo("DbmReparacion"), TextoHistoAver("Reparación"));
  const char* ventanas[] = {"TFormHistoHorAverEqui", "TFormHistoRepuAverEqui", "TFormHistoRepExtEqui"};
  // The index picks both the window name and the description, so the titles, ventanas and
  // DescripcionHistoAverEqui must keep one order. ventanas is captured by reference and is a local
  // array, so the callback may run only during this call.
  lineas_ = kit::AnadirHojasLineas(
      *PcBdAux, {"Mano de Obra", "Materiales", "Trabajos Extermos"},
      [this, &ventanas](std::size_t i, QWidget* hoja) {
        return kit::CrearDetalleLineas(ctx_, ventanas[i], DescripcionHistoAverEqui(static_cast<int>(i)), QString(),
                                       hoja);
      },
      false);
  PcBdAux->addTab(kit::Desplazable(CrearImportesAveriaEqui(app::lists::EtiquetasHistoAverEqui())), "Importes");
  PcBdAux->addTab(kit::CrearMemo("DbmNotas"), "Notas");
  inferior->addWidget(PcBdAux, 1);
  kit::CrearPieTotal(*inferior, "PnlInfo");
  vertical_->addWidget(PnlBdAux);
  // Extra height goes to the grids, while the lower panel keeps its own when the window grows.
  vertical_->setStretchFactor(0, 1);
  vertical_->setStretchFactor(1, 0);

  // Until FormShow has read the stored layout, disposicion_ holds starting values, and saving them
  // would overwrite the user's. The same test guards the other layout handlers.
  connect(division_, &QSplitter::splitterMoved, this, [this] {
    if (!disposicion_leida_) return;
    disposicion_.Ancho = division_->sizes().value(0);
    GuardarTamanoHistoAverEqui(ini_, disposicion_);
  });
  connect(vertical_, &QSplitter::splitterMoved, this, [this] {
    if (!disposicion_leida_) return;
    // A result above zero is a height at which the panel must be pinned: minimum and maximum are
    // both set to it and the grids take the rest. With 600 pixels to share and a result of 180,
    // the grids get 420. Otherwise the height the user dragged to is left alone.
    if (const int fijo = GuardarAltoHistoAverEqui(ini_, disposicion_, PnlBdAux->height()); fijo > 0) {
      PnlBdAux->setMinimumHeight(fijo);
      PnlBdAux->setMaximumHeight(fijo);
      const int total = vertical_->height() - vertical_->handleWidth();
      vertical_->setSizes({std::max(total - fijo, 1), fijo});
    }
  });
  connect(PcBdAux, &QTabWidget::currentChanged, this, [this](int pestana) {
    if (!disposicion_leida_) return;
    // disposicion_ is handed the new tab first because AjustarPanelDetalle reads the tab from it,
    // not from the widget.
    GuardarPestanaHistoAverEqui(ini_, disposicion_, pestana);
    AjustarPanelDetalle();
  });
  // Filling the grid also emits this signal, and pintando_ stops the page's selection from being
  // changed by it. The row is -1 when no cell is current. A grid row is the index into Equipos(),
  // which holds because Pintar writes the rows in that order.
  connect(GridHistoEqui, &QTableWidget::currentCellChanged, this, [this](int fila) {
    const auto& filas = pagina_->Equipos();
    if (pintando_ || fila < 0 || fila >= static_cast<int>(filas.size())) return;
    pagina_->ElegirEquipo(filas[static_cast<std::size_t>(fila)].Equipo);
    PintarAverias();
  });
  // Works like the machines' handler one level down: the page takes the breakdown's code and just
  // the detail is repainted, so the grid being clicked is not rebuilt.
  connect(GridHistoAveriasEqui, &QTableWidget::currentCellChanged, this, [this](int fila) {
    const auto& filas = pagina_->Averias();
    if (pintando_ || fila < 0 || fila >= static_cast<int>(filas.size())) return;
    pagina_->ElegirAveria(filas[static_cast<std::size_t>(fila)].Codigo);
    PintarAveria();
  });
  connect(GridHistoAveriasEqui, &QTableWidget::cellDoubleClicked, this, [this] { VisualizarDatos(); });
  // The signal gives the logical column, so hiding columns does not disturb the lookup.
  // kColumnasHistoEquipos must follow the order of the machines' titles.
  connect(GridHistoEqui->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
    if (columna < 0 || columna >= static_cast<int>(std::size(kColumnasHistoEquipos))) return;
    pagina_->OrdenarEquipos(QLatin1String(kColumnasHistoEquipos[columna]));
    Pintar();
  });
  connect(GridHistoAveriasEqui->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
    // One field for each breakdown column, in title order: a click on column 4, "Mano de Obra",
    // sorts by TOTAL_MOB. The bounds test below ignores a column added without a field.
    static const char* const campos[] = {"FECHAINICIO", "FECHAFIN",  "S_TALLER",  "HORAS",   "TOTAL_MOB",
                                         "TOTAL_MAT",   "TOT_MAT_REP_EXT", "TOTAL_REP", "FACTURA", "S_GRUPO_AVERIAS"};
    if (columna < 0 || columna >= static_cast<int>(std::size(campos))) return;
    pagina_->OrdenarAverias(QLatin1String(campos[columna]));
    Pintar();
  });
  // Linked last, when the buttons and grids that depend on the state already exist.
  kit::EnlazarEstado(*this, estado_);
}

// The callback is dropped before the members are destroyed, so a state change during teardown
// cannot reach a window that is half gone.
TFormHistoAverEqui::~TFormHistoAverEqui() { estado_.AlCambiar = nullptr; }

// The lower panel: held at 200 pixels on "Importes" (180 once its splitter
// is moved there, till the tab changes); on the other tabs
// within 275 and 400, at the stored height (none: the least).
void TFormHistoAverEqui::AjustarPanelDetalle() {
  // The stored tab number is compared with a fixed position, so adding or moving a tab before
  // "Importes" also requires a change to that constant.
  const bool importes = disposicion_.PcBdAux == kPestanaImportesHistoAverEqui;
  const int alto = AltoPanelHistoAverEqui(disposicion_);
  // Pending layout work is done now; otherwise the splitter's height read below could still be the
  // one before a resize.
  if (layout() != nullptr) layout()->activate();
  PnlBdAux->setMinimumHeight(importes ? kAltoImportesHistoAverEqui : kAltoMinHistoAverEqui);
  PnlBdAux->setMaximumHeight(importes ? kAltoImportesHistoAverEqui : kAltoMaxHistoAverEqui);
  const int total = vertical_->height() - vertical_->handleWidth();
  // The panel gets its height and the grids the remainder: with 700 pixels to share and a height
  // of 275, the grids get 425. The floor of 1 keeps the size positive when the window is shorter
  // than the panel asks for.
  vertical_->setSizes({std::max(total - alto, 1), alto});
}

void TFormHistoAverEqui::resizeEvent(QResizeEvent* e) {
  tFormBase::resizeEvent(e);
  // Sizes set before the layout is read, or while the window is hidden, are not the user's and are
  // not saved.
  if (!disposicion_leida_ || !isVisible()) return;
  disposicion_.FormAlto = height();
  disposicion_.FormAncho = width();
  GuardarTamanoHistoAverEqui(ini_, disposicion_);
}

// The layout is restored on the first showing alone; the columns, the data and the painting are
// renewed on every showing.
void TFormHistoAverEqui::FormShow() {
  if (!disposicion_leida_) {
    disposicion_ = LeerDisposicionHistoAverEqui(ini_);
    // A size of zero means none is stored, and the window keeps the one it has.
    if (disposicion_.FormAlto > 0 && disposicion_.FormAncho > 0) resize(disposicion_.FormAncho, disposicion_.FormAlto);
    // The tab is set before the panel is adjusted, so the limits belong to the tab on view. The
    // signal this may emit is ignored because disposicion_leida_ is still false.
    PcBdAux->setCurrentIndex(disposicion_.PcBdAux);
    AjustarPanelDetalle();
    if (disposicion_.Ancho > 0) {
      if (layout() != nullptr) layout()->activate();
      // The stored width goes to the machines and the rest to the breakdowns: with a splitter of
      // 1005, a handle of 5 and a stored 300, the right side gets 700. The layout is activated
      // first so that width() reflects the resize above.
      division_->setSizes({disposicion_.Ancho, std::max(division_->width() - division_->handleWidth() - disposicion_.Ancho, 1)});
    }
    // Raised last, so that none of the steps above saves a half-restored layout.
    disposicion_leida_ = true;
  }
  // Columns are applied first, then the page loads its data, and Pintar draws what the page holds.
  columnas_equipos_->Aplicar();
  columnas_averias_->Aplicar();
  pagina_->Mostrar();
  Pintar();
}

// Serves the four search actions: equipo picks the grid, its query and the title, and repetir
// continues the previous search. Both grids share buscar_, so the search text is carried from one
// to the other. With no rows the method ends before a query is opened.
void TFormHistoAverEqui::Buscar(bool equipo, bool repetir) {
  const std::size_t filas = equipo ? pagina_->Equipos().size() : pagina_->Averias().size();
  if (!common::HayRegistros(static_cast<long long>(filas))) return;
  // The query is separate from the rows on view and must stay alive until the search returns,
  // since the search works on it directly.
  const std::unique_ptr<calc::TConsulta> q = equipo ? pagina_->ConsultaEquipos() : pagina_->ConsultaAverias();
  q->Abrir();
  kit::BuscarEnRejilla(equipo ? *GridHistoEqui : *GridHistoAveriasEqui, q->q(), repetir, buscar_, this,
                       equipo ? QStringLiteral("Histórico de Equipos") : QStringLiteral("Histórico Averías de Equipos"));
  pagina_->Buscado(equipo);
}

void TFormHistoAverEqui::BuscarAveria() { Buscar(false, false); }
void TFormHistoAverEqui::BuscarSiguienteAveria() { Buscar(false, true); }
void TFormHistoAverEqui::BuscarEquipo() { Buscar(true, false); }
void TFormHistoAverEqui::BuscarSiguienteEquipo() { Buscar(true, true); }
void TFormHistoAverEqui::OcultarColumnasAverias() { columnas_averias_->OcultarVisualizar(this); }
void TFormHistoAverEqui::OcultarColumnasEquipos() { columnas_equipos_->OcultarVisualizar(this); }

// Rebuilds the machines and then everything that hangs from them. pintando_ is up while the grid
// changes, because setting the row count or the current cell would otherwise call back into the
// page and select another machine.
void TFormHistoAverEqui::Pintar() {
  pintando_ = true;
  const auto& filas = pagina_->Equipos();
  GridHistoEqui->setRowCount(static_cast<int>(filas.size()));
  int actual = -1;
  for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
    const TEquipoHistoAver& e = filas[static_cast<std::size_t>(i)];
    const QString textos[] = {e.Matricula, e.CodEquipo, e.Tipo, common::FormatearNumero(e.Horas, 2), e.MatriVehi};
    for (int c = 0; c < 5; ++c) {
      // The grid takes ownership of the item and deletes the one it replaces, so repainting does
      // not pile up items.
      auto* item = new QTableWidgetItem(textos[c]);
      if (c == 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      GridHistoEqui->setItem(i, c, item);
    }
    GridHistoEqui->item(i, 0)->setData(Qt::UserRole, e.Fila);
    if (e.Equipo == pagina_->Equipo()) actual = i;
  }
  // If the page's machine is not among the rows, because a filter hides it for instance, the
  // current cell is left as it is.
  if (actual >= 0) GridHistoEqui->setCurrentCell(actual, 0);
  GridHistoEqui->setToolTip(PistaFiltroHistoEquipos(ctx_, LeerFiltroHistoEquipos(ini_)));
  // The flag is lowered before the next stage, which raises and lowers it for its own grid.
  pintando_ = false;
  PintarAverias();
}

// Redraws the breakdowns of the current machine and marks the page's current one, then goes on to
// the detail. It can be called alone after a machine is chosen, without touching the machines'
// grid.
void TFormHistoAverEqui::PintarAverias() {
  pintando_ = true;
  kit::PintarFilas(
      *GridHistoAveriasEqui, pagina_->Averias(), pagina_->Averia(),
      [](const TFilaHistoAverEqui& f) {
        // Ten texts in the order of the grid's titles. The list after the lambda names the number
        // columns, 3 to 7, from "Horas" to "Total".
        return std::array<QString, 10>{common::TextoFecha(f.FechaInicio),   common::TextoFecha(f.FechaFin),
                                       f.STaller,                           common::FormatearImporte(f.Horas),
                                       common::FormatearImporte(f.TotalMob), common::FormatearImporte(f.TotalMat),
                                       common::FormatearImporte(f.TotMatRepExt),
                                       common::FormatearImporte(f.TotalRep), f.Factura, f.SGrupo};
      },
      {3, 4, 5, 6, 7});
  GridHistoAveriasEqui->setToolTip(pagina_->TextoFiltroAverias());
  pintando_ = false;
  PintarAveria();
}

void TFormHistoAverEqui::PintarAveria() {
  GridGrupoAver->clear();
  GridGrupoAver->addItems(pagina_->Grupos());
  const TFilaHistoAverEqui* f = pagina_->AveriaActual();
  // Without a current breakdown the code passed is 0, so the line lists do not keep the lines of
  // the one shown before.
  kit::CambiarLineas(lineas_, pagina_->Equipo(), f != nullptr ? f->CodAveria : 0);
  // The selection has settled by now, so whoever listens to the state sees the final one. The test
  // covers a callback that is not set.
  if (estado_.AlCambiar) estado_.AlCambiar();
}

bool TFormHistoAverEqui::DialogoFiltro() {
  // On acceptance the dialog itself puts the filter into the page; the answer just tells the
  // caller whether the user went ahead.
  TFormFiltroHistoAverEqui dialogo(ctx_, *pagina_, TFormFiltroHistoAverEqui::TModo::Filtro, this);
  return dialogo.ShowModal() == QDialog::Accepted;
}

void TFormHistoAverEqui::Filtro() {
  // The answer is not needed here: an accepted filter is already in the page, and a cancelled
  // dialog leaves the old one in place.
  DialogoFiltro();
  Pintar();
}

void TFormHistoAverEqui::EliminarFiltro() {
  pagina_->EliminarFiltro();
  Pintar();
}

void TFormHistoAverEqui::Eliminar() {
  kit::MenuDesplegable(this, {{QStringLiteral("Registro Seleccionado"), [this] { EliminarUno(); }},
                              {QStringLiteral("Registros de Equipo Seleccionado"), [this] { EliminarEquiSele(); }},
                              {QStringLiteral("Todos los Registros"), [this] { EliminarTodos(); }}});
}

void TFormHistoAverEqui::EliminarUno() {
  // The repaint stands outside the protected call, so the grids are redrawn whether the deletion
  // reported true or false.
  common::EjecutarProtegido([this] { return pagina_->EliminarRegistro(); });
  Pintar();
}

void TFormHistoAverEqui::EliminarEquiSele() {
  kit::TVentanaProgreso progreso;
  // Zero deleted rows still counts as success; a negative result alone is reported as false.
  common::EjecutarProtegido([&] { return pagina_->EliminarRegistrosEquipo(FiltroParaBorrar(), &progreso) >= 0; });
  Pintar();
}

void TFormHistoAverEqui::EliminarTodos() {
  kit::TVentanaProgreso progreso;
  common::EjecutarProtegido([&] { return pagina_->EliminarTodos(FiltroParaBorrar(), &progreso) >= 0; });
  Pintar();
}

// The multi-row deletions choose what goes in the filter dialog: accepted,
// its criteria are the window's filter.
TPedirFiltroHistoAverEqui TFormHistoAverEqui::FiltroParaBorrar() {
  // The page calls this back to ask what to delete, and false means the user cancelled. An
  // accepted filter has already been applied to the window, so it remains there after the
  // deletion.
  return [this](TFiltroHistoAverEqui& c) {
    if (!DialogoFiltro()) return false;
    c = pagina_->Filtro();
    return true;
  };
}

void TFormHistoAverEqui::Restaurar() {
  {
    TFormFiltroHistoAverEqui dialogo(ctx_, *pagina_, TFormFiltroHistoAverEqui::TModo::Restaurar, this);
    // The answer is ignored and the window repainted in any case. The inner block destroys the
    // dialog before the repaint.
    dialogo.ShowModal();
  }
  Pintar();
}

void TFormHistoAverEqui::Imprimir() {
  TFormFiltroHistoAverEqui dialogo(ctx_, *pagina_, TFormFiltroHistoAverEqui::TModo::Imprimir, this);
  dialogo.ShowModal();
}

void TFormHistoAverEqui::EliminarEquipo() {
  kit::TVentanaProgreso progreso;
  pagina_->EliminarEquipo(&progreso);
  Pintar();
}

void TFormHistoAverEqui::PasaDatosExcel() {
  {
    TFormFiltroExcelHistoAverEqui dialogo(ctx_, *pagina_, this);
    dialogo.ShowModal();
  }
  // The dialog is gone by now, and the keyboard returns to the breakdowns instead of the toolbar
  // button.
  GridHistoAveriasEqui->setFocus();
}

void TFormHistoAverEqui::DocumentoAnverso() { kit::AbrirFichero(pagina_->DocumentoEscaneado(true)); }
void TFormHistoAverEqui::DocumentoReverso() { kit::AbrirFichero(pagina_->DocumentoEscaneado(false)); }

// One dialog serves three tasks, each under its own object name. Filtering needs no scope, so
// RgEquiSele stays null in that mode; printing and restoring add the three scopes, and choosing
// one enables BtnAceptar.
TFormFiltroHistoAverEqui::TFormFiltroHistoAverEqui(const calc::CalcContext& ctx, TPaginaHistoAverEqui& pagina,
                                                   TModo modo, QWidget* owner)
    : TFormCriteriosAveriasEqui(ctx,
                                modo == TModo::Filtro     ? "FormFiltroHistoAverEqui"
                                : modo == TModo::Imprimir ? "FormImprimirHistoAverEqui"
                                                          : "FormRestaurarHistoAverEqui",
                                owner),
      pagina_(pagina),
      modo_(modo) {
  if (modo != TModo::Filtro) {
    RgEquiSele = kit::CrearRadios(*this, *raiz_, "RgEquiSele",
                                  {TextoHistoAver("Avería Seleccionada"), TextoHistoAver("Equipo seleccionado"),
                                   TextoHistoAver("Todos los Equipos")},
                                  3);
  }
  Terminar(modo == TModo::Filtro, false);
  if (RgEquiSele != nullptr)
    connect(RgEquiSele, &QButtonGroup::idClicked, this, [this](int) { BtnAceptar->setEnabled(true); });
}

// In all three modes the dialog starts from the filter the window is using. A group is entered
// just when its code is above zero, since 0 stands for no group and must not appear as a
// criterion.
void TFormFiltroHistoAverEqui::FormShow() {
  const TFiltroHistoAverEqui& f = pagina_.Filtro();
  kit::TCriteriosHisto c;
  c.Taller = f.Taller;
  c.Desde = f.Desde;
  c.Hasta = f.Hasta;
  if (f.Grupo > 0) c.Otros["Grupo"] = f.Grupo;
  reglas_.Establecer(c);
  controles_->Mostrar();
}

void TFormFiltroHistoAverEqui::Aceptar() {
  const kit::TCriteriosHisto& c = reglas_.Criterios();
  TFiltroHistoAverEqui f;
  f.Taller = c.Taller;
  // Read under the same key that FormShow writes; the two must stay alike or the group would be
  // lost on acceptance.
  f.Grupo = c.Otro("Grupo");
  f.Desde = c.Desde;
  f.Hasta = c.Hasta;
  // Filter mode ends here, before RgEquiSele is read, because that pointer is null in this mode.
  if (modo_ == TModo::Filtro) {
    pagina_.Filtrar(f);
    accept();
    return;
  }
  const int opcion = RgEquiSele->checkedId();
  // checkedId gives -1 when nothing is marked; the dialog then stays open.
  if (opcion < 0) return;
  // The ids follow the order of the radio buttons: 0 is the selected breakdown, 1 the selected
  // machine and 2 all machines. Reordering the captions would change what is printed or restored.
  const TAlcanceAveriasEqui alcance = opcion == 0   ? TAlcanceAveriasEqui::Averia
                                      : opcion == 1 ? TAlcanceAveriasEqui::Equipo
                                                    : TAlcanceAveriasEqui::Todos;
  if (modo_ == TModo::Imprimir) {
    common::EjecutarProtegido([&] {
      kit::TVentanaProgreso progreso;
      // An empty result means there is nothing to preview; the dialog is closed afterwards all the
      // same.
      if (const auto informe = pagina_.Imprimir(alcance, f, &progreso))
        common::MostrarVistaPreviaPreparada(informe->Paginas, QStringLiteral("Histórico de Averías de Equipos"));
      return true;
    });
    accept();
    return;
  }
  kit::TVentanaProgreso progreso;
  // As with the deletions, zero restored rows is a success and a negative count is not. The dialog
  // closes either way, and the window that opened it repaints.
  common::EjecutarProtegido([&] { return pagina_.Restaurar(alcance, f, &progreso) >= 0; });
  accept();
}

TFormFiltroExcelHistoAverEqui::TFormFiltroExcelHistoAverEqui(const calc::CalcContext& ctx,
                                                             TPaginaHistoAverEqui& pagina, QWidget* owner,
                                                             std::function<QString()> elegir)
    : TFormCriteriosAveriasEqui(ctx, "FormFiltroExcelHistoAverEqui", owner),
      pagina_(pagina),
      elegir_(std::move(elegir)) {
  RgVehiSele = kit::CrearRadios(*this, *raiz_, "RgVehiSele",
                                {TextoHistoAver("Equipo Seleccionado"), TextoHistoAver("Todos los Equipos")}, 1);
  Terminar(false, true);
  connect(RgVehiSele, &QButtonGroup::idClicked, this, [this](int) { BtnAceptar->setEnabled(true); });
  // Without a chooser from the caller, the kit's file dialog is used, starting in the program
  // folder. It is asked during the export, not here.
  if (!elegir_) {
    elegir_ = [this] {
      return kit::ElegirArchivoExcel(this, ctx_.estado->CarpetaPrograma);
    };
  }
}

void TFormFiltroExcelHistoAverEqui::Aceptar() {
  if (RgVehiSele->checkedId() < 0) return;
  // The page supplies the criteria for the chosen scope, 0 for the selected machine and 1 for all,
  // and the next line lays the dialog's own criteria over them. The order matters: the other way
  // round the page's values would replace the user's.
  TCriteriosAveriasEqui c =
      pagina_.Criterios(RgVehiSele->checkedId() == 0 ? TAlcanceAveriasEqui::Equipo : TAlcanceAveriasEqui::Todos);
  TomarCriteriosDialogo(c, reglas_.Criterios());
  // Cleared first so that a path from an earlier export is not taken for the result of this one;
  // the export receives its address to fill it.
  ruta_.clear();
  common::EjecutarProtegido([&] {
    kit::TVentanaProgreso progreso;
    ExportarHistoAverEquiExcel(ctx_, c, elegir_, nullptr, &ruta_, &progreso);
    return true;
  });
  accept();
}

// Reached from the toolbar and from a double click on a breakdown; with none selected there is
// nothing to show.
void TFormHistoAverEqui::VisualizarDatos() {
  if (pagina_->AveriaActual() == nullptr) return;
  {
    TFormVerDatosHistoAverEqui visor(ctx_, *pagina_, this);
    visor.ShowModal();
  }
  // The viewer moves the page's own current breakdown, so the grids are repainted to stand on the
  // one the user left it at.
  Pintar();
}

// ---- The read-only detail view

TFormVerDatosHistoAverEqui::TFormVerDatosHistoAverEqui(const calc::CalcContext& ctx, TPaginaHistoAverEqui& pagina,
                                                       QWidget* owner)
    : tFormBase(owner), ctx_(ctx), pagina_(pagina) {
  setObjectName("FormVerDatosHistoAverEqui");
  setWindowTitle(TextoHistoAver("Histórico de Averías"));
  auto* raiz = new QVBoxLayout(this);
  kit::CrearNavegadorVisor(*this, *raiz, [this](int paso) { Mover(paso); }, true, "BtnNavegador");
  PcEdAverias = new QTabWidget(this);
  PcEdAverias->setObjectName("PcEdAverias");
  auto* datos = new QWidget;
  datos->setObjectName("PanelDatosAveria");
  auto* rejilla = new QGridLayout(datos);
  // Pintar fills the values by position, so its list of fifteen texts must follow these titles; a
  // title added here alone would show an empty value.
  const char* titulos[] = {"Fecha Entrada", "Fecha Salida", "Taller", "Factura", "Garant. Rep.", "Garant. Mat.",
                           "Fecha Pedido", "Albarán", "Horas Equipo", "Grupo Avería", "Servicio",
                           "Descripción de la Reparación", "Notas", "Documento 1", "Documento 2"};
  int fila = 0;
  for (const char* t : titulos) {
    rejilla->addWidget(new QLabel(TextoHistoAver(t)), fila, 0, Qt::AlignTop);
    // The labels are kept in valores_ in row order and named DbVer0 to DbVer14.
    QLabel* v = kit::CrearMemo("");
    v->setObjectName(QStringLiteral("DbVer%1").arg(fila));
    rejilla->addWidget(v, fila++, 1);
    valores_.push_back(v);
  }
  rejilla->setColumnStretch(1, 1);
  // After the loop fila is 15, one past the last row; this empty row takes the spare height and
  // keeps the fields together at the top.
  rejilla->setRowStretch(fila, 1);
  // Read only: the data panels take no input; only the navigator moves.
  datos->setEnabled(false);
  PcEdAverias->addTab(datos, TextoHistoAver("Datos Avería"));
  const char* ventanas[] = {"TFormVerHistoHorAverEqui", "TFormVerHistoRepuAverEqui", "TFormVerHistoRepExtEqui"};
  // Uses the same archive descriptions as the main window, under other window names. As there,
  // ventanas is captured by reference and may be used only while this call runs.
  lineas_ = kit::AnadirHojasLineas(
      *PcEdAverias, {"Horas Trabajo", "Materiales", "Trabajos Extermos"},
      [this, &ventanas](std::size_t i, QWidget* hoja) {
        return kit::CrearDetalleLineas(ctx_, ventanas[i], DescripcionHistoAverEqui(static_cast<int>(i)), QString(),
                                       hoja);
      },
      false);
  raiz->addWidget(PcEdAverias, 1);
  kit::CrearPieCancelar(*this, *raiz);
  resize(760, 560);
}

void TFormVerDatosHistoAverEqui::FormShow() {
  // Opens on the data tab each time, whichever tab was left showing.
  PcEdAverias->setCurrentIndex(0);
  Pintar();
}

void TFormVerDatosHistoAverEqui::Mover(int paso) {
  // The page refuses a move by returning false, and the view then stays as it is.
  if (pagina_.Mover(paso)) Pintar();
}

void TFormVerDatosHistoAverEqui::Pintar() {
  const TFilaHistoAverEqui* f = pagina_.AveriaActual();
  // An invalid date, such as a missing guarantee, is shown as blank.
  const auto fecha = [](const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); };
  const QStringList textos =
      f == nullptr ? QStringList()
                   : QStringList{fecha(f->FechaInicio),
                                 fecha(f->FechaFin),
                                 f->STaller,
                                 f->Factura,
                                 fecha(f->GarantiaRep),
                                 fecha(f->GarantiaMat),
                                 fecha(f->FechaPedido),
                                 f->Albaran,
                                 common::FormatearNumero(f->Horas, 2),
                                 f->SGrupo,
                                 f->SServicio,
                                 f->Reparacion,
                                 f->Observaciones,
                                 f->Anverso,
                                 f->Reverso};
  // With no current breakdown the list is empty and each label is cleared, so nothing remains of
  // the previous one. The bounds test also covers a list shorter than the labels.
  for (std::size_t i = 0; i < valores_.size(); ++i)
    valores_[i]->setText(i < static_cast<std::size_t>(textos.size()) ? textos[static_cast<int>(i)] : QString());
  // The lines follow the same breakdown as the fields above; code 0 stands for none.
  kit::CambiarLineas(lineas_, pagina_.Equipo(), f != nullptr ? f->CodAveria : 0);
}

}  // namespace equipos
