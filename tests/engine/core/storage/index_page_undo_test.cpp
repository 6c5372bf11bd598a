// The undo record of an index page: whatever a write does to watched pages
// (single entries, inserts and deletes on every kind of page and
// compression, splits and merges between two watched pages, type changes
// that recompress, a new key size, data pages), Restore gives back each page
// as it was at Watch: every entry with its counts, links, flags, stamp and
// the bytes it stores. A released or destroyed page is let go safely.
#include "engine/core/storage/index_page_undo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "tests/engine/core/storage/storage_fixture.h"

namespace engine {
namespace {

using storage_testing::FakeTableContext;
using Bytes = std::vector<std::uint8_t>;

// Everything a page shows: its fields, each entry, the stored bytes.
struct PageState {
  std::uint32_t page_no, prev, next;
  std::uint8_t type, index_no, compression;
  std::uint16_t key_size, used;
  bool modified, free;
  std::uint64_t stamp;
  std::vector<Bytes> entries;  // key, pointer, count, lead, trail
  Bytes data;
  Bytes stored;
  bool operator==(const PageState&) const = default;
};

PageState StateOf(const TPage& page) {
  PageState s{page.PageNo(), page.PrevPage(), page.NextPage(), page.PageType(), page.IndexNo(), page.Compression(),
              page.KeySize(), page.UsedBytes(), page.Modified(), page.Free(), page.Stamp(), {}, {}, {}};
  for (int i = 1; i <= page.EntryCount(); ++i) {
    Bytes e(page.GetKey(i), page.GetKey(i) + page.KeySize());
    const std::uint32_t pointer = page.GetPointer(i);
    const std::int32_t count = page.GetCount(i);
    e.insert(e.end(), reinterpret_cast<const std::uint8_t*>(&pointer), reinterpret_cast<const std::uint8_t*>(&pointer) + 4);
    e.insert(e.end(), reinterpret_cast<const std::uint8_t*>(&count), reinterpret_cast<const std::uint8_t*>(&count) + 4);
    e.push_back(page.GetLead(i));
    e.push_back(page.GetTrail(i));
    s.entries.push_back(std::move(e));
  }
  s.data.assign(page.Data(), page.Data() + kIndexPageEntryArea);
  if (!page.Overflows()) {
    s.stored.assign(kIndexPageSize, 0);
    page.SerializeTo(s.stored.data());
  }
  return s;
}

TEngineIndexDesc Desc(std::uint16_t key_size, bool unique, std::uint8_t compression) {
  TEngineIndexDesc d{};
  d.KeySize = key_size;
  d.Unique = unique ? 1 : 0;
  d.Compression = compression;
  return d;
}

// A key of `size` bytes from a small alphabet, so that neighbours share
// leading bytes and keys end in zeros now and then (the compressions).
Bytes RandomKey(std::mt19937& random, std::uint16_t size) {
  Bytes key(size, 0);
  const std::uint16_t used = static_cast<std::uint16_t>(1 + random() % size);
  for (std::uint16_t i = 0; i < used; ++i) key[i] = static_cast<std::uint8_t>('a' + random() % 3);
  return key;
}

// A page of slot 1 holding `count` sorted keys, written once (Modified
// clear, its image taken) as a buffered page is before a write.
std::unique_ptr<TPage> MakePage(const TEngineIndexDesc& desc, std::uint8_t type, int count, std::uint32_t page_no,
                                std::mt19937& random, const TTableContext& context) {
  auto page = std::make_unique<TPage>();
  page->SetIndex(1, desc, &context);
  page->SetPageNo(page_no);
  page->SetPageType(type);
  std::vector<Bytes> keys;
  for (int i = 0; i < count; ++i) keys.push_back(RandomKey(random, desc.KeySize));
  std::sort(keys.begin(), keys.end());
  for (const Bytes& key : keys) {
    const int at = page->InsertAt(key.data(), page->EntryCount());
    page->SetPointer(at, 100 + static_cast<std::uint32_t>(at));
    page->SetCount(at, 3 * at);
  }
  page->SetPrevPage(page_no - 1);
  page->SetNextPage(page_no + 1);
  Bytes raw(kIndexPageSize);
  page->StoreTo(raw.data());
  return page;
}

// `steps` random single-entry changes: inserts, deletes, keys, pointers,
// counts, links and flags, staying inside the page's room.
void RandomSteps(TPage& page, std::mt19937& random, int steps) {
  for (int i = 0; i < steps; ++i) {
    const int n = page.EntryCount();
    const bool full = page.IsCompressedLeaf() ? page.UsedBytes() > kIndexPageEntryArea - 2 * (page.KeySize() + 6)
                                              : n + 1 >= page.Capacity();
    switch (random() % 7) {
      case 0:
      case 1:
        if (!full) {
          const Bytes key = RandomKey(random, page.KeySize());
          const int at = page.InsertAt(key.data(), static_cast<int>(random() % (n + 1)));
          page.SetPointer(at, static_cast<std::uint32_t>(random() % 1000));
          break;
        }
        [[fallthrough]];
      case 2:
        if (n > 1) page.DeleteAt(1 + static_cast<int>(random() % n));
        break;
      case 3:
        if (n > 0) page.SetKey(RandomKey(random, page.KeySize()).data(), 1 + static_cast<int>(random() % n));
        break;
      case 4:
        if (n > 0) page.SetPointer(1 + static_cast<int>(random() % n), static_cast<std::uint32_t>(random()));
        break;
      case 5:
        if (n > 0) page.SetCount(1 + static_cast<int>(random() % n), static_cast<std::int32_t>(random() % 5000));
        break;
      default:
        page.SetNextPage(static_cast<std::uint32_t>(random() % 50));
        page.SetModified(random() % 2 == 0);
        break;
    }
  }
}

struct UndoCase {
  const char* name;
  TEngineIndexDesc desc;
  std::uint8_t type;
  int entries;
  // Changes `page` and `other` (both watched).
  std::function<void(TPage& page, TPage& other, std::mt19937& random)> change;
};

TEST(IndexPageUndoTest, RestoreGivesBackEveryWatchedPageAsItWas) {
  const UndoCase cases[] = {
      {"leaf, single steps", Desc(6, true, icNone), ptLeaf, 40,
       [](TPage& p, TPage&, std::mt19937& r) { RandomSteps(p, r, 60); }},
      {"inner page with counts", Desc(8, false, icNone), ptInner, 50,
       [](TPage& p, TPage&, std::mt19937& r) { RandomSteps(p, r, 60); }},
      {"counts changed again and again around other changes of their entries", Desc(8, false, icNone), ptInner, 30,
       [](TPage& p, TPage&, std::mt19937& r) {
         for (int round = 0; round < 3; ++round) {
           for (int e = 1; e <= p.EntryCount(); e += 3) p.SetCount(e, p.GetCount(e) + 1 + round);
           p.SetKey(RandomKey(r, p.KeySize()).data(), 2);
           p.SetCount(2, -5);
           p.SetPointer(2, 999);
           const int at = p.InsertAt(RandomKey(r, p.KeySize()).data(), 4);
           p.SetCount(at, 77);
           p.SetCount(at + 1, p.GetCount(at + 1) - 1);
           p.DeleteAt(1);
           p.SetCount(1, 12345);
         }
       }},
      {"root leaf, appends at the end", Desc(4, true, icNone), ptRootLeaf, 10,
       [](TPage& p, TPage&, std::mt19937&) {
         for (int i = 0; i < 30; ++i) {
           const std::uint8_t key[4] = {0xFF, 0xFF, 0xFF, static_cast<std::uint8_t>(i)};
           p.SetPointer(p.InsertAt(key, p.EntryCount()), 500 + static_cast<std::uint32_t>(i));
         }
       }},
      {"DUPBYTE leaf", Desc(12, true, icDupByte), ptLeaf, 60,
       [](TPage& p, TPage&, std::mt19937& r) { RandomSteps(p, r, 80); }},
      {"TRAILBYTE leaf, non-unique", Desc(12, false, icTrailByte), ptLeaf, 60,
       [](TPage& p, TPage&, std::mt19937& r) { RandomSteps(p, r, 80); }},
      {"FULL leaf, non-unique", Desc(16, false, icFull), ptLeaf, 60,
       [](TPage& p, TPage&, std::mt19937& r) { RandomSteps(p, r, 80); }},
      {"split into the other page, then steps on both", Desc(10, true, icNone), ptLeaf, 200,
       [](TPage& p, TPage& o, std::mt19937& r) {
         RandomSteps(p, r, 5);
         o.TakeEntries(p, p.EntryCount() / 2 + 1, p.EntryCount() - p.EntryCount() / 2, 1);
         p.SetNextPage(o.PageNo());
         RandomSteps(p, r, 20);
         RandomSteps(o, r, 20);
       }},
      {"compressed merge into the other page, the page freed", Desc(16, false, icFull), ptLeaf, 40,
       [](TPage& p, TPage& o, std::mt19937& r) {
         RandomSteps(p, r, 10);
         o.TakeEntries(p, 1, p.EntryCount(), o.EntryCount() + 1);
         p.Clear();
         p.SetFree(true);
         p.SetModified(true);
       }},
      {"type changes that recompress", Desc(16, false, icFull), ptLeaf, 50,
       [](TPage& p, TPage&, std::mt19937& r) {
         RandomSteps(p, r, 10);
         p.SetPageType(ptInner);
         RandomSteps(p, r, 10);
         p.SetPageType(ptLeaf);
         RandomSteps(p, r, 10);
       }},
      {"another key size", Desc(6, true, icNone), ptLeaf, 30,
       [](TPage& p, TPage&, std::mt19937& r) {
         RandomSteps(p, r, 10);
         p.SetIndex(2, Desc(20, false, icDupByte));
         p.SetPageType(ptLeaf);
         RandomSteps(p, r, 30);
       }},
      {"entry count set outright", Desc(6, true, icNone), ptInner, 30,
       [](TPage& p, TPage&, std::mt19937& r) {
         RandomSteps(p, r, 10);
         p.SetEntryCount(5);
         RandomSteps(p, r, 10);
         p.SetEntryCount(40);
       }},
      {"data page", Desc(6, true, icNone), ptLeaf, 0,
       [](TPage& p, TPage&, std::mt19937&) {
         p.SetPageType(ptData);
         std::memset(p.Data() + 100, 0x5A, 300);
       }},
      {"copied over from an unwatched page", Desc(6, true, icNone), ptLeaf, 20,
       [](TPage& p, TPage&, std::mt19937& r) {
         FakeTableContext context;
         const auto source = MakePage(Desc(6, true, icNone), ptInner, 90, 77, r, context);
         RandomSteps(p, r, 5);
         p.Assign(*source);
         RandomSteps(p, r, 5);
       }},
  };
  FakeTableContext context;
  for (const UndoCase& c : cases) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
      std::mt19937 random(seed);
      auto page = MakePage(c.desc, c.type, c.entries, 10, random, context);
      auto other = MakePage(c.desc, c.type, c.entries / 4, 11, random, context);
      const PageState page_before = StateOf(*page);
      const PageState other_before = StateOf(*other);
      TPageUndo page_undo;
      TPageUndo other_undo;
      page_undo.Watch(*page);
      other_undo.Watch(*other);
      c.change(*page, *other, random);
      ASSERT_NE(StateOf(*page), page_before);  // the case changed something
      page_undo.Restore();
      other_undo.Restore();
      EXPECT_EQ(StateOf(*page), page_before);
      EXPECT_EQ(StateOf(*other), other_before);
      EXPECT_EQ(page_undo.Page(), nullptr);
      // Restored pages go on as any page: a store writes what they hold.
      Bytes raw(kIndexPageSize);
      page->StoreTo(raw.data());
      EXPECT_EQ(raw, page_before.stored);
    }
  }
}

