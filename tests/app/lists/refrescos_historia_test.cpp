// The history pages follow the history vehicle chosen in HistoMatriculas.
#include "common/mensajes.h"
#include "tests/app/lists/servicios_fixture.h"

namespace app::lists {
namespace {

// Two archived vehicles, 7 and 8, are the base of these tests; rows of 8 mostly serve to show that
// the filter by vehicle works.
class RefrescosHistoriaTest : public testing::ServiciosFixture {
 protected:
  void SetUp() override {
    ServiciosFixture::SetUp();
    Vaciar({"HistoMatriculas", "HistoMantto", "HistoAverias", "HistoRuedas", "HistoRutas", "HistoControles",
            "HistoAccidentes", "HistoDotacion", "HistoKilometros", "HistoHorasTrab", "HistoKmRemolques",
            "HistoHorRepAcci", "HistoCombustible", "HistoCombusUsaVehi", "HistoCombusRuta"});
    // Kilometres 0 is stored on purpose: it must count as a defined kilometre counter, unlike
    // Null.
    Sql("Insert Into HistoMatriculas (Cod_Matri, Matricula, Kilometros, Total_Horas) Values (7, 'H7', 0, 5)");
    Sql("Insert Into HistoMatriculas (Cod_Matri, Matricula) Values (8, 'H8')");
  }
};

// One loop checks the same contract for seven pages: when the HistoMatriculas cursor moves, the
// current page's history is filtered by vehicle and its count and total are rewritten.
TEST_F(RefrescosHistoriaTest, EachHistoryPageFollowsTheHistoryVehicle) {
  struct Caso {
    std::uint8_t pantalla;
    const char* tabla;
    const char* columnaTotal;
    const char* numReg;        // its count panel ("" none)
    const char* etiquetaTotal; // its total label ("" none)
    const char* totalDeSiete;
  };
  // An empty panel or label name skips that check. HistoDotacion has neither, so only its row
  // count is tested.
  const Caso casos[] = {
      {81, "HistoMantto", "Total_Mantto", "PnlNumReg", "LblImporteTotal", "Total Mantto.: 25,00"},
      {82, "HistoAverias", "Total_Rep", "PnlNumReg", "LblImporteTotal", "Total Averías: 25,00  "},
      {62, "HistoRuedas", "Total", "PnlNumReg", "LblTotal", "Total Ruedas: 25,00"},
      {50, "HistoRutas", "Total", "", "LblTotal", "Total Ruta: 25,00  "},
      {31, "HistoControles", "Total", "PnlNumReg", "LblImporteTotal", "Total Controles: 25,00  "},
      {83, "HistoAccidentes", "Total", "PnlNumReg", "LblImporteTotal", "Total Accidentes: 25,00  "},
      {68, "HistoDotacion", "Total", "", "", ""},
  };
  engine::TEngineTable& vehiculos = Abrir("HistoMatriculas");
  for (const Caso& caso : casos) {
    // Names the table in a failure message, since all cases share the same assertions.
    SCOPED_TRACE(caso.tabla);
    // Vehicle 7 gets two rows, 10 + 15 = 25, and vehicle 8 one row of 99, so a total or count from
    // the wrong vehicle stands out.
    for (const auto& [v, total] : {std::pair{7, 10}, std::pair{7, 15}, std::pair{8, 99}})
      Sql(QString("Insert Into %1 (Matricula, %2) Values (%3, %4)").arg(caso.tabla, caso.columnaTotal).arg(v).arg(total));
    TPageState pagina(caso.tabla);
    TRegistroPagina registrada(servicios.Paginas, caso.pantalla, pagina);
    engine::TEngineTable& historia = Abrir(caso.tabla);
    // Set before the cursor moves, because the refresh looks up the current page at that moment.
    estado.PantallaActual = caso.pantalla;
    vehiculos.First();
    EXPECT_EQ(historia.RecordCount(), 2);
    if (*caso.numReg) {
      EXPECT_EQ(pagina.Texto(caso.numReg), "2");
    }
    if (*caso.etiquetaTotal) {
      EXPECT_EQ(pagina.Texto(caso.etiquetaTotal), QString::fromUtf8(caso.totalDeSiete));
    }
    vehiculos.Next();
    EXPECT_EQ(historia.RecordCount(), 1);
    // With another page current, going back to vehicle 7 must not refilter: the count stays at
    // vehicle 8's 1 instead of returning to 2.
    estado.PantallaActual = 15;  // another page: the history stays
    vehiculos.First();
    EXPECT_EQ(historia.RecordCount(), 1);
  }
}

// The counter shown depends on which field is not Null: kilometres come first, then hours, and
// with neither the user is told.
TEST_F(RefrescosHistoriaTest, ReadingHistoryByTheVehiclesCounters) {
  Sql("Insert Into HistoKilometros (Matricula, Fecha) Values (7, '2024-01-01')");
  Sql("Insert Into HistoHorasTrab (Matricula, Fecha, Horas_Trabajo) Values (7, '2024-01-01', 4)");
  Sql("Insert Into HistoMatriculas (Cod_Matri, Matricula, Total_Horas) Values (9, 'H9', 3)");
  // The insert gave no kilometres; this makes them Null whatever default the column has.
  Sql("Update HistoMatriculas Set Kilometros = Null Where Cod_Matri = 9");
  Sql("Update HistoMatriculas Set Kilometros = Null, Total_Horas = Null Where Cod_Matri = 8");
  TPageState pagina("TFormHistoKmHoras");
  TRegistroPagina registrada(servicios.Paginas, 88, pagina);
  estado.PantallaActual = 88;
  Abrir("HistoKilometros");
  Abrir("HistoHorasTrab");
  Abrir("HistoKmRemolques");
  engine::TEngineTable& vehiculos = Abrir("HistoMatriculas");
  // Collects the messages shown, so the test can check their text; it has to exist before the
  // moves that may show one.
  common::TRespuestasSimuladas respuestas;
  // Locate moves the cursor and so starts the same refresh as First().
  vehiculos.Locate("COD_MATRI", engine::TValue(7));
  EXPECT_EQ(pagina.Valor("Modo"), 0) << "kilometres 0 is a kilometre counter";
  EXPECT_EQ(pagina.Visible("PcHistoKmHoras:0"), true);
  EXPECT_EQ(pagina.Texto("PnlNumRegKm"), "1");
  EXPECT_EQ(pagina.Foco(), "GridHistoKm");
  vehiculos.Locate("COD_MATRI", engine::TValue(9));
  // Modo is 0 for the kilometre counter and 1 for hours.
  EXPECT_EQ(pagina.Valor("Modo"), 1);
  EXPECT_EQ(pagina.Visible("PcHistoKmHoras:0"), false);
  EXPECT_TRUE(pagina.Texto("PnlInfo").startsWith(QString::fromUtf8(" Histórico de Horas - ")));
  // Neither vehicle 7 nor vehicle 9 may have caused a message.
  EXPECT_TRUE(respuestas.Mostrados().empty());
  vehiculos.Locate("COD_MATRI", engine::TValue(8));
  // ASSERT, because the lines below index the first message.
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, QString::fromUtf8("Este Vehículo no tiene definido Kilómetros ni Horas"));
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, QString::fromUtf8("Atención"));
  EXPECT_EQ(pagina.Visible("PcHistoKmHoras:1"), false);
}

