/*
 * Puts four buttons over a grid that move its current row, and keeps them enabled to match. Mover
 * and Actualizar both ask FilaNavegador for the target row, where a negative answer means no move,
 * so a button is enabled just when its click would lead somewhere. The grid must outlive the
 * navigator, which holds a reference to it.
 */
#include "app/maintenance/forms/navegador_lineas.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QItemSelectionModel>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>

#include "common/form_base.h"

namespace mantto {

namespace {

struct TAspectoBoton {
  const char* nombre;
  QStyle::StandardPixmap icono;
  const char* hint;
};

// The position here is cast to TMovimientoLinea, so the rows must keep the order of that enum's
// values.
const TAspectoBoton kBotones[4] = {
    {"BtnPrimero", QStyle::SP_MediaSkipBackward, "Primer Registro"},
    {"BtnAnterior", QStyle::SP_MediaSeekBackward, "Registro Anterior"},
    {"BtnSiguiente", QStyle::SP_MediaSeekForward, "Registro Siguiente"},
    {"BtnUltimo", QStyle::SP_MediaSkipForward, "Ultimo Registro"},
};

}  // namespace

TNavegadorLineas::TNavegadorLineas(QTableWidget& grid, QWidget* parent) : QWidget(parent), grid_(grid) {
  setObjectName("Navegador");
  auto* capa = new QHBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->setSpacing(0);
  for (int i = 0; i < 4; ++i) {
    auto* boton = new QToolButton(this);
    boton->setObjectName(kBotones[i].nombre);
    boton->setIcon(style()->standardIcon(kBotones[i].icono));
    boton->setToolTip(QString::fromUtf8(kBotones[i].hint));
    // A click leaves the keyboard focus where it was, for example in the grid.
    boton->setFocusPolicy(Qt::NoFocus);
    capa->addWidget(boton);
    botones_[i] = boton;
    connect(boton, &QToolButton::clicked, this, [this, i] { Mover(static_cast<TMovimientoLinea>(i)); });
  }
  common::MarcarNavegador(*this);
  // The grid's own signals may be blocked while it is filled; its model's
  // and its selection's are not.
  QAbstractItemModel* modelo = grid_.model();
  for (auto senal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
    connect(modelo, senal, this, [this] { Actualizar(); });
  }
  connect(modelo, &QAbstractItemModel::modelReset, this, [this] { Actualizar(); });
  // This listens to the selection model the grid has now; one set later would not be heard.
  connect(grid_.selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { Actualizar(); });
  Actualizar();
}

void TNavegadorLineas::Mover(TMovimientoLinea movimiento) {
  const int fila = FilaNavegador(movimiento, grid_.currentRow(), grid_.rowCount());
  if (fila < 0) return;
  // Without a current cell the column is -1, so the move goes to column 0.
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

}  // namespace mantto
