/*
 * Builds and drives the window that pairs a list of machines with the chosen machine's maintenance
 * records and their detail. The page object holds the rows, the current machine and record, the
 * filter and the sort order; the widgets are painted from it and hand selections back to it.
 * Painting runs as a cascade: Pintar fills the machines, PintarRegistros the records, and
 * MostrarLineas the line tabs and the task grids. The flag pintando_ mutes the selection handlers
 * while the grids are being filled, so code that fills a grid must set it first. Commands that
 * change data refresh the page object before they repaint.
 */
#include "app/equipment/forms/form_mantto_equi.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>
#include <utility>

#include "app/equipment/forms/form_ed_mantto_equi.h"
#include "app/equipment/forms/form_filtro_lista_mantto_equi.h"
#include "app/equipment/forms/form_histo_mantto_equi.h"
#include "app/equipment/forms/form_lineas_equi.h"
#include "app/equipment/forms/form_pasa_mantto_equi_histo.h"
#include "app/equipment/forms/form_ver_prox_mantto_equi.h"
#include "app/equipment/forms/importes_mantto_equi.h"
#include "app/equipment/forms/menu_equipos_rejilla.h"
#include "app/equipment/forms/rejilla_lista_equi.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/columnas_rejilla.h"
#include "app/kit/forms/form_lineas.h"
#include "app/kit/forms/menu_botones.h"
#include "app/kit/forms/ventana_pagina_documento.h"
#include "app/lists/forms/controles_ventana.h"
#include "app/maintenance/titulos_importes_mantto.h"
#include "app/maintenance/ventanas_listas_mantto.h"
#include "common/colores_foco.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/util_sistema.h"
#include "platform/grid/header_titles.h"

