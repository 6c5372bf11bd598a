/*
 * Builds orders, lines and receptions for the tests by filling in and accepting the real editors,
 * so the rows obey the editors' rules. The calls chain by code: the one returned for an order
 * feeds its lines, and a line's feeds its receptions.
 */
#include "tests/app/purchasing/pedidos_fixture.h"

#include "app/purchasing/edicion_linea_pedido.h"
#include "app/purchasing/edicion_pedido_rep.h"

namespace purchasing::testing {

void PedidosTest::SetUp() {
  AlmacenTest::SetUp();
  proveedor_ = Insertar("Proveedores", {{"PROVEEDOR", "RECAMBIOS S"}, {"DESCUENTO", descuento10_}});
}

int PedidosTest::Pedido(int proveedor, const QDate& fecha) {
  TEdicionPedidoRep ed(ctx(), TModoEdicion::Anadir);
  // Negative means the fixture's supplier; 0 skips the choice and leaves the order without one.
  if (proveedor < 0) proveedor = proveedor_;
  if (proveedor > 0) ed.ElegirProveedor(proveedor, "RECAMBIOS S");
  if (fecha.isValid()) ed.Datos().fecha = fecha;
  EXPECT_TRUE(ed.Aceptar());
  return ed.Codigo();
}

int PedidosTest::Linea(int pedido, int articulo, const char* cantidad, const char* precio) {
  TEdicionLineaPedido ed(ctx(), TModoEdicion::Anadir, pedido);
  EXPECT_TRUE(ed.ElegirArticulo(articulo));
  ed.Datos().cantidad = M(cantidad);
  ed.Datos().precio = M(precio);
  EXPECT_TRUE(ed.Aceptar());
  return ed.Codigo();
}

int PedidosTest::Recepcion(int linea, const char* cantidad, bool en_stock, const QString& albaran,
                           const char* precio) {
  TEdicionRecepcion ed(ctx(), TModoEdicion::Anadir, linea);
  ed.Datos().fecha = hoy_;
  ed.Datos().cantidad = M(cantidad);
  if (precio) ed.Datos().precio = M(precio);
  ed.Datos().sumar_stock = en_stock;
  ed.Datos().albaran = albaran;
  // A refusal may be what a test wants, so it gives 0 instead of a failed expectation.
  return ed.Aceptar() ? ed.Codigo() : 0;
}

}  // namespace purchasing::testing
