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

class QTableWidget;
class QWidget;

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

}  // namespace purchasing
