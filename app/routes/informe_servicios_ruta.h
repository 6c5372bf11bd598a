// The route services' list ("Rutas (Servicios)"): the catalogue's page
// header and footer, the column title "SERVICIO" and one line per service
// in the list's current order.
#pragma once

#include "app/calc/calc_context.h"
#include "engine/sql/datasets/engine_table.h"
#include "platform/report/prepared_report.h"

namespace routes {

platform::report::PreparedReport InformeServiciosRuta(const calc::CalcContext& ctx, engine::TEngineTable& servicios);

}  // namespace routes
