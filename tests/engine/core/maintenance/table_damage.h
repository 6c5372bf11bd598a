// Damaging a closed table in known ways, for the verify and repair tests:
// a key taken out of an index, a unique key given to a second record, a
// blob chain broken, the auto-increment counter lowered. Apart from the
// dropped key (taken out through a cursor, so that the index stays a sound
// tree) the damage is written straight into the files' bytes, as a crash or
// a disk fault would leave it. Unencrypted tables only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/database.h"
#include "engine/core/storage/descriptors.h"

namespace engine::maintenance_testing {

// The layout of a table's data file as its header gives it.
struct TDataLayout {
  std::uint16_t record_size = 0;
  std::uint16_t blob_block_size = 0;
  std::int32_t slot_count = 0;
  std::vector<TEngineFieldDesc> fields;
  // File position of slot 1.
  std::size_t first_slot_at = 0;
  std::size_t SlotAt(std::int32_t slot) const {
    return first_slot_at + static_cast<std::size_t>(slot - 1) * record_size;
  }
  const TEngineFieldDesc& Field(std::uint16_t field_no) const { return fields.at(field_no - 1u); }
};

// Whole files of a table ("<folder><table><extension>").
std::vector<std::uint8_t> ReadTableFile(const std::string& folder, const std::string& table,
                                        const std::string& extension);
void WriteTableFile(const std::string& folder, const std::string& table, const std::string& extension,
                    const std::vector<std::uint8_t>& bytes);
TDataLayout ReadDataLayout(const std::string& folder, const std::string& table);

// The bytes of the ".DAT", ".IDX" and ".BLB" files (missing ones empty).
std::vector<std::vector<std::uint8_t>> SnapshotTable(const std::string& folder, const std::string& table);

// Takes the key of physical record `record_no` out of index `index_name`
// ("" the primary index), the record itself staying.
void DropIndexKey(TDataDirectory& database, const std::string& table, const std::string& index_name,
                  std::int32_t record_no);
// Copies the value of field `field_no` from record `from` to record `to`
// in the data file only (the indexes still hold the old key of `to`).
void CopyFieldValue(const std::string& folder, const std::string& table, std::uint16_t field_no,
                    std::int32_t from, std::int32_t to);
// Points the Next link of the first block of the value that field
// `field_no` of record `record_no` names at a block past the file's end.
void BreakBlobChain(const std::string& folder, const std::string& table, std::uint16_t field_no,
                    std::int32_t record_no);
// Sets the blob reference of field `field_no` in record `record_no`
// (status and null byte stay).
void SetBlobReference(const std::string& folder, const std::string& table, std::uint16_t field_no,
                      std::int32_t record_no, std::int32_t reference);
// Stores `value` as the data file header's last auto-increment value.
void SetLastAutoInc(const std::string& folder, const std::string& table, std::int32_t value);

}  // namespace engine::maintenance_testing
