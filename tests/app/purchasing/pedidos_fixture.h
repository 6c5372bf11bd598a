// The parts order tests' databases: the warehouse fixture with a supplier
// whose default discount is 10 %, and a builder of orders, lines and
// receptions (into stock or not) through the editors' own rules.
#pragma once

#include <string>

#include "app/purchasing/recepcion_rep.h"
#include "tests/app/warehouse/almacen_fixture.h"

namespace purchasing::testing {

using warehouse::testing::M;

class PedidosTest : public warehouse::testing::AlmacenTest {
 protected:
  void SetUp() override;

  // A pending order of the supplier (0: none), added through its editor.
  int Pedido(int proveedor = -1, const QDate& fecha = {});
  int NumPedido(int pedido) { return int(Num("PedidoRep", pedido, "NUM_PEDIDO")); }
  // A line of the article, added through its editor.
  int Linea(int pedido, int articulo, const char* cantidad, const char* precio);
  // A reception of the line; its CODIGO (0 when refused).
  int Recepcion(int linea, const char* cantidad, bool en_stock, const QString& albaran = {},
                const char* precio = nullptr);
  std::string Donde(const std::string& campo, int valor) { return "Where " + campo + " = " + std::to_string(valor); }

  int proveedor_ = 0;
};

}  // namespace purchasing::testing
