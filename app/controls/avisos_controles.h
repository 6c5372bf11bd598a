// The expiry notice of one control (CaducaControles, one row per vehicle and
// control type) kept in step with the control after each save: written
// while the control lies inside the notice margin (Config Dias_Seg), taken
// away with the control's notes when the control leaves it. Both run inside
// the caller's unit of work.
#pragma once

#include <QDate>
#include <QString>

#include "app/calc/calc_context.h"
#include "app/controls/lado_controles.h"

namespace controles {

// Adds or refreshes the notice row of the vehicle's control of that type
// when its expiry date is set and at most Dias_Seg days away (or past);
// never deletes one. False when no row was written.
bool ActualizarCaducaControl(const calc::CalcContext& ctx, int vehiculo, int tipo);

// Refreshes the notice row of the control only when there is one (the
// stored row under `tipo_aviso`, which takes the control's type).
bool RefrescarAvisoExistente(const calc::CalcContext& ctx, int vehiculo, int tipo_aviso, int tipo);

// When the control has a notice row: deletes it and the control's notes,
// and clears the control's notes flag. False when there was no row.
bool QuitarAvisoControl(const calc::CalcContext& ctx, int vehiculo, int tipo);

// Either side: when the control has a notice row, deletes it and the
// control's notes and clears the control's notes flag. False when there
// was no row.
bool QuitarAvisoLado(const TLadoControles& lado, const calc::CalcContext& ctx, int maestro, int tipo);

// Either side, after a save of the control: its notice written while the
// control lies inside the margin (vehicles through ActualizarCaducaControl,
// machines through calc::CaducidadControlEqui on the control, which also
// takes away a notice beyond the margin).
void EscribirAvisoLado(const TLadoControles& lado, const calc::CalcContext& ctx, int maestro, int tipo);

// Whole days from today to the expiry date (negative once it has passed).
int DiasParaCaducar(const QDate& hoy, const QDate& caducidad);

// Inside the notice period: no date, already past, or at most Dias_Seg
// days away (what enables renewing a control).
bool DentroPlazo(const calc::CalcContext& ctx, const QDate& caducidad);

}  // namespace controles
