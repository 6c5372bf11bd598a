// The file ranges a write holds against readers. The blob file's write
// range is taken only by a flush that writes the blob file: a reader's blob
// byte held elsewhere does not stop a change that leaves the memos alone,
// and still stops one that changes a memo, which then fails whole (nothing
// of it reaches the files, then or later). Inside a transaction a write
// takes no file range at all (nothing reaches the files before the commit):
// readers wait only for the commit.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/database.h"
#include "engine/core/storage/blob_file.h"
#include "engine/core/storage/index_file.h"
#include "tests/engine/core/cursor_fixture.h"
#include "tests/engine/core/held_lock_range.h"

namespace engine::perf_upd_write_locks_test {
namespace {

using cursor_testing::Check;
using cursor_testing::AppendWithMemo;
using cursor_testing::IntOf;
using cursor_testing::MemoOf;
using cursor_testing::NewRecord;
using cursor_testing::PutInt;
using cursor_testing::PutMemo;
using held_lock_range::THeldLockRange;

constexpr std::uint16_t kCodigo = 1, kKm = 2, kTexto = 3;

TCreateTableParams Notes() {
  TCreateTableParams params;
  params.fields = {MakeFieldDesc(kCodigo, "CODIGO", dtInteger), MakeFieldDesc(kKm, "KM", dtInteger),
                   MakeFieldDesc(kTexto, "TEXTO", dtBlob, 0, stMemo)};
  const std::uint16_t primary[] = {kCodigo};
  params.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", primary, true);
  return params;
}

// Stands on note `codigo`; its record read into `record`, and locked for
// an edit with `edit`.
void Find(TDataCursor& cursor, std::int32_t codigo, std::vector<std::uint8_t>& record, bool edit) {
  record = NewRecord(cursor);
  PutInt(cursor, record, kCodigo, codigo);
  if (!cursor.FindKey(false, record.data(), 1, false, 0, nullptr)) SignalEngineError(ENGINE_RECNOTFOUND);
  Check(cursor.GetCurrentRecord(record.data()));
  // The edit's lock compares the stored record with the copy read.
  if (edit) Check(cursor.GetCurrentRecord(record.data(), true));
}


// A new note, or a posted edit of its KM or (with `text`) of its memo.
void AddNote(TDataCursor& cursor, std::int32_t codigo, const std::string& text) {
  AppendWithMemo(cursor, kCodigo, codigo, kTexto, text);
}
void EditKm(TDataCursor& cursor, std::int32_t codigo, std::int32_t km) {
  std::vector<std::uint8_t> record;
  Find(cursor, codigo, record, true);
  PutInt(cursor, record, kKm, km);
  cursor.ModifyRecord(record.data(), true, false);
}
void EditText(TDataCursor& cursor, std::int32_t codigo, const std::string& text) {
  std::vector<std::uint8_t> record;
  Find(cursor, codigo, record, true);
  PutMemo(cursor, record, kTexto, text);
  try {
    cursor.ModifyRecord(record.data(), true, false);
  } catch (...) {
    // As a dataset cancels a failed post: the edit's lock and blobs go.
    cursor.FreeAllBlobs(false);
    cursor.CancelRecord();
    throw;
  }
  cursor.FreeAllBlobs(false);
}

struct TNote {
  std::int32_t km = 0;
  std::string text;
};

TNote ReadNote(TDataCursor& cursor, std::int32_t codigo) {
  std::vector<std::uint8_t> record;
  Find(cursor, codigo, record, false);
  return {IntOf(cursor, record.data(), kKm), MemoOf(cursor, record.data(), kTexto)};
}

class PerfUpdWriteLocksTest : public cursor_testing::CursorFixture {
 protected:
  // NOTAS with notes 1 and 2; table locks tried twice (a held one fails
  // at once).
  std::unique_ptr<TDataCursor> OpenNotes() {
    Create("NOTAS", Notes());
    {
      auto loader = Open("NOTAS");
      AddNote(*loader, 1, "primera nota");
      AddNote(*loader, 2, "segunda nota");
    }
    session_->SetFileLockAttempts(2);
    return Open("NOTAS");
  }
  std::string File(const char* name) const { return dir_.Path() + "/" + name; }
};

TEST_F(PerfUpdWriteLocksTest, OnlyAMemoChangeWaitsForTheBlobFileAndFailsWhole) {
  auto cursor = OpenNotes();
  THeldLockRange reader(File("NOTAS.BLB"), kBlobReadLockTop - 7, 1);
  ASSERT_TRUE(reader.Held());
  EXPECT_NO_THROW(EditKm(*cursor, 1, 111));
  try {
    EditText(*cursor, 1, "una nota que no llega");
    ADD_FAILURE() << "the memo change did not wait for the blob file";
  } catch (const EEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), ENGINE_LOCKTIMEOUT);
  }
  reader.Release();

  // Neither now nor after a later flush does the failed change show.
  TNote note = ReadNote(*cursor, 1);
  EXPECT_EQ(note.km, 111);
  EXPECT_EQ(note.text, "primera nota");
  EditKm(*cursor, 2, 222);
  cursor.reset();
  cursor = Open("NOTAS");
  note = ReadNote(*cursor, 1);
  EXPECT_EQ(note.km, 111);
  EXPECT_EQ(note.text, "primera nota");
  EXPECT_EQ(ReadNote(*cursor, 2).km, 222);

  // With the blob file free a memo change goes through (as long as the
  // memo was: its blocks are rewritten in place).
  EditText(*cursor, 1, "primera NOTA");
  cursor.reset();
  cursor = Open("NOTAS");
  EXPECT_EQ(ReadNote(*cursor, 1).text, "primera NOTA");
  EXPECT_EQ(ReadNote(*cursor, 2).text, "segunda nota");
}

TEST_F(PerfUpdWriteLocksTest, ATransactionsWritesLetReadersInUntilItsCommit) {
  auto cursor = OpenNotes();
  THeldLockRange reader(File("NOTAS.IDX"), IndexReadLockOffset(7), 1);
  ASSERT_TRUE(reader.Held());
  {
    TDatabaseTransaction transaction(*database_);
    EXPECT_NO_THROW(EditKm(*cursor, 1, 111));
    EXPECT_NO_THROW(EditText(*cursor, 2, "segunda NOTA"));
    reader.Release();
    transaction.Commit(false);
  }
  // Outside a transaction a write still waits for the reader.
  THeldLockRange again(File("NOTAS.IDX"), IndexReadLockOffset(7), 1);
  ASSERT_TRUE(again.Held());
  EXPECT_THROW(EditKm(*cursor, 1, 112), EEngineError);
  again.Release();
  cursor.reset();
  cursor = Open("NOTAS");
  EXPECT_EQ(ReadNote(*cursor, 1).km, 111);
  EXPECT_EQ(ReadNote(*cursor, 2).text, "segunda NOTA");
}

}  // namespace
}  // namespace engine::perf_upd_write_locks_test
