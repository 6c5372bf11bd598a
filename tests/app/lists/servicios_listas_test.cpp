// Page refreshes on a real database: the vehicle scroll refreshes the page
// on screen into its page state, and an equipment page with nothing to
// total empties its totals.
#include <gtest/gtest.h>

#include "app/lists/servicios_listas.h"
#include "app/shell/estado_programa.h"
#include "tests/app/lists/listas_test_support.h"

namespace app::lists {
namespace {

// Checks page refreshes by reading texts and enabled actions from page-state objects after the
// services have worked on real rows. A test registers a page under a screen number and makes that
// number current, in PantallaActual or, for equipment pages, in PantallaEquiActual. It then moves
// a master table so that its scroll handler refreshes the page, or calls the refresh method itself
// with criteria. The databases are shared and emptied before each test, while the program state
// and the services are built anew.
class ServiciosListasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Emptying comes before the insert below, so that Matriculas holds exactly one vehicle and the
    // code read back is its own.
    db.VaciarPrincipal({"StockRep", "HojasRuta", "IntervalosMantto", "DatosControles", "HistoMultas", "Averias", "GrupoAveriaRealizada", "HistoMantto", "HistoMatriculas", "HistoHorRepMantto", "Matriculas", "Accidentes", "HistoAccidentes", "Multas", "Mantenimiento", "Equipos1",
                        "ManttoEquipos", "HorRepManttoEqui", "RepuManttoEqui", "RepExtManttoEqui", "TrabajosEqui"});
    db.Principal(QString::fromUtf8("Insert Into Matriculas (Matricula, Kilometros, Total_Horas, S_TipoVehi, S_Marca, "
                                   "S_Modelo) Values ('1234ABC', 12345, 10.5, 'Camión', 'Volvo', 'FH')"));
    // The code is assigned by the database. With no row, value(0) gives an empty string and the
    // code becomes 0.
    vehiculo = testing::TBasesDePrueba::Columna(db.Principal(), "Select Codigo From Matriculas").value(0).toInt();
    servicios.InstalarManejadores(db.Bases(), estado);
  }
  void TearDown() override { db.CerrarTablas(); }
  // Opens the table without closing it first. A test that changes rows by SQL afterwards has to
  // call Refresh on the open table.
  engine::TEngineTable& Abrir(const char* tabla) {
    engine::TEngineTable& t = db.Bases().TablaPrincipal(tabla);
    t.Open();
    return t;
  }

  testing::TBasesDePrueba& db = testing::TBasesDePrueba::Compartidas();
  shell::TEstadoPrograma estado;
  // The services take the state and the databases, and members are initialised in the order
  // declared, so db and estado must stay above this line.
  TServiciosListas servicios{estado, db.Bases()};
  // Code of the single vehicle, which the tests put into the Matricula column of their detail
  // rows.
  int vehiculo = 0;
};

TEST_F(ServiciosListasTest, AVehicleScrollRefreshesTheAccidentsPage) {
  // Two accidents belong to the vehicle, 1000 + 234.5 = 1234.5. The third gets a code 100 higher,
  // added by the database, and must stay out of count and total.
  for (const char* fila : {"(%1, 1000, 'a.jpg')", "(%1, 234.5, '')", "(%1 + 100, 7, '')"})
    db.Principal(QString("Insert Into Accidentes (Matricula, Total, Anverso) Values ") + QString(fila).arg(vehiculo));
  TPageState pagina("TFormAccidentes");
  pagina.DeclararAcciones({"AccionAnadir", "AccionEditar", "AccionDocEscaneadoA", "AccionPasaDatosHisto"});
  TRegistroPagina registrada(servicios.Paginas, 28, pagina);
  estado.PantallaActual = 28;
  Abrir("Accidentes");
  Abrir("Matriculas").First();  // the scroll handler runs the refresh
  EXPECT_EQ(estado.CodigoVehiculoActual, vehiculo);
  // The caption is built from the current vehicle's row: kilometres as a whole number with a
  // thousands point, hours with two decimals and a comma.
  EXPECT_EQ(pagina.Texto("PnlInfo"), QString::fromUtf8(" Accidentes - Camión Volvo FH - Kilómetros: 12.345 / Horas: 10,50"));
  EXPECT_EQ(pagina.Texto("PnlNumReg"), "2");
  EXPECT_EQ(pagina.Texto("LblImporteTotal"), "Total Accidentes: 1.234,50  ");
  EXPECT_TRUE(pagina.AccionHabilitada("AccionAnadir"));
  EXPECT_TRUE(pagina.AccionHabilitada("AccionEditar"));
  EXPECT_FALSE(pagina.AccionHabilitada("AccionPasaDatosHisto"));
  EXPECT_EQ(pagina.Imagen(1).Fichero, "") << "no picture file and no default";
}

