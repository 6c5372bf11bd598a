// The read lock's blob byte taken late: a read bracket takes the index file's
// read byte and leaves the blob file's for the first blob block it reads from
// the file. A lookup that reads no memo must therefore go on while another
// user holds the blob file's write range, while a memo is never read from the
// file without the blob byte; and what another user wrote to a memo must
// still be seen when the byte is taken late.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/storage/blob_file.h"
#include "engine/files/file_layer.h"
#include "tests/engine/core/cursor_fixture.h"
#include "tests/engine/core/memo_notes_support.h"
#include "tests/support/eventually.h"

namespace engine::perf_look_memo_byte_test {
namespace {

using cursor_testing::ErrorCodeOf;
using cursor_testing::AppendWithMemo;
using cursor_testing::IntOf;

using memo_notes_support::Check;
using memo_notes_support::Find;
using memo_notes_support::kCodigo;
using memo_notes_support::kTexto;
using memo_notes_support::NotesTable;
using memo_notes_support::ReadText;
using memo_notes_support::RewriteText;

void AddNote(TDataCursor& cursor, std::int32_t codigo, const std::string& text) {
  AppendWithMemo(cursor, kCodigo, codigo, kTexto, text);
}

// A lock range of a file held through an open file description of its own,
// as another process would hold it.
class TForeignRange {
 public:
  TForeignRange(const std::string& path, std::int64_t offset, std::int64_t length)
      : handle_(::open(path.c_str(), O_RDWR)), offset_(offset), length_(length) {
    held_ = handle_ >= 0 && LockFileRange(handle_, offset, length, false);
  }
  ~TForeignRange() {
    if (held_) UnlockFileRange(handle_, offset_, length_);
    if (handle_ >= 0) ::close(handle_);
  }
  TForeignRange(const TForeignRange&) = delete;
  TForeignRange& operator=(const TForeignRange&) = delete;
  bool Held() const { return held_; }

