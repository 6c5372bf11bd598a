/*
 * Drives a two-pane window: the left grid lists the vehicles held by the pending-maintenance
 * controller, the right grid the tasks of the vehicle selected there. The controller owns the data
 * and the selection, and Pintar and PintarTareas redraw the widgets from it, so a grid row is also
 * an index into the controller's list. A move in the left grid runs from currentCellChanged
 * through Seleccionar to PintarTareas. FormShow must load the controller before the first
 * painting. PantallaActual in the shared state follows whichever page is in front.
 */
#include "app/maintenance/forms/form_pendiente.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/lists/forms/columnas_lineas.h"
#include "app/maintenance/forms/form_ed_mantenimiento.h"
#include "app/kit/forms/navegador_lineas.h"
#include "app/kit/forms/ventana_pagina_documento.h"
#include "app/maintenance/pendiente_informes.h"
#include "app/maintenance/pagina_mantenimiento.h"
#include "platform/flow_layout.h"

namespace mantto {

namespace {

// Sort names by vehicle grid column, in the same order as the grid's titles and the texts in
// Pintar: a click on column 1, "Matrícula", passes S_MATRICULA. A column added to the grid needs
// an entry here too, as the click handler indexes this array unchecked.
const char* const kColumnas[] = {"COD_UNIDAD", "S_MATRICULA", "S_TIPO_VEHI", "S_MARCA", "S_MODELO", "S_EMPRESA"};

// A tool button with its drop-down menu of actions.
QToolButton* BotonMenu(QHBoxLayout* barra, const char* nombre, const char* texto, QWidget* padre) {
  auto* b = new QToolButton(padre);
  b->setObjectName(nombre);
  b->setText(QString::fromUtf8(texto));
  // With InstantPopup a press opens the menu at once, so the button needs no action of its own;
  // callers fill the menu through menu().
  b->setPopupMode(QToolButton::InstantPopup);
  b->setMenu(new QMenu(b));
  barra->addWidget(b);
  return b;
}

}  // namespace

TFormManttoPendiente::TFormManttoPendiente(const calc::CalcContext& ctx, QString rutaIni, TMostrarInforme mostrar,
                                           QWidget* owner)
    : tFormBase(owner), ctx_(ctx), pendiente_(ctx, std::move(rutaIni)), mostrar_(MostrarInformeMantto(std::move(mostrar))) {
  setObjectName("TFormManttoPendiente");
  setWindowTitle("Tareas de mantenimiento pendientes");
  setMinimumSize(823, 517);
  auto* raiz = new QHBoxLayout(this);
  auto* partido = new QSplitter(Qt::Horizontal, this);
  raiz->addWidget(partido);

  auto* izquierda = new QWidget(partido);
  izquierda_ = izquierda;
  izquierda->setMinimumWidth(320);
  izquierda->setMaximumWidth(500);
  // Runs as the handle is dragged; the minimum and maximum set above keep the stored width between
  // 320 and 500.
  connect(partido, &QSplitter::splitterMoved, this, [this] { pendiente_.GuardarAnchoPanel(izquierda_->width()); });
  auto* columna = new QVBoxLayout(izquierda);
  auto* barra = new platform::TFlowLayout;
  columna->addLayout(barra);
  num_vehiculos_ = new QLabel(izquierda);
  num_vehiculos_->setObjectName("PnlRegistros");
  barra->addWidget(num_vehiculos_);
  QToolButton* eliminar = BotonMenu(barra, "BtnEliminar", "Eliminar Mantenimiento", izquierda);
  eliminar->menu()->addAction("Registro seleccionado", this, &TFormManttoPendiente::EliminarRegistroSeleccionado);
  eliminar->menu()->addAction("Todos los registros", this, &TFormManttoPendiente::EliminarTodosRegistros);
  auto* actualizar = new QToolButton(izquierda);
  actualizar->setObjectName("AccionTareasPendientes");
  actualizar->setText("Actualizar Mantenimiento");
  actualizar->setToolTip("Renovar Mantenimiento pendiente");
  connect(actualizar, &QToolButton::clicked, this, &TFormManttoPendiente::Actualizar);
  barra->addWidget(actualizar);
  QToolButton* imprimir = BotonMenu(barra, "BtnImprimir", "Imprimir Mantenimiento pendiente", izquierda);
  QMenu* listado = imprimir->menu()->addMenu("Listado de tareas pendientes");
  listado->addAction("Vehículo Seleccionado", this, [this] { ImprimirTareas(true); });
  listado->addAction("Todos los Vehículos", this, [this] { ImprimirTareas(false); });
  imprimir->menu()->addAction("Parte del taller", this, &TFormManttoPendiente::ParteTaller);
  barra->addStretch();
  vehiculos_ = kit::CrearRejillaLista("GridManttoPendiente",
                                      {"Código", "Matrícula", "Tipo Vehículo", "Marca", "Modelo", "Empresa"}, izquierda);
  columna->addWidget(vehiculos_);
  // The navigator takes the grid, which is created after the bar's buttons, so it is inserted at
  // index 1 instead of being appended in turn.
  barra->insertWidget(1, new kit::TNavegadorLineas(*vehiculos_, izquierda));  // after the count

  auto* derecha = new QWidget(partido);
  derecha->setMinimumWidth(500);
  auto* columna2 = new QVBoxLayout(derecha);
  auto* barra2 = new QHBoxLayout;
  columna2->addLayout(barra2);
  num_tareas_ = new QLabel(derecha);
  num_tareas_->setObjectName("PnlRegTar");
  barra2->addWidget(num_tareas_);
  QToolButton* eliminar_tareas = BotonMenu(barra2, "BtnEliminarTareas", "Eliminar", derecha);
  eliminar_tareas->menu()->addAction("Tarea seleccionada", this, &TFormManttoPendiente::EliminarTareaSeleccionada);
  eliminar_tareas->menu()->addAction("Todas las tareas", this, &TFormManttoPendiente::EliminarTodasTareas);
  barra2->addStretch();
  tareas_ = kit::CrearRejillaLista("GridTareasPdtes", {"Tarea", "Estado"}, derecha);
  columna2->addWidget(tareas_);
  barra2->insertWidget(1, new kit::TNavegadorLineas(*tareas_, derecha));

  columnas_vehiculos_ = new app::lists::TColumnasLinea(ctx_, *vehiculos_, QStringLiteral("GridManttoPendiente"),
                                                       QStringLiteral("fConfigGridManttoPendiente"), false);
  columnas_vehiculos_->Accion()->setText(QStringLiteral("Ocultar/Visualizar Columnas"));
  columnas_tareas_ = new app::lists::TColumnasLinea(ctx_, *tareas_, QStringLiteral("GridTareasPdtes"),
                                                    QStringLiteral("fConfigGridTareasPdtes"), false);
  // The task grid's pop-up menu holds the task deletions only.
  tareas_->removeAction(columnas_tareas_->Accion());

  // The header reports the logical column, so the index still fits kColumnas if columns are moved
  // on screen.
  connect(vehiculos_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
    pendiente_.ClicTitulo(kColumnas[c]);
    Pintar();
  });
  // The row and column of the signal are dropped: the first click of the double click has already
  // made that row the current one, and Actualizar works on the controller's selection.
  connect(vehiculos_, &QTableWidget::cellDoubleClicked, this, &TFormManttoPendiente::Actualizar);
  // The row is -1 when the grid loses its current cell, hence the range check; the tasks are
  // repainted in either case. A move between columns of one row also arrives here and selects the
  // same vehicle again.
  connect(vehiculos_, &QTableWidget::currentCellChanged, this, [this](int fila) {
    const auto& v = pendiente_.Vehiculos();
    if (fila >= 0 && fila < static_cast<int>(v.size())) pendiente_.Seleccionar(v[static_cast<std::size_t>(fila)].Codigo);
    PintarTareas();
  });
}

