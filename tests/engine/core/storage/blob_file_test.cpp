// The blob file: header, allocation, chains, values, encryption, limits and
// locks.
#include <gtest/gtest.h>

#include "tests/engine/test_support.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/files/scrambler.h"
#include "tests/engine/core/storage/blob_file_test_support.h"

namespace engine::storage_testing {
namespace {

// Checks what a blob file holds on disk and how its blocks are handed out, by working through a
// TBlobFile and then decoding the raw bytes. The file is a 512-byte header followed by blocks of
// one size, each with an 18-byte head and a data area. Storing a value takes blocks from the free
// list first and appends after that; freeing puts them back on the list. Changes stay in memory
// until a flush, so tests flush before looking at the file and reopen it when a value must come
// from disk. The header's change counter tells one handle that another has written.
TEST_F(BlobFileTest, NewFileIsOnlyItsHeaderUntilTheFirstValue) {
  auto blob = Create();
  EXPECT_EQ(dir_.FileSize("T.BLB"), 512u);
  std::string raw = Raw();
  // Creation writes the header once, and a header write raises the counter by one.
  EXPECT_EQ(Le32(raw, kChangeCountField), 1u);
  EXPECT_EQ(static_cast<std::uint8_t>(raw[kVersionField]), 5);
  EXPECT_EQ(Le32(raw, kFreeBlockField), 0u);
  // Block numbers start at 1, which leaves 0 free to mean no block in links and references.
  EXPECT_EQ(Le32(raw, kNextBlockField), 1u);
  EXPECT_EQ(static_cast<std::uint8_t>(raw[kHeaderChangedField]), 1);  // the flag as it was at the write
  EXPECT_FALSE(blob->IsHeaderChanged());

  const auto value = RandomBytes(10, 1);
  const std::int32_t first = Store(*blob, value, 1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(blob->GetNextBlock(), 2);
  Flush(*blob);
  // A block takes its full size on disk even when it holds 10 bytes.
  EXPECT_EQ(dir_.FileSize("T.BLB"), 512u + 512u);
  raw = Raw();
  const RawBlock b = ReadRawBlock(raw, 1, 512);
  EXPECT_EQ(b.used, 10);
  EXPECT_EQ(b.total_size, 10);
  EXPECT_EQ(b.next, 0);
  EXPECT_EQ(b.prev, 0);
  EXPECT_EQ(b.stamp, 1u);
  // The data follows the block's 18-byte head.
  EXPECT_EQ(raw.substr(512 + 18, 10), std::string(value.begin(), value.end()));
}

// The value length is whole * (block_size - 18) + extra. For {64, 45, 3, 4} that is 3 * 46 + 45 =
// 183 bytes, which takes four blocks with 45 bytes in the last.
struct BoundaryCase {
  std::uint16_t block_size;
  std::int32_t extra;   // bytes beyond whole data areas
  std::int32_t whole;   // whole data areas
  std::int32_t blocks;  // blocks expected
};

class BlobBoundaryTest : public BlobFileTest, public ::testing::WithParamInterface<BoundaryCase> {};

// In a new file there is no free list, so the chain runs through consecutive numbers and the links
// can be computed from the block number. The same block count must come from BlocksForLength, from
// the header and from the file size.
TEST_P(BlobBoundaryTest, ValueTakesCeilOfItsLengthOverTheDataArea) {
  const BoundaryCase c = GetParam();
  auto blob = Create(c.block_size);
  const std::int32_t data_size = c.block_size - 18;
  const std::int32_t length = c.whole * data_size + c.extra;
  const auto value = RandomBytes(static_cast<std::size_t>(length), 7);
  const std::int32_t first = Store(*blob, value, 42);
  EXPECT_EQ(blob->GetBlockCount(), c.blocks);
  EXPECT_EQ(blob->BlocksForLength(length), c.blocks);
  Flush(*blob);
  blob.reset();

  const std::string raw = Raw();
  ASSERT_EQ(raw.size(), 512u + static_cast<std::size_t>(c.blocks) * c.block_size);
  std::int32_t n = first;
  for (std::int32_t i = 1; i <= c.blocks; ++i) {
    const RawBlock b = ReadRawBlock(raw, n, c.block_size);
    EXPECT_EQ(b.stamp, 42u);
    // The total length is kept in the first block of a chain alone; later blocks hold 0.
    EXPECT_EQ(b.total_size, i == 1 ? length : 0);
    // Blocks before the last are full and the last holds the rest: 47 bytes at block size 64 give
    // 46 and 1.
    EXPECT_EQ(b.used, i < c.blocks ? data_size : length - (c.blocks - 1) * data_size);
    EXPECT_EQ(b.next, i < c.blocks ? n + 1 : 0);
    EXPECT_EQ(b.prev, i == 1 ? 0 : n - 1);
    n = b.next;
  }
  // A new object starts with an empty cache, so the value has to come from the file.
  auto reopened = OpenFile(c.block_size);
  EXPECT_EQ(Load(*reopened, first, 42), value);
}

// Covers lengths exactly at, one past and one short of a block boundary. Block size 19 is the
// smallest that leaves a data area: one byte a block, so 4 bytes take 4 blocks.
INSTANTIATE_TEST_SUITE_P(Sizes, BlobBoundaryTest,
                         ::testing::Values(BoundaryCase{512, 0, 1, 1}, BoundaryCase{512, 1, 1, 2},
                                           BoundaryCase{512, 0, 2, 2}, BoundaryCase{512, 1, 0, 1},
                                           BoundaryCase{64, 0, 1, 1}, BoundaryCase{64, 1, 1, 2},
                                           BoundaryCase{64, 45, 3, 4}, BoundaryCase{4096, 0, 1, 1},
                                           BoundaryCase{4096, 1, 1, 2}, BoundaryCase{19, 1, 3, 4}));

// Freeing walks the chain from the front and puts each block before the current head, so 1 -> 2 ->
// 3 becomes the list 3 -> 2 -> 1. Allocation takes from the head, which hands the blocks out in
// reverse order.
TEST_F(BlobFileTest, FreedChainGoesOntoTheFreeListInChainOrderAndIsReusedFirst) {
  auto blob = Create(64);
  const std::int32_t first = Store(*blob, RandomBytes(3 * 46, 3), 5);
  ASSERT_EQ(first, 1);
  ASSERT_EQ(blob->GetNextBlock(), 4);
  std::int32_t ref = first;
  EXPECT_TRUE(blob->FreeRecordBlob(cursor_, ref, false, 0, 5));
  EXPECT_EQ(ref, 0);
  EXPECT_EQ(blob->GetFreeBlock(), 3);  // the chain's last block heads the list
  Flush(*blob);
  const std::string raw = Raw();
  EXPECT_EQ(ReadRawBlock(raw, 3, 64).next, 2);
  EXPECT_EQ(ReadRawBlock(raw, 2, 64).next, 1);
  EXPECT_EQ(ReadRawBlock(raw, 1, 64).next, 0);
  EXPECT_EQ(ReadRawBlock(raw, 1, 64).stamp, 5u);  // other fields keep what they held

  std::vector<std::int32_t> taken;
  // One more than the list holds: the fourth request finds it empty and appends block 4.
  for (int i = 0; i < 4; ++i) {
    TBlockRef block;
    blob->AllocateBlock(cursor_, block);
    taken.push_back(block->Number());
    // A reused block comes back cleared in memory although the file still has its old stamp 5. It
    // counts as unchanged until something is set in it.
    EXPECT_EQ(block->Next(), 0);
    EXPECT_EQ(block->Used(), 0);
    EXPECT_EQ(block->Stamp(), 0u);
    EXPECT_FALSE(block->Changed());
  }
  EXPECT_EQ(taken, (std::vector<std::int32_t>{3, 2, 1, 4}));
  EXPECT_EQ(blob->GetFreeBlock(), 0);
  EXPECT_EQ(blob->GetNextBlock(), 5);
}

// The value takes 10614 blocks of 494 data bytes, the last holding 58. The cache must stay within
// its capacity however long the value is.
TEST_F(BlobFileTest, FiveMegabyteValueRoundTripsByteExact) {
  const auto value = RandomBytes(5 * 1024 * 1024, 99);
  std::int32_t first = 0;
  {
    auto blob = Create();
    first = Store(*blob, value, 77);
    Flush(*blob);
    EXPECT_LE(blob->CachedBlockCount(), blob->CacheCapacity());
  }
  EXPECT_EQ(dir_.FileSize("T.BLB"), 512u + 512u * static_cast<std::size_t>((value.size() + 493) / 494));
  auto blob = OpenFile();
  // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of bytes.
  EXPECT_TRUE(Load(*blob, first, 77) == value);
}

// With a cache that holds a whole large value, one flush writes its blocks
// as one sorted run, split into writes of a megabyte (2048 blocks of 512
// bytes) at most: the runs at, just past and well past that size land byte
// exact.
TEST_F(BlobFileTest, ALongRunOfChangedBlocksLandsWholeAcrossItsWrites) {
  const std::uint32_t buffer_size = table_.settings.MaxBlobBufferSize;
  const std::uint32_t buffer_count = table_.settings.MaxBlobBufferCount;
  // Set before Create so that the files made in the loop get the larger cache. The longest value,
  // 5000 blocks of 512 bytes, needs about 2.5 million bytes and fits well within 64 MB.
  table_.settings.MaxBlobBufferSize = 64u << 20;
  table_.settings.MaxBlobBufferCount = 1u << 20;
  // 2048 blocks fill one write exactly. 2049 leave a single block for a second write, 4097 a
  // single block for a third, and 5000 split into 2048, 2048 and 904.
  for (const std::int32_t blocks : {2047, 2048, 2049, 4097, 5000}) {
    SCOPED_TRACE(blocks);
    const auto value = RandomBytes(static_cast<std::size_t>(blocks) * 494, static_cast<std::uint32_t>(blocks));
    std::int32_t first = 0;
    {
      auto blob = Create();
      first = Store(*blob, value, 5);
      EXPECT_EQ(blob->CachedBlockCount(), blocks);  // nothing written before the flush
      Flush(*blob);
    }
    EXPECT_EQ(dir_.FileSize("T.BLB"), 512u + 512u * static_cast<std::size_t>(blocks));
    auto blob = OpenFile();
    EXPECT_TRUE(Load(*blob, first, 5) == value);
  }
  table_.settings.MaxBlobBufferSize = buffer_size;
  table_.settings.MaxBlobBufferCount = buffer_count;
}

// A rewrite keeps the blocks it can still use and updates the reference and the stamp. Shrinking
// from three blocks to one frees 2 and then 3, which makes the list 3 -> 2. Growing to 189 bytes
// needs five blocks: 1 is kept, 3 and 2 come from the list, and 4 and 5 are appended.
TEST_F(BlobFileTest, RewritingReusesTheOldChainAndFreesWhatIsLeft) {
  auto blob = Create(64);
  std::int32_t first = Store(*blob, RandomBytes(3 * 46, 1), 1);
  const auto shorter = RandomBytes(20, 2);
  blob->WriteValue(cursor_, first, 2, shorter.data(), 20);
  EXPECT_EQ(first, 1);                 // the first block is kept
  EXPECT_EQ(blob->GetFreeBlock(), 3);  // blocks 2 then 3 freed
  EXPECT_EQ(blob->GetNextBlock(), 4);
  EXPECT_EQ(Load(*blob, first, 2), shorter);

  const auto longer = RandomBytes(4 * 46 + 5, 3);
  blob->WriteValue(cursor_, first, 3, longer.data(), static_cast<std::int32_t>(longer.size()));
  EXPECT_EQ(blob->GetFreeBlock(), 0);  // 3 and 2 reused, then 4 and 5 appended
  EXPECT_EQ(blob->GetNextBlock(), 6);
  Flush(*blob);
  blob.reset();
  const std::string raw = Raw();
  std::vector<std::int32_t> chain;
  // Follows the links in the raw file. The limit of five blocks inside stops the loop should the
  // links form a ring.
  for (std::int32_t n = 1; n != 0; n = ReadRawBlock(raw, n, 64).next) {
    chain.push_back(n);
    ASSERT_LE(chain.size(), 5u);
  }
  EXPECT_EQ(chain, (std::vector<std::int32_t>{1, 3, 2, 4, 5}));
  auto reopened = OpenFile(64);
  EXPECT_EQ(Load(*reopened, 1, 3), longer);

  // An empty value frees the whole chain.
  reopened->WriteValue(cursor_, first, 4, nullptr, 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(reopened->GetFreeBlock(), 5);
}

// The head and the data area of a block are scrambled separately, so code that unscrambles a block
// must do so in units of 18 and 46 bytes here. The test undoes the scrambling by hand and compares
// the result with the plain value.
TEST_F(BlobFileTest, EncryptedFileScramblesHeaderAsOneUnitAndEachBlockAsTwo) {
  // Set before Create, so that the very first header write is scrambled too.
  table_.encrypted = true;
  const auto value = RandomBytes(60, 5);  // two 64-byte blocks
  std::int32_t first = 0;
  {
    auto blob = Create(64);
    first = Store(*blob, value, 9);
    Flush(*blob);
  }
  const std::string raw = Raw();
  ASSERT_EQ(raw.size(), 512u + 2 * 64u);

  std::string header = raw.substr(0, 512);
  // Works in place on the copy; raw keeps the scrambled bytes for the comparison below.
  UnscrambleBlock(header.data(), 512, kRecordScrambleKey);
  EXPECT_EQ(static_cast<std::uint8_t>(header[kVersionField]), 5);
  EXPECT_EQ(Le32(header, kNextBlockField), 3u);
  EXPECT_NE(raw.substr(0, 512), header);

  std::string expected_data(value.begin(), value.end());
  // Padded to two full data areas so that substr can address the second block at offset 46.
  expected_data.resize(2 * 46, '\0');
  for (std::int32_t n = 1; n <= 2; ++n) {
    std::string head = raw.substr(BlockAt(n, 64), 18);
    std::string data = raw.substr(BlockAt(n, 64) + 18, 46);
    UnscrambleBlock(head.data(), 18, kRecordScrambleKey);
    UnscrambleBlock(data.data(), 46, kRecordScrambleKey);
    // ReadRawBlock looks for block n at its place in a whole file, so zero bytes stand in for what
    // comes before it: 576 of them for block 2.
    const RawBlock b = ReadRawBlock(std::string(512 + (n - 1) * 64, '\0') + head + data, n, 64);
    EXPECT_EQ(b.stamp, 9u);
    // 60 bytes fill the first data area with 46 and leave 14 for the second.
    EXPECT_EQ(b.used, n == 1 ? 46 : 14);
    EXPECT_EQ(b.next, n == 1 ? 2 : 0);
    EXPECT_EQ(data.substr(0, b.used), expected_data.substr(static_cast<std::size_t>(n - 1) * 46, b.used));
    // Unscrambled as one 64-byte unit the data area would not come back.
    std::string whole = raw.substr(BlockAt(n, 64), 64);
    UnscrambleBlock(whole.data(), 64, kRecordScrambleKey);
    EXPECT_NE(whole.substr(18), data);
  }
  auto blob = OpenFile(64);
  EXPECT_EQ(Load(*blob, first, 9), value);
}

// A starting NextBlock and whether appending a block with that number must be refused.
struct FullCase {
  std::uint16_t block_size;
  std::int32_t next_block;
  bool full;
};

class BlobTableFullTest : public BlobFileTest, public ::testing::WithParamInterface<FullCase> {};

// Patching NextBlock makes a tiny file pass for a huge one, so the limit can be tried without
// writing gigabytes. A refused append must leave NextBlock and the caller's reference as they
// were.
TEST_P(BlobTableFullTest, AppendingBeyondTheLimitsRaisesTableFull) {
  const FullCase c = GetParam();
  Create(c.block_size).reset();
  PatchHeader32(kNextBlockField, static_cast<std::uint32_t>(c.next_block));
  auto blob = OpenFile(c.block_size);
  TBlockRef block;
  const TEngineErrorCode code = ErrorCodeOf([&] { blob->AllocateBlock(cursor_, block); });
  if (c.full) {
    EXPECT_EQ(code, ENGINE_TABLEFULL);
    EXPECT_EQ(blob->GetNextBlock(), c.next_block);
    EXPECT_FALSE(block);
  } else {
    // ErrorCodeOf gives 0 when nothing was raised.
    ASSERT_EQ(code, 0);
    EXPECT_EQ(block->Number(), c.next_block);
    EXPECT_EQ(blob->GetNextBlock(), c.next_block + 1);
  }
  // Nothing is written: the block exists only in memory.
}

// Block n ends at 512 + n * block_size. For 512 and 7812499 that is exactly 4,000,000,000 and
// allowed; one block more is refused. At 65535 a block does not end on the limit: 61036 ends at
// 3,999,994,772 and 61037 would pass it. The two cases of size 19 lie far beyond.
INSTANTIATE_TEST_SUITE_P(Limits, BlobTableFullTest,
                         ::testing::Values(FullCase{512, 7812499, false},  // ends exactly at 4,000,000,000
                                           FullCase{512, 7812500, true}, FullCase{64, 62499992, false},
                                           FullCase{64, 62499993, true}, FullCase{65535, 61036, false},
                                           FullCase{65535, 61037, true}, FullCase{19, 2000000000, true},
                                           FullCase{19, 2000000001, true}));

TEST_F(BlobFileTest, TableFullNamesTheTableAndDatabase) {
  Create().reset();
  PatchHeader32(kNextBlockField, 2000000001u);
  auto blob = OpenFile();
  TBlockRef block;
  // Catches the exception itself, because ErrorCodeOf gives back just the code and the names are
  // wanted here.
  try {
    blob->AllocateBlock(cursor_, block);
    FAIL() << "no error";
  } catch (const EEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), ENGINE_TABLEFULL);
    EXPECT_EQ(e.ErrorTable(), "TESTTABLE");
    EXPECT_EQ(e.ErrorDatabase(), "TESTDB");
  }
}

// The counter moves on two occasions, a bump in memory and a header write: 1 after creation, 2
// after the forced write, 3 after the bump and 4 after the write that follows. An unforced write
// of an unchanged header does nothing and returns false.
TEST_F(BlobFileTest, HeaderWritesRaiseTheChangeCounter) {
  auto blob = Create();
  EXPECT_EQ(blob->GetChangeCount(), 1);
  EXPECT_FALSE(blob->WriteHeader(false));
  EXPECT_TRUE(blob->WriteHeader(true));
  EXPECT_EQ(blob->GetChangeCount(), 2);
  EXPECT_EQ(static_cast<std::uint8_t>(Raw()[kHeaderChangedField]), 0);  // forced, nothing changed
  const int written = table_.written_count;
  blob->BumpChangeCount();
  EXPECT_EQ(blob->GetChangeCount(), 3);
  EXPECT_TRUE(blob->IsHeaderChanged());
  // A bump also reports to the table, once.
  EXPECT_EQ(table_.written_count, written + 1);
  EXPECT_EQ(Le32(Raw(), kChangeCountField), 2u);  // bumping writes nothing
  EXPECT_TRUE(blob->WriteHeader(false));
  EXPECT_EQ(Le32(Raw(), kChangeCountField), 4u);

  // Another handle of this process sees the change through the counter.
  blob->Close();
  blob = OpenFile();
  auto other = OpenFile();
  EXPECT_FALSE(other->HeaderChanged());
  blob->SetFreeBlock(0);
  // Setting the free block to the 0 it already had may leave nothing to write; the bump is what
  // makes sure the unforced write below goes out.
  blob->BumpChangeCount();
  blob->WriteHeader(false);
  // Reports the change once and takes over the header as it does so. The repeated call therefore
  // returns false, and the copy taken over does not count as a change of its own.
  EXPECT_TRUE(other->HeaderChanged());
  EXPECT_EQ(other->GetChangeCount(), blob->GetChangeCount());
  EXPECT_FALSE(other->IsHeaderChanged());
  EXPECT_FALSE(other->HeaderChanged());
}

// Bytes the class has no use for must survive a rewrite. The test plants values at offsets 4 and
// 300, then forces a write, since an unchanged header would not be written.
TEST_F(BlobFileTest, ReservedHeaderBytesAreWrittenBackAsRead) {
  Create().reset();
  std::string raw = Raw();
  PutLe32(raw, 4, 0xDEADBEEF);
  raw[300] = 'x';
  SetRaw(raw);
  auto blob = OpenFile();
  blob->WriteHeader(true);
  raw = Raw();
  EXPECT_EQ(Le32(raw, 4), 0xDEADBEEFu);
  EXPECT_EQ(raw[300], 'x');
}

TEST_F(BlobFileTest, OpeningAnotherVersionRaisesOldVersionAndLeavesTheFileClosed) {
  Create().reset();
  std::string raw = Raw();
  raw[kVersionField] = 4;
  SetRaw(raw);
  // Built by hand so that the object is still there after the failed open and can be asked about
  // its state.
  TBlobFile blob(table_);
  blob.SetFileName(Path("T.BLB"));
  EXPECT_EQ(ErrorCodeOf([&] { blob.Open(); }), ENGINE_OLDVERSION);
  EXPECT_FALSE(blob.IsOpen());
}

struct HeaderCase {
  std::int32_t next_block;
  std::int32_t free_block;
  TEngineErrorCode error;
};

class BlobValidateHeaderTest : public BlobFileTest, public ::testing::WithParamInterface<HeaderCase> {};

// Opening does not check the free pointer, so OpenFile succeeds even with a bad one and
// ValidateHeader is what raises. IsValidFreeBlock must agree with it in each case.
TEST_P(BlobValidateHeaderTest, FreeBlockMustLieInsideTheFile) {
  const HeaderCase c = GetParam();
  Create().reset();
  PatchHeader32(kNextBlockField, static_cast<std::uint32_t>(c.next_block));
  PatchHeader32(kFreeBlockField, static_cast<std::uint32_t>(c.free_block));
  auto blob = OpenFile();
  EXPECT_EQ(ErrorCodeOf([&] { blob->ValidateHeader(); }), c.error);
  EXPECT_EQ(blob->IsValidFreeBlock(c.free_block), c.error == 0);
}

// With NextBlock 5 the file has blocks 1 to 4, so 4 is the highest valid head and 5 the first bad
// one. 0 means an empty list and is valid even in a file without blocks.
INSTANTIATE_TEST_SUITE_P(Cases, BlobValidateHeaderTest,
                         ::testing::Values(HeaderCase{1, 0, 0}, HeaderCase{1, 1, ENGINE_HEADERCORRUPT},
                                           HeaderCase{5, 4, 0}, HeaderCase{5, 1, 0},
                                           HeaderCase{5, 5, ENGINE_HEADERCORRUPT},
                                           HeaderCase{5, -1, ENGINE_HEADERCORRUPT}));

// The file is cut at once and the cache emptied, while the reset header is at first just marked
// changed in memory. Numbering starts over, so the next value gets block 1.
TEST_F(BlobFileTest, TruncateLeavesOnlyTheHeader) {
  auto blob = Create();
  Store(*blob, RandomBytes(2000, 1), 1);
  Flush(*blob);
  ASSERT_GT(dir_.FileSize("T.BLB"), 512u);
  blob->Truncate();
  EXPECT_EQ(dir_.FileSize("T.BLB"), 512u);
  EXPECT_EQ(blob->GetNextBlock(), 1);
  EXPECT_EQ(blob->GetFreeBlock(), 0);
  EXPECT_TRUE(blob->IsHeaderChanged());
  EXPECT_EQ(blob->CachedBlockCount(), 0);
  EXPECT_EQ(Store(*blob, RandomBytes(10, 2), 2), 1);
}

// A request that reaches past the 46-byte data area raises, counted from its offset: 10 + 40 = 50
// is too far. A read inside the area but past the used bytes is shortened instead and returns what
// it got: with 5 used, reading 10 from offset 3 gives 2.
TEST_F(BlobFileTest, BlockDataAccessIsBoundedByTheDataArea) {
  auto blob = Create(64);
  TBlockRef block;
  blob->AllocateBlock(cursor_, block);
  std::vector<std::uint8_t> bytes(47, 1);
  EXPECT_EQ(ErrorCodeOf([&] { block->WriteData(0, 47, bytes.data()); }), ENGINE_INVALIDBLOBLEN);
  EXPECT_EQ(ErrorCodeOf([&] { block->WriteData(10, 40, bytes.data()); }), ENGINE_INVALIDBLOBLEN);
  EXPECT_EQ(ErrorCodeOf([&] { block->ReadData(0, 47, bytes.data()); }), ENGINE_INVALIDBLOBLEN);
  EXPECT_EQ(block->WriteData(0, 46, bytes.data()), 46);
  EXPECT_EQ(block->Used(), 46);
  EXPECT_TRUE(block->Changed());
  EXPECT_EQ(block->WriteData(0, 5, bytes.data()), 5);
  // Used follows the end of the latest write, so a shorter write lowers it from 46 to 5.
  EXPECT_EQ(block->Used(), 5);
  EXPECT_EQ(block->ReadData(0, 46, bytes.data()), 5);  // never beyond Used
  EXPECT_EQ(block->ReadData(3, 10, bytes.data()), 2);
}

// A newly allocated block holds zeros, so setting zeros is no change. This keeps blocks whose
// fields were merely set to the same values from being written again.
TEST_F(BlobFileTest, SetterMarksTheBlockChangedOnlyForANewValue) {
  auto blob = Create(64);
  TBlockRef block;
  blob->AllocateBlock(cursor_, block);
  ASSERT_FALSE(block->Changed());
  block->SetNext(0);
  block->SetPrev(0);
  block->SetStamp(0);
  block->SetTotalSize(0);
  EXPECT_FALSE(block->Changed());
  block->SetStamp(3);
  EXPECT_TRUE(block->Changed());
}

// Two handles in one process share the lock byte, yet each keeps its own share. A writer gets in
// after both have let go, and while it holds the lock a reader is refused.
TEST_F(BlobFileTest, ReadLocksCoexistAndExcludeTheWriteLock) {
  auto blob = Create();
  blob->WriteHeader(true);
  blob->Close();
  auto a = OpenFile();
  auto b = OpenFile();
  std::uint16_t first = 0;
  std::uint16_t second = 0;
  ASSERT_TRUE(a->ReadLock(first));
  EXPECT_GE(first, 1);
  ASSERT_TRUE(b->ReadLock(second, 50));  // the readers of one process share a byte
  EXPECT_EQ(first, second);
  // Asks for the very byte the readers share, counted down from the top of the read lock range,
  // and must be refused while they hold it.
  EXPECT_FALSE(b->SetRangeLock(true, kBlobReadLockTop - first, 1));
  EXPECT_FALSE(a->WriteLock(1));
  EXPECT_TRUE(a->ReadUnlock(first));
  EXPECT_FALSE(a->ReadUnlock(first));  // a's share is gone, b's holds the byte
  EXPECT_FALSE(a->WriteLock(1));
  EXPECT_TRUE(b->ReadUnlock(second));
  EXPECT_FALSE(b->ReadUnlock(second));  // nothing held any more
  ASSERT_TRUE(a->WriteLock(1));
  EXPECT_FALSE(b->ReadLock(second, 2));
  EXPECT_TRUE(a->WriteUnlock());
  EXPECT_TRUE(b->ReadLock(second, 1));
  EXPECT_TRUE(b->ReadUnlock(second));
}

// A block size of 0 selects the usual 512. 18 bytes would be filled by the block's head, leaving
// no data area. An open file refuses a new size, since its block offsets depend on it.
TEST_F(BlobFileTest, BlockSizeIsFixedWhileOpenAndMustLeaveADataArea) {
  TBlobFile blob(table_);
  blob.SetBlockSize(0);
  EXPECT_EQ(blob.BlockSize(), 512);
  EXPECT_EQ(ErrorCodeOf([&] { blob.SetBlockSize(18); }), ENGINE_HEADERCORRUPT);
  auto open = Create();
  EXPECT_EQ(ErrorCodeOf([&] { open->SetBlockSize(1024); }), ENGINE_TABLEOPEN);
}

// Fills the header of an object that was never opened from 512 bytes in memory. A copy of 100
// bytes is shorter than a header and raises.
TEST_F(BlobFileTest, RemoteHeaderCopyIsTakenAsItCame) {
  Create(512).reset();
  const std::string raw = Raw();
  TBlobFile remote(table_);
  remote.ReadRemoteHeader(reinterpret_cast<const std::uint8_t*>(raw.data()), 512);
  EXPECT_EQ(remote.GetChangeCount(), 1);
  EXPECT_EQ(remote.GetNextBlock(), 1);
  EXPECT_EQ(remote.GetVersion(), 5);
  EXPECT_EQ(ErrorCodeOf([&] { remote.ReadRemoteHeader(nullptr, 100); }), ENGINE_HEADERCORRUPT);
}

#ifdef ENGSH_PATH
// At block size 64 the values take blocks 1 to 3 and 4 to 5. Freeing the second makes 5 the list
// head with NextBlock 6. The counter is 2: one write at creation and one at the flush.
TEST_F(BlobFileTest, ShellPrintsEveryHeaderField) {
  {
    auto blob = Create(64);
    Store(*blob, RandomBytes(100, 1), 3);
    std::int32_t second = Store(*blob, RandomBytes(50, 2), 4);
    blob->FreeRecordBlob(cursor_, second, false, 0, 4);
    Flush(*blob);
  }
  auto run = [](const std::string& args) { return engine::testing::RunEngshLine(args, true).out; };
  EXPECT_EQ(run("hdr-blb --block 64 " + Path("T.BLB")),
            "ChangeCount: 2\nReserved4: 0\nVersion: 5\nFreeBlock: 5\nNextBlock: 6\nHeaderChanged: 1\n"
            "Reserved18: 0 non-zero bytes\nBlockSize: 64\nBlockCount: 5\n");
  // The block size is not stored in the header. Without the option the shell reports 512, although
  // this file was made with 64.
  const std::string by_kind = run("hdr " + Path("T.BLB"));
  EXPECT_NE(by_kind.find("NextBlock: 6\n"), std::string::npos);
  EXPECT_NE(by_kind.find("BlockSize: 512\n"), std::string::npos);
  // 18 leaves no data area, so the shell answers with its usage text.
  EXPECT_NE(run("hdr-blb --block 18 " + Path("T.BLB")).find("usage"), std::string::npos);
}
#endif

}  // namespace
}  // namespace engine::storage_testing
