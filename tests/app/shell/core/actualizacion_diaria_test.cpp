// The daily update frame: the steps in their order, the date stamped once,
// a second workstation kept out by the BdRedConfig record, clean-up after
// a failed step, and the derived vehicle values.
#include <gtest/gtest.h>

#include "app/shell/actualizacion_diaria.h"
#include "app/shell/campos.h"
#include "app/shell/tabla_abierta.h"
#include "app/shell/testing/fakes.h"
#include "common/barra_progreso.h"
#include "common/util_sistema.h"
#include "engine/sql/datasets/engine_query.h"
#include "tests/app/shell/core/shell_fixture.h"

namespace app::shell {
namespace {

using testing::DiaPrueba;

const std::vector<std::string> kOrdenPasos = {
    "ActualizarTablas",         "ComprobarAnioActual",     "CalcularProxManttoVehiculo", "CalcularProxManttoEquipo",
    "CaducidadControlesVehiculos", "CaducidadEpi",        "CaducidadControlEqui",      "AvisosDepositosCombus",
    "CaducidadPermisoConducir", "CaducidadTarjetaTacografo", "CaducidadDescargaTarjeta", "CaducidadPuntosCarne",
    "CaducidadCap",             "CaducidadAdr",            "CaducidadContrato"};

class ActualizacionDiariaTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    pasos_ = std::make_shared<testing::TPasosGrabados>();
    programa_->Servicios.Pasos = pasos_;
    programa_->Estado.Derechos.fModificar = true;
    programa_->AbrirProgreso = [this] {
      ++ventanas_;
      return std::shared_ptr<void>(nullptr, [this](void*) { ++cerradas_; });
    };
  }
  QDate FechaGuardada() {
    TTablaAbierta config(programa_->Bases.Tabla("TblBdRedConfig"));
    config->First();
    return FechaDe(config->FieldByName("Fecha_Parametros"));
  }

  std::shared_ptr<testing::TPasosGrabados> pasos_;
  int ventanas_ = 0;
  int cerradas_ = 0;
};

TEST_F(ActualizacionDiariaTest, FirstStartOfTheDayRunsTheStepsInOrderOnce) {
  programa_->Estado.ModuloActual = 19;
  ASSERT_TRUE(HayQueActualizar(programa_->Estado));  // a fresh database has no date
  EXPECT_EQ(ActualizacionDiaria(*programa_), TResultadoActualizacion::Hecha);
  EXPECT_EQ(*pasos_->Registro(), kOrdenPasos);
  EXPECT_EQ(FechaGuardada(), DiaPrueba());
  EXPECT_EQ(programa_->Estado.Fecha_Parametros, DiaPrueba());
  EXPECT_EQ(programa_->Estado.PantallaActual, 19);
  EXPECT_EQ(ventanas_, 1);
  EXPECT_EQ(cerradas_, 1);
  EXPECT_FALSE(HayQueActualizar(programa_->Estado));

  // The next day it is due again.
  programa_->Estado.Reloj.Fijar(DiaPrueba().addDays(1));
  EXPECT_TRUE(HayQueActualizar(programa_->Estado));
}

