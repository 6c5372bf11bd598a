// TLocalCursorBackend: the operations that are not defined beside the
// cursor's own (cursor_*.cpp) reach the cursor's local machinery here.
#include "engine/core/local_cursor.h"

#include <stdexcept>

#include "engine/core/cursor.h"

namespace engine {

TLocalCursorBackend& TLocalCursorBackend::Of(const TDataCursor& cursor) {
  if (cursor.backend_->IsRemote()) throw std::logic_error("the local helpers of a remote cursor");
  return static_cast<TLocalCursorBackend&>(*cursor.backend_);
}

TLocalCursorBackend& TDataCursor::Local() const { return TLocalCursorBackend::Of(*this); }

// ---- Life ----

// Create, Destroy, AttachTable, FinishOpen, DetachTable, Clone, Refresh:
// cursor_lifecycle.cpp. LoadTextIndexParams: cursor_defs_text.cpp.
// ClosedDataHeader: cursor_defs_stored.cpp.
// The records carry the values to keep; nothing to tell anyone.
void TLocalCursorBackend::SetSuppressAutoInc(bool /*value*/) {}
// The record buffer holds the computed columns laid out after the record.
void TLocalCursorBackend::FieldDefsReplaced() { cursor_.record_buffer_.resize(cursor_.record_size_, 0); }

// ---- Read bracket, change detection, locks ----

// BeginRead, BeginReadLocked, SyncIfChanged: cursor_sync.cpp; RecordLocked:
// cursor_locks.cpp; LockForRead, UnlockForRead: cursor_fields_statement.cpp.
// The table's lock byte is all there is (the cursor releases it).
void TLocalCursorBackend::UnlockRecord(std::int32_t /*record_no*/) {}
// BeginWrite, EndWrite, FinishWrite: cursor_write.cpp.

// ---- Indexes, keys, ranges, bookmarks ----

// SetIndexName, SetIndexNumber: cursor_keys.cpp. AddIndex, DeleteIndex:
// cursor_indexes.cpp. FindKey: cursor_keys_find.cpp. SetRange, ResetRange,
// SetToBookmark: cursor_range.cpp.
void TLocalCursorBackend::BookmarkKey(std::uint8_t* bookmark) const { GetCurrentKey(bookmark); }

// ---- Navigation ----

// SetToBegin, SetToEnd, GetNextRecord, GetPriorRecord, ReadRecordBlock:
// cursor_navigation.cpp. SetToRecordNumber, SetToCursor, GetRecordNumber,
// GetPhysicalRecordNumber, GetRecordCount: cursor_navigation_numbers.cpp.

// ---- Records ----

// GetCurrentRecord, CloneCurrentRecord, CancelRecord: cursor_records.cpp.
// AppendRecord, ModifyRecord, DeleteRecord: cursor_records_write.cpp.

// ---- Record sets of the view ----

// RefreshRecordSets, RefreshRecordSetsForRecord, RemoveRecordFromSets:
// cursor_navigation_sets.cpp.

// ---- Filters ----

// The filter builds its record set when it is activated.
void TLocalCursorBackend::FilterAdded(TFilter& /*filter*/) {}
void TLocalCursorBackend::FilterDropped(std::int32_t /*handle*/, std::size_t from) { FiltersChanged(from); }
// FilterActivated: cursor_filters.cpp.
void TLocalCursorBackend::FilterDeactivated(TFilter* /*filter*/, std::size_t from) { FiltersChanged(from); }
void TLocalCursorBackend::ChangeFilterExpression() {}

// ---- Blobs ----

// OpenBlob: cursor_blobs.cpp.
// The value stays in the blob file; the buffer holds everything else.
TEngineErrorCode TLocalCursorBackend::BlobFreed(std::uint16_t /*field*/, std::uint8_t* /*record*/,
                                                bool /*by_table*/, bool /*engine_open*/,
                                                const TBlobBuffer& /*buffer*/) {
  return 0;
}
void TLocalCursorBackend::BlobDropped(std::int32_t /*handle*/) {}
void TLocalCursorBackend::BlobsDropped(bool /*all*/, bool /*freed*/, bool /*server_freed*/) {}
// A local buffer holds the whole value from its open on.
TEngineErrorCode TLocalCursorBackend::CompleteBlob(TBlobBuffer& /*buffer*/, bool /*changing*/) { return 0; }
// WriteChangedBlobs: cursor_blobs.cpp.

}  // namespace engine
