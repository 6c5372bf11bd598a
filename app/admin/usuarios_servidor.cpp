/*
 * Brings the server's accounts into line with the user rows it is given, matching them by exact
 * name. It collects the account names, updates the flag and rights of every row that has an
 * account, and gathers the mismatches from both sides. The mismatches become one message, which is
 * logged and then shown; an engine error leaves the function before that point.
 */
#include "app/admin/usuarios_servidor.h"

#include <set>

#include "common/excepciones.h"
#include "common/mensajes.h"
#include "engine/sql/datasets/engine_session.h"
#include "app/admin/textos_admin.h"
#include "platform/binding/ansi_text.h"

namespace app::admin {

QString TResultadoSincronizacion::Mensaje() const {
  QStringList partes;
  if (!sinCuenta.isEmpty()) partes << QStringLiteral("Usuarios sin cuenta en el servidor: ") + sinCuenta.join(", ");
  if (!sinFicha.isEmpty()) partes << QStringLiteral("Usuarios del servidor sin ficha: ") + sinFicha.join(", ");
  return partes.join(u'\n');
}

TResultadoSincronizacion SincronizarUsuariosServidor(engine::TEngineSession& sesion,
                                                     const std::vector<TFichaUsuario>& fichas,
                                                     const QString& conectado) {
  TResultadoSincronizacion resultado;
  std::vector<std::string> nombres;
  sesion.GetRemoteUserNames(nombres);
  std::set<QString> enServidor;
  for (const auto& nombre : nombres) enServidor.insert(platform::binding::AnsiToQString(nombre));
  std::set<QString> conFicha;
  for (const TFichaUsuario& ficha : fichas) {
    conFicha.insert(ficha.usuario);
    if (enServidor.count(ficha.usuario) == 0) {
      resultado.sinCuenta << ficha.usuario;
      continue;
    }
    // A copy, so that forcing the administrator flag below does not alter the caller's row.
    schema::TDerechosUsuario derechos = ficha.derechos;
    // The connected user never loses the administration.
    if (ficha.usuario == conectado) derechos.admin = true;
    std::string texto1, descripcion;
    bool administrador = false;
    const std::string nombre = TextoMotor(ficha.usuario);
    {
      // The lock covers only the direct call on the inner engine session and is released before
      // the modifications.
      engine::TEngineSessionLock bloqueo(sesion);
      sesion.EngineSession().GetRemoteUser(nombre, texto1, descripcion, administrador);
    }
    // An empty password keeps the user's own.
    sesion.ModifyRemoteUser(nombre, "", descripcion, derechos.admin);
    engine::TEngineSession::TDatabaseRights bits(schema::DerechosServidor(derechos));
    sesion.ModifyRemoteDatabaseUser(kBaseDatosServidor, nombre, bits);
    resultado.actualizados << ficha.usuario;
  }
  // Rows A and B against accounts B and C: A went to sinCuenta above, B was updated, and C is
  // found here.
  for (const QString& nombre : enServidor) {
    if (conFicha.count(nombre) == 0) resultado.sinFicha << nombre;
  }
  const QString mensaje = resultado.Mensaje();
  if (!mensaje.isEmpty()) {
    common::TErrorClasificado anotacion;
    anotacion.textoUsuario = QStringLiteral("Sincronización de usuarios con el servidor");
    anotacion.mensaje = mensaje;
    common::tExcepcion::AnotarEnRegistro(anotacion);
    common::MostrarMensaje(QString(), mensaje, common::TipoMensaje::Informacion);
  }
  return resultado;
}

}  // namespace app::admin
