// The cursor: the engine's programming interface to one table.
//
// Every table component, every SQL source table and every SQL result works
// through one TDataCursor. A cursor belongs to one database, names one
// table, and while open holds a use of the shared open table (TDataTable),
// its own copy of the table's field definitions, a current index and
// position, and its record buffer. What depends on where the table lives
// goes to the cursor's backend (cursor_backend.h), chosen when the cursor
// is made: the local backend works on the table's files in this process;
// for a remote session the remote backend makes the cursor a proxy for the
// server's cursor: each operation sends its request through the session's
// remote client and keeps the position, counts and records the replies
// carry.
//
// Life: created closed -> settings of a closed cursor -> Open -> open (reads,
// writes, navigation) -> Close -> closed ... -> destroyed. Settings of a
// closed cursor raise 10031 while open; a failed open leaves the cursor
// closed. A clone is an independent cursor on the same table.
//
// A cursor is used by one thread at a time. Local reads run between
// BeginRead and EndRead (TCursorReadBracket holds that bracket), which take
// the table's read lock when needed.
//
// This header is what the cursor's callers use. The cursor's state is a
// private base (cursor_state.h); the local backend's own helpers and state
// are declared in local_cursor.h, the remote backend's in
// remote/remote_cursor.h, both internal headers. The private members at
// the end of the class are the helpers that both backends use. The members
// are grouped by concern; each concern has its own source file, which also
// holds the local backend's side of its operations:
//   cursor_lifecycle.cpp    creation, settings, open, close, clone, refresh
//   local_cursor.cpp        the local backend's one-line entry points
//   remote/remote_cursor*.cpp  the remote backend: its requests, their wire
//                           forms and the state their replies leave
//   cursor_sync.cpp         read bracket, change counters; the local
//                           backend's read bracket
//   cursor_locks.cpp        record locks
//   cursor_index.cpp        current index, key comparison, tree path
//   cursor_defs.cpp         field definitions and lookups
//   cursor_defs_check.cpp   the checks of a replacement field list
//   cursor_defs_header.cpp  table header values (open or closed table)
//   cursor_defs_stored.cpp  the data file header of a closed table
//   cursor_defs_text.cpp    text-index settings and their stored form
//   cursor_callbacks.cpp    callback slots and their invokers
//   cursor_keys*.cpp        index selection, keys, finds; the local
//                           backend's selection, finds, key maintenance
//   cursor_range*.cpp       ranges and bookmarks; the local backend's
//                           range bounds and moves to a bookmark
//   cursor_indexes*.cpp     adding and removing indexes; the local
//                           backend builds and frees their pages
//   cursor_navigation*.cpp  first/last/next/prior, record numbers, counts;
//                           the local backend's moves, re-positioning and
//                           walks through the tree
//   cursor_fields*.cpp      field values, new records, validity checks,
//                           statement read locks, small forwards
//   cursor_records*.cpp     reading, appending, modifying, deleting records
//                           (the steps of the writes: the local backend)
//   cursor_write*.cpp       the write bracket, change test, write limits
//                           (the local backend)
//   cursor_blobs*.cpp       blob buffers of record buffers (blob_buffer.h);
//                           the local backend's blob support of the writes
//   cursor_text*.cpp        text search; the local backend's text index
//   cursor_filter*.cpp      filters (cursor_filter.h); the local backend
//                           rates them and keeps their record sets
#pragma once

#include <stdexcept>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/blob_buffer.h"
#include "engine/core/callbacks.h"
#include "engine/core/cursor_filter.h"
#include "engine/core/cursor_state.h"
#include "engine/base/errors.h"
#include "engine/core/storage/data_file.h"
#include "engine/core/storage/descriptors.h"
#include "engine/core/storage/index_page.h"
#include "engine/core/storage/table_context.h"
#include "engine/files/bitmap.h"
#include "engine/files/expr/evaluate.h"
#include "engine/files/support.h"
#include "engine/files/text/collation.h"
#include "engine/files/text/words.h"

namespace engine {

class TBlobBuffer;
class TCursorBackend;
class TDataDirectory;
struct TTableDefinition;
struct TCreateTableParams;
namespace verify_detail {
class TTableVerifier;
}  // namespace verify_detail
class TDataSession;
class TDataTable;
class TIndexFile;
class TLanguageStringList;
class TLocalCursorBackend;

// What a position block reports of where a cursor stands besides its key
// (TDataCursor::GetPositionNumbers).
struct TCursorPositionNumbers {
  std::int32_t record_number = 0;
  std::int32_t physical_record_number = 0;
  std::int32_t record_count = 0;
};

// Most field definitions a cursor holds.
inline constexpr std::uint16_t kMaxCursorFields = 1024;

// A cursor's place kept across a short excursion (a grid's row read):
// its bookmark and index, the position as the cursor knew it, its record
// buffer, and for a remote cursor the key the server last reported there.
// What a cursor last knew of its table's contents: the record count, the
// slot count and the last-update time (a remote cursor: as the last reply
// of any cursor of the session on the table reported them). Any write moves
// one of them.
struct TTableStamp {
  std::int32_t record_count = 0;
  std::int32_t slot_count = 0;
  double last_update = 0;
  bool operator==(const TTableStamp&) const = default;
};

struct TKeptCursorPlace {
  std::uint8_t index = 0;
  std::vector<std::uint8_t> bookmark;
  std::int32_t logical = 0;
  std::int32_t physical = 0;
  bool bof = false;
  bool eof = false;
  std::vector<std::uint8_t> record;
  std::vector<std::uint8_t> remote_key;
};

// Raised by a query's remote cursor whose table's fields changed on the
// server since the session read them (a restructure by another
// workstation): the statement is run again, from the table's new state
// (engine/sql/executor_select.cpp).
struct ERemoteLayoutChanged : std::runtime_error {
  ERemoteLayoutChanged() : std::runtime_error("the table's fields changed on the server") {}
};

class TDataCursor : public TFileCursor, public TTreeCursor, public TExprRecordSource, private TCursorState {
 public:
  // A closed cursor of `directory`. With `no_create` a remote cursor gets no
  // server-side cursor (clones and SQL results get their handle elsewhere).
  explicit TDataCursor(TDataDirectory& directory, bool no_create = false);
  // Closes (discarding) and releases everything; never raises.
  ~TDataCursor() override;
  TDataCursor(const TDataCursor&) = delete;
  TDataCursor& operator=(const TDataCursor&) = delete;

