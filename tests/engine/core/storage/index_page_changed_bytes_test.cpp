// Index pages report the bytes a store changed against the page as last
// loaded or stored, so that the index file writes those alone: laid over the
// bytes of the earlier store, the run reported must give exactly the bytes
// of the new one, and a small change must stay small.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/storage/index_page.h"

namespace engine::index_page_changed_bytes_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kKeySize = 8;
constexpr int kEntries = 60;

TEngineIndexDesc Desc(std::uint8_t compression) {
  TEngineIndexDesc d{};
  d.KeySize = kKeySize;
  d.Unique = 1;
  d.Compression = compression;
  return d;
}

Bytes Key(int n) {
  // Shared leading bytes give the compressed leaves something to compress.
  Bytes key(kKeySize, 0);
  key[0] = 'K';
  key[6] = static_cast<std::uint8_t>(n >> 8);
  key[7] = static_cast<std::uint8_t>(n);
  return key;
}

// A page of `type` made in memory with entries 1..kEntries (keys 2, 4, ...,
// each plus `offset`).
void BuildPage(TPage& built, std::uint8_t type, std::uint8_t compression, int offset = 0) {
  built.SetIndex(0, Desc(compression));
  built.SetPageNo(7);
  built.SetPageType(type);
  for (int i = 1; i <= kEntries; ++i) {
    const int at = built.InsertAt(Key(2 * i + offset).data(), built.EntryCount());
    built.SetPointer(at, static_cast<std::uint32_t>(100 + i));
    built.SetCount(at, 3);
  }
}

// A page of `type` with entries 1..kEntries (keys 2, 4, ...), loaded from its
// stored bytes; `disk` receives those bytes. `in_place`: read into the
// page's own load buffer, as the index file reads it.
void LoadedPage(TPage& page, std::uint8_t type, std::uint8_t compression, Bytes& disk, bool in_place = false,
                int offset = 0) {
  TPage built;
  BuildPage(built, type, compression, offset);
  disk.assign(kIndexPageSize, 0);
  built.StoreTo(disk.data());
  page.SetIndex(0, Desc(compression));
  page.SetPageNo(7);
  if (!in_place) return page.LoadFrom(disk.data());
  std::uint8_t* raw = page.LoadBuffer();
  std::memcpy(raw, disk.data(), kIndexPageSize);
  page.LoadFrom(raw);
}

// The earlier bytes with the reported run of `stored` laid over them.
Bytes Patched(const Bytes& disk, const Bytes& stored, const TChangedBytes& changed) {
  EXPECT_LE(changed.begin, changed.end);
  EXPECT_LE(changed.end, kIndexPageSize);
  Bytes out = disk;
  if (changed.begin < changed.end && changed.end <= kIndexPageSize)
    std::memcpy(out.data() + changed.begin, stored.data() + changed.begin, changed.end - changed.begin);
  return out;
}

struct TCase {
  const char* name;
  std::uint8_t type;
  std::uint8_t compression;
  std::function<void(TPage&)> change;
  std::size_t most_changed;  // bytes the store may report at most
};

