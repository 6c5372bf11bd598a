/*
 * Applies a user change to a BdRedUsuarios row and to the server's own user list as one step.
 * Crear, Modificar and Eliminar run their refusals first, then hand Intentar a lambda that opens a
 * transaction, changes the row, calls the server and confirms last. An exception on the way leaves
 * the transaction unconfirmed, so its destructor asks for the rollback before Intentar reports the
 * error. TTablaUsuarios turns a row into TDatosUsuario for reading and back for writing.
 */
#include "app/admin/editor_usuario.h"

#include "common/excepciones.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"
#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_session.h"
#include "engine/sql/datasets/engine_table.h"
#include "app/admin/textos_admin.h"
#include "platform/binding/ansi_text.h"

namespace app::admin {

namespace {

// One transaction of the data session's database: rolled back when it goes
// without Confirmar.
class TTransaccionUsuarios {
 public:
  // If StartTransaction throws, the object was never built and its destructor does not run, so no
  // rollback is tried for a transaction that did not begin.
  explicit TTransaccionUsuarios(engine::TEngineDatabase& base) : base_(base) { base_.StartTransaction(); }
  ~TTransaccionUsuarios() {
    if (abierta_) {
      try {
        // The destructor also runs while another exception is unwinding, where one more escaping
        // from Rollback would end the program.
        base_.Rollback();
      } catch (...) {
      }
    }
  }
  TTransaccionUsuarios(const TTransaccionUsuarios&) = delete;
  TTransaccionUsuarios& operator=(const TTransaccionUsuarios&) = delete;
  void Confirmar() {
    base_.Commit();
    // Cleared after Commit has returned: a Commit that throws leaves it true, and the destructor
    // still tries the rollback.
    abierta_ = false;
  }

 private:
  engine::TEngineDatabase& base_;
  bool abierta_ = true;
};

// BdRedUsuarios on the data session's database.
class TTablaUsuarios {
 public:
  explicit TTablaUsuarios(engine::TEngineDatabase& base) {
    tabla_.SetSessionName(base.SessionName());
    tabla_.SetDatabaseName(base.DatabaseName());
    tabla_.SetTableName("BdRedUsuarios");
    tabla_.Open();
  }
  engine::TEngineTable* operator->() { return &tabla_; }
  bool Buscar(const QString& usuario) {
    // Besides answering, a hit leaves the cursor on the row that Datos, Edit and Delete then act
    // on, so they need a true result first.
    return tabla_.Locate("sUsuario", engine::TValue(TextoMotor(usuario)), engine::loCaseInsensitive);
  }
  TDatosUsuario Datos() {
    auto texto = [this](const char* campo) {
      return platform::binding::AnsiToQString(tabla_.FieldByName(campo).AsString());
    };
    TDatosUsuario u;
    u.usuario = texto("sUsuario");
    u.nombre = texto("sNombreCompleto");
    u.notas = texto("mNotas");
    u.derechos = {tabla_.FieldByName("fAdmin").AsBoolean(), tabla_.FieldByName("fCrear").AsBoolean(),
                  tabla_.FieldByName("fModificar").AsBoolean(), tabla_.FieldByName("fEliminar").AsBoolean()};
    // A null column stays an empty optional, and Escribir turns that back into null instead of a
    // profile 0.
    if (!tabla_.FieldByName("pPrivilegios").IsNull()) u.perfil = tabla_.FieldByName("pPrivilegios").AsInteger();
    u.ipFija = tabla_.FieldByName("fIpConexion").AsBoolean();
    u.ip = texto("sIpConexion");
    return u;
  }
  void Escribir(const TDatosUsuario& u, bool nuevo) {
    // The name identifies the row, so an edit leaves the stored spelling alone. Crear trims and
    // cuts the server's name by the same expression; change both together, or row and server user
    // stop matching.
    if (nuevo) tabla_.FieldByName("sUsuario").SetAsString(TextoMotor(u.usuario.trimmed().left(15)));
    tabla_.FieldByName("sPassword").SetAsString("");
    tabla_.FieldByName("sNombreCompleto").SetAsString(TextoMotor(u.nombre.left(50)));
    tabla_.FieldByName("mNotas").SetAsString(TextoMotor(u.notas));
    tabla_.FieldByName("fAdmin").SetAsBoolean(u.derechos.admin);
    // Administrator implies the other three: admin true with crear false still stores fCrear as
    // true.
    tabla_.FieldByName("fCrear").SetAsBoolean(u.derechos.admin || u.derechos.crear);
    tabla_.FieldByName("fModificar").SetAsBoolean(u.derechos.admin || u.derechos.modificar);
    tabla_.FieldByName("fEliminar").SetAsBoolean(u.derechos.admin || u.derechos.eliminar);
    if (u.perfil) {
      tabla_.FieldByName("pPrivilegios").SetAsInteger(*u.perfil);
    } else {
      tabla_.FieldByName("pPrivilegios").Clear();
    }
    tabla_.FieldByName("fIpConexion").SetAsBoolean(u.ipFija);
    // An edit stores a valid address zero-padded; a create as typed.
    const QString ip = !nuevo && common::EsIpValida(u.ip) ? common::FormatearIp(u.ip) : u.ip;
    tabla_.FieldByName("sIpConexion").SetAsString(TextoMotor(ip.left(15)));
  }

