// The blob file on disk: its header and the images of its blocks.
//
// All integers are little-endian. The file is a 512-byte header followed by
// blocks of BlockSize bytes (the table's blob block size, 19..65535); block n
// (n = 1, 2, ...) starts at byte 512 + (n - 1) * BlockSize.
//
// Header, 512 bytes:
//   0   4  ChangeCount    signed; raised by one at every header write, so
//                         other users notice changes
//   4   4  reserved       zero in new files; written back as read
//   8   1  Version        5
//   9   4  FreeBlock      signed; first block of the free list, 0 when empty
//   13  4  NextBlock      signed; number of the next block appended at the
//                         end; the file holds NextBlock - 1 blocks
//   17  1  HeaderChanged  the in-memory changed flag as it was when the
//                         header was written; ignored when read
//   18  494 reserved      zero in new files; written back as read
//
// Block, BlockSize bytes: an 18-byte block header, then BlockSize - 18 data
// bytes.
//   0   4  Prev       previous block of the chain, 0 for a first block
//   4   4  Next       next block of the chain (or of the free list), 0 last
//   8   2  Used       unsigned; data bytes used in this block
//   10  4  Stamp      write stamp of the value the block belongs to
//   14  4  TotalSize  signed; the value's length in its first block, else 0
//
// A value of L bytes takes ceil(L / (BlockSize - 18)) blocks; all but the
// last have Used = BlockSize - 18. Free blocks are linked through Next from
// FreeBlock on; their other fields keep what they held.
//
// Encrypted tables: the header is scrambled as one unit, and each block's
// 18-byte header and its data area as two separate units, all with the
// record key. Only the disk bytes are scrambled; the cache holds plain
// blocks. Values are stored uncompressed.
#include <algorithm>
#include <cstring>

#include "engine/core/storage/blob_file.h"
#include "engine/files/scrambler.h"

namespace engine {
namespace {

constexpr std::size_t kChangeCountAt = 0;
constexpr std::size_t kVersionAt = 8;
constexpr std::size_t kFreeBlockAt = 9;
constexpr std::size_t kNextBlockAt = 13;
constexpr std::size_t kHeaderChangedAt = 17;

constexpr std::size_t kPrevAt = 0;
constexpr std::size_t kNextAt = 4;
constexpr std::size_t kUsedAt = 8;
constexpr std::size_t kStampAt = 10;
constexpr std::size_t kTotalSizeAt = 14;

static_assert(kHeaderChangedAt + 1 <= static_cast<std::size_t>(kBlobHeaderSize),
              "header fields fit the header");
static_assert(kTotalSizeAt + 4 == static_cast<std::size_t>(kBlobBlockHeaderSize),
              "block header fields fill the block header exactly");

std::uint32_t GetU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::int32_t GetI32(const std::uint8_t* p) { return static_cast<std::int32_t>(GetU32(p)); }
std::uint16_t GetU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (static_cast<std::uint16_t>(p[1]) << 8));
}
void PutU32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}
void PutI32(std::uint8_t* p, std::int32_t v) { PutU32(p, static_cast<std::uint32_t>(v)); }
void PutU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

// ---- Header values --------------------------------------------------------

std::int32_t TBlobFile::GetChangeCount() const { return GetI32(&header_[kChangeCountAt]); }
std::uint8_t TBlobFile::GetVersion() const { return header_[kVersionAt]; }
std::int32_t TBlobFile::GetFreeBlock() const { return GetI32(&header_[kFreeBlockAt]); }
std::int32_t TBlobFile::GetNextBlock() const { return GetI32(&header_[kNextBlockAt]); }
bool TBlobFile::IsHeaderChanged() const { return header_[kHeaderChangedAt] != 0; }

void TBlobFile::SetNextBlock(std::int32_t block_no) { PutI32(&header_[kNextBlockAt], block_no); }
void TBlobFile::SetVersion(std::uint8_t version) { header_[kVersionAt] = version; }
void TBlobFile::SetHeaderChanged(bool changed) { header_[kHeaderChangedAt] = changed ? 1 : 0; }

void TBlobFile::SetFreeBlock(std::int32_t block_no) {
  if (GetFreeBlock() == block_no) return;
  PutI32(&header_[kFreeBlockAt], block_no);
  SetHeaderChanged(true);
}

// ---- Header on disk -------------------------------------------------------

void TBlobFile::CreateFile() {
  TFileHandler::CreateFile();
  DropAllBlocks();
  header_.fill(0);
  SetVersion(kBlobFileVersion);
  PutI32(&header_[kFreeBlockAt], 0);
  SetNextBlock(1);
  SetHeaderChanged(true);
  SetCacheParameters();
}

void TBlobFile::ReadHeaderImage(THeaderImage& image) {
  {
    TFileObjectLock hold = LockFile();
    Seek(kSeekFromBeginning, 0);
    Read(image.data(), kBlobHeaderSize);
  }
  if (table_.IsEncrypted()) UnscrambleBlock(image.data(), kBlobHeaderSize, kRecordScrambleKey);
}

