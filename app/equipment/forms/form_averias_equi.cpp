/*
 * Shows machines, the chosen machine's breakdowns and the chosen breakdown's details, all read
 * from one page object that holds the rows and the selection. Painting runs downwards, from Pintar
 * through PintarAverias to PintarAveria, and a change of selection enters at the level below the
 * grid it came from. While pintando_ is set, the grid, tab and splitter signals are ignored, so
 * that painting does not count as a user's choice. Commands open modal windows and then repaint as
 * much as they may have changed. The filter dialog at the end converts between the page's filter
 * and the one shared by the breakdown dialogs.
 */
#include "app/equipment/forms/form_averias_equi.h"

#include <QAction>
#include <QComboBox>
#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <tuple>

#include "app/equipment/forms/form_histo_aver_equi.h"
#include "app/equipment/forms/form_lineas_equi.h"
#include "app/equipment/forms/form_lista_averias_equi.h"
#include "app/equipment/forms/importes_averias_equi.h"
#include "app/equipment/forms/menu_equipos_rejilla.h"
#include "app/equipment/forms/rejilla_lista_equi.h"
#include "app/equipment/ventanas_mantto_equi.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/columnas_rejilla.h"
#include "app/kit/forms/form_lineas.h"
#include "app/kit/forms/menu_botones.h"
#include "app/kit/forms/ventana_pagina_documento.h"
#include "app/lists/lineas_registro.h"
#include "app/shell/registro_modulos.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"
#include "platform/grid/header_titles.h"

