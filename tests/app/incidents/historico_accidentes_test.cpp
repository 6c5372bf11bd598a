// Accidents to history: the accident with its three line kinds and its
// readings through the readings hook, one transaction each; deleting from
// the history.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "app/calc/historico.h"
#include "app/incidents/historico_incidencias.h"
#include "app/incidents/pagina_histo_incidencias.h"
#include "engine/sql/datasets/dataset.h"
#include "platform/ini_file.h"

#include "tests/app/incidents/incidencias_fixture.h"

namespace incidencias::testing {
namespace {

const char* const kLineasVivasAcci[] = {"HorasRepAccidentes", "RepuAccidentes", "RepExternaAcci"};
const char* const kLineasHistoAcci[] = {"HistoHorRepAcci", "HistoRepuAcci", "HistoRepExtAcci"};

class HistoricoAccidentesTest : public IncidenciasTest {
 protected:
  void SetUp() override {
    IncidenciasTest::SetUp();
    calc::InstalarGanchoLecturas([this](const calc::CalcContext&, const calc::TConjuntoHistorico& c, int codigo, int,
                                        bool aHistorico) {
      lecturas_.push_back(c.nombre + (aHistorico ? " -> " : " <- ") + std::to_string(codigo));
      if (fallar_) throw std::runtime_error("readings locked");
    });
  }
  void TearDown() override {
    calc::InstalarGanchoLecturas({});
    IncidenciasTest::TearDown();
  }
  static TCriteriosHisto Seleccionado() {
    TCriteriosHisto c;
    c.Seleccion = 0;
    return c;
  }
  int Vivas(int a) {
    int n = Contar("Accidentes", Donde("Codigo", a));
    for (const char* t : kLineasVivasAcci) n += Contar(t, Donde("Cod_Accidente", a));
    return n;
  }

