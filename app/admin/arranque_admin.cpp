/*
 * Brings up the database server that sits beside the administration program and works out what the
 * main window may offer. The folder helpers derive the program, its working folder and its data
 * folder from one root, and ArrancarServidor runs the hooks of TArranqueServidor over those paths.
 * It logs what it did in the same structure, which is why the caller passes it by reference. The
 * port probe, the version question and the action state are independent of that sequence and keep
 * nothing between calls.
 */
#include "app/admin/arranque_admin.h"

#include <QProcess>

#include "app/admin/textos_admin.h"
#include "app/shell/errores_motor.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"
#include "engine/core/remote/socket.h"

namespace app::admin {

namespace {

class TLanzadorSistema final : public TLanzador {
 public:
  void Lanzar(const QString& programa, const QString& carpeta) override {
    // The empty braces are the argument list, and carpeta becomes the working directory of the new
    // process. Being detached, the server goes on running after this program ends.
    QProcess::startDetached(programa, {}, carpeta);
  }
};

}  // namespace

TLanzador& LanzadorSistema() {
  // Built on the first call and alive until the program exits, so its address can be kept in
  // TArranqueServidor::lanzador.
  static TLanzadorSistema lanzador;
  return lanzador;
}

void PrepararErroresAdmin(const QString& carpetaPrograma) {
  shell::InstalarClasificadorMotor();
  common::tExcepcion::EstablecerRutaRegistro(common::UnirRuta(carpetaPrograma, "AdminGarventoMU_Errores.txt"));
}

QString CarpetaDbServer(const QString& carpetaPrograma) { return common::UnirRuta(carpetaPrograma, "DbServer"); }
QString ProgramaDbServer(const QString& carpetaPrograma) {
  return common::UnirRuta(CarpetaDbServer(carpetaPrograma), "EngineSrv");
}
QString DatosDbServer(const QString& carpetaPrograma) { return common::UnirRuta(CarpetaDbServer(carpetaPrograma), "Datos"); }

void ArrancarServidor(const QString& carpetaPrograma, TArranqueServidor& arranque) {
  // An unset hook counts as no server running. When one is running, this leaves before both the
  // upgrade and the launch.
  if (arranque.servidorEnMarcha && arranque.servidorEnMarcha()) {
    arranque.registro << QStringLiteral("El servidor ya está en marcha: no se actualiza la estructura al arrancar");
    return;
  }
  if (arranque.actualizarEstructura) {
    // Runs to its end before the launch below. An exception from the hook leaves the function
    // here, so no server is started on a half-upgraded folder.
    arranque.actualizarEstructura(DatosDbServer(carpetaPrograma));
    arranque.registro << QStringLiteral("Estructura actualizada en ") + DatosDbServer(carpetaPrograma);
  }
  // With a null launcher the upgrade still runs; the start is left out and nothing is logged for
  // it.
  if (arranque.lanzador != nullptr) {
    arranque.lanzador->Lanzar(ProgramaDbServer(carpetaPrograma), CarpetaDbServer(carpetaPrograma));
    arranque.registro << QStringLiteral("Servidor arrancado: ") + ProgramaDbServer(carpetaPrograma);
  }
}

bool PuertoResponde(const QString& direccion, int puerto, int esperaMs) {
  engine::remote::TSocket socket;
  return socket.Connect(common::NormalizarIp(direccion).toStdString(), std::to_string(puerto), esperaMs);
}

QString PreguntaNuevaVersion() {
  return QStringLiteral(
      "Atención: está ejecutando una nueva versión del administrador de datos, lo que significa que puede haber "
      "cambiado la estructura interna de las bases de datos.\n\n¿Desea realizar una copia de seguridad antes de "
      "continuar? (RECOMENDADO)");
}

bool PreguntarNuevaVersion(const TOpcionesAdmin& opciones) {
  // Versions are compared by their first four characters, the same cut that AnotarCopia stores
  // after a backup; both places must keep the same length.
  if (opciones.VersionGuardada == VersionAdmin().left(4)) return false;
  return common::MostrarPregunta(QString(), PreguntaNuevaVersion(), true, common::BotonesPregunta::SiNo,
                                 common::TipoMensaje::Confirmacion);
}

TEstadoAcciones EstadoAcciones(bool conectado, bool sirviendo, bool sesionDatos) {
  TEstadoAcciones e;
  e.conectar = e.configServidor = !conectado;
  e.desconectar = e.opciones = conectado;
  // A led stays 0 while disconnected. Connected gives ledConexion 1, and ledServidor 1 when
  // serving or 2 when stopped.
  if (conectado) {
    e.ledConexion = 1;
    e.pistaConexion = QStringLiteral("Estamos conectados al servidor");
    e.ledServidor = sirviendo ? 1 : 2;
    e.pistaServidor = sirviendo ? QStringLiteral("El servidor está activo") : QStringLiteral("El servidor está inactivo");
  } else {
    e.pistaConexion = QStringLiteral("No estamos conectados al servidor");
    e.pistaServidor = QStringLiteral("El servidor está inactivo");
  }
  // sirviendo counts only together with conectado, so activar and desactivar are never both true.
  // Connected but not serving gives activar true, desactivar false and paginaUsuarios false.
  e.paginaUsuarios = conectado && sirviendo;
  e.activar = conectado && !sirviendo;
  e.desactivar = conectado && sirviendo;
  // Follows the data session alone, whatever the state of the administration connection.
  e.usuarios = sesionDatos;
  return e;
}

}  // namespace app::admin
