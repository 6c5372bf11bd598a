/*
 * Builds a row navigator as a plain widget with no class of its own. One table holds, for each
 * button, its text, its target row and the test that enables it; clicks use the target and the
 * refresh lambda uses the test. The grid must exist first, as the lambdas keep a reference to it
 * and its present model and selection model are connected here.
 */
#include "app/kit/forms/navegador_rejilla.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "common/form_base.h"

namespace kit {

namespace {

// Both functions take the current row, -1 when there is none, and the row count.
struct TMovimientoNavegador {
  const char* texto;
  int (*fila)(int actual, int filas);
  bool (*posible)(int actual, int filas);
};

// With 5 rows and no current one (-1), first and next both lead to row 0 and last to row 4, while
// prior is disabled. With a single row that is current, the four tests fail.
constexpr TMovimientoNavegador kMovimientosNavegador[] = {
    {"|<", [](int, int) { return 0; }, [](int actual, int filas) { return filas > 0 && actual != 0; }},
    {"<", [](int actual, int) { return actual - 1; }, [](int actual, int filas) { return filas > 0 && actual > 0; }},
    {">", [](int actual, int) { return actual + 1; },
     [](int actual, int filas) { return filas > 0 && actual < filas - 1; }},
    {">|", [](int, int filas) { return filas - 1; },
     [](int actual, int filas) { return filas > 0 && actual != filas - 1; }}};

}  // namespace

QWidget* NavegadorRejilla(QWidget* padre, QTableWidget& grid, const char* nombre, const THintsNavegador& hints) {
  auto* navegador = new QWidget(padre);
  navegador->setObjectName(QLatin1String(nombre));
  auto* capa = new QHBoxLayout(navegador);
  capa->setContentsMargins(0, 0, 0, 0);
  // Shared because the refresh lambda is copied into several connections that outlive this
  // function, and the array is filled only after the lambda is made.
  auto botones = std::make_shared<std::array<QToolButton*, 4>>();
  const auto actualizar = [&grid, botones] {
    for (std::size_t i = 0; i < botones->size(); ++i) {
      (*botones)[i]->setEnabled(kMovimientosNavegador[i].posible(grid.currentRow(), grid.rowCount()));
    }
  };
  for (std::size_t i = 0; i < std::size(kMovimientosNavegador); ++i) {
    auto* boton = new QToolButton(navegador);
    boton->setText(QLatin1String(kMovimientosNavegador[i].texto));
    boton->setToolTip(QString::fromUtf8(hints[i]));
    capa->addWidget(boton);
    (*botones)[i] = boton;
    QObject::connect(boton, &QToolButton::clicked, &grid, [&grid, fila = kMovimientosNavegador[i].fila] {
      const int f = fila(grid.currentRow(), grid.rowCount());
      // The target is checked again against the rows present at the click; a column of -1 becomes
      // 0 so that the cell is a real one.
      if (f >= 0 && f < grid.rowCount()) grid.setCurrentCell(f, std::max(grid.currentColumn(), 0));
    });
  }
  // The buttons follow the current row and the row count (a grid filled
  // with its signals blocked still changes its model's rows).
  QObject::connect(grid.selectionModel(), &QItemSelectionModel::currentChanged, navegador, actualizar);
  // The navigator is the context object, so these connections end with it and the lambda never
  // reaches deleted buttons.
  QObject::connect(grid.model(), &QAbstractItemModel::rowsInserted, navegador, actualizar);
  QObject::connect(grid.model(), &QAbstractItemModel::rowsRemoved, navegador, actualizar);
  QObject::connect(grid.model(), &QAbstractItemModel::modelReset, navegador, actualizar);
  // The first refresh needs the four pointers set, so it comes after the loop.
  actualizar();
  common::MarcarNavegador(*navegador);
  return navegador;
}

}  // namespace kit
