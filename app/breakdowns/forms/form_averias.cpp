/*
 * Builds the breakdowns page: a toolbar, the grid with the group list beside it, and a tab strip
 * with notes, line lists and amounts. The controller pagina_ holds the rows, the current breakdown
 * and the chosen tab, and the widgets show what it holds. Pintar refills the grid and restores the
 * tab, then calls MostrarActual for the parts that follow the current row. A search skips the
 * refill and goes to MostrarActual directly. The other actions open modal dialogs or print, and
 * repaint afterwards where the rows may have changed.
 */
#include "app/breakdowns/forms/form_averias.h"

#include <algorithm>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/breakdowns/forms/form_dialogos_historico_averias.h"
#include "app/breakdowns/forms/form_ed_averias.h"
#include "app/breakdowns/forms/form_histo_averias.h"
#include "app/breakdowns/forms/form_informes_averias.h"
#include "app/breakdowns/forms/form_lineas_averias.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/buscar_rejilla.h"
#include "app/kit/forms/columnas_rejilla.h"
#include "app/kit/forms/form_lineas.h"
#include "app/kit/forms/navegador_rejilla.h"
#include "app/kit/forms/pistas_barra.h"
#include "app/kit/forms/ventana_pagina_documento.h"
#include "common/controles_fecha.h"
#include "common/util_sistema.h"

