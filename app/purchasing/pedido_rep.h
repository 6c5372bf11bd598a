// Parts purchase orders (PedidoRep) with their lines (Repuestos) and the
// receptions of each line (RecepRep): what the order, line and reception
// editors share.
//
// A line is identified within its order by the order number and the
// article (an order holds an article once; a line with receptions keeps its
// article), and its receptions hang from that pair. A reception added to
// stock moved its article by the entry rule (warehouse::EntrarStock) and
// has one EntraRep row linked by COD_RECEREP; taking it back undoes exactly
// that (warehouse::AnularEntrada, the entry row by COD_RECEREP) and checks
// the article's minimum stock. Every routine here runs inside its caller's
// unit of work.
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/warehouse/moneda.h"

namespace engine {
class TDataSet;
}

namespace purchasing {

using engine::TCurrency;

// The order's header as the editors need it.
struct TPedidoRep {
  int codigo = 0;
  int num_pedido = 0;
  QDate fecha;
  QString estado;
  QString referencia, denominacion;
  int operario = 0;
  QString s_operario;
  int proveedor = 0;
  QString s_proveedor;
};

// The order with that CODIGO (nullopt when there is none).
std::optional<TPedidoRep> LeerPedidoRep(const calc::CalcContext& ctx, int codigo);

// The CODIGOs of the receptions of a line (order number, article).
std::vector<int> RecepcionesLinea(const calc::CalcContext& ctx, int num_pedido, int articulo);

// Takes one stored reception back: its units leave the stock when it was
// added to stock (with its entry row), then the reception row goes.
void DeshacerRecepcion(const calc::CalcContext& ctx, int recepcion);

// "C" when every line of the order is fully received (sums of ordered and
// received quantities equal), else "P"; written when it differs.
QString ActualizarEstadoPedido(const calc::CalcContext& ctx, int codigo_pedido);

// A line's outstanding quantity (CANTIDAD - CANTIDAD_REC).
TCurrency RestoLinea(const engine::TDataSet& linea);

}  // namespace purchasing
