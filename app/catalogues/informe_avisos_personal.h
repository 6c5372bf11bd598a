// The printed list of a driver-document notice screen ("Caducidad Permisos
// de Conducir" ...): the notice rows of the list's table in company order,
// each company on a new page under its name, one line per person with the
// document's columns, and the notes where the document prints them.
#pragma once

#include "app/calc/caducidad_personal.h"
#include "app/calc/calc_context.h"
#include "engine/sql/datasets/engine_table.h"
#include "platform/report/prepared_report.h"

namespace catalogos {

// `avisos`: the notice list's table, set to "Orden_Empre" by the list's
// print step.
platform::report::PreparedReport InformeAvisos(const calc::CalcContext& ctx, calc::TDocumentoPersonal documento,
                                               engine::TEngineTable& avisos);

}  // namespace catalogos