  // ---- Identity and settings of a closed cursor ---------------------------
  // Each setter raises 10031 while the cursor is open.

  TDataDirectory& Directory() const { return *directory_; }
  TDataSession& Session() const;
  bool IsRemote() const;
  // The cursor works on the table's files and keeps the record sets of its
  // view itself (rates filters by its indexes); a remote cursor's server
  // does that for it.
  bool KeepsRecordSets() const { return visible_records_ != nullptr; }
  // The open table while open, else null.
  TDataTable* Table() const { return table_; }

  const std::string& TableName() const { return table_name_; }
  // The file name part of `name`, without a ".DAT" extension (other
  // extensions stay).
  void SetTableName(std::string_view name);
  bool Exclusive() const { return exclusive_; }
  void SetExclusive(bool value);
  bool ExclusiveClone() const { return exclusive_clone_; }
  void SetExclusiveClone(bool value);
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool value);
  bool ReadOnlyFiles() const { return read_only_files_; }
  bool InMemory() const { return in_memory_; }
  void SetInMemory(bool value);
  // The index the opener makes current right after the open (empty: none):
  // a remote cursor takes an open made ahead only when it was made for
  // that index (remote/client_open_ahead.cpp).
  const std::string& IndexAfterOpen() const { return index_after_open_; }
  void SetIndexAfterOpen(std::string_view name) { index_after_open_ = name; }
  // The index number (kPhysicalOrderIndex: physical order) the opener makes
  // current right after the open (SetIndexNumber), or -1: a remote cursor
  // has the server make it current with the open (from 3.29), and the
  // opener's SetIndexNumber then asks nothing.
  int IndexNumberAfterOpen() const { return index_number_after_open_; }
  void SetIndexNumberAfterOpen(int number) { index_number_after_open_ = number; }
  // A query reads this cursor once, a block at a time from its start
  // (ReadRecordBlockFromBegin), and then lets it go: a remote cursor may
  // hold back its open and its filter for that first block's request, and
  // the server may free it with that block when it holds the whole view
  // (remote/remote_cursor_query.cpp). Set before the open.
  bool QueryRead() const { return query_read_; }
  void SetQueryRead(bool value) { query_read_ = value; }
  // Whether such a query reads blob values through the cursor as it takes
  // its records (a blob value is read through the server's cursor, which
  // then stays until the cursor goes). Unless told otherwise, it may.
  bool QueryReadsBlobs() const { return query_reads_blobs_; }
  void SetQueryReadsBlobs(bool value) { query_reads_blobs_ = value; }
  // Statement flags: ResultCursor may change while open; the other two not.
  bool ResultCursor() const { return result_cursor_; }
  void SetResultCursor(bool value) { result_cursor_ = value; }
  bool SourceCursor() const { return source_cursor_; }
  void SetSourceCursor(bool value);
  // A source cursor opens in physical order, or in the order of the index
  // named here when the table has that index (10031 while open), before its
  // first record with nothing read yet: a SetToBegin, a seek or
  // GetNextRecord places it.
  std::uint8_t SourceIndex() const { return source_index_; }
  void SetSourceIndex(std::uint8_t number);
  bool Temporary() const { return temporary_; }
  void SetTemporary(bool value);
  // Table maintenance flags.
  bool ForRepair() const { return for_repair_; }
  void SetForRepair(bool value) { for_repair_ = value; }
  bool Restructuring() const { return restructuring_; }
  void SetRestructuring(bool value) { restructuring_ = value; }
  // Keep the auto-increment values given in records; nothing when the table
  // has no auto-increment field.
  bool SuppressAutoInc() const { return suppress_auto_inc_; }
  void SetSuppressAutoInc(bool value);
  // Records per GETNEXTRECORD/GETPRIORRECORD request of a remote cursor (at
  // least 1; nothing for a local one); the dataset layer raises it while it
  // fills its buffers.
  std::int32_t RemoteBlockSize() const { return remote_block_size_; }
  void SetRemoteBlockSize(std::int32_t count) { remote_block_size_ = count < 1 ? 1 : count; }
  // The fields (numbers from 1) a remote cursor's record blocks carry
  // (ReadRecordBlock and its forms, from protocol 3.34): the records read
  // that way hold these fields and the record header, every other field
  // NULL. Empty (as made): whole records. Steps and single reads always
  // bring whole records; a local cursor reads whole records anyway.
  const std::vector<std::uint16_t>& BlockFields() const { return block_fields_; }
  void SetBlockFields(std::vector<std::uint16_t> fields) { block_fields_ = std::move(fields); }
  // The next SetToBookmark or SetToRecordNumber of a remote cursor (from
  // protocol 3.36) brings with its reply the record it arrives on, which
  // the GetCurrentRecord right after it reads without a request, and
  // `count` rows of the view from `before` rows above that record (carrying
  // the BlockFields), which TakeRowsAround gives; `count` 0: the record
  // alone. The wish goes with that one request; a local cursor ignores it.
  void WantRowsAround(std::int32_t before, std::int32_t count) {
    rows_around_before_ = before;
    rows_around_count_ = count;
  }
  // The rows the last positioning brought, when the cursor sent no request
  // since: rows [first, first + count) of the view (0-based, the row of
  // record number n being n - 1), `count` records laid out as
  // ReadRecordBlock lays them out. False when there are none.
  bool TakeRowsAround(std::int64_t& first, std::int32_t& count, std::vector<std::uint8_t>& records);

  // ---- Checks (raise with the table and database names) -------------------
  void CheckClosed() const;     // 10031 when open
  void CheckExclusive() const;  // 10253 when not exclusive
  void CheckWritable() const;   // 11013 when read-only

  // ---- Opening and closing -------------------------------------------------

  bool Active() const { return active_; }
  // Opens the table; nothing when already open. `already_open`: the server
  // cursor is open and the reply in hand carries its open block.
  void Open(bool already_open = false);
  // Closes; nothing when closed. The flag reaches the table's close
  // (destruction, failed opens and maintenance close with it). The record
  // this cursor holds locked is released.
  void Close(bool discard = false);
  // A new open cursor on the same table with the same settings, field
  // definitions, index and position.
  std::unique_ptr<TDataCursor> Clone();
  // Brings the cursor up to date with the table and puts it back on its
  // record.
  void Refresh();
  // Brings the cursor up to date with the table and puts it before the
  // first record (as SetToBegin), without first going back to the record
  // it stood on.
  void RefreshToBegin();

  // ---- Information -----------------------------------------------------------

