// Connecting to EngineSrv: the accept handler, the values kept, a refused
// login, a server that does not answer, the start-up after it, and the
// daily update of a read-only user under the application account, and a
// database a newer program upgraded.
#include <gtest/gtest.h>

#include <QFile>

#include "app/shell/arranque.h"
#include "app/shell/errores_motor.h"
#include "app/shell/estructura_servidor.h"
#include "engine/sql/datasets/engine_table.h"
#include "app/shell/testing/fakes.h"
#include "platform/ini_file.h"
#include "tests/app/shell/core/servidor_fixture.h"

namespace app::shell {
namespace {

using testing::TServidorPrueba;
using testing::ValoresPara;

// Connects the program to a test server and follows the start-up that comes after. Conectar hands
// the user and password to AceptarConexion, which opens the session and fills the connection
// values and credentials; ArrancarTrasConexion then works on that session, so it needs a
// successful Conectar first. Whether the daily update ran is seen in the steps recorded through
// pasos_. Tests that start twice clear that record and close the data tables before connecting
// again. The last fixture has no server and covers the failed connection.
class ConexionTest : public testing::ServidorTest {
 protected:
  void SetUp() override {
    ServidorTest::SetUp();
    InstalarClasificadorMotor();
    pasos_ = std::make_shared<testing::TPasosGrabados>();
    // Shared with the program's services: the program records its steps here and the test reads or
    // clears the same record.
    programa_->Servicios.Pasos = pasos_;
  }
  // Returns what the accept handler returns. The port comes from the running server, so no test
  // relies on a fixed one.
  bool Conectar(const std::string& usuario, const std::string& clave) {
    return AceptarConexion(programa_->Bases, ValoresPara(servidor_->Puerto(), usuario, clave), programa_->Conexion,
                           programa_->Credenciales);
  }
  // The same path is given to the start-up and read back by the tests, inside the fixture's own
  // folder.
  QString Ini() const { return QString::fromStdString(carpeta_.Ruta("GarventoMU.ini")); }
  std::shared_ptr<testing::TPasosGrabados> pasos_;
};

TEST_F(ConexionTest, AWrongPasswordIsReportedAs11287AndNothingIsKept) {
  // Emptied first, so that an empty user after the refusal shows that the handler stored nothing.
  programa_->Credenciales = {};
  EXPECT_FALSE(Conectar("Admin", "equivocada"));
  EXPECT_FALSE(programa_->Bases.SesionBd.Active());
  // A fatal check, because the next line reads element 0.
  ASSERT_EQ(respuestas_->Mostrados().size(), 1u);
  EXPECT_TRUE(respuestas_->Mostrados()[0].texto.contains("11287")) << respuestas_->Mostrados()[0].texto.toStdString();
  EXPECT_TRUE(programa_->Credenciales.Usuario.isEmpty());
  // The rejected password must not reach the log either.
  EXPECT_EQ(Registro().find("equivocada"), std::string::npos);
}

TEST_F(ConexionTest, AdminConnectsStartsAndRunsTheDailyUpdateOnce) {
  ASSERT_TRUE(Conectar("Admin", TServidorPrueba::Clave("Admin")));
  // The address is kept with three digits per group, the form the INI file gets too.
  EXPECT_EQ(programa_->Conexion.DirIp, "127.000.000.001");
  EXPECT_EQ(programa_->Conexion.Puerto, servidor_->Puerto());
  EXPECT_EQ(programa_->Credenciales.Usuario, "Admin");

  const TResultadoArranque r = ArrancarTrasConexion(*programa_, Ini());
  EXPECT_TRUE(r.Continuar);
  EXPECT_TRUE(r.ActualizacionEjecutada);
  EXPECT_TRUE(programa_->Estado.fCrear());
  EXPECT_TRUE(programa_->Estado.fModificar());
  EXPECT_TRUE(programa_->Estado.fEliminar());
  EXPECT_EQ(programa_->Estado.Fecha_Parametros, testing::DiaPrueba());
  // With full rights the update itself is the first step; the read-only user's run further down
  // begins by opening tables instead.
  EXPECT_EQ(pasos_->Registro()->front(), "ActualizarTablas");
  EXPECT_EQ(programa_->Bases.Tabla("TblMatriculas").RecordCount(), 7);

  // The connection values went back to the INI file, without the password.
  platform::TIniFile ini(Ini());
  EXPECT_EQ(ini.ReadString("ConexionRed", "Usuario", ""), "Admin");
  EXPECT_EQ(ini.ReadString("ConexionRed", "DirIp", ""), "127.000.000.001");
  EXPECT_EQ(ini.ReadString("ConexionRed", "Puerto", ""), QString::number(servidor_->Puerto()));
  // The file is searched as raw bytes, so the password would be found under whatever section or
  // key it had been written.
  QFile f(Ini());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_FALSE(f.readAll().contains(TServidorPrueba::Clave("Admin").c_str()));

  // A second start the same day skips it.
  pasos_->Registro()->clear();
  programa_->Bases.CerrarTablasDatos();
  ASSERT_TRUE(Conectar("Admin", TServidorPrueba::Clave("Admin")));
  const TResultadoArranque otra = ArrancarTrasConexion(*programa_, Ini());
  EXPECT_TRUE(otra.Continuar);
  EXPECT_FALSE(otra.ActualizacionEjecutada);
  EXPECT_TRUE(pasos_->Registro()->empty());
}

// A served table stamped with a structure version above this program's, as
// a newer program's upgrade leaves it.
void EstamparVersion(TBasesDatos& bases, const std::string& tabla, int version, const std::string& clave) {
  // A separate table object bound by name to the program's session and database, so the tables the
  // program holds are not used for the restructure.
  engine::TEngineTable t;
  t.SetSessionName(bases.Nombres().Sesion);
  t.SetDatabaseName(bases.Nombres().Base);
  t.SetTableName(tabla);
  // The field and index definitions are loaded from the table before the restructure, so that it
  // keeps its present structure while the version changes.
  t.RestructureFieldDefs().Update();
  t.RestructureIndexDefs().Update();
  // Decides the password argument below: an encrypted table is rebuilt with its key, a plain one
  // gets an empty string.
  const bool cifrada = t.GetEncrypted();
  // Locale, sort order, minor version, description and blob block size are read back from the
  // table and passed on unchanged. The major version is cast to 16 bits, so it must lie between 0
  // and 65535. ASSERT_TRUE can be used here because the function returns void.
  ASSERT_TRUE(t.RestructureTable(t.GetLocaleID(), t.GetSortID(), static_cast<std::uint16_t>(version),
                                 t.GetUserMinorVersion(), cifrada, cifrada ? clave : "", t.GetDescription(),
                                 t.GetBlobBlockSize(), -1, true));
  ASSERT_EQ(t.GetUserMajorVersion(), version);
}

TEST_F(ConexionTest, ADatabaseANewerProgramUpgradedStopsTheStartSayingWhatToDo) {
  ASSERT_TRUE(Conectar("Admin", TServidorPrueba::Clave("Admin")));
  // A complete first start, so the day's update is already done when the newer version appears and
  // the next start still has to notice it.
  ASSERT_TRUE(ArrancarTrasConexion(*programa_, Ini()).Continuar);
  // A newer program upgrades a table the same day: this workstation's next
  // start, that same day, finds it.
  programa_->Bases.UsarBaseRemota();
  // Version 5 is the number the message is expected to quote, together with the table's name.
  EstamparVersion(programa_->Bases, "Anios", 5, programa_->Claves.Tablas);
  pasos_->Registro()->clear();
  programa_->Bases.CerrarTablasDatos();
  ASSERT_TRUE(Conectar("Admin", TServidorPrueba::Clave("Admin")));

  const TResultadoArranque r = ArrancarTrasConexion(*programa_, Ini());
  EXPECT_FALSE(r.Continuar);
  ASSERT_EQ(respuestas_->Mostrados().size(), 1u);
  const QString mensaje = respuestas_->Mostrados()[0].texto;
  EXPECT_TRUE(mensaje.contains("Anios")) << mensaje.toStdString();
  EXPECT_TRUE(mensaje.contains("versión 5")) << mensaje.toStdString();
  EXPECT_TRUE(mensaje.contains("Instale en este puesto la misma versión que el servidor")) << mensaje.toStdString();
  // Every catalogued table's header in one exchange.
  const engine::TRemoteTraffic antes = programa_->Bases.SesionBd.RemoteTraffic();
  // Asked directly, the check returns the very text the user was shown.
  EXPECT_EQ(EstructuraMasReciente(programa_->Bases), mensaje);
  // The counter only grows, so the difference is the cost of this one call.
  EXPECT_EQ(programa_->Bases.SesionBd.RemoteTraffic().Requests - antes.Requests, 1u);
  // Nothing of the database was worked on: no daily update.
  EXPECT_FALSE(r.ActualizacionEjecutada);
  EXPECT_TRUE(pasos_->Registro()->empty());
}

TEST_F(ConexionTest, AReadOnlyUserGetsTheUpdateRunAsTheApplicationAccountThenHisOwnSession) {
  ASSERT_TRUE(Conectar("consulta", TServidorPrueba::Clave("consulta")));
  const TResultadoArranque r = ArrancarTrasConexion(*programa_, Ini());
  EXPECT_TRUE(r.Continuar);
  // The user has no modify right, yet the update is reported as done, because it ran under the
  // application account.
  EXPECT_EQ(r.Actualizacion, TResultadoActualizacion::Hecha);
  EXPECT_FALSE(programa_->Estado.fModificar());
  EXPECT_FALSE(programa_->Estado.fCrear());
  // Opening and closing the tables, with at least one step between them; it also guarantees that
  // front and back exist.
  ASSERT_GE(pasos_->Registro()->size(), 3u);
  EXPECT_EQ(pasos_->Registro()->front(), "AbrirTablasAvisos");
  EXPECT_EQ(pasos_->Registro()->back(), "CerrarTablasAvisos");
  EXPECT_EQ(programa_->Estado.Fecha_Parametros, testing::DiaPrueba());
  // Back on his own account, tables open again.
  EXPECT_EQ(programa_->Bases.SesionBd.RemoteUser(), "consulta");
  EXPECT_TRUE(programa_->Bases.SesionBd.Active());
  EXPECT_EQ(programa_->Bases.Tabla("TblMatriculas").RecordCount(), 7);
}

TEST_F(ConexionTest, AReadOnlyUserWithoutTheApplicationPasswordSkipsTheUpdate) {
  // Without this password the start-up cannot change account, which is the only way a read-only
  // user gets the update.
  programa_->Claves.Aplicacion.reset();
  ASSERT_TRUE(Conectar("consulta", TServidorPrueba::Clave("consulta")));
  const TResultadoArranque r = ArrancarTrasConexion(*programa_, Ini());
  // Missing the update does not stop the start: it continues, runs no step and leaves the reason
  // in the log.
  EXPECT_TRUE(r.Continuar);
  EXPECT_EQ(r.Actualizacion, TResultadoActualizacion::SinCuentaAplicacion);
  EXPECT_TRUE(pasos_->Registro()->empty());
  EXPECT_NE(Registro().find("cuenta de la aplicación"), std::string::npos);
}

}  // namespace
}  // namespace app::shell

