// What the machines' fuel page and its history screen show alike (their
// grids are the kit's rows grids, their sheets painted by the kit): the
// refuelling grid's sixteen titles, its rows, and the
// totals panel of the active sheet (Panel5: Repostado, TotImporte,
// TotHoras, TotX1Hora).
#pragma once

#include <QString>
#include <array>
#include <vector>

#include "app/calc/consumo_combus.h"
#include "app/equipfuel/pagina_combus_equi.h"

class QLabel;
class QTableWidget;
class QWidget;

namespace equipfuel {

QStringList TitulosCombusEqui();
// The rows; the row of `actual` (else the last) current. The code of the
// current row (0: none).
int PintarFilasCombusEqui(QTableWidget& grid, const std::vector<TFilaCombusEqui>& filas, int actual);
// The history screen spells its first caption "Total consumido:", the page
// "Total consumido;".
QWidget* PanelTotalesCombusEqui(std::array<QLabel*, 4>& totales, bool historico = false);
// Blank without rows.
void PintarTotalesCombusEqui(const std::array<QLabel*, 4>& totales, const calc::ConsumptionFigures& t, bool hay);

}  // namespace equipfuel
