// TDataCursor and its local backend: ranges on the current index and
// bookmarks.
//
// A range is two inclusive bound keys of the current index; a bound given
// on fewer fields than the key (or on a non-unique index, whose keys end
// with the record id) is filled after them with the lowest (start) or
// highest (end) bytes of the index's order, so it covers every key sharing
// those fields. The range's logical bounds (positions of its first and last
// entries in the whole index) come from two descents; the record count of
// the view is end - start + 1.
//
// A bookmark is the physical record number (4 bytes) in physical order and
// the current entry's key (KeySize bytes) in index order. Keys stay valid
// while other records come and go; going to the key of a record deleted
// meanwhile lands on the record that followed it.
#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/base/flag_scope.h"
#include "engine/core/cursor.h"
#include "engine/core/local_cursor.h"
#include "engine/core/cursor_backend.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/index_file.h"

namespace engine {

// ---- Ranges ---------------------------------------------------------------------------------

void TDataCursor::SetRange(bool key_given, const std::uint8_t* start, std::int32_t start_fields,
                           const std::uint8_t* end, std::int32_t end_fields) {
  if (!active_) Fail(ENGINE_OSEBADF);
  if (IsPhysicalOrder()) return;
  backend_->SetRange(key_given, start, start_fields, end, end_fields);
}

void TLocalCursorBackend::SetRange(bool key_given, const std::uint8_t* start, std::int32_t start_fields,
                                   const std::uint8_t* end, std::int32_t end_fields) {
  TCursorReadBracket bracket(cursor_);
  const std::int32_t index_fields = static_cast<std::int32_t>(cursor_.index_.key_fields.size());
  const bool unique = cursor_.index_.desc.Unique != 0;
  auto make_bound = [&](const std::uint8_t* source, std::int32_t fields, bool high, std::vector<std::uint8_t>& into) {
    into.assign(kMaxKeyBufferSize, 0);
    std::uint16_t prefix = 0;  // an absent bound leaves the range open
    if (source != nullptr) {
      cursor_.SearchKeyOf(key_given, source, into.data());
      prefix = cursor_.index_.desc.KeySize;
      if ((fields >= 1 && fields <= index_fields - 1) || !unique) {
        prefix = PrefixLength(fields <= 0 ? index_fields : std::min(fields, index_fields), 0);
      }
    }
    FillKeyRest(into.data(), prefix, high);
  };
  make_bound(start, start_fields, false, cursor_.range_.start_key);
  make_bound(end, end_fields, true, cursor_.range_.end_key);
  cursor_.range_.active = true;
  cursor_.RefreshRecordSets();
  Resync();
}

void TDataCursor::ResetRange() {
  if (!active_) Fail(ENGINE_OSEBADF);
  if (IsPhysicalOrder()) return;
  backend_->ResetRange();
}

void TLocalCursorBackend::ResetRange() {
  TCursorReadBracket bracket(cursor_);
  cursor_.ClearRange();
  cursor_.RefreshRecordSets();
  Resync();
}

void TDataCursor::ClearRange() {
  range_.active = false;
  range_.start_key.assign(kMaxKeyBufferSize, 0x00);
  range_.end_key.assign(kMaxKeyBufferSize, 0xFF);
  range_.start = 1;
  range_.end = table_ != nullptr ? table_->GetRecordCount() : 0;
}

void TLocalCursorBackend::ComputeRangeBounds() {
  if (cursor_.range_guard_ || cursor_.table_ == nullptr) return;
  TFlagScope guard(cursor_.range_guard_);
  if (cursor_.IsPhysicalOrder() || !cursor_.range_.active) {
    cursor_.range_.start = 1;
    cursor_.range_.end = cursor_.table_->GetRecordCount();
    return;
  }
  const std::uint16_t key_size = cursor_.index_.desc.KeySize;
  if (cursor_.CompareKeys(cursor_.range_.start_key.data(), cursor_.range_.end_key.data(), key_size) > 0) {
    cursor_.range_.start = 0;
    cursor_.range_.end = 0;
    return;
  }
  for (;;) {
    TLeafPlace first;
    const TWalkEnd lower = SeekBound(cursor_.range_.start_key.data(), true, first);
    if (lower == TWalkEnd::kRestart) continue;
    TLeafPlace last;
    const TWalkEnd upper = SeekBound(cursor_.range_.end_key.data(), false, last);
    if (upper == TWalkEnd::kRestart) continue;
    cursor_.range_.start = lower == TWalkEnd::kFound ? first.logical : 0;
    cursor_.range_.end = upper == TWalkEnd::kFound ? last.logical : 0;
    return;
  }
}

// ---- Bookmarks ---------------------------------------------------------------------------------

std::uint16_t TDataCursor::GetBookmarkSize() const {
  return IsPhysicalOrder() ? std::uint16_t{4} : index_.desc.KeySize;
}

void TDataCursor::GetBookmark(std::uint8_t* bookmark) const {
  if (IsPhysicalOrder()) {
    const std::int32_t record_no = (position_.bof && position_.eof) ? 0 : position_.physical_rec_no;
    std::memcpy(bookmark, &record_no, sizeof record_no);
    return;
  }
  backend_->BookmarkKey(bookmark);
}

std::vector<std::uint8_t> TDataCursor::GetBookmark() const {
  std::vector<std::uint8_t> bookmark(GetBookmarkSize(), 0);
  if (!bookmark.empty()) GetBookmark(bookmark.data());
  return bookmark;
}

TKeptCursorPlace TDataCursor::KeepPlace() const {
  TKeptCursorPlace place;
  place.index = IndexNumber();
  place.bookmark = GetBookmark();
  place.logical = position_.logical;
  place.physical = position_.physical_rec_no;
  place.bof = position_.bof;
  place.eof = position_.eof;
  place.record = record_buffer_;
  backend_->KeepPlace(place);
  return place;
}

TTableStamp TDataCursor::KnownTableStamp() const {
  const TDataTable& table = OpenTable();
  return {table.GetRecordCount(), table.GetRecordSlotCount(), table.DataFile().GetLastUpdated()};
}

void TDataCursor::ReturnToPlace(const TKeptCursorPlace& place) {
  if (!active_) Fail(ENGINE_OSEBADF);
  if (place.index == IndexNumber() && place.record.size() == record_buffer_.size() &&
      backend_->ReturnToPlace(place)) {
    position_.logical = place.logical;
    position_.physical_rec_no = place.physical;
    position_.bof = place.bof;
    position_.eof = place.eof;
    record_buffer_ = place.record;
    return;
  }
  SetToBookmark(place.bookmark.data());
  GetCurrentRecord(nullptr);
}

int TDataCursor::CompareBookmarks(const std::uint8_t* a, const std::uint8_t* b) const {
  if (IsPhysicalOrder()) {
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::memcpy(&first, a, sizeof first);
    std::memcpy(&second, b, sizeof second);
    return first < second ? -1 : (first > second ? 1 : 0);
  }
  return CompareKeys(a, b, index_.desc.KeySize);
}

bool TDataCursor::SetToBookmark(const std::uint8_t* bookmark, bool keep_crack, bool already_synchronised) {
  if (!active_) Fail(ENGINE_OSEBADF);
  return backend_->SetToBookmark(bookmark, keep_crack, already_synchronised);
}

bool TLocalCursorBackend::SetToBookmark(const std::uint8_t* bookmark, bool keep_crack,
                                        bool already_synchronised) {
  // A caller that already holds the bracket keeps it (and its read lock).
  std::optional<TCursorReadBracket> bracket;
  if (!already_synchronised) bracket.emplace(cursor_);
  if (bookmark == nullptr) return false;
  // The bookmark may be the caller's copy of the cursor's own key: keep it.
  TKeyBuffer wanted;
  std::memcpy(wanted, bookmark, cursor_.GetBookmarkSize());
  if (cursor_.IsPhysicalOrder()) {
    std::int32_t record_no = 0;
    std::memcpy(&record_no, wanted, sizeof record_no);
    const bool was_bof = cursor_.position_.bof;
    const bool was_eof = cursor_.position_.eof;
    SeekPhysicalRecord(record_no);
    if (keep_crack && record_no != 0) KeepCrack(was_bof, was_eof);
  } else {
    SeekKey(wanted, true, keep_crack);
  }
  LoadCurrentRecord(true);
  if (keep_crack) return true;
  TKeyBuffer current;
  cursor_.GetBookmark(current);
  return !(cursor_.position_.bof && cursor_.position_.eof) && cursor_.CompareBookmarks(current, wanted) == 0;
}

}  // namespace engine
