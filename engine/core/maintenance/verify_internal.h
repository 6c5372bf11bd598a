// The work of one verify or repair run (TDataCursor::VerifyOrRepairTable).
//
// A run goes through the table in four passes, each with its own progress
// step: the file headers and the text-index settings (verify_table.cpp),
// every physical record with its record id, blob references and chains and
// index entries (verify_records.cpp), the indexes as a whole, rebuilt from
// the records when they do not match (repair_indexes.cpp), and the
// auto-increment counter. Problems found in the data are logged through the
// cursor's repair log and counted in the result; in repair mode each is
// fixed on the spot. Only errors outside the record loops raise.
//
// A verification writes nothing: the table keeps its files unchanged
// while it is open for the run. A repair of a disk table first makes sure
// the data file header still describes where the fields lie, in what
// language and with what blob block size (else it stops with 8961 before
// changing anything; a blob block size the blob file fits is mended, see
// verify_table.cpp), then keeps a copy of the three files
// beside the table (repair_copy.h): a run that found the table sound drops
// the copy, any other run (one that raised too) logs where it is. Indexes
// are mended from the records, never the records from the indexes; a
// rebuild of the indexes fills a new index file beside the table that is
// swapped in whole at the end (TDataTable::StartIndexFileBeside).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <memory>

#include "engine/core/maintenance/progress_steps.h"
#include "engine/core/cursor.h"
#include "engine/core/maintenance/repair_copy.h"
#include "engine/core/storage/descriptors.h"

namespace engine {

class TDataFile;
class TDataTable;

namespace verify_detail {

// The log line of a problem: its text, and in repair mode the same text
// with `fixed` after it.
std::string ProblemLine(bool verify_only, std::string_view text, std::string_view fixed = ", error fixed");

// The local date and time as the log lines show it ("2026-12-12 23:05:00").
std::string NowText();

// Reports a long loop's progress under one step text: the whole-number
// percentage each time it has grown by at least the session's step, and
// 100 at the end when that was not reported yet.
class TStepProgress {
 public:
  TStepProgress(TDataCursor& cursor, std::string step, std::int32_t total);
  void Advance(std::int32_t done);
  void Finish();

 private:
  std::int32_t total_;
  TProgressSteps steps_;
};

// The blob part of the data header against the descriptors and the blob
// file (verify_table.cpp). A header that counts no Blob field where the
// descriptors have some has it set at once (in memory) and the blob file
// opened (`counted`); a block size the blob file does not fit is not
// `sound`, and `mended` is the size it fits (0: none).
struct TBlobLayout {
  bool counted = false;
  bool sound = true;
  std::uint16_t mended = 0;
};
TBlobLayout CheckBlobLayout(TDataTable& table, TDataFile& data);
// Whether the engine can load the table's language; the log line when not.
bool LanguageLoads(const TDataFile& data);
std::string LanguageLine(const TDataFile& data);

class TTableVerifier {
 public:
  TTableVerifier(TDataCursor& cursor, bool verify_only, bool upgrade_mode, bool force_rebuild);
  // The passes after the cursor was opened for repair; true when the table
  // was found sound.
  bool Run();

 private:
  // verify_table.cpp
  void RunPasses();
  void KeepCopy();
  // A repair's stop, before any change, at a header it must not act on.
  [[noreturn]] void StopRepair(const std::string& line, const std::string& detail);
  void CheckHeaders();
  void CheckTextIndexSettings();
  void CheckAutoInc();
  // verify_records.cpp
  void CheckRecords();
  void CheckRecord(std::int32_t record_no);
  void CheckDeletedRecord(std::int32_t record_no, std::vector<std::uint8_t>& record, bool& changed);
  void CheckActiveRecord(std::int32_t record_no, std::vector<std::uint8_t>& record, bool& changed);
  // Whether the keys of `record` are found with `record_no` in every
  // maintained index; when they are, `id_key_found` tells whether its
  // record-id key is in "Sys Deleted" too.
  bool KeysPresent(const std::vector<std::uint8_t>& record, std::int32_t record_no, bool& id_key_found);
  void LogInvalidBlobOffset(std::int32_t record_no);
  // repair_indexes.cpp
  void CheckIndexes();
  void RebuildIndexes();
  void RebuildRecord(std::int32_t record_no);
  void DropDuplicateRecord(std::int32_t record_no);
  // Gives an active record whose id an earlier record holds the next id
  // (logged), in the data file and in `record`.
  void RenumberRecord(std::int32_t record_no, std::vector<std::uint8_t>& record);

  TDataFile& Data();
  // The first maintained index: 0, or 1 on a table without a primary index.
  std::uint8_t FirstIndex() const;
  std::vector<TEngineFieldDesc> BlobFields();

  TDataCursor& cursor_;
  bool verify_only_;
  bool upgrade_mode_;
  bool force_rebuild_;
  // A repair that rebuilds every index anyway does not look keys up (an
  // index about to be rebuilt says nothing about a record's id).
  bool look_up_keys_;
  bool result_ = true;
  bool indexes_valid_ = true;
  std::int32_t largest_id_ = 0;
  std::int32_t active_records_ = 0;
  std::vector<TEngineFieldDesc> blob_fields_;
  TKeyBuffer key_{};
  std::unique_ptr<TKeptTableCopy> kept_;
  // Taken by a repair before its copy (KeepCopy), acted on in CheckHeaders.
  TBlobLayout blob_layout_;
};

}  // namespace verify_detail
}  // namespace engine
