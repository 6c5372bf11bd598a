// TDataCursor: the read bracket and change detection against other users;
// TLocalCursorBackend: the local read bracket, which takes the table's read
// lock or re-synchronises after another user's change.
#include <algorithm>

#include "engine/core/cursor.h"
#include "engine/core/cursor_backend.h"
#include "engine/core/database.h"
#include "engine/core/local_cursor.h"
#include "engine/core/open_table.h"
#include "engine/core/session.h"
#include "engine/core/storage/index_file.h"

namespace engine {

// ---- Read bracket ------------------------------------------------------------------

TCursorReadBracket::TCursorReadBracket(TDataCursor& cursor, bool locked) : cursor_(cursor) {
  if (!cursor.Active()) return;
  changed_ = locked ? cursor.BeginReadLocked() : false;
  if (!locked) cursor.BeginRead();
}

TCursorReadBracket::~TCursorReadBracket() {
  try {
    cursor_.EndRead();
  } catch (...) {
    // Releasing a read byte cannot fail for a handle that holds it; the
    // table drops every lock when it closes in any case.
  }
}

void TDataCursor::BeginRead() {
  if (active_) backend_->BeginRead();
}

void TLocalCursorBackend::BeginRead() {
  if (cursor_.Session().StrictChangeDetection()) {
    cursor_.BeginReadLocked();
  } else {
    cursor_.SyncIfChanged();
  }
}

// Both forms note the cursor's bookmark first: when the table changed, the
// record sets are rebuilt and the cursor goes back to that bookmark (its
// record, or the one that followed it), keeping BOF and EOF where they
// still hold. Called again while that re-positioning runs (its own page
// reads), they only look for changes.
bool TDataCursor::BeginReadLocked() { return active_ && table_ != nullptr && backend_->BeginReadLocked(); }

bool TLocalCursorBackend::BeginReadLocked() {
  if ((cursor_.exclusive_ && !cursor_.exclusive_clone_) || cursor_.read_only_files_) return false;
  const bool reposition = !cursor_.resync_running_;
  if (reposition) cursor_.GetBookmark(cursor_.sync_bookmark_.data());
  const bool was_locked = cursor_.table_->IsReadLocked();
  // The blob file's byte waits for the first blob block read from the file
  // (BeginBlobReadLocked): most reads never get there.
  bool changed = cursor_.table_->ReadLock(false);
  if (!was_locked && cursor_.table_->IsReadLocked()) cursor_.read_locked_ = true;
  if (changed || cursor_.TableChanged()) {
    cursor_.SaveChangeCounters();
    cursor_.RefreshRecordSets();
    if (reposition) ResyncOnNotedBookmark();
    changed = true;
  }
  return changed;
}

// A change found under the blob byte re-synchronises as any other (the
// table's counters moved, so BeginReadLocked finds them); the caller starts
// again even if nothing else did.
bool TDataCursor::BeginBlobReadLocked() {
  if (!active_ || table_ == nullptr || !table_->BlobReadBytePending()) return false;
  if (!table_->TakeBlobReadByte()) return false;
  backend_->BeginReadLocked();
  return true;
}

bool TDataCursor::SyncIfChanged() { return active_ && table_ != nullptr && backend_->SyncIfChanged(); }

bool TLocalCursorBackend::SyncIfChanged() {
  if (!cursor_.TableChanged()) return false;
  const bool reposition = !cursor_.resync_running_;
  if (reposition) cursor_.GetBookmark(cursor_.sync_bookmark_.data());
  cursor_.SaveChangeCounters();
  cursor_.RefreshRecordSets();
  if (reposition) ResyncOnNotedBookmark();
  return true;
}

void TLocalCursorBackend::ResyncOnNotedBookmark() {
  if (cursor_.resync_running_) return;
  cursor_.resync_running_ = true;
  try {
    cursor_.SetToBookmark(cursor_.sync_bookmark_.data(), true, true);
  } catch (...) {
    cursor_.resync_running_ = false;
    throw;
  }
  cursor_.resync_running_ = false;
}

void TDataCursor::EndRead() {
  if (!read_locked_) return;
  read_locked_ = false;
  if (table_ != nullptr) table_->ReadUnlock();
}

void TDataCursor::SaveChangeCounters() {
  if (table_ == nullptr) return;
  saved_counters_ = {table_->GetDataChangeCount(), table_->GetIndexChangeCount(), table_->GetBlobChangeCount()};
}

bool TDataCursor::TableChanged() const {
  if (table_ == nullptr) return false;
  if ((exclusive_ && !exclusive_clone_) || read_only_files_) return false;
  return saved_counters_[0] != table_->GetDataChangeCount() || saved_counters_[1] != table_->GetIndexChangeCount() ||
         saved_counters_[2] != table_->GetBlobChangeCount();
}

int TDataCursor::ReadAheadCount(int max, bool forward) {
  if (max <= 1) return 1;
  int run = 1;
  if (bitmap_mode_) {
    const TRecordsBitmap* visible = visible_records_.get();
    const std::int32_t record = position_.physical_rec_no;
    if (visible == nullptr || record < 1) return 1;
    const std::int32_t last = visible->RecordCount();
    // The visible records that follow on without a gap; where at least a
    // quarter of the block is visible, up to the furthest visible record of
    // it: the hidden ones between come along in the same read, so a filter
    // that hides every other record does not cost a read (and a read
    // bracket) per record, while a sparse set (a selective WHERE answered
    // by an index) still reads only its own records.
    // The records the block could bring, read from the set a word at a time.
    const std::int64_t reach = static_cast<std::int64_t>(max) - 1;
    const auto lo = static_cast<std::int32_t>(forward ? record + std::int64_t{1} : std::max<std::int64_t>(record - reach, 1));
    const auto hi = static_cast<std::int32_t>(forward ? std::min<std::int64_t>(record + reach, last) : record - std::int64_t{1});
    if (lo > hi || hi > last) return 1;
    const TRecordsBitmap::TSpanSummary span = visible->Summarize(lo, hi);
    const int visible_count = 1 + span.set_count;
    int furthest = 1;
    if (span.set_count > 0) furthest = forward ? span.last_set - record + 1 : record - span.first_set + 1;
    if (forward) {
      run = span.first_clear != 0 ? span.first_clear - record : hi - record + 1;
    } else {
      run = span.last_clear != 0 ? record - span.last_clear : record - lo + 1;
    }
    // A quarter of what the read can bring: near the end of the file that is
    // less than `max`.
    const std::int64_t reachable = forward ? hi - record + 1 : record - lo + 1;
    return visible_count * std::int64_t{4} >= reachable ? furthest : run;
  }
  const TPage* leaf = position_.leaf.get();
  if (leaf == nullptr || !leaf->IsLeaf()) return 1;
  run = leaf->ConsecutiveRun(max, forward ? 1 : -1, position_.entry);
  return std::clamp(run, 1, max);
}

}  // namespace engine
