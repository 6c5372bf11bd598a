// TDataCursor and its local backend: reading the current record (with or without starting an
// edit), copying it for an insert, and abandoning an edit.
//
// An edit is protected by the session's lock protocol:
//   pessimistic (0)  GetCurrentRecord with `lock` locks the record and runs
//                    the change test against the caller's copy; the lock is
//                    held until the post (ModifyRecord with `unlock`,
//                    DeleteRecord) or CancelRecord;
//   optimistic (1)   GetCurrentRecord with `lock` only runs the change test;
//                    the post tests again and locks for the write alone.
// The change test compares the stored record with the caller's copy byte for
// byte over the record size (header, record id, every field and null byte).
// An exclusive cursor and a table on read-only files take no record locks
// and make no change tests.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/cursor_backend.h"
#include "engine/core/local_cursor.h"
#include "engine/core/open_table.h"
#include "engine/core/session.h"

namespace engine {

namespace {

constexpr std::uint8_t kBlobOpenRead = 1;
constexpr std::uint8_t kBlobOpenWrite = 2;

}  // namespace

// ---- Reading the current record ------------------------------------------------------

TEngineErrorCode TDataCursor::GetCurrentRecord(std::uint8_t* record, bool lock) {
  if (!active_) Fail(ENGINE_OSEBADF);
  return backend_->GetCurrentRecord(record, lock);
}

TEngineErrorCode TLocalCursorBackend::GetCurrentRecord(std::uint8_t* record, bool lock) {
  const TCursorReadBracket bracket(cursor_);
  const bool has_record = !cursor_.position_.bof && !cursor_.position_.eof;
  // No record to edit: the result below says so; nothing is locked.
  if (lock && has_record && !cursor_.exclusive_ && !cursor_.read_only_files_) {
    if (cursor_.Session().LockProtocol() == kLockPessimistic) {
      const std::int32_t noted = cursor_.position_.physical_rec_no;
      cursor_.LockRecord(0);
      if (record != nullptr) {
        try {
          ChangeTest(record);
        } catch (...) {
          try {
            cursor_.UnlockRecord(noted);
          } catch (...) {
            // The change is what the caller must hear about.
          }
          throw;
        }
      }
    } else if (record != nullptr) {
      ChangeTest(record);
    }
  }
  TEngineErrorCode result = 0;
  if (cursor_.position_.bof && cursor_.position_.eof) {
    result = ENGINE_NOCURRREC;
  } else if (cursor_.position_.bof) {
    result = ENGINE_BOF;
  } else if (cursor_.position_.eof) {
    result = ENGINE_EOF;
  }
  if (result != 0) {
    if (record != nullptr) cursor_.ClearRecordBuffer(record);
    return result;
  }
  LoadCurrentRecord(true);
  if (record != nullptr) std::memcpy(record, cursor_.record_buffer_.data(), cursor_.record_size_);
  return 0;
}

// ---- A copy of the current record for an insert ---------------------------------------

TEngineErrorCode TDataCursor::CloneCurrentRecord(std::uint8_t* record) {
  if (!active_) Fail(ENGINE_OSEBADF);
  return backend_->CloneCurrentRecord(record);
}

TEngineErrorCode TLocalCursorBackend::CloneCurrentRecord(std::uint8_t* record) {
  const TCursorReadBracket bracket(cursor_);
  if (cursor_.position_.bof || cursor_.position_.eof) return ENGINE_NOCURRREC;
  LoadCurrentRecord(true);
  if (record == nullptr) return 0;

  cursor_.ClearRecordBuffer(record);
  // Field values pass through this buffer; blob values through `blob`.
  // (PhysicalSize is one byte: 255 at most.)
  std::array<std::uint8_t, 256> value{};
  std::vector<std::uint8_t> blob;
  std::uint8_t* source = cursor_.record_buffer_.data();
  for (std::uint16_t n = 1; n <= cursor_.field_count_; ++n) {
    const TEngineFieldDesc& field = cursor_.field_defs_[n - 1];
    if (field.Computed != 0) continue;
    bool is_null = true;
    cursor_.GetField(n, source, is_null, value.data());
    if (is_null) continue;
    if (field.DataType != dtBlob) {
      cursor_.PutField(n, record, false, false, value.data());
      continue;
    }
    // A blob gets a value of its own: the copy must not share the source's
    // block chain.
    const std::string name = GetShortString(field.Name);
    std::int32_t size = 0;
    cursor_.CheckBlobError(cursor_.OpenBlob(n, source, kBlobOpenRead, false, true, size), name);
    blob.assign(static_cast<std::size_t>(std::max(size, 0)), 0);
    std::int32_t count = 0;
    const TEngineErrorCode read = size > 0 ? cursor_.GetBlob(n, source, 0, blob.data(), size, count) : 0;
    const TEngineErrorCode freed = cursor_.FreeBlob(n, source, false, true);
    cursor_.CheckBlobError(read, name);
    cursor_.CheckBlobError(freed, name);
    std::int32_t new_size = 0;
    cursor_.CheckBlobError(cursor_.OpenBlob(n, record, kBlobOpenWrite, false, true, new_size), name);
    if (size > 0) cursor_.CheckBlobError(cursor_.PutBlob(n, record, 0, blob.data(), size), name);
  }
  // Without the AutoInc field in the list the id is kept only for a cursor
  // that keeps auto-increment values; an append gives it a new one anyway.
  if (cursor_.suppress_auto_inc_) std::memcpy(record + kRecordIdOffset, source + kRecordIdOffset, 4);
  return 0;
}

// ---- Abandoning an edit -----------------------------------------------------------------

void TDataCursor::CancelRecord() {
  if (active_) backend_->CancelRecord();
}

void TLocalCursorBackend::CancelRecord() {
  if (cursor_.Session().LockProtocol() != kLockPessimistic) {
    cursor_.changed_mark_ = false;
    return;
  }
  // The record this cursor holds for its edit; cancelling an insert (or an
  // edit that never got its lock) has nothing to give back.
  if (cursor_.locked_record_ != 0) cursor_.UnlockRecord(cursor_.locked_record_);
}

}  // namespace engine
