// "Listado de Pedidos" of the material orders: per order its number,
// date, vehicle and state ("Pendiente" / "Cerrado"), per line its
// reference, material, ordered, received and remaining quantities and its
// notes, and under each line "MATERIAL RECEPCIONADO" with its receptions.
#pragma once

#include <functional>
#include <vector>

#include "app/purchasing/lista_pedidos_material.h"
#include "platform/report/report.h"
#include "platform/report/row_source.h"
#include "platform/report/standard_page.h"

namespace purchasing {

class TInformeListaPed {
 public:
  TInformeListaPed(std::vector<TPedidoMaterialListado> pedidos,
                   std::function<platform::report::StandardPageData()> cabecera);
  TInformeListaPed(const TInformeListaPed&) = delete;
  TInformeListaPed& operator=(const TInformeListaPed&) = delete;
  platform::report::Report& Informe() { return report_; }

 private:
  std::vector<TPedidoMaterialListado> pedidos_;
  // One row per line: its order's and its own index.
  platform::report::MemoryRows filas_, recepciones_;
  int pedido_ = 0, linea_ = 0;
  platform::report::Report report_;
};

}  // namespace purchasing
