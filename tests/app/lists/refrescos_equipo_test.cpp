// The equipment pages follow the current equipment; the equipment
// histories follow the archived equipment.
#include <QDir>
#include <QFileInfo>

#include "platform/ini_file.h"
#include "tests/app/lists/servicios_fixture.h"

namespace app::lists {
namespace {

// Each test starts with one live equipment, kept in equipo, and empty history tables. Tests that
// need archived equipment insert it themselves.
class RefrescosEquipoTest : public testing::ServiciosFixture {
 protected:
  void SetUp() override {
    // GoogleTest calls just the most derived SetUp, so the base one has to be called by hand,
    // before its helpers are used.
    ServiciosFixture::SetUp();
    Vaciar({"Equipos1", "AveriasEqui", "HorRepAverEqui", "ManttoEquipos", "HorRepManttoEqui", "DatosControlesEqui",
            "QManttoEqui", "QMttoPdteEqui", "CombusUsaEqui", "CombusEqui", "HistoEquipos", "HistoManttoEqui", "HistoHorRepMttoEqui",
            "HistoAverEqui", "HistoControlesEqui", "HistoTrabajosEqui", "HistoCombusEqui"});
    // 1234.5 hours makes both the thousands point and the decimal comma visible in the expected
    // "1.234,50".
    Sql("Insert Into Equipos1 (Matri_Equi, Cod_Equipo, Horas_Trabajo) Values ('M', 'C', 1234.5)");
    equipo = Ultimo("Equipos1");
  }
  int equipo = 0;
};

// The page is not refreshed by a direct call at first: moving the Equipos1 cursor does it, for the
// page whose number is in PantallaEquiActual. The page must therefore be registered, and its
// number set, before First().
TEST_F(RefrescosEquipoTest, BreakdownsPageTotalsTheEquipmentsBreakdownsAndEmptiesWithoutEquipment) {
  Sql(QString("Insert Into AveriasEqui (Cod_Equipo, Total_Rep, Anverso) Values (%1, 100, 'a.pdf')").arg(equipo));
  // A breakdown of another equipment code; if the filter failed, the total would read 150,00 and
  // the count 2.
  Sql(QString("Insert Into AveriasEqui (Cod_Equipo, Total_Rep) Values (%1, 50)").arg(equipo + 1));
  TPageState pagina("TFormAveriasEqui");
  pagina.DeclararAcciones({"AccionDocEscaneadoA", "AccionAnadir"});
  TRegistroPagina registrada(servicios.Paginas, 57, pagina);
  estado.PantallaEquiActual = 57;
  Abrir("AveriasEqui");
  engine::TEngineTable& equipos = Abrir("Equipos1");
  equipos.First();
  EXPECT_EQ(pagina.Texto("PnlRegAver"), "1");
  EXPECT_EQ(pagina.Texto("LblImporteTotal"), QString::fromUtf8("Total Averías: 100,00  "));
  EXPECT_EQ(pagina.Texto("LblDatosEqui"), QString::fromUtf8(" Matrícula: M,  Código: C,  Horas: 1.234,50"));
  // The current breakdown has an Anverso file, which is what enables the scanned-document action.
  EXPECT_TRUE(pagina.AccionHabilitada("AccionDocEscaneadoA"));
  // The row is deleted by SQL behind the open table, so the table needs Refresh() before the page
  // is shown again.
  Sql("Delete from Equipos1");
  equipos.Refresh();
  servicios.MostrarDatosEquipo({});
  EXPECT_EQ(pagina.Texto("LblImporteTotal"), "") << "no equipment: the breakdown total is cleared";
}

TEST_F(RefrescosEquipoTest, ControlsPageShowsTheEquipmentsControlsTotal) {
  // Caducado is what lets the renew action be enabled at the end of the test.
  Sql(QString("Insert Into DatosControlesEqui (Cod_Equipo, Total, Caducado) Values (%1, 12.5, True)").arg(equipo));
  Sql(QString("Insert Into DatosControlesEqui (Cod_Equipo, Total) Values (%1, 99)").arg(equipo + 1));
  TPageState pagina("TFormDatosControlesEqui");
  pagina.DeclararAcciones({"AccionRenovar"});
  TRegistroPagina registrada(servicios.Paginas, 60, pagina);
  estado.PantallaEquiActual = 60;
  Abrir("DatosControlesEqui");
  Abrir("Equipos1").First();
  // The page also keeps the code of the equipment it shows, not only its texts.
  EXPECT_EQ(pagina.Valor("Equipo"), equipo);
  EXPECT_EQ(pagina.Texto("PnlNumRegControl"), "1");
  EXPECT_EQ(pagina.Texto("LblTotal"), "Importe Total: 12,50  ");
  EXPECT_TRUE(pagina.AccionHabilitada("AccionRenovar")) << "an expired control may be renewed";
}

// Empresa means different things on the two pages: on the live page it restricts the total by the
// machine's company, on the history page it selects rows by the service company and leaves the
// total alone.
TEST_F(RefrescosEquipoTest, ControlsTotalsUseTheMachinesCompanyAndNotTheServiceCompany) {
  // Machine company 7 (live) and service companies 3 and 4 (history).
  Sql(QString("Insert Into DatosControlesEqui (Cod_Equipo, Empre_Equi, Total) Values (%1, 7, 12.5)").arg(equipo));
  // Same equipment, another machine company: 12.5 + 40 = 52.5 without a company, 12.5 for company
  // 7 and 0 for company 9.
  Sql(QString("Insert Into DatosControlesEqui (Cod_Equipo, Empre_Equi, Total) Values (%1, 8, 40)").arg(equipo));
  Sql("Insert Into HistoEquipos (Cod_Equi, Matri_Equi, Cod_Equipo) Values (5, 'HM', 'HC')");
  // Both archived controls share machine company 7 and differ in the service company, so a filter
  // on the wrong column would keep both or neither.
  Sql("Insert Into HistoControlesEqui (Cod_Equipo, Empre_Equi, Empresa_Serv, Total) Values (5, 7, 3, 20)");
  Sql("Insert Into HistoControlesEqui (Cod_Equipo, Empre_Equi, Empresa_Serv, Total) Values (5, 7, 4, 30)");
  TPageState controles("TFormDatosControlesEqui"), historico("TFormHistoControlesEqui");
  controles.DeclararAcciones({"AccionRenovar"});
  TRegistroPagina r1(servicios.Paginas, 60, controles), r2(servicios.Paginas, 90, historico);
  Abrir("DatosControlesEqui");
  Abrir("HistoControlesEqui");
  struct CasoTotalEqui {
    int empresa;
    const char* total;
  };
  estado.PantallaEquiActual = 60;
  // Company 0 means no company filter. The zero total ends in one space and the others in two, and
  // the comparison is exact.
  for (const CasoTotalEqui& caso : {CasoTotalEqui{0, "Importe Total: 52,50  "}, CasoTotalEqui{7, "Importe Total: 12,50  "},
                                    CasoTotalEqui{9, "Importe Total: 0,00 "}}) {
    // The company has to be set before the cursor moves, because that move computes the total.
    estado.FiltroEquipos.Empresa = caso.empresa;
    Abrir("Equipos1").First();
    EXPECT_EQ(controles.Texto("LblTotal"), caso.total) << "register company " << caso.empresa;
  }
  // The history window's company is the service company: it filters the
  // rows, the total has no company criterion.
  estado.FiltroEquipos.Empresa = 0;
  estado.PantallaEquiActual = 90;
  // CriteriosDe gives access to the criteria kept for page 90, so this assignment is seen by the
  // refresh that First() starts.
  servicios.CriteriosDe(90).Empresa = 3;
  Abrir("HistoEquipos").First();
  EXPECT_EQ(historico.Texto("PnlRegistros"), "1");
  // 20 + 30 = 50, although the grid shows just the row of service company 3.
  EXPECT_EQ(historico.Texto("LblTotal"), "Importe Total: 50,00  ");
}

// The refresh starts from the current row of QManttoEqui, moves the equipment table to that row's
// equipment and fills the maintenance page, registered as 52, while the current page is 49.
TEST_F(RefrescosEquipoTest, PendingMaintenanceShowsTheMaintenanceOfThePendingRowsEquipment) {
  Sql("Insert Into Equipos1 (Matri_Equi, Cod_Equipo) Values ('M2', 'C2')");
  const int otro = Ultimo("Equipos1");
  Sql(QString("Insert Into ManttoEquipos (Cod_Equipo, Total) Values (%1, 80)").arg(otro));
  Sql(QString("Insert Into QManttoEqui (Cod_Equipo) Values (%1)").arg(otro));
  Sql(QString("Insert Into QMttoPdteEqui (Cod_Equipo) Values (%1)").arg(otro));
  // The fixture's equipment is pending too, so the single row expected after the refresh proves
  // the filter.
  Sql(QString("Insert Into QMttoPdteEqui (Cod_Equipo) Values (%1)").arg(equipo));
  TPageState pagina("TFormManttoEqui");
  TRegistroPagina registrada(servicios.Paginas, 52, pagina);
  estado.PantallaEquiActual = 49;
  engine::TEngineTable& pendientes = Abrir("QMttoPdteEqui");
  Abrir("ManttoEquipos");
  engine::TEngineTable& equipos = Abrir("Equipos1");
  // Leaves the cursor on the row of the second equipment, from which the refresh takes its code.
  Abrir("QManttoEqui").First();
  servicios.RefrescarManttoPdteEqui();
  EXPECT_EQ(pendientes.RecordCount(), 1);
  EXPECT_EQ(estado.PantallaEquiActual, 49) << "back to the pending page";
  EXPECT_EQ(equipos.FieldByName("CODIGO").AsInteger(), otro);
  EXPECT_EQ(pagina.Texto("LblTotalMantto"), "Total Mantto.: 80,00 ");
  // The scroll handler must still be attached afterwards; without it, later moves in Equipos1
  // would no longer refresh the pages.
  EXPECT_TRUE(static_cast<bool>(equipos.AfterScroll));
  // The pending page itself: counts and the maintenance total.
  servicios.MostrarDatosEquipo({});
  EXPECT_EQ(pagina.Texto("PnlNumRegMantto"), "1");
  EXPECT_EQ(pagina.Texto("PnlNumRegEqui"), "2");
}

// The histories' Cod_Equipo holds the archive's number Cod_Equi (5 here), whereas Cod_Equipo in
// HistoEquipos is the text code 'HC'.
TEST_F(RefrescosEquipoTest, MaintenanceHistoryOfTheArchivedEquipment) {
  Sql("Insert Into HistoEquipos (Cod_Equi, Matri_Equi, Cod_Equipo, Horas_Trabajo) Values (5, 'HM', 'HC', 10)");
  Sql("Insert Into HistoManttoEqui (Cod_Mantto, Cod_Equipo, Fecha, Total) Values (40, 5, '2024-01-01', 300)");
  Sql("Insert Into HistoManttoEqui (Cod_Mantto, Cod_Equipo, Fecha, Total) Values (41, 6, '2024-01-01', 7)");
  // A labour line belongs to maintenance 40 and equipment 5, and its 90 is totalled apart from the
  // maintenance's own 300.
  Sql("Insert Into HistoHorRepMttoEqui (Cod_Mantto, Cod_Equipo, Horas_Trabajo, Total) Values (40, 5, 2, 90)");
  TPageState pagina("TFormHistoManttoEqui");
  TRegistroPagina registrada(servicios.Paginas, 5, pagina);
  estado.PantallaEquiActual = 5;
  engine::TEngineTable& historia = Abrir("HistoManttoEqui");
  Abrir("HistoHorRepMttoEqui");
  // One move goes down two levels: the archived equipment filters its maintenances, and the
  // maintenance reached gives the labour lines.
  Abrir("HistoEquipos").First();
  EXPECT_EQ(historia.RecordCount(), 1);
  EXPECT_EQ(pagina.Texto("LblTotalMob"), "90,00");
  EXPECT_EQ(pagina.Texto("LblTotalMantto"), "Total Mantto: 300,00 ");
  EXPECT_EQ(pagina.Texto("LblDatosEqui"), QString::fromUtf8(" Matrícula: HM,  Código: HC,  Horas: 10,00"));
  EXPECT_EQ(pagina.Texto("PnlNumReg"), "1");
  // Maintenance 0: its lines show nothing and the totals are emptied.
  servicios.MostrarDatosHistoManttoEqui(0, 0, {}, {});
  // Cleared means an empty text, not "0,00".
  EXPECT_EQ(pagina.Texto("LblTotalMob"), "");
  // The labour line is still stored; it is hidden because it belongs to maintenance 40.
  EXPECT_EQ(Tabla("HistoHorRepMttoEqui").RecordCount(), 0);
}

TEST_F(RefrescosEquipoTest, BreakdownControlAndWorksHistoriesOfTheArchivedEquipment) {
  Sql("Insert Into HistoEquipos (Cod_Equi, Matri_Equi, Cod_Equipo) Values (5, 'HM', 'HC')");
  Sql("Insert Into HistoControlesEqui (Cod_Equipo, Total) Values (5, 20)");
  Sql("Insert Into HistoControlesEqui (Cod_Equipo, Total) Values (6, 30)");
  Sql("Insert Into HistoTrabajosEqui (Cod_Equipo, Fecha_Ini) Values (5, '2024-01-01')");
  Sql("Insert Into HistoTrabajosEqui (Cod_Equipo, Fecha_Ini) Values (5, '2024-06-01')");
  TPageState averias("TFormHistoAverEqui"), controles("TFormHistoControlesEqui"), trabajos("TFormHistoTrabajosEqui");
  TRegistroPagina r1(servicios.Paginas, 71, averias), r2(servicios.Paginas, 90, controles),
      r3(servicios.Paginas, 80, trabajos);
  Abrir("HistoAverEqui");
  Abrir("HistoControlesEqui");
  Abrir("HistoTrabajosEqui");
  engine::TEngineTable& archivados = Abrir("HistoEquipos");
  estado.PantallaEquiActual = 71;
  // The cursor may already be on the first row, yet First() still runs the refresh; the test
  // relies on this each time it changes the page number.
  archivados.First();
  EXPECT_EQ(averias.Texto("LblImporteTotal"), "") << "no archived breakdowns";
  // With no rows the count shows "0" while the total is left blank.
  EXPECT_EQ(averias.Texto("PnlNumReg"), "0");
  estado.PantallaEquiActual = 90;
  archivados.First();
  EXPECT_EQ(controles.Texto("PnlRegistros"), "1");
  EXPECT_EQ(controles.Texto("LblTotal"), "Importe Total: 20,00  ");
  estado.PantallaEquiActual = 80;
  // From 1 March, the January work drops out and the June one remains.
  servicios.CriteriosDe(80).Desde = QDate(2024, 3, 1);
  archivados.First();
  EXPECT_EQ(trabajos.Texto("PnlNumReg"), "1");
}

TEST_F(RefrescosEquipoTest, FuelPageFiltersTheActiveTabsColumnAndSaysTheFilterInItsGrid) {
  // The order number fills both %3 markers, so the fuel code and its position are equal: Gasoil 1,
  // Aceite 2.
  for (const auto& [nombre, orden] : {std::pair{"Gasoil", 1}, std::pair{"Aceite", 2}})
    Sql(QString("Insert Into CombusUsaEqui (Cod_Equi, Combustible, Cod_Combus, Orden_Combus) Values (%1, '%2', %3, %3)")
            .arg(equipo)
            .arg(nombre)
            .arg(orden));
  Sql(QString("Insert Into CombusEqui (Cod_Equipo, Orden_Combus2, Fecha2) Values (%1, 2, '2024-02-01')").arg(equipo));
  Sql(QString("Insert Into CombusEqui (Cod_Equipo, Orden_Combus1, Fecha1) Values (%1, 1, '2024-02-01')").arg(equipo));
  TPageState pagina("TFormCombusEqui");
  TRegistroPagina registrada(servicios.Paginas, 58, pagina);
  estado.PantallaEquiActual = 58;
  Abrir("CombusUsaEqui");
  Abrir("CombusEqui");
  // Tabs count from 0 and the numbered columns from 1: tab 1 reads Orden_Combus2 and Fecha2 and
  // shows its hint in GridCombusEqui2.
  pagina.PonerPaginaActiva("PcCombusEqui", 1);
  // Both refuellings are later than this date, so it removes no row; it is there to make the grid
  // announce a filter.
  servicios.CriteriosDe(58).Combus.Desde = QDate(2024, 1, 1);
  Abrir("Equipos1").First();
  EXPECT_EQ(pagina.Texto("PcCombusEqui:1"), "Aceite");
  EXPECT_EQ(pagina.Texto("PnlNumRegCombus"), "1");
  EXPECT_TRUE(pagina.HintRejilla("GridCombusEqui2").contains("Filtro aplicado:"));
  EXPECT_EQ(pagina.Texto("LblDatosEqui"), QString::fromUtf8(" Matrícula: M,  Código: C,  Horas: 1.234,50"));
  EXPECT_EQ(Tabla("CombusUsaEqui").RecordCount(), 2);
  // A later tab (the notes): the fuel filter stays as it was.
  Sql(QString("Insert Into CombusEqui (Cod_Equipo, Orden_Combus2, Fecha2) Values (%1, 2, '2024-03-01')").arg(equipo));
  // The new row was inserted by SQL, so the open table has to be refreshed to see it.
  Tabla("CombusEqui").Refresh();
  pagina.PonerPaginaActiva("PcCombusEqui", 3);
  servicios.MostrarDatosEquipo(servicios.CriteriosDe(58));
  EXPECT_EQ(pagina.PaginaActiva("PcCombusEqui"), 3);
  EXPECT_EQ(pagina.Texto("PnlNumRegCombus"), "2");
}

TEST_F(RefrescosEquipoTest, FuelHistoryRemembersItsTabInTheWorkstationsSettings) {
  Sql("Insert Into HistoEquipos (Cod_Equi) Values (5)");
  Sql("Insert Into HistoCombusEqui (Cod_Equipo) Values (5)");
  TPageState pagina("TFormHistoCombusEqui");
  TRegistroPagina registrada(servicios.Paginas, 79, pagina);
  estado.PantallaEquiActual = 79;
  testing::TCarpetaTemporal carpeta;
  // The settings path depends on this folder, so the test writes in its own temporary one; carpeta
  // has to live until the file has been read.
  estado.CarpetaPrograma = QString::fromStdString(carpeta.Ruta());
  // Creates the folder of the settings file, with any missing parents, before the refresh writes
  // to it.
  QDir().mkpath(QFileInfo(estado.RutaConfigIni()).path());
  Abrir("HistoCombusEqui");
  pagina.PonerValor("PaginaControl", 2);
  pagina.PonerPaginaActiva("PcHistoCombusEqui", 4);  // a later tab: the kept index stays
  Abrir("HistoEquipos").First();
  // The default of -1 tells a missing key from a stored one. The kept index 2 is written, not the
  // active tab 4.
  EXPECT_EQ(platform::TIniFile(estado.RutaConfigIni()).ReadInteger("HistoCombusEqui", "PaginaControl", -1), 2);
  EXPECT_EQ(pagina.Texto("PnlNumReg"), "1");
}

}  // namespace
}  // namespace app::lists
