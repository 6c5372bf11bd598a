// The connection to the database server: the connection values, their
// section [ConexionRed] of GarventoMU.ini, and the fleet program's accept
// handler of the connection dialog.
//
// [ConexionRed] keys: Usuario, Servidor, DirIp ("000.000.000.000" form),
// Puerto (default 12005), Internet (1: Internet, else LAN). The password is
// never written there (nor logged): the user types it, and the program
// keeps it in memory only, to reconnect after the daily update.
#pragma once

#include <QString>
#include <string>

namespace engine {
class TEngineSession;
}

namespace app::shell {

class TBasesDatos;

inline constexpr int kPuertoServidor = 12005;

struct TDatosConexion {
  QString Servidor;      // up to 50
  QString DirIp;         // up to 15, "000.000.000.000" form
  int Puerto = 0;
  QString Usuario;       // up to 15
  QString Password;      // in memory only; not cut to 15 (the server takes longer ones)
  int TipoConexion = 0;  // 0 LAN, 1 Internet
};

// Server empty, address "127.000.000.001", port 0, the rest empty or 0.
void InicializarDatosConexion(TDatosConexion& datos);

// Reads [ConexionRed] of `ini` (a missing file gives the defaults).
TDatosConexion LeerConexionRed(const QString& ini);
// Writes the keys back (no password).
void GuardarConexionRed(const QString& ini, const TDatosConexion& datos);

// What the dialog's edits hold when Conectar is pressed.
struct TValoresDialogoConexion {
  QString Host;
  QString Ip;
  QString Puerto;
  QString Usuario;
  QString Password;
  int TipoConexion = 0;
};

// The user and password the main session connected with, kept for the
// reconnection after the daily update runs under the application account.
struct TCredenciales {
  QString Usuario;
  std::string Password;
};

// The accept handler's steps both programs share. AbrirSesionDialogo sets
// the session from the dialog's values (the address without leading zeros,
// a port that is not a number as 0) and opens it; a failure is shown through
// tExcepcion (a lost connection 11276 as 11280, a refused login as 11287),
// the session stays closed and the result is false. GuardarValoresDialogo
// stores the values into the connection record (trimmed and cut to their
// sizes, the address in "000.000.000.000" form).
bool AbrirSesionDialogo(engine::TEngineSession& sesion, const TValoresDialogoConexion& valores);
void GuardarValoresDialogo(const TValoresDialogoConexion& valores, TDatosConexion& datos);

// The fleet program's accept handler: closes the data modules' sessions,
// sets the session from the dialog's values and opens it. Connected: the
// values go into `datos` (trimmed and cut to their sizes, the address in
// "000.000.000.000" form), the user and password into `credenciales`, and
// the result is true. A failure is shown through tExcepcion (a lost
// connection 11276 as 11280, a refused login as 11287), the session stays
// closed and the result is false.
bool AceptarConexion(TBasesDatos& bases, const TValoresDialogoConexion& valores, TDatosConexion& datos,
                     TCredenciales& credenciales);

// Opens the main session again with the given account (closing it first).
// Raises what the engine raises.
void ConectarComo(TBasesDatos& bases, const TDatosConexion& datos, const QString& usuario,
                  const std::string& password);

}  // namespace app::shell
