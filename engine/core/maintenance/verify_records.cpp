// The record pass of a verify or repair run: every physical record slot,
// deleted or active, is checked for its record id, its index entries and
// its blob references and chains.
//
// A Blob field in a record is its null byte at the field's Offset, the
// 4-byte reference (the first block of its chain, 0 for none) and the
// 4-byte write stamp that every block of the chain carries.
#include <cstring>
#include <string>

#include "engine/core/local_cursor.h"
#include "engine/core/maintenance/verify_internal.h"
#include "engine/core/open_table.h"
#include "engine/core/storage/blob_file.h"
#include "engine/core/storage/data_file.h"
#include "engine/core/storage/index_file.h"

namespace engine::verify_detail {

namespace {

struct TBlobSlot {
  std::uint8_t null_byte = 0;
  std::int32_t reference = 0;
  std::uint32_t stamp = 0;
};

// The blob slot of `field` in `record`; 8962 when the field's place does
// not lie inside the record (a header that could not be repaired).
TBlobSlot ReadBlobSlot(const TDataCursor& cursor, const TEngineFieldDesc& field,
                       const std::vector<std::uint8_t>& record) {
  if (static_cast<std::size_t>(field.Offset) + 9 > record.size() || field.Offset < kFirstFieldOffset) {
    cursor.Fail(ENGINE_FILECORRUPT, {.field = GetShortString(field.Name)});
  }
  TBlobSlot slot;
  slot.null_byte = record[field.Offset];
  slot.reference = GetBlobReference(field, record.data());
  slot.stamp = GetBlobStamp(field, record.data());
  return slot;
}

void WriteBlobReference(const TEngineFieldDesc& field, std::vector<std::uint8_t>& record,
                        std::int32_t reference) {
  SetBlobReference(field, record.data(), reference);
}

// Null: the null byte, reference and stamp all zero.
void SetBlobNull(const TEngineFieldDesc& field, std::vector<std::uint8_t>& record) {
  std::memset(record.data() + field.Offset, 0, 9);
}

std::string RecordNoText(std::int32_t record_no) { return std::to_string(record_no); }

}  // namespace

void TTableVerifier::LogInvalidBlobOffset(std::int32_t record_no) {
  result_ = false;
  cursor_.DoRepairLog(ProblemLine(
      verify_only_, "Invalid BLOB offset into BLOB file for physical record # " + RecordNoText(record_no)));
}

void TTableVerifier::CheckRecords() {
  TDataFile& data = Data();
  const std::int32_t slots = data.GetRecordSlotCount();
  TStepProgress progress(
      cursor_, verify_only_ ? "Verifying record and BLOB data" : "Repairing record and BLOB data", slots);
  for (std::int32_t record_no = 1; record_no <= slots; ++record_no) {
    try {
      CheckRecord(record_no);
    } catch (const EEngineError& e) {
      result_ = false;
      cursor_.DoRepairLog("Unexpected error " + std::to_string(e.ErrorCode()) +
                          (verify_only_ ? " during verification for physical record # "
                                        : " during repair for physical record # ") +
                          RecordNoText(record_no) +
                          (verify_only_ ? ", continuing with verification" : ", continuing with repair"));
    }
    // A repair keeps its changed records from piling up in the buffers.
    if (!verify_only_ && record_no % 1024 == 0) cursor_.Table()->WriteBuffers(true);
    progress.Advance(record_no);
  }
  progress.Finish();
  // The index file's record count must be the number of active records.
  if (cursor_.Table()->IndexFile().GetRecordCount() != active_records_) indexes_valid_ = false;
}

void TTableVerifier::CheckRecord(std::int32_t record_no) {
  TDataFile& data = Data();
  TRecordPin pin;
  while (!data.GetRecord(&cursor_, record_no, true, false, true, pin)) {
  }
  std::vector<std::uint8_t> record(pin->GetBuffer().begin(), pin->GetBuffer().end());
  if (record.size() < kFirstFieldOffset) cursor_.Fail(ENGINE_FILECORRUPT);
  bool changed = false;

  if (GetRecordId(record) == 0) {
    result_ = false;
    cursor_.DoRepairLog(ProblemLine(
        verify_only_, "Logical record ID for physical record # " + RecordNoText(record_no) + " is invalid"));
    if (!verify_only_) {
      SetRecordId(record, data.NextAutoInc());
      changed = true;
    }
  }
  const bool deleted = GetRecordStatus(record) != kRecordActive;
  if (deleted) {
    CheckDeletedRecord(record_no, record, changed);
  } else {
    CheckActiveRecord(record_no, record, changed);
  }
  if (verify_only_) return;
  if (changed) {
    const std::span<std::uint8_t> bytes = pin->EditBuffer();
    std::memcpy(bytes.data(), record.data(), std::min(bytes.size(), record.size()));
  }
  // The repaired header starts an empty free chain: every deleted slot
  // goes back onto it (DeleteSlot links only a slot that is not deleted
  // yet, so the slot is marked active for the moment).
  if (deleted) {
    SetRecordStatus(pin->EditBuffer(), kRecordActive);
    data.DeleteSlot(*pin);
  }
}

bool TTableVerifier::KeysPresent(const std::vector<std::uint8_t>& record, std::int32_t record_no,
                                 bool& id_key_found) {
  bool in_indexes = true;
  for (std::uint8_t index = FirstIndex(); index <= cursor_.GetIndexCount() && in_indexes; ++index) {
    cursor_.SelectIndex(index);
    cursor_.BuildKey(record.data(), key_);
    if (!TLocalCursorBackend::Of(cursor_).KeyAndRecordExist(key_, record_no)) in_indexes = false;
  }
  // Only indexes that hold the record's keys say anything about its id.
  if (!in_indexes) return false;
  cursor_.SelectIndex(static_cast<std::uint8_t>(kRecordIdIndexSlot));
  cursor_.BuildRecordIdKey(record.data(), key_);
  id_key_found = TLocalCursorBackend::Of(cursor_).KeyAndRecordExist(key_, record_no);
  return in_indexes;
}

void TTableVerifier::CheckDeletedRecord(std::int32_t record_no, std::vector<std::uint8_t>& record,
                                        bool& changed) {
  if (indexes_valid_ && look_up_keys_) {
    try {
      // A deleted record has no key in any index; its record-id key (status 1)
      // is in "Sys Deleted".
      bool in_any = false;
      for (std::uint8_t index = FirstIndex(); index <= cursor_.GetIndexCount() && !in_any; ++index) {
        cursor_.SelectIndex(index);
        cursor_.BuildKey(record.data(), key_);
        if (TLocalCursorBackend::Of(cursor_).KeyAndRecordExist(key_, record_no)) in_any = true;
      }
      cursor_.SelectIndex(static_cast<std::uint8_t>(kRecordIdIndexSlot));
      cursor_.BuildRecordIdKey(record.data(), key_);
      if (in_any || !TLocalCursorBackend::Of(cursor_).KeyAndRecordExist(key_, record_no))
        indexes_valid_ = false;
    } catch (const EEngineError&) {
      indexes_valid_ = false;
    }
  }
  for (const TEngineFieldDesc& field : blob_fields_) {
    if (ReadBlobSlot(cursor_, field, record).reference == 0) continue;
    LogInvalidBlobOffset(record_no);
    if (!verify_only_) {
      SetBlobNull(field, record);
      changed = true;
    }
  }
}

void TTableVerifier::CheckActiveRecord(std::int32_t record_no, std::vector<std::uint8_t>& record,
                                       bool& changed) {
  largest_id_ = std::max(largest_id_, GetRecordId(record));
  ++active_records_;
  if (indexes_valid_ && look_up_keys_) {
    bool id_key_found = true;
    try {
      if (!KeysPresent(record, record_no, id_key_found)) indexes_valid_ = false;
    } catch (const EEngineError&) {
      indexes_valid_ = false;
    }
    // A record-id key missing from "Sys Deleted" is damage of the index,
    // mended by rebuilding it from the records: the record keeps its id
    // (the index says nothing about what the id should be). Two records
    // sharing an id are found by the rebuild.
    if (!id_key_found) indexes_valid_ = false;
  }

  TBlobFile* blobs = blob_fields_.empty() ? nullptr : &cursor_.Table()->BlobFile();
  for (const TEngineFieldDesc& field : blob_fields_) {
    const TBlobSlot slot = ReadBlobSlot(cursor_, field, record);
    if (slot.reference == 0) continue;
    if (slot.null_byte == 0) {
      // A null value names no chain.
      LogInvalidBlobOffset(record_no);
      if (!verify_only_) {
        SetBlobNull(field, record);
        changed = true;
      }
      continue;
    }
    if (slot.reference < 0 || slot.reference > blobs->GetBlockCount()) {
      LogInvalidBlobOffset(record_no);
      if (!verify_only_) {
        WriteBlobReference(field, record, 0);
        changed = true;
      }
      continue;
    }
    std::int32_t first_block = slot.reference;
    if (!blobs->VerifyChain(cursor_, verify_only_, upgrade_mode_, record_no, slot.stamp, first_block)) {
      result_ = false;
    }
    if (!verify_only_ && first_block != slot.reference) {
      WriteBlobReference(field, record, first_block);
      changed = true;
    }
  }

  if (indexes_valid_ && look_up_keys_) {
    try {
      if (!TLocalCursorBackend::Of(cursor_).VerifyRecordText(record.data())) indexes_valid_ = false;
    } catch (const EEngineError&) {
      indexes_valid_ = false;
    }
  }
}

}  // namespace engine::verify_detail
