// The vehicle fuel page's sort by column title, per fuel line.
#include "app/fuel/orden_combus.h"

#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "tests/app/fuel/combus_fixture.h"

namespace fuel::testing {
namespace {

using OrdenCombusTest = CombusTest;

TEST_F(OrdenCombusTest, TituloEligeIndiceYLoGuarda) {
  const QString ini = estado().RutaConfigIni();
  kit::TOrdenColumnas segunda = OrdenCombus(2);
  segunda.Elegir("FECHA2", ini);
  EXPECT_EQ(segunda.Indice(), "Orden_Fecha2");
  EXPECT_EQ(platform::TIniFile(ini).ReadString("CombusVehi", "OrdenIndice2", {}), "Orden_Fecha2");
  // A column that does not sort keeps the order and writes it again.
  segunda.Elegir("KM_ACTUAL2", ini);
  EXPECT_EQ(segunda.Indice(), "Orden_Fecha2");
  kit::TOrdenColumnas tercera = OrdenCombus(3);
  tercera.Elegir("S_FORMA_PAGO3", ini);
  EXPECT_EQ(tercera.Indice(), "Forma_Pago3");

  // Fuels in lines 2 and 3 only: the second grid's saved order applies.
  EXPECT_EQ(OrdenInicialCombus(ini, {0, 2, 3}), "Orden_Fecha2");
  EXPECT_EQ(OrdenInicialCombus(ini, {0, 0, 3}), "Forma_Pago3");
  EXPECT_EQ(OrdenInicialCombus(ini, {1, 2, 3}), "");
  EXPECT_EQ(OrdenInicialCombus(ini, {0, 0, 0}), "");
}

}  // namespace
}  // namespace fuel::testing
