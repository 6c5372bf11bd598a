/*
 * Builds and drives the archive window as three linked levels held by pagina_: the archived
 * machines, the current machine's maintenance records, and the current record's tasks, lines,
 * amounts and notes. An action changes pagina_ first and then repaints from the highest level it
 * touched: Pintar ends in PintarRegistros, which ends in PintarLineas, which ends in Habilitar.
 * Painting moves the grids' current rows, so pintando_ is raised meanwhile to tell such moves from
 * the user's own. abierta_ is set at the first show, and sizes and the detail page are reported to
 * pagina_ only from then on.
 */
#include "app/equipment/forms/form_histo_mantto_equi.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <optional>

#include "app/equipment/exportar_histo_mantto_equi.h"
#include "app/equipment/forms/form_filtro_excel_histo_mantto_equi.h"
#include "app/equipment/forms/form_retorna_histo_mantto_equi.h"
#include "app/equipment/forms/form_ver_datos_histo_mantto_equi.h"
#include "app/equipment/forms/importes_mantto_equi.h"
#include "app/equipment/forms/rejilla_lista_equi.h"
#include "app/equipment/informe_histo_mantto_equi.h"
#include "app/equipment/orden_histo_equipos.h"
#include "app/equipment/pagina_mantto_equi.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/buscar_rejilla.h"
#include "app/kit/forms/menu_botones.h"
#include "app/kit/forms/navegador_rejilla.h"
#include "app/kit/forms/ventana_progreso.h"
#include "app/kit/forms/ventana_historico.h"
#include "app/lists/forms/controles_ventana.h"
#include "app/maintenance/titulos_importes_mantto.h"
#include "app/maintenance/ventanas_listas_mantto.h"
#include "common/buscar_texto.h"
#include "common/colores_foco.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "common/vista_previa_preparada.h"
#include "platform/grid/header_titles.h"