TEST_F(ActualizacionDiariaTest, AWorkstationThatFindsItDoneOrHeldSkipsIt) {
  // Another workstation, same folder, its own session.
  TPrograma otra(TNombresBases{"SesionOtra", "SesionOtraLocal", "MaestroOtra", "MaestroOtraLocal"});
  otra.Estado.Reloj.Fijar(DiaPrueba());
  otra.Estado.Derechos.fModificar = true;
  otra.Claves.Tablas = programa_->Claves.Tablas;
  otra.Bases.UsarCarpetaPrincipal(carpeta_.Ruta("Datos"));
  otra.Bases.RegistrarPassword(otra.Claves.Tablas);
  auto pasos_otra = std::make_shared<testing::TPasosGrabados>();
  otra.Servicios.Pasos = pasos_otra;

  // The other one holds the record (it is running the update).
  engine::TEngineTable& suya = otra.Bases.Tabla("TblBdRedConfig");
  suya.Open();
  suya.First();
  suya.Edit();
  EXPECT_EQ(ActualizacionDiaria(*programa_), TResultadoActualizacion::Bloqueada);
  EXPECT_TRUE(pasos_->Registro()->empty());
  EXPECT_TRUE(respuestas_->Mostrados().empty());  // no question: the skip is silent
  // It finishes and stamps today.
  PonerFecha(suya.FieldByName("Fecha_Parametros"), DiaPrueba());
  suya.Post();
  suya.Close();

  // This one had read the old date at start; under the lock it sees today's.
  ASSERT_TRUE(HayQueActualizar(programa_->Estado));
  EXPECT_EQ(ActualizacionDiaria(*programa_), TResultadoActualizacion::YaHecha);
  EXPECT_TRUE(pasos_->Registro()->empty());
  EXPECT_EQ(programa_->Estado.Fecha_Parametros, DiaPrueba());
  EXPECT_TRUE(pasos_otra->Registro()->empty());
}

TEST_F(ActualizacionDiariaTest, AFailedStepCleansUpLeavesTheDateAndReleasesTheRecord) {
  pasos_->FallaEn = "CaducidadEpi";
  EXPECT_THROW(ActualizacionDiaria(*programa_), std::runtime_error);
  EXPECT_EQ(pasos_->Registro()->back(), "CaducidadEpi");
  EXPECT_EQ(common::ContadorProgreso, 0);
  EXPECT_EQ(ventanas_, cerradas_);
  EXPECT_FALSE(FechaGuardada().isValid());
  // The record is free again: the next try runs.
  pasos_->FallaEn.clear();
  pasos_->Registro()->clear();
  EXPECT_EQ(ActualizacionDiaria(*programa_), TResultadoActualizacion::Hecha);
  EXPECT_EQ(*pasos_->Registro(), kOrdenPasos);
}

TEST_F(ActualizacionDiariaTest, DerivedVehicleValues) {
  TBasesDatos& bases = programa_->Bases;
  engine::TEngineTable& m = bases.Tabla("TblMatriculas");
  m.Open();
  ASSERT_EQ(m.RecordCount(), 7);
  // Three made-up vehicles: kilometres, hours only, neither.
  struct TCaso {
    const char* matricula;
    int km;
    double horas;
    int tipo;
    bool remolque;
    QDate fecha;
    double vida;
    const char* anios;
    const char* tipo_texto;
  };
  const TCaso casos[] = {
      {"T-KM", 1000, 0, 0, false, QDate(2020, 6, 16), 10 * 20000.0, "5", "Marca y Modelo"},
      {"T-HORAS", 0, 50, 1, true, QDate(2026, 6, 15), 10 * 1500.0, "0", "Matricula"},
      {"T-NADA", 0, 0, 2, false, QDate(), 0, "", "Tipo de Vehículo"},
  };
  for (const TCaso& c : casos) {
    m.Append();
    m.FieldByName("MATRICULA").SetAsString(c.matricula);
    m.FieldByName("KILOMETROS").SetAsInteger(c.km);
    m.FieldByName("TOTAL_HORAS").SetAsFloat(c.horas);
    m.FieldByName("TIPO_MANTTO").SetAsInteger(c.tipo);
    m.FieldByName("REMOLQUE").SetAsBoolean(c.remolque);
    m.FieldByName("ANOS_VIDA").SetAsFloat(10);
    m.FieldByName("KM_ANO").SetAsFloat(20000);
    m.FieldByName("HORAS_ANO").SetAsFloat(1500);
    PonerFecha(m.FieldByName("FECHA_MATRICULA"), c.fecha);
    m.Post();
  }
  ActualizarDatosVehiculos(bases, DiaPrueba());
  for (const TCaso& c : casos) {
    ASSERT_TRUE(m.Locate("MATRICULA", engine::TValue(std::string(c.matricula))));
    EXPECT_DOUBLE_EQ(m.FieldByName("VIDA_UTIL").AsFloat(), c.vida) << c.matricula;
    EXPECT_EQ(TextoDe(m.FieldByName("ANIOS_VIDA")), c.anios) << c.matricula;
    EXPECT_EQ(TextoDe(m.FieldByName("S_TIPO_MANTTO")), c.tipo_texto) << c.matricula;
    EXPECT_EQ(TextoDe(m.FieldByName("S_REMOLQUE")), c.remolque ? "SI" : "NO") << c.matricula;
  }
}