TEST_F(RefrescosHistoriaTest, FuelHistoryShowsTheActivePagesFuelLine) {
  for (const auto& [nombre, orden] : {std::pair{"Gasoil", 1}, std::pair{"AdBlue", 2}})
    Sql(QString("Insert Into HistoCombusUsaVehi (Matricula, Combustible, Cod_Combus, Orden_Combus) Values (7, '%1', %2, %2)")
            .arg(nombre)
            .arg(orden));
  Sql("Insert Into HistoCombustible (Matricula, Orden_Combus1) Values (7, 1)");
  // A refuelling with both fuel lines, the only one of vehicle 7 that belongs on the second page.
  Sql("Insert Into HistoCombustible (Matricula, Orden_Combus1, Orden_Combus2) Values (7, 1, 2)");
  Sql("Insert Into HistoCombustible (Matricula, Orden_Combus2) Values (8, 2)");
  TPageState pagina("TFormHistoCombus");
  TRegistroPagina registrada(servicios.Paginas, 77, pagina);
  estado.PantallaActual = 77;
  Abrir("HistoCombustible");
  // Page 1 is the second fuel, so Orden_Combus2 decides which rows are shown.
  pagina.PonerPaginaActiva("PcHistoCombus", 1);
  Abrir("HistoMatriculas").First();
  EXPECT_EQ(pagina.Texto("PcHistoCombus:1"), "AdBlue");
  EXPECT_EQ(pagina.Texto("PnlNumReg"), "1") << "the vehicle's refuellings with a second fuel line";
  EXPECT_TRUE(pagina.Texto("PnlInfo").endsWith("Horas: 5,00")) << "the history vehicle's line";
}

