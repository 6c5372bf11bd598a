// Report staging: the equipment refuelling list and the shared progress.
#include <gtest/gtest.h>

#include <vector>

#include "app/lists/preparar_listas.h"
#include "tests/app/lists/listas_test_support.h"

namespace app::lists {
namespace {

// Pins down the cycle of the progress position: it starts at 1, not 0, climbs to 100 and goes back
// to 1 on the next step, so a list of unknown length can keep stepping one shared object.
TEST(Progreso, RunsToAHundredAndStartsAgain) {
  std::vector<int> posiciones;
  TProgreso progreso([&](int p) { posiciones.push_back(p); });
  for (int i = 0; i < 250; ++i) progreso.Paso();
  // ASSERT stops here if a step reported nothing or reported twice; the comparison below then
  // speaks only about the values.
  ASSERT_EQ(posiciones.size(), 250u);
  std::vector<int> esperadas;
  for (int vuelta = 0; vuelta < 2; ++vuelta)
    for (int p = 1; p <= 100; ++p) esperadas.push_back(p);
  // 250 steps are two full turns of 100 and a third that stops at 50.
  for (int p = 1; p <= 50; ++p) esperadas.push_back(p);
  EXPECT_EQ(posiciones, esperadas);
}

// The fixture holds a reference to databases it does not own, so rows can outlive a test. SetUp
// empties what these tests read and write, and a newly used table has to be added there.
class PrepararListasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db.VaciarPrincipal({"Equipos1", "CombusEqui"});
    db.VaciarLocal({"LisCombusEqui"});
  }
  testing::TBasesDePrueba& db = testing::TBasesDePrueba::Compartidas();
};

TEST_F(PrepararListasTest, ARefuellingWithLinesOneAndThreeGivesTwoRows) {
  // The entry dates 2020 and 2010 lie on either side of the 2015 bound used below, so just E1
  // passes the filter.
  db.Principal("Insert Into Equipos1 (Cod_Equipo, S_Empresa, S_Tipo_Equi, Fecha_Alta) "
               "Values ('E1', 'Empresa A', 'Grua', '2020-01-01')");
  db.Principal("Insert Into Equipos1 (Cod_Equipo, S_Empresa, S_Tipo_Equi, Fecha_Alta) "
               "Values ('E2', 'Empresa B', 'Pala', '2010-01-01')");
  // CombusEqui refers to the equipment by its numeric Codigo, not by the text 'E1', so the
  // generated value is read back first.
  const int equipo = testing::TBasesDePrueba::Columna(db.Principal(), "Select Codigo From Equipos1 Where Cod_Equipo = 'E1'")
                         .value(0)
                         .toInt();
  db.Principal(QString("Insert Into CombusEqui (Cod_Equipo, Combustible1, Fecha1, Cantidad1, Horas_Ant1, Horas_Act1, "
                       "Combustible3, Fecha3, Cantidad3, Horas_Ant3, Horas_Act3) "
                       "Values (%1, 1, '2024-01-05', 40, 100, 110, 2, '2024-01-06', 10, 50, 50)")
                   .arg(equipo));
  TCriteriosRepostajesEqui criterios;
  criterios.AltaDesde = QDate(2015, 1, 1);  // only an entry-date bound
  int pasos = 0;
  TProgreso progreso([&](int) { ++pasos; });
  EXPECT_EQ(PrepararListaRepostajesEqui(db.Principal(), db.Local(), criterios, progreso), 2);
  // E2 has no refuellings, so the row count could not tell whether it was walked; the step count
  // does.
  EXPECT_EQ(pasos, 1) << "the equipment entered in 2010 is not walked";
  EXPECT_EQ(testing::TBasesDePrueba::Columna(db.Local(), "Select Empresa, Codigo From LisCombusEqui Order By Codigo"),
            (QStringList{"Empresa A", "Empresa A"}));
  EXPECT_EQ(testing::TBasesDePrueba::Columna(db.Local(), "Select Horas_Trabajo, Codigo From LisCombusEqui Order By Codigo"),
            (QStringList{"10", ""}))
      << "line 3's hours did not go up: blank";
  EXPECT_EQ(testing::TBasesDePrueba::Columna(db.Local(), "Select Consu_Medio_H, Codigo From LisCombusEqui Order By Codigo")
                .value(0),
            "4");
  // A fuel filter keeps the whole refuelling when one of its lines matches.
  db.VaciarLocal({"LisCombusEqui"});
  criterios.Combustible = 2;
  EXPECT_EQ(PrepararListaRepostajesEqui(db.Principal(), db.Local(), criterios, progreso), 2);
  // No line uses fuel 7. The list is not emptied by the test before this call, so the 0 is about
  // what this call prepares.
  criterios.Combustible = 7;
  EXPECT_EQ(PrepararListaRepostajesEqui(db.Principal(), db.Local(), criterios, progreso), 0);
}

class PrepararListasVehiculosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Several tests read "Select Codigo From Equipos1" with no Where and take the first value;
    // that works only if the table starts empty.
    db.VaciarPrincipal({"Matriculas", "ProxMantto", "Equipos1", "ProxManttoEqui", "IntervalosMantto", "ManttoEquipos",
                        "TrabajosEqui", "PedidoRep", "Repuestos"});
    db.VaciarLocal({"ListaProxMantto", "ListaIntervalos", "ListaProxManttoEqui", "ListaTrabajosEqui", "ListaPedidos",
                    "ListaRepuPed"});
  }
  // Returns the generated Codigo, found again through the plate, so each plate must be unique
  // within a test. If no row is found, value(0) is an empty string and the result is 0.
  int Vehiculo(const char* placa, int estado) {
    db.Principal(QString("Insert Into Matriculas (Matricula, Estado_Vehi, S_Empresa, Kilometros) Values ('%1', '%2', "
                         "'Empresa', 1000)")
                     .arg(placa)
                     .arg(estado));
    return testing::TBasesDePrueba::Columna(db.Principal(), QString("Select Codigo From Matriculas Where Matricula = '%1'")
                                                                .arg(placa))
        .value(0)
        .toInt();
  }
  // Only the first selected column comes back; further columns in the queries below are not
  // compared.
  QStringList Local(const QString& sql) { return testing::TBasesDePrueba::Columna(db.Local(), sql); }
  testing::TBasesDePrueba& db = testing::TBasesDePrueba::Compartidas();
};

TEST_F(PrepararListasVehiculosTest, NextMaintenanceOfTheVehiclesInServiceFollowedByTheirEquipment) {
  const int enServicio = Vehiculo("A1", 0);
  const int deBaja = Vehiculo("B4", 4);
  // Both vehicles get the same two tasks, so a vehicle wrongly let through would raise the count
  // from 3 to 5.
  for (int v : {enServicio, deBaja})
    for (const char* tarea : {"Frenos", "Aceite"})
      db.Principal(QString("Insert Into ProxMantto (Matricula, Tarea, KmProxMantto) Values (%1, '%2', 5000)").arg(v).arg(tarea));
  // Matri_Vehi holds the vehicle's Codigo and ties the equipment to A1.
  db.Principal(QString("Insert Into Equipos1 (Cod_Equipo, Matri_Vehi, Horas_Trabajo) Values ('G1', %1, 12)").arg(enServicio));
  const int grua = testing::TBasesDePrueba::Columna(db.Principal(), "Select Codigo From Equipos1").value(0).toInt();
  db.Principal(QString("Insert Into ProxManttoEqui (Cod_Equipo, S_Tarea, HorasProxMantto) Values (%1, 'Engrase', 50)").arg(grua));
  TCriteriosVehiculos c;
  // Neither vehicle has state 5. As a criterion it takes in the vehicle with state 0 and leaves
  // out the one with state 4.
  c.Estado = 5;
  int pasos = 0;
  TProgreso progreso([&](int) { ++pasos; });
  // Two tasks of vehicle A1 plus one task of its equipment make 3 rows.
  EXPECT_EQ(PrepararListaProxMantto(db.Principal(), db.Local(), c, true, progreso), 3);
  EXPECT_EQ(pasos, 2) << "one step for the vehicle, one for its equipment";
  // The vehicle's rows share Orden 1 and its equipment gets 2, so the equipment follows its
  // vehicle; Tarea settles the order within the tie.
  EXPECT_EQ(Local("Select Tarea, Orden From ListaProxMantto Order By Orden, Tarea"),
            (QStringList{"Aceite", "Frenos", "Engrase"}));
  EXPECT_EQ(Local("Select Orden, Tarea From ListaProxMantto Order By Orden, Tarea"), (QStringList{"1", "1", "2"}));
  // The equipment row leaves the plate blank and is identified by Cod_Unidad instead.
  EXPECT_EQ(Local("Select S_Matricula, Orden, Tarea From ListaProxMantto Order By Orden, Tarea"), (QStringList{"A1", "A1", ""}));
  EXPECT_EQ(Local("Select Cod_Unidad From ListaProxMantto Where Orden = 2"), (QStringList{"G1"}));
  EXPECT_EQ(Local("Select KmProxMantto From ListaProxMantto Where Orden = 2"), (QStringList{""}))
      << "an equipment row has no kilometre target";
}

