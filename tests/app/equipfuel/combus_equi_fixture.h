// The equipment fuel tests' databases: the calculation tests' two
// workstations with the fuel GASOIL, tanks NORTE (1.000 l at 1,25, counter
// 0) and SUR (500 l at 1,30), the outside pump P, a 10 % discount and the
// machine M "E-0001" at 3.200 h using GASOIL on line 1 from its own tanks.
#pragma once

#include <string>

#include "tests/app/calc/calc_fixture.h"

namespace equipfuel::testing {

class CombusEquiTest : public calc::testing::CalcTest {
 protected:
  void SetUp() override;

  // A machine with its plate, brand, model and hours; with `propio` set or
  // not it uses GASOIL on line 1 (none when `con_combustible` is false).
  int Maquina(const std::string& matricula, const std::string& marca, const std::string& modelo, double horas,
              bool con_combustible = true, bool propio = true, int empresa = 0);
  // A refuelling row as another screen would leave it (line 1, own tank).
  int Repostaje(int equipo, const calc::testing::TFila& linea1);
  double Stock(int deposito) { return Num("DepoCombus", deposito, "CANTIDAD"); }
  double Contador(int deposito) { return Num("DepoCombus", deposito, "CONTADOR_DEPO"); }
  double Dinero(int deposito) { return Num("DepoCombus", deposito, "IMPORTE_MONEDA"); }
  // The code of the refuelling's one issue row (0 when it has none; fails
  // the test when it has more).
  int SalidaDe(int registro);

  int gasoil_ = 0, norte_ = 0, sur_ = 0, p_ = 0, dto10_ = 0, m_ = 0;
};

}  // namespace equipfuel::testing
