// The hint of the history windows' archived-machine grid: "Filtro
// aplicado:" and one line per criterion of the archived-equipment filter
// that is set, keys given by the names of their catalogue records.
#pragma once

#include <QString>

#include "app/calc/calc_context.h"
#include "app/lists/descripcion_filtro.h"
#include "app/shell/estado_programa.h"

namespace equipos {

// The filter's criteria as the equipment lists describe them (the state's
// caption only while a state is chosen).
app::lists::TCriteriosDescripcionEqui CriteriosDescripcionHistoEquipos(const app::shell::TFiltroEquipos& f);
QString PistaFiltroHistoEquipos(const calc::CalcContext& ctx, const app::shell::TFiltroEquipos& f);

}  // namespace equipos
