// TEngineTable: a dataset over one table of the engine, through a cursor
// (TDataCursor, engine/core/cursor.h).
//
// Where the table is: SessionName (empty: the default session),
// DatabaseName (a database component of that session, else the folder of
// the table), TableName. A table name with a folder part ("/" or "\" in it,
// or a drive "X:") makes that folder the database and keeps the file part,
// extension included, as the table name.
//
// Rows are the records the cursor's view shows: the order of the current
// index (IndexName; empty: the primary index, or physical order for a table
// without one) and the records Filter/Filtered and OnFilterRecord let
// through. Fields map to the table's fields one to one (engine types to the
// layer's: String, SmallInt, Integer, AutoInc, Word, LargeInt, Float,
// Money -> Currency, BCD, Boolean, Date, Time, TimeStamp -> DateTime, Memo
// blobs -> Memo, Graphic blobs -> Graphic, other blobs and Bytes -> Blob).
// An empty text is stored as NULL.
//
// Editing follows the session's lock protocol. Pessimistic: Edit locks the
// record and reads it again, so the edit starts from what is stored; the
// lock is held until Post or Cancel; a record another session holds raises
// 10258 (OnEditError may retry). Optimistic: Post writes only when the
// record is unchanged since it was read, else 8708. A record that another
// session deleted before Edit got its lock raises 8708.
//
// Auto-increment fields are given by the table when an appended row is
// posted (a value written before is replaced); an edit keeps the stored
// value.
//
// Bookmarks are the cursor's bookmarks of the index current when they were
// taken (the index number in front); they stay valid across deletions of
// other rows and are refused after a change of index.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/callbacks.h"
#include "engine/core/storage/descriptors.h"
#include "engine/sql/datasets/dataset.h"
#include "engine/sql/datasets/engine_dataset.h"
#include "engine/sql/datasets/engine_error.h"
#include "engine/sql/datasets/engine_table_maintenance.h"

namespace engine {

class TDataCursor;
class TDataDirectory;
class TEngineDatabase;
class TEngineSession;
class TFilter;
struct TCreateTableParams;

// Options of an index definition (as the engine's index definitions take
// them).
inline constexpr unsigned kIndexPrimary = 1;
inline constexpr unsigned kIndexUnique = 2;
inline constexpr unsigned kIndexDescending = 4;
inline constexpr unsigned kIndexCaseInsensitive = 8;

struct TEngineIndexDef {
  std::string Name;    // empty for the primary index
  std::string Fields;  // ";"-separated field names
  unsigned Options = 0;
  std::uint8_t Compression = 0;
};

// The table's indexes: the primary index first (when it has fields), then
// the secondary indexes in the table's order.
class TEngineIndexDefs {
 public:
  explicit TEngineIndexDefs(class TEngineTable& owner) : owner_(&owner) {}
  void Update();
  int Count() const { return static_cast<int>(items_.size()); }
  const TEngineIndexDef& operator[](int i) const { return items_.at(static_cast<std::size_t>(i)); }
  // Position of a name (letter case ignored), -1 when absent.
  int IndexOf(std::string_view name) const;
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  friend class TEngineTable;
  TEngineTable* owner_;
  std::vector<TEngineIndexDef> items_;
};


class TEngineTable : public TEngineDataSet {
 public:
  TEngineTable();
  ~TEngineTable() override;

  // ---- Where the table is (while closed; SessionName and DatabaseName in
  // TEngineDataSet)
  const std::string& TableName() const { return table_name_; }
  void SetTableName(std::string_view name);
  bool Exclusive() const { return exclusive_; }
  void SetExclusive(bool value);
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool value);

  // ---- Order
  const std::string& IndexName() const { return index_name_; }
  // On an open table the rows take the new order and the current row stays
  // current; 10022 for an index the table does not have (the order stays).
  void SetIndexName(std::string_view name);
  const std::string& GetIndexName() const { return index_name_; }
  TEngineIndexDefs& IndexDefs() { return index_defs_; }

