/*
 * Runs the checks before a move in a fixed order: rights, rows on the page, vehicle choice,
 * question. Only after a yes does it start the move, keeping the counts in resultado_ for the
 * caller.
 */
#include "app/incidents/historico_incidencias_dialogos.h"

#include "common/barra_progreso.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace incidencias {

bool TPasaHistoIncidencias::Aceptar(int vehiculoActual, long long registrosPagina) {
  const QString atencion = QStringLiteral("Atención");
  const bool accidentes = conjunto_ == TConjuntoIncidencias::Accidentes;
  const bool derecho = ctx_.estado->fModificar() || (accidentes ? ctx_.estado->fEliminar() : ctx_.estado->fCrear());
  if (!derecho) {
    common::MostrarMensaje(atencion, common::MensajeSinDerechos(ctx_.estado->sUsuario), common::TipoMensaje::Atencion);
    return false;
  }
  if (registrosPagina <= 0) {
    common::MostrarMensaje(atencion, QStringLiteral("No hay datos para pasar al Histórico"),
                           common::TipoMensaje::Atencion);
    return false;
  }
  // No choice made yet: returns without a message and before asking.
  if (c_.Seleccion < 0) return false;
  if (!common::MostrarPregunta(atencion,
                               accidentes ? common::MensajePasaHistoAccidentes() : common::MensajePasaHistoMultas(),
                               true, common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return false;
  }
  const common::TModoProgreso modo(common::ModoProgreso::PasaHistorico);
  // Cleared first because a throw skips the assignment below. After an error the counts therefore
  // read zero, even if some records had already moved.
  resultado_ = {};
  try {
    resultado_ = accidentes ? PasarAccidentesHistorico(ctx_, vehiculoActual, c_, Pasos)
                            : PasarMultasHistorico(ctx_, vehiculoActual, c_, Pasos);
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al pasar los datos al Histórico."));
    // Set on failure too, since records moved before the error stay moved.
    ctx_.estado->DialogoAceptado = true;
    return false;
  }
  ctx_.estado->DialogoAceptado = true;
  return true;
}

}  // namespace incidencias
