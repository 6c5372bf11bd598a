// Fields the text search skips.
#include <gtest/gtest.h>

#include "app/lists/exclusiones_busqueda.h"
#include "engine/sql/datasets/engine_table.h"

namespace app::lists {
namespace {

// Checks which fields the text search leaves out. The rule takes a table, a field and a page
// number: some names are skipped in unknown tables too, others only in their own table, and names
// match in any case. For Combustible the page matters as well. The second test goes through the
// hook, which gets the table component instead of its name.
TEST(ExclusionesBusqueda, CodesEverywhereListsPerTableAndTheFuelPage) {
  struct Caso {
    const char* tabla;
    const char* campo;
    int pagina;
    bool excluido;
  };
  // On page 2 of Combustible, FECHA2 and S_DEPOSITO2 are searched and FECHA1 and FECHA3 are not.
  // DEPOSITO2 stays out even there.
  const Caso casos[] = {
      {"Matriculas", "codigo", 0, true},
      {"Matriculas", "Codigo", 0, true},
      {"TablaCualquiera", "CODIGO", 0, true},
      {"TablaCualquiera", "fPrueba", 0, true},
      {"TablaCualquiera", "MATRICULA", 0, false},
      {"Matriculas", "MATRICULA", 0, false},
      {"Matriculas", "vidautil", 0, true},
      {"Matriculas", "KILOMETROS", 0, true},
      {"Averias", "AVERIA", 0, true},
      {"Accidentes", "Imagen3", 0, true},
      {"Combustible", "FECHA2", 2, false},
      {"Combustible", "FECHA1", 2, true},
      {"Combustible", "FECHA3", 2, true},
      {"Combustible", "S_DEPOSITO2", 2, false},
      {"Combustible", "S_DEPOSITO2", 1, true},
      {"Combustible", "DEPOSITO2", 2, true},
      {"HistoDevoRep", "COD_BARRAS", 0, true},
      {"StockRep", "ARTICULO", 0, false},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(CampoExcluidoBusqueda(c.tabla, c.campo, c.pagina), c.excluido) << c.tabla << "." << c.campo;
}

TEST(ExclusionesBusqueda, TheSearchHookKnowsTheTableByItsComponent) {
  engine::TEngineTable combustible;
  combustible.SetTableName("Combustible");
  int pagina = 2;
  // The hook asks for the page on each call, so changing pagina later is enough to make FECHA1
  // searchable.
  const auto excluido = ExclusionesBusqueda([&] { return pagina; });
  EXPECT_FALSE(excluido(combustible, "FECHA2"));
  EXPECT_TRUE(excluido(combustible, "FECHA1"));
  pagina = 1;
  EXPECT_FALSE(excluido(combustible, "FECHA1"));
}

}  // namespace
}  // namespace app::lists
