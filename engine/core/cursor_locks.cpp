// TDataCursor: the record locks a cursor holds.
//
// A record lock has two parts: the record's lock byte in the data file (kept
// by the open table, shared by every cursor of this process) and the mark in
// the table's CursorLockedRecords, which keeps two cursors of one database
// from holding the same record. A cursor holds at most one record locked for
// an edit (locked_record_); the writes lock the record they write for the
// time of the write and give that lock back themselves.
#include "engine/core/cursor.h"
#include "engine/core/cursor_backend.h"
#include "engine/core/local_cursor.h"
#include "engine/core/open_table.h"

namespace engine {

namespace {

// Gives back the table's read lock that taking a record lock may leave held
// (the table takes it to look for changes while it tries the lock byte),
// unless the caller held it already.
class TReadLockRestore {
 public:
  explicit TReadLockRestore(TDataTable& table) : table_(table), was_locked_(table.IsReadLocked()) {}
  ~TReadLockRestore() {
    if (was_locked_ || !table_.IsReadLocked()) return;
    try {
      table_.ReadUnlock();
    } catch (...) {
      // The table drops its read lock when it closes in any case.
    }
  }
  TReadLockRestore(const TReadLockRestore&) = delete;
  TReadLockRestore& operator=(const TReadLockRestore&) = delete;

 private:
  TDataTable& table_;
  bool was_locked_;
};

}  // namespace

// ---- Record locks ------------------------------------------------------------------

void TDataCursor::LockRecord(std::int32_t record_no) {
  if (!active_) Fail(ENGINE_RECLOCKFAILED);
  if (exclusive_ || read_only_files_) return;
  if (record_no == 0) record_no = position_.physical_rec_no;
  TDataTable& table = OpenTable();
  if (record_no <= 0 || table.IsCursorLocked(record_no)) Fail(ENGINE_RECLOCKFAILED);
  const TReadLockRestore read_lock(table);
  const bool changed = table.LockRecord(record_no);
  table.SetCursorLock(record_no);
  locked_record_ = record_no;
  backend_->RecordLocked(changed);
}

void TLocalCursorBackend::RecordLocked(bool changed) {
  if (changed || cursor_.TableChanged()) ResyncToBookmark();
}

void TDataCursor::UnlockRecord(std::int32_t record_no, bool local_only) {
  if (!active_) Fail(ENGINE_UNLOCKFAILED);
  if (exclusive_ || read_only_files_) return;
  if (!local_only) backend_->UnlockRecord(record_no);
  if (record_no == 0) record_no = position_.physical_rec_no;
  TDataTable& table = OpenTable();
  table.ClearCursorLock(record_no);
  table.UnlockRecord(record_no);
  // A write that locked and unlocked its own record leaves the record of an
  // edit in progress (another number) noted.
  if (record_no == locked_record_ || locked_record_ == 0) locked_record_ = 0;
}

}  // namespace engine
