// A header's catalogue choice (workshop, driver, service): the code with
// its name; a code the catalogue has not either leaves the choice as it
// was or clears it.
#include "app/kit/eleccion_catalogo.h"

#include <gtest/gtest.h>

#include "tests/app/calc/calc_fixture.h"

namespace kit::eleccion_catalogo_test {
namespace {

using calc::testing::CalcTest;

class EleccionCatalogoTest : public CalcTest {};

TEST_F(EleccionCatalogoTest, AMissingCodeKeepsOrClearsTheChoice) {
  // Names as long as the catalogues hold them are kept whole.
  const QString taller_nombre = QString(40, QChar('T'));
  const QString largo = QString(60, QChar('A'));
  const int taller = Insertar("Talleres", {{"TALLER", taller_nombre.toStdString()}});
  const int servicio = Insertar("Servicios", {{"SERVICIO", largo.toStdString()}});
  int codigo = 0;
  QString nombre;
  ASSERT_TRUE(ElegirDeCatalogo(ctx(), kTalleres, taller, codigo, nombre));
  EXPECT_EQ(codigo, taller);
  EXPECT_EQ(nombre, taller_nombre);
  ASSERT_TRUE(ElegirDeCatalogo(ctx(), kServicios, servicio, codigo, nombre));
  EXPECT_EQ(codigo, servicio);
  EXPECT_EQ(nombre, largo);

  // Not in the catalogue (0 included): the choice stands...
  for (int ausente : {0, servicio + 100}) {
    EXPECT_FALSE(ElegirDeCatalogo(ctx(), kServicios, ausente, codigo, nombre));
    EXPECT_EQ(codigo, servicio);
    EXPECT_EQ(nombre, largo);
  }
  // ...or, asked so, is cleared.
  ElegirOQuitar(ctx(), kServicios, servicio + 100, codigo, nombre);
  EXPECT_EQ(codigo, 0);
  EXPECT_TRUE(nombre.isEmpty());
  ElegirOQuitar(ctx(), kTalleres, taller, codigo, nombre);
  EXPECT_EQ(codigo, taller);
}

}  // namespace
}  // namespace kit::eleccion_catalogo_test
