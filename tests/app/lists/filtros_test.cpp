// Filter and WHERE texts of the list screens, as tables of cases, and
// setting a filter on a real table.
#include <gtest/gtest.h>

#include "app/lists/filtros_combustible.h"
#include "app/lists/filtros_listas.h"
#include "app/lists/texto_filtro.h"
#include "app/shell/estado_programa.h"
#include "engine/sql/datasets/data_source.h"
#include "tests/app/lists/listas_test_support.h"

namespace app::lists {
namespace {

// Checks the filter and WHERE texts of the list screens, and then what setting one does to a real
// table. The text functions take plain criteria and join the conditions that are set with "and",
// so most tests are tables of calls and expected texts. AplicarFiltro puts such a text on an
// engine table, and its tests watch the rows, the scroll handler and the change notices. The
// tables there are shared between tests, so each test empties them first and takes its handlers
// off at the end.
const QDate k31Mayo(2023, 5, 31);
const QDate k1Jun(2023, 6, 1);

// The text is already computed when the case is built, so Comprobar only compares. The name
// appears in the message of a failed case.
struct Caso {
  const char* nombre;
  QString obtenido;
  const char* esperado;
};

void Comprobar(const std::vector<Caso>& casos) {
  for (const Caso& c : casos) EXPECT_EQ(c.obtenido, QString::fromUtf8(c.esperado)) << c.nombre;
}

// Sets just three criteria and leaves the others at their defaults, so that the expected texts
// stay short.
shell::TFiltroVehiculos Vehiculos(int empresa, int estado, QDate alta = {}) {
  shell::TFiltroVehiculos f;
  f.Empresa = empresa;
  f.Estado = estado;
  f.FechaAltaDesde = alta;
  return f;
}

TEST(FiltrosListas, VehicleListAndHistory) {
  // Sets all criteria at once to fix the order of the conditions: both dates come last, the
  // registration date before the entry date.
  shell::TFiltroVehiculos todo;
  todo.Empresa = 1;
  todo.Estado = 4;
  todo.Tipo = 2;
  todo.Marca = 3;
  todo.Modelo = 4;
  todo.Localizacion = 5;
  todo.FechaMatriculaDesde = k1Jun;
  todo.FechaAltaDesde = k31Mayo;
  // Company 0 is no criterion, but state 0 is one. State 5 stands for the four states 0 to 3,
  // while -1 and 6 add nothing.
  Comprobar({
      {"company, states 0-3, entry date", FiltroMatriculas(Vehiculos(2, 5, k31Mayo)),
       "Empresa = 2 and (Estado_Vehi = '0' or Estado_Vehi = '1' or Estado_Vehi = '2' or Estado_Vehi = '3') "
       "and Fecha_Alta >= '2023-05-31'"},
      {"state -1 adds nothing", FiltroMatriculas(Vehiculos(2, -1)), "Empresa = 2"},
      {"nothing set", FiltroMatriculas(Vehiculos(0, -1)), ""},
      {"state 6 adds nothing", FiltroMatriculas(Vehiculos(0, 6)), ""},
      {"every criterion in order", FiltroMatriculas(todo),
       "Empresa = 1 and Estado_Vehi = '4' and Tipo_Vehi = 2 and Marca = 3 and Modelo = 4 and Localizacion = 5 and "
       "Fecha_Matricula >= '2023-06-01' and Fecha_Alta >= '2023-05-31'"},
      {"history with the caller's prefix", FiltroEstadoVehi("Empresa = ", 3, 0), "Empresa = 3 and Estado_Vehi = '0'"},
      {"history without company", FiltroEstadoVehi("Empresa = ", 0, -1), ""},
  });
}

TEST(FiltrosListas, BreakdownsAndTheirGroup) {
  // Here vehicle 0 is a real value and a negative one empties the whole text, whatever else is
  // set. A group without breakdowns gives "Codigo = 0" and not an empty text, which would drop the
  // group from the filter and list all the vehicle's breakdowns.
  Comprobar({
      {"group of breakdowns 4 and 9", CondicionGrupoAverias({4, 9}), "(Codigo = 4 or Codigo = 9)"},
      {"group without breakdowns", CondicionGrupoAverias({}), "Codigo = 0"},
      {"vehicle 0 counts", FiltroAveriasVehi(0, -1, {}, {}, 0, {}), "Matricula = 0"},
      {"negative vehicle: no condition at all", FiltroAveriasVehi(-1, 2, k31Mayo, {}, 3, "Codigo = 0"), ""},
      {"state 2, dates, workshop, group", FiltroAveriasVehi(7, 2, k31Mayo, k1Jun, 3, CondicionGrupoAverias({4, 9})),
       "Matricula = 7 and (Estado_Aver = 0 or Estado_Aver = 1) and FechaInicio >= '2023-05-31' and "
       "FechaInicio <= '2023-06-01' and Taller = 3 and (Codigo = 4 or Codigo = 9)"},
      {"state 1", FiltroAveriasVehi(7, 1, {}, {}, 0, {}), "Matricula = 7 and Estado_Aver = 1"},
      {"history with nothing shows nothing", FiltroHistoAverias(0, 0, 0, {}, {}), "Matricula = 0"},
      {"history by group", FiltroHistoAverias(0, 0, 6, {}, {}), "Grupo_Averias = 6"},
      {"equipment breakdowns state 2", FiltroAveriasEqui(5, 0, 0, 2, {}, {}),
       "Cod_Equipo = 5 and (Estado = 'T' or Estado = 'R')"},
      {"equipment breakdowns state 0", FiltroAveriasEqui(0, 0, 0, 0, {}, {}), "Estado = 'T'"},
  });
}

TEST(FiltrosListas, RecordListsEquipmentPersonnelAndMasterDetail) {
  // The meaning of 0 changes from list to list: accidents and controls compare with it, while the
  // tyre history takes it as any vehicle. The state that means several states differs too: 3 for
  // equipment, -1 for personnel. WhereControles picks its fields by page code and gives nothing
  // for the other pages tried.
  Comprobar({
      {"accidents, vehicle 0 counts", FiltroAccidentes(0, 0, 0, {}, k1Jun), "Matricula = 0 and Fecha <= '2023-06-01'"},
      {"maintenance", FiltroMantenimientos(4, 2, k31Mayo, {}),
       "Matricula = 4 and Taller = 2 and Fecha >= '2023-05-31'"},
      {"tyre history, vehicle 0 is any", FiltroHistoRuedas(0, 0, {}, {}), ""},
      {"route sheets", FiltroHojasRuta(1, 2, 3, {}, {}), "Matricula = 1 and Conductor = 2 and Servicio = 3"},
      {"working hours: no dates without a vehicle", FiltroHorasTrabVehi(-1, k31Mayo, k1Jun), ""},
      {"working hours of vehicle 0", FiltroHorasTrabVehi(0, k31Mayo, {}), "Matricula = 0 and Fecha >= '2023-05-31'"},
      {"controls", FiltroDatosControles(0, 3, {}, k1Jun),
       "Matricula = 0 and Tipo_Control = 3 and Renovacion <= '2023-06-01'"},
      {"equipment state 3 is 0 and 1", FiltroEquipos(0, 3, 0, 0, 0, 0, {}, {}),
       "(Estado_Equi = '0' or Estado_Equi = '1')"},
      {"equipment location", FiltroEquipos(0, -1, 0, 0, 0, 4, {}, {}), "Localizacion = 4"},
      {"equipment maintenance, 0 counts", FiltroManttoEqui(0, 0, {}, {}), "Cod_Equipo = 0"},
      {"personnel all states", FiltroPersonal(-1, 1, 0),
       "Empresa = 1 and (Estado_Persona = '0' or Estado_Persona = '1' or Estado_Persona = '2')"},
      {"personnel state 2", FiltroPersonal(2, 0, 4), "Cargo = 4 and Estado_Persona = '2'"},
      {"personnel state 3 adds nothing", FiltroPersonal(3, 0, 0), ""},
      {"master with two fields", FiltroMaestro("Cod_Equipo", 2, "Cod_Averia", 0), "Cod_Equipo = 2 and Cod_Averia = 0"},
      {"master with one", FiltroMaestro("CodMarca", 0), "CodMarca = 0"},
      {"equal fields above 0", FiltroCampoIgual("Cod_Equipo", 0, "Cod_Mantto", 8), "Cod_Mantto = 8"},
      {"tyre detail", FiltroMatriRueda(3, 9), "Matricula = 3 and Cod_Neu = 9"},
      {"controls WHERE on the vehicle page", WhereControles(61, 0, 5, 2, 1, {}, {}),
       " Where Matricula = 5 and Tipo_Control = 2 and Empre_Matri = 1"},
      {"controls WHERE on an equipment page", WhereControles(0, 90, 5, 2, 0, k31Mayo, {}),
       " Where Cod_Equipo = 5 and Cod_Control = 2 and Renovacion >= '2023-05-31'"},
      {"controls WHERE elsewhere", WhereControles(16, 57, 5, 2, 0, {}, {}), ""},
      {"hours WHERE, vehicle 0", WhereHorasTrabajo(0, {}, {}), " Where Matricula = 0"},
      {"hours WHERE, vehicle -1", WhereHorasTrabajo(-1, {}, {}), ""},
  });
}

TEST(FiltrosCombustible, FuelLinesTanksWarehouseAndProtectiveEquipment) {
  TCriteriosCombus c;
  // These criteria show which numbered fields are used: position 2 reads Deposito2 and Fecha2,
  // while position 0 ignores both criteria and leaves the vehicle alone.
  c.Deposito = 3;
  c.Desde = k31Mayo;
  TCriteriosOtrasDevoluciones otras;
  // A state the filter does not know. It must be dropped without losing the delivery note that
  // follows.
  otras.Estado = "Otro";
  // The quote must come out doubled, or the text would end at the A.
  otras.Albaran = "A'1";
  // The fuel functions number their lines in two ways. A position of 1 to 3 names the field
  // directly, as in Orden_Combus3, but the tank line and the route page count from 0, so 1 leads
  // to Deposito2 and Combustible2. With one tank of the two set, the other is compared as 0. The
  // stock texts count only as "SI" and "NO" in capitals.
  Comprobar({
      {"vehicle fuel position 2", FiltroCombustible(7, 2, c),
       "Matricula = 7 and Orden_Combus2 = 2 and Deposito2 = 3 and Fecha2 >= '2023-05-31'"},
      {"another position: vehicle only", FiltroCombustible(7, 0, c), "Matricula = 7"},
      {"equipment fuel position 3", FiltroCombusEqui(2, 3, {}), "Cod_Equipo = 2 and Orden_Combus3 = 3"},
      {"history position 0 on line 1", FiltroHistoCombus(0, 0, 0, 0, 0, 0, {}, {}), "Orden_Combus1 = 0"},
      {"history, one tank set on tank line 1", FiltroHistoCombus(4, 0, 6, 1, 2, 0, {}, k1Jun),
       "Matricula = 4 and (Deposito2 = 0 or Deposito2 = 6) and Orden_Combus2 = 2 and Fecha2 <= '2023-06-01'"},
      {"route fuel position 0", FiltroCombusRuta(0, 0, {}, {}), "Cod_Ruta = 0 and Orden_Combus1 = 0"},
      {"route fuel history position 3", FiltroHistoCombusRuta(2, 0, 3, {}, {}),
       "Cod_Ruta = 2 and Matricula = 0 and Orden_Combus3 = 3"},
      {"route consumption WHERE, page 1", WhereCombusRutaPagina(5, 1, 1, 2, 3), " Where Cod_Ruta = 5 and Combustible2 = 2"},
      {"deliveries in litres", FiltroEntradaCombus(0, 0, {}, {}, true), "F_Cantidad = True"},
      {"deliveries in money", FiltroEntradaCombus(2, 0, {}, {}, false), "Cod_Deposito = 2 and F_Moneda = True"},
      {"only an upper order number", FiltroPedidosRep(0, 120, -1, 0, {}, {}), "Num_Pedido <= 120"},
      {"orders in both states", FiltroPedidosRep(10, 0, 2, 0, {}, {}),
       "Num_Pedido >= 10 and (Estado = 'C' or Estado = 'P')"},
      {"stock SI/NO and other texts", FiltroStockRepu(0, 0, 0, {}, {}, "SI", "NO"), "Cantidad > 0 and Revisado = False"},
      {"stock lower-case is no criterion", FiltroStockRepu(0, 0, 0, {}, {}, "si", "x"), ""},
      {"entries with a delivery note quoted", FiltroEntradaRep(0, 0, 0, {}, {}, "O'Neil"), "Albaran = 'O''Neil'"},
      {"returns state 1", FiltroDevolucionesRep({}, 1, 0, 0, 0, {}, {}, {}, {}), "Estado = 'Abonado'"},
      {"other returns: unknown state dropped", FiltroOtrasDevolucionesRep(otras), "Albaran = 'A''1'"},
      {"invoices texts", FiltroFacturas(0, 0, {}, {}, "Vehiculo", {}), "S_Imputada = 'Vehiculo'"},
      {"reception line", FiltroRecepcionLinea(12, 0), "Num_Pedido = 12 and Cod_Articulo = 0"},
      {"protective equipment", FiltroEpi(3, 0, {}, {}, {}, k1Jun), "Personal = 3 and FechaCaduca <= '2023-06-01'"},
      {"expiry rows", FiltroCaducaEpi(0, 2, k31Mayo, {}), "Cod_Equipo = 2 and Caduca >= '2023-05-31'"},
  });
}

TEST(AplicarFiltro, SetsTheTextFilteredAndPutsTheScrollHandlerBack) {
  testing::TBasesDePrueba& db = testing::TBasesDePrueba::Compartidas();
  db.VaciarPrincipal({"Multas"});
  db.Principal("Insert Into Multas (Matricula, Importe) Values (1, 10)");
  db.Principal("Insert Into Multas (Matricula, Importe) Values (2, 20)");
  engine::TEngineTable& multas = db.Bases().TablaPrincipal("Multas");
  multas.Open();
  int scrolls = 0;
  // Counts the refreshes a page would do. AplicarFiltro has to take this handler off while it
  // works and put it back afterwards.
  multas.AfterScroll = [&](engine::TDataSet&) { ++scrolls; };
  AplicarFiltro(multas, FiltroMultas(2, 0, {}, {}));
  EXPECT_EQ(multas.Filter(), "Matricula = 2");
  EXPECT_TRUE(multas.Filtered());
  EXPECT_EQ(multas.RecordCount(), 1);
  EXPECT_EQ(scrolls, 0) << "no refresh while the filter is set";
  ASSERT_TRUE(multas.AfterScroll) << "the handler is back";
  // With no criterion the text is empty and the filter is switched off, so both rows return.
  AplicarFiltro(multas, FiltroMultas(0, 0, {}, {}));
  EXPECT_FALSE(multas.Filtered());
  EXPECT_EQ(multas.RecordCount(), 2);
  // An empty text may leave the previous filter in place.
  AplicarFiltro(multas, "Matricula = 1");
  // Vehicle code -1 gives an empty text, and the final true asks to keep the filter in that case.
  // Without it the call would clear the filter, as the one for FiltroMultas did above.
  AplicarFiltro(multas, FiltroRepExtEqui(-1, {}, {}), kOnCalcFields, true);
  EXPECT_EQ(multas.Filter(), "Matricula = 1");
  // A filter the engine refuses still gives the handler back and keeps the
  // previous filter.
  EXPECT_ANY_THROW(AplicarFiltro(multas, "Matricula = = 3"));
  // The handler must come back on the failing path too, or the page would stop following its rows
  // after one bad text.
  EXPECT_TRUE(multas.AfterScroll);
  EXPECT_EQ(multas.Filter(), "Matricula = 1");
  EXPECT_EQ(multas.RecordCount(), 1);
  // A text the engine cannot hold is refused before the table is touched.
  EXPECT_THROW(AplicarFiltro(multas, FiltroEntradaRep(0, 0, 0, {}, {}, QString::fromUtf8("ł"))), std::invalid_argument);
  EXPECT_EQ(multas.Filter(), "Matricula = 1");
  // The handler refers to the local scrolls and the table outlives this test.
  multas.AfterScroll = nullptr;
  multas.Close();
}

// Over a network every change of the rows is an exchange and a read: a new
// text goes straight to its rows, never through the whole table.
TEST(AplicarFiltro, ChangesTheRowsOnceAndReadsTheSameTextAnew) {
  testing::TBasesDePrueba& db = testing::TBasesDePrueba::Compartidas();
  db.VaciarPrincipal({"Multas"});
  db.Principal("Insert Into Multas (Matricula, Importe) Values (1, 10)");
  db.Principal("Insert Into Multas (Matricula, Importe) Values (2, 20)");
  engine::TEngineTable& multas = db.Bases().TablaPrincipal("Multas");
  // The shared table can still hold the filter of an earlier test, which would upset the first
  // count.
  multas.SetFiltered(false);
  multas.SetFilter("");
  multas.Open();
  // Listens to the table as a grid would. A notice without a field means that the rows changed as
  // a whole, and only those are counted.
  engine::TDataSource fuente(&multas);
  int cambios = 0;
  fuente.OnDataChange = [&](engine::TDataSource&, engine::TField* campo) {
    if (campo == nullptr) ++cambios;
  };
  struct Caso {
    const char* texto;
    long long filas;
    int matricula;  // the current row's, 0 for any
  };
  // The cases run on the same table in this order. The second replaces a filter that is on, where
  // clearing the old one first would give two changes instead of one.
  for (const Caso& c : {Caso{"Matricula = 1", 1, 1}, Caso{"Matricula = 2", 1, 2}, Caso{"", 2, 0}}) {
    SCOPED_TRACE(c.texto);
    cambios = 0;
    AplicarFiltro(multas, QString::fromLatin1(c.texto));
    EXPECT_EQ(cambios, 1);
    // The first character is the end mark only for the empty text, so the filter is expected on
    // for the other two.
    EXPECT_EQ(multas.Filtered(), *c.texto != 0);
    EXPECT_EQ(multas.RecordCount(), c.filas);
    if (c.matricula != 0) {
      EXPECT_EQ(multas.FieldByName("Matricula").AsInteger(), c.matricula);
    }
  }
  // The same text again: applied anew in one change, the first row current.
  AplicarFiltro(multas, "Matricula = 2");
  // Added by a statement and not through the table, so the table only finds it by reading its rows
  // again.
  db.Principal("Insert Into Multas (Matricula, Importe) Values (2, 30)");
  // Leaves the first row, so that Bof below proves the filter moved back to it.
  multas.Last();
  cambios = 0;
  // The text is the one already set. Skipping the call as unchanged would miss the new row and
  // leave the count at 1.
  AplicarFiltro(multas, "Matricula = 2");
  EXPECT_EQ(cambios, 1);
  EXPECT_TRUE(multas.Filtered());
  EXPECT_EQ(multas.RecordCount(), 2);
  EXPECT_TRUE(multas.Bof());
  // The handler refers to cambios, which is destroyed before fuente, so it is taken off while both
  // exist and before Close can send notices.
  fuente.OnDataChange = nullptr;
  multas.Close();
}

TEST(AveriasDelGrupo, ReadsTheVehiclesBreakdownsOfTheGroup) {
  testing::TBasesDePrueba& db = testing::TBasesDePrueba::Compartidas();
  db.VaciarPrincipal({"GrupoAveriaRealizada"});
  db.Principal("Insert Into GrupoAveriaRealizada (Matricula, Grupo_Averia, Cod_Averia) Values (1, 5, 4)");
  db.Principal("Insert Into GrupoAveriaRealizada (Matricula, Grupo_Averia, Cod_Averia) Values (1, 5, 9)");
  db.Principal("Insert Into GrupoAveriaRealizada (Matricula, Grupo_Averia, Cod_Averia) Values (1, 6, 11)");
  db.Principal("Insert Into GrupoAveriaRealizada (Matricula, Grupo_Averia, Cod_Averia) Values (2, 5, 12)");
  // Of the four rows only the first two have both vehicle 1 and group 5. The third is of another
  // group and the fourth of another vehicle.
  EXPECT_EQ(CondicionGrupoAverias(AveriasDelGrupo(db.Principal(), 1, 5)), "(Codigo = 4 or Codigo = 9)");
  // Vehicle 3 has no rows, and the empty list becomes the condition on code 0.
  EXPECT_EQ(CondicionGrupoAverias(AveriasDelGrupo(db.Principal(), 3, 5)), "Codigo = 0");
}

}  // namespace
}  // namespace app::lists
