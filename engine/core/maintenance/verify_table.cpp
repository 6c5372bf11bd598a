// TDataCursor::VerifyOrRepairTable: the entry, the header and text-index
// passes, the auto-increment check and the shared helpers of a run
// (verify_internal.h describes the passes).
#include <algorithm>
#include <ctime>
#include <exception>
#include <utility>

#include "engine/core/database.h"
#include "engine/core/maintenance/create_table_internal.h"
#include "engine/core/maintenance/verify_internal.h"
#include "engine/core/open_table.h"
#include "engine/core/remote_link.h"
#include "engine/core/session.h"
#include "engine/core/storage/blob_file.h"
#include "engine/core/storage/data_file.h"
#include "engine/core/storage/index_file.h"
#include "engine/files/text/words.h"

namespace engine {
namespace verify_detail {

std::string ProblemLine(bool verify_only, std::string_view text, std::string_view fixed) {
  std::string line(text);
  if (!verify_only) line += fixed;
  return line;
}

std::string NowText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return std::string(text, length);
}

// ---- Progress --------------------------------------------------------------------------

TStepProgress::TStepProgress(TDataCursor& cursor, std::string step, std::int32_t total)
    : total_(total),
      steps_(cursor.GetProgressPercentStep(),
             [&cursor, step = std::move(step)](std::uint16_t percent) { cursor.DoRepairProgress(step, percent); },
             false) {}

void TStepProgress::Advance(std::int32_t done) { steps_.After(done, total_); }

void TStepProgress::Finish() { steps_.Finish(); }

// ---- The run ---------------------------------------------------------------------------

TTableVerifier::TTableVerifier(TDataCursor& cursor, bool verify_only, bool upgrade_mode, bool force_rebuild)
    : cursor_(cursor),
      verify_only_(verify_only),
      upgrade_mode_(upgrade_mode),
      force_rebuild_(force_rebuild),
      look_up_keys_(verify_only || !force_rebuild) {}

TDataFile& TTableVerifier::Data() { return cursor_.Table()->DataFile(); }

std::uint8_t TTableVerifier::FirstIndex() const { return cursor_.HasNoPrimaryIndex() ? 1 : 0; }

std::vector<TEngineFieldDesc> TTableVerifier::BlobFields() {
  std::vector<TEngineFieldDesc> fields;
  if (!cursor_.Table()->HasBlobFields()) return fields;
  TDataFile& data = Data();
  for (std::uint16_t slot = 1; slot <= data.GetFieldCount(); ++slot) {
    const TEngineFieldDesc field = data.GetFieldDesc(slot);
    if (field.DataType == dtBlob) fields.push_back(field);
  }
  return fields;
}

bool TTableVerifier::Run() {
  const std::string& name = cursor_.TableName();
  cursor_.DoRepairLog((verify_only_ ? "Verification of table " : "Repair of table ") + name + " started at " +
                      NowText());
  try {
    RunPasses();
  } catch (...) {
    if (kept_) cursor_.DoRepairLog("Table files as they were before the repair kept in " + kept_->Path());
    throw;
  }
  if (kept_ && result_) {
    kept_->Discard();
  } else if (kept_) {
    cursor_.DoRepairLog("Table files as they were before the repair kept in " + kept_->Path());
  }
  cursor_.DoRepairLog((verify_only_ ? "Verification of table " : "Repair of table ") + name +
                      " completed at " + NowText());
  return result_;
}

void TTableVerifier::RunPasses() {
  KeepCopy();
  CheckHeaders();
  blob_fields_ = BlobFields();
  CheckRecords();
  CheckIndexes();
  CheckAutoInc();
}

void TTableVerifier::KeepCopy() {
  TDataTable& table = *cursor_.Table();
  // An upgrade keeps the files it converted from under their own backup
  // names already.
  if (verify_only_ || upgrade_mode_ || table.InMemory() || table.IsRemote()) return;
  // Where fields lie is read from the header alone: a header that no longer
  // says it soundly stops the run before anything changes.
  Data().RequireSoundLayout(&cursor_);
  // Nothing has been written since the open: the files on disk are the
  // table as it was.
  kept_ = std::make_unique<TKeptTableCopy>(cursor_.Directory().DirectoryPath(), cursor_.TableName());
}

void TTableVerifier::CheckHeaders() {
  const char* step = verify_only_ ? "Verifying headers" : "Repairing headers";
  cursor_.DoRepairProgress(step, 0);
  const TDataTable::TVerifyResult files = cursor_.Table()->VerifyFiles(cursor_, !verify_only_);
  result_ = files.data_ok && files.index_ok && files.blob_ok;
  indexes_valid_ = files.index_ok;
  CheckTextIndexSettings();
  cursor_.DoRepairProgress(step, 100);
  // The header pass may have changed the definition of the current index.
  try {
    cursor_.SelectIndex(cursor_.IndexNumber());
  } catch (const EEngineError&) {
    // No index is current in a repair run; nothing to reload.
  }
}

void TTableVerifier::CheckTextIndexSettings() {
  try {
    cursor_.LoadTextIndexParams();
    return;
  } catch (const EEngineError&) {
    // Damaged settings pages: reported below.
  }
  result_ = false;
  cursor_.DoRepairLog(ProblemLine(verify_only_, "Invalid or corrupt text indexing parameters in index"));
  if (verify_only_) return;
  TLanguageStringList stop_words(cursor_.LanguageId(), cursor_.SortId());
  TCharSet space_chars;
  TCharSet include_chars;
  InitTextIndexDefaults(stop_words, space_chars, include_chars);
  cursor_.SetTextIndexParams(&stop_words, space_chars, include_chars);
  indexes_valid_ = false;
}

void TTableVerifier::CheckAutoInc() {
  TDataFile& data = Data();
  if (data.GetLastAutoInc() >= largest_id_) return;
  result_ = false;
  cursor_.DoRepairLog(ProblemLine(verify_only_, "Invalid next available record ID (auto-increment)"));
  if (!verify_only_) data.SetLastAutoInc(largest_id_);
}

}  // namespace verify_detail

