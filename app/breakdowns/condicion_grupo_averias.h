// The breakdowns of a breakdown group, as a condition: those with a group
// row of it (the vehicle's rows only, equipment breakdowns share the table
// and their numbers), or with it as their own group field (older data).
#pragma once

#include <QString>
#include <string>

#include "app/calc/calc_context.h"

namespace averias {

// "(Grupo_Averias = g or <clave> = a or ...)": `grupos` the group table
// (GrupoAveriaRealizada or HistoGrupAverReali), `clave` the breakdown's
// field the rows link to (Codigo live, Cod_Averia in the history);
// vehiculo 0: every vehicle's rows.
QString CondicionGrupoAverias(const calc::CalcContext& ctx, const std::string& grupos, int vehiculo, int grupo,
                              const QString& clave);

}  // namespace averias