  std::string GetDatabaseName() const;
  std::int64_t GetServerVersion() const;
  std::uint16_t GetProgressPercentStep() const;
  // Current index 255, or 0 on a table without a primary index of its own.
  bool IsPhysicalOrder() const;
  bool HasNoPrimaryIndex() const;
  std::uint8_t IndexNumber() const { return index_.number; }
  const std::string& IndexName() const { return index_.name; }
  std::uint16_t KeySize() const { return index_.desc.KeySize; }
  bool Bof() const { return position_.bof; }
  bool Eof() const { return position_.eof; }
  std::int32_t PhysicalRecNo() const { return position_.physical_rec_no; }

  // ---- Read bracket and change detection (cursor_sync.cpp) ------------------

  // BeginReadLocked under StrictChangeDetection, else SyncIfChanged;
  // nothing for exclusive cursors and read-only files.
  void BeginRead();
  // Takes the table's read lock (the table re-reads its headers) and
  // re-synchronises when the table changed; true when it did.
  bool BeginReadLocked() override;
  bool BeginBlobReadLocked() override;
  // Re-synchronises when the table's change counters moved; true when they did.
  bool SyncIfChanged();
  // Releases the table's read lock when one is held (10242 on failure).
  void EndRead();
  void SaveChangeCounters();
  // The table's change counters differ from the saved ones (false for an
  // exclusive cursor that is no exclusive clone, and for read-only files).
  bool TableChanged() const;
  int ReadAheadCount(int max, bool forward) override;

  // ---- Record locks (cursor_locks.cpp) ----------------------------------------

  // Locks record `record_no` (0: the current record): 10258 when a cursor of
  // this database holds it or the lock byte cannot be had.
  void LockRecord(std::int32_t record_no);
  // Unlocks record `record_no` (0: the current record); 10242 when this
  // table does not hold it.
  void UnlockRecord(std::int32_t record_no, bool local_only = false);
  // The record this cursor holds locked, 0 when none.
  std::int32_t LockedRecord() const { return locked_record_; }

  // ---- Current index, keys and tree path (cursor_index.cpp) ----------------

  // Makes index `number` current without re-positioning.
  void SelectIndex(std::uint8_t number);
  // -1, 0 or 1 comparing two keys of the current index over `length` bytes.
  int CompareKeys(const std::uint8_t* a, const std::uint8_t* b, std::uint16_t length) const override;
  // True for the indexes CompareKeys compares as plain bytes.
  bool ComparesBytes(bool& descending) const override;
  std::int32_t GetPathEntry() const override { return path_.Entry(); }
  void SetPathEntry(std::int32_t entry) override { path_.SetEntry(entry); }
  std::uint32_t GetPathPage() const override { return path_.Page(); }
  void SetPathPage(std::uint32_t page) override { path_.SetPage(page); }
  bool PushPath() override { return path_.Push(); }
  void PopPath() override { path_.Pop(); }
  void ResetPath() override { path_.Reset(); }
  TFileCursor* FileCursor() override { return this; }
  // The definition of index `number` (120 zero bytes for 255).
  TEngineIndexDesc GetIndexDef(std::uint8_t number) const;
  std::uint8_t GetIndexCount() const;

  // ---- Field definitions (cursor_defs.cpp) -----------------------------------

  std::uint16_t FieldCount() const { return field_count_; }
  std::uint16_t RecordSize() const { return record_size_; }
  bool HasConstraints() const { return has_constraints_; }
  bool HasDefaults() const { return has_defaults_; }
  bool HasComputedFields() const { return has_computed_fields_; }
  bool HasAutoInc() const { return has_auto_inc_; }
  // The cursor's definitions, position 1 at index 0.
  const std::vector<TEngineFieldDesc>& FieldDefs() const { return field_defs_; }
  // A number that stands for the list as it is now: every change of the
  // list gives it a new one, which no list of any cursor of the process had
  // before (never 0 once a list was loaded). The same number twice means the
  // same cursor with a list unchanged in between.
  std::uint64_t FieldDefsSerial() const { return field_defs_serial_; }
  // Replaces the list (result column lists, clones). The definitions are
  // checked first (computed columns allowed, offsets kept); computed columns
  // are laid out after the record.
  void SetFieldDefs(const std::vector<TEngineFieldDesc>& definitions);
  // Lays out the computed columns and fills the origin texts of the list.
  void InitFieldOrigins();
  // Definition n: by position, or by field number while restructuring.
  TEngineFieldDesc GetFieldDef(std::uint16_t n) const;
  // 9985 when n is 0 or above the field count.
  TEngineFieldDesc GetFieldDefByPosition(std::uint16_t n) const;
  // 9985 when no definition has that number.
  TEngineFieldDesc FindFieldDefByNumber(std::uint16_t field_no) const;
  // Letter case ignored; 9985 with the name when none.
  TEngineFieldDesc FindFieldDefByName(std::string_view name) const;
  // The table's definition n (by position; by number while restructuring).
  TEngineFieldDesc GetTableFieldDef(std::uint16_t n) const;
  // Position of the table field of that name (case ignored), 0 when none.
  std::uint16_t GetFieldNumber(std::string_view name) const;
  std::uint16_t GetFieldCount() const;
  std::uint16_t GetBlobFieldCount() const;
  std::uint16_t GetPhysicalRecordSize() const;
  // The cursor's record buffer (RecordSize bytes while open).
  std::vector<std::uint8_t>& RecordBuffer() { return record_buffer_; }

  // ---- Table header values (cursor_defs_header.cpp) --------------------------
  // Each reads the open table when the cursor is open, else the table's
  // stored data file header.

  // The 127 header bytes: of the open table, else read from the data file
  // (an encrypted table needs its password: the password callback is asked
  // while the session lacks it, 10498 when it gives up). A file of another
  // format version keeps only its version byte.
  std::array<std::uint8_t, kDataHeaderSize> GetDataHeader();
  std::int32_t GetLastAutoIncValue();
  std::uint16_t GetBlobBlockSize();
  std::uint16_t GetBlobBlockDataSize();
  std::uint16_t GetLocaleId();
  std::uint16_t GetSortId();
  std::uint16_t GetUserMajorVersion();
  std::uint16_t GetUserMinorVersion();
  // The stored user major version of each of `tables` in this closed
  // cursor's database, in order; empty where a table cannot be read. A
  // served database answers them all in one exchange where its server
  // takes it. The cursor's own table name is left as it was.
  std::vector<std::optional<std::uint16_t>> GetUserMajorVersions(const std::vector<std::string>& tables);
  std::string GetTableVersion();
  std::string GetDescription();
  bool GetEncrypted();
  // The table's password, empty when it is not encrypted. Handed only to the
  // caller, never written anywhere.
  std::string GetPassword();
  std::uint16_t LanguageId() const { return language_id_; }
  std::uint16_t SortId() const { return sort_id_; }
  const TCollationMap& CollationMap() const { return collation_map_; }

