// The users page's reconciliation of BdRedUsuarios with the server's user
// list. Nothing is deleted and no password is touched: each row whose user
// has a server account gets the row's administrator flag and rights byte
// (the connected user always stays administrator); rows without an account
// and accounts without a row are reported once, in one message, also
// written to the error log:
//   "Usuarios sin cuenta en el servidor: A, B"
//   "Usuarios del servidor sin ficha: C"
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "schema/usuarios.h"

namespace engine {
class TEngineSession;
}

namespace app::admin {

struct TFichaUsuario {
  QString usuario;  // BdRedUsuarios.sUsuario
  schema::TDerechosUsuario derechos;
};

struct TResultadoSincronizacion {
  QStringList actualizados;
  QStringList sinCuenta;  // rows without a server account
  QStringList sinFicha;   // server accounts without a row
  // The message shown (empty when everything matched).
  QString Mensaje() const;
};

// Reconciles through the administration session; `conectado` is the user
// the administration session logged in as. The message, when any, is shown
// (information) and returned.
TResultadoSincronizacion SincronizarUsuariosServidor(engine::TEngineSession& sesionAdmin,
                                                     const std::vector<TFichaUsuario>& fichas,
                                                     const QString& conectado);

}  // namespace app::admin
