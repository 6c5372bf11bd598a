// Index pages: the byte format of each page kind and leaf compression,
// capacities, checks on damaged pages, and the searches within a page.
#include "engine/core/storage/index_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/files/bitmap.h"
#include "engine/files/text/keys.h"
#include "tests/engine/core/storage/storage_fixture.h"

namespace engine {
namespace {

using storage_testing::ErrorCodeOf;
using storage_testing::FakeTableContext;
using Bytes = std::vector<std::uint8_t>;

TEngineIndexDesc MakeDesc(std::uint16_t key_size, bool unique, std::uint8_t compression,
                          bool no_counts = false) {
  TEngineIndexDesc d{};
  d.KeySize = key_size;
  d.Unique = unique ? 1 : 0;
  d.Compression = compression;
  d.NoKeyCounts = no_counts ? 1 : 0;
  return d;
}

struct Entry {
  Bytes key;
  std::uint32_t pointer;
  std::int32_t count = 0;
};

// A page of the given kind holding `entries` in order.
void Fill(TPage& page, std::uint8_t type, const std::vector<Entry>& entries) {
  page.SetPageType(type);
  for (const Entry& e : entries) {
    const int at = page.InsertAt(e.key.data(), page.EntryCount());
    page.SetPointer(at, e.pointer);
    page.SetCount(at, e.count);
  }
}

Bytes Stored(TPage& page) {
  Bytes raw(kIndexPageSize, 0xEE);
  page.StoreTo(raw.data());
  return raw;
}

// The page bytes: the 13 header bytes followed by `entries`, zero after.
Bytes PageBytes(std::uint8_t type, std::uint16_t count, std::uint32_t prev, std::uint32_t next,
                std::uint16_t used, const Bytes& entries) {
  Bytes raw(kIndexPageSize, 0);
  raw[0] = type;
  std::memcpy(&raw[1], &count, 2);
  std::memcpy(&raw[3], &prev, 4);
  std::memcpy(&raw[7], &next, 4);
  std::memcpy(&raw[11], &used, 2);
  std::copy(entries.begin(), entries.end(), raw.begin() + kIndexPageHeaderSize);
  return raw;
}

Bytes Key(std::initializer_list<int> bytes) {
  Bytes k;
  for (int b : bytes) k.push_back(static_cast<std::uint8_t>(b));
  return k;
}

class IndexPageTest : public ::testing::Test {
 protected:
  // Builds a page, checks its bytes against `expected`, loads the expected
  // bytes into a second page and checks that it holds the same entries and
  // stores back byte for byte.
  void RoundTrip(const TEngineIndexDesc& desc, std::uint8_t type, const std::vector<Entry>& entries,
                 const Bytes& expected, std::uint8_t slot = 1) {
    TPage page;
    page.SetIndex(slot, desc, &table_);
    Fill(page, type, entries);
    EXPECT_EQ(Stored(page), expected);
    EXPECT_FALSE(page.Modified());

    TPage loaded;
    loaded.SetIndex(slot, desc, &table_);
    loaded.LoadFrom(expected.data());
    ASSERT_EQ(loaded.EntryCount(), static_cast<int>(entries.size()));
    EXPECT_EQ(loaded.PageType(), type);
    EXPECT_EQ(loaded.UsedBytes(), page.UsedBytes());
    for (int i = 1; i <= loaded.EntryCount(); ++i) {
      const Entry& e = entries[static_cast<std::size_t>(i - 1)];
      EXPECT_EQ(Bytes(loaded.GetKey(i), loaded.GetKey(i) + desc.KeySize), e.key) << "entry " << i;
      EXPECT_EQ(loaded.GetPointer(i), e.pointer);
      EXPECT_EQ(loaded.GetLead(i), page.GetLead(i));
      EXPECT_EQ(loaded.GetTrail(i), page.GetTrail(i));
      if (loaded.IsInner() && loaded.HasCounts()) {
        EXPECT_EQ(loaded.GetCount(i), e.count);
      }
    }
    EXPECT_EQ(Stored(loaded), expected);
    EXPECT_EQ(Bytes(loaded.DiskHeader(), loaded.DiskHeader() + kIndexPageHeaderSize),
              Bytes(expected.begin(), expected.begin() + kIndexPageHeaderSize));
  }