  // ---- Text-index settings (cursor_defs_text.cpp) ----------------------------

  // Makes sure the cursor holds the table's settings (loaded once).
  void LoadTextIndexParams();
  const TLanguageStringList& GetStopWords();
  TCharSet GetSpaceChars();
  TCharSet GetIncludeChars();
  // Replaces the words (null empties the list) and both sets; written into
  // the index file at the next close of a local cursor. A word longer than
  // 255 characters cannot be stored: 10026 naming the text index, before
  // anything changes.
  void SetTextIndexParams(const TLanguageStringList* stop_words, const TCharSet& space_chars,
                          const TCharSet& include_chars);
  bool TextIndexChanged() const { return text_index_changed_; }
  bool TextIndexLoaded() const { return text_index_loaded_; }

  // ---- Callbacks (cursor_callbacks.cpp) ---------------------------------------
  // The slots are emptied by Close.

  const TCursorCallbacks& Callbacks() const { return callbacks_; }
  void SetPasswordHandler(TPasswordRequestCallback handler);
  void SetRepairProgressHandler(TSteppedProgressCallback handler);
  void SetRepairLogHandler(TLogCallback handler);
  void SetUpgradeProgressHandler(TSteppedProgressCallback handler);
  void SetUpgradeLogHandler(TLogCallback handler);
  void SetOptimizeProgressHandler(TProgressCallback handler);
  void SetRestructureProgressHandler(TProgressCallback handler);
  void SetDataLostHandler(TDataLostCallback handler);
  // The password slot's answer; false when it is empty.
  bool DoPasswordRequest();
  void DoRepairProgress(std::string_view step, std::uint16_t percent);
  void DoRepairLog(const std::string& line) override;
  void DoUpgradeProgress(std::string_view step, std::uint16_t percent);
  void DoUpgradeLog(std::string_view line);
  void DoIndexProgress(std::uint16_t percent);
  void DoOptimizeProgress(std::uint16_t percent);
  void DoRestructureProgress(std::uint16_t percent);
  // Both flags in/out; nothing changes when the slot is empty.
  void DoDataLost(TDataLossCause cause, std::string_view context, bool& continue_restructure, bool& stop_asking);
  // An upgrade reports the repair it runs through its own upgrade handlers.
  void ForwardRepairToUpgrade();

  // =========================================================================
  // Indexes, keys, ranges and bookmarks
  // =========================================================================

  // Selects the index (letter case ignored; "" is the primary index) and
  // stays on the same record; 10022 when there is none. Nothing when it is
  // already current (the range stays).
  void SetIndexName(std::string_view name);
  void SetIndexNumber(std::uint8_t number);
  bool IndexExists(std::string_view name) const;
  std::array<std::uint16_t, kMaxIndexFields> GetIndexFieldNumbers(std::uint8_t number) const;

  // The current index's key of a record buffer (KeySize bytes written).
  void BuildKey(const std::uint8_t* record, std::uint8_t* key) const;

  // The key definition of one index, current or not: a write builds and
  // inserts the keys of every index through these without making each one
  // current in turn. Valid until the cursor selects or loads an index.
  struct TIndexKeys {
    std::uint8_t number = kPhysicalOrderIndex;
    const TEngineIndexDesc* desc = nullptr;
    const std::vector<TEngineFieldDesc>* key_fields = nullptr;
  };
  TIndexKeys IndexKeys(std::uint8_t number);
  // As BuildKey, CompareKeys and ComparesBytes, for index `index`.
  void BuildKey(const TIndexKeys& index, const std::uint8_t* record, std::uint8_t* key) const;
  int CompareKeys(const TIndexKeys& index, const std::uint8_t* a, const std::uint8_t* b, std::uint16_t length) const;
  bool ComparesBytes(const TIndexKeys& index, bool& descending) const;
  // The record-id index key: status byte, then the record id as a key.
  void BuildRecordIdKey(const std::uint8_t* record, std::uint8_t* key) const;

  // Finds a key of the current index (`key_given`: `key_or_record` is a key,
  // else a record buffer whose key is built). `field_count` 1..n-1, a
  // non-unique index or a `partial_length` make it a prefix search. The
  // record found is copied into `record_out` when given. False in physical
  // order, or when not found.
  bool FindKey(bool key_given, const std::uint8_t* key_or_record, std::int32_t field_count, bool nearest,
               std::uint8_t partial_length, std::uint8_t* record_out);
  // Inclusive bounds on the current index (absent bounds: open); nothing in
  // physical order.
  void SetRange(bool key_given, const std::uint8_t* start, std::int32_t start_fields, const std::uint8_t* end,
                std::int32_t end_fields);
  void ResetRange();
  bool RangeActive() const { return range_.active; }

  // Physical order: 4 bytes (the physical record number); index order: the
  // current entry's key (KeySize bytes).
  std::uint16_t GetBookmarkSize() const;
  void GetBookmark(std::uint8_t* bookmark) const;
  std::vector<std::uint8_t> GetBookmark() const;
  int CompareBookmarks(const std::uint8_t* a, const std::uint8_t* b) const;
  // The place to come back to after a short excursion, and the return: the
  // position and record buffer as they were. A remote cursor returns
  // without a request (each request carries the place it starts from); a
  // local one, or one whose index changed meanwhile, goes to the bookmark
  // and reads its record again.
  TKeptCursorPlace KeepPlace() const;
  TTableStamp KnownTableStamp() const;
  void ReturnToPlace(const TKeptCursorPlace& place);

  // Adds and builds a secondary index (exclusive cursor unless Temporary).
  // Over records with duplicate values a unique index is not kept: 9729
  // naming it, the half-built index removed, every record kept.
  void AddIndex(TEngineIndexDesc definition, std::uint8_t option = 0);
  // 10022 when no index has that name; `remove` moves later ones down.
  void DeleteIndex(std::string_view name, bool remove = true);
  void DropIndexByNumber(std::uint8_t number, bool remove);
  void SetIndexDefinition(std::uint8_t number, const TEngineIndexDesc& definition);
  void SetIndexNameAndFields(std::uint8_t number, const TEngineIndexDesc& definition);


