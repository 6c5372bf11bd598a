// The record locks of the slots a transaction appends: nobody else can write
// the table or see those slots before the commit, so their locks live in
// this table's memory only (no byte for the operating system); the end of
// the transaction clears them with the other deferred unlocks, and a lock
// still held then gets its byte. Locks of existing records keep their bytes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

// A long run of appends, the way a bulk load in a transaction makes it, ends
// as every lock of it would one by one: after a commit or a rollback no slot
// is locked here and another workstation can lock each one; a lock still
// held at the end gets its byte; a slot given back unwritten is taken again;
// an unlock of every record while the transaction goes on keeps the slots
// locked in memory.
TEST_F(AppendLockTest, ALongRunOfAppendsEndsAsEachLockWould) {
  struct TCase {
    const char* name;
    int appends;
    int held;  // the append (1-based) whose lock stays held to the end; 0: none
    bool first_given_back_unwritten;
    bool unlock_all_midway;
    bool rollback;
  };
  const TCase cases[] = {
      {"commit", 150, 0, false, false, false},
      {"rollback", 150, 0, false, false, true},
      {"one lock held", 150, 40, false, false, false},
      {"last lock held", 150, 150, false, false, false},
      {"slot given back unwritten", 150, 0, true, false, false},
      {"every record unlocked midway", 150, 0, false, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int32_t before = table_->GetRecordSlotCount();
    database_->StartTransaction();
    if (c.first_given_back_unwritten) {
      const std::int32_t slot = table_->DataFile().GetNextSlot();
      table_->LockRecord(slot);
      table_->UnlockRecord(slot);
      EXPECT_TRUE(table_->IsLockHeldInMemory(slot));
    }
    std::vector<std::int32_t> slots;
    for (int i = 1; i <= c.appends; ++i) {
      slots.push_back(Append(i != c.held));
      if (c.unlock_all_midway && i == c.appends / 2) table_->UnlockRecords(false);
    }
    EXPECT_EQ(slots.front(), before + 1);
    EXPECT_EQ(slots.back(), before + c.appends);
    for (const std::int32_t slot : {slots.front(), slots[slots.size() / 2], slots.back()}) {
      EXPECT_TRUE(table_->IsRecordLocked(slot)) << slot;
      EXPECT_TRUE(table_->IsLockHeldInMemory(slot)) << slot;
      EXPECT_FALSE(ByteHeldForOthers(slot)) << slot;
    }
    if (c.rollback) {
      database_->Rollback();
    } else {
      database_->Commit(true, false);
    }
    const std::int32_t held_slot = c.held > 0 ? slots[static_cast<std::size_t>(c.held - 1)] : 0;
    for (const std::int32_t slot : slots) {
      const bool held = slot == held_slot;
      ASSERT_EQ(table_->IsRecordLocked(slot), held) << slot;
      ASSERT_FALSE(table_->IsLockHeldInMemory(slot)) << slot;
      ASSERT_EQ(ByteHeldForOthers(slot), held) << slot;
    }
    TDataTable* other = OpenOther();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetRecordSlotCount(), c.rollback ? before : before + c.appends);
    for (const std::int32_t slot : slots) {
      if (slot == held_slot) {
        EXPECT_THROW(other->LockRecord(slot), std::exception) << slot;
        continue;
      }
      ASSERT_NO_THROW(other->LockRecord(slot)) << slot;
      other->UnlockRecord(slot);
    }
    if (held_slot != 0) table_->UnlockRecord(held_slot);
    EXPECT_FALSE(ByteHeldForOthers(held_slot > 0 ? held_slot : slots.front()));
  }
}

}  // namespace perf_ins_append_locks_test
}  // namespace engine::table_testing
