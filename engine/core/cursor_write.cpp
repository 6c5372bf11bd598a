// TDataCursor and its local backend: the write bracket around every change
// of a table, the change test against other users, and the limits a write
// checks before it starts.
//
// Every append, modify and delete runs between BeginWrite and EndWrite under
// the table's write lock. BeginWrite is where a cursor notices that somebody
// else changed the table (the lock re-reads the file headers): it then puts
// itself back on its record before the write looks at it. FinishWrite writes
// the table's buffers and takes the raised change counters as the cursor's
// own, so the cursor never mistakes its own write for a foreign one.
#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/core/cursor.h"
#include "engine/core/cursor_backend.h"
#include "engine/core/local_cursor.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/blob_file.h"
#include "engine/core/storage/index_file.h"

namespace engine {

// ---- Write bracket ---------------------------------------------------------------

void TDataCursor::BeginWrite() {
  if (!active_) Fail(ENGINE_OSEBADF);
  if (exclusive_ || read_only_files_) return;
  backend_->BeginWrite();
}

void TLocalCursorBackend::BeginWrite() {
  TDataTable& table = cursor_.OpenTable();
  const bool was_locked = table.IsWriteLocked();
  const bool changed = table.WriteLock();
  if (!changed && !cursor_.TableChanged()) return;
  try {
    ResyncToBookmark();
  } catch (...) {
    if (!was_locked) {
      try {
        table.WriteUnlock();
      } catch (...) {
        // The re-positioning's error is the one to report; the table
        // releases the lock byte when it closes at the latest.
      }
    }
    throw;
  }
}

void TDataCursor::EndWrite() {
  if (!active_ || exclusive_ || read_only_files_) return;
  backend_->EndWrite();
}

void TLocalCursorBackend::EndWrite() { cursor_.OpenTable().WriteUnlock(); }

void TDataCursor::FinishWrite(bool write_always, bool trim, bool data_changed, bool indexes_changed,
                              bool blobs_changed) {
  backend_->FinishWrite(write_always, trim, data_changed, indexes_changed, blobs_changed);
}

void TLocalCursorBackend::FinishWrite(bool write_always, bool trim, bool data_changed, bool indexes_changed,
                                      bool blobs_changed) {
  TDataTable& table = cursor_.OpenTable();
  if (!cursor_.exclusive_ || write_always) {
    table.WriteBuffers(trim, data_changed, indexes_changed, blobs_changed, false);
  } else {
    // An exclusive cursor keeps its buffers until it closes; only the
    // counters move, for its clones.
    table.BumpChangeCounters(data_changed, indexes_changed, blobs_changed);
  }
  cursor_.SaveChangeCounters();
}

void TLocalCursorBackend::ResyncToBookmark() {
  // The bookmark comes from the cursor's own page copy, which the table's
  // dropped buffers do not touch; it must be taken before the record sets
  // are rebuilt.
  const bool on_record =
      !cursor_.position_.bof && !cursor_.position_.eof && cursor_.position_.physical_rec_no > 0;
  if (on_record) cursor_.GetBookmark(write_bookmark_.data());
  cursor_.SaveChangeCounters();
  cursor_.RefreshRecordSets();
  if (on_record) cursor_.SetToBookmark(write_bookmark_.data(), true, true);
}

// ---- Change test ---------------------------------------------------------------------

void TLocalCursorBackend::ChangeTest(const std::uint8_t* reference) {
  // A record deleted meanwhile left the cursor on another record or on a
  // crack: either way the stored record no longer matches.
  if (cursor_.position_.bof || cursor_.position_.eof || cursor_.position_.physical_rec_no <= 0)
    cursor_.Fail(ENGINE_KEYORRECDELETED);
  LoadCurrentRecord(true);
  const std::size_t size =
      std::min<std::size_t>(cursor_.DataFile().GetRecordSize(), cursor_.record_buffer_.size());
  if (std::memcmp(cursor_.record_buffer_.data(), reference, size) != 0) cursor_.Fail(ENGINE_KEYORRECDELETED);
}

// ---- Limits --------------------------------------------------------------------------

void TLocalCursorBackend::CheckWriteLimits(bool new_slot, bool next_auto_inc) {
  TDataTable& table = cursor_.OpenTable();
  TDataFile& data = table.DataFile();
  if (new_slot) data.CheckInsertAllowed();
  if (next_auto_inc && data.GetLastAutoInc() >= kMaxAutoIncValue) cursor_.Fail(ENGINE_FLDLIMIT);
  if (!cursor_.blob_buffers_.empty() && table.BlobFileInUse()) {
    const std::int64_t blocks = ChangedBlobBlocksNeeded();
    if (blocks > 0) {
      const std::int64_t most = std::numeric_limits<std::int32_t>::max();
      table.BlobFile().CheckBlocksAvailable(static_cast<std::int32_t>(std::min(blocks, most)));
    }
  }
}

}  // namespace engine