 private:
  engine::TEngineTable tabla_;
};

std::uint8_t ByteDerechos(const schema::TDerechosUsuario& derechos) { return schema::DerechosServidor(derechos); }

void MostrarError(const QString& texto) { common::MostrarMensaje(QString(), texto, common::TipoMensaje::Error); }

QString MensajeUltimoAdministrador() {
  return QStringLiteral(
      "Este es el último usuario Administrador.\n\nLa operación actual no puede ser completada debido a que como "
      "mínimo debe haber un usuario con derechos de administración.");
}

// Runs a change; an error is shown through the global handler and the
// result is false.
template <class F>
bool Intentar(F&& cambio) {
  // By the time a handler runs, unwinding has destroyed the lambda's locals, so the rollback has
  // been tried before a message waits for the user.
  try {
    cambio();
    return true;
  } catch (const engine::EEngineError& e) {
    if (e.ErrorCode() == engine::ENGINE_REMOTELASTADMIN) {
      MostrarError(MensajeUltimoAdministrador());
      return false;
    }
    common::tExcepcion::Procesar(std::current_exception(), QString());
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QString());
  }
  return false;
}

}  // namespace

QString TextoDerechos(const schema::TDerechosUsuario& d) {
  if (d.admin) return QStringLiteral("Administrador (todos los derechos)");
  if (d.crear && d.modificar && d.eliminar) return QStringLiteral("Todos los derechos");
  QString texto = QStringLiteral("Leer");
  if (d.crear) texto += QStringLiteral("-Crear");
  if (d.modificar) texto += QStringLiteral("-Modificar");
  if (d.eliminar) texto += QStringLiteral("-Eliminar");
  return texto;
}

QString MensajeUsuarioAplicacion(const QString& usuario, bool eliminar) {
  if (usuario != QLatin1String(kUsuarioAplicacion)) return QString();
  return eliminar ? QStringLiteral("Usuario para uso interno de la Aplicación, no puede ser Eliminado")
                  : QStringLiteral("Usuario para uso interno de la Aplicación, no puede ser Modificado");
}

bool TEditorUsuarios::ValidarIp(const TDatosUsuario& u) const {
  if (!u.ipFija || common::EsIpValida(u.ip)) return true;
  common::MostrarMensaje(QString(),
                         QStringLiteral("Si desea que el usuario se conecte siempre desde un ordenador determinado, "
                                        "debe introducir una dirección IP correcta para dicha máquina"),
                         common::TipoMensaje::Atencion);
  return false;
}

std::optional<TDatosUsuario> TEditorUsuarios::Leer(const QString& usuario) {
  TTablaUsuarios tabla(datos_);
  if (!tabla.Buscar(usuario)) return std::nullopt;
  return tabla.Datos();
}

