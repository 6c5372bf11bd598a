// "Listado de Multas": the fines of the selected vehicle or of every
// vehicle of the vehicle list's filter, within driver and dates, staged in
// ListaMultas (every field of the fine, COD_MULTA its code) and printed by
// vehicle, each fine with its linked documents ("Documentos Vinculados").
#pragma once

#include <QDate>
#include <optional>

#include "app/calc/calc_context.h"
#include "platform/report/prepared_report.h"

namespace incidencias {

struct TCriteriosInformeMultas {
  bool SoloUno = false;  // "Vehículo Seleccionado"
  int Conductor = 0;
  QDate Desde, Hasta;
};

// Fills ListaMultas (emptied first); the rows staged.
int LlenarListaMultas(const calc::CalcContext& ctx, const TCriteriosInformeMultas& c, int vehiculo);

platform::report::PreparedReport InformeMultas(const calc::CalcContext& ctx);

// Fill, then "No hay datos para listar" ("Atención") and none when nothing
// was staged, else the report.
std::optional<platform::report::PreparedReport> GenerarInformeMultas(const calc::CalcContext& ctx,
                                                                     const TCriteriosInformeMultas& c, int vehiculo);

}  // namespace incidencias
