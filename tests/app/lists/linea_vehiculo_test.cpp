// The vehicle line and the equipment line at the top of the list pages.
#include <gtest/gtest.h>

#include "app/lists/linea_vehiculo.h"

namespace app::lists {
namespace {

// Checks the heading texts built from a vehicle's or a machine's data, with Spanish separators and
// two decimals for hours. For vehicles, a counter of zero or less is left out, and when both are
// left out the vehicle type goes too: -5 and -1 give just " Averías - Volvo FH".
TEST(LineaVehiculo, CountersDecideTheShape) {
  struct Caso {
    long long km;
    double horas;
    const char* esperado;
  };
  const Caso casos[] = {
      {12345, 10.5, " Averías - Camión Volvo FH - Kilómetros: 12.345 / Horas: 10,50"},
      {0, 1234.5, " Averías - Camión Volvo FH - Horas: 1.234,50"},
      {800, 0, " Averías - Camión Volvo FH - Kilómetros: 800"},
      {0, 0, " Averías - Volvo FH"},
      {-5, -1, " Averías - Volvo FH"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(DescripcionVehiculo(QString::fromUtf8(" Averías - "), c.km, c.horas, QString::fromUtf8("Camión"),
                                  "Volvo", "FH"),
              QString::fromUtf8(c.esperado));
}

TEST(LineaVehiculo, EquipmentLine) {
  EXPECT_EQ(LineaInfoEquipo("M", "C", 1234.5), QString::fromUtf8(" Matrícula: M,  Código: C,  Horas: 1.234,50"));
}

}  // namespace
}  // namespace app::lists