bool TEditorUsuarios::Crear(const TDatosUsuario& u) {
  if (!ValidarIp(u)) return false;
  // Tells a failure before the server user existed from one after it. If AddRemoteUser itself
  // throws, say because the name is taken, this stays false and the cleanup leaves that existing
  // user alone.
  bool servidorCreado = false;
  const std::string nombre = TextoMotor(u.usuario.trimmed().left(15));
  const bool hecho = Intentar([&] {
    // Declared before the table, so it is destroyed after it: the table goes first, then the
    // rollback, if one is due.
    TTransaccionUsuarios transaccion(datos_);
    TTablaUsuarios tabla(datos_);
    tabla->Append();
    tabla.Escribir(u, true);
    tabla->Post();
    // The server calls come after Post, so a row the database rejects stops the change before the
    // server is touched.
    sesion_.AddRemoteUser(nombre, TextoMotor(u.password), "", u.derechos.admin);
    servidorCreado = true;
    sesion_.AddRemoteDatabaseUser(kBaseDatosServidor, nombre,
                                  engine::TEngineSession::TDatabaseRights(ByteDerechos(u.derechos)));
    transaccion.Confirmar();
  });
  if (!hecho && servidorCreado) {
    // The row went back: so does the server user made for it.
    try {
      sesion_.DeleteRemoteUser(nombre);
    } catch (...) {
    }
  }
  return hecho;
}

bool TEditorUsuarios::Modificar(const TDatosUsuario& u) {
  if (!ValidarIp(u)) return false;
  // Only taking the administrator right from the connected account is refused here; its other data
  // can be edited. Letter case is ignored, as in Buscar.
  if (!u.derechos.admin && u.usuario.compare(conectado_, Qt::CaseInsensitive) == 0) {
    MostrarError(QStringLiteral(
        "No se puede quitar el derecho de administración al usuario con el que está conectado al servidor."));
    return false;
  }
  if (!u.derechos.admin && UltimoAdministrador(u.usuario)) return false;
  const std::string nombre = TextoMotor(u.usuario);
  return Intentar([&] {
    TTransaccionUsuarios transaccion(datos_);
    TTablaUsuarios tabla(datos_);
    // The row may have gone since the editor was opened. Throwing, rather than returning, reaches
    // Intentar, which reports it and gives false.
    if (!tabla.Buscar(u.usuario)) throw std::runtime_error("El usuario " + nombre + " no tiene ficha");
    tabla->Edit();
    tabla.Escribir(u, false);
    tabla->Post();
    // An empty password keeps the user's own on the server.
    sesion_.ModifyRemoteUser(nombre, TextoMotor(u.password), "", u.derechos.admin);
    sesion_.ModifyRemoteDatabaseUser(kBaseDatosServidor, nombre,
                                     engine::TEngineSession::TDatabaseRights(ByteDerechos(u.derechos)));
    transaccion.Confirmar();
  });
}

int TEditorUsuarios::ContarAdministradores() {
  TTablaUsuarios tabla(datos_);
  int administradores = 0;
  for (tabla->First(); !tabla->Eof(); tabla->Next()) administradores += tabla->FieldByName("fAdmin").AsBoolean();
  return administradores;
}

bool TEditorUsuarios::UltimoAdministrador(const QString& usuario) {
  const std::optional<TDatosUsuario> actual = Leer(usuario);
  // A stored administrator plus a count of 1 means that this user is the one. An unknown name or a
  // user without the right returns before the table is scanned; with two administrators the answer
  // is false.
  if (!actual || !actual->derechos.admin || ContarAdministradores() != 1) return false;
  MostrarError(MensajeUltimoAdministrador());
  return true;
}

bool TEditorUsuarios::Eliminar(const QString& usuario) {
  if (UltimoAdministrador(usuario)) return false;
  if (usuario.compare(conectado_, Qt::CaseInsensitive) == 0) {
    MostrarError(QStringLiteral("No se puede borrar el usuario con el que está conectado al servidor."));
    return false;
  }
  // The question comes after both refusals, so the user is not asked to confirm a deletion that
  // would be turned down here.
  if (!common::ConfirmarBorrado(usuario)) return false;
  const std::string nombre = TextoMotor(usuario);
  return Intentar([&] {
    TTransaccionUsuarios transaccion(datos_);
    TTablaUsuarios tabla(datos_);
    if (!tabla.Buscar(usuario)) throw std::runtime_error("El usuario " + nombre + " no tiene ficha");
    tabla->Delete();
    // Another row of the same name keeps the server user.
    if (!tabla.Buscar(usuario)) {
      sesion_.DeleteRemoteDatabaseUser(kBaseDatosServidor, nombre);
      sesion_.DeleteRemoteUser(nombre);
    }
    transaccion.Confirmar();
  });
}

}  // namespace app::admin
