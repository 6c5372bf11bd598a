// The warehouse tests' databases: the calculation tests' two workstations
// with a 21 % tax, a 10 % discount and an article builder.
#pragma once

#include <string>

#include "app/warehouse/existencias.h"
#include "app/warehouse/moneda.h"
#include "tests/app/calc/calc_fixture.h"

namespace warehouse::testing {

// Currency from a decimal literal text ("5.3333").
inline TCurrency M(const char* texto) { return engine::SqlTextToCurrency(texto); }

class AlmacenTest : public calc::testing::CalcTest {
 protected:
  void SetUp() override;

  // An article with quantity and price (empty price: nullopt), the 10 %
  // discount and the 21 % tax, and its money block stored.
  int Articulo(const std::string& nombre, std::optional<double> cantidad, std::optional<double> precio,
               const calc::testing::TFila& extra = {});
  TExistencias Stock(int articulo);
  // Movement rows written straight into their tables (no stock effect): an
  // issue, an entry with its delivery note, a return and an other return,
  // each with the given fields on top of a few defaults.
  int Salida(const calc::testing::TFila& campos);
  int Entrada(const std::string& albaran, const calc::testing::TFila& campos);
  int Devolucion(const std::string& albaran, const std::string& estado, const calc::testing::TFila& campos = {});
  int OtraDevolucion(const std::string& albaran, const std::string& estado, const calc::testing::TFila& campos = {});
  TLineMoney BloqueGuardado(const std::string& tabla, int codigo);

  int impuesto21_ = 0;
  int descuento10_ = 0;
};

}  // namespace warehouse::testing
