#include "app/warehouse/forms/rejilla_consulta.h"

#include <string_view>

#include "app/calc/calc_datos.h"
#include "app/warehouse/moneda.h"
#include "app/warehouse/salidas.h"
#include "platform/grid/header_titles.h"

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

void MarcarOrden(QTableWidget& grid, std::span<const TColumnaRejilla> columnas, const char* campo) {
  int normal = -1;
  for (int c = 0; campo != nullptr && c < static_cast<int>(columnas.size()) && normal < 0; ++c) {
    if (std::string_view(columnas[c].campo) == campo) normal = c;
  }
  platform::grid::BoldTitlesBut(grid, normal);
}

int LlenarRejilla(QTableWidget& grid, engine::TEngineQuery& r, std::span<const TColumnaRejilla> columnas,
                  const std::function<void(QTableWidgetItem&, const engine::TDataSet&)>& marcar) {
  grid.setRowCount(0);
  int fila = 0;
  for (r.First(); !r.Eof(); r.Next(), ++fila) {
    grid.insertRow(fila);
    for (int c = 0; c < static_cast<int>(columnas.size()); ++c) {
      const engine::TField& campo = r.FieldByName(columnas[c].campo);
      const TColumnaRejilla& col = columnas[c];
      QString texto;
      if (col.si) {
        texto = !campo.IsNull() && campo.AsBoolean() ? QStringLiteral("SI") : QString();
      } else if (col.fecha) {
        texto = calc::Fecha(campo).toString("dd/MM/yyyy");
      } else if (col.importe && !campo.IsNull()) {
        texto = TextoImporte(LeerMonedaCero(campo));
      } else {
        texto = calc::Texto(campo);
      }
      auto* celda = new QTableWidgetItem(texto);
      if (c == 0 && marcar) marcar(*celda, r);
      grid.setItem(fila, c, celda);
    }
  }
  return fila;
}

}  // namespace warehouse
