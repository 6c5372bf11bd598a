// A table model over a data source's dataset, for QTableView.
//
// Rows are the dataset's visible rows in its current order; the model keeps
// no copy of the table. Cells are read through the dataset's row reader
// (TDataSet::ReadRow), which never moves the dataset nor fires its events, so
// painting cannot disturb the current row; a view asks only for the rows it
// shows, so a large dataset is never read whole. A few recently read rows are
// kept until the dataset next changes. The current row, while being edited
// or inserted, is shown from the dataset's fields instead, with the values
// typed so far; a row being inserted shows as the last row.
//
// Columns: given by field name (TGridColumn), or, when none are given, one
// per visible field. Titles, widths and alignments default to the fields'.
#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/sql/datasets/data_source.h"
#include "platform/grid/grid_columns.h"

namespace platform::grid {

class TDataSetTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TDataSetTableModel(QObject* parent = nullptr);
  ~TDataSetTableModel() override;

  engine::TDataSource* DataSource() const;
  void SetDataSource(engine::TDataSource* source);
  engine::TDataSet* DataSet() const;

  // Empty: one column per visible field of the open dataset.
  void SetColumns(std::vector<TGridColumn> columns);
  // The columns in use (the defaults when none were given).
  const std::vector<TGridColumn>& Columns() const { return columns_; }
  // The field a column shows; null when inactive or not found.
  engine::TField* ColumnField(int column) const;
  // A column's width in pixels for a font of that average character width.
  int ColumnWidth(int column, int averageCharWidth) const;

  // 0-based row of the dataset's current row; -1 when none.
  int CurrentRow() const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  // A title's own font (Qt::FontRole), kept by the column's field so that it
  // follows the column when the columns are given again in another order.
  bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role = Qt::EditRole) override;

 signals:
  // The dataset's current row moved or the rows were read again.
  void CurrentRowChanged(int row);
  // The rows changed (read again, another order, a post or delete).
  void RowsReset();

 private:
  class TLink;

  void Reload();
  void RecordChanged();
  void StateChanged();
  const engine::TRecordBuffer* Row(int row) const;
  bool IsEditedRow(int row) const;
  void ResolveColumns();

  std::unique_ptr<TLink> link_;
  std::vector<TGridColumn> given_;
  std::vector<TGridColumn> columns_;
  std::vector<engine::TField*> fields_;
  std::unordered_map<std::string, QVariant> title_fonts_;  // by upper-case field name
  int rows_ = 0;
  bool inserting_ = false;
  int edited_row_ = -1;  // the row shown from the fields (edit or insert)
  // Rows read lately, most recent first.
  mutable std::list<std::pair<int, engine::TRecordBuffer>> cache_;
  mutable std::unordered_map<int, std::list<std::pair<int, engine::TRecordBuffer>>::iterator> cached_;
};

}  // namespace platform::grid
