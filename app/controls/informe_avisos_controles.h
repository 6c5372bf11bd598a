// The expired controls' reports and the notes' report: "Controles de
// Vehículos para Renovar" (the notices within the expired controls
// screen's criteria and the vehicle filter's state, staged in
// ListaCaducaControles with their notes in AuxNotasControles, grouped by
// company and plate), the work sheet "Parte de Renovación" of one notice,
// and "Notas de Controles" (the notes of one control).
#pragma once

#include <optional>

#include "app/calc/calc_context.h"
#include "platform/report/prepared_report.h"

namespace controles {

// Stages the notices of type `tipo` and vehicle `vehiculo` (0: all) whose
// vehicle's state passes the vehicle filter, with the notes of those that
// have them; the rows staged (0: "No hay datos para listar" shown).
int LlenarListaCaducaControles(const calc::CalcContext& ctx, int tipo, int vehiculo);
// The report over the staged rows.
platform::report::PreparedReport InformeCaducaControles(const calc::CalcContext& ctx);
// Stage, print, empty the local tables on every exit; nullopt when there
// is nothing to list.
std::optional<platform::report::PreparedReport> GenerarInformeCaducaControles(const calc::CalcContext& ctx, int tipo,
                                                                              int vehiculo);

// The work sheet of a notice (CaducaControles.CODIGO); nullopt when the
// notice is gone.
std::optional<platform::report::PreparedReport> ParteControl(const calc::CalcContext& ctx, int aviso);

// The notes of a vehicle's control of type `tipo`, in the list's order
// (`orden`: the columns it sorts by; null: expiry); nullopt and "No hay
// datos para listar" when it has none.
std::optional<platform::report::PreparedReport> InformeNotasControles(const calc::CalcContext& ctx, int vehiculo,
                                                                      int tipo, const char* orden = nullptr);

}  // namespace controles
