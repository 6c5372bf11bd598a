/*
 * Shows a vehicle's maintenance records in a grid, with the current record's lines, amounts and
 * notes in tabs below and its tasks in a panel at the side. The constructor builds the controls,
 * and FormShow restores the stored panel sizes and paints. Records, current position and filter
 * live in pagina_; actions change it or open a dialog, then refresh the screen. Pintar refills the
 * grid, whereas SeguirActual only moves the selection, and both end by refreshing the detail and
 * notifying estado_. The context menu is derived from the buttons, so both run the same actions.
 */
#include "app/maintenance/forms/form_mantenimiento.h"

#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "app/calc/prox_mantto_vehiculo.h"
#include "app/kit/forms/hoja_importes.h"
#include "app/kit/forms/navegador_rejilla.h"
#include "app/kit/forms/ventana_pagina_documento.h"
#include "app/lists/forms/controles_ventana.h"
#include "app/maintenance/forms/barra_mantto.h"
#include "app/maintenance/forms/form_ed_mantenimiento.h"
#include "app/maintenance/forms/form_exportar_mantto.h"
#include "app/maintenance/forms/form_histo_mantto.h"
#include "app/maintenance/forms/form_lineas_mantto.h"
#include "app/maintenance/forms/form_prox_mantto_filtro.h"
#include "app/maintenance/forms/form_ver_prox_mantto.h"
#include "app/maintenance/forms/titulos_importes_mantto.h"
#include "app/purchasing/ventanas_compras.h"
#include "common/buscar_texto.h"
#include "common/controles_fecha.h"
#include "common/util_sistema.h"

namespace mantto {

namespace {

// The order is that of the grid headings and of the array built in Pintar. A column added, removed
// or moved has to change in all three places.
const char* const kColumnas[] = {"NUM_PEDIDO", "FECHA", "KILOMETROS", "HORAS", "TOTAL_MANTTO", "FACTURA", "S_TALLER"};

}  // namespace

TFormMantenimiento::TFormMantenimiento(const calc::CalcContext& ctx, QString rutaIni, std::function<int()> vehiculo,
                                       QWidget* owner)
    : TVentanaPagina(ctx, std::move(rutaIni), std::move(vehiculo), "FormMantenimiento",
                     QStringLiteral("Mantenimiento"), owner) {
  auto* raiz = new QVBoxLayout(this);
  // Comes first because the navigator, the splitter and the context menu below all use grid_.
  CrearListaPagina("GridManttoVehi", {"Parte Nº", "Fecha", "Kilómetros", "Horas", "Total", "Factura", "Taller"},
                   kColumnas);
  CrearBarra<TFormMantenimiento>(
      this, raiz, "PnlNumRegMantto",
      {{"AccionAnadir", "Añadir", &TFormMantenimiento::Anadir},
       {"AccionEditar", "Editar", &TFormMantenimiento::Editar},
       {"AccionEliminar", "Eliminar", &TFormMantenimiento::Eliminar},
       {"AccionEliminarTodos", "Eliminar todos", &TFormMantenimiento::EliminarTodos},
       {"AccionFiltroMantto", "Filtro", &TFormMantenimiento::Filtrar},
       {"AccionEliminarFiltroMantto", "Eliminar Filtro", &TFormMantenimiento::EliminarFiltro},
       {"AccionBuscarMantto", "Buscar", &TFormMantenimiento::Buscar},
       {"AccionBuscarSiguienteMantto", "Buscar Siguiente", &TFormMantenimiento::BuscarSiguiente},
       {"AccionDocEscaneadoA", "Ver documento", &TFormMantenimiento::VerDocumento},
       {"AccionVerProxMantto", "Ver Próximo Mantenimiento", &TFormMantenimiento::VerProxMantto},
       {"AccionProxMantto", "Próximo Mantenimiento", &TFormMantenimiento::ProxMantto},
       {"AccionPasaDatosExcel", "Pasar Datos a Excel", &TFormMantenimiento::PasaDatosExcel},
       {"AccionGenerarConduce", "Generar Conduce", &TFormMantenimiento::GenerarConduce}});
  // The record navigator beside the count panel.
  if (auto* barra = qobject_cast<QBoxLayout*>(raiz->itemAt(0)->layout())) {
    // The bar is looked up as item 0 of raiz, so nothing may be placed in that layout ahead of it.
    // If the item is not a box layout, the navigator is left out.
    barra->insertWidget(1, kit::NavegadorRejilla(this, *grid_, "DBNavigator1"));
  }

  // The records and their detail on the left, the tasks panel on the right.
  auto* division = new QSplitter(Qt::Horizontal, this);
  division->setObjectName("SplitterTareasMantto");
  // Keeps either side from being dragged down to nothing.
  division->setChildrenCollapsible(false);
  auto* izquierda = new QWidget(division);
  auto* capa_registros = new QVBoxLayout(izquierda);
  capa_registros->setContentsMargins(0, 0, 0, 0);
  capa_registros->addWidget(grid_, 1);
  tareas_.Crear("Panel5", "GridTareas", "GridOtrasTareas", 260, division);
  // Stretch 1 against 0 gives extra width to the records, while the tasks panel keeps its own when
  // the window grows.
  division->setStretchFactor(0, 1);
  division->setStretchFactor(1, 0);
  raiz->addWidget(division, 1);
  // Dragging a divider passes the new size to pagina_, the same place FormShow reads it from. This
  // one carries the panel's width, the next the height of the lower task grid.
  connect(division, &QSplitter::splitterMoved, this,
          [this] { pagina_->MoverTareas(tareas_.Panel->width()); });
  connect(tareas_.Panel, &QSplitter::splitterMoved, this,
          [this] { pagina_->MoverOtrasTareas(tareas_.Otras->height()); });
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  // A scroll area reports this position in viewport coordinates, so it is mapped through the
  // viewport; mapping through the grid itself would shift the menu by the size of the headers.
  connect(grid_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& punto) { MenuRegistros()->popup(grid_->viewport()->mapToGlobal(punto)); });

