// The read bracket between two processes: a table checks only the change
// counters of its files when it takes its read lock, so what another process
// wrote (a field, a memo, a new record) must still be seen at the next read,
// and a table nobody changed must keep its buffers, plain or encrypted.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/core/cursor_fixture.h"
#include "tests/engine/core/open_table_test_support.h"

namespace engine::perf_read_bracket_test {
namespace {

using cursor_testing::Check;
using cursor_testing::FindInt;
using cursor_testing::IntOf;
using cursor_testing::MemoOf;
using cursor_testing::NewRecord;
using cursor_testing::PutInt;
using cursor_testing::PutMemo;
using table_testing::ChildProcess;

constexpr std::uint16_t kCodigo = 1, kKm = 2, kTexto = 3;
constexpr const char* kPassword = "Clave7";

TCreateTableParams NotesTable(bool encrypted) {
  TCreateTableParams params;
  params.fields = {MakeFieldDesc(kCodigo, "CODIGO", dtInteger), MakeFieldDesc(kKm, "KM", dtInteger),
                   MakeFieldDesc(kTexto, "TEXTO", dtBlob, 0, stMemo)};
  const std::uint16_t primary[] = {kCodigo};
  params.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", primary, true);
  params.encrypted = encrypted;
  if (encrypted) params.password = kPassword;
  return params;
}

void AddNote(TDataCursor& cursor, std::int32_t codigo, std::int32_t km, const std::string& text) {
  std::vector<std::uint8_t> record = NewRecord(cursor);
  PutInt(cursor, record, kCodigo, codigo);
  PutInt(cursor, record, kKm, km);
  PutMemo(cursor, record, kTexto, text);
  cursor.AppendRecord(record.data(), false);
  cursor.FreeAllBlobs(false);
}

// A posted edit of one note: its KM, or (with `text`) its memo only.
void EditNote(TDataCursor& cursor, std::int32_t codigo, std::int32_t km, const std::string& text = {}) {
  if (!FindInt(cursor, kCodigo, codigo)) SignalEngineError(ENGINE_RECNOTFOUND);
  std::vector<std::uint8_t> record = NewRecord(cursor);
  // The edit's lock compares the stored record with the copy read.
  Check(cursor.GetCurrentRecord(record.data()));
  Check(cursor.GetCurrentRecord(record.data(), true));
  if (text.empty()) {
    PutInt(cursor, record, kKm, km);
  } else {
    PutMemo(cursor, record, kTexto, text);
  }
  cursor.ModifyRecord(record.data(), true, false);
  cursor.FreeAllBlobs(false);
}

struct TNote {
  std::int32_t km = 0;
  std::string text;
};

TNote ReadNote(TDataCursor& cursor, std::int32_t codigo) {
  if (!FindInt(cursor, kCodigo, codigo)) SignalEngineError(ENGINE_RECNOTFOUND);
  std::vector<std::uint8_t> record = NewRecord(cursor);
  Check(cursor.GetCurrentRecord(record.data()));
  return {IntOf(cursor, record.data(), kKm), MemoOf(cursor, record.data(), kTexto)};
}

class PerfReadBracketTest : public cursor_testing::CursorFixture {
 protected:
  void SetUp() override {
    CursorFixture::SetUp();
    session_->SetFileLockAttempts(300);
    session_->AddPassword(kPassword);
  }
  // NOTAS with notes 1 and 2, closed again so a child inherits no open file.
  void CreateNotes(bool encrypted) {
    Create("NOTAS", NotesTable(encrypted));
    auto cursor = Open("NOTAS");
    AddNote(*cursor, 1, 100, "primera nota");
    AddNote(*cursor, 2, 200, "segunda nota");
  }
  std::string Folder() const { return dir_.Path() + "/"; }
};

// Another user: a session of its own (own handles, own locks) on NOTAS.
struct TOtherUser {
  explicit TOtherUser(const std::string& folder) : session(std::make_unique<TDataSession>()) {
    session->SetFileLockAttempts(300);
    session->SetLockRetryCount(3);
    session->SetLockWaitTime(5);
    session->AddPassword(kPassword);
    database = session->OpenDirectory("FLOTA", folder);
    cursor = std::make_unique<TDataCursor>(*database);
    cursor->SetTableName("NOTAS");
    cursor->Open();
  }
  ~TOtherUser() {
    cursor.reset();
    session.reset();
  }
  std::unique_ptr<TDataSession> session;
  TDataDirectory* database = nullptr;
  std::unique_ptr<TDataCursor> cursor;
};

// Each step of the other process changes one part of the table: a field
// (the data file), a memo alone (the blob file's blocks), a new record (the
// index). The reader, which holds every part in its buffers, sees each at its
// next read; between the steps, with nothing changed, its read brackets find
// no change and its buffers stay.
TEST_F(PerfReadBracketTest, AnotherProcessesWritesAreSeenAtTheNextReadAndNothingElseDropsTheBuffers) {
  for (const bool encrypted : {false, true}) {
    SCOPED_TRACE(encrypted ? "encrypted" : "plain");
    CreateNotes(encrypted);
    ChildProcess child;
    ASSERT_TRUE(child.Start([folder = Folder()](ChildProcess& self) {
      TOtherUser other(folder);
      if (!self.Told()) return 1;
      EditNote(*other.cursor, 1, 111);
      self.Reply();
      if (!self.Told()) return 2;
      EditNote(*other.cursor, 1, 0, "primera NOTA");  // as long as before: the blocks are rewritten in place
      self.Reply();
      if (!self.Told()) return 3;
      AddNote(*other.cursor, 3, 300, "tercera nota");
      self.Reply();
      if (!self.Told()) return 4;  // open until the parent has read
      return 0;
    }));
    session_->SetStrictChangeDetection(true);
    auto cursor = Open("NOTAS");
    TDataTable& table = *cursor->Table();
    auto expect_unchanged = [&] {
      const std::size_t buffered = table.DataFile().BufferedCount();
      ASSERT_GT(buffered, 0u);
      {
        TCursorReadBracket bracket(*cursor, true);
        EXPECT_FALSE(bracket.Changed());
      }
      EXPECT_EQ(table.DataFile().BufferedCount(), buffered);
    };
    TNote note = ReadNote(*cursor, 1);
    EXPECT_EQ(note.km, 100);
    EXPECT_EQ(note.text, "primera nota");
    expect_unchanged();

    child.Tell();
    ASSERT_TRUE(child.Heard());
    note = ReadNote(*cursor, 1);
    EXPECT_EQ(note.km, 111);
    EXPECT_EQ(note.text, "primera nota");
    expect_unchanged();

    child.Tell();
    ASSERT_TRUE(child.Heard());
    EXPECT_EQ(ReadNote(*cursor, 1).text, "primera NOTA");
    expect_unchanged();

    child.Tell();
    ASSERT_TRUE(child.Heard());
    {
      // A count reads nothing: its caller holds the bracket.
      TCursorReadBracket bracket(*cursor);
      EXPECT_EQ(cursor->GetRecordCount(), 3);
    }
    note = ReadNote(*cursor, 3);
    EXPECT_EQ(note.km, 300);
    EXPECT_EQ(note.text, "tercera nota");
    child.Tell();
    EXPECT_EQ(child.Wait(), 0);
    cursor.reset();
    session_->SetStrictChangeDetection(false);
  }
}

}  // namespace
}  // namespace engine::perf_read_bracket_test