  FakeTableContext table_;
};

TEST_F(IndexPageTest, UncompressedLeafRoundTrips) {
  // key (3), pointer (4) per entry.
  const std::vector<Entry> entries = {{Key({'A', 'B', 'C'}), 1}, {Key({'A', 'B', 'D'}), 2}};
  RoundTrip(MakeDesc(3, true, icNone), ptRootLeaf, entries,
            PageBytes(3, 2, 0, 0, 0, Key({'A', 'B', 'C', 1, 0, 0, 0, 'A', 'B', 'D', 2, 0, 0, 0})));
}

TEST_F(IndexPageTest, InnerPageRoundTripsWithAndWithoutCounts) {
  const std::vector<Entry> entries = {{Key({'A', 'B', 'C'}), 7, 100}, {Key({'X', 'Y', 'Z'}), 8, 50}};
  RoundTrip(MakeDesc(3, true, icFull), ptRoot, entries,
            PageBytes(0, 2, 0, 0, 0, Key({'A', 'B', 'C', 7, 0, 0, 0, 100, 0, 0, 0,
                                          'X', 'Y', 'Z', 8, 0, 0, 0, 50,  0, 0, 0})));
  // NoKeyCounts and the text index leave the count out.
  const Bytes without = PageBytes(1, 2, 0, 0, 0, Key({'A', 'B', 'C', 7, 0, 0, 0, 'X', 'Y', 'Z', 8, 0, 0, 0}));
  RoundTrip(MakeDesc(3, true, icNone, true), ptInner, entries, without);
  RoundTrip(MakeDesc(3, true, icFull), ptInner, entries, without, kTextIndexSlot);
}

TEST_F(IndexPageTest, UncompressedPagesOfEveryEntrySizeLoadWhatTheyStored) {
  // Entry sizes on both sides of 63 bytes (a page read copies shorter
  // entries with a size fixed when compiled), up to the largest key: a
  // loaded page holds each key, pointer and count, no lead or trail, and
  // stores back byte for byte.
  struct TSize {
    std::uint16_t key_size;
    std::uint8_t type;
  };
  const std::vector<TSize> sizes = {{1, ptLeaf},  {59, ptLeaf},  {60, ptLeaf},  {526, ptRootLeaf},
                                    {1, ptInner}, {55, ptInner}, {56, ptInner}, {526, ptRoot}};
  for (const TSize& size : sizes) {
    SCOPED_TRACE("key size " + std::to_string(size.key_size) + " type " + std::to_string(size.type));
    const TEngineIndexDesc desc = MakeDesc(size.key_size, true, icNone);
    std::vector<Entry> entries;
    for (int i = 0; i < 5; ++i) {
      Bytes key(size.key_size, 0);
      for (std::size_t b = 0; b < key.size(); ++b) key[b] = static_cast<std::uint8_t>(i * 37 + b * 11 + 1);
      key[0] = static_cast<std::uint8_t>('A' + i);  // keys in order
      entries.push_back({key, 0x01020304u * static_cast<std::uint32_t>(i + 1), 1000 + i});
    }
    TPage page;
    page.SetIndex(1, desc, &table_);
    Fill(page, size.type, entries);
    const Bytes stored = Stored(page);
    TPage loaded;
    loaded.SetIndex(1, desc, &table_);
    loaded.LoadFrom(stored.data());
    ASSERT_EQ(loaded.EntryCount(), 5);
    for (int i = 1; i <= 5; ++i) {
      const Entry& e = entries[static_cast<std::size_t>(i - 1)];
      EXPECT_EQ(Bytes(loaded.GetKey(i), loaded.GetKey(i) + size.key_size), e.key) << "entry " << i;
      EXPECT_EQ(loaded.GetPointer(i), e.pointer) << "entry " << i;
      EXPECT_EQ(loaded.GetCount(i), loaded.IsInner() ? e.count : 1) << "entry " << i;
      EXPECT_EQ(loaded.GetLead(i), 0) << "entry " << i;
      EXPECT_EQ(loaded.GetTrail(i), 0) << "entry " << i;
    }
    EXPECT_EQ(Stored(loaded), stored);
  }
}

TEST_F(IndexPageTest, APageObjectLoadedAgainHoldsNothingOfItsLastPage) {
  // A buffered page object is reused for the next page read, of its own
  // index or another: what the last page left in its entries (counts of an
  // inner page, leads and trails of a compressed leaf) must not show through
  // in the new page, whose entries then behave as those of a page object
  // never used before (counts, leads and trails, the bytes stored, and the
  // counts once a leaf turns inner).
  struct TCase {
    const char* name;
    TEngineIndexDesc first_desc;
    std::uint8_t first_type;
    TEngineIndexDesc second_desc;
    std::uint8_t second_type;
  };
  const std::vector<TCase> cases = {
      {"inner with counts, then a leaf", MakeDesc(12, true, icNone), ptInner, MakeDesc(12, true, icNone), ptLeaf},
      {"compressed leaf, then an uncompressed one", MakeDesc(12, false, icFull), ptLeaf,
       MakeDesc(12, true, icNone), ptLeaf},
      {"inner with counts, then a compressed leaf", MakeDesc(12, false, icFull), ptInner,
       MakeDesc(12, false, icFull), ptLeaf},
      {"inner of long keys, then a leaf of short ones", MakeDesc(80, true, icNone), ptInner,
       MakeDesc(9, true, icNone), ptLeaf},
      {"inner of long keys, then a leaf of long ones", MakeDesc(70, true, icNone), ptRoot,
       MakeDesc(70, true, icNone), ptRootLeaf},
  };
  const auto entries_of = [](const TEngineIndexDesc& desc, int count, int seed) {
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) {
      Bytes key(desc.KeySize, 0);
      // Keys in order sharing a head (leads) and ending in zero bytes of
      // the key part (trails).
      key[0] = 'K';
      key[1] = static_cast<std::uint8_t>('A' + i);
      key[2] = static_cast<std::uint8_t>(seed + i);
      if (desc.Unique == 0) key[desc.KeySize - 1] = static_cast<std::uint8_t>(i + 1);
      entries.push_back({key, static_cast<std::uint32_t>(1000 * seed + i), 0x7F6E5D4C - i});
    }
    return entries;
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TPage first;
    first.SetIndex(1, c.first_desc, &table_);
    Fill(first, c.first_type, entries_of(c.first_desc, 40, 3));
    const Bytes first_bytes = Stored(first);

    TPage source;
    source.SetIndex(2, c.second_desc, &table_);
    Fill(source, c.second_type, entries_of(c.second_desc, 30, 5));
    const Bytes second_bytes = Stored(source);

    TPage reused;
    reused.SetIndex(1, c.first_desc, &table_);
    reused.LoadFrom(first_bytes.data());
    ASSERT_EQ(reused.EntryCount(), 40);
    reused.SetIndex(2, c.second_desc, &table_);
    reused.LoadFrom(second_bytes.data());
    TPage fresh;
    fresh.SetIndex(2, c.second_desc, &table_);
    fresh.LoadFrom(second_bytes.data());

    ASSERT_EQ(reused.EntryCount(), fresh.EntryCount());
    for (int i = 1; i <= fresh.EntryCount(); ++i) {
      EXPECT_EQ(Bytes(reused.GetKey(i), reused.GetKey(i) + c.second_desc.KeySize),
                Bytes(fresh.GetKey(i), fresh.GetKey(i) + c.second_desc.KeySize))
          << "entry " << i;
      EXPECT_EQ(reused.GetPointer(i), fresh.GetPointer(i)) << "entry " << i;
      EXPECT_EQ(reused.GetCount(i), fresh.GetCount(i)) << "entry " << i;
      EXPECT_EQ(reused.GetLead(i), fresh.GetLead(i)) << "entry " << i;
      EXPECT_EQ(reused.GetTrail(i), fresh.GetTrail(i)) << "entry " << i;
    }
    EXPECT_EQ(Stored(reused), second_bytes);

    // A leaf that becomes an inner page shows the counts its entries hold.
    reused.SetPageType(ptInner);
    fresh.SetPageType(ptInner);
    ASSERT_TRUE(fresh.HasCounts());
    for (int i = 1; i <= fresh.EntryCount(); ++i) EXPECT_EQ(reused.GetCount(i), fresh.GetCount(i)) << "entry " << i;
    EXPECT_EQ(Stored(reused), Stored(fresh));
  }
}

TEST_F(IndexPageTest, DupByteRoundTrips) {
  // L = leading bytes shared with the previous key: 0, 2, 3; sizes ks - L + 5.
  const std::vector<Entry> entries = {
      {Key({'A', 'B', 'C', 0}), 5}, {Key({'A', 'B', 'D', 0}), 6}, {Key({'A', 'B', 'D', 1}), 7}};
  const Bytes area = Key({0, 'A', 'B', 'C', 0, 5, 0, 0, 0,  //
                          2, 'D', 0,   6,   0, 0, 0,        //
                          3, 1,   7,   0,   0, 0});
  RoundTrip(MakeDesc(4, true, icDupByte), ptLeaf, entries, PageBytes(2, 3, 0, 0, 22, area));
}

TEST_F(IndexPageTest, TrailByteRoundTripsNonUnique) {
  // ks 8: key part 4 bytes, record id 4 bytes. T = zero bytes ending the key
  // part; the record id follows the shortened key part; size ks - T + 5.
  const std::vector<Entry> entries = {{Key({'A', 'B', 0, 0, 0, 0, 0, 1}), 9},
                                      {Key({'A', 'B', 'C', 0, 0, 0, 0, 2}), 10}};
  const Bytes area = Key({2, 'A', 'B', 0,   0, 0, 1, 9, 0,  0, 0,  //
                          1, 'A', 'B', 'C', 0, 0, 0, 2, 10, 0, 0, 0});
  RoundTrip(MakeDesc(8, false, icTrailByte), ptLeaf, entries, PageBytes(2, 2, 0, 0, 23, area));
}

TEST_F(IndexPageTest, FullRoundTripsNonUnique) {
  // 1st: L 0, T 2 over the key part; 2nd: L 7 reaches into the record id
  // (ks - L < 5) so T 0 and the one remaining byte follows; 3rd: L 2, T 1.
  const std::vector<Entry> entries = {{Key({'A', 'B', 0, 0, 0, 0, 0, 1}), 3},
                                      {Key({'A', 'B', 0, 0, 0, 0, 0, 2}), 4},
                                      {Key({'A', 'B', 'C', 0, 0, 0, 0, 3}), 5}};
  const Bytes area = Key({0, 2, 'A', 'B', 0, 0, 0, 1, 3, 0, 0, 0,  //
                          7, 0, 2,   4,   0, 0, 0,                 //
                          2, 1, 'C', 0,   0, 0, 3, 5, 0, 0, 0});
  RoundTrip(MakeDesc(8, false, icFull), ptRootLeaf, entries, PageBytes(3, 3, 0, 0, 30, area));
}

TEST_F(IndexPageTest, FullRoundTripsUnique) {
  // ks 5: T counts over the whole key after L; size ks - L - T + 6.
  const std::vector<Entry> entries = {{Key({'A', 'B', 0, 0, 0}), 1}, {Key({'A', 'C', 0, 0, 0}), 2}};
  const Bytes area = Key({0, 3, 'A', 'B', 1, 0, 0, 0,  //
                          1, 3, 'C', 2, 0, 0, 0});
  RoundTrip(MakeDesc(5, true, icFull), ptLeaf, entries, PageBytes(2, 2, 0, 0, 15, area));
}

TEST_F(IndexPageTest, LinksAndDataPagesRoundTrip) {
  TPage page;
  page.SetIndex(1, MakeDesc(4, true, icNone), &table_);
  page.SetPageType(ptData);
  for (std::size_t i = 0; i < kIndexPageEntryArea; ++i) page.Data()[i] = static_cast<std::uint8_t>(i * 7);
  page.SetNextPage(0x01020304);
  const Bytes raw = Stored(page);
  EXPECT_EQ(raw[0], 4);
  EXPECT_EQ(raw[7], 4);
  EXPECT_EQ(raw[10], 1);
  EXPECT_EQ(raw[kIndexPageHeaderSize + 5], 35);
  TPage loaded;
  loaded.SetIndex(1, MakeDesc(4, true, icNone), &table_);
  loaded.LoadFrom(raw.data());
  EXPECT_EQ(loaded.NextPage(), 0x01020304u);
  EXPECT_EQ(0, std::memcmp(loaded.Data(), page.Data(), kIndexPageEntryArea));
  EXPECT_EQ(Stored(loaded), raw);

  // A leaf with neighbours keeps them.
  TPage leaf;
  leaf.SetIndex(1, MakeDesc(4, true, icNone), &table_);
  Fill(leaf, ptLeaf, {{Key({1, 2, 3, 4}), 77}});
  leaf.SetPrevPage(12);
  leaf.SetNextPage(0xFFFFFFFF);
  EXPECT_EQ(Stored(leaf), PageBytes(2, 1, 12, 0xFFFFFFFF, 0, Key({1, 2, 3, 4, 77, 0, 0, 0})));
}

TEST_F(IndexPageTest, FreePageStoresHeaderOnly) {
  TPage page;
  page.SetIndex(1, MakeDesc(8, false, icFull), &table_);
  Fill(page, ptLeaf, {{Key({'A', 0, 0, 0, 0, 0, 0, 1}), 1}});
  page.SetPrevPage(3);
  const std::uint16_t used = page.UsedBytes();
  page.SetFree(true);
  page.SetNextPage(9);  // the free chain
  EXPECT_EQ(Stored(page), PageBytes(2, 0, 3, 9, used, {}));
  TPage loaded;
  loaded.SetIndex(1, MakeDesc(8, false, icFull), &table_);
  loaded.LoadFrom(Stored(page).data());
  EXPECT_EQ(loaded.EntryCount(), 0);
  EXPECT_EQ(loaded.NextPage(), 9u);
  // Loaded with the clear flag: header only, whatever follows.
  Bytes junk = PageBytes(2, 50, 1, 2, 4000, Bytes(200, 0xFF));
  loaded.LoadFrom(junk.data(), true);
  EXPECT_EQ(loaded.EntryCount(), 0);
  EXPECT_EQ(loaded.NextPage(), 2u);
}

// Many records with the same string: every later entry's lead covers the
// whole string part, T is 0, and only the record-id bytes that differ follow.
TEST_F(IndexPageTest, FullCompressionOfEqualStrings) {
  const std::uint16_t kp = 12;
  const std::uint16_t ks = kp + 4;
  TPage page;
  page.SetIndex(2, MakeDesc(ks, false, icFull), &table_);
  page.SetPageType(ptLeaf);
  for (int id = 1; id <= 400; ++id) {
    Bytes key(ks, 0);
    key[0] = 1;  // not null
    std::memcpy(&key[1], "SAME TEXT", 9);
    EncodeInt32Key(id, &key[kp]);
    const int at = page.InsertAt(key.data(), page.EntryCount());
    page.SetPointer(at, static_cast<std::uint32_t>(id));
  }
  int sum = 0;
  for (int i = 1; i <= page.EntryCount(); ++i) {
    const int lead = page.GetLead(i);
    if (i == 1) {
      EXPECT_EQ(lead, 0);
      EXPECT_EQ(page.GetTrail(i), 2);  // the string's two zero bytes
    } else {
      EXPECT_GE(lead, kp);
      EXPECT_EQ(page.GetTrail(i), 0);
      EXPECT_EQ(page.EntrySize(i), ks - lead + 6);
    }
    sum += page.EntrySize(i);
  }
  EXPECT_EQ(page.UsedBytes(), sum);
  EXPECT_EQ(page.GetLead(256), kp + 2);  // 255 -> 256 changes two record-id bytes
  const Bytes raw = Stored(page);
  TPage loaded;
  loaded.SetIndex(2, MakeDesc(ks, false, icFull), &table_);
  loaded.LoadFrom(raw.data());
  EXPECT_EQ(Stored(loaded), raw);
  EXPECT_EQ(DecodeInt32Key(loaded.GetKey(300) + kp), 300);
}

TEST_F(IndexPageTest, CapacityRules) {
  TPage page;
  page.SetIndex(1, MakeDesc(9, true, icNone), &table_);
  page.SetPageType(ptLeaf);
  EXPECT_EQ(page.Capacity(), 4083 / 13);  // 314
  page.SetPageType(ptRootLeaf);
  EXPECT_EQ(page.Capacity(), 314);
  page.SetPageType(ptInner);
  EXPECT_EQ(page.Capacity(), 4083 / 17);
  page.SetPageType(ptRoot);
  EXPECT_EQ(page.Capacity(), 4083 / 17);

  TPage no_counts;
  no_counts.SetIndex(1, MakeDesc(9, true, icNone, true), &table_);
  no_counts.SetPageType(ptInner);
  EXPECT_EQ(no_counts.Capacity(), 314);
  TPage text;
  text.SetIndex(kTextIndexSlot, MakeDesc(68, false, icFull), &table_);
  text.SetPageType(ptInner);
  EXPECT_EQ(text.Capacity(), 4083 / 72);
  text.SetPageType(ptLeaf);
  EXPECT_EQ(text.Capacity(), 0);  // by size only

  TPage big;
  big.SetIndex(1, MakeDesc(kMaxKeyBufferSize, false, icNone), &table_);
  big.SetPageType(ptLeaf);
  EXPECT_EQ(big.Capacity(), 4083 / 530);
  big.SetPageType(ptInner);
  EXPECT_EQ(big.Capacity(), 4083 / 534);

  // An uncompressed leaf overflows at Capacity + 1 entries.
  page.SetPageType(ptLeaf);
  Bytes key(9, 0);
  for (int i = 0; i < 314; ++i) {
    EncodeInt32Key(i, key.data());
    page.InsertAt(key.data(), page.EntryCount());
  }
  EXPECT_FALSE(page.Overflows());
  EXPECT_EQ(Stored(page)[1], 314 % 256);
  EncodeInt32Key(999, key.data());
  page.InsertAt(key.data(), page.EntryCount());
  EXPECT_TRUE(page.Overflows());
  EXPECT_EQ(ErrorCodeOf([&] { Stored(page); }), ENGINE_INDEXCORRUPT);

  // A compressed leaf overflows past 4083 bytes, whatever its count.
  TPage full;
  full.SetIndex(1, MakeDesc(100, true, icFull), &table_);
  full.SetPageType(ptLeaf);
  Bytes wide(100, 0);
  std::mt19937 rng(7);
  while (!full.Overflows()) {
    for (auto& b : wide) b = static_cast<std::uint8_t>(1 + rng() % 250);
    wide[0] = static_cast<std::uint8_t>(full.EntryCount() >> 8);
    wide[1] = static_cast<std::uint8_t>(full.EntryCount() & 0xFF);
    full.InsertAt(wide.data(), full.EntryCount());
    EXPECT_EQ(full.Overflows(), full.UsedBytes() > 4083);
  }
  EXPECT_EQ(ErrorCodeOf([&] { Stored(full); }), ENGINE_INDEXCORRUPT);
}

TEST_F(IndexPageTest, KeySizesBeyondTheLimitAreRefused) {
  TPage page;
  EXPECT_EQ(ErrorCodeOf([&] { page.SetIndex(1, MakeDesc(527, false, icNone), &table_); }),
            ENGINE_HEADERCORRUPT);
  EXPECT_EQ(ErrorCodeOf([&] { page.SetIndex(1, MakeDesc(0, true, icNone), &table_); }), ENGINE_HEADERCORRUPT);
  EXPECT_EQ(ErrorCodeOf([&] { page.SetIndex(1, MakeDesc(3, false, icNone), &table_); }),
            ENGINE_HEADERCORRUPT);
  EXPECT_EQ(ErrorCodeOf([&] { page.SetIndex(1, MakeDesc(8, true, 4), &table_); }), ENGINE_HEADERCORRUPT);
  EXPECT_EQ(ErrorCodeOf([&] { page.SetIndex(1, MakeDesc(526, false, icFull), &table_); }), 0);
  EXPECT_EQ(page.KeySize(), 526);
  // A page object that never got its index refuses to expand entries.
  TPage bare;
  const Bytes raw = PageBytes(2, 1, 0, 0, 0, Key({1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(ErrorCodeOf([&] { bare.LoadFrom(raw.data()); }), ENGINE_HEADERCORRUPT);
  EXPECT_EQ(bare.EntryCount(), 0);
}

// Errors name the table.
TEST_F(IndexPageTest, CorruptPageNamesTheTable) {
  TPage page;
  page.SetIndex(1, MakeDesc(4, true, icNone), &table_);
  const Bytes raw = PageBytes(9, 0, 0, 0, 0, {});
  try {
    page.LoadFrom(raw.data());
    FAIL() << "no error";
  } catch (const EEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), ENGINE_INDEXCORRUPT);
    EXPECT_EQ(e.ErrorTable(), table_.table_name);
    EXPECT_EQ(e.ErrorDatabase(), table_.database_name);
  }
}

// --- Damaged pages

struct Variant {
  const char* name;
  TEngineIndexDesc desc;
};

std::vector<Variant> Variants() {
  return {
      {"none-unique", MakeDesc(6, true, icNone)},       {"none-nonunique", MakeDesc(10, false, icNone)},
      {"dup-unique", MakeDesc(6, true, icDupByte)},     {"dup-nonunique", MakeDesc(10, false, icDupByte)},
      {"trail-unique", MakeDesc(6, true, icTrailByte)}, {"trail-nonunique", MakeDesc(10, false, icTrailByte)},
      {"full-unique", MakeDesc(6, true, icFull)},       {"full-nonunique", MakeDesc(10, false, icFull)},
      {"full-long", MakeDesc(526, false, icFull)},      {"dup-long", MakeDesc(522, true, icDupByte)}};
}

// A leaf of the variant with keys that share leads and end in zeros.
Bytes SampleLeaf(const TEngineIndexDesc& desc, FakeTableContext& table, int count, std::uint32_t seed) {
  TPage page;
  page.SetIndex(1, desc, &table);
  page.SetPageType(ptLeaf);
  std::mt19937 rng(seed);
  const std::uint16_t ks = desc.KeySize;
  const std::uint16_t kp = desc.Unique ? ks : ks - 4;
  std::vector<Bytes> keys;
  for (int i = 0; i < count; ++i) {
    Bytes key(ks, 0);
    const int length = static_cast<int>(rng() % (kp + 1));
    for (int j = 0; j < length; ++j)
      key[j] = static_cast<std::uint8_t>(j < length / 2 ? 'k' : 'a' + rng() % 3);
    if (!desc.Unique) EncodeInt32Key(i + 1, &key[kp]);
    keys.push_back(key);
  }
  // Byte order as the vectors' own, spelt out: g++ 12 -O3 reads the inlined
  // comparison as a memcmp of an impossible length (-Wstringop-overread).
  std::sort(keys.begin(), keys.end(), [](const Bytes& a, const Bytes& b) {
    const int order = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    return order != 0 ? order < 0 : a.size() < b.size();
  });
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  for (const Bytes& key : keys) {
    const int at = page.InsertAt(key.data(), page.EntryCount());
    page.SetPointer(at, static_cast<std::uint32_t>(at));
    if (page.Overflows()) {
      page.DeleteAt(at);
      break;
    }
  }
  return Stored(page);
}

// Loads damaged bytes: either 8965 (and the page left empty) or a page that
// stores back without trouble.
TEngineErrorCode LoadDamaged(const TEngineIndexDesc& desc, FakeTableContext& table, const Bytes& raw) {
  TPage page;
  page.SetIndex(1, desc, &table);
  const TEngineErrorCode code = ErrorCodeOf([&] { page.LoadFrom(raw.data()); });
  if (code != 0) {
    EXPECT_EQ(page.EntryCount(), 0);
    return code;
  }
  Bytes again(kIndexPageSize);
  page.StoreTo(again.data());
  return 0;
}

TEST_F(IndexPageTest, DamagedCountsAreRefused) {
  for (const Variant& v : Variants()) {
    SCOPED_TRACE(v.name);
    const Bytes good = SampleLeaf(v.desc, table_, 60, 11);
    ASSERT_EQ(LoadDamaged(v.desc, table_, good), 0);
    std::uint16_t count;
    std::uint16_t used;
    std::memcpy(&count, &good[1], 2);
    std::memcpy(&used, &good[11], 2);
    ASSERT_GT(count, 2);
    const bool compressed = v.desc.Compression != icNone;
    const std::uint16_t capacity = static_cast<std::uint16_t>(4083 / (v.desc.KeySize + 4));
    for (std::uint16_t bad : {std::uint16_t(count + 1), std::uint16_t(count + 7), std::uint16_t(capacity + 1),
                              std::uint16_t(0xFFFF), std::uint16_t(817), std::uint16_t(count - 1)}) {
      if (bad == count) continue;
      Bytes raw = good;
      std::memcpy(&raw[1], &bad, 2);
      // An uncompressed page cannot tell a wrong count within its capacity
      // (it reads zero entries); a compressed page's entries must end at
      // UsedBytes.
      const bool readable = !compressed && bad <= capacity;
      EXPECT_EQ(LoadDamaged(v.desc, table_, raw), readable ? 0 : ENGINE_INDEXCORRUPT) << "count " << bad;
    }
    for (std::uint16_t bad : {std::uint16_t(used + 1), std::uint16_t(used - 1), std::uint16_t(4084),
                              std::uint16_t(0xFFFF), std::uint16_t(0), std::uint16_t(5)}) {
      if (!compressed && bad <= 4083) continue;  // not read for uncompressed pages
      Bytes raw = good;
      std::memcpy(&raw[11], &bad, 2);
      EXPECT_EQ(LoadDamaged(v.desc, table_, raw), ENGINE_INDEXCORRUPT) << "used " << bad;
    }
    Bytes raw = good;
    raw[0] = 5;
    EXPECT_EQ(LoadDamaged(v.desc, table_, raw), ENGINE_INDEXCORRUPT);
  }
}

TEST_F(IndexPageTest, DamagedLeadAndTrailBytesAreRefused) {
  for (const Variant& v : Variants()) {
    if (v.desc.Compression == icNone) continue;
    SCOPED_TRACE(v.name);
    const Bytes good = SampleLeaf(v.desc, table_, 40, 23);
    TPage page;
    page.SetIndex(1, v.desc, &table_);
    page.LoadFrom(good.data());
    const std::uint16_t ks = v.desc.KeySize;
    const std::uint16_t kp = v.desc.Unique ? ks : ks - 4;
    std::size_t offset = kIndexPageHeaderSize;
    for (int i = 1; i <= page.EntryCount(); ++i) {
      const bool has_lead = v.desc.Compression != icTrailByte;
      const bool has_trail = v.desc.Compression != icDupByte;
      const std::size_t lead_at = offset;
      const std::size_t trail_at = v.desc.Compression == icFull ? offset + 1 : offset;
      if (has_lead) {
        EXPECT_EQ(good[lead_at], page.GetLead(i));
        // Past 254, past the key, or any lead on the first entry.
        for (int bad : {255, ks + 1, i == 1 ? 1 : 255}) {
          if (bad > 255) continue;
          Bytes raw = good;
          raw[lead_at] = static_cast<std::uint8_t>(bad);
          EXPECT_EQ(LoadDamaged(v.desc, table_, raw), ENGINE_INDEXCORRUPT)
              << "entry " << i << " lead " << bad;
        }
        // Any other lead: refused or a consistent page, never a crash.
        for (int bad = 0; bad < 256; bad += 17) {
          Bytes raw = good;
          raw[lead_at] = static_cast<std::uint8_t>(bad);
          const TEngineErrorCode code = LoadDamaged(v.desc, table_, raw);
          EXPECT_TRUE(code == 0 || code == ENGINE_INDEXCORRUPT);
        }
      }
      if (has_trail) {
        EXPECT_EQ(good[trail_at], page.GetTrail(i));
        // Past 254 or past the key part.
        for (int bad : {255, kp + 1}) {
          if (bad > 255) continue;
          Bytes raw = good;
          raw[trail_at] = static_cast<std::uint8_t>(bad);
          EXPECT_EQ(LoadDamaged(v.desc, table_, raw), ENGINE_INDEXCORRUPT)
              << "entry " << i << " trail " << bad;
        }
        // A different trail changes the entry's size: the entries no longer
        // end at UsedBytes.
        Bytes raw = good;
        raw[trail_at] = static_cast<std::uint8_t>(page.GetTrail(i) == 0 ? 1 : page.GetTrail(i) - 1);
        const TEngineErrorCode code = LoadDamaged(v.desc, table_, raw);
        EXPECT_TRUE(code == ENGINE_INDEXCORRUPT) << "entry " << i;
      }
      offset += page.EntrySize(i);
    }
    EXPECT_EQ(offset, kIndexPageHeaderSize + page.UsedBytes());
  }
}

// Random damage anywhere in the header and entries: a clean refusal or a
// page that holds together; never a read or write outside a buffer.
TEST_F(IndexPageTest, RandomDamageNeverCrashes) {
  std::mt19937 rng(99);
  int refused = 0;
  for (const Variant& v : Variants()) {
    SCOPED_TRACE(v.name);
    const Bytes good = SampleLeaf(v.desc, table_, 80, 5);
    for (int round = 0; round < 400; ++round) {
      Bytes raw = good;
      const int flips = 1 + static_cast<int>(rng() % 4);
      for (int f = 0; f < flips; ++f) {
        const std::size_t at = rng() % 3 == 0 ? rng() % kIndexPageHeaderSize : rng() % 600;
        raw[at] = static_cast<std::uint8_t>(rng());
      }
      const TEngineErrorCode code = LoadDamaged(v.desc, table_, raw);
      EXPECT_TRUE(code == 0 || code == ENGINE_INDEXCORRUPT);
      if (code != 0) ++refused;
    }
  }
  EXPECT_GT(refused, 0);
}

// --- Entries

TEST_F(IndexPageTest, IncrementalCompressionMatchesRecompress) {
  std::mt19937 rng(3);
  for (const Variant& v : Variants()) {
    SCOPED_TRACE(v.name);
    TPage page;
    page.SetIndex(1, v.desc, &table_);
    page.SetPageType(ptLeaf);
    const std::uint16_t ks = v.desc.KeySize;
    for (int step = 0; step < 300; ++step) {
      Bytes key(ks, 0);
      const std::size_t length = rng() % (ks + 1);
      for (std::size_t j = 0; j < length; ++j) key[j] = static_cast<std::uint8_t>(rng() % 2);
      const int op = static_cast<int>(rng() % 3);
      if (op == 0 || page.EntryCount() == 0) {
        page.InsertAt(key.data(), static_cast<int>(rng() % (page.EntryCount() + 1)));
      } else if (op == 1) {
        page.DeleteAt(1 + static_cast<int>(rng() % page.EntryCount()));
      } else {
        page.SetKey(key.data(), 1 + static_cast<int>(rng() % page.EntryCount()));
      }
      TPage copy;
      copy.Assign(page);
      copy.Recompress();
      ASSERT_EQ(copy.UsedBytes(), page.UsedBytes());
      for (int i = 1; i <= page.EntryCount(); ++i) {
        ASSERT_EQ(copy.GetLead(i), page.GetLead(i));
        ASSERT_EQ(copy.GetTrail(i), page.GetTrail(i));
      }
    }
  }
}

// A page keeps its bytes between stores and carries each change into them:
// after any run of changes, what StoreTo writes must be what the entries
// serialise to from scratch, whether the kept bytes came from a store or a
// load, and an overflowing page must still be refused.
TEST_F(IndexPageTest, StoresAfterChangesMatchAWholeSerialization) {
  struct Kind {
    const char* name;
    TEngineIndexDesc desc;
    std::uint8_t type;
  };
  std::vector<Kind> kinds;
  for (const Variant& v : Variants()) kinds.push_back({v.name, v.desc, ptLeaf});
  kinds.push_back({"inner-counts", MakeDesc(6, true, icNone), ptInner});
  kinds.push_back({"inner-nonunique", MakeDesc(10, false, icFull), ptRoot});
  kinds.push_back({"inner-no-counts", MakeDesc(6, true, icNone, true), ptInner});
  std::mt19937 rng(11);
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    auto page = std::make_unique<TPage>();
    page->SetIndex(1, kind.desc, &table_);
    page->SetPageType(kind.type);
    const std::uint16_t ks = kind.desc.KeySize;
    int stores = 0;
    for (int step = 0; step < 1500; ++step) {
      Bytes key(ks, 0);
      const std::size_t length = rng() % (std::min<std::size_t>(ks, 12) + 1);
      for (std::size_t j = 0; j < length; ++j) key[j] = static_cast<std::uint8_t>(1 + rng() % 2);
      const int n = page->EntryCount();
      const int any = n > 0 ? 1 + static_cast<int>(rng() % n) : 0;
      switch (n == 0 ? 0 : rng() % 9) {
        case 0:
        case 1:
        case 2:
          page->SetPointer(page->InsertAt(key.data(), static_cast<int>(rng() % (n + 1))), rng());
          break;
        case 3:
        case 4:
          page->DeleteAt(any);
          break;
        case 5:
          page->SetKey(key.data(), any);
          break;
        case 6:
          page->SetPointer(any, rng());
          break;
        case 7:
          page->SetCount(any, static_cast<std::int32_t>(rng() % 1000));
          break;
        default:  // the root flag comes and goes with splits and collapses
          page->SetPageType(page->IsLeaf() ? (page->IsRoot() ? ptLeaf : ptRootLeaf)
                                           : (page->IsRoot() ? ptInner : ptRoot));
          break;
      }
      if (rng() % 3 != 0) continue;
      Bytes whole(kIndexPageSize);
      const TEngineErrorCode refused = ErrorCodeOf([&] { page->SerializeTo(whole.data()); });
      Bytes raw(kIndexPageSize);
      ASSERT_EQ(ErrorCodeOf([&] { page->StoreTo(raw.data()); }), refused) << "step " << step;
      if (refused != 0) {
        // Too full to store: back under the page's room, as a split would.
        ASSERT_EQ(refused, ENGINE_INDEXCORRUPT);
        while (page->Overflows()) page->DeleteAt(page->EntryCount());
        continue;
      }
      ++stores;
      ASSERT_EQ(raw, whole) << "step " << step;
      if (rng() % 4 == 0) {  // go on from the bytes, as after an eviction
        auto loaded = std::make_unique<TPage>();
        loaded->SetIndex(1, kind.desc, &table_);
        loaded->LoadFrom(raw.data());
        page = std::move(loaded);
      }
    }
    EXPECT_GT(stores, 100);
  }
}

TEST_F(IndexPageTest, InsertDeleteAndCounts) {
  TPage page;
  page.SetIndex(1, MakeDesc(4, true, icNone), &table_);
  page.SetPageType(ptInner);
  const Bytes a = Key({0, 0, 0, 1}), b = Key({0, 0, 0, 2}), c = Key({0, 0, 0, 3});
  EXPECT_EQ(page.InsertAt(b.data(), 0), 1);
  EXPECT_EQ(page.InsertAt(a.data(), 0), 1);
  EXPECT_EQ(page.InsertAt(c.data(), 2), 3);
  page.SetCount(1, 10);
  page.SetCount(2, 20);
  page.SetCount(3, 30);
  EXPECT_EQ(page.SumCounts(), 60);
  EXPECT_EQ(page.CountBefore(1), 0);
  EXPECT_EQ(page.CountBefore(3), 30);
  EXPECT_EQ(page.DeleteAt(3), 2);  // past the end: the new last entry
  EXPECT_EQ(page.DeleteAt(1), 1);  // the entry that took its place
  EXPECT_EQ(Bytes(page.GetKey(1), page.GetKey(1) + 4), b);
  EXPECT_EQ(page.DeleteAt(1), 0);
  EXPECT_EQ(ErrorCodeOf([&] { page.GetKey(1); }), ENGINE_INDEXCORRUPT);
  // Leaves count one per entry and ignore SetCount.
  page.SetPageType(ptLeaf);
  page.InsertAt(a.data(), 0);
  page.InsertAt(b.data(), 1);
  page.SetCount(1, 99);
  EXPECT_EQ(page.GetCount(1), 1);
  EXPECT_EQ(page.SumCounts(), 2);
  EXPECT_EQ(page.CountBefore(2), 1);
  // Pages without counts read 0 on inner entries.
  TPage plain;
  plain.SetIndex(1, MakeDesc(4, true, icNone, true), &table_);
  plain.SetPageType(ptRoot);
  plain.InsertAt(a.data(), 0);
  plain.SetCount(1, 5);
  EXPECT_EQ(plain.GetCount(1), 0);
  EXPECT_EQ(plain.SumCounts(), 0);
}

// --- Searches, against a linear model

struct SearchModel {
  std::vector<Bytes> keys;  // sorted by the cursor's order
  const TTreeCursor* cursor;
  std::uint16_t ks;
  int Compare(std::size_t i, const Bytes& key) const {
    return cursor->CompareKeys(keys[i].data(), key.data(), ks);
  }
  int Equal(const Bytes& key) const {
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (Compare(i, key) == 0) return static_cast<int>(i + 1);
    return 0;
  }
  int LastSmaller(const Bytes& key) const {
    int last = 0;
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (Compare(i, key) < 0) last = static_cast<int>(i + 1);
    return last;
  }
};

TEST_F(IndexPageTest, SearchesFollowTheirRules) {
  std::mt19937 rng(17);
  for (bool descending : {false, true}) {
    for (std::uint8_t type : {ptLeaf, ptInner}) {
      TByteTreeCursor cursor(descending);
      TPage page;
      page.SetIndex(1, MakeDesc(2, true, icNone), &table_);
      page.SetPageType(type);
      SearchModel model{{}, &cursor, 2};
      for (int i = 0; i < 60; ++i) {
        Bytes key = {static_cast<std::uint8_t>(rng() % 16), static_cast<std::uint8_t>(rng() % 4)};
        if (model.Equal(key) != 0) continue;
        const int after = page.EntryCount() > 0 ? page.FindInsertPosition(cursor, key.data()) : 0;
        const int at = page.InsertAt(key.data(), after);
        page.SetPointer(at, static_cast<std::uint32_t>(100 + i));
        page.SetCount(at, 1 + static_cast<int>(rng() % 5));
        model.keys.insert(model.keys.begin() + (at - 1), key);
      }
      for (std::size_t i = 1; i < model.keys.size(); ++i) ASSERT_LT(model.Compare(i - 1, model.keys[i]), 0);
      const int n = page.EntryCount();
      const bool leaf = page.IsLeaf();
      for (int a = 0; a < 17; ++a) {
        for (int b = 0; b < 5; ++b) {
          const Bytes key = {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)};
          const int equal = model.Equal(key);
          const int smaller = model.LastSmaller(key);
          const int greater = smaller + 1 <= n ? smaller + 1 : n;
          int position = -1;
          EXPECT_EQ(page.FindExact(cursor, key.data(), position), equal != 0 && leaf);
          EXPECT_EQ(position, equal ? equal : std::max(smaller, 1));
          EXPECT_EQ(page.FindInsertPosition(cursor, key.data()), equal ? equal : smaller);
          EXPECT_EQ(page.FindRemovePosition(cursor, key.data()), equal ? equal : std::max(smaller, 1));
          for (bool after : {false, true}) {
            std::int64_t count = 5;
            EXPECT_EQ(page.FindNearest(cursor, key.data(), after, position, count), equal != 0);
            const int expected = equal ? equal : (leaf && after ? greater : std::max(smaller, 1));
            EXPECT_EQ(position, expected);
            EXPECT_EQ(count, 5 + page.CountBefore(expected));
          }
          std::int64_t count = 0;
          const int lower = page.FindLowerBound(cursor, key.data(), count);
          EXPECT_EQ(lower, equal ? equal : (leaf ? greater : std::max(smaller, 1)));
          EXPECT_EQ(count, page.CountBefore(lower));
          count = 0;
          const int upper = page.FindUpperBound(cursor, key.data(), count);
          EXPECT_EQ(upper, equal ? equal : std::max(smaller, 1));
          EXPECT_EQ(count, page.CountBefore(upper));
          // ScanRange with this key as the low key and a high key from the page.
          const Bytes& high = model.keys[static_cast<std::size_t>(rng() % n)];
          for (bool stop : {false, true}) {
            count = 0;
            const bool found = page.ScanRange(cursor, key.data(), high.data(), stop, position, count);
            int expect = 1;
            bool expect_found = false;
            for (int i = 1; i <= n; ++i) {
              const Bytes& k = model.keys[static_cast<std::size_t>(i - 1)];
              expect = i;
              if (cursor.CompareKeys(k.data(), high.data(), 2) > 0) {
                if (i > 1) expect = i - 1;
                break;
              }
              const int c = cursor.CompareKeys(k.data(), key.data(), 2);
              if (c == 0) {
                expect_found = leaf;
                break;
              }
              if (c < 0 && i == n) break;
              if (c > 0) {
                if (!(leaf && stop) && i > 1) expect = i - 1;
                break;
              }
            }
            EXPECT_EQ(found, expect_found);
            EXPECT_EQ(position, expect);
            EXPECT_EQ(count, page.CountBefore(expect));
          }
        }
      }
      std::int64_t count = 0;
      EXPECT_EQ(page.FirstPosition(count), 1);
      EXPECT_EQ(count, 0);
      EXPECT_EQ(page.LastPosition(count), n);
      EXPECT_EQ(count, page.CountBefore(n));
    }
  }
  TPage empty;
  empty.SetIndex(1, MakeDesc(2, true, icNone), &table_);
  empty.SetPageType(ptRootLeaf);
  TByteTreeCursor cursor;
  const Bytes key = {1, 1};
  int position = 0;
  std::int64_t count = 0;
  EXPECT_EQ(ErrorCodeOf([&] { empty.FindExact(cursor, key.data(), position); }), ENGINE_INDEXCORRUPT);
  EXPECT_EQ(ErrorCodeOf([&] { empty.FindInsertPosition(cursor, key.data()); }), ENGINE_INDEXCORRUPT);
  EXPECT_EQ(ErrorCodeOf([&] { empty.FindRemovePosition(cursor, key.data()); }), ENGINE_INDEXCORRUPT);
  EXPECT_EQ(ErrorCodeOf([&] { empty.FindNearest(cursor, key.data(), true, position, count); }),
            ENGINE_INDEXCORRUPT);
}