// A period of 0 means the interval has no such period, and it must reach the list as a blank
// rather than as "0".
TEST_F(PrepararListasVehiculosTest, IntervalsKeepOnlyThePeriodsTheyHave) {
  const int v = Vehiculo("A1", 0);
  db.Principal(QString("Insert Into IntervalosMantto (Matricula, Tarea, S_Tarea, IntervaloKm, IntervaloMeses, "
                       "IntervaloDias, IntervaloHoras) Values (%1, 3, 'Aceite', 0, 6, 0, 0)")
                   .arg(v));
  db.Principal(QString("Insert Into IntervalosMantto (Matricula, Tarea, S_Tarea, IntervaloKm) Values (%1, 4, 'Filtro', "
                       "15000)")
                   .arg(v));
  TCriteriosVehiculos c;
  c.SoloUno = true;
  c.Vehiculo = v;
  int pasos = 0;
  TProgreso progreso([&](int) { ++pasos; });
  EXPECT_EQ(PrepararListaIntervalos(db.Principal(), db.Local(), c, progreso), 2);
  // The step here is per interval, unlike the next-maintenance list, where two tasks of one
  // vehicle took a single step.
  EXPECT_EQ(pasos, 2) << "one step per interval";
  // This compares the months alone, which is why the other three periods have queries of their
  // own.
  EXPECT_EQ(Local("Select IntervaloMeses, IntervaloKm, IntervaloDias, IntervaloHoras From ListaIntervalos Where Tarea = 3"),
            (QStringList{"6"}));
  EXPECT_EQ(Local("Select IntervaloKm From ListaIntervalos Where Tarea = 3"), (QStringList{""}));
  EXPECT_EQ(Local("Select IntervaloDias From ListaIntervalos Where Tarea = 3"), (QStringList{""}));
  EXPECT_EQ(Local("Select IntervaloHoras From ListaIntervalos Where Tarea = 3"), (QStringList{""}));
  // The current kilometres come from the vehicle row, where Vehiculo() stores 1000, not from the
  // interval.
  EXPECT_EQ(Local("Select Km_Actual From ListaIntervalos Where Tarea = 4"), (QStringList{"1000"}));
  // No vehicle has this code, so nothing is staged and the result is 0.
  c.Vehiculo = v + 1;
  EXPECT_EQ(PrepararListaIntervalos(db.Principal(), db.Local(), c, progreso), 0);
}