TEST_F(ServiciosListasTest, UnderTheFinesPageTheScrollRefreshesWithoutStoringTheVehicle) {
  db.Principal(QString("Insert Into Multas (Matricula, Fecha, Importe) Values (%1, '2024-03-01', 30)").arg(vehiculo));
  TPageState multas("TFormMultas");
  multas.DeclararAcciones({"AccionDocumentosMultas"});
  TRegistroPagina registrada(servicios.Paginas, 47, multas);
  estado.PantallaActual = 47;
  // A code is stored beforehand so that the check can tell whether the scroll overwrote it. The
  // accidents page does store the vehicle; the fines page must not.
  estado.CodigoVehiculoActual = 99;
  Abrir("Multas");
  Abrir("Matriculas").First();
  EXPECT_EQ(estado.CodigoVehiculoActual, 99);
  EXPECT_EQ(multas.Texto("PnlNumReg"), "1");
  EXPECT_EQ(multas.Texto("LblTotalMultas"), "Importe 30,00 ");
  EXPECT_TRUE(multas.AccionHabilitada("AccionDocumentosMultas"));
  // Another page on screen: the fines page is left alone.
  estado.PantallaActual = 30;
  // A marker text stands in the count panel; any refresh of the fines page would replace it with a
  // number.
  multas.PonerTexto("PnlNumReg", "sin tocar");
  // Two moves give the handler its chance to run while page 30 is on screen.
  db.Bases().TablaPrincipal("Matriculas").Last();
  db.Bases().TablaPrincipal("Matriculas").First();
  EXPECT_EQ(multas.Texto("PnlNumReg"), "sin tocar");
}

TEST_F(ServiciosListasTest, MaintenanceTotalAndTheMoveToHistoryUnderRetiredVehicles) {
  TPageState mantto("TFormMantenimiento");
  mantto.DeclararAcciones({"AccionPasaMantoHisto"});
  TRegistroPagina registrada(servicios.Paginas, 15, mantto);
  estado.PantallaActual = 15;
  estado.FiltroVehiculos.Estado = 3;
  Abrir("Mantenimiento");
  Abrir("Matriculas");
  // The table is still empty, so the total must be an empty text and not a zero amount, and there
  // is nothing to move to history.
  servicios.RefrescarMantto({});
  EXPECT_EQ(mantto.Texto("LblTotalMantto"), "");
  EXPECT_FALSE(mantto.AccionHabilitada("AccionPasaMantoHisto"));
  db.Principal(QString("Insert Into Mantenimiento (Matricula, Total_Mantto) Values (%1, 1234.5)").arg(vehiculo));
  // The record was inserted by SQL while the table was open, so the table must reread before the
  // second refresh can find it.
  db.Bases().TablaPrincipal("Mantenimiento").Refresh();
  estado.FiltroVehiculos.Estado = -1;
  servicios.RefrescarMantto({});
  EXPECT_EQ(mantto.Texto("LblTotalMantto"), "Total Mantto.: 1.234,50");
  EXPECT_TRUE(mantto.AccionHabilitada("AccionPasaMantoHisto"));
}

