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
// remote client (cursor_remote_*.cpp) and keeps the position, counts and
// records the replies carry.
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
// The members are grouped by concern; each concern has its own source file:
//   cursor_lifecycle.cpp    creation, settings, open, close, clone, refresh
//   local_cursor.cpp        the local backend (the *Local members)
//   remote/remote_cursor.cpp  the remote backend (the Remote* members)
//   cursor_sync.cpp         read bracket, change counters
//   cursor_locks.cpp        record locks
//   cursor_index.cpp        current index, key comparison, tree path
//   cursor_defs.cpp         field definitions and lookups
//   cursor_defs_check.cpp   the checks of a replacement field list
//   cursor_defs_header.cpp  table header values (open or closed table)
//   cursor_defs_stored.cpp  the data file header of a closed table
//   cursor_defs_text.cpp    text-index settings and their stored form
//   cursor_callbacks.cpp    callback slots and their invokers
//   cursor_remote_*.cpp     the requests of a remote cursor and their replies
//   cursor_keys*.cpp        index selection, keys, key maintenance, finds
//   cursor_range*.cpp       ranges and bookmarks
//   cursor_indexes*.cpp     adding and removing indexes
//   cursor_navigation*.cpp  first/last/next/prior, record numbers, counts
//   cursor_fields*.cpp      field values, new records, validity checks,
//                           statement read locks, small forwards
//   cursor_records*.cpp     reading, appending, modifying, deleting records
//   cursor_write*.cpp       the write bracket, change test, edit locks
//   cursor_blobs*.cpp       blob buffers of record buffers (blob_buffer.h)
//   cursor_text*.cpp        the text index and text search
//   cursor_filter*.cpp      filters and their record sets (cursor_filter.h)
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/blob_buffer.h"
#include "engine/core/callbacks.h"
#include "engine/core/cursor_filter.h"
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

namespace remote {
class TRemoteClient;
class TParamReader;
}  // namespace remote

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

// The index number of physical order.
inline constexpr std::uint8_t kPhysicalOrderIndex = 255;
// Most field definitions a cursor holds.
inline constexpr std::uint16_t kMaxCursorFields = 1024;

class TDataCursor : public TFileCursor, public TTreeCursor, public TExprRecordSource {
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
  // Statement flags: ResultCursor may change while open; the other two not.
  bool ResultCursor() const { return result_cursor_; }
  void SetResultCursor(bool value) { result_cursor_ = value; }
  bool SourceCursor() const { return source_cursor_; }
  void SetSourceCursor(bool value);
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

  // Adds and builds a secondary index (exclusive cursor unless Temporary).
  // Over records with duplicate values a unique index is not kept: 9729
  // naming it, the half-built index removed, every record kept.
  void AddIndex(TEngineIndexDesc definition, std::uint8_t option = 0);
  // 10022 when no index has that name; `remove` moves later ones down.
  void DeleteIndex(std::string_view name, bool remove = true);
  void DropIndexByNumber(std::uint8_t number, bool remove);
  void SetIndexDefinition(std::uint8_t number, const TEngineIndexDesc& definition);
  void SetIndexNameAndFields(std::uint8_t number, const TEngineIndexDesc& definition);

  // Key maintenance on the current index (keys are KeySize bytes).
  bool KeyExists(const std::uint8_t* key);
  bool KeyAndRecordExist(const std::uint8_t* key, std::int32_t record_no);
  // Unique index (or 31, 32) and the key exists.
  bool IsDuplicateKey(const std::uint8_t* key);
  [[noreturn]] void RaiseKeyViolation() const;
  void InsertKey(const std::uint8_t* key, std::int32_t record_no);
  // 8965 when the key is missing.
  void DeleteKey(const std::uint8_t* key);
  void ReplaceKey(const std::uint8_t* old_key, const std::uint8_t* new_key, std::int32_t record_no);
  // Removes the key when present; false when it was not.
  bool RemoveKey(const std::uint8_t* key);
  // The key of the current leaf entry (zero bytes when none).
  void GetCurrentKey(std::uint8_t* key) const;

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
  std::int32_t GetRecordNumber() const;
  std::int32_t GetPhysicalRecordNumber() const;
  std::int32_t GetRecordCount() const;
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
  // Support of the record operations (raise engine errors).
  void ClearRecordBlobs(std::uint8_t* record);
  void AssignBlobStamps(std::uint8_t* record, bool by_table);
  bool WriteChangedBlobs();
  void UpdateBlobFields(std::uint8_t* record, bool by_table);
  void FreeNewRecordBlobs(std::uint8_t* record);
  void FreeAllBlobs(bool all, bool server_freed = false);
  // The blocks the changed blob buffers need beyond what they own now.
  std::int64_t ChangedBlobBlocksNeeded() const;
  const std::vector<std::unique_ptr<TBlobBuffer>>& BlobBuffers() const { return blob_buffers_; }

  // =========================================================================
  // Text index and text search
  // =========================================================================

  // Distinct words of a text, each with its number of occurrences.
  void SplitWords(std::string_view text, bool wildcards, TLanguageStringList& words);
  void AddTextWords(std::uint16_t field_no, std::string_view text, std::int32_t slot, std::int32_t record_id);
  void RemoveTextWords(std::uint16_t field_no, std::string_view text, std::int32_t record_id);
  bool ReplaceTextWords(std::uint16_t field_no, std::string_view new_text, std::int32_t slot,
                        std::int32_t old_record_id, std::int32_t new_record_id, std::string_view old_text);
  bool CheckTextWords(std::uint16_t field_no, std::string_view text, std::int32_t slot, std::int32_t record_id);
  void IndexNewRecordText(std::uint8_t* record);
  void IndexRecordText(std::uint8_t* record);
  bool UpdateRecordText(std::uint8_t* new_record, std::uint8_t* old_record);
  void UnindexRecordText(std::uint8_t* record);
  bool VerifyRecordText(std::uint8_t* record);
  bool IsTextIndexField(std::uint16_t field_no) const;
  bool TextSearch(std::string_view search, std::string_view text);
  std::int32_t TextOccurs(std::string_view search, std::string_view text);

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

