// The seam between a cursor and what stands behind it.
//
// A TDataCursor keeps what every cursor has (settings, field definitions,
// current index, position, record buffer, blob buffers, filters) and hands
// each operation that depends on where the table lives to its backend,
// chosen once when the cursor is made (the session type is known then):
//   - the local backend (local_cursor.h) works on the open table and its
//     files in this process: tree walks, record sets, read and write locks;
//   - the remote backend (remote/remote_cursor.h) sends the operation to the
//     database server through the session's client and keeps what the reply
//     carries.
// The cursor checks its own state (open, writable, current index) before it
// calls the backend; the backend does the rest of the operation. Operations
// that have nothing to do on one side are empty there.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/errors.h"
#include "engine/core/storage/data_file.h"
#include "engine/core/storage/descriptors.h"

namespace engine {

class TBlobBuffer;
class TDataCursor;
class TDataDirectory;
class TFilter;
struct TFilterSpec;

struct TKeptCursorPlace;

class TCursorBackend {
 public:
  virtual ~TCursorBackend() = default;
  TCursorBackend() = default;
  TCursorBackend(const TCursorBackend&) = delete;
  TCursorBackend& operator=(const TCursorBackend&) = delete;

  virtual bool IsRemote() const = 0;

  // ---- Life ----
  // Right after construction (`no_create`: the server-side cursor comes
  // from elsewhere) and before destruction.
  virtual void Create(bool no_create) = 0;
  virtual void Destroy() noexcept = 0;
  // The cursor is being destroyed: the close that follows comes before
  // Destroy (a remote cursor's close then rides on its free).
  virtual void Destroying() noexcept {}
  // Open runs AttachTable (the table's state, checks), then the cursor's
  // shared part (language, collation, field definitions, record size), then
  // FinishOpen (index and position).
  virtual void AttachTable(bool already_open) = 0;
  virtual void FinishOpen() = 0;
  // Close's part between freeing the blobs and filters and releasing the table.
  virtual void DetachTable(bool discard) = 0;
  virtual std::unique_ptr<TDataCursor> Clone() = 0;
  virtual void Refresh() = 0;
  virtual void SetSuppressAutoInc(bool value) = 0;
  virtual void LoadTextIndexParams() = 0;
  // The header of a closed table.
  virtual std::array<std::uint8_t, kDataHeaderSize> ClosedDataHeader() = 0;
  // The headers of the closed tables `tables` (names as SetTableName keeps
  // them), in order, empty where one cannot be read, when the backend reads
  // them together; nullopt when the cursor is to read them one at a time.
  using TStoredHeaders = std::vector<std::optional<std::array<std::uint8_t, kDataHeaderSize>>>;
  virtual std::optional<TStoredHeaders> ClosedDataHeaders(const std::vector<std::string>& /*tables*/) {
    return std::nullopt;
  }
  // The open cursor's field list was replaced (SetFieldDefs).
  virtual void FieldDefsReplaced() = 0;

  // ---- Read bracket, change detection, locks ----
  virtual void BeginRead() = 0;
  virtual bool BeginReadLocked() = 0;
  virtual bool SyncIfChanged() = 0;
  // After the record lock was taken: `changed` when the lock noticed a
  // change of the table.
  virtual void RecordLocked(bool changed) = 0;
  // Before the record's lock marks go.
  virtual void UnlockRecord(std::int32_t record_no) = 0;
  virtual void LockForRead() = 0;
  virtual void UnlockForRead() = 0;
  virtual void BeginWrite() = 0;
  virtual void EndWrite() = 0;
  virtual void FinishWrite(bool write_always, bool trim, bool data_changed, bool indexes_changed,
                           bool blobs_changed) = 0;

  // ---- Indexes, keys, ranges, bookmarks ----
  virtual void SetIndexName(std::string_view name) = 0;
  virtual void SetIndexNumber(std::uint8_t number) = 0;
  virtual void AddIndex(const TEngineIndexDesc& definition, std::uint8_t option) = 0;
  // `slot`: the index's number in the cursor's copy of the definitions.
  virtual void DeleteIndex(std::string_view name, int slot, bool remove) = 0;
  virtual bool FindKey(bool key_given, const std::uint8_t* key_or_record, std::int32_t field_count, bool nearest,
                       std::uint8_t partial_length, std::uint8_t* record_out) = 0;
  virtual void SetRange(bool key_given, const std::uint8_t* start, std::int32_t start_fields,
                        const std::uint8_t* end, std::int32_t end_fields) = 0;
  virtual void ResetRange() = 0;
  // The bookmark of index order: the key the cursor stands on.
  virtual void BookmarkKey(std::uint8_t* bookmark) const = 0;
  virtual bool SetToBookmark(const std::uint8_t* bookmark, bool keep_crack, bool already_synchronised) = 0;
  // What the backend adds to a kept place, and the return there without
  // the table: false when the backend cannot (the cursor then goes back
  // through the bookmark).
  virtual void KeepPlace(TKeptCursorPlace& place) const { (void)place; }
  virtual bool ReturnToPlace(const TKeptCursorPlace& place) {
    (void)place;
    return false;
  }