namespace equipos {

namespace {

QString TextoAver(const char* t) { return QString::fromUtf8(t); }

// The titles are made bold before the columns are widened to them, since bold text takes more
// room.
QTableWidget* TablaAverias(const char* nombre, const QStringList& titulos) {
  QTableWidget* t = kit::CrearRejillaLista(nombre, titulos);
  QFont negrita = t->horizontalHeader()->font();
  negrita.setBold(true);
  t->horizontalHeader()->setFont(negrita);
  platform::grid::WidenToTitles(*t);
  return t;
}

// The registry is asked on each call, so an editor registered later is noticed at the next paint.
bool EditorRegistrado() {
  return app::shell::Registro().BuscarVentana<TFormEdAveriasEquiFirma>(kFormEdAveriasEqui) != nullptr;
}

}  // namespace

TFormAveriasEqui::TFormAveriasEqui(const calc::CalcContext& ctx, QString ini, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), ini_(ini) {
  setObjectName("FormAveriasEqui");
  setWindowTitle("Averias de Equipos");
  // The page comes first because the menu below takes its machine list. `ini` may be moved here:
  // ini_ already holds its own copy, used for the line sheets and the history window.
  pagina_ = std::make_unique<TPaginaAveriasEqui>(ctx_, estado_, std::move(ini));
  auto* raiz = new QVBoxLayout(this);
  kit::CrearBarra<TFormAveriasEqui>(
      this, raiz, "PnlRegAver",
      {{"AccionAnadir", "Añadir", &TFormAveriasEqui::Anadir},
       {"AccionEditar", "Editar", &TFormAveriasEqui::Editar},
       {"AccionEliminar", "Eliminar", &TFormAveriasEqui::Eliminar},
       {"AccionImprimir", "Imprimir", &TFormAveriasEqui::Imprimir},
       {"AccionFiltroAverEqui", "Filtrar", &TFormAveriasEqui::Filtro},
       {"AccionEliminarFiltroAverEqui", "Eliminar Filtro", &TFormAveriasEqui::EliminarFiltro},
       {"AccionPasaDatosHistoAver", "Pasar Averías al Histórico", &TFormAveriasEqui::PasaDatosHisto},
       {"AccionPasaDatosExcel", "Pasar Datos a Excel", &TFormAveriasEqui::PasaDatosExcel},
       {"AccionHistoAverias", "Histórico de Averías", &TFormAveriasEqui::Historico},
       {"AccionDocEscaneadoA", "Ver documento escaneado", &TFormAveriasEqui::DocumentoAnverso},
       {"AccionDocEscaneadoR", "Ver documento escaneado", &TFormAveriasEqui::DocumentoReverso}});

  // The machines: their count over their grid; their commands (the
  // register's and the column chooser) in the grid's pop-up, as the other
  // machine pages have them.
  division_ = new QSplitter(Qt::Horizontal, this);
  // PanelEquipos also sets num_equipos_, the label where Pintar writes the number of machines.
  GridEqui = TablaAverias("GridEqui", {TextoAver("Matrícula Equipo"), TextoAver("Código Equipo"), "Equipo",
                                       "Horas Trabajo", TextoAver("Matrícula Vehículo")});
  division_->addWidget(PanelEquipos(GridEqui, num_equipos_, "PnlEquipos"));
  auto* derecha = new QWidget;
  auto* de = new QHBoxLayout(derecha);
  de->setContentsMargins(0, 0, 0, 0);
  QStringList titulos;
  // Titles, cell texts and title clicks all go by the index in ColumnasAveriasEqui, so a grid
  // column and its entry there must keep the same position.
  for (const TColumnaAveriasEqui& c : ColumnasAveriasEqui()) titulos << QString::fromUtf8(c.titulo);
  GridAveriasEqui = TablaAverias("GridAveriasEqui", titulos);
  de->addWidget(GridAveriasEqui, 1);
  GridGrupoAver = new QListWidget;
  GridGrupoAver->setObjectName("GridGrupoAver");
  GridGrupoAver->setToolTip(TextoAver("Grupo de Avería"));
  GridGrupoAver->setMaximumWidth(160);
  de->addWidget(GridGrupoAver);
  division_->addWidget(derecha);
  division_->setStretchFactor(1, 1);
  // The chooser's designed pages: the machines' columns (the equipment
  // pages' "Equipos" page) and the breakdowns'.
  columnas_equi_ = new kit::TColumnasAlmacen(ctx_, *GridEqui, {QStringLiteral("fConfigGridEquiAverias"), kPaginaAveriasEqui});
  columnas_aver_ = new kit::TColumnasAlmacen(ctx_, *GridAveriasEqui, {{}, kPaginaAveriasEqui});

  vertical_ = new QSplitter(Qt::Vertical, this);
  auto* vertical = vertical_;
  vertical->addWidget(division_);
  auto* abajo = new QWidget;
  abajo->setObjectName("PnlBdAux");
  auto* ab = new QVBoxLayout(abajo);
  ab->setContentsMargins(0, 0, 0, 0);
  kit::CrearPieTotal(*ab, "LblDatosEqui");
  PcInfo = new QTabWidget;
  PcInfo->setObjectName("PcInfo");
  // The page receives and returns the current tab as an index (CambiarPagina, Pagina), so the
  // order of these tabs matters: "Avería" is 0 and "Reparación" 1, and a tab inserted earlier
  // shifts those after it.
  PcInfo->addTab(kit::CrearMemo("DbmAveria"), TextoAver("Avería"));
  PcInfo->addTab(kit::CrearMemo("DbmReparacion"), TextoAver("Reparación"));
  // Sheet i shows list i of ListaAveriaEqui, so the titles here must stay in that function's
  // order.
  lineas_ = kit::AnadirHojasLineas(*PcInfo, {"Mano de Obra", "Materiales", "Trabajos Externos"},
                                   [this](std::size_t i, QWidget* hoja) {
                                     const TListaEqui& lista = ListaAveriaEqui(static_cast<int>(i));
                                     return kit::CrearDetalleLineas(ctx_, lista.ventana, *lista.desc, ini_, hoja);
                                   });
  auto* importes = CrearImportesAveriaEqui(app::lists::EtiquetasAveriasEqui());
  PcInfo->addTab(kit::Desplazable(importes), "Importes");
  PcInfo->addTab(kit::CrearMemo("DbmOperarios"), "Operarios");
  PcInfo->addTab(kit::CrearMemo("DbmNotas"), "Notas");
  ab->addWidget(PcInfo, 1);
  vertical->addWidget(abajo);
  vertical->setStretchFactor(0, 1);
  raiz->addWidget(vertical, 1);

  // Row -1 arrives when the grid loses its current cell. The machines themselves have not changed,
  // so painting starts at the breakdowns.
  connect(GridEqui, &QTableWidget::currentCellChanged, this, [this](int fila) {
    const auto& filas = pagina_->Equipos().Filas();
    if (pintando_ || fila < 0 || fila >= static_cast<int>(filas.size())) return;
    pagina_->ElegirEquipo(filas[static_cast<std::size_t>(fila)].Codigo);
    PintarAverias();
  });
  // The menu's refresh asks for the machine that was current, so a change made through the pop-up
  // keeps the place in the list. menu_ must exist before the grid's menu, which takes a reference
  // to it.
  menu_ = std::make_unique<TMenuEquipos>(ctx_, pagina_->Equipos(),
                                         [this] { pagina_->Refrescar(pagina_->Equipos().Equipo()); });
  menu_equipos_ = new TMenuEquiposRejilla(ctx_, *GridEqui, *this, *menu_, [this] { Pintar(); });
  // RefrescarAvisos is a public member that is still empty here and is set after construction. The
  // lambda looks it up when it runs; copying it now would keep the empty one.
  menu_equipos_->RefrescarAvisos = [this] {
    if (RefrescarAvisos) RefrescarAvisos();
  };
  const std::tuple<QTableWidget*, const char*, const char*, void (TFormAveriasEqui::*)()> choosers[] = {
      {GridEqui, "AccionOcultarColumnasEqui", "Ocultar/Visualizar columnas", &TFormAveriasEqui::OcultarColumnasEqui},
      {GridAveriasEqui, "AccionOcultarColumnasAver", "Ocultar/Visualizar Columnas",
       &TFormAveriasEqui::OcultarColumnasAver}};
  // The breakdowns' pop-up: the toolbar's commands on a breakdown, then
  // the column chooser.
  kit::MenuDeBotones(*GridAveriasEqui, *this,
                     {"AccionAnadir", "AccionEditar", "AccionEliminar", "-", "AccionImprimir", "-",
                      "AccionFiltroAverEqui", "AccionEliminarFiltroAverEqui", "-", "AccionHistoAverias", "-"});
  for (const auto& [grid, nombre, texto, accion] : choosers) {
    auto* a = new QAction(QString::fromUtf8(texto), grid);
    a->setObjectName(QLatin1String(nombre));
    connect(a, &QAction::triggered, this, accion);
    grid->addAction(a);
  }
  // The page is read again after the editor closes, since the machine shown may have been altered
  // there.
  connect(GridEqui, &QTableWidget::cellDoubleClicked, this, [this] {
    if (EditarEquipo) EditarEquipo();
    pagina_->Refrescar();
    Pintar();
  });
  // Another breakdown leaves both grids as they are, so only the details are painted.
  connect(GridAveriasEqui, &QTableWidget::currentCellChanged, this, [this](int fila) {
    const auto& filas = pagina_->Averias();
    if (pintando_ || fila < 0 || fila >= static_cast<int>(filas.size())) return;
    pagina_->ElegirAveria(filas[static_cast<std::size_t>(fila)].Codigo);
    PintarAveria();
  });
  connect(GridAveriasEqui, &QTableWidget::cellDoubleClicked, this, [this] { Editar(); });
  // The clicked column gives the field name through the same table that made the titles; the grid
  // is painted again only when ClickTitulo returns true.
  connect(GridAveriasEqui->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
    if (pagina_->ClickTitulo(QString::fromUtf8(ColumnasAveriasEqui()[static_cast<std::size_t>(columna)].campo)))
      PintarAverias();
  });
  // The sizes are applied after the page has taken the new tab, so they are the ones it gives for
  // that tab.
  connect(PcInfo, &QTabWidget::currentChanged, this, [this](int p) {
    if (pintando_) return;
    pagina_->CambiarPagina(p);
    Medidas();
  });
  // The panels' sizes are kept (within their limits) for the next show.
  connect(division_, &QSplitter::splitterMoved, this, [this] {
    if (!pintando_) pagina_->MoverEquipos(division_->sizes().value(0));
  });
  // Position 1 is the lower panel; position 0 would give the height of the grids above it.
  connect(vertical_, &QSplitter::splitterMoved, this, [this] {
    if (!pintando_) pagina_->MoverPanel(vertical_->sizes().value(1));
  });
  kit::EnlazarEstado(*this, estado_);
}