namespace equipos {

namespace {

// The row must already exist, so callers set the row count first. The table owns the item, and
// setItem deletes the one it replaces, which makes repainting over old rows free of leaks.
void PonerCelda(QTableWidget& t, int fila, int columna, const QString& texto, bool numero = false) {
  auto* c = new QTableWidgetItem(texto);
  if (numero) c->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  t.setItem(fila, columna, c);
}

// Created without a parent: the layout or splitter that receives the grid becomes its owner.
QTableWidget* LineasHistoManttoEqui(const char* nombre, const QStringList& titulos) {
  auto* g = new QTableWidget;
  g->setObjectName(QLatin1String(nombre));
  app::lists::PrepararRejillaLineas(*g, titulos);
  return g;
}

// Replaces the grid's rows with one per entry. With no entries the current row becomes -1, which
// PintarNotasLineas turns into an empty memo.
void LlenarLineasHistoEqui(QTableWidget& g, const std::vector<QStringList>& filas) {
  app::lists::VaciarRejillaLineas(g);
  for (const QStringList& f : filas) app::lists::AnadirFilaLinea(g, 0, f);
  // The first line current, as the record's lines open.
  g.setCurrentCell(filas.empty() ? -1 : 0, 0);
}

}  // namespace

// Leaves the window without rows: the data, the saved column layouts and the saved sizes come in
// FormShow. The bars are built before the context menus because the menus look the buttons up by
// object name.
TFormHistoManttoEqui::TFormHistoManttoEqui(const calc::CalcContext& ctx, QString ini, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), pagina_(ctx, std::move(ini)) {
  // The default preview, kept in a replaceable function; ImprimirEquipos calls it only while it is
  // set.
  Previsualizar = [](const platform::report::PreparedReport& informe) {
    common::MostrarVistaPreviaPreparada(informe, QStringLiteral("Tareas Histórico de Mantenimiento de Equipos"));
  };
  setObjectName("FormHistoManttoEqui");
  setWindowTitle(QStringLiteral("Historico de Mantenimientos"));
  resize(1200, 700);
  auto* raiz = new QVBoxLayout(this);
  // The first text of each entry is the name by which Habilitar and the context menus find the
  // button. Habilitar skips a name it does not find, so a name changed here alone would leave its
  // button out of the enabling without any error.
  num_registros_ = kit::CrearBarra<TFormHistoManttoEqui>(
      this, raiz, "PnlNumReg",
      {{"AccionEliminar", "Eliminar", &TFormHistoManttoEqui::Eliminar},
       {"AccionImprimir", "Imprimir", &TFormHistoManttoEqui::Imprimir},
       {"AccionFiltroHistoManttoEqui", "Filtro", &TFormHistoManttoEqui::Filtro},
       {"AccionEliminarFiltroHisManEqui", "Eliminar Filtro", &TFormHistoManttoEqui::EliminarFiltro},
       {"AccionVolverABdOriginal", "Restaurar en BD Original", &TFormHistoManttoEqui::Restaurar},
       {"AccionPasaDatosExcel", "Pasar Datos a Excel", &TFormHistoManttoEqui::PasaDatosExcel},
       {"AccionVisualizarDatos", "Visualizar Datos", &TFormHistoManttoEqui::VisualizarDatos},
       {"AccionOcultarColumnas", "Ocultar/Visualizar Columnas", &TFormHistoManttoEqui::OcultarColumnas},
       {"AccionCerrar", "Cerrar", &TFormHistoManttoEqui::Cerrar}});
  // The current machine's info line and the records' total.
  auto* info = new QWidget;
  info->setObjectName("PnlInfo");
  auto* capa_info = new QHBoxLayout(info);
  capa_info->setContentsMargins(0, 0, 0, 0);
  datos_equipo_ = new QLabel;
  datos_equipo_->setObjectName("LblDatosEqui");
  total_ = new QLabel;
  total_->setObjectName("LblTotalMantto");
  capa_info->addWidget(datos_equipo_, 1);
  capa_info->addWidget(total_);
  raiz->addWidget(info);
  auto* division = new QSplitter(Qt::Horizontal, this);
  division->setObjectName("Splitter3");
  division->setChildrenCollapsible(false);
  raiz->addWidget(division, 1);
  auto* izquierda = new QWidget;
  izquierda->setObjectName("PnlEqui");
  // The panels' size limits: a size saved as 0 takes their smallest.
  izquierda->setMinimumWidth(350);
  // The splitter keeps to these limits as well, so a saved width of 900 shows as 760.
  izquierda->setMaximumWidth(760);
  auto* iz = new QVBoxLayout(izquierda);
  iz->setContentsMargins(0, 0, 0, 0);
  // The archived machines' own actions sit over their grid, apart from the
  // records' ones (both column choosers share a caption).
  num_equipos_ = kit::CrearBarra<TFormHistoManttoEqui>(
      this, iz, "PnlNumRegEqui",
      {{"AccionEliminarHistoEqui", "Eliminar registro", &TFormHistoManttoEqui::EliminarEquipo},
       {"AccionBuscarHistoEqui", "Buscar", &TFormHistoManttoEqui::Buscar},
       {"AccionBuscarSiguienteHistoEqui", "Buscar Siguiente", &TFormHistoManttoEqui::BuscarSiguiente},
       {"AccionOcultarColumnasHistoEqui", "Ocultar/Visualizar Columnas", &TFormHistoManttoEqui::OcultarColumnasEquipos}});
  // The titles, the cells written by Pintar and kColumnasHistoEquipos share one column order; a
  // column moved in one has to move in the other two.
  QStringList titulos_equipos;
  for (const char* t : kTitulosHistoEquipos) titulos_equipos << QString::fromUtf8(t);
  GridHistoEqui = RejillaListaEqui("GridHistoEqui", titulos_equipos);
  // Five columns in a narrow panel: each as wide as its title, scrolled.
  GridHistoEqui->horizontalHeader()->setStretchLastSection(false);
  platform::grid::WidenToTitles(*GridHistoEqui);
  iz->addWidget(kit::NavegadorRejilla(izquierda, *GridHistoEqui, "DBNavigator1"), 0, Qt::AlignLeft);
  iz->addWidget(GridHistoEqui, 1);
  division->addWidget(izquierda);

  // The records with their tasks beside them, the lines below.
  auto* vertical = new QSplitter(Qt::Vertical);
  vertical->setObjectName("Splitter1");
  vertical->setChildrenCollapsible(false);
  auto* arriba = new QSplitter(Qt::Horizontal);
  arriba->setObjectName("Splitter2");
  arriba->setChildrenCollapsible(false);
  // Same column order as the cells in PintarRegistros and as kCampos in the title click handler.
  GridHistoManttoEqui = RejillaListaEqui("GridHistoManttoEqui", {"Fecha", "Horas", "Taller", "Factura"});
  // Holds until the first painting after the show, when PintarRegistros puts the filter text in
  // its place.
  GridHistoManttoEqui->setToolTip(QStringLiteral("Contenido de la base de datos (DOBLE CLICK para visualizar)"));
  auto* registros = new QWidget;
  auto* capa_registros = new QVBoxLayout(registros);
  capa_registros->setContentsMargins(0, 0, 0, 0);
  capa_registros->addWidget(kit::NavegadorRejilla(registros, *GridHistoManttoEqui, "DBNavigator"), 0, Qt::AlignLeft);
  capa_registros->addWidget(GridHistoManttoEqui, 1);
  arriba->addWidget(registros);
  auto* tareas = new QSplitter(Qt::Vertical);
  tareas->setObjectName("PnlTareas");
  tareas->setChildrenCollapsible(false);
  tareas->setMinimumWidth(260);
  tareas->setMaximumWidth(450);
  GridHistoTarMantto = LineasHistoManttoEqui("GridHistoTarMantto", {QStringLiteral("Tareas Mantenimiento")});
  GridHistoOtrasTarMantto = LineasHistoManttoEqui("GridHistoOtrasTarMantto", {QStringLiteral("Otras Tareas")});
  tareas->addWidget(GridHistoTarMantto);
  tareas->addWidget(GridHistoOtrasTarMantto);
  GridHistoOtrasTarMantto->setMinimumHeight(250);
  GridHistoOtrasTarMantto->setMaximumHeight(350);
  arriba->addWidget(tareas);
  // Extra width goes to the records; the tasks keep theirs.
  arriba->setStretchFactor(0, 1);
  vertical->addWidget(arriba);

  detalle_ = new QTabWidget;
  detalle_->setObjectName("PcHistoManttoEqui");
  // Index 0 is labour, 1 parts and 2 external work. The same index picks the tab title, the memo
  // in NotasLineas, and the rows and notes in PintarLineas and PintarNotasLineas.
  GridsLineas[0] = LineasHistoManttoEqui(
      "GridHistoHorMttoEqui", {"Fecha", "Operario", "Horas Trabajo", "Precio Hora", "Importe", "% Descto.",
                               "Descuento", "Base Imponible", "% Aplicado", "Impuestos", "Total"});
  GridsLineas[1] = LineasHistoManttoEqui(
      "GridHistoRepuMttoEqui", {"Fecha", "Artículo", "Tipo", "Medida", "Cantidad", "Precio", "Importe", "% Descto.",
                                "Descuento", "Base Imponible", "% Impuestos", "Impuestos", "Total", "Proveedor"});
  GridsLineas[2] = LineasHistoManttoEqui(
      "GridTrabExtEqui", {"Entrada", "Salida", "Taller", "Horas Trabajo", "Precio Hora", "Importe M.O.",
                          "Descuento M.O.", "Base Impo. M.O.", "Impuestos M.O.", "Total M.O.", "Importe Mat.",
                          "Descuento Mat.", "Base Impo. Mat.", "Impuestos Mat.", "Total Mat.", "Total"});
  const char* paginas[] = {"Horas Trabajo", "Materiales", "Trabajos Externos"};
  // Under each line grid the current line's notes (the external work's
  // description).
  const char* memos[] = {"DbmNotasHoras", "DbmNotasMat", "DbmTrabajoExterno"};
  for (std::size_t i = 0; i < GridsLineas.size(); ++i) {
    auto* hoja = new QWidget;
    auto* capa_hoja = new QVBoxLayout(hoja);
    capa_hoja->setContentsMargins(0, 0, 0, 0);
    capa_hoja->addWidget(GridsLineas[i], 1);
    NotasLineas[i] = new QPlainTextEdit;
    NotasLineas[i]->setObjectName(QLatin1String(memos[i]));
    NotasLineas[i]->setReadOnly(true);
    NotasLineas[i]->setFixedHeight(60);
    capa_hoja->addWidget(NotasLineas[i]);
    detalle_->addTab(hoja, QString::fromUtf8(paginas[i]));
    // Rereads the three memos whichever grid moved; each takes its text from its own grid's
    // current row.
    connect(GridsLineas[i], &QTableWidget::currentCellChanged, this, [this] { PintarNotasLineas(); });
  }
  // Pages 3 and 4 follow the three line pages. The page is reported and restored by its position,
  // so a tab inserted before these would make a saved number open a different page.
  detalle_->addTab(CrearImportesManttoEqui(QStringLiteral("LblTotal")), QStringLiteral("Importes"));
  notas_ = new QPlainTextEdit;
  notas_->setObjectName("DbmObservaciones");
  notas_->setReadOnly(true);
  detalle_->addTab(notas_, QStringLiteral("Notas"));
  vertical->addWidget(detalle_);
  vertical->setStretchFactor(0, 1);
  division->addWidget(vertical);
  division->setStretchFactor(1, 1);

  // Both choosers on the maintenance page's designed pages, whichever
  // module is current.
  // The grid under the mouse takes the focus, so the wheel and the keys act on it.
  common::FocoAlPasarRaton({GridHistoEqui, GridHistoManttoEqui, GridHistoTarMantto, GridHistoOtrasTarMantto,
                            GridsLineas[0], GridsLineas[1]});
  columnas_ = new kit::TColumnasAlmacen(ctx_, *GridHistoManttoEqui, {{}, kPaginaManttoEqui});
  columnas_equipos_ = new kit::TColumnasAlmacen(ctx_, *GridHistoEqui, {{}, kPaginaManttoEqui});
  // The records' menu: the deletions and the reports as submenus, each
  // following its button's state, then the other buttons.
  const auto submenu = [this](const char* boton, const TEntradasHistoManttoEqui& entradas) {
    auto* guia = findChild<QToolButton*>(QLatin1String(boton));
    if (guia == nullptr) return;
    QAction* a = kit::EntradaMenu(*GridHistoManttoEqui, guia->text(), *guia);
    a->setObjectName(QStringLiteral("Pm") + QLatin1String(boton));
    auto* menu = new QMenu(GridHistoManttoEqui);
    // The entries are the same lists that the toolbar buttons drop down, so both routes run the
    // same code. Using this as the context cuts the connections when the window is destroyed.
    for (const auto& [texto, accion] : entradas) connect(menu->addAction(texto), &QAction::triggered, this, accion);
    a->setMenu(menu);
  };
  submenu("AccionEliminar", EntradasEliminar());
  submenu("AccionImprimir", EntradasImprimir());
  kit::MenuDeBotones(*GridHistoManttoEqui, *this,
                     {"AccionFiltroHistoManttoEqui", "AccionEliminarFiltroHisManEqui", "AccionVisualizarDatos",
                      "AccionOcultarColumnas"});
  // The menu ends with "Cerrar", which only closes it.
  auto* cerrar_menu = new QAction(QStringLiteral("Cerrar"), GridHistoManttoEqui);
  cerrar_menu->setObjectName("PmCerrar");
  GridHistoManttoEqui->addAction(cerrar_menu);
  kit::MenuDeBotones(*GridHistoEqui, *this,
                     {"AccionEliminarHistoEqui", "AccionBuscarHistoEqui", "AccionBuscarSiguienteHistoEqui", "-"});
  // The main window's archived-machine filter; after it the machines are
  // listed again under the filter saved.
  for (QAction* a :
       kit::AccionesDelDueno(*GridHistoEqui, owner, {"AccionFiltroHistoEquipos", "AccionEliminarFiltroHistoEquipos"})) {
    connect(a, &QAction::triggered, this, [this] {
      pagina_.Mostrar();
      Pintar();
    });
  }
  kit::MenuDeBotones(*GridHistoEqui, *this, {"-", "AccionOcultarColumnasHistoEqui"});

  // A new current machine repaints from the records down, a new current record only its lines. The
  // last function reports pintando_, so that rows made current by painting are not handled as
  // choices.
  kit::EnlazarListasHisto(*this, *GridHistoEqui, *GridHistoManttoEqui, pagina_, [this] { PintarRegistros(); },
                          [this] { PintarLineas(); }, [this] { return pintando_; });
  connect(GridHistoManttoEqui, &QTableWidget::cellDoubleClicked, this, [this] { VisualizarDatos(); });
  kit::EnlazarEstado(*this, pagina_.Estado());

  // Title clicks sort and are remembered; sizes and the page likewise.
  division_ = division;
  vertical_ = vertical;
  arriba_ = arriba;
  tareas_ = tareas;
  connect(GridHistoEqui->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
    if (c < 0 || c >= static_cast<int>(std::size(kColumnasHistoEquipos))) return;
    // ClickTitulo receives the field behind the clicked column and answers whether the list is now
    // sorted by it; -1 stands for no column.
    const bool ordena = pagina_.ClickTitulo(true, QLatin1String(kColumnasHistoEquipos[c]));
    platform::grid::BoldTitlesBut(*GridHistoEqui, ordena ? c : -1);
    Pintar();
  });
  connect(GridHistoManttoEqui->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
    // Indexed by the clicked column: a click on "Taller", column 2, passes S_TALLER. A column past
    // the fourth is ignored.
    static const char* const kCampos[] = {"FECHA", "HORAS", "S_TALLER", "FACTURA"};
    if (c < 0 || c >= static_cast<int>(std::size(kCampos))) return;
    const bool ordena = pagina_.ClickTitulo(false, QLatin1String(kCampos[c]));
    platform::grid::BoldTitlesBut(*GridHistoManttoEqui, ordena ? c : -1);
    Pintar();
  });
  const auto guardar_tamanos = [this] {
    // Before the first show the splitters hold provisional sizes, which would overwrite the saved
    // ones.
    if (!abierta_) return;
    TDisposicionHistoManttoEqui& d = pagina_.Disposicion();
    // The indexes match those FormShow restores: the left panel of division_, the right one of
    // arriba_ and the lower one of tareas_. A missing size reads as 0, which FormShow takes as
    // "leave as designed".
    d.Ancho = division_->sizes().value(0);
    d.PnlTareas = arriba_->sizes().value(1);
    d.AltoOtrasTar = tareas_->sizes().value(1);
    pagina_.GuardarTamano();
  };
  for (QSplitter* s : {division_, arriba_, tareas_}) connect(s, &QSplitter::splitterMoved, this, guardar_tamanos);
  connect(vertical_, &QSplitter::splitterMoved, this, [this] {
    // The dragged height goes to the page, which answers with the minimum and height to apply, so
    // the panel may settle at another height than the one dropped. AplicarPanel's setSizes does
    // not emit splitterMoved, so this does not call itself.
    if (abierta_ && !pintando_) AplicarPanel(pagina_.MoverPanel(vertical_->sizes().value(1)));
  });
  connect(detalle_, &QTabWidget::currentChanged, this, [this](int i) {
    // abierta_ is already true while FormShow restores the saved page, so pintando_ is what keeps
    // that change from being taken as the user's.
    if (abierta_ && !pintando_) AplicarPanel(pagina_.CambiarPagina(i));
  });
}

