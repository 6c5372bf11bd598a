// "Aceptar" of the machines' maintenance move to history, in its order:
// the create or modify right, then the records the maintenance page shows
// for its machine (none: "No hay datos para pasar al Histórico", whatever
// the machines' choice, and nothing moves), then the move's question and
// the move itself (the maintenance history's rules with the machines'
// record kind). True when the move ran.
#pragma once

#include "app/calc/calc_context.h"
#include "app/maintenance/historico_mantto_dialogos.h"

namespace equipos {

bool AceptarPasaManttoEqui(const calc::CalcContext& ctx, mantto::TPasaHistoManttoVehi& reglas, int equipo,
                           long long registrosPagina);

}  // namespace equipos
