// The whole-fleet lists staged in one pass (the intervals of every vehicle;
// the work hours, refuellings and next maintenance of every machine): each
// unit's rows are what the list of that unit alone stages, row for row, the
// units one after another by code, whatever order their rows were written in.
#include <gtest/gtest.h>

#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "app/lists/preparar_listas.h"
#include "tests/app/lists/listas_test_support.h"

namespace app::lists {
namespace {

using testing::TBasesDePrueba;

// Compares a list staged for the whole fleet with the same list staged unit by unit. Each test
// writes source rows interleaved across the units in the main database, then hands MismasFilas a
// callback that fills a local list table for one unit, or for the whole fleet when given 0.
// MismasFilas joins the single results in code order and requires the fleet result to be equal,
// order included. The databases are shared by the test program, so source and list tables must be
// emptied before rows are written.
class PrepararListasFlotaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db.VaciarPrincipal({"Matriculas", "IntervalosMantto", "Equipos1", "TrabajosEqui", "CombusEqui",
                        "ManttoEquipos", "ProxManttoEqui"});
    db.VaciarLocal({"ListaIntervalos", "ListaTrabajosEqui", "LisCombusEqui", "ListaProxManttoEqui"});
  }

  std::vector<int> Codigos(const char* tabla) {
    std::vector<int> codigos;
    for (const QString& c :
         TBasesDePrueba::Columna(db.Principal(), QString("Select Codigo From %1 Order By Codigo").arg(tabla)))
      codigos.push_back(c.toInt());
    return codigos;
  }

  // The rows of a list table in the order they were staged (by Codigo, or
  // as stored for a table without one), each as the texts of `campos`.
  std::vector<QStringList> Filas(const char* tabla, const QStringList& campos, bool por_codigo = true) {
    // Codigo is selected for the ordering but left out of the result, because the loop below stops
    // at campos.size(). It identifies the staged row and not its content, so it must not take part
    // in the comparison.
    auto q = NuevaConsulta(db.Local(), {por_codigo ? QString("Select %1, Codigo From %2 Order By Codigo")
                                                         .arg(campos.join(", "), tabla)
                                                   : QString("Select %1 From %2").arg(campos.join(", "), tabla)});
    q->Open();
    std::vector<QStringList> filas;
    for (q->First(); !q->Eof(); q->Next()) {
      QStringList fila;
      for (int i = 0; i < campos.size(); ++i)
        fila << platform::binding::AnsiToQString(q->Fields(i).AsString());
      filas.push_back(fila);
    }
    return filas;
  }

  // A list staged for every unit, and for each unit alone one after another:
  // the same rows. `preparar(unidad)`: 0 every unit.
  void MismasFilas(const char* tabla, const QStringList& campos, const std::vector<int>& unidades,
                   const std::function<int(int)>& preparar, bool por_codigo = true) {
    SCOPED_TRACE(tabla);
    std::vector<QStringList> propias;
    for (int u : unidades) {
      // Emptied before each run, so that Filas sees just the rows of this unit and the returned
      // count can be compared with them.
      db.VaciarLocal({tabla});
      const int filas = preparar(u);
      const std::vector<QStringList> suyas = Filas(tabla, campos, por_codigo);
      EXPECT_EQ(filas, static_cast<int>(suyas.size())) << u;
      // The units come in ascending code from Codigos, so appending builds the order expected of
      // the fleet run.
      propias.insert(propias.end(), suyas.begin(), suyas.end());
    }
    db.VaciarLocal({tabla});
    EXPECT_EQ(preparar(0), static_cast<int>(propias.size()));
    const std::vector<QStringList> todas = Filas(tabla, campos, por_codigo);
    // Keeps the comparison from passing on empty or nearly empty lists: there must be more rows
    // than units, so at least one unit has several rows whose order matters.
    EXPECT_GT(todas.size(), unidades.size());
    EXPECT_EQ(todas, propias);
  }

  TBasesDePrueba& db = TBasesDePrueba::Compartidas();
};

