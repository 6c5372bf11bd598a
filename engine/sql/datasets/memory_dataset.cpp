// The in-memory dataset: rows in a map by row number, the order of addition,
// and the list of visible rows in the current order and filter.
#include "engine/sql/datasets/memory_dataset.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/files/text/collation.h"

namespace engine {
namespace {

// Needs nothing but "<", so it also orders booleans (false before true) and the kinds of a value.
int Sign(auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); }

// NULL first; texts as unsigned bytes (optionally upper-cased).
int CompareValues(const TValue& a, const TValue& b, bool case_insensitive) {
  // The flags mean "has a value": NULL against 5 gives Sign(false, true) = -1, and two NULLs give
  // 0. Past this line both sides hold a value.
  if (a.IsNull() || b.IsNull()) return Sign(!a.IsNull(), !b.IsNull());
  // Values of different kinds are ordered by kind alone, so each accessor below is called only on
  // a value of its own kind.
  if (a.GetKind() != b.GetKind()) return Sign(a.GetKind(), b.GetKind());
  switch (a.GetKind()) {
    case TValue::Kind::Integer: return Sign(a.Integer(), b.Integer());
    case TValue::Kind::Float: return Sign(a.Float(), b.Float());
    case TValue::Kind::Boolean: return Sign(a.Boolean(), b.Boolean());
    case TValue::Kind::String: {
      const std::string& x = a.String();
      const std::string& y = b.String();
      const std::size_t n = std::min(x.size(), y.size());
      for (std::size_t i = 0; i < n; ++i) {
        char cx = x[i], cy = y[i];
        if (case_insensitive) {
          cx = UpperCaseChar(cx);
          cy = UpperCaseChar(cy);
        }
        // Where char is signed, a byte above 127 would be negative and sort before the letters;
        // the casts prevent that.
        if (cx != cy) return Sign(static_cast<unsigned char>(cx), static_cast<unsigned char>(cy));
      }
      // The common part is equal, so the shorter text comes first: "AB" before "ABC".
      return Sign(x.size(), y.size());
    }
    case TValue::Kind::Null: break;
  }
  return 0;
}

}  // namespace

// Close has to run here, while virtual calls still reach this class's overrides; in the base
// destructor they no longer would.
TMemoryDataSet::~TMemoryDataSet() {
  try {
    Close();
  } catch (...) {
    // A destructor raises nothing: closing an in-memory dataset only frees memory.
  }
}

// ---------------------------------------------------------------- order and filter

void TMemoryDataSet::AddIndex(std::string_view name, std::string_view fields, TIndexOptions options) {
  for (const TIndexDef& index : indexes_)
    if (SameTextNoCase(index.Name, name)) DatabaseErrorFmt(kSDuplicateIndexName, {name});
  indexes_.push_back({std::string(name), std::string(fields), options});
}

// An undeclared name is refused before anything changes. On a closed dataset only the names are
// stored, and the key columns are looked up by InternalOpen.
void TMemoryDataSet::SetIndexName(std::string_view name) {
  if (!name.empty() && std::none_of(indexes_.begin(), indexes_.end(),
                                    [&](const TIndexDef& index) { return SameTextNoCase(index.Name, name); }))
    DatabaseErrorFmt(kSIndexNotFound, {name});
  if (Active()) CheckBrowseMode();
  const std::string old_name = std::exchange(index_name_, std::string(name));
  const std::string old_fields = std::exchange(index_field_names_, std::string());
  if (!Active()) return;
  try {
    PrepareOrder();
  } catch (...) {
    // PrepareOrder reads the two names, so both go back before it runs again; the caller then sees
    // the error with the former order in force.
    index_name_ = old_name;
    index_field_names_ = old_fields;
    PrepareOrder();
    throw;
  }
  // CurrentId is evaluated on the old list and place before RebuildVisible clears them, which is
  // how the current row stays current.
  RebuildVisible(CurrentId());
  Resync();
}

// Clears the index name as well, because PrepareOrder lets a named index win over a direct field
// list.
void TMemoryDataSet::SetIndexFieldNames(std::string_view fields) {
  if (Active()) CheckBrowseMode();
  const std::string old_name = std::exchange(index_name_, std::string());
  const std::string old_fields = std::exchange(index_field_names_, std::string(fields));
  if (!Active()) return;
  try {
    PrepareOrder();
  } catch (...) {
    index_name_ = old_name;
    index_field_names_ = old_fields;
    PrepareOrder();
    throw;
  }
  RebuildVisible(CurrentId());
  Resync();
}

