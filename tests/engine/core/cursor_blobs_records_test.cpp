// Blobs and text-index words through the record operations, the way the
// dataset components use them: open a memo in the edit buffer, write it,
// post, free it.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/core/local_cursor.h"
#include "tests/engine/core/cursor_blobs_fixture.h"

namespace engine::cursor_testing {
namespace cursor_blobs_records_test {

using CursorBlobsRecordsTest = BlobCursorTest;

// Builds the expected form of an index word, since the text index holds words in upper case. The
// cast to unsigned char is needed because toupper is undefined for negative char values.
std::string UpperAscii(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Follows one record through append, modify and delete, comparing the text index after each step.
// The memo is opened as a dataset would open it, so its buffer outlives the record operation and
// the test has to free it. That free also turns the field's reference from a negative handle into
// the positive block number of the stored chain.
TEST_F(CursorBlobsRecordsTest, AppendModifyAndDeleteCarryMemosAndTheirWords) {
  CreateNotes();
  std::vector<std::uint8_t> record = NewRecord();
  SetTitle(record, "red car");
  Open(record);
  Put(record, "engine oil");
  cursor_->AppendRecord(record.data());
  ASSERT_EQ(cursor_->FreeBlob(kTexto, record.data(), false, false), 0);
  EXPECT_TRUE(cursor_->BlobBuffers().empty());
  EXPECT_GT(Reference(record, kTexto), 0);
  EXPECT_EQ(
      TextEntries(),
      (std::vector<TTextEntry>{
          {kTitulo, "CAR", 1, 1}, {kTitulo, "RED", 1, 1}, {kTexto, "ENGINE", 1, 1}, {kTexto, "OIL", 1, 1}}));

  std::vector<std::uint8_t> current = NewRecord();
  ASSERT_EQ(cursor_->GetCurrentRecord(current.data()), 0);
  ASSERT_EQ(cursor_->GetCurrentRecord(current.data(), true), 0);  // the edit starts
  // StoredValue works on its own copy of the record, so the edit buffer keeps its stored
  // reference.
  EXPECT_EQ(StoredValue(current), "engine oil");
  SetTitle(current, "blue car");
  Open(current);
  Put(current, Pattern(3 * kBlockData) + " oil filter");
  cursor_->ModifyRecord(current.data());
  ASSERT_EQ(cursor_->FreeBlob(kTexto, current.data(), false, false), 0);
  // The 138-letter word keeps its first 61 characters.
  const std::string long_word = Pattern(52) + "abcdefghi";
  // RED and ENGINE are gone, CAR and OIL remain, and the new words are added. In the index key the
  // word lies between bytes 3 and 64, which leaves 61 characters: 52 letters are two alphabets,
  // and "abcdefghi" adds the other 9.
  EXPECT_EQ(TextEntries(), (std::vector<TTextEntry>{{kTitulo, "BLUE", 1, 1},
                                                    {kTitulo, "CAR", 1, 1},
                                                    {kTexto, UpperAscii(long_word), 1, 1},
                                                    {kTexto, "FILTER", 1, 1},
                                                    {kTexto, "OIL", 1, 1}}));
  ASSERT_EQ(cursor_->GetCurrentRecord(current.data()), 0);
  EXPECT_EQ(StoredValue(current), Pattern(3 * kBlockData) + " oil filter");
  EXPECT_TRUE(TLocalCursorBackend::Of(*cursor_).VerifyRecordText(current.data()));

  cursor_->DeleteRecord(current.data());
  EXPECT_TRUE(TextEntries().empty());
  EXPECT_TRUE(cursor_->BlobBuffers().empty());
  // Deleting the record returns its whole chain, so each block of the file is on the free list.
  EXPECT_EQ(FreeBlockCount(), Blobs().GetBlockCount());
}

}  // namespace cursor_blobs_records_test
}  // namespace engine::cursor_testing