// The callback is dropped in the destructor's body, which runs before any member is destroyed, so
// a late change of state cannot call back into a window that is being taken apart.
TFormAveriasEqui::~TFormAveriasEqui() { estado_.AlCambiar = nullptr; }

// The page is made ready before Pintar, which only shows what the page holds.
void TFormAveriasEqui::FormShow() {
  columnas_equi_->Aplicar();
  columnas_aver_->Aplicar();
  pagina_->Mostrar();
  Pintar();
}

// Paints the whole window. Filling the machine grid moves its current cell, which without the flag
// would choose a machine through the signal. The flag is lowered before PintarAverias, which
// raises and lowers it for itself.
void TFormAveriasEqui::Pintar() {
  pintando_ = true;
  PintarRejillaEquipos(*GridEqui, pagina_->Equipos());
  num_equipos_->setText(QString::number(pagina_->Equipos().Filas().size()));
  menu_equipos_->Actualizar();
  GridEqui->setToolTip(estado_.HintRejilla("GridEqui"));
  PcInfo->setCurrentIndex(pagina_->Pagina());
  Medidas();
  pintando_ = false;
  PintarAverias();
}

// Sets both splitters from the page's sizes, leaving at least 200 for the breakdowns and 150 for
// the upper part. With a machines' width of 300, a splitter 1000 wide gets {300, 700}; one only
// 400 wide is reckoned as 500 and gets {300, 200}, which Qt then scales to the real width. Without
// these minimums the second size could be zero or negative.
void TFormAveriasEqui::Medidas() {
  // The old value is put back rather than false, because Pintar calls this in the middle of its
  // own painting and still needs the flag.
  const bool antes = pintando_;
  pintando_ = true;
  const int ancho = std::max(division_->width(), pagina_->AnchoEquipos() + 200);
  division_->setSizes({pagina_->AnchoEquipos(), ancho - pagina_->AnchoEquipos()});
  const int alto = std::max(vertical_->height(), pagina_->AlturaPanel() + 150);
  vertical_->setSizes({alto - pagina_->AlturaPanel(), pagina_->AlturaPanel()});
  pintando_ = antes;
}

