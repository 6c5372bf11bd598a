// Damaged blob files: flipped links, sizes and stamps, loops in chains and in
// the free list, truncated files; verify and repair log lines; and two
// processes noticing each other's header changes.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/test_support.h"
#include "tests/engine/core/storage/blob_file_test_support.h"

namespace engine::storage_testing {
namespace {

// Damages a small, known blob file one field at a time, then checks that reading, freeing and
// allocating raise a definite error instead of looping or handing out wrong data, and that the
// verify calls log and mend the damage. SetUp writes two values and a short free list and flushes
// them; a test patches the raw bytes, opens a fresh TBlobFile on them and runs the operation under
// test. The patches name fixed block numbers, so the case tables depend on the layout SetUp
// builds. Verify tests run first in report mode, then in repair mode. The last test forks a child
// and passes one file back and forth between two processes.
constexpr std::uint16_t kSize = 64;  // 46 data bytes a block
constexpr std::uint32_t kStampA = 7;
constexpr std::uint32_t kStampB = 9;
constexpr std::uint32_t kStampC = 11;
constexpr std::int32_t kLengthA = 120;  // blocks 1, 2, 3 (46 + 46 + 28)
constexpr std::int32_t kLengthB = 92;   // blocks 4, 5 (46 + 46)
// Freeing walks the chain and puts each block at the head of the list, so C's last block, 7, ends
// up first. The header then holds NextBlock 8 and FreeBlock 7.
constexpr std::int32_t kLengthC = 60;   // blocks 6, 7, then freed: free list 7 -> 6

// The fixture file: value A at 1, value B at 4, and C's freed blocks.
class BlobCorruptTest : public BlobFileTest {
 protected:
  // The assertions on block numbers 1, 4, 6 and 7 guard the layout that the patches rely on. If
  // allocation order changed, they would stop a test here rather than let it damage the wrong
  // block. The final flush matters because the patches work on the file, not on the cached blocks.
  void SetUp() override {
    BlobFileTest::SetUp();
    auto blob = Create(kSize);
    value_a_ = RandomBytes(kLengthA, 1);
    value_b_ = RandomBytes(kLengthB, 2);
    ASSERT_EQ(Store(*blob, value_a_, kStampA), 1);
    ASSERT_EQ(Store(*blob, value_b_, kStampB), 4);
    std::int32_t c = Store(*blob, RandomBytes(kLengthC, 3), kStampC);
    ASSERT_EQ(c, 6);
    blob->FreeRecordBlob(cursor_, c, false, 3, kStampC);
    ASSERT_EQ(blob->GetFreeBlock(), 7);
    Flush(*blob);
  }
  std::unique_ptr<TBlobFile> Open() { return OpenFile(kSize); }