  // ---- Record access for expressions (TExprRecordSource) ----
  // A column node's value from `record` (the record buffer when null).
  void ReadColumn(const std::uint8_t* record, TExpToken& column) override;
  // [filters: public declarations of the filter owner below this line]
  // The rest of TExprRecordSource: every column of a filter is this
  // cursor's, so TEXTSEARCH and TEXTOCCURS of a filter search this table.
  TExprRecordSource* SourceFor(void* column_source) override;
  bool TextSearch(std::uint16_t field_number, std::string_view search, std::string_view column_text) override;
  std::uint32_t TextOccurs(std::uint16_t field_number, std::string_view search,
                           std::string_view column_text) override;
  // The records of the view (as the const GetRecordCount).
  std::int64_t GetRecordCount() override;

  // ---- Filter texts (cursor_filter_eval.cpp) ----
  // Each raises 10051 with the cursor's database and table names.
  // The parse tree of a filter text; text after a complete expression is an
  // error ("Unknown or unexpected symbol ...").
  TExpTokenPtr ParseFilterText(std::string_view text);
  // Resolves the columns against the table's fields and checks the types;
  // the root must be Boolean.
  void CheckFilterTypes(TExpToken& tree);
  // The column resolver of CheckFilterTypes: false for an unknown name.
  bool ResolveFilterColumn(TExpToken& column);
  // A root comparison (under unary operators only) whose column stands on
  // the right is turned round (1000 < KM becomes KM > 1000).
  void NormalizeFilterComparisons(TExpToken& tree);

  // ---- Filter optimisation (cursor_filter_optimize.cpp) ----
  // Rates `node` and everything below it: 0 no index answers it, 1 part,
  // 2 all. The current index is restored on exit.
  std::uint8_t OptimizeFilter(TExpToken& node, bool estimate_costs, bool use_threshold);
  // Puts the cheapest operand of every AND chain first.
  void ReorderAndOperands(TExpToken& node);
  // [filter keys: public declarations of the key-range owner below this line]
  // The cheapest operand of the AND chain below `subtree` (`chain` is the
  // node above it); sets the Parent and AndDepth working fields.
  TExpToken* CheapestAndOperand(TExpToken& chain, TExpToken& subtree);
  // The cheaper of two operands by estimated cost, else by level; a on a tie.
  static TExpToken* IsCheaperOperand(TExpToken* a, TExpToken* b);

  // ---- Key ranges of filters (cursor_filter_keys*.cpp) ----
  // Keys are kMaxKeyBufferSize-byte buffers; only the current index's
  // KeySize bytes take part. Every operation works on the current index.

  // Makes current (without positioning) the first index, primary first,
  // whose first key field is `field_no` and whose case flag fits (any case,
  // the flag asked for, or a field that is not a String). False, and the
  // current index unchanged, when there is none.
  bool SelectIndexForField(std::uint16_t field_no, bool case_insensitive, bool any_case);
  // Index entries of the current index that satisfy `column op constant`
  // (nil constant: IS NULL / IS NOT NULL); a table change repeats the count.
  std::int32_t EstimateMatches(TExpOperator op, const TExpToken& column, std::uint8_t partial_length,
                               const TExpToken* constant);
  // Turns the encoded bound(s) in `start` (and `end` for BETWEEN) into the
  // inclusive bounds, in the index's order, of the keys whose first field
  // satisfies `op`; NULL keys lie outside every range but IS NULL's.
  // `descending`: the first field runs backwards in the index.
  void SetupFilterRange(TExpOperator op, std::uint8_t field_type, std::uint8_t* end, std::uint8_t* start,
                        bool descending, std::uint8_t partial_length, std::uint16_t key_field_size);
  // Entries between two inclusive bounds: through the subtree counts when
  // the index keeps them, else by walking the leaves.
  std::int32_t CountKeyRange(const std::uint8_t* start, const std::uint8_t* end, bool& restart);
  // `bitmap` becomes the records of the entries between the bounds.
  void ScanKeyRange(const std::uint8_t* start, const std::uint8_t* end, bool& restart,
                    TRecordsBitmap& bitmap);
  // Lowest and highest keys of the current index, and the same from byte
  // `length` on (string areas of a table with a language take the lowest or
  // highest character of the collation).
  void LowestKey(std::uint8_t* key) const;
  void HighestKey(std::uint8_t* key) const;
  void PadKeyLow(std::uint8_t* key, std::uint16_t length) const;
  void PadKeyHigh(std::uint8_t* key, std::uint16_t length) const;
  // The smallest key above (largest below) every key that starts with the
  // first `length` bytes of `key`, by bytes or, in string areas of a table
  // with a language, by the collation's characters.
  void IncrementKey(std::uint8_t* key, std::uint16_t length) const;
  void DecrementKey(std::uint8_t* key, std::uint16_t length) const;
  // Data type of the key field whose value area holds byte `position`;
  // dtNone for flag bytes, dtInteger for the record id.
  std::uint8_t KeyByteFieldType(std::uint16_t position) const;
  // Characters by the table's collation.
  bool IsLowestChar(std::uint8_t ch) const;
  bool IsHighestChar(std::uint8_t ch) const;
  std::uint8_t PriorChar(std::uint8_t ch) const;
  std::uint8_t NextChar(std::uint8_t ch) const;
  std::uint8_t CharOrderIndex(std::uint8_t ch) const;
  // The records inside the cursor's range (sized 0 without a range), and
  // the records that are not deleted.
  void BuildRangeBitmap(bool& restart);
  void BuildActiveBitmap(bool& restart);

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
  // Writes the buffers and copies the index file to "<table>.IBK" (exclusive,
  // writable cursor).
  void SaveIndexCopy();
  // Unless `keep_current`, the index file is loaded back from the copy; the
  // copy is deleted when asked and present (exclusive cursor).
  void RestoreIndexCopy(bool keep_current, bool delete_copy);
  // Takes out a record that could not join rebuilt index `failed_index`:
  // its keys from every other index, its slot into the deleted records, the
  // record count, its blobs and text-index words.
  void RemoveRecordDuringRebuild(const std::uint8_t* record, std::int32_t record_no, std::uint8_t failed_index);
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
  friend class TCursorReadBracket;
  friend class TFilter;