// Fills the breakdown grid and hands over the page's current breakdown code along with the rows.
// The column numbers 4 to 8 are positions in ColumnasAveriasEqui counted from 0, so inserting a
// column before them means changing them too.
void TFormAveriasEqui::PintarAverias() {
  pintando_ = true;
  const int columnas = static_cast<int>(ColumnasAveriasEqui().size());
  kit::PintarFilas(
      *GridAveriasEqui, pagina_->Averias(), pagina_->Averia(),
      [columnas](const TFilaAveriaEqui& f) {
        QStringList textos;
        for (int c = 0; c < columnas; ++c) textos << TextoColumnaAveria(f, c);
        return textos;
      },
      {4, 5, 6, 7, 8});
  GridAveriasEqui->setToolTip(estado_.HintRejilla("GridAveriasEqui"));
  pintando_ = false;
  PintarAveria();
}

// Last step of every repaint: the groups and the three line sheets are switched to the current
// machine and breakdown.
void TFormAveriasEqui::PintarAveria() {
  GridGrupoAver->clear();
  GridGrupoAver->addItems(pagina_->Grupos());
  kit::CambiarLineas(lineas_, pagina_->Equipos().Equipo(), pagina_->Averia());
  // The editor opens only once its module has registered it.
  if (!EditorRegistrado()) {
    // The three actions are only ever switched off here, never on, and this comes before AlCambiar
    // so that whoever listens sees the final state.
    for (const char* a : {"AccionAnadir", "AccionEditar", "AccionEliminar"}) estado_.HabilitarAccion(a, false);
  }
  if (estado_.AlCambiar) estado_.AlCambiar();
}

// Opens the editor to add (1), edit (2) or delete (3). The codes are read beforehand, so the
// refresh returns to the same machine. Editing breakdown 12 of machine 5 ends in Refrescar(5, 12);
// deleting it ends in Refrescar(5, 0), since 12 may no longer exist, and adding passes 0 both to
// the editor and to the refresh.
void TFormAveriasEqui::AbrirEditor(int modo) {
  const int equipo = pagina_->Equipos().Equipo();
  const int averia = modo == 1 ? 0 : pagina_->Averia();
  common::EjecutarProtegido([&] {
    AbrirEdAveriasEqui(ctx_, modo, equipo, averia, this);
    return true;
  });
  pagina_->Refrescar(equipo, modo == 2 ? averia : 0);
  Pintar();
}

void TFormAveriasEqui::Anadir() {
  if (pagina_->PuedeAnadir()) AbrirEditor(1);
}

// The check is needed even with a disabled button, because a double click on the grid calls this
// directly.
void TFormAveriasEqui::Editar() {
  if (pagina_->PuedeEditar()) AbrirEditor(2);
}

void TFormAveriasEqui::Eliminar() {
  if (pagina_->PuedeEliminar()) AbrirEditor(3);
}

// The result of ShowModal is not needed: on acceptance the dialog has already filtered the page
// through Aplicar. The shared DialogoAceptado is then lowered so that it does not stay set for
// other code that reads it.
void TFormAveriasEqui::Filtro() {
  ctx_.estado->PantallaEquiActual = kPaginaAveriasEqui;
  {
    TFormFiltroAveriasEqui dialogo(ctx_, *pagina_, this);
    dialogo.ShowModal();
  }
  ctx_.estado->DialogoAceptado = false;
  PintarAverias();
}

