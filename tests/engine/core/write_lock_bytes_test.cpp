// A record unlocked under the table's write lock (the write that locked it
// is done) keeps its byte until the write lock ends, which gives it back
// with the table byte in one call when no other byte of this process lies
// between them. Whatever the way, no byte outlives the write lock and no
// other lock of this process goes with it; a record locked again under the
// same write lock keeps its byte.
#include <gtest/gtest.h>

#include "engine/core/storage/data_file.h"
#include "tests/engine/core/open_table_test_support.h"

namespace engine::table_testing {
namespace write_lock_bytes_test {

class LockBytesAfterWriteTest : public SharedTableTest {
 protected:
  void SetUp() override {
    SharedTableTest::SetUp();
    AppendUnderWriteLock(*table_, 10);
  }
  bool RecordHeld(std::int32_t record) { return ByteHeldForOthers(FilePath("PERSONAL.DAT"), kRecordLockTop - record); }
  bool TableByteHeld() { return ByteHeldForOthers(FilePath("PERSONAL.DAT"), kTableByteOffset); }
};

TEST_F(LockBytesAfterWriteTest, TheRecordByteGoesWithTheTableByteAndNoOtherLockGoes) {
  constexpr std::int32_t kWritten = 7;
  constexpr std::int32_t kBetween = 3;  // its byte lies between record 7's and the table byte
  struct Case {
    const char* name;
    bool other_lock_between;  // this process holds record 3 meanwhile
    bool locked_again;        // record 7 locked again under the same write lock
  };
  const Case cases[] = {
      {"alone", false, false},
      {"another lock of this process between them", true, false},
      {"locked again before the write lock ends", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.other_lock_between) table_->LockRecord(kBetween);
    table_->LockRecord(kWritten);
    {
      TTableWriteLockHold hold(*table_);
      ASSERT_TRUE(table_->IsWriteLocked());
      table_->UnlockRecord(kWritten);
      EXPECT_FALSE(table_->IsRecordLocked(kWritten));
      // No other writer can start before the write lock ends.
      EXPECT_TRUE(TableByteHeld());
      if (c.locked_again) {
        table_->LockRecord(kWritten);
        EXPECT_TRUE(table_->IsRecordLocked(kWritten));
        EXPECT_TRUE(RecordHeld(kWritten));
        table_->UnlockRecord(kWritten);
      }
    }
    EXPECT_FALSE(table_->IsWriteLocked());
    EXPECT_FALSE(RecordHeld(kWritten));
    EXPECT_FALSE(TableByteHeld());
    EXPECT_EQ(RecordHeld(kBetween), c.other_lock_between);
    EXPECT_EQ(table_->IsRecordLocked(kBetween), c.other_lock_between);
    if (c.other_lock_between) {
      table_->UnlockRecord(kBetween);
      EXPECT_FALSE(RecordHeld(kBetween));
    }
    // The bytes are free for this process too: taken and given back again.
    table_->LockRecord(kWritten);
    EXPECT_TRUE(RecordHeld(kWritten));
    table_->UnlockRecord(kWritten);
    EXPECT_FALSE(RecordHeld(kWritten));
  }
}

}  // namespace write_lock_bytes_test
}  // namespace engine::table_testing