  // =========================================================================
  // Navigation and record positions
  // =========================================================================
  // Record buffers are RecordSize bytes; moving operations zero-fill the
  // caller's buffer when there is no record to return.

  void SetToBegin();
  void SetToEnd();
  // 1-based within the view; true when the cursor stands on that number.
  bool SetToRecordNumber(std::int32_t record_number);
  // 0 or ENGINE_EOF.
  TEngineErrorCode GetNextRecord(std::uint8_t* record);
  // 0 or ENGINE_BOF.
  TEngineErrorCode GetPriorRecord(std::uint8_t* record);
  // In: records wanted; out: records read.
  TEngineErrorCode ReadRecordBlock(std::int32_t& count, std::uint8_t* records);
  // SetToBegin and GetNextRecord (a remote cursor: one request for both).
  TEngineErrorCode GetFirstRecord(std::uint8_t* record);
  // SetToBegin and ReadRecordBlock (a remote cursor: one request for both).
  TEngineErrorCode ReadRecordBlockFromBegin(std::int32_t& count, std::uint8_t* records);
  // SetToRecordNumber and, when the cursor stands there, ReadRecordBlock of
  // the records after it (a remote cursor: one request for both). False,
  // with `count` 0, when the number is outside the view.
  bool ReadRecordBlockAfter(std::int32_t record_number, std::int32_t& count, std::uint8_t* records);
  // Up to `count` (at least 1) GetNextRecord steps (GetPriorRecord with
  // !forward) into `record`, calling `after_step` with each step's result
  // while the cursor stands where that step left it; stops after the first
  // step that finds no record. A local cursor takes them in one read
  // bracket (the table's changes are looked for once, as in
  // ReadRecordBlock) instead of one per step. Returns the steps taken.
  std::int32_t StepRecords(bool forward, std::int32_t count, std::uint8_t* record,
                           const std::function<void(TEngineErrorCode)>& after_step);
  std::int32_t GetRecordNumber() const;
  std::int32_t GetPhysicalRecordNumber() const;
  std::int32_t GetRecordCount() const;
  // GetRecordNumber, GetPhysicalRecordNumber and GetRecordCount at once,
  // and GetBookmark into `bookmark` (GetBookmarkSize() bytes): what a
  // position block reports, for a local cursor without a call per number.
  TCursorPositionNumbers GetPositionNumbers(std::uint8_t* bookmark) const;
  std::int32_t GetTableRecordCount() const;
  std::int32_t GetPhysicalRecordCount() const;
  bool SetToBookmark(const std::uint8_t* bookmark, bool keep_crack = false, bool already_synchronised = false);
  // 0 or ENGINE_RECNOTFOUND.
  TEngineErrorCode SetToCursor(TDataCursor& other);

  // =========================================================================
  // Field values, new records, checks, statement support
  // =========================================================================

  // Field `field`: position in the cursor's list (field number while
  // restructuring). `value` may be null; it receives PhysicalSize bytes (4
  // for a blob reference).
  void GetField(std::uint16_t field, const std::uint8_t* record, bool& is_null, void* value) const;
  // `value` null stores null. A computed field changes only with `force`.
  void PutField(std::uint16_t field, std::uint8_t* record, bool blob_null, bool force, const void* value);
  // The same by the table's field list.
  void GetTableField(std::uint16_t field, const std::uint8_t* record, bool& is_null, void* value) const;
  void PutTableField(std::uint16_t field, std::uint8_t* record, bool blob_null, const void* value);
  // An empty record (RecordSize bytes) with the table fields' defaults; the
  // CURRENT_ words take the clock now. A default text that does not read as
  // its type raises EConvertError.
  void InitRecord(std::uint8_t* record);
  // Required, minimum and maximum of every table field, in field order: the
  // first failure raises 9732, 9730 or 9731 naming the field. A null value
  // compares as zero (an empty text); limits are inclusive.
  void CheckValidity(const std::uint8_t* record);
  void ClearRecordBuffer(std::uint8_t* record) const;
  std::uint8_t* GetRecordBuffer() { return record_buffer_.data(); }

  // The data file's descriptor at position n, SlotNo filled; 9985 outside.
  TEngineFieldDesc GetTableFieldDefByPosition(std::uint16_t n) const;
  // By field number or by name (case ignored), SlotNo filled; false and the
  // buffer untouched when there is none.
  bool GetTableFieldDefByNumber(std::uint16_t field_no, TEngineFieldDesc& definition) const;
  bool FindTableFieldDef(std::string_view name, TEngineFieldDesc& definition) const;
  // The table's definition of the cursor's column of that name (9985 when
  // none); false, with the column's own definition, for a column without
  // an origin field.
  bool GetFieldDefByName(std::string_view name, TEngineFieldDesc& definition) const;
  // Replaces number, name, subtype, label, required and the constant texts
  // of table field n; its type and place in the record stay.
  void SetTableFieldDef(std::uint16_t n, const TEngineFieldDesc& definition);
  // 0 when the table has no blob fields.
  std::int32_t GetBlobBlockCount() const;
  std::int32_t BlobBlocksFor(std::int64_t length);

  // The statement read lock of the cursor's table (10249, 10242); nothing
  // for exclusive cursors and read-only files. A change by another user is
  // taken up and the cursor goes back to its record (or the one after it).
  void LockForRead();
  void UnlockForRead();
  // Raises a nonzero code naming the blob field; returns for 0.
  void CheckBlobError(TEngineErrorCode code, std::string_view field_name) const;
  void SetNoPrimaryIndexFlag(bool value);
  void DiscardBuffers();
  void SetIndexRecordCount(std::int32_t count);
  void IncRecordCount();
  void DecRecordCount();

  // =========================================================================
  // Reading and writing records, record locks and change detection
  // =========================================================================

