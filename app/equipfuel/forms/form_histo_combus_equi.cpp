/*
 * Shows the machines' archived refuellings: the machine chosen on the left decides what the three
 * sheets on the right hold, and the bar's commands filter, search, delete, restore, print and
 * export. pagina_ keeps the data, criteria and orders; handlers change it first and then repaint,
 * with Pintar() for the machines and, through it, PintarCombus() for the refuellings and totals.
 * actual_ is the code of the current refuelling, 0 for none. pintando_ mutes the grid and tab
 * signals while code fills the controls. FormShow() does the first load and paint.
 */
#include "app/equipfuel/forms/form_histo_combus_equi.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "app/equipfuel/aceptar_historico_combus_equi.h"
#include "app/equipfuel/disposicion_histo_combus_equi.h"
#include "app/equipfuel/exportar_combus_equi.h"
#include "app/equipfuel/forms/form_filtro_combus_equi.h"
#include "app/equipfuel/forms/rejilla_combus_equi.h"
#include "app/equipfuel/historico_combus_equi.h"
#include "app/equipfuel/informe_histo_combus_equi.h"
#include "app/equipment/forms/rejilla_lista_equi.h"
#include "app/equipment/histo_trabajos_equipo.h"
#include "app/equipment/orden_histo_equipos.h"
#include "app/kit/documento_lineas.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/buscar_rejilla.h"
#include "app/kit/forms/columnas_peticion.h"
#include "app/kit/forms/elegir_excel.h"
#include "app/kit/forms/pestanas_paginas.h"
#include "app/kit/forms/rejillas_historico.h"
#include "app/kit/forms/ventana_progreso.h"
#include "app/lists/forms/columnas_lineas.h"
#include "common/buscar_texto.h"
#include "common/colores_foco.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "common/vista_previa_preparada.h"
#include "platform/grid/header_titles.h"