TEST_F(ServiciosListasTest, EquipmentMaintenanceWithoutEquipmentEmptiesItsTotals) {
  TPageState pagina("TFormManttoEqui");
  TRegistroPagina registrada(servicios.Paginas, 52, pagina);
  // Equipment pages go by their own screen number, separate from PantallaActual.
  estado.PantallaEquiActual = 52;
  db.Principal("Insert Into Equipos1 (Matri_Equi, Cod_Equipo, Horas_Trabajo) Values ('M', 'C', 1234.5)");
  const int equipo = testing::TBasesDePrueba::Columna(db.Principal(), "Select Codigo From Equipos1").value(0).toInt();
  // The maintenance amount of 80 and the labour line of 50 below differ on purpose: LblTotalMantto
  // adds up the maintenance records, LblTotalMob the labour lines.
  db.Principal(QString("Insert Into ManttoEquipos (Cod_Equipo, Total) Values (%1, 80)").arg(equipo));
  // The labour line needs both the maintenance code and the equipment code, so this generated code
  // is read back as well.
  const int registro = testing::TBasesDePrueba::Columna(db.Principal(), "Select Codigo From ManttoEquipos").value(0).toInt();
  db.Principal(QString("Insert Into HorRepManttoEqui (Cod_Mantto, Cod_Equipo, Horas_Trabajo, Total) Values (%1, %2, 2, 50)")
                   .arg(registro)
                   .arg(equipo));
  Abrir("ManttoEquipos");
  Abrir("Equipos1");
  servicios.MostrarDatosEquipo({});
  EXPECT_EQ(pagina.Texto("PnlInfo"), QString::fromUtf8(" Matrícula: M,  Código: C,  Horas: 1.234,50"));
  EXPECT_EQ(pagina.Texto("LblTotalMob"), "50,00");
  EXPECT_EQ(pagina.Texto("LblTotalMantto"), "Total Mantto.: 80,00 ");
  EXPECT_EQ(pagina.Texto("PnlNumRegEqui"), "1");

  // Only the equipment is deleted. Its maintenance and labour rows remain in the database, so the
  // empty totals and the count of 0 must come from the filter.
  db.Principal("Delete from Equipos1");
  db.Bases().TablaPrincipal("Equipos1").Refresh();
  servicios.MostrarDatosEquipo({});
  for (const char* etiqueta : {"LblTotalMob", "LblHorasMob", "LblTotMat", "LblTotTExt", "LblTotalMantto", "PnlInfo"})
    EXPECT_EQ(pagina.Texto(etiqueta), "") << etiqueta << ": nothing of the equipment shown before";
  EXPECT_EQ(pagina.Texto("PnlNumRegEqui"), "0");
  EXPECT_EQ(db.Bases().TablaPrincipal("ManttoEquipos").RecordCount(), 0) << "filtered with equipment 0";

  TPageState altas("TFormEquipos");
  altas.DeclararAcciones({"AccionEditaEquipo", "AccionAnadeEquipo"});
  TRegistroPagina deEquipos(servicios.Paginas, 25, altas);
  estado.PantallaEquiActual = 25;
  servicios.MostrarDatosEquipo({});
  // With no equipment, editing is off but adding stays on, since adding is the way to get the
  // first one.
  EXPECT_FALSE(altas.AccionHabilitada("AccionEditaEquipo")) << "no equipment to edit";
  EXPECT_TRUE(altas.AccionHabilitada("AccionAnadeEquipo"));
  EXPECT_EQ(altas.Texto("PnlRegEqui"), "0");

  TPageState trabajos("TFormTrabajosEqui");
  trabajos.DeclararAcciones({"AccionAnadir"});
  TRegistroPagina otra(servicios.Paginas, 63, trabajos);
  estado.PantallaEquiActual = 63;
  // Switched on beforehand, so the check below proves that the refresh turned it off: without
  // equipment no work can be added on this page.
  trabajos.HabilitarAccion("AccionAnadir", true);
  servicios.MostrarDatosEquipo({});
  EXPECT_FALSE(trabajos.AccionHabilitada("AccionAnadir"));
}