void TFormHistoManttoEqui::resizeEvent(QResizeEvent* e) {
  tFormBase::resizeEvent(e);
  // Leaves out the resizes before the first show and those delivered while FormShow is restoring
  // sizes.
  if (!abierta_ || pintando_) return;
  TDisposicionHistoManttoEqui& d = pagina_.Disposicion();
  d.FormAlto = height();
  d.FormAncho = width();
  pagina_.GuardarTamano();
}

TFormHistoManttoEqui::~TFormHistoManttoEqui() {
  // Cut before the members and child widgets are destroyed, so that a late change in the page's
  // state cannot call into them.
  pagina_.Estado().AlCambiar = nullptr;
  // Only a window that was shown took the current screen; otherwise pantalla_anterior_ holds
  // nothing to give back.
  if (abierta_) ctx_.estado->PantallaEquiActual = pantalla_anterior_;
}

void TFormHistoManttoEqui::FormShow() {
  // Kept at the first show only. On a second one the current screen may already be this window's,
  // and the destructor would then restore this window instead of the one before it.
  if (!abierta_) pantalla_anterior_ = ctx_.estado->PantallaEquiActual;
  abierta_ = true;
  ctx_.estado->PantallaEquiActual = kPaginaHistoManttoEqui;
  // Goes before the painting, which only copies what the page holds.
  pagina_.Mostrar();
  columnas_->Aplicar();
  columnas_equipos_->Aplicar();
  // The saved sizes and page (0: as designed).
  {
    // A copy, where the saving handlers use a reference: the restoring works from one fixed set of
    // values even if the page's layout changes meanwhile.
    const TDisposicionHistoManttoEqui d = pagina_.Disposicion();
    pintando_ = true;
    if (d.FormAlto > 0 && d.FormAncho > 0) resize(d.FormAncho, d.FormAlto);
    const auto poner = [](QSplitter* s, int i, int valor) {
      // Gives one pane the saved size and the other the rest. With sizes 300 and 900, i = 0 and
      // valor = 400, the total is 1200 and the result 400 and 800. A valor of 1300 leaves the
      // other pane 1 instead of -100, and the splitter then fits both to its real width. Zero or
      // less keeps the designed sizes.
      if (valor <= 0) return;
      QList<int> t = s->sizes();
      if (t.size() < 2) return;
      const int total = t[0] + t[1];
      t[i] = valor;
      t[1 - i] = std::max(1, total - valor);
      s->setSizes(t);
    };
    poner(division_, 0, d.Ancho);
    poner(arriba_, 1, d.PnlTareas);
    poner(tareas_, 1, d.AltoOtrasTar);
    // There are five tabs, so a saved page of 5 or more opens the first.
    detalle_->setCurrentIndex(d.Pagina < detalle_->count() ? d.Pagina : 0);
    // Called by hand because the tab's own handler is silent while pintando_ is up. It also covers
    // the case where the page does not change and no signal would come.
    AplicarPanel(PanelAlAbrirHistoManttoEqui(d));
    pintando_ = false;
  }
  // After the block above, since Pintar raises and lowers pintando_ itself.
  Pintar();
}

