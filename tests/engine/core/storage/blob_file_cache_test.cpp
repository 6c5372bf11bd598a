// The blob file's block cache: limits, read-ahead, eviction order, write
// runs, transactions, pins and short reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/core/storage/blob_file_test_support.h"

namespace engine::storage_testing {
namespace {

// The first three fields are what the test sets, the last two what the opened file must answer.
struct CapacityCase {
  std::uint16_t block_size;
  std::uint32_t max_bytes;
  std::uint32_t max_count;
  std::int32_t capacity;
  std::int32_t read_ahead;
};

class BlobCapacityTest : public BlobFileTest, public ::testing::WithParamInterface<CapacityCase> {};

TEST_P(BlobCapacityTest, CapacityAndReadAheadFollowTheSessionLimits) {
  const CapacityCase c = GetParam();
  // Both limits are in place before the file is opened, so the values checked were worked out
  // under them.
  table_.settings.MaxBlobBufferSize = c.max_bytes;
  table_.settings.MaxBlobBufferCount = c.max_count;
  Create(c.block_size).reset();
  auto blob = OpenFile(c.block_size);
  EXPECT_EQ(blob->CacheCapacity(), c.capacity);
  EXPECT_EQ(blob->ReadAheadBlocks(), c.read_ahead);
}

// Capacity is the smaller of bytes / block size and the count limit: 32768 / 512 = 64, while 32768
// / 64 = 512 is cut to 100. Read-ahead fits half the byte quotient, not cut by the count (512 / 2
// = 256) and never below 1. A block of 65535 bytes gives capacity 0 but still reads one block.
INSTANTIATE_TEST_SUITE_P(Cases, BlobCapacityTest,
                         ::testing::Values(CapacityCase{512, 32768, 8192, 64, 32},
                                           CapacityCase{4096, 32768, 8192, 8, 4},
                                           CapacityCase{64, 32768, 100, 100, 256},
                                           CapacityCase{65535, 32768, 8192, 0, 1},
                                           CapacityCase{20000, 32768, 8192, 1, 1}));

TEST_F(BlobFileTest, OutsideATransactionTheCacheStaysWithinItsCapacity) {
  auto blob = Create();
  const int written = table_.written_count;
  // A block of 512 bytes has 18 bytes of header and 494 of data, so this value fills 200 blocks,
  // about three times the capacity of 64.
  const auto value = RandomBytes(200 * 494, 4);
  const std::int32_t first = Store(*blob, value, 1);
  EXPECT_EQ(blob->CacheCapacity(), 64);
  EXPECT_LE(blob->CachedBlockCount(), 64);
  EXPECT_GT(table_.written_count, written);  // cache pressure wrote runs
  EXPECT_GT(dir_.FileSize("T.BLB"), 512u);
  // The blocks still changed in memory have to reach the disk before the cache is dropped; the
  // load then proves that what was evicted early and what was flushed late fit together.
  Flush(*blob);
  blob->DropAllBlocks();
  EXPECT_EQ(Load(*blob, first, 1), value);
  EXPECT_LE(blob->CachedBlockCount(), 64);
  EXPECT_LE(blob->SpareBlockCount(), static_cast<std::size_t>(kBlobBlockPoolCapacity));
}

TEST_F(BlobFileTest, InATransactionTheCacheGrowsBy32AndWritesNothingUntilCommit) {
  auto blob = Create();
  const int written = table_.written_count;
  // With this flag set, changed blocks may not be written to make room, so the cache has to grow
  // in steps of 32 instead: 100 blocks fit once it reaches 128.
  table_.transaction_lock_held = true;
  const auto value = RandomBytes(100 * 494, 5);
  const std::int32_t first = Store(*blob, value, 1);
  EXPECT_EQ(blob->CachedBlockCount(), 100);
  EXPECT_EQ(blob->CacheCapacity(), 128);  // 64, 96, 128
  EXPECT_EQ(table_.written_count, written);
  // The 512 bytes are the header alone; no block has reached the file yet.
  EXPECT_EQ(dir_.FileSize("T.BLB"), 512u);

  table_.transaction_lock_held = false;
  EXPECT_TRUE(blob->WriteChangedBlocks());
  EXPECT_EQ(table_.written_count, written + 1);  // one run
  EXPECT_EQ(dir_.FileSize("T.BLB"), 512u + 100u * 512u);
  // Writing leaves the cache at its grown size; the trim takes it back to 64. It comes after the
  // write, so the 36 blocks let go are already on disk.
  blob->TrimBlocks();
  EXPECT_EQ(blob->CachedBlockCount(), 64);
  EXPECT_EQ(blob->CacheCapacity(), 64);
  blob->WriteHeader(false);
  blob->DropAllBlocks();
  EXPECT_EQ(Load(*blob, first, 1), value);
}

TEST_F(BlobFileTest, ChangedBlocksAreWrittenInRunsOfConsecutiveNumbers) {
  auto blob = Create(64);
  // A block of 64 bytes holds 64 - 18 = 46 bytes of data, so the value fills blocks 1 to 9
  // exactly.
  const std::int32_t first = Store(*blob, RandomBytes(9 * 46, 6), 1);
  int written = table_.written_count;
  EXPECT_TRUE(blob->WriteChangedBlocks());
  EXPECT_EQ(table_.written_count, written + 1);
  // The answer tells whether anything was written, and a second call finds no changed block.
  EXPECT_FALSE(blob->WriteChangedBlocks());

  const std::vector<std::uint8_t> patch(46, 0xAB);
  for (std::int32_t n : {2, 3, 7}) {
    TBlockRef block;
    ASSERT_TRUE(blob->GetBlock(cursor_, n, false, 1, block));
    block->WriteData(0, 46, patch.data());
  }
  {
    // A pinned block waits.
    TBlockRef pinned;
    ASSERT_TRUE(blob->GetBlock(cursor_, 9, false, 1, pinned));
    // Setting the stamp marks the block as changed, but a block someone still holds may be altered
    // further, so the write passes over it and leaves it marked.
    pinned->SetStamp(99);
    written = table_.written_count;
    EXPECT_TRUE(blob->WriteChangedBlocks());
    EXPECT_EQ(table_.written_count, written + 2);  // 2..3 and 7
    EXPECT_TRUE(pinned->Changed());
  }
  // The reference ended with the scope above, so block 9 can now be written, as a run of its own.
  written = table_.written_count;
  EXPECT_TRUE(blob->WriteChangedBlocks());
  EXPECT_EQ(table_.written_count, written + 1);
  const std::string raw = Raw();
  for (std::int32_t n : {2, 3, 7}) {
    EXPECT_EQ(raw.substr(BlockAt(n, 64) + 18, 46), std::string(46, '\xAB')) << n;
  }
  EXPECT_EQ(ReadRawBlock(raw, 9, 64).stamp, 99u);
  EXPECT_EQ(first, 1);
}

// The first three fields are the arguments of GetBlock; cached is the number of blocks the cache
// must hold after that one call.
struct ReadAheadCase {
  std::int32_t block_no;
  bool read_ahead;
  std::int32_t count;
  std::int32_t cached;
};

class BlobReadAheadTest : public BlobFileTest, public ::testing::WithParamInterface<ReadAheadCase> {};

TEST_P(BlobReadAheadTest, AMissReadsTheBlocksAskedForInOneCall) {
  const ReadAheadCase c = GetParam();
  auto blob = Create();
  Store(*blob, RandomBytes(40 * 494, 8), 1);
  Flush(*blob);
  blob->DropAllBlocks();
  const int calls = cursor_.begin_read_locked_calls;
  TBlockRef block;
  ASSERT_TRUE(blob->GetBlock(cursor_, c.block_no, c.read_ahead, c.count, block));
  EXPECT_EQ(block->Number(), c.block_no);
  // The count covers the caller's reference only; being in the cache adds nothing to it. That is
  // how a block nobody holds can be told from a pinned one.
  EXPECT_EQ(block->RefCount(), 1);
  EXPECT_EQ(blob->CachedBlockCount(), c.cached);
  EXPECT_EQ(cursor_.begin_read_locked_calls, calls + 1);
  for (std::int32_t n = c.block_no; n < c.block_no + c.cached; ++n) EXPECT_TRUE(blob->IsCached(n)) << n;
  // A hit asks nothing of the cursor.
  TBlockRef again;
  // The last block of the batch was fetched along with the first, so asking for it must not start
  // another read.
  ASSERT_TRUE(blob->GetBlock(cursor_, c.block_no + c.cached - 1, c.read_ahead, c.count, again));
  EXPECT_EQ(cursor_.begin_read_locked_calls, calls + 1);
}

// The batch is the least of the count asked for, the read-ahead of 32 and the blocks left in a
// value of 40: from block 38 only 38, 39 and 40 remain. Without read-ahead, or with a count of 0,
// the block itself is still read.
INSTANTIATE_TEST_SUITE_P(Cases, BlobReadAheadTest,
                         ::testing::Values(ReadAheadCase{1, true, 40, 32}, ReadAheadCase{1, false, 40, 1},
                                           ReadAheadCase{1, true, 5, 5}, ReadAheadCase{38, true, 40, 3},
                                           ReadAheadCase{40, true, 40, 1}, ReadAheadCase{3, true, 0, 1}));

TEST_F(BlobFileTest, VictimIsTheLeastRecentlyUsedBlockNeitherChangedNorPinned) {
  auto blob = Create();
  Store(*blob, RandomBytes(70 * 494, 9), 1);
  Flush(*blob);
  blob->DropAllBlocks();
  // The reference ends when the lambda returns, so a touched block becomes the most recent one
  // without staying pinned.
  auto touch = [&](std::int32_t n) {
    TBlockRef block;
    ASSERT_TRUE(blob->GetBlock(cursor_, n, false, 1, block));
  };
  for (std::int32_t n = 1; n <= 64; ++n) touch(n);
  // Blocks 1 to 64 fill the cache. Touching 1 again makes 2 the oldest, so 65 pushes out 2 and not
  // 1.
  touch(1);
  touch(65);
  EXPECT_TRUE(blob->IsCached(1));
  EXPECT_FALSE(blob->IsCached(2));
  {
    TBlockRef changed;
    ASSERT_TRUE(blob->GetBlock(cursor_, 3, false, 1, changed));
    changed->SetStamp(2);
  }
  // Recency is now 4, 5, ..., 64, 1, 65, 3; 3 is changed anyway.
  touch(66);
  EXPECT_FALSE(blob->IsCached(4));
  TBlockRef pinned;
  ASSERT_TRUE(blob->GetBlock(cursor_, 5, false, 1, pinned));
  // These hits renew every other cached block and leave 5 as the oldest. The cache holds 1, 3, 5
  // to 64, 65 and 66, which is 64 blocks, so 67 needs a victim and takes 6.
  for (std::int32_t n = 6; n <= 64; ++n) touch(n);
  touch(1);
  touch(65);
  touch(66);
  touch(3);
  touch(67);  // 5 is the least recent but pinned
  EXPECT_TRUE(blob->IsCached(5));
  EXPECT_FALSE(blob->IsCached(6));
  EXPECT_EQ(blob->CachedBlockCount(), 64);
}

TEST_F(BlobFileTest, APinnedBlockOutlivesDroppingTheCache) {
  auto blob = Create();
  Store(*blob, RandomBytes(3 * 494, 10), 1);
  Flush(*blob);
  TBlockRef pinned;
  ASSERT_TRUE(blob->GetBlock(cursor_, 2, false, 1, pinned));
  // Dropping detaches a pinned block instead of freeing it, so its holder can go on reading it
  // although the cache no longer counts it.
  blob->DropAllBlocks();
  EXPECT_EQ(blob->CachedBlockCount(), 0);
  EXPECT_EQ(pinned->Number(), 2);
  EXPECT_EQ(pinned->Used(), 494);
  // The count is taken after the drop, so the difference seen below comes from the one released
  // block alone.
  const std::size_t spares = blob->SpareBlockCount();
  pinned.Reset();
  EXPECT_EQ(blob->SpareBlockCount(), spares + 1);
  // The block comes back from disk, not from the detached object.
  TBlockRef again;
  ASSERT_TRUE(blob->GetBlock(cursor_, 2, false, 1, again));
  EXPECT_EQ(again->Used(), 494);
  EXPECT_EQ(again->RefCount(), 1);
}

TEST_F(BlobFileTest, AChangedTableMakesGetBlockAnswerFalseAndReadsStartOver) {
  auto blob = Create();
  const auto value = RandomBytes(5 * 494, 11);
  const std::int32_t first = Store(*blob, value, 1);
  Flush(*blob);
  blob->DropAllBlocks();
  cursor_.table_changed = true;
  cursor_.changed_once = true;
  TBlockRef block;
  EXPECT_FALSE(blob->GetBlock(cursor_, 1, false, 1, block));
  // A refusal leaves the reference empty and caches nothing, so a caller has to look at the answer
  // before it uses the block.
  EXPECT_FALSE(block);
  EXPECT_EQ(blob->CachedBlockCount(), 0);

  cursor_.table_changed = true;
  const int calls = cursor_.begin_read_locked_calls;
  EXPECT_EQ(Load(*blob, first, 1), value);
  EXPECT_EQ(cursor_.begin_read_locked_calls, calls + 3);  // refused, then block 1, then 2..5 in one read

  // Strict change detection reads without asking the cursor.
  table_.settings.StrictChangeDetection = true;
  // With the cache empty the load has to go to the disk, where the table_changed set below would
  // come into play if the cursor were asked.
  blob->DropAllBlocks();
  cursor_.table_changed = true;
  cursor_.changed_once = false;
  EXPECT_EQ(Load(*blob, first, 1), value);
}

struct ShortReadCase {
  bool transaction;
  bool exclusive;
  bool written;
  TEngineErrorCode error;
};

class BlobShortReadTest : public BlobFileTest, public ::testing::WithParamInterface<ShortReadCase> {};

// A short read is accepted when written_count is not 0 and the process is either in a transaction
// or has the file exclusively. Then the blocks beyond the end can be its own unwritten ones;
// otherwise the file is taken to be cut short.
TEST_P(BlobShortReadTest, ReadingPastTheEndIsAcceptedOnlyForBlocksThisProcessAlone) {
  const ShortReadCase c = GetParam();
  Create().reset();
  {
    // This puts one block of 100 bytes on disk, so the file ends right after block 1.
    auto blob = OpenFile();
    Store(*blob, RandomBytes(100, 12), 1);
    Flush(*blob);
  }
  TBlobFile blob(table_);
  blob.SetFileName(Path("T.BLB"));
  blob.SetExclusive(c.exclusive);
  blob.Open();
  table_.transaction_lock_held = c.transaction;
  // Two blocks that exist only in memory.
  for (int i = 0; i < 2; ++i) {
    TBlockRef block;
    // The new blocks follow block 1 in number but not in the file. The stamp marks them as changed
    // and gives a value to recognize them by later.
    blob.AllocateBlock(cursor_, block);
    block->SetStamp(5);
  }
  // It is set after the allocations, directly before the read that depends on it.
  table_.written_count = c.written ? 1 : 0;
  TBlockRef first;
  // Asking for three blocks from block 1 reaches past the end of the file, where only the first
  // can be read in full.
  EXPECT_EQ(ErrorCodeOf([&] { blob.GetBlock(cursor_, 1, true, 3, first); }), c.error);
  if (c.error == 0) {
    EXPECT_EQ(first->Used(), 100);
    TBlockRef second;
    ASSERT_TRUE(blob.GetBlock(cursor_, 2, false, 1, second));
    EXPECT_EQ(second->Stamp(), 5u);  // the unwritten block was left alone
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BlobShortReadTest,
                         ::testing::Values(ShortReadCase{false, false, true, ENGINE_READERR},
                                           ShortReadCase{true, false, true, 0},
                                           ShortReadCase{false, true, true, 0},
                                           ShortReadCase{true, false, false, ENGINE_READERR},
                                           ShortReadCase{true, true, false, ENGINE_READERR}));

}  // namespace
}  // namespace engine::storage_testing