  // The current index as loaded from its definition.
  struct TIndexState {
    std::uint8_t number = kPhysicalOrderIndex;
    std::string name;
    TEngineIndexDesc desc{};
    // Definitions of the key fields, in key order.
    std::vector<TEngineFieldDesc> key_fields;
  };
  // Where the cursor stands.
  struct TPositionState {
    std::int32_t logical = 0;
    std::unique_ptr<TPage> leaf;  // copy of the current leaf page
    std::int32_t entry = 0;
    std::int32_t physical_rec_no = 0;
    bool bof = false;
    bool eof = false;
  };
  // The range of the current index.
  struct TRangeState {
    bool active = false;
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::int32_t visible_count = 0;
    std::vector<std::uint8_t> start_key;  // kMaxKeySize bytes while open
    std::vector<std::uint8_t> end_key;
  };

  // The backend chosen at construction (cursor_backend.h); the operations
  // that depend on where the table lives go through it. The local backend
  // calls the *Local members below.
  friend class TLocalCursorBackend;
  friend class TRemoteCursorBackend;
  std::unique_ptr<TCursorBackend> backend_;

  // Lifecycle steps (cursor_lifecycle.cpp). Open: the backend's
  // AttachTable, TakeTableLayout, the backend's FinishOpen.
  void TakeTableLayout();
  void CreateRecordSets();
  void AttachTableLocal();
  void FinishOpenLocal();
  void CloseLocal(bool discard);
  std::unique_ptr<TDataCursor> CloneLocal();
  void RefreshLocal();
  void LoadTextIndexParamsLocal();
  // The local forms of the operations of the same names.
  void BeginReadLocal();
  bool BeginReadLockedLocal();
  bool SyncIfChangedLocal();
  void RecordLockedLocal(bool changed);
  void LockForReadLocal();
  void UnlockForReadLocal();
  void BeginWriteLocal();
  void EndWriteLocal();
  void FinishWriteLocal(bool write_always, bool trim, bool data_changed, bool indexes_changed, bool blobs_changed);
  void SetIndexNameLocal(std::string_view name);
  void SetIndexNumberLocal(std::uint8_t number);
  void AddIndexLocal(const TEngineIndexDesc& definition, std::uint8_t option);
  void DeleteIndexLocal(std::uint8_t slot, bool remove);
  bool FindKeyLocal(bool key_given, const std::uint8_t* key_or_record, std::int32_t field_count, bool nearest,
                    std::uint8_t partial_length, std::uint8_t* record_out);
  void SetRangeLocal(bool key_given, const std::uint8_t* start, std::int32_t start_fields, const std::uint8_t* end,
                     std::int32_t end_fields);
  void ResetRangeLocal();
  bool SetToBookmarkLocal(const std::uint8_t* bookmark, bool keep_crack, bool already_synchronised);
  void SetToBeginLocal();
  void SetToEndLocal();
  TEngineErrorCode GetNextRecordLocal(std::uint8_t* record);
  TEngineErrorCode GetPriorRecordLocal(std::uint8_t* record);
  TEngineErrorCode ReadRecordBlockLocal(std::int32_t& count, std::uint8_t* records);
  bool SetToRecordNumberLocal(std::int32_t record_number);
  TEngineErrorCode SetToCursorLocal(TDataCursor& other);
  std::int32_t GetRecordNumberLocal() const;
  std::int32_t GetPhysicalRecordNumberLocal() const;
  std::int32_t GetRecordCountLocal() const;
  TEngineErrorCode GetCurrentRecordLocal(std::uint8_t* record, bool lock);
  TEngineErrorCode CloneCurrentRecordLocal(std::uint8_t* record);
  void CancelRecordLocal();
  void RefreshRecordSetsLocal();
  void RefreshRecordSetsForRecordLocal(const std::uint8_t* record);
  void RemoveRecordFromSetsLocal(std::int32_t record_no);
  // After a filter went or was deactivated: the sets of the active filters
  // from position `from` on that depend on it, and the visible set.
  void FiltersChangedLocal(std::size_t from);
  void FilterActivatedLocal(TFilter* filter);
  TEngineErrorCode OpenBlobLocal(std::uint16_t field, std::uint8_t* record, std::uint8_t mode, bool by_table,
                                 bool engine_open, std::int32_t& size);
  bool WriteChangedBlobsLocal();
  // One more holder of the open value a record's negative `reference`
  // names; 0, or an engine code when no buffer of this cursor has it.
  TEngineErrorCode OpenBlobAgain(std::int32_t reference, std::uint8_t mode, bool engine_open, std::int32_t& size);
  void ResetClosedState();
  void CheckTablePassword();
  void CopySettingsTo(TDataCursor& other) const;
  void ReleaseLockedRecord() noexcept;

  // Table access while open.
  TDataTable& OpenTable() const;
  TDataFile& DataFile() const;
  TIndexFile& IndexFile() const;
  // Takes back the range bounds and record sets after a change; kept for
  // navigation, which fills them.
  void RefreshRecordSets();

