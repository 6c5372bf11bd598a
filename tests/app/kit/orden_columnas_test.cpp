// Sorting by a column title: the order a title chooses, its "Order By"
// text, and the order kept in Config.ini across openings.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/kit/orden_columnas.h"

namespace kit::orden_columnas_test {
namespace {

constexpr TOrdenColumna kOrdenes[] = {{"FECHA", "Orden_Fecha", "Fecha"}, {"S_TALLER", "Orden_Taller"}};

TEST(OrdenColumnas, ATitleChoosesItsIndexAndItsField) {
  ASSERT_NE(OrdenDeColumna(kOrdenes, "fecha"), nullptr);  // any case
  EXPECT_STREQ(OrdenDeColumna(kOrdenes, "fecha")->indice, "Orden_Fecha");
  EXPECT_EQ(OrdenDeColumna(kOrdenes, "TOTAL"), nullptr);
  EXPECT_EQ(OrdenarPor(kOrdenes, "Orden_Fecha"), "Fecha, Codigo");
  EXPECT_EQ(OrdenarPor(kOrdenes, "Orden_Taller"), "S_TALLER, Codigo");  // no field: the column's own
  EXPECT_EQ(OrdenarPor(kOrdenes, "Orden_Otro"), "Codigo");
}

TEST(OrdenColumnas, TheOrderIsKeptAndAnUnsortedColumnKeepsIt) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("Config.ini");
  TOrdenColumnas orden("Lista", "Indice", kOrdenes);
  orden.Leer(ini);
  EXPECT_TRUE(orden.Indice().isEmpty());
  EXPECT_EQ(orden.Campo(), nullptr);
  orden.Elegir("S_TALLER", ini);
  orden.Elegir("TOTAL", ini);  // does not sort: the order stays, saved again
  TOrdenColumnas otra("Lista", "Indice", kOrdenes);
  otra.Leer(ini);
  EXPECT_EQ(otra.Indice(), "Orden_Taller");
  EXPECT_STREQ(otra.Campo(), "S_TALLER");
  // A saved name no column has reads as none.
  TOrdenColumnas ajena("Lista", "Indice", std::span<const TOrdenColumna>(kOrdenes, 1));
  ajena.Leer(ini);
  EXPECT_TRUE(ajena.Indice().isEmpty());
}

}  // namespace
}  // namespace kit::orden_columnas_test
