// The open table between two processes: exclusive opens, the lock protocol
// (write lock, read locks, the table byte, record locks), change detection
// and transactions seen from the other side.
//
// The child reports each expectation through its exit code: 0 when all held,
// otherwise the number of the first check that failed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/core/open_table_test_support.h"

namespace engine::table_testing {
namespace {

class OpenTableProcessTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    CreateTable(*database_, "VEHICULOS", false, true);
    // Two records to start with; the creating table is closed again, so the
    // child inherits no open file of it.
    TDataTable* table = OpenShared(*database_, "VEHICULOS");
    AppendUnderWriteLock(*table, 2);
    database_->ReleaseTable(table, false);
    ASSERT_TRUE(database_->Tables().empty());
  }
  std::string Folder() const { return dir_.Path(); }
};

TEST_F(OpenTableProcessTest, ExclusiveOpenAgainstAnOpenUserFails) {
  ChildProcess child;
  ASSERT_TRUE(child.Start([folder = Folder()](ChildProcess& self) {
    ChildSession other(folder);
    TDataTable* table = nullptr;
    if (other.database->OpenTable("VEHICULOS", table, false, false, false, false) != 0) return 1;
    self.Reply();
    if (!self.Told()) return 2;
    // The parent holds it exclusively now: a shared open is refused.
    other.database->ReleaseTable(table, false);
    self.Reply();
    if (!self.Told()) return 3;
    TDataTable* again = nullptr;
    const TEngineErrorCode code =
        ErrorCodeOf([&] { other.database->OpenTable("VEHICULOS", again, false, false, false, false); });
    if (code != ENGINE_OSEACCES) return 4;
    if (!other.database->Tables().empty()) return 5;
    return 0;
  }));
  ASSERT_TRUE(child.Heard());
  TDataTable* table = nullptr;
  try {
    database_->OpenTable("VEHICULOS", table, true, false, false, false);
    ADD_FAILURE() << "exclusive open succeeded against another process";
  } catch (const EEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), ENGINE_OSEACCES);
    EXPECT_NE(e.ErrorTable().find("VEHICULOS"), std::string::npos);
  }
  EXPECT_TRUE(database_->Tables().empty());
  child.Tell();
  ASSERT_TRUE(child.Heard());
  TDataTable* exclusive = OpenShared(*database_, "VEHICULOS", false, true);
  ASSERT_NE(exclusive, nullptr);
  child.Tell();
  EXPECT_EQ(child.Wait(), 0);
}

TEST_F(OpenTableProcessTest, ReadLocksCoexistAndTheWriteLockExcludes) {
  ChildProcess child;
  ASSERT_TRUE(child.Start([folder = Folder()](ChildProcess& self) {
    ChildSession other(folder);
    TDataTable* table = nullptr;
    if (other.database->OpenTable("VEHICULOS", table, false, false, false, false) != 0) return 1;
    table->ReadLock();
    if (!table->IsReadLocked()) return 2;
    self.Reply();  // holding a read lock
    if (!self.Told()) return 3;
    table->ReadUnlock();
    self.Reply();  // released
    if (!self.Told()) return 4;
    // The parent holds the write lock: no read lock, no write lock here.
    if (ErrorCodeOf([&] { table->ReadLock(); }) != ENGINE_LOCKTIMEOUT) return 5;
    if (table->IsReadLocked()) return 6;
    if (ErrorCodeOf([&] { table->WriteLock(); }) != ENGINE_LOCKED) return 7;
    if (table->IsWriteLocked()) return 8;
    self.Reply();
    if (!self.Told()) return 9;
    // Released: both can be had again.
    { TTableReadLockHold read(*table); }
    { TTableWriteLockHold write(*table); }
    return 0;
  }));
  ASSERT_TRUE(child.Heard());
  TDataTable* table = OpenShared(*database_, "VEHICULOS");
  ASSERT_NE(table, nullptr);
  {
    TTableReadLockHold read(*table);  // coexists with the child's
    EXPECT_TRUE(table->IsReadLocked());
  }
  EXPECT_EQ(ErrorCodeOf([&] { table->WriteLock(); }), ENGINE_LOCKTIMEOUT);
  EXPECT_FALSE(table->IsWriteLocked());
  child.Tell();
  ASSERT_TRUE(child.Heard());
  {
    TTableWriteLockHold write(*table);
    EXPECT_TRUE(table->IsWriteLocked());
    child.Tell();
    ASSERT_TRUE(child.Heard());
  }
  child.Tell();
  EXPECT_EQ(child.Wait(), 0);
}