void TFormManttoPendiente::FormShow() {
  const TManttoPendiente::TDisposicion d = pendiente_.Disposicion();
  resize(d.Ancho, d.Alto);
  izquierda_->resize(d.AnchoPanel, izquierda_->height());
  // The right pane is given at least 500: a width of 900 with a panel of 350 asks for 350 and 550,
  // while 823 with 350 would leave 473 and asks for 500.
  if (auto* partido = findChild<QSplitter*>()) partido->setSizes({d.AnchoPanel, std::max(500, d.Ancho - d.AnchoPanel)});
  columnas_vehiculos_->Aplicar();
  columnas_tareas_->Aplicar();
  // From here on resizeEvent stores the size. Resizes delivered earlier, while the window is built
  // or restored, must not overwrite the saved values.
  mostrado_ = true;
  ctx_.estado->PantallaActual = kPaginaManttoPdte;
  // Has to come before Pintar, which only reads what the controller already holds.
  pendiente_.Mostrar();
  Pintar();
}

void TFormManttoPendiente::resizeEvent(QResizeEvent* evento) {
  tFormBase::resizeEvent(evento);
  if (mostrado_) pendiente_.GuardarTamano(width(), height());
}

// A QDialog passes through here when it is accepted, rejected or closed, so this is the one place
// to save the task grid's layout and hand the page code back to the maintenance page.
void TFormManttoPendiente::done(int resultado) {
  columnas_tareas_->Guardar();
  ctx_.estado->PantallaActual = kPaginaMantto;
  tFormBase::done(resultado);
}

