// The write journal of an open table: one record write's undo across the
// data, index and blob files (each file keeps its own part, see
// storage/write_journal.h). Begin, commit and rollback reach every open file
// of a local table; a remote table only keeps the flag (the server does the
// writing).
//
// A restore that fails (no memory, buffers found inconsistent) falls back to
// dropping that file's buffers and taking its header from disk again:
// nothing of the write reached the disk, so the file is whole again, at the
// cost of the changes buffered before the journal (a running transaction's).
// When the fallback fails too, the table is marked suspect (open_table.h).
#include "engine/core/open_table.h"

#include <cstdio>
#include <stdexcept>
#include "engine/core/storage/blob_file.h"
#include "engine/core/storage/data_file.h"
#include "engine/core/storage/index_file.h"

namespace engine {

namespace {

// Runs `restore`, and `fallback` when that fails; false when both failed.
// `inject` makes both fail (the tests' double failure).
template <class R, class F>
bool RestoreOrFallBack(bool inject, R&& restore, F&& fallback) noexcept {
  try {
    if (inject) throw std::runtime_error("rollback failure injected");
    restore();
    return true;
  } catch (...) {
    // Whatever stopped the restore: the fallback rebuilds the file's state
    // from the disk instead.
  }
  try {
    if (inject) throw std::runtime_error("fallback failure injected");
    fallback();
    return true;
  } catch (...) {
    // The caller marks the table suspect.
    return false;
  }
}

}  // namespace

void TDataTable::BeginWriteJournal() {
  if (write_journal_active_) Fail(ENGINE_INTERNALLIMIT);  // journals do not nest
  if (suspect_) Fail(ENGINE_FILECORRUPT);
  if (!IsRemote()) {
    if (exclusive_ && !in_transaction_ && !read_only_ && !index_beside_ &&
        (data_file_->BuffersOutgrown() || (BlobFileInUse() && blob_file_->CacheOutgrown()))) {
      WriteOutgrownBuffers();
    }
    if (data_file_->IsOpen()) data_file_->BeginJournal();
    if (index_file_->IsOpen()) index_file_->BeginJournal();
    if (BlobFileInUse()) blob_file_->BeginJournal();
  }
  write_journal_active_ = true;
}

// An exclusive table writes its buffers when it closes, so that a run of
// writes (a bulk load) reaches the disk whole or not at all. A run that
// outgrew the buffer limits is written before its next write all the same,
// so that it is not held in memory whole, but under one rollback journal
// held until the table's next full write (WriteBuffers, at the latest when
// it closes): a run that dies still leaves the table as it was before.
void TDataTable::WriteOutgrownBuffers() {
  const bool hold = load_journal_held_ || !rollback_journal_.Held();
  if (hold) rollback_journal_.Hold();
  load_journal_held_ = false;  // this write keeps the hold
  try {
    WriteBuffers(true);
  } catch (...) {
    load_journal_held_ = hold;
    throw;
  }
  load_journal_held_ = hold;
}

void TDataTable::CommitWriteJournal() noexcept {
  if (!write_journal_active_) return;
  data_file_->CommitJournal();
  index_file_->CommitJournal();
  blob_file_->CommitJournal();
  write_journal_active_ = false;
}

void TDataTable::RollbackWriteJournal() noexcept {
  if (!write_journal_active_) return;
  // The flag goes first: a fallback below must read the files normally.
  write_journal_active_ = false;
  const bool inject = fail_next_rollback_;
  fail_next_rollback_ = false;
  const char* failed = nullptr;
  if (!RestoreOrFallBack(
          inject, [this] { data_file_->RollbackJournal(); },
          [this] {
            data_file_->DiscardRecords();
            data_file_->ReadHeader();
          }))
    failed = "data";
  if (!RestoreOrFallBack(
          inject, [this] { index_file_->RollbackJournal(); },
          [this] {
            index_file_->DropPages(false);
            index_file_->DropPages(true);
            index_file_->ReadHeader();
          }))
    failed = failed != nullptr ? failed : "index";
  if (!RestoreOrFallBack(
          inject, [this] { blob_file_->RollbackJournal(); },
          [this] {
            blob_file_->DropAllBlocks();
            blob_file_->ReadHeader();
          }))
    failed = failed != nullptr ? failed : "blob";
  if (failed == nullptr || suspect_) return;
  suspect_ = true;
  std::fprintf(stderr,
               "engine: table %s: a failed write could not be undone in its %s file; the open table refuses "
               "writes until it is reopened\n",
               table_name_.c_str(), failed);
}

}  // namespace engine
