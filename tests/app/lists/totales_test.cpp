// Totals of detail lines into labels and single sums, on a real database.
#include <gtest/gtest.h>

#include "app/lists/estado_pagina.h"
#include "app/lists/sumas.h"
#include "app/lists/totales_lineas.h"
#include "tests/app/lists/listas_test_support.h"

namespace app::lists {
namespace {

// The position of each name matters: the totals are written by index, hours first and total last,
// and Etiquetas() reads them back in the same order, so expected lists follow this sequence.
const std::array<QString, 6> kManoObra = {"LblHoras", "LblImporte", "LblDcto", "LblBase", "LblImpu", "LblTotal"};

class TotalesTest : public ::testing::Test {
 protected:
  // The database is shared, so rows left by an earlier test would enter the sums unless the tables
  // are emptied first. The labels start with a dummy text, so that an empty label later proves it
  // was cleared and not merely never written.
  void SetUp() override {
    db.VaciarPrincipal({"HorasRepAver", "RepExterna", "Averias", "HorasTrab", "Repuestos", "Multas"});
    for (const QString& l : kManoObra) pagina.PonerTexto(l, "previo");
  }
  // A labour line of breakdown `averia` of vehicle `vehiculo`.
  void Hora(int averia, int vehiculo, const char* fecha, double horas, double total) {
    // Marker %5 occurs three times and each occurrence is replaced, so amount, base and total all
    // get `total`, while discount and tax stay 0. Hora(4, 1, "2024-01-01", 2, 1000) stores 2 hours
    // and 1000, 0, 1000, 0, 1000.
    db.Principal(QString("Insert Into HorasRepAver (Cod_Averia, Matricula, Fecha, Horas_Trabajo, Importe, "
                         "Descuento, Base_Imponible, Impuestos, Total) Values (%1, %2, '%3', %4, %5, 0, %5, 0, %5)")
                     .arg(averia)
                     .arg(vehiculo)
                     .arg(fecha)
                     .arg(horas)
                     .arg(total));
  }
  // Leaves Desde and Hasta unset, which means no date condition. Both bounds point at the same
  // column, so a caller only has to fill in the dates it wants.
  TClavesLineas Claves(int averia, int vehiculo) const {
    TClavesLineas k;
    k.Tabla = "HorasRepAver";
    k.Clave1 = averia;
    k.Clave2 = vehiculo;
    k.Columna1 = "Cod_Averia";
    k.Columna2 = "Matricula";
    k.ColumnaDesde = k.ColumnaHasta = "Fecha";
    return k;
  }
  QStringList Etiquetas() const {
    QStringList t;
    for (const QString& l : kManoObra) t << pagina.Texto(l);
    return t;
  }