 private:
  int handle_;
  std::int64_t offset_;
  std::int64_t length_;
  bool held_ = false;
};

// Whether another user could take the file's write range right now.
bool WriteRangeFree(const std::string& path, std::int64_t offset, std::int64_t length) {
  return TForeignRange(path, offset, length).Held();
}

// The index file's write range free for another process once this one's
// readers are done: the byte the last of them gave back may stay with the
// process for a moment for its next reader (it lingers), never longer.
bool IndexRangeFreed(const std::string& path) {
  return garvento::testing::Eventually(
      [&] { return WriteRangeFree(path, kIndexWriteLockOffset, kIndexWriteLockLength); });
}

class PerfLookMemoByteTest : public cursor_testing::CursorFixture {
 protected:
  void SetUp() override {
    CursorFixture::SetUp();
    Create("NOTAS", NotesTable());
    auto cursor = Open("NOTAS");
    AddNote(*cursor, 1, "primera nota");
    AddNote(*cursor, 2, "segunda nota");
  }
  void TearDown() override {
    session_->SetStrictChangeDetection(false);
    CursorFixture::TearDown();
  }
  std::string BlobPath() const { return dir_.Path() + "/NOTAS.BLB"; }
  std::string IndexPath() const { return dir_.Path() + "/NOTAS.IDX"; }
};

// With the blob file's write range held elsewhere, a lookup still finds its
// record, and reading the memo waits for the byte and gives up with 10249,
// leaving no lock behind; once the range is free the memo reads whole. In
// both change detection modes (strict: every bracket locks; else only a
// read that misses the buffers), and inside a statement's read lock.
TEST_F(PerfLookMemoByteTest, ALookupNeedsNoBlobByteAndAMemoIsNeverReadWithoutIt) {
  ASSERT_TRUE(WriteRangeFree(BlobPath(), kBlobWriteLockOffset, kBlobWriteLockLength));
  enum class TMode { kOnBufferMisses, kStrict, kStatement };
  for (const TMode mode : {TMode::kOnBufferMisses, TMode::kStrict, TMode::kStatement}) {
    SCOPED_TRACE(mode == TMode::kStrict ? "strict" : mode == TMode::kStatement ? "statement" : "on buffer misses");
    session_->SetStrictChangeDetection(mode == TMode::kStrict);
    session_->SetFileLockAttempts(2);
    auto cursor = Open("NOTAS");
    TDataTable& table = *cursor->Table();
    if (mode == TMode::kStatement) cursor->LockForRead();
    std::vector<std::uint8_t> record;
    {
      TForeignRange writer(BlobPath(), kBlobWriteLockOffset, kBlobWriteLockLength);
      ASSERT_TRUE(writer.Held());
      ASSERT_NO_THROW(record = Find(*cursor, 2));
      EXPECT_EQ(IntOf(*cursor, record.data(), kCodigo), 2);
      EXPECT_FALSE(table.IsReadLocked());
      EXPECT_EQ(ErrorCodeOf([&] { ReadText(*cursor, record); }), ENGINE_LOCKTIMEOUT);
      EXPECT_FALSE(table.IsReadLocked());
      EXPECT_EQ(table.IsStatementReadLocked(), mode == TMode::kStatement);
      EXPECT_TRUE(cursor->BlobBuffers().empty());
    }
    session_->SetFileLockAttempts(50);
    EXPECT_EQ(ReadText(*cursor, record), "segunda nota");
    if (mode == TMode::kStatement) {
      // The statement's lock took the byte for that read and keeps it.
      EXPECT_FALSE(WriteRangeFree(BlobPath(), kBlobWriteLockOffset, kBlobWriteLockLength));
      cursor->UnlockForRead();
    }
    EXPECT_TRUE(WriteRangeFree(BlobPath(), kBlobWriteLockOffset, kBlobWriteLockLength));
    EXPECT_TRUE(IndexRangeFreed(IndexPath()));
  }
}

// The table's side: a read lock without the blob byte keeps other users
// out of the index file only; the byte taken late keeps them out of the
// blob file too, a full read lock asked for on top takes it, and the
// release gives back both. The same for a statement's read lock.
TEST_F(PerfLookMemoByteTest, TheBlobByteIsTakenLateOnceAndGivenBackWithTheReadLock) {
  auto cursor = Open("NOTAS");
  TDataTable& table = *cursor->Table();
  for (const bool second_take_by_read_lock : {false, true}) {
    SCOPED_TRACE(second_take_by_read_lock ? "taken by a full read lock" : "taken by the blob read");
    {
      TTableReadLockHold hold(table, false);
      EXPECT_FALSE(hold.Changed());
      EXPECT_TRUE(table.IsReadLocked());
      EXPECT_NE(table.ReadLockId(), 0);
      EXPECT_EQ(table.BlobReadLockId(), 0);
      EXPECT_TRUE(table.BlobReadBytePending());
      EXPECT_FALSE(WriteRangeFree(IndexPath(), kIndexWriteLockOffset, kIndexWriteLockLength));
      EXPECT_TRUE(WriteRangeFree(BlobPath(), kBlobWriteLockOffset, kBlobWriteLockLength));
      if (second_take_by_read_lock) {
        TTableReadLockHold full(table);
        EXPECT_FALSE(full.Changed());
      } else {
        EXPECT_FALSE(table.TakeBlobReadByte());
      }
      EXPECT_FALSE(table.BlobReadBytePending());
      const std::uint16_t byte = table.BlobReadLockId();
      EXPECT_NE(byte, 0);
      EXPECT_FALSE(WriteRangeFree(BlobPath(), kBlobWriteLockOffset, kBlobWriteLockLength));
      // Taken once: a second call takes nothing more.
      EXPECT_FALSE(table.TakeBlobReadByte());
      EXPECT_EQ(table.BlobReadLockId(), byte);
    }
    EXPECT_FALSE(table.IsReadLocked());
    EXPECT_EQ(table.BlobReadLockId(), 0);
    EXPECT_TRUE(WriteRangeFree(BlobPath(), kBlobWriteLockOffset, kBlobWriteLockLength));
    EXPECT_TRUE(IndexRangeFreed(IndexPath()));
  }
  // A statement's read lock leaves the byte for later too.
  {
    TTableStatementReadLockHold statement(table);
    EXPECT_TRUE(table.BlobReadBytePending());
    EXPECT_TRUE(WriteRangeFree(BlobPath(), kBlobWriteLockOffset, kBlobWriteLockLength));
    EXPECT_FALSE(table.TakeBlobReadByte());
    EXPECT_FALSE(table.BlobReadBytePending());
    EXPECT_FALSE(WriteRangeFree(BlobPath(), kBlobWriteLockOffset, kBlobWriteLockLength));
  }
  EXPECT_TRUE(WriteRangeFree(BlobPath(), kBlobWriteLockOffset, kBlobWriteLockLength));
  // The write lock needs no read byte at all.
  {
    TTableWriteLockHold write(table);
    EXPECT_FALSE(table.ReadLock(false));
    EXPECT_FALSE(table.BlobReadBytePending());
    EXPECT_FALSE(table.TakeBlobReadByte());
  }
}

// Another user rewrites a memo in place while this one holds the note's
// record, and its memo blocks or not. Under strict change detection each
// read bracket looks for changes: the bracket that holds the index byte
// alone must still drop memo blocks from before, and the read that takes
// the blob byte late must bring the new text.
TEST_F(PerfLookMemoByteTest, AMemoAnotherUserRewroteIsSeenWhenTheByteIsTakenLate) {
  session_->SetStrictChangeDetection(true);
  for (const bool memo_buffered : {false, true}) {
    SCOPED_TRACE(memo_buffered ? "memo blocks buffered" : "memo blocks not buffered");
    const std::string before = memo_buffered ? "segunda nota" : "primera nota";
    const std::int32_t codigo = memo_buffered ? 2 : 1;
    auto cursor = Open("NOTAS");
    std::vector<std::uint8_t> record = Find(*cursor, codigo);
    if (memo_buffered) {
      ASSERT_EQ(ReadText(*cursor, record), before);
    }

    std::string after = before;
    after[0] = static_cast<char>(after[0] - 'a' + 'A');
    memo_notes_support::RewriteTextElsewhere(dir_.Path() + "/", codigo, after);
    ASSERT_FALSE(HasFatalFailure());
    record = Find(*cursor, codigo);
    std::string expected = before;
    expected[0] = static_cast<char>(expected[0] - 'a' + 'A');
    EXPECT_EQ(ReadText(*cursor, record), expected);
    EXPECT_FALSE(cursor->Table()->IsReadLocked());
  }
}

}  // namespace
}  // namespace engine::perf_look_memo_byte_test