  // 0, ENGINE_BOF, ENGINE_EOF or ENGINE_NOCURRREC; with `lock`, an edit
  // starts (pessimistic: record locked and change test; optimistic: test).
  TEngineErrorCode GetCurrentRecord(std::uint8_t* record, bool lock = false);
  TEngineErrorCode CloneCurrentRecord(std::uint8_t* record);
  // The record id is written into `record` (unless auto-increment values
  // are kept). A failure leaves the table exactly as it was.
  void AppendRecord(std::uint8_t* record, bool reposition = true);
  void ModifyRecord(std::uint8_t* record, bool unlock = true, bool reposition = true);
  // An edit that took no lock: locks the current record, tests it against
  // `read` (the caller's copy as read), writes `record` and unlocks. A
  // remote cursor does it in one request where its server can.
  void ModifyRecordAsRead(const std::uint8_t* read, std::uint8_t* record, bool reposition = true);
  // `record`: the caller's copy of the current record.
  void DeleteRecord(const std::uint8_t* record, bool reposition = true);
  void CancelRecord();
  // The write bracket around every change.
  void BeginWrite();
  void EndWrite();
  void FinishWrite(bool write_always, bool trim, bool data_changed, bool indexes_changed, bool blobs_changed);
  bool ChangedMark() const { return changed_mark_; }
  // Test seam: when set, called with the step number after each change
  // step of an append (1-3), modify (11-13) or delete (21-23). Raising from
  // it makes the write fail part-way; the table must come out unchanged.
  using TWriteStepHook = void (*)(int step);
  static void SetWriteStepHook(TWriteStepHook hook);

  // =========================================================================
  // Blobs of record buffers (blob_buffer.h)
  // =========================================================================
  // `field`: cursor numbering, or the table's with `by_table`. Results are
  // engine codes (0 on success).

  TEngineErrorCode OpenBlob(std::uint16_t field, std::uint8_t* record, std::uint8_t mode, bool by_table,
                            bool engine_open, std::int32_t& size, bool server_opened = false);
  TEngineErrorCode FreeBlob(std::uint16_t field, std::uint8_t* record, bool by_table, bool engine_open);
  TEngineErrorCode GetBlob(std::uint16_t field, std::uint8_t* record, std::int32_t offset, void* destination,
                           std::int32_t length, std::int32_t& count, bool by_table = false);
  TEngineErrorCode PutBlob(std::uint16_t field, std::uint8_t* record, std::int32_t offset, const void* source,
                           std::int32_t length, bool by_table = false);
  TEngineErrorCode TruncateBlob(std::uint16_t field, std::uint8_t* record, std::int32_t length,
                                bool by_table = false);
  TEngineErrorCode GetBlobSize(std::uint16_t field, std::uint8_t* record, std::int32_t& size,
                               bool by_table = false);
  bool IsOpenBlob(const TBlobBuffer* buffer) const;
  // Writes the values of the changed buffers (one record's); false when no
  // buffer changed.
  bool WriteChangedBlobs();
  // Drops every buffer (`all`) or the engine's own opens; changes not posted
  // are lost. `server_freed`: a remote cursor's server freed its side.
  void FreeAllBlobs(bool all, bool server_freed = false);
  const std::vector<std::unique_ptr<TBlobBuffer>>& BlobBuffers() const { return blob_buffers_; }

  // =========================================================================
  // Text index and text search
  // =========================================================================

  // The text search of TEXTSEARCH and TEXTOCCURS over a text of this table.
  bool TextSearch(std::string_view search, std::string_view text);
  std::int32_t TextOccurs(std::string_view search, std::string_view text);
  // Distinct words of a text, each with its number of occurrences.
  void SplitWords(std::string_view text, bool wildcards, TLanguageStringList& words);
  bool IsTextIndexField(std::uint16_t field_no) const;

  // =========================================================================
  // Filters (cursor_filter.h)
  // =========================================================================

  // A new inactive filter; 9482 past 64 filters, 10051 for a text that does
  // not parse, type-check or give a Boolean, and for a filter with neither
  // text, tree nor callback. The cursor owns the filter.
  TFilter* AddFilter(const TFilterSpec& spec);
  // nullptr: every filter. 10050 for a filter not of this cursor.
  void DropFilter(TFilter* filter);
  void ActivateFilter(TFilter* filter);
  void DeactivateFilter(TFilter* filter);
  // Replaces the tree of an active expression filter (taken over); local
  // cursors only; 10050 when `filter` is not an active filter of this cursor.
  void ChangeFilterExpression(TExpToken* tree, TFilter* filter);
  const std::vector<std::unique_ptr<TFilter>>& Filters() const { return filters_; }
  bool BitmapMode() const { return bitmap_mode_; }
  // The records of the view that also pass the filter `spec` (its text or
  // callback; `activate` is not looked at and no filter is kept). A text
  // that one index range of a local cursor answers whole (conditions on the
  // first key field of one index, joined by AND), on a cursor without
  // another active filter or a range, is counted from that index's pages
  // without reading a record; any other filter is added, activated,
  // counted and dropped (cursor_filter_count.cpp).
  std::int32_t CountFiltered(const TFilterSpec& spec);
  // That count where one index range answers `spec` whole: its text as
  // above, or a prepared tree (the SQL executor's WHERE, rated anew each
  // time); nothing, with no record read, where none does.
  std::optional<std::int32_t> CountFromIndex(const TFilterSpec& spec);
  // Whether any record of the view passes `spec`: through an index as
  // above, else the first passing record ends the search.
  bool AnyFiltered(const TFilterSpec& spec);

  // ---- Filter texts (cursor_filter_eval.cpp) ----
  // Each raises 10051 with the cursor's database and table names.
  // The parse tree of a filter text; text after a complete expression is an
  // error ("Unknown or unexpected symbol ...").
  TExpTokenPtr ParseFilterText(std::string_view text);
  // Resolves the columns against the table's fields and checks the types;
  // the root must be Boolean.
  void CheckFilterTypes(TExpToken& tree);
  // ParseFilterText, CheckFilterTypes and the preparation of the tree for
  // this cursor: what AddFilter makes of a filter text.
  TExpTokenPtr PrepareFilterText(const char* text, bool no_partial_compare, bool case_insensitive);
  // Makes current (without positioning) the first index, primary first,
  // whose first key field is `field_no` and whose case flag fits (any case,
  // the flag asked for, or a field that is not a String). False, and the
  // current index unchanged, when there is none or the cursor keeps no
  // record sets (a remote cursor: its server rates the filters)
  // (cursor_filter_optimize.cpp).
  bool SelectIndexForField(std::uint16_t field_no, bool case_insensitive, bool any_case);

