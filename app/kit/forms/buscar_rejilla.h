// The shared text search ("Buscar", "Repetir Busqueda") over the rows of a
// warehouse grid filled from a query (each row's CODIGO in its first
// cell's data): the query is put on the grid's current row, the program's
// search dialog searches it (a new search from the first row, a repeat
// after the current one) and the row found becomes the grid's current row.
#pragma once

#include <QString>
#include <memory>

class QTableWidget;
class QWidget;

namespace common {
class TFormBuscarTexto;
}
namespace engine {
class TDataSet;
class TEngineQuery;
}

namespace kit {

// The program's search dialog (`propio`, made and owned by `owner`, when
// the program has none) over `filas`: a new search or a repeat. True when
// a row was found (the data set is then on it).
bool BuscarTextoEnDatos(engine::TDataSet& filas, bool repetir, std::unique_ptr<common::TFormBuscarTexto>& propio,
                        QWidget* owner, const QString& titulo);

// The CODIGO of a grid row (0: none).
int CodigoFilaRejilla(const QTableWidget& grid, int fila);

// `propio` is the dialog made (owned by `owner`) when the program has none.
// True when a row was found. The caller has checked that there are rows.
// `titulo`: the word of the dialog's caption ("Buscar en " + it).
bool BuscarEnRejilla(QTableWidget& grid, engine::TEngineQuery& filas, bool repetir,
                     std::unique_ptr<common::TFormBuscarTexto>& propio, QWidget* owner,
                     const QString& titulo = QStringLiteral("Repuestos"));

}  // namespace kit
