// TBlobFile: the write journal of the blob file (write_journal.h). A block is
// saved the first time GetBlock hands it out while the journal is active:
// its header values (Used, Stamp, TotalSize, Prev, Next), its data area and
// its Changed flag, or "created" when GetBlock appends it at the next block.
// The 512-byte header image (change counter, free list head, next block,
// HeaderChanged) is saved at Begin.
#include <algorithm>

#include "engine/core/storage/blob_file.h"

namespace engine {

void TBlobFile::CheckBlocksAvailable(std::int32_t count) const {
  if (count <= 0 || GetFreeBlock() != 0) return;
  const std::int64_t last = static_cast<std::int64_t>(GetNextBlock()) + count - 1;
  if (last > kMaxBlobBlockNo || last * block_size_ + kBlobHeaderSize > kMaxBlobFileBytes)
    table_.Fail(ENGINE_TABLEFULL);
}

void TBlobFile::BeginJournal() noexcept {
  // Filled in place: the header image is copied once per write, not built
  // and then copied.
  TJournalHeader& saved = journal_.BeginInPlace();
  saved.header = header_;
  saved.stored_header_changed = stored_header_changed_;
}

void TBlobFile::CommitJournal() noexcept { journal_.End(); }

void TBlobFile::JournalBlock(std::int32_t block_no, const TBlock* block) {
  const auto key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(block_no));
  if (journal_.Saved(key)) return;
  // The spare image may hold an earlier write's block: every member used
  // at rollback is set here (a created block needs only the flag).
  TSavedBlock& image = journal_.Spare();
  if (block == nullptr) {
    image.created = true;
  } else {
    image.created = false;
    image.changed = block->changed_;
    image.used = block->used_;
    image.stamp = block->stamp_;
    image.total_size = block->total_size_;
    image.prev = block->prev_;
    image.next = block->next_;
    image.data = block->data_;
  }
  journal_.KeepSpare(key);
}

void TBlobFile::RollbackJournal() {
  if (!journal_.Active()) return;
  // The journal ends whatever happens here: a failed restore is the open
  // table's to handle (it drops the buffers).
  struct TEndJournal {
    TWriteJournal<TJournalHeader, TSavedBlock>& journal;
    ~TEndJournal() { journal.End(); }
  } end{journal_};

  journal_.ForEach([this](std::uint64_t key, TSavedBlock& image) {
    TBlock* block = FindCached(static_cast<std::int32_t>(key));
    if (block == nullptr) return;  // saved clean and evicted since: the disk holds it
    if (image.created) {
      std::unique_ptr<TBlock> owned = TakeFromCache(block);
      if (owned->ref_count_ > 0) {
        // Still pinned by the failed write: it goes to the pool at its last
        // release, as after DropAllBlocks.
        owned->detached_ = true;
        detached_.push_back(std::move(owned));
      } else {
        pool_.Push(owned);
      }
      return;
    }
    if (block->data_.size() != image.data.size()) table_.Fail(ENGINE_MEMOCORRUPT);
    std::copy(image.data.begin(), image.data.end(), block->data_.begin());
    block->SetChanged(image.changed);
    block->used_ = image.used;
    block->stamp_ = image.stamp;
    block->total_size_ = image.total_size;
    block->prev_ = image.prev;
    block->next_ = image.next;
  });
  const TJournalHeader& saved = journal_.Header();
  header_ = saved.header;
  stored_header_changed_ = saved.stored_header_changed;
}

}  // namespace engine
