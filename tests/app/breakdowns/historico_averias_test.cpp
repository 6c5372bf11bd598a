// The breakdown history: the move of closed breakdowns with their groups,
// lines and readings, the return under a new code, the criteria, the
// failure of one breakdown, and the history page's deletions.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/breakdowns/historico_averias_dialogos.h"
#include "app/calc/historico.h"

#include "tests/app/breakdowns/averias_fixture.h"

namespace averias::testing {
namespace {

// Builds breakdowns in the live tables, sends them to the Histo tables and back, and judges each
// operation by counting rows on both sides. The fixture creates closed breakdowns through the
// editor and installs a readings hook that just notes its calls in lecturas_. The tests then run
// the move, the return, their dialogs or the history deletions against that data. A history row
// keeps the old number in Cod_Averia but has a CODIGO of its own, so lookups must use the right
// one of the two.
const char* const kHistorias[] = {"HistoAverias", "HistoGrupAverReali", "HistoHorRepAver", "HistoRepuAver",
                                  "HistoRepExterna"};
// Live rows in these tables are counted by Cod_Averia together with Matricula, because the number
// alone can also match a row that belongs to an equipment breakdown.
const char* const kLineas[] = {"GrupoAveriaRealizada", "HorasRepAver", "RepuAverias", "RepExterna"};

class HistoricoAveriasTest : public AveriasTest {
 protected:
  // The base fixture must run first, since v_ and the database come from it. Brand and model are
  // set here because the move is expected to write them into the MARCA and MODELO columns of the
  // history row.
  void SetUp() override {
    AveriasTest::SetUp();
    Cambiar("Matriculas", v_, {{"S_MARCA", "IVECO"}, {"S_MODELO", "DAILY"}});
    // The hook stores the table name, the direction and both codes as one string. Moving breakdown
    // 5 to history under the same number would give "Averias -> 5/5". It changes no reading, so
    // Kilometros rows keep their values during these tests.
    calc::InstalarGanchoLecturas([this](const calc::CalcContext&, const calc::TConjuntoHistorico& c, int codigo,
                                        int nuevo, bool aHistorico) {
      lecturas_.push_back(c.nombre + (aHistorico ? " -> " : " <- ") + std::to_string(codigo) + "/" +
                          std::to_string(nuevo));
    });
  }
  // The installed hook captures this fixture by pointer and is not owned by it. It is replaced by
  // an empty one before the base is torn down, otherwise a later move could call into a destroyed
  // object.
  void TearDown() override {
    calc::InstalarGanchoLecturas({});
    AveriasTest::TearDown();
  }

  // A closed breakdown of the vehicle: entry date, workshop, a group and a
  // labour line.
  int Cerrada(int vehiculo, const QDate& entrada, int grupo, int taller = 0) {
    TEditorAverias ed(ctx(), 1, vehiculo);
    ed.Mostrar();
    ed.Datos.FechaInicio = entrada;
    ed.Datos.FechaFin = entrada.addDays(2);
    // A taller of 0 falls back to the fixture's workshop, so only tests about the workshop
    // criterion need to pass one.
    ed.ElegirTaller(taller > 0 ? taller : taller_);
    // With grupo 0 no group row is written, which leaves a breakdown that the group criterion
    // cannot find through its rows.
    if (grupo > 0) {
      EXPECT_TRUE(ed.AnadirGrupo(grupo));
    }
    // Each breakdown made here gets a labour line, so one with a group has three live rows:
    // itself, the group and the labour. That is the 3 the tests expect from Vivas.
    ManoObra(ed, 2, 25, 0, 0, iva21_);
    EXPECT_TRUE(ed.Aceptar());
    return ed.Averia();
  }
  // Seleccion 1 makes the operation cover all vehicles, whatever vehicle is passed with it, while
  // 0 limits it to the one passed. The other criteria keep their defaults and so restrict nothing.
  static TCriteriosHisto Todos() {
    TCriteriosHisto c;
    c.Seleccion = 1;
    return c;
  }
  // Adds the breakdown's own row to its rows in the four line tables. The result is 0 only when
  // nothing was left behind, and a half-finished move would give a number in between. It works for
  // breakdowns of v_ only, because the line tables are filtered by that Matricula.
  int Vivas(int averia) {
    int n = Contar("Averias", Donde("Codigo", averia));
    for (const char* t : kLineas) n += Contar(t, Donde("Cod_Averia", averia) + " and Matricula = " + std::to_string(v_));
    return n;
  }
  // Counts the five tables whole, without a filter, so a single orphan line is enough to make it
  // differ from 0. HistoMatriculas is left out on purpose of the count, since vehicle rows remain
  // there after a return.
  int EnHistoria() {
    int n = 0;
    for (const char* t : kHistorias) n += Contar(t);
    return n;
  }