  std::vector<std::string> lecturas_;
  bool fallar_ = false;
};

TEST_F(HistoricoAccidentesTest, MoveTakesTheLinesAndCallsTheReadingsHookOnce) {
  common::TRespuestasSimuladas respuestas;
  const int a = Ejemplo();
  Insertar("Kilometros", {{"MATRICULA", v_}, {"COD_ACCI", a}, {"KM_ACTUAL", 101500}});
  const TResultadoHistoIncidencias r = PasarAccidentesHistorico(ctx(), v_, Seleccionado());
  EXPECT_EQ(r.Registros, 1);
  EXPECT_EQ(lecturas_, std::vector<std::string>{"Accidentes -> " + std::to_string(a)});
  ASSERT_EQ(Contar("HistoAccidentes", Donde("Cod_Accidente", a)), 1);
  for (const char* t : kLineasHistoAcci) EXPECT_EQ(Contar(t, Donde("Cod_Accidente", a)), 1) << t;
  EXPECT_EQ(Vivas(a), 0);
  EXPECT_EQ(Contar("HistoMatriculas", Donde("Cod_Matri", v_)), 1);
  EXPECT_TRUE(r.Escritas.count("HistoAccidentes"));
}

TEST_F(HistoricoAccidentesTest, FailingReadingsLeaveTheAccidentWholeAndLive) {
  common::TRespuestasSimuladas respuestas;
  const int a = Ejemplo();
  fallar_ = true;
  EXPECT_ANY_THROW(PasarAccidentesHistorico(ctx(), v_, Seleccionado()));
  EXPECT_EQ(Vivas(a), 4);
  EXPECT_EQ(Contar("HistoAccidentes"), 0);
  for (const char* t : kLineasHistoAcci) EXPECT_EQ(Contar(t), 0) << t;
}

TEST_F(HistoricoAccidentesTest, CriteriaChooseWhatMovesAndWhatIsDeleted) {
  common::TRespuestasSimuladas respuestas;
  const int a = Ejemplo();
  const int w = Vehiculo("5678-FGH", 50000);
  TEditorAccidentes otro(ctx(), 1, w);
  otro.Mostrar();
  otro.Datos.Fecha = QDate(2025, 6, 1);
  ASSERT_TRUE(otro.Aceptar());
  // No choice made, or the selected vehicle without one: nothing moves.
  EXPECT_EQ(PasarAccidentesHistorico(ctx(), v_, {}).Registros, 0);
  EXPECT_EQ(PasarAccidentesHistorico(ctx(), 0, Seleccionado()).Registros, 0);
  TCriteriosHisto todos;
  todos.Seleccion = 1;
  todos.Hasta = QDate(2025, 5, 1);
  EXPECT_EQ(PasarAccidentesHistorico(ctx(), 0, todos).Registros, 1);
  EXPECT_EQ(Vivas(a), 0);
  EXPECT_EQ(Contar("Accidentes", Donde("Codigo", otro.Accidente())), 1);
  // "Registro Seleccionado": the one history accident with its lines.
  const auto codigo = Textos("HistoAccidentes", "CODIGO");
  ASSERT_EQ(codigo.size(), 1u);
  EXPECT_EQ(BorrarHistoAccidentes(ctx(), " Where Codigo = " + codigo.front()), 1);
  EXPECT_EQ(Contar("HistoAccidentes"), 0);
  for (const char* t : kLineasHistoAcci) EXPECT_EQ(Contar(t), 0) << t;
}

// The history screen's deletions: the selected record with its lines; all
// records only after the filter dialog was accepted; the delete right.
TEST_F(HistoricoAccidentesTest, HistoryScreenDeletesWhatItIsAsked) {
  common::TRespuestasSimuladas respuestas;
  const int a = Ejemplo();
  const int b = Ejemplo();
  ASSERT_EQ(PasarAccidentesHistorico(ctx(), v_, Seleccionado()).Registros, 2);
  TPaginaHistoIncidencias pagina(ctx(), TConjuntoIncidencias::Accidentes);
  pagina.Mostrar();
  EXPECT_EQ(estado().PantallaActual, 83);
  ASSERT_EQ(pagina.Vehiculos().size(), 1u);
  ASSERT_EQ(pagina.Filas().size(), 2u);
  EXPECT_EQ(pagina.Filas()[0].Clave, a);
  // No: nothing; Sí: the first one with its three lines.
  respuestas.EnCola({1});
  EXPECT_FALSE(pagina.EliminarUno(pagina.Filas()[0].Codigo));
  respuestas.EnCola({0});
  ASSERT_TRUE(pagina.EliminarUno(pagina.Filas()[0].Codigo));
  EXPECT_EQ(respuestas.Mostrados().back().texto, "Desea eliminar el registro seleccionado?");
  EXPECT_EQ(Contar("HistoAccidentes", Donde("Cod_Accidente", a)), 0);
  for (const char* t : kLineasHistoAcci) EXPECT_EQ(Contar(t, Donde("Cod_Accidente", a)), 0) << t;
  for (const char* t : kLineasHistoAcci) EXPECT_EQ(Contar(t, Donde("Cod_Accidente", b)), 1) << t;
  ASSERT_EQ(pagina.Filas().size(), 1u);
  // "Todos los Registros" with its filter dialog cancelled deletes nothing.
  respuestas.EnCola({0});
  bool filtrado = false;
  EXPECT_FALSE(pagina.EliminarTodos([&](TCriteriosHisto&) {
    filtrado = true;
    return false;
  }));
  EXPECT_TRUE(filtrado);
  EXPECT_EQ(Contar("HistoAccidentes"), 1);
  // Without the delete right: the rights message, nothing deleted.
  estado().Derechos.fEliminar = false;
  EXPECT_FALSE(pagina.EliminarVehiculo());
  EXPECT_EQ(Contar("HistoAccidentes"), 1);
  estado().Derechos.fEliminar = true;
  // Accepted: every archived vehicle's records within the criteria.
  respuestas.EnCola({0});
  EXPECT_TRUE(pagina.EliminarTodos([](TCriteriosHisto& c) {
    c.Desde = QDate(2025, 1, 1);
    return true;
  }));
  EXPECT_EQ(Contar("HistoAccidentes"), 0);
  for (const char* t : kLineasHistoAcci) EXPECT_EQ(Contar(t), 0) << t;
  EXPECT_EQ(pagina.Borrados(), 2);
}

// The screen's buttons follow its rows, its archived vehicles and its
// criteria; the fines' screen also enables its print with vehicles.
TEST_F(HistoricoAccidentesTest, TheScreenEnablesItsActionsByRowsVehiclesAndCriteria) {
  const auto estado = [](const TPaginaHistoIncidencias& p) {
    std::map<std::string, bool> m;
    for (const auto& [nombre, activa] : p.Acciones()) m[nombre] = activa;
    return m;
  };
  TPaginaHistoIncidencias vacia(ctx(), TConjuntoIncidencias::Accidentes);
  vacia.Mostrar();
  for (const auto& [nombre, activa] : estado(vacia)) EXPECT_FALSE(activa) << nombre;
  EXPECT_EQ(estado(vacia).count("AccionImprimir"), 0u);

  Ejemplo();
  ASSERT_EQ(PasarAccidentesHistorico(ctx(), v_, Seleccionado()).Registros, 1);
  TPaginaHistoIncidencias pagina(ctx(), TConjuntoIncidencias::Accidentes);
  pagina.Mostrar();
  std::map<std::string, bool> m = estado(pagina);
  for (const char* n : {"AccionEliminarUno", "AccionEliminarMatriSele", "AccionDocVinc",
                        "AccionVisualizarDatos", "AccionEliminarTodos"})
    EXPECT_TRUE(m.at(n)) << n;
  EXPECT_FALSE(m.at("AccionEliminarFiltroHisto"));
  // A criterion that leaves no row: the row actions go, the vehicle's stay.
  TCriteriosHisto c;
  c.Desde = QDate(2100, 1, 1);
  pagina.AplicarFiltro(c);
  m = estado(pagina);
  EXPECT_FALSE(m.at("AccionEliminarUno"));
  EXPECT_TRUE(m.at("AccionEliminarTodos"));
  EXPECT_TRUE(m.at("AccionEliminarFiltroHisto"));

  TPaginaHistoIncidencias multas(ctx(), TConjuntoIncidencias::Multas);
  multas.Mostrar();
  EXPECT_TRUE(estado(multas).at("AccionImprimir"));
  EXPECT_FALSE(estado(multas).at("AccionEliminarUno"));
}

// The archived vehicles follow the order a title click chose, kept as
// HistoMatri / IndiceMatri for the next opening; the search walks them in
// that order.
TEST_F(HistoricoAccidentesTest, ArchivedVehiclesFollowTheTitleOrderKeptForTheNextOpening) {
  ASSERT_TRUE(QDir().mkpath(estado().RutaDatosLocales()));
  struct TMatriHistoOrden {
    int cod;
    const char *matricula, *unidad, *tipo, *empresa;
  };
  for (const TMatriHistoOrden& m : {TMatriHistoOrden{601, "1111-AAA", "U3", "FURGON", "SUR"},
                                    TMatriHistoOrden{602, "2222-BBB", "U1", "TURISMO", "NORTE"},
                                    TMatriHistoOrden{603, "3333-CCC", "U2", "CAMION", "SUR"}}) {
    Insertar("HistoMatriculas", {{"COD_MATRI", m.cod}, {"MATRICULA", m.matricula}, {"COD_UNIDAD", m.unidad},
                                 {"S_TIPOVEHI", m.tipo}, {"S_EMPRESA", m.empresa}});
  }
  const auto orden = [](const TPaginaHistoIncidencias& p) {
    std::vector<int> codigos;
    for (const TVehiculoHisto& v : p.Vehiculos()) codigos.push_back(v.CodMatri);
    return codigos;
  };
  TPaginaHistoIncidencias pagina(ctx(), TConjuntoIncidencias::Accidentes);
  pagina.Mostrar();
  EXPECT_EQ(orden(pagina), (std::vector<int>{601, 602, 603}));  // no order saved: by plate
  EXPECT_EQ(pagina.Vehiculos()[1].SEmpresa, "NORTE");
  pagina.ElegirVehiculo(603);
  const struct {
    const char* columna;
    const char* indice;
    std::vector<int> vehiculos;
  } casos[] = {{"COD_UNIDAD", "Orden_CodUnidad", {602, 603, 601}},
               {"S_TIPOVEHI", "Orden_TipoVehi", {603, 601, 602}},
               {"S_EMPRESA", "Orden_Empre_Matri", {602, 601, 603}},
               {"KILOMETROS", "Orden_Empre_Matri", {602, 601, 603}},  // a column that does not sort
               {"MATRICULA", "Orden_Matri", {601, 602, 603}},
               {"S_TIPOVEHI", "Orden_TipoVehi", {603, 601, 602}}};
  for (const auto& c : casos) {
    pagina.ClicTituloMatri(c.columna);
    EXPECT_EQ(orden(pagina), c.vehiculos) << c.columna;
    EXPECT_EQ(platform::TIniFile(estado().RutaConfigIni()).ReadString("HistoMatri", "IndiceMatri", {}), c.indice)
        << c.columna;
    EXPECT_EQ(pagina.Vehiculo(), 603) << c.columna;  // the current vehicle stays
  }
  // The next opening reads the order; the search walks the vehicles in it.
  TPaginaHistoIncidencias otra(ctx(), TConjuntoIncidencias::Multas);
  otra.Mostrar();
  EXPECT_EQ(orden(otra), (std::vector<int>{603, 601, 602}));
  EXPECT_EQ(otra.Vehiculo(), 603);
  ASSERT_TRUE(otra.Buscar([](engine::TDataSet& filas) {
    filas.Next();
    return !filas.Eof();
  }));
  EXPECT_EQ(otra.Vehiculo(), 601);
  // An order another screen saved (company first, then unit code) reads too.
  platform::TIniFile(estado().RutaConfigIni()).WriteString("HistoMatri", "IndiceMatri", "Orden_Empre");
  otra.Mostrar();
  EXPECT_EQ(orden(otra), (std::vector<int>{602, 603, 601}));
}

}  // namespace
}  // namespace incidencias::testing
