#include "app/equipfuel/aceptar_historico_combus_equi.h"

#include "app/equipfuel/historico_combus_equi.h"
#include "common/mensajes.h"

namespace equipfuel {

namespace {

// The move's refusal is a warning, the return's an information.
bool PuedeMoverCombusEqui(const calc::CalcContext& ctx, common::TipoMensaje tipo) {
  if (ctx.estado->fCrear() || ctx.estado->fModificar()) return true;
  common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx.estado->sUsuario), tipo);
  return false;
}

bool ConfirmarCombusEqui(const char* texto) {
  return common::MostrarPregunta("Atención", texto, true, common::BotonesPregunta::SiNo,
                                 common::TipoMensaje::Confirmacion);
}

}  // namespace

int AceptarPasarCombusEquiHistorico(const calc::CalcContext& ctx, int equipo, const app::lists::TCriteriosCombus& c,
                                    kit::IProgreso* progreso) {
  if (!PuedeMoverCombusEqui(ctx, common::TipoMensaje::Atencion) || !ConfirmarCombusEqui(kMensajePasaHistoCombus)) return 0;
  return PasarCombusEquiAHistorico(ctx, equipo, c, {}, progreso);
}

int AceptarRetornarCombusEqui(const calc::CalcContext& ctx, bool seleccionado, int equipo, long long filas,
                              const app::lists::TCriteriosCombus& c, kit::IProgreso* progreso) {
  if (!PuedeMoverCombusEqui(ctx, common::TipoMensaje::Informacion)) return 0;
  if (seleccionado && filas <= 0) {
    common::MostrarMensaje("Atención", "No hay datos en el Histórico para Restaurar", common::TipoMensaje::Atencion);
    return 0;
  }
  if (!ConfirmarCombusEqui(kMensajeRetornaHisto)) return 0;
  return DevolverCombusEquiDeHistorico(ctx, seleccionado ? equipo : 0, c, progreso);
}

}  // namespace equipfuel
