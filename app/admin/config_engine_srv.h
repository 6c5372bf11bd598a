// The database server's settings file as the administration program reads
// and writes it: DbServer/EngineSrv.ini in the program's folder, section
// "Server Parameters", keys "Server Address", "Server Port",
// "Administration Address", "Administration Port" (addresses written
// without leading zeros; other keys of the file are kept).
#pragma once

#include <QString>

namespace app::admin {

struct TConfigEngineSrv {
  // Up to 15 characters each, as read, or zero-padded from the dialog.
  QString ServerAddress = QStringLiteral("127.000.000.001");
  int ServerPort = 0;
  QString AdminAddress = QStringLiteral("127.000.000.001");
  int AdminPort = 0;
};

// The file of a program folder.
QString RutaConfigEngineSrv(const QString& carpetaPrograma);

// Reads the file; a missing one is created with what was read (empty
// addresses, ports 12005 and 12006). A port that is not a number shows "No
// ha sido posible leer la configuración del servidor" with the reason, and
// the result is TConfigEngineSrv's defaults.
TConfigEngineSrv LeerConfigEngineSrv(const QString& ruta);
void GuardarConfigEngineSrv(const QString& ruta, const TConfigEngineSrv& config);

// The address a connection to the administration port goes to: an empty
// address is 127.0.0.1 (the server's own rule), proposed as
// "127.000.000.001"; "0.0.0.0" (every interface) proposes this computer's
// network address (common::ObtenerIpLocal), 127.0.0.1 when it has none.
QString DireccionAdministracion(const TConfigEngineSrv& config);

}  // namespace app::admin