  // Must stay declared before totales and sumas: members are initialised in declaration order and
  // both take their connection from this reference.
  testing::TBasesDePrueba& db = testing::TBasesDePrueba::Compartidas();
  TPageState pagina;
  TTotalesLineas totales{db.Principal()};
  TSumas sumas{db.Principal()};
};

TEST_F(TotalesTest, LabourTotalsWithThousandsDatesInclusiveAndNoRecord) {
  Hora(4, 1, "2024-01-01", 2, 1000);
  Hora(4, 1, "2024-01-31", 1.5, 234.5);
  Hora(4, 2, "2024-01-15", 9, 9);
  Hora(5, 1, "2024-01-15", 9, 9);
  TClavesLineas k = Claves(4, 1);
  // Only the first two lines match both keys: 2 + 1,5 hours and 1000 + 234,5. The two lines
  // holding 9 differ in one key each, so ignoring either key would change the result.
  totales.TotalesManoObra(&pagina, kManoObra, k);
  EXPECT_EQ(Etiquetas(), (QStringList{"3,50", "1.234,50", "0,00", "1.234,50", "0,00", "1.234,50"}));
  k.Desde = QDate(2024, 1, 1);
  k.Hasta = QDate(2024, 1, 31);
  totales.TotalesManoObra(&pagina, kManoObra, k);
  EXPECT_EQ(pagina.Texto("LblTotal"), "1.234,50") << "both ends of the range count";
  // One day past the first line leaves only the one of 31 January.
  k.Desde = QDate(2024, 1, 2);
  totales.TotalesManoObra(&pagina, kManoObra, k);
  EXPECT_EQ(pagina.Texto("LblTotal"), "234,50");
  // No current record: every label empty, whatever the vehicle and dates.
  totales.TotalesManoObra(&pagina, kManoObra, Claves(0, 1));
  EXPECT_EQ(Etiquetas(), QStringList(6, QString()));
}

TEST_F(TotalesTest, SubListWithNothingMatchingEmptiesTheLabelsInsteadOfKeepingThePreviousRecords) {
  Hora(4, 1, "2024-01-01", 2, 100);
  totales.TotalesManoObraTabla(&pagina, kManoObra, Claves(4, 1), 1);
  EXPECT_EQ(pagina.Texto("LblTotal"), "100,00");
  const TClavesLineas otro = Claves(4, 99);  // lines shown, none of this vehicle
  totales.TotalesManoObraTabla(&pagina, kManoObra, otro, 1);
  EXPECT_EQ(Etiquetas(), QStringList(6, QString()));
  // The previous call has already emptied the labels, so they are filled again; otherwise the next
  // check would pass even if the call did nothing.
  for (const QString& l : kManoObra) pagina.PonerTexto(l, "previo");
  totales.TotalesManoObraTabla(&pagina, kManoObra, Claves(4, 1), 0);
  EXPECT_EQ(Etiquetas(), QStringList(6, QString())) << "an empty sub-list";
}

TEST_F(TotalesTest, ExternalWorkLabourShownMaterialEmptyWhenNull) {
  // The material columns are left out and stay null. Null sums must give empty labels, not "0,00":
  // L0 to L5 take the labour figures and the labels from L6 on the material ones.
  db.Principal("Insert Into RepExterna (Cod_Averia, Matricula, Fecha_Ini, Horas_Taller, Importe_Mob, Descuento_Mob, "
               "Base_Imponible_Mob, Impuestos_Mob, Total_Mob) Values (4, 1, '2024-02-01', 3, 50, 0, 50, 10.5, 60.5)");
  std::array<QString, 11> etiquetas;
  for (int i = 0; i < 11; ++i) etiquetas[static_cast<std::size_t>(i)] = QString("L%1").arg(i);
  TClavesLineas k = Claves(4, 1);
  k.Tabla = "RepExterna";
  k.ColumnaDesde = k.ColumnaHasta = "Fecha_Ini";
  totales.TotalesTrabajoExterno(&pagina, etiquetas, k);
  EXPECT_EQ(pagina.Texto("L0"), "3,00");
  EXPECT_EQ(pagina.Texto("L5"), "60,50");
  EXPECT_EQ(pagina.Texto("L6"), "");
  EXPECT_EQ(pagina.Texto("L10"), "");
  // The sub-list form: only dates sums every line of the range; nothing set
  // empties without a query.
  TClavesLineas fechas;
  // With no key and no date set the table name must not be used at all. L0 still holds "3,00" from
  // the call above, so finding it empty shows that it was cleared.
  fechas.Tabla = "NoExiste";
  totales.TotalesRepExternaFiltro(&pagina, etiquetas, fechas);
  EXPECT_EQ(pagina.Texto("L0"), "");
  fechas.Tabla = "RepExterna";
  fechas.Desde = QDate(2024, 2, 1);
  fechas.ColumnaDesde = fechas.ColumnaHasta = "Fecha_Ini";
  totales.TotalesRepExternaFiltro(&pagina, etiquetas, fechas);
  EXPECT_EQ(pagina.Texto("L1"), "50,00");
}

TEST_F(TotalesTest, SingleSumsTextsAndNumbers) {
  db.Principal("Insert Into Averias (Matricula, Estado_Aver, Total_Rep) Values (1, 0, 100)");
  db.Principal("Insert Into Averias (Matricula, Estado_Aver, Total_Rep) Values (2, 1, 50.25)");
  // A sum that finds rows ends in a space, here 100 + 50,25; the "0,00" for no rows, further down,
  // has none. Callers comparing or joining these texts depend on that difference.
  EXPECT_EQ(sumas.TotalAverias(0, 0, 0, 0, {}, {}, -1, "Averias", "Total_Rep"), "150,25 ")
      << "state -1 sums the whole table";
  EXPECT_EQ(sumas.TotalAverias(0, 2, 0, 0, {}, {}, 2, "Averias", "Total_Rep"), "50,25 ");
  db.VaciarPrincipal({"AveriasEqui"});
  db.Principal("Insert Into AveriasEqui (Cod_Equipo, Total_Rep) Values (2, 7)");
  // The row has Cod_Equipo 2, so for this table the second argument is the equipment and the 57 in
  // front does not filter.
  EXPECT_EQ(sumas.TotalAverias(57, 2, 0, 0, {}, {}, -1, "AveriasEqui", "Total_Rep"), "7,00 ")
      << "the equipment breakdowns page keys on the equipment";
  EXPECT_EQ(sumas.TotalAverias(0, 9, 0, 0, {}, {}, -1, "Averias", "Total_Rep"), "0,00");

  db.Principal("Insert Into HorasTrab (Matricula, Fecha, Horas_Trabajo) Values (0, '2024-01-01', 2)");
  db.Principal("Insert Into HorasTrab (Matricula, Fecha, Horas_Trabajo) Values (3, '2024-01-01', 5)");
  // Zero is a real key value here, unlike in the breakdown totals above, where vehicle 0 meant no
  // condition. Only a negative number drops the condition, giving 2 + 5.
  EXPECT_EQ(sumas.TotalHorasTrabajo("HorasTrab", 0, {}, {}), "2,00") << "vehicle 0 is a condition";
  EXPECT_EQ(sumas.TotalHorasTrabajo("HorasTrab", -1, {}, {}), "7,00") << "a negative vehicle is none";

  EXPECT_EQ(sumas.TextoTotalPedido("Repuestos", 12), "0,00") << "an order without lines";
  db.Principal("Insert Into Repuestos (Pedido, Total) Values (12, 1234.5)");
  EXPECT_DOUBLE_EQ(sumas.TotalPedido("Repuestos", 12), 1234.5);

  // No fines gives no value at all, so a caller can tell it from a sum of zero.
  EXPECT_EQ(sumas.TotalMultas(1, {}, {}), std::nullopt);
  db.Principal("Insert Into Multas (Matricula, Fecha, Importe) Values (1, '2024-03-01', 30)");
  EXPECT_EQ(sumas.TotalMultas(1, QDate(2024, 3, 1), QDate(2024, 3, 1)), QString("Importe 30,00 "))
      << "fines are bounded by their own date";
}

}  // namespace
}  // namespace app::lists