namespace equipos {

namespace {

// The machines' and the records' columns (field, title).
constexpr const char* kCamposEquipos[] = {"MATRI_EQUI", "COD_EQUIPO", "S_TIPO_EQUI", "HORAS_TRABAJO", "S_MATRI_VEHI"};
// The position in each array is the grid's column number, which is how a header click becomes a
// field: column 3 of the records gives "S_TALLER". Both arrays must keep the order and length of
// the titles given to RejillaListaEqui, since the click handlers index them without a range check.
constexpr const char* kCamposMantto[] = {"FECHA", "HORAS", "TOTAL", "S_TALLER", "FACTURA"};

// The item has no owner until setItem hands it to a table, which then deletes it.
QTableWidgetItem* CeldaNumero(const QString& texto) {
  auto* item = new QTableWidgetItem(texto);
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

}  // namespace

// Members are initialised in the order the class declares them: ctx_ and ini_ are ready before
// pagina_, and ini is copied into ini_ before it is moved into the page. Moving pagina_ above them
// in the class would give it a context not yet built and leave ini_ with a moved-from string.
TFormManttoEqui::TFormManttoEqui(const calc::CalcContext& ctx, QString ini, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), ini_(ini), pagina_(ctx_, std::move(ini)) {
  setObjectName("FormManttoEqui");
  setWindowTitle("Mantenimiento");
  auto* raiz = new QVBoxLayout(this);
  // The object names given here are looked up again below, by findChild for the hints and by
  // MenuDeBotones for the pop-ups. The hint loop uses the button it finds without a null test, so
  // renaming a button means renaming it there too.
  kit::CrearBarra<TFormManttoEqui>(this, raiz, "PnlNumRegMantto",
                                   {{"AccionAnadir", "Añadir", &TFormManttoEqui::Anadir},
                                    {"AccionEditar", "Editar", &TFormManttoEqui::Editar},
                                    {"AccionEliminar", "Eliminar", &TFormManttoEqui::Eliminar},
                                    {"AccionImprimir", "Imprimir", &TFormManttoEqui::Imprimir},
                                    {"AccionFiltroManttoEqui", "Filtro", &TFormManttoEqui::Filtro},
                                    {"AccionEliminarFiltroManttoEqui", "Eliminar Filtro",
                                     &TFormManttoEqui::EliminarFiltro},
                                    {"AccionDocEscaneadoA", "Ver documento escaneado",
                                     &TFormManttoEqui::VerDocumento},
                                    {"AccionVerProxMantto", "Ver Próximo Mantenimiento",
                                     &TFormManttoEqui::VerProxMantto},
                                    {"AccionPasarDatosHisto", "Pasar datos al histórico",
                                     &TFormManttoEqui::PasarDatosHisto},
                                    {"AccionVerHistorico", "Ver histórico", &TFormManttoEqui::VerHistorico},
                                    {"AccionPasaDatosExcel", "Pasar Datos a Excel",
                                     &TFormManttoEqui::PasaDatosExcel}});
  // The tool buttons' hints, as the users know them (the history one keeps its old spelling).
  for (const auto& [boton, pista] : {std::pair{"AccionAnadir", "Añadir Registro"},
                                     {"AccionEditar", "Editar Registro"},
                                     {"AccionEliminar", "Eliminar Registro"},
                                     {"AccionImprimir", "Imprimir"},
                                     {"AccionFiltroManttoEqui", "Filtro"},
                                     {"AccionEliminarFiltroManttoEqui", "Eliminar Filtro"},
                                     {"AccionDocEscaneadoA", "Ver Documento Escaneado"},
                                     {"AccionPasarDatosHisto", "Pasar Datos al Histórico"},
                                     {"AccionVerHistorico", "Ver Histótico"},
                                     {"AccionPasaDatosExcel", "Pasar Datos a Excel"}})
    findChild<QToolButton*>(QLatin1String(boton))->setToolTip(QString::fromUtf8(pista));

  division_ = new QSplitter(Qt::Horizontal, this);
  division_->setObjectName("Splitter4");
  // The panes stop at their minimum size instead of folding away to 0, the value FormShow takes as
  // no stored width.
  division_->setChildrenCollapsible(false);
  raiz->addWidget(division_, 1);
  // The machines.
  GridEqui = RejillaListaEqui(
      "GridEqui", {"Matrícula Equipo", "Código Equipo", "Equipo", "Horas Trabajo", "Matrícula Vehículo"});
  QLabel* num_equipos = nullptr;
  division_->addWidget(PanelEquipos(GridEqui, num_equipos, "PnlEquipos"));

  // The records with the detail below, the tasks on the right.
  auto* centro = new QWidget;
  auto* capa_centro = new QVBoxLayout(centro);
  capa_centro->setContentsMargins(0, 0, 0, 0);
  auto* arriba = new QSplitter(Qt::Horizontal);
  arriba->setChildrenCollapsible(false);
  GridManttoEqui = RejillaListaEqui("GridManttoEqui", {"Fecha", "Horas", "Total", "Taller", "Factura"});
  arriba->addWidget(GridManttoEqui);
  // Crear has to run before Panel is used: the next statement places it in the splitter, and the
  // handlers further down read its width and the height of Otras.
  tareas_.Crear("PnlTareas", "GridTareasRealizadas", "GridOtrasTareasRealizadas", 200);
  arriba->addWidget(tareas_.Panel);
  arriba->setStretchFactor(0, 1);
  auto* vertical = new QSplitter(Qt::Vertical);
  vertical->setChildrenCollapsible(false);
  vertical->addWidget(arriba);

  detalle_ = new QTabWidget;
  detalle_->setObjectName("PcInformacion");
  const char* paginas[] = {"Mano de Obra", "Materiales", "Trabajos Externos"};
  // One index ties the tab title, the list description and the slot in lineas_ together: i = 1 is
  // "Materiales", ListaManttoEqui(1) and lineas_[1]. Reordering the titles alone would put the
  // wrong lines under a tab.
  for (int i = 0; i < 3; ++i) {
    auto* hoja = new QWidget;
    detalle_->addTab(hoja, QString::fromUtf8(paginas[i]));
    const TListaEqui& lista = ListaManttoEqui(i);
    auto* l = kit::CrearDetalleLineas(ctx_, lista.ventana, *lista.desc, ini_, hoja);
    l->IncrustarEn(hoja);
    lineas_[static_cast<std::size_t>(i)] = l;
  }
  // The last two tabs hold no line form and so have no slot in lineas_. As tab indexes they are 3
  // and 4, and the page is told of them like the others.
  detalle_->addTab(CrearImportesManttoEqui(QStringLiteral("LblImporteTotal")), QStringLiteral("Importes"));
  detalle_->addTab(kit::CrearMemo("MemoNotas"), "Notas");
  vertical->addWidget(detalle_);
  vertical->setStretchFactor(0, 1);
  capa_centro->addWidget(vertical, 1);
  division_->addWidget(centro);
  division_->setStretchFactor(1, 1);

  auto* pie = new QHBoxLayout;
  auto* info = new QLabel;
  info->setObjectName("PnlInfo");
  auto* total = new QLabel;
  total->setObjectName("LblTotalMantto");
  pie->addWidget(info, 1);
  pie->addWidget(total);
  raiz->addLayout(pie);

  // Each drag gives the page the size the pane ended up with, read from the widget because the
  // signal carries only the handle's position. setSizes does not raise splitterMoved, so FormShow
  // can restore sizes without storing them again.
  connect(division_, &QSplitter::splitterMoved, this, [this] { pagina_.MoverEquipos(division_->widget(0)->width()); });
  connect(arriba, &QSplitter::splitterMoved, this,
          [this] { pagina_.Mantto().MoverTareas(tareas_.Panel->width()); });
  connect(tareas_.Panel, &QSplitter::splitterMoved, this,
          [this] { pagina_.Mantto().MoverOtrasTareas(tareas_.Otras->height()); });
  connect(vertical, &QSplitter::splitterMoved, this, [this] { pagina_.Mantto().MoverDetalle(detalle_->height()); });
  // PintarRegistros also changes the tab, from the page's own value; without the flag that would
  // come back to the page as if the user had chosen it. The connection is made after the tabs are
  // added, so the first addTab, which selects tab 0, is not reported either.
  connect(detalle_, &QTabWidget::currentChanged, this, [this](int p) {
    if (!pintando_) pagina_.Mantto().CambiarPagina(p);
  });
  // Grid row n is element n of Filas(), because the grid is painted from that list. The row is -1
  // when the grid loses its current cell, hence the range test. Only the records are repainted:
  // the machine grid is already right, and refilling it from its own selection signal would
  // disturb the user's move.
  connect(GridEqui, &QTableWidget::currentCellChanged, this, [this](int fila) {
    const auto& filas = pagina_.Equipos().Filas();
    if (pintando_ || fila < 0 || fila >= static_cast<int>(filas.size())) return;
    pagina_.ElegirEquipo(filas[static_cast<std::size_t>(fila)].Codigo);
    PintarRegistros();
  });
  // The machines' pop-up: the register's commands, then printing and the
  // column chooser.
  menu_equipos_ = new TMenuEquiposRejilla(ctx_, *GridEqui, *this, pagina_.MenuEquipos(), [this] { Pintar(); });
  // The form's RefrescarAvisos is a public hook that its owner can set only after this constructor
  // has returned. The lambda therefore looks it up at each call; copying it here would keep an
  // empty function.
  menu_equipos_->RefrescarAvisos = [this] {
    if (RefrescarAvisos) RefrescarAvisos();
  };
  // With the hook, the page is reloaded on the machine it held before, whatever the editor did,
  // and everything is repainted. Without it the pop-up's own command runs, and its repaint comes
  // through the callback given to the menu above. The lambda captures only this, so the
  // connections below can keep copies after the constructor ends.
  const auto editar_equipo = [this] {
    if (!EditarEquipo) {
      menu_equipos_->Editar();
      return;
    }
    EditarEquipo();
    pagina_.Refrescar(pagina_.Equipo());
    Pintar();
  };
  connect(GridEqui, &QTableWidget::cellDoubleClicked, this, editar_equipo);
  // The grid under the mouse takes the focus, so the wheel and the keys act on it.
  common::FocoAlPasarRaton({GridEqui, GridManttoEqui});
  // Both choosers on the page's own designed pages; the pop-ups follow
  // their buttons' states, the choosers last.
  columnas_equipos_ = new kit::TColumnasAlmacen(ctx_, *GridEqui, {{}, kPaginaManttoEqui});
  columnas_mantto_ = new kit::TColumnasAlmacen(ctx_, *GridManttoEqui, {{}, kPaginaManttoEqui});
  kit::MenuDeBotones(*GridEqui, *this, {"AccionImprimir"});
  kit::MenuDeBotones(*GridManttoEqui, *this,
                     {"AccionAnadir", "AccionEditar", "AccionEliminar", "AccionFiltroManttoEqui",
                      "AccionEliminarFiltroManttoEqui", "AccionVerProxMantto"});
  const std::tuple<QTableWidget*, const char*, void (TFormManttoEqui::*)()> choosers[] = {
      {GridEqui, "AccionOcultarColumnasMantto", &TFormManttoEqui::OcultarColumnasEquipos},
      {GridManttoEqui, "AccionOcultarColumnasManttoEqui", &TFormManttoEqui::OcultarColumnasMantto}};
  for (const auto& [grid, nombre, accion] : choosers) {
    auto* a = new QAction(QStringLiteral("Ocultar/Visualizar columnas"), grid);
    a->setObjectName(QLatin1String(nombre));
    connect(a, &QAction::triggered, this, accion);
    grid->addAction(a);
  }
  // Enter edits: on a record the record, on a machine the machine (as its double click).
  for (const int tecla : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
    // WidgetShortcut limits the key to the grid that has the focus itself. That lets both grids
    // bind the same keys without Qt finding them ambiguous. Key_Return is the main key and
    // Key_Enter the one on the numeric keypad, so both are bound.
    auto* enter = new QShortcut(QKeySequence(tecla), GridManttoEqui, nullptr, nullptr, Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, &TFormManttoEqui::Editar);
    auto* enter_equipo = new QShortcut(QKeySequence(tecla), GridEqui, nullptr, nullptr, Qt::WidgetShortcut);
    connect(enter_equipo, &QShortcut::activated, this, editar_equipo);
  }
  // The machines are repainted only when the page answers true to the click, while a click on a
  // record title further down always repaints the records.
  connect(GridEqui->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
    if (pagina_.ClickTituloEquipos(QLatin1String(kCamposEquipos[c]))) Pintar();
  });
  // Choosing a record leaves the record list as it is, so only the last step of the cascade runs:
  // the lines and tasks of the new record.
  connect(GridManttoEqui, &QTableWidget::currentCellChanged, this, [this](int fila) {
    const auto& filas = pagina_.Mantto().Filas();
    if (pintando_ || fila < 0 || fila >= static_cast<int>(filas.size())) return;
    pagina_.ElegirRegistro(filas[static_cast<std::size_t>(fila)].Codigo);
    MostrarLineas();
  });
  connect(GridManttoEqui, &QTableWidget::cellDoubleClicked, this, [this] { Editar(); });
  connect(GridManttoEqui->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
    pagina_.Mantto().ClicTitulo(QLatin1String(kCamposMantto[c]));
    PintarRegistros();
  });
  kit::EnlazarEstado(*this, pagina_.Estado());
}

