// The administration connection: the settings kept between runs (section
// "Admin Info" of AdminGarventoMU.ini), the accept handler of the shared
// connection dialog in administration mode, and the check of the port.
#pragma once

#include <QString>
#include <cstdint>

#include "app/admin/config_engine_srv.h"
#include "app/shell/conexion.h"

namespace engine {
class TEngineSession;
}

namespace app::admin {

// Section "Admin Info": "Remote Type" (0 LAN, else Internet), "Remote
// Host", "Remote Address" (default "127.0.0.1"), "Remote Port" (12006),
// "Remote Service", "Remote Tracing".
struct TAdminInfo {
  std::uint8_t RemoteType = 0;
  QString RemoteHost;
  QString RemoteAddress = QStringLiteral("127.0.0.1");
  std::uint16_t RemotePort = 12006;
  QString RemoteService;
  bool RemoteTracing = false;
};
TAdminInfo LeerAdminInfo(const QString& ini);
void GuardarAdminInfo(const QString& ini, const TAdminInfo& info);
// Gives a closed session the settings: with `todo` the remote type (a
// non-zero type is Internet), host, address, port and service; always the
// trace switch.
void AplicarAdminInfo(engine::TEngineSession& sesion, bool todo, const TAdminInfo& info);

// "Remote Tracing": the session's trace lines (requests and replies by name
// and size, connections; never a password) are appended to `fichero`, one
// line each with the time, while the session's RemoteTrace is on.
void TrazarSesion(engine::TEngineSession& sesion, const QString& fichero);

// The texts of a refused connection.
QString MensajeSinDerechosAdministracion();
QString MensajePuertoAdministracion();

// The accept handler: opens the administration session from the dialog's
// values (shell::AbrirSesionDialogo); the entered user must be an
// administrator of the server (GETUSER), else the message of
// MensajeSinDerechosAdministracion is shown and the session closed. Accepted:
// the values go into `datos` and the result is true.
bool AceptarConexionAdmin(engine::TEngineSession& sesionAdmin, const shell::TValoresDialogoConexion& valores,
                          shell::TDatosConexion& datos);

// After the dialog: a connection to any port but the administration port of
// EngineSrv.ini shows MensajePuertoAdministracion and closes the session.
// True when the connection stands.
bool ComprobarPuertoAdministracion(engine::TEngineSession& sesionAdmin, const shell::TDatosConexion& datos,
                                   const TConfigEngineSrv& config);

}  // namespace app::admin