TEST(IndexPageChangedBytes, ReportedRunsRebuildTheStoredPage) {
  // A change of the header (EntryCount, UsedBytes, links) goes in one run
  // with the changed entries; the zeros after the entries never go.
  const std::size_t leaves = kIndexPageHeaderSize + (kEntries + 1) * (kKeySize + 4);
  const std::size_t compressed = kIndexPageHeaderSize + (kEntries + 1) * (kKeySize + 6);
  const std::vector<TCase> cases = {
      {"inner count", ptInner, icNone, [](TPage& p) { p.SetCount(30, 9); }, 4},
      {"inner pointer", ptInner, icNone, [](TPage& p) { p.SetPointer(30, 999); }, 4},
      {"inner key", ptInner, icNone, [](TPage& p) { p.SetKey(Key(59).data(), 30); }, kKeySize},
      {"inner delete then insert", ptInner, icNone,
       [](TPage& p) {
         p.DeleteAt(50);
         p.InsertAt(Key(99).data(), 49);
       },
       11 * (kKeySize + 8)},
      {"leaf delete", ptLeaf, icNone, [](TPage& p) { p.DeleteAt(40); }, leaves},
      {"leaf insert", ptLeaf, icNone, [](TPage& p) { p.InsertAt(Key(81).data(), 40); }, leaves},
      {"leaf links", ptLeaf, icNone, [](TPage& p) { p.SetNextPage(12); }, kIndexPageHeaderSize},
      {"compressed leaf delete", ptLeaf, icFull, [](TPage& p) { p.DeleteAt(50); }, compressed},
      {"compressed leaf insert", ptLeaf, icDupByte, [](TPage& p) { p.InsertAt(Key(101).data(), 50); },
       compressed},
      // Another type: the image is rebuilt and the whole page goes.
      {"type change", ptLeaf, icNone, [](TPage& p) { p.SetPageType(ptRootLeaf); }, kIndexPageSize},
  };
  // Loaded from a copy and read in place (LoadBuffer); stored through a copy
  // (StoreTo) and in place (Store, what a writer of a single page uses): the
  // same bytes and the same run.
  for (const int way : {0, 1, 2, 3}) {
    const bool in_place = (way & 1) != 0;
    const bool read_in_place = (way & 2) != 0;
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (in_place ? " in place" : " copied") +
                   (read_in_place ? ", read in place" : ""));
      TPage page;
      Bytes disk;
      LoadedPage(page, c.type, c.compression, disk, read_in_place);
      c.change(page);
      Bytes stored(kIndexPageSize, 0xEE);
      TChangedBytes changed;
      if (in_place) {
        const std::uint8_t* own = page.Store(&changed);
        std::memcpy(stored.data(), own, kIndexPageSize);
      } else {
        page.StoreTo(stored.data(), &changed);
      }
      Bytes whole(kIndexPageSize, 0);
      page.SerializeTo(whole.data());
      EXPECT_EQ(stored, whole);
      EXPECT_EQ(Patched(disk, stored, changed), stored);
      EXPECT_GT(changed.end - changed.begin, 0u);
      EXPECT_LE(changed.end - changed.begin, c.most_changed);
      // Stored again unchanged: nothing to write.
      Bytes again(kIndexPageSize, 0);
      page.StoreTo(again.data(), &changed);
      EXPECT_EQ(changed.begin, changed.end);
      EXPECT_EQ(again, stored);
    }
  }
}

TEST(IndexPageChangedBytes, EntriesMovedBetweenPagesGoWithoutTheRestOfThePage) {
  // A merge or a balance moves entries from one page of a level to its
  // neighbour: each page's store must give its bytes and a run that
  // rebuilds them, and on pages of fixed-size entries that run ends where
  // the entries end (the longer of before and after), not at the page's end.
  struct TMove {
    const char* name;
    std::uint8_t type;
    std::uint8_t compression;
    bool right_to_left;
    int first;
    int count;
  };
  const std::vector<TMove> cases = {
      {"leaf merged into its left", ptLeaf, icNone, true, 1, kEntries},
      {"leaf balanced from the right", ptLeaf, icNone, true, 1, 10},
      {"leaf balanced from the left", ptLeaf, icNone, false, kEntries - 9, 10},
      {"inner merged into its left", ptInner, icNone, true, 1, kEntries},
      {"inner balanced from the left", ptInner, icNone, false, kEntries - 19, 20},
      {"compressed leaves balanced", ptLeaf, icFull, true, 1, 10},
  };
  for (const TMove& c : cases) {
    for (const bool in_place : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (in_place ? ", stored in place" : ", copied"));
      TPage left;
      TPage right;
      Bytes left_disk;
      Bytes right_disk;
      LoadedPage(left, c.type, c.compression, left_disk);
      LoadedPage(right, c.type, c.compression, right_disk, false, 2 * kEntries);
      std::vector<Bytes> keys;
      for (int i = 1; i <= kEntries; ++i) keys.emplace_back(left.GetKey(i), left.GetKey(i) + kKeySize);
      for (int i = 1; i <= kEntries; ++i) keys.emplace_back(right.GetKey(i), right.GetKey(i) + kKeySize);
      if (c.right_to_left) left.TakeEntries(right, c.first, c.count, left.EntryCount() + 1);
      else right.TakeEntries(left, c.first, c.count, 1);
      ASSERT_EQ(left.EntryCount() + right.EntryCount(), 2 * kEntries);
      const std::size_t entry_size = c.type == ptInner ? kKeySize + 8 : kKeySize + 4;
      int next_key = 0;
      for (TPage* page : {&left, &right}) {
        const Bytes& disk = page == &left ? left_disk : right_disk;
        Bytes stored(kIndexPageSize, 0xEE);
        TChangedBytes changed;
        if (in_place) std::memcpy(stored.data(), page->Store(&changed), kIndexPageSize);
        else page->StoreTo(stored.data(), &changed);
        Bytes whole(kIndexPageSize, 0);
        page->SerializeTo(whole.data());
        EXPECT_EQ(stored, whole);
        EXPECT_EQ(Patched(disk, stored, changed), stored);
        if (c.compression == icNone) {
          const std::size_t most = static_cast<std::size_t>(std::max(page->EntryCount(), kEntries)) * entry_size;
          EXPECT_LE(changed.end, kIndexPageHeaderSize + most);
        }
        // Read back, the two pages hold every key in order.
        TPage back;
        back.SetIndex(0, Desc(c.compression));
        back.LoadFrom(stored.data());
        ASSERT_EQ(back.EntryCount(), page->EntryCount());
        for (int i = 1; i <= back.EntryCount(); ++i, ++next_key) {
          EXPECT_EQ(Bytes(back.GetKey(i), back.GetKey(i) + kKeySize), keys[static_cast<std::size_t>(next_key)]);
          EXPECT_EQ(back.GetPointer(i), page->GetPointer(i));
          EXPECT_EQ(back.GetCount(i), page->GetCount(i));
        }
      }
    }
  }
}

