/*
 * Deletes an archived machine's history after checking the right and asking the user, with a
 * progress phase around the steps. Both checks come before any deletion, so a refusal or a "No"
 * leaves the data untouched.
 */
#include "app/equipment/eliminar_equipo_archivado.h"

#include "app/kit/documento_lineas.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace equipos {

bool EliminarEquipoArchivadoConProgreso(const calc::CalcContext& ctx, int equipo, kit::IProgreso* progreso,
                                        const TPasoBorrado& paso) {
  if (equipo == 0 || !kit::ConDerecho(ctx, ctx.estado->fEliminar())) return false;
  if (!common::MostrarPregunta(QStringLiteral("Eliminar Registro"),
                               QStringLiteral("¿Desea ELIMINAR el registro seleccionado?"), true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion))
    return false;
  try {
    kit::TFaseProgreso fase(progreso, kit::TTituloProgreso::Actualizando);
    BorrarHistoricoEquipoArchivado(ctx, equipo, [&](int n, int pasos) {
      fase.Avanzar();
      if (paso) paso(n, pasos);
    });
  } catch (...) {
    // The failure is shown here and goes back as plain false, so the caller cannot tell it from a
    // declined question.
    common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al ELIMINAR registro."));
    return false;
  }
  return true;
}

}  // namespace equipos