// Uses the same dialog class as PasaDatosHisto, told apart by the mode. Here only the details are
// painted afterwards and the page is not read again.
void TFormAveriasEqui::Imprimir() {
  {
    TFormFiltroListaAveriasEqui dialogo(ctx_, *pagina_, kModoListaAveriasEqui, this);
    dialogo.ShowModal();
  }
  PintarAveria();
}

// Moving breakdowns to the history takes them from this list, so the page is read again and
// everything painted.
void TFormAveriasEqui::PasaDatosHisto() {
  {
    TFormFiltroListaAveriasEqui dialogo(ctx_, *pagina_, kModoPasarAveriasEqui, this);
    dialogo.ShowModal();
  }
  pagina_->Refrescar();
  Pintar();
}

void TFormAveriasEqui::PasaDatosExcel() {
  {
    TFormFiltroExcelAverEqui dialogo(ctx_, *pagina_, this);
    dialogo.ShowModal();
  }
  GridAveriasEqui->setFocus();
}

// The page code is set before the history window is built and put back after it has been
// destroyed, before this page is read again.
void TFormAveriasEqui::Historico() {
  ctx_.estado->PantallaEquiActual = kPaginaHistoAverEqui;
  {
    TFormHistoAverEqui historico(ctx_, ini_, this);
    historico.ShowModal();
  }
  ctx_.estado->PantallaEquiActual = kPaginaAveriasEqui;
  pagina_->Refrescar();
  Pintar();
}

void TFormAveriasEqui::BuscarEquipo() { menu_equipos_->Buscar(); }
void TFormAveriasEqui::BuscarSiguienteEquipo() { menu_equipos_->BuscarSiguiente(); }

void TFormAveriasEqui::OcultarColumnasEqui() { columnas_equi_->OcultarVisualizar(this); }
void TFormAveriasEqui::OcultarColumnasAver() { columnas_aver_->OcultarVisualizar(this); }

// The filter concerns breakdowns only, so the machine grid is left alone.
void TFormAveriasEqui::EliminarFiltro() {
  pagina_->EliminarFiltro();
  PintarAverias();
}

// The argument picks the side: true the front, false the back.
void TFormAveriasEqui::DocumentoAnverso() { kit::AbrirFichero(pagina_->DocumentoEscaneado(true)); }
void TFormAveriasEqui::DocumentoReverso() { kit::AbrirFichero(pagina_->DocumentoEscaneado(false)); }

// CbEstado and BtnEliminaFiltroEstado are only public names for widgets the base constructor has
// already made; the base class goes on working with its own pointers to them.
TFormFiltroAveriasEqui::TFormFiltroAveriasEqui(const calc::CalcContext& ctx, TPaginaAveriasEqui& pagina,
                                               QWidget* owner)
    : averias::TFormFiltroEstadoAverias(ctx,
                                        {"FormFiltroAveriasEqui", false, QStringLiteral("  Estado"),
                                         TextoAver("Estado de Averías"), "CbEstado", "BtnEliminaFiltroEstado",
                                         EstadosAveriasEqui(), QStringLiteral("Grupo"), true},
                                        owner),
      CbEstado(estado_),
      BtnEliminaFiltroEstado(quitar_estado_),
      pagina_(pagina) {}

// Lowered before the base class shows the criteria, so an acceptance left over from an earlier
// dialog is not taken for this one's.
void TFormFiltroAveriasEqui::FormShow() {
  ctx_.estado->DialogoAceptado = false;
  averias::TFormFiltroEstadoAverias::FormShow();
}

// Translates the page's filter for the base dialog. The state's caption is left out, as Aplicar
// derives it again from the index.
averias::TFiltroAverias TFormFiltroAveriasEqui::Actual() const {
  const TFiltroAveriasEqui& f = pagina_.Filtro();
  averias::TFiltroAverias a;
  a.Estado = f.Estado;
  a.Taller = f.Taller;
  a.Grupo = f.Grupo;
  a.Desde = f.Desde;
  a.Hasta = f.Hasta;
  return a;
}

// The reverse of Actual. A state of 0 or more is an index into EstadosAveriasEqui, the same list
// the dialog was built with, so state 1 takes the caption at position 1; a negative state means
// none and gives an empty caption.
void TFormFiltroAveriasEqui::Aplicar(const averias::TFiltroAverias& a) {
  TFiltroAveriasEqui f;
  f.Estado = a.Estado;
  f.TextoEstado = a.Estado >= 0 ? EstadosAveriasEqui()[a.Estado] : QString();
  f.Taller = a.Taller;
  f.Grupo = a.Grupo;
  f.Desde = a.Desde;
  f.Hasta = a.Hasta;
  pagina_.Filtrar(f);
}

}  // namespace equipos
