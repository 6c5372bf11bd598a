// Data file: record buffering, block reads, run writes and the record
// objects themselves.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <random>
#include <vector>

#include "engine/core/storage/data_file.h"
#include "tests/engine/core/storage/data_file_test_util.h"
#include "tests/engine/core/storage/storage_fixture.h"

namespace engine::storage_testing {
namespace {

class DataFileRecordsTest : public SampleDataFileTest {
 protected:
  DataFileRecordsTest() : SampleDataFileTest("REPOSTAJES.DAT") {}
};

TEST_F(DataFileRecordsTest, ScanKeepsAtMostTheBufferLimit) {
  auto file = TableOf(1000, 3);
  EXPECT_EQ(file->BufferLimit(), 3);
  struct Scan {
    bool forward;
    bool cursor_order;
  };
  for (const Scan scan : {Scan{true, false}, Scan{true, true}, Scan{false, true}, Scan{false, false}}) {
    file->DiscardRecords();
    for (int i = 1; i <= 1000; ++i) {
      const int slot = scan.forward ? i : 1001 - i;
      TRecordPin pin;
      ASSERT_TRUE(file->GetRecord(&cursor_, slot, true, scan.cursor_order, scan.forward, pin));
      ASSERT_EQ(pin->RecordNo(), slot);
      ASSERT_EQ(QtyOf(*file, *pin), slot);
      ASSERT_EQ(pin->GetRecordId(), slot);
      ASSERT_LE(file->BufferedCount(), 3u);
    }
    EXPECT_EQ(file->BufferLimit(), 3);
  }
}

TEST_F(DataFileRecordsTest, BlockReadNeverRecyclesTheAskedRecord) {
  // One buffered record at most, blocks of many: every other slot of the
  // block competes for the one place.
  auto file = TableOf(40, 1);
  struct Case {
    std::int32_t slot;
    bool forward;
    bool cursor_order;
    int read_ahead;
  };
  const Case cases[] = {{1, true, false, -1}, {20, true, true, 30}, {40, false, true, -1},
                        {25, false, false, -1}, {39, true, false, -1}};
  for (const Case& c : cases) {
    cursor_.read_ahead = c.read_ahead;
    file->DiscardRecords();
    TRecordPin pin;
    ASSERT_TRUE(file->GetRecord(&cursor_, c.slot, true, c.cursor_order, c.forward, pin));
    EXPECT_EQ(pin->RecordNo(), c.slot);
    EXPECT_EQ(QtyOf(*file, *pin), c.slot);
    EXPECT_EQ(file->BufferedCount(), 1u);
  }
}

TEST_F(DataFileRecordsTest, BlockNearTheEndDeliversOnlyExistingSlots) {
  auto file = TableOf(5, 100);
  TRecordPin pin;
  ASSERT_TRUE(file->GetRecord(&cursor_, 4, true, false, true, pin));
  EXPECT_EQ(file->BufferedCount(), 2u);  // 4 and 5
  pin.Release();
  // The cursor asks for more than there is: still only the slots that exist.
  file->DiscardRecords();
  cursor_.read_ahead = 50;
  ASSERT_TRUE(file->GetRecord(&cursor_, 3, true, true, true, pin));
  EXPECT_EQ(file->BufferedCount(), 3u);
  EXPECT_EQ(QtyOf(*file, *pin), 3);
}

TEST_F(DataFileRecordsTest, AppendedSlotNotYetWrittenDoesNotBreakReadAhead) {
  auto file = TableOf(5, 100);
  TRecordPin appended;
  ASSERT_TRUE(file->GetRecord(&cursor_, 6, false, false, true, appended));
  appended->Clear(true);
  SetQty(*file, *appended, 600);
  file->DiscardRecords();  // the appended record stays with its holder
  TRecordPin pin;
  ASSERT_TRUE(file->GetRecord(&cursor_, 5, true, false, true, pin));
  EXPECT_EQ(QtyOf(*file, *pin), 5);
  EXPECT_EQ(QtyOf(*file, *appended), 600);
}

TEST_F(DataFileRecordsTest, SlotZeroAndSlotsBeyondTheEnd) {
  auto file = TableOf(5, 100);
  TRecordPin pin;
  EXPECT_EQ(ErrorCodeOf([&] { file->GetRecord(&cursor_, 0, false, false, true, pin); }), ENGINE_FILECORRUPT);
  EXPECT_EQ(ErrorCodeOf([&] { file->GetRecord(&cursor_, -4, false, false, true, pin); }), ENGINE_FILECORRUPT);
  // Beyond NextSlot: a short read, refused outside a transaction...
  EXPECT_EQ(ErrorCodeOf([&] { file->GetRecord(&cursor_, 9, true, false, true, pin); }), ENGINE_READERR);
  // ...accepted inside one after a write, and then the slot is missing.
  table_.transaction_lock_held = true;
  table_.written = true;
  EXPECT_EQ(ErrorCodeOf([&] { file->GetRecord(&cursor_, 9, true, false, true, pin); }), ENGINE_FILECORRUPT);
  EXPECT_FALSE(pin);
  EXPECT_EQ(file->GetNextSlot(), 6);
}

TEST_F(DataFileRecordsTest, ChangedTableStopsTheRead) {
  auto file = TableOf(5, 100);
  cursor_.table_changed = true;
  cursor_.changed_once = true;
  TRecordPin pin;
  EXPECT_FALSE(file->GetRecord(&cursor_, 2, false, false, true, pin));
  EXPECT_FALSE(pin);
  EXPECT_EQ(file->BufferedCount(), 0u);
  EXPECT_TRUE(file->GetRecord(&cursor_, 2, false, false, true, pin));
  EXPECT_EQ(cursor_.begin_read_locked_calls, 2);
  // Buffered records are served without asking.
  EXPECT_TRUE(file->GetRecord(&cursor_, 2, false, false, true, pin));
  EXPECT_EQ(cursor_.begin_read_locked_calls, 2);
  // With strict change detection the data file does not ask at all.
  table_.settings.StrictChangeDetection = true;
  cursor_.table_changed = true;
  EXPECT_TRUE(file->GetRecord(&cursor_, 4, false, false, true, pin));
  EXPECT_EQ(cursor_.begin_read_locked_calls, 2);
}

TEST_F(DataFileRecordsTest, ChangedAndHeldRecordsAreNeverRecycledOrReloaded) {
  auto file = TableOf(30, 3);
  table_.transaction_lock_held = true;  // changed records stay in memory
  TRecordPin held;
  ASSERT_TRUE(file->GetRecord(&cursor_, 1, false, false, true, held));
  {
    TRecordPin pin;
    ASSERT_TRUE(file->GetRecord(&cursor_, 2, false, false, true, pin));
    SetQty(*file, *pin, 222);
  }
  for (int slot = 3; slot <= 30; ++slot) {
    TRecordPin pin;
    ASSERT_TRUE(file->GetRecord(&cursor_, slot, true, false, slot % 2 == 0, pin));
    EXPECT_EQ(QtyOf(*file, *pin), slot);
  }
  // Block reads over slots 1 and 2 left them alone.
  TRecordPin again;
  ASSERT_TRUE(file->GetRecord(&cursor_, 2, true, false, true, again));
  EXPECT_EQ(QtyOf(*file, *again), 222);
  EXPECT_TRUE(again->Modified());
  EXPECT_EQ(held->RecordNo(), 1);
  EXPECT_EQ(QtyOf(*file, *held), 1);
  EXPECT_EQ(file->BufferLimit(), 3);
  // Nothing reached the file during the transaction.
  EXPECT_EQ(RawAt<std::int32_t>(ReadBytes(path_), 127 + 768 * 5 + size_ + fields_[4].Offset + 1), 2);
}

TEST_F(DataFileRecordsTest, LimitGrowsBy64WhenEveryRecordIsChanged) {
  auto file = TableOf(10, 3);
  table_.transaction_lock_held = true;
  for (int slot = 1; slot <= 3; ++slot) {
    TRecordPin pin;
    ASSERT_TRUE(file->GetRecord(&cursor_, slot, false, false, true, pin));
    SetQty(*file, *pin, slot * 10);
  }
  TRecordPin pin;
  ASSERT_TRUE(file->GetRecord(&cursor_, 4, false, false, true, pin));
  EXPECT_EQ(file->BufferLimit(), 3 + 64);
  EXPECT_EQ(file->BufferedCount(), 4u);
  pin.Release();

  // After the transaction the changed records are written, then trimmed.
  table_.transaction_lock_held = false;
  EXPECT_TRUE(file->WriteRecords());
  EXPECT_FALSE(file->WriteRecords());
  file->TrimBuffers();
  EXPECT_EQ(file->BufferedCount(), 3u);
  EXPECT_EQ(file->BufferLimit(), 3);
  file->DiscardRecords();
  for (int slot = 1; slot <= 3; ++slot) {
    ASSERT_TRUE(file->GetRecord(&cursor_, slot, false, false, true, pin));
    EXPECT_EQ(QtyOf(*file, *pin), slot * 10);
  }
}

TEST_F(DataFileRecordsTest, RecyclingWritesChangedRecordsOutsideATransaction) {
  auto file = TableOf(10, 3);
  for (int slot = 1; slot <= 3; ++slot) {
    TRecordPin pin;
    ASSERT_TRUE(file->GetRecord(&cursor_, slot, false, false, true, pin));
    SetQty(*file, *pin, slot + 100);
  }
  const int writes = table_.written_count;
  TRecordPin pin;
  ASSERT_TRUE(file->GetRecord(&cursor_, 7, false, false, true, pin));
  EXPECT_EQ(file->BufferLimit(), 3);
  EXPECT_EQ(table_.written_count, writes + 1);  // slots 1 to 3: one run
  const std::string raw = ReadBytes(path_);
  for (int slot = 1; slot <= 3; ++slot)
    EXPECT_EQ(RawAt<std::int32_t>(raw, 127 + 768 * 5 + (slot - 1) * size_ + fields_[4].Offset + 1), slot + 100);
}

TEST_F(DataFileRecordsTest, WritesGoInRunsOfConsecutiveSlots) {
  auto file = TableOf(12, 100);
  for (int slot : {2, 3, 4, 8, 10, 11}) {
    TRecordPin pin;
    ASSERT_TRUE(file->GetRecord(&cursor_, slot, false, false, true, pin));
    SetQty(*file, *pin, -slot);
  }
  TRecordPin held;  // changed but in use: not written
  ASSERT_TRUE(file->GetRecord(&cursor_, 12, false, false, true, held));
  SetQty(*file, *held, -12);
  const int writes = table_.written_count;
  EXPECT_TRUE(file->WriteRecords());
  EXPECT_EQ(table_.written_count, writes + 3);  // 2-4, 8, 10-11
  EXPECT_TRUE(held->Modified());
  const std::string raw = ReadBytes(path_);
  for (int slot = 1; slot <= 12; ++slot) {
    const bool changed = slot == 2 || slot == 3 || slot == 4 || slot == 8 || slot == 10 || slot == 11;
    EXPECT_EQ(RawAt<std::int32_t>(raw, 127 + 768 * 5 + (slot - 1) * size_ + fields_[4].Offset + 1),
              changed ? -slot : slot)
        << slot;
  }
}

TEST_F(DataFileRecordsTest, RandomChangesSurviveEvictionWritesAndDiscards) {
  // A small buffer over many slots: reads, block reads and changes in a
  // random order make records come and go; every change must reach the
  // file exactly once it is written, whatever happened to the record since.
  auto file = TableOf(200, 7);
  std::vector<std::int32_t> expected(201);
  for (int slot = 1; slot <= 200; ++slot) expected[static_cast<std::size_t>(slot)] = slot;
  std::mt19937 random(2126);
  for (int step = 0; step < 4000; ++step) {
    const int slot = 1 + static_cast<int>(random() % 200);
    const int action = static_cast<int>(random() % 10);
    TRecordPin pin;
    ASSERT_TRUE(file->GetRecord(&cursor_, slot, action < 4, false, action % 2 == 0, pin));
    ASSERT_EQ(QtyOf(*file, *pin), expected[static_cast<std::size_t>(slot)]) << "step " << step;
    if (action >= 6) {
      expected[static_cast<std::size_t>(slot)] = 100000 + step;
      SetQty(*file, *pin, 100000 + step);
    }
    pin.Release();
    if (action == 9 && step % 3 == 0) file->WriteRecords();
    if (step % 500 == 499) {
      file->WriteRecords();
      file->DiscardRecords();
    }
    ASSERT_LE(file->BufferedCount(), 7u);
  }
  file->WriteRecords();
  const std::string raw = ReadBytes(path_);
  for (int slot = 1; slot <= 200; ++slot) {
    EXPECT_EQ(RawAt<std::int32_t>(raw, 127 + 768 * 5 + (slot - 1) * size_ + fields_[4].Offset + 1),
              expected[static_cast<std::size_t>(slot)])
        << slot;
  }
}

TEST_F(DataFileRecordsTest, DiscardKeepsHeldRecordsAliveUntilReleased) {
  auto file = TableOf(100, 100);
  TRecordPin held;
  ASSERT_TRUE(file->GetRecord(&cursor_, 50, false, false, true, held));
  for (int slot = 1; slot <= 100; ++slot) {
    TRecordPin pin;
    ASSERT_TRUE(file->GetRecord(&cursor_, slot, false, false, true, pin));
  }
  file->DiscardRecords();
  EXPECT_EQ(file->BufferedCount(), 0u);
  EXPECT_EQ(file->PooledCount(), 64u);  // the pool keeps at most 64
  EXPECT_EQ(QtyOf(*file, *held), 50);   // still a valid record
  TRecordPin again;
  ASSERT_TRUE(file->GetRecord(&cursor_, 50, false, false, true, again));
  EXPECT_NE(again.get(), held.get());
  held.Release();
  EXPECT_LE(file->PooledCount(), 64u);
  file->Close();  // with a pin still out
  EXPECT_FALSE(file->IsOpen());
}

TEST_F(DataFileRecordsTest, ReusableCountFollowsUsesChangesWritesAndRollback) {
  auto file = TableOf(10, 100);
  for (int slot = 1; slot <= 5; ++slot) {
    TRecordPin pin;
    ASSERT_TRUE(file->GetRecord(&cursor_, slot, false, false, true, pin));
  }
  EXPECT_EQ(file->ReusableCount(), 5u);
  {
    TRecordPin held;
    ASSERT_TRUE(file->GetRecord(&cursor_, 1, false, false, true, held));
    EXPECT_EQ(file->ReusableCount(), 4u);
    TRecordPin twice;  // a second use of the same record
    ASSERT_TRUE(file->GetRecord(&cursor_, 1, false, false, true, twice));
    twice.Release();
    EXPECT_EQ(file->ReusableCount(), 4u);
    TRecordPin pin;
    ASSERT_TRUE(file->GetRecord(&cursor_, 2, false, false, true, pin));
    SetQty(*file, *pin, 222);
    EXPECT_EQ(file->ReusableCount(), 3u);
  }
  EXPECT_EQ(file->ReusableCount(), 4u);  // 2 stays changed
  EXPECT_TRUE(file->WriteRecords());
  EXPECT_EQ(file->ReusableCount(), 5u);

  // A rolled back write: the changed record is clean again, the appended
  // one is gone.
  file->BeginJournal();
  {
    TRecordPin pin;
    ASSERT_TRUE(file->GetRecord(&cursor_, 3, false, false, true, pin));
    SetQty(*file, *pin, 333);
    TRecordPin added;
    ASSERT_TRUE(file->GetRecord(&cursor_, file->GetNextSlot(), false, false, true, added));
    SetQty(*file, *added, 444);
  }
  EXPECT_EQ(file->ReusableCount(), 4u);
  EXPECT_EQ(file->BufferedCount(), 6u);
  file->RollbackJournal();
  EXPECT_EQ(file->ReusableCount(), 5u);
  EXPECT_EQ(file->BufferedCount(), 5u);

  file->DiscardRecords();
  EXPECT_EQ(file->ReusableCount(), 0u);
  TRecordPin pin;
  ASSERT_TRUE(file->GetRecord(&cursor_, 3, false, false, true, pin));
  EXPECT_EQ(QtyOf(*file, *pin), 3);
  EXPECT_EQ(file->ReusableCount(), 0u);  // in use
  pin.Release();
  EXPECT_EQ(file->ReusableCount(), 1u);
}

TEST_F(DataFileRecordsTest, TrimAfterALongRunOfAppendsWritesThemAndKeepsTheNewest) {
  // Appends under the write journal, as an exclusive writer makes them:
  // nothing is written and the buffer grows past its limit of 3.
  auto file = TableOf(0, 3);
  constexpr int kAppends = 500;
  for (int i = 1; i <= kAppends; ++i) {
    file->BeginJournal();
    TRecordPin pin;
    ASSERT_TRUE(file->GetRecord(&cursor_, file->GetNextSlot(), false, false, true, pin));
    SetQty(*file, *pin, i * 7);
    pin.Release();
    file->CommitJournal();
  }
  EXPECT_EQ(file->BufferedCount(), static_cast<std::size_t>(kAppends));
  EXPECT_EQ(file->ReusableCount(), 0u);

  // Inside a transaction the changed records stay.
  table_.transaction_lock_held = true;
  file->TrimBuffers();
  EXPECT_EQ(file->BufferedCount(), static_cast<std::size_t>(kAppends));
  table_.transaction_lock_held = false;

  {
    TRecordPin held;  // in use: never evicted
    ASSERT_TRUE(file->GetRecord(&cursor_, 10, false, false, true, held));
    file->TrimBuffers();
    EXPECT_EQ(file->BufferedCount(), 3u);
    EXPECT_EQ(file->BufferLimit(), 3);
    EXPECT_EQ(QtyOf(*file, *held), 70);
  }
  // The held record was changed and in use, so neither written nor evicted.
  EXPECT_EQ(file->ReusableCount(), 2u);
  EXPECT_TRUE(file->WriteRecords());
  EXPECT_EQ(file->ReusableCount(), 3u);
  ASSERT_TRUE(file->WriteHeader(true));
  file->Close();
  auto reopened = OpenFile();
  ASSERT_EQ(reopened->GetNextSlot(), kAppends + 1);
  for (int slot = 1; slot <= kAppends; ++slot) {
    TRecordPin pin;
    ASSERT_TRUE(reopened->GetRecord(&cursor_, slot, true, false, true, pin));
    ASSERT_EQ(QtyOf(*reopened, *pin), slot * 7) << slot;
  }
}

TEST_F(DataFileRecordsTest, DamagedRecordSizeIsRefusedBeforeAnyRead) {
  for (std::uint16_t bad : {0, 1, 8}) {
    PatchAt<std::uint16_t>(path_, 21, bad);
    auto file = OpenFile();
    EXPECT_EQ(file->RecordsPerBlock(), bad == 0 ? 1 : 8192 / bad);
    TRecordPin pin;
    EXPECT_EQ(ErrorCodeOf([&] { file->GetRecord(&cursor_, 1, true, false, true, pin); }), ENGINE_HEADERCORRUPT);
    EXPECT_EQ(ErrorCodeOf([&] { file->ValidateHeader(); }), ENGINE_HEADERCORRUPT);
  }
}

TEST_F(DataFileRecordsTest, RecordOperations) {
  auto file = OpenFile();
  TRecord record(*file);
  EXPECT_EQ(record.Size(), size_);
  record.SetRecordNo(7);
  record.Clear(true);
  EXPECT_EQ(record.GetRecordId(), 1);
  EXPECT_EQ(GetRecordLink(record.GetBuffer()), 7);
  EXPECT_FALSE(record.Modified());
  record.SetRecordNo(8);  // active: the link follows, not a change
  EXPECT_EQ(GetRecordLink(record.GetBuffer()), 8);
  EXPECT_FALSE(record.Modified());
  record.SetDeleted();
  EXPECT_TRUE(record.IsDeleted());
  EXPECT_TRUE(record.Modified());
  record.SetNextFree(3);
  EXPECT_EQ(record.GetNextFree(), 3);
  record.SetRecordNo(9);  // deleted: the link stays the chain
  EXPECT_EQ(record.GetNextFree(), 3);

  std::vector<std::uint8_t> other(size_, 0x5A);
  record.CopyFields(other);
  EXPECT_EQ(record.GetBuffer()[8], 0);  // header bytes kept
  EXPECT_EQ(record.GetBuffer()[9], 0x5A);
  EXPECT_EQ(record.GetBuffer()[size_ - 1], 0x5A);
  EXPECT_FALSE(record.SameAs(other));
  std::vector<std::uint8_t> copy(record.GetBuffer().begin(), record.GetBuffer().end());
  EXPECT_TRUE(record.SameAs(copy));
  copy.pop_back();
  EXPECT_FALSE(record.SameAs(copy));  // shorter than the record

  // StoreTo and LoadFrom: a deleted slot keeps its link; an active one gets
  // its own number.
  std::vector<std::uint8_t> slot(size_);
  record.StoreTo(slot.data());
  EXPECT_FALSE(record.Modified());
  TRecord loaded(*file);
  loaded.SetRecordNo(9);
  loaded.LoadFrom(slot.data());
  EXPECT_TRUE(loaded.IsDeleted());
  EXPECT_EQ(loaded.GetNextFree(), 3);
  slot[0] = 0;
  loaded.LoadFrom(slot.data());
  EXPECT_EQ(GetRecordLink(loaded.GetBuffer()), 9);
  EXPECT_EQ(loaded.GetNextFree(), 0);

  TRecord smaller(*file);
  smaller.SetSize(20);
  smaller.Assign(record);
  EXPECT_EQ(smaller.RecordNo(), 9);
  EXPECT_TRUE(std::equal(smaller.GetBuffer().begin(), smaller.GetBuffer().end(), record.GetBuffer().begin()));
  smaller.SetSize(200);  // grows keeping the bytes
  EXPECT_EQ(smaller.Size(), 200);
  EXPECT_EQ(smaller.GetBuffer()[9], 0x5A);

  record.SetKeySize(100);
  record.GetKeyBuffer()[99] = 1;
  record.SetKeySize(10);
  record.SetKeySize(100);
  EXPECT_EQ(record.GetKeyBuffer()[99], 1);  // the key buffer only grows

  record.AddUse();
  record.AddUse();
  EXPECT_FALSE(record.Reusable());
  record.ReleaseUse();
  record.ReleaseUse();
  record.ReleaseUse();
  EXPECT_EQ(record.UseCount(), 0);
  record.AddUse();
  record.ClearUse();
  EXPECT_EQ(record.UseCount(), 0);
}

// A record of the pool carries exactly its bytes in its own allocation; one
// that grows (a larger record size) moves them to a buffer of its own, kept,
// the new bytes zero, and back in the pool it serves the record size again.
TEST_F(DataFileRecordsTest, PooledRecordGrowsKeepingItsBytes) {
  auto file = OpenFile();
  TRecordStack stack(*file);
  for (const std::uint16_t grown : {static_cast<std::uint16_t>(size_ + 1), static_cast<std::uint16_t>(size_ + 300)}) {
    SCOPED_TRACE(grown);
    std::unique_ptr<TRecord> record = stack.Pop();
    ASSERT_EQ(record->Size(), size_);
    for (std::uint16_t i = 0; i < size_; ++i) record->EditBuffer()[i] = static_cast<std::uint8_t>(i * 7 + 1);
    record->SetSize(grown);
    ASSERT_EQ(record->Size(), grown);
    for (std::uint16_t i = 0; i < size_; ++i) ASSERT_EQ(record->GetBuffer()[i], static_cast<std::uint8_t>(i * 7 + 1)) << i;
    for (std::uint16_t i = size_; i < grown; ++i) ASSERT_EQ(record->GetBuffer()[i], 0) << i;
    record->EditBuffer()[grown - 1] = 0xEE;
    stack.Push(record);
    std::unique_ptr<TRecord> again = stack.Pop();
    ASSERT_EQ(again->Size(), size_);
    EXPECT_TRUE(std::all_of(again->GetBuffer().begin(), again->GetBuffer().end(), [](std::uint8_t b) { return b == 0; }));
    again->SetSize(grown);  // the grown buffer holds nothing of before either
    EXPECT_TRUE(std::all_of(again->GetBuffer().begin(), again->GetBuffer().end(), [](std::uint8_t b) { return b == 0; }));
  }
}

TEST_F(DataFileRecordsTest, PoolKeepsAtMost64) {
  auto file = OpenFile();
  TRecordStack stack(*file);
  std::vector<std::unique_ptr<TRecord>> records;
  for (int i = 0; i < 70; ++i) records.push_back(stack.Pop());
  records[0]->AddUse();
  records[0]->EditBuffer()[20] = 9;
  for (auto& record : records) {
    stack.Push(record);
    EXPECT_FALSE(record);
  }
  EXPECT_EQ(stack.Count(), 64u);
  std::unique_ptr<TRecord> none;
  stack.Push(none);
  EXPECT_EQ(stack.Count(), 64u);
  for (int i = 0; i < 64; ++i) {
    auto record = stack.Pop();
    EXPECT_EQ(record->UseCount(), 0);
    EXPECT_FALSE(record->Modified());
    EXPECT_EQ(record->GetBuffer()[20], 0);
  }
  EXPECT_EQ(stack.Count(), 0u);
}

}  // namespace
}  // namespace engine::storage_testing
