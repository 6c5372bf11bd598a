// Choosing a warehouse article by its family (the equipment filters and the
// issue editor): offered when the warehouse and its families are in use;
// the article picker then lists the family's articles within the stock
// list's saved options ("Existencias", "Revisado").
#pragma once

#include <QString>

#include "app/calc/calc_context.h"
#include "app/warehouse/filtro_stock.h"

namespace ppe {

bool FamiliasEpi(const calc::CalcContext& ctx);
warehouse::TFiltroStock FiltroFamiliaEpi(const QString& ini, int familia);

}  // namespace ppe
