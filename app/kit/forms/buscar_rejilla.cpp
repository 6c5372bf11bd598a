/*
 * Keeps a grid and its query in step around a text search: the grid's current CODIGO positions the
 * query, the dialog moves the query, and the CODIGO found there selects the grid row.
 */
#include "app/kit/forms/buscar_rejilla.h"

#include <QTableWidget>

#include "app/calc/calc_datos.h"
#include "common/buscar_texto.h"

namespace kit {

bool BuscarTextoEnDatos(engine::TDataSet& filas, bool repetir, std::unique_ptr<common::TFormBuscarTexto>& propio,
                        QWidget* owner, const QString& titulo) {
  common::TFormBuscarTexto* buscar = common::FormBuscarTexto;
  if (buscar == nullptr) {
    // Made once and kept in `propio`, so later calls reuse the same dialog.
    if (!propio) propio = std::make_unique<common::TFormBuscarTexto>(owner);
    buscar = propio.get();
  }
  return buscar->Buscar(
      filas, repetir ? common::TFormBuscarTexto::kRepetirBusqueda : common::TFormBuscarTexto::kNuevaBusqueda, titulo);
}

int CodigoFilaRejilla(const QTableWidget& grid, int fila) {
  // Also covers the -1 that currentRow() gives when there is no current cell.
  if (fila < 0 || fila >= grid.rowCount() || grid.item(fila, 0) == nullptr) return 0;
  return grid.item(fila, 0)->data(Qt::UserRole).toInt();
}

bool BuscarEnRejilla(QTableWidget& grid, engine::TEngineQuery& q, bool repetir,
                     std::unique_ptr<common::TFormBuscarTexto>& propio, QWidget* owner, const QString& titulo) {
  const int actual = CodigoFilaRejilla(grid, grid.currentRow());
  if (actual > 0) q.Locate("CODIGO", actual);
  if (!BuscarTextoEnDatos(q, repetir, propio, owner, titulo)) return false;
  const int codigo = calc::Entero(q.FieldByName("CODIGO"));
  // Rows are matched by CODIGO rather than position, so grid and query need not share an order.
  for (int i = 0; i < grid.rowCount(); ++i) {
    if (CodigoFilaRejilla(grid, i) == codigo) grid.setCurrentCell(i, 0);
  }
  return true;
}

}  // namespace kit
