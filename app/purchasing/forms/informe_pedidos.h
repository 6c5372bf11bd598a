// The printed parts orders, both "Listado de Pedidos":
//  - the order list: per order its header (state "Pendiente" or
//    "Recepcionado", reprinted on each new page), its notes, "MATERIALES
//    DEL PEDIDO" with "TOTALES MAT. PEDIDOS" (that order's lines only) and
//    "MATERIALES RECEPCIONADOS" when it has receptions;
//  - the supplier sheet: the order and, per line, its reference, article
//    and ordered quantity, the other columns ruled for the supplier.
// Both print the orders as staged (lista_pedidos.h).
#pragma once

#include <functional>
#include <vector>

#include "app/purchasing/lista_pedidos.h"
#include "platform/report/report.h"
#include "platform/report/row_source.h"
#include "platform/report/standard_page.h"

namespace purchasing {

class TInformePedidos {
 public:
  TInformePedidos(std::vector<TPedidoListado> pedidos, bool para_proveedor,
                  std::function<platform::report::StandardPageData()> cabecera);
  TInformePedidos(const TInformePedidos&) = delete;
  TInformePedidos& operator=(const TInformePedidos&) = delete;
  platform::report::Report& Informe() { return report_; }

 private:
  void Lista();
  void Proveedor();

  std::vector<TPedidoListado> pedidos_;
  platform::report::MemoryRows filas_, lineas_, recepciones_;
  int actual_ = 0;
  platform::report::Report report_;
};

}  // namespace purchasing
