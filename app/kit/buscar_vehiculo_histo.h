// "Buscar Matrícula" / "Repetir Busqueda" over the archived vehicles a
// history page lists (HistoMatriculas under its vehicle filter, by plate):
// the search starts on the current vehicle; the vehicle it stops on is
// the one found.
#pragma once

#include <QString>
#include <functional>

#include "app/calc/calc_context.h"
#include "app/shell/estado_programa.h"

namespace engine {
class TDataSet;
}

namespace kit {

// `buscar` searches the data set (in the page's vehicle order, see
// OrdenarHistoMatri), positioned on `actual` (COD_MATRI); the COD_MATRI it
// stops on, 0 when nothing was found.
int BuscarVehiculoHistorico(const calc::CalcContext& ctx, const app::shell::TFiltroVehiculos& filtro, int actual,
                            const std::function<bool(engine::TDataSet&)>& buscar, const QString& indiceMatri = {});

}  // namespace kit