// The key columns of the chosen order ("Field '%s' not found" for a name
// that is not a column).
void TMemoryDataSet::PrepareOrder() {
  // With neither a name nor a field list this stays empty and so does the key, which the other
  // methods take as the order of addition.
  std::string fields = index_field_names_;
  TIndexOptions options = 0;
  for (const TIndexDef& index : indexes_)
    if (!index_name_.empty() && SameTextNoCase(index.Name, index_name_)) {
      fields = index.Fields;
      options = index.Options;
    }
  std::vector<TKeyPart> key;
  std::size_t start = 0;
  // For "A; B" the first pass takes "A" and sets start to 2, the second takes " B", trims it and
  // sets start to 5, past the size of 4. An empty list makes one pass that adds nothing.
  while (start <= fields.size()) {
    std::size_t end = fields.find(';', start);
    if (end == std::string::npos) end = fields.size();
    std::string name = fields.substr(start, end - start);
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    if (!name.empty()) {
      const int column = FieldDefs().IndexOf(name);
      if (column < 0) DatabaseErrorFmt(kSFieldNotFound, {name});
      key.push_back({column, FieldDefs()[column].DataType});
    }
    start = end + 1;
  }
  // Assigned only once every name was found, so an unknown field raises with the previous key and
  // options untouched.
  key_ = std::move(key);
  key_options_ = options;
}

// While Filtered is false the function is only stored. Otherwise the list is rebuilt at once and,
// unlike a change of order, the dataset moves to its first row.
void TMemoryDataSet::SetRecordFilter(TRecordFilter filter) {
  if (Active() && Filtered()) CheckBrowseMode();
  record_filter_ = std::move(filter);
  if (Active() && Filtered()) {
    RebuildVisible(CurrentId());
    First();
  }
}

// The counters for row numbers and auto-increment values are not reset, so a bookmark from before
// cannot match a row added later.
void TMemoryDataSet::EmptyDataSet() {
  if (Active()) CheckBrowseMode();
  rows_.clear();
  physical_.clear();
  visible_.clear();
  pos_ = -1;
  if (Active()) Refresh();
}

// ---------------------------------------------------------------- rows

void TMemoryDataSet::CopyToFields(const TColumns& columns, TRecordBuffer& buffer) const {
  // Two numberings meet here: the buffer goes by position in the field list, the stored columns by
  // FieldNo - 1. Calculated and lookup fields are passed over, and their slots keep what they
  // held.
  for (int i = 0; i < FieldCount(); ++i) {
    const TField& field = Fields(i);
    const int column = field.FieldNo() - 1;
    if (field.FieldKind() == TFieldKind::fkData && column >= 0 && static_cast<std::size_t>(column) < columns.size())
      buffer[static_cast<std::size_t>(i)] = columns[static_cast<std::size_t>(column)];
  }
}

// The reverse of CopyToFields. The result has one value for each definition, and a column without
// a data field stays NULL.
TMemoryDataSet::TColumns TMemoryDataSet::CopyFromFields(const TRecordBuffer& buffer) const {
  TColumns columns(static_cast<std::size_t>(FieldDefs().Count()));
  for (int i = 0; i < FieldCount(); ++i) {
    const TField& field = Fields(i);
    const int column = field.FieldNo() - 1;
    if (field.FieldKind() == TFieldKind::fkData && column >= 0 && static_cast<std::size_t>(column) < columns.size())
      columns[static_cast<std::size_t>(column)] = buffer[static_cast<std::size_t>(i)];
  }
  return columns;
}

bool TMemoryDataSet::Visible(const TColumns& columns) {
  if (!Filtered() || !record_filter_) return true;
  TRecordBuffer row(static_cast<std::size_t>(FieldCount()));
  CopyToFields(columns, row);
  return TestRow(row, record_filter_);
}

// Both rows must already be in rows_, since at() raises for a missing one. A descending index
// flips the key comparison, which puts NULLs last, but not the final comparison by row number. Two
// different rows therefore never compare equal.
int TMemoryDataSet::CompareRows(TRowId a, TRowId b) const {
  const TColumns& x = rows_.at(a);
  const TColumns& y = rows_.at(b);
  for (const TKeyPart& part : key_) {
    const auto column = static_cast<std::size_t>(part.Column);
    int c = CompareValues(x[column], y[column], (key_options_ & ixCaseInsensitive) != 0);
    if (key_options_ & ixDescending) c = -c;
    if (c != 0) return c;
  }
  return Sign(a, b);
}