  std::vector<std::uint8_t> value_a_;
  std::vector<std::uint8_t> value_b_;
};

// One changed field in value A's chain and the error a read of A must raise. The value is kept in
// 32 bits and cut to 16 when the field is narrow.
struct ReadCase {
  const char* name;
  std::int32_t block;  // 0: the header
  std::size_t field;
  std::uint32_t value;
  bool wide;  // 32-bit field, else 16-bit
  TEngineErrorCode error;
};

class BlobCorruptReadTest : public BlobCorruptTest, public ::testing::WithParamInterface<ReadCase> {};

// The patch goes in before Open, so the damaged field is read from the file and not hidden by a
// cached block. Reading B afterwards through the same object shows that the failed read left it
// usable.
TEST_P(BlobCorruptReadTest, ReadingADamagedChainRaisesWithoutCrashing) {
  const ReadCase c = GetParam();
  if (c.wide) {
    PatchBlock32(c.block, kSize, c.field, c.value);
  } else {
    PatchBlock16(c.block, kSize, c.field, static_cast<std::uint16_t>(c.value));
  }
  auto blob = Open();
  TEngineBuffer value;
  EXPECT_EQ(ErrorCodeOf([&] { blob->ReadValue(cursor_, 1, kStampA, value); }), c.error) << c.name;
  // Value B is untouched by every flip.
  EXPECT_EQ(Load(*blob, 4, kStampB), value_b_);
}

// Two kinds of damage are told apart. A chain that is well formed but too short gives
// ENGINE_ENDOFBLOB: with 10 used bytes in block 2 it yields 46 + 10 + 28 = 84 of 120, and cut
// after block 2 it yields 92. Impossible numbers and loops give ENGINE_MEMOCORRUPT. Counting bytes
// would not be enough to find the loop 1 -> 2 -> 1, since its blocks could still supply 120 bytes.
// A stamp that differs from the caller's gives ENGINE_KEYORRECDELETED, in a later block as well as
// in the first.
INSTANTIATE_TEST_SUITE_P(
    Flips, BlobCorruptReadTest,
    ::testing::Values(
        ReadCase{"used beyond the data area", 2, kUsedField, 200, false, ENGINE_MEMOCORRUPT},
        ReadCase{"used 65535", 3, kUsedField, 65535, false, ENGINE_MEMOCORRUPT},
        ReadCase{"used short", 2, kUsedField, 10, false, ENGINE_ENDOFBLOB},
        ReadCase{"second block back to first", 2, kNextField, 1, true, ENGINE_MEMOCORRUPT},
        ReadCase{"block to itself", 1, kNextField, 1, true, ENGINE_MEMOCORRUPT},
        ReadCase{"next beyond the file", 1, kNextField, 1000, true, ENGINE_MEMOCORRUPT},
        ReadCase{"next negative", 1, kNextField, 0xFFFFFFFF, true, ENGINE_MEMOCORRUPT},
        ReadCase{"chain cut early", 2, kNextField, 0, true, ENGINE_ENDOFBLOB},
        ReadCase{"total size huge", 1, kTotalSizeField, 0x7FFFFFFF, true, ENGINE_MEMOCORRUPT},
        ReadCase{"total size negative", 1, kTotalSizeField, 0xFFFFFF00, true, ENGINE_MEMOCORRUPT},
        ReadCase{"stamp of the first block", 1, kStampField, 1234, true, ENGINE_KEYORRECDELETED},
        ReadCase{"stamp of a later block", 3, kStampField, 1234, true, ENGINE_KEYORRECDELETED}));

// The file holds blocks 1 to 7, and 0 means no block, so these numbers fall outside on both sides.
// The reference must stay empty after the error.
TEST_F(BlobCorruptTest, BlockNumbersOutsideTheFileRaiseMemoCorrupt) {
  auto blob = Open();
  TBlockRef block;
  for (std::int32_t n : {0, -1, 9, 1000}) {
    EXPECT_EQ(ErrorCodeOf([&] { blob->GetBlock(cursor_, n, false, 1, block); }), ENGINE_MEMOCORRUPT) << n;
    EXPECT_FALSE(block);
  }
}

// The cut file ends at 512 + 2 * 64 = 640 bytes while its header still gives NextBlock 8. Block 3
// therefore passes the range check and the short read itself fails, which is why the error is
// ENGINE_READERR and not ENGINE_MEMOCORRUPT.
TEST_F(BlobCorruptTest, TruncatedFileRaisesReadErrorAndTruncatedHeaderFailsTheOpen) {
  std::string raw = Raw();
  SetRaw(raw.substr(0, BlockAt(3, kSize)));  // A's third block is gone
  {
    auto blob = Open();
    TEngineBuffer value;
    EXPECT_EQ(ErrorCodeOf([&] { blob->ReadValue(cursor_, 1, kStampA, value); }), ENGINE_READERR);
  }
  // 100 bytes are fewer than the 512 of the header, so the open cannot complete.
  SetRaw(raw.substr(0, 100));
  // Built by hand instead of through Open(), so that the object outlives the failed call and can
  // be asked whether it is open.
  TBlobFile blob(table_);
  blob.SetBlockSize(kSize);
  blob.SetFileName(Path("T.BLB"));
  EXPECT_EQ(ErrorCodeOf([&] { blob.Open(); }), ENGINE_READERR);
  EXPECT_FALSE(blob.IsOpen());
}

// The blocks in the loop carry the right stamp, so the stamp check cannot end the walk; the loop
// itself has to be noticed, with and without adopt.
TEST_F(BlobCorruptTest, FreeingALoopingChainRaisesInsteadOfWalkingForever) {
  for (bool adopt : {false, true}) {
    // Patched again on each pass, so both start from the same loop whatever the pass before left
    // behind.
    PatchBlock32(3, kSize, kNextField, 1);  // 1 -> 2 -> 3 -> 1
    auto blob = Open();
    std::int32_t first = 1;
    EXPECT_EQ(ErrorCodeOf([&] { blob->FreeRecordBlob(cursor_, first, adopt, 1, kStampA); }),
              ENGINE_MEMOCORRUPT);
    // A failed free must not clear the caller's reference, or the record would lose its value.
    EXPECT_EQ(first, 1);
  }
}

// Without adopt, a stamp that differs from the one passed in stops the free, whether the odd stamp
// sits in a later block (1234 in block 2) or is the caller's own (99). With adopt the chain is
// freed in spite of the stamp. Freeing reports the mismatch as ENGINE_MEMOCORRUPT, where reading
// reports ENGINE_KEYORRECDELETED.
TEST_F(BlobCorruptTest, FreeingWithAForeignStampNeedsAdopt) {
  PatchBlock32(2, kSize, kStampField, 1234);
  auto blob = Open();
  std::int32_t first = 1;
  EXPECT_EQ(ErrorCodeOf([&] { blob->FreeRecordBlob(cursor_, first, false, 1, kStampA); }),
            ENGINE_MEMOCORRUPT);
  // Takes cached blocks and header back to what the file holds, so the next calls do not start
  // from a half-finished free.
  blob->DropAllBlocks();
  blob->ReadHeader();
  // A variable of its own, so that first still names block 1 for the adopting call below.
  std::int32_t wrong_stamp = 1;
  EXPECT_EQ(ErrorCodeOf([&] { blob->FreeRecordBlob(cursor_, wrong_stamp, false, 1, 99); }),
            ENGINE_MEMOCORRUPT);
  EXPECT_TRUE(blob->FreeRecordBlob(cursor_, first, true, 1, kStampA));
  EXPECT_EQ(first, 0);
  // The last block freed, 3, now heads the list in place of 7.
  EXPECT_EQ(blob->GetFreeBlock(), 3);
}

struct FreeListCase {
  const char* name;
  std::int32_t block;  // 0: the header's FreeBlock
  std::uint32_t next;
  // How many allocations succeed before one is refused. With block 6 linked to 999, block 7 is
  // handed out, then taking 6 meets the bad link: one good allocation.
  int good_allocations;  // before the damage shows
};

class BlobFreeListTest : public BlobCorruptTest, public ::testing::WithParamInterface<FreeListCase> {};

// Checks the damaged list in two ways: block by block through AllocateBlock, then through
// WriteValue, which allocates for itself.
TEST_P(BlobFreeListTest, ADamagedFreeListNeverHandsOutABlockTwice) {
  const FreeListCase c = GetParam();
  if (c.block == 0) {
    PatchHeader32(kFreeBlockField, c.next);
  } else {
    PatchBlock32(c.block, kSize, kNextField, c.next);
  }
  auto blob = Open();
  // Keeps the allocated blocks referenced while the next ones are requested, as a caller filling
  // several blocks would.
  std::vector<TBlockRef> held;
  for (int i = 0; i < c.good_allocations; ++i) {
    held.emplace_back();
    blob->AllocateBlock(cursor_, held.back());
  }
  TBlockRef block;
  EXPECT_EQ(ErrorCodeOf([&] { blob->AllocateBlock(cursor_, block); }), ENGINE_MEMOCORRUPT) << c.name;
  // Lets the references go before the cache is dropped, so none points to a block of the old
  // state.
  held.clear();

  // A value written over the damaged list is refused rather than crossed.
  blob->DropAllBlocks();
  // Restores the list head from the file; the allocations above moved it in memory.
  blob->ReadHeader();
  // Four blocks' worth, while the free list has two blocks at most. The write is thus bound to
  // reach the damage even in the loop of two, where blocks 7 and 6 are handed out first.
  const auto value = RandomBytes(4 * 46, 4);
  std::int32_t first = 0;
  EXPECT_EQ(ErrorCodeOf([&] { blob->WriteValue(cursor_, first, 20, value.data(), 4 * 46); }),
            ENGINE_MEMOCORRUPT)
      << c.name;
}

// In the loop of two the list runs 7 -> 6 -> 7: both blocks are good once, and the third request
// would get 7 again. The self loop is refused at once, before 7 is handed out at all. The value
// 0xFFFFFFF0 is -16 as a signed block number.
INSTANTIATE_TEST_SUITE_P(Cases, BlobFreeListTest,
                         ::testing::Values(FreeListCase{"loop of two", 6, 7, 2},
                                           FreeListCase{"self loop", 7, 7, 0},
                                           FreeListCase{"link beyond the file", 6, 999, 1},
                                           FreeListCase{"header beyond the file", 0, 999, 0},
                                           FreeListCase{"header negative", 0, 0xFFFFFFF0, 0}));

// ---- Verify and repair ------------------------------------------------------

struct HeaderVerifyCase {
  const char* name;
  // Edits the raw image in place before it is written back to disk.
  std::function<void(std::string&)> damage;
  // The expected log lines in order, without the ", error fixed" that a repair adds. An empty list
  // means VerifyHeader must return true.
  std::vector<std::string> lines;
  std::int32_t next_block_after_repair;
  std::int32_t free_block_after_repair;
  std::size_t size_after_repair;
};

// Offset just past the given number of blocks, which is also the size of a file holding them:
// FileEnd(7) is 512 + 7 * 64 = 960.
std::size_t FileEnd(std::int32_t blocks) { return 512 + static_cast<std::size_t>(blocks) * kSize; }

class BlobVerifyHeaderTest : public BlobCorruptTest,
                             public ::testing::WithParamInterface<HeaderVerifyCase> {};

// VerifyHeader returns whether the file was sound on arrival, so a repair that succeeds still
// returns false. A second call, after the repair has been flushed, is what proves the damage is
// gone.
TEST_P(BlobVerifyHeaderTest, LogsEachProblemAndRepairsIt) {
  const HeaderVerifyCase& c = GetParam();
  std::string raw = Raw();
  c.damage(raw);
  SetRaw(raw);
  {
    auto blob = Open();
    // Cleared after the open, so that the comparison covers what VerifyHeader itself logs.
    cursor_.log.clear();
    EXPECT_EQ(blob->VerifyHeader(cursor_, true), c.lines.empty()) << c.name;
    EXPECT_EQ(cursor_.log, c.lines) << c.name;
    EXPECT_EQ(Raw(), raw);  // verifying changes nothing
  }
  std::vector<std::string> fixed;
  for (const std::string& line : c.lines) fixed.push_back(line + ", error fixed");
  auto blob = Open();
  cursor_.log.clear();
  EXPECT_EQ(blob->VerifyHeader(cursor_, false), c.lines.empty()) << c.name;
  EXPECT_EQ(cursor_.log, fixed) << c.name;
  EXPECT_EQ(blob->GetVersion(), 5);
  // Holds for the sound case too: a repair pass marks the header changed even when it finds
  // nothing to mend.
  EXPECT_TRUE(blob->IsHeaderChanged());
  EXPECT_EQ(blob->GetNextBlock(), c.next_block_after_repair) << c.name;
  EXPECT_EQ(blob->GetFreeBlock(), c.free_block_after_repair) << c.name;
  Flush(*blob);
  EXPECT_EQ(dir_.FileSize("T.BLB"), c.size_after_repair) << c.name;
  // A second pass finds nothing.
  cursor_.log.clear();
  EXPECT_TRUE(blob->VerifyHeader(cursor_, true)) << c.name;
  EXPECT_TRUE(cursor_.log.empty()) << c.name << ": " << (cursor_.log.empty() ? "" : cursor_.log[0]);
}

const char kNotAligned[] = "BLOB blocks not aligned on even block size boundaries";
const char kBadCount[] = "Physical BLOB block count not correct";
const char kBadFreeHeader[] = "Invalid free BLOB block pointer in header";

// The size of the file decides the block count: seven whole blocks give NextBlock 8 whether the
// header said 12 or 4. A free pointer of 8 equals NextBlock and is the first number outside. When
// the bad link sits in block 6 and not in the header, the head stays at 7 and the repair changes
// the list behind it, so that the second pass is silent.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlobVerifyHeaderTest,
    ::testing::Values(
        HeaderVerifyCase{"sound", [](std::string&) {}, {}, 8, 7, FileEnd(7)},
        HeaderVerifyCase{"two and a half blocks",
                         [](std::string& raw) {
                           // Leaves 512 + 128 + 32 = 672 bytes. The half block breaks the
                           // alignment, and NextBlock 8 no longer fits, hence two lines. Repair
                           // keeps the two whole blocks and cuts the file to 640.
                           raw.resize(FileEnd(2) + kSize / 2);
                           // Block 7 is gone with the cut, so a pointer left at 7 would be a
                           // further fault in a case about alignment and count.
                           PutLe32(raw, kFreeBlockField, 0);
                         },
                         {kNotAligned, kBadCount},
                         3,
                         0,
                         FileEnd(2)},
        HeaderVerifyCase{"block count too high",
                         [](std::string& raw) { PutLe32(raw, kNextBlockField, 12); },
                         {kBadCount},
                         8,
                         7,
                         FileEnd(7)},
        HeaderVerifyCase{"block count too low",
                         [](std::string& raw) {
                           PutLe32(raw, kNextBlockField, 4);
                           // With the count at 4, a head of 7 would lie outside as well; zero
                           // keeps the case to one fault. The repair leaves it at 0.
                           PutLe32(raw, kFreeBlockField, 0);
                         },
                         {kBadCount},
                         8,
                         0,
                         FileEnd(7)},
        HeaderVerifyCase{"free pointer in an empty file",
                         [](std::string& raw) {
                           raw.resize(512);
                           // With NextBlock 1 the header agrees with a file without blocks, so the
                           // free pointer still at 7 is the one thing wrong.
                           PutLe32(raw, kNextBlockField, 1);
                         },
                         {kBadFreeHeader},
                         1,
                         0,
                         512},
        HeaderVerifyCase{"free pointer beyond the blocks",
                         [](std::string& raw) { PutLe32(raw, kFreeBlockField, 8); },
                         {kBadFreeHeader},
                         8,
                         0,
                         FileEnd(7)},
        HeaderVerifyCase{"free pointer negative",
                         [](std::string& raw) { PutLe32(raw, kFreeBlockField, 0xFFFFFFFE); },
                         {kBadFreeHeader},
                         8,
                         0,
                         FileEnd(7)},
        HeaderVerifyCase{"loop in the free list",
                         [](std::string& raw) { PutLe32(raw, BlockAt(6, kSize) + kNextField, 7); },
                         {"Recursive free BLOB block pointer in BLOB file"},
                         8,
                         7,
                         FileEnd(7)},
        HeaderVerifyCase{"free link beyond the blocks",
                         [](std::string& raw) { PutLe32(raw, BlockAt(6, kSize) + kNextField, 50); },
                         {"Invalid free BLOB block pointer in BLOB file"},
                         8,
                         7,
                         FileEnd(7)}));

struct ChainVerifyCase {
  const char* name;
  // Block to patch, or 0 to leave the file as SetUp made it.
  std::int32_t block;
  std::size_t field;
  std::uint32_t value;
  bool wide;
  // Passed on to VerifyChain: accept blocks with another stamp and take them over for this record.
  bool adopt;
  std::uint32_t stamp;             // the record's stamp
  std::vector<std::string> texts;  // each followed by the record number
  // 0 when the value cannot be kept and the record must lose its reference.
  std::int32_t first_after_repair;
  std::int32_t length_after_repair;  // what a read gives after repair (when first is kept)
};

class BlobVerifyChainTest : public BlobCorruptTest, public ::testing::WithParamInterface<ChainVerifyCase> {};

// Runs VerifyChain in report mode, which must leave the reference alone, then in repair mode, and
// last reads the mended value back. As with the header, the return value tells whether the chain
// was sound before the repair.
TEST_P(BlobVerifyChainTest, LogsTheRecordNumberAndRepairsTheChain) {
  const ChainVerifyCase& c = GetParam();
  if (c.block != 0) {
    if (c.wide) {
      PatchBlock32(c.block, kSize, c.field, c.value);
    } else {
      PatchBlock16(c.block, kSize, c.field, static_cast<std::uint16_t>(c.value));
    }
  }
  std::vector<std::string> lines;
  // 17 is the record number passed to VerifyChain below; the log texts end with it.
  for (const std::string& text : c.texts) lines.push_back(text + "17");
  {
    auto blob = Open();
    std::int32_t first = 1;
    EXPECT_EQ(blob->VerifyChain(cursor_, true, c.adopt, 17, c.stamp, first), lines.empty()) << c.name;
    EXPECT_EQ(first, 1);
    EXPECT_EQ(cursor_.log, lines) << c.name;
  }
  cursor_.log.clear();
  std::vector<std::string> fixed;
  for (const std::string& line : lines) fixed.push_back(line + ", error fixed");
  auto blob = Open();
  std::int32_t first = 1;
  EXPECT_EQ(blob->VerifyChain(cursor_, false, c.adopt, 17, c.stamp, first), lines.empty()) << c.name;
  EXPECT_EQ(cursor_.log, fixed) << c.name;
  EXPECT_EQ(first, c.first_after_repair) << c.name;
  Flush(*blob);
  // Forces the read below to fetch the repaired blocks from the file, so that it checks what was
  // written and not what is cached.
  blob->DropAllBlocks();
  if (first != 0) {
    // Reading with the record's stamp also checks adoption: with stamp 55 it works only if the
    // repair restamped the blocks from 7 to 55.
    const auto value = Load(*blob, first, c.stamp);
    EXPECT_EQ(static_cast<std::int32_t>(value.size()), c.length_after_repair) << c.name;
    // Repair may shorten the value but not alter it, so what remains must be the beginning of A.
    EXPECT_TRUE(std::equal(value.begin(), value.end(), value_a_.begin())) << c.name;
    cursor_.log.clear();
    // Adopt is off here, so blocks still carrying a foreign stamp would be reported.
    EXPECT_TRUE(blob->VerifyChain(cursor_, true, false, 17, c.stamp, first)) << c.name;
    EXPECT_TRUE(cursor_.log.empty()) << c.name << ": " << (cursor_.log.empty() ? "" : cursor_.log[0]);
  }
}

const char kBadOffset[] = "Invalid BLOB offset in BLOB file for physical record # ";
const char kSizeMismatch[] = "BLOB size mismatch in BLOB file for physical record # ";
const char kBadBlockSize[] = "Invalid block size in BLOB file for physical record # ";
const char kBadIntra[] = "Invalid intra-block pointer in BLOB file for physical record # ";
const char kRecursive[] = "Recursive intra-block pointer in BLOB file for physical record # ";

// Repair keeps the longest usable front part of the chain and sets the total size to match. A link
// to 1000 in block 1 leaves 46 bytes, and a break after block 2 leaves 92. A used count of 10 in
// block 1 ends the value there, since a block before the last has to be full. When 3 points back
// to 1 the bytes still add up to 120, so no size line follows. A used count of 900 in the last
// block is worked out again from the total: 120 - 92 = 28. A foreign first block or a total size
// of zero or less gives up the whole value.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlobVerifyChainTest,
    ::testing::Values(
        ChainVerifyCase{"sound", 0, 0, 0, true, false, kStampA, {}, 1, kLengthA},
        ChainVerifyCase{"foreign stamp", 0, 0, 0, true, false, 55, {kBadOffset}, 0, 0},
        ChainVerifyCase{"foreign stamp adopted", 0, 0, 0, true, true, 55, {}, 1, kLengthA},
        ChainVerifyCase{
            "total size zero", 1, kTotalSizeField, 0, true, false, kStampA, {kSizeMismatch}, 0, 0},
        ChainVerifyCase{"total size negative",
                        1,
                        kTotalSizeField,
                        0xFFFFFFFF,
                        true,
                        false,
                        kStampA,
                        {kSizeMismatch},
                        0,
                        0},
        ChainVerifyCase{"total size too large",
                        1,
                        kTotalSizeField,
                        500,
                        true,
                        false,
                        kStampA,
                        {kSizeMismatch},
                        1,
                        kLengthA},
        ChainVerifyCase{"first block short",
                        1,
                        kUsedField,
                        10,
                        false,
                        false,
                        kStampA,
                        {kBadBlockSize, kSizeMismatch},
                        1,
                        10},
        ChainVerifyCase{"pointer beyond the file",
                        1,
                        kNextField,
                        1000,
                        true,
                        false,
                        kStampA,
                        {kBadIntra, kSizeMismatch},
                        1,
                        46},
        ChainVerifyCase{
            "pointer zero midway", 2, kNextField, 0, true, false, kStampA, {kSizeMismatch}, 1, 92},
        ChainVerifyCase{"second block back to the first",
                        2,
                        kNextField,
                        1,
                        true,
                        false,
                        kStampA,
                        {kRecursive, kSizeMismatch},
                        1,
                        92},
        ChainVerifyCase{
            "block to itself", 2, kNextField, 2, true, false, kStampA, {kRecursive, kSizeMismatch}, 1, 92},
        ChainVerifyCase{"last block back to the first",
                        3,
                        kNextField,
                        1,
                        true,
                        false,
                        kStampA,
                        {kRecursive},
                        1,
                        kLengthA},
        ChainVerifyCase{"later block of another value",
                        3,
                        kStampField,
                        1234,
                        true,
                        false,
                        kStampA,
                        {kBadIntra, kSizeMismatch},
                        1,
                        92},
        ChainVerifyCase{"later block adopted", 3, kStampField, 1234, true, true, kStampA, {}, 1, kLengthA},
        ChainVerifyCase{"last block used beyond the data area",
                        3,
                        kUsedField,
                        900,
                        false,
                        false,
                        kStampA,
                        {kBadBlockSize},
                        1,
                        kLengthA},
        ChainVerifyCase{
            "prev links are not checked", 2, kPrevField, 77, true, false, kStampA, {}, 1, kLengthA}));

