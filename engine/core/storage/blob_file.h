// The blob file (".BLB") of a table: the values of its Blob fields, each a
// chain of fixed-size blocks; a record holds only the number of its value's
// first block and the value's write stamp.
//
// TBlobFile keeps the file header in memory, caches blocks (least recently
// used out first), reads ahead, writes changed blocks back in runs of
// consecutive numbers, places the blob part of the table's read and write
// locks, writes and reads whole values, and verifies and repairs the file.
// The byte layout is described in blob_file_format.cpp.
//
// A read of several blocks caches the first of them and keeps the whole
// read (the window) as the file held it: a block of the window is taken
// from there when it is asked for, without another read. The window goes
// with the cached blocks (DropAllBlocks) and when a block of it is written.
//
// Blocks are handed out pinned: a TBlockRef holds one reference and releases
// it when it goes out of scope. A pinned block is never evicted, reloaded or
// reused; when the cache is dropped while a block is pinned (another user
// changed the file), the block leaves the cache but stays valid for its
// holders until they release it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/base/types.h"
#include "engine/core/storage/numbered_map.h"
#include "engine/core/storage/placed_list.h"
#include "engine/core/storage/table_context.h"
#include "engine/core/storage/write_journal.h"
#include "engine/files/file_layer.h"
#include "engine/files/support.h"

namespace engine {

class TBlobFile;

inline constexpr std::int32_t kBlobHeaderSize = 512;
inline constexpr std::int32_t kBlobBlockHeaderSize = 18;
inline constexpr std::uint8_t kBlobFileVersion = 5;  // "3.00"
// The file cannot take a block numbered beyond this, nor end beyond the byte.
inline constexpr std::int64_t kMaxBlobBlockNo = 2000000000;
inline constexpr std::int64_t kMaxBlobFileBytes = 4000000000;
// Cache tuning.
inline constexpr std::int32_t kBlobBlockPoolCapacity = 32;  // spare block objects kept
inline constexpr std::int32_t kBlobCacheGrowth = 32;        // blocks added when nothing can be evicted
inline constexpr std::int32_t kBlobReadAheadBytes = 16384;  // bytes read ahead into the cache
inline constexpr std::int32_t kBlobWindowBytes = 131072;     // bytes one read takes at most (kept)
inline constexpr std::int32_t kBlobRecentLookups = 4;       // most recent blocks checked before the search
// Lock places (64-bit offsets): read lock n is the byte at top - n, n in
// 1..65535; the write lock covers all of them.
inline constexpr std::int64_t kBlobReadLockTop = 4294967295;
inline constexpr std::int64_t kBlobWriteLockOffset = 4294901759;
inline constexpr std::int64_t kBlobWriteLockLength = 65536;
inline constexpr std::int32_t kBlobLockAttempts = 32767;
inline constexpr std::int32_t kBlobLockSleepMs = 3;

// One cached block: its header values and its data area (plain bytes; the
// file scrambles only what it writes to disk).
class TBlock {
 public:
  explicit TBlock(TBlobFile& file);
  TBlock(const TBlock&) = delete;
  TBlock& operator=(const TBlock&) = delete;

  TBlobFile& File() const { return file_; }
  std::int32_t Number() const { return number_; }
  bool Changed() const { return changed_; }
  std::int16_t RefCount() const { return ref_count_; }

  // Header values. Used is the count of data bytes in use (0..data size for
  // a sound block; whatever the disk said for a damaged one).
  std::uint16_t Used() const { return used_; }
  std::uint32_t Stamp() const { return stamp_; }
  std::int32_t TotalSize() const { return total_size_; }
  std::int32_t Prev() const { return prev_; }
  std::int32_t Next() const { return next_; }
  // Store the value; Changed is set when it differs.
  void SetTotalSize(std::int32_t value);
  void SetStamp(std::uint32_t value);
  void SetPrev(std::int32_t value);
  void SetNext(std::int32_t value);