  detalle_ = new QTabWidget(this);
  detalle_->setObjectName("PcMantto");
  const TTipoLineasMantto tipos[] = {TTipoLineasMantto::ManoObra, TTipoLineasMantto::Materiales,
                                     TTipoLineasMantto::TrabajoExterno};
  const char* nombres[] = {"Mano de Obra", "Materiales", "Trabajos Externos"};
  for (int i = 0; i < 3; ++i) {
    auto* hoja = new QWidget;
    detalle_->addTab(hoja, nombres[i]);
    // Starts on vehicle 0 and record 0; MostrarActual later points the list at the real record.
    // The list's factory captures the context by reference, so it receives the member ctx_, which
    // outlives this constructor.
    lineas_[static_cast<std::size_t>(i)] = new TFormLineasMantto(ctx_, 0, 0, tipos[i], ini_, hoja);
    lineas_[static_cast<std::size_t>(i)]->IncrustarEn(hoja);
  }
  // The three blocks side by side, the total under the first: the tab stays
  // as low as the longest block.
  detalle_->addTab(kit::CrearHojaImportes({{QStringLiteral(" Mano de Obra "), kEtiquetasManoObra, kTitulosManoObra},
                                           {QStringLiteral(" Materiales "), kEtiquetasMateriales, kTitulosMateriales},
                                           {QStringLiteral(" Trabajos Externos  "), kEtiquetasTrabajoExterno,
                                            kTitulosTrabajoExterno}},
                                          QStringLiteral("LblImporteTotal"), QStringLiteral(" Importe Total ")),
                   "Importes");
  detalle_->addTab(kit::CrearMemo("MemoNotas"), "Notas");
  // Connected after the last addTab, because adding the first tab already emits currentChanged and
  // would report a page the user did not choose. The page numbers follow the order of adding: 0 to
  // 2 for the lines, 3 for the amounts, 4 for the notes.
  connect(detalle_, &QTabWidget::currentChanged, this, [this](int p) { pagina_->CambiarPagina(p); });
  capa_registros->addWidget(detalle_);
  kit::CrearPieTotal(*raiz, "PnlInfo", "LblTotalMantto");
  EnlazarEstado(*this, estado_);
}

