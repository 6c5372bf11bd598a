/*
 * Guards the two history runs, move and return, and starts one only when its checks pass. Both
 * check the rights first, then ask the question, and hand the work to the history functions with
 * the caller's progress object. A refusal at any step ends the call with 0 before a record is
 * touched.
 */
#include "app/equipfuel/aceptar_historico_combus_equi.h"

#include "app/equipfuel/historico_combus_equi.h"
#include "app/kit/documento_lineas.h"
#include "app/kit/historico_en_uso.h"
#include "common/mensajes.h"

namespace equipfuel {

namespace {

// The move's refusal is a warning, the return's an information.
bool PuedeMoverCombusEqui(const calc::CalcContext& ctx, common::TipoMensaje tipo) {
  return kit::ConDerecho(ctx, ctx.estado->fCrear() || ctx.estado->fModificar(), tipo);
}

bool ConfirmarCombusEqui(const char* texto) {
  return common::MostrarPregunta("Atención", texto, true, common::BotonesPregunta::SiNo,
                                 common::TipoMensaje::Confirmacion);
}

}  // namespace

int AceptarPasarCombusEquiHistorico(const calc::CalcContext& ctx, int equipo, const app::lists::TCriteriosCombus& c,
                                    kit::IProgreso* progreso) {
  // The || stops at the first refusal, so a user without the right sees only the warning and is
  // never asked the question.
  if (!PuedeMoverCombusEqui(ctx, common::TipoMensaje::Atencion) || !ConfirmarCombusEqui(kMensajePasaHistoCombus)) return 0;
  return PasarCombusEquiAHistorico(ctx, equipo, c, {}, progreso);
}

int AceptarRetornarCombusEqui(const calc::CalcContext& ctx, bool seleccionado, int equipo, long long filas,
                              const app::lists::TCriteriosCombus& c, kit::IProgreso* progreso) {
  if (!PuedeMoverCombusEqui(ctx, common::TipoMensaje::Informacion)) return 0;
  // The argument is true only for a selected machine with no rows shown; a return of every machine
  // passes false whatever filas holds.
  if (!kit::ConfirmarRetornoHisto(seleccionado && filas <= 0)) return 0;
  // Without a selection equipo is replaced by 0, so a code left over in the caller cannot narrow
  // the run to one machine.
  return DevolverCombusEquiDeHistorico(ctx, seleccionado ? equipo : 0, c, progreso);
}

}  // namespace equipfuel
