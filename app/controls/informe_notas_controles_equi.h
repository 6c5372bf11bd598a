// "Notas Controles de Equipos": the notes of one machine's controls, as the
// notes window lists them, under the machine (registration, code, type),
// each note's text below it when it has one.
#pragma once

#include <QString>

#include "app/calc/calc_context.h"
#include "platform/report/prepared_report.h"

namespace controles {

// The machine's notes printed; 0 when it has none.
int NotasControlesEquiImprimibles(const calc::CalcContext& ctx, int equipo);

platform::report::PreparedReport InformeNotasControlesEqui(const calc::CalcContext& ctx, int equipo);

}  // namespace controles
