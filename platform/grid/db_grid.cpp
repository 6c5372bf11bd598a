/*
 * Keeps a table view and a dataset on the same row in both directions, and lays a multi-row
 * selection over them. Moves of the dataset arrive through the model's signals at FollowDataSet;
 * moves made in the view arrive at currentChanged, which passes them to the dataset, and
 * following_ stops the first path from setting off the second. Column changes go to the model
 * first and then through ApplyColumns, which sets widths and visibility. Chosen rows are held
 * twice, as bookmarks and as row numbers, which must change together; PaintSelection turns the
 * numbers into highlighting.
 */
#include "platform/grid/db_grid.h"

#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <algorithm>

#include "platform/binding/binding_errors.h"
#include "platform/grid/column_widths.h"
#include "platform/grid/header_titles.h"

namespace platform::grid {

namespace {

// Holds back the dataset's notifications while the selection walks rows.
class TControlsDisabled {
 public:
  explicit TControlsDisabled(engine::TDataSet& dataset) : dataset_(dataset) { dataset_.DisableControls(); }
  // Runs on every way out of the scope, an exception from a move included, so each DisableControls
  // gets its EnableControls.
  ~TControlsDisabled() { dataset_.EnableControls(); }
  TControlsDisabled(const TControlsDisabled&) = delete;
  TControlsDisabled& operator=(const TControlsDisabled&) = delete;

 private:
  engine::TDataSet& dataset_;
};

// Upper case makes two lists that differ only in letter case compare equal; a different order of
// the same names still counts as a change.
QStringList ColumnNames(const std::vector<TGridColumn>& columns) {
  QStringList names;
  for (const TGridColumn& column : columns) names << column.fieldName.toUpper();
  return names;
}

}  // namespace

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent), model_(new TDataSetTableModel(this)) {
  setModel(model_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  verticalHeader()->setVisible(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The hidden vertical header still decides the row height: a font 16 pixels high gives rows of
  // 22. TellRowsShown divides by this same size.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setSectionsClickable(true);
  // With highlighting off, TitleWidth measures titles in their own font rather than forcing bold.
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsMovable(true);
  // sectionMoved also fires for moveSection calls, so moving_ is what tells a user's drag from
  // MoveColumn.
  connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
    if (!moving_) emit ColumnMoved(from, to);
  });
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    const auto& columns = model_->Columns();
    if (column >= 0 && static_cast<std::size_t>(column) < columns.size())
      emit TitleClick(column, columns[static_cast<std::size_t>(column)].fieldName);
  });
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) emit DblClick();
  });
  // Read again, the grid stands on the dataset's row before the others who
  // hear of it (a panel fitting its columns to the rows on screen) look at
  // its rows: they see the rows it is going to show, not the former ones.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] { FollowDataSet(model_->CurrentRow()); });
  connect(model_, &TDataSetTableModel::CurrentRowChanged, this, &TDBGrid::FollowDataSet);
  connect(model_, &TDataSetTableModel::RowsReset, this, &TDBGrid::OnRowsReset);
  KeepColumnsWideToRows(*this);
}

void TDBGrid::SetDataSource(engine::TDataSource* source) { model_->SetDataSource(source); }

void TDBGrid::SetColumns(std::vector<TGridColumn> columns) {
  model_->SetColumns(std::move(columns));
  ApplyColumns();
}