TEST_F(OpenTableProcessTest, TransactionByteKeepsWritersOutButNotReaders) {
  ChildProcess child;
  ASSERT_TRUE(child.Start([folder = Folder()](ChildProcess& self) {
    ChildSession other(folder);
    TDataTable* table = nullptr;
    if (other.database->OpenTable("VEHICULOS", table, false, false, false, false) != 0) return 1;
    other.database->StartTransaction();
    if (!table->IsTransactionLocked()) return 2;
    self.Reply();
    if (!self.Told()) return 3;
    other.database->Rollback();
    self.Reply();
    if (!self.Told()) return 4;
    return 0;
  }));
  ASSERT_TRUE(child.Heard());
  TDataTable* table = OpenShared(*database_, "VEHICULOS");
  {
    TTableReadLockHold read(*table);
    EXPECT_TRUE(table->IsReadLocked());
  }
  // The other user's transaction holds the table byte: the table is locked
  // by another user (the code the programs ask to retry).
  EXPECT_EQ(ErrorCodeOf([&] { table->WriteLock(); }), ENGINE_LOCKED);
  EXPECT_FALSE(table->IsWriteLocked());
  // A transaction here cannot start either, and leaves none behind.
  EXPECT_EQ(ErrorCodeOf([&] { database_->StartTransaction(); }), ENGINE_LOCKED);
  EXPECT_FALSE(database_->InTransaction());
  EXPECT_FALSE(table->InTransaction());
  EXPECT_FALSE(table->IsTransactionLocked());
  child.Tell();
  ASSERT_TRUE(child.Heard());
  {
    TTableWriteLockHold write(*table);
    EXPECT_TRUE(table->IsWriteLocked());
  }
  database_->StartTransaction();
  EXPECT_TRUE(table->IsTransactionLocked());
  database_->Rollback();
  child.Tell();
  EXPECT_EQ(child.Wait(), 0);
}

TEST_F(OpenTableProcessTest, RecordLocksAndDeferredUnlocks) {
  ChildProcess child;
  ASSERT_TRUE(child.Start([folder = Folder()](ChildProcess& self) {
    ChildSession other(folder);
    TDataTable* table = nullptr;
    if (other.database->OpenTable("VEHICULOS", table, false, false, false, false) != 0) return 1;
    table->LockRecord(1);
    table->ReadUnlock();
    if (!table->IsRecordLocked(1)) return 2;
    self.Reply();  // record 1 held
    if (!self.Told()) return 3;
    table->UnlockRecord(1);
    other.database->StartTransaction();
    table->LockRecord(2);
    if (table->IsReadLocked()) return 4;  // no read lock under the transaction lock
    if (table->LockRecord(2)) return 5;   // already held: at once, unchanged
    table->UnlockRecord(2);               // deferred to the end of the transaction
    if (!table->IsRecordLocked(2)) return 6;
    self.Reply();
    if (!self.Told()) return 7;
    other.database->Commit();
    if (table->IsRecordLocked(2)) return 8;
    self.Reply();
    if (!self.Told()) return 9;  // open until the parent has looked
    return 0;
  }));
  ASSERT_TRUE(child.Heard());
  TDataTable* table = OpenShared(*database_, "VEHICULOS");
  EXPECT_EQ(ErrorCodeOf([&] { table->LockRecord(1); }), ENGINE_RECLOCKFAILED);
  EXPECT_FALSE(table->IsRecordLocked(1));
  EXPECT_FALSE(table->IsReadLocked());
  {
    TTableRecordLockHold other_record(*table, 2);
    EXPECT_TRUE(table->IsRecordLocked(2));
    table->ReadUnlock();
  }
  child.Tell();
  ASSERT_TRUE(child.Heard());
  // Record 1 was released; record 2 stays held by the child's transaction.
  {
    TTableRecordLockHold first(*table, 1);
    EXPECT_TRUE(table->IsRecordLocked(1));
    table->ReadUnlock();
  }
  EXPECT_EQ(ErrorCodeOf([&] { table->LockRecord(2); }), ENGINE_RECLOCKFAILED);
  child.Tell();
  ASSERT_TRUE(child.Heard());
  {
    TTableRecordLockHold second(*table, 2);
    EXPECT_TRUE(table->IsRecordLocked(2));
    table->ReadUnlock();
  }
  child.Tell();
  EXPECT_EQ(child.Wait(), 0);
}