  // Clears Changed, the header values and the data.
  void Reset();
  // The block's disk image (block size bytes): takes it, unscrambling the
  // header and the data area separately for an encrypted table; clears
  // Changed. StoreImage writes the image (scrambled likewise) and clears
  // Changed.
  void LoadImage(const std::uint8_t* bytes);
  void StoreImage(std::uint8_t* bytes);

  // Copies data bytes out: at most `count` and never beyond Used. 10029 when
  // the range does not fit the data area; 8963 when Used does not.
  std::int32_t ReadData(std::int32_t offset, std::int32_t count, void* destination) const;
  // Copies `count` bytes in at `offset`; Used becomes offset + count. 10029
  // when the range does not fit the data area.
  std::int32_t WriteData(std::int32_t offset, std::int32_t count, const void* source);
  const std::uint8_t* Data() const { return data_.data(); }

  void AddRef() { ++ref_count_; }
  void Release() {
    if (ref_count_ > 0) --ref_count_;
  }
  void ClearRefs() { ref_count_ = 0; }

 private:
  friend class TBlobFile;
  friend class TBlockStack;

  // Every change of Changed goes through here, so that the file's list of
  // changed cached blocks stays exact.
  void SetChanged(bool changed);

  TBlobFile& file_;
  bool changed_ = false;
  bool cached_ = false;            // in the file's cache (so on its lists)
  std::int32_t changed_at_ = -1;   // place in the file's list of changed blocks, or -1
  std::int16_t ref_count_ = 0;
  std::int32_t number_ = 0;
  std::vector<std::uint8_t> data_;
  std::uint16_t used_ = 0;
  std::uint32_t stamp_ = 0;
  std::int32_t total_size_ = 0;
  std::int32_t prev_ = 0;
  std::int32_t next_ = 0;
  bool detached_ = false;          // dropped from the cache while pinned
  TBlock* less_recent_ = nullptr;  // recency chain
  TBlock* more_recent_ = nullptr;
};

// The file's spare block objects.
class TBlockStack {
 public:
  explicit TBlockStack(TBlobFile& file) : file_(file) { spares_.reserve(kBlobBlockPoolCapacity); }
  TBlockStack(const TBlockStack&) = delete;
  TBlockStack& operator=(const TBlockStack&) = delete;

  // The last spare, reset with no holders, or a new block.
  std::unique_ptr<TBlock> Pop();
  // Keeps the block when there is room, frees it otherwise; empties the
  // reference either way (an empty one is ignored).
  void Push(std::unique_ptr<TBlock>& block);
  std::size_t Count() const { return spares_.size(); }

 private:
  TBlobFile& file_;
  std::vector<std::unique_ptr<TBlock>> spares_;
};

// One pin on a cached block, released when it goes out of scope.
class TBlockRef {
 public:
  TBlockRef() = default;
  ~TBlockRef() { Reset(); }
  TBlockRef(TBlockRef&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  TBlockRef& operator=(TBlockRef&& other) noexcept;
  TBlockRef(const TBlockRef&) = delete;
  TBlockRef& operator=(const TBlockRef&) = delete;

  TBlock* Get() const { return block_; }
  TBlock* operator->() const { return block_; }
  TBlock& operator*() const { return *block_; }
  explicit operator bool() const { return block_ != nullptr; }
  // Releases the pin held, if any.
  void Reset();
  // Takes over a pin already counted in the block's RefCount.
  void Adopt(TBlock* pinned);

 private:
  TBlock* block_ = nullptr;
};

class TBlobFile : public TFileHandler {
 public:
  using THeaderImage = std::array<std::uint8_t, kBlobHeaderSize>;

  // The table owns the file; `table` outlives it.
  explicit TBlobFile(TTableContext& table);
  ~TBlobFile() override;

  TTableContext& Table() const { return table_; }