  // ---- Table operations
  // Deletes every row, open or closed; an open table is read again (first
  // row). Needs the table to itself (11013 when another user has it open).
  void EmptyTable();
  // The last auto-increment value the table handed out; open or closed.
  std::int32_t GetLastAutoIncValue();
  // Creates the closed table from FieldDefs and the index definitions given
  // (the first may be the primary index: kIndexPrimary in its options).
  // Replaces an existing table of that name.
  void CreateTable(const std::vector<TEngineIndexDef>& indexes = {});
  // Creates the closed table from a whole engine definition (header values,
  // field descriptors with labels and defaults, index slots), as the
  // cursor's create operation takes it; an existing table is replaced only
  // when the definition says overwrite (engine_table_create.cpp).
  void CreateTable(const TCreateTableParams& definition);
  // Deletes the closed table's files.
  void DeleteTable();
  bool Exists();

  // ---- Table header (open or closed)
  std::uint16_t GetLocaleID();
  std::uint16_t GetSortID();
  std::uint16_t GetUserMajorVersion();
  std::uint16_t GetUserMinorVersion();
  std::string GetDescription();
  bool GetEncrypted();
  // The table's password, empty when it is not encrypted; for the caller
  // only (never logged).
  std::string GetPassword();
  std::uint16_t GetBlobBlockSize();
  // "3.00" and up for the current format; older formats sort lower.
  std::string GetFormatVersion();

  // ---- Maintenance of the closed table (engine_table_maintenance.cpp)
  TRestructureFieldDefs& RestructureFieldDefs() { return restructure_fields_; }
  TRestructureIndexDefs& RestructureIndexDefs() { return restructure_indexes_; }
  // Rebuilds the table to the pending lists with these header values;
  // `discard` deletes the previous files instead of keeping them as
  // ".DBK", ".IBK", ".BBK". Losses go to OnDataLost (none: accepted).
  // False when OnDataLost stopped it (the table is as it was).
  bool RestructureTable(std::uint16_t locale_id, std::uint16_t sort_id, std::uint16_t user_major,
                        std::uint16_t user_minor, bool encrypted, std::string_view password,
                        std::string_view description, std::uint16_t blob_block_size,
                        std::int32_t last_auto_inc, bool discard);
  // Verifies and repairs the table; `force_index_rebuild` rebuilds every
  // index. True when the table was found sound.
  bool RepairTable(bool force_index_rebuild = false);
  // True when the table was found sound; nothing is changed.
  bool VerifyTable();
  // Rewrites the table in the order of `index_name` ("": the primary index)
  // without the space of deleted records.
  void OptimizeTable(std::string_view index_name = {}, bool no_backup = false);
  // Converts a table of an older file format to the current one.
  void UpgradeTable();
  // Renames every file of the table; the component takes the new name.
  void RenameTable(std::string_view new_name);

  using TProgressEvent = std::function<void(TEngineTable&, int percent)>;
  using TSteppedProgressEvent = std::function<void(TEngineTable&, std::string_view step, int percent)>;
  using TLogEvent = std::function<void(TEngineTable&, std::string_view line)>;
  using TDataLostEvent = std::function<void(TEngineTable&, TDataLossCause cause, std::string_view context,
                                            bool& continue_, bool& stop_asking)>;
  TSteppedProgressEvent OnRepairProgress, OnUpgradeProgress;
  TLogEvent OnRepairLog, OnUpgradeLog;
  TProgressEvent OnOptimizeProgress, OnRestructureProgress;
  TDataLostEvent OnDataLost;

  // The records of the table's file, ignoring ranges and filters; 0 without
  // an engine cursor. The dataset must be open.
  std::int32_t GetTableRecordCount();

  // ---- Opening many tables
  // Opens each closed table of `tables` through `open_one` (the caller's
  // open with its own error handling; it may leave a table closed), in
  // order, as one by one. On a remote session the tables of each database
  // component that is connected go to the server together first, with the
  // index each will take, so that each open costs no request of its own
  // (remote_link.h, OpenAhead); what no open took is freed at the end.
  static void OpenTogether(const std::vector<TEngineTable*>& tables,
                           const std::function<void(TEngineTable&)>& open_one);