int TDBGrid::ColumnOfField(const QString& fieldName) const {
  const auto& columns = model_->Columns();
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

// Like the three setters after it, changes a copy of the columns in use and gives the whole list
// back. Default columns thereby become given ones, and ApplyColumns sets every column's width
// again, not just this one's.
void TDBGrid::SetColumnTitle(int column, const QString& title) {
  std::vector<TGridColumn> columns = model_->Columns();
  if (column < 0 || static_cast<std::size_t>(column) >= columns.size()) return;
  columns[static_cast<std::size_t>(column)].title = title;
  SetColumns(std::move(columns));
}

void TDBGrid::SetColumnWidthPx(int column, int width) {
  std::vector<TGridColumn> columns = model_->Columns();
  if (column < 0 || static_cast<std::size_t>(column) >= columns.size()) return;
  columns[static_cast<std::size_t>(column)].width = width;
  SetColumns(std::move(columns));
}

void TDBGrid::SetColumnVisible(int column, bool visible) {
  std::vector<TGridColumn> columns = model_->Columns();
  if (column < 0 || static_cast<std::size_t>(column) >= columns.size()) return;
  columns[static_cast<std::size_t>(column)].visible = visible;
  SetColumns(std::move(columns));
}

void TDBGrid::SetColumnAlignment(int column, Qt::Alignment alignment) {
  std::vector<TGridColumn> columns = model_->Columns();
  if (column < 0 || static_cast<std::size_t>(column) >= columns.size()) return;
  columns[static_cast<std::size_t>(column)].alignment = alignment;
  SetColumns(std::move(columns));
}

std::vector<int> TDBGrid::ColumnOrder() const {
  std::vector<int> order;
  const int count = model_->columnCount();
  for (int position = 0; position < count; ++position) order.push_back(ColumnAt(position));
  return order;
}

// The range and duplicate checks together prove a permutation: with three columns {2, 0, 1}
// passes, while {2, 2, 0} stops at the second 2 before anything has moved.
void TDBGrid::SetColumnOrder(const std::vector<int>& order) {
  const int count = model_->columnCount();
  if (static_cast<int>(order.size()) != count) return;
  std::vector<bool> seen(order.size(), false);
  for (int column : order) {
    if (column < 0 || column >= count || seen[static_cast<std::size_t>(column)]) return;
    seen[static_cast<std::size_t>(column)] = true;
  }
  // Filling positions from the left keeps the settled ones in place, since each later column comes
  // from further right. For {2, 0, 1} over 0, 1, 2, moving column 2 to the front already gives the
  // order and the other two calls do nothing.
  for (int position = 0; position < count; ++position) MoveColumn(order[static_cast<std::size_t>(position)], position);
}

int TDBGrid::ColumnAt(int position) const {
  if (position < 0 || position >= model_->columnCount()) return -1;
  return horizontalHeader()->logicalIndex(position);
}

int TDBGrid::PositionOf(int column) const {
  if (column < 0 || column >= model_->columnCount()) return -1;
  return horizontalHeader()->visualIndex(column);
}

void TDBGrid::MoveColumn(int column, int position) {
  const int from = PositionOf(column);
  if (from < 0 || position < 0 || position >= model_->columnCount() || from == position) return;
  moving_ = true;
  horizontalHeader()->moveSection(from, position);
  moving_ = false;
}

void TDBGrid::ApplyColumns() {
  const int charWidth = fontMetrics().averageCharWidth();
  const auto& columns = model_->Columns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const int column = static_cast<int>(i);
    setColumnHidden(column, !columns[i].visible);
    int width = model_->ColumnWidth(column, charWidth);
    // A width of its own is kept; one taken from the field's length grows to
    // show the whole title.
    if (columns[i].width < 0) {
      // A field-based width of 60 with a title needing 85 becomes 85; a column given a width of 60
      // stays at 60.
      width = std::max(width, TitleWidth(*this, column));
    }
    setColumnWidth(column, width);
  }
  // Remembered so that OnRowsReset can tell a re-read of the same columns, which must leave widths
  // alone, from a new set that needs them applied.
  applied_ = ColumnNames(columns);
  ForgetDraggedWidths(*this);
}

void TDBGrid::OnRowsReset() {
  TellRowsShown();
  // Widths the user dragged survive a re-read of the same columns.
  if (ColumnNames(model_->Columns()) != applied_) ApplyColumns();
  // A reset that arrives while ExtendTo walks the rows must not wipe the selection being built.
  if (!walking_) {
    selected_.clear();
    selected_rows_.clear();
    anchor_ = -1;
  }
  PaintSelection();
}

void TDBGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  TellRowsShown();
}

void TDBGrid::TellRowsShown() {
  engine::TDataSet* dataset = model_->DataSet();
  // At least 1, so the division below is never by zero.
  const int row_height = std::max(1, verticalHeader()->defaultSectionSize());
  const int height = viewport()->height();
  // The extra row covers one cut off at the bottom: 400 pixels over rows of 22 gives 18 whole
  // rows, so 19 are told. A viewport no higher than one row tells nothing.
  if (dataset != nullptr && height > row_height) dataset->ShowsRows(height / row_height + 1);
}

// Puts the view on the given row without moving the dataset: following_ makes currentChanged
// return early while the current index is set. A row out of range, such as -1 for no current row,
// leaves the view without a current cell.
void TDBGrid::FollowDataSet(int row) {
  following_ = true;
  if (row < 0 || row >= model_->rowCount()) {
    selectionModel()->clearCurrentIndex();
  } else {
    // Keeps the user's column when there is one, stepping right past hidden columns but no further
    // than the last.
    int column = currentIndex().isValid() ? currentIndex().column() : 0;
    while (column < model_->columnCount() - 1 && isColumnHidden(column)) ++column;
    const QModelIndex target = model_->index(row, column);
    if (target != currentIndex()) setCurrentIndex(target);
    // Done even when the index is unchanged, as the row may have been scrolled out of view.
    scrollTo(target);
  }
  following_ = false;
  // A model reset empties the view's selection model, so the highlighting has to be put back from
  // selected_rows_.
  if (multi_select_) PaintSelection();
}

void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (following_ || !current.isValid()) return;
  engine::TDataSet* dataset = model_->DataSet();
  // Moving sideways within the dataset's row ends here, so it causes no dataset move.
  if (dataset == nullptr || current.row() == model_->CurrentRow()) return;
  // Model rows count from 0 and record numbers from 1: row 4 is record 5.
  binding::GuardedRun([&] { dataset->SetRecNo(current.row() + 1); });
  // A refused move (a post that failed) leaves the dataset where it was.
  if (model_->CurrentRow() != current.row()) FollowDataSet(model_->CurrentRow());
}

