// TDataCursor: record numbers and counts, positioning by record number, by
// physical record number and on another cursor's record, and re-positioning
// after an order, range or table change.
//
// Record numbers of the view are 1-based. In index order a record number is
// the logical position minus the range start plus one: one descent by the
// subtree counts of the inner pages reaches any number. In physical order it
// is the ordinal among the visible records of the bitmap.
#include <algorithm>

#include "engine/core/cursor.h"
#include "engine/core/local_cursor.h"
#include "engine/core/cursor_backend.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/index_file.h"

namespace engine {

namespace {
using TLeafPlace = TLocalCursorBackend::TLeafPlace;
using TWalkEnd = TLocalCursorBackend::TWalkEnd;
}  // namespace

// ---- Numbers and counts ---------------------------------------------------------------------

std::int32_t TDataCursor::GetRecordNumber() const { return active_ ? backend_->GetRecordNumber() : 0; }

std::int32_t TDataCursor::GetRecordNumberLocal() const {
  if (IsPhysicalOrder()) return position_.logical;
  if (position_.logical <= 0) return 0;
  return position_.logical - range_.start + 1;
}

std::int32_t TDataCursor::GetPhysicalRecordNumber() const {
  return active_ ? backend_->GetPhysicalRecordNumber() : 0;
}

std::int32_t TDataCursor::GetPhysicalRecordNumberLocal() const {
  if (position_.bof && position_.eof) return 0;
  if (IsPhysicalOrder()) return position_.physical_rec_no;
  const TPage* leaf = position_.leaf.get();
  if (leaf == nullptr || !leaf->IsLeaf() || position_.entry < 1 || position_.entry > leaf->EntryCount()) return 0;
  return static_cast<std::int32_t>(leaf->GetPointer(position_.entry));
}

std::int32_t TDataCursor::GetRecordCount() const { return active_ ? backend_->GetRecordCount() : 0; }

std::int32_t TDataCursor::GetRecordCountLocal() const {
  if (bitmap_mode_) return range_.visible_count;
  if (range_.start <= 0 || range_.end <= 0) return 0;
  return std::max(0, range_.end - range_.start + 1);
}

std::int32_t TDataCursor::GetTableRecordCount() const { return OpenTable().GetRecordCount(); }

std::int32_t TDataCursor::GetPhysicalRecordCount() const { return OpenTable().GetRecordSlotCount(); }

// ---- By record number ------------------------------------------------------------------------

void TDataCursor::SeekRecordNumber(std::int32_t record_number) {
  if (GetRecordCount() <= 0) {
    SetNoRecord();
    return;
  }
  if (IsPhysicalOrder()) {
    if (record_number < 1) {
      GoFirst();
      position_.bof = true;
      return;
    }
    const TRecordsBitmap& visible = *visible_records_;
    std::int32_t record = 0;
    std::int32_t logical = 0;
    const bool reached = visible.FindNext(record, record_number, logical);
    if (record == 0) {
      SetNoRecord();
      return;
    }
    position_.physical_rec_no = record;
    position_.logical = logical;
    position_.bof = false;
    position_.eof = !reached;
    return;
  }
  if (!bitmap_mode_) {
    // Without hidden entries the first number is 1 and the last the count.
    if (record_number < 1) {
      GoFirst();
      if (!position_.eof) position_.bof = true;
      return;
    }
    if (record_number > GetRecordCount()) {
      GoLast();
      if (!position_.bof) position_.eof = true;
      return;
    }
  } else {
    GoFirst();
    if (position_.bof && position_.eof) return;
    if (record_number < GetRecordNumber()) {
      position_.bof = true;
      return;
    }
    GoLast();
    if (GetRecordNumber() < record_number) {
      position_.eof = true;
      return;
    }
  }
  TLocalCursorBackend& local = Local();
  for (;;) {
    TLeafPlace place;
    TWalkEnd end = local.DescendToPosition(range_.start + record_number - 1, place);
    if (end == TWalkEnd::kFound && !local.WalkEntryVisible(place.entry)) {
      end = local.StepInView(true, place);
      if (end == TWalkEnd::kNone) {
        GoLast();
        if (!(position_.bof && position_.eof)) position_.eof = true;
        return;
      }
    }
    if (end == TWalkEnd::kRestart) continue;
    if (end == TWalkEnd::kNone) Fail(ENGINE_INDEXCORRUPT, {.index = index_.name});
    local.CommitWalk(place);
    position_.bof = false;
    position_.eof = false;
    return;
  }
}

bool TDataCursor::SetToRecordNumber(std::int32_t record_number) {
  if (!active_) Fail(ENGINE_OSEBADF);
  return backend_->SetToRecordNumber(record_number);
}

bool TDataCursor::SetToRecordNumberLocal(std::int32_t record_number) {
  TCursorReadBracket bracket(*this);
  SeekRecordNumber(record_number);
  LoadCurrentRecord(true);
  return GetRecordNumber() == record_number && !(position_.bof && position_.eof);
}

// ---- By physical record number -----------------------------------------------------------------

void TDataCursor::SeekPhysicalRecord(std::int32_t record_no) {
  if (record_no == 0) return;
  position_.bof = false;
  position_.eof = false;
  const std::int32_t slots = GetPhysicalRecordCount();
  record_no = std::clamp(record_no, 1, std::max(1, slots));
  ResyncPhysicalPosition(record_no);
}

void TDataCursor::ResyncPhysicalPosition(std::int32_t record_no) {
  const TRecordsBitmap& visible = *visible_records_;
  if (range_.visible_count <= 0 || visible.RecordCount() <= 0) {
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
  position_.physical_rec_no = record;
  position_.logical = visible.CountSetBefore(record) + 1;
  position_.bof = false;
  position_.eof = false;
}

// ---- Re-positioning ----------------------------------------------------------------------------------

void TDataCursor::KeepCrack(bool was_bof, bool was_eof) {
  if (position_.bof && position_.eof) return;
  if (was_bof && was_eof) {
    // The view was empty: stand before its first record now.
    GoFirst();
    if (!(position_.bof && position_.eof)) position_.bof = true;
    return;
  }
  if (was_bof) {
    MoveBy(-1);
    if (!position_.bof) MoveBy(1);
  } else {
    position_.bof = false;
  }
  if (was_eof) {
    MoveBy(1);
    if (!position_.eof) MoveBy(-1);
  } else {
    position_.eof = false;
  }
}

void TDataCursor::Resync() {
  if (IsPhysicalOrder()) {
    const bool was_bof = position_.bof;
    const bool was_eof = position_.eof;
    const std::int32_t record_no = position_.physical_rec_no;
    if (record_no <= 0) {
      GoFirst();
      if (!(position_.bof && position_.eof)) position_.bof = true;
    } else {
      ResyncPhysicalPosition(record_no);
      KeepCrack(was_bof, was_eof);
    }
  } else if (position_.bof && position_.eof && GetPhysicalRecordNumber() == 0 && position_.physical_rec_no == 0) {
    GoFirst();
    if (!(position_.bof && position_.eof)) position_.bof = true;
  } else {
    // The record buffer holds the current record: its key in this order.
    TKeyBuffer key;
    BuildKey(record_buffer_.data(), key);
    SeekKey(key, true, true);
  }
  LoadCurrentRecord(true);
}

TEngineErrorCode TDataCursor::SetToCursor(TDataCursor& other) {
  if (!active_) Fail(ENGINE_OSEBADF);
  return backend_->SetToCursor(other);
}

TEngineErrorCode TDataCursor::SetToCursorLocal(TDataCursor& other) {
  TCursorReadBracket bracket(*this);
  TEngineErrorCode result = 0;
  if (IsPhysicalOrder()) {
    const std::int32_t record_no = other.GetPhysicalRecordNumber();
    SeekPhysicalRecord(record_no);
    if (record_no == 0 || GetPhysicalRecordNumber() != record_no) result = ENGINE_RECNOTFOUND;
  } else if (!other.active_ || other.table_ != table_ || other.record_buffer_.size() < record_size_) {
    result = ENGINE_RECNOTFOUND;
  } else {
    TKeyBuffer key;
    BuildKey(other.record_buffer_.data(), key);
    if (!SeekKey(key, false, false)) result = ENGINE_RECNOTFOUND;
  }
  LoadCurrentRecord(true);
  return result;
}

}  // namespace engine