TEST_F(ServiciosListasTest, MovingThroughTheMaintenanceHistoryShowsThatMaintenancesLinesAndTotals) {
  db.Principal("Insert Into HistoMatriculas (Cod_Matri, Matricula) Values (7, 'H7')");
  // The two maintenances amount to 300 and 5, which gives the vehicle's 305,00. Their labour lines
  // of 90 and 10 feed a separate total that changes with each record.
  db.Principal("Insert Into HistoMantto (Cod_Mantto, Matricula, Fecha, Total_Mantto) Values (40, 7, '2024-01-10', 300)");
  db.Principal("Insert Into HistoMantto (Cod_Mantto, Matricula, Fecha, Total_Mantto) Values (41, 7, '2024-02-10', 5)");
  db.Principal("Insert Into HistoHorRepMantto (Cod_Mantto, Matricula, Fecha, Horas_Trabajo, Total) "
               "Values (40, 7, '2024-01-10', 3, 90)");
  db.Principal("Insert Into HistoHorRepMantto (Cod_Mantto, Matricula, Fecha, Horas_Trabajo, Total) "
               "Values (41, 7, '2024-02-10', 1, 10)");
  TPageState pagina("TFormHistoMantto");
  pagina.DeclararAcciones({"AccionEliminarFiltroHisto", "AccionPasaDatosHisto"});
  TRegistroPagina registrada(servicios.Paginas, 81, pagina);
  Abrir("HistoMatriculas");
  Abrir("HistoHorRepMantto");
  engine::TEngineTable& historia = Abrir("HistoMantto");
  estado.PantallaActual = 15;
  historia.First();
  EXPECT_EQ(pagina.Texto("LblTotal"), "") << "another page on screen: nothing changes";
  estado.PantallaActual = 81;
  // The same move as before, now with page 81 on screen, fills the page with the lines of
  // maintenance 40: 3 hours and 90,00.
  historia.First();
  EXPECT_EQ(pagina.Texto("LblTotalHoras"), "3,00");
  EXPECT_EQ(pagina.Texto("LblTotal"), "90,00");
  EXPECT_EQ(db.Bases().TablaPrincipal("HistoHorRepMantto").RecordCount(), 1);
  EXPECT_EQ(pagina.Texto("LblImporteTotal"), "Total Mantto.: 305,00");
  EXPECT_FALSE(pagina.AccionHabilitada("AccionEliminarFiltroHisto"));
  EXPECT_TRUE(pagina.AccionHabilitada("AccionPasaDatosHisto"));
  historia.Next();
  EXPECT_EQ(pagina.Texto("LblTotal"), "10,00");
  // The start date is stored in the page's criteria, where the scroll handler finds it, since a
  // move passes no arguments.
  servicios.CriteriosDe(81).Desde = QDate(2024, 2, 1);
  // The labour line of 10 January lies before 1 February, so its total is emptied, and the overall
  // amount drops from 305 to 5.
  historia.First();
  EXPECT_EQ(pagina.Texto("LblTotal"), "") << "the window's dates restrict the totals";
  EXPECT_EQ(pagina.Texto("LblImporteTotal"), "Total Mantto.: 5,00");
  EXPECT_TRUE(pagina.AccionHabilitada("AccionEliminarFiltroHisto"));
}

