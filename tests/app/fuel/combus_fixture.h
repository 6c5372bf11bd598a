// The fuel tests' databases: the calculation tests' two workstations with
// a fuel type, and builders for tanks, outside pumps, payment methods,
// vehicles with their fuel lines, deliveries and issues.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/app/calc/calc_fixture.h"

namespace fuel::testing {

struct TLineaVehiculo {
  int orden = 1;
  bool propio = true;
  int depo_pref = 0;
};

class CombusTest : public calc::testing::CalcTest {
 protected:
  void SetUp() override;

  int Deposito(const std::string& nombre, double cantidad = 0, double precio = 0,
               std::optional<double> contador = std::nullopt);
  int Surtidor(const std::string& nombre);
  int FormaPago(const std::string& nombre);
  // A vehicle with its plate, km and fuel lines (the fuel type gasoleo_);
  // each line's preferred tank is also the vehicle's DEPO_PREFn.
  int Vehiculo(const std::string& matricula, int km, const std::vector<TLineaVehiculo>& lineas,
               const calc::testing::TFila& extra = {});
  // An issue row as a refuelling of another screen would leave it.
  int Salida(int deposito, const std::string& s_deposito, double cantidad, double precio);

  int gasoleo_ = 0;
};

}  // namespace fuel::testing
