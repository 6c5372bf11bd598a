// Closed parts orders move to their history (HistoPedidosRep with its lines
// and receptions; calc's "PedidoRep" set), each order with its children in
// one unit of work; they do not come back. The history can be pruned.
//
// The criteria are numbers and dates only, so the selection is built here
// from values, never from typed text.
#pragma once

#include <QDate>
#include <functional>
#include <vector>

#include "app/calc/calc_context.h"

namespace purchasing {

struct TCriteriosPedidos {
  int del_pedido = 0, al_pedido = 0;  // NUM_PEDIDO range, 0 = no bound
  QDate desde, hasta;                 // FECHA_PEDIDO range, null = no bound
};

// " Where ..." over the orders (or their history) for the criteria; with
// `solo_cerrados` only closed orders.
std::string CondicionPedidos(const TCriteriosPedidos& c, bool solo_cerrados);

// Moves the closed orders the criteria select; the orders moved. A failure
// at one order leaves it wholly live (the ones before it stay moved) and
// passes on. `tras_copiar` runs inside each order's unit of work (tests).
int PasarPedidosAHistorico(const calc::CalcContext& ctx, const TCriteriosPedidos& c,
                           const std::function<void(int codigo)>& tras_copiar = {});

// Deletes the history orders the criteria select with their lines and
// receptions; the orders deleted.
int BorrarPedidosHistorico(const calc::CalcContext& ctx, const TCriteriosPedidos& c);

// "Eliminar pedido" of the history screen over the orders selected in its
// grid (their CODIGOs, in selection order). Without the delete right, the
// rights message; with an empty history, "La base de datos de Pedidos de
// Repuestos está vacía." ("Error al eliminar Pedido de Repuestos."); with
// none selected, nothing; else, on Sí to "¿Desea eliminar el/los
// registro/s seleccionado/s?" ("Eliminar Registro", default No), each order
// with its lines and receptions. The orders deleted.
int EliminarPedidosSeleccionados(const calc::CalcContext& ctx, const std::vector<int>& codigos);

}  // namespace purchasing
