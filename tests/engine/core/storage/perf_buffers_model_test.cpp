// The page buffers of the index file and the block cache of the blob file
// against a plain model: seeded random changes, reads, writes, trims, drops
// and transactions with buffers of a few objects, so that eviction, growth
// and the lists of changed objects are exercised all the time. After every
// write outside a transaction the disk must hold every change (a changed
// page or block missed by a write would be lost by the drop that follows).
// As the open table does, the blob file is written after every change made
// outside a transaction and at the end of one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/storage/data_file.h"
#include "engine/core/storage/numbered_map.h"
#include "tests/engine/core/storage/blob_file_test_support.h"
#include "tests/engine/core/storage/index_file_fixture.h"

namespace engine::storage_testing {
namespace perf_buffers_model_test {

constexpr std::uint32_t kPageLimit = 3;

// A key of the (non-empty) model, drawn by `rng`.
template <class M>
typename M::key_type AnyKey(const M& model, std::mt19937& rng) {
  auto it = model.begin();
  std::advance(it, static_cast<std::ptrdiff_t>(rng() % model.size()));
  return it->first;
}

class IndexPageBufferModelTest : public IndexFileTest {
 protected:
  // The data area of page `page_no` in `raw`, the file's bytes.
  static std::vector<std::uint8_t> DiskData(const std::string& raw, std::uint32_t page_no) {
    const std::size_t at = static_cast<std::size_t>(page_no) * kIndexPageSize + kIndexPageHeaderSize;
    if (raw.size() < at + kIndexPageEntryArea) return {};
    return {raw.begin() + static_cast<std::ptrdiff_t>(at),
            raw.begin() + static_cast<std::ptrdiff_t>(at + kIndexPageEntryArea)};
  }
  static std::vector<std::uint8_t> DataOf(const TPage& page) {
    return {page.Data(), page.Data() + kIndexPageEntryArea};
  }
  // Writes a run of random bytes into the page and the model.
  static void Scribble(TPage& page, std::vector<std::uint8_t>& model, std::mt19937& rng) {
    const std::size_t at = rng() % kIndexPageEntryArea;
    const std::size_t length = 1 + rng() % std::min<std::size_t>(64, kIndexPageEntryArea - at);
    for (std::size_t i = 0; i < length; ++i) {
      const auto byte = static_cast<std::uint8_t>(rng());
      page.Data()[at + i] = byte;
      model[at + i] = byte;
    }
    page.SetModified(true);
  }
};

TEST_F(IndexPageBufferModelTest, RandomPageChangesReachTheDiskThroughEvictionsWritesAndTransactions) {
  table_.settings.MaxIndexBufferSize = kPageLimit * 8192;
  auto file = NewFile();
  std::mt19937 rng(20261213);
  std::map<std::uint32_t, std::vector<std::uint8_t>> model;
  std::vector<TPagePin> held;
  bool in_transaction = false;
  std::string at_transaction_start;
  auto pick = [&] { return AnyKey(model, rng); };

  for (int step = 0; step < 1500; ++step) {
    const unsigned op = rng() % 100;
    if (op < 15 || model.empty()) {
      TPagePin page(*file, file->AllocatePage(0, &cursor_));
      ASSERT_TRUE(page);
      page->SetPageType(ptData);
      page->SetEntryCount(1);
      std::vector<std::uint8_t>& bytes = model[page->PageNo()];
      bytes.assign(kIndexPageEntryArea, 0);
      ASSERT_EQ(DataOf(*page), bytes) << "a new page starts empty, step " << step;
      Scribble(*page, bytes, rng);
    } else if (op < 45) {
      const std::uint32_t page_no = pick();
      TPagePin page(*file, file->GetPage(0, page_no, &cursor_));
      ASSERT_TRUE(page);
      Scribble(*page, model[page_no], rng);
      if (held.size() < 2 && rng() % 4 == 0) held.push_back(std::move(page));
    } else if (op < 70) {
      const std::uint32_t page_no = pick();
      TPagePin page(*file, file->GetPage(0, page_no, &cursor_));
      ASSERT_TRUE(page);
      ASSERT_EQ(DataOf(*page), model[page_no]) << "page " << page_no << ", step " << step;
    } else if (op < 78) {
      held.clear();
    } else if (op < 88) {
      if (in_transaction) {
        // The buffers grow instead: nothing reached the file meanwhile.
        ASSERT_EQ(dir_.ReadFile("T.IDX"), at_transaction_start) << "step " << step;
        continue;
      }
      file->WritePages(false);
      file->WriteHeader(false);
      if (!held.empty()) continue;
      const std::string raw = dir_.ReadFile("T.IDX");
      for (const auto& [page_no, bytes] : model)
        ASSERT_EQ(DiskData(raw, page_no), bytes) << "page " << page_no << " after a write, step " << step;
      ASSERT_FALSE(file->WritePages(false)) << "a second write finds nothing changed, step " << step;
    } else if (op < 94) {
      file->TrimBuffers();
      if (!in_transaction && held.empty()) {
        ASSERT_LE(file->BufferedPageCount(0), kPageLimit) << "step " << step;
      }
    } else if (op < 97) {
      in_transaction = !in_transaction;
      table_.transaction_lock_held = in_transaction;
      if (in_transaction) at_transaction_start = dir_.ReadFile("T.IDX");
    } else if (!in_transaction) {
      held.clear();
      file->WritePages(false);
      file->WriteHeader(false);
      file->DropPages(false);
      ASSERT_EQ(file->BufferedPageCount(0), 0u);
    }
  }

  held.clear();
  table_.transaction_lock_held = false;
  file->WritePages(false);
  file->WriteHeader(false);
  file.reset();
  auto reopened = OpenFile();
  for (const auto& [page_no, bytes] : model) {
    TPagePin page(*reopened, reopened->GetPage(0, page_no, &cursor_));
    ASSERT_TRUE(page);
    EXPECT_EQ(DataOf(*page), bytes) << "page " << page_no << " after reopening";
  }
}

// A journal copy of a tree page and its restore keep a data page's bytes
// apart from the tree pages' (which hold none).
TEST_F(IndexPageBufferModelTest, PageCopiesKeepTheDataAreaOfDataPagesOnly) {
  TPage data_page;
  data_page.SetPageType(ptData);
  data_page.Data()[0] = 7;
  data_page.Data()[kIndexPageEntryArea - 1] = 9;
  TPage copy;
  copy.Assign(data_page);
  EXPECT_EQ(DataOf(copy), DataOf(data_page));

  TPage leaf;
  leaf.SetPageType(ptLeaf);
  copy.Assign(leaf);  // a copy that held data bytes takes a tree page's zeros
  EXPECT_EQ(DataOf(copy), std::vector<std::uint8_t>(kIndexPageEntryArea, 0));
  data_page.Clear();
  EXPECT_EQ(DataOf(data_page), std::vector<std::uint8_t>(kIndexPageEntryArea, 0));
}

constexpr std::int32_t kBlockLimit = 8;

class BlobCacheModelTest : public BlobFileTest {};

TEST_F(BlobCacheModelTest, RandomValueChangesReachTheDiskThroughEvictionsWritesAndTransactions) {
  table_.settings.MaxBlobBufferSize = kBlockLimit * 512;
  auto blob = Create();
  ASSERT_EQ(blob->CacheCapacity(), kBlockLimit);
  std::mt19937 rng(1312);
  struct TValue {
    std::uint32_t stamp;
    std::vector<std::uint8_t> bytes;
  };
  std::map<std::int32_t, TValue> model;  // by first block
  std::uint32_t next_stamp = 1;
  bool in_transaction = false;
  std::string at_transaction_start;
  auto pick = [&] { return AnyKey(model, rng); };
  auto read_all = [&](TBlobFile& file, int step) {
    for (const auto& [first, value] : model)
      ASSERT_EQ(Load(file, first, value.stamp), value.bytes) << "value at " << first << ", step " << step;
  };

  for (int step = 0; step < 1200; ++step) {
    const unsigned op = rng() % 100;
    if (op < 53 && !in_transaction && rng() % 2 == 0) {
      // The write after the last change left nothing changed behind.
      ASSERT_FALSE(blob->WriteChangedBlocks()) << "step " << step;
    }
    if (op < 25 || model.empty()) {
      TValue value{next_stamp++, RandomBytes(1 + rng() % 3000, static_cast<std::uint32_t>(step))};
      const std::int32_t first = Store(*blob, value.bytes, value.stamp);
      ASSERT_EQ(model.count(first), 0u) << "step " << step;
      model[first] = std::move(value);
    } else if (op < 45) {
      std::int32_t first = pick();
      TValue value{next_stamp++, RandomBytes(1 + rng() % 3000, static_cast<std::uint32_t>(step) + 7)};
      model.erase(first);
      blob->WriteValue(cursor_, first, value.stamp, value.bytes.data(), static_cast<std::int32_t>(value.bytes.size()));
      ASSERT_GT(first, 0) << "step " << step;
      model[first] = std::move(value);
    } else if (op < 53) {
      std::int32_t first = pick();
      model.erase(first);
      blob->WriteValue(cursor_, first, next_stamp++, nullptr, 0);
    } else if (op < 75) {
      const std::int32_t first = pick();
      ASSERT_EQ(Load(*blob, first, model[first].stamp), model[first].bytes) << "step " << step;
    } else if (op < 88) {
      if (in_transaction) {
        // The cache grows instead: nothing reached the file meanwhile.
        ASSERT_EQ(Raw(), at_transaction_start) << "step " << step;
        continue;
      }
      Flush(*blob);
      EXPECT_FALSE(blob->WriteChangedBlocks()) << "a second write finds nothing changed, step " << step;
      // Whatever a write missed is lost here.
      blob->DropAllBlocks();
      read_all(*blob, step);
    } else if (op < 95) {
      if (in_transaction) continue;  // the open table trims only outside one
      blob->TrimBlocks();
      ASSERT_LE(blob->CachedBlockCount(), kBlockLimit) << "step " << step;
    } else {
      in_transaction = !in_transaction;
      table_.transaction_lock_held = in_transaction;
      if (in_transaction) at_transaction_start = Raw();
      else Flush(*blob);  // the commit
    }
    if (op < 53 && !in_transaction) Flush(*blob);
    if (!in_transaction) {
      ASSERT_LE(blob->CachedBlockCount(), blob->CacheCapacity()) << "step " << step;
    }
  }

  table_.transaction_lock_held = false;
  Flush(*blob);
  blob.reset();
  auto reopened = OpenFile();
  read_all(*reopened, -1);
}

// The table of buffered objects by number against std::map:
// random adds, removals (shifting the entries after them back), lookups and
// growth, with slots that crowd a few places of the table.
TEST(NumberedMapModelTest, AddsRemovesAndFindsAsAnOrderedMapDoes) {
  IndexTableContext table;
  TDataFile file(table);
  TNumberedMap<TRecord> slots;
  std::map<std::int32_t, TRecord*> model;
  std::mt19937 rng(77);
  for (int step = 0; step < 20000; ++step) {
    // Consecutive slots, far ones and ones that differ by a power of two.
    const unsigned kind = rng() % 3;
    const std::int32_t slot = kind == 0   ? static_cast<std::int32_t>(1 + rng() % 300)
                              : kind == 1 ? static_cast<std::int32_t>(1 + rng() % 200000000)
                                          : static_cast<std::int32_t>(1 + (rng() % 40) * 1024);
    const unsigned op = rng() % 10;
    if (op < 4) {
      auto record = std::make_unique<TRecord>(file);
      TRecord* raw = record.get();
      const auto [it, added] = slots.emplace(slot, std::move(record));
      ASSERT_EQ(added, model.count(slot) == 0) << "step " << step;
      ASSERT_EQ(it->first, slot);
      if (added) model[slot] = raw;
      ASSERT_EQ(it->second.get(), model[slot]);
    } else if (op < 8) {
      const auto it = slots.find(slot);
      const auto expected = model.find(slot);
      if (expected == model.end()) {
        ASSERT_TRUE(it == slots.end()) << "step " << step;
        continue;
      }
      ASSERT_TRUE(it != slots.end()) << "step " << step;
      ASSERT_EQ(it->second.get(), expected->second);
      slots.erase(it);
      model.erase(expected);
    } else {
      ASSERT_EQ(slots.count(slot), model.count(slot)) << "step " << step;
    }
    ASSERT_EQ(slots.size(), model.size());
    if (step % 1000 == 0) {
      std::map<std::int32_t, TRecord*> walked;
      for (const auto& [key, record] : slots) walked[key] = record.get();
      ASSERT_EQ(walked, model) << "step " << step;
      for (const auto& [key, record] : model) ASSERT_EQ(slots.find(key)->second.get(), record);
    }
  }
  slots.clear();
  EXPECT_TRUE(slots.empty());
  EXPECT_TRUE(slots.begin() == slots.end());
  EXPECT_EQ(slots.count(1), 0u);
}

// Clearing stops at the last entry: every entry goes, wherever its probe
// run put it (numbers that crowd one place too, and after removals moved
// entries back), the table is empty, and it takes the same numbers again.
TEST(NumberedMapModelTest, ClearDropsEveryEntryWhereverItLies) {
  IndexTableContext table;
  TDataFile file(table);
  const std::vector<std::vector<std::int32_t>> cases = {
      {},
      {7},
      {1, 2, 3, 4, 5, 6, 7, 8},
      {1024, 2048, 3072, 4096, 5120},
      {1, 100000, 200000000, 3, 77, 78, 79, 80, 81, 4096, 8192},
  };
  std::mt19937 rng(5);
  for (const auto& numbers : cases) {
    TNumberedMap<TRecord> slots;
    // Grown for more than it holds, as a buffer's table is.
    slots.reserve(64);
    std::map<std::int32_t, TRecord*> model;
    for (const std::int32_t number : numbers) {
      auto record = std::make_unique<TRecord>(file);
      model[number] = record.get();
      slots.emplace(number, std::move(record));
    }
    // Some removals first: the entries after them moved back.
    for (std::size_t i = 0; i < numbers.size() / 3; ++i) {
      const std::int32_t number = numbers[rng() % numbers.size()];
      const auto it = slots.find(number);
      if (it == slots.end()) continue;
      slots.erase(it);
      model.erase(number);
    }
    std::map<std::int32_t, TRecord*> walked;
    for (const auto& [number, record] : slots) walked[static_cast<std::int32_t>(number)] = record.get();
    EXPECT_EQ(walked, model);
    slots.clear();
    EXPECT_TRUE(slots.empty());
    EXPECT_TRUE(slots.begin() == slots.end());
    for (const std::int32_t number : numbers) EXPECT_EQ(slots.count(number), 0u) << number;
    for (const std::int32_t number : numbers) {
      ASSERT_TRUE(slots.emplace(number, std::make_unique<TRecord>(file)).second) << number;
      EXPECT_EQ(slots.find(number)->first, number);
    }
    EXPECT_EQ(slots.size(), numbers.size());
  }
}

}  // namespace perf_buffers_model_test
}  // namespace engine::storage_testing
