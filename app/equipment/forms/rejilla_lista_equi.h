// The equipment windows' read-only list grid (the machines, the records
// beside them, the pending tasks, a machine's fuels and intervals): the
// kit's list grid with its last column stretched to the grid's edge and
// each column at least as wide as its title.
#pragma once

#include <QStringList>

class QTableWidget;

namespace equipos {

QTableWidget* RejillaListaEqui(const char* nombre, const QStringList& titulos);

}  // namespace equipos