// Expects visible_ to be sorted and not to contain the row. With keys 10, 20, 30 in rows 1 to 3, a
// new row 4 with key 20 gets place 2, after its equal.
std::size_t TMemoryDataSet::OrderedPlace(TRowId id) const {
  const auto place = std::upper_bound(visible_.begin(), visible_.end(), id,
                                      [this](TRowId a, TRowId b) { return CompareRows(a, b) < 0; });
  return static_cast<std::size_t>(place - visible_.begin());
}

// Filters in order of addition, then sorts if there is a key. If the row to keep is gone or
// hidden, the first visible row becomes current; a keep of 0 matches no row, as numbers start at
// 1.
void TMemoryDataSet::RebuildVisible(TRowId keep) {
  stale_ = false;
  visible_.clear();
  for (TRowId id : physical_)
    if (Visible(rows_.at(id))) visible_.push_back(id);
  if (!key_.empty())
    std::stable_sort(visible_.begin(), visible_.end(), [this](TRowId a, TRowId b) { return CompareRows(a, b) < 0; });
  const std::int64_t place = VisiblePlace(keep);
  pos_ = place >= 0 ? place : (visible_.empty() ? -1 : 0);
}

std::int64_t TMemoryDataSet::VisiblePlace(TRowId id) const {
  const auto it = std::find(visible_.begin(), visible_.end(), id);
  return it == visible_.end() ? -1 : static_cast<std::int64_t>(it - visible_.begin());
}

// The removed row's place now belongs to the one that followed it. After removing the last of
// three rows, min(2, 1) = 1 picks the new last row.
void TMemoryDataSet::PlaceAfterRemoval(std::size_t place) {
  if (visible_.empty()) pos_ = -1;
  else pos_ = static_cast<std::int64_t>(std::min(place, visible_.size() - 1));
}

// 0 stands for "no current row"; no stored row has that number.
TMemoryDataSet::TRowId TMemoryDataSet::CurrentId() const {
  return pos_ >= 0 && static_cast<std::size_t>(pos_) < visible_.size() ? visible_[static_cast<std::size_t>(pos_)] : 0;
}

// ---------------------------------------------------------------- the storage side of the dataset

void TMemoryDataSet::InternalOpen() {
  // Columns added since the rows were stored start NULL.
  for (auto& [id, columns] : rows_) columns.resize(static_cast<std::size_t>(FieldDefs().Count()));
  // The names may have been set while closed, when their fields were not checked, so an unknown
  // field is raised here.
  PrepareOrder();
  // The filter is not run yet: InternalFirst builds the list, and the other moves do not look at
  // this flag.
  stale_ = true;
  pos_ = -1;
}

// Only the view is dropped; rows_ and physical_ stay for the next open.
void TMemoryDataSet::InternalClose() {
  visible_.clear();
  pos_ = -1;
  stale_ = true;
}

bool TMemoryDataSet::InternalFirst() {
  if (stale_) RebuildVisible(0);
  if (visible_.empty()) return false;
  pos_ = 0;
  return true;
}

bool TMemoryDataSet::InternalLast() {
  if (visible_.empty()) return false;
  pos_ = static_cast<std::int64_t>(visible_.size()) - 1;
  return true;
}

bool TMemoryDataSet::InternalNext() {
  // A refused move leaves pos_ where it was, so the last row stays current.
  if (pos_ < 0 || static_cast<std::size_t>(pos_ + 1) >= visible_.size()) return false;
  ++pos_;
  return true;
}

bool TMemoryDataSet::InternalPrior() {
  if (pos_ <= 0) return false;
  --pos_;
  return true;
}

// Needs a current row: without one CurrentId gives 0 and at() raises.
void TMemoryDataSet::InternalReadRecord(TRecordBuffer& buffer) { CopyToFields(rows_.at(CurrentId()), buffer); }

// Reads by place in the visible list without moving pos_.
bool TMemoryDataSet::InternalReadRow(std::int64_t n, TRecordBuffer& buffer) {
  if (n < 0 || static_cast<std::size_t>(n) >= visible_.size()) return false;
  CopyToFields(rows_.at(visible_[static_cast<std::size_t>(n)]), buffer);
  return true;
}

std::int64_t TMemoryDataSet::InternalRecordCount() { return static_cast<std::int64_t>(visible_.size()); }

std::int64_t TMemoryDataSet::InternalGetRowIndex() { return pos_; }