  // ---- Record access for expressions (TExprRecordSource) ----
  // A column node's value from `record` (the record buffer when null).
  void ReadColumn(const std::uint8_t* record, TExpToken& column) override;
  // [filters: public declarations of the filter owner below this line]
  // Where ReadColumn finds a column of this table's records (not blobs).
  bool StoredColumn(const TExpToken& column, TColumnLayout& layout, std::uint32_t& record_size) override;
  // The rest of TExprRecordSource: every column of a filter is this
  // cursor's, so TEXTSEARCH and TEXTOCCURS of a filter search this table.
  TExprRecordSource* SourceFor(void* column_source) override;
  bool TextSearch(std::uint16_t field_number, std::string_view search, std::string_view column_text) override;
  std::uint32_t TextOccurs(std::uint16_t field_number, std::string_view search,
                           std::string_view column_text) override;
  // The records of the view (as the const GetRecordCount).
  std::int64_t GetRecordCount() override;

  // =========================================================================
  // Table maintenance (engine/core/maintenance)
  // =========================================================================
  // [restructure: public declarations (restructure, optimize) below this line]
  // A table's new definition for RestructureTable. Fields and indexes as for
  // CreateTable (create_table.h); they are matched to the table's fields by
  // field number, not by name or position: a field keeps its data when the
  // new definition has a field with its number. The descriptors are edited
  // in place by the checks.
  struct TRestructureDefinition {
    std::uint16_t language_id = 0;
    std::uint16_t sort_id = 0;
    std::uint16_t user_major_version = 0;
    std::uint16_t user_minor_version = 0;
    bool encrypted = false;
    std::string password;
    std::string description;
    std::uint16_t blob_block_size = 512;
    std::vector<TEngineFieldDesc> fields;
    std::uint8_t secondary_index_count = 0;
    std::array<TEngineIndexDesc, kIndexSlotCount> indexes{};
    bool allow_empty_primary = true;
    std::int32_t last_auto_inc = -1;  // -1: the table's current value
    // Text-index settings: the table's own unless given (an empty set keeps
    // the table's set).
    bool keep_stop_words = true;
    std::vector<std::string> stop_words;
    TCharSet space_chars;
    TCharSet include_chars;
    // Do not keep the replaced files under their backup names.
    bool no_backup = false;
    // Only count what would be lost: every loss goes to the data-lost
    // handler as usual, then the run stops as if the handler had said so
    // (the table stays as it was, result.stopped set). Local tables only.
    bool count_losses_only = false;
  };
  // The cheapest way that gives the table its new definition.
  enum class TRestructureWay : std::uint8_t { kDefinitions, kIndexes, kRecords };
  struct TRestructureResult {
    TRestructureWay way = TRestructureWay::kDefinitions;
    // A loss stopped it: the table is as it was.
    bool stopped = false;
    // Losses accepted (values or records not carried over).
    std::int32_t losses = 0;
  };
  // Gives the closed, exclusive, writable cursor's table the new definition
  // and leaves the cursor closed. Losses are put to the data-lost handler
  // (none: each is accepted); progress goes to the restructure-progress
  // handler. Definition and state errors come before anything changes;
  // other errors raise with the table as it was.
  TRestructureResult RestructureTable(TRestructureDefinition& definition);
  // The closed cursor's table's definition as RestructureTable takes it
  // (every value the table's own; checks already filled in).
  TRestructureDefinition GetTableDefinition();
  // Rewrites the closed, exclusive, writable cursor's table in the order of
  // index `index_name` ("" the primary index) without deleted records or
  // free space; record ids and the auto-increment value stay. Progress goes
  // to the optimize-progress handler. Leaves the cursor closed.
  void OptimizeTable(std::string_view index_name, bool no_backup);

  // [verify: public declarations (verify, repair, upgrade) below this line]
  // Checks the closed table's three files against each other (verify_table.cpp):
  // headers, text-index settings, every record (id, blob references and
  // chains, index entries) and the indexes as a whole. `verify_only`
  // reports through the repair log and changes nothing; otherwise each
  // problem is fixed and the indexes are rebuilt when they do not match.
  // `upgrade_mode` lets a blob chain take the record's stamp;
  // `force_rebuild` rebuilds every index even when they match. Needs an
  // exclusive closed cursor (writable unless verifying); leaves it closed.
  // True when nothing was found.
  bool VerifyOrRepairTable(bool verify_only, bool upgrade_mode, bool progress_wanted, bool log_wanted,
                           bool force_rebuild);
  // Converts the closed table from an older file format to format 5
  // (upgrade_table.cpp), keeping the old files as ".DUP", ".IUP", ".BUP",
  // then rebuilds its indexes. A table already at format 5 or above is only
  // reported in the upgrade log.
  void UpgradeTable(bool progress_wanted, bool log_wanted);

  // ---- Errors ----------------------------------------------------------------

  // Raises `code` with the database and table names and the extra texts.
  [[noreturn]] void Fail(TEngineErrorCode code, const TEngineErrorTexts& extra = {}) const;
  // Raises a nonzero code with the text as detail; returns for 0.
  void CheckError(TEngineErrorCode code, std::string_view context = {}) const;


 private:
  // ---- Filters and record sets, both backends (cursor_filter*.cpp) ----
  // The column resolver of CheckFilterTypes: false for an unknown name.
  bool ResolveFilterColumn(TExpToken& column);
  // A root comparison (under unary operators only) whose column stands on
  // the right is turned round (1000 < KM becomes KM > 1000).
  void NormalizeFilterComparisons(TExpToken& tree);
  // A blob column's whole value into the column node.
  void ReadBlobColumn(const TEngineFieldDesc& field, const std::uint8_t* record, TExpToken& column);
  // Bitmap mode := some filter active or physical order; leaving it sizes
  // the three cursor sets to 0 records (cursor_filters.cpp).
  void UpdateFiltersActive();
  // Free every filter (no table access, no re-positioning).
  void DropAllFilters() noexcept;
  void ActivateAllFilters();
  void DeactivateAllFilters();
  // The filter's place in filters_, or -1.
  int FilterIndex(const TFilter* filter) const;
  // Clone: the filters of `source` added in their order, with copies of
  // their trees and their options, active where they are; the caller
  // rebuilds the sets.
  void CopyFiltersFrom(const TDataCursor& source);
  // Takes back the range bounds and record sets after a change of the
  // table, or after the cursor's own write of one record (the backend keeps
  // them: a remote cursor's server does it for itself)
  // (cursor_navigation_sets.cpp).
  void RefreshRecordSets();
  void RefreshRecordSetsForRecord(const std::uint8_t* record);
  void RemoveRecordFromSets(std::int32_t record_no);

