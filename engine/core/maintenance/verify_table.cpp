// TDataCursor::VerifyOrRepairTable: the entry, the header and text-index
// passes, the auto-increment check and the shared helpers of a run
// (verify_internal.h describes the passes).
#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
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
#include "engine/files/scrambler.h"
#include "engine/files/text/collation.h"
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
  // says it soundly stops the run before anything changes; so do a language
  // the engine cannot load and a blob block size the blob file cannot tell.
  if (!LanguageLoads(Data())) StopRepair(LanguageLine(Data()), "the table's language cannot be loaded");
  blob_layout_ = CheckBlobLayout(table, Data());
  if (!blob_layout_.sound && blob_layout_.mended == 0)
    StopRepair("Invalid BLOB block size in table header", "the BLOB block size in the table header does not fit the BLOB file");
  Data().RequireSoundLayout(&cursor_);
  // Nothing has been written since the open: the files on disk are the
  // table as it was.
  kept_ = std::make_unique<TKeptTableCopy>(cursor_.Directory().DirectoryPath(), cursor_.TableName());
}

void TTableVerifier::StopRepair(const std::string& line, const std::string& detail) {
  cursor_.DoRepairLog(line + ", error cannot be fixed");
  cursor_.DoRepairLog("Table header is damaged, repair stopped before changing the table");
  cursor_.Table()->Fail(ENGINE_HEADERCORRUPT, {.detail = detail});
}

void TTableVerifier::CheckHeaders() {
  const char* step = verify_only_ ? "Verifying headers" : "Repairing headers";
  cursor_.DoRepairProgress(step, 0);
  TDataTable& table = *cursor_.Table();
  bool layout_ok = true;
  if (verify_only_ && !upgrade_mode_ && !table.InMemory() && !table.IsRemote()) {
    if (!LanguageLoads(Data())) {
      layout_ok = false;
      cursor_.DoRepairLog(LanguageLine(Data()));
    }
    blob_layout_ = CheckBlobLayout(table, Data());
  }
  if (blob_layout_.counted) {
    layout_ok = false;
    cursor_.DoRepairLog(ProblemLine(verify_only_, "Invalid BLOB field count in table header"));
  }
  if (!blob_layout_.sound) {
    layout_ok = false;
    cursor_.DoRepairLog(ProblemLine(verify_only_, "Invalid BLOB block size in table header"));
    if (!verify_only_) table.MendBlobLayout(Data().GetBlobFieldCount(), blob_layout_.mended);
  }
  const TDataTable::TVerifyResult files = table.VerifyFiles(cursor_, !verify_only_);
  result_ = layout_ok && files.data_ok && files.index_ok && files.blob_ok;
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

// ---- The header parts that say how to read the other files ---------------------------------
//
// Only the data header says how long a blob block is; the blob file does
// not. A damaged size would have every chain read at a wrong stride, and a
// repair would clear every blob reference as broken, emptying memos the
// blob file holds soundly. So, before the header pass: when the header's
// size fits neither the blob file's length and block count nor the block
// headers read with it, the size that fits the blob file's length and
// block count and whose block headers look like blocks is taken from there
// (verify reports it, repair mends the header). With no such size a repair
// stops before it changes anything.
//
// A language the engine cannot load leaves the table unreadable; nothing
// in the other files tells which one the indexes were built with, so a
// verify reports it and a repair stops before it changes anything.

namespace {

std::int32_t I32At(const std::uint8_t* p) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
  return static_cast<std::int32_t>(v);
}

// Whether the block headers of the file, read with `block_size`, look like
// block headers: links inside the file, a used length inside the block, no
// negative total. Nine in ten of up to 256 blocks spread over the file must
// (a few damaged chains are the blob pass's work).
bool LooksLikeBlocks(TBlobFile& blob, std::int64_t size, std::int64_t block_size, bool encrypted) {
  if (block_size <= kBlobBlockHeaderSize || block_size > 65535) return false;
  const std::int64_t count = (size - kBlobHeaderSize) / block_size;
  if (count <= 0) return size == kBlobHeaderSize;
  const std::int64_t samples = std::min<std::int64_t>(count, 256);
  std::int64_t good = 0;
  for (std::int64_t k = 0; k < samples; ++k) {
    const std::int64_t block_no = 1 + k * count / samples;
    std::uint8_t head[kBlobBlockHeaderSize];
    if (blob.ReadAt(kBlobHeaderSize + (block_no - 1) * block_size, head, kBlobBlockHeaderSize, true) !=
        kBlobBlockHeaderSize)
      continue;
    if (encrypted) UnscrambleBlock(head, kBlobBlockHeaderSize, kRecordScrambleKey);
    const std::int32_t prev = I32At(head);
    const std::int32_t next = I32At(head + 4);
    const std::int32_t used = head[8] | (head[9] << 8);
    const std::int32_t total = I32At(head + 14);
    if (prev >= 0 && prev <= count && next >= 0 && next <= count && used <= block_size - kBlobBlockHeaderSize &&
        total >= 0)
      ++good;
  }
  return good * 10 >= samples * 9;
}

}  // namespace