TEST_F(ServiciosListasTest, BreakdownsByGroupStateAndAnEditKeepsTheEditedRecordCurrent) {
  // Creates breakdowns of 100, 200 and 300. Only the last has state 1, so filtering by that state
  // must leave 300,00 of the 600,00.
  for (int i = 0; i < 3; ++i)
    db.Principal(QString("Insert Into Averias (Matricula, Estado_Aver, Total_Rep) Values (%1, %2, %3)")
                     .arg(vehiculo)
                     .arg(i == 2 ? 1 : 0)
                     .arg(100 * (i + 1)));
  const QStringList codigos = testing::TBasesDePrueba::Columna(db.Principal(), "Select Codigo From Averias");
  // The group is not a column of Averias but a row in this linking table. Only one breakdown is
  // tied to group 5, so that filter must count 1.
  db.Principal(QString("Insert Into GrupoAveriaRealizada (Matricula, Grupo_Averia, Cod_Averia) Values (%1, 5, %2)")
                   .arg(vehiculo)
                   .arg(codigos[0]));
  TPageState pagina("TFormAverias");
  TRegistroPagina registrada(servicios.Paginas, 16, pagina);
  estado.PantallaActual = 16;
  engine::TEngineTable& averias = Abrir("Averias");
  Abrir("Matriculas");
  TCriteriosPagina c;
  servicios.RefrescarAverias(c);
  EXPECT_EQ(pagina.Texto("PnlNumReg"), "3");
  EXPECT_EQ(pagina.Texto("LblImporteTotal"), QString::fromUtf8("Total Averías: 600,00  "));
  EXPECT_EQ(averias.RecNo(), 3) << "the newest breakdown current";
  c.Grupo = 5;
  servicios.RefrescarAverias(c);
  EXPECT_EQ(pagina.Texto("PnlNumReg"), "1");
  // Group 0 lifts the group restriction, so the state is tested alone.
  c.Grupo = 0;
  c.Estado = 1;
  servicios.RefrescarAverias(c);
  EXPECT_EQ(pagina.Texto("LblImporteTotal"), QString::fromUtf8("Total Averías: 300,00  "));
  // State -1 stands for all states, which brings the three breakdowns back. State 0 could not
  // serve for this, as it is a real value in the rows.
  c.Estado = -1;
  servicios.RefrescarAverias(c);
  averias.First();
  // Marks the refresh as following an edit. Without it the refresh would jump to the newest
  // record, RecNo 3, and lose the first one just chosen.
  servicios.Codigos.Modos.Averias = 2;
  servicios.RefrescarAverias(c);
  EXPECT_EQ(averias.RecNo(), 1) << "after an edit the edited breakdown stays current";
  c.Grupo = 6;  // a group without breakdowns shows nothing
  servicios.RefrescarAverias(c);
  EXPECT_EQ(pagina.Texto("PnlNumReg"), "0");
  // When the filter leaves no breakdowns, the total is cleared so that the previous amount does
  // not remain.
  EXPECT_EQ(pagina.Texto("LblImporteTotal"), "");
}

TEST_F(ServiciosListasTest, TheFineHistoryFollowsTheHistoryVehicle) {
  db.Principal("Insert Into HistoMatriculas (Cod_Matri, Matricula) Values (7, 'H7')");
  db.Principal("Insert Into HistoMatriculas (Cod_Matri, Matricula) Values (8, 'H8')");
  // The Matricula column of the fines holds the history vehicle's Cod_Matri, here 7, and not its
  // plate text.
  db.Principal("Insert Into HistoMultas (Matricula, Fecha, Importe) Values (7, '2024-01-01', 10)");
  db.Principal("Insert Into HistoMultas (Matricula, Fecha, Importe) Values (7, '2024-02-01', 15)");
  db.Principal("Insert Into HistoMultas (Matricula, Fecha, Importe) Values (8, '2024-02-01', 99)");
  TPageState pagina("TFormHistoMultas");
  TRegistroPagina registrada(servicios.Paginas, 87, pagina);
  estado.PantallaActual = 87;
  Abrir("HistoMultas");
  engine::TEngineTable& vehiculos = Abrir("HistoMatriculas");
  vehiculos.First();
  EXPECT_EQ(pagina.Texto("PnlNumReg"), "2");
  // Counts the vehicles in the history, while PnlNumReg counts the fines of the current one. Both
  // are 2 here and only the latter changes after Next.
  EXPECT_EQ(pagina.Texto("PnlNumRegMatri"), "2");
  EXPECT_EQ(pagina.Texto("LblTotalMultas"), "Importe 25,00 ");
  // Moving to vehicle 8 must replace the 10 + 15 of vehicle 7 with its own single fine of 99.
  vehiculos.Next();
  EXPECT_EQ(pagina.Texto("PnlNumReg"), "1");
  EXPECT_EQ(pagina.Texto("LblTotalMultas"), "Importe 99,00 ");
}

