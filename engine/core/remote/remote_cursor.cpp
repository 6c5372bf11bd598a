// TRemoteCursorBackend: each operation becomes the cursor's request to the
// server (remote_cursor_*.cpp); what the server does alone (read and write
// locks, record sets, change detection) is empty here.
#include "engine/core/remote/remote_cursor.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "engine/core/cursor.h"
#include "engine/core/remote/client.h"
#include "engine/core/remote/protocol.h"
#include "engine/core/session.h"

namespace engine {

TRemoteCursorBackend& TRemoteCursorBackend::Of(TDataCursor& cursor) {
  return static_cast<TRemoteCursorBackend&>(*cursor.backend_);
}

// ---- Life ----

void TRemoteCursorBackend::Create(bool no_create) {
  if (no_create) return;
  // A newer server makes the cursor with its open.
  if (cursor_.Session().ServerVersion() >= remote::kOpenCreatesServerVersion) {
    create_pending_ = true;
  } else {
    RemoteCreate();
  }
}
// A result cursor's server-side cursor goes with its statement.
void TRemoteCursorBackend::Destroy() noexcept {
  if (!cursor_.result_cursor_) RemoteDestroy();
}
void TRemoteCursorBackend::Destroying() noexcept { free_follows_ = !cursor_.result_cursor_ && remote_handle_ != 0; }
void TRemoteCursorBackend::AttachTable(bool already_open) { RemoteOpen(already_open); }
void TRemoteCursorBackend::FinishOpen() {
  // The server has positioned its cursor; the index becomes current here
  // without positioning.
  cursor_.bitmap_mode_ = false;
  cursor_.range_.active = false;
  cursor_.SelectIndex(remote_open_index_);
}
void TRemoteCursorBackend::DetachTable(bool /*discard*/) {
  if (!cursor_.result_cursor_) RemoteClose();
  cursor_.bitmap_mode_ = false;
  cursor_.range_.active = false;
}
std::unique_ptr<TDataCursor> TRemoteCursorBackend::Clone() { return RemoteClone(); }
void TRemoteCursorBackend::Refresh() { RemoteRefresh(); }
void TRemoteCursorBackend::SetSuppressAutoInc(bool value) { RemoteSetSuppressAutoInc(value); }
void TRemoteCursorBackend::LoadTextIndexParams() { RemoteLoadTextIndexParams(); }
std::array<std::uint8_t, kDataHeaderSize> TRemoteCursorBackend::ClosedDataHeader() {
  return RemoteGetDataHeader();
}
// The records the server sends keep the table's record size.
void TRemoteCursorBackend::FieldDefsReplaced() {}

// ---- Read bracket, change detection, locks: the server's ----

void TRemoteCursorBackend::BeginRead() {}
bool TRemoteCursorBackend::BeginReadLocked() { return false; }
bool TRemoteCursorBackend::SyncIfChanged() { return false; }
void TRemoteCursorBackend::RecordLocked(bool /*changed*/) {}
void TRemoteCursorBackend::UnlockRecord(std::int32_t record_no) { RemoteUnlockRecord(record_no); }
void TRemoteCursorBackend::LockForRead() {}
void TRemoteCursorBackend::UnlockForRead() {}
// The server takes the write lock around each write.
void TRemoteCursorBackend::BeginWrite() {}
void TRemoteCursorBackend::EndWrite() {}
void TRemoteCursorBackend::FinishWrite(bool write_always, bool trim, bool data_changed, bool indexes_changed,
                                       bool blobs_changed) {
  RemoteFinishWrite(write_always, trim, data_changed, indexes_changed, blobs_changed);
}

// ---- Indexes, keys, ranges, bookmarks ----

void TRemoteCursorBackend::SetIndexName(std::string_view name) { RemoteSetIndexName(name); }
void TRemoteCursorBackend::SetIndexNumber(std::uint8_t number) { RemoteSetIndexName({}, number); }
void TRemoteCursorBackend::AddIndex(const TEngineIndexDesc& definition, std::uint8_t option) {
  RemoteAddIndex(definition, option);
}
void TRemoteCursorBackend::DeleteIndex(std::string_view name, int slot, bool remove) {
  RemoteDeleteIndex(name, slot, remove);
}
bool TRemoteCursorBackend::FindKey(bool key_given, const std::uint8_t* key_or_record, std::int32_t field_count,
                                   bool nearest, std::uint8_t partial_length, std::uint8_t* record_out) {
  if (key_or_record == nullptr) return false;
  // The server fills a prefix search's key itself.
  TKeyBuffer key;
  cursor_.SearchKeyOf(key_given, key_or_record, key);
  return RemoteFindKey(key, field_count, nearest, partial_length, record_out);
}
void TRemoteCursorBackend::SetRange(bool key_given, const std::uint8_t* start, std::int32_t start_fields,
                                    const std::uint8_t* end, std::int32_t end_fields) {
  RemoteSetRange(key_given, start, start_fields, end, end_fields);
}
void TRemoteCursorBackend::ResetRange() { RemoteResetRange(); }
void TRemoteCursorBackend::BookmarkKey(std::uint8_t* bookmark) const {
  // The key of the last position the server reported.
  const std::uint16_t size = cursor_.index_.desc.KeySize;
  std::memset(bookmark, 0, size);
  std::memcpy(bookmark, remote_key_.data(), std::min<std::size_t>(remote_key_.size(), size));
}
bool TRemoteCursorBackend::SetToBookmark(const std::uint8_t* bookmark, bool keep_crack,
                                         bool already_synchronised) {
  const TRowsAroundWish wish = TakeRowsAroundWish();
  return bookmark != nullptr && RemoteSetToBookmark(bookmark, keep_crack, already_synchronised, wish);
}

// ---- Navigation ----

void TRemoteCursorBackend::SetToBegin() { RemoteSetToBegin(); }
void TRemoteCursorBackend::SetToEnd() { RemoteSetToEnd(); }
TEngineErrorCode TRemoteCursorBackend::GetNextRecord(std::uint8_t* record) { return RemoteStep(true, record); }
TEngineErrorCode TRemoteCursorBackend::GetPriorRecord(std::uint8_t* record) {
  return RemoteStep(false, record);
}
TEngineErrorCode TRemoteCursorBackend::ReadRecordBlock(std::int32_t& count, std::uint8_t* records) {
  return RemoteReadRecordBlock(count, records);
}
// The block request's position prefix says "before the first record": the
// server seats its cursor there itself (SeatCursor), so no SETTOBEGIN goes
// ahead of it.
TEngineErrorCode TRemoteCursorBackend::ReadRecordBlockFromBegin(std::int32_t& count, std::uint8_t* records) {
  // A query's first block carries what its cursor held back (and may free
  // it): remote_cursor_query.cpp.
  if (cursor_.query_read_ && !server_gone_ &&
      cursor_.Session().ServerVersion() >= remote::kQueryBlockServerVersion) {
    return RemoteQueryBlock(count, records);
  }
  cursor_.position_.bof = true;
  cursor_.position_.eof = false;
  return RemoteReadRecordBlock(count, records);
}
// The same for the first step: a new block of steps from the first record,
// as after a SETTOBEGIN (a block kept from before is not served).
TEngineErrorCode TRemoteCursorBackend::GetFirstRecord(std::uint8_t* record) {
  if (held_ > 0) SendHeld();
  if (held_failure_) std::rethrow_exception(held_failure_);
  last_request_code_ = remote::REQUEST_SETTOBEGIN;
  kept_position_ = kept_end_;
  cursor_.position_.bof = true;
  cursor_.position_.eof = false;
  if (!first_element_.empty()) {
    // The first record an open made ahead brought, served as a block of
    // one element (after a frame header's room, as a kept reply has it).
    kept_reply_.assign(remote::kFrameHeaderSize, 0);
    kept_reply_.insert(kept_reply_.end(), first_element_.begin(), first_element_.end());
    first_element_.clear();
    kept_position_ = remote::kFrameHeaderSize;
    kept_writes_ = SessionWrites();
    kept_end_ = kept_reply_.size();
    last_request_code_ = remote::REQUEST_GETNEXTRECORD;
    full_blocks_ = 0;
  }
  return RemoteStep(true, record);
}
bool TRemoteCursorBackend::SetToRecordNumber(std::int32_t record_number) {
  const TRowsAroundWish wish = TakeRowsAroundWish();
  return RemoteSetToRecordNumber(record_number, wish);
}
bool TRemoteCursorBackend::ReadRecordBlockAfter(std::int32_t record_number, std::int32_t& count,
                                                std::uint8_t* records) {
  return RemoteReadRecordBlockAfter(record_number, count, records);
}
TEngineErrorCode TRemoteCursorBackend::SetToCursor(TDataCursor& other) { return RemoteSetToCursor(other); }
// Numbers and counts as the last reply reported them.
std::int32_t TRemoteCursorBackend::GetRecordNumber() const { return cursor_.position_.logical; }
std::int32_t TRemoteCursorBackend::GetPhysicalRecordNumber() const { return cursor_.position_.physical_rec_no; }
std::int32_t TRemoteCursorBackend::GetRecordCount() const {
  // A query's cursor that held back its open or filter has no count yet.
  if (open_deferred_ || deferred_filter_ != nullptr) const_cast<TRemoteCursorBackend*>(this)->SendDeferred();
  return remote_record_count_;
}

// ---- Records ----

TEngineErrorCode TRemoteCursorBackend::GetCurrentRecord(std::uint8_t* record, bool lock) {
  return RemoteGetCurrentRecord(record, lock);
}
TEngineErrorCode TRemoteCursorBackend::CloneCurrentRecord(std::uint8_t* record) {
  return RemoteCloneCurrentRecord(record);
}
void TRemoteCursorBackend::AppendRecord(std::uint8_t* record, bool reposition) {
  RemoteAppendRecord(record, reposition);
}
void TRemoteCursorBackend::ModifyRecord(std::uint8_t* record, bool unlock, bool reposition) {
  RemoteModifyRecord(record, unlock, reposition);
}
bool TRemoteCursorBackend::ModifyRecordAsRead(const std::uint8_t* read, std::uint8_t* record, bool reposition) {
  if (cursor_.GetServerVersion() < remote::kLockAtPostServerVersion) return false;
  RemoteModifyRecord(record, true, reposition, read);
  return true;
}
void TRemoteCursorBackend::DeleteRecord(const std::uint8_t* record, bool reposition) {
  RemoteDeleteRecord(record, reposition);
}
void TRemoteCursorBackend::CancelRecord() { RemoteCancelRecord(); }

// ---- Record sets of the view: the server keeps them ----

void TRemoteCursorBackend::RefreshRecordSets() {}
void TRemoteCursorBackend::RefreshRecordSetsForRecord(const std::uint8_t* /*record*/) {}
void TRemoteCursorBackend::RemoveRecordFromSets(std::int32_t /*record_no*/) {}

// ---- Filters ----

TRemoteCursorBackend::~TRemoteCursorBackend() {
  // The replies of what the client still holds of this cursor go nowhere.
  if (held_ > 0) cursor_.Session().RemoteClient().ForgetHeld(this);
}

void TRemoteCursorBackend::FilterAdded(TFilter& filter) { RemoteAddFilter(filter); }
bool TRemoteCursorBackend::AddsActiveFilter(const TFilter& filter) const {
  return !filter.IsCallback() && cursor_.Session().ServerVersion() >= remote::kActiveFilterServerVersion;
}
void TRemoteCursorBackend::FilterAddedActive(TFilter& filter) {
  if (DeferFilter(filter)) return;
  RemoteAddFilter(filter, true);
}
void TRemoteCursorBackend::SettleFilters() {
  if (held_ > 0) SendHeld();
}
void TRemoteCursorBackend::FilterDropped(std::int32_t handle, std::size_t /*from*/) {
  // A filter the server refused is gone: the view is the server's again.
  held_failure_ = nullptr;
  // A filter held back was the cursor's only one: the server has none.
  if (deferred_filter_ != nullptr) {
    deferred_filter_ = nullptr;
    return;
  }
  RemoteDropFilter(handle);
}
void TRemoteCursorBackend::FilterActivated(TFilter* filter) {
  RemoteActivateFilter(filter == nullptr ? 0 : filter->RemoteHandle());
}
void TRemoteCursorBackend::FilterDeactivated(TFilter* filter, std::size_t /*from*/) {
  RemoteDeactivateFilter(filter == nullptr ? 0 : filter->RemoteHandle());
}
void TRemoteCursorBackend::ChangeFilterExpression() { RemoteChangeFilterExpression(); }

// ---- Blobs ----

TEngineErrorCode TRemoteCursorBackend::OpenBlob(std::uint16_t field, std::uint8_t* record, std::uint8_t mode,
                                                bool by_table, bool engine_open, std::int32_t& size,
                                                bool server_opened) {
  // No table to synchronise with: a value not yet open comes from the
  // server (or from the reply that opened it there).
  const TEngineFieldDesc definition = cursor_.BlobFieldDef(field, by_table);
  if (definition.DataType != dtBlob) return ENGINE_NOTABLOB;
  const std::int32_t reference = GetBlobReference(definition, record);
  if (reference < 0 && !server_opened) return cursor_.OpenBlobAgain(reference, mode, engine_open, size);
  return RemoteOpenBlob(definition, field, record, mode, by_table, engine_open, server_opened, size);
}
TEngineErrorCode TRemoteCursorBackend::BlobFreed(std::uint16_t field, std::uint8_t* record, bool by_table,
                                                 bool engine_open, const TBlobBuffer& buffer) {
  if (const TEngineErrorCode result = RemoteFreeBlob(field, record, by_table, engine_open, buffer);
      result != 0) {
    return result;
  }
  RemoteForgetBlob(buffer.handle);
  return 0;
}
void TRemoteCursorBackend::BlobDropped(std::int32_t handle) { RemoteForgetBlob(handle); }
void TRemoteCursorBackend::BlobsDropped(bool all, bool freed, bool server_freed) {
  // The client's buffers are gone first: a lost connection leaves the
  // client consistent, and the server frees its twins with its cursor.
  if (freed && !server_freed) RemoteFreeAllBlobs(all);
  // The server frees its twins itself only after it wrote a record's
  // values: the buffers that stay hold what is stored now.
  if (server_freed) {
    for (const auto& buffer : cursor_.blob_buffers_) buffer->changed = false;
    for (TRemoteBlobState& state : remote_blobs_) state.sent_ahead = false;
  }
}
TEngineErrorCode TRemoteCursorBackend::CompleteBlob(TBlobBuffer& buffer, bool changing) {
  return RemoteCompleteBlob(buffer, changing);
}
bool TRemoteCursorBackend::WriteChangedBlobs() { return RemoteWriteChangedBlobs(); }

}  // namespace engine
