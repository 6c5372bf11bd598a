// A reader's walk through the data file (PeekRecord): the block its last
// read kept serves the slots that follow without a read of their own or a
// record object each, and never outlives what the file holds: a write, the
// buffers dropped after another user's change, and an encrypted table (whose
// slots unscramble in place) each leave it behind.
#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <vector>

#include "engine/core/storage/data_file.h"
#include "engine/core/storage/data_file_peek.h"
#include "tests/engine/core/storage/data_file_test_util.h"
#include "tests/engine/core/storage/storage_fixture.h"

namespace engine::perf_scan_block_test {
namespace {

using storage_testing::kQtySlot;
using storage_testing::QtyOf;
using storage_testing::SetQty;

class PerfScanBlockTest : public storage_testing::SampleDataFileTest {
 protected:
  PerfScanBlockTest() : SampleDataFileTest("PARTES.DAT") {}

  std::int32_t Qty(std::span<const std::uint8_t> bytes, const TDataFile& file) const {
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data() + file.GetFieldDesc(kQtySlot).Offset + 1, sizeof value);
    return value;
  }

  std::int32_t PeekQty(TDataFile& file, std::int32_t slot, bool forward = true) {
    std::span<const std::uint8_t> bytes;
    EXPECT_TRUE(file.PeekRecord(&cursor_, slot, forward, bytes));
    EXPECT_EQ(bytes.size(), size_);
    EXPECT_EQ(GetRecordId(bytes), slot);
    EXPECT_EQ(GetRecordLink(bytes), slot);
    return Qty(bytes, file);
  }
};

TEST_F(PerfScanBlockTest, AWalkReadsEachBlockOnceAndKeepsTheBufferLimit) {
  constexpr int kRecords = 3000;
  auto file = TableOf(kRecords, 3);
  // The walk's first read is a block; the reads that go on from it take in
  // more, as they fill no buffers.
  const int per_block = file->RecordsPerBlock();
  const int per_read = file->RecordsPerWalkRead();
  ASSERT_GT(per_read, per_block);
  ASSERT_GT(per_block, 1);
  ASSERT_LT(per_block + per_read, kRecords);
  const int blocks = 1 + (kRecords - per_block + per_read - 1) / per_read;
  for (const bool forward : {true, false}) {
    SCOPED_TRACE(forward ? "forward" : "backward");
    file->DiscardRecords();
    cursor_.begin_read_locked_calls = 0;
    for (int i = 1; i <= kRecords; ++i) {
      const int slot = forward ? i : kRecords + 1 - i;
      ASSERT_EQ(PeekQty(*file, slot, forward), slot);
      ASSERT_LE(file->BufferedCount(), 3u);
    }
    // Backwards the first read starts at the last slot, so the blocks are
    // cut from the other end: at most one more.
    EXPECT_GE(cursor_.begin_read_locked_calls, blocks);
    EXPECT_LE(cursor_.begin_read_locked_calls, blocks + 1);
  }
}

TEST_F(PerfScanBlockTest, AChangeReportedBeforeTheReadIsPassedOn) {
  auto file = TableOf(20, 10);
  cursor_.table_changed = true;
  cursor_.changed_once = true;
  std::span<const std::uint8_t> bytes;
  EXPECT_FALSE(file->PeekRecord(&cursor_, 4, true, bytes));
  EXPECT_EQ(PeekQty(*file, 4), 4);
}

TEST_F(PerfScanBlockTest, AWrittenRecordIsNotServedFromTheBlockReadBefore) {
  auto file = TableOf(40, 1);
  {
    // Read (keeping its block) and changed in the buffer only.
    TRecordPin pin;
    ASSERT_TRUE(file->GetRecord(&cursor_, 5, true, true, true, pin));
    SetQty(*file, *pin, 999);
  }
  const int reads = cursor_.begin_read_locked_calls;
  EXPECT_EQ(PeekQty(*file, 6), 6);  // from the kept block
  EXPECT_EQ(cursor_.begin_read_locked_calls, reads);
  EXPECT_EQ(PeekQty(*file, 5), 999);  // the changed buffer comes first
  ASSERT_TRUE(file->WriteRecords());
  {
    // A new slot takes the only place: the written record leaves the buffers.
    TRecordPin added;
    ASSERT_TRUE(file->GetRecord(nullptr, file->GetNextSlot(), false, false, true, added));
    added->Clear(true);
  }
  EXPECT_EQ(PeekQty(*file, 5), 999);
  EXPECT_EQ(PeekQty(*file, 7), 7);
}

// Both walks take a slot of their block from the block unless the buffers
// hold a change of it: whatever happened to the buffered record of slot 5
// after the block was read, each walk hands out what the buffers say.
TEST_F(PerfScanBlockTest, BothWalksHandOutEachBufferedRecordAsItsChangesLeftIt) {
  enum class TJournal { kNone, kCommit, kRollback };
  struct TCase {
    const char* name;
    TJournal journal;   // around the change
    std::int32_t set;   // the QTY written into slot 5's buffer (0: none)
    bool held;          // slot 5 stays pinned through the walks
    bool dropped;       // the buffers are dropped after the change
    std::int32_t qty;   // slot 5's QTY after the change
    bool block_kept;    // the reader's walk still has its block
  };
  const TCase cases[] = {
      {"buffered, unchanged", TJournal::kNone, 0, false, false, 5, true},
      {"changed in the buffer", TJournal::kNone, 999, false, false, 999, true},
      {"changed and still held", TJournal::kNone, 998, true, false, 998, true},
      {"changed under a journal that commits", TJournal::kCommit, 997, false, false, 997, true},
      {"changed under a journal that rolls back", TJournal::kRollback, 996, false, false, 5, true},
      {"changed, then the buffers dropped", TJournal::kNone, 995, false, true, 5, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto file = TableOf(40, 8);
    ASSERT_GT(file->RecordsPerBlock(), 8);
    TRecordPin pin;  // goes before the file
    // Slot 5 is buffered, the reader's walk keeps a block from slot 1 on,
    // then slot 5 changes (found in the buffers: no read).
    ASSERT_TRUE(file->GetRecord(&cursor_, 5, false, false, true, pin));
    pin.Release();
    EXPECT_EQ(PeekQty(*file, 1), 1);
    if (c.journal != TJournal::kNone) file->BeginJournal();
    ASSERT_TRUE(file->GetRecord(&cursor_, 5, true, true, true, pin));
    if (c.set != 0) SetQty(*file, *pin, c.set);
    if (!c.held) pin.Release();
    if (c.journal == TJournal::kCommit) file->CommitJournal();
    if (c.journal == TJournal::kRollback) file->RollbackJournal();
    if (c.dropped) file->DiscardRecords();
    const int reads = cursor_.begin_read_locked_calls;
    for (std::int32_t slot = 2; slot <= 8; ++slot) EXPECT_EQ(PeekQty(*file, slot), slot == 5 ? c.qty : slot);
    if (c.block_kept) {
      EXPECT_EQ(cursor_.begin_read_locked_calls, reads);
    }
    // A filter's pass reads a block of its own after the change.
    TRecordPeek peek;
    for (std::int32_t slot = 1; slot <= 8; ++slot) {
      std::span<const std::uint8_t> bytes;
      ASSERT_TRUE(file->PeekRecord(&cursor_, slot, peek, bytes));
      EXPECT_EQ(Qty(bytes, *file), slot == 5 ? c.qty : slot) << "slot " << slot;
    }
    // Slot 5 came in the pass's block (slot 1, buffered, from the buffers).
    EXPECT_LE(peek.first, 5);
    EXPECT_GT(peek.first + peek.count, 5);
  }
}

TEST_F(PerfScanBlockTest, DroppedBuffersTakeTheKeptBlockAlong) {
  auto file = TableOf(40, 4);
  EXPECT_EQ(PeekQty(*file, 1), 1);
  // Another user rewrites slot 3 on disk; the table, seeing the moved
  // counter, drops its buffers.
  {
    auto other = OpenFile();
    TRecordPin pin;
    ASSERT_TRUE(other->GetRecord(nullptr, 3, false, false, true, pin));
    SetQty(*other, *pin, 333);
    pin.Release();
    ASSERT_TRUE(other->WriteRecords());
  }
  EXPECT_EQ(PeekQty(*file, 2), 2);
  file->DiscardRecords();
  EXPECT_EQ(PeekQty(*file, 3), 333);
}

TEST_F(PerfScanBlockTest, AnEncryptedTableWalksToTheSameValues) {
  storage_testing::TableOptions options;
  options.encrypted = true;
  options.password = "Llave";
  storage_testing::CreateTable(table_, path_, fields_, options);
  auto file = TableOf(120, 2);
  ASSERT_TRUE(file->IsEncrypted());
  for (const bool forward : {true, false}) {
    file->DiscardRecords();
    for (int i = 1; i <= 120; ++i) {
      const int slot = forward ? i : 121 - i;
      ASSERT_EQ(PeekQty(*file, slot, forward), slot);
    }
  }
}

}  // namespace
}  // namespace engine::perf_scan_block_test
