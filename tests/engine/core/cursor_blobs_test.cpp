// Blob values of record buffers: opening, sharing and freeing buffers,
// reading and writing at offsets, the checks of callers' offsets and
// lengths, and posting values into their block chains.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>

#include "engine/core/local_cursor.h"
#include "tests/engine/core/cursor_blobs_fixture.h"

namespace engine::cursor_testing {
namespace cursor_blobs_test {

constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();

using CursorBlobsTest = BlobCursorTest;

// The first open puts a negated handle in the record. The second open finds that handle and only
// raises the holder count to 2. The first free lowers the count and leaves the record alone; the
// second drops the buffer and puts back the reference the field had before, here 0. A third free
// finds no handle to work on.
TEST_F(CursorBlobsTest, SameFieldOpenedTwiceSharesOneBufferUntilTheSecondFree) {
  CreateNotes();
  std::vector<std::uint8_t> record = NewRecord();
  TBlobBuffer& first = Open(record);
  const std::int32_t handle = Reference(record, kTexto);
  TBlobBuffer& second = Open(record);
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(Reference(record, kTexto), handle);
  EXPECT_EQ(first.open_count, 2);
  EXPECT_EQ(cursor_->BlobBuffers().size(), 1u);
  EXPECT_EQ(NullByte(record, kTexto), 0);  // open, but empty

  EXPECT_EQ(cursor_->FreeBlob(kTexto, record.data(), false, false), 0);
  EXPECT_EQ(Reference(record, kTexto), handle);
  EXPECT_TRUE(cursor_->IsOpenBlob(&first));
  EXPECT_EQ(cursor_->FreeBlob(kTexto, record.data(), false, false), 0);
  EXPECT_EQ(Reference(record, kTexto), 0);
  EXPECT_TRUE(cursor_->BlobBuffers().empty());
  EXPECT_EQ(cursor_->FreeBlob(kTexto, record.data(), false, false), ENGINE_INVALIDBLOBHANDLE);
}

TEST_F(CursorBlobsTest, ReadingPastTheEndGivesWhatThereIsAndEndOfBlob) {
  CreateNotes();
  std::vector<std::uint8_t> record = NewRecord();
  Open(record);
  Put(record, Pattern(100));
  // The value is 100 bytes long. A read of 10 at 90 ends exactly at 100 and is a plain success; a
  // read of 10 at 95 would end at 105, so it gives 5 bytes and ENGINE_ENDOFBLOB. Reaching the end
  // is therefore no failure, and the count says how much of the output is usable.
  const struct {
    std::int32_t offset, length, count;
    TEngineErrorCode result;
  } cases[] = {
      {0, 100, 100, 0},
      {90, 10, 10, 0},
      {95, 10, 5, ENGINE_ENDOFBLOB},
      {99, 10, 1, ENGINE_ENDOFBLOB},
      {100, 10, 0, ENGINE_ENDOFBLOB},
      {500, 10, 0, ENGINE_ENDOFBLOB},
      // The end is computed wide: no sum wraps round to a small number.
      {kMaxInt, kMaxInt, 0, ENGINE_ENDOFBLOB},
      {50, kMaxInt, 50, ENGINE_ENDOFBLOB},
  };
  for (const auto& c : cases) {
    // The output is sized by the bytes expected, not by the length asked for. The last row asks
    // for 2^31-1 bytes but has room for 50, so the read may copy no more than it counts.
    std::string out(10, '#');
    if (c.count > 10) out.assign(static_cast<std::size_t>(c.count), '#');
    // Starting at -1 shows that the count is set to 0 even when the read gives nothing.
    std::int32_t count = -1;
    EXPECT_EQ(cursor_->GetBlob(kTexto, record.data(), c.offset, out.data(), c.length, count), c.result)
        << c.offset << "+" << c.length;
    EXPECT_EQ(count, c.count) << c.offset << "+" << c.length;
    if (c.count > 0) {
      EXPECT_EQ(out.substr(0, static_cast<std::size_t>(c.count)), Pattern(100).substr(c.offset, c.count));
    }
  }
}

TEST_F(CursorBlobsTest, WritingBeyondTheEndZeroFillsTheGap) {
  CreateNotes();
  std::vector<std::uint8_t> record = NewRecord();
  TBlobBuffer& buffer = Open(record);
  const char byte = 'x';
  // One byte at offset 1000 of an empty value makes it 1001 bytes long, with offsets 0 to 999
  // filled with zeros.
  ASSERT_EQ(cursor_->PutBlob(kTexto, record.data(), 1000, &byte, 1), 0);
  EXPECT_EQ(Value(record), std::string(1000, '\0') + "x");
  EXPECT_TRUE(buffer.changed);
  // The null byte follows the value while it is still open: 1 as soon as there are bytes, and 0
  // again after the cut to nothing below.
  EXPECT_EQ(NullByte(record, kTexto), 1);

  // Cut, then grown again: the bytes beyond the cut come back as zeros.
  ASSERT_EQ(cursor_->TruncateBlob(kTexto, record.data(), 999), 0);
  // The x stood at offset 1000, which this growth covers again. A cut that lowered only the size
  // and left the old bytes in place would bring the x back here.
  ASSERT_EQ(cursor_->TruncateBlob(kTexto, record.data(), 1001), 0);
  EXPECT_EQ(Value(record), std::string(1001, '\0'));
  ASSERT_EQ(cursor_->TruncateBlob(kTexto, record.data(), 0), 0);
  EXPECT_EQ(NullByte(record, kTexto), 0);
  EXPECT_LT(Reference(record, kTexto), 0);  // still open
}

TEST_F(CursorBlobsTest, OffsetsAndLengthsFromCallersAreChecked) {
  CreateNotes();
  std::vector<std::uint8_t> record = NewRecord();
  TBlobBuffer& buffer = Open(record);
  Put(record, "abc");
  // Put has set the flag. Clearing it by hand lets the loop below see whether a refused call marks
  // the value as changed, which would cause a needless write at post.
  buffer.changed = false;
  char bytes[16] = {};
  // A value that no refused read should leave behind, so the check after the loop can tell that
  // the count was set.
  std::int32_t count = 7;
  // Each lambda has its own type, so std::function is what lets them share a table. They capture
  // by reference and run only in the loop, all on the same record. For the two end checks, 2^31-1
  // plus 1 is one more than a 32-bit length can hold, and 2^31-3 plus 16 would turn negative if
  // added in 32 bits.
  const struct {
    const char* what;
    std::function<TEngineErrorCode()> call;
    TEngineErrorCode result;
  } cases[] = {
      {"read at a negative offset",
       [&] { return cursor_->GetBlob(kTexto, record.data(), -1, bytes, 1, count); },
       ENGINE_INVALIDBLOBOFFSET},
      {"read a negative length", [&] { return cursor_->GetBlob(kTexto, record.data(), 0, bytes, -1, count); },
       ENGINE_INVALIDBLOBLEN},
      {"write at a negative offset", [&] { return cursor_->PutBlob(kTexto, record.data(), -5, bytes, 1); },
       ENGINE_INVALIDBLOBOFFSET},
      {"write a negative length", [&] { return cursor_->PutBlob(kTexto, record.data(), 0, bytes, -1); },
       ENGINE_INVALIDBLOBLEN},
      {"write ending beyond 2^31-1",
       [&] { return cursor_->PutBlob(kTexto, record.data(), kMaxInt, bytes, 1); }, ENGINE_INVALIDBLOBLEN},
      {"write whose end wraps",
       [&] { return cursor_->PutBlob(kTexto, record.data(), kMaxInt - 2, bytes, 16); },
       ENGINE_INVALIDBLOBLEN},
      {"cut to a negative length", [&] { return cursor_->TruncateBlob(kTexto, record.data(), -1); },
       ENGINE_INVALIDBLOBLEN},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.call(), c.result) << c.what;
    // Checked after each call, so a partial write is pinned to the row that made it.
    EXPECT_EQ(Value(record), "abc") << c.what;
    EXPECT_FALSE(buffer.changed) << c.what;
  }
  EXPECT_EQ(count, 0);  // a refused read reports no bytes
}

TEST_F(CursorBlobsTest, FieldsAndReferencesThatNameNoOpenValueAreRefused) {
  CreateNotes();
  std::vector<std::uint8_t> record = NewRecord();
  std::int32_t size = 0;
  std::int32_t count = 0;
  char byte = 0;
  // Not a blob field.
  EXPECT_EQ(cursor_->OpenBlob(kTitulo, record.data(), 1, false, false, size), ENGINE_NOTABLOB);
  EXPECT_EQ(cursor_->GetBlob(kTitulo, record.data(), 0, &byte, 1, count), ENGINE_NOTABLOB);
  EXPECT_EQ(cursor_->FreeBlob(kCodigo, record.data(), false, false), ENGINE_NOTABLOB);
  // Not open: no handle in the record.
  EXPECT_EQ(cursor_->GetBlobSize(kTexto, record.data(), size), ENGINE_INVALIDBLOBHANDLE);
  EXPECT_EQ(cursor_->PutBlob(kTexto, record.data(), 0, &byte, 1), ENGINE_INVALIDBLOBHANDLE);
  EXPECT_EQ(cursor_->TruncateBlob(kTexto, record.data(), 0), ENGINE_INVALIDBLOBHANDLE);
  // A handle this cursor never gave out.
  const std::int32_t stranger = -12345;
  // A blob field starts with its null byte, followed by the 4-byte reference at offset 1 and the
  // stamp at offset 5. A negative reference means an open handle, so this value passes for one
  // until the cursor looks it up.
  std::memcpy(record.data() + Def(kTexto).Offset + 1, &stranger, sizeof stranger);
  // Opening and reading report the unknown handle with different codes, and the open must not
  // create a buffer for it.
  EXPECT_EQ(cursor_->OpenBlob(kTexto, record.data(), 1, false, false, size), ENGINE_INVALIDBLOBOFFSET);
  EXPECT_EQ(cursor_->GetBlob(kTexto, record.data(), 0, &byte, 1, count), ENGINE_INVALIDBLOBHANDLE);
  EXPECT_TRUE(cursor_->BlobBuffers().empty());
}

TEST_F(CursorBlobsTest, ACursorHoldsAtMost128OpenBlobs) {
  CreateNotes();
  // Each open needs a record of its own, because opening the same field of one record again would
  // share its buffer and not count towards the limit. The extra record is for the open that has to
  // be refused.
  std::vector<std::vector<std::uint8_t>> records(kMaxCursorBlobs + 1, NewRecord());
  std::int32_t size = 0;
  for (std::size_t i = 0; i < kMaxCursorBlobs; ++i) {
    ASSERT_EQ(cursor_->OpenBlob(kTexto, records[i].data(), 2, false, false, size), 0);
  }
  EXPECT_EQ(cursor_->OpenBlob(kTexto, records.back().data(), 2, false, false, size), ENGINE_OPENBLOBLIMIT);
  // The refused open leaves the record as it was, with no handle in it that would name no buffer.
  EXPECT_EQ(Reference(records.back(), kTexto), 0);
  // Every handle is distinct.
  std::set<std::int32_t> handles;
  for (std::size_t i = 0; i < kMaxCursorBlobs; ++i) handles.insert(Reference(records[i], kTexto));
  EXPECT_EQ(handles.size(), kMaxCursorBlobs);
}

TEST_F(CursorBlobsTest, PostedValueReadsBackAndItsRecordCarriesTheStamp) {
  CreateNotes();
  std::vector<std::uint8_t> record = NewRecord();
  Open(record, kTexto, true);
  Put(record, Pattern(100));  // 3 blocks
  Open(record, kFoto, true);  // opened, left empty: nothing to write
  // A block carries 46 data bytes, so 100 bytes take 46 + 46 + 8, which is three blocks. The empty
  // picture adds none.
  EXPECT_EQ(TLocalCursorBackend::Of(*cursor_).ChangedBlobBlocksNeeded(), 3);
  ASSERT_TRUE(Post(record));
  EXPECT_TRUE(cursor_->BlobBuffers().empty());
  EXPECT_GT(Reference(record, kTexto), 0);
  EXPECT_EQ(NullByte(record, kTexto), 1);
  // The record carries the stamp last given out by the data file. A later open compares it with
  // the chain's own stamp.
  EXPECT_EQ(static_cast<std::int32_t>(Stamp(record, kTexto)), Table().DataFile().GetLastBlobStamp());
  // Posting has to replace the picture's handle too, although nothing was written for it.
  // Otherwise the record would keep naming a buffer that has been freed.
  EXPECT_EQ(Reference(record, kFoto), 0);
  EXPECT_EQ(NullByte(record, kFoto), 0);
  EXPECT_EQ(Blobs().GetBlockCount(), 3);
  EXPECT_EQ(StoredValue(record), Pattern(100));

  // Another cursor of the table reads the same value from the file.
  auto other = OpenCursor("NOTAS");
  // The record now holds a block number and a stamp instead of a handle of the first cursor, so a
  // second cursor can open it.
  std::int32_t size = 0;
  ASSERT_EQ(other->OpenBlob(kTexto, record.data(), 1, false, false, size), 0);
  EXPECT_EQ(size, 100);
  std::string value(100, '\0');
  std::int32_t count = 0;
  EXPECT_EQ(other->GetBlob(kTexto, record.data(), 0, value.data(), 100, count), 0);
  EXPECT_EQ(value, Pattern(100));
}

TEST_F(CursorBlobsTest, OverwritingInsideTheValueIsWrittenAtPost) {
  CreateNotes();
  // 60 bytes fill one block of 46 and put 14 in a second, so the overwrite at offset 10 changes
  // only bytes of the first.
  std::vector<std::uint8_t> record = StoredRecord(60);
  const std::int32_t first_block = Reference(record, kTexto);
  TBlobBuffer& buffer = Open(record, kTexto, true);
  EXPECT_FALSE(buffer.changed);
  ASSERT_EQ(cursor_->PutBlob(kTexto, record.data(), 10, "XYZ", 3), 0);
  EXPECT_TRUE(buffer.changed);
  EXPECT_EQ(TLocalCursorBackend::Of(*cursor_).ChangedBlobBlocksNeeded(),
            0);  // the chain it has is long enough
  ASSERT_TRUE(Post(record));
  // The value is rewritten in place, so the reference in the record stays valid.
  EXPECT_EQ(Reference(record, kTexto), first_block);
  std::string expected = Pattern(60);
  expected.replace(10, 3, "XYZ");
  EXPECT_EQ(StoredValue(record), expected);
}

TEST_F(CursorBlobsTest, ShorterValueKeepsTheFirstBlockAndFreesTheRest) {
  CreateNotes();
  // Exactly three full blocks, with no partly filled one at the end.
  std::vector<std::uint8_t> record = StoredRecord(3 * kBlockData);
  const std::int32_t first_block = Reference(record, kTexto);
  ASSERT_EQ(Blobs().GetBlockCount(), 3);
  ASSERT_EQ(FreeBlockCount(), 0);

  Open(record, kTexto, true);
  Put(record, "short");
  ASSERT_TRUE(Post(record));
  EXPECT_EQ(Reference(record, kTexto), first_block);
  // "short" fits in the first block, so the other two go to the free list. The file itself does
  // not shrink.
  EXPECT_EQ(FreeBlockCount(), 2);
  EXPECT_EQ(StoredValue(record), "short");

  // A longer value takes the freed blocks before the file grows.
  Open(record, kTexto, true);
  Put(record, Pattern(2 * kBlockData + 1));
  // 2 * 46 + 1 is 93 bytes, which need three blocks. The chain still has one, so two more are
  // needed.
  EXPECT_EQ(TLocalCursorBackend::Of(*cursor_).ChangedBlobBlocksNeeded(), 2);
  ASSERT_TRUE(Post(record));
  EXPECT_EQ(FreeBlockCount(), 0);
  // Still three blocks in the file, since both blocks needed came from the free list.
  EXPECT_EQ(Blobs().GetBlockCount(), 3);
  EXPECT_EQ(StoredValue(record), Pattern(2 * kBlockData + 1));
}

TEST_F(CursorBlobsTest, EmptiedValueFreesItsChainAtPost) {
  CreateNotes();
  std::vector<std::uint8_t> record = StoredRecord(100);
  Open(record, kTexto, true);
  ASSERT_EQ(cursor_->TruncateBlob(kTexto, record.data(), 0), 0);
  // An emptied value is a change that needs no blocks. It still has to be posted, because only the
  // post releases the chain.
  EXPECT_EQ(TLocalCursorBackend::Of(*cursor_).ChangedBlobBlocksNeeded(), 0);
  ASSERT_TRUE(Post(record));
  // A reference of 0 means no chain, so the first block is freed as well, unlike with a shorter
  // value.
  EXPECT_EQ(Reference(record, kTexto), 0);
  EXPECT_EQ(NullByte(record, kTexto), 0);
  EXPECT_EQ(FreeBlockCount(), 3);
}

TEST_F(CursorBlobsTest, FreeingAChangedValueBeforePostDiscardsTheChange) {
  CreateNotes();
  std::vector<std::uint8_t> record = StoredRecord(30);
  // Taken before the open, which puts a handle in the record. The free has to bring back exactly
  // these bytes, both the block number and the stamp.
  const std::vector<std::uint8_t> stored = record;
  Open(record);
  Put(record, "changed and never posted");
  EXPECT_EQ(cursor_->FreeBlob(kTexto, record.data(), false, false), 0);
  EXPECT_EQ(record, stored);
  // The change lived only in the freed buffer, so the post finds no changed blob and returns
  // false.
  EXPECT_FALSE(Post(record));  // nothing left to write
  EXPECT_EQ(StoredValue(record), Pattern(30));
}

TEST_F(CursorBlobsTest, ChainWrittenUnderAnotherStampReadsAsAChangedRecord) {
  CreateNotes();
  std::vector<std::uint8_t> record = StoredRecord(30);
  // One more than the stamp the chain was written under, as if the value had been rewritten after
  // this record was read.
  const std::uint32_t other_stamp = Stamp(record, kTexto) + 1;
  std::memcpy(record.data() + Def(kTexto).Offset + 5, &other_stamp, sizeof other_stamp);
  const std::vector<std::uint8_t> before = record;
  std::int32_t size = 0;
  // The mismatch is thrown rather than returned, which is why ErrorCodeOf wraps the call. The
  // checks after it show that the failed open leaves neither a buffer nor a handle in the record.
  EXPECT_EQ(ErrorCodeOf([&] { cursor_->OpenBlob(kTexto, record.data(), 1, false, false, size); }),
            ENGINE_KEYORRECDELETED);
  EXPECT_TRUE(cursor_->BlobBuffers().empty());
  EXPECT_EQ(record, before);
}

TEST_F(CursorBlobsTest, ChangedValuesOfTwoStoredRecordsAreNotWrittenTogether) {
  CreateNotes();
  std::vector<std::uint8_t> first = StoredRecord(10);
  std::vector<std::uint8_t> second = StoredRecord(10);
  // StoredRecord gives both records slot 0. The different slots set here are what make them two
  // stored records for the write below.
  SetRecordLink(first, 1);
  SetRecordLink(second, 2);
  // These copies keep the block references, while the opens below replace those in the originals
  // with handles.
  const std::vector<std::uint8_t> first_stored = first;
  const std::vector<std::uint8_t> second_stored = second;
  Open(first, kTexto, true);
  Put(first, "one");
  Open(second, kTexto, true);
  Put(second, "two");
  {
    // WriteChangedBlobs is called directly, under the write lock that Post would otherwise take,
    // so that its refusal can be caught on its own.
    TTableWriteLockHold hold(Table());
    EXPECT_EQ(ErrorCodeOf([&] { cursor_->WriteChangedBlobs(); }), ENGINE_MEMOCORRUPT);
  }
  // Nothing was written.
  cursor_->FreeAllBlobs(true);
  // Both values are read again from the file through the copies, which shows that the refusal came
  // before the first of them was written.
  EXPECT_EQ(StoredValue(first_stored), Pattern(10));
  EXPECT_EQ(StoredValue(second_stored), Pattern(10));
}

TEST_F(CursorBlobsTest, FreeAllBlobsFreesEngineOpenedBuffersOrAll) {
  CreateNotes();
  std::vector<std::uint8_t> by_engine = NewRecord();
  std::vector<std::uint8_t> by_dataset = NewRecord();
  TBlobBuffer& engine_buffer = Open(by_engine, kTexto, true);
  TBlobBuffer& dataset_buffer = Open(by_dataset, kTexto, false);
  EXPECT_TRUE(cursor_->IsOpenBlob(&engine_buffer));
  // With false only the buffers opened by the engine go, which is how Post cleans up after itself.
  // A dataset's buffer stays until it is freed by its holder or, as below, by a call with true.
  cursor_->FreeAllBlobs(false);
  EXPECT_FALSE(cursor_->IsOpenBlob(&engine_buffer));
  ASSERT_TRUE(cursor_->IsOpenBlob(&dataset_buffer));
  cursor_->FreeAllBlobs(true);
  EXPECT_TRUE(cursor_->BlobBuffers().empty());
}

TEST_F(CursorBlobsTest, AWritersOpenDecidesWhetherTheEngineHoldsTheBuffer) {
  CreateNotes();
  std::vector<std::uint8_t> record = NewRecord();
  TBlobBuffer& buffer = Open(record, kTexto, false);
  std::int32_t size = 0;
  // The engine's write open takes the buffer over with a holder of its own.
  ASSERT_EQ(cursor_->OpenBlob(kTexto, record.data(), 2, false, true, size), 0);
  // The flag changes from false to true on a buffer that already exists, so it is not fixed by the
  // first open. The holder from the first open still counts.
  EXPECT_TRUE(buffer.engine_open);
  EXPECT_EQ(buffer.open_count, 2);
  // A read open only adds a holder.
  ASSERT_EQ(cursor_->OpenBlob(kTexto, record.data(), 1, false, false, size), 0);
  EXPECT_TRUE(buffer.engine_open);
  EXPECT_EQ(buffer.open_count, 3);
}

TEST_F(CursorBlobsTest, ClearRecordBlobsEmptiesEveryBlobOfTheRecord) {
  CreateNotes();
  std::vector<std::uint8_t> record = StoredRecord(50, kTexto);
  {
    // The picture is added in a second post, so the record enters the call below with two stored
    // chains: two blocks for the 50-byte memo and one for the picture.
    Open(record, kFoto, true);
    Put(record, "picture", kFoto);
    Post(record);
  }
  ASSERT_GT(Reference(record, kFoto), 0);
  TLocalCursorBackend::Of(*cursor_).ClearRecordBlobs(record.data());
  // Clearing opens both fields itself and leaves them empty, changed and held by the engine.
  // Nothing is released in the file until the post, which frees the chains and then drops the
  // buffers.
  ASSERT_EQ(cursor_->BlobBuffers().size(), 2u);
  for (const auto& buffer : cursor_->BlobBuffers()) {
    EXPECT_TRUE(buffer->engine_open);
    EXPECT_TRUE(buffer->changed);
    EXPECT_EQ(buffer->size, 0);
  }
  ASSERT_TRUE(Post(record));
  EXPECT_EQ(Reference(record, kTexto), 0);
  EXPECT_EQ(Reference(record, kFoto), 0);
  EXPECT_EQ(FreeBlockCount(), Blobs().GetBlockCount());
}

TEST_F(CursorBlobsTest, FreeNewRecordBlobsReleasesTheOpenValuesOfARecord) {
  CreateNotes();
  std::vector<std::uint8_t> record = NewRecord();
  Open(record, kTexto);
  Put(record, "memo");
  Open(record, kFoto);  // empty: its null byte is 0 and it stays open
  // The memo was never posted, so its reference goes back to 0 and the text is dropped with its
  // buffer. The picture's buffer is the one that remains.
  TLocalCursorBackend::Of(*cursor_).FreeNewRecordBlobs(record.data());
  EXPECT_EQ(Reference(record, kTexto), 0);
  EXPECT_EQ(cursor_->BlobBuffers().size(), 1u);
  EXPECT_LT(Reference(record, kFoto), 0);
}

}  // namespace cursor_blobs_test
}  // namespace engine::cursor_testing