bool TMemoryDataSet::InternalGotoRow(std::int64_t n) {
  if (n < 0 || static_cast<std::size_t>(n) >= visible_.size()) return false;
  pos_ = n;
  return true;
}

TBookmark TMemoryDataSet::InternalGetBookmark() {
  const TRowId id = CurrentId();
  TBookmark bookmark(sizeof id);
  std::memcpy(bookmark.data(), &id, sizeof id);
  return bookmark;
}

// The size is checked before the bytes are copied. A row that was deleted or is hidden by the
// filter gives false, and the current row stays.
bool TMemoryDataSet::InternalGotoBookmark(const TBookmark& bookmark) {
  TRowId id = 0;
  if (bookmark.size() != sizeof id) return false;
  std::memcpy(&id, bookmark.data(), sizeof id);
  const std::int64_t place = VisiblePlace(id);
  if (place < 0) return false;
  pos_ = place;
  return true;
}

bool TMemoryDataSet::InternalAddRecord(const TRecordBuffer& buffer, bool append) {
  TColumns columns = CopyFromFields(buffer);
  for (int i = 0; i < FieldDefs().Count(); ++i)
    if (FieldDefs()[i].DataType == TFieldType::ftAutoInc)
      columns[static_cast<std::size_t>(i)] = TValue(++last_auto_inc_);
  const TRowId id = next_id_++;
  const TRowId current = CurrentId();
  // Without a current row there is nothing to insert before, so an insert then acts as an append.
  const bool at_end = append || current == 0;
  if (at_end) {
    physical_.push_back(id);
  } else {
    // With rows 1, 2, 3 and row 2 current, new row 4 gives 1, 4, 2, 3.
    physical_.insert(std::find(physical_.begin(), physical_.end(), current), id);
  }
  // Tested before the move on the next line empties the columns. The row must then be in rows_
  // before OrderedPlace, which compares stored rows.
  const bool visible = Visible(columns);
  rows_.emplace(id, std::move(columns));
  // A row the filter hides is stored all the same, and the current row does not change.
  if (!visible) return pos_ >= 0;
  const std::size_t place =
      !key_.empty() ? OrderedPlace(id) : (at_end ? visible_.size() : static_cast<std::size_t>(pos_));
  visible_.insert(visible_.begin() + static_cast<std::ptrdiff_t>(place), id);
  pos_ = static_cast<std::int64_t>(place);
  return true;
}

bool TMemoryDataSet::InternalModifyRecord(const TRecordBuffer& buffer) {
  const TRowId id = CurrentId();
  TColumns columns = CopyFromFields(buffer);
  TColumns& stored = rows_.at(id);
  for (int i = 0; i < FieldDefs().Count(); ++i)
    if (FieldDefs()[i].DataType == TFieldType::ftAutoInc)
      columns[static_cast<std::size_t>(i)] = stored[static_cast<std::size_t>(i)];
  // The filter judges the new values, while the stored ones are still in place.
  const bool visible = Visible(columns);
  stored = std::move(columns);
  const auto old_place = static_cast<std::size_t>(pos_);
  // The row leaves the list before its new place is sought, because its changed key could break
  // the sorting the search relies on. With keys 10, 20, 30 and 10 changed to 25, the list becomes
  // 20, 30 and the row returns at place 1.
  visible_.erase(visible_.begin() + static_cast<std::ptrdiff_t>(old_place));
  if (!visible) {
    PlaceAfterRemoval(old_place);
    return pos_ >= 0;
  }
  const std::size_t place = key_.empty() ? old_place : OrderedPlace(id);
  visible_.insert(visible_.begin() + static_cast<std::ptrdiff_t>(place), id);
  pos_ = static_cast<std::int64_t>(place);
  return true;
}

// Number and place are read first, since both depend on the lists changed below. The following row
// becomes current, or the new last one; false means no visible row is left.
bool TMemoryDataSet::InternalDelete() {
  const TRowId id = CurrentId();
  const auto place = static_cast<std::size_t>(pos_);
  rows_.erase(id);
  physical_.erase(std::find(physical_.begin(), physical_.end(), id));
  visible_.erase(visible_.begin() + static_cast<std::ptrdiff_t>(place));
  PlaceAfterRemoval(place);
  return pos_ >= 0;
}

bool TMemoryDataSet::InternalRefresh() {
  RebuildVisible(CurrentId());
  return pos_ >= 0;
}

// Keeps the current row if it still passes; the move to the first row is not made here.
void TMemoryDataSet::InternalFilterChanged() { RebuildVisible(CurrentId()); }

}  // namespace engine
