// Report choice and staging of the warehouse lists: the entry report table
// of rules, the stock selection and its subtitle, the issues total and
// subtitle, and the band sums in currency.
#include <gtest/gtest.h>

#include "app/calc/tipos_importe.h"
#include "app/warehouse/informe_entradas.h"
#include "app/warehouse/informe_stock.h"
#include "app/warehouse/salidas.h"
#include "app/warehouse/stock_minimo.h"
#include "tests/app/warehouse/almacen_fixture.h"

namespace warehouse::testing {
namespace {

// Checks which printed report the warehouse lists choose and which rows and sums feed it. The
// first two tests need no database: criteria go in, and a form name, a subtitle and an index name
// come out. The others insert rows in the main database and call functions that total them, copy
// the selected ones to a local list table or delete them. That local table is emptied before each
// new selection in the same test, so a count reflects one selection. Whether families are in use
// changes both the subtitles and the rows selected.
TEST(InformesTest, EntryReportChoice) {
  struct TCaso {
    int articulo, proveedor;
    const char* albaran;
    TTodosEntradas todos;
    const char* formulario;
    const char* subtitulo;
    const char* indice;
  };
  // The first four rows add one condition at a time, and the latest wins: article over family,
  // supplier over article, delivery note over supplier. With 3, 4 and A1 all set, the delivery
  // note report is chosen.
  const TCaso casos[] = {
      {0, 0, "", TTodosEntradas::Ninguno, "TFormListaEntradaRep", "Filtrado por Familia", "Orden_Familia"},
      {3, 0, "", TTodosEntradas::Ninguno, "TFormListaEntradaRepArti", "Filtrado por Artículo", "Orden_Articulo"},
      {3, 4, "", TTodosEntradas::Ninguno, "TFormListaEntradaRepProv", "Filtrado por Proveedor", "Orden_Proveedor"},
      {3, 4, "A1", TTodosEntradas::Ninguno, "TFormListaEntradaRepAlba", "Filtrado por Albarán", "Orden_Albaran"},
      // A chosen layout wins over the conditions.
      {0, 0, "A1", TTodosEntradas::Articulos, "TFormListaEntraRepArtiTod", "Filtrado por Artículo", "Orden_Arti_Tod"},
      {3, 0, "", TTodosEntradas::Albaranes, "TFormListaEntradaRepAlba", "Filtrado por Albarán", "Orden_Albaran"},
      {0, 0, "", TTodosEntradas::Proveedores, "TFormListaEntraRepProvTod", "Filtrado por Proveedor",
       "Orden_Prov_Tod"},
      {0, 4, "", TTodosEntradas::Referencia, "TFormListaEntraRepRefTod", "Filtrado por Referencia",
       "Orden_Ref_Tod"},
  };
  for (const TCaso& c : casos) {
    TCriteriosEntradas criterios;
    criterios.familia = 2;  // a family alone never chooses
    criterios.articulo = c.articulo;
    criterios.proveedor = c.proveedor;
    criterios.albaran = c.albaran;
    const TInformeEntradas i = ElegirInformeEntradas(criterios, c.todos);
    EXPECT_EQ(i, (TInformeEntradas{c.formulario, c.subtitulo, c.indice})) << c.formulario;
  }
  // With neither conditions nor a layout the family report is the default, and the title appends
  // its subtitle after a dash.
  EXPECT_EQ(TituloInformeEntradas(ElegirInformeEntradas({}, TTodosEntradas::Ninguno)),
            "Entrada de Repuestos al Almacén - Filtrado por Familia");
}

TEST(InformesTest, IssueReportAndStockSubtitles) {
  EXPECT_EQ(TituloInformeSalidas(ElegirInformeSalidas(TOrdenSalidas::Ninguno)),
            "Salida de Repuestos de Almacén - Filtrado por Matrícula de Vehículos");
  EXPECT_EQ(ElegirInformeSalidas(TOrdenSalidas::Proveedores).indice, "Orden_Proveedor");
  TCriteriosStock c;
  // Names are set before any code: the subtitle must stay empty until familia or proveedor is
  // non-zero, so the code decides and the name is only printed.
  c.s_familia = "FILTROS";
  c.s_proveedor = "SUR";
  EXPECT_EQ(ElegirInformeStock(c, TTodosStock::Ninguno, true).subtitulo, "");
  c.familia = 1;
  EXPECT_EQ(ElegirInformeStock(c, TTodosStock::Ninguno, true).subtitulo, "Familia: FILTROS");
  c.proveedor = 2;
  EXPECT_EQ(ElegirInformeStock(c, TTodosStock::Familias, true),
            (TInformeStock{"TFormListaStockRepFam", "Orden_Grupo", "Familia: FILTROS - Proveedor: SUR"}));
  // Families not in use: the supplier alone.
  EXPECT_EQ(ElegirInformeStock(c, TTodosStock::Proveedores, false).subtitulo, "Proveedor: SUR");
  // The family code is still 1 here, but the last argument, false, keeps it out of the title.
  EXPECT_EQ(TituloInformeStock(ElegirInformeStock(c, TTodosStock::Ninguno, false)),
            "Stock de Repuestos - Proveedor: SUR");
}

using InformesBaseTest = AlmacenTest;

TEST_F(InformesBaseTest, IssuesTotalFollowsTheFilterInCurrency) {
  Insertar("SalidaRep", {{"MATRI_VEHI", 1}, {"TOTAL", 21.78}});
  Insertar("SalidaRep", {{"MATRI_VEHI", 1}, {"TOTAL", 10.0}});
  Insertar("SalidaRep", {{"MATRI_VEHI", 2}, {"TOTAL", 5.0}});
  TFiltroSalidas f;
  // Vehicle 1 adds 21.78 + 10.00 = 31.78, and no filter adds the 5.00 of vehicle 2 for 36.78;
  // vehicle 9 has no rows and must give zero, not a failure.
  f.vehiculo = 1;
  EXPECT_EQ(TextoTotalSalidas(TotalSalidas(ctx(), f)), "Total: 31,78");
  EXPECT_EQ(TextoTotalSalidas(TotalSalidas(ctx(), {})), "Total: 36,78");
  f.vehiculo = 9;
  EXPECT_EQ(TextoTotalSalidas(TotalSalidas(ctx(), f)), "Total: 0,00");
  // The half cent rounds up, 1234.505 to 1234.51, with a point for thousands and a comma for
  // decimals.
  EXPECT_EQ(TextoImporte(M("1234.505")), "1.234,51");
  // Amounts a double does not hold exactly, or past four decimals, count as
  // the currency reads each one: the total of vehicle 3 is what its rows
  // give one by one (a sum of the doubles ends 0.0001 lower).
  TCurrency uno_a_uno = 0;
  // Each 0.00005 reads as 0.0001, so the three give 0.0003, while added first as doubles they make
  // 0.00015 and round to 0.0002.
  for (const double total : {2.675, 0.1, 0.2, 1234.5049, 0.00005, 0.00005, 0.00005, -3.3333, 1e7 + 0.0001, 19.995}) {
    Insertar("SalidaRep", {{"MATRI_VEHI", 3}, {"TOTAL", total}});
    // Converted before adding; adding first and converting the sum would lose the rounding of each
    // row.
    uno_a_uno += Moneda(total);
  }
  Insertar("SalidaRep", {{"MATRI_VEHI", 3}});  // no total: not summed
  f.vehiculo = 3;
  EXPECT_EQ(TotalSalidas(ctx(), f), uno_a_uno);
  EXPECT_EQ(TextoTotalSalidas(TotalSalidas(ctx(), f)), "Total: " + TextoImporte(uno_a_uno));
  // The same selection staged for the vehicle report.
  app::lists::TProgreso progreso;
  f.vehiculo = 1;
  // Returns the number of rows staged; the count on the local table confirms they were really
  // written.
  EXPECT_EQ(LlenarListaSalidas(ctx(), f, progreso), 2);
  EXPECT_EQ(Contar("ListaSalidaRep", "", calc::TBase::Local), 2);
}

TEST_F(InformesBaseTest, EntryStagingAndBandSums) {
  // Must be on for the family criterion to count, as the same criteria show below once it is off.
  estado().Config.Familia_Repu = true;
  Insertar("EntraRep", {{"FAMILIA", 1}, {"ALBARAN", "O'NEIL-1"}, {"TOTAL", 0.1}, {"IMPORTE", 0.1}});
  Insertar("EntraRep", {{"FAMILIA", 1}, {"ALBARAN", "B-2"}, {"TOTAL", 0.2}, {"IMPORTE", 0.2}});
  Insertar("EntraRep", {{"FAMILIA", 2}, {"FECHA", Dia(2026, 1, 1)}, {"TOTAL", 5.0}});
  app::lists::TProgreso progreso;
  TCriteriosEntradas c;
  c.albaran = "O'NEIL-1";  // the user's text is a value, not SQL
  EXPECT_EQ(LlenarListaEntradas(ctx(), c, progreso), 1);
  calc::TTabla(ctx(), calc::TBase::Local, "ListaEntraRep")->EmptyTable();
  c = {};
  c.familia = 1;
  EXPECT_EQ(LlenarListaEntradas(ctx(), c, progreso), 2);
  TSumasImportes sumas;
  calc::TTabla lista(ctx(), calc::TBase::Local, "ListaEntraRep");
  // The sums run over the staged rows, not the originals, and in currency: 0.1 + 0.2 gives exactly
  // 0.3, which doubles do not.
  for (lista->First(); !lista->Eof(); lista->Next()) sumas.Sumar(lista.t());
  EXPECT_EQ(sumas.Total, M("0.3"));
  EXPECT_EQ(sumas.Importe, M("0.3"));
  // One progress object serves both stagings and keeps advancing: 1 row, then 2, makes 3.
  EXPECT_EQ(progreso.Posicion(), 3);
  // Families off: the family takes no part.
  estado().Config.Familia_Repu = false;
  lista->EmptyTable();
  // The criteria still ask for family 1, yet all three entries are staged.
  EXPECT_EQ(LlenarListaEntradas(ctx(), c, progreso), 3);
  c = {};
  // Only the entry dated 1 January 2026 falls on or after this day.
  c.del = QDate(2025, 12, 31);
  lista->EmptyTable();
  EXPECT_EQ(LlenarListaEntradas(ctx(), c, progreso), 1);
}

TEST_F(InformesBaseTest, StockSelectionByLocationRevisionAndStock) {
  // A has no stock, a quoted location and is reviewed; B has stock and is not reviewed; C has
  // stock, is reviewed and has no location. Each selection below can therefore be told apart by
  // its count.
  Articulo("A", 0.0, 1.0, {{"ESTANTERIA", "E'1"}, {"REVISADO", true}});
  Articulo("B", 2.0, 1.0, {{"ESTANTERIA", "E2"}, {"REVISADO", false}});
  Articulo("C", 3.0, 1.0, {{"REVISADO", true}});
  app::lists::TProgreso progreso;
  calc::TTabla lista(ctx(), calc::TBase::Local, "ListaStockRep");
  // Empties the list before staging, so leftovers of the previous selection cannot mix with the
  // new one.
  const auto contar = [&](const TCriteriosStock& c) {
    lista->EmptyTable();
    return LlenarListaStock(ctx(), c, progreso);
  };
  EXPECT_EQ(contar({}), 3);
  TCriteriosStock c;
  c.estanteria = "E'1";
  EXPECT_EQ(contar(c), 1);
  c = {};
  c.existencias = "NO";
  EXPECT_EQ(contar(c), 1);
  c.existencias = "SI";
  // Both conditions apply together: stock leaves B and C, not reviewed leaves B alone.
  c.revisado = "NO";
  EXPECT_EQ(contar(c), 1);
  // The printed rates are the catalogue's percentages, not its codes.
  const calc::TTasas tasas(ctx());
  EXPECT_EQ(tasas.Descuento(descuento10_), M("10"));
  EXPECT_EQ(tasas.Impuesto(impuesto21_), M("21"));
  // A code the catalogue lacks gives a zero rate instead of an exception.
  EXPECT_EQ(tasas.Impuesto(9999), 0);
}

TEST_F(InformesBaseTest, MinimumListRowDeletion) {
  const int a = Insertar("StockMinRep", {{"COD_ARTI", 1}});
  const int b = Insertar("StockMinRep", {{"COD_ARTI", 2}});
  // False is no failure here: both rows are gone at the end. The result is false while another row
  // remains and true when the last one goes.
  EXPECT_FALSE(EliminarStockMinimo(ctx(), a));
  EXPECT_TRUE(EliminarStockMinimo(ctx(), b));
  EXPECT_EQ(Contar("StockMinRep"), 0);
}

}  // namespace
}  // namespace warehouse::testing
