// The index pass of a verify or repair run: when the record pass found the
// indexes out of step with the records (or a rebuild is forced), a repair
// empties the index file and builds every index again from the records:
// the primary and secondary indexes, the record-id index "Sys Deleted" (an
// active record's key with status 0, a deleted slot's with status 1) and
// the text index. An active record whose key a unique index already holds
// cannot stay: it is deleted (its blobs freed, its slot put on the free
// chain) and the rebuild goes on. An active record whose record id an
// earlier record holds keeps its data and takes the next id.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/local_cursor.h"
#include "engine/core/maintenance/verify_internal.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/blob_file.h"
#include "engine/core/storage/data_file.h"
#include "engine/core/storage/index_file.h"

namespace engine::verify_detail {

void TTableVerifier::CheckIndexes() {
  if (indexes_valid_ && !force_rebuild_) return;
  if (verify_only_) {
    if (!force_rebuild_) cursor_.DoRepairLog("Indexes do not match record data and are invalid");
  } else {
    if (!force_rebuild_) {
      cursor_.DoRepairLog("Indexes do not match record data and are invalid, starting to fix indexes");
    }
    RebuildIndexes();
    if (!force_rebuild_) cursor_.DoRepairLog("Invalid indexes fixed");
  }
  if (!indexes_valid_) result_ = false;
}

void TTableVerifier::RebuildIndexes() {
  // Emptying the index file drops the pages that hold the text-index
  // settings: the cursor writes them again when it closes.
  {
    TLanguageStringList stop_words = cursor_.GetStopWords();
    const TCharSet space_chars = cursor_.GetSpaceChars();
    const TCharSet include_chars = cursor_.GetIncludeChars();
    cursor_.SetTextIndexParams(&stop_words, space_chars, include_chars);
  }
  // A disk table's indexes are built in a new index file beside it, swapped
  // in whole at the end: a run that dies half way leaves the old one. (A
  // repair told the index definitions opened the table with that file
  // already.)
  TDataTable& table = *cursor_.Table();
  const bool beside = !table.InMemory();
  if (beside && !table.IndexFileBeside()) {
    TIndexFileHeader definitions = table.IndexFile().Header();
    table.StartIndexFileBeside(definitions);
  } else if (!beside) {
    table.EmptyIndexFile();
  }
  struct TBesideHold {
    TDataTable& table;
    ~TBesideHold() { table.DropIndexFileBeside(); }
  } beside_hold{table};
  active_records_ = 0;

  TDataFile& data = Data();
  const std::int32_t slots = data.GetRecordSlotCount();
  TStepProgress progress(cursor_, force_rebuild_ ? "Rebuilding indexes" : "Repairing indexes", slots);
  for (std::int32_t record_no = 1; record_no <= slots; ++record_no) {
    try {
      RebuildRecord(record_no);
    } catch (const EEngineError& e) {
      result_ = false;
      if (e.ErrorCode() == ENGINE_KEYVIOL) {
        cursor_.DoRepairLog("Error rebuilding index keys for physical record # " + std::to_string(record_no) +
                            ", error fixed but physical record deleted");
        try {
          DropDuplicateRecord(record_no);
        } catch (const EEngineError& drop_error) {
          cursor_.DoRepairLog("Unexpected error " + std::to_string(drop_error.ErrorCode()) +
                              " during rebuild of index keys for physical record # " +
                              std::to_string(record_no) + ", continuing with repair");
        }
      } else {
        cursor_.DoRepairLog("Unexpected error " + std::to_string(e.ErrorCode()) +
                            " during rebuild of index keys for physical record # " +
                            std::to_string(record_no) + ", continuing with repair");
      }
    }
    if (record_no % 1024 == 0) table.WriteBuffers(true);
    progress.Advance(record_no);
  }
  progress.Finish();
  cursor_.SetIndexRecordCount(active_records_);
  if (beside) {
    TLocalCursorBackend::Of(cursor_).WriteTextIndexPages();
    table.PutIndexFileInPlace();
  }
}

void TTableVerifier::RebuildRecord(std::int32_t record_no) {
  TLocalCursorBackend& local = TLocalCursorBackend::Of(cursor_);
  TDataFile& data = Data();
  TRecordPin pin;
  while (!data.GetRecord(&cursor_, record_no, true, false, true, pin)) {
  }
  std::vector<std::uint8_t> record(pin->GetBuffer().begin(), pin->GetBuffer().end());
  pin.Release();
  if (record.size() < kFirstFieldOffset) cursor_.Fail(ENGINE_FILECORRUPT);
  const std::uint8_t id_index = static_cast<std::uint8_t>(kRecordIdIndexSlot);
  if (GetRecordStatus(record) != kRecordActive) {
    cursor_.SelectIndex(id_index);
    cursor_.BuildRecordIdKey(record.data(), key_);
    local.InsertKey(key_, record_no);
    return;
  }
  // An id an earlier record already holds: this record's id is what is
  // wrong (the records themselves say so), and it takes a new one before
  // its keys are built (an AutoInc key field is the id).
  cursor_.SelectIndex(id_index);
  cursor_.BuildRecordIdKey(record.data(), key_);
  if (local.IsDuplicateKey(key_)) RenumberRecord(record_no, record);
  // Every unique key is free before any is added, so that a record that
  // cannot stay leaves no key behind.
  const std::uint8_t last = cursor_.GetIndexCount();
  for (std::uint8_t index = FirstIndex(); index <= last; ++index) {
    cursor_.SelectIndex(index);
    cursor_.BuildKey(record.data(), key_);
    if (local.IsDuplicateKey(key_)) local.RaiseKeyViolation();
  }

  for (std::uint8_t index = FirstIndex(); index <= last; ++index) {
    cursor_.SelectIndex(index);
    cursor_.BuildKey(record.data(), key_);
    local.InsertKey(key_, record_no);
  }
  cursor_.SelectIndex(id_index);
  cursor_.BuildRecordIdKey(record.data(), key_);
  local.InsertKey(key_, record_no);
  local.IndexRecordText(record.data());
  ++active_records_;
}

void TTableVerifier::RenumberRecord(std::int32_t record_no, std::vector<std::uint8_t>& record) {
  result_ = false;
  cursor_.DoRepairLog(ProblemLine(false, "Logical record ID for physical record # " + std::to_string(record_no) +
                                             " is invalid"));
  TDataFile& data = Data();
  SetRecordId(record, data.NextAutoInc());
  TRecordPin pin;
  while (!data.GetRecord(&cursor_, record_no, true, false, true, pin)) {
  }
  const std::span<std::uint8_t> bytes = pin->EditBuffer();
  std::memcpy(bytes.data(), record.data(), std::min(bytes.size(), record.size()));
}

void TTableVerifier::DropDuplicateRecord(std::int32_t record_no) {
  TDataFile& data = Data();
  TRecordPin pin;
  while (!data.GetRecord(&cursor_, record_no, true, false, true, pin)) {
  }
  std::vector<std::uint8_t> record(pin->GetBuffer().begin(), pin->GetBuffer().end());
  // No key of the record was added (the unique keys are tested first), so
  // neither are its text-index words; its blobs go.
  for (const TEngineFieldDesc& field : blob_fields_) {
    if (static_cast<std::size_t>(field.Offset) + 9 > record.size()) continue;
    std::int32_t first_block = GetBlobReference(field, record.data());
    const std::uint32_t stamp = GetBlobStamp(field, record.data());
    if (record[field.Offset] != 0 && first_block > 0) {
      cursor_.Table()->BlobFile().WriteValue(cursor_, first_block, stamp, nullptr, 0);
    }
    std::memset(record.data() + field.Offset, 0, 9);
  }
  const std::span<std::uint8_t> bytes = pin->EditBuffer();
  std::memcpy(bytes.data(), record.data(), std::min(bytes.size(), record.size()));
  data.DeleteSlot(*pin);
  const std::vector<std::uint8_t> deleted(pin->GetBuffer().begin(), pin->GetBuffer().end());
  pin.Release();
  cursor_.SelectIndex(static_cast<std::uint8_t>(kRecordIdIndexSlot));
  cursor_.BuildRecordIdKey(deleted.data(), key_);
  TLocalCursorBackend::Of(cursor_).InsertKey(key_, record_no);
}

}  // namespace engine::verify_detail