// A byte cursor that does not say it compares plain bytes: its searches call
// CompareKeys for every probe.
class CallingCursor : public TByteTreeCursor {
 public:
  using TByteTreeCursor::TByteTreeCursor;
  bool ComparesBytes(bool& descending) const override {
    descending = false;
    return false;
  }
};

// The searches compare plain keys themselves (eight bytes at a time): they
// must land where the calls to CompareKeys land, for key sizes around the
// eight-byte steps, both orders, and keys that differ early, late or not at
// all.
TEST_F(IndexPageTest, ByteSearchesAgreeWithCompareKeys) {
  std::mt19937 rng(5);
  for (const std::uint16_t ks : {1, 3, 8, 9, 16, 23, 64}) {
    for (const bool descending : {false, true}) {
      SCOPED_TRACE(std::to_string(ks) + (descending ? " descending" : " ascending"));
      const TByteTreeCursor fast(descending);
      const CallingCursor calling(descending);
      auto random_key = [&] {
        Bytes key(ks, 0);
        // Long shared prefixes, and bytes on both sides of 0x80.
        const std::size_t differ = rng() % ks;
        for (std::size_t j = differ; j < ks; ++j) key[j] = static_cast<std::uint8_t>(rng() % 3 == 0 ? 0x7F + rng() % 3 : rng());
        return key;
      };
      std::vector<Bytes> keys;
      for (int i = 0; i < 120; ++i) keys.push_back(random_key());
      std::sort(keys.begin(), keys.end(), [&](const Bytes& a, const Bytes& b) {
        return calling.CompareKeys(a.data(), b.data(), ks) < 0;
      });
      keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
      TPage page;
      page.SetIndex(1, MakeDesc(ks, true, icNone), &table_);
      page.SetPageType(ptLeaf);
      for (const Bytes& key : keys) page.InsertAt(key.data(), page.EntryCount());
      for (int probe = 0; probe < 400; ++probe) {
        const Bytes key = probe % 2 == 0 ? keys[rng() % keys.size()] : random_key();
        ASSERT_EQ(page.FindInsertPosition(fast, key.data()), page.FindInsertPosition(calling, key.data()));
        int fast_at = 0;
        int calling_at = 0;
        ASSERT_EQ(page.FindExact(fast, key.data(), fast_at), page.FindExact(calling, key.data(), calling_at));
        ASSERT_EQ(fast_at, calling_at);
        ASSERT_EQ(page.FindExact(fast, key.data(), fast_at), std::find(keys.begin(), keys.end(), key) != keys.end());
      }
    }
  }
}

