#include "app/warehouse/forms/rejilla_consulta.h"

#include "app/calc/calc_datos.h"
#include "app/warehouse/moneda.h"
#include "app/warehouse/salidas.h"

namespace warehouse {

void PrepararRejilla(QTableWidget& grid, std::span<const TColumnaRejilla> columnas) {
  grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid.setSelectionBehavior(QAbstractItemView::SelectRows);
  grid.setSelectionMode(QAbstractItemView::SingleSelection);
  grid.setColumnCount(static_cast<int>(columnas.size()));
  QStringList titulos;
  for (const TColumnaRejilla& c : columnas) titulos << QString::fromUtf8(c.titulo);
  grid.setHorizontalHeaderLabels(titulos);
}

int LlenarRejilla(QTableWidget& grid, engine::TEngineQuery& r, std::span<const TColumnaRejilla> columnas,
                  const std::function<void(QTableWidgetItem&, const engine::TDataSet&)>& marcar) {
  grid.setRowCount(0);
  int fila = 0;
  for (r.First(); !r.Eof(); r.Next(), ++fila) {
    grid.insertRow(fila);
    for (int c = 0; c < static_cast<int>(columnas.size()); ++c) {
      const engine::TField& campo = r.FieldByName(columnas[c].campo);
      auto* celda = new QTableWidgetItem(columnas[c].importe && !campo.IsNull() ? TextoImporte(LeerMonedaCero(campo))
                                                                                  : calc::Texto(campo));
      if (c == 0 && marcar) marcar(*celda, r);
      grid.setItem(fila, c, celda);
    }
  }
  return fila;
}

}  // namespace warehouse