TEST_F(PrepararListasFlotaTest, EveryVehiclesIntervalsAreEachVehiclesOwnRows) {
  for (int i = 0; i < 8; ++i)
    db.Principal(
        QString("Insert Into Matriculas (Matricula, Estado_Vehi, S_Empresa, Kilometros, Total_Horas) "
                "Values ('V%1', '0', 'Empresa %2', %3, %4)")
            .arg(i, 2, 10, QChar('0'))
            .arg(i % 3)
            .arg(1000 * i)
            .arg(i * 1.5));
  const std::vector<int> vehiculos = Codigos("Matriculas");
  // Written across the vehicles (the third vehicle has none), tasks out of order.
  for (int n = 0; n < 20; ++n) {
    // The step of 7 modulo 8 visits the vehicles as 0, 7, 6, 5 and so on. Index 2 comes up at n =
    // 6 and 14, and those are skipped, which leaves 18 intervals. Tasks fall as n grows: the first
    // vehicle gets 20, 12 and 4, so stored order and task order differ.
    const int v = vehiculos[static_cast<std::size_t>((n * 7) % 8)];
    if (v == vehiculos[2]) continue;
    db.Principal(
        QString("Insert Into IntervalosMantto (Matricula, Tarea, S_Tarea, IntervaloKm, IntervaloMeses, "
                "Observaciones) Values (%1, %2, 'Tarea %2', %3, %4, 'Nota %5')")
            .arg(v)
            .arg(20 - n)
            .arg(n % 2 ? 15000 : 0)
            .arg(n % 3)
            .arg(n));
  }
  int pasos = 0;
  TProgreso progreso([&](int) { ++pasos; });
  MismasFilas("ListaIntervalos",
              {"Matricula", "S_Matricula", "Empresa", "Km_Actual", "Horas", "Tarea", "S_Tarea", "IntervaloKm",
               "IntervaloMeses", "Observaciones"},
              vehiculos, [&](int v) {
                TCriteriosVehiculos c;
                // A code of 0 leaves SoloUno false, which asks for the whole fleet.
                c.SoloUno = v > 0;
                c.Vehiculo = v;
                return PrepararListaIntervalos(db.Principal(), db.Local(), c, progreso);
              });
  // Both passes add to the same counter: 18 intervals staged vehicle by vehicle and 18 again in
  // the fleet run make 36.
  EXPECT_EQ(pasos, 2 * TBasesDePrueba::Columna(db.Principal(), "Select Codigo From IntervalosMantto").size())
      << "one step per interval";
}

TEST_F(PrepararListasFlotaTest, EveryVehiclesNextMaintenanceIsEachVehiclesOwnRows) {
  // SetUp does not empty these two tables, which this test alone uses.
  db.VaciarPrincipal({"ProxMantto"});
  db.VaciarLocal({"ListaProxMantto"});
  for (int i = 0; i < 7; ++i)
    db.Principal(QString("Insert Into Matriculas (Matricula, Estado_Vehi, S_Empresa, Kilometros, Total_Horas) "
                         "Values ('V%1', '0', 'Empresa %2', %3, %4)")
                     .arg(i)
                     .arg(i % 2)
                     .arg(500 * i)
                     .arg(i * 2.5));
  const std::vector<int> vehiculos = Codigos("Matriculas");
  // Tasks written across the vehicles out of order (the fourth has none);
  // machines mounted on some vehicles (the first carries two), one loose.
  for (int n = 0; n < 18; ++n) {
    // Index 3 comes up at n = 2, 9 and 16, so 15 of the 18 tasks are written. The first vehicle
    // gets the letters D, B and E in that order, not sorted.
    const int v = vehiculos[static_cast<std::size_t>((n * 5) % 7)];
    if (v == vehiculos[3]) continue;
    db.Principal(QString("Insert Into ProxMantto (Matricula, Tarea, KmProxMantto, HorasProxMantto, FechaProxMantto) "
                         "Values (%1, 'Tarea %2', %3, %4, '2025-%5-01')")
                     .arg(v)
                     .arg(QChar('A' + (18 - n) % 5))
                     .arg(1000 * n)
                     .arg(n * 0.5)
                     .arg(1 + n % 12, 2, 10, QChar('0')));
  }
  // Machines 0 and 1 go on the first vehicle, 2 on the fourth, which has no tasks of its own, and
  // 3 on the sixth. Machine 4 gets vehicle 0, meaning none; the condition also keeps the
  // four-element array from being read at index 4.
  for (int i = 0; i < 5; ++i)
    db.Principal(QString("Insert Into Equipos1 (Cod_Equipo, Matri_Equi, S_Empresa, Horas_Trabajo, Matri_Vehi) "
                         "Values ('E%1', 'M-%1', 'Empresa 9', %2, %3)")
                     .arg(i)
                     .arg(10 * i)
                     .arg(i == 4 ? 0 : vehiculos[std::array<std::size_t, 4>{0, 0, 3, 5}[static_cast<std::size_t>(i)]]));
  for (const int e : Codigos("Equipos1"))
    for (int t : {2, 3, 1})
      db.Principal(QString("Insert Into ProxManttoEqui (Cod_Equipo, Tarea, S_Tarea, HorasProxMantto) "
                           "Values (%1, %2, 'Tarea %2 de %1', %3)")
                       .arg(e)
                       .arg(t)
                       .arg(e * 10 + t));
  int pasos = 0;
  TProgreso progreso([&](int) { ++pasos; });
  MismasFilas(
      "ListaProxMantto",
      {"Matricula", "S_Matricula", "Empresa", "Cod_Unidad", "Kilometros", "Horas", "Tarea", "KmProxMantto",
       "HorasProxMantto", "FechaProxMantto", "Orden"},
      vehiculos,
      [&](int v) {
        TCriteriosVehiculos c;
        c.SoloUno = v > 0;
        c.Vehiculo = v;
        return PrepararListaProxMantto(db.Principal(), db.Local(), c, true, progreso);
      },
      false);
  // Seven vehicles and four mounted machines make 11 steps, once over the single runs and once in
  // the fleet run: 22. The loose machine adds none.
  EXPECT_EQ(pasos, 2 * (7 + 4)) << "one step per vehicle and per machine mounted";
  // The table still holds the fleet run, the last one made by MismasFilas. Four mounted machines
  // with three tasks each give 12 rows.
  EXPECT_EQ(TBasesDePrueba::Columna(db.Local(), "Select Orden From ListaProxMantto Where Orden = 2").size(), 12)
      << "the mounted machines' tasks";
}