// The lower panel within its limits, the records above taking the rest.
void TFormHistoManttoEqui::AplicarPanel(const TPanelEqui& p) {
  // The limits go in before the sizes because setSizes respects them. The minimum comes with p,
  // while the maximum is the same for every page. With 600 to share and Alto 250 the panes get 350
  // and 250; with Alto 700 the upper one asks for 1, not -100.
  detalle_->setMinimumHeight(p.Minimo);
  detalle_->setMaximumHeight(kPanelHistoManttoEqui.Maximo);
  QList<int> t = vertical_->sizes();
  if (t.size() < 2) return;
  const int total = t[0] + t[1];
  t[1] = p.Alto;
  t[0] = std::max(1, total - p.Alto);
  vertical_->setSizes(t);
}

void TFormHistoManttoEqui::Pintar() {
  // Held up while the rows and the current cell change, so that the selection handler does not
  // take them for a click.
  pintando_ = true;
  const auto& equipos = pagina_.Equipos();
  GridHistoEqui->setRowCount(static_cast<int>(equipos.size()));
  // Stays -1 when the page's current machine is not among those listed, which leaves the grid with
  // no current row.
  int actual = -1;
  for (int i = 0; i < static_cast<int>(equipos.size()); ++i) {
    PonerCelda(*GridHistoEqui, i, 0, equipos[i].Matricula);
    // The row's HistoEquipos.CODIGO, for the text search.
    GridHistoEqui->item(i, 0)->setData(Qt::UserRole, equipos[i].Fila);
    PonerCelda(*GridHistoEqui, i, 1, equipos[i].CodEquipo);
    PonerCelda(*GridHistoEqui, i, 2, equipos[i].Tipo);
    PonerCelda(*GridHistoEqui, i, 3, common::FormatearNumero(equipos[i].Horas, 2), true);
    PonerCelda(*GridHistoEqui, i, 4, equipos[i].MatriVehi);
    // The current row is found by the machine's code, so it follows the machine when a sort or a
    // filter changes its position.
    if (equipos[i].Equipo == pagina_.Equipo()) actual = i;
  }
  GridHistoEqui->setCurrentCell(actual, 0);
  num_equipos_->setText(pagina_.NumEquipos());
  GridHistoEqui->setToolTip(pagina_.PistaEquipos());
  // Lowered before the next level, which raises it again for itself. It is a plain flag and not a
  // count: a call nested inside the raised stretch would lower it too early.
  pintando_ = false;
  PintarRegistros();
}

