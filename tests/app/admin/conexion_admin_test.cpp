// The administration connection's accept handler and its port check.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/admin/arranque_admin.h"
#include "app/admin/conexion_admin.h"
#include "app/shell/errores_motor.h"
#include "common/excepciones.h"
#include "app/admin/textos_admin.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"
#include "engine/sql/datasets/engine_session.h"
#include "tests/app/admin/admin_fixture.h"

namespace app::admin::testing {
namespace {

// Checks the connection path end to end against a real server. Valores builds what a user would
// type in the dialog, AceptarConexionAdmin opens the session with it and fills the connection
// data, and ComprobarPuertoAdministracion then decides whether the opened session may stay.
// Messages are caught by TRespuestasSimuladas, whose list keeps growing through a test, so the
// expected sizes count everything shown so far. The AdminInfo tests need no server: they cover the
// stored settings, how they are applied to a closed session, and the address proposed for the
// administration port.
shell::TValoresDialogoConexion Valores(int puerto, const QString& usuario, const QString& clave) {
  shell::TValoresDialogoConexion valores;
  valores.Ip = "127.000.000.001";
  valores.Puerto = QString::number(puerto);
  valores.Usuario = usuario;
  valores.Password = clave;
  return valores;
}

TEST_F(AdminTest, OnlyAnAdministratorOnTheAdministrationPortConnects) {
  engine::TEngineSession sesion;
  sesion.SetSessionName("SesionAdmin");
  TConfigEngineSrv config;
  // The fixture serves on free ports, so the config must carry the real administration port for
  // the later port check to recognise it.
  config.AdminPort = servidor_->AdminPort();
  common::TRespuestasSimuladas respuestas;
  shell::TDatosConexion datos;

  // The password is right here; the refusal comes from the missing administration right, which is
  // why the message differs from the one for a bad login below.
  EXPECT_FALSE(AceptarConexionAdmin(sesion, Valores(servidor_->AdminPort(), "consulta", kClaveConsulta), datos));
  EXPECT_FALSE(sesion.Active());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, MensajeSinDerechosAdministracion());
  EXPECT_TRUE(datos.Usuario.isEmpty()) << "a refused connection stores nothing";

  // The data port answers GETUSER too: the port check refuses it.
  ASSERT_TRUE(AceptarConexionAdmin(sesion, Valores(servidor_->Port(), "Admin", kClaveAdmin), datos));
  // The login itself succeeded, so the check has to undo it: it returns false, closes the session
  // and shows the second message.
  EXPECT_FALSE(ComprobarPuertoAdministracion(sesion, datos, config));
  EXPECT_FALSE(sesion.Active());
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(respuestas.Mostrados()[1].texto, "Debe introducir el puerto de administración del servidor");
  EXPECT_EQ(TituloVentana(sesion.Active(), datos.Usuario, "", 0), "Administrador de Garvento 2.00 (desconectado)");

  // The same session object is used again after being closed by the check, as happens when the
  // user corrects the port and retries.
  ASSERT_TRUE(AceptarConexionAdmin(sesion, Valores(servidor_->AdminPort(), "Admin", kClaveAdmin), datos));
  EXPECT_TRUE(ComprobarPuertoAdministracion(sesion, datos, config));
  EXPECT_EQ(datos.DirIp, "127.000.000.001");
  EXPECT_EQ(datos.Usuario, "Admin");
  EXPECT_GE(sesion.GetRemoteUpTime(), 0);

  // A wrong password: the engine's refusal, shown once.
  engine::TEngineSession otra;
  // The first session is still open, so the failing login runs on a second one under its own name.
  otra.SetSessionName("SesionAdmin2");
  EXPECT_FALSE(AceptarConexionAdmin(otra, Valores(servidor_->AdminPort(), "Admin", "mala"), datos));
  EXPECT_FALSE(otra.Active());
  ASSERT_EQ(respuestas.Mostrados().size(), 3u);
  EXPECT_TRUE(respuestas.Mostrados()[2].texto.contains("11287")) << respuestas.Mostrados()[2].texto.toStdString();
}

TEST(AdminInfo, DefaultsAndRoundTrip) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("AdminGarventoMU.ini");
  // The folder is new and the file does not exist yet, so this read yields the defaults.
  TAdminInfo info = LeerAdminInfo(ini);
  EXPECT_EQ(info.RemoteAddress, "127.0.0.1");
  EXPECT_EQ(info.RemotePort, 12006);
  info.RemoteHost = "servidor";
  info.RemoteType = 1;
  info.RemoteTracing = true;
  GuardarAdminInfo(ini, info);
  const TAdminInfo leida = LeerAdminInfo(ini);
  EXPECT_EQ(leida.RemoteHost, "servidor");
  EXPECT_EQ(leida.RemoteType, 1);
  EXPECT_TRUE(leida.RemoteTracing);

  // Applied to a closed session: everything, or only the trace switch.
  engine::TEngineSession sesion;
  // With true the whole set of remote settings reaches the session; the call with false further
  // down changes the trace switch and leaves host and port alone.
  AplicarAdminInfo(sesion, true, leida);
  EXPECT_EQ(sesion.RemoteType(), engine::TEngineRemoteType::rtInternet);
  EXPECT_EQ(sesion.RemoteHost(), "servidor");
  EXPECT_EQ(sesion.RemoteAddress(), "127.0.0.1");
  EXPECT_EQ(sesion.RemotePort(), 12006);
  EXPECT_TRUE(sesion.RemoteTrace());
  TAdminInfo otra;
  // Host and port differ from the applied ones on purpose: if they leaked through, the two last
  // checks would see "otro" and 1.
  otra.RemoteHost = "otro";
  otra.RemotePort = 1;
  AplicarAdminInfo(sesion, false, otra);
  EXPECT_FALSE(sesion.RemoteTrace());
  EXPECT_EQ(sesion.RemoteHost(), "servidor");
  EXPECT_EQ(sesion.RemotePort(), 12006);
}

