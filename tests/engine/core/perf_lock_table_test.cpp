// The end of a transaction gives back the record bytes it kept (runs of
// adjacent records at once) and only those: a record a cursor still holds
// stays locked, for this process and for the operating system.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/engine/core/open_table_test_support.h"

namespace engine::table_testing {
namespace perf_lock_table_test {

class TransactionUnlockTest : public TableTest {
 protected:
  bool ByteHeldForOthers(const std::string& file, std::int32_t record) {
    return RecordByteHeldForOthers(FilePath(file), record);
  }
};

TEST_F(TransactionUnlockTest, CommitReleasesTheKeptRecordsAndNoOthers) {
  CreateTable(*database_, "PERSONAL", false);
  TDataTable* table = OpenShared(*database_, "PERSONAL");
  AppendUnderWriteLock(*table, 9);
  // Held across the transaction, as a cursor editing a record holds it.
  table->LockRecord(9);

  database_->StartTransaction();
  const std::int32_t kept[] = {1, 2, 3, 4, 5, 7};
  for (std::int32_t record : kept) {
    table->LockRecord(record);
    table->UnlockRecord(record);
    EXPECT_TRUE(table->IsRecordLocked(record)) << record;
    EXPECT_TRUE(ByteHeldForOthers("PERSONAL.DAT", record)) << record;
  }
  database_->Commit(true, false);

  for (std::int32_t record : kept) {
    EXPECT_FALSE(table->IsRecordLocked(record)) << record;
    EXPECT_FALSE(ByteHeldForOthers("PERSONAL.DAT", record)) << record;
  }
  EXPECT_TRUE(table->IsRecordLocked(9));
  EXPECT_TRUE(ByteHeldForOthers("PERSONAL.DAT", 9));

  // A second session of this process gets the released records, not the
  // held one.
  auto other_session = std::make_unique<TDataSession>();
  other_session->SetFileLockAttempts(20);
  other_session->SetLockWaitTime(5);
  other_session->SetLockRetryCount(1);
  TDataDirectory* other_database = other_session->OpenDirectory("Flota2", dir_.Path());
  ASSERT_NE(other_database, nullptr);
  TDataTable* other = OpenShared(*other_database, "PERSONAL");
  ASSERT_NE(other, nullptr);
  for (std::int32_t record : kept) {
    EXPECT_NO_THROW(other->LockRecord(record)) << record;
    other->UnlockRecord(record);
  }
  EXPECT_EQ(ErrorCodeOf([&] { other->LockRecord(9); }), ENGINE_RECLOCKFAILED);
  table->UnlockRecord(9);
  EXPECT_FALSE(ByteHeldForOthers("PERSONAL.DAT", 9));
}

}  // namespace perf_lock_table_test
}  // namespace engine::table_testing
