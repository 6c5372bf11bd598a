// The text-index settings a cursor reads from and writes into the index
// file's data pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/open_table.h"
#include "tests/engine/core/cursor_test_tables.h"

namespace engine::cursor_testing {
namespace {

using CursorTextSettingsTest = CursorTest;

// Checks how a table's text-index settings (stop words, space characters, include characters)
// travel between a cursor and the data pages hanging from the index file's text slot. In the
// round-trip tests a cursor takes the settings through SetTextIndexParams inside an inner scope,
// since they reach the file only when leaving that scope closes the cursor. A second cursor, or
// the raw bytes of the file, then shows what was stored. The other tests cover tables with nothing
// stored, damaged pages and refused calls.
TLanguageStringList WordList(const std::vector<std::string>& words) {
  TLanguageStringList list;
  for (const std::string& w : words) list.Add(w);
  return list;
}

// Keeps the list's own order, so comparing two results also compares how the lists are sorted.
std::vector<std::string> Words(const TLanguageStringList& list) {
  std::vector<std::string> words;
  for (std::size_t i = 0; i < list.Count(); ++i) words.push_back(list[i]);
  return words;
}

// Distinct words (ignoring case) of the given lengths.
std::vector<std::string> WordsOfLengths(const std::vector<std::size_t>& lengths) {
  std::vector<std::string> words;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    std::string w = std::string("w") + std::to_string(1000 + i);
    // Cuts or pads to the exact length. Lengths from 5 up keep the whole number, and with it the
    // words distinct: index 1999 at length 44 gives "w2999" and 39 x's. A shorter length would cut
    // digits off and could make duplicates, which the list drops.
    w.resize(lengths[i], 'x');
    words.push_back(w);
  }
  return words;
}

TEST_F(CursorTextSettingsTest, TableWithoutStoredSettingsReportsTheDefaults) {
  Write();
  auto cursor = OpenCursor();
  // Opening does not read the settings; the first getter loads them.
  EXPECT_FALSE(cursor->TextIndexLoaded());
  const TLanguageStringList& words = cursor->GetStopWords();
  EXPECT_TRUE(cursor->TextIndexLoaded());
  TLanguageStringList defaults;
  defaults.SetSorted(true);
  TCharSet space, include;
  InitTextIndexDefaults(defaults, space, include);
  // The fixed count keeps two equally incomplete lists from passing as equal.
  EXPECT_EQ(words.Count(), kDefaultStopWordCount);
  EXPECT_EQ(Words(words), Words(defaults));
  EXPECT_EQ(cursor->GetSpaceChars(), DefaultSpaceChars());
  EXPECT_EQ(cursor->GetIncludeChars(), DefaultIncludeChars());
  EXPECT_EQ(cursor->IndexNumber(), 0);  // the current index is back
}

TEST_F(CursorTextSettingsTest, LoadingInsideAReadBracketKeepsTheCallersReadLock) {
  Write();
  auto cursor = OpenCursor();
  ASSERT_FALSE(cursor->Exclusive());
  // The bracket outlives the load, so the lock checked after GetStopWords is the caller's. A load
  // that released it on the way out would leave the caller's later reads without a lock.
  TCursorReadBracket bracket(*cursor, true);
  ASSERT_TRUE(cursor->Table()->IsReadLocked());
  cursor->GetStopWords();
  EXPECT_TRUE(cursor->TextIndexLoaded());
  EXPECT_TRUE(cursor->Table()->IsReadLocked());
}

TEST_F(CursorTextSettingsTest, SettingsWrittenAtCloseReadBackIdentically) {
  Write();
  const struct {
    const char* what;
    std::size_t count;
  } cases[] = {{"none", 0}, {"a few", 3}, {"2000 words over several pages", 2000}};
  for (const auto& c : cases) {
    std::vector<std::size_t> lengths;
    // Lengths run from 5 to 44 and start over every 40 words. With a 4-byte length before each
    // word, 2000 words take about 57,000 bytes, at least 14 pages of 4083.
    for (std::size_t i = 0; i < c.count; ++i) lengths.push_back(5 + i % 40);
    const std::vector<std::string> words = WordsOfLengths(lengths);
    TCharSet space;
    space.Include(' ');
    space.Include(';');
    TCharSet include;
    include.IncludeRange('a', 'z');
    // A member above 127 shows that the upper half of the 256-value set is stored too.
    include.Include(0xF1);
    {
      auto writer = OpenCursor("VEHICULOS", true);
      const TLanguageStringList list = WordList(words);
      writer->SetTextIndexParams(&list, space, include);
      EXPECT_TRUE(writer->TextIndexChanged());
    }
    auto reader = OpenCursor();
    // In the case without words the stored list must come back empty: the defaults stand in only
    // where no settings were stored.
    const std::vector<std::string> read = Words(reader->GetStopWords());
    EXPECT_EQ(read.size(), words.size()) << c.what;
    TLanguageStringList sorted = WordList(words);
    sorted.SetSorted(true);
    EXPECT_EQ(read, Words(sorted)) << c.what;
    EXPECT_EQ(reader->GetSpaceChars(), space) << c.what;
    EXPECT_EQ(reader->GetIncludeChars(), include) << c.what;
  }
}

TEST_F(CursorTextSettingsTest, SharedCursorWritesItsSettingsForOthersAtClose) {
  Write();
  // Held open across the writer's close, so the table stays open and the first reader joins it
  // instead of opening the file afresh.
  auto other = OpenCursor();
  {
    auto writer = OpenCursor();
    const TLanguageStringList list = WordList({"uno", "dos", "UNO"});
    writer->SetTextIndexParams(&list, DefaultSpaceChars(), DefaultIncludeChars());
    EXPECT_EQ(writer->GetStopWords().Count(), 2u);  // duplicates ignored, letter case too
  }
  auto reader = OpenCursor();
  // Of "uno" and "UNO" the spelling added first is the one kept.
  EXPECT_EQ(Words(reader->GetStopWords()), (std::vector<std::string>{"dos", "uno"}));
  other.reset();
  // And from the file, once the table was closed by everyone.
  reader.reset();
  EXPECT_EQ(Words(OpenCursor()->GetStopWords()), (std::vector<std::string>{"dos", "uno"}));
}

// Where the space length item lands: the words fill the first page up to
// byte 4079 or 4080; the 4-byte item fits when it ends at 4083 at the latest.
TEST_F(CursorTextSettingsTest, AnItemEndingAtTheLastByteStaysOnItsPage) {
  const struct {
    std::size_t last_word_length;
    bool space_length_on_first_page;
  } cases[] = {{186, true}, {187, false}};
  for (const auto& c : cases) {
    TestTable layout;
    layout.name = "T" + std::to_string(c.last_word_length);
    Write(layout);
    // 4 (count) + 15 x (4 + 255) + (4 + 186) = 4079: the space length then
    // ends exactly at 4083.
    std::vector<std::size_t> lengths(15, 255);
    // With 187 the words end at 4080 and the length item would end at 4084, one byte too far, so
    // it opens the next page.
    lengths.push_back(c.last_word_length);
    const std::vector<std::string> words = WordsOfLengths(lengths);
    {
      auto writer = OpenCursor(layout.name, true);
      const TLanguageStringList list = WordList(words);
      writer->SetTextIndexParams(&list, DefaultSpaceChars(), DefaultIncludeChars());
    }
    const std::string file = dir_.ReadFile(layout.name + ".IDX");
    const TIndexFileHeader header = RawIndexHeader(file);
    const std::int32_t first = header.Slots[kTextIndexSlot].DataRootPage;
    ASSERT_GT(first, 0);
    const std::vector<std::uint8_t> page = RawIndexPageData(file, static_cast<std::uint32_t>(first));
    ASSERT_EQ(page.size(), kIndexPageEntryArea);
    EXPECT_EQ(Int32At(page, 0), 16);
    std::uint32_t next = 0;
    // The link to the next page is read 7 bytes into the page; memcpy because that offset is not
    // aligned.
    std::memcpy(&next, file.data() + static_cast<std::size_t>(first) * kIndexPageSize + 7, 4);
    ASSERT_GT(next, 0u);
    const std::vector<std::uint8_t> second = RawIndexPageData(file, next);
    const TCharSet space = DefaultSpaceChars();
    std::size_t set_at = 0;
    if (c.space_length_on_first_page) {
      EXPECT_EQ(Int32At(page, 4079), 32);
    } else {
      EXPECT_EQ(Int32At(second, 0), 32);
      // Here the length moved along, so the set begins after its 4 bytes.
      set_at = 4;
    }
    // The 32-byte set never splits: it starts the next page or follows its length.
    EXPECT_EQ(std::memcmp(second.data() + set_at, space.bits.data(), 32), 0);
    auto reader = OpenCursor(layout.name);
    EXPECT_EQ(reader->GetStopWords().Count(), 16u);
    EXPECT_EQ(reader->GetSpaceChars(), DefaultSpaceChars());
    EXPECT_EQ(reader->GetIncludeChars(), DefaultIncludeChars());
  }
}

TEST_F(CursorTextSettingsTest, ShorterSettingsOverALongerChainLeaveItsTail) {
  Write();
  // 2000 x (4 + 30) = 68,000 bytes, at least 17 pages; the single word written later needs only
  // one.
  std::vector<std::size_t> lengths(2000, 30);
  {
    auto writer = OpenCursor("VEHICULOS", true);
    const TLanguageStringList list = WordList(WordsOfLengths(lengths));
    writer->SetTextIndexParams(&list, DefaultSpaceChars(), DefaultIncludeChars());
  }
  const TIndexFileHeader before = RawIndexHeader(dir_.ReadFile("VEHICULOS.IDX"));
  {
    auto writer = OpenCursor("VEHICULOS", true);
    const TLanguageStringList list = WordList({"corta"});
    writer->SetTextIndexParams(&list, DefaultSpaceChars(), DefaultIncludeChars());
  }
  const TIndexFileHeader after = RawIndexHeader(dir_.ReadFile("VEHICULOS.IDX"));
  // The unary plus hands EXPECT_EQ a plain value rather than a reference to a header field, which
  // a packed struct would not allow.
  EXPECT_EQ(+after.NextPage, +before.NextPage);  // no page added or freed
  EXPECT_EQ(+after.Slots[kTextIndexSlot].DataRootPage, +before.Slots[kTextIndexSlot].DataRootPage);
  auto reader = OpenCursor();
  // The new word count ends the reading, so old words left in the tail do not show up.
  EXPECT_EQ(Words(reader->GetStopWords()), std::vector<std::string>{"corta"});
}

// With the one word "abcd" the first page holds the count at byte 0, the word's length at 4, its
// letters at 8 to 11 and the space set's length at 12. Each case overwrites one of these numbers.
TEST_F(CursorTextSettingsTest, DamagedSettingsRaiseIndexCorrupt) {
  const struct {
    const char* what;
    std::size_t offset;
    std::int32_t value;
  } cases[] = {
      {"negative word count", 0, -1},
      {"word longer than a page", 4, 5000},
      {"space set of 31 bytes", 4 + 4 + 4, 31},
      {"more words than stored", 0, 400000},
  };
  for (const auto& c : cases) {
    TestTable layout;
    Write(layout);
    {
      auto writer = OpenCursor("VEHICULOS", true);
      const TLanguageStringList list = WordList({"abcd"});
      writer->SetTextIndexParams(&list, DefaultSpaceChars(), DefaultIncludeChars());
    }
    std::string file = dir_.ReadFile("VEHICULOS.IDX");
    const std::int32_t first = RawIndexHeader(file).Slots[kTextIndexSlot].DataRootPage;
    ASSERT_GT(first, 0);
    std::memcpy(file.data() + static_cast<std::size_t>(first) * kIndexPageSize + kIndexPageHeaderSize + c.offset,
                &c.value, 4);
    // No cursor has the table open at this point, so the next one reads the changed bytes from the
    // file.
    dir_.WriteFile("VEHICULOS.IDX", file);
    auto reader = OpenCursor();
    EXPECT_EQ(ErrorCodeOf([&] { reader->GetStopWords(); }), ENGINE_INDEXCORRUPT) << c.what;
    // A load that fails halfway must not count as loaded, and the read lock it took has to be
    // released on the error path as well.
    EXPECT_FALSE(reader->TextIndexLoaded()) << c.what;
    EXPECT_FALSE(reader->Table()->IsReadLocked()) << c.what;
  }
}

TEST_F(CursorTextSettingsTest, WordsTooLongToStoreAreRefused) {
  Write();
  auto cursor = OpenCursor("VEHICULOS", true);
  // 256 is one more than the longest word stored above. The valid "bien" before it shows that the
  // list is refused as a whole.
  const TLanguageStringList list = WordList({"bien", std::string(256, 'x')});
  EXPECT_EQ(ErrorCodeOf([&] { cursor->SetTextIndexParams(&list, TCharSet{}, TCharSet{}); }), ENGINE_INVALIDKEY);
  EXPECT_FALSE(cursor->TextIndexChanged());
}

TEST_F(CursorTextSettingsTest, ReadOnlyCursorCannotChangeTheSettings) {
  Write();
  auto cursor = NewCursor();
  cursor->SetReadOnly(true);
  cursor->Open();
  const TLanguageStringList list = WordList({"uno"});
  EXPECT_EQ(ErrorCodeOf([&] { cursor->SetTextIndexParams(&list, TCharSet{}, TCharSet{}); }), ENGINE_OSEACCES);
  cursor->Close();
  // This cursor never loaded the settings while open, so the getter would have to read a closed
  // table.
  EXPECT_EQ(ErrorCodeOf([&] { cursor->GetStopWords(); }), ENGINE_OSEBADF);
}

}  // namespace
}  // namespace engine::cursor_testing
