// The order reports' staging: the selected orders of the live tables or of
// their history, with their lines and receptions, copied field by field
// into the workstation's ListaPedidos, ListaRepuPed and ListaReceRep (one
// routine for both), and read back for printing with each order's line
// totals (currency, as stored).
//
// The supplier sheet stages one pending order and its lines; a closed order
// is not sent ("Un Pedido cerrado no se puede enviar al proveedor").
#pragma once

#include <QDate>
#include <QString>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/purchasing/historico_pedidos.h"
#include "app/warehouse/moneda.h"

namespace purchasing {

using engine::TCurrency;
using warehouse::TLineMoney;

// Where the orders are read: the order, line and reception tables and the
// order's field its lines and receptions carry in COD_PEDIDO.
struct TTablasPedidos {
  std::string pedidos, lineas, recepciones, clave;
};
const TTablasPedidos& TablasPedidos();           // PedidoRep, Repuestos, RecepRep
const TTablasPedidos& TablasHistoricoPedidos();  // HistoPedidosRep, HistoRepuestos, HistoRecepRep

struct TSeleccionPedidos {
  int codigo = 0;   // one order (its CODIGO in the tables read), 0 = any
  QString estado;   // "P", "C" or empty
  TCriteriosPedidos criterios;
  int proveedor = 0;
};

// Empties the three local tables and stages the selected orders; the
// orders staged.
int PrepararListaPedidos(const calc::CalcContext& ctx, const TTablasPedidos& tablas, const TSeleccionPedidos& s);

// The supplier sheet of a live order: false (with the message) when the
// order is not pending; otherwise stages the order and its lines.
bool PrepararListaPedidoProveedor(const calc::CalcContext& ctx, int codigo);

struct TLineaListada {
  QString familia, articulo, referencia, tipo, medida, notas;
  TCurrency cantidad = 0, precio = 0, cantidad_rec = 0;
  TCurrency tasa_descuento = 0, tasa_impuesto = 0;
  TLineMoney importes;
};
struct TRecepcionListada {
  TCurrency cantidad = 0;
  QDate fecha;
  QString articulo, albaran, notas;
};
struct TPedidoListado {
  int num_pedido = 0;
  QDate fecha;
  QString estado, referencia, denominacion, operario, proveedor, notas;
  std::vector<TLineaListada> lineas;
  std::vector<TRecepcionListada> recepciones;
  TLineMoney totales;  // the sums of the lines' stored amounts
};

// The staged orders by number, each with its lines and receptions.
std::vector<TPedidoListado> LeerListaPedidos(const calc::CalcContext& ctx);

}  // namespace purchasing