TEST_F(ServiciosListasTest, AControlMayBeRenewedWithinTheNoticeDays) {
  // A fixed date keeps the limit stable: 1 March plus 15 notice days is 16 March 2024.
  estado.Reloj.Fijar(QDate(2024, 3, 1));
  estado.Config.Dias_Seg = 15;
  TPageState pagina("TFormDatosControles");
  pagina.DeclararAcciones({"AccionRenovar", "BtnRenovar", "AccionNotasHistoControles"});
  TRegistroPagina registrada(servicios.Paginas, 61, pagina);
  estado.PantallaActual = 61;
  engine::TEngineTable& controles = Abrir("DatosControles");
  Abrir("Matriculas");
  // The action starts enabled, so finding it off shows that a vehicle without controls has nothing
  // to renew.
  pagina.HabilitarAccion("BtnRenovar", true);
  servicios.RefrescarControles({});
  EXPECT_FALSE(pagina.AccionHabilitada("BtnRenovar")) << "no controls";
  struct Caso {
    const char* caducidad;
    bool renovar;
  };
  // The last day counts: 16 March may be renewed and 17 March may not. A control that expired long
  // ago may still be renewed.
  for (const Caso& c : {Caso{"2024-03-16", true}, Caso{"2024-03-17", false}, Caso{"2023-01-01", true}}) {
    db.Principal("Delete from DatosControles");
    db.Principal(QString("Insert Into DatosControles (Matricula, Caducidad, Total) Values (%1, '%2', 12.5)")
                     .arg(vehiculo)
                     .arg(c.caducidad));
    // Each case replaces the row by SQL, so the open table has to reread or the refresh would work
    // on the previous case's expiry.
    controles.Refresh();
    servicios.RefrescarControles({});
    EXPECT_EQ(pagina.AccionHabilitada("AccionRenovar"), c.renovar) << c.caducidad;
    EXPECT_FALSE(pagina.AccionHabilitada("AccionNotasHistoControles"));
    EXPECT_EQ(pagina.Texto("LblTotal"), "Importe Total: 12,50  ");
  }
}