// Loads the page first, since the stored sizes are read from it, and paints last. A size of 0
// counts as not stored, and with neither stored the layout stays as built.
void TFormMantenimiento::FormShow() {
  MostrarPagina();
  if (pagina_->AnchoTareas() > 0 || pagina_->AlturaOtrasTareas() > 0) {
    // The cast relies on the panel having been created with the outer splitter as its parent.
    auto* division = static_cast<QSplitter*>(tareas_.Panel->parentWidget());
    const int ancho = pagina_->AnchoTareas() > 0 ? pagina_->AnchoTareas() : tareas_.Panel->width();
    const int total = division->width();
    // The records get what the panel leaves: with 1000 in total and 260 stored, the sizes are 740
    // and 260. The check skips a width that would leave them nothing, as can happen in a window
    // narrower than when it was stored.
    if (total > ancho) division->setSizes({total - ancho, ancho});
    const int alto = pagina_->AlturaOtrasTareas();
    const int alto_total = tareas_.Panel->height();
    if (alto > 0 && alto_total > alto) tareas_.Panel->setSizes({alto_total - alto, alto});
  }
  Pintar();
}

void TFormMantenimiento::Pintar() {
  // The seven texts follow the order of kColumnas. Kilometres are formatted with no decimals, and
  // the hours go through the same formatting as amounts.
  kit::PintarFilas(*grid_, pagina_->Filas(), pagina_->Actual(), [](const TFilaMantto& f) {
    return std::array<QString, 7>{f.NumPedido,
                                  common::TextoFecha(f.Fecha),
                                  common::FormatearNumero(f.Kilometros, 0),
                                  common::FormatearImporte(f.Horas),
                                  common::FormatearImporte(f.Total),
                                  f.Factura,
                                  f.STaller};
  });
  MostrarActual();
  grid_->setToolTip(estado_.HintRejilla("GridManttoVehi"));
  // Called last, so whoever listens finds the grid and the detail already up to date. The callback
  // may be unset.
  if (estado_.AlCambiar) estado_.AlCambiar();
}

// Moves the line lists of all three tabs to the current record, including those not in view, so
// changing tab needs no reload from here.
void TFormMantenimiento::MostrarActual() {
  for (TFormLineasMantto* l : lineas_) {
    if (l != nullptr) l->Cambiar(pagina_->Vehiculo(), pagina_->Actual());
  }
  tareas_.Pintar(pagina_->Tareas(), pagina_->OtrasTareas());
}

// Brings the grid to the record pagina_ now holds as current, without refilling it. If that record
// is not among the rows the selection stays put, but the detail is still refreshed.
void TFormMantenimiento::SeguirActual() {
  const auto& filas = pagina_->Filas();
  for (std::size_t i = 0; i < filas.size(); ++i) {
    if (filas[i].Codigo == pagina_->Actual()) {
      // Silences the grid while the cell is set, so the move is not taken for one by the user; the
      // detail is refreshed explicitly afterwards. The block ends with this scope.
      const QSignalBlocker bloqueo(grid_);
      // Keeps the user's column. currentColumn is -1 when no cell is current, and max turns that
      // into column 0.
      grid_->setCurrentCell(static_cast<int>(i), std::max(grid_->currentColumn(), 0));
    }
  }
  MostrarActual();
  if (estado_.AlCambiar) estado_.AlCambiar();
}

void TFormMantenimiento::AbrirEditorEn(int modo, int registro) {
  TFormEdMantenimiento editor(ctx_, modo, pagina_->Vehiculo(), registro, false, this);
  editor.ShowModal();
  // Aceptado is read from the editor's controller after the window closes, which is why editor
  // must still be in scope.
  if (!editor.Editor().Aceptado()) SinCambios();
}

void TFormMantenimiento::EliminarTodos() {
  pagina_->EliminarTodos();
  Pintar();
}

void TFormMantenimiento::VerProxMantto() {
  TFormVerProxMantto vista(ctx_, pagina_->Vehiculo(), ini_, this);
  vista.ShowModal();
  // The next maintenance is recalculated only when something was deleted in the view, and after it
  // has closed, so the calculation sees the final state.
  if (vista.Vista().Borrados()) calc::CalcularProxManttoVehiculo(ctx_, pagina_->Vehiculo(), true, ctx_.estado->FiltroVehiculos);
}

void TFormMantenimiento::ProxMantto() {
  TFormFiltroListaProxMantto dialogo(ctx_, pagina_->Vehiculo(), ini_, {}, this);
  dialogo.ShowModal();
}

void TFormMantenimiento::PasaDatosExcel() {
  TFormFiltroExcelManttoVehi dialogo(ctx_, false, pagina_->Vehiculo(), ctx_.estado->FiltroVehiculos, {}, nullptr, this);
  dialogo.ShowModal();
}

