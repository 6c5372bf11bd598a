// The open table: its life, its counts and its three files.
#include "engine/core/open_table.h"

#include <exception>
#include <limits>

#include "engine/core/database.h"
#include "engine/base/errors.h"
#include "engine/core/maintenance/table_swap.h"
#include "engine/core/session.h"
#include "engine/core/storage/blob_file.h"
#include "engine/core/storage/data_file.h"
#include "engine/core/storage/index_file.h"
#include "engine/files/file_layer.h"
#include "engine/files/support.h"

namespace engine {

namespace {

constexpr std::string_view kDataExt = ".DAT";
constexpr std::string_view kIndexExt = ".IDX";
constexpr std::string_view kBlobExt = ".BLB";
constexpr std::string_view kDataBackupExt = ".DBK";
constexpr std::string_view kIndexBackupExt = ".IBK";
constexpr std::string_view kBlobBackupExt = ".BBK";

// Before a cut, the table's rollback journal saves the bytes it takes away,
// gathered in memory for one write to the journal file: a table file
// emptied is cut back from its end this many bytes at a time, so that what
// is held at once never grows with the table.
constexpr std::int64_t kCutStepBytes = std::int64_t{1} << 20;

// Cuts `file` back towards `keep` bytes, a step at a time, leaving at most
// a step past `keep` for the file's own cut. False when a seek failed.
bool CutBackInSteps(TFileHandler& file, std::int64_t keep) {
  if (!file.IsOpen()) return true;
  const TFileObjectLock hold = file.LockFile();
  std::int64_t size = file.GetSize();
  while (size - keep > kCutStepBytes) {
    size -= kCutStepBytes;
    if (file.Seek(kSeekFromBeginning, size) != size) return false;
    file.Write(nullptr, 0);
  }
  return true;
}

TRecordsBitmapPtr NewTableBitmap() {
  TRecordsBitmapPtr bitmap = NewRecordsBitmap();
  bitmap->SetRecordCount(kTableBitmapRecords);
  bitmap->ClearAll();
  return bitmap;
}

}  // namespace

TDataTable::TDataTable(TDataDirectory& directory) : directory_(directory) {
  const bool remote = directory.IsRemote();
  locked_records_ = NewTableBitmap();
  cursor_locked_records_ = NewTableBitmap();
  deferred_unlocks_ = NewTableBitmap();
  memory_locks_ = NewTableBitmap();
  data_file_ = std::make_unique<TDataFile>(*this, remote);
  index_file_ = std::make_unique<TIndexFile>(*this);
  CreateBlobFileObject();
}

TDataTable::~TDataTable() {
  // Freeing the table closes it whatever its count: its files are about to
  // go, and no lock may outlive it.
  try {
    if (in_transaction_) Rollback();
  } catch (...) {
    // A destructor raises nothing: the close below goes on whatever the rollback did.
  }
  in_transaction_ = false;
  if (open_count_ > 1) open_count_ = 1;
  try {
    Close(true);
  } catch (...) {
    // A destructor raises nothing: the files and locks go with the table.
  }
  rollback_journal_.Detach();
  ReleaseRecordsBitmap(locked_records_);
  ReleaseRecordsBitmap(cursor_locked_records_);
  ReleaseRecordsBitmap(deferred_unlocks_);
  ReleaseRecordsBitmap(memory_locks_);
  blob_file_.reset();
  index_file_.reset();
  data_file_.reset();
}

TDataSession& TDataTable::Session() const { return directory_.Session(); }

bool TDataTable::IsRemote() const { return directory_.IsRemote(); }

const std::string& TDataTable::GetDatabaseName() const { return directory_.GetDisplayName(); }

const TStorageSettings& TDataTable::Settings() const { return Session().StorageSettings(); }

void TDataTable::SetTableName(std::string_view name) {
  if (name != table_name_) table_name_ = std::string(name);
}

bool TDataTable::HasOwnPrimaryIndex() const {
  return !index_file_->GetNoPrimaryIndex() && index_file_->Header().Slots[kPrimaryIndexSlot].FieldCount > 0;
}

const TEngineFieldDesc* TDataTable::FindFieldByNo(std::uint16_t field_no) const {
  if (!data_file_->FindFieldDescByNo(field_no, field_lookup_)) return nullptr;
  return &field_lookup_;
}

bool TDataTable::HasBlobFields() const { return data_file_->GetBlobFieldCount() > 0; }

bool TDataTable::BlobFileInUse() const { return HasBlobFields() && blob_file_open_; }

std::uint16_t TDataTable::BlobBlockSizeOfData() const { return data_file_->GetBlobBlockSize(); }

std::int32_t TDataTable::GetRecordSlotCount() const { return data_file_->GetRecordSlotCount(); }

std::int32_t TDataTable::GetRecordCount() const { return index_file_->GetRecordCount(); }

std::int32_t TDataTable::GetDataChangeCount() const { return data_file_->GetChangeCount(); }

std::int32_t TDataTable::GetIndexChangeCount() const { return index_file_->GetChangeCount(); }

bool TDataTable::IsEncrypted() const { return data_file_->IsEncrypted(); }

std::uint16_t TDataTable::LanguageId() const { return data_file_->GetLanguageId(); }

std::uint16_t TDataTable::SortId() const { return data_file_->GetSortId(); }

// ---- Counts -------------------------------------------------------------------------

void TDataTable::IncUseCount() {
  if (use_count_ < std::numeric_limits<std::uint16_t>::max()) ++use_count_;
}

void TDataTable::DecUseCount() {
  if (use_count_ > 0) --use_count_;
}

// ---- Opening and closing -------------------------------------------------------------

std::string TDataTable::FilePath(std::string_view extension) const {
  return directory_.DirectoryPath() + ChangeOrAddFileExt(table_name_, kDataExt, extension);
}

void TDataTable::SetFileNames() {
  TFileHandler* files[] = {data_file_.get(), index_file_.get(), &BlobHandler()};
  const std::string_view extensions[] = {kDataExt, kIndexExt, kBlobExt};
  for (int i = 0; i < 3; ++i) {
    files[i]->SetFileName(FilePath(extensions[i]));
    files[i]->SetExclusive(exclusive_);
    files[i]->SetInMemory(in_memory_);
    files[i]->SetTemporary(temporary_);
  }
}

void TDataTable::OpenFiles() {
  data_file_->Open();
  // A missing index file refuses the open (11010 naming the file): the
  // index definitions live only there, and an index file made anew would
  // drop them, unique keys with them. A repair told the definitions opens
  // the table with a new index file beside it instead, the table's own
  // one (missing or damaged) left alone until the new one is swapped in.
  if (index_to_build_ != nullptr) {
    StartIndexFileBeside(*index_to_build_);
  } else {
    index_file_->Open();
  }
  if (HasBlobFields()) {
    OpenBlobFile();
    blob_file_open_ = true;
  }
}

void TDataTable::Open() {
  if (open_count_ < std::numeric_limits<std::uint16_t>::max()) ++open_count_;
  if (opened_) return;
  if (IsRemote()) {
    opened_ = true;
    return;
  }
  try {
    opened_ = true;
    // A swap of this table's files that a dead process left half done is
    // finished or undone before the files are opened.
    if (!in_memory_) RecoverTableSwap(directory_.DirectoryPath(), table_name_);
    SetFileNames();
    // A flush that a dead process left half done is rolled back before any
    // header is read.
    SetJournalPath();
    RecoverHotJournal(false);
    OpenFiles();
    if (!in_memory_) RemoveStaleWorkFiles(directory_.DirectoryPath(), table_name_);
  } catch (...) {
    index_to_build_ = nullptr;
    try {
      Close(true);
    } catch (...) {
      // Closing after a failed open: the open's error is the one raised.
    }
    throw;
  }
  index_to_build_ = nullptr;
  const TFileHandler& blob = BlobHandler();
  read_only_ = data_file_->ReadOnly() || index_file_->ReadOnly() || (blob.IsOpen() && blob.ReadOnly());
  read_only_files_ = data_file_->ReadOnlyAttribute() || index_file_->ReadOnlyAttribute() ||
                     (blob.IsOpen() && blob.ReadOnlyAttribute());
  if (read_only_files_) read_only_ = true;
  read_lock_id_ = blob_read_lock_id_ = statement_read_lock_id_ = statement_blob_read_lock_id_ = 0;
  AttachRollbackJournal();
}

void TDataTable::CloseFiles() {
  rollback_journal_.Detach();
  index_file_->Close();
  CloseBlobFile();
  blob_file_open_ = false;
  data_file_->Close();
}

void TDataTable::ReleaseTableLocks() {
  // Every release is tried; the first failure is raised after the files are
  // closed by the caller.
  std::exception_ptr failure;
  auto attempt = [&failure](auto&& action) {
    try {
      action();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  };
  attempt([this] { UnlockRecords(false); });
  cursor_locked_records_->ClearAll();
  attempt([this] { ReadUnlock(); });
  attempt([this] { StatementReadUnlock(); });
  attempt([this] { WriteUnlock(); });
  attempt([this] { TransactionUnlock(); });
  read_lock_id_ = blob_read_lock_id_ = statement_read_lock_id_ = statement_blob_read_lock_id_ = 0;
  if (failure) std::rethrow_exception(failure);
}

void TDataTable::Close(bool discard) {
  if (!opened_) return;
  if (open_count_ > 0) --open_count_;
  if (in_transaction_ || open_count_ > 0) return;

  std::exception_ptr failure;
  if (IsRemote()) {
    try {
      UnlockRecords(false);
    } catch (...) {
      failure = std::current_exception();
    }
    cursor_locked_records_->ClearAll();
  } else {
    // An index file beside the table that was never swapped in goes.
    DropIndexFileBeside();
    try {
      if (exclusive_ && !read_only_) {
        if ((temporary_ && discard) || suspect_) {
          DiscardBuffers(true, false);
        } else {
          WriteBuffers(true, false, false, false, false);
        }
      }
      SettleRollbackJournal();
    } catch (...) {
      failure = std::current_exception();
    }
    TidyJournalFile();
    try {
      ReleaseTableLocks();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
    CloseFiles();
    written_ = false;
  }
  opened_ = false;
  if (failure) std::rethrow_exception(failure);
}

// ---- Making, removing and renaming files -------------------------------------------------

void TDataTable::CreateFiles(const TTableDefinition& definition) {
  if (open_count_ < std::numeric_limits<std::uint16_t>::max()) ++open_count_;
  opened_ = true;
  if (IsRemote()) return;
  try {
    read_only_ = read_only_files_ = false;
    read_lock_id_ = blob_read_lock_id_ = statement_read_lock_id_ = statement_blob_read_lock_id_ = 0;
    SetFileNames();
    data_file_->InitHeader(definition.Fields, definition.LanguageId, definition.SortId,
                           definition.UserMajorVersion, definition.UserMinorVersion, definition.BlobBlockSize,
                           definition.Encrypted, definition.Password, definition.Description);
    data_file_->WriteHeader(true);
    data_file_->WriteDescriptors();
    index_file_->CreateFile();
    DefineIndexes(definition);
    index_file_->WriteHeader(true);
    if (HasBlobFields()) {
      CreateBlobFileOnDisk();
      blob_file_open_ = true;
    }
    // The new files are whole: from here on their flushes are journaled.
    SetJournalPath();
    AttachRollbackJournal();
  } catch (...) {
    // A failed creation leaves the table closed, its count where it was.
    if (open_count_ > 1) open_count_ = 1;
    try {
      Close(true);
    } catch (...) {
      // Closing after a failed creation: the creation's error is the one raised.
    }
    throw;
  }
}

void TDataTable::DefineIndexes(const TTableDefinition& definition) {
  if (definition.Indexes.empty()) {
    index_file_->SetNoPrimaryIndex(true);
  } else {
    index_file_->SetPrimaryIndex(definition.Indexes[0]);
    for (std::size_t i = 1; i < definition.Indexes.size(); ++i) index_file_->AddIndex(definition.Indexes[i]);
  }
  if (definition.TextIndex != nullptr) index_file_->SetIndexDesc(kTextIndexSlot, *definition.TextIndex);
}

void TDataTable::DeleteFiles() {
  if (IsRemote()) return;
  SetFileNames();
  data_file_->Delete();
  if (index_file_->Exists()) index_file_->Delete();
  if (BlobHandler().Exists()) BlobHandler().Delete();
  // A journal must not outlive its table: it would roll back a new table of
  // the same name.
  if (!in_memory_) {
    TFileHandler journal;
    journal.SetFileName(FilePath(".JNL"));
    if (journal.Exists()) journal.Delete();
  }
}

void TDataTable::RenameFiles(std::string_view new_name, bool to_backup) {
  if (IsRemote()) return;
  SetFileNames();
  const std::string base = IsQualifiedPath(new_name) || in_memory_
                               ? std::string(new_name)
                               : directory_.DirectoryPath() + std::string(new_name);
  TFileHandler* files[] = {data_file_.get(), index_file_.get(), &BlobHandler()};
  const std::string_view own[] = {kDataExt, kIndexExt, kBlobExt};
  const std::string_view backup[] = {kDataBackupExt, kIndexBackupExt, kBlobBackupExt};
  for (int i = 0; i < 3; ++i) {
    if (!files[i]->Exists()) continue;
    const std::string target = ChangeOrAddFileExt(base, kDataExt, to_backup ? backup[i] : own[i]);
    if (to_backup && FileExistsEx(target, in_memory_)) {
      const std::int32_t result = FileRegistry()->DeleteFile(target, in_memory_);
      if (result < 0) Fail(static_cast<TEngineErrorCode>(-result), {.detail = target});
    }
    files[i]->Rename(target);
  }
}

void TDataTable::TruncateFiles() {
  if (IsRemote()) return;
  // The header and the field descriptors stay.
  const std::int64_t descriptors_end =
      kDataHeaderSize + static_cast<std::int64_t>(kFieldDescSize) * data_file_->GetFieldCount();
  if (!CutBackInSteps(*data_file_, descriptors_end)) Fail(ENGINE_WRITEERR);
  data_file_->Truncate();
  if (!CutBackInSteps(*index_file_, kIndexHeaderSize)) Fail(ENGINE_WRITEERR);
  index_file_->Truncate();
  if (BlobFileInUse()) {
    if (!CutBackInSteps(BlobHandler(), kBlobHeaderSize)) Fail(ENGINE_WRITEERR);
    TruncateBlobFile();
  }
}

void TDataTable::EmptyTable() {
  TruncateFiles();
  DiscardBuffers(true, false);
}

void TDataTable::EmptyIndexFile() {
  if (IsRemote()) return;
  index_file_->Truncate();
  index_file_->DropPages(false);
}

void TDataTable::BackupIndexFile() {
  if (IsRemote()) return;
  WriteBuffers();
  const std::string target = FilePath(kIndexBackupExt);
  // An older backup would stop the copy: the newest one replaces it.
  if (FileExistsEx(target, in_memory_)) {
    const std::int32_t result = FileRegistry()->DeleteFile(target, in_memory_);
    if (result < 0) Fail(static_cast<TEngineErrorCode>(-result), {.detail = target});
  }
  index_file_->SaveToFile(target);
}

void TDataTable::RestoreIndexFile(bool skip_restore, bool delete_backup) {
  if (IsRemote()) return;
  const std::string backup = FilePath(kIndexBackupExt);
  if (!skip_restore) {
    index_file_->LoadFromFile(backup);
    // The buffers and the header held describe the replaced content.
    index_file_->DropPages(false);
    index_file_->ReadHeader();
  }
  if (delete_backup && FileExistsEx(backup, in_memory_)) {
    const std::int32_t result = FileRegistry()->DeleteFile(backup, in_memory_);
    if (result < 0) Fail(static_cast<TEngineErrorCode>(-result), {.detail = backup});
  }
}

void TDataTable::ValidateHeaders() {
  if (IsRemote()) return;
  data_file_->ValidateHeader();
  index_file_->ValidateHeader();
  if (BlobFileInUse()) ValidateBlobHeader();
}

TDataTable::TVerifyResult TDataTable::VerifyFiles(TFileCursor& cursor, bool repair) {
  TVerifyResult result;
  if (IsRemote()) return result;
  result.data_ok = data_file_->VerifyHeader(&cursor, !repair);
  result.index_ok = index_file_->VerifyHeader(cursor, !repair);
  result.blob_ok = BlobFileInUse() ? VerifyBlobHeader(cursor, repair) : true;
  return result;
}

}  // namespace engine