namespace app::shell {
namespace {

// Built on ShellTest and not on ServidorTest, since these cases need a port where nothing answers.
class ConexionSinServidorTest : public testing::ShellTest {};

TEST_F(ConexionSinServidorTest, AStoppedServerIsNamedByHostAndPortAndIsNotTakenForALostConnection) {
  InstalarClasificadorMotor();
  // Declared before vigilancia, whose callback refers to it, so it is still alive when vigilancia
  // is destroyed.
  bool perdida = false;
  TVigilanciaConexion vigilancia([&] { perdida = true; });
  const int puerto = testing::PuertoLibre();
  // Rules out a failed search for a port before the number is used in the connection and in the
  // expected text.
  ASSERT_GT(puerto, 0);
  programa_->Credenciales = {};
  EXPECT_FALSE(AceptarConexion(programa_->Bases, testing::ValoresPara(puerto, "Admin", "x"), programa_->Conexion,
                               programa_->Credenciales));
  ASSERT_EQ(respuestas_->Mostrados().size(), 1u);
  const QString texto = respuestas_->Mostrados()[0].texto;
  // The message shows the address without padding zeros, followed by the port that was tried.
  EXPECT_TRUE(texto.contains(QStringLiteral("No se ha podido conectar con el servidor de datos en 127.0.0.1:%1").arg(puerto)))
      << texto.toStdString();
  EXPECT_FALSE(texto.contains("perdido")) << texto.toStdString();
  // Neither the callback nor the watch may react: a connection that was never made cannot be lost.
  EXPECT_FALSE(perdida);
  EXPECT_FALSE(vigilancia.Perdida());
  EXPECT_FALSE(programa_->Bases.SesionBd.Active());
  EXPECT_TRUE(programa_->Credenciales.Usuario.isEmpty());
  // The log keeps the engine's code.
  EXPECT_NE(Registro().find("11280"), std::string::npos) << Registro();
}

}  // namespace
}  // namespace app::shell