TEST_F(PrepararListasFlotaTest, EveryMachinesListsAreEachMachinesOwnRows) {
  for (int i = 0; i < 6; ++i)
    db.Principal(
        QString("Insert Into Equipos1 (Cod_Equipo, Matri_Equi, S_Empresa, S_Tipo_Equi, Horas_Trabajo, "
                "Estado_Equi) Values ('E%1', 'M-%1', 'Empresa %2', 'Grua', %3, '0')")
            .arg(i)
            .arg(i % 2)
            .arg(100 * i));
  const std::vector<int> equipos = Codigos("Equipos1");
  // Rows written across the machines (the last has none).
  for (int n = 0; n < 12; ++n) {
    // Modulo 5 over six machines never reaches index 5, so the last machine stays without rows and
    // must not disturb the others.
    const int e = equipos[static_cast<std::size_t>((n * 3) % 5)];
    db.Principal(QString("Insert Into TrabajosEqui (Cod_Equipo, Fecha_Ini, Horas_Trabajo, Trabajo) "
                         "Values (%1, '2024-%2-10', %3, 'Obra %4')")
                     .arg(e)
                     .arg(1 + n % 12, 2, 10, QChar('0'))
                     .arg(n + 0.5)
                     .arg(n));
    // The two hour readings differ by n % 4, so rows 0, 4 and 8 have no hours between them.
    db.Principal(
        QString("Insert Into CombusEqui (Cod_Equipo, Combustible1, S_Combustible1, Fecha1, Cantidad1, "
                "Horas_Ant1, Horas_Act1) Values (%1, 1, 'GASOLEO', '2024-%2-05', %3, %4, %5)")
            .arg(e)
            .arg(1 + n % 12, 2, 10, QChar('0'))
            .arg(10 + n)
            .arg(100 * n)
            .arg(100 * n + n % 4));
    db.Principal(
        QString("Insert Into ManttoEquipos (Cod_Equipo, Taller, Fecha) Values (%1, %2, '2024-%3-10')")
            .arg(e)
            .arg(n % 2 ? 2 : 3)
            .arg(1 + n % 12, 2, 10, QChar('0')));
  }
  // In this test the tasks hang from a maintenance record through Cod_Mantto, not from the machine
  // through Cod_Equipo: 12 records with three tasks each, again written out of order.
  for (const QString& m :
       TBasesDePrueba::Columna(db.Principal(), "Select Codigo From ManttoEquipos Order By Codigo"))
    for (int t : {3, 1, 2})
      db.Principal(QString("Insert Into ProxManttoEqui (Cod_Mantto, Tarea, S_Tarea, HorasProxMantto) "
                           "Values (%1, %2, 'Tarea %2 de %1', %3)")
                       .arg(m)
                       .arg(t)
                       .arg(m.toInt() * 10 + t));
  const auto criterios = [](int e) {
    TCriteriosEquipos c;
    c.Estado = 0;
    c.SoloUno = e > 0;
    c.Equipo = e;
    return c;
  };
  int pasos = 0;
  TProgreso progreso([&](int) { ++pasos; });
  MismasFilas(
      "ListaTrabajosEqui",
      {"Cod_Equipo", "Empresa", "Matri_Equi", "Horas_Equipo", "Fecha_Ini", "Horas_Trabajo", "Trabajo"},
      equipos, [&](int e) {
        // The rows for n = 0 and 1 are dated 10 January and 10 February, before this date; the
        // other ten are later.
        return PrepararListaHorasEqui(db.Principal(), db.Local(), criterios(e), QDate(2024, 3, 1), {},
                                      progreso);
      });
  // Checked before the next list, which adds its steps to the same counter. Six machines in two
  // passes give 12, including the machine without work rows.
  EXPECT_EQ(pasos, 2 * static_cast<int>(equipos.size())) << "one step per machine";
  MismasFilas("LisCombusEqui", {"Matri_Equi", "Empresa", "Fecha", "Cantidad", "Horas_Trabajo", "Combustible"},
              equipos, [&](int e) {
                TCriteriosRepostajesEqui c;
                // Assigns just the base part, so the unit selection is shared with the other lists
                // while the refuelling fields keep their defaults until Desde is set.
                static_cast<TCriteriosEquipos&>(c) = criterios(e);
                c.Desde = QDate(2024, 2, 1);
                return PrepararListaRepostajesEqui(db.Principal(), db.Local(), c, progreso);
              });
  MismasFilas("ListaProxManttoEqui", {"Matri_Equi", "Empresa", "Horas", "Tarea", "HorasProxMantto"}, equipos,
              [&](int e) {
                return PrepararListaProxManttoEqui(db.Principal(), db.Local(), criterios(e), 2,
                                                   QDate(2024, 2, 1), {});
              });
}

}  // namespace
}  // namespace app::lists
