// Optimizing a table: every record is copied, in the order of one of its
// indexes, into a new table with the same definition, which then replaces
// the old files (through the file swap for disk tables; the new table is
// built beside the old one under its work name). The new files
// hold no deleted slot and no freed page or block; record ids and the
// auto-increment counter stay. Any error of the copy raises with the old
// table as it was.
#include <string>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/maintenance/create_table.h"
#include "engine/core/maintenance/restructure_internal.h"
#include "engine/core/open_table.h"
#include "engine/core/remote_link.h"
#include "engine/core/session.h"
#include "engine/core/storage/data_file.h"
#include "engine/core/storage/index_file.h"

namespace engine {
namespace {

class TCloseOnExit {
 public:
  explicit TCloseOnExit(TDataCursor& cursor) : cursor_(cursor) {}
  ~TCloseOnExit() {
    try {
      cursor_.Close(std::uncaught_exceptions() > 0);
    } catch (...) {
    }
  }
  TCloseOnExit(const TCloseOnExit&) = delete;
  TCloseOnExit& operator=(const TCloseOnExit&) = delete;

 private:
  TDataCursor& cursor_;
};

}  // namespace

void TDataCursor::OptimizeTable(std::string_view index_name, bool no_backup) {
  CheckClosed();
  CheckExclusive();
  CheckWritable();
  if (IsRemote()) return Session().RemoteLink().OptimizeTable(*this, index_name, no_backup);

  Open();
  TCloseOnExit closer(*this);
  SetIndexName(index_name);
  TWorkDatabase work(*this);
  TWorkCursor fresh(work.Directory());

  // The same definition, settings and header values.
  const TDataFile& data = DataFile();
  const TIndexFile& index = IndexFile();
  TCreateTableParams params;
  CopyOpenTableDefinition(data, index, params);
  LoadTextIndexParams();
  params.stop_words.emplace();
  for (std::size_t i = 0; i < stop_words_.Count(); ++i) params.stop_words->push_back(stop_words_[i]);
  params.space_chars = space_chars_;
  params.include_chars = include_chars_;
  params.allow_empty_primary = true;
  params.overwrite = true;
  const std::int32_t last_auto_inc = data.GetLastAutoInc();

  fresh->SetTableName(work.NewTableName());
  fresh->SetExclusive(true);
  fresh->SetInMemory(in_memory_);
  CreateTable(*fresh, params);
  const TSessionPasswordHold password(Session(), params.encrypted ? params.password : "");
  TTableCopier::OpenForCopy(*fresh);

  std::vector<std::uint8_t> old_record(record_size_);
  std::vector<std::uint8_t> new_record(fresh->RecordSize());
  const std::int32_t total = GetRecordCount();
  TProgressSteps progress(GetProgressPercentStep(), [this](std::uint16_t percent) { DoOptimizeProgress(percent); });
  SetToBegin();
  std::int32_t done = 0;
  while (GetNextRecord(old_record.data()) == 0) {
    // Same layout: the values go over as they are; each blob is written
    // anew into the new table's blob file.
    fresh->InitRecord(new_record.data());
    std::copy(old_record.begin() + kFirstFieldOffset, old_record.end(), new_record.begin() + kFirstFieldOffset);
    SetRecordId(std::span<std::uint8_t>(new_record), GetRecordId(std::span<const std::uint8_t>(old_record)));
    try {
      for (std::uint16_t p = 1; p <= field_count_; ++p) {
        if (field_defs_[p - 1u].DataType != dtBlob) continue;
        bool is_null = false;
        GetField(p, old_record.data(), is_null, nullptr);
        fresh->PutField(p, new_record.data(), false, false, nullptr);
        if (!is_null) TTableCopier::CopyBlob(*this, p, old_record.data(), *fresh, p, new_record.data());
      }
      TTableCopier::AppendCopied(*fresh, new_record.data());
    } catch (...) {
      TTableCopier::FreeRecordBlobs(*fresh, new_record.data());
      TTableCopier::FreeRecordBlobs(*this, old_record.data());
      throw;
    }
    TTableCopier::FreeRecordBlobs(*fresh, new_record.data());
    TTableCopier::FreeRecordBlobs(*this, old_record.data());
    progress.After(++done, total);
  }
  TTableCopier::FinishNewTable(*fresh, last_auto_inc);
  // Closing empties the callback slots: the last report comes first.
  progress.Finish();
  Close();
  TTableCopier::ReplaceTable(*this, *fresh, no_backup || in_memory_);
}

}  // namespace engine