  // ---- An edit's lock with its post
  // While set, Edit takes no lock and reads nothing again: the row as read
  // is edited, and Post locks it, tests it against the row as stored and
  // writes it in one step (one request to a server from 3.35). A row
  // another user changed or deleted since it was read fails the post
  // (ENGINE_KEYORRECDELETED) and stays as stored; Cancel sends nothing.
  // For a walk that writes the rows it passes.
  void SetLockAtPost(bool on) { lock_at_post_ = on; }

  // ---- The fields a grid's rows bring
  // The fields (";"-separated names) that the rows a grid reads (ReadRow
  // with the fields it uses) bring from a server that can send part of
  // each record: a grid showing a few columns of wide records reads only
  // those, every other data field of such a row NULL. Whole records are
  // read instead for a reader using a field outside the list (or reading
  // whole rows: text searches, lookups, reports), while the dataset has an
  // OnCalcFields handler, and when a name is not a data field of the
  // table; lookup fields bring their key fields. The current record, an
  // edit and every move read whole records. Empty (as made): whole records.
  void SetRowFields(std::string_view names);
  const std::string& RowFields() const { return row_fields_; }

  // ---- For the layer and tests (Session and DatabaseText in TEngineDataSet)
  // The cursor while open, else null.
  TDataCursor* Cursor() const { return cursor_.get(); }

 protected:
  void InternalInitFieldDefs() override;
  void InternalOpen() override;
  void InternalClose() override;
  bool InternalFirst() override;
  bool InternalLast() override;
  bool InternalNext() override;
  bool InternalPrior() override;
  void InternalReadRecord(TRecordBuffer& buffer) override;
  bool InternalReadRow(std::int64_t n, TRecordBuffer& buffer) override;
  bool InternalReadRowFields(std::int64_t n, TRecordBuffer& buffer,
                             const std::vector<const TField*>& fields) override;
  std::int64_t InternalRecordCount() override;
  std::int64_t InternalGetRowIndex() override;
  bool InternalGotoRow(std::int64_t n) override;
  TBookmark InternalGetBookmark() override;
  bool InternalGotoBookmark(const TBookmark& bookmark) override;
  void InternalEdit() override;
  void InternalCancel() override;
  void InternalInitRecord(TRecordBuffer& buffer) override;
  bool InternalAddRecord(const TRecordBuffer& buffer, bool append) override;
  bool InternalModifyRecord(const TRecordBuffer& buffer) override;
  bool InternalDelete() override;
  bool InternalRefresh() override;
  void InternalFilterChanged() override;
  bool InternalLocate(const std::vector<TField*>& fields, const std::vector<TValue>& values,
                      TLocateOptions options) override;
  void FilterRecordToBuffer(std::uint8_t* record, TRecordBuffer& buffer) override;

 private:
  friend class TEngineIndexDefs;
  friend class TRestructureFieldDefs;
  friend class TRestructureIndexDefs;
  // Installs the maintenance events in a cursor's callback slots.
  void InstallMaintenanceHandlers(TDataCursor& cursor);

  void CheckInactive() const;
  // A closed cursor on the table with the table's settings.
  std::unique_ptr<TDataCursor> NewCursor(bool exclusive);
  // Opens cursor_ with the order and filters.
  void OpenCursor();
  // Fills FieldDefs (and the index list) from a cursor.
  void LoadFieldDefs(const TDataCursor& cursor);
  void LoadIndexDefs(TDataCursor& cursor);
  // Runs `action` on this table's open cursor, or on a temporary one when
  // the table is closed.
  void WithCursor(const std::function<void(TDataCursor&)>& action, bool open_cursor, bool exclusive = false);
  // Engine calls with this table's texts in errors of the support code.
  template <class F>
  decltype(auto) Call(F&& action) const;

  // Reads the record the cursor stands on into record_; false when none.
  bool ReadCursorRecord();
  // After a write or refresh: the record the cursor stands on, or the next
  // one, or the previous one. False when the view is empty.
  bool SettleOnRecord();
  // Values between record bytes and the layer's buffers.
  void RecordToBuffer(std::uint8_t* record, TRecordBuffer& buffer);
  void BufferToRecord(const TRecordBuffer& buffer, std::uint8_t* record, bool new_record);
  TValue ReadValue(const TEngineFieldDesc& field, std::uint8_t* record);
  void WriteValue(const TEngineFieldDesc& field, const TValue& value, std::uint8_t* record);
  std::string ReadBlob(const TEngineFieldDesc& field, std::uint8_t* record);
  void WriteBlob(const TEngineFieldDesc& field, std::uint8_t* record, const std::string& data);
  // Frees the blob buffers of the last write (kept on failure too).
  void ReleaseBlobs() noexcept;

