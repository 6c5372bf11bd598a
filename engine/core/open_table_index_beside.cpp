// A table's index file rebuilt beside it and swapped in whole (see
// open_table.h): a process that dies while the new file is filled leaves
// the old index file in place and the work file behind, which the next
// open of the table removes; one that dies in the swap is settled by the
// swap's own recovery at the next open.
#include <exception>
#include <string>

#include "engine/core/database.h"
#include "engine/base/errors.h"
#include "engine/core/maintenance/table_swap.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/data_file.h"
#include "engine/core/storage/index_file.h"
#include "engine/files/file_layer.h"
#include "engine/files/support.h"

namespace engine {

namespace {

constexpr std::string_view kDataExt = ".DAT";
constexpr std::string_view kIndexExt = ".IDX";

// The fields a record layout rests on.
bool SameLayout(const TEngineFieldDesc& a, const TEngineFieldDesc& b) {
  return a.FieldNo == b.FieldNo && a.DataType == b.DataType && a.SubType == b.SubType && a.Size == b.Size &&
         a.Offset == b.Offset && a.Computed == b.Computed;
}

}  // namespace

void TDataTable::BeginIndexFileBeside(const std::function<void()>& define) {
  if (IsRemote() || in_memory_ || !exclusive_ || in_transaction_ || index_beside_) Fail(ENGINE_OSEACCES);
  const std::string path =
      directory_.DirectoryPath() + ChangeOrAddFileExt(WorkTableName(table_name_), kDataExt, kIndexExt);
  index_file_->Close();
  index_beside_ = true;
  // The work file is no part of the table until the swap: its writes are
  // not journaled. The changes a rebuild makes to the data and blob files
  // (a record renumbered or dropped) stay under one journal until the new
  // index file is complete, so that a run that dies leaves them undone.
  rollback_journal_.ExcludeFile(kJournalIndexFile, true);
  rollback_journal_.Hold();
  try {
    if (FileExistsEx(path, false)) {
      const std::int32_t result = FileRegistry()->DeleteFile(path, false);
      if (result < 0) Fail(static_cast<TEngineErrorCode>(-result), {.detail = path});
    }
    index_file_->SetFileName(path);
    index_file_->CreateFile();
    define();
    index_file_->WriteHeader(true);
  } catch (...) {
    DropIndexFileBeside();
    throw;
  }
}

void TDataTable::StartIndexFileBeside(const TIndexFileHeader& definitions) {
  const TIndexFileHeader kept = definitions;
  BeginIndexFileBeside([this, &kept] { index_file_->AdoptDefinitions(kept); });
}

void TDataTable::StartIndexFileBeside(const TTableDefinition& definition) {
  const std::uint16_t count = data_file_->GetFieldCount();
  bool same = definition.Fields.size() == count;
  for (std::uint16_t slot = 1; same && slot <= count; ++slot)
    same = SameLayout(definition.Fields[slot - 1u], data_file_->GetFieldDesc(slot));
  if (!same) {
    Fail(ENGINE_INVALIDFLDTYPE, {.detail = "the index definitions given are not of this table's fields"});
  }
  BeginIndexFileBeside([this, &definition] {
    DefineIndexes(definition);
    index_file_->ValidateHeader();
  });
}

void TDataTable::PutIndexFileInPlace() {
  if (!index_beside_) return;
  WriteBuffers(false, true, true, false, true);
  index_file_->Flush();
  // The data and blob changes reach the table before the new index: a
  // process that dies from here on leaves the records mended and the old
  // index, which a repair rebuilds again.
  rollback_journal_.Release();
  try {
    CommitFlush(true);
  } catch (...) {
    DropIndexFileBeside();
    throw;
  }
  const std::string path = index_file_->FileName();
  index_file_->Close();
  TTableSwapPlan plan;
  plan.folder = directory_.DirectoryPath();
  plan.table = table_name_;
  plan.files.push_back({path, std::string(kIndexExt)});
  plan.backup_kind = TSwapBackupKind::kRepair;
  plan.keep_backup = false;
  plan.keep_unlisted = true;
  try {
    SwapTableFiles(plan);
  } catch (...) {
    DropIndexFileBeside();
    throw;
  }
  index_beside_ = false;
  rollback_journal_.ExcludeFile(kJournalIndexFile, false);
  index_file_->SetFileName(FilePath(kIndexExt));
  index_file_->Open();
}

void TDataTable::DropIndexFileBeside() noexcept {
  if (!index_beside_) return;
  index_beside_ = false;
  // What the run changed in the data and blob files goes back with it.
  rollback_journal_.Release();
  UndoFailedFlush();
  try {
    // (A journal whose rollback failed keeps running and stays on disk for
    // the next opener; the index file stays out of it.)
    rollback_journal_.ExcludeFile(kJournalIndexFile, false);
  } catch (...) {
  }
  try {
    const std::string path = index_file_->FileName();
    index_file_->Close();
    if (FileExistsEx(path, false)) FileRegistry()->DeleteFile(path, false);
    index_file_->SetFileName(FilePath(kIndexExt));
    // A table opened to build its missing index file has none to go back to.
    if (index_file_->Exists()) index_file_->Open();
  } catch (...) {
    // The table's own index file stays as it was on disk; the next open
    // reads it again.
  }
}

}  // namespace engine
