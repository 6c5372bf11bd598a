// "Imprimir" of the machines' fuel history: the fuel lines of the archived
// refuellings (HistoCombusEqui) of the archived machine shown, or of every
// archived machine, staged into the workstation's LisHistoCombusEqui (one
// row per used line of every refuelling the criteria select, a criterion
// matching on any line; a marked kind without its own criterion reads only
// the refuellings with a line that has one), and the history report of the
// kind marked over them.
#pragma once

#include <optional>

#include "app/equipfuel/informe_combus_equi.h"
#include "app/equipfuel/informe_grupos_combus_equi.h"
#include "app/kit/progreso.h"

namespace equipfuel {

// `c.equipo`: the archived machine (HistoEquipos.COD_EQUI), 0 every one;
// `c.tipo` the kind marked (0..4).
// LisHistoCombusEqui emptied and filled; the rows staged.
int LlenarListaHistoCombusEqui(const calc::CalcContext& ctx, const TCriteriosInformeCombusEqui& c,
                               kit::IProgreso* progreso = nullptr);

// Both: with nothing staged "Atención" / "No hay datos para listar" and
// none; with no kind marked, nothing printed.
std::optional<platform::report::PreparedReport> GenerarInformeHistoCombusEqui(const calc::CalcContext& ctx,
                                                                              const TCriteriosInformeCombusEqui& c,
                                                                              kit::IProgreso* progreso = nullptr);

}  // namespace equipfuel