void TFormHistoManttoEqui::PintarRegistros() {
  pintando_ = true;
  const auto& registros = pagina_.Registros();
  GridHistoManttoEqui->setRowCount(static_cast<int>(registros.size()));
  int actual = -1;
  for (int i = 0; i < static_cast<int>(registros.size()); ++i) {
    const auto& r = registros[i];
    PonerCelda(*GridHistoManttoEqui, i, 0, common::TextoFecha(r.Fecha));
    PonerCelda(*GridHistoManttoEqui, i, 1, common::FormatearImporte(r.Horas), true);
    PonerCelda(*GridHistoManttoEqui, i, 2, r.STaller);
    PonerCelda(*GridHistoManttoEqui, i, 3, r.Factura);
    // Matched by the record's code, as with the machines; with no match there is no current record
    // row.
    if (r.Codigo == pagina_.Actual()) actual = i;
  }
  GridHistoManttoEqui->setCurrentCell(actual, 0);
  num_registros_->setText(pagina_.NumRegistros());
  total_->setText(pagina_.TotalMantto());
  datos_equipo_->setText(pagina_.DatosEquipo());
  // Once shown, the hint tells the workshop and dates in force.
  if (abierta_) GridHistoManttoEqui->setToolTip(pagina_.TextoFiltroRegistros());
  pintando_ = false;
  PintarLineas();
}

