// TEngineTable: the rows of the dataset on the cursor's view: moves, the
// row reader, counts, bookmarks, edits and writes.
#include <cstring>

#include "engine/core/cursor.h"
#include "engine/sql/datasets/engine_table.h"

namespace engine {
namespace {

// Puts a cursor back on the record it stood on when this was made (the row
// reader and bookmark tests move it for a while). The cursor's own record
// buffer is loaded again: an edit's change test compares with it.
class TCursorPlace {
 public:
  explicit TCursorPlace(TDataCursor& cursor) : cursor_(cursor), bookmark_(cursor.GetBookmark()) {}
  ~TCursorPlace() {
    if (dismissed_) return;
    try {
      cursor_.SetToBookmark(bookmark_.data());
      cursor_.GetCurrentRecord(nullptr);
    } catch (...) {
      // The next move or read of the dataset positions the cursor anew.
    }
  }
  void Dismiss() { dismissed_ = true; }
  TCursorPlace(const TCursorPlace&) = delete;
  TCursorPlace& operator=(const TCursorPlace&) = delete;

 private:
  TDataCursor& cursor_;
  std::vector<std::uint8_t> bookmark_;
  bool dismissed_ = false;
};

std::int32_t RecordIdOf(const std::vector<std::uint8_t>& record) {
  std::int32_t id = 0;
  if (record.size() >= kRecordIdOffset + sizeof id)
    std::memcpy(&id, record.data() + kRecordIdOffset, sizeof id);
  return id;
}

}  // namespace

// ---------------------------------------------------------------- position

bool TEngineTable::ReadCursorRecord() {
  return Call([&] { return cursor_->GetCurrentRecord(record_.data()) == 0; });
}

bool TEngineTable::SettleOnRecord() {
  return Call([&] {
    const TEngineErrorCode code = cursor_->GetCurrentRecord(record_.data());
    if (code == 0) return true;
    if (code != ENGINE_EOF && cursor_->GetNextRecord(record_.data()) == 0) return true;
    return cursor_->GetPriorRecord(record_.data()) == 0;
  });
}

bool TEngineTable::InternalFirst() {
  return Call([&] {
    cursor_->SetToBegin();
    return cursor_->GetNextRecord(record_.data()) == 0;
  });
}

bool TEngineTable::InternalLast() {
  return Call([&] {
    cursor_->SetToEnd();
    return cursor_->GetPriorRecord(record_.data()) == 0;
  });
}

bool TEngineTable::InternalNext() {
  return Call([&] {
    TCursorPlace place(*cursor_);
    if (cursor_->GetNextRecord(record_.data()) != 0) return false;
    place.Dismiss();
    return true;
  });
}

bool TEngineTable::InternalPrior() {
  return Call([&] {
    TCursorPlace place(*cursor_);
    if (cursor_->GetPriorRecord(record_.data()) != 0) return false;
    place.Dismiss();
    return true;
  });
}

void TEngineTable::InternalReadRecord(TRecordBuffer& buffer) { RecordToBuffer(record_.data(), buffer); }

bool TEngineTable::InternalReadRow(std::int64_t n, TRecordBuffer& buffer) {
  if (n < 0 || n >= InternalRecordCount()) return false;
  row_record_.assign(record_.size(), 0);
  return Call([&] {
    TCursorPlace place(*cursor_);
    if (!cursor_->SetToRecordNumber(static_cast<std::int32_t>(n + 1))) return false;
    if (cursor_->GetCurrentRecord(row_record_.data()) != 0) return false;
    RecordToBuffer(row_record_.data(), buffer);
    return true;
  });
}

std::int32_t TEngineTable::GetTableRecordCount() {
  CheckActive();
  if (!cursor_) return 0;
  return Call([&] { return cursor_->GetTableRecordCount(); });
}

std::int64_t TEngineTable::InternalRecordCount() {
  return Call([&] {
    // Another user's writes count: the read bracket takes them up.
    TCursorReadBracket bracket(*cursor_);
    return static_cast<std::int64_t>(cursor_->GetRecordCount());
  });
}

std::int64_t TEngineTable::InternalGetRowIndex() {
  const std::int32_t number = Call([&] { return cursor_->GetRecordNumber(); });
  return number > 0 ? number - 1 : -1;
}

bool TEngineTable::InternalGotoRow(std::int64_t n) {
  if (n < 0 || n >= InternalRecordCount()) return false;
  return Call([&] {
    TCursorPlace place(*cursor_);
    if (!cursor_->SetToRecordNumber(static_cast<std::int32_t>(n + 1)) ||
        cursor_->GetCurrentRecord(record_.data()) != 0)
      return false;
    place.Dismiss();
    return true;
  });
}

// ---------------------------------------------------------------- bookmarks

// The index number, then the cursor's bookmark in that index.
TBookmark TEngineTable::InternalGetBookmark() {
  return Call([&] {
    TBookmark bookmark{cursor_->IndexNumber()};
    const std::vector<std::uint8_t> place = cursor_->GetBookmark();
    bookmark.insert(bookmark.end(), place.begin(), place.end());
    return bookmark;
  });
}

bool TEngineTable::InternalGotoBookmark(const TBookmark& bookmark) {
  return Call([&] {
    if (bookmark.size() != 1u + cursor_->GetBookmarkSize() || bookmark[0] != cursor_->IndexNumber())
      return false;
    TCursorPlace place(*cursor_);
    if (!cursor_->SetToBookmark(bookmark.data() + 1) || cursor_->GetCurrentRecord(record_.data()) != 0)
      return false;
    place.Dismiss();
    return true;
  });
}

// ---------------------------------------------------------------- edits

void TEngineTable::InternalEdit() {
  const std::int32_t id = RecordIdOf(record_);
  Call([&] {
    // Pessimistic: the lock, then the record as stored now (another user
    // may have changed it since it was read); optimistic: the read alone.
    cursor_->GetCurrentRecord(nullptr, true);
    if (cursor_->GetCurrentRecord(record_.data()) != 0 || RecordIdOf(record_) != id) {
      // Deleted meanwhile (the cursor moved on to another record).
      cursor_->CancelRecord();
      cursor_->Fail(ENGINE_KEYORRECDELETED);
    }
  });
}

void TEngineTable::InternalCancel() {
  ReleaseBlobs();
  Call([&] { cursor_->CancelRecord(); });
  ReadCursorRecord();
}

void TEngineTable::InternalInitRecord(TRecordBuffer& buffer) {
  std::vector<std::uint8_t> record(record_.size(), 0);
  Call([&] { cursor_->InitRecord(record.data()); });
  RecordToBuffer(record.data(), buffer);
  // The table gives the value when the row is posted.
  for (int i = 0; i < FieldCount(); ++i)
    if (Fields(i).DataType() == TFieldType::ftAutoInc) buffer[static_cast<std::size_t>(i)] = TValue();
}

bool TEngineTable::InternalAddRecord(const TRecordBuffer& buffer, bool append) {
  (void)append;  // the table's order places the row
  std::vector<std::uint8_t> record(record_.size(), 0);
  try {
    Call([&] { cursor_->ClearRecordBuffer(record.data()); });
    BufferToRecord(buffer, record.data(), true);
    Call([&] { cursor_->AppendRecord(record.data(), true); });
  } catch (...) {
    ReleaseBlobs();
    throw;
  }
  ReleaseBlobs();
  return SettleOnRecord();
}

bool TEngineTable::InternalModifyRecord(const TRecordBuffer& buffer) {
  std::vector<std::uint8_t> record = record_;
  try {
    BufferToRecord(buffer, record.data(), false);
    Call([&] { cursor_->ModifyRecord(record.data(), true, true); });
  } catch (...) {
    ReleaseBlobs();
    throw;
  }
  ReleaseBlobs();
  return SettleOnRecord();
}

bool TEngineTable::InternalDelete() {
  try {
    Call([&] { cursor_->DeleteRecord(record_.data(), true); });
  } catch (...) {
    ReleaseBlobs();
    throw;
  }
  ReleaseBlobs();
  return SettleOnRecord();
}

bool TEngineTable::InternalRefresh() {
  Call([&] { cursor_->Refresh(); });
  return SettleOnRecord();
}

void TEngineTable::ReleaseBlobs() noexcept {
  if (cursor_ == nullptr) return;
  try {
    cursor_->FreeAllBlobs(true);
  } catch (...) {
    // The buffers go with the cursor at the latest.
  }
}

}  // namespace engine
