// TDataCursor and its local backend: first, last, next and prior record,
// and loading the record the cursor stands on.
//
// The position: in index order the page copy of the current leaf with the
// entry index and the logical position (the entry's 1-based place among all
// entries of the index); in physical order the physical record number and
// its ordinal among the visible records. BOF and EOF mean before the first
// and after the last record of the view while the position still names that
// first or last record; both set means the view is empty (position 0).
#include <algorithm>
#include <cstring>

#include "engine/core/cursor.h"
#include "engine/core/cursor_backend.h"
#include "engine/core/local_cursor.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/index_file.h"

namespace engine {

// ---- Internal moves ----------------------------------------------------------------------

void TLocalCursorBackend::SetNoRecord() {
  cursor_.position_.bof = true;
  cursor_.position_.eof = true;
  cursor_.position_.logical = 0;
  cursor_.position_.entry = 0;
  cursor_.position_.physical_rec_no = 0;
}

void TLocalCursorBackend::GoFirst() { GoEdge(true); }

void TLocalCursorBackend::GoLast() { GoEdge(false); }

void TLocalCursorBackend::GoEdge(bool first) {
  if (cursor_.GetRecordCount() <= 0) {
    SetNoRecord();
    return;
  }
  if (cursor_.IsPhysicalOrder()) {
    const TRecordsBitmap& visible = *cursor_.visible_records_;
    std::int32_t record = first ? 0 : visible.RecordCount() + 1;
    std::int32_t logical = first ? 0 : cursor_.range_.visible_count + 1;
    const bool found = first ? visible.FindNext(record, 1, logical) : visible.FindPrior(record, 1, logical);
    if (!found) {
      SetNoRecord();
      return;
    }
    cursor_.position_.physical_rec_no = record;
    cursor_.position_.logical = logical;
    cursor_.position_.bof = false;
    cursor_.position_.eof = false;
    return;
  }
  const std::uint16_t key_size = cursor_.index_.desc.KeySize;
  for (;;) {
    TLeafPlace place;
    TWalkEnd end = TWalkEnd::kNone;
    if (cursor_.range_.active) {
      end = SeekBound(first ? cursor_.range_.start_key.data() : cursor_.range_.end_key.data(), first, place);
      // The bound of the other end closes an empty range.
      if (end == TWalkEnd::kFound) {
        const std::uint8_t* key = WalkLeaf().GetKey(place.entry);
        if (first ? cursor_.CompareKeys(key, cursor_.range_.end_key.data(), key_size) > 0
                  : cursor_.CompareKeys(key, cursor_.range_.start_key.data(), key_size) < 0) {
          end = TWalkEnd::kNone;
        }
      }
    } else {
      end = DescendEdge(first, place);
    }
    if (end == TWalkEnd::kFound && !WalkEntryVisible(place.entry)) end = StepInView(first, place);
    if (end == TWalkEnd::kRestart) continue;
    if (end == TWalkEnd::kNone) {
      SetNoRecord();
      return;
    }
    CommitWalk(place);
    cursor_.position_.bof = false;
    cursor_.position_.eof = false;
    return;
  }
}

void TLocalCursorBackend::MoveBy(std::int32_t count) {
  if (count == 0) return;
  if (cursor_.GetRecordCount() <= 0) {
    SetNoRecord();
    return;
  }
  if (cursor_.IsPhysicalOrder()) {
    MovePhysical(count);
  } else {
    MoveIndexOrder(count);
  }
}

void TLocalCursorBackend::MovePhysical(std::int32_t count) {
  const TRecordsBitmap& visible = *cursor_.visible_records_;
  std::int32_t record = std::min(cursor_.position_.physical_rec_no, visible.RecordCount() + 1);
  std::int32_t logical = cursor_.position_.logical;
  const bool forward = count > 0;
  const std::int32_t steps = forward ? count : -count;
  const bool moved_all =
      forward ? visible.FindNext(record, steps, logical) : visible.FindPrior(record, steps, logical);
  // Every step taken stands on a visible record: only a move cut short may
  // have met none.
  if (!moved_all && (record < 1 || record > visible.RecordCount() || !visible.IsSet(record))) {
    // Nothing visible was met from a position outside the view.
    if (forward) {
      GoLast();
    } else {
      GoFirst();
    }
    if (cursor_.position_.bof && cursor_.position_.eof) return;
    cursor_.position_.bof = !forward;
    cursor_.position_.eof = forward;
    return;
  }
  cursor_.position_.physical_rec_no = record;
  cursor_.position_.logical = logical;
  cursor_.position_.bof = !moved_all && !forward;
  cursor_.position_.eof = !moved_all && forward;
}

void TLocalCursorBackend::MoveIndexOrder(std::int32_t count) {
  const bool forward = count > 0;
  const std::int32_t steps = forward ? count : -count;
  TIndexFile& file = cursor_.IndexFile();
  for (;;) {
    const std::uint32_t page_no = cursor_.position_.leaf ? cursor_.position_.leaf->PageNo() : 0;
    if (page_no == 0 || cursor_.position_.entry < 1) {
      // No page copy yet (a cursor before its first record): start at the
      // first record; going back from there stays before it.
      GoFirst();
      if (cursor_.position_.bof && cursor_.position_.eof) return;
      if (!forward) {
        cursor_.position_.bof = true;
        return;
      }
      if (steps > 1) MoveIndexOrder(steps - 1);
      return;
    }
    // Take the buffered page again: it may have changed (it may have
    // shrunk), or been read anew after another user's change. The walk
    // copy is taken again only when it differs: a step within one leaf
    // finds the copy the walk before last left there still current.
    TPage* raw = file.GetPage(cursor_.index_.number, page_no, &cursor_);
    if (raw == nullptr) continue;  // changed: the position was re-synchronised
    {
      TPagePin page(file, raw);
      if (page->IndexNo() != cursor_.index_.number || page->Free() || !page->IsLeaf() ||
          page->EntryCount() == 0) {
        // The page left the tree meanwhile: find the entry again by its key.
        page.Release();
        TKeyBuffer key;
        GetCurrentKey(key);
        SeekKey(key, true, false);
        if (cursor_.position_.bof && cursor_.position_.eof) return;
        continue;
      }
      if (WalkLeaf().Stamp() != page->Stamp()) WalkLeaf().Assign(*page);
    }
    TLeafPlace place{std::clamp(cursor_.position_.entry, 1, WalkLeaf().EntryCount()),
                     cursor_.position_.logical};
    bool restart = false;
    for (std::int32_t i = 0; i < steps; ++i) {
      const std::int32_t before = place.logical;
      const TWalkEnd step = StepInView(forward, place);
      if (step == TWalkEnd::kRestart) {
        restart = true;
        break;
      }
      if (step == TWalkEnd::kFound) continue;
      // Ran off the view: stand on its last (first) entry with EOF (BOF).
      if (place.logical != before) {
        const TWalkEnd back = StepInView(!forward, place);
        if (back == TWalkEnd::kRestart) {
          restart = true;
          break;
        }
        if (back == TWalkEnd::kNone) {
          SetNoRecord();
          return;
        }
      }
      CommitWalk(place);
      cursor_.position_.bof = !forward;
      cursor_.position_.eof = forward;
      return;
    }
    if (restart) continue;
    CommitWalk(place);
    cursor_.position_.bof = false;
    cursor_.position_.eof = false;
    return;
  }
}

// ---- The current record ------------------------------------------------------------------

void TLocalCursorBackend::LoadCurrentRecord(bool forward, bool read_ahead, std::int32_t record_no) {
  cursor_.record_buffer_.resize(cursor_.record_size_);
  TDataFile& data = cursor_.DataFile();
  for (;; record_no = 0) {
    if (record_no == 0) record_no = cursor_.active_ ? GetPhysicalRecordNumber() : 0;
    if (record_no == 0) {
      std::fill(cursor_.record_buffer_.begin(), cursor_.record_buffer_.end(), std::uint8_t{0});
      return;
    }
    // A slot the data file does not hold is a damaged index entry: reading
    // the next slot would append one.
    if (record_no < 0 || record_no > data.GetRecordSlotCount())
      cursor_.Fail(ENGINE_INDEXCORRUPT, {.index = cursor_.index_.name});
    // Only read here: the data file's view of the record (a walk's next
    // records come from the block its last read kept, not one by one
    // through the buffers) is copied out at once.
    std::span<const std::uint8_t> bytes;
    if (!data.PeekRecord(&cursor_, record_no, forward, bytes, read_ahead)) continue;  // changed: take the number again
    // Every record a view shows is active and has its id: a slot with
    // another status byte, or an active one without an id (a zeroed page
    // reads so), is damage of the data file, never a blank record.
    if (bytes.size() >= kFirstFieldOffset &&
        (GetRecordStatus(bytes) > kRecordDeleted || (GetRecordStatus(bytes) == kRecordActive && GetRecordId(bytes) == 0))) {
      cursor_.Fail(ENGINE_FILECORRUPT);
    }
    const std::size_t size = std::min<std::size_t>(bytes.size(), cursor_.record_buffer_.size());
    std::memcpy(cursor_.record_buffer_.data(), bytes.data(), size);
    if (size < cursor_.record_buffer_.size())
      std::fill(cursor_.record_buffer_.begin() + size, cursor_.record_buffer_.end(), std::uint8_t{0});
    return;
  }
}

// ---- Public moves ---------------------------------------------------------------------------

namespace {

// Most records a walk in index order buffers ahead at once, and the share of
// the data file's buffers it may take for them (at most one in four).
constexpr int kMaxLeafPrefetch = 64;
constexpr int kLeafPrefetchShare = 4;

// Buffers the records of the entries that follow `entry` in `leaf` (in the
// walk's direction) while the read lock the cursor's last load took is still
// held. In index order neighbouring entries point at scattered slots, which
// the block read-ahead of the data file cannot cover: without this every
// record of the walk would take (and give back) the table's read lock and
// re-check the change counters of every file on its own. Entries past
// `bound` (the range's far bound in the walk's direction, null when none)
// are left alone. Only an optimisation: it stops at the first slot outside
// the file, at the first sign of a change and on any failure; the walk's own
// load reports the error when it reaches that record.
void PrefetchLeafRecords(TDataCursor& cursor, TDataFile& data, const TPage& leaf, int entry, bool forward,
                         const std::uint8_t* bound, std::uint16_t key_size) {
  if (data.JournalActive()) return;  // a write journal would save every record taken
  const int budget = std::min(kMaxLeafPrefetch, data.BufferLimit() / kLeafPrefetchShare);
  const std::int32_t slots = data.GetRecordSlotCount();
  try {
    for (int i = 1; i <= budget; ++i) {
      const int at = forward ? entry + i : entry - i;
      if (at < 1 || at > leaf.EntryCount()) return;
      if (bound != nullptr) {
        const int c = cursor.CompareKeys(leaf.GetKey(at), bound, key_size);
        if (forward ? c > 0 : c < 0) return;
      }
      const auto slot = static_cast<std::int32_t>(leaf.GetPointer(at));
      if (slot < 1 || slot > slots) return;
      TRecordPin pin;
      if (!data.GetRecord(&cursor, slot, false, false, forward, pin)) return;
    }
  } catch (...) {
    // Nothing to report for a record not asked for yet.
  }
}

void CopyOrClear(const std::vector<std::uint8_t>& from, std::uint8_t* to, std::size_t size, bool clear) {
  if (to == nullptr) return;
  if (clear) {
    std::memset(to, 0, size);
  } else {
    std::memcpy(to, from.data(), std::min(size, from.size()));
  }
}

// Takes `step` until it finds no record or `count` steps are taken (at
// least one), calling `after_step` with each result; the steps taken.
template <typename TStep>
std::int32_t RunSteps(std::int32_t count, const std::function<void(TEngineErrorCode)>& after_step, TStep&& step) {
  std::int32_t steps = 0;
  for (;;) {
    const TEngineErrorCode result = step();
    ++steps;
    after_step(result);
    if (result != 0 || steps >= count) return steps;
  }
}

}  // namespace

void TDataCursor::SetToBegin() {
  if (!active_) Fail(ENGINE_OSEBADF);
  backend_->SetToBegin();
}

void TLocalCursorBackend::SetToBegin() {
  TCursorReadBracket bracket(cursor_);
  GoFirst();
  MoveBy(-1);
  LoadCurrentRecord(true);
}

void TDataCursor::SetToEnd() {
  if (!active_) Fail(ENGINE_OSEBADF);
  backend_->SetToEnd();
}

void TLocalCursorBackend::SetToEnd() {
  TCursorReadBracket bracket(cursor_);
  GoLast();
  MoveBy(1);
  LoadCurrentRecord(false);
}

TEngineErrorCode TDataCursor::GetNextRecord(std::uint8_t* record) {
  if (!active_) Fail(ENGINE_OSEBADF);
  return backend_->GetNextRecord(record);
}

TEngineErrorCode TLocalCursorBackend::GetNextRecord(std::uint8_t* record) {
  TCursorReadBracket bracket(cursor_);
  return Step(true, record);
}

TEngineErrorCode TDataCursor::GetPriorRecord(std::uint8_t* record) {
  if (!active_) Fail(ENGINE_OSEBADF);
  return backend_->GetPriorRecord(record);
}

TEngineErrorCode TLocalCursorBackend::GetPriorRecord(std::uint8_t* record) {
  TCursorReadBracket bracket(cursor_);
  return Step(false, record);
}

TEngineErrorCode TLocalCursorBackend::Step(bool forward, std::uint8_t* record) {
  StepMove(forward);
  return FinishStep(forward, record);
}

void TLocalCursorBackend::StepMove(bool forward) {
  const bool from_outside = forward ? cursor_.position_.bof : cursor_.position_.eof;
  if (!from_outside) {
    MoveBy(forward ? 1 : -1);
  } else if (forward) {
    GoFirst();
  } else {
    GoLast();
  }
}

TEngineErrorCode TLocalCursorBackend::FinishStep(bool forward, std::uint8_t* record, std::int32_t record_no) {
  if (forward ? cursor_.position_.eof : cursor_.position_.bof) {
    CopyOrClear(cursor_.record_buffer_, record, cursor_.record_size_, true);
    return forward ? ENGINE_EOF : ENGINE_BOF;
  }
  const bool had_read_lock = cursor_.read_locked_;
  LoadCurrentRecord(forward, true, record_no);
  if (!had_read_lock && cursor_.read_locked_ && !cursor_.IsPhysicalOrder() && cursor_.position_.leaf) {
    const auto& range = cursor_.range_;
    const std::uint8_t* bound = !range.active ? nullptr : forward ? range.end_key.data() : range.start_key.data();
    PrefetchLeafRecords(cursor_, cursor_.DataFile(), *cursor_.position_.leaf, cursor_.position_.entry, forward,
                        bound, cursor_.index_.desc.KeySize);
  }
  CopyOrClear(cursor_.record_buffer_, record, cursor_.record_size_, false);
  return 0;
}

std::int32_t TDataCursor::StepRecords(bool forward, std::int32_t count, std::uint8_t* record,
                                      const std::function<void(TEngineErrorCode)>& after_step) {
  if (!active_) Fail(ENGINE_OSEBADF);
  if (!IsRemote()) return Local().StepRecords(forward, count, record, after_step);
  return RunSteps(count, after_step, [&] { return forward ? GetNextRecord(record) : GetPriorRecord(record); });
}

std::int32_t TLocalCursorBackend::StepRecords(bool forward, std::int32_t count, std::uint8_t* record,
                                              const std::function<void(TEngineErrorCode)>& after_step) {
  TCursorReadBracket bracket(cursor_);
  if (count <= 1) return RunSteps(count, after_step, [&] { return Step(forward, record); });
  TKnownLeaf known;
  known.index_order = !cursor_.IsPhysicalOrder();
  known.index = cursor_.index_.number;
  std::int32_t left = count;
  return RunSteps(count, after_step, [&] { return BlockStep(forward, record, --left > 0, known); });
}

// A step of a block in index order usually stays in the leaf the step
// before stood on. That step found its page copy current (a walk takes it
// from the buffers), so while no page of the process has changed or been
// read since (the process-wide page stamp) and no other user's change was
// found (the change counters), the copy is still the buffered page, and the
// step is taken in it without fetching that page again, as Step would have
// found it. Anything else (another leaf, the end of the view or of the
// range, a re-synchronisation by the record's load) takes the full step.
TEngineErrorCode TLocalCursorBackend::BlockStep(bool forward, std::uint8_t* record, bool more,
                                                TKnownLeaf& known) {
  auto& position = cursor_.position_;
  const bool in_leaf = known.leaf != nullptr && cursor_.index_.number == known.index &&
                       position.leaf.get() == known.leaf && known.leaf->Stamp() == known.leaf_stamp &&
                       position.entry == known.entry && position.logical == known.logical && !position.bof &&
                       !position.eof && cursor_.saved_counters_ == known.counters &&
                       TPage::LatestStamp() == known.pages_stamp && StepInOwnLeaf(forward);
  known.leaf = nullptr;
  std::uint64_t pages_stamp = known.pages_stamp;
  if (!in_leaf) {
    StepMove(forward);
    // The move left a page copy just taken from the buffers.
    pages_stamp = TPage::LatestStamp();
  }
  // A step in the leaf has just read the record's number from it.
  const TEngineErrorCode result = FinishStep(forward, record, in_leaf ? position.physical_rec_no : 0);
  // Known only in the block's index order, while the load read no page and
  // found no change (and only for a step to come).
  if (more && result == 0 && position.leaf && TPage::LatestStamp() == pages_stamp && known.index_order &&
      cursor_.index_.number == known.index) {
    known.leaf = position.leaf.get();
    known.leaf_stamp = position.leaf->Stamp();
    known.pages_stamp = pages_stamp;
    known.entry = position.entry;
    known.logical = position.logical;
    known.counters = cursor_.saved_counters_;
  }
  return result;
}

TEngineErrorCode TDataCursor::ReadRecordBlock(std::int32_t& count, std::uint8_t* records) {
  if (!active_) Fail(ENGINE_OSEBADF);
  return backend_->ReadRecordBlock(count, records);
}

TEngineErrorCode TDataCursor::GetFirstRecord(std::uint8_t* record) {
  if (!active_) Fail(ENGINE_OSEBADF);
  return backend_->GetFirstRecord(record);
}

TEngineErrorCode TDataCursor::ReadRecordBlockFromBegin(std::int32_t& count, std::uint8_t* records) {
  if (!active_) Fail(ENGINE_OSEBADF);
  return backend_->ReadRecordBlockFromBegin(count, records);
}

bool TDataCursor::TakeRowsAround(std::int64_t& first, std::int32_t& count, std::vector<std::uint8_t>& records) {
  return active_ && backend_->TakeRowsAround(first, count, records);
}

bool TDataCursor::ReadRecordBlockAfter(std::int32_t record_number, std::int32_t& count, std::uint8_t* records) {
  if (!active_) Fail(ENGINE_OSEBADF);
  return backend_->ReadRecordBlockAfter(record_number, count, records);
}

TEngineErrorCode TLocalCursorBackend::ReadRecordBlock(std::int32_t& count, std::uint8_t* records) {
  TCursorReadBracket bracket(cursor_);
  TEngineErrorCode result = 0;
  std::int32_t i = 0;
  for (; i < count; ++i) {
    std::uint8_t* slot =
        records == nullptr ? nullptr : records + static_cast<std::size_t>(i) * cursor_.record_size_;
    if (cursor_.position_.bof) {
      GoFirst();
    } else if (!cursor_.position_.eof) {
      MoveBy(1);
    }
    if (cursor_.position_.eof) {
      CopyOrClear(cursor_.record_buffer_, slot, cursor_.record_size_, true);
      result = ENGINE_EOF;
      break;
    }
    const bool had_read_lock = cursor_.read_locked_;
    LoadCurrentRecord(true);
    if (!had_read_lock && cursor_.read_locked_ && !cursor_.IsPhysicalOrder() && cursor_.position_.leaf) {
      PrefetchLeafRecords(cursor_, cursor_.DataFile(), *cursor_.position_.leaf, cursor_.position_.entry, true,
                          cursor_.range_.active ? cursor_.range_.end_key.data() : nullptr,
                          cursor_.index_.desc.KeySize);
    }
    CopyOrClear(cursor_.record_buffer_, slot, cursor_.record_size_, false);
  }
  count = i;
  return result;
}

}  // namespace engine
