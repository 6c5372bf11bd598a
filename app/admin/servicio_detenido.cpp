/*
 * Runs a piece of work while the server is stopped, and brings the server back afterwards if it
 * was serving. EjecutarSinServicio checks the administration session, stops serving, closes the
 * data session, looks for remaining connections, asks the question and then runs the work. A local
 * TReanudar object is armed once the stop succeeds, so its destructor restarts serving on
 * whichever return or exception ends the function.
 */
#include "app/admin/servicio_detenido.h"

#include "app/shell/errores_motor.h"
#include "common/mensajes.h"
#include "engine/sql/datasets/engine_session.h"

namespace app::admin {

namespace {

// Starts serving again on every way out, when it was serving before.
class TReanudar {
 public:
  explicit TReanudar(const TSinServicio& contexto) : contexto_(contexto) {}
  // This may run while an exception of the work is unwinding, when a second one leaving the
  // destructor would end the program. A failed restart is therefore only logged.
  ~TReanudar() {
    if (!reanudar_) return;
    try {
      contexto_.estado->Activar();
      if (contexto_.alCambiarEstado) contexto_.alCambiarEstado();
    } catch (...) {
      shell::AnotarError(std::current_exception(), QStringLiteral("Error al activar de nuevo el servidor"));
    }
  }
  TReanudar(const TReanudar&) = delete;
  TReanudar& operator=(const TReanudar&) = delete;
  void Reanudar() { reanudar_ = true; }

 private:
  // Held by reference, so the context must outlive this object.
  const TSinServicio& contexto_;
  bool reanudar_ = false;
};

}  // namespace

QString MensajeDetenerServidor() {
  return QStringLiteral(
      "Antes de realizar esta operación debe conectarse al servidor y luego debe desactivarlo, para evitar que "
      "otros usuarios puedan conectarse mientras la operación está en curso.\n\nRecuerde que al desactivar el "
      "servidor se perderán las conexiones de los usuarios que se encuentren conectados en ese momento.");
}

TResultadoSinServicio EjecutarSinServicio(const TSinServicio& contexto, const std::function<bool()>& trabajo,
                                          const std::function<bool()>& pregunta) {
  if (contexto.sesionAdmin == nullptr || !contexto.sesionAdmin->Active() || contexto.estado == nullptr) {
    common::MostrarMensaje(QString(), MensajeDetenerServidor(), common::TipoMensaje::Atencion);
    return TResultadoSinServicio::NoConectado;
  }
  TEstadoServidor& estado = *contexto.estado;
  estado.Refrescar();
  // Remembered before stopping: a server that was already stopped is left stopped at the end.
  const bool sirviendo = estado.Sirviendo();
  TReanudar reanudar(contexto);
  if (sirviendo) {
    // Asks when others are connected; No stops nothing.
    if (!estado.Desactivar([&] {
          if (contexto.cerrarSesionDatos) contexto.cerrarSesionDatos();
        })) {
      if (contexto.alCambiarEstado) contexto.alCambiarEstado();
      return TResultadoSinServicio::Rechazado;
    }
    // Armed only here, after the stop was accepted; a refusal above has nothing to restart.
    reanudar.Reanudar();
  }
  // The tables are rewritten under the program's feet: its own session goes.
  if (contexto.cerrarSesionDatos) contexto.cerrarSesionDatos();
  estado.Refrescar();
  if (contexto.alCambiarEstado) contexto.alCambiarEstado();
  if (contexto.sesionAdmin->GetRemoteConnectedSessionCount() != 0) {
    common::MostrarMensaje(QString(), MensajeDetenerServidor(), common::TipoMensaje::Atencion);
    return TResultadoSinServicio::Rechazado;
  }
  if (pregunta && !pregunta()) return TResultadoSinServicio::Rechazado;
  // An exception from the work passes through unchanged, and the result reaches the caller after
  // the restart has been tried.
  return trabajo() ? TResultadoSinServicio::Hecho : TResultadoSinServicio::Fallido;
}

}  // namespace app::admin
