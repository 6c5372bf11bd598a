/*
 * Adds a generated fleet, dated from the fixture's hoy_, to the calculation tests' database and
 * prints a run's wall time with the process's peak memory.
 */
#include "tests/app/vehreports/flota_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/core/session.h"
#include "schema/sample_scale.h"

namespace vehreports::testing {

void FlotaTest::SetUp() {
  CalcTest::SetUp();
  int n = 100;
  // atoi gives 0 for text that is not a number, so such a value, like zero or a negative one,
  // keeps the default.
  if (const char* valor = std::getenv("GARVENTO_FLOTA_VEHICULOS"); valor != nullptr && std::atoi(valor) > 0) {
    n = std::atoi(valor);
  }
  schema::TSampleScaleOptions opciones;
  opciones.vehicles = n;
  opciones.today = engine::EncodeDate(hoy_.year(), hoy_.month(), hoy_.day());
  const schema::TSampleScaleCounts escritos =
      schema::EscribirFlotaAmpliada(engine::GetEngineSession(), carpeta_ + "/main", opciones);
  vehiculos_ = escritos.vehicles;
  ASSERT_EQ(vehiculos_, n);
}

double PicoMemoriaMb() {
  std::ifstream estado("/proc/self/status");
  std::string linea;
  while (std::getline(estado, linea)) {
    // Skips the six characters of the label and turns kB into MB: 204800 gives 200.
    if (linea.rfind("VmHWM:", 0) == 0) return std::atof(linea.c_str() + 6) / 1024.0;
  }
  return 0;
}

void AnotarMedida(const std::string& nombre, std::chrono::steady_clock::time_point desde) {
  const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count();
  std::printf("[medida] %s: %.2f s, peak RSS %.0f MB\n", nombre.c_str(), segundos, PicoMemoriaMb());
}

}  // namespace vehreports::testing