namespace equipfuel {

// Members are initialised in the order the class declares them, not in the order written here.
// ctx_ has to be declared before pagina_, which receives it, and pagina_ before ini_, because the
// move empties the parameter that pagina_ reads.
TFormHistoCombusEqui::TFormHistoCombusEqui(const calc::CalcContext& ctx, QString ini, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), pagina_(ctx_, ini), ini_(std::move(ini)) {
  setObjectName("TFormHistoCombusEqui");
  setWindowTitle("Histórico de Combustible (Equipos)");
  setMinimumSize(kAnchoMinHistoCombusEqui, kAltoMinHistoCombusEqui);
  resize(kAnchoMinHistoCombusEqui, kAltoMinHistoCombusEqui);
  auto* raiz = new QVBoxLayout(this);
  // The first text of each entry is the name by which findChild() later looks up the button to
  // enable or disable it. Those results are used without a null check, so a name changed here has
  // to change in Pintar() and PintarCombus() too.
  num_combus_ = kit::CrearBarra<TFormHistoCombusEqui>(
      this, raiz, "PnlNumRegCombus",
      {{"AccionFiltro", "Filtro", &TFormHistoCombusEqui::Filtrar},
       {"AccionEliminarFiltroHistoCombusEqui", "Eliminar Filtro", &TFormHistoCombusEqui::EliminarFiltro},
       {"AccionEliminarUno", "Registro Seleccionado", &TFormHistoCombusEqui::EliminarUno},
       {"AccionEliminarEquiSele", "Registros del Equipo Seleccionado", &TFormHistoCombusEqui::EliminarEquiSele},
       {"AccionEliminarTodos", "Todos los registros", &TFormHistoCombusEqui::EliminarTodos},
       {"AccionPasaDatosExcel", "Pasar Datos a Excel", &TFormHistoCombusEqui::ExportarExcel},
       {"VolverABdOriginal", "Restaurar en Bd Original", &TFormHistoCombusEqui::VolverABdOriginal},
       {"AccionEliminarHistoEquipo", "Eliminar registro", &TFormHistoCombusEqui::EliminarEquipo},
       {"AccionImprimir", "Imprimir", &TFormHistoCombusEqui::Imprimir},
       {"AccionBuscar", "Buscar Matrícula", &TFormHistoCombusEqui::Buscar},
       {"AccionBuscarSiguiente", "Buscar Siguiente", &TFormHistoCombusEqui::BuscarSiguiente}});
  findChild<QToolButton*>("AccionBuscar")->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
  auto* division = new QSplitter(Qt::Horizontal, this);
  raiz->addWidget(division, 1);
  QStringList titulos_equipos;
  for (const char* t : equipos::kTitulosHistoEquiposSinHoras) titulos_equipos << QString::fromUtf8(t);
  grid_equi_ = kit::CrearRejillaFilas("GridHistoEqui", titulos_equipos);
  QWidget* izquierda = equipos::PanelEquipos(grid_equi_, num_equipos_, "PnlEqui");
  izquierda->setMinimumWidth(kAnchoMinEquiposHistoCombusEqui);
  izquierda->setMaximumWidth(kAnchoMaxEquiposHistoCombusEqui);
  division_ = division;
  // The signal follows a drag of the handle and not setSizes(), so restoring the saved width in
  // FormShow() does not write it back.
  connect(division, &QSplitter::splitterMoved, this,
          [this, izquierda] { GuardarAnchoHistoCombusEqui(ini_, izquierda->width()); });
  // The machines' pop-up: the search and the column chooser.
  columnas_equi_ = kit::ColumnasConPeticion(
      ctx_, *grid_equi_, "AccionOcultarColumnasHistoEqui", QStringLiteral("Ocultar/Visualizar Columnas"), [] {
        return kit::TPeticionColumnas{QStringLiteral("fConfigGridHistoEqui"), kPaginaCombusEqui};
      });
  QAction* ocultar_equi = columnas_equi_->Accion();
  // Actions are kept in the order they are added. The column chooser is taken out here and added
  // again after the loop, so that it comes below the two searches.
  grid_equi_->removeAction(ocultar_equi);
  const std::pair<const char*, void (TFormHistoCombusEqui::*)()> menu_equi[] = {
      {"AccionBuscarHistoEqui", &TFormHistoCombusEqui::BuscarEquipo},
      {"AccionBuscarSiguienteHistoEqui", &TFormHistoCombusEqui::BuscarSiguienteEquipo}};
  for (const auto& [nombre, accion] : menu_equi) {
    // The grid has to be the parent: Pintar() finds both actions by name among its children.
    auto* a = new QAction(accion == &TFormHistoCombusEqui::BuscarEquipo ? QStringLiteral("Buscar")
                                                                        : QStringLiteral("Buscar Siguiente"),
                          grid_equi_);
    a->setObjectName(QLatin1String(nombre));
    connect(a, &QAction::triggered, this, accion);
    grid_equi_->addAction(a);
  }
  grid_equi_->addAction(ocultar_equi);
  division->addWidget(izquierda);
  auto* derecha = new QWidget;
  auto* de = new QVBoxLayout(derecha);
  de->setContentsMargins(0, 0, 0, 0);
  pestanas_ = new QTabWidget;
  pestanas_->setObjectName("PcHistoCombusEqui");
  for (int n = 1; n <= 3; ++n) {
    QTableWidget* grid = kit::CrearRejillaFilas("GridHistoCombusEqui" + QString::number(n), TitulosCombusEqui());
    // Only the new row is taken from the signal. The range check covers -1, sent when no cell is
    // current, and rows that filas_ does not hold.
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int fila) {
      if (pintando_ || fila < 0 || fila >= static_cast<int>(filas_.size())) return;
      actual_ = filas_[static_cast<std::size_t>(fila)].codigo;
    });
    grids_[static_cast<std::size_t>(n - 1)] = grid;
    // A title click orders the sheet's refuellings (kept per sheet).
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, grid](int c) {
      // When the click leaves no order in force, -1 matches no column and every title turns bold.
      platform::grid::BoldTitlesBut(*grid, pagina_.ClickTitulo(c) ? c : -1);
      PintarCombus();
    });
    columnas_[static_cast<std::size_t>(n - 1)] = kit::ColumnasConPeticion(
        ctx_, *grid, "AccionOcultarColumnas", QStringLiteral("Ocultar/Visualizar Columnas "), [this] {
          // The active page is read each time the request is asked for, not when the grid is
          // built, so it follows the sheet then on view.
          return kit::TPeticionColumnas{
              .Bandera = {}, .Modulo = kPaginaCombusEqui, .PagHistoCombusEqui = pagina_.Paginas().activa};
        });
    pestanas_->addTab(grid, QString::number(n));
    // All sheets start hidden; PintarCombus() passes the tabs to PintarPestanasPaginas() with the
    // pages of the current machine.
    pestanas_->setTabVisible(n - 1, false);
  }
  // Pages count from 0 here, and -1 means no current tab. The page is activated before painting
  // because PintarCombus() reads the rows and totals of the active one. The pintando_ test keeps
  // tab changes made during a repaint from starting another.
  connect(pestanas_, &QTabWidget::currentChanged, this, [this](int pagina) {
    if (pintando_) return;
    pagina_.ActivarPagina(pagina);
    if (pagina >= 0 && pagina < 3) Columnas(pagina)->AplicarAlMostrar();
    PintarCombus();
  });
  de->addWidget(pestanas_, 1);
  de->addWidget(PanelTotalesCombusEqui(totales_, true));
  // Narrower amounts, so that the totals' captions fit beside the machines
  // panel in the smallest window.
  for (QLabel* total : totales_) total->setMinimumWidth(70);
  division->addWidget(derecha);
  division->setStretchFactor(1, 1);
  connect(grid_equi_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
    if (c < 0 || c >= static_cast<int>(std::size(equipos::kColumnasHistoEquiposSinHoras))) return;
    // The column number is turned into its field name, so the headings and
    // kColumnasHistoEquiposSinHoras have to keep the same order. Pintar() then refills the
    // machines in their new order.
    const bool ordena = pagina_.ClickTituloEquipos(QLatin1String(equipos::kColumnasHistoEquiposSinHoras[c]));
    platform::grid::BoldTitlesBut(*grid_equi_, ordena ? c : -1);
    Pintar();
  });
  // The grid under the mouse takes the focus, so the wheel scrolls it.
  common::FocoAlPasarRaton({grid_equi_, grids_[0], grids_[1], grids_[2]});
  // Moving to another machine changes only the right side, so PintarCombus() is enough. Calling
  // Pintar() would refill the very grid that is sending this signal.
  connect(grid_equi_, &QTableWidget::currentCellChanged, this, [this](int fila) {
    const auto& equipos = pagina_.Equipos();
    if (pintando_ || fila < 0 || fila >= static_cast<int>(equipos.size())) return;
    pagina_.ElegirEquipo(equipos[static_cast<std::size_t>(fila)].Equipo);
    PintarCombus();
  });
}

