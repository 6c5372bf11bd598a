// The orders screen's and the order history's sorting by a title click:
// the order grid sorts on its state ("Orden_Estado") or number
// ("Orden_Pedido"), the line grid on family, article or supplier; each
// choice is kept in the screen's Config.ini section ("Orden", "OrdenRep")
// and used again when the screen next opens. Without a choice the orders go
// by number and the lines by article.
#pragma once

#include <QString>
#include <string>

#include "app/kit/orden_columnas.h"

namespace purchasing {

class TOrdenPedidos {
 public:
  // seccion: "PedidosRep" or "HistoPedidosRep".
  explicit TOrdenPedidos(QString seccion);
  void Leer(const QString& ini);
  // A title of the order grid (its field); true when it sorts.
  bool ClicPedidos(const QString& columna, const QString& ini);
  bool ClicLineas(const QString& columna, const QString& ini);
  const QString& IndicePedidos() const { return pedidos_.Indice(); }
  const QString& IndiceLineas() const { return lineas_.Indice(); }
  // "Order By ..." of each grid.
  std::string OrdenPedidos() const;
  std::string OrdenLineas() const;

 private:
  kit::TOrdenColumnas pedidos_, lineas_;
};

}  // namespace purchasing