void TBlobFile::ReadHeader() {
  THeaderImage image;
  ReadHeaderImage(image);
  header_ = image;
  stored_header_changed_ = header_[kHeaderChangedAt];
  SetHeaderChanged(false);
  if (journal_.Active()) journal_.RetakeHeader(JournalHeaderNow());
}

void TBlobFile::ReadRemoteHeader(const std::uint8_t* bytes, std::size_t length) {
  if (bytes == nullptr || length < static_cast<std::size_t>(kBlobHeaderSize))
    table_.Fail(ENGINE_HEADERCORRUPT);
  std::memcpy(header_.data(), bytes, kBlobHeaderSize);
}

bool TBlobFile::WriteHeader(bool force) {
  if (!force && !IsHeaderChanged()) return false;
  if (journal_.Active()) return false;  // a write journal keeps every change in memory
  PutU32(&header_[kChangeCountAt], GetU32(&header_[kChangeCountAt]) + 1);
  ResizeBuffer(kBlobHeaderSize, 4096, write_buffer_);
  std::memcpy(write_buffer_.data(), header_.data(), kBlobHeaderSize);
  if (table_.IsEncrypted()) ScrambleBlock(write_buffer_.data(), kBlobHeaderSize, kRecordScrambleKey);
  {
    TFileObjectLock hold = LockFile();
    Seek(kSeekFromBeginning, 0);
    Write(write_buffer_.data(), kBlobHeaderSize);
  }
  table_.SetWritten();
  SetHeaderChanged(false);
  return true;
}

bool TBlobFile::HeaderChanged() {
  THeaderImage image;
  ReadHeaderImage(image);
  if (GetI32(&image[kChangeCountAt]) == GetChangeCount()) return false;
  header_ = image;
  SetHeaderChanged(false);
  return true;
}

void TBlobFile::BumpChangeCount() {
  PutU32(&header_[kChangeCountAt], GetU32(&header_[kChangeCountAt]) + 1);
  SetHeaderChanged(true);
  table_.SetWritten();
}

void TBlobFile::Truncate() {
  // Blocks past the new end must not meet the blocks appended next.
  DropAllBlocks();
  {
    TFileObjectLock hold = LockFile();
    Seek(kSeekFromBeginning, kBlobHeaderSize);
    Write(nullptr, 0);
    if (table_.Settings().ForceBufferFlush) Flush();
  }
  SetVersion(kBlobFileVersion);
  SetNextBlock(1);
  PutI32(&header_[kFreeBlockAt], 0);
  SetHeaderChanged(true);
}

void TBlobFile::CheckVersion() const {
  if (GetVersion() != kBlobFileVersion) table_.Fail(ENGINE_OLDVERSION);
}

void TBlobFile::ValidateHeader() const {
  CheckVersion();
  if (!IsValidFreeBlock(GetFreeBlock())) table_.Fail(ENGINE_HEADERCORRUPT);
}

// ---- Block images ---------------------------------------------------------

void TBlock::LoadImage(const std::uint8_t* bytes) {
  const std::size_t data_size = file_.GetBlockDataSize();
  std::uint8_t head[kBlobBlockHeaderSize];
  std::memcpy(head, bytes, kBlobBlockHeaderSize);
  data_.resize(data_size);
  std::memcpy(data_.data(), bytes + kBlobBlockHeaderSize, data_size);
  if (file_.Table().IsEncrypted()) {
    UnscrambleBlock(head, kBlobBlockHeaderSize, kRecordScrambleKey);
    UnscrambleBlock(data_.data(), static_cast<std::uint32_t>(data_size), kRecordScrambleKey);
  }
  prev_ = GetI32(head + kPrevAt);
  next_ = GetI32(head + kNextAt);
  used_ = GetU16(head + kUsedAt);
  stamp_ = GetU32(head + kStampAt);
  total_size_ = GetI32(head + kTotalSizeAt);
  SetChanged(false);
}

void TBlock::StoreImage(std::uint8_t* bytes) {
  const std::size_t data_size = file_.GetBlockDataSize();
  PutI32(bytes + kPrevAt, prev_);
  PutI32(bytes + kNextAt, next_);
  PutU16(bytes + kUsedAt, used_);
  PutU32(bytes + kStampAt, stamp_);
  PutI32(bytes + kTotalSizeAt, total_size_);
  std::memcpy(bytes + kBlobBlockHeaderSize, data_.data(), std::min(data_size, data_.size()));
  if (file_.Table().IsEncrypted()) {
    ScrambleBlock(bytes, kBlobBlockHeaderSize, kRecordScrambleKey);
    ScrambleBlock(bytes + kBlobBlockHeaderSize, static_cast<std::uint32_t>(data_size), kRecordScrambleKey);
  }
  SetChanged(false);
}

}  // namespace engine
