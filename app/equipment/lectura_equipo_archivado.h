// One archived machine (a HistoEquipos row) read off any query over that
// table that selects CODIGO, COD_EQUI, MATRI_EQUI, COD_EQUIPO, S_TIPO_EQUI,
// S_MATRI_VEHI and HORAS_TRABAJO, in any order: the one reader the
// histories' machine grids share.
#pragma once

#include "app/equipment/histo_trabajos_equipo.h"
#include "engine/sql/datasets/engine_query.h"

namespace equipos {

TEquipoArchivado LeerEquipoArchivado(engine::TEngineQuery& r);

}  // namespace equipos
