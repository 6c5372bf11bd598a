// The block cache of TBlobFile.
//
// Three views of the same blocks: `blocks_`, a hash map by number, the
// recency chain from most_recent_ to least_recent_, and changed_blocks_, the
// blocks that are Changed (a block reports every turn of its flag while
// cached), so a write visits only those. A block that is found or created
// moves to the most recent end. The cache holds at most
// `capacity_` blocks; when every block is changed or pinned and nothing may
// be written (a transaction), the capacity grows by an eighth of it (at
// least kBlobCacheGrowth) instead.
// Victims are the least recently used blocks that are neither changed nor
// pinned.
#include <algorithm>
#include <cassert>
#include <cstring>

#include "engine/core/storage/blob_file.h"

namespace engine {
namespace {

// Bytes of one write call at most; longer runs are split, so that the
// buffer they go through stays small: one write per megabyte costs little,
// fresh memory for a whole large flush (touched page by page) far more.
constexpr std::int64_t kMaxWriteRunBytes = 1 << 20;

}  // namespace

// ---- Views ----------------------------------------------------------------

TBlock* TBlobFile::FindCached(std::int32_t block_no) const {
  const auto it = blocks_.find(block_no);
  return it != blocks_.end() ? it->second.get() : nullptr;
}

void TBlobFile::NoteChanged(TBlock* block, bool changed) {
  if (changed) changed_blocks_.Add(block);
  else changed_blocks_.Remove(block);
}

bool TBlobFile::IsCached(std::int32_t block_no) const { return FindCached(block_no) != nullptr; }

TBlock* TBlobFile::FindRecent(std::int32_t block_no) const {
  TBlock* block = most_recent_;
  for (int i = 0; i < kBlobRecentLookups && block != nullptr; ++i, block = block->less_recent_) {
    if (block->number_ == block_no) return block;
  }
  return nullptr;
}

void TBlobFile::LinkMostRecent(TBlock* block) {
  block->less_recent_ = most_recent_;
  block->more_recent_ = nullptr;
  if (most_recent_ != nullptr) most_recent_->more_recent_ = block;
  most_recent_ = block;
  if (least_recent_ == nullptr) least_recent_ = block;
}

void TBlobFile::Unlink(TBlock* block) {
  if (block->more_recent_ != nullptr) {
    block->more_recent_->less_recent_ = block->less_recent_;
  } else if (most_recent_ == block) {
    most_recent_ = block->less_recent_;
  }
  if (block->less_recent_ != nullptr) {
    block->less_recent_->more_recent_ = block->more_recent_;
  } else if (least_recent_ == block) {
    least_recent_ = block->more_recent_;
  }
  block->less_recent_ = block->more_recent_ = nullptr;
}

void TBlobFile::MoveToFront(TBlock* block) {
  if (most_recent_ == block) return;
  Unlink(block);
  LinkMostRecent(block);
}

std::unique_ptr<TBlock> TBlobFile::TakeFromCache(TBlock* block) {
  const auto it = blocks_.find(block->number_);
  if (it == blocks_.end() || it->second.get() != block) table_.Fail(ENGINE_MEMOCORRUPT);
  std::unique_ptr<TBlock> owned = std::move(it->second);
  blocks_.erase(it);
  Unlink(block);
  NoteChanged(block, false);
  block->cached_ = false;
  return owned;
}

TBlock* TBlobFile::InsertIntoCache(std::unique_ptr<TBlock> block) {
  if (blocks_.count(block->number_) != 0) table_.Fail(ENGINE_MEMOCORRUPT);
  TBlock* raw = block.get();
  blocks_.emplace(raw->number_, std::move(block));
  LinkMostRecent(raw);
  raw->cached_ = true;
  raw->changed_at_ = -1;
  if (raw->changed_) NoteChanged(raw, true);
  return raw;
}

// ---- Slots and victims ----------------------------------------------------

TBlock* TBlobFile::FindVictim() const {
  // Changed blocks are all cached: when they are as many, every block is
  // changed (a transaction that appends blobs), and the walk would visit
  // them all for nothing each time the cache fills.
  if (changed_blocks_.size() >= blocks_.size()) return nullptr;
  for (TBlock* block = least_recent_; block != nullptr; block = block->more_recent_) {
    if (!block->changed_ && block->ref_count_ == 0) return block;
  }
  return nullptr;
}

TBlock* TBlobFile::ObtainSlot(std::int32_t block_no) {
  if (CachedBlockCount() >= capacity_) return ReuseVictim(block_no);
  std::unique_ptr<TBlock> block = pool_.Pop();
  block->number_ = block_no;
  return InsertIntoCache(std::move(block));
}

TBlock* TBlobFile::ReuseVictim(std::int32_t block_no) {
  TBlock* victim = FindVictim();
  if (victim == nullptr && !table_.TransactionLockHeld() && WriteChangedBlocks()) victim = FindVictim();
  std::unique_ptr<TBlock> block;
  if (victim == nullptr) {
    // Grown by an eighth (at least kBlobCacheGrowth): a transaction writing
    // many blocks looks for a victim a bounded number of times.
    capacity_ += std::max(kBlobCacheGrowth, capacity_ / 8);
    block = pool_.Pop();
  } else {
    block = TakeFromCache(victim);
    block->Reset();
  }
  block->number_ = block_no;
  return InsertIntoCache(std::move(block));
}

bool TBlobFile::EvictOne() {
  TBlock* victim = FindVictim();
  if (victim == nullptr && WriteChangedBlocks()) victim = FindVictim();
  if (victim == nullptr) return false;
  std::unique_ptr<TBlock> block = TakeFromCache(victim);
  pool_.Push(block);
  return true;
}

// ---- Getting blocks -------------------------------------------------------

bool TBlobFile::GetBlock(TFileCursor& cursor, std::int32_t block_no, bool read_ahead, std::int32_t count,
                         TBlockRef& out) {
  out.Reset();
  if (block_no <= 0) table_.Fail(ENGINE_MEMOCORRUPT);
  const std::int32_t next_block = GetNextBlock();
  if (block_no == next_block) {
    // A block appended at the end.
    if (next_block > kMaxBlobBlockNo ||
        static_cast<std::int64_t>(next_block) * block_size_ + kBlobHeaderSize > kMaxBlobFileBytes) {
      table_.Fail(ENGINE_TABLEFULL);
    }
    if (journal_.Active()) JournalBlock(block_no, nullptr);
    TBlock* block = ObtainSlot(block_no);
    block->AddRef();
    out.Adopt(block);
    SetNextBlock(next_block + 1);
    SetHeaderChanged(true);
    return true;
  }
  // Beyond the end of the file: a damaged link.
  if (block_no > next_block) table_.Fail(ENGINE_MEMOCORRUPT);

  TBlock* block = FindRecent(block_no);
  if (block == nullptr) block = FindCached(block_no);
  if (block == nullptr) block = LoadKept(block_no);
  if (block == nullptr) {
    if (!table_.Settings().StrictChangeDetection && cursor.BeginReadLocked()) return false;
    if (cursor.BeginBlobReadLocked()) return false;
    // The header may have been taken again meanwhile.
    const std::int32_t blocks_left = GetNextBlock() - block_no;
    if (blocks_left < 1) table_.Fail(ENGINE_MEMOCORRUPT);
    std::int32_t cached = 1;
    std::int32_t window = 1;
    if (read_ahead) {
      window = std::max(1, std::min({window_blocks_, count, blocks_left}));
      cached = std::min(read_ahead_blocks_, window);
    }
    ReadBlocks(block_no, cached, window);
    block = FindCached(block_no);
    if (block == nullptr) table_.Fail(ENGINE_MEMOCORRUPT);
  }
  if (journal_.Active()) JournalBlock(block_no, block);
  MoveToFront(block);
  block->AddRef();
  out.Adopt(block);
  return true;
}

TBlock* TBlobFile::LoadKept(std::int32_t block_no) {
  if (block_no < kept_first_ || block_no - kept_first_ >= kept_count_) return nullptr;
  const std::size_t at = static_cast<std::size_t>(block_no - kept_first_) * block_size_;
  // Making room may write changed blocks, never this one (it is not cached):
  // its image stays good even when the window goes.
  TBlock* block = ObtainSlot(block_no);
  block->LoadImage(read_buffer_.data() + at);
  return block;
}

void TBlobFile::DropKeptBlocks(std::int32_t first, std::int32_t count) {
  if (first < kept_first_ + kept_count_ && kept_first_ < first + count) kept_count_ = 0;
}

void TBlobFile::ReadBlocks(std::int32_t block_no, std::int32_t count, std::int32_t window) {
  struct WindowReset {
    TBlobFile& file;
    ~WindowReset() {
      file.read_window_length_ = 0;
      file.read_window_start_ = 0;
    }
  } window_reset{*this};

  kept_count_ = 0;
  const std::int64_t length = static_cast<std::int64_t>(window) * block_size_;
  read_window_length_ = static_cast<std::uint32_t>(length);
  read_window_start_ = BlockOffset(block_no);
  ResizeBuffer(length, 4096, read_buffer_);

  std::int32_t got = 0;
  {
    TFileObjectLock hold = LockFile();
    if (Seek(kSeekFromBeginning, read_window_start_) != read_window_start_) table_.Fail(ENGINE_READERR);
    got = Read(read_buffer_.data(), static_cast<std::int32_t>(length), true);
  }
  if (got != length) {
    // Blocks may exist only in memory while this process alone writes.
    const bool may_be_short = (Exclusive() || table_.TransactionLockHeld()) && table_.IsWritten();
    if (got < 0 || !may_be_short) table_.Fail(ENGINE_READERR);
  }

  const std::int32_t blocks_read = got / block_size_;
  for (std::int32_t i = std::min(count, blocks_read) - 1; i >= 0; --i) {
    const std::int32_t number = block_no + i;
    const std::uint8_t* image = read_buffer_.data() + static_cast<std::size_t>(i) * block_size_;
    TBlock* block = FindCached(number);
    if (block != nullptr) {
      if (!block->changed_ && block->ref_count_ == 0) block->LoadImage(image);
    } else {
      ObtainSlot(number)->LoadImage(image);
    }
  }
  // Blocks of the window were not written meanwhile (WriteChangedBlocks
  // leaves them be while the window is read).
  kept_first_ = block_no;
  kept_count_ = blocks_read;
}

void TBlobFile::ReleaseBlock(TBlock* block) {
  if (block == nullptr) return;
  block->Release();
  if (block->detached_ && block->ref_count_ == 0) RecycleDetached(block);
}

void TBlobFile::RecycleDetached(TBlock* block) {
  for (auto it = detached_.begin(); it != detached_.end(); ++it) {
    if (it->get() == block) {
      std::unique_ptr<TBlock> owned = std::move(*it);
      detached_.erase(it);
      pool_.Push(owned);
      return;
    }
  }
}

// ---- Writing, trimming, dropping ------------------------------------------

bool TBlobFile::WriteChangedBlocks() {
  write_run_.clear();
  if (journal_.Active()) return false;  // a write journal keeps every change in memory
  const std::int64_t window_end = read_window_start_ + read_window_length_;
  for (TBlock* block : changed_blocks_) {
    if (block->ref_count_ > 0) continue;
    const std::int64_t start = BlockOffset(block->number_);
    if (read_window_length_ != 0 && start >= read_window_start_ && start < window_end) continue;
    write_run_.push_back(block);
  }
  if (write_run_.empty()) return false;
  std::sort(write_run_.begin(), write_run_.end(),
            [](const TBlock* a, const TBlock* b) { return a->number_ < b->number_; });

  const std::int32_t max_run =
      static_cast<std::int32_t>(std::max<std::int64_t>(1, kMaxWriteRunBytes / block_size_));
  std::size_t first = 0;
  while (first < write_run_.size()) {
    std::size_t last = first;
    while (last + 1 < write_run_.size() && write_run_[last + 1]->number_ == write_run_[last]->number_ + 1 &&
           static_cast<std::int32_t>(last + 1 - first) < max_run) {
      ++last;
    }
    const std::size_t run_blocks = last - first + 1;
    const std::int64_t bytes = static_cast<std::int64_t>(run_blocks) * block_size_;
    TEngineBuffer& run = table_.RunBuffer();
    ResizeBuffer(bytes, 4096, run);
    for (std::size_t i = 0; i < run_blocks; ++i) write_run_[first + i]->StoreImage(run.data() + i * block_size_);
    DropKeptBlocks(write_run_[first]->number_, static_cast<std::int32_t>(run_blocks));
    try {
      TFileObjectLock hold = LockFile();
      const std::int64_t at = BlockOffset(write_run_[first]->number_);
      if (Seek(kSeekFromBeginning, at) != at) table_.Fail(ENGINE_WRITEERR);
      Write(run.data(), static_cast<std::int32_t>(bytes));
    } catch (...) {
      // What did not reach the disk is still to be written.
      for (std::size_t i = first; i < write_run_.size(); ++i) write_run_[i]->SetChanged(true);
      write_run_.clear();
      throw;
    }
    table_.SetWritten();
    first = last + 1;
  }
  write_run_.clear();
  return true;
}

bool TBlobFile::CacheOutgrown() const {
  const std::int32_t limit = CacheLimit();
  return CachedBlockCount() > limit + std::max(kBlobCacheGrowth, limit / 4);
}

void TBlobFile::TrimBlocks() {
  const std::int32_t limit = CacheLimit();
  while (CachedBlockCount() > limit && EvictOne()) {
  }
  capacity_ = std::max(CachedBlockCount(), limit);
}

void TBlobFile::DropAllBlocks() {
  // The map keeps room for the whole cache: an empty one is not walked, and
  // the walk ends at its last block (a result table holds one or two blocks
  // at the head of a map with room for hundreds).
  if (!blocks_.empty()) {
    std::size_t left = blocks_.size();
    for (auto at = blocks_.begin();; ++at) {
      auto& block = at->second;
      block->less_recent_ = block->more_recent_ = nullptr;
      block->cached_ = false;
      block->changed_at_ = -1;
      if (block->ref_count_ > 0) {
        // Its holders still use it; it returns to the pool at its last release.
        block->detached_ = true;
        detached_.push_back(std::move(block));
      } else {
        pool_.Push(block);
      }
      if (--left == 0) break;
    }
    blocks_.clear();
  }
  changed_blocks_.clear();
  kept_count_ = 0;
  most_recent_ = least_recent_ = nullptr;
  write_run_.clear();
  if (journal_.Active()) journal_.Restart(JournalHeaderNow());
}

}  // namespace engine