  // Field definitions.
  void LoadFieldDefs();
  void FreeFieldDefs();
  void ValidateCursorFieldDefs(std::vector<TEngineFieldDesc>& definitions) const;
  void FillOrigins(TEngineFieldDesc& definition) const;

  // Index state.
  void LoadIndexInfo(std::uint8_t number);
  void FreeIndexInfo();

  // Text-index settings in the index file.
  void ReadTextIndexPages();
  void WriteTextIndexPages();
  void ResetTextIndexSettings();

  // Closed-table header.
  std::array<std::uint8_t, kDataHeaderSize> ReadClosedDataHeader();
  // The password text of a header read from the file.
  static std::string StoredPassword(const std::array<std::uint8_t, kDataHeaderSize>& bytes);

  // ---- Navigation internals (cursor_navigation*.cpp, cursor_keys*.cpp,
  // cursor_range*.cpp) ----
  void GoFirst();
  void GoLast();
  void MoveBy(std::int32_t count);
  void SetNoRecord();
  void LoadCurrentRecord(bool forward);
  void SeekRecordNumber(std::int32_t record_number);
  void SeekPhysicalRecord(std::int32_t record_no);
  void ResyncPhysicalPosition(std::int32_t record_no);
  // Puts the cursor back on its record after an order, range or filter
  // change, or a write: in index order the record of the record buffer, by
  // its key in the current index; in physical order its physical record
  // number. BOF and EOF stay only where they still hold.
  void Resync();
  bool SeekKey(const std::uint8_t* key, bool nearest, bool keep_crack);
  void ComputeRangeBounds();
  void ClearRange();
  void RefreshRecordSetsForRecord(const std::uint8_t* record);
  void RemoveRecordFromSets(std::int32_t record_no);
  // [navigation: further private helpers below this line]
  // A place in the walk leaf (walk_leaf_): entry and logical position.
  struct TLeafPlace {
    int entry = 0;
    std::int32_t logical = 0;
  };
  // How a walk through the tree ended.
  enum class TWalkEnd { kFound, kNone, kRestart };
  // The walk leaf becomes a copy of page `page_no` of the current index;
  // false when the table changed under the cursor (walk again).
  bool LoadWalkLeaf(std::uint32_t page_no);
  // Lower bound: the first entry not below `key`; else the last entry not
  // above it. kNone when there is no such entry.
  TWalkEnd SeekBound(const std::uint8_t* key, bool lower, TLeafPlace& place);
  // The first or last entry of the whole index.
  TWalkEnd DescendEdge(bool first, TLeafPlace& place);
  // The entry at logical position `logical` (1-based in the whole index).
  TWalkEnd DescendToPosition(std::int32_t logical, TLeafPlace& place);
  // One entry on through the walk leaf, crossing to the linked neighbour.
  TWalkEnd StepEntry(bool forward, TLeafPlace& place);
  // One step of the view: hidden entries skipped, the range checked.
  TWalkEnd StepInView(bool forward, TLeafPlace& place);
  bool WalkEntryVisible(int entry) const;
  bool WalkEntryInRange(int entry) const;
  // The walk leaf becomes the cursor's page copy at `place`.
  void CommitWalk(const TLeafPlace& place);
  void GoEdge(bool first);
  // After a re-positioning: BOF (EOF) stays set only while the record is
  // still the first (last) of the view.
  void KeepCrack(bool was_bof, bool was_eof);
  void MovePhysical(std::int32_t count);
  void MoveIndexOrder(std::int32_t count);
  bool RecordVisible(std::int32_t record_no) const;
  // Prefix searches and range bounds: bytes of `key` from `prefix` on become
  // the lowest (or highest) the current index can hold there.
  void FillKeyRest(std::uint8_t* key, std::uint16_t prefix, bool high) const;
  std::uint16_t PrefixLength(std::int32_t field_count, std::uint8_t partial_length) const;
  // The search key of a find or range bound from a key or record.
  void SearchKeyOf(bool key_given, const std::uint8_t* source, std::uint8_t* key) const;
  // Re-positions on the bookmark noted before a change was noticed.
  void ResyncOnNotedBookmark();
  void FreeIndexPages(std::uint8_t slot, std::uint32_t page_no, int depth);
  void FillNewIndex(std::uint8_t slot);
  // Second page copy: walks fill it and swap it with position_.leaf only
  // when they end, so a walk that restarts leaves the position untouched.
  std::unique_ptr<TPage> walk_leaf_;
  // The bookmark noted before the read bracket looks for changes.
  std::array<std::uint8_t, kMaxKeyBufferSize> sync_bookmark_{};
  // Re-positioning after a noticed change runs (no nested re-positioning).
  bool resync_running_ = false;