TEST(IndexPageChangedBytes, PagesMadeInMemoryGoWholeOnceThenByTheirChanges) {
  // A page never loaded (the pages of a bulk insert) is written first from
  // its entries, whole, without an image of its own; from its next store on
  // only what changed goes. Every store must give the page's bytes, and each
  // run laid over the bytes before it must rebuild them.
  const std::size_t compressed = kIndexPageHeaderSize + (kEntries + 1) * (kKeySize + 6);
  struct TMade {
    const char* name;
    std::uint8_t type;
    std::uint8_t compression;
    std::function<void(TPage&)> change;
  };
  const std::vector<TMade> cases = {
      {"inner, a count", ptInner, icNone, [](TPage& p) { p.SetCount(30, 9); }},
      {"inner, an insert", ptInner, icNone, [](TPage& p) { p.InsertAt(Key(99).data(), 49); }},
      {"leaf, a delete", ptLeaf, icNone, [](TPage& p) { p.DeleteAt(40); }},
      {"leaf, the links", ptLeaf, icNone, [](TPage& p) { p.SetNextPage(12); }},
      {"root leaf, nothing", ptRootLeaf, icNone, [](TPage&) {}},
      {"compressed leaf, an insert", ptLeaf, icFull, [](TPage& p) { p.InsertAt(Key(101).data(), 50); }},
  };
  // The later stores through a copy (StoreTo) and in place (Store).
  for (const bool in_place : {false, true}) {
    for (const TMade& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (in_place ? ", then in place" : ", then copied"));
      TPage page;
      BuildPage(page, c.type, c.compression);
      const auto store = [&](bool copy, TChangedBytes& changed) {
        Bytes out(kIndexPageSize, 0xEE);
        if (copy) page.StoreTo(out.data(), &changed);
        else std::memcpy(out.data(), page.Store(&changed), kIndexPageSize);
        EXPECT_FALSE(page.Modified());
        Bytes whole(kIndexPageSize, 0);
        page.SerializeTo(whole.data());
        EXPECT_EQ(out, whole);
        return out;
      };
      TChangedBytes changed;
      const Bytes first = store(true, changed);
      EXPECT_EQ(changed.begin, 0u);
      EXPECT_EQ(changed.end, kIndexPageSize);
      c.change(page);
      const Bytes second = store(!in_place, changed);
      EXPECT_EQ(Patched(first, second, changed), second);
      // The image taken by now names a small change as small.
      page.SetPointer(5, 777);
      const Bytes third = store(!in_place, changed);
      EXPECT_EQ(Patched(second, third, changed), third);
      EXPECT_GT(changed.end - changed.begin, 0u);
      EXPECT_LE(changed.end - changed.begin, c.compression == icNone ? 4u : compressed);
      // Unchanged: nothing to write.
      const Bytes fourth = store(!in_place, changed);
      EXPECT_EQ(changed.begin, changed.end);
      EXPECT_EQ(fourth, third);
    }
  }
}