void TFormMantenimiento::GenerarConduce() {
  // Without a record there is nothing to generate from, so no window opens.
  if (Fila() <= 0) return;
  purchasing::AbrirGenerarConduce(ctx_, purchasing::TTipoConduce::ManttoV, Fila(), this);
}

// Refills the menu on each request, so that texts and enabled states match the buttons at that
// moment.
QMenu* TFormMantenimiento::MenuRegistros() {
  // The entries in the order of the page's menu; "-" a separator, a name
  // with no button on the page (an action its module did not add) none.
  static const char* const kEntradas[] = {"AccionAnadir",        "AccionEditar",         "AccionEliminar", "Imprimir",
                                          "AccionEliminarTodos", "AccionVerProxMantto",  "-",
                                          "AccionPasaMantoHisto", "AccionHistoMantto",   "-",
                                          "AccionBuscarMantto",  "AccionBuscarSiguienteMantto"};
  static const char* const kImprimir[] = {"AccionImprimirMantto", "AccionProxMantto", "-", "AccionGenerarConduce"};
  // The menu object is created once and kept, because popup returns at once and a local menu would
  // be gone before the user could choose.
  if (menu_registros_ == nullptr) {
    menu_registros_ = new QMenu(this);
    menu_registros_->setObjectName("PmMantto");
  }
  menu_registros_->clear();
  const auto entrada = [this](QMenu& menu, const char* nombre) {
    if (QString::fromLatin1(nombre) == "-") {
      menu.addSeparator();
      return;
    }
    auto* boton = findChild<QToolButton*>(QLatin1String(nombre));
    if (boton == nullptr) return;
    // Choosing the entry clicks the button, so the action is wired in one place and the menu needs
    // no handlers of its own.
    QAction* a = menu.addAction(boton->text(), boton, &QToolButton::click);
    a->setObjectName(QLatin1String(nombre));
    a->setEnabled(boton->isEnabled());
  };
  for (const char* nombre : kEntradas) {
    // This name stands for a submenu rather than a button, so it is handled before the button
    // lookup, which would drop it.
    if (QString::fromLatin1(nombre) == "Imprimir") {
      QMenu* imprimir = menu_registros_->addMenu(QStringLiteral("Imprimir"));
      for (const char* n : kImprimir) entrada(*imprimir, n);
      continue;
    }
    entrada(*menu_registros_, nombre);
  }
  return menu_registros_;
}

void TFormMantenimiento::Filtrar() {
  // The dialog starts from the filter in force. Cancelling leaves filter and rows untouched, and
  // the focus returns to the grid in both cases.
  TFormFiltroHistoManttoVehi dialogo(ctx_, pagina_->Filtro(), this, "FormFiltroManttoVehi");
  if (dialogo.ShowModal() == QDialog::Accepted) {
    pagina_->AplicarFiltro(dialogo.Filtro());
    Pintar();
  }
  grid_->setFocus();
}

// Uses the application's shared search dialog when there is one. Otherwise this window creates its
// own on the first search and keeps it, so that repeating a search reaches the same dialog that
// started it.
void TFormMantenimiento::BuscarEnRegistros(int modo) {
  common::TFormBuscarTexto* dialogo = common::FormBuscarTexto;
  if (dialogo == nullptr) {
    if (!buscar_propio_) buscar_propio_ = std::make_unique<common::TFormBuscarTexto>(this);
    dialogo = buscar_propio_.get();
  }
  // pagina_ lends its record set to the dialog for the search. The grid follows only when the
  // search reports success; otherwise the selection does not move.
  if (pagina_->Buscar([dialogo, modo](engine::TDataSet& registros) {
        return dialogo->Buscar(registros, modo, QStringLiteral("Mantenimiento"));
      })) {
    SeguirActual();
  }
}

void TFormMantenimiento::Buscar() { BuscarEnRegistros(common::TFormBuscarTexto::kNuevaBusqueda); }

void TFormMantenimiento::BuscarSiguiente() { BuscarEnRegistros(common::TFormBuscarTexto::kRepetirBusqueda); }

void TFormMantenimiento::VerDocumento() { kit::AbrirFichero(pagina_->DocumentoEscaneado()); }

}  // namespace mantto
