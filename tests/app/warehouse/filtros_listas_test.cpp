// The saved filters of the stock, entries and issues screens: what they
// select (the family only with families in use, the delivery note as a
// parameter), their totals, the reference search and their Config.ini
// round trip.
#include <gtest/gtest.h>

#include "app/warehouse/filtro_stock.h"
#include "app/warehouse/filtros_listas.h"
#include "platform/ini_file.h"
#include "tests/app/warehouse/almacen_fixture.h"

namespace warehouse::testing {
namespace {

using FiltrosListasTest = AlmacenTest;

// Three entries of 10.25, 5.00 and 100.00 are totalled under one filter at a time, so each
// expected total tells which rows were selected.
TEST_F(FiltrosListasTest, EntriesFilterSelectsAndTotals) {
  Insertar("EntraRep", {{"ALBARAN", "A'1"}, {"FAMILIA", 4}, {"FECHA", Dia(2026, 3, 1)}, {"TOTAL", 10.25}});
  Insertar("EntraRep", {{"ALBARAN", "A'1"}, {"FAMILIA", 5}, {"FECHA", Dia(2026, 3, 9)}, {"TOTAL", 5.0}});
  Insertar("EntraRep", {{"ALBARAN", "B2"}, {"FAMILIA", 4}, {"FECHA", Dia(2026, 3, 20)}, {"TOTAL", 100.0}});
  struct TCaso {
    TCriteriosEntradas filtro;
    bool familias;
    const char* total;
  };
  TCriteriosEntradas albaran;
  albaran.albaran = "A'1";  // a quote in the user's text selects, never breaks the SQL
  TCriteriosEntradas familia;
  familia.familia = 4;
  TCriteriosEntradas desde;
  desde.del = QDate(2026, 3, 9);
  TCriteriosEntradas hasta;
  hasta.al = QDate(2026, 3, 9);
  // All rows give 115.25; A'1 gives 10.25 + 5 = 15.25; family 4 gives 10.25 + 100 = 110.25, or
  // everything when families are off. Both date limits include their own day: from the 9th 5 + 100
  // = 105, up to the 9th 15.25.
  const TCaso casos[] = {
      {{}, false, "115.25"},        {albaran, false, "15.25"}, {familia, true, "110.25"},
      {familia, false, "115.25"},  {desde, false, "105"},     {hasta, false, "15.25"},
  };
  for (const TCaso& c : casos) {
    // Set anew for each case, because the same family filter must count in one case and be ignored
    // in the next.
    estado().Config.Familia_Repu = c.familias;
    EXPECT_EQ(TotalEntradas(ctx(), c.filtro), M(c.total)) << c.total;
  }
  EXPECT_FALSE(HayFiltroEntradas({}));
  EXPECT_TRUE(HayFiltroEntradas(albaran));
  EXPECT_TRUE(HayFiltroEntradas(hasta));
}

TEST_F(FiltrosListasTest, SavedFiltersRoundTripThroughConfigIni) {
  const QString ini = estado().RutaConfigIni();
  TCriteriosEntradas e;
  e.familia = 2;
  e.articulo = 3;
  e.proveedor = 4;
  e.del = QDate(2026, 1, 2);
  e.albaran = "ALBARAN-LARGO-DE-MAS";
  GuardarFiltroEntradas(ini, e);
  const TCriteriosEntradas e2 = LeerFiltroEntradas(ini);
  EXPECT_EQ(e2.familia, 2);
  EXPECT_EQ(e2.articulo, 3);
  EXPECT_EQ(e2.proveedor, 4);
  EXPECT_EQ(e2.del, QDate(2026, 1, 2));
  EXPECT_FALSE(e2.al.isValid());
  EXPECT_EQ(e2.albaran, "ALBARAN-LARG");  // twelve characters kept
  // The default "x" would come back if the key were missing, so the empty text proves that an
  // unset date is written as an empty value.
  EXPECT_EQ(platform::TIniFile(ini).ReadString("EntradaRep", "FechaAl", "x"), "");

  TFiltroSalidas s;
  s.vehiculo = 7;
  s.equipo = 8;
  s.al = QDate(2026, 2, 3);
  GuardarFiltroSalidas(ini, s);
  const TFiltroSalidas s2 = LeerFiltroSalidas(ini);
  EXPECT_EQ(s2.vehiculo, 7);
  EXPECT_EQ(s2.equipo, 8);
  EXPECT_EQ(s2.al, QDate(2026, 2, 3));
  EXPECT_TRUE(HayFiltroSalidas(s2));
  EXPECT_FALSE(HayFiltroSalidas({}));

  TFiltroStock k;
  k.familia = 1;
  k.existencias = "SI";
  k.revisado = "NO";
  k.del = QDate(2026, 3, 4);
  GuardarFiltroStock(ini, k);
  EXPECT_EQ(LeerFiltroStock(ini), k);
  EXPECT_EQ(platform::TIniFile(ini).ReadString("StockRepu", "FechaDel", {}), "04/03/2026");
  // Nothing set: not a filter.
  GuardarFiltroStock(ini, {});
  // Saving an empty filter over a filled one has to clear the old values; any left behind would
  // make Hay() true.
  EXPECT_FALSE(LeerFiltroStock(ini).Hay());
}

TEST_F(FiltrosListasTest, StockFilterTextAndSearches) {
  TFiltroStock f;
  f.familia = 3;
  f.proveedor = 2;
  f.existencias = "SI";
  f.revisado = "NO";
  EXPECT_EQ(TextoFiltroStock(f, true), "Grupo = 3 and Proveedor = 2 and Cantidad > 0 and Revisado = False");
  // With families off the family condition goes together with its "and", although familia is still
  // 3 in the filter.
  EXPECT_EQ(TextoFiltroStock(f, false), "Proveedor = 2 and Cantidad > 0 and Revisado = False");
  EXPECT_EQ(TextoFiltroStock({}, true), "");

  const int a = Articulo("FILTRO", 1.0, 1.0, {{"REFERENCIA", "FA-100"}, {"COD_BARRAS", "8400001"}});
  const int b = Articulo("CAÑA", 1.0, 1.0, {{"REFERENCIA", "XÑA-100"}});
  // The search finds part of a reference whatever its case. "a-10" lies in both FA-100 and XÑA-100
  // and the answer is the first article; "ña-1" lies only in the second, so Ñ must match ñ too.
  EXPECT_EQ(ArticuloPorReferencia(ctx(), "a-10"), a);
  EXPECT_EQ(ArticuloPorReferencia(ctx(), "ña-1"), b);
  EXPECT_EQ(ArticuloPorReferencia(ctx(), ""), 0);
  EXPECT_EQ(ArticuloPorReferencia(ctx(), "ZZ"), 0);
  EXPECT_EQ(ArticuloPorCodBarras(ctx(), "8400001"), a);
  // A barcode has to match whole: 840000 is only the beginning of 8400001 and gives 0, the value
  // for no article.
  EXPECT_EQ(ArticuloPorCodBarras(ctx(), "840000"), 0);
}

}  // namespace
}  // namespace warehouse::testing
