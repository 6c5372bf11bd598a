// The users a new installation starts with: their rows in BdRedUsuarios and
// the rights the server's user list gives them on the served database.
//
// A role names one of the standard rights profiles of BdRedPrivilegios:
//   admin     "Administrador": administrator, every right;
//   user      "Usuario": create, modify and delete records;
//   app       the programs' own account (e.g. "UsrAplicacion", which the
//             daily update logs in with): create, modify and delete, never
//             administrator; profile "Usuario";
//   readonly  "Consulta": read only.
// The rows keep sPassword empty: the server's hashed user list is what
// authenticates, and any connected user can read BdRedUsuarios.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace schema {

enum class TRolUsuario : std::uint8_t { Admin, User, App, ReadOnly };

struct TUsuarioInicial {
  std::string name;  // BdRedUsuarios.sUsuario and the server user's name
  TRolUsuario role = TRolUsuario::User;
};

// The longest user name BdRedUsuarios.sUsuario holds.
inline constexpr std::size_t kMaxUserName = 15;

struct TDerechosUsuario {
  bool admin = false;
  bool crear = false;
  bool modificar = false;
  bool eliminar = false;
};

// "admin", "user", "app", "readonly"; nothing for any other text.
std::optional<TRolUsuario> RolDeTexto(std::string_view text);
TDerechosUsuario DerechosDe(TRolUsuario role);
// The name of the standard profile a role's row points at (pPrivilegios).
std::string_view PerfilDe(TRolUsuario role);
// The rights byte of the served database as the administration program
// sends it: 127 for an administrator, else 1 (read) + 2 create + 4 modify
// + 8 delete.
std::uint8_t DerechosServidor(const TDerechosUsuario& rights);

}  // namespace schema