void TDBGrid::SetMultiSelect(bool value) {
  multi_select_ = value;
  // With NoSelection, clicks and keys still move the current cell but select nothing themselves,
  // leaving the highlighting to PaintSelection.
  setSelectionMode(value ? QAbstractItemView::NoSelection : QAbstractItemView::SingleSelection);
  ClearSelection();
  FollowDataSet(model_->CurrentRow());
}

void TDBGrid::ClearSelection() {
  selected_.clear();
  selected_rows_.clear();
  anchor_ = -1;
  PaintSelection();
}

// A linear search, because selected_ keeps the order in which rows were chosen.
int TDBGrid::Find(const engine::TBookmark& bookmark) const {
  const auto it = std::find(selected_.begin(), selected_.end(), bookmark);
  return it == selected_.end() ? -1 : static_cast<int>(it - selected_.begin());
}

bool TDBGrid::CurrentRowSelected() const {
  const engine::TDataSet* dataset = model_->DataSet();
  if (dataset == nullptr) return false;
  const engine::TBookmark bookmark = dataset->GetBookmark();
  return !bookmark.empty() && Find(bookmark) >= 0;
}

void TDBGrid::SetCurrentRowSelected(bool selected) {
  const engine::TDataSet* dataset = model_->DataSet();
  if (dataset == nullptr) return;
  const engine::TBookmark bookmark = dataset->GetBookmark();
  if (bookmark.empty()) return;
  const int found = Find(bookmark);
  const int row = model_->CurrentRow();
  // Acts only when the state really changes, so a bookmark is never added twice.
  if (selected && found < 0) {
    selected_.push_back(bookmark);
    selected_rows_.insert(row);
  } else if (!selected && found >= 0) {
    selected_.erase(selected_.begin() + found);
    selected_rows_.erase(row);
  }
  PaintSelection();
}

// Adds every row from the anchor to the given row, both included, and leaves the dataset on the
// given row. With the anchor at 5 and row 2 it visits 5, 4, 3, 2. It only adds: rows chosen
// earlier outside the range stay selected.
void TDBGrid::ExtendTo(int row) {
  engine::TDataSet* dataset = model_->DataSet();
  if (dataset == nullptr || row < 0) return;
  const int from = anchor_ >= 0 ? anchor_ : std::max(model_->CurrentRow(), 0);
  const int step = row >= from ? 1 : -1;
  walking_ = true;
  binding::GuardedRun([&] {
    // Lives inside the lambda so that notifications are enabled again while walking_ is still
    // true; a reset released at that moment then keeps the selection.
    TControlsDisabled quiet(*dataset);
    for (int r = from;; r += step) {
      dataset->SetRecNo(r + 1);
      const engine::TBookmark bookmark = dataset->GetBookmark();
      if (!bookmark.empty() && Find(bookmark) < 0) {
        selected_.push_back(bookmark);
        selected_rows_.insert(r);
      }
      if (r == row) break;
    }
  });
  walking_ = false;
  // The view has to catch up here, as the dataset's notifications were held back during the walk.
  FollowDataSet(model_->CurrentRow());
  PaintSelection();
}

void TDBGrid::PaintSelection() {
  if (!multi_select_) return;
  QItemSelection selection;
  for (const int row : selected_rows_)
    if (row >= 0 && row < model_->rowCount())
      selection.select(model_->index(row, 0), model_->index(row, model_->columnCount() - 1));
  // Replaces the whole highlighting, so an empty selected_rows_ clears it.
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void TDBGrid::mousePressEvent(QMouseEvent* event) {
  if (!multi_select_ || event->button() != Qt::LeftButton) {
    QTableView::mousePressEvent(event);
    return;
  }
  // A click below the last row gives an invalid index, whose row is -1.
  const int row = indexAt(event->position().toPoint()).row();
  if (row >= 0 && (event->modifiers() & Qt::ShiftModifier) && anchor_ >= 0) {
    setFocus(Qt::MouseFocusReason);
    ExtendTo(row);
    event->accept();
    return;
  }
  // The base handler moves the current cell, and through currentChanged the dataset. It must run
  // first because SetCurrentRowSelected works on the dataset's row; if the move was refused, the
  // check below leaves the selection untouched.
  QTableView::mousePressEvent(event);
  if (row < 0 || model_->CurrentRow() != row) return;
  if (event->modifiers() & Qt::ControlModifier) {
    SetCurrentRowSelected(!CurrentRowSelected());
  } else {
    ClearSelection();
    SetCurrentRowSelected(true);
  }
  // Set last, since ClearSelection resets the anchor to -1.
  anchor_ = row;
}

void TDBGrid::keyPressEvent(QKeyEvent* event) {
  const int before = model_->CurrentRow();
  QTableView::keyPressEvent(event);
  if (!multi_select_ || !(event->modifiers() & Qt::ShiftModifier)) return;
  const int after = model_->CurrentRow();
  if (after == before || after < 0) return;
  // The first Shift+arrow anchors at the row it left: going from row 3 to 4 selects both. Later
  // ones keep that anchor.
  if (anchor_ < 0) anchor_ = before >= 0 ? before : after;
  ExtendTo(after);
}

}  // namespace platform::grid
