// The open table's rollback journal: where a flush begins and ends, and
// where a journal left by a dead writer is rolled back (see
// storage/rollback_journal.h).
//
// A table in memory or temporary has no journal: nothing of it outlives
// the process. Neither has a table opened for reading only.
#include <cstdio>
#include <utility>

#include "engine/core/open_table.h"
#include "engine/core/session.h"
#include "engine/core/storage/data_file.h"
#include "engine/core/storage/index_file.h"
#include "engine/files/support.h"
#include "engine/files/text/codepage.h"

namespace engine {

namespace {

constexpr std::string_view kJournalExt = ".JNL";

}  // namespace

void TDataTable::SetJournalPath() {
  journal_path_.clear();
  if (in_memory_ || IsRemote()) return;
  // Beside the data file as it is named on disk, so that every process
  // finds the journal with one exact look-up.
  const std::string data_path = data_file_->FileName();
  const std::string on_disk = ResolveDiskPath(data_path);
  journal_path_ = ChangeOrAddFileExt(on_disk.empty() ? data_path : Utf8ToAnsi(on_disk), ".DAT", kJournalExt);
}

void TDataTable::AttachRollbackJournal() {
  if (in_memory_ || temporary_ || read_only_ || IsRemote() || journal_path_.empty()) return;
  rollback_journal_.Attach(journal_path_, {data_file_.get(), index_file_.get(), &BlobHandler()});
  rollback_journal_.SetSignalBytes(kJournalDataFile, DataHeaderSignalBytes());
}

bool TDataTable::RecoverHotJournal(bool write_locked) {
  if (journal_path_.empty() || temporary_) return false;
  const TFileHandler& blob = BlobHandler();
  const TJournalRecovery result = RecoverRollbackJournal(
      journal_path_, ExtractFileNameNoExt(data_file_->FileName(), ".DAT"),
      {data_file_->FileName(), index_file_->FileName(), blob.FileName()}, exclusive_, write_locked,
      Session().FileLockAttempts());
  if (result == TJournalRecovery::kBusy || result == TJournalRecovery::kForeign) return false;
  rollback_journal_.ForgetAbandoned();
  if (result == TJournalRecovery::kNone) return false;
  if (data_file_->IsOpen()) DiscardBuffers(true, true);
  return true;
}

void TDataTable::CommitFlush(bool sync) {
  if (rollback_journal_.Running()) rollback_journal_.Commit(sync);
}

bool TDataTable::UndoFailedFlush() noexcept {
  if (!rollback_journal_.Running()) return !rollback_journal_.Abandoned();
  bool undone = true;
  try {
    if (std::exchange(fail_next_flush_rollback_, false)) Fail(ENGINE_WRITEERR);
    rollback_journal_.Rollback();
  } catch (...) {
    // The journal stays on disk as it is, never ended: the next opener (or
    // writer) rolls it back. Until this table is opened again it writes
    // nothing more.
    rollback_journal_.Abandon();
    undone = false;
    if (!suspect_) {
      suspect_ = true;
      std::fprintf(stderr,
                   "engine: table %s: a failed write could not be undone; its journal waits for the next opener\n",
                   table_name_.c_str());
    }
  }
  try {
    DiscardBuffers(true, true);
  } catch (...) {
  }
  return undone;
}

// ---- A commit over several tables (see storage/transaction_journal.h) ----

bool TDataTable::JoinsTransactionJournal() const {
  return in_transaction_ && !read_only_ && !IsRemote() && rollback_journal_.Attached();
}

void TDataTable::JoinTransactionJournal(TTransactionJournal* transaction) {
  rollback_journal_.JoinTransaction(transaction);
  if (transaction != nullptr) {
    rollback_journal_.Hold();
  } else {
    rollback_journal_.Release();
  }
}

void TDataTable::PrepareTransactionCommit(bool force_flush) {
  rollback_journal_.Prepare(force_flush || Settings().ForceBufferFlush);
}

void TDataTable::FinishTransactionCommit(bool force_flush) noexcept {
  JoinTransactionJournal(nullptr);
  try {
    CommitFlush(force_flush || Settings().ForceBufferFlush);
  } catch (...) {
    // The transaction committed: a journal that could not end is ended by
    // the next opener, which finds its transaction journal gone.
    rollback_journal_.Abandon();
  }
}

bool TDataTable::UndoTransactionCommit() noexcept {
  JoinTransactionJournal(nullptr);
  return UndoFailedFlush();
}

void TDataTable::SettleRollbackJournal() {
  if (!rollback_journal_.Running() || in_transaction_ || write_journal_active_) return;
  WriteBuffers();
}

void TDataTable::TidyJournalFile() noexcept {
  if (!rollback_journal_.Attached() || rollback_journal_.Running()) return;
  if (!rollback_journal_.FileSpent()) return;
  if (exclusive_) {
    rollback_journal_.DeleteFile();
    return;
  }
  if (index_write_locked_) {
    rollback_journal_.DeleteFile();
    return;
  }
  try {
    if (!index_file_->LockWrite(1)) return;
  } catch (...) {
    return;
  }
  rollback_journal_.DeleteFile();
  index_file_->UnlockWrite();
}

}  // namespace engine