TEST_F(OpenTableProcessTest, AnotherWriterIsNoticedAndTheBuffersDropped) {
  ChildProcess child;
  ASSERT_TRUE(child.Start([folder = Folder()](ChildProcess& self) {
    ChildSession other(folder);
    if (!self.Told()) return 1;
    TDataTable* table = nullptr;
    if (other.database->OpenTable("VEHICULOS", table, false, false, false, false) != 0) return 2;
    AppendUnderWriteLock(*table, 3, 50);
    if (table->GetRecordSlotCount() != 5) return 3;
    // Stays open, holding nothing, until the parent has looked: closing the
    // table must not race the parent's read lock.
    self.Reply();
    if (!self.Told()) return 4;
    return 0;
  }));
  TDataTable* table = OpenShared(*database_, "VEHICULOS");
  EXPECT_EQ(ReadQuantities(*table), (std::vector<std::int32_t>{1, 2}));
  EXPECT_GT(table->DataFile().BufferedCount(), 0u);
  const std::int32_t held_counter = table->GetDataChangeCount();
  {
    TTableReadLockHold read(*table);
    EXPECT_FALSE(read.Changed());
  }
  EXPECT_GT(table->DataFile().BufferedCount(), 0u);

  child.Tell();
  ASSERT_TRUE(child.Heard());
  {
    TTableReadLockHold read(*table);
    EXPECT_TRUE(read.Changed());
    EXPECT_EQ(table->DataFile().BufferedCount(), 0u);
    EXPECT_NE(table->GetDataChangeCount(), held_counter);
    EXPECT_EQ(table->GetRecordSlotCount(), 5);
    EXPECT_EQ(ReadQuantities(*table), (std::vector<std::int32_t>{1, 2, 50, 51, 52}));
  }
  child.Tell();
  EXPECT_EQ(child.Wait(), 0);
}

TEST_F(OpenTableProcessTest, CommittedTransactionIsSeenByAnotherProcess) {
  ChildProcess child;
  ASSERT_TRUE(child.Start([folder = Folder()](ChildProcess& self) {
    ChildSession other(folder);
    TDataTable* table = nullptr;
    if (other.database->OpenTable("VEHICULOS", table, false, false, false, false) != 0) return 1;
    TDatabaseTransaction transaction(*other.database);
    AppendRecords(*table, 4, 70);
    table->WriteBuffers();
    self.Reply();  // pending, not committed
    if (!self.Told()) return 2;
    transaction.Commit();
    self.Reply();
    if (!self.Told()) return 3;
    return 0;
  }));
  ASSERT_TRUE(child.Heard());
  TDataTable* table = OpenShared(*database_, "VEHICULOS");
  {
    TTableReadLockHold read(*table);
    EXPECT_EQ(table->GetRecordSlotCount(), 2);
    EXPECT_EQ(ReadQuantities(*table), (std::vector<std::int32_t>{1, 2}));
  }
  child.Tell();
  ASSERT_TRUE(child.Heard());
  {
    TTableReadLockHold read(*table);
    EXPECT_TRUE(read.Changed());
    EXPECT_EQ(table->GetRecordSlotCount(), 6);
    EXPECT_EQ(ReadQuantities(*table), (std::vector<std::int32_t>{1, 2, 70, 71, 72, 73}));
  }
  // The child's transaction ended: its table byte is free.
  {
    TTableWriteLockHold write(*table);
    EXPECT_TRUE(table->IsWriteLocked());
  }
  child.Tell();
  EXPECT_EQ(child.Wait(), 0);
}

}  // namespace
}  // namespace engine::table_testing
