// A read-only grid of the warehouse windows filled from a query: one row
// per result row, texts as stored, amounts with two decimals, days as
// "dd/mm/yyyy", a Boolean as "SI" or nothing.
//
// TRejillaDatos shows the rows of an open data set the same way but reads
// only the rows it shows: its row count is the data set's, and a row's
// cells are written when the row is first painted or asked for (LeerFila),
// through the data set's row reader (a block of rows at a time, without
// moving the data set). A long list thus costs what a screen of it costs.
#pragma once

#include <QTableWidget>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace engine {
class TDataSet;
class TEngineQuery;
class TField;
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

class TRejillaDatos : public QTableWidget {
 public:
  explicit TRejillaDatos(QWidget* parent = nullptr) : QTableWidget(parent) {}

  // The rows of `datos` (open, or null for none) under `columnas`, the
  // value of `codigo` in each row's first cell's data (Qt::UserRole). Rows
  // read before are dropped. Returns the number of rows.
  int Mostrar(engine::TDataSet* datos, std::span<const TColumnaRejilla> columnas, const char* codigo);
  // Writes row `fila`'s cells when not written yet.
  void LeerFila(int fila);
  // The code of row `fila` (its cells read first); 0 when none.
  int Codigo(int fila);
  // The row of that code, reading the rows down to it; -1 when none.
  int FilaDeCodigo(int codigo);

 protected:
  void paintEvent(QPaintEvent* evento) override;

 private:
  engine::TDataSet* datos_ = nullptr;
  std::span<const TColumnaRejilla> columnas_;
  std::vector<const engine::TField*> campos_;  // the columns' fields, then the code's
  std::vector<bool> leidas_;
};

}  // namespace warehouse