// Block 40 lies beyond the seven in the file, so the repair clears the reference. A reference of 0
// means the record has no value, which is sound and logs nothing.
TEST_F(BlobCorruptTest, VerifyChainReportsAFirstBlockOutsideTheFile) {
  auto blob = Open();
  std::int32_t first = 40;
  EXPECT_FALSE(blob->VerifyChain(cursor_, false, false, 3, kStampA, first));
  EXPECT_EQ(cursor_.log, (std::vector<std::string>{std::string(kBadOffset) + "3, error fixed"}));
  EXPECT_EQ(first, 0);
  std::int32_t none = 0;
  EXPECT_TRUE(blob->VerifyChain(cursor_, true, false, 3, kStampA, none));
}

// Wrong prev links do not count as damage, so the call returns true, yet a repair still sets them
// while it walks the chain: 0 for block 1 and 2 for block 3.
TEST_F(BlobCorruptTest, RepairSetsPrevLinksAlongTheChain) {
  PatchBlock32(1, kSize, kPrevField, 5);
  PatchBlock32(3, kSize, kPrevField, 9);
  auto blob = Open();
  std::int32_t first = 1;
  EXPECT_TRUE(blob->VerifyChain(cursor_, false, false, 1, kStampA, first));
  Flush(*blob);
  const std::string raw = Raw();
  EXPECT_EQ(ReadRawBlock(raw, 1, kSize).prev, 0);
  EXPECT_EQ(ReadRawBlock(raw, 3, kSize).prev, 2);
}

