// Deletions in the vehicles' controls history (the rules in
// app/controls/borrado_histo_controles.h: the notes go with their pair's
// last row, a row another workstation holds stays whole and is counted).
#pragma once

#include <QDate>
#include <string>

#include "app/calc/calc_context.h"

namespace controles {

// The history criteria of a vehicle (the dates bound RENOVACION; 0 and
// null dates: no criterion), as " Where ..." text.
std::string CondicionHistoControles(int vehiculo, int tipo, const QDate& desde, const QDate& hasta);

// One history row (HistoControles.CODIGO); false when it is gone or held
// elsewhere. A failure other than a held row is thrown.
bool BorrarHistoControl(const calc::CalcContext& ctx, int codigo);
// The rows of a vehicle the criteria select, each in a unit of work of its
// own; the rows deleted.
int BorrarHistoControles(const calc::CalcContext& ctx, int vehiculo, int tipo, const QDate& desde, const QDate& hasta);

}  // namespace controles