// ---- The cursor's entry ------------------------------------------------------------------

namespace {

// Closes the cursor and leaves repair mode on every way out; a failure of
// the close reaches the caller only on the good path (Close()).
class TRepairRunHold {
 public:
  explicit TRepairRunHold(TDataCursor& cursor) : cursor_(cursor) { cursor.SetForRepair(true); }
  ~TRepairRunHold() {
    if (done_) return;
    try {
      cursor_.Close(true);
    } catch (...) {
      // The run's own error is the one to report.
    }
    cursor_.SetForRepair(false);
  }
  TRepairRunHold(const TRepairRunHold&) = delete;
  TRepairRunHold& operator=(const TRepairRunHold&) = delete;
  void Close() {
    done_ = true;
    try {
      cursor_.Close();
    } catch (...) {
      cursor_.SetForRepair(false);
      throw;
    }
    cursor_.SetForRepair(false);
  }

 private:
  TDataCursor& cursor_;
  bool done_ = false;
};

}  // namespace

bool TDataCursor::VerifyOrRepairTable(bool verify_only, bool upgrade_mode, bool progress_wanted,
                                      bool log_wanted, bool force_rebuild) {
  CheckClosed();
  CheckExclusive();
  if (!verify_only) CheckWritable();
  if (IsRemote())
    return Session().RemoteLink().RepairTable(*this, verify_only, upgrade_mode, progress_wanted, log_wanted,
                                              force_rebuild);

  // Close empties the callback slots; the run reports through them until
  // its last line.
  const TCursorCallbacks callbacks = callbacks_;
  TRepairRunHold hold(*this);
  Open();
  if (verify_only) table_->KeepFilesUnchanged();
  callbacks_ = callbacks;
  verify_detail::TTableVerifier verifier(*this, verify_only, upgrade_mode, force_rebuild);
  const bool sound = verifier.Run();
  hold.Close();
  return sound;
}

}  // namespace engine