TEST(IndexPageUndoTest, WatchingAgainStartsOverAndLetGoPagesKeepTheirChanges) {
  FakeTableContext context;
  std::mt19937 random(5);
  auto page = MakePage(Desc(6, true, icNone), ptLeaf, 30, 3, random, context);
  TPageUndo undo;
  undo.Watch(*page);
  RandomSteps(*page, random, 20);
  // A second watch (the next write) takes the page as it is now.
  const PageState changed = StateOf(*page);
  undo.Watch(*page);
  RandomSteps(*page, random, 20);
  undo.Restore();
  EXPECT_EQ(StateOf(*page), changed);

  // Another record taking the page over lets the first one go.
  TPageUndo first;
  TPageUndo second;
  first.Watch(*page);
  second.Watch(*page);
  EXPECT_EQ(first.Page(), nullptr);
  EXPECT_EQ(second.Page(), page.get());

  // Released: the changes stay, Restore has nothing to do.
  second.Release();
  RandomSteps(*page, random, 20);
  const PageState kept = StateOf(*page);
  second.Restore();
  EXPECT_EQ(StateOf(*page), kept);

  // A watched page that goes first leaves its record without a page.
  second.Watch(*page);
  page.reset();
  EXPECT_EQ(second.Page(), nullptr);
  second.Restore();
  // A record that goes first leaves its page unwatched.
  auto fresh = MakePage(Desc(6, true, icNone), ptLeaf, 30, 4, random, context);
  {
    TPageUndo brief;
    brief.Watch(*fresh);
  }
  RandomSteps(*fresh, random, 20);  // nothing notes these
  const PageState unwatched = StateOf(*fresh);
  TPageUndo next;
  next.Watch(*fresh);
  RandomSteps(*fresh, random, 20);
  next.Restore();
  EXPECT_EQ(StateOf(*fresh), unwatched);
}

}  // namespace
}  // namespace engine