TFormHistoCombusEqui::~TFormHistoCombusEqui() = default;

// Until FormShow() has read the saved size, resize events are not stored; otherwise the
// constructor's minimum size could replace it. Height goes before width in the call.
void TFormHistoCombusEqui::resizeEvent(QResizeEvent* evento) {
  tFormBase::resizeEvent(evento);
  if (tamano_leido_) GuardarTamanoHistoCombusEqui(ini_, height(), width());
}

void TFormHistoCombusEqui::FormShow() {
  if (!tamano_leido_) {  // the sizes saved, within their limits
    const TDisposicionHistoCombusEqui d = LeerDisposicionHistoCombusEqui(ini_);
    resize(d.FormAncho, d.FormAlto);
    layout()->activate();  // the splitter takes the new width before its panes are set
    // With a window 900 wide and a machines panel of 250 the panes get 250 and 650. The lower
    // limit of 1 matters because QSplitter collapses a pane given size 0.
    division_->setSizes({d.Ancho, std::max(1, d.FormAncho - d.Ancho)});
    tamano_leido_ = true;
  }
  // The previous screen has to be noted before the next line overwrites it in the shared state.
  pantalla_anterior_ = ctx_.estado->PantallaEquiActual;
  ctx_.estado->PantallaEquiActual = kPaginaHistoCombusEqui;
  common::EjecutarProtegido([&] {
    pagina_.Mostrar();
    return true;
  });
  // The saved order's title shows plain, the others bold.
  int ordenada = -1;
  // Finds the column whose order has the index name saved in pagina_. With no saved index, or one
  // that belongs to no column shown, ordenada stays -1 and no title is singled out.
  for (int c = 0; c < static_cast<int>(std::size(equipos::kColumnasHistoEquiposSinHoras)); ++c) {
    const kit::TOrdenColumna* o =
        kit::OrdenDeColumna(equipos::kOrdenesHistoEquipos, QLatin1String(equipos::kColumnasHistoEquiposSinHoras[c]));
    if (o && !pagina_.IndiceEquipos().isEmpty() && pagina_.IndiceEquipos() == QLatin1String(o->indice)) ordenada = c;
  }
  platform::grid::BoldTitlesBut(*grid_equi_, ordenada);
  Pintar();
}

