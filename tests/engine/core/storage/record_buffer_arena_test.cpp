// TRecordArena: slabs of equal blocks for pooled records, and the records
// TRecord::Make builds in them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/storage/data_file.h"
#include "engine/core/storage/record_buffer_arena.h"
#include "tests/engine/core/storage/data_file_test_util.h"

namespace engine::storage_testing {
namespace {

// Blocks handed out at once never overlap and stay aligned, whatever their
// size; once all are back the arena keeps one slab.
TEST(RecordArenaTest, BlocksAreDistinctAlignedAndSlabsGoBack) {
  const std::size_t sizes[] = {1, 16, 72 + 9, 200, TRecordArena::MaxBlockBytes()};
  for (const std::size_t size : sizes) {
    SCOPED_TRACE(size);
    TRecordArena arena;
    std::vector<std::uint8_t*> blocks;
    // Three slabs and a few blocks more.
    for (std::size_t more = 10; arena.SlabCount() < 3 || more-- > 0;) {
      const std::size_t i = blocks.size();
      auto* block = static_cast<std::uint8_t*>(arena.Allocate(size));
      ASSERT_NE(block, nullptr);
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % TRecordArena::kBlockAlign, 0u);
      std::memset(block, static_cast<int>(i & 0xFF), size);
      blocks.push_back(block);
    }
    EXPECT_GE(arena.SlabCount(), 3u);
    std::vector<std::uint8_t*> sorted = blocks;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 1; i < sorted.size(); ++i) ASSERT_GE(sorted[i] - sorted[i - 1], static_cast<std::ptrdiff_t>(size));
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      ASSERT_TRUE(std::all_of(blocks[i], blocks[i] + size, [i](std::uint8_t b) { return b == (i & 0xFF); })) << i;
    }
    // Every other block first (the slabs stay), then the rest.
    for (std::size_t i = 0; i < blocks.size(); i += 2) TRecordArena::Release(blocks[i]);
    EXPECT_GE(arena.SlabCount(), 3u);
    for (std::size_t i = 1; i < blocks.size(); i += 2) TRecordArena::Release(blocks[i]);
    EXPECT_EQ(arena.SlabCount(), 1u);
  }
}

TEST(RecordArenaTest, FreedBlocksAreHandedOutAgain) {
  TRecordArena arena;
  void* first = arena.Allocate(100);
  void* second = arena.Allocate(100);
  TRecordArena::Release(first);
  EXPECT_EQ(arena.Allocate(100), first);
  TRecordArena::Release(second);
  TRecordArena::Release(first);
  EXPECT_EQ(arena.SlabCount(), 1u);
}

// A slab emptied at the arena's edge stays for the next block instead of
// being unmapped and mapped again; a second empty one goes.
TEST(RecordArenaTest, OneEmptiedSlabIsKept) {
  TRecordArena arena;
  std::vector<void*> first_slab;
  while (arena.SlabCount() < 2) first_slab.push_back(arena.Allocate(64));
  void* edge = first_slab.back();  // the first block of the second slab
  first_slab.pop_back();
  for (int round = 0; round < 3; ++round) {
    TRecordArena::Release(edge);
    EXPECT_EQ(arena.SlabCount(), 2u);
    edge = arena.Allocate(64);
  }
  TRecordArena::Release(edge);
  for (void* block : first_slab) TRecordArena::Release(block);
  EXPECT_EQ(arena.SlabCount(), 1u);
}

TEST(RecordArenaTest, TooLargeIsRefused) {
  TRecordArena arena;
  EXPECT_EQ(arena.Allocate(TRecordArena::MaxBlockBytes() + 1), nullptr);
  EXPECT_EQ(arena.SlabCount(), 0u);
}

// A new block size, or the end of the arena, lets go of the slabs; their
// blocks stay usable and still go back.
TEST(RecordArenaTest, BlocksOutliveTheirSlabsOwner) {
  std::vector<std::uint8_t*> blocks;
  {
    TRecordArena arena;
    for (int i = 0; i < 1000; ++i) blocks.push_back(static_cast<std::uint8_t*>(arena.Allocate(96)));
    const std::size_t slabs = arena.SlabCount();
    ASSERT_GE(slabs, 2u);
    auto* other = static_cast<std::uint8_t*>(arena.Allocate(160));  // another size: new slabs
    EXPECT_EQ(arena.SlabCount(), 1u);
    for (std::uint8_t* block : blocks) ASSERT_NE(block, other);
    std::memset(other, 0x5A, 160);
    for (int i = 0; i < 500; ++i) blocks.push_back(static_cast<std::uint8_t*>(arena.Allocate(160)));
    TRecordArena::Release(other);
    for (std::uint8_t* block : blocks) std::memset(block, 0x11, 96);
  }
  for (std::uint8_t* block : blocks) ASSERT_EQ(block[95], 0x11);
  for (std::uint8_t* block : blocks) TRecordArena::Release(block);  // the sanitizer build checks the slabs are gone
}

class RecordArenaRecordsTest : public SampleDataFileTest {
 protected:
  RecordArenaRecordsTest() : SampleDataFileTest("REPOSTAJES.DAT") {}
};

// A record built in a block another record used shows none of its bytes,
// its sort key or its flags.
TEST_F(RecordArenaRecordsTest, ReusedBlockStartsClean) {
  auto file = OpenFile();
  TRecordArena arena;
  std::unique_ptr<TRecord> keep = TRecord::Make(*file, arena);  // the slab stays
  std::unique_ptr<TRecord> first = TRecord::Make(*file, arena);
  const void* address = first.get();
  std::fill(first->EditBuffer().begin(), first->EditBuffer().end(), 0xAB);
  first->SetRecordNo(77);
  first->AddUse();
  first->SetKeySize(40);
  first->run_no = 5;
  first.reset();
  std::unique_ptr<TRecord> second = TRecord::Make(*file, arena);
  ASSERT_EQ(static_cast<const void*>(second.get()), address);
  EXPECT_EQ(second->Size(), file->GetRecordSize());
  EXPECT_TRUE(std::all_of(second->GetBuffer().begin(), second->GetBuffer().end(), [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(second->RecordNo(), 0);
  EXPECT_EQ(second->UseCount(), 0);
  EXPECT_FALSE(second->Modified());
  EXPECT_EQ(second->KeySize(), 0u);
  EXPECT_EQ(second->run_no, 0);
  // Grown past its block, the record's bytes move to the heap; the block
  // still goes back with it.
  second->SetSize(static_cast<std::uint16_t>(file->GetRecordSize() + 500));
  second->EditBuffer()[file->GetRecordSize() + 499] = 1;
  second.reset();
  keep.reset();
  EXPECT_EQ(arena.SlabCount(), 1u);
}

// Records of the pool outlive it (the data file drops its pool before its
// buffered records).
TEST_F(RecordArenaRecordsTest, RecordsOutliveThePool) {
  auto file = OpenFile();
  std::vector<std::unique_ptr<TRecord>> records;
  {
    TRecordStack stack(*file);
    for (int i = 0; i < 2000; ++i) records.push_back(stack.Pop());
    EXPECT_GE(stack.Arena().SlabCount(), 2u);
    for (int i = 0; i < 100; ++i) stack.Push(records[static_cast<std::size_t>(i)]);
  }
  for (auto& record : records) {
    if (!record) continue;
    std::fill(record->EditBuffer().begin(), record->EditBuffer().end(), 0x33);
    record->SetRecordNo(9);
  }
  records.clear();
}

}  // namespace
}  // namespace engine::storage_testing
