// The lock protocol of an open table: record locks, the read and statement
// read locks, the write lock and the transaction lock.
//
// Every lock between processes is a byte-range lock of the file layer (see
// open_table.h for the places). Table-level locks are tried the session's
// FileLockAttempts times, 3 ms apart (the files do the waiting); a record
// lock is tried 1 + LockRetryCount times, LockWaitTime ms apart. The table
// byte, which another user's transaction holds for as long as it lasts, is
// waited for only as long as the record lock's retries would take
// (LockRetryCount waits of LockWaitTime ms, tried every 3 ms, and never
// more than FileLockAttempts tries): a writer or a transaction that does not
// get it by then fails with 10241 (the table is locked by another user),
// which the programs answer with their retry question.
#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/errors.h"
#include "engine/core/open_table.h"
#include "engine/core/session.h"
#include "engine/core/storage/data_file.h"
#include "engine/core/storage/index_file.h"
#include "engine/files/file_layer.h"

namespace engine {

// ---- Record bitmaps ------------------------------------------------------------------

void TDataTable::PrepareBitmap(TRecordsBitmap& bitmap) const {
  // Sized to the slots plus one (an insert locks the next slot), rounded up
  // to a step of records so that a run of appends does not resize the
  // bitmap at each one. Never shrunk: a lock noted beyond a smaller count
  // must stay visible.
  constexpr std::int32_t kStep = 2048;
  const std::int32_t wanted = std::max<std::int32_t>(GetRecordSlotCount() + 1, 1);
  if (wanted <= bitmap.RecordCount()) return;
  const std::int32_t rounded = wanted > TRecordsBitmap::kMaxRecordCount - kStep ? TRecordsBitmap::kMaxRecordCount
                                                                               : (wanted + kStep - 1) / kStep * kStep;
  bitmap.SetRecordCount(rounded);
}

namespace {

// Tries of the table byte (see above).
int TableByteAttempts(const TDataSession& session) {
  const long wait_ms = static_cast<long>(session.LockRetryCount()) * session.LockWaitTime();
  const long attempts = 1 + (wait_ms + kTableByteSleepMs - 1) / kTableByteSleepMs;
  return static_cast<int>(std::min<long>(attempts, session.FileLockAttempts()));
}

bool InBitmap(const TRecordsBitmap& bitmap, std::int32_t record_no) {
  return record_no >= 1 && record_no <= bitmap.RecordCount();
}

void Grow(TRecordsBitmap& bitmap, std::int32_t record_no) {
  if (record_no > bitmap.RecordCount()) bitmap.SetRecordCount(record_no);
}

}  // namespace

void TDataTable::NoteRecordLocked(std::int32_t record_no) {
  if (record_no < 1) return;
  PrepareBitmap(*locked_records_);
  PrepareBitmap(*deferred_unlocks_);
  Grow(*locked_records_, record_no);
  locked_records_->SetBit(record_no);
  if (InBitmap(*deferred_unlocks_, record_no)) deferred_unlocks_->ClearBit(record_no);
}

bool TDataTable::IsLockHeldInMemory(std::int32_t record_no) const {
  if (InAppendLocks(record_no)) return true;
  return memory_lock_count_ > 0 && InBitmap(*memory_locks_, record_no) && memory_locks_->IsSet(record_no);
}

// ---- The transaction's appended slots ---------------------------------------------------
//
// A transaction that appends row after row locks slot after slot in memory
// (LockRecord) and gives each lock back once its write is done (deferred to
// the transaction's end). Those locks are kept as the run of given-back slots
// [append_run_first_, append_run_end_) and the slot being appended now
// (append_pending_), not as bits: taking, giving back and releasing one costs
// a few comparisons, and the end of the transaction lets the whole run go at
// once. A slot is in the run exactly when the bitmaps would hold it locked,
// in memory and deferred; the pending slot, when locked and in memory. Any
// other use of those locks first puts them into the bitmaps (SpillAppendLocks),
// where they are handled as before.

bool TDataTable::InAppendLocks(std::int32_t record_no) const {
  return record_no > 0 &&
         ((record_no >= append_run_first_ && record_no < append_run_end_) || record_no == append_pending_);
}

void TDataTable::NoteAppendLock(std::int32_t record_no) {
  const bool run_empty = append_run_first_ == append_run_end_;
  if (append_pending_ == 0 && (run_empty || record_no == append_run_end_)) {
    append_pending_ = record_no;
    return;
  }
  MarkLockedInMemory(record_no);
}

void TDataTable::MarkLockedInMemory(std::int32_t record_no) {
  NoteRecordLocked(record_no);
  PrepareBitmap(*memory_locks_);
  Grow(*memory_locks_, record_no);
  if (!memory_locks_->IsSet(record_no)) {
    memory_locks_->SetBit(record_no);
    ++memory_lock_count_;
  }
}

bool TDataTable::AppendLockGivenBack(std::int32_t record_no) {
  if (record_no == append_pending_) {
    // Its write is done: the run takes it (the pending slot is always the
    // one right after the run).
    if (append_run_first_ == append_run_end_) append_run_first_ = record_no;
    append_run_end_ = record_no + 1;
    append_pending_ = 0;
    return true;
  }
  return InAppendLocks(record_no);  // in the run: given back already
}

void TDataTable::SpillAppendLocks() {
  if (append_pending_ == 0 && append_run_first_ == append_run_end_) return;
  for (std::int32_t record_no = append_run_first_; record_no < append_run_end_; ++record_no) {
    MarkLockedInMemory(record_no);
    PrepareBitmap(*deferred_unlocks_);
    Grow(*deferred_unlocks_, record_no);
    deferred_unlocks_->SetBit(record_no);
  }
  if (append_pending_ > 0) MarkLockedInMemory(append_pending_);
  append_run_first_ = append_run_end_ = append_pending_ = 0;
}

void TDataTable::ForgetMemoryLock(std::int32_t record_no) {
  if (!IsLockHeldInMemory(record_no)) return;
  memory_locks_->ClearBit(record_no);
  --memory_lock_count_;
}

void TDataTable::TakeBytesOfMemoryLocks() {
  // Only the transaction lock stands for a lock held in memory: a record
  // still locked once it ends (and now seen by everybody) gets its byte.
  if (memory_lock_count_ == 0 || transaction_locked_) return;
  std::vector<std::int32_t> records;
  std::int32_t position = 0;
  std::int32_t passed = 0;
  while (memory_locks_->FindNext(position, 1, passed)) records.push_back(position);
  bool lost = false;
  for (const std::int32_t record_no : records) {
    ForgetMemoryLock(record_no);
    if (TDataFile::LockRecordByte(*data_file_, record_no)) continue;
    // Somebody took the record the moment it became visible: the lock is
    // no longer this table's.
    if (InBitmap(*locked_records_, record_no)) locked_records_->ClearBit(record_no);
    lost = true;
  }
  if (lost) Fail(ENGINE_RECLOCKFAILED);
}

bool TDataTable::IsRecordLocked(std::int32_t record_no) const {
  return InAppendLocks(record_no) || (InBitmap(*locked_records_, record_no) && locked_records_->IsSet(record_no));
}

void TDataTable::SetCursorLock(std::int32_t record_no) {
  if (record_no < 1) return;
  PrepareBitmap(*cursor_locked_records_);
  Grow(*cursor_locked_records_, record_no);
  cursor_locked_records_->SetBit(record_no);
}

void TDataTable::ClearCursorLock(std::int32_t record_no) {
  if (InBitmap(*cursor_locked_records_, record_no)) cursor_locked_records_->ClearBit(record_no);
}

bool TDataTable::IsCursorLocked(std::int32_t record_no) const {
  return InBitmap(*cursor_locked_records_, record_no) && cursor_locked_records_->IsSet(record_no);
}

// ---- Record locks -------------------------------------------------------------------------

bool TDataTable::LockRecord(std::int32_t record_no) {
  if (exclusive_ || read_only_files_) return false;
  if (record_no < 1) Fail(ENGINE_RECLOCKFAILED);
  // Still held from earlier in the transaction.
  if (transaction_locked_ && IsRecordLocked(record_no)) return false;
  // Unlocked earlier under this write lock: its byte is still held.
  if (record_no == byte_after_write_) {
    byte_after_write_ = 0;
    NoteRecordLocked(record_no);
    return false;
  }
  if (IsRemote()) {
    NoteRecordLocked(record_no);
    return false;
  }
  if (transaction_locked_ && record_no == data_file_->GetNextSlot()) {
    // The slot an append is about to take under the transaction lock: no
    // other process can write the table, nor see the slot before the
    // transaction commits, so its lock lives in memory until then (its
    // byte is not taken; the unlock at the transaction's end only clears
    // the marks).
    NoteAppendLock(record_no);
    return false;
  }
  const TDataSession& session = Session();
  // Without strict change detection the record byte is tried under a read
  // lock of its own, which also looks for other users' changes; the lock is
  // given back after each try (a read lock the caller holds stays held).
  // The look needs no blob byte: the blob file's counter is looked at under
  // the index byte, and a blob block is read only under its own byte.
  // A record another session of this process holds is tried again as soon
  // as that session lets it go, within the same time allowed.
  //
  // When every stored change counter still reads what this table last saw,
  // the read lock is left out: no write ended since (each one moves a
  // counter before its lock goes), so there is nothing to re-read, and a
  // write still under way elsewhere cannot be changing this record, whose
  // byte its writer holds until its lock ends. A counter found moved is
  // looked at again under the read lock, which waits for that writer.
  // Under the write or transaction lock (a delete's record, an edit in a
  // transaction) the look was made when that lock was taken, and no read
  // lock is taken there.
  const bool look_for_changes = !session.StrictChangeDetection() && !write_locked_ && !transaction_locked_;
  bool changed = false;
  const bool locked = data_file_->RetryRangeLock(1 + session.LockRetryCount(), session.LockWaitTime(), [&] {
    std::optional<TTableReadLockHold> hold;
    if (look_for_changes && !StoredCountersHeld()) {
      hold.emplace(*this, false);
      changed = changed || hold->Changed();
    }
    return TDataFile::LockRecordByte(*data_file_, record_no);
  });
  if (!locked) Fail(ENGINE_RECLOCKFAILED);
  NoteRecordLocked(record_no);
  return changed;
}

void TDataTable::UnlockRecord(std::int32_t record_no) {
  if (exclusive_ || read_only_files_) return;
  if (record_no > 0 && transaction_locked_) {
    if (AppendLockGivenBack(record_no)) return;
    // The byte stays held until the transaction lock ends.
    PrepareBitmap(*deferred_unlocks_);
    Grow(*deferred_unlocks_, record_no);
    deferred_unlocks_->SetBit(record_no);
    return;
  }
  // Only the transaction lock keeps appended slots out of the bitmaps.
  if (InAppendLocks(record_no)) SpillAppendLocks();
  if (record_no > 0 && IsRecordLocked(record_no)) {
    const bool in_memory = IsLockHeldInMemory(record_no);
    ForgetMemoryLock(record_no);
    // Under the write lock the byte waits for the table byte: one call
    // gives both back when the lock ends (the write of the record is done,
    // and no other writer can start before then).
    const bool keep = !IsRemote() && !in_memory && write_locked_ && byte_after_write_ == 0;
    if (keep) byte_after_write_ = record_no;
    const bool released = keep || IsRemote() || in_memory || data_file_->UnlockRecordByte(record_no);
    locked_records_->ClearBit(record_no);
    if (InBitmap(*deferred_unlocks_, record_no)) deferred_unlocks_->ClearBit(record_no);
    if (!released) Fail(ENGINE_UNLOCKFAILED);
    return;
  }
  Fail(ENGINE_UNLOCKFAILED);
}

void TDataTable::UnlockRecords(bool deferred_only) {
  if (!transaction_locked_) {
    // The run of appended slots: locked in memory and given back, seen by
    // nobody else until now; no byte to release.
    append_run_first_ = append_run_end_ = 0;
  }
  // Whatever is left (a slot still locked; the run while the transaction
  // lock stays) is handled in the bitmaps.
  SpillAppendLocks();
  std::vector<std::int32_t> records;
  std::int32_t position = 0;
  std::int32_t passed = 0;
  while (locked_records_->FindNext(position, 1, passed)) {
    if (deferred_only && !(InBitmap(*deferred_unlocks_, position) && deferred_unlocks_->IsSet(position)))
      continue;
    if (!transaction_locked_ && IsLockHeldInMemory(position)) {
      // No byte to give back.
      ForgetMemoryLock(position);
      locked_records_->ClearBit(position);
      if (InBitmap(*deferred_unlocks_, position)) deferred_unlocks_->ClearBit(position);
      continue;
    }
    records.push_back(position);
  }
  // Every record is tried; the first failure is raised at the end. A run of
  // adjacent records (the rows a transaction appended) goes back with one
  // call when the table's bytes can be released at once.
  const bool in_runs = !transaction_locked_ && !exclusive_ && !read_only_files_ && !IsRemote();
  std::exception_ptr failure;
  for (std::size_t i = 0; i < records.size();) {
    std::size_t run = 1;
    while (in_runs && i + run < records.size() && records[i + run] == records[i] + static_cast<std::int32_t>(run))
      ++run;
    if (run > 1 && data_file_->UnlockRecordBytes(records[i], static_cast<std::int32_t>(run))) {
      for (std::size_t k = i; k < i + run; ++k) {
        locked_records_->ClearBit(records[k]);
        if (InBitmap(*deferred_unlocks_, records[k])) deferred_unlocks_->ClearBit(records[k]);
      }
      i += run;
      continue;
    }
    for (const std::size_t end = i + run; i < end; ++i) {
      try {
        UnlockRecord(records[i]);
      } catch (...) {
        if (!failure) failure = std::current_exception();
      }
    }
  }
  try {
    TakeBytesOfMemoryLocks();
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  if (failure) std::rethrow_exception(failure);
}

// ---- Read locks -------------------------------------------------------------------------------

// The read lock's blob byte may be left for later (`with_blob` false): a
// reader that never reaches the blob file then pays for one byte instead of
// two. The blob file's change counter is looked at with the index byte
// either way (a writer takes the index write range before the blob's, so
// none is under way while the index byte is held); its header is read, and
// its blocks, only under the blob byte (TakeBlobReadByte).
bool TDataTable::TakeReadLock(std::uint16_t& index_id, std::uint16_t& blob_id, bool with_blob) {
  const int attempts = Session().FileLockAttempts();
  blob_id = 0;
  index_id = index_file_->LockRead(attempts);
  if (index_id == 0) Fail(ENGINE_LOCKTIMEOUT);
  if (with_blob && BlobFileInUse()) {
    if (!BlobReadLock(blob_id, attempts)) {
      // Nobody waits on a half-taken lock.
      blob_id = 0;
      index_file_->UnlockRead(index_id);
      index_id = 0;
      Fail(ENGINE_LOCKTIMEOUT);
    }
  }
  return true;
}

void TDataTable::DropReadLock(std::uint16_t& index_id, std::uint16_t& blob_id) {
  bool released = true;
  if (blob_id != 0 && BlobFileInUse()) released = BlobReadUnlock(blob_id);
  blob_id = 0;
  index_file_->UnlockRead(index_id);
  index_id = 0;
  if (!released) Fail(ENGINE_UNLOCKFAILED);
}

bool TDataTable::BlobReadBytePending() const {
  // Under the write lock the blob file is this table's alone.
  if (write_locked_ || !BlobFileInUse()) return false;
  return (read_locked_ && blob_read_lock_id_ == 0) || (statement_read_locked_ && statement_blob_read_lock_id_ == 0);
}

void TDataTable::TakePendingBlobByte() {
  if (!BlobReadBytePending()) return;
  // The read lock and the statement read lock are never held together.
  std::uint16_t& blob_id = read_locked_ ? blob_read_lock_id_ : statement_blob_read_lock_id_;
  if (!BlobReadLock(blob_id, Session().FileLockAttempts())) {
    blob_id = 0;
    Fail(ENGINE_LOCKTIMEOUT);
  }
}

bool TDataTable::TakeBlobReadByte() {
  if (!BlobReadBytePending()) return false;
  TakePendingBlobByte();
  return CheckBlobForChanges();
}

bool TDataTable::ReadLock(bool with_blob) {
  if (transaction_locked_ || write_locked_ || exclusive_ || read_only_files_ || IsRemote()) return false;
  // Held already (or the statement's held): at most the blob byte is missing.
  if (read_locked_ || statement_read_locked_) return with_blob && TakeBlobReadByte();
  TakeReadLock(read_lock_id_, blob_read_lock_id_, with_blob);
  read_locked_ = true;
  return CheckForChanges();
}

void TDataTable::ReadUnlock() {
  if (!read_locked_) return;
  read_locked_ = false;
  DropReadLock(read_lock_id_, blob_read_lock_id_);
}

bool TDataTable::StatementReadLock() {
  if (statement_read_locked_ || transaction_locked_ || write_locked_ || read_locked_ || exclusive_ ||
      read_only_files_ || IsRemote()) {
    return false;
  }
  TakeReadLock(statement_read_lock_id_, statement_blob_read_lock_id_, false);
  statement_read_locked_ = true;
  return CheckForChanges();
}

void TDataTable::StatementReadUnlock() {
  if (!statement_read_locked_) return;
  statement_read_locked_ = false;
  DropReadLock(statement_read_lock_id_, statement_blob_read_lock_id_);
}

// ---- Write lock ----------------------------------------------------------------------------------

// The index file's write range keeps every reader out: a reader takes its
// index read byte before its blob read byte, so none holds a blob byte
// while the range is held. The blob file's write range is therefore taken
// only by a flush that writes the blob file (LockBlobFileForFlush): a
// change that leaves the memos alone costs no lock call on it.
//
// Inside a transaction nothing reaches the files before the commit, and
// the table byte the transaction holds keeps other writers out: a write
// there takes no file range at all; the commit (`for_commit`) takes the
// index write range as a write outside a transaction does.
bool TDataTable::WriteLock(bool for_commit) {
  if (write_locked_ || exclusive_ || read_only_files_ || IsRemote()) return false;
  const int attempts = Session().FileLockAttempts();
  const bool take_byte = !transaction_locked_;
  const bool take_range = !transaction_locked_ || for_commit;
  if (take_byte && !data_file_->LockTableByte(TableByteAttempts(Session()))) Fail(ENGINE_LOCKED);
  if (take_range && !index_file_->LockWrite(attempts)) {
    if (take_byte) data_file_->UnlockTableByte();
    Fail(ENGINE_LOCKTIMEOUT);
  }
  write_locked_ = true;
  index_write_locked_ = take_range;
  if (transaction_locked_) return false;
  // A writer that died in its flush left the files half written. The ended
  // journal this table's last flush left, still its own, says that no one
  // did (one look at its name; its header read from its mapping, as the
  // range keeps everyone else from cutting it).
  bool recovered = false;
  try {
    recovered = !rollback_journal_.KeptFileIdle(index_write_locked_) && RecoverHotJournal(true);
  } catch (...) {
    WriteUnlock();
    throw;
  }
  return CheckForChanges() || recovered;
}

void TDataTable::WriteUnlock() {
  if (!write_locked_) return;
  // The next writer is woken first, once every range below is let go.
  const TRangeWakeBatch wakes;
  // Writes made under the lock outside a flush are settled before the lock
  // goes: no other process may meet them half done.
  std::exception_ptr settle_failure;
  try {
    SettleRollbackJournal();
  } catch (...) {
    settle_failure = std::current_exception();
  }
  // Without the lock the kept journal file may be anyone's.
  rollback_journal_.ForgetKeptFileCheck();
  write_locked_ = false;
  bool released = true;
  if (blob_write_locked_) {
    blob_write_locked_ = false;
    released = BlobWriteUnlock();
  }
  // Inside a TRangeParking (a write lane with more writes queued) the index
  // range and the table byte stay held for the next write of the table.
  if (index_write_locked_) {
    index_write_locked_ = false;
    if (!index_file_->ParkWrite()) index_file_->UnlockWrite();
  }
  const std::int32_t record = std::exchange(byte_after_write_, 0);
  if (!transaction_locked_) {
    if (data_file_->ParkTableByte()) {
      if (record > 0 && !data_file_->UnlockRecordByte(record)) released = false;
    } else if (!(record > 0 ? data_file_->UnlockRecordAndTableBytes(record) : data_file_->UnlockTableByte())) {
      released = false;
    }
  } else if (record > 0 && !data_file_->UnlockRecordByte(record)) {
    released = false;
  }
  if (settle_failure) std::rethrow_exception(settle_failure);
  if (!released) Fail(ENGINE_LOCKTIMEOUT);
}

void TDataTable::LockBlobFileForFlush(bool force_header) {
  if (!index_write_locked_ || blob_write_locked_) return;
  if (!force_header && !blob_file_->HasChangedBlocks() && !blob_file_->IsHeaderChanged()) return;
  if (!BlobWriteLock(Session().FileLockAttempts())) Fail(ENGINE_LOCKTIMEOUT);
  blob_write_locked_ = true;
}

// ---- Transaction lock ------------------------------------------------------------------------------

void TDataTable::TransactionLock() {
  if (transaction_locked_ || read_only_files_) return;
  const bool shared_local = !IsRemote() && !exclusive_;
  if (shared_local && !data_file_->LockTableByte(TableByteAttempts(Session()))) Fail(ENGINE_LOCKED);
  transaction_locked_ = true;
  if (!shared_local) return;
  try {
    // As under the write lock: the table's own ended journal needs no look.
    // The range is not held: the header is read with a call.
    if (!rollback_journal_.KeptFileIdle(false)) RecoverHotJournal(false);
  } catch (...) {
    TransactionUnlock();
    throw;
  }
  CheckForChanges();
}

void TDataTable::TransactionUnlock() {
  if (!transaction_locked_) return;
  const bool shared_local = !IsRemote() && !exclusive_;
  const bool released = !shared_local || data_file_->UnlockTableByte();
  transaction_locked_ = false;
  // Without the lock the kept journal file may be anyone's.
  rollback_journal_.ForgetKeptFileCheck();
  // The deferred record unlocks run even when the byte could not be given
  // back: they no longer wait for anything.
  if (!exclusive_) UnlockRecords(true);
  if (!released) Fail(ENGINE_LOCKTIMEOUT);
}

}  // namespace engine
