// After the configuration dialog: the notices whose margins changed are
// computed again (next maintenance of the vehicles and machines of the
// saved filters, the control and protective-equipment expiry, the fuel-tank
// check, the driver documents but the contract). The list services call it
// from their configuration hook.
#pragma once

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/shell/servicios.h"

namespace calc {

TTablasEscritas RecalcularTrasConfiguracion(const CalcContext& ctx, const app::shell::TConfig& antes,
                                            const app::shell::TConfig& ahora, app::shell::TAvisos& avisos);

}  // namespace calc