// Refills the machines and then everything that depends on the current one. setRowCount() and
// setCurrentCell() can emit currentCellChanged; without pintando_ the handler would call
// ElegirEquipo() and change the machine halfway through the fill.
void TFormHistoCombusEqui::Pintar() {
  pintando_ = true;
  const auto& equipos = pagina_.Equipos();
  grid_equi_->setRowCount(static_cast<int>(equipos.size()));
  for (int i = 0; i < static_cast<int>(equipos.size()); ++i) {
    const equipos::TEquipoArchivado& e = equipos[static_cast<std::size_t>(i)];
    for (int c = 0; c < static_cast<int>(std::size(equipos::kColumnasHistoEquiposSinHoras)); ++c)
      grid_equi_->setItem(i, c,
                          new QTableWidgetItem(equipos::TextoEquipoArchivado(e, equipos::kColumnasHistoEquiposSinHoras[c])));
    // The current row is found again by machine code, since a new order or a deletion may have
    // moved it.
    if (e.Equipo == pagina_.Equipo()) grid_equi_->setCurrentCell(i, 0);
  }
  num_equipos_->setText(QString::number(equipos.size()));
  findChild<QToolButton*>("AccionEliminarHistoEquipo")->setEnabled(pagina_.Equipo() != 0);
  const bool hay_equipos = !equipos.empty();
  grid_equi_->findChild<QAction*>("AccionBuscarHistoEqui")->setEnabled(hay_equipos);
  // Repeating needs a first search, so this stays disabled until BuscarEnEquipos() has run once.
  grid_equi_->findChild<QAction*>("AccionBuscarSiguienteHistoEqui")->setEnabled(hay_equipos && buscado_equipo_);
  // Cleared before the call because PintarCombus() sets and clears the flag itself; it is a plain
  // bool and does not count nested use.
  pintando_ = false;
  PintarCombus();
}

// Repaints the active sheet, the totals, the count and the state of the buttons from pagina_. It
// is called after each change to the refuellings, so an enabling rule belongs here and not in the
// single commands.
void TFormHistoCombusEqui::PintarCombus() {
  pintando_ = true;
  const calc::TPaginas& p = pagina_.Paginas();
  kit::PintarPestanasPaginas(*pestanas_, p);
  columnas_equi_->AplicarAlMostrar();
  if (p.activa >= 0) Columnas(p.activa)->AplicarAlMostrar();
  filas_ = pagina_.Filas();
  // The painter receives the refuelling wanted and its answer becomes the current one. With no
  // active page there is no grid to paint, and actual_ drops to 0.
  actual_ = p.activa >= 0 ? PintarFilasCombusEqui(*Grid(p.activa), filas_, actual_) : 0;
  PintarTotalesCombusEqui(totales_, pagina_.Totales(), !filas_.empty());
  num_combus_->setText(QString::number(filas_.size()));
  // These four can act on more than the sheet in view, so they need only some machine in the
  // history. The next group works from the sheet's own rows and is disabled when it is empty.
  for (const char* nombre : {"VolverABdOriginal", "AccionEliminarTodos", "AccionPasaDatosExcel", "AccionImprimir"})
    findChild<QToolButton*>(nombre)->setEnabled(!pagina_.Equipos().empty());
  const bool hay = !filas_.empty();
  for (const char* nombre : {"AccionEliminarUno", "AccionEliminarEquiSele", "AccionBuscar"})
    findChild<QToolButton*>(nombre)->setEnabled(hay);
  findChild<QToolButton*>("AccionBuscarSiguiente")->setEnabled(hay && buscado_combus_);
  findChild<QToolButton*>("AccionEliminarFiltroHistoCombusEqui")->setEnabled(pagina_.HayFiltro());
  pintando_ = false;
}

