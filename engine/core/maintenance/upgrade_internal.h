// Upgrading a table from an older file format (TDataCursor::UpgradeTable).
//
// The older formats, as far as the upgrade reads them (little-endian;
// "short text" is a length byte and the characters):
//
// Data file, every older version: the 127-byte header of format 5 (see
// data_file.h), of which the upgrade reads the blob block size (u16 at 4;
// 0 reads as 512), the version (8), the next slot (i32 at 13; the record
// count is this minus 1), the record size (u16 at 21), the field count
// (u16 at 23), the blob field count (u16 at 25), the encrypted flag (86),
// the password (short text at 87, scrambled with the header key), the
// language and sort ids (u16 at 103 and 105). The field descriptors follow
// the header (one scrambled block when encrypted), then the record slots.
//
// Field descriptor of versions 0 to 2, 265 bytes:
//     0  2  field number            88  2  offset of the null byte
//     2 31  name (short text)       90  1  required
//    33 51  description             92 51  minimum value text
//    84  1  data type              143 51  maximum value text
//    85  1  subtype                194 51  default value text
//    86  1  size                    91, 245..264  not read
//    87  1  decimals
// Versions 3 and 4: the 768-byte descriptor of format 5; version 3 has no
// character case (read as 0).
//
// Record fields: the first 9 bytes as in format 5; each field at its old
// offset: a null byte, then the value. BCD: an 8-byte scaled integer (the
// last decimal digit is the scale). Blob: a 4-byte byte offset into the
// blob file, followed in version 4 by the 4-byte write stamp.
//
// Index file, versions 0 to 2: a 2560-byte header: change counter (i32 at
// 0), secondary index count (13), then from 14 one 76-byte descriptor per
// index, primary first: name (short text, 31), key size (31), descending
// (32), case-insensitive (33), unique (34), field count (35), 16 u16 field
// numbers (36), root page (i32 at 68), free page (i32 at 72). Versions 3
// and 4: the 4096-byte header of format 5.
//
// Blob file: a 512-byte header whose byte 8 is the version and whose i32
// fields at 9 and 13 are byte offsets; blocks of the blob block size whose
// first two i32 fields are byte offsets of other blocks. Format 5 keeps
// block numbers there: offset o becomes (o - 512) / block size + 1.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/files/file_layer.h"

namespace engine::upgrade_detail {

// Little-endian values at byte `at` of an old header or record image (the
// caller has checked that they lie inside it).
template <class T>
T Get(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  T value{};
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

template <class T>
void Put(std::vector<std::uint8_t>& bytes, std::size_t at, T value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}


inline constexpr std::uint8_t kCurrentVersion = 5;
inline constexpr std::string_view kCurrentVersionText = "3.00";
inline constexpr std::size_t kOldFieldDescSize = 265;
inline constexpr std::size_t kOldIndexHeaderSize = 2560;
inline constexpr std::size_t kOldIndexDescSize = 76;
inline constexpr std::int64_t kEngineVersionStamp = 32700;

// A byte offset of an older blob file as a block number (0 stays 0).
std::int32_t BlobOffsetToBlock(std::int32_t offset, std::uint16_t block_size);

// A file of the upgrade, read and written at given positions; closed when
// it goes.
class TUpgradeFile : public TFileHandler {
 public:
  TUpgradeFile(const TDataCursor& cursor, std::string name, bool in_memory);
  ~TUpgradeFile() override;
  void OpenExisting();
  void CreateNew();
  // Exactly `size` bytes at `at` (9217 when the file is shorter).
  std::vector<std::uint8_t> ReadAt(std::int64_t at, std::size_t size);
  void WriteAt(std::int64_t at, const std::vector<std::uint8_t>& bytes);
};

// What the index and blob steps need of the table.
struct TUpgradeTable {
  TDataCursor* cursor = nullptr;
  std::string name;
  std::string folder;
  std::string private_folder;
  bool in_memory = false;
  std::uint8_t version = 0;
  bool encrypted = false;
  std::uint16_t blob_block_size = 512;
  std::uint16_t blob_field_count = 0;
  void Log(const std::string& line) const { cursor->DoUpgradeLog(line); }
  void Progress(const std::string& step, std::uint16_t percent) const {
    cursor->DoUpgradeProgress(step, percent);
  }
};

// upgrade_files.cpp: each writes the new file into the private folder and
// answers its name; the name goes into `created` as soon as the file
// exists, so that the caller removes it when the upgrade fails.
std::string UpgradeIndexFile(const TUpgradeTable& table, std::vector<std::string>& created);
std::string UpgradeBlobFile(const TUpgradeTable& table, std::vector<std::string>& created);

}  // namespace engine::upgrade_detail