  // The filters of TEngineDataSet on the table's cursor.
  void DropFilters() noexcept;
  void ApplyFilters();

  std::string table_name_;
  bool exclusive_ = false;
  bool read_only_ = false;
  std::string index_name_;
  TEngineIndexDefs index_defs_;
  TRestructureFieldDefs restructure_fields_;
  TRestructureIndexDefs restructure_indexes_;

  // While open.
  std::unique_ptr<TDataCursor> cursor_;
  std::vector<std::uint8_t> record_;      // the current record as read
  std::vector<std::uint8_t> row_record_;  // scratch of the row reader
  bool lock_at_post_ = false;
  bool edit_unlocked_ = false;  // the edit in progress took no lock
  std::string row_fields_;        // SetRowFields
  bool chosen_rows_ = false;      // a reader within row_fields_ is reading
  class TChosenRows;
  // The cursor's numbers of the fields the row blocks bring for a reader
  // within row_fields_ (empty: whole records).
  std::vector<std::uint16_t> RowFieldNumbers() const;

  // Rows read ahead for the row reader of a remote table (a grid's visible
  // rows come in one block request instead of a few requests each): the
  // records of rows [first, first + count) as the block read them. Any
  // other engine call of this table drops them (see Call), and so does a
  // change the table's counts show (a write through any cursor of this
  // session, or another workstation's once a reply reports it), another
  // index, or another view count.
  struct TRowBlock {
    bool valid = false;
    const TDataCursor* cursor = nullptr;
    std::uint8_t index = 0;
    std::int32_t view_count = 0;
    std::int32_t table_count = 0;
    std::int32_t slot_count = 0;
    double last_update = 0;
    std::int64_t first = 0;
    std::int64_t count = 0;
    // How many blocks before it a read on from block to block took (a
    // block's size grows with it; 0: the first of a read).
    int step = 0;
    // The cursor's number of its last record (a filtered view in index
    // order: where the next block starts after); 0 when not known.
    std::int32_t last_number = 0;
    std::vector<std::uint16_t> fields;  // what its records carry (empty: whole)
    std::vector<std::uint8_t> records;
  };
  // The stamp of the table as the cursor knows it now, and whether the
  // block holds row `n` under it.
  void StampRowBlock(TRowBlock& block) const;
  bool RowBlockHolds(std::int64_t n) const;
  // Reads the block around row `n`; false when the row cannot be read.
  bool ReadRowBlock(std::int64_t n);
  // A filtered view in index order numbers its records by their place in
  // the whole index (hidden ones counted), not by their row: its rows are
  // reached by reading on from the first, block after block.
  bool ViewNumbersSkipRows() const;
  // `carried`: the bytes a record of the block carries on the wire.
  bool ReadRowBlockOnward(std::int64_t n, std::size_t carried, std::vector<std::uint16_t> fields);
  // A move of a remote table to a record: the cursor's wish for the rows
  // around it that a grid shows (true; `fields`: what they carry), or for
  // the record alone (false). The rows the move brought become the row
  // reader's block when it first needs one (true), while the cursor sent
  // no request since; moved_rows_ holds their fields and the table's stamp
  // at the move (valid: rows were wished).
  bool WantRowsAround(std::vector<std::uint16_t>& fields);
  bool TakeRowsAround();
  mutable TRowBlock row_block_;
  TRowBlock moved_rows_;
  // Set while the row reader runs: its own calls keep the block.
  mutable bool keep_row_block_ = false;
};

template <class F>
decltype(auto) TEngineTable::Call(F&& action) const {
  if (!keep_row_block_) row_block_.valid = false;
  return EngineCall([this] { return DatabaseText(); }, table_name_, std::forward<F>(action));
}

}  // namespace engine