TBlobLayout CheckBlobLayout(TDataTable& table, TDataFile& data) {
  TBlobLayout layout;
  std::uint16_t blob_fields = 0;
  for (std::uint16_t slot = 1; slot <= data.GetFieldCount(); ++slot) {
    if (data.GetFieldDesc(slot).DataType == dtBlob) ++blob_fields;
  }
  if (blob_fields > 0 && data.GetBlobFieldCount() == 0) {
    table.MendBlobLayout(blob_fields, data.GetBlobBlockSize());
    layout.counted = true;
  }
  if (!table.BlobFileInUse()) return layout;
  TBlobFile& blob = table.BlobFile();
  const std::int64_t block_size = blob.BlockSize();
  std::int64_t size = 0;
  {
    TFileObjectLock hold = blob.LockFile();
    size = blob.GetSize();
  }
  if (size <= kBlobHeaderSize) return layout;
  const std::int64_t area = size - kBlobHeaderSize;
  const std::int64_t blocks = blob.GetBlockCount();
  if (area % block_size == 0 && area / block_size == blocks) return layout;
  const bool encrypted = table.DataFile().IsEncrypted();
  // The size the blob file's length and block count give, when its blocks
  // look like blocks.
  std::int64_t fitting = 0;
  if (blocks > 0 && area % blocks == 0 && area / blocks != block_size &&
      LooksLikeBlocks(blob, size, area / blocks, encrypted))
    fitting = area / blocks;
  // The header's size read as blocks too: the blob file's own damage (a cut
  // block, a wrong count) is then the blob pass's to mend, unless the
  // fitting size finds at least twice the blocks (a size grown by damage
  // sees a few blocks only, the first of them sound).
  // A header size at which the blob file cannot hold the blocks it counts,
  // where another size fits its length and count exactly, is not the
  // file's: short memos padded with zeros can look like blocks at the
  // wrong stride too (512 read as 768).
  if (fitting != 0 && blocks * block_size > area) {
    layout.sound = false;
    layout.mended = static_cast<std::uint16_t>(fitting);
    return layout;
  }
  const bool header_looks = LooksLikeBlocks(blob, size, block_size, encrypted);
  if (header_looks && (fitting == 0 || blocks < 2 * std::max<std::int64_t>(1, area / block_size))) return layout;
  layout.sound = false;
  layout.mended = static_cast<std::uint16_t>(fitting);
  return layout;
}

bool LanguageLoads(const TDataFile& data) {
  return data.GetLanguageId() == 0 || IsLocaleInstalled(MakeLocaleId(data.GetLanguageId(), data.GetSortId()));
}

std::string LanguageLine(const TDataFile& data) {
  return "The language driver of the table is not available or installed (language " +
         std::to_string(data.GetLanguageId()) + ", sort " + std::to_string(data.GetSortId()) + ") in table header";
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

namespace {

// Each index read through from its first entry to its last, records and
// all, as a dump or a program's scan reads it: the first that cannot be,
// as a log line; empty when all can. The record pass looks each record's
// keys up, which never reaches an entry no record leads to.
std::string IndexWalkFault(TDataCursor& cursor) {
  std::vector<std::uint8_t> record(cursor.RecordSize());
  const std::uint8_t first = cursor.HasNoPrimaryIndex() ? 1 : 0;
  for (std::uint8_t index = first; index <= cursor.GetIndexCount(); ++index) {
    try {
      cursor.SetIndexNumber(index);
      cursor.SetToBegin();
      while (cursor.GetNextRecord(record.data()) == 0) {
      }
    } catch (const EEngineError& e) {
      return "Index # " + std::to_string(index) + " cannot be read through (error " +
             std::to_string(e.ErrorCode()) + ")";
    }
  }
  return {};
}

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
  bool sound = verifier.Run();
  // A table whose indexes cannot be read through is never sound; a repair
  // builds them again from the records.
  if (sound && !upgrade_mode) {
    const std::string fault = IndexWalkFault(*this);
    if (!fault.empty()) {
      sound = false;
      DoRepairLog(verify_only ? fault : fault + ", rebuilding every index from the records");
      if (!verify_only) {
        verify_detail::TTableVerifier rebuild(*this, false, false, true);
        rebuild.Run();
        const std::string after = IndexWalkFault(*this);
        if (!after.empty()) DoRepairLog(after + ", error cannot be fixed");
      }
    }
  }
  hold.Close();
  return sound;
}

}  // namespace engine
