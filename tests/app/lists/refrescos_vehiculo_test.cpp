// The vehicle-side pages beyond the simple ones, the record displays of the
// line pages, the route sheet's fuel and the purchase orders, on a real
// database.
#include <QDir>

#include "common/mensajes.h"
#include "tests/app/lists/servicios_fixture.h"

namespace app::lists {
namespace {

// Runs the list services against a real database and reads the outcome back from page-state
// objects. A test inserts rows for the fixture's vehicle and often for a neighbouring code that
// must be filtered out, registers a page under a screen number and opens the detail tables. It
// then moves a master table, whose installed scroll handler runs the refresh, or calls a service
// method directly. The screen number in estado.PantallaActual decides for many pages whether a
// move has an effect, so it is set before the move under test.
class RefrescosVehiculoTest : public testing::ServiciosFixture {
 protected:
  // The base class installs the scroll handlers first. The databases are shared between tests and
  // TearDown only closes tables, so rows stay behind until they are emptied here.
  void SetUp() override {
    ServiciosFixture::SetUp();
    // A test that counts or totals rows depends on its tables being in this list; a table left out
    // would bring in rows from earlier tests.
    Vaciar({"Matriculas", "ConductorVehi", "Dotacion", "CombusVehi", "RepuMatri", "Combustible", "Kilometros",
            "HorasTrab", "KmRemolques", "DatosEpi", "CaducaEpi", "Ruedas", "Mantenimiento", "HorasRepMantto",
            "RepuMantto", "RepExternaMantto", "Averias", "HorasRepAver", "Accidentes", "HorasRepAccidentes",
            "HojasRuta", "CombusRuta", "GastosRuta", "PedidoRep", "Repuestos", "QMantto", "QManttoPdte",
            "DatosControles", "CaducaControles"});
    // This is the only vehicle unless a test adds another, so First on Matriculas lands on it.
    // Control_Mantto 0 makes it a vehicle counted in kilometres.
    Sql(QString::fromUtf8("Insert Into Matriculas (Matricula, Kilometros, Total_Horas, S_TipoVehi, S_Marca, S_Modelo, "
                          "Control_Mantto) Values ('1234ABC', 12345, 10.5, 'Camión', 'Volvo', 'FH', 0)"));
    // The database assigns the code, so it is read back as the highest one in the table.
    vehiculo = Ultimo("Matriculas");
  }
  // Code of the vehicle inserted by SetUp. Tests use vehiculo + 1 for rows of another vehicle,
  // which needs no row of its own in Matriculas.
  int vehiculo = 0;
};

TEST_F(RefrescosVehiculoTest, VehiclesPageFiltersTheVehiclesDetailsAndHidesThePhotoOnANarrowMonitor) {
  // One driver row belongs to the vehicle and one to its neighbour, while the only parts row is
  // the neighbour's. The filtered counts must therefore be 1 and 0.
  Sql(QString("Insert Into ConductorVehi (Matricula) Values (%1)").arg(vehiculo));
  Sql(QString("Insert Into ConductorVehi (Matricula) Values (%1)").arg(vehiculo + 1));
  Sql(QString("Insert Into RepuMatri (Matricula) Values (%1)").arg(vehiculo + 1));
  TPageState pagina("TFormMatriculas");
  pagina.DeclararAcciones({"AccionEditar", "AccionDocAsociados"});
  // The registration is declared after the page, so it is destroyed first and never outlives the
  // page it refers to.
  TRegistroPagina registrada(servicios.Paginas, 19, pagina);
  estado.PantallaActual = 19;
  estado.FiltroVehiculos.Estado = 5;
  engine::TEngineTable& conductores = Abrir("ConductorVehi");
  engine::TEngineTable& repuestos = Abrir("RepuMatri");
  pagina.PonerValor("AnchoMonitor", 1024);
  // An old picture is put in beforehand, so the empty file name checked later must come from the
  // refresh and not from a fresh page state.
  pagina.PonerImagen(1, {"vieja.jpg", true});
  TCriteriosPagina c;
  c.TextoEmpresa = "Empresa: Transportes";
  servicios.CriteriosDe(19) = c;
  Abrir("Matriculas").First();
  EXPECT_EQ(conductores.RecordCount(), 1);
  EXPECT_EQ(repuestos.RecordCount(), 0);
  EXPECT_EQ(pagina.Texto("LblEstado"), "Empresa: Transportes");
  EXPECT_EQ(pagina.Imagen(1).Fichero, "") << "1024 pixels: no photograph";
  EXPECT_EQ(pagina.Texto("PnlNumReg"), "1");
  EXPECT_TRUE(pagina.AccionHabilitada("AccionEditar"));
  EXPECT_FALSE(pagina.AccionHabilitada("AccionDocAsociados")) << "the vehicle keeps no documents folder";
  EXPECT_EQ(estado.CodigoVehiculoActual, vehiculo);
  // The handler must still be set after the refresh it ran, otherwise the next move through the
  // vehicles would refresh nothing.
  EXPECT_TRUE(static_cast<bool>(Tabla("Matriculas").AfterScroll)) << "the scroll handler is put back";
}

// The readings page by the vehicle's counting kind.
TEST_F(RefrescosVehiculoTest, ReadingsPageOpensTheKilometreOrTheHourPageByTheVehiclesCountingKind) {
  // One kilometre reading and two hour readings of 2.5 and 1 give the counts 1 and 2 and the hours
  // total 3,50 checked after the loop.
  Sql(QString("Insert Into Kilometros (Matricula, Fecha, Km_Actual) Values (%1, '2024-01-01', 100)").arg(vehiculo));
  Sql(QString("Insert Into HorasTrab (Matricula, Fecha, Horas_Trabajo) Values (%1, '2024-01-01', 2.5)").arg(vehiculo));
  Sql(QString("Insert Into HorasTrab (Matricula, Fecha, Horas_Trabajo) Values (%1, '2024-02-01', 1)").arg(vehiculo));
  TPageState pagina("TFormHorasTrabajo");
  pagina.DeclararAcciones({"AccionEliminarKmRemolque"});
  TRegistroPagina registrada(servicios.Paginas, 48, pagina);
  estado.PantallaActual = 48;
  QStringList guardadas;
  // Replaces the storing of a grid's layout with a list of grid names, so the test can check which
  // layouts were stored and how often.
  servicios.GuardarRejilla = [&](const QString& rejilla) { guardadas << rejilla; };
  Abrir("Kilometros");
  Abrir("HorasTrab");
  Abrir("KmRemolques");
  engine::TEngineTable& matriculas = Abrir("Matriculas");
  // One row holds the vehicle's counting kind and the page active before the move, followed by
  // what the refresh must leave behind: visible pages, mode, caption start and focused grid.
  struct Caso {
    int control;
    int activaAntes;
    bool kmVisible, horasVisible;
    int modo;
    const char* info;
    const char* foco;
  };
  // Kind 0 shows only the kilometres and kind 1 only the hours. Kind 2 shows both, and the page
  // active before decides: page 1 gives mode 1 and focus on GridHoras, page 0 gives mode 0 and
  // GridKm.
  const Caso casos[] = {
      {0, -1, true, false, 0, " Actualizar Kilómetros - ", ""},
      {1, -1, false, true, 1, " Actualizar Horas - ", ""},
      {2, 1, true, true, 1, " Actualizar Horas - ", "GridHoras"},
      {2, 0, true, true, 0, " Actualizar Kilómetros - ", "GridKm"},
  };
  for (const Caso& caso : casos) {
    Sql(QString("Update Matriculas Set Control_Mantto = %1").arg(caso.control));
    // The kind was changed by SQL behind the open table, so the table has to reread its row before
    // the move.
    matriculas.Refresh();
    pagina.PonerPaginaActiva("PcKmHoras", caso.activaAntes);
    // Focus and mode are reset to values the checks for mode never expect, so a result left by the
    // previous case cannot pass for a new one.
    pagina.PonerFoco("");
    pagina.PonerValor("Modo", -1);
    matriculas.First();
    SCOPED_TRACE(caso.control);
    EXPECT_EQ(pagina.Visible("PcKmHoras:0"), caso.kmVisible);
    EXPECT_EQ(pagina.Visible("PcKmHoras:1"), caso.horasVisible);
    EXPECT_EQ(pagina.Valor("Modo"), caso.modo);
    EXPECT_TRUE(pagina.Texto("PnlInfo").startsWith(QString::fromUtf8(caso.info))) << pagina.Texto("PnlInfo").toStdString();
    EXPECT_EQ(pagina.Foco(), caso.foco);
  }
  EXPECT_EQ(pagina.Texto("LblTotHorasTrab"), "3,50");
  EXPECT_EQ(pagina.Texto("PnlNumRegHoras"), "2");
  EXPECT_EQ(pagina.Texto("PnlNumRegKm"), "1");
  EXPECT_FALSE(pagina.AccionHabilitada("AccionEliminarKmRemolque")) << "no trailer readings";
  EXPECT_EQ(pagina.HintRejilla("GridKm"), "DOBLE CLICK para Editar Registro");
  EXPECT_EQ(guardadas, (QStringList{"GridHoras", "GridHoras"})) << "each hour mode stores the hours grid's layout";
  // The hours of another period.
  servicios.CriteriosDe(48).Desde2 = QDate(2024, 1, 15);
  Sql("Update Matriculas Set Control_Mantto = 1");
  matriculas.Refresh();
  matriculas.First();
  // The period starts on 15 January, so the 2.5 hours of 1 January drop out and only the single
  // hour of 1 February remains.
  EXPECT_EQ(pagina.Texto("LblTotHorasTrab"), "1,00");
  EXPECT_TRUE(pagina.HintRejilla("GridHoras").contains("Filtro aplicado:"));
}

// The vehicle has a refuelling but no row in CombusVehi. The fuel pages come from the assigned
// fuels and not from the refuellings, so the page stays hidden and its count empty.
TEST_F(RefrescosVehiculoTest, FuelPageOfAVehicleWithoutFuelsHidesTheTankCounter) {
  Sql(QString("Insert Into Combustible (Matricula, Fecha1, Cantidad1) Values (%1, '2024-01-01', 40)").arg(vehiculo));
  TPageState pagina("TFormCombustible");
  TRegistroPagina registrada(servicios.Paginas, 20, pagina);
  estado.PantallaActual = 20;
  Abrir("Combustible");
  Abrir("Matriculas").First();
  EXPECT_EQ(pagina.Valor("Vehiculo"), vehiculo);
  EXPECT_EQ(pagina.Visible("DBTContaDepo"), false);
  EXPECT_EQ(pagina.Visible("LblContador"), false);
  EXPECT_EQ(pagina.Visible("PcCombustible:0"), false);
  EXPECT_EQ(pagina.Texto("PnlNumRegCombus"), "") << "no fuel page active: the count panel is cleared";
  EXPECT_TRUE(pagina.Texto("PnlInfo").startsWith(QString::fromUtf8(" Combustible - ")));
}

TEST_F(RefrescosVehiculoTest, FuelPageShowsTheActivePagesColumnInItsDateOrder) {
  // Orden_Combus is the fuel's position on the page, counted from 1, while the page control counts
  // from 0. AdBlue with order 2 therefore appears as page 1.
  Sql(QString("Insert Into CombusVehi (Matricula, Combustible, Cod_Combus, Orden_Combus) Values (%1, 'Gasoil', 1, 1)")
          .arg(vehiculo));
  Sql(QString("Insert Into CombusVehi (Matricula, Combustible, Cod_Combus, Orden_Combus) Values (%1, 'AdBlue', 2, 2)")
          .arg(vehiculo));
  // This refuelling fills both fuel columns and the next one only the first, so the second fuel's
  // page must count one row out of two.
  Sql(QString("Insert Into Combustible (Matricula, Orden_Combus1, Orden_Combus2, Fecha2) Values (%1, 1, 2, '2024-01-01')")
          .arg(vehiculo));
  Sql(QString("Insert Into Combustible (Matricula, Orden_Combus1) Values (%1, 1)").arg(vehiculo));
  TPageState pagina("TFormCombustible");
  TRegistroPagina registrada(servicios.Paginas, 20, pagina);
  estado.PantallaActual = 20;
  engine::TEngineTable& combustible = Abrir("Combustible");
  // The active page is chosen before the vehicle move because the refresh reads it to pick the
  // column and its index: page 1 leads to Orden_Fecha2.
  pagina.PonerPaginaActiva("PcCombustible", 1);
  Abrir("Matriculas").First();
  EXPECT_EQ(pagina.Texto("PcCombustible:1"), "AdBlue");
  EXPECT_EQ(combustible.IndexName(), "Orden_Fecha2");
  EXPECT_EQ(pagina.Texto("PnlNumRegCombus"), "1") << "only the refuellings with a second fuel line";
}

TEST_F(RefrescosVehiculoTest, ProtectiveEquipmentMayBeRenewedWithinItsNoticeDays) {
  // The clock is fixed so that the result does not depend on the day the test runs. With ten
  // notice days the last renewable expiry is 11 March 2024.
  estado.Reloj.Fijar(QDate(2024, 3, 1));
  estado.Config.Dias_Epi = 10;
  TPageState pagina("TFormDatosEpi");
  pagina.DeclararAcciones({"AccionRenovar"});
  TRegistroPagina registrada(servicios.Paginas, 44, pagina);
  estado.PantallaActual = 44;
  Abrir("DatosEpi");
  // The action is switched on first, so finding it off afterwards shows that the refresh disabled
  // it for a person without equipment.
  pagina.HabilitarAccion("AccionRenovar", true);
  TCriteriosPagina c;
  c.Persona = 3;
  servicios.RefrescarEpi(c);
  EXPECT_FALSE(pagina.AccionHabilitada("AccionRenovar")) << "nothing delivered";
  struct Caso {
    const char* caduca;
    bool renovar;
  };
  // The limit is inclusive: 1 March plus 10 days is 11 March, which may be renewed, while 12 March
  // may not. An expiry already past, such as 31 December 2023, may be renewed too.
  for (const Caso& caso : {Caso{"2024-03-11", true}, Caso{"2024-03-12", false}, Caso{"2023-12-31", true}}) {
    Sql("Delete from DatosEpi");
    Sql(QString("Insert Into DatosEpi (Personal, FechaCaduca, Total) Values (3, '%1', 1234.5)").arg(caso.caduca));
    // Equipment of person 4 must affect neither count nor total. Its expiry on 2 March lies within
    // the notice days, so mixing it in could also enable renewal in the 12 March case.
    Sql("Insert Into DatosEpi (Personal, FechaCaduca, Total) Values (4, '2024-03-02', 7)");
    // The rows were replaced by SQL and the test does not refresh the table itself, so this call
    // has to pick up the new ones.
    servicios.RefrescarEpi(c);
    EXPECT_EQ(pagina.AccionHabilitada("AccionRenovar"), caso.renovar) << caso.caduca;
    EXPECT_EQ(pagina.Texto("PnlInfo"), "Total Equipos: 1.234,50 ");
    EXPECT_EQ(pagina.Texto("PnlNumReg"), "1");
  }
}

TEST_F(RefrescosVehiculoTest, TyresPageShowsTheVehiclesTyresTotalAndFilterAction) {
  Sql(QString("Insert Into Ruedas (Matricula, Fecha, Taller, Total) Values (%1, '2024-01-01', 2, 100)").arg(vehiculo));
  Sql(QString("Insert Into Ruedas (Matricula, Fecha, Taller, Total) Values (%1, '2024-02-01', 3, 50.25)").arg(vehiculo));
  // The tyre of the other vehicle would raise the total from 150,25 to 1.149,25 if the vehicle
  // filter were missing.
  Sql(QString("Insert Into Ruedas (Matricula, Fecha, Total) Values (%1, '2024-02-01', 999)").arg(vehiculo + 1));
  TPageState pagina("TFormRuedas");
  pagina.DeclararAcciones({"AccionEliminarFiltroRuedas", "AccionAnadir"});
  TPageState principal("TFormPrincipal");
  servicios.PaginaPrincipal = &principal;
  TRegistroPagina registrada(servicios.Paginas, 18, pagina);
  estado.PantallaActual = 18;
  Abrir("Ruedas");
  Abrir("Matriculas").First();
  EXPECT_EQ(pagina.Texto("PnlNumRegNeu"), "2");
  EXPECT_EQ(pagina.Texto("LblTotal"), "Total Ruedas: 150,25");
  EXPECT_TRUE(pagina.Texto("PnlInfo").startsWith(QString::fromUtf8(" Neumáticos - ")));
  EXPECT_FALSE(pagina.AccionHabilitada("AccionEliminarFiltroRuedas"));
  // The main window receives the number of vehicles, here 1, while the tyre page keeps its own
  // count of 2 in PnlNumRegNeu.
  EXPECT_EQ(principal.Texto("PnlNumReg"), "1");
  TCriteriosPagina c;
  // Only the February tyre was fitted by workshop 3, which leaves 50,25. A restriction in the
  // criteria is also what enables the action that removes the filter.
  c.Taller = 3;
  servicios.RefrescarRuedas(c);
  EXPECT_EQ(pagina.Texto("LblTotal"), "Total Ruedas: 50,25");
  EXPECT_TRUE(pagina.AccionHabilitada("AccionEliminarFiltroRuedas"));
}

// The line pages: moving to a record shows that record's lines of the
// current vehicle and their totals; under another page nothing happens.
TEST_F(RefrescosVehiculoTest, ARecordsMoveShowsItsOwnLinesAndTotals) {
  struct Caso {
    const char* registros;   // the record table
    const char* lineas;      // its labour lines
    const char* columna;     // their record column
    const char* etiqueta;    // the labour total label
    std::uint8_t pantalla;
  };
  const Caso casos[] = {
      {"Mantenimiento", "HorasRepMantto", "Cod_Mantto", "LblTotal", 15},
      {"Averias", "HorasRepAver", "Cod_Averia", "LblTotalMob", 16},
      {"Accidentes", "HorasRepAccidentes", "Cod_Accidente", "LblTotalMob", 28},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.registros);
    Sql(QString("Insert Into %1 (Matricula) Values (%2)").arg(caso.registros).arg(vehiculo));
    Sql(QString("Insert Into %1 (Matricula) Values (%2)").arg(caso.registros).arg(vehiculo));
    // The codes are read in ascending order so that the first pairs with First and the second with
    // Next.
    const QStringList codigos =
        testing::TBasesDePrueba::Columna(db.Principal(), QString("Select Codigo From %1 Order By Codigo").arg(caso.registros));
    // The first record gets lines of 10 and 5, total 15,00, and the second a single line of 70.
    // The two totals differ, so a refresh that kept the old record would show.
    for (const auto& [registro, total] : {std::pair{codigos[0], 10}, std::pair{codigos[0], 5}, std::pair{codigos[1], 70}})
      Sql(QString("Insert Into %1 (%2, Matricula, Horas_Trabajo, Total) Values (%3, %4, 1, %5)")
              .arg(caso.lineas, caso.columna, registro)
              .arg(vehiculo)
              .arg(total));
    // This line carries the first record's code but another vehicle. Lines must match on both,
    // otherwise the total would be 915,00.
    Sql(QString("Insert Into %1 (%2, Matricula, Horas_Trabajo, Total) Values (%3, %4, 1, 900)")
            .arg(caso.lineas, caso.columna, codigos[0])
            .arg(vehiculo + 1));
    TPageState pagina(caso.registros);
    TRegistroPagina registrada(servicios.Paginas, caso.pantalla, pagina);
    engine::TEngineTable& lineas = Abrir(caso.lineas);
    Abrir("Matriculas");
    engine::TEngineTable& registros = Abrir(caso.registros);
    estado.PantallaActual = caso.pantalla;
    registros.First();
    EXPECT_EQ(pagina.Texto(caso.etiqueta), "15,00");
    EXPECT_EQ(lineas.RecordCount(), 2);
    EXPECT_EQ(pagina.Texto("LblTotMat"), "") << "no parts lines: empty, not zero";
    registros.Next();
    EXPECT_EQ(pagina.Texto(caso.etiqueta), "70,00");
    if (caso.pantalla != 28) {  // the accidents window follows its table under any page
      estado.PantallaActual = 47;
      // The cursor returns to the first record, whose own total is 15,00, but page 47 is on screen
      // and the label must keep the 70,00 of the second.
      registros.First();
      EXPECT_EQ(pagina.Texto(caso.etiqueta), "70,00");
    }
  }
}

TEST_F(RefrescosVehiculoTest, RouteFuelFollowsTheActiveFuelPagesColumn) {
  Sql(QString("Insert Into CombusVehi (Matricula, Combustible, Cod_Combus, Orden_Combus) Values (%1, 'Gasoil', 1, 1)")
          .arg(vehiculo));
  Sql(QString("Insert Into CombusVehi (Matricula, Combustible, Cod_Combus, Orden_Combus) Values (%1, 'AdBlue', 2, 2)")
          .arg(vehiculo));
  Sql(QString("Insert Into HojasRuta (Matricula) Values (%1)").arg(vehiculo));
  const int ruta = Ultimo("HojasRuta");
  // The route gets one line for each of its two fuels, and the next route one more for fuel 2.
  // Each fuel page must then show exactly one line.
  Sql(QString("Insert Into CombusRuta (Cod_Ruta, Orden_Combus2) Values (%1, 2)").arg(ruta));
  Sql(QString("Insert Into CombusRuta (Cod_Ruta, Orden_Combus1) Values (%1, 1)").arg(ruta));
  Sql(QString("Insert Into CombusRuta (Cod_Ruta, Orden_Combus2) Values (%1, 2)").arg(ruta + 1));
  Sql(QString("Insert Into GastosRuta (Cod_Ruta, Matricula) Values (%1, %2)").arg(ruta).arg(vehiculo));
  TPageState pagina("TFormRutas");
  TRegistroPagina registrada(servicios.Paginas, 23, pagina);
  engine::TEngineTable& combus = Abrir("CombusRuta");
  engine::TEngineTable& gastos = Abrir("GastosRuta");
  Abrir("Matriculas").First();
  engine::TEngineTable& rutas = Abrir("HojasRuta");
  pagina.PonerPaginaActiva("PcCombusRuta", 1);
  // Called directly, without a move, to show that the method itself reads the active page: page 1
  // selects the second fuel's lines and date index.
  servicios.MostrarDatosRuta();
  EXPECT_EQ(combus.IndexName(), "Orden_Fecha2");
  EXPECT_EQ(combus.RecordCount(), 1);
  EXPECT_EQ(gastos.RecordCount(), 1);
  EXPECT_EQ(pagina.Texto("PnlNumRegRutas"), "1");
  // The scroll of the route sheets: the page active now decides.
  pagina.PonerPaginaActiva("PcCombusRuta", 0);
  rutas.First();
  EXPECT_EQ(combus.IndexName(), "Orden_Fecha1");
  EXPECT_EQ(combus.RecordCount(), 1);
  // No fuel assigned: no page active, route 0.
  Sql("Delete from CombusVehi");
  pagina.PonerPaginaActiva("PcCombusRuta", -1);
  // Without an active page the lines are filtered by route 0, so the two lines still stored for
  // this route disappear.
  servicios.MostrarDatosRuta();
  EXPECT_EQ(combus.RecordCount(), 0);
}

TEST_F(RefrescosVehiculoTest, SecondaryListsMakeTheirRowsVehicleCurrent) {
  // A second vehicle, placed after the fixture's one, lets the test see whether a move in another
  // list changes the current vehicle.
  Sql(QString::fromUtf8("Insert Into Matriculas (Matricula, S_Marca, S_Modelo) Values ('9999ZZZ', 'Iveco', 'Daily')"));
  const int otro = Ultimo("Matriculas");
  Sql(QString("Insert Into QMantto (Cod_Matri) Values (%1)").arg(otro));
  Sql(QString("Insert Into QManttoPdte (Matricula, S_Tarea) Values (%1, 'Frenos')").arg(otro));
  Sql(QString("Insert Into QManttoPdte (Matricula, S_Tarea) Values (%1, 'Aceite')").arg(vehiculo));
  for (int tipo : {3, 5})
    Sql(QString("Insert Into DatosControles (Matricula, Tipo_Control) Values (%1, %2)").arg(otro).arg(tipo));
  Sql(QString("Insert Into CaducaControles (Matricula, Tipo_Control) Values (%1, 5)").arg(otro));
  TPageState controles("TFormDatosControles");
  TRegistroPagina registrada(servicios.Paginas, 61, controles);
  engine::TEngineTable& tareas = Abrir("QManttoPdte");
  engine::TEngineTable& datos = Abrir("DatosControles");
  engine::TEngineTable& matriculas = Abrir("Matriculas");
  matriculas.First();
  estado.PantallaActual = 15;
  // Page 15 is on screen, so the move in QMantto must leave the tasks of both vehicles visible.
  Abrir("QMantto").First();
  EXPECT_EQ(tareas.RecordCount(), 2) << "only under the pending-maintenance page";
  estado.PantallaActual = 59;
  // Under page 59 the same move makes the row's vehicle current and narrows the tasks to its own,
  // one of two.
  Tabla("QMantto").First();
  EXPECT_EQ(estado.CodigoVehiculoActual, otro);
  EXPECT_EQ(tareas.RecordCount(), 1);
  // The control expiry list, under any page.
  matriculas.First();
  Abrir("CaducaControles").First();
  EXPECT_EQ(datos.RecordCount(), 2);
  // The expiry row names control type 5, so the cursor must stand on that control although type 3
  // was inserted first.
  EXPECT_EQ(datos.FieldByName("TIPO_CONTROL").AsInteger(), 5);
  EXPECT_EQ(controles.Texto("PnlNumReg"), "2");
  EXPECT_EQ(controles.Texto("PnlInfo"), QString::fromUtf8(" Controles - Iveco Daily"));
}

TEST_F(RefrescosVehiculoTest, APurchaseOrderShowsItsLinesAndTheTotalOfItsNumber) {
  Sql("Insert Into PedidoRep (Num_Pedido) Values (120)");
  const int orden = Ultimo("PedidoRep");
  Sql("Insert Into PedidoRep (Num_Pedido) Values (121)");
  // Both lines carry number 120 but only this one has the order's own code. The grid matches
  // number and code, the total only the number: 1000 + 234.5 = 1234.5.
  Sql(QString("Insert Into Repuestos (Pedido, Cod_Pedido, Total) Values (120, %1, 1000)").arg(orden));
  Sql(QString("Insert Into Repuestos (Pedido, Cod_Pedido, Total) Values (120, %1, 234.5)").arg(orden + 50));
  TPageState pagina("TFormPedidosRep");
  TRegistroPagina registrada(servicios.Paginas, 26, pagina);
  engine::TEngineTable& lineas = Abrir("Repuestos");
  engine::TEngineTable& pedidos = Abrir("PedidoRep");
  pedidos.First();
  EXPECT_EQ(lineas.RecordCount(), 1) << "the lines of this number and code";
  EXPECT_EQ(pagina.Texto("LblTotalPedido"), "1.234,50") << "the total of every line of the number";
  EXPECT_EQ(pagina.Texto("PnlNumRegPedidos"), "2");
  pedidos.Next();
  // Order 121 has no lines, and here the total reads zero instead of being emptied as on the
  // record pages.
  EXPECT_EQ(pagina.Texto("LblTotalPedido"), "0,00");
  EXPECT_EQ(lineas.RecordCount(), 0);
}

}  // namespace
}  // namespace app::lists