  // The table's blob block size, set while closed: 0 means 512; 18 or less
  // leaves no data area and raises 8961.
  void SetBlockSize(std::uint16_t block_size);
  std::uint16_t BlockSize() const { return block_size_; }

  // ---- File operations ----
  // Opens the file and reads its header; 12035 for a version other than 5
  // (the file is closed again when the header cannot be taken).
  void Open() override;
  // Drops every cached block (unwritten changes are lost) and closes.
  void Close() override;
  // Creates the file with a new header in memory (written at the next
  // WriteHeader).
  void CreateFile() override;
  // Remote tables: the header as it came in a reply (512 bytes).
  void ReadRemoteHeader(const std::uint8_t* bytes, std::size_t length);

  // ---- Header ----
  void ReadHeader();
  // Writes the header when flagged as changed or forced; true when written.
  bool WriteHeader(bool force);
  // Re-reads the header's change counter; when another user moved it, takes
  // the header from disk and answers true (the caller drops the blocks).
  bool HeaderChanged();
  void BumpChangeCount();
  std::int32_t GetChangeCount() const;
  // Cuts the file after the header and resets the header values; the cached
  // blocks are dropped.
  void Truncate();
  void CheckVersion() const;
  void ValidateHeader() const;
  bool IsValidFreeBlock(std::int32_t block_no) const;
  std::int32_t GetBlockCount() const { return GetNextBlock() - 1; }
  std::uint16_t GetBlockDataSize() const {
    return static_cast<std::uint16_t>(block_size_ - kBlobBlockHeaderSize);
  }
  std::int32_t FirstFreeOrNewBlock() const;
  void SetFreeBlock(std::int32_t block_no);
  // Header values as held.
  std::uint8_t GetVersion() const;
  std::int32_t GetFreeBlock() const;
  std::int32_t GetNextBlock() const;
  bool IsHeaderChanged() const;
  // The HeaderChanged byte as the last header read found it on disk.
  std::uint8_t StoredHeaderChanged() const { return stored_header_changed_; }
  const THeaderImage& HeaderImage() const { return header_; }
  // The data blocks a value of `length` bytes takes.
  std::int32_t BlocksForLength(std::int64_t length) const;

  // ---- Locks (the table decides when; each returns whether it succeeded) ----
  // Tries up to `attempts` times, `kBlobLockSleepMs` apart, drawing a new
  // random byte after each failure; `lock_no` gets the byte's number.
  bool ReadLock(std::uint16_t& lock_no, std::int32_t attempts = kBlobLockAttempts);
  bool ReadUnlock(std::uint16_t lock_no);
  bool WriteLock(std::int32_t attempts = kBlobLockAttempts);
  bool WriteUnlock();

  // ---- Blocks ----
  // Pins block `block_no` in `block`, reading it (and, with `read_ahead`, up
  // to `count` blocks from it on, at most WindowBlocks: the first
  // ReadAheadBlocks of them cached, all of them kept) when neither cached
  // nor kept. The number one past the last block appends a new block.
  // False, with no block, when the cursor found that the table changed: the
  // caller starts its operation over.
  bool GetBlock(TFileCursor& cursor, std::int32_t block_no, bool read_ahead, std::int32_t count,
                TBlockRef& block);
  // Lowers the block's RefCount (ignored for a null block).
  void ReleaseBlock(TBlock* block);
  // Pins the first free block, or a new one at the end, reset.
  void AllocateBlock(TFileCursor& cursor, TBlockRef& block);
  // Puts the block at the head of the free list.
  void FreeBlock(TBlock& block);
  // Frees the whole chain that starts at `first` (pinned; released).
  void FreeChain(TFileCursor& cursor, TBlockRef&& first, bool adopt, std::uint32_t stamp,
                 std::int32_t count_hint);
  // Frees the chain of a record's value and sets `first_block` to 0.
  bool FreeRecordBlob(TFileCursor& cursor, std::int32_t& first_block, bool adopt, std::int32_t record_id,
                      std::uint32_t stamp);
  // Evicts blocks down to the cache limit.
  void TrimBlocks();
  // More blocks cached than the limit allows, by a quarter (at least
  // kBlobCacheGrowth).
  bool CacheOutgrown() const;
  // Writes every changed, unpinned block; true when anything was written.
  bool WriteChangedBlocks();
  bool HasChangedBlocks() const { return !changed_blocks_.empty(); }
  // Empties the cache; changes are lost.
  void DropAllBlocks();

