// Work that rewrites the served folder runs with serving stopped: the
// maintenance operations, backup and restore, and the version check's
// structure upgrade. One protocol for all of them:
//   1. not connected: the long warning alone, nothing runs (the work's
//      own question is not asked);
//   2. other sessions connected while serving: the status page's question
//      ("Actualmente hay usuarios conectados al servidor..."); No: nothing
//      is stopped and nothing runs;
//   3. the program's own data session is closed, serving is stopped;
//   4. a session still connected after the stop: the long warning;
//   5. the work's own question, asked with serving stopped so that no
//      workstation logs in while the user reads it; No: nothing runs;
//   6. the work runs;
//   7. serving starts again when it was serving before: after a refusal at
//      4 or 5, after the work and after a failure of it alike.
#pragma once

#include <QString>
#include <functional>

#include "app/admin/estado_servidor.h"

namespace app::admin {

enum class TResultadoSinServicio {
  NoConectado,  // no administration session
  Rechazado,    // a question answered No, or sessions still connected
  Hecho,        // the work ran and returned true
  Fallido,      // the work returned false or raised (the error is raised again)
};

// "Antes de realizar esta operación debe conectarse al servidor y luego
// debe desactivarlo, ...": shown when nothing can run.
QString MensajeDetenerServidor();

struct TSinServicio {
  engine::TEngineSession* sesionAdmin = nullptr;
  TEstadoServidor* estado = nullptr;
  // Closes the program's own data session (the users page).
  std::function<void()> cerrarSesionDatos;
  // Shows the status after serving stopped and after it started again.
  std::function<void()> alCambiarEstado;
};

// Runs `trabajo` under the protocol above; `pregunta` (none: no question)
// is step 5, true to go on. An exception of `trabajo` is raised again after
// serving started.
TResultadoSinServicio EjecutarSinServicio(const TSinServicio& contexto, const std::function<bool()>& trabajo,
                                          const std::function<bool()>& pregunta = {});

}  // namespace app::admin