// The callback is cleared while the form is still whole. The members are destroyed after this body
// and the child widgets after them, and a state change during that time must not reach widgets
// through it.
TFormManttoEqui::~TFormManttoEqui() { pagina_.Estado().AlCambiar = nullptr; }

// The page is loaded first because the stored sizes and the rows painted at the end both come from
// it. Sizes are restored here and not in the constructor, since they are worked out from the
// widths the splitters have now.
void TFormManttoEqui::FormShow() {
  pagina_.Mostrar();
  const mantto::TPaginaMantenimiento& m = pagina_.Mantto();
  // A stored width is used only when it is positive and leaves room for the other pane. With 300
  // stored, a splitter 1000 wide becomes 300 and 700, while one only 250 wide keeps the layout it
  // has.
  const int total = division_->width();
  if (pagina_.AnchoEquipos() > 0 && total > pagina_.AnchoEquipos())
    division_->setSizes({pagina_.AnchoEquipos(), total - pagina_.AnchoEquipos()});
  // The splitter around the task panel was a local of the constructor, so it is found again as the
  // panel's parent. The panel is its right pane, so its width goes second: 900 wide with 200
  // stored gives 700 and 200.
  if (auto* arriba = qobject_cast<QSplitter*>(tareas_.Panel->parentWidget()); arriba && m.AnchoTareas() > 0) {
    const int ancho = arriba->width();
    if (ancho > m.AnchoTareas()) arriba->setSizes({ancho - m.AnchoTareas(), m.AnchoTareas()});
  }
  if (m.AlturaOtrasTareas() > 0 && tareas_.Panel->height() > m.AlturaOtrasTareas())
    tareas_.Panel->setSizes({tareas_.Panel->height() - m.AlturaOtrasTareas(), m.AlturaOtrasTareas()});
  columnas_equipos_->Aplicar();
  columnas_mantto_->Aplicar();
  Pintar();
}