  // ---- Values ----
  // Stores `size` bytes as the value whose chain starts at `first_block` (0:
  // none yet), reusing the old chain's blocks and freeing what it no longer
  // needs; every block takes `stamp`. A size below 1 frees the chain.
  void WriteValue(TFileCursor& cursor, std::int32_t& first_block, std::uint32_t stamp, const void* data,
                  std::int32_t size);
  // Reads the value whose chain starts at `first_block` into `value` and
  // answers its length. 8708 when the chain's stamp is not `stamp`, 8711
  // when the chain holds less than its total size, 8963 when it is broken.
  std::int32_t ReadValue(TFileCursor& cursor, std::int32_t first_block, std::uint32_t stamp,
                         TEngineBuffer& value);

  // ---- Verify and repair (log lines go to the cursor) ----
  bool VerifyHeader(TFileCursor& cursor, bool verify_only);
  bool VerifyChain(TFileCursor& cursor, bool verify_only, bool adopt, std::int32_t record_no,
                   std::uint32_t stamp, std::int32_t& first_block);

  // ---- Cache state ----
  std::int32_t CachedBlockCount() const { return static_cast<std::int32_t>(blocks_.size()); }
  std::int32_t CacheCapacity() const { return capacity_; }
  std::int32_t ReadAheadBlocks() const { return read_ahead_blocks_; }
  std::int32_t WindowBlocks() const { return window_blocks_; }
  // Blocks of the last read kept (0 when it went).
  std::int32_t KeptBlockCount() const { return kept_count_; }
  std::size_t SpareBlockCount() const { return pool_.Count(); }
  bool IsCached(std::int32_t block_no) const;

  // ---- Write journal (blob_file_journal.cpp, write_journal.h) ----
  // While active, GetBlock (so AllocateBlock and the chain walks) and
  // FreeBlock save each block's header values, data and Changed flag the
  // first time they take the block (a block GetBlock appends is noted as
  // created), and neither blocks nor the header are written. Rollback puts the saved blocks and
  // the header (free list, next block, change counter) back and drops the
  // created blocks; commit keeps the changes cached for the next write.
  void BeginJournal() noexcept;
  void CommitJournal() noexcept;
  void RollbackJournal();
  bool JournalActive() const { return journal_.Active(); }
  std::size_t JournalSavedCount() const { return journal_.SavedCount(); }
  // The check a writer makes before its first change: 9479 when `count` new
  // blocks appended at the end would pass block 2000000000 or 4000000000
  // bytes. Only made while the free list is empty (blocks come from the end
  // then); otherwise an append that passes a limit raises 9479 itself.
  void CheckBlocksAvailable(std::int32_t count) const;

 private:
  // The header state a write journal restores.
  struct TJournalHeader {
    THeaderImage header;
    std::uint8_t stored_header_changed;
  };
  // A block before the write, or none for a created block.
  struct TSavedBlock {
    bool created = false;
    bool changed = false;
    std::uint16_t used = 0;
    std::uint32_t stamp = 0;
    std::int32_t total_size = 0;
    std::int32_t prev = 0;
    std::int32_t next = 0;
    std::vector<std::uint8_t> data;
  };
  TJournalHeader JournalHeaderNow() const { return {header_, stored_header_changed_}; }
  void JournalBlock(std::int32_t block_no, const TBlock* block);

  friend class TBlock;
  friend class TBlockRef;

