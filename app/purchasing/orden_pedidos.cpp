/*
 * Keeps the sort choice of two grids, orders and lines, and turns each into an Order By clause.
 * Both choices share one settings section and are told apart by the keys Orden and OrdenRep.
 */
#include "app/purchasing/orden_pedidos.h"

namespace purchasing {
namespace {

constexpr kit::TOrdenColumna kOrdenesGridPedidos[] = {{"ESTADO", "Orden_Estado", "Estado"},
                                                      {"NUM_PEDIDO", "Orden_Pedido", "Num_Pedido"}};
constexpr kit::TOrdenColumna kOrdenesGridLineas[] = {{"S_FAMILIA", "Orden_Familia", "S_Familia"},
                                                     {"ARTICULO", "Orden_Articulo", "Articulo"},
                                                     {"PROVEEDOR", "Orden_Proveedor", "Proveedor"}};

}  // namespace

TOrdenPedidos::TOrdenPedidos(QString seccion)
    : pedidos_(seccion, QStringLiteral("Orden"), kOrdenesGridPedidos),
      lineas_(seccion, QStringLiteral("OrdenRep"), kOrdenesGridLineas) {}

void TOrdenPedidos::Leer(const QString& ini) {
  pedidos_.Leer(ini);
  lineas_.Leer(ini);
}

// The click is passed on for any column; the result only tells whether that column is in the
// grid's sort table.
bool TOrdenPedidos::ClicPedidos(const QString& columna, const QString& ini) {
  pedidos_.Elegir(columna, ini);
  return kit::OrdenDeColumna(kOrdenesGridPedidos, columna) != nullptr;
}

bool TOrdenPedidos::ClicLineas(const QString& columna, const QString& ini) {
  lineas_.Elegir(columna, ini);
  return kit::OrdenDeColumna(kOrdenesGridLineas, columna) != nullptr;
}

// The chosen field goes first and the default fields follow to settle ties: Estado gives "Order By
// Estado, Num_Pedido, Codigo". With a null Campo() only the default fields remain.
std::string TOrdenPedidos::OrdenPedidos() const {
  return "Order By " + (pedidos_.Campo() ? std::string(pedidos_.Campo()) + ", Num_Pedido, Codigo"
                                         : std::string("Num_Pedido, Codigo"));
}

std::string TOrdenPedidos::OrdenLineas() const {
  return "Order By " + (lineas_.Campo() ? std::string(lineas_.Campo()) + ", Articulo, Codigo"
                                        : std::string("Articulo, Codigo"));
}

}  // namespace purchasing
