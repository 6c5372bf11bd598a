// A data grid: a QTableView over a data source's dataset (dataset_model.h).
//
// The grid and the dataset share one current row: when the dataset moves,
// the grid's current row follows (and scrolls into view); when the user
// clicks a row or moves with the keys, the dataset moves there (posting a
// pending edit first) and fires its scroll event. A move the dataset
// refuses is reported and the grid stays on the dataset's row. When the
// rows are read again (another order, filter or refresh), the grid stands
// on the dataset's row before any other listener of the re-read looks at
// the rows on screen.
//
// Multi-selection (SetMultiSelect): a click selects just the clicked row,
// Ctrl+click adds or removes it, Shift+click and Shift+arrows extend the
// selection from the last row chosen. The selection is kept as bookmarks of
// the dataset; extending it over rows not yet visited walks the dataset
// through them (each a move, as with the arrow keys). Any change of the rows
// (post, delete, refresh, another order or filter) clears the selection,
// since the rows it showed may have moved.
//
// Column order: a column's identity is its place in Columns() (the order the
// columns were given in); the user may drag a title to show the column at
// another position. ColumnOrder lists the identities left to right;
// SetColumnOrder and MoveColumn change it from the program. The order
// survives a re-read of the rows.
//
// Widths: a column is as wide as its width (its own or the field's), its
// title, and the texts of the rows a first screen shows (column_widths.h).
//
// The dataset is told how many rows the grid shows at once: a dataset whose
// rows come from a server brings the rows around a record it moves to with
// the move.
//
// Signals: TitleClick when a column title is clicked, DblClick on a double
// click in a cell, ColumnMoved when the user dragged a column to another
// position (display positions before and after; moves made by the program
// do not signal).
#pragma once

#include <QStringList>
#include <QTableView>
#include <set>
#include <vector>

#include "engine/sql/datasets/data_source.h"
#include "platform/grid/dataset_model.h"

namespace platform::grid {

class TDBGrid : public QTableView {
  Q_OBJECT

 public:
  explicit TDBGrid(QWidget* parent = nullptr);

  engine::TDataSource* DataSource() const { return model_->DataSource(); }
  void SetDataSource(engine::TDataSource* source);
  TDataSetTableModel* DataModel() const { return model_; }

  // Columns by field name; empty: every visible field.
  void SetColumns(std::vector<TGridColumn> columns);
  const std::vector<TGridColumn>& Columns() const { return model_->Columns(); }
  // Changes to one column after SetColumns (the others keep theirs).
  void SetColumnTitle(int column, const QString& title);
  void SetColumnWidthPx(int column, int width);
  void SetColumnVisible(int column, bool visible);
  void SetColumnAlignment(int column, Qt::Alignment alignment);
  // The column showing a field; -1 when none.
  int ColumnOfField(const QString& fieldName) const;

  // Identities in display order, left to right (hidden columns included).
  std::vector<int> ColumnOrder() const;
  // Ignored unless `order` holds every identity once.
  void SetColumnOrder(const std::vector<int>& order);
  // The column shown at a display position, and the position of a column;
  // -1 when out of range.
  int ColumnAt(int position) const;
  int PositionOf(int column) const;
  // Shows the column at that display position, shifting those between.
  void MoveColumn(int column, int position);

  bool MultiSelect() const { return multi_select_; }
  void SetMultiSelect(bool value);
  // The chosen rows, in the order they were chosen.
  const std::vector<engine::TBookmark>& SelectedBookmarks() const { return selected_; }
  void ClearSelection();
  // Adds or removes the dataset's current row.
  void SetCurrentRowSelected(bool selected);
  bool CurrentRowSelected() const;

 signals:
  void TitleClick(int column, const QString& fieldName);
  void DblClick();
  void ColumnMoved(int fromPosition, int toPosition);

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FollowDataSet(int row);
  // Tells the dataset how many rows the grid shows (TDataSet::ShowsRows).
  void TellRowsShown();
  void ApplyColumns();
  void OnRowsReset();
  void ExtendTo(int row);
  void PaintSelection();
  int Find(const engine::TBookmark& bookmark) const;

  TDataSetTableModel* model_;
  bool following_ = false;
  bool multi_select_ = false;
  bool walking_ = false;
  bool moving_ = false;  // a move made by the program
  int anchor_ = -1;
  std::vector<engine::TBookmark> selected_;
  std::set<int> selected_rows_;  // the same rows, for painting
  QStringList applied_;          // the columns whose widths were last set
};

}  // namespace platform::grid