TEST_F(ServiciosListasTest, RouteSheetsAndMaintenanceIntervalsFollowTheVehicleScroll) {
  // The two sheets differ in driver and amount, so the total alone tells whether the driver filter
  // was applied: 60 with driver 4, 100 without it.
  db.Principal(QString("Insert Into HojasRuta (Matricula, Conductor, Fecha_Sale, Total) Values (%1, 3, '2024-05-02', 40)")
                   .arg(vehiculo));
  db.Principal(QString("Insert Into HojasRuta (Matricula, Conductor, Fecha_Sale, Total) Values (%1, 4, '2024-05-03', 60)")
                   .arg(vehiculo));
  db.Principal(QString("Insert Into IntervalosMantto (Matricula) Values (%1)").arg(vehiculo));
  // An interval of another vehicle, which the count of 1 must leave out.
  db.Principal(QString("Insert Into IntervalosMantto (Matricula) Values (%1)").arg(vehiculo + 50));
  TPageState rutas("TFormRutas");
  rutas.DeclararAcciones({"AccionAnadir"});
  TPageState intervalos("TFormIntervalosMantto");
  intervalos.DeclararAcciones({"AccionEditar"});
  // Both pages are registered at the same time. Which one a vehicle move refreshes is decided by
  // PantallaActual, changed between the two moves.
  TRegistroPagina r1(servicios.Paginas, 23, rutas);
  TRegistroPagina r2(servicios.Paginas, 72, intervalos);
  Abrir("HojasRuta");
  Abrir("IntervalosMantto");
  engine::TEngineTable& matriculas = Abrir("Matriculas");
  estado.PantallaActual = 23;
  // The driver is set before the move because the scroll handler reads the criteria stored for
  // page 23.
  servicios.CriteriosDe(23).Conductor = 4;
  matriculas.First();
  EXPECT_EQ(rutas.Texto("LblTotal"), "Total Ruta: 60,00  ");
  EXPECT_TRUE(rutas.AccionHabilitada("AccionAnadir"));
  EXPECT_EQ(estado.CodigoVehiculoActual, vehiculo);
  estado.PantallaActual = 72;
  matriculas.First();
  EXPECT_EQ(intervalos.Texto("PnlNumReg"), "1");
  EXPECT_TRUE(intervalos.Texto("PnlInfo").startsWith(" Intervalos de Mnatenimiento - "));
  EXPECT_TRUE(intervalos.AccionHabilitada("AccionEditar"));
}

TEST_F(ServiciosListasTest, StockArticlesPicturesOnTheStockPageAndTheArticleWindow) {
  // This article has no stock and names a picture file that is not on disk. The second has stock
  // and no pictures, so each check singles out one of them.
  db.Principal("Insert Into StockRep (Articulo, Cantidad, Imagen2) Values ('Filtro', 0, '/no/existe.jpg')");
  db.Principal("Insert Into StockRep (Articulo, Cantidad) Values ('Correa', 4)");
  TPageState stock("TFormStockRepu");
  stock.DeclararAcciones({"AccionAmpliarImagen1", "AccionAmpliarImagen2", "AccionEditar"});
  TRegistroPagina registrada(servicios.Paginas, 22, stock);
  estado.PantallaActual = 22;
  engine::TEngineTable& tabla = Abrir("StockRep");
  TServiciosListas::TCriteriosStock c;
  // Restricts the list to articles with stock, which leaves Correa with 4 and drops Filtro with 0.
  c.ConStock = "SI";
  servicios.RefrescarStockRepu(c);
  EXPECT_EQ(stock.Texto("PnlNumRegStock"), "1");
  c.ConStock = "";
  servicios.RefrescarStockRepu(c);
  EXPECT_EQ(stock.Texto("PnlNumRegStock"), "2");
  // Locate moves the cursor, and that move updates the picture actions; no refresh method is
  // called in between.
  tabla.Locate("ARTICULO", engine::TValue(std::string("Filtro")));
  EXPECT_FALSE(stock.AccionHabilitada("AccionAmpliarImagen2")) << "the named picture file is missing";
  EXPECT_TRUE(stock.AccionHabilitada("AccionEditar"));
  // The article window counts a named picture for its one enlarge action.
  TPageState articulos("TFormArtiRep");
  // This window is judged by another rule than the stock page: a picture name in Imagen2 is enough
  // to enable its action, though the file does not exist.
  articulos.DeclararAcciones({"AccionAmpliarImagen1"});
  // The article window is reached through this pointer and not through the page registry, so it is
  // updated even with page 15 on screen.
  servicios.PaginaArticulos = &articulos;
  estado.PantallaActual = 15;
  tabla.First();
  tabla.Locate("ARTICULO", engine::TValue(std::string("Filtro")));
  EXPECT_TRUE(articulos.AccionHabilitada("AccionAmpliarImagen1"));
}

}  // namespace
}  // namespace app::lists
