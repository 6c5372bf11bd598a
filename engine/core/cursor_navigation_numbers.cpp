// TDataCursor and its local backend: record numbers and counts,
// positioning by record number, by physical record number and on another
// cursor's record, and re-positioning after an order, range or table change.
//
// Record numbers of the view are 1-based. In index order a record number is
// the logical position minus the range start plus one: one descent by the
// subtree counts of the inner pages reaches any number. In physical order it
// is the ordinal among the visible records of the bitmap.
#include <algorithm>
#include <cstring>

#include "engine/core/cursor.h"
#include "engine/core/local_cursor.h"
#include "engine/core/cursor_backend.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/index_file.h"

namespace engine {

// ---- Numbers and counts ---------------------------------------------------------------------

std::int32_t TDataCursor::GetRecordNumber() const { return active_ ? backend_->GetRecordNumber() : 0; }

std::int32_t TLocalCursorBackend::GetRecordNumber() const { return RecordNumberIn(cursor_.IsPhysicalOrder()); }

std::int32_t TLocalCursorBackend::RecordNumberIn(bool physical_order) const {
  if (physical_order) return cursor_.position_.logical;
  if (cursor_.position_.logical <= 0) return 0;
  return cursor_.position_.logical - cursor_.range_.start + 1;
}

std::int32_t TDataCursor::GetPhysicalRecordNumber() const {
  return active_ ? backend_->GetPhysicalRecordNumber() : 0;
}

std::int32_t TLocalCursorBackend::GetPhysicalRecordNumber() const {
  return PhysicalRecordNumberIn(cursor_.IsPhysicalOrder());
}

std::int32_t TLocalCursorBackend::PhysicalRecordNumberIn(bool physical_order) const {
  if (cursor_.position_.bof && cursor_.position_.eof) return 0;
  if (physical_order) return cursor_.position_.physical_rec_no;
  const TPage* leaf = cursor_.position_.leaf.get();
  if (leaf == nullptr || !leaf->IsLeaf() || cursor_.position_.entry < 1 ||
      cursor_.position_.entry > leaf->EntryCount())
    return 0;
  return static_cast<std::int32_t>(leaf->GetPointer(cursor_.position_.entry));
}

std::int32_t TDataCursor::GetRecordCount() const { return active_ ? backend_->GetRecordCount() : 0; }

std::int32_t TLocalCursorBackend::GetRecordCount() const {
  if (cursor_.bitmap_mode_) return cursor_.range_.visible_count;
  if (cursor_.range_.start <= 0 || cursor_.range_.end <= 0) return 0;
  return std::max(0, cursor_.range_.end - cursor_.range_.start + 1);
}

TCursorPositionNumbers TDataCursor::GetPositionNumbers(std::uint8_t* bookmark) const {
  if (active_ && !backend_->IsRemote()) return Local().PositionNumbers(bookmark);
  TCursorPositionNumbers numbers{GetRecordNumber(), GetPhysicalRecordNumber(), GetRecordCount()};
  GetBookmark(bookmark);
  return numbers;
}

// The order is looked up once for all four (a position block per record
// of a block asks for them all). In index order on an entry of a leaf of
// the cursor's index (what GetCurrentKey and PhysicalRecordNumberIn both
// ask of it) the record's number and the key come from that entry at once.
TCursorPositionNumbers TLocalCursorBackend::PositionNumbers(std::uint8_t* bookmark) const {
  const bool physical_order = cursor_.IsPhysicalOrder();
  TCursorPositionNumbers numbers{RecordNumberIn(physical_order), 0, GetRecordCount()};
  const auto& position = cursor_.position_;
  const TPage* leaf = position.leaf.get();
  const std::uint16_t key_size = cursor_.index_.desc.KeySize;
  if (!physical_order && !(position.bof && position.eof) && leaf != nullptr && leaf->IsLeaf() &&
      leaf->IndexNo() == cursor_.index_.number && position.entry >= 1 && position.entry <= leaf->EntryCount() &&
      leaf->KeySize() == key_size) {
    numbers.physical_record_number = static_cast<std::int32_t>(leaf->GetPointer(position.entry));
    std::memcpy(bookmark, leaf->GetKey(position.entry), key_size);
    return numbers;
  }
  numbers.physical_record_number = PhysicalRecordNumberIn(physical_order);
  if (physical_order) {
    // GetBookmark's in that order: the physical record number.
    std::memcpy(bookmark, &numbers.physical_record_number, sizeof numbers.physical_record_number);
  } else {
    GetCurrentKey(bookmark);
  }
  return numbers;
}

std::int32_t TDataCursor::GetTableRecordCount() const { return OpenTable().GetRecordCount(); }

std::int32_t TDataCursor::GetPhysicalRecordCount() const { return OpenTable().GetRecordSlotCount(); }

// ---- By record number ------------------------------------------------------------------------

void TLocalCursorBackend::SeekRecordNumber(std::int32_t record_number) {
  if (cursor_.GetRecordCount() <= 0) {
    SetNoRecord();
    return;
  }
  if (cursor_.IsPhysicalOrder()) {
    if (record_number < 1) {
      GoFirst();
      cursor_.position_.bof = true;
      return;
    }
    const TRecordsBitmap& visible = *cursor_.visible_records_;
    std::int32_t record = 0;
    std::int32_t logical = 0;
    const bool reached = visible.FindNext(record, record_number, logical);
    if (record == 0) {
      SetNoRecord();
      return;
    }
    cursor_.position_.physical_rec_no = record;
    cursor_.position_.logical = logical;
    cursor_.position_.bof = false;
    cursor_.position_.eof = !reached;
    return;
  }
  if (!cursor_.bitmap_mode_) {
    // Without hidden entries the first number is 1 and the last the count.
    if (record_number < 1) {
      GoFirst();
      if (!cursor_.position_.eof) cursor_.position_.bof = true;
      return;
    }
    if (record_number > cursor_.GetRecordCount()) {
      GoLast();
      if (!cursor_.position_.bof) cursor_.position_.eof = true;
      return;
    }
  } else {
    GoFirst();
    if (cursor_.position_.bof && cursor_.position_.eof) return;
    if (record_number < cursor_.GetRecordNumber()) {
      cursor_.position_.bof = true;
      return;
    }
    GoLast();
    if (cursor_.GetRecordNumber() < record_number) {
      cursor_.position_.eof = true;
      return;
    }
  }
  for (;;) {
    TLeafPlace place;
    TWalkEnd end = DescendToPosition(cursor_.range_.start + record_number - 1, place);
    if (end == TWalkEnd::kFound && !WalkEntryVisible(place.entry)) {
      end = StepInView(true, place);
      if (end == TWalkEnd::kNone) {
        GoLast();
        if (!(cursor_.position_.bof && cursor_.position_.eof)) cursor_.position_.eof = true;
        return;
      }
    }
    if (end == TWalkEnd::kRestart) continue;
    if (end == TWalkEnd::kNone) cursor_.Fail(ENGINE_INDEXCORRUPT, {.index = cursor_.index_.name});
    CommitWalk(place);
    cursor_.position_.bof = false;
    cursor_.position_.eof = false;
    return;
  }
}

bool TDataCursor::SetToRecordNumber(std::int32_t record_number) {
  if (!active_) Fail(ENGINE_OSEBADF);
  return backend_->SetToRecordNumber(record_number);
}

bool TLocalCursorBackend::SetToRecordNumber(std::int32_t record_number) {
  TCursorReadBracket bracket(cursor_);
  SeekRecordNumber(record_number);
  LoadCurrentRecord(true);
  return cursor_.GetRecordNumber() == record_number && !(cursor_.position_.bof && cursor_.position_.eof);
}

// ---- By physical record number -----------------------------------------------------------------

void TLocalCursorBackend::SeekPhysicalRecord(std::int32_t record_no) {
  if (record_no == 0) return;
  cursor_.position_.bof = false;
  cursor_.position_.eof = false;
  const std::int32_t slots = cursor_.GetPhysicalRecordCount();
  record_no = std::clamp(record_no, 1, std::max(1, slots));
  ResyncPhysicalPosition(record_no);
}

void TLocalCursorBackend::ResyncPhysicalPosition(std::int32_t record_no) {
  const TRecordsBitmap& visible = *cursor_.visible_records_;
  if (cursor_.range_.visible_count <= 0 || visible.RecordCount() <= 0) {
    SetNoRecord();
    return;
  }
  std::int32_t record = std::clamp(record_no, 1, visible.RecordCount() + 1) - 1;
  std::int32_t ignored = 0;
  if (!visible.FindNext(record, 1, ignored)) {
    record = std::clamp(record_no, 1, visible.RecordCount() + 1);
    if (!visible.FindPrior(record, 1, ignored)) {
      SetNoRecord();
      return;
    }
  }
  cursor_.position_.physical_rec_no = record;
  cursor_.position_.logical = visible.CountSetBefore(record) + 1;
  cursor_.position_.bof = false;
  cursor_.position_.eof = false;
}

// ---- Re-positioning ----------------------------------------------------------------------------------

void TLocalCursorBackend::KeepCrack(bool was_bof, bool was_eof) {
  if (cursor_.position_.bof && cursor_.position_.eof) return;
  if (was_bof && was_eof) {
    // The view was empty: stand before its first record now.
    GoFirst();
    if (!(cursor_.position_.bof && cursor_.position_.eof)) cursor_.position_.bof = true;
    return;
  }
  if (was_bof) {
    MoveBy(-1);
    if (!cursor_.position_.bof) MoveBy(1);
  } else {
    cursor_.position_.bof = false;
  }
  if (was_eof) {
    MoveBy(1);
    if (!cursor_.position_.eof) MoveBy(-1);
  } else {
    cursor_.position_.eof = false;
  }
}

void TLocalCursorBackend::Resync() {
  if (cursor_.IsPhysicalOrder()) {
    const bool was_bof = cursor_.position_.bof;
    const bool was_eof = cursor_.position_.eof;
    const std::int32_t record_no = cursor_.position_.physical_rec_no;
    if (record_no <= 0) {
      GoFirst();
      if (!(cursor_.position_.bof && cursor_.position_.eof)) cursor_.position_.bof = true;
    } else {
      ResyncPhysicalPosition(record_no);
      KeepCrack(was_bof, was_eof);
    }
  } else if (cursor_.position_.bof && cursor_.position_.eof && cursor_.GetPhysicalRecordNumber() == 0 &&
             cursor_.position_.physical_rec_no == 0) {
    GoFirst();
    if (!(cursor_.position_.bof && cursor_.position_.eof)) cursor_.position_.bof = true;
  } else {
    // The record buffer holds the current record: its key in this order.
    TKeyBuffer key;
    cursor_.BuildKey(cursor_.record_buffer_.data(), key);
    SeekKey(key, true, true);
  }
  LoadCurrentRecord(true);
}

TEngineErrorCode TDataCursor::SetToCursor(TDataCursor& other) {
  if (!active_) Fail(ENGINE_OSEBADF);
  return backend_->SetToCursor(other);
}

TEngineErrorCode TLocalCursorBackend::SetToCursor(TDataCursor& other) {
  TCursorReadBracket bracket(cursor_);
  TEngineErrorCode result = 0;
  if (cursor_.IsPhysicalOrder()) {
    const std::int32_t record_no = other.GetPhysicalRecordNumber();
    SeekPhysicalRecord(record_no);
    if (record_no == 0 || cursor_.GetPhysicalRecordNumber() != record_no) result = ENGINE_RECNOTFOUND;
  } else if (!other.active_ || other.table_ != cursor_.table_ ||
             other.record_buffer_.size() < cursor_.record_size_) {
    result = ENGINE_RECNOTFOUND;
  } else {
    TKeyBuffer key;
    cursor_.BuildKey(other.record_buffer_.data(), key);
    if (!SeekKey(key, false, false)) result = ENGINE_RECNOTFOUND;
  }
  LoadCurrentRecord(true);
  return result;
}

}  // namespace engine