// The second run of a day finds every vehicle's values current: it locks
// none (a vehicle another workstation is editing does not stop it) and
// writes none; a vehicle whose record changed meanwhile is brought up to
// date.
TEST_F(ActualizacionDiariaTest, DerivedVehicleValuesWriteOnlyTheVehiclesThatChanged) {
  TBasesDatos& bases = programa_->Bases;
  ActualizarDatosVehiculos(bases, DiaPrueba());

  TPrograma otra(TNombresBases{"SesionOtraVehi", "SesionOtraVehiLocal", "MaestroOtraVehi", "MaestroOtraVehiLocal"});
  otra.Claves.Tablas = programa_->Claves.Tablas;
  otra.Bases.UsarCarpetaPrincipal(carpeta_.Ruta("Datos"));
  otra.Bases.RegistrarPassword(otra.Claves.Tablas);
  engine::TEngineTable& suya = otra.Bases.Tabla("TblMatriculas");
  suya.Open();
  ASSERT_GE(suya.RecordCount(), 2);
  suya.First();
  const std::string editada = suya.FieldByName("MATRICULA").AsString();
  suya.Edit();  // held by the other workstation
  EXPECT_NO_THROW(ActualizarDatosVehiculos(bases, DiaPrueba()));
  suya.Cancel();

  // The other workstation turns a vehicle into a trailer.
  suya.Next();
  const std::string cambiada = suya.FieldByName("MATRICULA").AsString();
  const bool remolque = suya.FieldByName("REMOLQUE").AsBoolean();
  suya.Edit();
  suya.FieldByName("REMOLQUE").SetAsBoolean(!remolque);
  suya.Post();
  suya.Close();
  ActualizarDatosVehiculos(bases, DiaPrueba());
  engine::TEngineTable& m = bases.Tabla("TblMatriculas");
  TTablaAbierta abierta(m);
  m.Refresh();
  ASSERT_TRUE(m.Locate("MATRICULA", engine::TValue(cambiada)));
  EXPECT_EQ(TextoDe(m.FieldByName("S_REMOLQUE")), remolque ? "NO" : "SI");
  ASSERT_TRUE(m.Locate("MATRICULA", engine::TValue(editada)));
  EXPECT_FALSE(TextoDe(m.FieldByName("S_REMOLQUE")).isEmpty());
}

