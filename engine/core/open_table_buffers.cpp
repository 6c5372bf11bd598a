// Buffers, change detection and transactions of an open table.
//
// Each file header starts with a change counter that its writer raises at
// every header write. A table re-reads the headers whenever it takes one of
// its locks and drops the buffers of the files whose counter moved; a table
// that nobody else writes keeps its buffers. While a transaction runs,
// every change stays in the buffers: writing only raises the counters in
// memory, and the files grow their buffer lists instead of writing.
#include <cstring>
#include <exception>

#include "engine/base/errors.h"
#include "engine/core/open_table.h"
#include "engine/core/session.h"
#include "engine/core/storage/blob_file.h"
#include "engine/core/storage/data_file.h"
#include "engine/core/storage/index_file.h"
#include "engine/files/scrambler.h"

namespace engine {

namespace {

// True when the change counter stored at the start of `file` reads `held`.
bool StoredCounterIs(TFileHandler& file, bool scrambled, std::int32_t held) {
  std::uint8_t bytes[sizeof(std::int32_t)] = {};
  if (file.ReadHead(bytes, sizeof bytes) != static_cast<std::int32_t>(sizeof bytes)) return false;
  if (scrambled) UnscrambleBlock(bytes, sizeof bytes, kRecordScrambleKey);
  std::int32_t stored = 0;
  std::memcpy(&stored, bytes, sizeof stored);
  return stored == held;
}

// Makes `file` look at its size again, unless its stored counter is the
// one this process last wrote: another session of the process (a server's)
// moved it, and the file object saw every byte of that write (a counter
// that moves meanwhile is another write's: one of this process, seen as
// well, or one of elsewhere, which a session of this process looked at
// before writing over it).
void RecheckSizeUnlessWrittenHere(TFileHandler& file) {
  if (!file.HeadWrittenHere()) file.RecheckSize();
}

// True unless the change counter stored at the start of `file` is `held`.
// Only the counter is read (4 bytes, unscrambled alone: the scrambler works
// byte by byte from the start of the block), from the file's mapped head (no
// system call); a file too short to hold one counts as moved, so the full
// header read reports it. A file whose counter moved may also have been cut
// (a recovery puts back the lengths of before): its size is looked at again
// before anything is read through its mapping, unless this process wrote
// that counter, and every length the rollback journal kept is (the table's
// own; another session may have made the file longer).
bool StoredCounterMoved(TFileHandler& file, bool scrambled, std::int32_t held, TRollbackJournal& journal) {
  if (StoredCounterIs(file, scrambled, held)) return false;
  RecheckSizeUnlessWrittenHere(file);
  journal.ForgetFileLengths();
  return true;
}

}  // namespace

// Each header is read whole only when its stored counter moved: an
// unchanged table costs one 4-byte read per file.
bool TDataTable::CheckForChanges() {
  if (IsRemote() || !data_file_->IsOpen()) return false;
  const bool scrambled = IsEncrypted();
  bool changed = false;
  if (index_file_->IsOpen() && StoredCounterMoved(*index_file_, scrambled, index_file_->GetChangeCount(), rollback_journal_) &&
      index_file_->ReloadHeaderIfChanged()) {
    index_file_->DropPages(false);
    RecheckSizeUnlessWrittenHere(*data_file_);
    data_file_->ReadHeader();
    data_file_->DiscardRecords();
    changed = true;
  } else if (StoredCounterMoved(*data_file_, false, data_file_->GetChangeCount(), rollback_journal_) &&
             data_file_->ReloadHeaderIfChanged()) {
    data_file_->DiscardRecords();
    changed = true;
  }
  return CheckBlobForChanges() || changed;
}

// Every counter of the open files as this table last saw it: nothing to
// re-read. Only the mapped heads are read, under no lock (a caller that
// finds a counter moved looks again under its read lock).
bool TDataTable::StoredCountersHeld() {
  if (IsRemote() || !data_file_->IsOpen()) return false;
  const bool scrambled = IsEncrypted();
  if (index_file_->IsOpen() && !StoredCounterIs(*index_file_, scrambled, index_file_->GetChangeCount())) return false;
  if (!StoredCounterIs(*data_file_, false, data_file_->GetChangeCount())) return false;
  return !BlobFileInUse() || StoredCounterIs(*blob_file_, scrambled, blob_file_->GetChangeCount());
}

// A read lock that left its blob byte for later takes it before the header
// is read.
bool TDataTable::CheckBlobForChanges() {
  if (!BlobFileInUse() || !StoredCounterMoved(*blob_file_, IsEncrypted(), blob_file_->GetChangeCount(), rollback_journal_)) {
    return false;
  }
  TakePendingBlobByte();
  return BlobHeaderMoved();
}

void TDataTable::WriteBuffers(bool trim, bool force_data_header, bool force_index_header,
                              bool force_blob_header, bool force_flush) {
  if (read_only_ || IsRemote()) return;
  // Nothing of a suspect table's buffers may reach its files.
  if (suspect_) Fail(ENGINE_FILECORRUPT);
  // A full write ends the run of an exclusive table's early writes: its
  // journal commits with this write.
  if (load_journal_held_) {
    rollback_journal_.Release();
    load_journal_held_ = false;
  }
  if (in_transaction_) {
    BumpChangeCounters(force_data_header, force_index_header, force_blob_header);
    return;
  }
  if (BlobFileInUse()) {
    try {
      LockBlobFileForFlush(force_blob_header);
    } catch (...) {
      // Nothing was written. Outside a transaction the buffers hold only
      // the change this flush was to write: it goes, so that no later flush
      // writes what was reported as failed (a commit took the lock before).
      if (!transaction_locked_) {
        try {
          DiscardBuffers(true, true);
        } catch (...) {
          // The lock's failure is the one to report.
        }
      }
      throw;
    }
  }
  const bool flush = force_flush || Settings().ForceBufferFlush;
  // With a journal the files are flushed once, before it is committed.
  const bool flush_each = flush && !rollback_journal_.Attached();
  rollback_journal_.BeginStaging();
  try {
    if (data_file_->IsOpen()) {
      bool wrote = data_file_->WriteRecords();
      wrote = data_file_->WriteHeader(force_data_header) || wrote;
      wrote = data_file_->WriteDescriptors() || wrote;
      if (wrote && flush_each) data_file_->Flush();
      if (trim) data_file_->TrimBuffers();
    }
    if (index_file_->IsOpen()) {
      bool wrote = index_file_->WritePages(false);
      wrote = index_file_->WriteHeader(force_index_header) || wrote;
      if (wrote && flush_each) index_file_->Flush();
    }
    if (BlobFileInUse()) WriteBlobBuffers(force_blob_header, flush_each, trim);
    rollback_journal_.WriteStaged();
    // The staged writes of index pages and the index header point at their
    // bytes: pages leave the buffers only once they are made.
    if (trim && index_file_->IsOpen()) index_file_->TrimBuffers();
    // Under a write journal nothing was written: the flush comes later.
    if (!write_journal_active_) CommitFlush(flush);
  } catch (...) {
    rollback_journal_.DropStaged();
    UndoFailedFlush();
    throw;
  }
}

void TDataTable::BumpChangeCounters(bool data, bool index, bool blob) {
  if (data && data_file_->IsOpen()) {
    data_file_->BumpChangeCount();
    written_ = true;
  }
  if (index && index_file_->IsOpen()) {
    index_file_->BumpChangeCount();
    written_ = true;
  }
  if (blob && BlobFileInUse()) {
    BumpBlobChangeCount();
    written_ = true;
  }
}

void TDataTable::DiscardBuffers(bool trim, bool reread_headers) {
  if (IsRemote()) return;
  // Whatever dropped them (a recovery, a failed flush) may have changed the
  // files' lengths.
  rollback_journal_.ForgetFileLengths();
  if (data_file_->IsOpen()) {
    data_file_->DiscardRecords();
    if (trim) data_file_->TrimBuffers();
    if (reread_headers) data_file_->ReadHeader();
  }
  if (index_file_->IsOpen()) {
    index_file_->DropPages(false);
    if (trim) index_file_->TrimBuffers();
    if (reread_headers) index_file_->ReadHeader();
  }
  if (BlobFileInUse()) DiscardBlobBuffers(trim, reread_headers);
}

// ---- Transactions ------------------------------------------------------------------------

void TDataTable::StartTransaction() {
  if (read_only_ || in_transaction_) return;
  if (!IsRemote()) {
    if (exclusive_) WriteBuffers();
    if (index_file_->IsOpen()) index_file_->WritePages(true);
  }
  in_transaction_ = true;
  transaction_locked_ = false;
  TransactionLock();
}

void TDataTable::LockForCommit() {
  if (read_only_ || !in_transaction_ || IsRemote()) return;
  WriteLock(true);
  // A commit that cannot have the blob file fails here, its buffers whole
  // (the transaction's end lets go of the write lock).
  if (BlobFileInUse()) LockBlobFileForFlush(true);
}

void TDataTable::Commit(bool end_transaction, bool force_flush) {
  if (read_only_ || !in_transaction_ || IsRemote()) return;
  in_transaction_ = false;
  try {
    WriteBuffers(end_transaction, false, false, false, force_flush);
    if (index_file_->IsOpen()) index_file_->WritePages(true);
  } catch (...) {
    in_transaction_ = true;
    throw;
  }
  in_transaction_ = true;
}

void TDataTable::EndTransaction(bool end_transaction) {
  if (read_only_ || !in_transaction_) return;
  std::exception_ptr failure;
  if (end_transaction) {
    if (!IsRemote()) {
      try {
        WriteUnlock();
      } catch (...) {
        failure = std::current_exception();
      }
    }
    try {
      TransactionUnlock();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
    in_transaction_ = false;
  } else {
    // An interim commit: the deferred unlocks run, the data file's
    // transaction byte stays held.
    const bool was_transaction_locked = transaction_locked_;
    in_transaction_ = false;
    transaction_locked_ = false;
    try {
      UnlockRecords(true);
    } catch (...) {
      failure = std::current_exception();
    }
    in_transaction_ = true;
    transaction_locked_ = was_transaction_locked;
    if (!IsRemote()) {
      try {
        WriteUnlock();
      } catch (...) {
        if (!failure) failure = std::current_exception();
      }
    }
  }
  if (failure) std::rethrow_exception(failure);
}

void TDataTable::Rollback() {
  if (read_only_ || !in_transaction_) return;
  in_transaction_ = false;
  std::exception_ptr failure;
  if (!IsRemote()) {
    try {
      DiscardBuffers(true, true);
      if (index_file_->IsOpen()) index_file_->DropPages(true);
    } catch (...) {
      failure = std::current_exception();
    }
    // A failed commit may have left the write lock behind.
    try {
      WriteUnlock();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  try {
    TransactionUnlock();
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace engine