  // ---- Record-write internals (cursor_records*.cpp, cursor_write*.cpp) ----
  // Byte-for-byte comparison with the cursor's current record: 8708.
  void ChangeTest(const std::uint8_t* reference);
  // [records: further private helpers below this line]
  // Selects index `number` unless it is current already.
  void UseIndex(std::uint8_t number);
  // First maintained index: 0, or 1 on a table without a primary index.
  std::uint8_t FirstMaintainedIndex() const { return HasNoPrimaryIndex() ? 1 : 0; }
  // Result cursors that are not live keep no unique keys.
  bool SkipsDuplicateTest() const { return result_cursor_ && !source_cursor_; }
  // The limits a write could hit part-way, checked before its first change:
  // a new data slot, blob blocks, the last auto-increment value.
  void CheckWriteLimits(bool new_slot, bool next_auto_inc);
  // After a foreign change: saves the counters, refreshes the record sets
  // and puts the cursor back on the record it stood on.
  void ResyncToBookmark();
  // Undoes the cursor's side of a failed write: its record buffer from
  // write_backup_, the blob buffers the write opened itself.
  void RestoreAfterFailedWrite(bool record_buffer);
  // Steps of the writes (cursor_records_write.cpp).
  void AppendRecordLocal(std::uint8_t* record, bool reposition);
  void ModifyRecordLocal(std::uint8_t* record, bool unlock, bool reposition);
  void DeleteRecordLocal(const std::uint8_t* record, bool reposition);
  // Re-positioning after an append or modify: on the written record.
  void StandOnWrittenRecord();
  // Scratch keys of the writes (no allocation per write).
  std::array<std::uint8_t, kMaxKeyBufferSize> write_key_{};
  std::array<std::uint8_t, kMaxKeyBufferSize> write_old_key_{};
  // Bookmark noted by ResyncToBookmark.
  std::array<std::uint8_t, kMaxKeyBufferSize> write_bookmark_{};
  // The cursor's record before a modify or delete changed it; the
  // optimistic change test's reference. Sized once per record size.
  std::vector<std::uint8_t> write_backup_;
  // What a write changes in the blob buffers that were open before it,
  // kept to undo it; buffers the write opened itself come after these.
  struct TBlobWriteState {
    bool changed = false;
    std::uint32_t stamp = 0;
    std::uint32_t record_slot = 0;
    std::int32_t first_block = 0;
    std::int32_t stored_size = 0;
  };
  std::vector<TBlobWriteState> write_blob_states_;
  void SaveBlobWriteStates();

  // ---- Field internals (cursor_fields*.cpp) ----
  void ReadFieldValue(const TEngineFieldDesc& field, const std::uint8_t* record, bool& is_null,
                      void* value) const;
  void WriteFieldValue(const TEngineFieldDesc& field, std::uint8_t* record, bool blob_null, bool force,
                       const void* value);
  bool CheckFieldLimit(const TEngineFieldDesc& field, const std::uint8_t* record, std::string_view limit,
                       bool minimum) const;
  // [fields: further private helpers below this line]
  // The cursor's definition that GetField and PutField address: by position,
  // or by field number while restructuring; 9985 when there is none.
  const TEngineFieldDesc& CursorFieldFor(std::uint16_t field) const;

  // ---- Blob and text internals (cursor_blobs*.cpp, cursor_text*.cpp) ----
  // [blobs: further private helpers below this line]
  // The buffer that a record's negative blob reference names, else null.
  TBlobBuffer* FindBlobBuffer(std::int32_t reference) const;
  // Definition of blob field `field` (cursor or table numbering; raises
  // 9985 for a field that does not exist).
  TEngineFieldDesc BlobFieldDef(std::uint16_t field, bool by_table) const;
  // The definition with that field number, cursor's or table's list; false
  // when none.
  bool BlobFieldByNumber(std::uint16_t field_no, bool by_table, TEngineFieldDesc& definition) const;
  // Lookup shared by the operations on an open value: 0, 10753 or 10030
  // (`operation` names it when a remote cursor cannot run it).
  TEngineErrorCode FindOpenBlob(std::string_view operation, std::uint16_t field, const std::uint8_t* record,
                                bool by_table, TEngineFieldDesc& definition, TBlobBuffer*& buffer) const;
  // A positive handle no buffer of this cursor carries.
  std::int32_t NewBlobHandle();
  // The String and Memo fields the text index covers, in its order; none
  // when the table has no text index fields. Makes the text index current.
  std::vector<TEngineFieldDesc> SelectTextIndexFields();
  // Text-index keys of the words of `text` (stop words skipped): inserted
  // with `slot`, deleted, or checked against `slot`. Inserting and deleting
  // answer whether any key changed; checking stops at the first missing key
  // and answers false.
  enum class TTextKeyAction { kInsert, kDelete, kCheck };
  bool ApplyTextWords(TTextKeyAction action, std::uint16_t field_no, const TLanguageStringList& words,
                      std::int32_t slot, std::int32_t record_id);
  bool IsStopWord(std::string_view word) const;
  // The text of a Memo field of `record` as stored, through a blob the
  // operation opens and frees; false when the value is empty.
  bool ReadMemoText(const TEngineFieldDesc& field, std::uint8_t* record, std::string& text);

  // ---- Filter internals (cursor_filter*.cpp) ----
  // [filters: private helpers of the filter owner below this line]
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
  // The record sets (cursor_filter_sets.cpp). Rebuilds repeat their pass
  // until no read noticed a change of the table; a non-empty `only` limits
  // the filter sets built to those filters.
  void RebuildRecordSets();
  void RebuildFilterBitmap(TFilter& filter);
  void RunRebuildPasses(const std::vector<const TFilter*>& only);
  // A filter behind the others tests only what the active filters before it
  // let through: when one of those goes, is deactivated or changes, the
  // sets of the active ones from position `from` on that depend on it are
  // built again (otherwise they would hide records they never tested).
  void RebuildDependentFilters(std::size_t from);
  void UpdateVisibleSet();
  void UpdateRecordSetsForRecord(std::int32_t record_no, const std::uint8_t* record);
  void ClearRecordInSets(std::int32_t record_no);
  // Record-by-record tests (cursor_filter_eval.cpp). A record that fails
  // has its bit cleared; true when it passes.
  bool EvaluateFilterRecord(const std::uint8_t* record, std::int32_t record_no, const TFilterCallback* callback,
                            void* callback_data, const TExpToken* expression, TRecordsBitmap& bitmap);
  // parent_op opAnd: only the records set in `bitmap` are tested; any other
  // operator: every record of the bitmap's count (deleted ones keep their
  // bit). `restart` is set when a read noticed a change of the table.
  void EvaluateFilterRecords(TRecordsBitmap& bitmap, const TExpToken* expression, bool& restart,
                             const TFilterCallback* callback, void* callback_data, TExpOperator parent_op);
  // A blob column's whole value into the column node.
  void ReadBlobColumn(const TEngineFieldDesc& field, const std::uint8_t* record, TExpToken& column);
  // The filter requests of a remote cursor (cursor_remote_filters.cpp).
  void RemoteAddFilter(TFilter& filter);
  void RemoteDropFilter(std::int32_t handle);
  void RemoteActivateFilter(std::int32_t handle);
  void RemoteDeactivateFilter(std::int32_t handle);
  void RemoteChangeFilterExpression();

