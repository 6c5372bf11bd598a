// What the maintenance controllers share: counting a table's rows, the
// rights check of an action, and the sort orders of the list grids (a
// column title gives an index name and the column the list is ordered by).
#pragma once

#include <QString>
#include <span>
#include <string>

#include "app/calc/calc_context.h"
#include "app/kit/documento_lineas.h"
#include "app/lists/preparar_listas.h"

namespace mantto {

// The rows of a main-database table.
int ContarFilas(const calc::CalcContext& ctx, const std::string& tabla);

using kit::ConDerecho;

// The vehicles a report walks: the selected one (soloUno) or every vehicle
// of the vehicle list's filter.
app::lists::TCriteriosVehiculos CriteriosInforme(const calc::CalcContext& ctx, bool soloUno, int vehiculo);

struct TOrdenColumna {
  const char* columna;  // the grid column's field
  const char* indice;   // the index name the column selects
  const char* campo;    // the column the list is ordered by
};
// The order of a column; null when the column does not sort.
const TOrdenColumna* OrdenDeColumna(std::span<const TOrdenColumna> ordenes, const QString& columna);
// "Order By" text of an index name ("Codigo" when none matches).
std::string OrdenarPor(std::span<const TOrdenColumna> ordenes, const QString& indice);

}  // namespace mantto
