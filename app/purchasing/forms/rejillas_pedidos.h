// The order and line grids of the orders screen and of the order history:
// sorting by a title click (every title bold, the sorting one plain; the
// choice kept in the screen's section) and the saved column layouts
// (applied when the screen shows, saved when a column is moved with the
// modify right, "Ocultar/Visualizar Columnas" for the order grid). Both
// screens keep their layouts under the grids' names "GridPedidos" and
// "GridMatPed".
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "app/calc/calc_context.h"
#include "app/purchasing/orden_pedidos.h"

class QBoxLayout;
class QLabel;
class QTableWidget;
class QWidget;

namespace engine {
class TDataSet;
}

namespace kit {
class TColumnasAlmacen;
}

namespace purchasing {

class TRejillasPedidos : public QObject {
 public:
  // `refrescar` fills the grids again after a sorting click.
  TRejillasPedidos(const calc::CalcContext& ctx, const QString& seccion, QTableWidget& pedidos, QTableWidget& lineas,
                   std::function<void()> refrescar);
  // The saved orders (and, the first time, the saved layouts).
  void Leer();
  void AplicarColumnas();
  const TOrdenPedidos& Orden() const { return orden_; }
  // The column chooser of the order grid; true when accepted.
  bool OcultarVisualizar(QWidget* owner);

 private:
  calc::CalcContext ctx_;
  TOrdenPedidos orden_;
  QTableWidget& pedidos_;
  QTableWidget& lineas_;
  std::function<void()> refrescar_;
  kit::TColumnasAlmacen* columnasPedidos_ = nullptr;
  kit::TColumnasAlmacen* columnasLineas_ = nullptr;
  bool aplicadas_ = false;
};

// The strip under the lines of both screens: the current line's "Cantidad
// Pedida:" and "Cantidad Recibida:" (and "Resto:" on the orders screen)
// and the order's "Total pedido:" (LblTotalPedido).
struct TTiraPedido {
  QLabel *pedida = nullptr, *recibida = nullptr, *resto = nullptr, *total = nullptr;
  // The figures of the line (a row of Repuestos or HistoRepuestos; none:
  // empty).
  void MostrarLinea(const engine::TDataSet* linea) const;
};
TTiraPedido NuevaTiraPedido(QWidget* padre, QBoxLayout& layout, bool con_resto);

// "Conmutar"'s hint on both screens.
inline constexpr const char* kPistaConmutar = "Conmutar entre Material pedido y recibido";

}  // namespace purchasing
