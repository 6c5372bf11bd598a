// The supplier list ("Proveedores") over Proveedores in the list's current
// order: a block per supplier with its address, phones, account, kind of
// parts and notes, under the catalogues' page header.
#pragma once

#include "app/calc/calc_context.h"
#include "engine/sql/datasets/engine_table.h"
#include "platform/report/prepared_report.h"

namespace catalogos {

platform::report::PreparedReport InformeProveedores(const calc::CalcContext& ctx, engine::TEngineTable& proveedores);

}  // namespace catalogos