TEST(IndexPageChangedBytes, BytesTheFileMayNotHoldAreReportedWhole) {
  // A page never stored, a page whose last write failed, and a page read
  // with bytes after its entries: what the file holds is not what the image
  // holds, and the run must still rebuild the page.
  struct TWhole {
    const char* name;
    std::function<void(TPage&, Bytes&)> prepare;
  };
  const std::vector<TWhole> cases = {
      {"new page",
       [](TPage& p, Bytes& disk) {
         p.SetIndex(0, Desc(icNone));
         p.SetPageNo(3);
         p.SetPageType(ptLeaf);
         p.InsertAt(Key(5).data(), 0);
         disk.assign(kIndexPageSize, 0x5A);  // whatever the file held
       }},
      {"forgotten",
       [](TPage& p, Bytes& disk) {
         LoadedPage(p, ptInner, icNone, disk);
         p.SetCount(3, 1);
         p.ForgetStoredBytes();
         disk.assign(kIndexPageSize, 0x5A);
       }},
      {"bytes after the entries",
       [](TPage& p, Bytes& disk) {
         Bytes clean;
         LoadedPage(p, ptLeaf, icNone, clean);
         disk = clean;
         disk[kIndexPageSize - 1] = 0x77;  // left over behind the entries
         disk[kIndexPageSize - 200] = 0x66;
         p.LoadFrom(disk.data());
         p.SetPointer(1, 5);
       }},
      {"bytes after the entries, read in place",
       [](TPage& p, Bytes& disk) {
         Bytes clean;
         LoadedPage(p, ptInner, icNone, clean);
         disk = clean;
         disk[kIndexPageSize - 1] = 0x77;
         std::uint8_t* raw = p.LoadBuffer();
         std::memcpy(raw, disk.data(), kIndexPageSize);
         p.LoadFrom(raw);
         p.SetCount(2, 1);
       }},
  };
  for (const TWhole& c : cases) {
    SCOPED_TRACE(c.name);
    TPage page;
    Bytes disk;
    c.prepare(page, disk);
    Bytes stored(kIndexPageSize, 0);
    TChangedBytes changed;
    page.StoreTo(stored.data(), &changed);
    EXPECT_EQ(Patched(disk, stored, changed), stored);
    Bytes whole(kIndexPageSize, 0);
    page.SerializeTo(whole.data());
    EXPECT_EQ(stored, whole);
  }
}

TEST(IndexPageChangedBytes, CountsBackToTheStoredOnesLeaveThePageUnchanged) {
  // Counts changed one after the other and back (a key leaving a subtree and
  // coming back into it) leave nothing to write; anything else between them,
  // or counts that stay changed, must still reach the file.
  struct TCountCase {
    const char* name;
    std::function<void(TPage&)> change;
    bool modified;
    std::size_t most_changed;  // bytes a store may report when modified
  };
  const auto add = [](TPage& p, int entry, int delta) { p.SetCount(entry, p.GetCount(entry) + delta); };
  const std::vector<TCountCase> cases = {
      {"one count down and up", [&](TPage& p) { add(p, 30, -1); add(p, 30, 1); }, false, 0},
      {"two counts crossing back",
       [&](TPage& p) { add(p, 30, -1); add(p, 31, 1); add(p, 31, -1); add(p, 30, 1); }, false, 0},
      {"a count moved to another entry", [&](TPage& p) { add(p, 30, -1); add(p, 31, 1); }, true,
       2 * (kKeySize + 8)},
      {"a pointer changed between",
       [&](TPage& p) { add(p, 30, -1); p.SetPointer(5, 999); add(p, 30, 1); }, true, kIndexPageSize},
      {"a key changed between",
       [&](TPage& p) { add(p, 30, -1); p.SetKey(Key(9).data(), 5); add(p, 30, 1); }, true, kIndexPageSize},
      {"changed again after coming back",
       [&](TPage& p) { add(p, 30, -1); add(p, 30, 1); add(p, 12, 5); }, true, 4},
      {"an image the file may not hold",
       [&](TPage& p) { p.ForgetStoredBytes(); add(p, 30, -1); add(p, 30, 1); }, true, kIndexPageSize},
  };
  for (const TCountCase& c : cases) {
    SCOPED_TRACE(c.name);
    TPage page;
    Bytes disk;
    LoadedPage(page, ptInner, icNone, disk);
    c.change(page);
    EXPECT_EQ(page.Modified(), c.modified);
    Bytes whole(kIndexPageSize, 0);
    page.SerializeTo(whole.data());
    // Unchanged: the file's bytes are the page's.
    if (!c.modified) {
      EXPECT_EQ(whole, disk);
    }
    Bytes stored(kIndexPageSize, 0);
    TChangedBytes changed;
    page.StoreTo(stored.data(), &changed);
    EXPECT_EQ(stored, whole);
    EXPECT_EQ(Patched(disk, stored, changed), stored);
    EXPECT_LE(changed.end - changed.begin, c.most_changed);
  }
}

}  // namespace
}  // namespace engine::index_page_changed_bytes_test