namespace averias {

namespace {

// Position is the only link between these fields, the titles given to CrearListaPagina and the
// values from TextosFilaAveria, so all three must be changed together. Index 9, for example, is
// TOTAL_MOB here, "Mano de Obra" in the titles and TotalMob in the row.
const char* const kColumnas[] = {"ESTADO",    "NUM_PEDIDO", "FECHAINICIO", "S_TALLER",  "FECHAFIN",
                                 "KILOMETROS", "HORAS",     "DIAS_TALLER", "FACTURA",   "TOTAL_MOB",
                                 "TOTAL_MAT", "TOTAL_REP_EXT", "TOTAL_REP"};
constexpr int kNumColumnas = 13;

}  // namespace

// The path and the vehicle callback are moved into the base class, so the body must use ini_ and
// pagina_ and leave the emptied parameters alone.
TFormAverias::TFormAverias(const calc::CalcContext& ctx, QString rutaIni, std::function<int()> vehiculo,
                           QWidget* owner)
    : TVentanaPagina(ctx, std::move(rutaIni), std::move(vehiculo), "FormAverias", QStringLiteral("Averias"), owner) {
  auto* raiz = new QVBoxLayout(this);
  // The bar has to be the first item in raiz, because the navigator is added later through
  // itemAt(0). The action names are keys: the hints below and HabilitarAccion in BuscarAveria find
  // the buttons by the same strings.
  QLabel* cuenta = kit::CrearBarra<TFormAverias>(
      this, raiz, "PnlNumReg",
      {{"AccionAnadir", "Añadir", &TFormAverias::Anadir},
       {"AccionEditar", "Editar", &TFormAverias::Editar},
       {"AccionEliminar", "Eliminar", &TFormAverias::Eliminar},
       {"AccionImpriAverSele", "Avería Seleccionada", &TFormAverias::ImprimirSeleccionada},
       {"AccionImprimeAverias", "Todas las Averías", &TFormAverias::ImprimirTodas},
       {"AccionListaParteTaller1", "Parte de Taller 1", &TFormAverias::ParteTaller1},
       {"AccionListaParteTaller2", "Parte de Taller 2", &TFormAverias::ParteTaller2},
       {"AccionFiltroAveriasVehi", "Filtro", &TFormAverias::Filtro},
       {"AccionEliminarFiltroAverVehi", "Eliminar Filtro", &TFormAverias::EliminarFiltro},
       {"AccionPasaDatosHistoAver", "Pasar datos al histórico de averías", &TFormAverias::PasaDatosHisto},
       {"AccionHistoAverias", "Histórico de Averías", &TFormAverias::Historico},
       {"AccionDocEscaneadoA", "Ver documento escaneado Anverso", &TFormAverias::DocumentoAnverso},
       {"AccionDocEscaneadoR", "Ver documento escaneado Reverso", &TFormAverias::DocumentoReverso},
       {"AccionBuscarAver", "Buscar", &TFormAverias::Buscar},
       {"AccionBuscarSiguienteAver", "Buscar Siguiente", &TFormAverias::BuscarSiguiente},
       {"AccionOcultarColumnas", "Ocultar/Visualizar Columnas", &TFormAverias::OcultarColumnas},
       {"AccionPasaDatosExcel", "Pasar Datos a Excel", &TFormAverias::PasaDatosExcel}});
  // The print buttons say what they print; the others tell their action.
  kit::PonerPistasBarra(*this, {{"AccionAnadir", "Añadir Registro"},
                                {"AccionEditar", "Editar Registro"},
                                {"AccionEliminar", "Eliminar Registro"},
                                {"AccionFiltroAveriasVehi", "Filtro"},
                                {"AccionEliminarFiltroAverVehi", "Eliminar Filtro"},
                                {"AccionPasaDatosHistoAver", "Pasar Datos al Histórico"},
                                {"AccionHistoAverias", "Ver histórico de averías"},
                                {"AccionDocEscaneadoA", "Ver documento escaneado 1"},
                                {"AccionDocEscaneadoR", "Ver documento escaneado 2"},
                                {"AccionBuscarAver", "Buscar"},
                                {"AccionBuscarSiguienteAver", "Buscar Siguiente"},
                                {"AccionPasaDatosExcel", "Pasar Datos a Excel"}});

  auto* arriba = new QHBoxLayout;
  // grid_ is used from the next statement on, so nothing that touches the grid can move above this
  // call.
  CrearListaPagina("GridAverias",
                   {"E", "Nº Pedido", "Fecha Entrada", "Taller", "Fecha Salida", "Kilómetros", "Horas", "Días Taller",
                    "Factura", "Mano de Obra", "Materiales", "Rep. Externa", "Total"},
                   kColumnas);
  arriba->addWidget(grid_, 1);
  {
    // The state column holds one letter under its one-letter title: as
    // narrow as they are (the title bold).
    QFont negrita = grid_->horizontalHeader()->font();
    negrita.setBold(true);
    // The column must fit both the bold title and a plain letter in the cells, so the wider of the
    // two counts. W is measured because it is among the widest letters.
    const int letra = std::max(QFontMetrics(negrita).horizontalAdvance(QStringLiteral("E")),
                               grid_->fontMetrics().horizontalAdvance(QStringLiteral("W")));
    // With a letter 12 pixels wide and a header margin of 4, the column becomes 12 + 2 * 4 + 8 =
    // 28 pixels.
    const int ancho = letra + 2 * grid_->style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
    QHeaderView& cabecera = *grid_->horizontalHeader();
    // A header does not go below its minimum section size, so the minimum is lowered before the
    // width is set. If it was 40 and ancho is 28 it becomes 28; if it was already 20 it stays 20.
    // The minimum applies to the whole header, so the other columns can be narrowed as far too.
    cabecera.setMinimumSectionSize(std::min(cabecera.minimumSectionSize(), ancho));
    grid_->setColumnWidth(0, ancho);
  }
  // The breakdowns' count and navigator lead the toolbar.
  if (auto* barra = qobject_cast<QBoxLayout*>(raiz->itemAt(0)->layout()))
    barra->insertWidget(barra->indexOf(cuenta) + 1, kit::NavegadorRejilla(this, *grid_, "DbnAverias"));
  // Its saved column layout (moved columns kept with the modify right).
  columnas_ = new kit::TColumnasAlmacen(ctx_, *grid_);
  grupos_ = new QListWidget(this);
  grupos_->setObjectName("GridGrupoAver");
  grupos_->setMaximumWidth(180);
  arriba->addWidget(grupos_);
  raiz->addLayout(arriba, 1);

  notas_ = new QTabWidget(this);
  notas_->setObjectName("PcNotas");
  notas_->addTab(kit::CrearMemo("MemoAveria"), "Avería");
  notas_->addTab(kit::CrearMemo("MemoReparacion"), "Reparación");
  // The sheet's index i also selects the line type in kTiposLineasAveria, so the three titles must
  // keep the order of that array.
  lineas_ = kit::AnadirHojasLineas(*notas_, {"Mano de Obra", "Materiales", "Trabajos Externos"},
                                   [this](std::size_t i, QWidget* hoja) {
                                     return CrearDetalleAveria(ctx_, kTiposLineasAveria[i], ini_, hoja);
                                   });
  notas_->addTab(kit::Desplazable(kit::CrearImportesDocumento(ImportesLineasAveria(false), "LblImporteRep",
                                                              " Importe Reparación ")),
                 "Importes");
  notas_->addTab(kit::CrearMemo("MemoNotas"), "Notas");
  // Connected only after the tabs are in place: adding the first tab changes the current index,
  // and that change must not reach the controller as a choice by the user.
  connect(notas_, &QTabWidget::currentChanged, this, [this](int p) { pagina_->CambiarPagina(p); });
  raiz->addWidget(notas_, 1);
  kit::CrearPieTotal(*raiz, "PnlInfo");
  kit::EnlazarEstado(*this, estado_);
}

// The saved column layout is applied on the first show only. Later shows refresh the data but do
// not apply the layout again.
void TFormAverias::FormShow() {
  MostrarPagina();
  Pintar();
  if (!columnas_aplicadas_) {
    columnas_aplicadas_ = true;
    columnas_->Aplicar();
  }
}

void TFormAverias::OcultarColumnas() { columnas_->OcultarVisualizar(this); }

// Gives the cells in the order of kColumnas. Kilometres are formatted with 0 decimals, and the
// days in the workshop are a plain integer. The history page paints its rows through this function
// too, so a change here shows in both grids.
std::array<QString, 13> TextosFilaAveria(const TFilaAveria& f) {
  return {f.Estado,
          f.NumPedido,
          common::TextoFecha(f.FechaInicio),
          f.STaller,
          common::TextoFecha(f.FechaFin),
          common::FormatearNumero(f.Kilometros, 0),
          common::FormatearImporte(f.Horas),
          QString::number(f.DiasTaller),
          f.Factura,
          common::FormatearImporte(f.TotalMob),
          common::FormatearImporte(f.TotalMat),
          common::FormatearImporte(f.TotalRepExt),
          common::FormatearImporte(f.TotalRep)};
}

// Repaints everything from the controller without asking it to read the data again. Callers that
// expect changed data call Refrescar first, as ImprimirTodas does.
void TFormAverias::Pintar() {
  kit::PintarFilas(*grid_, pagina_->Filas(), pagina_->Actual(), TextosFilaAveria);
  {
    // Setting the tab would emit currentChanged and send the index back to CambiarPagina, as if
    // the user had switched tabs.
    const QSignalBlocker bloqueo(notas_);
    notas_->setCurrentIndex(pagina_->Pagina());
  }
  MostrarActual();
  grid_->setToolTip(estado_.HintRejilla("GridAverias"));
  // AlCambiar may be unset, so it is tested before the call.
  if (estado_.AlCambiar) estado_.AlCambiar();
}

void TFormAverias::MostrarActual() {
  // addItems appends, so without the clear the groups of the breakdown shown before would stay in
  // the list.
  grupos_->clear();
  grupos_->addItems(pagina_->Grupos());
  kit::CambiarLineas(lineas_, pagina_->Vehiculo(), pagina_->Actual());
}

// The editor lives on the stack for the length of the modal run. Nothing is repainted here, so
// showing the outcome is left to the caller.
void TFormAverias::AbrirEditorEn(int modo, int averia) {
  TFormEdAverias editor(ctx_, modo, pagina_->Vehiculo(), averia, this);
  editor.ShowModal();
}

void TFormAverias::PasaDatosHisto() { Dialogo<TFormPasaHistoAverVehi>(ctx_, pagina_->Vehiculo(), this); }

void TFormAverias::PasaDatosExcel() {
  TFormFiltroExcelAverVehi dialogo(ctx_, pagina_->Vehiculo(), this);
  dialogo.ShowModal();
}

// The dialog receives the controller itself, not just the vehicle. The page is repainted from that
// controller after a cancel as well as after an accept.
void TFormAverias::Filtro() {
  {
    TFormFiltroAveriasVehi dialogo(ctx_, *pagina_, this);
    dialogo.ShowModal();
  }
  // The flag is in the shared state, so it is cleared here to keep this dialog's acceptance from
  // being read as that of a later one.
  ctx_.estado->DialogoAceptado = false;
  Pintar();
}

void TFormAverias::ImprimirSeleccionada() { ImprimirAveriaSeleccionada(ctx_, Fila()); }

void TFormAverias::ImprimirTodas() {
  {
    TFormFiltroListaAverias dialogo(ctx_, pagina_->Vehiculo(), this);
    dialogo.ShowModal();
  }
  // The rows are read again however the dialog was closed.
  pagina_->Refrescar();
  Pintar();
}

void TFormAverias::DocumentoAnverso() { kit::AbrirFichero(pagina_->DocumentoEscaneado(true)); }
void TFormAverias::DocumentoReverso() { kit::AbrirFichero(pagina_->DocumentoEscaneado(false)); }

void TFormAverias::Buscar() { BuscarAveria(false); }
void TFormAverias::BuscarSiguiente() { BuscarAveria(true); }

// Searches a query of its own that the controller fills through ConsultaFilas, while the grid
// shows the position found. buscar_ is a member so that the search outlasts the call, which is
// what lets BuscarSiguiente go on with it.
void TFormAverias::BuscarAveria(bool repetir) {
  // With no rows there is nothing to search, and "Buscar Siguiente" is left as it was.
  if (pagina_->Filas().empty()) return;
  calc::TConsulta q(ctx_, calc::TBase::Principal);
  pagina_->ConsultaFilas(q);
  q.Abrir();
  if (kit::BuscarEnRejilla(*grid_, q.q(), repetir, buscar_, this, QStringLiteral("Averias"))) {
    // The match is now the grid's row, so the controller is told first and the dependent parts are
    // drawn after it. Calling MostrarActual first would show the groups and lines of the old
    // breakdown.
    pagina_->MostrarDatos(Fila());
    MostrarActual();
  }
  // Enabled after a search without a match too, as this is outside the test above.
  estado_.HabilitarAccion("AccionBuscarSiguienteAver", true);
  if (estado_.AlCambiar) estado_.AlCambiar();
}

void TFormAverias::ParteTaller1() { ImprimirParteAveria(ctx_, Fila(), 1); }
void TFormAverias::ParteTaller2() { ImprimirParteAveria(ctx_, Fila(), 2); }

void TFormAverias::Historico() { Dialogo<TFormHistoAverias>(ctx_, ini_, this); }

}  // namespace averias
