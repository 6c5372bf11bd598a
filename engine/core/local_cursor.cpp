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

void TLocalCursorBackend::BeginRead() { cursor_.BeginReadLocal(); }
bool TLocalCursorBackend::BeginReadLocked() { return cursor_.BeginReadLockedLocal(); }
bool TLocalCursorBackend::SyncIfChanged() { return cursor_.SyncIfChangedLocal(); }
void TLocalCursorBackend::RecordLocked(bool changed) { cursor_.RecordLockedLocal(changed); }
// The table's lock byte is all there is (the cursor releases it).
void TLocalCursorBackend::UnlockRecord(std::int32_t /*record_no*/) {}
void TLocalCursorBackend::LockForRead() { cursor_.LockForReadLocal(); }
void TLocalCursorBackend::UnlockForRead() { cursor_.UnlockForReadLocal(); }
// BeginWrite, EndWrite, FinishWrite: cursor_write.cpp.

// ---- Indexes, keys, ranges, bookmarks ----

void TLocalCursorBackend::SetIndexName(std::string_view name) { cursor_.SetIndexNameLocal(name); }
void TLocalCursorBackend::SetIndexNumber(std::uint8_t number) { cursor_.SetIndexNumberLocal(number); }
void TLocalCursorBackend::AddIndex(const TEngineIndexDesc& definition, std::uint8_t option) {
  cursor_.AddIndexLocal(definition, option);
}
void TLocalCursorBackend::DeleteIndex(std::string_view /*name*/, int slot, bool remove) {
  cursor_.DeleteIndexLocal(static_cast<std::uint8_t>(slot), remove);
}
bool TLocalCursorBackend::FindKey(bool key_given, const std::uint8_t* key_or_record, std::int32_t field_count,
                                  bool nearest, std::uint8_t partial_length, std::uint8_t* record_out) {
  return cursor_.FindKeyLocal(key_given, key_or_record, field_count, nearest, partial_length, record_out);
}
void TLocalCursorBackend::SetRange(bool key_given, const std::uint8_t* start, std::int32_t start_fields,
                                   const std::uint8_t* end, std::int32_t end_fields) {
  cursor_.SetRangeLocal(key_given, start, start_fields, end, end_fields);
}
void TLocalCursorBackend::ResetRange() { cursor_.ResetRangeLocal(); }
void TLocalCursorBackend::BookmarkKey(std::uint8_t* bookmark) const { GetCurrentKey(bookmark); }
bool TLocalCursorBackend::SetToBookmark(const std::uint8_t* bookmark, bool keep_crack, bool already_synchronised) {
  return cursor_.SetToBookmarkLocal(bookmark, keep_crack, already_synchronised);
}

// ---- Navigation ----

void TLocalCursorBackend::SetToBegin() { cursor_.SetToBeginLocal(); }
void TLocalCursorBackend::SetToEnd() { cursor_.SetToEndLocal(); }
TEngineErrorCode TLocalCursorBackend::GetNextRecord(std::uint8_t* record) { return cursor_.GetNextRecordLocal(record); }
TEngineErrorCode TLocalCursorBackend::GetPriorRecord(std::uint8_t* record) {
  return cursor_.GetPriorRecordLocal(record);
}
TEngineErrorCode TLocalCursorBackend::ReadRecordBlock(std::int32_t& count, std::uint8_t* records) {
  return cursor_.ReadRecordBlockLocal(count, records);
}
bool TLocalCursorBackend::SetToRecordNumber(std::int32_t record_number) {
  return cursor_.SetToRecordNumberLocal(record_number);
}
TEngineErrorCode TLocalCursorBackend::SetToCursor(TDataCursor& other) { return cursor_.SetToCursorLocal(other); }
std::int32_t TLocalCursorBackend::GetRecordNumber() const { return cursor_.GetRecordNumberLocal(); }
std::int32_t TLocalCursorBackend::GetPhysicalRecordNumber() const { return cursor_.GetPhysicalRecordNumberLocal(); }
std::int32_t TLocalCursorBackend::GetRecordCount() const { return cursor_.GetRecordCountLocal(); }

// ---- Records ----

// GetCurrentRecord, CloneCurrentRecord, CancelRecord: cursor_records.cpp.
// AppendRecord, ModifyRecord, DeleteRecord: cursor_records_write.cpp.

// ---- Record sets of the view ----

void TLocalCursorBackend::RefreshRecordSets() { cursor_.RefreshRecordSetsLocal(); }
void TLocalCursorBackend::RefreshRecordSetsForRecord(const std::uint8_t* record) {
  cursor_.RefreshRecordSetsForRecordLocal(record);
}
void TLocalCursorBackend::RemoveRecordFromSets(std::int32_t record_no) {
  cursor_.RemoveRecordFromSetsLocal(record_no);
}

// ---- Filters ----

// The filter builds its record set when it is activated.
void TLocalCursorBackend::FilterAdded(TFilter& /*filter*/) {}
void TLocalCursorBackend::FilterDropped(std::int32_t /*handle*/, std::size_t from) {
  cursor_.FiltersChangedLocal(from);
}
void TLocalCursorBackend::FilterActivated(TFilter* filter) { cursor_.FilterActivatedLocal(filter); }
void TLocalCursorBackend::FilterDeactivated(TFilter* /*filter*/, std::size_t from) {
  cursor_.FiltersChangedLocal(from);
}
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