// The flag is lowered before PintarRegistros, which raises and lowers it for itself. It is a plain
// bool and not a counter, so after that call it is false whatever the caller had set; code that
// needs the handlers muted must come before it.
void TFormManttoEqui::Pintar() {
  pintando_ = true;
  PintarRejillaEquipos(*GridEqui, pagina_.Equipos());
  GridEqui->setToolTip(pagina_.PistaEquipos());
  menu_equipos_->Actualizar();
  pintando_ = false;
  PintarRegistros();
}

void TFormManttoEqui::PintarRegistros() {
  pintando_ = true;
  const auto& filas = pagina_.Mantto().Filas();
  GridManttoEqui->setRowCount(static_cast<int>(filas.size()));
  // Stays -1 when the page's current record is not among the rows, for example with an empty list;
  // the grid's current cell is then not set.
  int actual = -1;
  for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
    const mantto::TFilaMantto& f = filas[static_cast<std::size_t>(i)];
    GridManttoEqui->setItem(i, 0, new QTableWidgetItem(common::TextoFecha(f.Fecha)));
    GridManttoEqui->setItem(i, 1, CeldaNumero(common::FormatearNumero(f.Horas, 2)));
    GridManttoEqui->setItem(i, 2, CeldaNumero(common::FormatearImporte(f.Total)));
    GridManttoEqui->setItem(i, 3, new QTableWidgetItem(f.STaller));
    GridManttoEqui->setItem(i, 4, new QTableWidgetItem(f.Factura));
    if (f.Codigo == pagina_.Mantto().Actual()) actual = i;
  }
  // This raises currentCellChanged, but the flag is still up, so the page is not asked to choose
  // the record it already holds.
  if (actual >= 0) GridManttoEqui->setCurrentCell(actual, 0);
  GridManttoEqui->setToolTip(pagina_.Estado().HintRejilla("GridManttoEqui"));
  const int pagina = pagina_.Mantto().Pagina();
  // Tabs count from 0, so with the five tabs built above the pages 0 to 4 are accepted and any
  // other value leaves the current tab showing.
  if (pagina >= 0 && pagina < detalle_->count()) detalle_->setCurrentIndex(pagina);
  pintando_ = false;
  // The muted selection handler has not shown the lines, so they are shown here, also when the
  // list is empty and the old lines have to go.
  MostrarLineas();
}

