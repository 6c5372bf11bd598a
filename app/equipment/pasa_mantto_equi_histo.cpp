/*
 * Runs two guards in order, rights and then record count, each with its own message and a false
 * result, before handing the machine to reglas.Aceptar, whose answer is returned unchanged.
 */
#include "app/equipment/pasa_mantto_equi_histo.h"

#include "common/mensajes.h"

namespace equipos {

bool AceptarPasaManttoEqui(const calc::CalcContext& ctx, mantto::TPasaHistoManttoVehi& reglas, int equipo,
                           long long registrosPagina) {
  const auto atencion = [](const QString& texto, common::TipoMensaje tipo) {
    common::MostrarMensaje(QStringLiteral("Atención"), texto, tipo);
  };
  // Either right is enough; only a user with neither is refused.
  if (!ctx.estado->fCrear() && !ctx.estado->fModificar()) {
    atencion(common::MensajeSinDerechos(ctx.estado->sUsuario), common::TipoMensaje::Atencion);
    return false;
  }
  if (registrosPagina <= 0) {
    atencion(QStringLiteral("No hay datos para pasar al Histórico"), common::TipoMensaje::Informacion);
    return false;
  }
  return reglas.Aceptar(equipo);
}

}  // namespace equipos
