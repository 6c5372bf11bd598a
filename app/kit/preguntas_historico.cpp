/*
 * Wraps the common dialogs with a fixed message kind and fixed buttons, so callers supply just a
 * title and a text.
 */
#include "app/kit/preguntas_historico.h"

#include "common/mensajes.h"

namespace kit {

bool PreguntarSiNo(const QString& titulo, const QString& texto) {
  return common::MostrarPregunta(titulo, texto, true, common::BotonesPregunta::SiNo,
                                 common::TipoMensaje::Confirmacion);
}

void AvisarHistoricoVacio(const QString& titulo, const QString& texto) {
  common::MostrarMensaje(titulo, texto, common::TipoMensaje::Error);
}

}  // namespace kit