// Passes the current machine and record to the three line forms, refills the task grids and then
// calls AlCambiar by hand, so that whatever follows the page's state catches up with the new
// record. The callback may be empty, as it is once the destructor has cleared it.
void TFormManttoEqui::MostrarLineas() {
  for (kit::TFormLineas* l : lineas_)
    if (l != nullptr) l->Cambiar(pagina_.Equipo(), pagina_.Mantto().Actual());
  tareas_.Pintar(pagina_.Mantto().Tareas(), pagina_.Mantto().OtrasTareas());
  if (pagina_.Estado().AlCambiar) pagina_.Estado().AlCambiar();
}

// Mode 1 adds, 2 edits and 3 deletes. Adding passes record 0 because there is no record yet; the
// other two pass the current one. The machine is read before the dialog opens, so TrasEditor
// returns to the machine the edit was for. aceptado becomes true only once ShowModal has returned
// Accepted, and the repaint follows either way.
void TFormManttoEqui::AbrirEditor(int modo) {
  const int equipo = pagina_.Equipo();
  bool aceptado = false;
  common::EjecutarProtegido([&] {
    TFormEdManttoEqui editor(ctx_, modo, equipo, modo == 1 ? 0 : pagina_.Mantto().Actual(), false, this);
    aceptado = editor.ShowModal() == QDialog::Accepted;
    return true;
  });
  if (aceptado) {
    // The list on its newest record in the page's order.
    pagina_.TrasEditor(modo, equipo);
    if (RefrescarAvisos) RefrescarAvisos();
  }
  Pintar();
}

