/*
 * Moves a table's current row from four buttons and keeps their enabled state right. FilaNavegador
 * decides both: it gives the target row, or a negative number when the move is impossible, so a
 * button and its click cannot disagree. Actualizar runs once at construction and again after row,
 * reset and current-cell changes.
 */
#include "app/kit/forms/navegador_lineas.h"

#include <algorithm>
#include <QItemSelectionModel>
#include <QTableWidget>
#include <QToolButton>

#include "common/form_base.h"
#include "platform/binding/db_navigator.h"

namespace kit {

namespace {

// The order must be that of TMovimientoLinea, because a button's index is cast straight to the
// movement.
const std::array<platform::binding::TNavigatorLook, 4> kBotones = {{
    {"BtnPrimero", "Primer Registro"},
    {"BtnAnterior", "Registro Anterior"},
    {"BtnSiguiente", "Registro Siguiente"},
    {"BtnUltimo", "Ultimo Registro"},
}};

}  // namespace

TNavegadorLineas::TNavegadorLineas(QTableWidget& grid, QWidget* parent) : QWidget(parent), grid_(grid) {
  setObjectName("Navegador");
  botones_ = platform::binding::NavigatorButtons(
      *this, kBotones, [this](int i) { Mover(static_cast<TMovimientoLinea>(i)); });
  common::MarcarNavegador(*this);
  // The grid's own signals may be blocked while it is filled; its model's
  // and its selection's are not.
  QAbstractItemModel* modelo = grid_.model();
  for (auto senal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
    connect(modelo, senal, this, [this] { Actualizar(); });
  }
  connect(modelo, &QAbstractItemModel::modelReset, this, [this] { Actualizar(); });
  connect(grid_.selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { Actualizar(); });
  Actualizar();
}

void TNavegadorLineas::Mover(TMovimientoLinea movimiento) {
  const int fila = FilaNavegador(movimiento, grid_.currentRow(), grid_.rowCount());
  if (fila < 0) return;
  // With no current cell the column is -1, which would make an invalid index, so column 0 is used.
  const int columna = std::max(0, grid_.currentColumn());
  grid_.setCurrentCell(fila, columna);
  grid_.scrollTo(grid_.model()->index(fila, columna));
  Actualizar();
}

void TNavegadorLineas::Actualizar() {
  for (int i = 0; i < 4; ++i) {
    botones_[i]->setEnabled(FilaNavegador(static_cast<TMovimientoLinea>(i), grid_.currentRow(), grid_.rowCount()) >=
                            0);
  }
}

}  // namespace kit
