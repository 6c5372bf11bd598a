// The delivery receipt's preview ("Acta de entrega") of the staged rows.
#pragma once

#include "app/calc/calc_context.h"
#include "app/ppe/informe_epi.h"

namespace ppe {

// Previews the receipt of the staged rows (nothing when none).
void ImprimirActaEntregaEpi(const calc::CalcContext& ctx);

}  // namespace ppe
