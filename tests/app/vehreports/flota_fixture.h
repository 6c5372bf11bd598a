// A generated fleet for the whole-fleet runs: the calculation tests'
// database with the large-fleet generator's vehicles added (100 by default;
// GARVENTO_FLOTA_VEHICULOS sets another number, to measure a run at size),
// and what a run cost: its wall time and the process's peak resident
// memory.
#pragma once

#include <chrono>
#include <string>

#include "tests/app/calc/calc_fixture.h"

namespace vehreports::testing {

class FlotaTest : public calc::testing::CalcTest {
 protected:
  void SetUp() override;

  // The vehicles written.
  int vehiculos_ = 0;
};

// Peak resident memory of this process so far, in MB (VmHWM); 0 when not
// known.
double PicoMemoriaMb();

// Prints the time since `desde` and the peak memory under `nombre`.
void AnotarMedida(const std::string& nombre, std::chrono::steady_clock::time_point desde);

}  // namespace vehreports::testing
