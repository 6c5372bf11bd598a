// What the maintenance controllers share: counting a table's rows, the
// rights check of an action, and the sort orders of the list grids (the
// kit's: a column title gives an index name and the column the list is
// ordered by).
#pragma once

#include <QString>
#include <span>
#include <string>

#include "app/calc/calc_context.h"
#include "app/kit/criterios_historico.h"
#include "app/kit/documento_lineas.h"
#include "app/kit/orden_columnas.h"
#include "app/lists/preparar_listas.h"

namespace mantto {

// The rows of a main-database table.
int ContarFilas(const calc::CalcContext& ctx, const std::string& tabla);

using kit::ConDerecho;

// The vehicles a report walks (the kit's).
using kit::CriteriosInforme;

// The sort orders of the list grids: the kit's.
using kit::OrdenarPor;
using kit::OrdenDeColumna;
using kit::TOrdenColumna;

}  // namespace mantto
