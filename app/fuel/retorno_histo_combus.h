// "Restaurar en Bd Original" of the fuel history: the archived refuellings
// of the selected archived vehicle, or of every archived vehicle, that
// match the return criteria (fuel, tank, pump, payment method, driver and
// dates, on any of the three lines) go back to the live fuel log, each
// record whole and in its own transaction (calc::THistoryMover: it deletes
// exactly the history row it copied). The archived vehicle, its fuels, the
// tanks and their issue rows stay as they are.
#pragma once

#include "app/calc/calc_context.h"
#include "app/fuel/filtro_combus_vehi.h"

namespace fuel {

// The dialog's Aceptar: vehi_sele 0 the selected vehicle (`vehiculo`,
// HistoMatriculas.COD_MATRI), 1 all, -1 no choice (nothing). Without the
// create right, the rights message; the selected vehicle with no history
// row under the screen's criteria (`pantalla`), "No hay datos en el
// Histórico para Restaurar"; then the question and the return. The records
// returned, -1 when nothing ran.
int AceptarRetornoHistoCombus(const calc::CalcContext& ctx, int vehi_sele, int vehiculo,
                              const TFiltroCombusVehi& criterios, const TFiltroCombusVehi& pantalla);

}  // namespace fuel
