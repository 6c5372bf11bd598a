// The read-only grids of the purchasing screens, filled from a query: one
// row per result row, each row's CODIGO kept in its first cell, amounts
// with two decimals, days as "dd/mm/yyyy".
#pragma once

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "app/calc/calc_datos.h"

namespace common {
class tFormBase;
}

namespace purchasing {

struct TColumnaCompras {
  const char* campo;
  const char* titulo;
  // Tasa: a rate looked up by the grid's filler (campo names the lookup).
  enum class TTipo { Texto, Importe, Fecha, Tasa } tipo = TTipo::Texto;
};

// The rate of a Tasa column for the query's current row (nullopt: none).
using TTasaColumna = std::function<std::optional<engine::TCurrency>(const char* campo, const engine::TEngineQuery& fila)>;

// A grid named `nombre` with those titles: whole-row selection, no editing.
QTableWidget* NuevaRejilla(QWidget* padre, const char* nombre, const std::vector<TColumnaCompras>& columnas);
// Fills the grid with the query's rows and keeps the row of `actual`
// (CODIGO; the last row when it is gone); the rows written. Rates show
// with two decimals, as amounts do.
int LlenarRejillaCompras(QTableWidget& grid, calc::TConsulta& consulta, const std::vector<TColumnaCompras>& columnas,
                         int actual, const TTasaColumna& tasa = {});
// The current row's CODIGO (0: none).
int CodigoFila(const QTableWidget& grid);
// The CODIGOs of every row, in the grid's order.
std::vector<int> CodigosRejilla(const QTableWidget& grid);

// A screen's action `nombre` with its caption (and hint) and the toolbar
// button that runs it, added to `barra`.
QToolButton* BotonAccion(common::tFormBase& ventana, QLayout& barra, const char* nombre, const char* titulo,
                         const char* pista = nullptr);

// A window's actions on its toolbar `barra`, each button running the
// window's method.
template <class W>
struct TAccionCompras {
  const char* nombre;
  const char* titulo;
  void (W::*metodo)();
  const char* pista = nullptr;
};
template <class W>
void BotonesAccion(W& ventana, QLayout& barra, std::initializer_list<TAccionCompras<W>> acciones) {
  for (const TAccionCompras<W>& a : acciones) {
    QObject::connect(BotonAccion(ventana, barra, a.nombre, a.titulo, a.pista)->defaultAction(),
                     &QAction::triggered, &ventana, a.metodo);
  }
}

// A list window's toolbar on top of `raiz`: the record count (PnlNumReg),
// the actions' buttons, then free space. Returns the count.
template <class W>
QLabel* BarraCompras(W& ventana, QBoxLayout& raiz, std::initializer_list<TAccionCompras<W>> acciones) {
  auto* barra = new QHBoxLayout;
  auto* cuenta = new QLabel(&ventana);
  cuenta->setObjectName("PnlNumReg");
  barra->addWidget(cuenta);
  BotonesAccion(ventana, *barra, acciones);
  barra->addStretch(1);
  raiz.addLayout(barra);
  return cuenta;
}

}  // namespace purchasing
