// The options file, EngineSrv.ini as the program reads it, the program's texts
// and its start.
#include <gtest/gtest.h>

#include <QFile>
#include <QDir>
#include <QTemporaryDir>

#include "app/admin/arranque_admin.h"
#include "app/admin/config_engine_srv.h"
#include "app/admin/opciones_admin.h"
#include "app/admin/textos_admin.h"
#include "common/mensajes.h"

namespace app::admin {
namespace {

// Gives back the raw bytes, and an empty array when the file cannot be opened, so a missing file
// shows up as a failed size check.
QByteArray Leer(const QString& ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file has a fixed size of 285 bytes. The user starts at byte 264 with one length byte and
// room for 15 characters, which ends at 264 + 1 + 15 = 280. The version follows with one length
// byte and 4 characters, ending at 285.
TEST(OpcionesAdmin, AMissingFileIsCreatedWithTheDefaultsAndNamesAreCut) {
  QTemporaryDir dir;
  // The folder is dropped and the rest is recased: first letter upper, the others lower, so
  // "AdminGarventoMU" becomes "Admingarventomu". The case matters where file names are case
  // sensitive.
  EXPECT_EQ(NombreFicheroOpciones("/opt/garvento/AdminGarventoMU"), "Admingarventomu.opc");
  const QString ruta = dir.filePath(NombreFicheroOpciones("AdminGarventoMU"));
  TFicheroOpciones opciones(ruta);
  opciones.Leer();
  QByteArray bytes = Leer(ruta);
  ASSERT_EQ(bytes.size(), 285);
  // The literal is split in two because "A" and "d" are hexadecimal digits: written together, they
  // would be read as part of the \x05 escape.
  EXPECT_EQ(bytes.mid(264, 6), QByteArray("\x05" "Admin"));
  // Bytes 264 to 269 hold the length 5 and "Admin". The rest must be zero, the empty version at
  // 280 included.
  for (int i = 0; i < 285; ++i) {
    if (i < 264 || i >= 270) {
      EXPECT_EQ(bytes[i], 0) << "byte " << i;
    }
  }
  EXPECT_TRUE(opciones.Opciones().VersionGuardada.isEmpty());

  // 17 characters, two more than the field holds: the final "99" is cut and the stored length is
  // 15, not 17.
  opciones.Opciones().UsuarioDefecto = "UsuarioMuyLargo99";
  opciones.Opciones().VersionGuardada = "2.00";
  opciones.Opciones().UltimaCopia = 38155.5;
  opciones.Guardar();
  bytes = Leer(ruta);
  // Saving again rewrites the record at the same size; nothing is appended.
  ASSERT_EQ(bytes.size(), 285);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[264]), 15);
  EXPECT_EQ(bytes.mid(265, 15), QByteArray("UsuarioMuyLargo"));
  EXPECT_EQ(bytes.mid(280, 5), QByteArray("\x04" "2.00"));
  // A second object reads from disk, so these values come from the bytes and not from what the
  // first object still holds in memory.
  TFicheroOpciones otra(ruta);
  otra.Leer();
  EXPECT_EQ(otra.Opciones().UsuarioDefecto, "UsuarioMuyLargo");
  EXPECT_EQ(otra.Opciones().VersionGuardada, "2.00");
  EXPECT_DOUBLE_EQ(otra.Opciones().UltimaCopia, 38155.5);
}

TEST(OpcionesAdmin, ATruncatedFileKeepsTheDefaultsOfItsMissingBytes) {
  QTemporaryDir dir;
  const QString ruta = dir.filePath("Admingarventomu.opc");
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // 100 bytes stop short of the user at 264. Taking the missing bytes as zeros would give a length
  // of 0 and an empty user instead of "Admin".
  f.write(QByteArray(100, '\0'));
  // Closing flushes the buffered bytes, so the read below finds them on disk.
  f.close();
  TFicheroOpciones opciones(ruta);
  opciones.Leer();
  EXPECT_EQ(opciones.Opciones().UsuarioDefecto, "Admin");
  EXPECT_EQ(Leer(ruta).size(), 100) << "reading writes nothing";
}

TEST(ConfigEngineSrv, AMissingFileIsWrittenAndTheAdministrationAddressDefaultsToThisMachine) {
  QTemporaryDir dir;
  const QString ruta = RutaConfigEngineSrv(dir.path());
  // The folder has to exist before the read, because reading a missing file also writes it, and
  // opening a file does not create its folders.
  ASSERT_TRUE(QDir().mkpath(dir.filePath("DbServer")));
  const TConfigEngineSrv config = LeerConfigEngineSrv(ruta);
  EXPECT_EQ(config.ServerPort, 12005);
  EXPECT_EQ(config.AdminPort, 12006);
  EXPECT_EQ(config.AdminAddress, "");
  // The stored address stays empty; the fallback to the local machine is made here, in the form
  // padded to three digits per group.
  EXPECT_EQ(DireccionAdministracion(config), "127.000.000.001");
  const QString texto = QString::fromUtf8(Leer(ruta));
  EXPECT_TRUE(texto.contains("Administration Port=12006"));
  EXPECT_TRUE(texto.contains("Server Port=12005"));

  TConfigEngineSrv nueva = config;
  nueva.AdminAddress = "192.168.001.010";
  nueva.AdminPort = 12100;
  GuardarConfigEngineSrv(ruta, nueva);
  EXPECT_TRUE(QString::fromUtf8(Leer(ruta)).contains("Administration Address=192.168.1.10"));
  EXPECT_EQ(LeerConfigEngineSrv(ruta).AdminPort, 12100);

  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write("[Server Parameters]\nAdministration Port=doce\n");
  f.close();
  // Created before the read, so that the message the read shows is recorded here.
  common::TRespuestasSimuladas respuestas;
  const TConfigEngineSrv mala = LeerConfigEngineSrv(ruta);
  // A port that is not a number gives 0, not the default 12006, and the address comes back already
  // filled in, unlike the empty one of a missing file.
  EXPECT_EQ(mala.AdminPort, 0);
  EXPECT_EQ(mala.AdminAddress, "127.000.000.001");
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_TRUE(respuestas.Mostrados()[0].texto.contains("No ha sido posible leer la configuración del servidor"));
}

TEST(TextosAdmin, CaptionsAndDates) {
  EXPECT_EQ(TituloVersionAdmin(), "Administrador de Garvento 2.00");
  EXPECT_EQ(FechaVersionAdmin(), "17 de Junio de 2004");
  EXPECT_EQ(TituloVentana(true, "Admin", "127.0.0.1", 12006),
            "Administrador de Garvento 2.00 (Admin conectado a 127.0.0.1 al puerto 12006)");
  EXPECT_EQ(TituloVentana(false, "", "", 0), "Administrador de Garvento 2.00 (desconectado)");
  EXPECT_EQ(NombreCortoAdmin(), "Admin Garvento");
}

}  // namespace
}  // namespace app::admin