  // ---- Key-range internals (cursor_filter_keys*.cpp) ----
  // [filter keys: private helpers of the key-range owner below this line]
  // The keys a condition on the current index's first field selects: the
  // entries from `start` to `end` (inclusive, in the index's order), less
  // those from `equal_start` to `equal_end` when `minus_equal` is set (a
  // strict comparison of a collated text, whose next value cannot be made).
  struct TFilterKeyRange {
    TKeyBuffer start{};
    TKeyBuffer end{};
    bool minus_equal = false;
    TKeyBuffer equal_start{};
    TKeyBuffer equal_end{};
  };
  // The column an index could answer `node` through and the case flag the
  // index must have; nullptr when no index can answer the node.
  const TExpToken* FilterIndexColumn(const TExpToken& node, bool& case_insensitive) const;
  // The range of `column op bound` (BETWEEN: `bound` low, `high` high) on
  // the current index. A NULL or nil bound turns = into IS NULL and <> into
  // IS NOT NULL.
  void MakeFilterKeyRange(TExpOperator op, const TExpToken& column, std::uint8_t partial_length,
                          const TExpToken* bound, const TExpToken* high, TFilterKeyRange& range);
  // Writes the first key part of `constant` for the current index exactly
  // as the key builder writes a record's.
  void EncodeFilterBound(const TEngineFieldDesc& field, const TExpToken& constant, std::uint8_t* key) const;
  // The first key field's value order runs backwards in the index; its key
  // bytes are stored complemented (a table without a language).
  bool FirstKeyFieldReversed() const;
  bool FirstKeyFieldInverted() const;
  // Fills the key from byte `from` on with what sorts first (last) in the
  // index's own order, whatever the direction of each part.
  void PadKeyInOrder(std::uint8_t* key, std::uint16_t from, bool high) const;
  // Steps the first `length` bytes to the next (prior) key in the index's
  // order; false, the key unchanged, when it is already the last (first).
  bool StepKeyInOrder(std::uint8_t* key, std::uint16_t length, bool forward) const;
  // Shared walk of ScanKeyRange and CountKeyRange: sets the records in
  // `bitmap` (when given) and counts the entries; false on a table change.
  bool WalkKeyRange(const std::uint8_t* start, const std::uint8_t* end, TRecordsBitmap* bitmap,
                    std::int64_t& count);
  // Counts or scans a filter range (the equal part taken away).
  std::int32_t CountFilterRange(const TFilterKeyRange& range, bool& restart);
  void ScanFilterRange(const TFilterKeyRange& range, bool& restart, TRecordsBitmap& bitmap);
  // The body of the padding: bytes from `from` on take the low (high)
  // value of their part; `in_order` turns it round for parts that run
  // backwards in the index.
  void FillKeyArea(std::uint8_t* key, std::uint16_t from, bool high, bool in_order) const;

  // ---- Maintenance internals ----
  // [restructure: private helpers below this line]
  // The steps of restructuring and optimizing (restructure*.cpp,
  // optimize_table.cpp) work on both cursors' internals.
  friend class TRestructureRun;
  friend class TTableCopier;

  // [verify: private helpers below this line]
  // The repair run writes the text-index settings into a rebuilt index
  // file before that file is swapped in.
  friend class verify_detail::TTableVerifier;
  friend bool RepairIndexFile(TDataCursor& cursor, TCreateTableParams definition);
  // Read by Open: the table's files are opened with a new index file made
  // from these definitions (RepairIndexFile).
  const TTableDefinition* index_to_build_ = nullptr;
  // Remote forms (verify_remote.cpp): REPAIRTABLE and UPGRADETABLE.
  bool RemoteRepairTable(bool verify_only, bool upgrade_mode, bool progress_wanted, bool log_wanted,
                         bool force_rebuild);
  void RemoteUpgradeTable(bool progress_wanted, bool log_wanted);

