// Roles of the installation's first users (see usuarios.h).
#include "schema/usuarios.h"

namespace schema {

// The match is exact and case counts: "Admin" gives nothing.
std::optional<TRolUsuario> RolDeTexto(std::string_view text) {
  if (text == "admin") return TRolUsuario::Admin;
  if (text == "user") return TRolUsuario::User;
  if (text == "app") return TRolUsuario::App;
  if (text == "readonly") return TRolUsuario::ReadOnly;
  return std::nullopt;
}

// Reading has no flag of its own: ReadOnly comes back with all four false, and DerechosServidor
// adds the read bit for every role.
TDerechosUsuario DerechosDe(TRolUsuario role) {
  switch (role) {
    case TRolUsuario::Admin: return {.admin = true, .crear = true, .modificar = true, .eliminar = true};
    case TRolUsuario::User:
    case TRolUsuario::App: return {.admin = false, .crear = true, .modificar = true, .eliminar = true};
    case TRolUsuario::ReadOnly: return {};
  }
  // A value outside the enumeration gets no rights, and PerfilDe likewise falls back to
  // "Consulta".
  return {};
}

std::string_view PerfilDe(TRolUsuario role) {
  switch (role) {
    case TRolUsuario::Admin: return "Administrador";
    case TRolUsuario::User:
    case TRolUsuario::App: return "Usuario";
    case TRolUsuario::ReadOnly: return "Consulta";
  }
  return "Consulta";
}

std::uint8_t DerechosServidor(const TDerechosUsuario& rights) {
  if (rights.admin) return 127;
  // For User or App this gives 1 + 2 + 4 + 8 = 15, for ReadOnly 1.
  return static_cast<std::uint8_t>(1 + (rights.crear ? 2 : 0) + (rights.modificar ? 4 : 0) +
                                   (rights.eliminar ? 8 : 0));
}

}  // namespace schema
