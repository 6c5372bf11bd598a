// Block chains of TBlobFile: allocating and freeing blocks, freeing chains,
// and writing and reading whole values.
//
// Links read from the file are never trusted: a link outside 1..block count,
// a chain that comes back to one of its own blocks, or a free list that hands
// out a block already in use ends with 8963, never with a loop or an access
// outside a buffer. An operation whose block read finds that another user
// changed the table starts over from its beginning (the cache was dropped).
#include <algorithm>
#include <unordered_set>

#include "engine/core/storage/blob_file.h"

namespace engine {

void TBlobFile::CheckBlockLink(std::int32_t block_no) const {
  if (block_no < 1 || block_no > GetBlockCount()) table_.Fail(ENGINE_MEMOCORRUPT);
}

void TBlobFile::AllocateBlock(TFileCursor& cursor, TBlockRef& block) {
  for (;;) {
    const bool from_free_list = GetFreeBlock() != 0;
    const std::int32_t block_no = FirstFreeOrNewBlock();
    if (from_free_list) CheckBlockLink(block_no);
    if (!GetBlock(cursor, block_no, false, 1, block)) continue;
    if (from_free_list) {
      // A free block somebody holds, or one that links to itself or out of
      // the file, means the free list is damaged.
      const std::int32_t next_free = block->Next();
      if (block->RefCount() > 1 || next_free == block_no || !IsValidFreeBlock(next_free)) {
        block.Reset();
        table_.Fail(ENGINE_MEMOCORRUPT);
      }
    }
    SetFreeBlock(block->Next());
    block->Reset();
    return;
  }
}

void TBlobFile::FreeBlock(TBlock& block) {
  if (journal_.Active()) JournalBlock(block.Number(), &block);  // taken before the journal began
  block.SetNext(GetFreeBlock());
  SetFreeBlock(block.Number());
}

void TBlobFile::FreeChain(TFileCursor& cursor, TBlockRef&& first, bool adopt, std::uint32_t stamp,
                          std::int32_t count_hint) {
  FreeChainFrom(cursor, std::move(first), adopt, stamp, count_hint, nullptr);
}

// `live`: blocks of a value being written; reaching one of them is a loop.
void TBlobFile::FreeChainFrom(TFileCursor& cursor, TBlockRef&& first, bool adopt, std::uint32_t stamp,
                              std::int32_t count_hint, const std::unordered_set<std::int32_t>* live) {
  TBlockRef current = std::move(first);
  if (!current) return;
  const std::int32_t first_no = current->Number();
  for (;;) {
    std::int32_t read_ahead = count_hint < 2 ? 1 : count_hint - 1;
    std::unordered_set<std::int32_t> seen{first_no};
    bool restart = false;
    while (current->Next() != 0) {
      const std::int32_t next_no = current->Next();
      CheckBlockLink(next_no);
      TBlockRef next;
      if (!GetBlock(cursor, next_no, true, read_ahead, next)) {
        restart = true;
        break;
      }
      if (next->RefCount() > 1 || !seen.insert(next_no).second ||
          (live != nullptr && live->count(next_no) != 0)) {
        table_.Fail(ENGINE_MEMOCORRUPT);
      }
      if (next->Stamp() != stamp) {
        if (!adopt) table_.Fail(ENGINE_MEMOCORRUPT);
        next->SetStamp(stamp);
      }
      FreeBlock(*current);
      current = std::move(next);
      read_ahead = std::max(1, read_ahead - 1);
    }
    if (!restart) break;
    // The table changed under us: what was freed went with the cache.
    current.Reset();
    while (!GetBlock(cursor, first_no, false, 1, current)) {
    }
    if (current->Stamp() != stamp) {
      if (!adopt) table_.Fail(ENGINE_MEMOCORRUPT);
      current->SetStamp(stamp);
    }
  }
  FreeBlock(*current);
}

bool TBlobFile::FreeRecordBlob(TFileCursor& cursor, std::int32_t& first_block, bool adopt,
                               std::int32_t /*record_id*/, std::uint32_t stamp) {
  if (first_block == 0) return true;
  TBlockRef first;
  while (!GetBlock(cursor, first_block, false, 1, first)) {
  }
  if (first->Stamp() != stamp) {
    if (!adopt) table_.Fail(ENGINE_MEMOCORRUPT);
    first->SetStamp(stamp);
  }
  const std::int32_t hint = BlocksForLength(first->TotalSize());
  FreeChain(cursor, std::move(first), adopt, stamp, hint);
  first_block = 0;
  return true;
}

// ---- Values ---------------------------------------------------------------

void TBlobFile::WriteValue(TFileCursor& cursor, std::int32_t& first_block, std::uint32_t stamp,
                           const void* data, std::int32_t size) {
  if (size < 1) {
    FreeRecordBlob(cursor, first_block, true, 0, stamp);
    return;
  }
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::int32_t first = first_block;
  while (!WriteValueOnce(cursor, first, stamp, bytes, size)) first = first_block;
  first_block = first;
}

// False when the table changed midway and the write must start over.
bool TBlobFile::WriteValueOnce(TFileCursor& cursor, std::int32_t& first_block, std::uint32_t stamp,
                               const std::uint8_t* data, std::int32_t size) {
  const std::int32_t data_size = GetBlockDataSize();
  TBlockRef current;
  std::int64_t old_total = 0;
  if (first_block != 0) {
    if (!GetBlock(cursor, first_block, false, 1, current)) return false;
    old_total = std::max(0, current->TotalSize());
  } else {
    AllocateBlock(cursor, current);
    first_block = current->Number();
  }
  current->SetStamp(stamp);
  current->SetTotalSize(size);

  // The chain's blocks, taken only once it has a second one (most values fit one).
  std::unordered_set<std::int32_t> chain;
  std::int32_t sum = 0;
  for (;;) {
    const std::int32_t want = std::min(data_size, size - sum);
    const std::int32_t put = current->WriteData(0, want, data + sum);
    sum += put;
    if (put < want || sum == size) break;
    TBlockRef next;
    const std::int32_t reused = current->Next();
    if (reused != 0) {
      CheckBlockLink(reused);
      if (!GetBlock(cursor, reused, true, BlocksForLength(old_total - sum), next)) return false;
    } else {
      AllocateBlock(cursor, next);
    }
    if (chain.empty()) chain.insert(first_block);
    if (next->RefCount() > 1 || !chain.insert(next->Number()).second) table_.Fail(ENGINE_MEMOCORRUPT);
    current->SetNext(next->Number());
    next->SetPrev(current->Number());
    next->SetStamp(stamp);
    next->SetTotalSize(0);
    current = std::move(next);
  }
  if (sum != size) table_.Fail(ENGINE_ENDOFBLOB);

  const std::int32_t rest = current->Next();
  if (rest != 0) {
    // The old chain was longer: free what follows.
    CheckBlockLink(rest);
    TBlockRef rest_block;
    if (!GetBlock(cursor, rest, true, BlocksForLength(old_total - sum), rest_block)) return false;
    if (chain.empty()) chain.insert(first_block);
    if (rest_block->RefCount() > 1 || chain.count(rest) != 0) table_.Fail(ENGINE_MEMOCORRUPT);
    rest_block->SetStamp(stamp);
    FreeChainFrom(cursor, std::move(rest_block), true, stamp, BlocksForLength(old_total - sum), &chain);
    current->SetNext(0);
  }
  return true;
}

std::int32_t TBlobFile::ReadValue(TFileCursor& cursor, std::int32_t first_block, std::uint32_t stamp,
                                  TEngineBuffer& value) {
  std::int32_t size = 0;
  while (!ReadValueOnce(cursor, first_block, stamp, value, size)) {
  }
  return size;
}

bool TBlobFile::ReadValueOnce(TFileCursor& cursor, std::int32_t first_block, std::uint32_t stamp,
                              TEngineBuffer& value, std::int32_t& size) {
  TBlockRef current;
  // A value that starts where the last one read ended, or a few blocks on,
  // is most likely one of a scan over values written one after another:
  // its block is read with the ones that follow (a whole window), so the
  // next values are found cached or kept. Elsewhere (a lookup) only the block itself is read.
  const bool in_sequence = sequence_end_ > 0 && first_block >= sequence_end_ &&
                           first_block - sequence_end_ < read_ahead_blocks_;
  if (!GetBlock(cursor, first_block, in_sequence, window_blocks_, current)) return false;
  if (current->Stamp() != stamp) table_.Fail(ENGINE_KEYORRECDELETED);
  const std::int32_t total = current->TotalSize();
  const std::int32_t data_size = GetBlockDataSize();
  // No chain in this file can hold more than every block of it.
  if (total < 0 || total > static_cast<std::int64_t>(std::max(0, GetBlockCount())) * data_size) {
    table_.Fail(ENGINE_MEMOCORRUPT);
  }
  value.assign(static_cast<std::size_t>(total), 0);

  // The chain's blocks, taken only once it has a second one (most values fit one).
  std::unordered_set<std::int32_t> chain;
  std::int32_t sum = 0;
  while (sum < total) {
    if (current->Stamp() != stamp) table_.Fail(ENGINE_KEYORRECDELETED);
    const std::int32_t want = std::min(data_size, total - sum);
    const std::int32_t got = current->ReadData(0, want, value.data() + sum);
    sum += got;
    if (got < want || sum == total || current->Next() == 0) break;
    const std::int32_t next_no = current->Next();
    CheckBlockLink(next_no);
    TBlockRef next;
    if (!GetBlock(cursor, next_no, true, BlocksForLength(total - sum), next)) return false;
    if (chain.empty()) chain.insert(first_block);
    if (next->RefCount() > 1 || !chain.insert(next_no).second) table_.Fail(ENGINE_MEMOCORRUPT);
    current = std::move(next);
  }
  sequence_end_ = current->Number() + 1;
  current.Reset();
  if (sum != total) table_.Fail(ENGINE_ENDOFBLOB);
  size = total;
  return true;
}

}  // namespace engine
