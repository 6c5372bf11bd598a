// The users page's editor ("Editar usuario", "Crear usuario", "Eliminar
// usuario") on BdRedUsuarios, kept in step with the server's user list.
//
// The row and the server change together: the row is posted inside a
// transaction of the data session's database, the server is asked next, and
// the transaction commits only after the server accepted; a refusal rolls
// it back, is shown, and the editor stays open. A create whose commit fails
// removes the server user it made. The password goes to the server only
// (hashed there): sPassword stays empty, since every user can read the
// table. The last administrator is the server's to keep (11277), so two
// administrators editing at once cannot remove it.
#pragma once

#include <QString>
#include <optional>

#include "schema/usuarios.h"

namespace engine {
class TEngineSession;
class TEngineDatabase;
}  // namespace engine

namespace app::admin {

struct TDatosUsuario {
  QString usuario;
  QString password;  // empty on an edit: the server keeps the user's password
  QString nombre;
  QString notas;
  schema::TDerechosUsuario derechos;
  std::optional<int> perfil;  // BdRedPrivilegios.IdRegistro
  bool ipFija = false;
  QString ip;
};

// A ready-made rights profile of BdRedPrivilegios.
struct TPerfilUsuario {
  int id = 0;
  QString nombre;  // sPerfil
  schema::TDerechosUsuario derechos;
};

// "Administrador (todos los derechos)", "Todos los derechos", or "Leer"
// followed by "-Crear", "-Modificar", "-Eliminar" for each right set.
QString TextoDerechos(const schema::TDerechosUsuario& derechos);

// The built-in account the fleet program's daily update uses.
inline constexpr const char* kUsuarioAplicacion = "UsrAplicacion";
// The messages for it (case-sensitive name), or empty for any other user.
QString MensajeUsuarioAplicacion(const QString& usuario, bool eliminar);

class TEditorUsuarios {
 public:
  // `datos`: the open database "DbGarvento" of the data session;
  // `conectado`: the user of the administration connection.
  TEditorUsuarios(engine::TEngineSession& sesionAdmin, engine::TEngineDatabase& datos, QString conectado)
      : sesion_(sesionAdmin), datos_(datos), conectado_(std::move(conectado)) {}

  // The row of `usuario` as the editor shows it (no password); nothing when
  // there is none.
  std::optional<TDatosUsuario> Leer(const QString& usuario);

  // Each returns true when the change was made (and the editor may close);
  // false after a message (nothing changed).
  bool Crear(const TDatosUsuario& usuario);
  bool Modificar(const TDatosUsuario& usuario);
  bool Eliminar(const QString& usuario);

 private:
  bool ValidarIp(const TDatosUsuario& usuario) const;
  // The administrators of BdRedUsuarios.
  int ContarAdministradores();
  // True, after its message, when `usuario` is stored as the only
  // administrator ("Este es el último usuario Administrador..."); asked
  // before anything else, the server's own refusal stays the guard.
  bool UltimoAdministrador(const QString& usuario);

  engine::TEngineSession& sesion_;
  engine::TEngineDatabase& datos_;
  QString conectado_;
};

}  // namespace app::admin