void TFormHistoManttoEqui::PintarLineas() {
  // One reference serves the three line grids and both task lists, so they show the same record.
  const mantto::TLineasHistoMantto& l = pagina_.Lineas();
  LlenarLineasHistoEqui(*GridsLineas[0], l.ManoObra);
  LlenarLineasHistoEqui(*GridsLineas[1], l.Materiales);
  LlenarLineasHistoEqui(*GridsLineas[2], l.TrabajosExternos);
  // Needed although the grids signal their row changes: those signals come while later grids may
  // still hold the former record's rows, and a grid whose current cell stays the same sends none.
  PintarNotasLineas();
  const std::pair<QTableWidget*, const QStringList*> tareas[] = {{GridHistoTarMantto, &l.Tareas},
                                                                 {GridHistoOtrasTarMantto, &l.OtrasTareas}};
  for (const auto& [grid, textos] : tareas) {
    app::lists::VaciarRejillaLineas(*grid);
    for (const QString& t : *textos) app::lists::AnadirFilaLinea(*grid, 0, {t});
  }
  notas_->setPlainText(pagina_.Estado().Texto(QStringLiteral("MemoNotas")));
  // Tested first because the callback may be empty, as it is once the destructor has cleared it.
  if (pagina_.Estado().AlCambiar) pagina_.Estado().AlCambiar();
  // Last step of the repainting chain, so the buttons follow the new machine and record whatever
  // level the painting started from.
  Habilitar();
}

void TFormHistoManttoEqui::PintarNotasLineas() {
  const mantto::TLineasHistoMantto& l = pagina_.Lineas();
  // In the order of GridsLineas. Row 2 shows the third note; value() gives an empty text for row
  // -1 or a row past the end, so an empty grid clears its memo without a separate test.
  const QStringList* notas[] = {&l.NotasManoObra, &l.NotasMateriales, &l.TrabajosTexto};
  for (std::size_t i = 0; i < NotasLineas.size(); ++i)
    NotasLineas[i]->setPlainText(notas[i]->value(GridsLineas[i]->currentRow()));
}