  // ---- Current index and range state both backends keep ----
  // The remote backend selects the index the server reports and clears the
  // range with it, and builds the search keys it sends; the local backend
  // does the same on its own.
  void LoadIndexInfo(std::uint8_t number);
  // The entry of loaded_indexes_ for index `number` (not the current one),
  // its key fields loaded again when they are stale.
  TLoadedIndex& LoadedIndex(std::uint8_t number);
  // The current index as a TIndexKeys.
  TIndexKeys CurrentIndexKeys() const { return {index_.number, &index_.desc, &index_.key_fields}; }
  void FreeIndexInfo();
  void ClearRange();
  // The search key of a find or range bound from a key or record.
  void SearchKeyOf(bool key_given, const std::uint8_t* source, std::uint8_t* key) const;

  // ---- Shared by both backends: lifecycle, field definitions and values,
  // blob lookups ----
  // The common part of Open (between the backend's AttachTable and
  // FinishOpen): read-only flags, language, collation, field definitions,
  // record size.
  void TakeTableLayout();
  // Close's last steps, whatever the backend.
  void ResetClosedState();
  void ReleaseLockedRecord() noexcept;
  // The settings a clone takes over.
  void CopySettingsTo(TDataCursor& other) const;

  // Table access while open (raises when closed).
  TDataTable& OpenTable() const;
  TDataFile& DataFile() const;
  TIndexFile& IndexFile() const;

  // Field definitions (cursor_defs*.cpp).
  void LoadFieldDefs();
  void FreeFieldDefs();
  void NoteFieldDefsChanged();
  void ValidateCursorFieldDefs(std::vector<TEngineFieldDesc>& definitions) const;
  void FillOrigins(TEngineFieldDesc& definition) const;
  // The same with the table name and its dot made already.
  void FillOrigins(TEngineFieldDesc& definition, const std::string& origin_prefix) const;
  // The password text of a header read from the file.
  static std::string StoredPassword(const std::array<std::uint8_t, kDataHeaderSize>& bytes);

  // Field values (cursor_fields*.cpp).
  void ReadFieldValue(const TEngineFieldDesc& field, const std::uint8_t* record, bool& is_null,
                      void* value) const;
  void WriteFieldValue(const TEngineFieldDesc& field, std::uint8_t* record, bool blob_null, bool force,
                       const void* value);
  bool CheckFieldLimit(const TEngineFieldDesc& field, const std::uint8_t* record, std::string_view limit,
                       bool minimum) const;
  // The cursor's definition that GetField and PutField address: by position,
  // or by field number while restructuring; 9985 when there is none.
  const TEngineFieldDesc& CursorFieldFor(std::uint16_t field) const;

  // Blob buffers and words (cursor_blobs.cpp, cursor_text_search.cpp).
  // Calls `visit(field, definition)` for each blob field that `record` marks
  // present but that has no block yet (a value still in a buffer): `field`
  // is the number the blob calls take (table numbering while restructuring).
  template <class TVisit>
  void ForEachUnplacedBlob(std::uint8_t* record, TVisit&& visit) {
    for (std::size_t position = 1; position <= field_defs_.size(); ++position) {
      const TEngineFieldDesc& definition = field_defs_[position - 1];
      if (definition.DataType != dtBlob || record[definition.Offset] != 1) continue;
      if (GetBlobReference(definition, record) >= 0) continue;
      visit(restructuring_ ? definition.FieldNo : static_cast<std::uint16_t>(position), definition);
    }
  }
  // The buffer that a record's negative blob reference names, else null.
  TBlobBuffer* FindBlobBuffer(std::int32_t reference) const;
  // One more holder of the open value a record's negative `reference`
  // names; 0, or an engine code when no buffer of this cursor has it.
  TEngineErrorCode OpenBlobAgain(std::int32_t reference, std::uint8_t mode, bool engine_open, std::int32_t& size);
  // Definition of blob field `field` (cursor or table numbering; raises
  // 9985 for a field that does not exist).
  TEngineFieldDesc BlobFieldDef(std::uint16_t field, bool by_table) const;
  // Lookup shared by the operations on an open value: 0, 10753 or 10030
  // (`operation` names it when a remote cursor cannot run it).
  TEngineErrorCode FindOpenBlob(std::string_view operation, std::uint16_t field, const std::uint8_t* record,
                                bool by_table, TEngineFieldDesc& definition, TBlobBuffer*& buffer) const;
  bool IsStopWord(std::string_view word) const;

  friend class TCursorReadBracket;
  friend class TFilter;

  // The backend chosen at construction (cursor_backend.h); the operations
  // that depend on where the table lives go through it. Both backends are
  // friends: they work on the cursor's state and the shared helpers above;
  // cursor members reach the local backend's helpers (local_cursor.h)
  // through Local().
  friend class TLocalCursorBackend;
  friend class TRemoteCursorBackend;
  std::unique_ptr<TCursorBackend> backend_;
  TLocalCursorBackend& Local() const;

  // ---- Maintenance internals ----
  // The steps of restructuring and optimizing (restructure*.cpp,
  // optimize_table.cpp) work on both cursors' internals.
  friend class TRestructureRun;
  friend class TTableCopier;

  // The repair run writes the text-index settings into a rebuilt index
  // file before that file is swapped in.
  friend class verify_detail::TTableVerifier;
  friend bool RepairIndexFile(TDataCursor& cursor, TCreateTableParams definition);
};

// Holds a cursor's read bracket: BeginRead at construction, EndRead when it
// goes (also on failure). `locked` takes the table's read lock whatever the
// session's StrictChangeDetection setting.
class TCursorReadBracket {
 public:
  explicit TCursorReadBracket(TDataCursor& cursor, bool locked = false);
  ~TCursorReadBracket();
  TCursorReadBracket(const TCursorReadBracket&) = delete;
  TCursorReadBracket& operator=(const TCursorReadBracket&) = delete;
  bool Changed() const { return changed_; }

 private:
  TDataCursor& cursor_;
  bool changed_ = false;
};

// Makes the cursor's current index current again when it goes (without
// re-positioning), for operations that work on another index on the way.
class TCursorIndexRestore {
 public:
  explicit TCursorIndexRestore(TDataCursor& cursor) : cursor_(cursor), number_(cursor.IndexNumber()) {}
  ~TCursorIndexRestore() {
    try {
      cursor_.SelectIndex(number_);
    } catch (...) {
      // The index was current a moment ago; its definition cannot vanish.
    }
  }
  TCursorIndexRestore(const TCursorIndexRestore&) = delete;
  TCursorIndexRestore& operator=(const TCursorIndexRestore&) = delete;

 private:
  TDataCursor& cursor_;
  std::uint8_t number_;
};

}  // namespace engine