  std::vector<std::string> lecturas_;
};

// One closed and one open breakdown share a vehicle, and only the closed one may go. Seleccion 0
// confines the move to v_.
TEST_F(HistoricoAveriasTest, MoveTakesClosedBreakdownsWithTheirRowsAndTheVehicleOfTheMoment) {
  common::TRespuestasSimuladas respuestas;
  const int b1 = Ejemplo();
  ASSERT_TRUE(Cerrar(b1, QDate(2026, 3, 4)));
  const int b2 = Cerrada(v_, QDate(2026, 3, 10), frenos_);
  Cambiar("Averias", b2, {{"ESTADO_AVER", 0}});  // still open
  const int lectura = Insertar("Kilometros", {{"MATRICULA", v_}, {"COD_AVER", b1}, {"KM_ACTUAL", 101000}});
  // An equipment breakdown's group row under the same number.
  const int equipo = Insertar("GrupoAveriaRealizada", {{"COD_AVERIA", b1}, {"COD_EQUIPO", 7}, {"GRUPO_AVERIA", motor_}});
  // The company changes after the breakdown was closed, so the checks below can tell that the
  // history row takes its company from the vehicle at the time of the move and not from the
  // breakdown.
  Cambiar("Matriculas", v_, {{"EMPRESA", 4}, {"S_EMPRESA", "TRANSPORTES ESTE"}});

  TCriteriosHisto c;
  c.Seleccion = 0;
  const TResultadoHistoAverias r = PasarAveriasHistorico(ctx(), v_, c);
  EXPECT_EQ(r.Averias, 1);
  EXPECT_EQ(r.Vehiculos, 1);
  EXPECT_EQ(Vivas(b1), 0);
  EXPECT_EQ(Contar("HistoAverias", Donde("Cod_Averia", b1)), 1);
  EXPECT_EQ(Textos("HistoAverias", "S_EMPRESA"), std::vector<std::string>{"TRANSPORTES ESTE"});
  EXPECT_EQ(Textos("HistoAverias", "MARCA"), std::vector<std::string>{"IVECO"});
  EXPECT_EQ(Textos("HistoAverias", "MODELO"), std::vector<std::string>{"DAILY"});
  EXPECT_EQ(Contar("HistoAverias", "Where Empresa = 4"), 1);
  // Num finds a row by its CODIGO, and the history row's own code is not b1, so it has to be read
  // first.
  const std::vector<std::string> histo = Textos("HistoAverias", "CODIGO");
  ASSERT_EQ(histo.size(), 1u);
  EXPECT_NEAR(Num("HistoAverias", std::stoi(histo.front()), "TOTAL_REP"), 749.98, 1e-9);
  for (const char* t : {"HistoGrupAverReali", "HistoHorRepAver", "HistoRepuAver", "HistoRepExterna"}) {
    EXPECT_EQ(Contar(t, Donde("Cod_Averia", b1)), 1) << t;
  }
  // The other breakdown, the equipment's group row, the stock and issues stay.
  EXPECT_EQ(Vivas(b2), 3);
  // Group rows of vehicles and equipment live in the same table. This one has COD_EQUIPO and no
  // MATRICULA, so it survives only if the move matches the vehicle as well as the number.
  EXPECT_EQ(Num("GrupoAveriaRealizada", equipo, "COD_AVERIA"), b1);
  EXPECT_EQ(Num("StockRep", a_, "CANTIDAD"), 8);
  EXPECT_EQ(Contar("SalidaRep", Donde("Cod_Averia", b1)), 1);
  // The reading goes through the readings hook (it stays live until one is
  // installed by the readings).
  EXPECT_EQ(lecturas_, std::vector<std::string>{"Averias -> " + std::to_string(b1) + "/" + std::to_string(b1)});
  EXPECT_EQ(Num("Kilometros", lectura, "COD_AVER"), b1);

  // A second move adds no second vehicle row.
  PasarAveriasHistorico(ctx(), v_, c);
  EXPECT_EQ(Contar("HistoMatriculas", Donde("Cod_Matri", v_)), 1);
}

TEST_F(HistoricoAveriasTest, ReturnGivesANewClosedCodeAndLeavesNothingInHistory) {
  common::TRespuestasSimuladas respuestas;
  const int b1 = Ejemplo();
  ASSERT_TRUE(Cerrar(b1, QDate(2026, 3, 4)));
  ASSERT_EQ(PasarAveriasHistorico(ctx(), v_, Todos()).Averias, 1);
  // The move has just recorded one call. Clearing it lets the last check see calls from the return
  // alone.
  lecturas_.clear();
  // Another breakdown took the next number meanwhile.
  const int otra = Cerrada(v_, QDate(2026, 4, 1), 0);

  const TResultadoHistoAverias r = RetornarAveriasHistorico(ctx(), v_, Todos());
  ASSERT_EQ(r.Averias, 1);
  EXPECT_EQ(EnHistoria(), 0);
  EXPECT_EQ(Contar("HistoMatriculas", Donde("Cod_Matri", v_)), 1);
  // Only two breakdowns are live now, so excluding otra leaves the returned one, whose new code is
  // not known in advance.
  const std::vector<std::string> codigos = Textos("Averias", "CODIGO", "Where Codigo <> " + std::to_string(otra));
  ASSERT_EQ(codigos.size(), 1u);
  const int n = std::stoi(codigos.front());
  EXPECT_GT(n, otra);
  EXPECT_EQ(Num("Averias", n, "ESTADO_AVER"), 1);
  EXPECT_NEAR(Num("Averias", n, "TOTAL_REP"), 749.98, 1e-9);
  EXPECT_EQ(Textos("Averias", "S_EMPRESA", Donde("Codigo", n)), std::vector<std::string>{"TRANSPORTES SUR"});
  // The lines must follow their breakdown to the new code; a line still under the old number would
  // make this count 0.
  for (const char* t : kLineas) EXPECT_EQ(Contar(t, Donde("Cod_Averia", n)), 1) << t;
  EXPECT_EQ(Contar("GrupoAveriaRealizada", Donde("Cod_Averia", n) + " and Grupo_Averia = " + std::to_string(motor_)), 1);
  EXPECT_TRUE(lecturas_.empty());  // the readings stay in the history
}

// Which of a vehicle's breakdowns a move takes: only closed ones, within
// workshop, group (its group rows or its own field) and entry dates.
TEST_F(HistoricoAveriasTest, MoveCriteriaPickTheClosedBreakdownsInRange) {
  common::TRespuestasSimuladas respuestas;
  const int otro_taller = Insertar("Talleres", {{"TALLER", "TALLER SUR"}});
  const QDate enero(2026, 1, 10), febrero(2026, 2, 10), marzo(2026, 3, 10);
  Cerrada(v_, enero, motor_);
  Cerrada(v_, febrero, frenos_, otro_taller);
  const int b_marzo = Cerrada(v_, marzo, 0);
  Cambiar("Averias", b_marzo, {{"GRUPO_AVERIAS", frenos_}});  // older data: the group in the field
  // This breakdown has the group motor_ and an entry date between enero and febrero, so it meets
  // several of the criteria below. Only its open state keeps it out.
  const int abierta = Cerrada(v_, QDate(2026, 1, 20), motor_);
  Cambiar("Averias", abierta, {{"ESTADO_AVER", 0}});
  const int dia = Vehiculo("9999-ZZZ", 5000);
  // Another vehicle's group row of the group under marzo's number.
  Insertar("GrupoAveriaRealizada", {{"COD_AVERIA", b_marzo}, {"MATRICULA", dia}, {"GRUPO_AVERIA", motor_}});
  // The group exists in the catalogue but no breakdown uses it, so the last case must move
  // nothing.
  const int luces = Insertar("GrupoAverias", {{"GRUPO", "LUCES"}});

  struct TCaso {
    const char* nombre;
    int taller, grupo;
    QDate desde, hasta;
    std::vector<QDate> movidas;  // by entry date (a return gives new codes)
  };
  // A 0 or a null date means no restriction. Both limits include their own day: from 10 February
  // takes febrero and marzo, and up to 10 February takes enero and febrero.
  const std::vector<TCaso> casos = {
      {"todo", 0, 0, {}, {}, {enero, febrero, marzo}},
      {"taller", otro_taller, 0, {}, {}, {febrero}},
      {"grupo por filas del vehiculo", 0, motor_, {}, {}, {enero}},
      {"grupo por campo o filas", 0, frenos_, {}, {}, {febrero, marzo}},
      {"desde inclusive", 0, 0, febrero, {}, {febrero, marzo}},
      {"hasta inclusive", 0, 0, {}, febrero, {enero, febrero}},
      {"sin filas del grupo", 0, luces, {}, {}, {}},
  };
  // Each case moves, checks and returns everything, so the next one starts from the same three
  // closed breakdowns. The two checks at the end are ASSERTs because rows left over would falsify
  // the cases that follow.
  for (const TCaso& caso : casos) {
    TCriteriosHisto c = Todos();
    c.Taller = caso.taller;
    if (caso.grupo > 0) c.Otros[kGrupo] = caso.grupo;
    c.Desde = caso.desde;
    c.Hasta = caso.hasta;
    EXPECT_EQ(PasarAveriasHistorico(ctx(), v_, c).Averias, static_cast<int>(caso.movidas.size())) << caso.nombre;
    for (const QDate& d : caso.movidas) {
      EXPECT_EQ(Contar("HistoAverias", "Where FechaInicio = '" + d.toString("yyyy-MM-dd").toStdString() + "'"), 1)
          << caso.nombre;
    }
    EXPECT_EQ(Contar("Averias", Donde("Codigo", abierta)), 1) << caso.nombre;
    RetornarAveriasHistorico(ctx(), v_, Todos());
    ASSERT_EQ(EnHistoria(), 0) << caso.nombre;
    ASSERT_EQ(Contar("Averias", "Where Estado_Aver = 1"), 3) << caso.nombre;
  }
  EXPECT_EQ(Contar("HistoMatriculas"), 2);  // both vehicles, also the one without a breakdown
}

// Each breakdown is moved as a unit of its own. The exception reaches the caller, b1 stays moved
// because it was already finished, and the copies made for b2 are undone.
TEST_F(HistoricoAveriasTest, AFailureInsideABreakdownLeavesItLive) {
  common::TRespuestasSimuladas respuestas;
  const int b1 = Cerrada(v_, QDate(2026, 1, 10), motor_);
  const int b2 = Cerrada(v_, QDate(2026, 2, 10), motor_);
  TPasosHistoAverias pasos;
  // The step runs after a breakdown's rows were copied, the moment when a failure could leave it
  // in both places.
  pasos.TrasCopiar = [b2](int averia) {
    if (averia == b2) throw std::runtime_error("row locked elsewhere");
  };
  EXPECT_THROW(PasarAveriasHistorico(ctx(), v_, Todos(), pasos), std::runtime_error);
  EXPECT_EQ(Vivas(b1), 0);
  EXPECT_EQ(Vivas(b2), 3);
  EXPECT_EQ(Contar("HistoAverias"), 1);
  EXPECT_EQ(Contar("HistoAverias", Donde("Cod_Averia", b2)), 0);
  EXPECT_EQ(Contar("HistoHorRepAver", Donde("Cod_Averia", b2)), 0);
}

TEST_F(HistoricoAveriasTest, MoveDialogAsksAndNeedsRights) {
  const int b1 = Cerrada(v_, QDate(2026, 1, 10), motor_);
  {
    common::TRespuestasSimuladas respuestas;
    // The queued numbers are the answers to coming questions: 1 declines and 0 accepts.
    respuestas.EnCola({1});  // No
    TPasaHistoAverVehi d(ctx());
    d.Mostrar();
    EXPECT_FALSE(d.AceptarHabilitado());
    d.ElegirSeleccion(0);
    d.ElegirGrupo(motor_);
    EXPECT_TRUE(d.QuitarGrupoHabilitado());
    // The flag is set even though the question is answered with No, so it tells that the dialog
    // was accepted, not that data moved. The return value tells that.
    estado().DialogoAceptado = false;
    EXPECT_FALSE(d.Aceptar(v_));
    EXPECT_TRUE(estado().DialogoAceptado);
    EXPECT_EQ(Vivas(b1), 3);
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_TRUE(respuestas.Mostrados()[0].texto.startsWith("Se dispone a pasar los datos de AVERÍAS CERRADAS"));
    respuestas.EnCola({0});
    EXPECT_TRUE(d.Aceptar(v_));
    EXPECT_EQ(Vivas(b1), 0);
  }
  common::TRespuestasSimuladas respuestas;
  // With these rights the return is refused before it asks anything: the one message shown is the
  // refusal, and the flag stays false, unlike after a No.
  estado().Derechos = {false, false, true};
  estado().DialogoAceptado = false;
  TRetornaHistoAverVehi r(ctx());
  r.Mostrar();
  r.ElegirSeleccion(1);
  EXPECT_FALSE(r.Aceptar(v_, 1));
  EXPECT_FALSE(estado().DialogoAceptado);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_TRUE(respuestas.Mostrados()[0].texto.contains("No tiene suficientes derechos"));
  EXPECT_EQ(Contar("HistoAverias"), 1);
}

TEST_F(HistoricoAveriasTest, DeletionsRemoveTheBreakdownsWithTheirLinesAndGroupsOnly) {
  common::TRespuestasSimuladas respuestas;
  const int b1 = Cerrada(v_, QDate(2026, 1, 10), motor_);
  const int b2 = Cerrada(v_, QDate(2026, 2, 10), frenos_);
  const int w = Vehiculo("5555-XYZ", 1000);
  Cambiar("Matriculas", w, {{"EMPRESA", 9}});
  const int b3 = Cerrada(w, QDate(2026, 2, 12), frenos_);
  PasarAveriasHistorico(ctx(), 0, Todos());
  ASSERT_EQ(Contar("HistoAverias"), 3);
  // An equipment breakdown's history group row under b1's number stays.
  const int equipo = Insertar("HistoGrupAverReali", {{"COD_AVERIA", b1}, {"COD_EQUIPO", 7}});
  // Turns a breakdown number into the history row's CODIGO, which EliminarUno expects. The
  // breakdown must still be in history, since front() on an empty list is undefined.
  const auto histo = [&](int b) { return std::stoi(Textos("HistoAverias", "CODIGO", Donde("Cod_Averia", b)).front()); };

  TEliminaHistoAverias e(ctx());
  respuestas.EnCola({0});
  ASSERT_TRUE(e.EliminarUno(histo(b1), 3));
  EXPECT_EQ(Contar("HistoAverias", Donde("Cod_Averia", b1)), 0);
  EXPECT_EQ(Contar("HistoHorRepAver", Donde("Cod_Averia", b1)), 0);
  EXPECT_EQ(Contar("HistoGrupAverReali", Donde("Cod_Averia", b1)), 1);
  EXPECT_EQ(Num("HistoGrupAverReali", equipo, "COD_EQUIPO"), 7);

  // The filter dialog cancelled: nothing goes.
  respuestas.EnCola({0});
  EXPECT_FALSE(e.EliminarVehiculo(v_, 1, [](TCriteriosHisto&) { return false; }));
  EXPECT_EQ(Contar("HistoAverias"), 2);

  // Every vehicle of company 9 with the group FRENOS: only b3.
  respuestas.EnCola({0});
  // The callback stands for the filter dialog: it fills in the criteria and returns true to go on.
  // b2 has the same group but another company, so it stays.
  ASSERT_TRUE(e.EliminarTodos(9, [&](TCriteriosHisto& c) {
    c.Otros[kGrupo] = frenos_;
    return true;
  }));
  EXPECT_EQ(e.Borrados(), 1);
  EXPECT_EQ(Contar("HistoAverias", Donde("Cod_Averia", b3)), 0);
  EXPECT_EQ(Contar("HistoAverias", Donde("Cod_Averia", b2)), 1);
  EXPECT_EQ(Contar("HistoMatriculas"), 2);  // the vehicles stay

  respuestas.EnCola({0});
  ASSERT_TRUE(e.EliminarVehiculo(v_, 1, [](TCriteriosHisto&) { return true; }));
  EXPECT_EQ(Contar("HistoAverias"), 0);
  EXPECT_EQ(Contar("HistoGrupAverReali"), 1);  // the equipment's

  // Nothing left: the emptiness message; without the right: the rights one.
  const std::size_t antes = respuestas.Mostrados().size();
  EXPECT_FALSE(e.EliminarTodos(0, [](TCriteriosHisto&) { return true; }));
  ASSERT_EQ(respuestas.Mostrados().size(), antes + 1);
  EXPECT_EQ(respuestas.Mostrados().back().texto, "La base de datos de Histórico de Averías está vacía.");
  // History is empty here, yet the message is about rights, so the rights are checked first.
  estado().Derechos.fEliminar = false;
  EXPECT_FALSE(e.EliminarUno(1, 1));
  EXPECT_TRUE(respuestas.Mostrados().back().texto.contains("No tiene suficientes derechos"));
}

}  // namespace
}  // namespace averias::testing
