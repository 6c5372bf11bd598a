// The issues and entries history reports: three lines a row over the
// history as the screen lists it (its filter and order), a notes line when
// there are notes, the five sums of each group (the issues, by the screen's
// order) and of the report, "%.2n" with zero included.
#pragma once

#include <QString>
#include <string>

#include "app/calc/calc_context.h"
#include "app/warehouse/forms/imprimir_informes.h"

namespace warehouse {

// `historia` "HistoSaleRep" or "HistoEntraRep"; `condicion` " Where ..." or
// empty; `indice` the screen's order ("Orden_..."; empty: the primary one).
// False (after "No hay datos para listar") when nothing is listed.
bool ImprimirHistorico(const calc::CalcContext& ctx, const char* historia, const std::string& condicion,
                       const QString& indice, const TMostrarInforme& mostrar);

}  // namespace warehouse