void TFormManttoPendiente::Pintar() {
  const auto& v = pendiente_.Vehiculos();
  {
    // Without the blocker, changing the rows and the current cell would run the currentCellChanged
    // handler, which would alter the controller's selection halfway through the filling. Since
    // that handler stays silent, PintarTareas is called explicitly at the end.
    const QSignalBlocker bloqueo(vehiculos_);
    vehiculos_->setRowCount(static_cast<int>(v.size()));
    int seleccion = -1;
    for (int i = 0; i < static_cast<int>(v.size()); ++i) {
      const TVehiculoPendiente& f = v[static_cast<std::size_t>(i)];
      const QString textos[] = {f.CodUnidad, f.Matricula, f.TipoVehi, f.Marca, f.Modelo, f.Empresa};
      // The table owns its items, and setItem deletes the one it replaces, so repainting does not
      // pile up old items.
      for (int c = 0; c < 6; ++c) vehiculos_->setItem(i, c, new QTableWidgetItem(textos[c]));
      // The selection is found by Codigo and not by row, so it stays with its vehicle after a sort
      // or a deletion. With no match seleccion stays -1 and the current cell is not set.
      if (f.Codigo == pendiente_.Seleccionado()) seleccion = i;
    }
    if (seleccion >= 0) vehiculos_->setCurrentCell(seleccion, 0);
  }
  num_vehiculos_->setText(QString::number(v.size()));
  PintarTareas();
}

void TFormManttoPendiente::PintarTareas() {
  const auto& t = pendiente_.Tareas();
  tareas_->setRowCount(static_cast<int>(t.size()));
  for (int i = 0; i < static_cast<int>(t.size()); ++i) {
    tareas_->setItem(i, 0, new QTableWidgetItem(t[static_cast<std::size_t>(i)].STarea));
    tareas_->setItem(i, 1, new QTableWidgetItem(t[static_cast<std::size_t>(i)].Estado));
  }
  // The first task becomes current after a filling, so deleting the selected task has a target; an
  // empty list leaves none.
  if (!t.empty()) tareas_->setCurrentCell(0, 0);
  num_tareas_->setText(QString::number(t.size()));
}

void TFormManttoPendiente::Actualizar() {
  if (!pendiente_.PuedeActualizar()) return;
  // The selection is kept as a row's Codigo, but the editor takes the Vehiculo field of that row,
  // so it is looked up here.
  int vehiculo = 0;
  for (const TVehiculoPendiente& v : pendiente_.Vehiculos()) {
    if (v.Codigo == pendiente_.Seleccionado()) vehiculo = v.Vehiculo;
  }
  // Remembered before the editor opens, to select the same row again once Refrescar has run.
  const int seleccionado = pendiente_.Seleccionado();
  // The editor runs under the maintenance page's code; the code of this window is put back as soon
  // as the editor is gone.
  ctx_.estado->PantallaActual = kPaginaMantto;
  bool aceptado = false;
  {
    // The inner block destroys the editor before the list is refreshed, so its outcome has to be
    // copied to aceptado while it still exists.
    TFormEdMantenimiento editor(ctx_, 1, vehiculo, 0, true, this);
    editor.ShowModal();
    aceptado = editor.Editor().Aceptado();
  }
  ctx_.estado->PantallaActual = kPaginaManttoPdte;
  if (aceptado) {
    pendiente_.Refrescar();
    pendiente_.Seleccionar(seleccionado);
  }
  Pintar();
}

void TFormManttoPendiente::EliminarRegistroSeleccionado() {
  // The controller returns whether there is anything to redraw; on false the grids stay as they
  // are. The other deletions follow the same pattern.
  if (pendiente_.EliminarRegistroSeleccionado()) Pintar();
}

void TFormManttoPendiente::EliminarTodosRegistros() {
  if (pendiente_.EliminarTodosRegistros()) Pintar();
}

void TFormManttoPendiente::EliminarTareaSeleccionada() {
  const int fila = tareas_->currentRow();
  const auto& t = pendiente_.Tareas();
  // The grid row becomes a task code: row 2 of three tasks gives the code of t[2], while no
  // current row (-1) gives 0, which is passed on to the controller.
  const int codigo = fila >= 0 && fila < static_cast<int>(t.size()) ? t[static_cast<std::size_t>(fila)].Codigo : 0;
  if (pendiente_.EliminarTareaSeleccionada(codigo)) PintarTareas();
}

void TFormManttoPendiente::EliminarTodasTareas() {
  if (pendiente_.EliminarTodasTareas()) Pintar();
}

void TFormManttoPendiente::ImprimirTareas(bool soloUno) {
  const platform::report::PreparedReport informe = InformeTareasPendientes(ctx_, pendiente_, soloUno);
  mostrar_(informe, QStringLiteral("Tareas de mantenimiento pendientes"));
}

void TFormManttoPendiente::ParteTaller() {
  // The work order is built from the controller's state, so nothing is printed unless this
  // preparation succeeds.
  if (!pendiente_.PrepararParteTaller()) return;
  const platform::report::PreparedReport informe = InformeParteTaller(ctx_, pendiente_);
  mostrar_(informe, QStringLiteral("Parte de trabajo"));
}

void AbrirManttoPendiente(const calc::CalcContext& ctx, QWidget* owner, const std::function<void()>& traerPagina) {
  // The window is built inside the callback, so AvisoManttoPendiente decides whether it opens. The
  // callback captures by reference and must therefore run before this function returns.
  AvisoManttoPendiente(*ctx.estado, traerPagina, [&] {
    TFormManttoPendiente ventana(ctx, ctx.estado->RutaConfigIni(), {}, owner);
    ventana.ShowModal();
  });
}

}  // namespace mantto
