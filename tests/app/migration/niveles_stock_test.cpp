// Level 241: the maintenance parts' stock effect and issue rows applied
// again, as for modified lines.
#include <gtest/gtest.h>

#include <string>

#include "app/migration/escalera_datos.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {

using calc::testing::TFila;
using engine::TValue;

// Checks that level 241 moves the stock by the difference between a parts line's old and new
// article and quantity, and rebuilds the issue rows of its maintenance. The one test sets up
// stock, a maintenance with a vehicle and one without, adds lines that each stand for one case,
// climbs the level and compares stock, issue rows and line marks.
TValue Ent241(std::int64_t n) { return TValue(n); }
TValue Real241(double x) { return TValue(x); }

class NivelStockTest : public testing::MigracionTest {
 protected:
  int Linea(int mantto, int articulo, int anterior, double cantidad, double cantidad_anterior, bool almacen = true) {
    // Each line starts with ACCION 'A', so the last check of the test can tell whether the marks
    // were cleared.
    return Insertar("RepuMantto", {{"COD_MANTTO", Ent241(mantto)}, {"COD_ARTICULO", Ent241(articulo)},
                                   {"COD_ARTICULO_OLD", Ent241(anterior)}, {"CANTIDAD", Real241(cantidad)},
                                   {"CANTIDAD_OLD", Real241(cantidad_anterior)}, {"PRECIO", Real241(2)},
                                   {"DESCONT_ALMA", TValue(almacen)}, {"ACCION", TValue(std::string("A"))}});
  }
};

TEST_F(NivelStockTest, MaintenancePartsMoveTheStockAndTheirIssueRowsAsModifiedLines) {
  const int a = Insertar("StockRep", {{"ARTICULO", TValue(std::string("FILTRO"))}, {"CANTIDAD", Real241(10)}});
  const int b = Insertar("StockRep", {{"ARTICULO", TValue(std::string("CORREA"))}, {"CANTIDAD", Real241(5)}});
  const int c = Insertar("StockRep", {{"ARTICULO", TValue(std::string("ACEITE"))}, {"CANTIDAD", Real241(7)}});
  const int vehiculo = Insertar("Matriculas", {{"MATRICULA", TValue(std::string("1234-BCD"))}});
  const int mantto = Insertar("Mantenimiento", {{"MATRICULA", Ent241(vehiculo)}});
  // No vehicle inserted here has this code. Its line would take 9 - 1 = 8 more out of article a,
  // so a's final stock shows that it was skipped.
  const int sin_vehiculo = Insertar("Mantenimiento", {{"MATRICULA", Ent241(vehiculo + 9)}});
  Linea(mantto, a, a, 3, 1);          // 2 more out of a
  Linea(mantto, b, a, 2, 4);          // 4 back to a, 2 out of b
  Linea(mantto, a, 0, 6, 0);          // no old article: no stock
  Linea(mantto, c, c, 1, 3, false);   // not from the warehouse: no stock, no issue row
  Linea(sin_vehiculo, a, a, 9, 1);
  // A stale issue row of the maintenance, and one of the other maintenance.
  Insertar("SalidaRep", {{"COD_MANTTO", Ent241(mantto)}, {"COD_ARTICULO", Ent241(a)}, {"CANTIDAD", Real241(99)}});
  Insertar("SalidaRep", {{"COD_MANTTO", Ent241(sin_vehiculo)}, {"COD_ARTICULO", Ent241(a)}, {"CANTIDAD", Real241(99)}});
  Nivel(240);
  EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(241).final, 241);

  // The result is 12: the first line takes 3 - 1 = 2, and the second returns the 4 that it used to
  // take from a.
  EXPECT_DOUBLE_EQ(Num("StockRep", a, "CANTIDAD"), 10 - 2 + 4);
  EXPECT_DOUBLE_EQ(Num("StockRep", b, "CANTIDAD"), 3);
  EXPECT_DOUBLE_EQ(Num("StockRep", c, "CANTIDAD"), 7);
  const std::string del_mantto = "Where COD_MANTTO = " + std::to_string(mantto);
  // Three rows for four lines: the warehouse lines get one each, including the line with no old
  // article that moved no stock. The stale row of 99 is gone, so rows are replaced and not added
  // to.
  EXPECT_EQ(Contar("SalidaRep", del_mantto), 3);
  EXPECT_EQ(Contar("SalidaRep", del_mantto + " and CANTIDAD = 99"), 0);
  EXPECT_EQ(Contar("SalidaRep", del_mantto + " and COD_ARTICULO = " + std::to_string(b) + " and CANTIDAD = 2"), 1);
  // The issue rows of the maintenance without a vehicle are left as they were.
  EXPECT_EQ(Contar("SalidaRep", "Where COD_MANTTO = " + std::to_string(sin_vehiculo) + " and CANTIDAD = 99"), 1);
  EXPECT_EQ(Contar("RepuMantto", "Where Accion = 'M' or Accion = 'A'"), 0) << "no line stays marked";
}

}  // namespace
}  // namespace migracion
