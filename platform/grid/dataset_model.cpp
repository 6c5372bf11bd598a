/*
 * Presents a dataset as a read-only table for Qt views. The inner link turns dataset notifications
 * into model signals: Reload for a changed set of rows, narrower updates for a change of state or
 * record. Stored rows are read on demand through Row and kept in a small cache, while the row
 * being edited is taken from the fields' current values. columns_ and fields_ run in parallel, and
 * cache_ and cached_ must be changed together.
 */
#include "platform/grid/dataset_model.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/binding/ansi_text.h"

namespace platform::grid {

using binding::AnsiToQString;

namespace {

constexpr std::size_t kCachedRows = 128;

Qt::Alignment ToQt(engine::TAlignment alignment) {
  switch (alignment) {
    case engine::TAlignment::taRightJustify: return Qt::AlignRight;
    case engine::TAlignment::taCenter: return Qt::AlignHCenter;
    case engine::TAlignment::taLeftJustify: break;
  }
  return Qt::AlignLeft;
}

}  // namespace

class TDataSetTableModel::TLink : public engine::TDataLink {
 public:
  explicit TLink(TDataSetTableModel& owner) : owner_(owner) {}

 protected:
  void ActiveChanged() override { owner_.Reload(); }
  void DataSetChanged() override { owner_.Reload(); }
  // Moving to another record changes no cell, so the cache stays and only the current row is
  // announced.
  void DataSetScrolled(int) override { emit owner_.CurrentRowChanged(owner_.CurrentRow()); }
  void RecordChanged(engine::TField*) override { owner_.RecordChanged(); }
  void StateChanged() override { owner_.StateChanged(); }