  // Header fields.
  void SetNextBlock(std::int32_t block_no);
  void SetVersion(std::uint8_t version);
  void SetHeaderChanged(bool changed);
  void ReadHeaderImage(THeaderImage& image);

  // Cache.
  std::int32_t CacheLimit() const;
  void SetCacheParameters();
  std::int64_t BlockOffset(std::int32_t block_no) const;
  TBlock* FindCached(std::int32_t block_no) const;
  // Called by a cached block whose Changed flag turned.
  void NoteChanged(TBlock* block, bool changed);
  TBlock* FindRecent(std::int32_t block_no) const;
  void LinkMostRecent(TBlock* block);
  void Unlink(TBlock* block);
  void MoveToFront(TBlock* block);
  std::unique_ptr<TBlock> TakeFromCache(TBlock* block);
  TBlock* InsertIntoCache(std::unique_ptr<TBlock> block);
  TBlock* ObtainSlot(std::int32_t block_no);
  TBlock* FindVictim() const;
  TBlock* ReuseVictim(std::int32_t block_no);
  bool EvictOne();
  // Reads `window` blocks from `block_no` on (kept) and caches the first
  // `count` of them.
  void ReadBlocks(std::int32_t block_no, std::int32_t count, std::int32_t window);
  // Caches block `block_no` from the window; null when it is not in it.
  TBlock* LoadKept(std::int32_t block_no);
  void DropKeptBlocks(std::int32_t first, std::int32_t count);
  void RecycleDetached(TBlock* block);
  void CheckBlockLink(std::int32_t block_no) const;

  // Chains.
  void FreeChainFrom(TFileCursor& cursor, TBlockRef&& first, bool adopt, std::uint32_t stamp,
                     std::int32_t count_hint, const std::unordered_set<std::int32_t>* live);
  bool WriteValueOnce(TFileCursor& cursor, std::int32_t& first_block, std::uint32_t stamp,
                      const std::uint8_t* data, std::int32_t size);
  bool ReadValueOnce(TFileCursor& cursor, std::int32_t first_block, std::uint32_t stamp, TEngineBuffer& value,
                     std::int32_t& size);
  bool VerifyFreeList(TFileCursor& cursor, bool verify_only, std::int32_t last_block, bool& ok);
  bool VerifyChainOnce(TFileCursor& cursor, bool verify_only, bool adopt, std::int32_t record_no,
                       std::uint32_t stamp, std::int32_t& first_block, bool& ok);

  TTableContext& table_;
  TEngineBuffer read_buffer_;
  std::uint32_t read_window_length_ = 0;
  std::int64_t read_window_start_ = 0;
  // The window: kept_count_ whole blocks from kept_first_ in read_buffer_,
  // as the disk held them (scrambled for an encrypted table).
  std::int32_t kept_first_ = 0;
  std::int32_t kept_count_ = 0;
  TEngineBuffer write_buffer_;
  THeaderImage header_{};
  std::uint8_t stored_header_changed_ = 0;
  std::uint16_t block_size_ = kDefaultBlobBlockSize;
  TNumberedMap<TBlock> blocks_;  // by number
  // The cached blocks that are Changed, each knowing its place here
  // (TBlock::changed_at_): a write visits only them.
  TPlacedList<TBlock, &TBlock::changed_at_> changed_blocks_;
  std::int32_t capacity_ = 0;
  TBlock* most_recent_ = nullptr;
  TBlock* least_recent_ = nullptr;
  std::vector<TBlock*> write_run_;
  TBlockStack pool_;
  std::vector<std::unique_ptr<TBlock>> detached_;  // dropped while pinned
  std::int32_t read_ahead_blocks_ = 0;
  std::int32_t window_blocks_ = 0;
  // One past the last block of the value read last (0: none yet).
  std::int32_t sequence_end_ = 0;
  // The undo journal of the record write under way (inactive otherwise).
  TWriteJournal<TJournalHeader, TSavedBlock> journal_;
};

}  // namespace engine
