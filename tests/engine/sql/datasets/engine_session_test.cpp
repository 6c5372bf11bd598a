// Session and database components, table names with folders and emptying
// a table.
#include "engine/sql/datasets/engine_session.h"

#include <gtest/gtest.h>

#include "engine/core/database.h"
#include "tests/engine/sql/datasets/engine_table_fixture.h"

namespace engine::testing {
namespace {

// Exercises session and database components through tables opened on the fixture's folder, where
// both named sessions reach the same VEHICULOS table. Components are tied by name: a table carries
// a session name and a database name, and the latter is either a folder or the name of a
// TEngineDatabase. Opening a table opens the session and database it names, and closing the
// session closes them again. The second session acts as another workstation, so it shows what was
// really stored and what another user's open table blocks.
TEST_F(EngineTableTest, SessionsAreFoundByNameAndTheDefaultStartsTheEngine) {
  EXPECT_EQ(TEngineSession::Find("sesiona"), &session_a_);
  EXPECT_EQ(TEngineSession::Find(""), &TEngineSession::Default());
  EXPECT_EQ(TEngineSession::Find("Default"), &TEngineSession::Default());
  EXPECT_EQ(TEngineSession::Find("Otra"), nullptr);
  EXPECT_EQ(DatabaseErrorOf([&] { session_b_.SetSessionName("SESIONA"); }),
            "Duplicate session name 'SESIONA'");

  // A new session is needed to see the defaults, because SetUp has already changed the retry count
  // and wait time of the fixture's sessions.
  TEngineSession fresh;
  EXPECT_EQ(fresh.LockRetryCount(), 15);
  EXPECT_EQ(fresh.LockWaitTime(), 100);
  EXPECT_EQ(fresh.LockProtocol(), kLockPessimistic);

  // Settings reach the engine session, when it opens and afterwards.
  session_a_.SetLockProtocol(kLockOptimistic);
  TDataSession& engine_session = session_a_.EngineSession();
  EXPECT_EQ(engine_session.LockProtocol(), kLockOptimistic);
  session_a_.SetLockWaitTime(250);
  EXPECT_EQ(engine_session.LockWaitTime(), 250);
  EXPECT_NE(&engine_session, &session_b_.EngineSession());

  // A table without a session name works on the default session.
  auto table = std::make_unique<TEngineTable>();
  // With no database name set, the folder in front of the table name tells the table where to
  // look.
  table->SetTableName(folder_ + "VEHICULOS");
  table->Open();
  EXPECT_TRUE(TEngineSession::Default().Active());
  EXPECT_EQ(&table->Session(), &TEngineSession::Default());
  EXPECT_EQ(DatabaseErrorOf([&] { session_a_.SetRemoteHost("servidor"); }),
            "Cannot perform this operation on an active session");
}

TEST_F(EngineTableTest, EncryptedTableAsksTheSessionForItsPassword) {
  {
    // The inner scope destroys session A's table before session B opens the encrypted one.
    auto table = Table(session_a_);
    ASSERT_TRUE(table->RestructureTable(0, 0, 0, 0, true, "secreto", "", 512, 0, true));
  }
  auto table = Table(session_b_);
  EXPECT_EQ(ErrorCodeOf([&] { table->Open(); }), ENGINE_NOTSUFFTABLERIGHTS);  // no event, no dialog: give up

  int asked = 0;
  // The handler gives the password to the session, not to the table, and continue_ has the open
  // tried again; a count of 1 shows that one retry was enough.
  session_b_.OnPassword = [&](TEngineSession& session, bool& continue_) {
    ++asked;
    session.AddPassword("secreto");
    continue_ = true;
  };
  table->Open();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(table->GetPassword(), "secreto");

  // The session keeps its passwords across Close and Open.
  session_b_.Close();
  // Without the handler, only a password kept by the session can let this Open succeed.
  session_b_.OnPassword = nullptr;
  table->Open();
  EXPECT_TRUE(session_b_.EngineSession().HasPassword("secreto"));
}

TEST_F(EngineTableTest, ClosingASessionClosesItsTablesAndDatabases) {
  // Declared before the table, so it is destroyed after the table that uses it.
  TEngineDatabase database;
  database.SetSessionName("SesionA");
  database.SetDatabaseName("Flota");
  database.SetDirectory(folder_);
  auto table = Table(session_a_);
  table->SetDatabaseName("flota");  // the component, letter case ignored
  table->Open();
  EXPECT_TRUE(database.Connected());
  EXPECT_EQ(table->RecordCount(), 0);
  session_a_.Close();
  EXPECT_FALSE(table->Active());
  EXPECT_FALSE(database.Connected());
  table->Open();  // opens the session and the database again
  EXPECT_TRUE(database.Connected());
}

TEST_F(EngineTableTest, DatabaseWithoutKeepConnectionClosesWithItsLastTable) {
  TEngineDatabase database;
  database.SetSessionName("SesionA");
  database.SetDatabaseName("Flota");
  database.SetDirectory(folder_);
  database.SetKeepConnection(false);
  auto table = Table(session_a_);
  table->SetDatabaseName("Flota");
  table->Open();
  table->Close();
  EXPECT_FALSE(database.Connected());
}

TEST_F(EngineTableTest, TransactionsOfADatabaseCommitOrRollBack) {
  TEngineDatabase database;
  database.SetSessionName("SesionA");
  database.SetDatabaseName("Flota");
  database.SetDirectory(folder_);
  auto table = Table(session_a_);
  table->SetDatabaseName("Flota");
  table->Open();
  database.StartTransaction();
  EXPECT_TRUE(database.InTransaction());
  // Values follow field order: the empty one leaves CODIGO for the table to number, then come
  // MATRICULA 1, ESTADO 0 and MARCA.
  table->AppendRecord({TValue(), 1, 0, "Iveco"});
  database.Rollback();
  table->Refresh();
  EXPECT_EQ(table->RecordCount(), 0);
  database.StartTransaction();
  table->AppendRecord({TValue(), 1, 0, "Volvo"});
  database.Commit();
  EXPECT_FALSE(database.InTransaction());
  // Session B has its own view of the table, so a count of 1 shows that Volvo was committed and
  // Iveco was not.
  auto other = Table(session_b_);
  other->Open();
  EXPECT_EQ(other->RecordCount(), 1);
}

TEST_F(EngineTableTest, TableNameWithAFolderMakesItTheDatabase) {
  struct Case {
    std::string name;
    std::string table;
  };
  for (const Case& c :
       {Case{folder_ + "VEHICULOS", "VEHICULOS"}, Case{folder_ + "VEHICULOS.DAT", "VEHICULOS.DAT"}}) {
    // Built by hand because Table() would set the database name itself and hide what is tested
    // here.
    TEngineTable table;
    table.SetSessionName("SesionA");
    table.SetTableName(c.name);
    // The split falls after the last slash, which stays with the folder; an extension stays with
    // the table name.
    EXPECT_EQ(table.DatabaseName(), folder_) << c.name;
    EXPECT_EQ(table.TableName(), c.table);
    table.Open();
    EXPECT_EQ(table.FieldCount(), 8);
  }
}

TEST_F(EngineTableTest, EmptyTableWorksOpenOrClosed) {
  auto table = OpenWith(kFourVehicles);
  table->EmptyTable();
  EXPECT_TRUE(table->Active());
  EXPECT_TRUE(table->IsEmpty());
  EXPECT_EQ(table->RecordCount(), 0);
  // Gives the closed EmptyTable below a row to remove.
  table->AppendRecord({TValue(), 1, 0, "Iveco"});
  table->Close();
  table->EmptyTable();
  table->Open();
  EXPECT_EQ(table->RecordCount(), 0);

  // Another workstation holding the table open keeps its rows.
  table->AppendRecord({TValue(), 1, 0, "Iveco"});
  auto other = Table(session_b_);
  other->Open();
  // SetUp's retry count of 0 makes the refusal come at once.
  EXPECT_NE(ErrorCodeOf([&] { table->EmptyTable(); }), 0);
  EXPECT_TRUE(table->Active());
  EXPECT_EQ(table->RecordCount(), 1);
}

}  // namespace
}  // namespace engine::testing
