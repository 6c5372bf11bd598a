// A read-only grid of the warehouse windows filled from a query: one row
// per result row, texts as stored, amounts with two decimals, days as
// "dd/mm/yyyy", a Boolean as "SI" or nothing.
#pragma once

#include <QTableWidget>
#include <functional>
#include <span>

namespace engine {
class TDataSet;
class TEngineQuery;
}  // namespace engine

namespace warehouse {

struct TColumnaRejilla {
  const char* campo;
  const char* titulo;
  bool importe;
  bool fecha = false;
  bool si = false;
};

// Titles, whole-row selection, no editing.
void PrepararRejilla(QTableWidget& grid, std::span<const TColumnaRejilla> columnas);
// Every title bold but the sorted column's (`campo`; none: nullptr).
void MarcarOrden(QTableWidget& grid, std::span<const TColumnaRejilla> columnas, const char* campo);
// The rows written; `marcar` may tag each row's first cell.
int LlenarRejilla(QTableWidget& grid, engine::TEngineQuery& consulta, std::span<const TColumnaRejilla> columnas,
                  const std::function<void(QTableWidgetItem&, const engine::TDataSet&)>& marcar = {});

}  // namespace warehouse
