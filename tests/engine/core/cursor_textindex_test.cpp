// The text index kept in step with records (String and Memo fields), and the
// word tests of TEXTSEARCH and TEXTOCCURS.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/local_cursor.h"
#include "tests/engine/core/cursor_blobs_fixture.h"

namespace engine::cursor_testing {
namespace cursor_textindex_test {

// Checks that the text index follows the records: words are added, replaced and removed as titles
// and memos change, and verification notices what is missing. Records are built in memory and
// passed to the local backend, whose changes run inside Locked; TextEntries then reads back field,
// word, record id and slot. The tests of TextSearch and TextOccurs work on plain strings and use
// the table only for its stop words.
class CursorTextIndexTest : public BlobCursorTest {
 protected:
  // Runs the index change under the table's write lock, buffers written.
  template <class F>
  auto Locked(F&& change) {
    // Declared before write_buffers and so destroyed after it: the buffers are written while the
    // write lock is still held, also when the change throws.
    TTableWriteLockHold hold(Table());
    struct TWriteBuffers {
      TDataTable& table;
      ~TWriteBuffers() {
        // An exception leaving a destructor would end the whole test program, so a failed write is
        // recorded as a test failure instead.
        try {
          table.WriteBuffers();
        } catch (...) {
          ADD_FAILURE() << "writing the buffers failed";
        }
      }
    } write_buffers{Table()};
    return change();
  }

