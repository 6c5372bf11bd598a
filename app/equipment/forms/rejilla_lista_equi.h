// The equipment windows' read-only list grid (the machines, the records
// beside them, the pending tasks, a machine's fuels and intervals): the
// kit's list grid with its last column stretched to the grid's edge and
// each column at least as wide as its title. And the machines grid the
// maintenance, breakdowns, works and fuel pages show beside their records:
// registration, code, machine type, hours (right-aligned) and the vehicle
// carrying it, the machine's code kept on the first cell; the panel that
// holds such a grid under its count of machines (PnlNumRegEqui).
#pragma once

#include <QStringList>

class QLabel;
class QTableWidget;
class QWidget;

namespace equipos {

class TPaginaEquipos;

QTableWidget* RejillaListaEqui(const char* nombre, const QStringList& titulos);
// The page's machines, its current machine's row current.
void PintarRejillaEquipos(QTableWidget& grid, const TPaginaEquipos& equipos);
// The panel (named `nombre`, or unnamed) with the count over `grid`,
// which takes the rest of its height.
QWidget* PanelEquipos(QTableWidget* grid, QLabel*& cuenta, const char* nombre = nullptr);

}  // namespace equipos