  // ---- Navigation ----
  virtual void SetToBegin() = 0;
  virtual void SetToEnd() = 0;
  virtual TEngineErrorCode GetNextRecord(std::uint8_t* record) = 0;
  virtual TEngineErrorCode GetPriorRecord(std::uint8_t* record) = 0;
  virtual TEngineErrorCode ReadRecordBlock(std::int32_t& count, std::uint8_t* records) = 0;
  // SetToBegin, then GetNextRecord; a remote cursor in one request.
  virtual TEngineErrorCode GetFirstRecord(std::uint8_t* record) {
    SetToBegin();
    return GetNextRecord(record);
  }
  // SetToBegin, then ReadRecordBlock; a remote cursor in one request.
  virtual TEngineErrorCode ReadRecordBlockFromBegin(std::int32_t& count, std::uint8_t* records) {
    SetToBegin();
    return ReadRecordBlock(count, records);
  }
  virtual bool SetToRecordNumber(std::int32_t record_number) = 0;
  // SetToRecordNumber, then ReadRecordBlock; a remote cursor in one request.
  virtual bool ReadRecordBlockAfter(std::int32_t record_number, std::int32_t& count, std::uint8_t* records) {
    if (!SetToRecordNumber(record_number)) {
      count = 0;
      return false;
    }
    ReadRecordBlock(count, records);
    return true;
  }
  // The rows a positioning brought (TDataCursor::TakeRowsAround); a local
  // cursor reads none ahead.
  virtual bool TakeRowsAround(std::int64_t& first, std::int32_t& count, std::vector<std::uint8_t>& records) {
    (void)first;
    (void)count;
    (void)records;
    return false;
  }
  virtual TEngineErrorCode SetToCursor(TDataCursor& other) = 0;
  virtual std::int32_t GetRecordNumber() const = 0;
  virtual std::int32_t GetPhysicalRecordNumber() const = 0;
  virtual std::int32_t GetRecordCount() const = 0;

  // ---- Records ----
  virtual TEngineErrorCode GetCurrentRecord(std::uint8_t* record, bool lock) = 0;
  virtual TEngineErrorCode CloneCurrentRecord(std::uint8_t* record) = 0;
  virtual void AppendRecord(std::uint8_t* record, bool reposition) = 0;
  virtual void ModifyRecord(std::uint8_t* record, bool unlock, bool reposition) = 0;
  // The lock, the change test against `read` and the write in one step,
  // where the backend can; false: not done (the caller takes the two steps).
  virtual bool ModifyRecordAsRead(const std::uint8_t* /*read*/, std::uint8_t* /*record*/, bool /*reposition*/) {
    return false;
  }
  virtual void DeleteRecord(const std::uint8_t* record, bool reposition) = 0;
  virtual void CancelRecord() = 0;

  // ---- Record sets of the view ----
  virtual void RefreshRecordSets() = 0;
  virtual void RefreshRecordSetsForRecord(const std::uint8_t* record) = 0;
  virtual void RemoveRecordFromSets(std::int32_t record_no) = 0;

  // ---- Filters ----
  // The filter was added to (goes from, ...) the cursor's list; `from`:
  // the first position whose dependent sets are built again.
  virtual void FilterAdded(TFilter& filter) = 0;
  // True when FilterAddedActive adds `filter` and makes it active in one
  // step (the cursor has marked it active); otherwise the cursor adds it,
  // then activates it.
  virtual bool AddsActiveFilter(const TFilter& /*filter*/) const { return false; }
  virtual void FilterAddedActive(TFilter& filter) { FilterAdded(filter); }
  virtual void FilterDropped(std::int32_t handle, std::size_t from) = 0;
  // Before a filter of the list is dropped, activated or deactivated: a
  // storage that held the add of one for a later exchange sends it now, so
  // that the filter knows its server handle.
  virtual void SettleFilters() {}
  virtual void FilterActivated(TFilter* filter) = 0;
  virtual void FilterDeactivated(TFilter* filter, std::size_t from) = 0;
  // Before an active filter's tree is replaced.
  virtual void ChangeFilterExpression() = 0;
  // The count of TDataCursor::CountFiltered read from an index alone, or
  // nothing where no index answers `spec` whole (`any`: only whether it is
  // 0 matters). A remote cursor's filters are answered by its server.
  virtual std::optional<std::int32_t> CountFromIndex(const TFilterSpec& /*spec*/, bool /*any*/) {
    return std::nullopt;
  }
  // Whether a record of the view passes `spec`, read record by record up to
  // the first that passes; nothing where the cursor cannot walk its records
  // apart from its view (the caller counts instead).
  virtual std::optional<bool> AnyRecordPasses(const TFilterSpec& /*spec*/) { return std::nullopt; }

  // ---- Blobs ----
  virtual TEngineErrorCode OpenBlob(std::uint16_t field, std::uint8_t* record, std::uint8_t mode, bool by_table,
                                    bool engine_open, std::int32_t& size, bool server_opened) = 0;
  // The last holder of `buffer` let it go; 0 or an engine code.
  virtual TEngineErrorCode BlobFreed(std::uint16_t field, std::uint8_t* record, bool by_table, bool engine_open,
                                     const TBlobBuffer& buffer) = 0;
  // FreeAllBlobs dropped the buffer with that handle; afterwards, `freed`
  // when it dropped any.
  virtual void BlobDropped(std::int32_t handle) = 0;
  virtual void BlobsDropped(bool all, bool freed, bool server_freed) = 0;
  // Before a value is read (`changing`: or changed).
  virtual TEngineErrorCode CompleteBlob(TBlobBuffer& buffer, bool changing) = 0;
  virtual bool WriteChangedBlobs() = 0;
};

// The backend of a new cursor of `directory`: remote for a remote session's
// database, else local.
std::unique_ptr<TCursorBackend> NewCursorBackend(TDataCursor& cursor, const TDataDirectory& directory);

}  // namespace engine