  // The words must come in the index's order, upper case and sorted, because the vectors are
  // compared element by element. The record id goes before the slot here, while NewRecord takes
  // the slot first: NewRecord(1, 7) matches Entries(field, 7, 1, ...).
  std::vector<TTextEntry> Entries(std::uint16_t field, std::int32_t record_id, std::uint32_t slot,
                                  std::vector<std::string> words) {
    std::vector<TTextEntry> entries;
    for (std::string& word : words) entries.push_back({field, std::move(word), record_id, slot});
    return entries;
  }
};

TEST_F(CursorTextIndexTest, ChangedTitleReplacesOnlyTheWordsThatChanged) {
  CreateNotes();
  std::vector<std::uint8_t> old_record = NewRecord(1, 7);
  SetTitle(old_record, "red car");
  Locked([&] { TLocalCursorBackend::Of(*cursor_).IndexNewRecordText(old_record.data()); });
  EXPECT_EQ(TextEntries(), Entries(kTitulo, 7, 1, {"CAR", "RED"}));

  std::vector<std::uint8_t> new_record = old_record;
  SetTitle(new_record, "blue car");
  // CAR is in both titles and stays, RED goes and BLUE comes. The result tells whether any entry
  // changed.
  EXPECT_TRUE(Locked([&] {
    return TLocalCursorBackend::Of(*cursor_).UpdateRecordText(new_record.data(), old_record.data());
  }));
  EXPECT_EQ(TextEntries(), Entries(kTitulo, 7, 1, {"BLUE", "CAR"}));
  EXPECT_TRUE(TLocalCursorBackend::Of(*cursor_).VerifyRecordText(new_record.data()));
  EXPECT_FALSE(TLocalCursorBackend::Of(*cursor_).VerifyRecordText(old_record.data()));  // RED is gone

  // Letter case and repeats do not make other words.
  std::vector<std::uint8_t> same = new_record;
  SetTitle(same, "Car BLUE car");
  EXPECT_FALSE(Locked(
      [&] { return TLocalCursorBackend::Of(*cursor_).UpdateRecordText(same.data(), new_record.data()); }));

  // This record was never indexed itself, but it has the same words, id and slot as the indexed
  // one, so removing by it empties the index.
  Locked([&] { TLocalCursorBackend::Of(*cursor_).UnindexRecordText(same.data()); });
  EXPECT_TRUE(TextEntries().empty());
  EXPECT_EQ(cursor_->IndexNumber(), 0);  // the cursor's index is current again
}

TEST_F(CursorTextIndexTest, NewRecordIdMovesEveryWord) {
  CreateNotes();
  std::vector<std::uint8_t> old_record = NewRecord(4, 10);
  SetTitle(old_record, "red car");
  Locked([&] { TLocalCursorBackend::Of(*cursor_).IndexNewRecordText(old_record.data()); });
  std::vector<std::uint8_t> new_record = old_record;
  // The text stays the same, so comparing words alone would find nothing to do. Every entry
  // carries the record id, though, and has to be replaced.
  SetRecordId(new_record, 11);
  EXPECT_TRUE(Locked([&] {
    return TLocalCursorBackend::Of(*cursor_).UpdateRecordText(new_record.data(), old_record.data());
  }));
  EXPECT_EQ(TextEntries(), Entries(kTitulo, 11, 4, {"CAR", "RED"}));
}

TEST_F(CursorTextIndexTest, NullTitlesAndStopWordsGiveNoEntries) {
  CreateNotes();
  std::vector<std::uint8_t> untitled = NewRecord(1, 1);
  std::vector<std::uint8_t> titled = NewRecord(2, 2);
  // "The", "and" and "THE" are default stop words in any letter case; only CAR and DRIVER remain.
  SetTitle(titled, "The car and THE driver");
  Locked([&] {
    TLocalCursorBackend::Of(*cursor_).IndexNewRecordText(untitled.data());
    TLocalCursorBackend::Of(*cursor_).IndexNewRecordText(titled.data());
  });
  EXPECT_EQ(TextEntries(), Entries(kTitulo, 2, 2, {"CAR", "DRIVER"}));
  // Null to null: nothing to replace.
  std::vector<std::uint8_t> still_untitled = untitled;
  EXPECT_FALSE(Locked([&] {
    return TLocalCursorBackend::Of(*cursor_).UpdateRecordText(still_untitled.data(), untitled.data());
  }));
  // Null to a title adds its words; a title to null removes them.
  std::vector<std::uint8_t> retitled = untitled;
  SetTitle(retitled, "bus");
  EXPECT_TRUE(Locked(
      [&] { return TLocalCursorBackend::Of(*cursor_).UpdateRecordText(retitled.data(), untitled.data()); }));
  // The arguments trade places: the untitled record is now the new state, so BUS is removed and
  // record 2's entries are untouched.
  EXPECT_TRUE(Locked(
      [&] { return TLocalCursorBackend::Of(*cursor_).UpdateRecordText(untitled.data(), retitled.data()); }));
  EXPECT_EQ(TextEntries(), Entries(kTitulo, 2, 2, {"CAR", "DRIVER"}));
}

TEST_F(CursorTextIndexTest, TableStopWordsReplaceTheDefaults) {
  // The table's own list replaces the default one instead of adding to it, so "the" becomes an
  // ordinary word.
  CreateNotes({kTitulo, kTexto}, std::vector<std::string>{"car"});
  std::vector<std::uint8_t> record = NewRecord(1, 1);
  SetTitle(record, "the car");
  Locked([&] { TLocalCursorBackend::Of(*cursor_).IndexNewRecordText(record.data()); });
  EXPECT_EQ(TextEntries(), Entries(kTitulo, 1, 1, {"THE"}));
  // "car" is now a stop word and is dropped from the search, which leaves nothing to look for and
  // succeeds. "the" is looked for and not found.
  EXPECT_TRUE(cursor_->TextSearch("car", "no such word"));
  EXPECT_FALSE(cursor_->TextSearch("the", "no such word"));
}

TEST_F(CursorTextIndexTest, MemoWordsFollowTheBlobBuffers) {
  CreateNotes();
  // Append: the changed buffer's words, once each.
  std::vector<std::uint8_t> record = NewRecord(3, 5);
  Open(record, kTexto, true);
  Put(record, "engine engine oil ENGINE");
  // The memo has not been posted yet, so its words can come only from the open buffer.
  Locked([&] { TLocalCursorBackend::Of(*cursor_).IndexNewRecordText(record.data()); });
  EXPECT_EQ(TextEntries(), Entries(kTexto, 5, 3, {"ENGINE", "OIL"}));
  Post(record);
  EXPECT_TRUE(TLocalCursorBackend::Of(*cursor_).VerifyRecordText(record.data()));
  EXPECT_TRUE(cursor_->BlobBuffers().empty());  // verify freed what it opened

  // Modify: the value as opened against the value now.
  std::vector<std::uint8_t> old_record = record;
  Open(record, kTexto, true);
  Put(record, "oil filter");
  EXPECT_TRUE(Locked(
      [&] { return TLocalCursorBackend::Of(*cursor_).UpdateRecordText(record.data(), old_record.data()); }));
  EXPECT_EQ(TextEntries(), Entries(kTexto, 5, 3, {"FILTER", "OIL"}));
  Post(record);

  // Delete: the record's blobs are emptied first; the old values' words go.
  TLocalCursorBackend::Of(*cursor_).ClearRecordBlobs(record.data());
  Locked([&] { TLocalCursorBackend::Of(*cursor_).UnindexRecordText(record.data()); });
  EXPECT_TRUE(TextEntries().empty());
  // Freed only after the unindexing, which still needs the old memo values.
  cursor_->FreeAllBlobs(true);
}

TEST_F(CursorTextIndexTest, RebuildingReadsStoredMemosAndVerifyFindsMissingWords) {
  CreateNotes();
  std::vector<std::uint8_t> record = NewRecord(2, 9);
  SetTitle(record, "brakes");
  Open(record, kTexto, true);
  Put(record, "front pads");
  Post(record);
  ASSERT_GT(Reference(record, kTexto), 0);
  // Posting the memo stores it but adds no entries, so verification fails until the record is
  // indexed.
  EXPECT_FALSE(TLocalCursorBackend::Of(*cursor_).VerifyRecordText(record.data()));

  // The memo's buffer is gone by now, so this call opens the stored value itself and must free it
  // again, as the check on BlobBuffers shows.
  Locked([&] { TLocalCursorBackend::Of(*cursor_).IndexRecordText(record.data()); });
  EXPECT_EQ(TextEntries(), (std::vector<TTextEntry>{
                               {kTitulo, "BRAKES", 9, 2}, {kTexto, "FRONT", 9, 2}, {kTexto, "PADS", 9, 2}}));
  EXPECT_TRUE(cursor_->BlobBuffers().empty());
  EXPECT_TRUE(TLocalCursorBackend::Of(*cursor_).VerifyRecordText(record.data()));
  // An entry under another slot does not count.
  std::vector<std::uint8_t> moved = record;
  SetRecordLink(moved, 3);
  EXPECT_FALSE(TLocalCursorBackend::Of(*cursor_).VerifyRecordText(moved.data()));
  // One word missing is enough.
  Locked([&] { TLocalCursorBackend::Of(*cursor_).RemoveTextWords(kTexto, "pads", 9); });
  EXPECT_FALSE(TLocalCursorBackend::Of(*cursor_).VerifyRecordText(record.data()));
  // Removing a word that is not there is a damaged index.
  EXPECT_EQ(ErrorCodeOf([&] {
              // The error passes through Locked, which still writes the buffers and releases the
              // lock.
              Locked([&] { TLocalCursorBackend::Of(*cursor_).RemoveTextWords(kTexto, "pads", 9); });
            }),
            ENGINE_INDEXCORRUPT);
}

TEST_F(CursorTextIndexTest, TableWhoseTextIndexHasNoFieldsChangesNothing) {
  // An empty field list, unlike leaving the argument out, gives a text index that covers neither
  // title nor memo.
  CreateNotes({});
  std::vector<std::uint8_t> record = NewRecord(1, 1);
  SetTitle(record, "red car");
  Open(record, kTexto, true);
  Put(record, "memo words");
  std::vector<std::uint8_t> changed = record;
  SetTitle(changed, "blue car");
  Locked([&] {
    TLocalCursorBackend::Of(*cursor_).IndexNewRecordText(record.data());
    TLocalCursorBackend::Of(*cursor_).AddTextWords(kTitulo, "red car", 1, 1);
    EXPECT_FALSE(TLocalCursorBackend::Of(*cursor_).UpdateRecordText(changed.data(), record.data()));
    EXPECT_FALSE(TLocalCursorBackend::Of(*cursor_).ReplaceTextWords(kTitulo, "a", 1, 1, 1, "b"));
    TLocalCursorBackend::Of(*cursor_).UnindexRecordText(record.data());
    // On an indexed field, removing an absent word raises ENGINE_INDEXCORRUPT; here the field is
    // not indexed, so nothing is looked up.
    TLocalCursorBackend::Of(*cursor_).RemoveTextWords(kTitulo, "never indexed", 1);
  });
  EXPECT_TRUE(TLocalCursorBackend::Of(*cursor_).VerifyRecordText(record.data()));
  EXPECT_TRUE(TextEntries().empty());
  EXPECT_FALSE(cursor_->IsTextIndexField(kTitulo));
  EXPECT_EQ(cursor_->IndexNumber(), 0);
}

TEST_F(CursorTextIndexTest, TextIndexFieldsAreTheIndexsFieldNumbers) {
  CreateNotes({kTexto});
  EXPECT_TRUE(cursor_->IsTextIndexField(kTexto));
  EXPECT_FALSE(cursor_->IsTextIndexField(kTitulo));
  // Zero is what unused places in an index's field number array hold when it is cleared, so a
  // search beyond the field count would wrongly match it.
  EXPECT_FALSE(cursor_->IsTextIndexField(0));
  // Only the indexed memo keeps the value as opened.
  std::vector<std::uint8_t> record = StoredRecord(20, kTexto);
  {
    Open(record, kFoto, true);
    Put(record, "picture", kFoto);
    Post(record);
  }
  EXPECT_EQ(Open(record, kTexto).old_size, 20);
  // The picture has 7 bytes stored, yet no old value is kept, because no index words depend on it.
  EXPECT_EQ(Open(record, kFoto).old_size, 0);
}

// The words of the search are joined by "and", ignoring letter case, and a trailing * matches the
// start of a word: "data*" finds Database, "base*" does not. A lone * needs at least one word in
// the text, while an empty search asks for nothing and succeeds.
TEST_F(CursorTextIndexTest, TextSearchNeedsEverySearchWord) {
  CreateNotes();
  const struct {
    const char* search;
    const char* text;
    bool found;
  } cases[] = {
      {"data*", "Database design", true},
      {"DATA*", "the database", true},
      {"base*", "Database design", false},
      {"design data*", "Database design", true},
      {"design engine", "Database design", false},
      {"the", "anything at all", true},  // a stop word is never asked for
      {"*", "any word", true},
      {"*", "", false},
      {"", "whatever", true},
      {"car", "red CAR, blue bus", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cursor_->TextSearch(c.search, c.text), c.found) << c.search << " in " << c.text;
  }
}

// The text has seven words: car three times, bus twice, carrier and the. So "car*" gives 3 + 1 = 4
// and "ca* bu*" gives 4 + 2 = 6. A lone * counts even the stop word, but searching for "the"
// itself counts 0, where TextSearch would succeed.
TEST_F(CursorTextIndexTest, TextOccursCountsEveryOccurrence) {
  CreateNotes();
  const std::string text = "car Car bus CAR carrier the bus";
  const struct {
    const char* search;
    std::int32_t count;
  } cases[] = {
      {"car", 3}, {"bus", 2}, {"car bus", 5}, {"car*", 4}, {"ca* bu*", 6},
      {"*", 7},   {"the", 0}, {"truck", 0},   {"", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cursor_->TextOccurs(c.search, text), c.count) << c.search;
  }
}

}  // namespace cursor_textindex_test
}  // namespace engine::cursor_testing