// ---- Two processes --------------------------------------------------------

using engine::testing::Signal;

// The parent writes first, the child sees it and appends, then the parent sees that. With 494 data
// bytes a block, 1500 bytes take blocks 1 to 4 and leave NextBlock 5; the child's 700 bytes take 5
// and 6 and leave 7.
TEST_F(BlobFileTest, TwoProcessesSeeEachOthersHeaderChangesThroughTheCounter) {
  // Creates the file and closes it before the fork, so each process opens a handle of its own
  // instead of inheriting one.
  Create().reset();
  const auto parent_value = RandomBytes(1500, 21);
  const auto child_value = RandomBytes(700, 22);
  // Made before the fork so that both processes share them. They fix the order of the steps;
  // without them a check could run before the write it looks for.
  Signal child_opened, parent_wrote, child_wrote;
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::alarm(20);
    // Test assertions made in the child would not reach the parent's results, so each check sets
    // its own bit and the sum travels back as the exit status. For example, 4 means the parent's
    // value came back wrong.
    int result = 0;
    try {
      auto blob = OpenFile();
      // Sent once the header has been read, so the parent's write is sure to come after the
      // child's copy was taken.
      child_opened.Send();
      if (!parent_wrote.Wait()) ::_exit(10);
      // Besides reporting the change, this call takes over the new header, which is why
      // GetNextBlock below gives 5 without a ReadHeader.
      if (!blob->HeaderChanged()) result |= 1;
      blob->DropAllBlocks();
      if (blob->GetNextBlock() != 5) result |= 2;
      if (Load(*blob, 1, 1) != parent_value) result |= 4;
      std::int32_t first = Store(*blob, child_value, 2);
      if (first != 5) result |= 8;
      blob->BumpChangeCount();
      Flush(*blob);
      if (blob->HeaderChanged()) result |= 16;  // its own write moves nothing
      child_wrote.Send();
    } catch (...) {
      // Keeps an exception from leaving the block and running on into the child's copy of the test
      // runner.
      result |= 64;
    }
    ::_exit(result);
  }
  auto blob = OpenFile();
  ASSERT_TRUE(child_opened.Wait());
  // Taken before the parent writes, as the base for checking that the flush raised the counter.
  const std::int32_t seen = blob->GetChangeCount();
  EXPECT_FALSE(blob->HeaderChanged());
  EXPECT_EQ(Store(*blob, parent_value, 1), 1);
  Flush(*blob);
  EXPECT_GT(blob->GetChangeCount(), seen);
  parent_wrote.Send();
  ASSERT_TRUE(child_wrote.Wait());
  EXPECT_TRUE(blob->HeaderChanged());
  // Blocks cached before the child's write may be out of date, so they are dropped before the
  // load.
  blob->DropAllBlocks();
  EXPECT_EQ(blob->GetNextBlock(), 7);
  EXPECT_EQ(Load(*blob, 5, 2), child_value);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // False if the child was ended by its alarm signal, in which case there is no exit status to
  // look at.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace engine::storage_testing
