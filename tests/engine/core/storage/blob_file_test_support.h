// Helpers of the blob file tests: a fixture that makes blob files in a
// private folder, and raw access to the bytes of a block on disk.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/storage/blob_file.h"
#include "tests/engine/core/storage/storage_fixture.h"

namespace engine::storage_testing {

// The fake table, answering IsWritten from its write count.
class BlobTableContext : public FakeTableContext {
 public:
  bool IsWritten() const override { return written_count > 0; }
};

// Assembles four bytes, lowest first, so 78 56 34 12 gives 0x12345678 on a host of either byte
// order. All four must lie inside the string, because operator[] does no range check.
inline std::uint32_t Le32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = (v << 8) | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  return v;
}
inline std::uint16_t Le16(const std::string& bytes, std::size_t at) {
  // The casts to an unsigned byte matter where char is signed: F0 01 must give 0x01F0, and a
  // sign-extended F0 would set the upper bits as well.
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                    (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
}
// Overwrites four bytes in place and never lengthens the string, so at + 3 must already exist.
inline void PutLe32(std::string& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline void PutLe16(std::string& bytes, std::size_t at, std::uint16_t v) {
  bytes[at] = static_cast<char>(v & 0xFF);
  bytes[at + 1] = static_cast<char>(v >> 8);
}

// Block header fields of a plain block image.
struct RawBlock {
  // Keep the order of these members: ReadRawBlock fills them by position.
  std::int32_t prev;
  std::int32_t next;
  std::uint16_t used;
  std::uint32_t stamp;
  std::int32_t total_size;
};

// Field offsets inside a block, for patching.
inline constexpr std::size_t kPrevField = 0;
inline constexpr std::size_t kNextField = 4;
inline constexpr std::size_t kUsedField = 8;
inline constexpr std::size_t kStampField = 10;
// The fields are packed, this one ending at byte 18, while a compiler normally pads RawBlock after
// the 16-bit member; hence the reads field by field instead of one memcpy.
inline constexpr std::size_t kTotalSizeField = 14;
// Header field offsets.
inline constexpr std::size_t kChangeCountField = 0;
inline constexpr std::size_t kVersionField = 8;
inline constexpr std::size_t kFreeBlockField = 9;
inline constexpr std::size_t kNextBlockField = 13;
inline constexpr std::size_t kHeaderChangedField = 17;

// Blocks count from 1 and start behind 512 header bytes, whatever the block size: block 3 of 1024
// bytes is at 512 + 2 * 1024 = 2560. Number 0 would wrap round and, with 512-byte blocks, land on
// the header at offset 0.
inline std::size_t BlockAt(std::int32_t block_no, std::uint16_t block_size) {
  return 512 + static_cast<std::size_t>(block_no - 1) * block_size;
}

inline RawBlock ReadRawBlock(const std::string& file, std::int32_t block_no, std::uint16_t block_size) {
  const std::size_t at = BlockAt(block_no, block_size);
  return RawBlock{static_cast<std::int32_t>(Le32(file, at + kPrevField)),
                  static_cast<std::int32_t>(Le32(file, at + kNextField)), Le16(file, at + kUsedField),
                  Le32(file, at + kStampField), static_cast<std::int32_t>(Le32(file, at + kTotalSizeField))};
}

// The same seed gives the same bytes on every run, so a failing test can be repeated.
inline std::vector<std::uint8_t> RandomBytes(std::size_t n, std::uint32_t seed) {
  std::mt19937 gen(seed);
  std::vector<std::uint8_t> v(n);
  for (auto& b : v) b = static_cast<std::uint8_t>(gen());
  return v;
}

class BlobFileTest : public StorageTest {
 protected:
  // A new blob file, its header on disk.
  std::unique_ptr<TBlobFile> Create(std::uint16_t block_size = 512, const std::string& name = "T.BLB") {
    auto blob = std::make_unique<TBlobFile>(table_);
    blob->SetBlockSize(block_size);
    blob->SetFileName(Path(name));
    blob->CreateFile();
    blob->WriteHeader(false);
    return blob;
  }
  // The defaults match those of Create; a file created with another block size or name needs the
  // same values here.
  std::unique_ptr<TBlobFile> OpenFile(std::uint16_t block_size = 512, const std::string& name = "T.BLB") {
    auto blob = std::make_unique<TBlobFile>(table_);
    blob->SetBlockSize(block_size);
    blob->SetFileName(Path(name));
    blob->Open();
    return blob;
  }
  // Changed blocks and the header to disk, as the table does after a write.
  static void Flush(TBlobFile& blob) {
    blob.WriteChangedBlocks();
    blob.WriteHeader(false);
  }
  // Starts from block 0, so no earlier value is passed in, and returns what WriteValue leaves in
  // first. Load needs that number and the same stamp.
  std::int32_t Store(TBlobFile& blob, const std::vector<std::uint8_t>& value, std::uint32_t stamp) {
    std::int32_t first = 0;
    blob.WriteValue(cursor_, first, stamp, value.data(), static_cast<std::int32_t>(value.size()));
    return first;
  }
  std::vector<std::uint8_t> Load(TBlobFile& blob, std::int32_t first, std::uint32_t stamp) {
    TEngineBuffer value;
    const std::int32_t size = blob.ReadValue(cursor_, first, stamp, value);
    // A negative size becomes huge in the cast and fails here too.
    EXPECT_EQ(static_cast<std::size_t>(size), value.size());
    return value;
  }
  std::string Raw(const std::string& name = "T.BLB") const { return dir_.ReadFile(name); }
  void SetRaw(const std::string& bytes, const std::string& name = "T.BLB") const {
    dir_.WriteFile(name, bytes);
  }
  // Patches a 32-bit (or 16-bit) field of block `block_no` in the closed file.
  void PatchBlock32(std::int32_t block_no, std::uint16_t block_size, std::size_t field, std::uint32_t value) {
    std::string raw = Raw();
    // For kNextField of block 2 with 512-byte blocks this is offset 1024 + 4 = 1028.
    PutLe32(raw, BlockAt(block_no, block_size) + field, value);
    SetRaw(raw);
  }
  void PatchBlock16(std::int32_t block_no, std::uint16_t block_size, std::size_t field, std::uint16_t value) {
    std::string raw = Raw();
    PutLe16(raw, BlockAt(block_no, block_size) + field, value);
    SetRaw(raw);
  }
  // Header fields count from the start of the file, so BlockAt is not involved. Four bytes are
  // replaced: used on kVersionField, it would also overwrite the start of kFreeBlockField.
  void PatchHeader32(std::size_t field, std::uint32_t value) {
    std::string raw = Raw();
    PutLe32(raw, field, value);
    SetRaw(raw);
  }

  // Hides the table_ of StorageTest, so the blob files here get the context with the overridden
  // IsWritten, and all those of one test share its write count.
  BlobTableContext table_;
};

}  // namespace engine::storage_testing
