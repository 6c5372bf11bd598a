// What the history windows of the vehicle modules build the same way:
// - a history grid: a read-only line grid (the lists' line-grid look);
// - filling a grid with rows of texts, the grid's signals held meanwhile,
//   then choosing row `actual` (none when negative);
// - a rows grid: read-only, one whole row chosen at a time, no row
//   numbers, each column at least as wide as its title drawn bold (as the
//   header draws them beside a chosen row); the machines' fuel page and
//   history and the refuelling page and history;
// - deleting the archived vehicle from the history: asked and warned as
//   the history's rules say, "Error al ELIMINAR registro." when it fails.
#pragma once

#include <QStringList>
#include <vector>

class QTableWidget;
class QWidget;

namespace calc {
struct CalcContext;
}

namespace kit {

QTableWidget* CrearRejillaHisto(QWidget* padre, const char* nombre, const QStringList& titulos);

QTableWidget* CrearRejillaFilas(const QString& nombre, const QStringList& titulos);

void LlenarRejillaHisto(QTableWidget& g, const std::vector<QStringList>& filas, int actual = -1);

// True when the vehicle left the history.
bool EliminarVehiculoHisto(const calc::CalcContext& ctx, int vehiculo);

}  // namespace kit
