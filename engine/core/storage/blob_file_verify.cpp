// Verifying and repairing a blob file: its header against its size, its free
// list, and the chain of one record's value. Every problem found writes one
// line to the cursor's repair log; when repairing, ", error fixed" follows
// and the fix is applied to the header or the cached blocks (the table writes
// them afterwards).
#include <algorithm>
#include <string>
#include <unordered_set>

#include "engine/core/storage/blob_file.h"

namespace engine {
namespace {

// Checks a blob file in three passes and, unless only verifying, mends what it finds. The header
// pass compares the file's length with the next-block number, then follows the free list from the
// header. The chain pass follows one value from its first block, adding up the used bytes and
// comparing them with the total kept in that block. Damage is mended by cutting: a bad link
// becomes 0, and whatever lay behind it is left off the list or chain. A walk starts over when
// GetBlock returns false, and a problem makes the result false even when it was fixed.
constexpr const char* kNotAligned = "BLOB blocks not aligned on even block size boundaries";
constexpr const char* kBadBlockCount = "Physical BLOB block count not correct";
constexpr const char* kBadFreePointer = "Invalid free BLOB block pointer in header";
constexpr const char* kBadFreeLink = "Invalid free BLOB block pointer in BLOB file";
constexpr const char* kRecursiveFreeLink = "Recursive free BLOB block pointer in BLOB file";
constexpr const char* kBadOffset = "Invalid BLOB offset in BLOB file for physical record # ";
constexpr const char* kSizeMismatch = "BLOB size mismatch in BLOB file for physical record # ";
constexpr const char* kBadBlockSize = "Invalid block size in BLOB file for physical record # ";
constexpr const char* kBadIntraPointer = "Invalid intra-block pointer in BLOB file for physical record # ";
constexpr const char* kRecursiveIntraPointer =
    "Recursive intra-block pointer in BLOB file for physical record # ";

// The text claims the fix before it is made, so a caller that is repairing must apply the fix
// right after logging.
void Log(TFileCursor& cursor, bool verify_only, const std::string& text) {
  cursor.DoRepairLog(verify_only ? text : text + ", error fixed");
}

}  // namespace

// The order matters: the length is settled first, the next-block number is corrected from it, and
// the free pointer is then judged against the corrected header. In a verify-only run the header
// keeps its old values, so later checks still see them.
bool TBlobFile::VerifyHeader(TFileCursor& cursor, bool verify_only) {
  bool ok = true;
  std::int64_t size = 0;
  {
    TFileObjectLock hold = LockFile();
    size = GetSize();
  }
  if (size > kBlobHeaderSize && (size - kBlobHeaderSize) % block_size_ != 0) {
    ok = false;
    Log(cursor, verify_only, kNotAligned);
    if (!verify_only) {
      // With a 512-byte header and 512-byte blocks, a file of 1800 bytes has a remainder of 264.
      // The seek goes to 1536, leaving two whole blocks.
      const std::int64_t remainder = (size - kBlobHeaderSize) % block_size_;
      TFileObjectLock hold = LockFile();
      Seek(kSeekFromEnd, -remainder);
      Write(nullptr, 0);
      if (table_.Settings().ForceBufferFlush) Flush();
      size -= remainder;
    }
  }
  // Blocks are numbered from 1, so two whole blocks call for a next-block number of 3, and a file
  // with no blocks for 1.
  const std::int64_t physical_blocks = size > kBlobHeaderSize ? (size - kBlobHeaderSize) / block_size_ : 0;
  if (physical_blocks + 1 != GetNextBlock()) {
    ok = false;
    Log(cursor, verify_only, kBadBlockCount);
    if (!verify_only) {
      SetNextBlock(static_cast<std::int32_t>(std::min<std::int64_t>(physical_blocks + 1, kMaxBlobBlockNo)));
      SetHeaderChanged(true);
    }
  }
  const std::int32_t free_block = GetFreeBlock();
  const bool bad_free =
      free_block != 0 && (GetNextBlock() == 1 || free_block > GetBlockCount() || free_block < 0);
  if (bad_free) {
    ok = false;
    Log(cursor, verify_only, kBadFreePointer);
    if (!verify_only) SetFreeBlock(0);
  }
  // The free list must stay inside the blocks the file really holds.
  const auto last_block = static_cast<std::int32_t>(
      std::min<std::int64_t>({physical_blocks, std::max(0, GetBlockCount()), kMaxBlobBlockNo}));
  // A head already reported as bad is not walked, or a verify-only run would log it a second time.
  if (!bad_free) {
    while (!VerifyFreeList(cursor, verify_only, last_block, ok)) {
    }
  }
  if (!verify_only) {
    SetVersion(kBlobFileVersion);
    SetHeaderChanged(true);
  }
  return ok;
}

// Walks the free list once; false when the table changed and the walk must
// start again.
bool TBlobFile::VerifyFreeList(TFileCursor& cursor, bool verify_only, std::int32_t last_block, bool& ok) {
  std::unordered_set<std::int32_t> seen;
  TBlockRef previous;  // empty: the link is the header's FreeBlock
  std::int32_t block_no = GetFreeBlock();
  while (block_no != 0) {
    const char* problem = nullptr;
    if (block_no < 1 || block_no > last_block) {
      problem = kBadFreeLink;
    } else if (!seen.insert(block_no).second) {
      problem = kRecursiveFreeLink;
    }
    // The list is cut at its last good link. For 3, 7, 3 the second 3 is already in the set, so
    // block 7 gets a next of 0; a bad first link clears the header's pointer instead.
    if (problem != nullptr) {
      ok = false;
      Log(cursor, verify_only, problem);
      if (!verify_only) {
        if (previous) {
          previous->SetNext(0);
        } else {
          SetFreeBlock(0);
        }
      }
      return true;
    }
    TBlockRef block;
    if (!GetBlock(cursor, block_no, false, 1, block)) return false;
    block_no = block->Next();
    // Keeps the block just passed pinned, since it is the one to change if its link proves bad.
    previous = std::move(block);
  }
  return true;
}

// A first_block of 0 means no value and passes. It is also an output: a repair sets it to 0 when
// the value cannot be kept, and the caller must store that back. With adopt, a differing stamp is
// replaced instead of reported.
bool TBlobFile::VerifyChain(TFileCursor& cursor, bool verify_only, bool adopt, std::int32_t record_no,
                            std::uint32_t stamp, std::int32_t& first_block) {
  if (first_block == 0) return true;
  bool ok = true;
  while (!VerifyChainOnce(cursor, verify_only, adopt, record_no, stamp, first_block, ok)) ok = true;
  return ok;
}

// Returns false only when GetBlock does, which asks for a new walk; true means the walk ended,
// with the verdict in ok. No pass reports a problem before returning false, so a restart logs
// nothing twice.
bool TBlobFile::VerifyChainOnce(TFileCursor& cursor, bool verify_only, bool adopt, std::int32_t record_no,
                                std::uint32_t stamp, std::int32_t& first_block, bool& ok) {
  const std::string record = std::to_string(record_no);
  auto report = [&](const char* text) {
    ok = false;
    Log(cursor, verify_only, text + record);
  };
  if (first_block < 1 || first_block > GetBlockCount()) {
    report(kBadOffset);
    if (!verify_only) first_block = 0;
    return true;
  }
  TBlockRef first;
  if (!GetBlock(cursor, first_block, false, 1, first)) return false;
  if (first->Stamp() != stamp) {
    if (!adopt) {
      report(kBadOffset);
      if (!verify_only) first_block = 0;
      return true;
    }
    first->SetStamp(stamp);
  }
  const std::int64_t total = first->TotalSize();
  if (!verify_only) first->SetPrev(0);
  if (total <= 0) {
    report(kSizeMismatch);
    if (!verify_only) first_block = 0;
    return true;
  }

  const std::int32_t data_size = GetBlockDataSize();
  std::unordered_set<std::int32_t> chain{first_block};
  TBlockRef current;
  // Both references release the block when they end, so the second one needs a use of its own.
  current.Adopt(first.Get());
  first->AddRef();  // the first block stays pinned for the size repair below
  std::int64_t sum = 0;
  while (current->Next() != 0) {
    const std::int32_t next_no = current->Next();
    // A block with a successor must be full. For a total of 1000 and 400 data bytes per block, the
    // blocks hold 400, 400 and 200. If the first claims 300, the chain ends there and the sum of
    // 300 brings a size mismatch as well.
    if (current->Used() != std::min<std::int64_t>(data_size, total - sum)) {
      report(kBadBlockSize);
      if (!verify_only) current->SetNext(0);
      break;
    }
    if (next_no > GetBlockCount() || next_no <= 0) {
      report(kBadIntraPointer);
      if (!verify_only) current->SetNext(0);
      break;
    }
    TBlockRef next;
    if (!GetBlock(cursor, next_no, true, BlocksForLength(total - sum), next)) return false;
    // A count above 1 means another holder besides next, as first and current are; the set catches
    // chain blocks whose pins were already let go.
    if (next->RefCount() > 1 || !chain.insert(next_no).second) {
      report(kRecursiveIntraPointer);
      if (!verify_only) current->SetNext(0);
      break;
    }
    if (next->Stamp() != stamp) {
      if (!adopt) {
        report(kBadIntraPointer);
        if (!verify_only) current->SetNext(0);
        break;
      }
      next->SetStamp(stamp);
    }
    if (!verify_only) next->SetPrev(current->Number());
    // Added only once the next block is accepted, so after a break the current block is still
    // uncounted and is added once below the loop.
    sum += current->Used();
    current = std::move(next);
  }
  // A last block claiming more than its data area is cut to what the value
  // can still need.
  std::int64_t last_used = current->Used();
  if (last_used > data_size) {
    report(kBadBlockSize);
    // With 800 bytes summed of 1000 and 400 per block, a claim of 5000 becomes 200, and the total
    // then agrees.
    last_used = std::clamp<std::int64_t>(total - sum, 0, data_size);
    if (!verify_only) {
      current->used_ = static_cast<std::uint16_t>(last_used);
      current->SetChanged(true);
    }
  }
  sum += last_used;
  if (sum != total) {
    report(kSizeMismatch);
    if (!verify_only) first->SetTotalSize(static_cast<std::int32_t>(sum));
  }
  return true;
}

}  // namespace engine
