// The record locks of the slots a transaction appends: nobody else can write
// the table or see those slots before the commit, so their locks live in
// this table's memory only (no byte for the operating system); the end of
// the transaction clears them with the other deferred unlocks, and a lock
// still held then gets its byte. Locks of existing records keep their bytes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/engine/core/open_table_test_support.h"

namespace engine::table_testing {
namespace perf_ins_append_locks_test {

class AppendLockTest : public SharedTableTest {
 protected:
  bool ByteHeldForOthers(std::int32_t record) { return RecordByteHeldForOthers(FilePath("PERSONAL.DAT"), record); }

  // An append the way a cursor makes it: the next slot locked, the record
  // written, the lock given back (deferred to the end of the transaction).
  std::int32_t Append(bool unlock = true) {
    const std::int32_t slot = table_->DataFile().GetNextSlot();
    table_->LockRecord(slot);
    {
      TTableWriteLockHold hold(*table_);
      AppendRecords(*table_, 1, slot * 10);
      table_->WriteBuffers();
    }
    if (unlock) table_->UnlockRecord(slot);
    return slot;
  }

  // A second session of this process: another workstation.
  TDataTable* OpenOther() {
    other_session_ = std::make_unique<TDataSession>();
    other_session_->SetFileLockAttempts(20);
    other_session_->SetLockWaitTime(5);
    other_session_->SetLockRetryCount(1);
    TDataDirectory* other_database = other_session_->OpenDirectory("Flota2", dir_.Path());
    EXPECT_NE(other_database, nullptr);
    return other_database != nullptr ? OpenShared(*other_database, "PERSONAL") : nullptr;
  }

  std::unique_ptr<TDataSession> other_session_;
};

TEST_F(AppendLockTest, AppendedSlotsAreLockedInMemoryUntilTheCommit) {
  AppendUnderWriteLock(*table_, 2);
  database_->StartTransaction();
  // An existing record keeps its byte inside the transaction.
  table_->LockRecord(2);
  table_->UnlockRecord(2);
  EXPECT_FALSE(table_->IsLockHeldInMemory(2));
  EXPECT_TRUE(ByteHeldForOthers(2));

  const std::int32_t appended[] = {Append(), Append(), Append()};
  for (const std::int32_t slot : appended) {
    EXPECT_TRUE(table_->IsRecordLocked(slot)) << slot;
    EXPECT_TRUE(table_->IsLockHeldInMemory(slot)) << slot;
    EXPECT_FALSE(ByteHeldForOthers(slot)) << slot;
  }
  // Another cursor of this table meets the lock as a lock.
  table_->SetCursorLock(appended[0]);
  EXPECT_TRUE(table_->IsCursorLocked(appended[0]));
  table_->ClearCursorLock(appended[0]);
  database_->Commit(true, false);

  for (const std::int32_t slot : {2, appended[0], appended[1], appended[2]}) {
    EXPECT_FALSE(table_->IsRecordLocked(slot)) << slot;
    EXPECT_FALSE(table_->IsLockHeldInMemory(slot)) << slot;
    EXPECT_FALSE(ByteHeldForOthers(slot)) << slot;
  }
  TDataTable* other = OpenOther();
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->GetRecordSlotCount(), 5);
  for (const std::int32_t slot : appended) {
    EXPECT_NO_THROW(other->LockRecord(slot)) << slot;
    EXPECT_TRUE(ByteHeldForOthers(slot)) << slot;
    other->UnlockRecord(slot);
  }
}

TEST_F(AppendLockTest, RollbackForgetsTheLocksAndTheSlotsAreTakenAgain) {
  database_->StartTransaction();
  Append();
  Append();
  database_->Rollback();
  EXPECT_FALSE(table_->IsRecordLocked(1));
  EXPECT_FALSE(table_->IsRecordLocked(2));
  EXPECT_FALSE(table_->IsLockHeldInMemory(1));
  EXPECT_EQ(table_->GetRecordSlotCount(), 0);

  database_->StartTransaction();
  EXPECT_EQ(Append(), 1);
  EXPECT_TRUE(table_->IsLockHeldInMemory(1));
  database_->Commit(true, false);
  EXPECT_FALSE(table_->IsRecordLocked(1));
  EXPECT_EQ(ReadQuantities(*table_), (std::vector<std::int32_t>{10}));
}

TEST_F(AppendLockTest, OutsideATransactionTheAppendedSlotTakesItsByte) {
  const std::int32_t slot = Append(false);
  EXPECT_TRUE(table_->IsRecordLocked(slot));
  EXPECT_FALSE(table_->IsLockHeldInMemory(slot));
  EXPECT_TRUE(ByteHeldForOthers(slot));
  table_->UnlockRecord(slot);
  EXPECT_FALSE(ByteHeldForOthers(slot));
}

TEST_F(AppendLockTest, ALockStillHeldAtTheEndGetsItsByte) {
  for (const bool interim : {false, true}) {
    SCOPED_TRACE(interim ? "interim commit" : "final commit");
    database_->StartTransaction();
    const std::int32_t slot = Append(false);
    ASSERT_TRUE(table_->IsLockHeldInMemory(slot));
    EXPECT_FALSE(ByteHeldForOthers(slot));
    database_->Commit(!interim, false);
    // Committed and seen by everybody now: the lock is a byte again.
    EXPECT_TRUE(table_->IsRecordLocked(slot));
    EXPECT_FALSE(table_->IsLockHeldInMemory(slot));
    EXPECT_TRUE(ByteHeldForOthers(slot));
    if (interim) database_->Commit(true, false);
    table_->UnlockRecord(slot);
    EXPECT_FALSE(table_->IsRecordLocked(slot));
    EXPECT_FALSE(ByteHeldForOthers(slot));
  }
}

}  // namespace perf_ins_append_locks_test
}  // namespace engine::table_testing
