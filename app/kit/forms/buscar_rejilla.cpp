#include "app/kit/forms/buscar_rejilla.h"

#include <QTableWidget>

#include "app/calc/calc_datos.h"
#include "common/buscar_texto.h"

namespace kit {

int CodigoFilaRejilla(const QTableWidget& grid, int fila) {
  if (fila < 0 || fila >= grid.rowCount() || grid.item(fila, 0) == nullptr) return 0;
  return grid.item(fila, 0)->data(Qt::UserRole).toInt();
}

bool BuscarEnRejilla(QTableWidget& grid, engine::TEngineQuery& q, bool repetir,
                     std::unique_ptr<common::TFormBuscarTexto>& propio, QWidget* owner, const QString& titulo) {
  const int actual = CodigoFilaRejilla(grid, grid.currentRow());
  if (actual > 0) q.Locate("CODIGO", actual);
  common::TFormBuscarTexto* buscar = common::FormBuscarTexto;
  if (buscar == nullptr) {
    if (!propio) propio = std::make_unique<common::TFormBuscarTexto>(owner);
    buscar = propio.get();
  }
  const bool hallado = buscar->Buscar(
      q, repetir ? common::TFormBuscarTexto::kRepetirBusqueda : common::TFormBuscarTexto::kNuevaBusqueda,
      titulo);
  if (!hallado) return false;
  const int codigo = calc::Entero(q.FieldByName("CODIGO"));
  for (int i = 0; i < grid.rowCount(); ++i) {
    if (CodigoFilaRejilla(grid, i) == codigo) grid.setCurrentCell(i, 0);
  }
  return true;
}

}  // namespace kit