// Each action while there is something to act on.
void TFormHistoManttoEqui::Habilitar() {
  // Code 0 means there is no current machine.
  const bool hay_equipo = pagina_.Equipo() != 0;
  const bool hay_registro = pagina_.RegistroActual() != nullptr;
  const bool hay_equipos = !pagina_.Equipos().empty();
  // The actions fall into groups: those on the machine need one current, those on a record need
  // one current, and print, export and search need a non-empty list. "Buscar Siguiente" also needs
  // an earlier search, and removing the filter needs a filter set.
  const std::pair<const char*, bool> acciones[] = {{"AccionVolverABdOriginal", hay_equipo},
                                                   {"AccionEliminarHistoEqui", hay_equipo},
                                                   {"AccionEliminar", hay_registro},
                                                   {"AccionImprimir", !pagina_.Equipos().empty()},
                                                   {"AccionPasaDatosExcel", !pagina_.Equipos().empty()},
                                                   {"AccionVisualizarDatos", hay_registro},
                                                   {"AccionOcultarColumnas", true},
                                                   {"AccionOcultarColumnasHistoEqui", true},
                                                   {"AccionBuscarHistoEqui", !pagina_.Equipos().empty()},
                                                   {"AccionBuscarSiguienteHistoEqui", buscado_ && hay_equipos},
                                                   {"AccionEliminarFiltroHisManEqui", pagina_.HayFiltro()}};
  for (const auto& [nombre, activa] : acciones)
    if (auto* b = findChild<QToolButton*>(QLatin1String(nombre))) b->setEnabled(activa);
  // After the loop, because the menu entries take their state from the buttons just changed.
  kit::ActualizarMenuDeBotones(*GridHistoManttoEqui);
  kit::ActualizarMenuDeBotones(*GridHistoEqui);
}

void TFormHistoManttoEqui::Restaurar() {
  // Kept before the dialog, since reloading the page afterwards may move its current machine;
  // ElegirEquipo then goes back to this one.
  const int equipo = pagina_.Equipo();
  // The flag lives in the shared state, so one left true by another dialog would pass for an
  // acceptance here. It is lowered again once read, for the same reason.
  ctx_.estado->DialogoAceptado = false;
  common::EjecutarProtegido([&] {
    // A function and not a number: the dialog gets the count of records as it stands when it asks.
    TFormRetornaHistoManttoEqui dialogo(ctx_, equipo, [this] {
      return static_cast<long long>(pagina_.Registros().size());
    }, this);
    dialogo.ShowModal();
    return true;
  });
  if (!ctx_.estado->DialogoAceptado) return;
  ctx_.estado->DialogoAceptado = false;
  pagina_.Mostrar();
  // After Mostrar, so that the machine is chosen among the reloaded ones.
  pagina_.ElegirEquipo(equipo);
  Pintar();
}

void TFormHistoManttoEqui::EliminarEquipo() {
  // Repaints from the top, because the machine's row and its records change together; a false
  // result leaves the window untouched.
  if (pagina_.EliminarEquipo()) Pintar();
}

void TFormHistoManttoEqui::Filtro() {
  // The dialog edits a copy: Cancelar leaves the criteria as they were.
  mantto::TFiltroMantto filtro = pagina_.Filtro();
  if (!mantto::AbrirFiltroListaMantto(ctx_, "FormFiltroHistoManttoEqui", filtro, this)) return;
  pagina_.AplicarFiltro(filtro);
  // The filter applies to the records, so the machines are not redrawn.
  PintarRegistros();
}

void TFormHistoManttoEqui::EliminarFiltro() {
  pagina_.QuitarFiltro();
  Pintar();
}

// Serves both the button's drop-down and the context submenu. The argument of EliminarVarios is
// false for the current machine and true for all of them.
TEntradasHistoManttoEqui TFormHistoManttoEqui::EntradasEliminar() {
  return {{QStringLiteral("Registro Seleccionado"), [this] { EliminarUno(); }},
          {QStringLiteral("Registros del Equipo Seleccionado"), [this] { EliminarVarios(false); }},
          {QStringLiteral("Todos los Registros"), [this] { EliminarVarios(true); }}};
}

TEntradasHistoManttoEqui TFormHistoManttoEqui::EntradasImprimir() {
  return {{QStringLiteral("Equipo Seleccionado"), [this] { ImprimirEquipos(true); }},
          {QStringLiteral("Todos los Equipos"), [this] { ImprimirEquipos(false); }}};
}

void TFormHistoManttoEqui::Eliminar() { kit::MenuDesplegable(this, EntradasEliminar()); }