  // ---- Remote forms ----
  // [remote core: private helpers (lifecycle, position, navigation, record blocks) below this line]
  // Every cursor request goes through these (cursor_remote_exchange.cpp):
  // RemoteStart checks the connection and begins request `code`;
  // RemoteWritePosition writes the position prefix (handle, the current key
  // as last reported, BOF, EOF); RemoteExchange ends the request, sends it,
  // answers the server's callbacks until the final reply arrives and raises
  // that reply's error, then returns the reply's parameters;
  // ReadCursorPosition reads a reply's position block into the remote state.
  remote::TRemoteClient& RemoteStart(std::uint16_t code) const;
  void RemoteWritePosition(remote::TRemoteClient& client) const;
  remote::TParamReader& RemoteExchange(remote::TRemoteClient& client);
  void ReadCursorPosition(remote::TParamReader& reply);
  // The width of the key in a position prefix: 4 in physical order, else
  // the current index's key size.
  std::uint16_t RemoteKeySize() const;
  // Answers one server callback (kind first) of a request in progress;
  // false when the kind needs no answer. A handler's exception is kept in
  // `failure` (the request runs on; the caller raises it afterwards).
  bool AnswerServerCallback(remote::TRemoteClient& client, std::exception_ptr& failure);
  // The open block (table state when present, position block, index
  // number) of an OPENCURSOR or CLONECURSOR reply.
  void ReadOpenBlock(remote::TParamReader& reply);
  // Navigation (cursor_remote_navigation.cpp).
  void RemoteSetToBegin();
  void RemoteSetToEnd();
  bool RemoteSetToRecordNumber(std::int32_t record_number);
  TEngineErrorCode RemoteSetToCursor(TDataCursor& other);
  TEngineErrorCode RemoteReadRecordBlock(std::int32_t& count, std::uint8_t* records);
  // GETNEXTRECORD / GETPRIORRECORD served from the kept block of record
  // elements; a new request only when the block is used up or another
  // recorded request came between.
  TEngineErrorCode RemoteStep(bool forward, std::uint8_t* record);
  // Requests that leave a kept record block usable.
  static bool KeepsRecordBlock(std::uint16_t code);
 public:
  // Records per GETNEXTRECORD/GETPRIORRECORD request of a remote cursor (at
  // least 1); the dataset layer raises it while it fills its buffers.
  std::int32_t RemoteBlockSize() const { return remote_block_size_; }
  void SetRemoteBlockSize(std::int32_t count) { remote_block_size_ = count < 1 ? 1 : count; }
 private:

  // [remote records: private helpers (reading, writing, locking records, keys, ranges) below this line]
  // Records (cursor_remote_records.cpp). The server runs the locks, the
  // change test and the writes; the client keeps its lock marks in step.
  TEngineErrorCode RemoteGetCurrentRecord(std::uint8_t* record, bool lock);
  TEngineErrorCode RemoteCloneCurrentRecord(std::uint8_t* record);
  void RemoteAppendRecord(std::uint8_t* record, bool reposition);
  void RemoteModifyRecord(std::uint8_t* record, bool unlock, bool reposition);
  void RemoteDeleteRecord(const std::uint8_t* record, bool reposition);
  void RemoteCancelRecord();
  void RemoteFinishWrite(bool write_always, bool trim, bool data_changed, bool indexes_changed,
                         bool blobs_changed);
  // The changed blob values that travel inside an append or modify, and
  // those that go to the server ahead of it.
  void RemoteWriteRecordBlobs(remote::TRemoteClient& client);
  void SendBlobsAhead();
  // Indexes, keys, ranges and bookmarks (cursor_remote_keys.cpp). With a
  // `number` (0-255) the index is selected by number, physical order too.
  void RemoteSetIndexName(std::string_view name, int number = -1);
  // `key`: KeySize bytes, built on the client from a record when needed.
  bool RemoteFindKey(const std::uint8_t* key, std::int32_t field_count, bool nearest, std::uint8_t partial_length,
                     std::uint8_t* record_out);
  void RemoteSetRange(bool key_given, const std::uint8_t* start, std::int32_t start_fields, const std::uint8_t* end,
                      std::int32_t end_fields);
  void RemoteResetRange();
  bool RemoteSetToBookmark(const std::uint8_t* bookmark, bool keep_crack, bool already_synchronised);
  void RemoteAddIndex(const TEngineIndexDesc& definition, std::uint8_t option);
  // `slot`: the index's number in the client's copy of the definitions.
  void RemoteDeleteIndex(std::string_view name, int slot, bool remove);
  // A reply's current index number becomes the client's current index
  // (range cleared, definition loaded unless physical order).
  void TakeRemoteIndex(std::uint8_t number);

  // [remote blobs: private helpers below this line]
  // Remote forms of the blob operations (cursor_remote_blobs.cpp). The
  // buffers live on the client; the server keeps a twin of each under the
  // handle it chose, which the client buffer takes too.
  // OPENBLOB for a value the server has not opened (else the value is read
  // from the current reply); 0 or the server's result.
  TEngineErrorCode RemoteOpenBlob(const TEngineFieldDesc& definition, std::uint16_t field, std::uint8_t* record,
                                  std::uint8_t mode, bool by_table, bool engine_open, bool server_opened,
                                  std::int32_t& size);
  // FREEBLOB for the last holder of `buffer` (the field names the twin).
  TEngineErrorCode RemoteFreeBlob(std::uint16_t field, std::uint8_t* record, bool by_table, bool engine_open,
                                  const TBlobBuffer& buffer);
  // FREEALLBLOBS, unless the server freed its twins itself.
  void RemoteFreeAllBlobs(bool all);
  // The changed values into the APPENDRECORD or MODIFYRECORD request being
  // built (see WriteChangedBlobs). Changed stays set until the reply came:
  // FreeAllBlobs with server-freed (after the post) clears it.
  bool RemoteWriteChangedBlobs();
  // Before an APPENDRECORD or MODIFYRECORD request is begun: changed values
  // longer than one inline piece go ahead to their twins with PUTBLOB.
  void RemoteSendBlobsAhead();
  // After a reply whose record names blobs the server opened for it (a
  // cloned record): each such field of the cursor's list becomes a client
  // buffer, its value read from the reply.
  void RemoteOpenServerBlobs(std::uint8_t* record);
  // Before a value is used: the rest of it when it arrived in part (GETBLOB
  // pieces); `changing` also withdraws a value sent ahead. 0 or the
  // server's result.
  TEngineErrorCode RemoteCompleteBlob(TBlobBuffer& buffer, bool changing);
  void RemoteForgetBlob(std::int32_t handle);

  // [remote filters: private helpers below this line]
  // Sends DROPFILTER, ACTIVATEFILTER or DEACTIVATEFILTER for filter
  // `handle` (0: every filter) and takes the server's new position
  // (cursor_remote_filters.cpp).
  void RemoteFilterChange(std::uint16_t code, std::int32_t handle);
  // The answer to the server's question about one record (callback kind 1):
  // the cursor's first callback filter decides; false when it has none.
  bool RemoteFilterRecord(const std::uint8_t* record, std::int32_t value);

