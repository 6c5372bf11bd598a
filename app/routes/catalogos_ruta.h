// The route catalogues' rules that reach the route sheets.
#pragma once

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"

namespace routes {

// Deletes an expense type with every expense line of that type, and
// recomputes the GASTOS and TOTAL of the sheets those lines belonged to,
// all in one transaction (history lines keep their copy).
calc::TTablasEscritas BorrarTipoGastoRuta(const calc::CalcContext& ctx, int tipo);

}  // namespace routes
