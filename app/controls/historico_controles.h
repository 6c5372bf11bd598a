// Deletions in the controls history. A vehicle's history rows of one type
// share that type's history notes, so the notes go only with the last row
// of their vehicle and type. Each deletion is one transaction.
#pragma once

#include <QDate>
#include <string>

#include "app/calc/calc_context.h"

namespace controles {

// The history criteria of a vehicle (the dates bound RENOVACION; 0 and
// null dates: no criterion), as " Where ..." text.
std::string CondicionHistoControles(int vehiculo, int tipo, const QDate& desde, const QDate& hasta);

// One history row (HistoControles.CODIGO); false when it is gone.
bool BorrarHistoControl(const calc::CalcContext& ctx, int codigo);
// The rows of a vehicle the criteria select; the rows deleted.
int BorrarHistoControles(const calc::CalcContext& ctx, int vehiculo, int tipo, const QDate& desde, const QDate& hasta);

}  // namespace controles