// Searches from the current refuelling; repetir goes on with the previous text. A result of 0
// keeps actual_ where it was. The search counts as made even when nothing is found, which enables
// "Buscar Siguiente". buscar_ is shared with the machines' search, so both work on the same search
// state.
void TFormHistoCombusEqui::BuscarEnCombus(bool repetir) {
  if (!common::HayRegistros(static_cast<long long>(filas_.size()))) return;
  common::EjecutarProtegido([&] {
    const int hallado = pagina_.BuscarCombus(actual_, [this, repetir](engine::TDataSet& filas) {
      return kit::BuscarTextoEnDatos(filas, repetir, buscar_, this, QStringLiteral("Histórico"));
    });
    if (hallado > 0) actual_ = hallado;
    return true;
  });
  buscado_combus_ = true;
  PintarCombus();
}

void TFormHistoCombusEqui::Buscar() { BuscarEnCombus(false); }
void TFormHistoCombusEqui::BuscarSiguiente() { BuscarEnCombus(true); }

void TFormHistoCombusEqui::BuscarEnEquipos(bool repetir) {
  if (!common::HayRegistros(static_cast<long long>(pagina_.Equipos().size()))) return;
  common::EjecutarProtegido([&] {
    if (pagina_.BuscarEquipo([this, repetir](engine::TDataSet& filas) {
          return kit::BuscarTextoEnDatos(filas, repetir, buscar_, this, QStringLiteral("Histórico de Equipos"));
        }))
      actual_ = 0;
    return true;
  });
  buscado_equipo_ = true;
  Pintar();
}

void TFormHistoCombusEqui::BuscarEquipo() { BuscarEnEquipos(false); }
void TFormHistoCombusEqui::BuscarSiguienteEquipo() { BuscarEnEquipos(true); }

// Triggers the chooser of the active sheet, as if picked from its grid's menu; with no active page
// it does nothing.
void TFormHistoCombusEqui::OcultarColumnas() {
  const int pagina = pagina_.Paginas().activa;
  if (pagina >= 0) Columnas(pagina)->Accion()->trigger();
}

void TFormHistoCombusEqui::VolverABdOriginal() {
  TFormFiltroCombusEqui dialogo(ctx_, pagina_.Criterios(), this, TUsoCriteriosEqui::Retorna);
  // Runs at each Aceptar while the dialog stays open, so the machine and the row count are read
  // anew every time. cambiado_ is set once anything has been restored and is not cleared here. The
  // repaint inside shows the result behind the open dialog.
  dialogo.Ejecutar = [this](bool seleccionado, const app::lists::TCriteriosCombus& criterios) {
    common::EjecutarProtegido([&] {
      kit::TVentanaProgreso progreso;
      if (AceptarRetornarCombusEqui(ctx_, seleccionado, pagina_.Equipo(), static_cast<long long>(filas_.size()),
                                    criterios, &progreso) > 0)
        cambiado_ = true;
      return true;
    });
    PintarCombus();
  };
  dialogo.ShowModal();
  PintarCombus();
}

// The machines are repainted only when the page reports a deletion, because the list and its
// current row may then differ.
void TFormHistoCombusEqui::EliminarEquipo() {
  if (pagina_.EliminarEquipo()) Pintar();
}

// Cancelar keeps the criteria in force, but the current refuelling is forgotten either way and
// PintarFilasCombusEqui() is asked with 0.
void TFormHistoCombusEqui::Filtrar() {
  TFormFiltroCombusEqui dialogo(ctx_, pagina_.Criterios(), this);
  if (dialogo.ShowModal() == QDialog::Accepted) pagina_.FiltroAceptado(dialogo.Criterios());
  actual_ = 0;
  PintarCombus();
}

void TFormHistoCombusEqui::EliminarFiltro() {
  // Default criteria stand for no filter. actual_ is kept, so the same refuelling is asked for
  // again in the longer list.
  pagina_.FiltroAceptado({});
  PintarCombus();
}

void TFormHistoCombusEqui::EliminarUno() {
  common::EjecutarProtegido([&] {
    // The current refuelling is forgotten only if something was deleted; when the result is 0 the
    // selection stays.
    if (pagina_.EliminarUno(actual_) > 0) actual_ = 0;
    return true;
  });
  PintarCombus();
}

