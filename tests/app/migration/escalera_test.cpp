// The ladder: which levels run at a stored level, the stamp, one unit of
// work per level (a failure part-way leaves nothing of the level), the
// failure shown once, the daily update's lock kept, and the registration
// that gives the program its ladder step.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/calc/pasos_actualizacion.h"
#include "app/migration/comunes_migracion.h"
#include "app/migration/escalera_datos.h"
#include "app/migration/forms/registro_migracion.h"
#include "app/shell/registro_modulos.h"
#include "common/barra_progreso.h"
#include "common/excepciones.h"
#include "engine/sql/datasets/engine_error.h"
#include "tests/app/migration/migracion_fixture.h"

namespace migracion {
namespace {


// Checks the rules by which the ladder picks, runs and stamps levels, mostly with level 252
// because its effect on a tyre's position and state fields is easy to read back. Each test stores
// a level, runs up to a given one and compares the data, the stored level and the messages shown.
// A test hook that throws inside a level stands for a failure part-way. The later tests cover the
// lock held by the daily update, the registered factory, and levels whose source table is absent.
class EscaleraTest : public testing::MigracionTest {
 protected:
  int Almacenado() { return TEscaleraDatos(ctx()).NivelAlmacenado(); }

  // A tyre on positions 1 and 2, position 1 in use.
  int RuedaDoble() {
    return Insertar("Ruedas", {{"RUEDA_1", engine::TValue(true)}, {"RUEDA_2", engine::TValue(true)},
                               {"ESTADO_1", engine::TValue(std::string("U"))}});
  }
};

TEST_F(EscaleraTest, TheLevelsAreThreeToTheTopWithoutTwoHundredFiftySix) {
  const auto niveles = Niveles();
  // 3 to 278 are 276 numbers; without 256 they are 275.
  ASSERT_EQ(niveles.size(), 275u);
  EXPECT_EQ(niveles.front().numero, 3);
  EXPECT_EQ(niveles.back().numero, kNivelMaximo);
  EXPECT_EQ(BuscarNivel(256), nullptr);
  for (std::size_t i = 1; i < niveles.size(); ++i) EXPECT_LT(niveles[i - 1].numero, niveles[i].numero);
  EXPECT_EQ(BuscarNivel(7)->clase, TClaseNivel::SoloSello);
  EXPECT_EQ(BuscarNivel(252)->clase, TClaseNivel::Datos);
}

TEST_F(EscaleraTest, ALevelRunsBelowItsNumberAndTwoHundredFiftyTwoOnlyAtItself) {
  struct Caso {
    int numero, almacenado;
    bool corre;
  };
  // A level runs when the stored one is lower, so 3 runs at 0 and 2 but not at 3. 252 is the
  // exception: it needs exactly 252, and a database at 251 passes over it to 253.
  for (const Caso c : {Caso{3, 0, true}, Caso{3, 2, true}, Caso{3, 3, false}, Caso{253, 251, true},
                       Caso{252, 251, false}, Caso{252, 250, false}, Caso{252, 252, true}, Caso{252, 253, false},
                       Caso{257, 255, true}, Caso{278, 278, false}, Caso{278, 300, false}}) {
    EXPECT_EQ(NivelAplicable(c.numero, c.almacenado), c.corre) << c.numero << " at " << c.almacenado;
  }
}

TEST_F(EscaleraTest, AtTwoHundredFiftyTwoTheWheelPositionsAreSetAndTheLevelStamped) {
  const int doble = RuedaDoble();
  // Neither this tyre nor the next has a state to begin with, so the U found on this one
  // afterwards was set by the level.
  const int sola = Insertar("Ruedas", {{"RUEDA_1", engine::TValue(true)}});
  const int tercera = Insertar("Ruedas", {{"RUEDA_1", engine::TValue(true)}, {"RUEDA_3", engine::TValue(true)}});
  Nivel(252);
  // The stored level equals the target and the level still runs; it is stamped 252 again.
  const TResultadoEscalera r = TEscaleraDatos(ctx()).Ejecutar(252);
  EXPECT_EQ(r.inicial, 252);
  EXPECT_EQ(r.final, 252);
  // Each flagged position gets its own number in COD_LOCA_n. The state U, which was on position 1,
  // ends on position 2 and position 1 is cleared.
  EXPECT_EQ(Num("Ruedas", doble, "COD_LOCA_1"), 1);
  EXPECT_EQ(Num("Ruedas", doble, "COD_LOCA_2"), 2);
  EXPECT_EQ(Textos("Ruedas", "ESTADO_2", " Where CODIGO = " + std::to_string(doble)),
            std::vector<std::string>{"U"});
  EXPECT_TRUE(EsNulo("Ruedas", doble, "ESTADO_1"));
  EXPECT_EQ(Num("Ruedas", sola, "COD_LOCA_1"), 1);
  EXPECT_EQ(Textos("Ruedas", "ESTADO_1", " Where CODIGO = " + std::to_string(sola)), std::vector<std::string>{"U"});
  EXPECT_EQ(Num("Ruedas", tercera, "COD_LOCA_3"), 3);
  EXPECT_TRUE(EsNulo("Ruedas", tercera, "ESTADO_1"));
  EXPECT_TRUE(EsNulo("Ruedas", tercera, "COD_LOCA_2"));
  EXPECT_TRUE(mostrados_.empty());
}

TEST_F(EscaleraTest, BelowTwoHundredFiftyTwoOrAtTheTopTheTyresAreLeftAlone) {
  const int rueda = RuedaDoble();
  for (int nivel : {250, 251, 278, 300}) {
    Nivel(nivel);
    // The argument is the last level to consider, not one to force.
    TEscaleraDatos(ctx()).Ejecutar(252);
    // From 250 level 251 runs; 252 itself runs only at exactly 252.
    EXPECT_EQ(Almacenado(), nivel == 250 ? 251 : nivel) << nivel;
    EXPECT_TRUE(EsNulo("Ruedas", rueda, "COD_LOCA_2")) << nivel;
    EXPECT_TRUE(EsNulo("Ruedas", rueda, "ESTADO_2")) << nivel;
    EXPECT_EQ(Textos("Ruedas", "ESTADO_1"), std::vector<std::string>{"U"}) << nivel;
  }
}

TEST_F(EscaleraTest, AFailurePartWayLeavesNothingOfTheLevelShowsItOnceAndTheRerunCompletesIt) {
  const int primera = RuedaDoble();
  const int segunda = RuedaDoble();
  Nivel(252);
  TEscaleraDatos escalera(ctx());
  // The hook is given the level's number and throws inside its unit of work, so what the level had
  // already written has to be rolled back.
  escalera.PuntoPrueba([](int nivel) {
    if (nivel == 252) throw std::runtime_error("corte");
  });
  // The original error does not come out as it is: it is shown once and replaced by an exception
  // that tells outer handlers not to show it again.
  EXPECT_THROW(escalera.Ejecutar(252), common::EYaMostrado);
  EXPECT_EQ(mostrados_, std::vector<std::string>{"Error al actualizar los datos (nivel 252)"});
  EXPECT_EQ(Almacenado(), 252);
  EXPECT_TRUE(EsNulo("Ruedas", primera, "COD_LOCA_2"));
  EXPECT_EQ(Textos("Ruedas", "ESTADO_1"), (std::vector<std::string>{"U", "U"}));

  // Under the program's outer handler the failure is still shown once.
  mostrados_.clear();
  // The hook is still set on this object, so the run fails again. The handler swallows the
  // exception and returns false, and the list, cleared just before, shows whether it added a
  // second message.
  EXPECT_FALSE(common::EjecutarProtegido([&] {
    escalera.Ejecutar(252);
    return true;
  }));
  EXPECT_EQ(mostrados_, std::vector<std::string>{"Error al actualizar los datos (nivel 252)"});

  // Without the failure, from another workstation: done once, the same afterwards.
  TEscaleraDatos(ctx2()).Ejecutar(252);
  for (int rueda : {primera, segunda}) {
    EXPECT_EQ(Num("Ruedas", rueda, "COD_LOCA_2"), 2);
    EXPECT_TRUE(EsNulo("Ruedas", rueda, "ESTADO_1"));
  }
  // The failed attempts and the completed run neither added nor lost a tyre.
  EXPECT_EQ(Contar("Ruedas"), 2);
}

TEST_F(EscaleraTest, TheBarMovesAfterADataLevelOnly) {
  Nivel(252);
  // The counter is global, so each half sets it first. The data level takes it from 99 to 0, while
  // level 7, which only stamps, leaves the 5 untouched.
  common::ContadorProgreso = 99;
  TEscaleraDatos(ctx()).Ejecutar(252);
  EXPECT_EQ(common::ContadorProgreso, 0);
  Nivel(6);
  common::ContadorProgreso = 5;
  TEscaleraDatos(ctx()).Ejecutar(7);  // 7 only stamps
  EXPECT_EQ(common::ContadorProgreso, 5);
  EXPECT_EQ(Almacenado(), 7);
}

TEST_F(EscaleraTest, ARunStopsUnstampedBeforeALevelWhoseFixIsNotCarried) {
  const TNivel* pendiente = nullptr;
  // Finds the first level that would really stop a run. One whose source table is absent is
  // skipped, since it would only be stamped.
  for (const TNivel& n : Niveles())
    if (n.clase == TClaseNivel::Pendiente && (n.fuente == nullptr || ExisteTabla(ctx(), n.fuente))) {
      pendiente = &n;
      break;
    }
  if (pendiente == nullptr) GTEST_SKIP() << "every level is carried";
  // One below the pending level, so that it is the first candidate of the run.
  Nivel(pendiente->numero - 1);
  const TResultadoEscalera r = TEscaleraDatos(ctx()).Ejecutar();
  EXPECT_EQ(r.pendiente, pendiente->numero);
  EXPECT_EQ(Almacenado(), pendiente->numero - 1);
  EXPECT_TRUE(Registro().contains(QString("antes del nivel %1").arg(pendiente->numero))) << Registro().toStdString();
}

TEST_F(EscaleraTest, TheDailyUpdatesLockOnItsRecordOutlivesEveryLevelsCommitAndRollback) {
  RuedaDoble();
  // This dataset plays the daily update: it stays in edit through all the runs, and its record
  // lock must not go with the levels' transactions.
  calc::TTabla red(ctx(), calc::TBase::Principal, "BdRedConfig");
  // Edit needs a record to lock, so one is made if the table is empty.
  if (red->IsEmpty()) {
    red->Append();
    red->Post();
  }
  red->First();
  red->Edit();
  // Tries to edit the same record from the second workstation. An engine error means it is locked;
  // if the edit succeeds it is cancelled at once, so that the probe leaves no lock of its own.
  const auto bloqueado_en_otro_puesto = [&] {
    calc::TTabla otra(ctx2(), calc::TBase::Principal, "BdRedConfig");
    otra->First();
    try {
      otra->Edit();
    } catch (const engine::EEngineError&) {
      return true;
    }
    otra->Cancel();
    return false;
  };
  // Shows that the probe sees the lock before the ladder runs; otherwise the later checks would
  // prove nothing.
  ASSERT_TRUE(bloqueado_en_otro_puesto());
  Nivel(252);
  TEscaleraDatos escalera(ctx());
  escalera.Ejecutar(252);
  EXPECT_TRUE(bloqueado_en_otro_puesto()) << "after a commit";
  // The stored level is still 252, so the level runs again, and this time it ends in a rollback.
  escalera.PuntoPrueba([](int) { throw std::runtime_error("corte"); });
  EXPECT_THROW(escalera.Ejecutar(252), common::EYaMostrado);
  EXPECT_TRUE(bloqueado_en_otro_puesto()) << "after a rollback";
  EXPECT_TRUE(red->State() == engine::TDataSetState::dsEdit);
  red->Cancel();
}

TEST_F(EscaleraTest, TheRegistrationGivesTheProgramItsLadderStep) {
  app::shell::TRegistroModulos registro;
  RegistrarMigracion(registro);
  // The module registers a factory, not a ladder: the program asks the registry for it by type and
  // calls it with its own context.
  const calc::TCrearEscalera* crear = registro.Objeto<calc::TCrearEscalera>();
  ASSERT_NE(crear, nullptr);
  const int rueda = RuedaDoble();
  Nivel(252);
  calc::TPasosActualizacionCalc pasos(ctx(), (*crear)(ctx()));
  calc::TTabla config(ctx(), calc::TBase::Principal, "Config");
  // No upper level is given here, unlike the direct calls above, so the climb goes on past 252.
  pasos.ActualizarTablas(config.t());
  EXPECT_EQ(Num("Ruedas", rueda, "COD_LOCA_2"), 2);
  // Every level above 252 is carried: the step runs to the top.
  EXPECT_EQ(config.Campo("ACTU_TABLAS").AsInteger(), kNivelMaximo);
}

}  // namespace
}  // namespace migracion