 private:
  TDataSetTableModel& owner_;
};

TDataSetTableModel::TDataSetTableModel(QObject* parent)
    : QAbstractTableModel(parent), link_(std::make_unique<TLink>(*this)) {}

TDataSetTableModel::~TDataSetTableModel() = default;

engine::TDataSource* TDataSetTableModel::DataSource() const { return link_->DataSource(); }

void TDataSetTableModel::SetDataSource(engine::TDataSource* source) {
  if (source == link_->DataSource()) return;
  link_->SetDataSource(source);
  Reload();
}

engine::TDataSet* TDataSetTableModel::DataSet() const { return link_->Active() ? link_->DataSet() : nullptr; }

void TDataSetTableModel::SetColumns(std::vector<TGridColumn> columns) {
  // An empty list brings back the default, the dataset's visible fields.
  given_ = std::move(columns);
  Reload();
}

void TDataSetTableModel::ResolveColumns() {
  fields_.clear();
  engine::TDataSet* dataset = DataSet();
  if (!given_.empty()) {
    columns_ = given_;
  } else {
    columns_.clear();
    if (dataset != nullptr)
      for (int i = 0; i < dataset->FieldCount(); ++i)
        if (dataset->Fields(i).Visible())
          columns_.push_back(TGridColumn{AnsiToQString(dataset->Fields(i).FieldName())});
  }
  for (const TGridColumn& column : columns_) {
    engine::TField* field = nullptr;
    if (dataset != nullptr) {
      if (const auto name = binding::QStringToAnsi(column.fieldName)) field = dataset->FindField(*name);
    }
    // Added even when null, so that fields_ keeps one entry per column and the indexes agree.
    fields_.push_back(field);
  }
}

engine::TField* TDataSetTableModel::ColumnField(int column) const {
  return column >= 0 && static_cast<std::size_t>(column) < fields_.size() ? fields_[static_cast<std::size_t>(column)]
                                                                          : nullptr;
}

int TDataSetTableModel::ColumnWidth(int column, int averageCharWidth) const {
  if (column < 0 || static_cast<std::size_t>(column) >= columns_.size()) return 0;
  const TGridColumn& given = columns_[static_cast<std::size_t>(column)];
  // A given width of 0 is kept; only a negative one asks for a computed width.
  if (given.width >= 0) return given.width;
  const engine::TField* field = ColumnField(column);
  const int chars = field != nullptr ? field->DisplayWidth() : 10;
  // Ten characters at an average of 7 give 10 * 7 + 8 = 78.
  return std::max(chars, 2) * averageCharWidth + 8;
}

int TDataSetTableModel::CurrentRow() const {
  const engine::TDataSet* dataset = DataSet();
  if (dataset == nullptr) return -1;
  // The record being inserted is shown as an extra row at the end, so its place comes from
  // edited_row_, not from RecNo.
  if (inserting_) return edited_row_;
  return static_cast<int>(dataset->RecNo()) - 1;
}

void TDataSetTableModel::Reload() {
  beginResetModel();
  cache_.clear();
  cached_.clear();
  ResolveColumns();
  rows_ = 0;
  // Reset before CurrentRow is used below, which would return the old or cleared edited_row_ while
  // inserting_ is set.
  inserting_ = false;
  edited_row_ = -1;
  if (engine::TDataSet* dataset = DataSet()) {
    const std::int64_t count = dataset->RecordCount();
    // Stops one short of the largest int, leaving room for the inserted row added below.
    rows_ = static_cast<int>(std::min<std::int64_t>(count, std::numeric_limits<int>::max() - 1));
    if (dataset->State() == engine::TDataSetState::dsInsert) {
      inserting_ = true;
      // With 5 stored rows the new one gets index 5 and rows_ becomes 6.
      edited_row_ = rows_++;
    } else if (dataset->State() == engine::TDataSetState::dsEdit) {
      edited_row_ = CurrentRow();
    }
  }
  endResetModel();
  // Sent after the reset has ended, so receivers already see the new row count.
  emit RowsReset();
  emit CurrentRowChanged(CurrentRow());
}

void TDataSetTableModel::StateChanged() {
  engine::TDataSet* dataset = DataSet();
  const bool insert = dataset != nullptr && dataset->State() == engine::TDataSetState::dsInsert;
  // Starting or ending an insert adds or removes a row, which needs a full reset; other state
  // changes only touch the rows handled below.
  if (insert != inserting_) {
    Reload();
    return;
  }
  const int before = edited_row_;
  edited_row_ = dataset != nullptr && dataset->State() == engine::TDataSetState::dsEdit ? CurrentRow() : -1;
  // Both the row that was being edited and the one now edited are refreshed, since each changes
  // between stored and live text. -1 means there is none.
  for (const int row : {before, edited_row_}) {
    if (row < 0) continue;
    // The stored row may differ from what the edit showed.
    if (auto it = cached_.find(row); it != cached_.end()) {
      cache_.erase(it->second);
      cached_.erase(it);
    }
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
  }
}

void TDataSetTableModel::RecordChanged() {
  const int row = edited_row_ >= 0 ? edited_row_ : CurrentRow();
  if (row < 0) return;
  // Forgets the stored copy, so the next paint reads the row again instead of showing the old
  // text.
  if (auto it = cached_.find(row); it != cached_.end()) {
    cache_.erase(it->second);
    cached_.erase(it);
  }
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

bool TDataSetTableModel::IsEditedRow(int row) const { return edited_row_ >= 0 && row == edited_row_; }

const engine::TRecordBuffer* TDataSetTableModel::Row(int row) const {
  if (auto it = cached_.find(row); it != cached_.end()) {
    // Moves the row to the front as the most recently used. Splicing a list keeps its iterators
    // valid, so the one in cached_ still holds.
    cache_.splice(cache_.begin(), cache_, it->second);
    return &cache_.front().second;
  }
  engine::TDataSet* dataset = DataSet();
  engine::TRecordBuffer buffer;
  // Only the columns' fields are used: a dataset may bring just those.
  const std::vector<const engine::TField*> used(fields_.begin(), fields_.end());
  // A failed read is not cached, so the next request tries again.
  if (dataset == nullptr || !dataset->ReadRow(row, buffer, used)) return nullptr;
  cache_.emplace_front(row, std::move(buffer));
  cached_[row] = cache_.begin();
  // The 129th row pushes out the one unused for longest. Its map entry goes first, because the key
  // is read from the list node about to be removed.
  if (cache_.size() > kCachedRows) {
    cached_.erase(cache_.back().first);
    cache_.pop_back();
  }
  // The pointer lasts only while the row stays cached; a later Row call or a reload can end it, so
  // use it at once.
  return &cache_.front().second;
}

int TDataSetTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TDataSetTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TDataSetTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_) return {};
  const engine::TField* field = ColumnField(index.column());
  // A column whose name matches no field still exists, but its cells stay blank.
  if (field == nullptr) return {};
  switch (role) {
    case Qt::DisplayRole: {
      // Read from the field itself, so changes not yet posted are visible; the cache would give
      // the stored text.
      if (IsEditedRow(index.row())) return AnsiToQString(field->DisplayText());
      // A failing read (a storage error) shows an empty cell; painting is
      // no place to raise.
      try {
        const engine::TRecordBuffer* row = Row(index.row());
        if (row == nullptr) return {};
        // The buffer is indexed by the field's place in the dataset, not by the column: a first
        // column showing the field with Index 3 reads slot 3.
        return AnsiToQString(field->TextOf((*row)[static_cast<std::size_t>(field->Index())], true));
      } catch (const std::exception&) {
        return {};
      }
    }
    case Qt::TextAlignmentRole: {
      const TGridColumn& column = columns_[static_cast<std::size_t>(index.column())];
      // The column's own alignment wins over the field's.
      const Qt::Alignment horizontal = column.alignment ? *column.alignment : ToQt(field->Alignment());
      return static_cast<int>(horizontal | Qt::AlignVCenter);
    }
    default: return {};
  }
}

QVariant TDataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || static_cast<std::size_t>(section) >= columns_.size())
    return QAbstractTableModel::headerData(section, orientation, role);
  const TGridColumn& column = columns_[static_cast<std::size_t>(section)];
  if (role == Qt::DisplayRole) {
    // Falls back from the given title to the field's label, and without a field to the bare name.
    if (!column.title.isEmpty()) return column.title;
    const engine::TField* field = ColumnField(section);
    return field != nullptr ? AnsiToQString(field->DisplayLabel()) : column.fieldName;
  }
  if (role == Qt::TextAlignmentRole && column.alignment) return static_cast<int>(*column.alignment | Qt::AlignVCenter);
  if (role == Qt::FontRole) {
    // Looked up by upper-case field name, so a font stays with its field when columns are
    // reordered or given again.
    const auto it = title_fonts_.find(column.fieldName.toUpper().toStdString());
    if (it != title_fonts_.end()) return it->second;
  }
  return QAbstractTableModel::headerData(section, orientation, role);
}

bool TDataSetTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
  // Only fonts of existing column titles are stored here; other requests go to the base class.
  if (orientation != Qt::Horizontal || role != Qt::FontRole || section < 0 ||
      static_cast<std::size_t>(section) >= columns_.size())
    return QAbstractTableModel::setHeaderData(section, orientation, value, role);
  // Columns showing the same field share this entry, and so the font.
  title_fonts_[columns_[static_cast<std::size_t>(section)].fieldName.toUpper().toStdString()] = value;
  emit headerDataChanged(orientation, section, section);
  return true;
}

}  // namespace platform::grid
