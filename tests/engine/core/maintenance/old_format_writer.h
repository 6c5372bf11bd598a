// Writes tables in the older file formats (versions 0 "1.00" to 4 "2.00")
// for the upgrade tests, byte for byte in the layouts the upgrade reads
// (engine/core/maintenance/upgrade_internal.h describes them): the data
// file with its 265-byte (versions 0 to 2) or 768-byte descriptors and
// fields at their old offsets (BCD as an 8-byte scaled integer, blob
// references as byte offsets, stamps only in version 4), the index file
// header (2560 bytes for versions 0 to 2) and the blob file whose links are
// byte offsets. With a password the table is encrypted the way the older
// versions scrambled it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/storage/descriptors.h"

namespace engine::maintenance_testing {

struct TOldField {
  std::string name;
  TEngineDataType type = dtInteger;
  TEngineSubType sub_type = stNone;
  std::uint8_t size = 0;
  std::uint8_t decimals = 0;
  std::string default_text;
};

struct TOldIndex {
  std::string name;  // "" for the primary index
  std::vector<std::uint16_t> fields;
  bool unique = false;
  bool descending = false;
};

// A field value: null, an integer (Integer, SmallInt, Date, ...), a text
// (String; the stored value of a Blob), or a scaled integer (BCD: the last
// decimal digit is the scale, 12342 is 12.34).
struct TScaled {
  std::int64_t value;
};
using TOldValue = std::variant<std::monostate, std::int32_t, std::string, TScaled>;

struct TOldRecord {
  std::vector<TOldValue> values;  // one per field; AutoInc fields ignored
  bool deleted = false;
};

struct TOldTable {
  std::string name;
  std::uint8_t version = 2;
  // As stored in the header: 0 is a header that gives no size.
  std::uint16_t blob_block_size = 128;
  std::uint16_t language_id = 0;
  std::vector<TOldField> fields;
  std::vector<TOldIndex> indexes;  // primary first
  std::vector<TOldRecord> records;
  // Extra bytes at the end of each record (the old record size grows).
  std::uint16_t record_padding = 0;
  // Not empty: an encrypted table with this password.
  std::string password;
  // Version 4: each blob value's stamp is 100 + its running number.
  static constexpr std::uint32_t kFirstStamp = 100;
};

// Writes "<folder><name>.DAT", ".IDX" and, when a field is a Blob, ".BLB".
void WriteOldTable(const std::string& folder, const TOldTable& table);

// The old offset of each field (5 for AutoInc) and the old record size.
std::vector<std::uint16_t> OldFieldOffsets(const TOldTable& table, std::uint16_t& record_size);

}  // namespace engine::maintenance_testing