  // [remote tables: private helpers (create/delete/rename/empty, restructure, optimize, verify) below this line]
  // Begins table request `code` with the cursor's handle, table name and
  // in-memory flag (create_table_remote.cpp). The senders of the table
  // requests below use it and the cursor's exchange.
  remote::TRemoteClient& RemoteStartTableRequest(std::uint16_t code) const;
  friend void RemoteCreateTable(TDataCursor& cursor, const struct TCreateTableParams& params);
  friend void RemoteDeleteTable(TDataCursor& cursor);
  friend void RemoteRenameTable(TDataCursor& cursor, std::string_view new_name);
  friend void RemoteEmptyTable(TDataCursor& cursor);
  friend TRestructureResult RemoteRestructureTable(TDataCursor& cursor, const TRestructureDefinition& definition);
  friend void RemoteOptimizeTable(TDataCursor& cursor, std::string_view index_name, bool no_backup);

  // The lifecycle requests of a remote cursor (cursor_remote_lifecycle.cpp;
  // RemoteUnlockRecord in cursor_remote_records.cpp).
  void RemoteCreate();
  void RemoteDestroy() noexcept;
  void RemoteOpen(bool already_open);
  void RemoteClose() noexcept;
  std::unique_ptr<TDataCursor> RemoteClone();
  void RemoteRefresh();
  void RemoteSetSuppressAutoInc(bool value);
  void RemoteLoadTextIndexParams();
  std::array<std::uint8_t, kDataHeaderSize> RemoteGetDataHeader();
  void RemoteUnlockRecord(std::int32_t record_no);

  // ---- Identity and settings ----
  TDataDirectory* directory_;
  TDataTable* table_ = nullptr;
  std::uint32_t remote_handle_ = 0;
  std::string table_name_;
  bool active_ = false;
  bool exclusive_ = false;
  bool exclusive_clone_ = false;
  bool read_only_ = false;
  bool read_only_files_ = false;
  bool in_memory_ = false;
  bool result_cursor_ = false;
  bool source_cursor_ = false;
  bool temporary_ = false;
  bool for_repair_ = false;
  bool restructuring_ = false;
  bool suppress_auto_inc_ = false;

  // ---- Change detection and locks ----
  std::array<std::int32_t, 3> saved_counters_{};  // data, index, blob
  bool read_locked_ = false;  // this cursor took the table's read lock
  std::int32_t locked_record_ = 0;

  // ---- Callbacks ----
  TCursorCallbacks callbacks_;

  // ---- Position, path, index, range ----
  TPositionState position_;
  TTreePath path_;
  TIndexState index_;
  TRangeState range_;
  bool bitmap_mode_ = false;
  // Visible records, records inside the range, active records.
  TRecordsBitmapPtr visible_records_;
  TRecordsBitmapPtr range_records_;
  TRecordsBitmapPtr active_records_;

  // ---- Record and field definitions ----
  std::vector<std::uint8_t> record_buffer_;
  std::vector<TEngineFieldDesc> field_defs_;
  std::uint16_t field_count_ = 0;
  std::uint16_t record_size_ = 0;
  bool has_constraints_ = false;
  bool has_defaults_ = false;
  bool has_computed_fields_ = false;
  bool has_auto_inc_ = false;
  bool compute_guard_ = false;

  // ---- Records, writes, blobs ----
  bool changed_mark_ = false;  // optimistic protocol: a change test failed
  bool range_guard_ = false;   // ComputeRangeBounds runs
  std::vector<std::unique_ptr<TBlobBuffer>> blob_buffers_;
  std::int32_t next_blob_handle_ = 0;
  // [state: each owner adds its members below this line, with a comment]

  // ---- Filters ----
  std::vector<std::unique_ptr<TFilter>> filters_;
  // Record sets are being rebuilt (no nested rebuild or visible update).
  bool filter_rebuild_ = false;
  // [remote core: state below this line]
  // The body of the last record-block reply and how much of it is read;
  // the code of the last request recorded by RemoteExchange.
  std::vector<std::uint8_t> kept_reply_;
  std::size_t kept_position_ = 0;
  std::uint16_t last_request_code_ = 0xFFFF;

  // [remote records: state below this line]

  // [remote blobs: state below this line]
  // Per open buffer of a remote cursor: how its field was named at open
  // (the twin is addressed the same way), how many bytes of the value have
  // arrived, and whether the changed value already went to the twin.
  struct TRemoteBlobState {
    std::int32_t handle = 0;
    std::uint16_t field = 0;
    bool by_table = false;
    std::int32_t loaded = 0;
    bool sent_ahead = false;
  };
  std::vector<TRemoteBlobState> remote_blobs_;

  // [filters: state of the filter owner below this line]
  // A record copy for blob columns (opening a blob writes into the record).
  std::vector<std::uint8_t> filter_scratch_;
  // A stored record shorter than the cursor's record, widened for a test.
  std::vector<std::uint8_t> filter_record_;

  // ---- Locale ----
  std::uint16_t language_id_ = 0;
  std::uint16_t sort_id_ = 0;
  TCollationMap collation_map_{};

  // ---- Text-index settings ----
  TLanguageStringList stop_words_;
  TCharSet space_chars_;
  TCharSet include_chars_;
  bool text_index_changed_ = false;
  bool text_index_loaded_ = false;

  // ---- Remote state ----
  std::vector<std::uint8_t> remote_key_;
  std::int32_t remote_record_count_ = 0;
  std::int32_t remote_block_size_ = 1;
  // The index number of the open block, made current when the open ends.
  std::uint8_t remote_open_index_ = 0;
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
