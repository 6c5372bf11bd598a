/*
 * Carries the administration connection from stored settings to an accepted session. The settings
 * are read from and written to the ini file as one TAdminInfo, and AplicarAdminInfo hands them to
 * the engine session before it opens. AceptarConexionAdmin then opens the session and lets it
 * stand only for an administrator, and ComprobarPuertoAdministracion afterwards compares the port
 * used with the server's configuration. Both close the session when they refuse, so a false result
 * leaves no connection for the caller to tidy up.
 */
#include "app/admin/conexion_admin.h"

#include <QDateTime>
#include <QFile>
#include <string_view>

#include "common/mensajes.h"
#include "engine/sql/datasets/engine_session.h"
#include "platform/binding/ansi_text.h"
#include "platform/ini_file.h"

namespace app::admin {

namespace {

const QString kSeccionAdminInfo = QStringLiteral("Admin Info");

// Used on the refusal paths, where an exception from Close would replace the plain false that the
// caller expects.
void Cerrar(engine::TEngineSession& sesion) {
  try {
    sesion.Close();
  } catch (...) {
    // Closing a session whose server went away reports nothing more.
  }
}

}  // namespace

TAdminInfo LeerAdminInfo(const QString& ini) {
  platform::TIniFile fichero(ini);
  TAdminInfo info;
  // Folds a non-zero number into 1, so a stored 5 is read as 1 and saved as 1 the next time.
  info.RemoteType = static_cast<std::uint8_t>(fichero.ReadInteger(kSeccionAdminInfo, "Remote Type", 0) != 0 ? 1 : 0);
  info.RemoteHost = fichero.ReadString(kSeccionAdminInfo, "Remote Host", QString());
  info.RemoteAddress = fichero.ReadString(kSeccionAdminInfo, "Remote Address", QStringLiteral("127.0.0.1"));
  info.RemotePort = static_cast<std::uint16_t>(fichero.ReadInteger(kSeccionAdminInfo, "Remote Port", 12006));
  info.RemoteService = fichero.ReadString(kSeccionAdminInfo, "Remote Service", QString());
  info.RemoteTracing = fichero.ReadBool(kSeccionAdminInfo, "Remote Tracing", false);
  return info;
}

void GuardarAdminInfo(const QString& ini, const TAdminInfo& info) {
  // Deferred mode gathers the writes below until UpdateFile, so the call at the end must stay.
  platform::TIniFile fichero(ini, platform::TIniFile::WriteMode::Deferred);
  fichero.WriteInteger(kSeccionAdminInfo, "Remote Type", info.RemoteType);
  fichero.WriteString(kSeccionAdminInfo, "Remote Host", info.RemoteHost);
  fichero.WriteString(kSeccionAdminInfo, "Remote Address", info.RemoteAddress);
  fichero.WriteInteger(kSeccionAdminInfo, "Remote Port", info.RemotePort);
  fichero.WriteString(kSeccionAdminInfo, "Remote Service", info.RemoteService);
  fichero.WriteBool(kSeccionAdminInfo, "Remote Tracing", info.RemoteTracing);
  fichero.UpdateFile();
}

void AplicarAdminInfo(engine::TEngineSession& sesion, bool todo, const TAdminInfo& info) {
  if (todo) {
    // A text the code page cannot hold names no host: it is left empty.
    const auto ansi = [](const QString& texto) { return platform::binding::QStringToAnsi(texto).value_or(std::string()); };
    sesion.SetRemoteType(info.RemoteType != 0 ? engine::TEngineRemoteType::rtInternet : engine::TEngineRemoteType::rtLAN);
    sesion.SetRemoteHost(ansi(info.RemoteHost));
    sesion.SetRemoteAddress(ansi(info.RemoteAddress));
    sesion.SetRemotePort(info.RemotePort);
    sesion.SetRemoteService(ansi(info.RemoteService));
  }
  sesion.SetRemoteTrace(info.RemoteTracing);
}

void TrazarSesion(engine::TEngineSession& sesion, const QString& fichero) {
  // The path is captured by value because the handler stays in the session after this function has
  // returned.
  sesion.OnRemoteTrace = [fichero](engine::TEngineSession&, std::string_view linea) {
    QFile f(fichero);
    // The file is opened anew for each trace line and closed when f goes out of scope. If it
    // cannot be opened the line is dropped silently, so a trace problem does not disturb the
    // session.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    const QString texto = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                          QStringLiteral(" | ") +
                          platform::binding::AnsiToQString(std::string(linea)) + u'\n';
    // The engine's line arrives in the ANSI code page and is stored as UTF-8, after conversion
    // through QString.
    f.write(texto.toUtf8());
  };
}

QString MensajeSinDerechosAdministracion() {
  return QStringLiteral(
      "El usuario que ha elegido no tiene derechos de administración \no los parámetros de conexión no son los "
      "del administrador.");
}

QString MensajePuertoAdministracion() { return QStringLiteral("Debe introducir el puerto de administración del servidor"); }

bool AceptarConexionAdmin(engine::TEngineSession& sesion, const shell::TValoresDialogoConexion& valores,
                          shell::TDatosConexion& datos) {
  // A failed opening ends here, with datos untouched and no message from this function.
  if (!shell::AbrirSesionDialogo(sesion, valores)) return false;
  // Accepted only when the server says the user is an administrator (it
  // answers anyone his own record).
  bool administrador = false;
  // Any failure of the query counts as not being an administrator. The lock lives inside this
  // block, so it is released before the message box waits for the user and before the session is
  // closed.
  try {
    std::string texto1, descripcion;
    engine::TEngineSessionLock bloqueo(sesion);
    sesion.EngineSession().GetRemoteUser(platform::binding::QStringToAnsi(valores.Usuario).value_or(std::string()),
                                         texto1, descripcion, administrador);
  } catch (...) {
    administrador = false;
  }
  if (!administrador) {
    common::MostrarMensaje(QString(), MensajeSinDerechosAdministracion(), common::TipoMensaje::Error);
    Cerrar(sesion);
    return false;
  }
  // Reached after the administrator check has passed, so datos keeps its earlier values through a
  // refused attempt.
  shell::GuardarValoresDialogo(valores, datos);
  return true;
}

bool ComprobarPuertoAdministracion(engine::TEngineSession& sesion, const shell::TDatosConexion& datos,
                                   const TConfigEngineSrv& config) {
  // Three outcomes: active on the right port returns true; active on another port, say 12005 when
  // AdminPort is 12006, shows the message and closes; a session that is not active is closed
  // without a message. If reading the configuration failed, AdminPort is 0 and a connection to an
  // ordinary port is refused.
  if (sesion.Active() && datos.Puerto == config.AdminPort) return true;
  if (sesion.Active()) common::MostrarMensaje(QString(), MensajePuertoAdministracion(), common::TipoMensaje::Error);
  Cerrar(sesion);
  return false;
}

}  // namespace app::admin
