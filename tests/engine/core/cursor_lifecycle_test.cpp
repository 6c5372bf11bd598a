// Opening, closing, cloning and refreshing cursors; passwords of encrypted
// tables; the record lock a cursor holds when it goes.
#include <gtest/gtest.h>

#include "engine/core/open_table.h"
#include "tests/engine/core/cursor_test_tables.h"

namespace engine::cursor_testing {
namespace {

using CursorLifecycleTest = CursorTest;

// Walks one cursor through open, repeated open, close and repeated close, reading the table's open
// count and the database's table list to see what each step leaves behind.
TEST_F(CursorLifecycleTest, OpenLoadsTheTableAndCloseForgetsIt) {
  Write();
  auto cursor = NewCursor();
  EXPECT_FALSE(cursor->Active());
  cursor->Open();
  ASSERT_TRUE(cursor->Active());
  ASSERT_NE(cursor->Table(), nullptr);
  EXPECT_EQ(cursor->FieldCount(), 5);
  // The logical record size, the physical one and the cursor's own buffer must agree, because
  // records are read and written as raw bytes of that length.
  EXPECT_EQ(cursor->RecordSize(), cursor->GetPhysicalRecordSize());
  EXPECT_EQ(cursor->RecordBuffer().size(), cursor->RecordSize());
  EXPECT_EQ(cursor->IndexNumber(), 0);
  EXPECT_TRUE(cursor->HasAutoInc());
  EXPECT_TRUE(cursor->Bof());
  cursor->Open();  // already open: nothing
  // The second Open took no further reference. Had the count reached 2, the single Close below
  // would leave the table loaded and FindTable would still return it.
  EXPECT_EQ(cursor->Table()->OpenCount(), 1);

  cursor->Close();
  EXPECT_FALSE(cursor->Active());
  EXPECT_EQ(cursor->Table(), nullptr);
  EXPECT_EQ(cursor->FieldCount(), 0);
  EXPECT_EQ(cursor->RecordSize(), 0);
  EXPECT_EQ(database_->FindTable("VEHICULOS", false), nullptr);
  cursor->Close();  // closed: nothing
  EXPECT_FALSE(cursor->Active());
}

TEST_F(CursorLifecycleTest, SettingsChangeOnlyWhileClosed) {
  Write();
  auto cursor = NewCursor();
  // A path and the .dat extension are cut from the name, while another extension such as .Tmp
  // stays part of it, letter case included.
  cursor->SetTableName(folder_ + "vehiculos.dat");
  EXPECT_EQ(cursor->TableName(), "vehiculos");
  cursor->SetTableName("Lista.Tmp");
  EXPECT_EQ(cursor->TableName(), "Lista.Tmp");
  cursor->SetTableName("VEHICULOS");
  cursor->Open();
  // Each action tries one setter on the open cursor, and the loop expects the same error from them
  // all, with the label naming the one that fails.
  const struct {
    const char* what;
    std::function<void()> action;
  } setters[] = {
      {"exclusive", [&] { cursor->SetExclusive(true); }},
      {"exclusive clone", [&] { cursor->SetExclusiveClone(true); }},
      {"read-only", [&] { cursor->SetReadOnly(true); }},
      {"in memory", [&] { cursor->SetInMemory(true); }},
      {"table name", [&] { cursor->SetTableName("OTRA"); }},
      {"source cursor", [&] { cursor->SetSourceCursor(true); }},
      {"temporary", [&] { cursor->SetTemporary(true); }},
  };
  for (const auto& setter : setters) {
    EXPECT_EQ(ErrorCodeOf(setter.action), ENGINE_TABLEOPEN) << setter.what;
  }
  // A refused setter must also leave its old value in place, so two of the settings are read back
  // after the errors.
  EXPECT_FALSE(cursor->Exclusive());
  EXPECT_EQ(cursor->TableName(), "VEHICULOS");
  cursor->SetResultCursor(true);  // allowed while open
  EXPECT_TRUE(cursor->ResultCursor());
}

TEST_F(CursorLifecycleTest, MissingTableFailsAndLeavesTheCursorClosed) {
  auto cursor = NewCursor("NOEXISTE");
  EXPECT_EQ(ErrorCodeOf([&] { cursor->Open(); }), ENGINE_OSENOENT);
  EXPECT_FALSE(cursor->Active());
  // The failed open must not leave a half-loaded entry in the database's table list.
  EXPECT_EQ(database_->FindTable("NOEXISTE", false), nullptr);
}

TEST_F(CursorLifecycleTest, TwoCursorsOfOneDatabaseShareOneOpenTable) {
  Write();
  auto first = OpenCursor();
  // The name differs only in letter case and must still resolve to the table object that is
  // already open.
  auto second = OpenCursor("vehiculos");
  ASSERT_NE(first->Table(), nullptr);
  EXPECT_EQ(first->Table(), second->Table());
  EXPECT_EQ(first->Table()->OpenCount(), 2);
  EXPECT_EQ(first->Table()->UseCount(), 2);

  // Kept as a plain pointer because a closed cursor returns null from Table(). It stays valid
  // after the first close, since the second cursor still holds the table open.
  TDataTable* shared = first->Table();
  first->Close();
  EXPECT_EQ(database_->FindTable("VEHICULOS", false), shared);
  EXPECT_EQ(shared->OpenCount(), 1);
  EXPECT_TRUE(second->Active());
  second.reset();  // destroying closes
  EXPECT_EQ(database_->FindTable("VEHICULOS", false), nullptr);
}

TEST_F(CursorLifecycleTest, ExclusiveOpenAgainstAnOpenCursorFailsButItsCloneOpens) {
  Write();
  auto shared = OpenCursor();
  auto exclusive = NewCursor();
  exclusive->SetExclusive(true);
  // Exclusive use is refused even between cursors of the same database, and the refused open must
  // not change the open count of the table in use.
  EXPECT_EQ(ErrorCodeOf([&] { exclusive->Open(); }), ENGINE_OSEACCES);
  EXPECT_FALSE(exclusive->Active());
  EXPECT_EQ(shared->Table()->OpenCount(), 1);
  shared->Close();

  exclusive->Open();
  auto other = NewCursor();
  // The refusal works the other way round too: an ordinary cursor cannot join a table that is held
  // exclusively.
  EXPECT_EQ(ErrorCodeOf([&] { other->Open(); }), ENGINE_OSEACCES);
  EXPECT_FALSE(other->Active());

  // Clone returns a cursor that is already open. Its ExclusiveClone setting marks it as a partner
  // of the exclusive cursor, so it shares the table where the ordinary cursor above was turned
  // away, and the open count goes to 2.
  auto clone = exclusive->Clone();
  ASSERT_TRUE(clone->Active());
  EXPECT_EQ(clone->Table(), exclusive->Table());
  EXPECT_TRUE(clone->Exclusive());
  EXPECT_TRUE(clone->ExclusiveClone());
  EXPECT_EQ(exclusive->Table()->OpenCount(), 2);
}

TEST_F(CursorLifecycleTest, CloneIsAnIndependentCursorWithTheSameSettings) {
  Write();
  auto cursor = NewCursor();
  // Set before Open, because an open cursor refuses the change with ENGINE_TABLEOPEN.
  cursor->SetReadOnly(true);
  cursor->Open();
  auto clone = cursor->Clone();
  ASSERT_TRUE(clone->Active());
  EXPECT_EQ(clone->TableName(), cursor->TableName());
  EXPECT_TRUE(clone->ReadOnly());
  EXPECT_FALSE(clone->ExclusiveClone());
  EXPECT_EQ(clone->IndexNumber(), cursor->IndexNumber());
  EXPECT_EQ(clone->FieldCount(), cursor->FieldCount());
  EXPECT_EQ(clone->Bof(), cursor->Bof());
  // The clone holds its own reference to the table, so closing the source lowers the count from 2
  // to 1 and leaves the clone usable.
  cursor->Close();
  EXPECT_TRUE(clone->Active());
  EXPECT_EQ(clone->Table()->OpenCount(), 1);
}

TEST_F(CursorLifecycleTest, RefreshTakesUpAnotherCursorsChange) {
  Write();
  auto reader = OpenCursor();
  auto writer = OpenCursor();
  EXPECT_FALSE(reader->TableChanged());
  // Moves the change counters directly instead of writing a record. Both cursors share one table
  // object, so the reader notices the change until its own Refresh catches up.
  writer->Table()->BumpChangeCounters(true, true, false);
  EXPECT_TRUE(reader->TableChanged());
  reader->Refresh();
  EXPECT_FALSE(reader->TableChanged());
  EXPECT_TRUE(reader->Active());
  EXPECT_FALSE(reader->Table()->IsReadLocked());  // the bracket gave its read lock back
}

TEST_F(CursorLifecycleTest, SuppressAutoIncNeedsAnAutoIncField) {
  Write();
  TestTable plain;
  plain.name = "SINCONTADOR";
  plain.fields = {Field(1, "CODIGO", dtInteger), Field(2, "NOMBRE", dtString, 20)};
  Write(plain);
  const struct {
    const char* table;
    bool expected;
  } cases[] = {{"VEHICULOS", true}, {"SINCONTADOR", false}};
  for (const auto& c : cases) {
    auto cursor = OpenCursor(c.table);
    // On a table with no auto-increment field the call raises no error; the setting simply stays
    // false.
    cursor->SetSuppressAutoInc(true);
    EXPECT_EQ(cursor->SuppressAutoInc(), c.expected) << c.table;
  }
}

// ---- Passwords -----------------------------------------------------------------------

TestTable EncryptedTable() {
  // Everything else keeps the TestTable defaults, so the table is still VEHICULOS and the default
  // cursor finds it.
  TestTable layout;
  layout.encrypted = true;
  layout.password = "Clave7";
  return layout;
}

TEST_F(CursorLifecycleTest, EncryptedTableWithoutPasswordOrCallbackFails) {
  Write(EncryptedTable());
  auto cursor = NewCursor();
  EXPECT_EQ(ErrorCodeOf([&] { cursor->Open(); }), ENGINE_NOTSUFFTABLERIGHTS);
  EXPECT_FALSE(cursor->Active());
  EXPECT_EQ(database_->FindTable("VEHICULOS", false), nullptr);

  session_->AddPassword("clave7");  // passwords are case-sensitive
  // The same cursor object is tried again after each failure, so a refused open must leave it fit
  // for another attempt.
  EXPECT_EQ(ErrorCodeOf([&] { cursor->Open(); }), ENGINE_NOTSUFFTABLERIGHTS);
  session_->AddPassword("Clave7");
  cursor->Open();
  EXPECT_TRUE(cursor->Active());
  EXPECT_EQ(cursor->GetPassword(), "Clave7");
}

// The handler's answer steers Open: true means try the passwords again and ask once more if none
// fits, false means give up with the rights error.
TEST_F(CursorLifecycleTest, PasswordCallbackIsAskedAgainWhileItAnswersTrue) {
  Write(EncryptedTable());
  struct Case {
    int answers_before_password;  // true answers without adding the password
    bool gives_up;                // then answers false instead of adding it
    TEngineErrorCode expected;
    // With 2 empty answers, calls 1 and 2 return true without a password and call 3 adds it,
    // giving 3 calls. With 3 empty answers and then a refusal, call 4 ends the open.
    int expected_calls;
  } cases[] = {
      {0, false, 0, 1},
      {2, false, 0, 3},
      {0, true, ENGINE_NOTSUFFTABLERIGHTS, 1},
      {3, true, ENGINE_NOTSUFFTABLERIGHTS, 4},
  };
  for (const Case& c : cases) {
    // Passwords belong to the session and outlive the cursor. Without this, a password added in
    // one case would open the table in the next without a single call.
    session_->RemoveAllPasswords();
    auto cursor = NewCursor();
    int calls = 0;
    cursor->SetPasswordHandler([&](TDataCursor& asking) {
      EXPECT_EQ(&asking, cursor.get());
      ++calls;
      if (calls <= c.answers_before_password) return true;
      if (c.gives_up) return false;
      session_->AddPassword("Clave7");
      return true;
    });
    EXPECT_EQ(ErrorCodeOf([&] { cursor->Open(); }), c.expected);
    EXPECT_EQ(calls, c.expected_calls);
    EXPECT_EQ(cursor->Active(), c.expected == 0);
    if (cursor->Active()) {
      cursor->Close();
      // Closing empties every callback slot.
      EXPECT_FALSE(cursor->Callbacks().password_request);
      // With the handler gone, a request counts as refused instead of calling an empty function.
      EXPECT_FALSE(cursor->DoPasswordRequest());
    }
  }
}

// Header properties can be read without opening the cursor, but on an encrypted table they need
// the password just as Open does.
TEST_F(CursorLifecycleTest, ClosedCursorHeaderReadAsksForThePassword) {
  Write(EncryptedTable());
  auto cursor = NewCursor();
  EXPECT_EQ(ErrorCodeOf([&] { cursor->GetEncrypted(); }), ENGINE_NOTSUFFTABLERIGHTS);
  int calls = 0;
  cursor->SetPasswordHandler([&](TDataCursor&) {
    ++calls;
    session_->AddPassword("Clave7");
    return true;
  });
  EXPECT_TRUE(cursor->GetEncrypted());
  EXPECT_EQ(cursor->GetPassword(), "Clave7");
  EXPECT_EQ(cursor->GetDescription(), "Flota");
  // One answer is enough for all three reads, because the session keeps the password that the
  // first one added.
  EXPECT_EQ(calls, 1);
}

// ---- Record locks -------------------------------------------------------------------------

TEST_F(CursorLifecycleTest, ClosingOrDestroyingACursorReleasesItsRecordLock) {
  Write();
  for (const bool destroy : {false, true}) {
    auto holder = OpenCursor();
    // Opened before the holder goes, so the table stays loaded and its lock state can still be
    // queried afterwards.
    auto other = OpenCursor();
    holder->LockRecord(2);
    EXPECT_EQ(holder->LockedRecord(), 2);
    EXPECT_TRUE(holder->Table()->IsCursorLocked(2));
    EXPECT_EQ(ErrorCodeOf([&] { other->LockRecord(2); }), ENGINE_RECLOCKFAILED);

    if (destroy) {
      holder.reset();
    } else {
      holder->Close();
    }
    EXPECT_FALSE(other->Table()->IsCursorLocked(2)) << (destroy ? "destroy" : "close");
    EXPECT_FALSE(other->Table()->IsRecordLocked(2));
    // Taking the lock shows that it is really free, beyond what the flags report. Releasing it
    // again lets the second pass start with record 2 unlocked.
    other->LockRecord(2);
    EXPECT_EQ(other->LockedRecord(), 2);
    other->UnlockRecord(2);
    EXPECT_EQ(other->LockedRecord(), 0);
    EXPECT_FALSE(other->Table()->IsRecordLocked(2));
  }
}

// LockRecord succeeds quietly on an exclusive cursor and records nothing: LockedRecord stays 0,
// the value that stands for no lock. Callers therefore cannot take 0 as a sign that locking
// failed.
TEST_F(CursorLifecycleTest, ExclusiveCursorTakesNoRecordLocks) {
  Write();
  auto cursor = OpenCursor("VEHICULOS", true);
  cursor->LockRecord(1);
  EXPECT_EQ(cursor->LockedRecord(), 0);
  EXPECT_FALSE(cursor->Table()->IsCursorLocked(1));
}

}  // namespace
}  // namespace engine::cursor_testing