TEST_F(PrepararListasVehiculosTest, EquipmentNextMaintenanceAndWorkHours) {
  db.Principal("Insert Into Equipos1 (Cod_Equipo, S_Tipo_Equi, Horas_Trabajo, Estado_Equi) Values ('G1', 'Grua', 300, '0')");
  const int grua = testing::TBasesDePrueba::Columna(db.Principal(), "Select Codigo From Equipos1").value(0).toInt();
  // The two maintenances differ only in Taller, 2 and 3, so the workshop is the one thing that can
  // separate them below.
  db.Principal(QString("Insert Into ManttoEquipos (Cod_Equipo, Taller, Fecha) Values (%1, 2, '2024-01-10')").arg(grua));
  db.Principal(QString("Insert Into ManttoEquipos (Cod_Equipo, Taller, Fecha) Values (%1, 3, '2024-01-10')").arg(grua));
  const QStringList mantenimientos =
      testing::TBasesDePrueba::Columna(db.Principal(), "Select Codigo From ManttoEquipos Order By Codigo");
  // A single arg(m) fills both %2 markers, so each task name carries its maintenance code and
  // shows which row was chosen.
  for (const QString& m : mantenimientos)
    db.Principal(QString("Insert Into ProxManttoEqui (Cod_Equipo, Cod_Mantto, S_Tarea) Values (%1, %2, 'T%2')").arg(grua).arg(m));
  TCriteriosEquipos c;
  c.Estado = 0;
  // Workshop 2 belongs to the maintenance inserted first, expected as mantenimientos[0] because
  // the codes are sorted.
  EXPECT_EQ(PrepararListaProxManttoEqui(db.Principal(), db.Local(), c, 2, {}, {}), 1);
  EXPECT_EQ(Local("Select Tarea From ListaProxManttoEqui"), (QStringList{"T" + mantenimientos[0]}));
  EXPECT_EQ(Local("Select S_Equipo From ListaProxManttoEqui"), (QStringList{"Grua"}));

  db.Principal(QString("Insert Into TrabajosEqui (Cod_Equipo, Fecha_Ini, Horas_Trabajo) Values (%1, '2024-02-01', 4)").arg(grua));
  db.Principal(QString("Insert Into TrabajosEqui (Cod_Equipo, Fecha_Ini, Horas_Trabajo) Values (%1, '2023-02-01', 9)").arg(grua));
  int pasos = 0;
  TProgreso progreso([&](int) { ++pasos; });
  db.Principal(QString("Insert Into TrabajosEqui (Cod_Equipo, Fecha_Ini, Horas_Trabajo) Values (%1, '2024-03-01', 2.5)").arg(grua));
  // From 2024-01-01 with no end date, the works of 4 and 2.5 hours enter and the 9 hours of 2023
  // stay out.
  EXPECT_EQ(PrepararListaHorasEqui(db.Principal(), db.Local(), c, QDate(2024, 1, 1), {}, progreso), 2);
  EXPECT_EQ(pasos, 1);
  // The equipment's own reading of 300 is repeated on each work row.
  EXPECT_EQ(Local("Select Horas_Equipo, Horas_Trabajo From ListaTrabajosEqui"), (QStringList{"300", "300"}));
  // 4 + 2.5 = 6.5; with the 2023 work it would be 15.5.
  EXPECT_EQ(Local("Select SUM(Horas_Trabajo) as Horas From ListaTrabajosEqui"), (QStringList{"6.5"}))
      << "the equipment band sums the hours of the period only";
  // Without dates all three works would qualify, so the 0 comes from the state alone.
  c.Estado = 1;
  EXPECT_EQ(PrepararListaHorasEqui(db.Principal(), db.Local(), c, {}, {}, progreso), 0);
}

TEST_F(PrepararListasVehiculosTest, AnOrderAndItsLinesAreCopiedByFieldName) {
  db.Principal("Insert Into PedidoRep (Num_Pedido, Referencia, Estado) Values (120, 'REF-1', 'P')");
  const int orden = testing::TBasesDePrueba::Columna(db.Principal(), "Select Codigo From PedidoRep").value(0).toInt();
  db.Principal(QString("Insert Into Repuestos (Pedido, Cod_Pedido, Articulo, Cantidad, Total) Values (120, %1, 'Filtro', 3, "
                       "30.5)")
                   .arg(orden));
  db.Principal(QString("Insert Into Repuestos (Pedido, Cod_Pedido, Articulo, Cantidad, Total) Values (120, %1, 'Correa', 1, "
                       "12)")
                   .arg(orden));
  // Same order number 120 but another order code. Matching on the number alone would give 3 lines
  // instead of 2.
  db.Principal(QString("Insert Into Repuestos (Pedido, Cod_Pedido, Articulo) Values (120, %1, 'Otro pedido')").arg(orden + 9));
  // A progress object without a callback is a valid argument.
  TProgreso progreso;
  // The result counts the order's lines; the order itself, staged in ListaPedidos, is not
  // included.
  EXPECT_EQ(PrepararListaPedidosProv(db.Principal(), db.Local(), 120, orden, progreso), 2);
  EXPECT_EQ(Local("Select Referencia From ListaPedidos"), (QStringList{"REF-1"}));
  EXPECT_EQ(Local("Select Num_Pedido From ListaPedidos"), (QStringList{"120"}));
  EXPECT_EQ(Local("Select Cantidad, Articulo From ListaRepuPed Order By Articulo"), (QStringList{"1", "3"}));
  EXPECT_EQ(Local("Select SUM(Total) as Total From ListaRepuPed"), (QStringList{"42.5"})) << "the order's band total";
}

}  // namespace
}  // namespace app::lists