// The page does the deleting and calls back twice over: the first function lets the user set the
// filter and returns false on cancel, the second runs as the records are deleted.
void TFormHistoManttoEqui::EliminarVarios(bool todos) {
  // Declared before fase, which keeps a pointer to it: locals are destroyed in reverse order, so
  // the phase ends while its window still exists.
  kit::TVentanaProgreso progreso;
  std::optional<kit::TFaseProgreso> fase;
  common::EjecutarProtegido([&] {
    pagina_.EliminarRegistros(
        todos,
        [this](mantto::TFiltroMantto& f) {
          return mantto::AbrirFiltroListaMantto(ctx_, "FormFiltroHistoManttoEqui", f, this);
        },
        [&] {
          // "Borrando Datos" from the first record deleted on.
          if (!fase) fase.emplace(&progreso, kit::TTituloProgreso::Borrando);
          fase->Avanzar();
        });
    return true;
  });
  // Ends the phase before repainting. The repaint is unconditional because an error halfway can
  // leave some records already deleted.
  fase.reset();
  Pintar();
}

void TFormHistoManttoEqui::EliminarUno() {
  // Stays false if the deletion is declined or fails with an exception, and then nothing is
  // repainted.
  bool borrado = false;
  common::EjecutarProtegido([&] {
    borrado = pagina_.EliminarRegistro();
    return true;
  });
  if (borrado) PintarRegistros();
}

void TFormHistoManttoEqui::Imprimir() { kit::MenuDesplegable(this, EntradasImprimir()); }

void TFormHistoManttoEqui::ImprimirEquipos(bool unEquipo) {
  common::EjecutarProtegido([&] {
    kit::TVentanaProgreso progreso;
    // The current machine is passed in both cases and unEquipo decides whether the report keeps to
    // it. The window's filter applies to both, and an empty result shows no preview.
    const auto informe = InformeHistoManttoEqui(ctx_, pagina_.Equipo(), unEquipo, pagina_.Filtro(), &progreso);
    if (informe && Previsualizar) Previsualizar(informe->Paginas);
    return true;
  });
}

void TFormHistoManttoEqui::PasaDatosExcel() {
  // The codes of the machines listed now, in their order on screen. The list is moved into the
  // dialog, so it must not be read after that.
  std::vector<int> equipos;
  for (const TEquipoArchivado& e : pagina_.Equipos()) equipos.push_back(e.Equipo);
  common::EjecutarProtegido([&] {
    TFormFiltroExcelHistoManttoEqui dialogo(ctx_, pagina_.Equipo(), std::move(equipos), {}, nullptr, this);
    dialogo.ShowModal();
    return true;
  });
  // Outside the protected block, so the records get the focus back even when the export fails.
  GridHistoManttoEqui->setFocus();
}

void TFormHistoManttoEqui::VisualizarDatos() {
  const TRegistroHistoManttoEqui* r = pagina_.RegistroActual();
  // A double click arrives here without passing through the button, so its disabled state does not
  // protect this path.
  if (r == nullptr) return;
  common::EjecutarProtegido([&] {
    TFormVerDatosHistoManttoEqui vista(pagina_, *GridHistoManttoEqui, this);
    vista.ShowModal();
    return true;
  });
}

void TFormHistoManttoEqui::Buscar() {
  // Checked here as well as in Habilitar, so that a call by another route gets a message instead
  // of a search over nothing.
  if (pagina_.Equipos().empty()) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay registros disponibles en esta base de datos"),
                           common::TipoMensaje::Informacion);
    return;
  }
  common::EjecutarProtegido([&] {
    // A fresh query for each search, opened before its inner query is handed over and kept alive
    // until the search returns. The row codes stored by Pintar link what it finds to the grid.
    const std::unique_ptr<calc::TConsulta> q = pagina_.ConsultaEquipos();
    q->Abrir();
    kit::BuscarEnRejilla(*GridHistoEqui, q->q(), false, buscar_, this, QStringLiteral("Histórico de Equipos"));
    return true;
  });
  // Set whether or not the text was found; Habilitar then enables "Buscar Siguiente" if there are
  // machines.
  buscado_ = true;
  Habilitar();
}

void TFormHistoManttoEqui::BuscarSiguiente() {
  // Without an earlier search there is no text in buscar_ to repeat.
  if (!buscado_ || pagina_.Equipos().empty()) return;
  common::EjecutarProtegido([&] {
    const std::unique_ptr<calc::TConsulta> q = pagina_.ConsultaEquipos();
    q->Abrir();
    // Same call as in Buscar except for the true, which repeats the search kept in buscar_.
    kit::BuscarEnRejilla(*GridHistoEqui, q->q(), true, buscar_, this, QStringLiteral("Histórico de Equipos"));
    return true;
  });
}

void TFormHistoManttoEqui::OcultarColumnas() { columnas_->OcultarVisualizar(this); }
void TFormHistoManttoEqui::OcultarColumnasEquipos() { columnas_equipos_->OcultarVisualizar(this); }

}  // namespace equipos