namespace {

// The criteria dialog after the deletion's question: the criteria the
// deletion takes, false when given up.
std::function<bool(app::lists::TCriteriosCombus&)> CriteriosBorradoEqui(const calc::CalcContext& ctx, QWidget* owner) {
  // The context is captured by value, so the returned function does not depend on the caller's
  // reference. c goes in as the dialog's starting criteria and is overwritten only on Aceptar, so
  // giving up leaves it unchanged.
  return [ctx, owner](app::lists::TCriteriosCombus& c) {
    TFormFiltroCombusEqui dialogo(ctx, c, owner);
    if (dialogo.ShowModal() != QDialog::Accepted) return false;
    c = dialogo.Criterios();
    return true;
  };
}

}  // namespace

// The page runs the deletion and calls the function passed to it for the criteria. actual_ is
// cleared whatever the outcome, since the refuelling it names may be gone.
void TFormHistoCombusEqui::EliminarEquiSele() {
  common::EjecutarProtegido([&] {
    pagina_.EliminarDelEquipo(CriteriosBorradoEqui(ctx_, this));
    return true;
  });
  actual_ = 0;
  PintarCombus();
}

void TFormHistoCombusEqui::EliminarTodos() {
  common::EjecutarProtegido([&] {
    pagina_.EliminarTodos(CriteriosBorradoEqui(ctx_, this));
    return true;
  });
  actual_ = 0;
  PintarCombus();
}

void TFormHistoCombusEqui::Imprimir() {
  // Starts with empty criteria, not with the page's filter as the restore and export dialogs do.
  TFormFiltroCombusEqui dialogo(ctx_, {}, this, TUsoCriteriosEqui::InformeHisto);
  // The dialog is captured by reference to read the report kind, which Ejecutar does not receive.
  // That holds because the function runs only while ShowModal() below is still active.
  dialogo.Ejecutar = [this, &dialogo](bool seleccionado, const app::lists::TCriteriosCombus& criterios) {
    common::EjecutarProtegido([&] {
      const int tipo = dialogo.TipoListado();
      // Declared outside the inner block so that the report outlives the progress window, which is
      // destroyed before the preview opens.
      std::optional<platform::report::PreparedReport> informe;
      {
        kit::TVentanaProgreso progreso;
        // Machine 0 stands for all machines. The kind is already 0 or more here, because Aceptar()
        // returns early without one.
        informe = GenerarInformeHistoCombusEqui(ctx_, {seleccionado ? pagina_.Equipo() : 0, criterios, tipo},
                                                &progreso);
      }
      if (!informe) return true;
      const QString titulo = TituloHistoCombusEqui(static_cast<TTipoInformeCombusEqui>(tipo));
      // When set, MostrarInforme receives the report and title in place of the preview window.
      if (MostrarInforme)
        MostrarInforme(*informe, titulo);
      else
        common::MostrarVistaPreviaPreparada(*informe, titulo);
      return true;
    });
  };
  dialogo.ShowModal();
}

void TFormHistoCombusEqui::ExportarExcel() {
  TFormFiltroCombusEqui dialogo(ctx_, pagina_.Criterios(), this, TUsoCriteriosEqui::ExcelHisto);
  dialogo.Ejecutar = [this](bool seleccionado, const app::lists::TCriteriosCombus& criterios) {
    // A chooser set from outside replaces the save dialog, which otherwise starts in the program's
    // own folder.
    const auto elegir = ElegirArchivoExcel ? ElegirArchivoExcel : [this] {
      return kit::ElegirArchivoExcel(this, QCoreApplication::applicationDirPath());
    };
    common::EjecutarProtegido([&] {
      kit::TVentanaProgreso progreso;
      platform::spreadsheet::TDesktopDocumentOpener escritorio;
      TCriteriosExcelCombusEqui c;
      c.equipo = seleccionado ? pagina_.Equipo() : 0;
      c.criterios = criterios;
      // Limits the export to the history; this dialog offers no history choice to read it from.
      c.solo_historico = true;
      // With a chooser set from outside no opener is passed, so the workbook is written without
      // being opened on the desktop.
      ExportarCombusEquiExcel(ctx_, c, elegir, ElegirArchivoExcel ? nullptr : &escritorio, nullptr, &progreso);
      return true;
    });
  };
  dialogo.ShowModal();
}

}  // namespace equipfuel