TEST_F(IndexPageTest, ConsecutiveRunAndCollectRange) {
  TPage page;
  page.SetIndex(1, MakeDesc(1, true, icNone), &table_);
  page.SetPageType(ptLeaf);
  const std::uint32_t pointers[] = {5, 6, 7, 9, 8, 7};
  for (std::uint8_t i = 0; i < 6; ++i) {
    const std::uint8_t key = static_cast<std::uint8_t>(10 * (i + 1));
    page.SetPointer(page.InsertAt(&key, i), pointers[i]);
  }
  EXPECT_EQ(page.ConsecutiveRun(10, 1, 1), 3);
  EXPECT_EQ(page.ConsecutiveRun(2, 1, 1), 2);
  EXPECT_EQ(page.ConsecutiveRun(10, -1, 3), 3);
  EXPECT_EQ(page.ConsecutiveRun(10, 1, 4), 1);   // 9 then 8: not rising
  EXPECT_EQ(page.ConsecutiveRun(10, -1, 6), 1);  // 7 back to 8: not falling
  EXPECT_EQ(page.ConsecutiveRun(10, 1, 5), 1);
  EXPECT_EQ(page.ConsecutiveRun(10, 1, 7), 0);
  EXPECT_EQ(page.ConsecutiveRun(0, 1, 1), 0);

  TByteTreeCursor cursor;
  TRecordsBitmap bitmap;
  bitmap.SetRecordCount(20);
  int position = 2;
  const std::uint8_t high = 45;  // entries 20, 30, 40 are not greater
  EXPECT_FALSE(page.CollectRange(cursor, &high, position, bitmap));
  EXPECT_EQ(position, 5);
  EXPECT_EQ(bitmap.CountSet(), 3);
  EXPECT_TRUE(bitmap.IsSet(6) && bitmap.IsSet(7) && bitmap.IsSet(9));
  bitmap.ClearAll();
  const std::uint8_t top = 255;
  position = 4;
  EXPECT_TRUE(page.CollectRange(cursor, &top, position, bitmap));
  EXPECT_EQ(position, 6);
  EXPECT_EQ(bitmap.CountSet(), 3);  // 9, 8, 7
  bitmap.SetRecordCount(6);         // record 9 lies outside
  position = 1;
  EXPECT_EQ(ErrorCodeOf([&] { page.CollectRange(cursor, &top, position, bitmap); }), ENGINE_INDEXCORRUPT);
}