// A few stale vehicles in a larger fleet are found by their code: the
// values of each become today's, and the others keep theirs.
TEST_F(ActualizacionDiariaTest, FewStaleVehiclesOfALargerFleetAreFoundByCode) {
  TBasesDatos& bases = programa_->Bases;
  engine::TEngineTable& m = bases.Tabla("TblMatriculas");
  {
    TTablaAbierta abierta(m);
    for (int i = 0; i < 12; ++i) {
      m.Append();
      m.FieldByName("MATRICULA").SetAsString("F-" + std::to_string(i));
      m.FieldByName("KILOMETROS").SetAsInteger(1000 + i);
      m.FieldByName("ANOS_VIDA").SetAsFloat(10);
      m.FieldByName("KM_ANO").SetAsFloat(1000);
      m.Post();
    }
  }
  ActualizarDatosVehiculos(bases, DiaPrueba());
  // Another workstation changes two of them.
  TPrograma otra(TNombresBases{"SesionOtraFlota", "SesionOtraFlotaLocal", "MaestroOtraFlota", "MaestroOtraFlotaLocal"});
  otra.Claves.Tablas = programa_->Claves.Tablas;
  otra.Bases.UsarCarpetaPrincipal(carpeta_.Ruta("Datos"));
  otra.Bases.RegistrarPassword(otra.Claves.Tablas);
  engine::TEngineTable& suya = otra.Bases.Tabla("TblMatriculas");
  suya.Open();
  for (const char* matricula : {"F-3", "F-9"}) {
    ASSERT_TRUE(suya.Locate("MATRICULA", engine::TValue(std::string(matricula))));
    suya.Edit();
    suya.FieldByName("KM_ANO").SetAsFloat(3000);
    suya.Post();
  }
  suya.Close();
  ActualizarDatosVehiculos(bases, DiaPrueba());
  TTablaAbierta abierta(m);
  m.Refresh();
  for (int i = 0; i < 12; ++i) {
    const std::string matricula = "F-" + std::to_string(i);
    ASSERT_TRUE(m.Locate("MATRICULA", engine::TValue(matricula)));
    EXPECT_DOUBLE_EQ(m.FieldByName("VIDA_UTIL").AsFloat(), (i == 3 || i == 9) ? 30000.0 : 10000.0) << matricula;
  }
}

}  // namespace
}  // namespace app::shell

namespace app::shell {
namespace {

// The daily update removes the lines left without their parent: vehicle
// lines without a vehicle (MATRICULA 0) and maintenance and machine
// breakdown lines without a document (code 0), and only those (the editors
// no longer remove them at each opening).
TEST_F(ActualizacionDiariaTest, TheUpdateRemovesTheLinesWithoutTheirParent) {
  const TNombresBases& nombres = programa_->Bases.Nombres();
  const auto sql = [&](const std::string& texto) {
    engine::TEngineQuery q;
    q.SetSessionName(nombres.Sesion);
    q.SetDatabaseName(nombres.Base);
    q.SQL().Add(texto);
    if (texto.rfind("Select", 0) == 0) {
      q.Open();
      return q.RecordCount();
    }
    q.ExecSQL();
    return std::int64_t{0};
  };
  struct TLineas {
    const char* tabla;
    const char* padre;
  };
  const TLineas casos[] = {{"Dotacion", "Matricula"},         {"CombusVehi", "Matricula"},
                           {"ConductorVehi", "Matricula"},    {"HorasRepMantto", "COD_MANTTO"},
                           {"RepuMantto", "COD_MANTTO"},      {"RepuManttoEqui", "COD_MANTTO"},
                           {"RepuAveriasEqui", "COD_AVERIA"}, {"HorRepAverEqui", "COD_AVERIA"},
                           {"RepExternaEqui", "COD_AVERIA"}};
  const auto contar = [&](const TLineas& c, int padre) {
    return sql(std::string("Select * Into Memory DbCuenta from ") + c.tabla + " Where " + c.padre + " = " +
               std::to_string(padre));
  };
  std::vector<std::int64_t> cinco;
  for (const TLineas& c : casos) {
    for (int padre : {0, 0, 5}) {
      sql(std::string("Insert into ") + c.tabla + " (" + c.padre + ") Values (" + std::to_string(padre) + ")");
    }
    ASSERT_EQ(contar(c, 0), 2) << c.tabla;
    cinco.push_back(contar(c, 5));
  }
  ASSERT_EQ(ActualizacionDiaria(*programa_), TResultadoActualizacion::Hecha);
  std::size_t i = 0;
  for (const TLineas& c : casos) {
    EXPECT_EQ(contar(c, 0), 0) << c.tabla;
    EXPECT_EQ(contar(c, 5), cinco[i++]) << c.tabla;
  }
}

}  // namespace
}  // namespace app::shell
