// The hint of the history windows' archived-machine grid: "Filtro
// aplicado:" and one line per criterion of the archived-equipment filter
// that is set, keys given by the names of their catalogue records; and
// the filter line of their records.
#pragma once

#include <QDate>
#include <QString>

#include "app/calc/calc_context.h"
#include "app/lists/descripcion_filtro.h"
#include "app/shell/estado_programa.h"

namespace equipos {

// The filter's criteria as the equipment lists describe them, `estado`
// the state's caption they show (the machines page shows the saved one).
app::lists::TCriteriosDescripcionEqui CriteriosDescripcionEquipos(const app::shell::TFiltroEquipos& f,
                                                                  const QString& estado);
// The same for the history windows: the state's caption only while a state
// is chosen.
app::lists::TCriteriosDescripcionEqui CriteriosDescripcionHistoEquipos(const app::shell::TFiltroEquipos& f);
QString PistaFiltroHistoEquipos(const calc::CalcContext& ctx, const app::shell::TFiltroEquipos& f);

// The filter line of a machines' history screen (works, maintenance,
// breakdowns): the company, workshop and group criteria that are set (0:
// none) and the dates, shown while the filter is active.
QString TextoFiltroHistoEqui(const calc::CalcContext& ctx, int empresa, int taller, int grupo,
                             const QDate& desde, const QDate& hasta, bool activo);

}  // namespace equipos