TEST(AdminInfo, AnAdministrationPortOnEveryInterfaceProposesThisComputersAddress) {
  QString host, local, error;
  // The result depends on the machine running the test, so both outcomes are accepted, each with
  // its own rule for the two output strings.
  const bool hay = common::ObtenerIpLocal(host, local, error);
  EXPECT_FALSE(host.isEmpty());
  if (hay) {
    EXPECT_TRUE(common::EsIpValida(local)) << local.toStdString();
    EXPECT_EQ(local.size(), 15) << "three digits per part";
    EXPECT_FALSE(local.startsWith("127.")) << "loopback is not the network address";
  } else {
    EXPECT_TRUE(local.isEmpty());
    EXPECT_FALSE(error.isEmpty());
  }
  TConfigEngineSrv config;
  config.AdminAddress = "0.0.0.0";
  EXPECT_EQ(DireccionAdministracion(config), hay ? local : QString("127.000.000.001"));
  config.AdminAddress = "";
  EXPECT_EQ(DireccionAdministracion(config), "127.000.000.001");
  config.AdminAddress = "192.168.1.5";
  // Each part is padded to three digits: 1 becomes 001 and 5 becomes 005.
  EXPECT_EQ(DireccionAdministracion(config), "192.168.001.005");
}

TEST_F(AdminTest, AWrongPasswordReadsInSpanishAndTheErrorLogKeepsTheEngineWords) {
  QTemporaryDir programa;
  ASSERT_TRUE(programa.isValid());
  // Must come before the failed login, since it directs the error log to the folder where the file
  // is looked for below.
  PrepararErroresAdmin(programa.path());
  engine::TEngineSession sesion;
  sesion.SetSessionName("SesionAdminClaveMala");
  common::TRespuestasSimuladas respuestas;
  shell::TDatosConexion datos;
  EXPECT_FALSE(AceptarConexionAdmin(sesion, Valores(servidor_->AdminPort(), "Admin", "mala"), datos));
  // The log path is static state shared by the whole test program; it is replaced here so that it
  // does not keep pointing into a temporary folder about to be deleted.
  common::tExcepcion::EstablecerRutaRegistro(QString());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  const QString texto = respuestas.Mostrados()[0].texto;
  EXPECT_TRUE(texto.contains("El servidor de datos no acepta el usuario o la contraseña.")) << texto.toStdString();
  EXPECT_FALSE(texto.contains("Table Engine")) << texto.toStdString();
  EXPECT_FALSE(texto.contains("login information")) << texto.toStdString();
  // The user reads the translation, while the log keeps the code and the English text needed for
  // diagnosis.
  const std::string registro = LeerFichero(programa.filePath("AdminGarventoMU_Errores.txt").toStdString());
  EXPECT_NE(registro.find("11287"), std::string::npos) << registro;
  EXPECT_NE(registro.find("the login information provided is invalid"), std::string::npos) << registro;
}

TEST_F(AdminTest, TheServiceSettingNamesWhereToConnectAndTracingWritesTheRequests) {
  QTemporaryDir programa;
  ASSERT_TRUE(programa.isValid());
  const QString traza = programa.filePath("AdminGarventoMU_Traza.txt");
  engine::TEngineSession sesion;
  sesion.SetSessionName("SesionAdminServicio");
  // Names the trace file; whether anything is written depends on the trace switch, which arrives
  // with RemoteTracing below.
  TrazarSesion(sesion, traza);
  // A service given by its port number (a name of /etc/services works the
  // same): it wins over the dialog's port.
  TAdminInfo info;
  info.RemoteService = QString::number(servidor_->AdminPort());
  info.RemoteTracing = true;
  AplicarAdminInfo(sesion, true, info);
  common::TRespuestasSimuladas respuestas;
  shell::TDatosConexion datos;
  // Port 1 is a decoy: the connection can succeed here because the service set above is used
  // instead.
  ASSERT_TRUE(AceptarConexionAdmin(sesion, Valores(1, "Admin", kClaveAdmin), datos));
  EXPECT_GE(sesion.GetRemoteUpTime(), 0);
  EXPECT_EQ(TituloVentana(true, "Admin", "127.0.0.1", 1, info.RemoteService),
            QStringLiteral("Administrador de Garvento 2.00 (Admin conectado a 127.0.0.1 al servicio %1)")
                .arg(info.RemoteService));
  EXPECT_EQ(TituloVentana(true, "Admin", "127.0.0.1", 12006),
            "Administrador de Garvento 2.00 (Admin conectado a 127.0.0.1 al puerto 12006)");
  const std::string lineas = LeerFichero(traza.toStdString());
  EXPECT_NE(lineas.find("Send request"), std::string::npos) << lineas;
  EXPECT_EQ(lineas.find(kClaveAdmin), std::string::npos) << "no password in the trace";
  // Tracing off: nothing more is written.
  sesion.SetRemoteTrace(false);
  const size_t antes = lineas.size();
  // A request that would have added lines with tracing on, so an unchanged file size proves the
  // switch works on an open session.
  sesion.GetRemoteUpTime();
  EXPECT_EQ(LeerFichero(traza.toStdString()).size(), antes);
  sesion.Close();
}

}  // namespace
}  // namespace app::admin::testing