namespace migracion {
namespace {

class FuentesAusentesTest : public testing::MigracionTest {};

TEST_F(FuentesAusentesTest, ALevelWhoseSourceTableIsGoneOnlyStamps) {
  const int persona = Insertar("Conductores", {{"CONDUCTOR", engine::TValue(std::string("ANA"))}});
  const int salidas = Contar("SaleCombus");
  // The test depends on which tables the database has, so that is settled before any level runs.
  ASSERT_TRUE(ExisteTabla(ctx(), "SaleCombus"));
  ASSERT_FALSE(ExisteTabla(ctx(), "Operarios"));
  Nivel(64);
  // 65 has no workers' table to move, 66 only stamps.
  EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(66).final, 66);
  EXPECT_EQ(Contar("Conductores"), 1);
  EXPECT_EQ(Textos("Conductores", "CONDUCTOR", " Where CODIGO = " + std::to_string(persona)),
            std::vector<std::string>{"ANA"});
  Nivel(102);
  EXPECT_EQ(TEscaleraDatos(ctx()).Ejecutar(103).final, 103);
  EXPECT_EQ(Contar("SaleCombus"), salidas);
  // A level not carried whose source is not in question stops the run.
  const TNivel* pendiente = nullptr;
  // Keeps the first match: once the pointer is set the condition fails for later levels. Only
  // levels that name no source table count here.
  for (const TNivel& n : Niveles())
    if (n.clase == TClaseNivel::Pendiente && n.fuente == nullptr && pendiente == nullptr) pendiente = &n;
  if (pendiente == nullptr) return;
  Nivel(pendiente->numero - 1);
  const TResultadoEscalera r = TEscaleraDatos(ctx()).Ejecutar(pendiente->numero);
  EXPECT_EQ(r.pendiente, pendiente->numero);
  // The run ends at the level below, so a later run would meet the same level again.
  EXPECT_EQ(r.final, pendiente->numero - 1);
}

}  // namespace
}  // namespace migracion
