// TBlobFile: opening and closing, header arithmetic and locks; TBlock's data
// access; the pool of spare blocks and the block pin.
#include <algorithm>
#include <cstring>
#include <random>

#include "engine/core/storage/blob_file.h"

namespace engine {
namespace {

// A lock byte number in 1..65535 (0 never names a byte).
std::uint16_t DrawLockNo() {
  // One generator per thread, so concurrent draws share no state. The mask leaves 0..65535, and 0
  // is folded into 1.
  thread_local std::mt19937 generator{std::random_device{}()};
  const auto drawn = static_cast<std::uint16_t>(generator() & 0xFFFFu);
  return drawn == 0 ? 1 : drawn;
}

}  // namespace

// ---- TBlock ---------------------------------------------------------------

TBlock::TBlock(TBlobFile& file) : file_(file), data_(file.GetBlockDataSize(), 0) {}

void TBlock::SetTotalSize(std::int32_t value) {
  if (total_size_ == value) return;
  total_size_ = value;
  SetChanged(true);
}

void TBlock::SetStamp(std::uint32_t value) {
  if (stamp_ == value) return;
  stamp_ = value;
  SetChanged(true);
}

void TBlock::SetPrev(std::int32_t value) {
  if (prev_ == value) return;
  prev_ = value;
  SetChanged(true);
}

void TBlock::SetNext(std::int32_t value) {
  if (next_ == value) return;
  next_ = value;
  SetChanged(true);
}

void TBlock::SetChanged(bool changed) {
  // Only a real turn of the flag goes on, so the file adds or removes a cached block once per
  // turn. Blocks outside the cache are on no list and report nothing.
  if (changed_ == changed) return;
  changed_ = changed;
  if (cached_) file_.NoteChanged(this, changed);
}

void TBlock::Reset() {
  // Goes through SetChanged so that a cached block also leaves the file's list of changed blocks.
  // The number and the reference count are not touched here.
  SetChanged(false);
  used_ = 0;
  stamp_ = 0;
  total_size_ = 0;
  prev_ = 0;
  next_ = 0;
  // A spare may come from a time the file had another block size.
  data_.assign(file_.GetBlockDataSize(), 0);
}

std::int32_t TBlock::ReadData(std::int32_t offset, std::int32_t count, void* destination) const {
  const std::int32_t data_size = file_.GetBlockDataSize();
  // Testing count first keeps data_size - count from going negative, and no sum can overflow. With
  // 494 data bytes and count 100, offset 394 passes and 395 fails.
  if (count < 0 || offset < 0 || count > data_size || offset > data_size - count) {
    file_.Table().Fail(ENGINE_INVALIDBLOBLEN);
  }
  // Used may come from a damaged disk block; beyond the data area it would let the copy run past
  // data_.
  if (used_ > data_size) file_.Table().Fail(ENGINE_MEMOCORRUPT);
  const std::int32_t available = used_ > offset ? used_ - offset : 0;
  // With 300 bytes used, a read of 100 at offset 250 copies 50; at offset 300 or later it copies
  // none and returns 0.
  const std::int32_t n = std::min(count, available);
  if (n > 0) std::memcpy(destination, data_.data() + offset, static_cast<std::size_t>(n));
  return n;
}

std::int32_t TBlock::WriteData(std::int32_t offset, std::int32_t count, const void* source) {
  const std::int32_t data_size = file_.GetBlockDataSize();
  if (count < 0 || offset < 0 || count > data_size || offset > data_size - count) {
    file_.Table().Fail(ENGINE_INVALIDBLOBLEN);
  }
  // Used is set, not raised: writing 10 bytes at offset 0 into a block with 300 used leaves 10. A
  // value written in pieces must therefore go in ascending order.
  used_ = static_cast<std::uint16_t>(offset + count);
  if (count > 0) std::memcpy(data_.data() + offset, source, static_cast<std::size_t>(count));
  SetChanged(true);
  return count;
}

// ---- TBlockStack ----------------------------------------------------------

std::unique_ptr<TBlock> TBlockStack::Pop() {
  if (spares_.empty()) return std::make_unique<TBlock>(file_);
  std::unique_ptr<TBlock> block = std::move(spares_.back());
  spares_.pop_back();
  block->Reset();
  block->ClearRefs();
  return block;
}

void TBlockStack::Push(std::unique_ptr<TBlock>& block) {
  if (!block) return;
  if (spares_.size() < static_cast<std::size_t>(kBlobBlockPoolCapacity)) {
    // A spare keeps no number and no pointers into the recency chain. Its data and header values
    // stay until Pop resets them.
    block->number_ = 0;
    block->detached_ = false;
    block->less_recent_ = block->more_recent_ = nullptr;
    spares_.push_back(std::move(block));
  }
  block.reset();
}

// ---- TBlockRef ------------------------------------------------------------

TBlockRef& TBlockRef::operator=(TBlockRef&& other) noexcept {
  // Without this test a self-move would release the pin and lose the block.
  if (this != &other) {
    Reset();
    block_ = other.block_;
    other.block_ = nullptr;
  }
  return *this;
}

void TBlockRef::Reset() {
  if (block_ == nullptr) return;
  TBlock* block = block_;
  // Emptied before the release, so this reference no longer points at a block the file may
  // recycle.
  block_ = nullptr;
  block->File().ReleaseBlock(block);
}

void TBlockRef::Adopt(TBlock* pinned) {
  // Only the old pin is released; the new one is not counted again.
  Reset();
  block_ = pinned;
}

// ---- TBlobFile ------------------------------------------------------------

TBlobFile::TBlobFile(TTableContext& table) : table_(table), pool_(*this) {}

TBlobFile::~TBlobFile() {
  TBlobFile::Close();
  // Close returns early for a file that is not open, so the cache is dropped here too. Detached
  // blocks go after that, since dropping can detach pinned ones; no TBlockRef may outlive the
  // file.
  DropAllBlocks();
  detached_.clear();
  FreeMemAndNil(read_buffer_);
  FreeMemAndNil(write_buffer_);
}

void TBlobFile::SetBlockSize(std::uint16_t block_size) {
  if (IsOpen()) table_.Fail(ENGINE_TABLEOPEN);
  if (block_size == 0) block_size = kDefaultBlobBlockSize;
  // Tested after 0 became the default. A size of 18 would make the data size 0, by which
  // BlocksForLength divides.
  if (block_size <= kBlobBlockHeaderSize) table_.Fail(ENGINE_HEADERCORRUPT);
  block_size_ = block_size;
}

void TBlobFile::Open() {
  if (IsOpen()) return;
  TFileHandler::Open();
  try {
    ReadHeader();
    CheckVersion();
  } catch (...) {
    // Closed again so that a later Open starts afresh and does not return early on a half-opened
    // file.
    TFileHandler::Close();
    throw;
  }
  SetCacheParameters();
}

void TBlobFile::Close() {
  if (!IsOpen()) return;
  DropAllBlocks();
  TFileHandler::Close();
}

void TBlobFile::SetCacheParameters() {
  capacity_ = CacheLimit();
  blocks_.reserve(static_cast<std::size_t>(capacity_));
  // At least one block even when a block exceeds the byte budget. With 512-byte blocks this gives
  // 32 blocks read ahead and a window of 256.
  read_ahead_blocks_ = std::max<std::int32_t>(1, kBlobReadAheadBytes / block_size_);
  window_blocks_ = std::max<std::int32_t>(read_ahead_blocks_, kBlobWindowBytes / block_size_);
}

std::int32_t TBlobFile::CacheLimit() const {
  const TStorageSettings& settings = table_.Settings();
  const std::uint32_t by_size = settings.MaxBlobBufferSize / block_size_;
  const std::uint32_t limit = std::min<std::uint32_t>(by_size, settings.MaxBlobBufferCount);
  return static_cast<std::int32_t>(std::min<std::uint32_t>(limit, 0x7FFFFFFF));
}

bool TBlobFile::IsValidFreeBlock(std::int32_t block_no) const {
  // 0 stands for an empty free list and is valid. Otherwise the block must exist: with next block
  // 5, that is 1 to 4.
  if (block_no == 0) return true;
  return GetNextBlock() != 1 && block_no >= 1 && block_no <= GetNextBlock() - 1;
}

std::int32_t TBlobFile::FirstFreeOrNewBlock() const {
  // Only names the block; nothing is taken off the free list.
  return GetFreeBlock() != 0 ? GetFreeBlock() : GetNextBlock();
}

std::int32_t TBlobFile::BlocksForLength(std::int64_t length) const {
  if (length <= 0) return 0;
  // Rounds up in 64 bits: with 494 data bytes, length 494 takes 1 block and 495 takes 2. The cap
  // keeps the result within 32 bits.
  const std::int64_t data_size = GetBlockDataSize();
  return static_cast<std::int32_t>(
      std::min<std::int64_t>((length + data_size - 1) / data_size, kMaxBlobBlockNo));
}

std::int64_t TBlobFile::BlockOffset(std::int32_t block_no) const {
  // Blocks count from 1, right after the header: with 512-byte blocks, block 3 starts at 1536. The
  // cast widens before multiplying, as offsets can pass 31 bits.
  return kBlobHeaderSize + static_cast<std::int64_t>(block_no - 1) * block_size_;
}

// ---- Locks ----------------------------------------------------------------

bool TBlobFile::ReadLock(std::uint16_t& lock_no, std::int32_t attempts) {
  return RetryRangeLock(std::max(attempts, 1), kBlobLockSleepMs, [&] {
    // The readers of this process share the byte the first of them holds.
    const std::int64_t held = LockShared(kBlobReadLockTop - DrawLockNo(), 1);
    if (held < 0) return false;
    // Taken from the byte really held, which may differ from the one drawn; ReadUnlock needs this
    // number to find the byte again.
    lock_no = static_cast<std::uint16_t>(kBlobReadLockTop - held);
    return true;
  });
}

bool TBlobFile::ReadUnlock(std::uint16_t lock_no) {
  // 0 means no lock was held and answers false without an unlock call.
  return lock_no != 0 && UnlockShared(kBlobReadLockTop - lock_no, 1);
}

bool TBlobFile::WriteLock(std::int32_t attempts) {
  // The range runs from 4294901759 to 4294967294. Read lock 65535 lies at 4294901760 and read lock
  // 1 at 4294967294, so both ends are covered.
  return RetryRangeLock(std::max(attempts, 1), kBlobLockSleepMs,
                        [this] { return SetRangeLock(true, kBlobWriteLockOffset, kBlobWriteLockLength); });
}

bool TBlobFile::WriteUnlock() { return SetRangeLock(false, kBlobWriteLockOffset, kBlobWriteLockLength); }

}  // namespace engine