namespace app::admin {
namespace {

// Stands in for the real launcher: it notes what would be started and starts no process.
class TLanzadorGrabado final : public TLanzador {
 public:
  // Program and folder go into one string, so a single comparison checks both.
  void Lanzar(const QString& programa, const QString& carpeta) override { lanzados << programa + " @ " + carpeta; }
  QStringList lanzados;
};

TEST(ArranqueAdmin, TheServerStartsAfterTheUpgradeAndARunningOneIsLeftAlone) {
  TLanzadorGrabado lanzador;
  QStringList orden;
  TArranqueServidor arranque;
  arranque.lanzador = &lanzador;
  arranque.servidorEnMarcha = [] { return false; };
  // Checks the order from inside the upgrade step: at that moment the launcher must not have been
  // called yet.
  arranque.actualizarEstructura = [&](const QString& datos) {
    orden << "actualizar " + datos;
    EXPECT_TRUE(lanzador.lanzados.isEmpty()) << "the server started before the upgrade";
  };
  ArrancarServidor("/opt/garvento", arranque);
  EXPECT_EQ(orden, QStringList{"actualizar /opt/garvento/DbServer/Datos"});
  EXPECT_EQ(lanzador.lanzados, QStringList{"/opt/garvento/DbServer/EngineSrv @ /opt/garvento/DbServer"});

  TArranqueServidor otro;
  // The same launcher is shared with the first start, so a count still at 1 afterwards proves that
  // this second call launched nothing.
  otro.lanzador = &lanzador;
  otro.servidorEnMarcha = [] { return true; };
  otro.actualizarEstructura = [&](const QString&) { ADD_FAILURE() << "a served folder was upgraded"; };
  ArrancarServidor("/opt/garvento", otro);
  EXPECT_EQ(lanzador.lanzados.size(), 1);
  ASSERT_EQ(otro.registro.size(), 1);
  EXPECT_TRUE(otro.registro[0].contains("ya está en marcha"));
}

TEST(ArranqueAdmin, NewVersionQuestionAndActions) {
  common::TRespuestasSimuladas respuestas;
  TOpcionesAdmin opciones;
  // Answer 1 is No, so the call returns false after showing the question.
  respuestas.EnCola({1});
  EXPECT_FALSE(PreguntarNuevaVersion(opciones));
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, PreguntaNuevaVersion());
  opciones.VersionGuardada = "2.00";
  // The result is false here too; only the unchanged count of messages tells "not asked" from
  // "answered No".
  EXPECT_FALSE(PreguntarNuevaVersion(opciones));
  EXPECT_EQ(respuestas.Mostrados().size(), 1u) << "the current version asks nothing";

  const TEstadoAcciones fuera = EstadoAcciones(false, false, false);
  EXPECT_TRUE(fuera.conectar && fuera.configServidor && !fuera.desconectar && !fuera.opciones);
  EXPECT_FALSE(fuera.paginaUsuarios);
  EXPECT_FALSE(fuera.activar || fuera.desactivar) << "nothing to start or stop unconnected";
  // The last two flags change together in these cases, so the test does not tell their effects
  // apart.
  const TEstadoAcciones parado = EstadoAcciones(true, false, false);
  EXPECT_EQ(parado.ledServidor, 2);
  EXPECT_FALSE(parado.paginaUsuarios);
  EXPECT_TRUE(parado.activar && !parado.desactivar);
  const TEstadoAcciones sirviendo = EstadoAcciones(true, true, true);
  EXPECT_EQ(sirviendo.pistaServidor, "El servidor está activo");
  EXPECT_TRUE(sirviendo.paginaUsuarios && sirviendo.usuarios);
  EXPECT_TRUE(!sirviendo.activar && sirviendo.desactivar);
  // Relies on nothing listening on port 1 of the machine that runs the tests.
  EXPECT_FALSE(PuertoResponde("127.0.0.1", 1, 200));
}

}  // namespace
}  // namespace app::admin