TEST(IndexTreePathTest, PushStopsAtSixtyFourLevels) {
  TTreePath path;
  path.Reset();
  int pushed = 0;
  while (path.Push()) ++pushed;
  EXPECT_EQ(pushed, kMaxTreeDepth - 1);
  EXPECT_EQ(path.depth, kMaxTreeDepth);
  path.SetEntry(7);
  path.SetPage(9);
  EXPECT_EQ(path.entries[kMaxTreeDepth], 7);
  for (int i = 0; i < 100; ++i) path.Pop();
  EXPECT_EQ(path.depth, 1);
  EXPECT_EQ(path.Page(), 0u);
}

// A key taken from the page's own entries goes in as it was, wherever the
// insert moves the entries (the one it came from included) and when they
// grow into new storage.
TEST(IndexPageInsertTest, KeyFromTheSamePageIsInsertedAsItWas) {
  struct Case {
    const char* name;
    std::uint8_t compression;
    int count;
    int from;   // the entry whose key is inserted
    int after;  // InsertAt's position
  };
  const Case cases[] = {
      {"before its entry", icNone, 10, 6, 2},
      {"right before its entry", icNone, 10, 5, 4},
      {"after its entry", icNone, 10, 3, 8},
      {"at the end", icNone, 10, 1, 10},
      {"compressed, the entries growing into new storage", icDupByte, 256, 200, 0},
  };
  FakeTableContext context;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPage page;
    page.SetIndex(1, MakeDesc(6, true, c.compression), &context);
    page.SetPageType(ptLeaf);
    std::vector<Bytes> keys;
    for (int i = 0; i < c.count; ++i) {
      keys.push_back(Key({1, i / 256, i % 256, 7, 7, 7}));
      page.InsertAt(keys.back().data(), page.EntryCount());
    }
    EXPECT_EQ(page.InsertAt(page.GetKey(c.from), c.after), c.after + 1);
    keys.insert(keys.begin() + c.after, keys[static_cast<std::size_t>(c.from - 1)]);
    ASSERT_EQ(page.EntryCount(), c.count + 1);
    for (int i = 1; i <= page.EntryCount(); ++i) {
      EXPECT_EQ(Bytes(page.GetKey(i), page.GetKey(i) + 6), keys[static_cast<std::size_t>(i - 1)]) << "entry " << i;
    }
  }
}

// Reset clears every depth a walk reached, whether it still stands there or
// went back up, around the depths it clears by fixed stores (the first four)
// and up to the deepest path.
TEST(IndexTreePathTest, ResetClearsEveryDepthReached) {
  for (const int deepest : {1, 2, 3, 4, 5, 9, kMaxTreeDepth}) {
    for (const int back : {0, 1, deepest - 1}) {
      SCOPED_TRACE("deepest " + std::to_string(deepest) + ", back " + std::to_string(back));
      TTreePath path;
      path.Reset();
      for (int d = 1; d <= deepest; ++d) {
        if (d > 1) {
          ASSERT_TRUE(path.Push());
        }
        path.SetEntry(100 + d);
        path.SetPage(static_cast<std::uint32_t>(200 + d));
      }
      for (int i = 0; i < back; ++i) path.Pop();
      path.Reset();
      EXPECT_EQ(path.depth, 1);
      EXPECT_EQ(path.reach, 1);
      for (int d = 0; d <= kMaxTreeDepth; ++d) {
        EXPECT_EQ(path.entries[d], 0) << "depth " << d;
        EXPECT_EQ(path.pages[d], 0u) << "depth " << d;
      }
    }
  }
}

}  // namespace
}  // namespace engine
