// A dataset whose rows live in memory: the columns are given in code
// (FieldDefs().Add before Open), rows are added through the dataset's own
// editing (Append/Post, AppendRecord) and stay while the dataset is closed,
// until EmptyDataSet. Used where a small table is needed without files (the
// tests of the dataset layer, of bound controls and grids, demos).
//
// Order: the order rows were added in (Insert places a row before the
// current one), or an index: named indexes declared with AddIndex and chosen
// with SetIndexName, or an order given directly by field names
// (SetIndexFieldNames). Rows added or changed take their place in the order.
// Ties keep the order of addition.
//
// Filter: a record filter written against the fields, applied while Filtered
// is true (the filter text is kept but not interpreted).
//
// Auto-increment columns: a posted new row gets the highest value given so
// far + 1 whatever was written into it; an edit keeps the stored value.
//
// Bookmarks name a row by a number that is never reused, so they stay valid
// across deletions of other rows and changes of order or filter.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/sql/datasets/dataset.h"

namespace engine {

// Options of an index of a memory dataset.
enum TIndexOption : unsigned {
  ixDescending = 1,
  ixCaseInsensitive = 2,
};
using TIndexOptions = unsigned;

class TMemoryDataSet : public TDataSet {
 public:
  // Decides whether a row is visible; the fields read the row under test.
  using TRecordFilter = std::function<bool(TDataSet&)>;

  TMemoryDataSet() = default;
  ~TMemoryDataSet() override;

  // ---- Order
  // Declares a named order over ";"-separated fields. "Duplicate index name"
  // for a name already declared (letter case ignored).
  void AddIndex(std::string_view name, std::string_view fields, TIndexOptions options = 0);
  const std::string& IndexName() const { return index_name_; }
  // Empty: the order of addition. "Index '%s' not found" for an undeclared
  // name. On an open dataset the current row stays current.
  void SetIndexName(std::string_view name);
  const std::string& IndexFieldNames() const { return index_field_names_; }
  // An ascending order over the named fields (empty: order of addition).
  void SetIndexFieldNames(std::string_view fields);

  // ---- Filter
  void SetRecordFilter(TRecordFilter filter);

  // ---- Rows
  // Deletes every row, open or closed (an open dataset is re-read).
  void EmptyDataSet();
  // Rows stored, visible or not.
  std::int64_t StoredRowCount() const { return static_cast<std::int64_t>(physical_.size()); }
  // The highest auto-increment value given so far (0 at first).
  std::int64_t LastAutoIncValue() const { return last_auto_inc_; }

 protected:
  void InternalInitFieldDefs() override {}
  void InternalOpen() override;
  void InternalClose() override;
  bool InternalFirst() override;
  bool InternalLast() override;
  bool InternalNext() override;
  bool InternalPrior() override;
  void InternalReadRecord(TRecordBuffer& buffer) override;
  bool InternalReadRow(std::int64_t n, TRecordBuffer& buffer) override;
  std::int64_t InternalRecordCount() override;
  std::int64_t InternalGetRowIndex() override;
  bool InternalGotoRow(std::int64_t n) override;
  TBookmark InternalGetBookmark() override;
  bool InternalGotoBookmark(const TBookmark& bookmark) override;
  bool InternalAddRecord(const TRecordBuffer& buffer, bool append) override;
  bool InternalModifyRecord(const TRecordBuffer& buffer) override;
  bool InternalDelete() override;
  bool InternalRefresh() override;
  void InternalFilterChanged() override;

 private:
  using TRowId = std::uint64_t;
  using TColumns = std::vector<TValue>;  // one value per column (FieldNo - 1)

  struct TIndexDef {
    std::string Name;
    std::string Fields;
    TIndexOptions Options = 0;
  };
  struct TKeyPart {
    int Column = 0;
    TFieldType Type = TFieldType::ftUnknown;
  };

  void CopyToFields(const TColumns& columns, TRecordBuffer& buffer) const;
  TColumns CopyFromFields(const TRecordBuffer& buffer) const;
  bool Visible(const TColumns& columns);
  int CompareRows(TRowId a, TRowId b) const;
  std::size_t OrderedPlace(TRowId id) const;
  void PrepareOrder();
  void RebuildVisible(TRowId keep);
  std::int64_t VisiblePlace(TRowId id) const;
  void PlaceAfterRemoval(std::size_t place);
  TRowId CurrentId() const;

  std::unordered_map<TRowId, TColumns> rows_;
  std::vector<TRowId> physical_;  // order of addition
  std::vector<TRowId> visible_;   // current order and filter
  std::int64_t pos_ = -1;         // place in visible_, -1: none
  TRowId next_id_ = 1;
  std::int64_t last_auto_inc_ = 0;
  std::vector<TIndexDef> indexes_;
  std::string index_name_;
  std::string index_field_names_;
  std::vector<TKeyPart> key_;
  TIndexOptions key_options_ = 0;
  TRecordFilter record_filter_;
  bool stale_ = true;  // visible_ is rebuilt at the next InternalFirst
};

}  // namespace engine
