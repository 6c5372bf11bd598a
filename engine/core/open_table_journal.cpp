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
#include "engine/core/open_table.h"
#include "engine/core/storage/blob_file.h"
#include "engine/core/storage/data_file.h"
#include "engine/core/storage/index_file.h"

namespace engine {

void TDataTable::BeginWriteJournal() {
  if (write_journal_active_) Fail(ENGINE_INTERNALLIMIT);  // journals do not nest
  if (!IsRemote()) {
    if (data_file_->IsOpen()) data_file_->BeginJournal();
    if (index_file_->IsOpen()) index_file_->BeginJournal();
    if (BlobFileInUse()) blob_file_->BeginJournal();
  }
  write_journal_active_ = true;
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
  try {
    data_file_->RollbackJournal();
  } catch (...) {
    try {
      data_file_->DiscardRecords();
      data_file_->ReadHeader();
    } catch (...) {
    }
  }
  try {
    index_file_->RollbackJournal();
  } catch (...) {
    try {
      index_file_->DropPages(false);
      index_file_->DropPages(true);
      index_file_->ReadHeader();
    } catch (...) {
    }
  }
  try {
    blob_file_->RollbackJournal();
  } catch (...) {
    try {
      blob_file_->DropAllBlocks();
      blob_file_->ReadHeader();
    } catch (...) {
    }
  }
}

}  // namespace engine
