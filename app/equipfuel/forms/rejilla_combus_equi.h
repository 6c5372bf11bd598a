// What the machines' fuel page and its history screen show alike: a
// refuelling grid (sixteen columns of one fuel line), its rows, and the
// totals panel of the active sheet (Panel5: Repostado, TotImporte,
// TotHoras, TotX1Hora).
#pragma once

#include <QString>
#include <array>
#include <vector>

#include "app/calc/consumo_combus.h"
#include "app/calc/pestanas_combus.h"
#include "app/equipfuel/pagina_combus_equi.h"

class QLabel;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace equipfuel {

QTableWidget* TablaCombusEqui(const QString& nombre, const QStringList& titulos);
// The fuel sheets as the machine has them: each shown or hidden, titled by
// its fuel (or its number), the active one current.
void PintarPestanasCombusEqui(QTabWidget& pestanas, const calc::TPaginas& paginas);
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