// Machine 0 means that none is current, and a new record needs one to belong to.
void TFormManttoEqui::Anadir() {
  if (pagina_.Equipo() != 0 && pagina_.Mantto().PuedeAnadir()) AbrirEditor(1);
}

// The permission is tested here as well as on the button, because Enter and a double click on the
// grid come straight to this method.
void TFormManttoEqui::Editar() {
  if (pagina_.Mantto().PuedeEditar()) AbrirEditor(2);
}

void TFormManttoEqui::Eliminar() {
  if (pagina_.Mantto().PuedeEliminar()) AbrirEditor(3);
}

// The filter applies to the records alone, so the machine grid is not repainted. The focus returns
// to the records whether or not the dialog was accepted.
void TFormManttoEqui::Filtro() {
  // The dialog edits a copy: Cancelar leaves the page's filter as it was.
  mantto::TFiltroMantto filtro = pagina_.Mantto().Filtro();
  if (mantto::AbrirFiltroListaMantto(ctx_, "FormFiltroManttoEqui", filtro, this)) {
    pagina_.Filtrar(filtro);
    PintarRegistros();
  }
  GridManttoEqui->setFocus();
}

void TFormManttoEqui::Imprimir() {
  common::EjecutarProtegido([&] {
    TFormFiltroListaManttoEqui dialogo(ctx_, pagina_.Equipo(), pagina_.Mantto().Actual(), this);
    dialogo.ShowModal();
    return true;
  });
  // The delivery-note generator may have shown other parts lines.
  MostrarLineas();
}

void TFormManttoEqui::EliminarFiltro() {
  pagina_.EliminarFiltro();
  PintarRegistros();
}

// The answer is copied out of the view inside the block, because the view is destroyed when the
// block ends. Only the notices are refreshed: this form's own lists are not reloaded.
void TFormManttoEqui::VerProxMantto() {
  if (pagina_.Equipo() == 0) return;
  bool borrados = false;
  common::EjecutarProtegido([&] {
    TFormVerProxManttoEqui vista(ctx_, pagina_.Equipo(), ini_, this);
    vista.ShowModal();
    borrados = vista.Vista().Borrados();
    return true;
  });
  if (borrados && RefrescarAvisos) RefrescarAvisos();
}

void TFormManttoEqui::OcultarColumnasEquipos() { columnas_equipos_->OcultarVisualizar(this); }

void TFormManttoEqui::OcultarColumnasMantto() { columnas_mantto_->OcultarVisualizar(this); }

// The dialog receives the number of records now listed, so the count follows the filter in force.
// The machine is kept from before the dialog and given to Refrescar, so the reload stays on it.
void TFormManttoEqui::PasarDatosHisto() {
  const int equipo = pagina_.Equipo();
  bool aceptado = false;
  common::EjecutarProtegido([&] {
    TFormPasaManttoEquiHisto dialogo(ctx_, equipo, static_cast<long long>(pagina_.Mantto().Filas().size()), this);
    aceptado = dialogo.ShowModal() == QDialog::Accepted;
    return true;
  });
  if (!aceptado) return;
  pagina_.Refrescar(equipo);
  if (RefrescarAvisos) RefrescarAvisos();
  Pintar();
}

void TFormManttoEqui::VerHistorico() {
  const int equipo = pagina_.Equipo();
  common::EjecutarProtegido([&] {
    TFormHistoManttoEqui historico(ctx_, ini_, this);
    historico.ShowModal();
    return true;
  });
  // Records may have come back from history.
  pagina_.Refrescar(equipo);
  if (RefrescarAvisos) RefrescarAvisos();
  Pintar();
}

void TFormManttoEqui::PasaDatosExcel() {
  common::EjecutarProtegido([&] {
    mantto::AbrirFiltroExcelMantto(ctx_, mantto::TipoManttoEquipo(), pagina_.Equipo(), this);
    return true;
  });
  GridManttoEqui->setFocus();
}

// An empty name means there is no document to show, and the command then does nothing.
void TFormManttoEqui::VerDocumento() {
  const QString fichero = pagina_.Mantto().DocumentoEscaneado();
  if (!fichero.isEmpty()) common::AbrirDocumento(fichero);
}

}  // namespace equipos