// The fuel page remembered in PaginaCombus wins over the active one, and the index and filter of
// the route's refuellings follow it.
TEST_F(RefrescosHistoriaTest, RouteHistoryMakesTheRememberedFuelPageActiveAgain) {
  for (const auto& [nombre, orden] : {std::pair{"Gasoil", 1}, std::pair{"AdBlue", 2}})
    Sql(QString("Insert Into HistoCombusUsaVehi (Matricula, Combustible, Cod_Combus, Orden_Combus) Values (7, '%1', %2, %2)")
            .arg(nombre)
            .arg(orden));
  Sql("Insert Into HistoRutas (Cod_Ruta, Matricula) Values (30, 7)");
  Sql("Insert Into HistoCombusRuta (Cod_Ruta, Matricula, Orden_Combus2) Values (30, 7, 2)");
  Sql("Insert Into HistoCombusRuta (Cod_Ruta, Matricula, Orden_Combus1) Values (30, 7, 1)");
  TPageState pagina("TFormHistoRutas");
  TRegistroPagina registrada(servicios.Paginas, 50, pagina);
  engine::TEngineTable& combus = Abrir("HistoCombusRuta");
  Abrir("HistoMatriculas").First();
  engine::TEngineTable& rutas = Abrir("HistoRutas");
  pagina.PonerValor("PaginaCombus", 1);
  // Differs from the remembered page on purpose; otherwise the test could not see the page being
  // restored.
  pagina.PonerPaginaActiva("PcHistoCombusRuta", 0);
  rutas.First();
  EXPECT_EQ(pagina.PaginaActiva("PcHistoCombusRuta"), 1);
  // The index belongs to the same line as the filter: page 1 sorts by the second line's date.
  EXPECT_EQ(combus.IndexName(), "Orden_Fecha2");
  EXPECT_EQ(combus.RecordCount(), 1);
  EXPECT_EQ(pagina.Texto("PnlNumReg"), "1");
}

TEST_F(RefrescosHistoriaTest, AccidentHistoryTotalOfTheHistoryVehicleOrOfAll) {
  Sql("Insert Into HistoAccidentes (Matricula, Conductor, Total, Anverso) Values (7, 1, 100, 'a.pdf')");
  Sql("Insert Into HistoAccidentes (Matricula, Conductor, Total) Values (7, 2, 20)");
  Sql("Insert Into HistoAccidentes (Matricula, Total) Values (8, 3)");
  TPageState pagina("TFormHistoAccidentes");
  pagina.DeclararAcciones({"BtnDocEscaneadoA", "BtnDocEscaneadoR"});
  TRegistroPagina registrada(servicios.Paginas, 83, pagina);
  Abrir("HistoMatriculas").First();
  engine::TEngineTable& historia = Abrir("HistoAccidentes");
  // Here the move is in the accidents table itself. The caption is then "Total:", whereas a
  // vehicle move on the same page writes "Total Accidentes:".
  historia.First();
  EXPECT_EQ(pagina.Texto("LblImporteTotal"), "Total: 120,00");
  // The first accident has an Anverso file and no other document, so just one of the two buttons
  // is enabled.
  EXPECT_TRUE(pagina.AccionHabilitada("BtnDocEscaneadoA"));
  EXPECT_FALSE(pagina.AccionHabilitada("BtnDocEscaneadoR"));
  TCriteriosPagina c;
  // Driver 2 has one accident of vehicle 7, which leaves 20 of the 120.
  c.Conductor = 2;
  EXPECT_EQ(servicios.TotalHistoAccidentes(7, c), 20);
  // 100 + 20 + 3 = 123, with vehicle 8's accident included.
  EXPECT_EQ(servicios.TotalHistoAccidentes(0, {}), 123) << "history vehicle 0: every accident";
}

}  // namespace
}  // namespace app::lists
