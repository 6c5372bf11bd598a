// Record locks and change detection between users: another process (a real
// one, with its own locks) or another cursor of the same database holds or
// changes the record a cursor wants to edit.
//
// A child reports each expectation through its exit code: 0 when all held,
// otherwise the number of the first check that failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/engine/core/cursor_fixture.h"
#include "tests/engine/core/open_table_test_support.h"

namespace engine::cursor_testing {
namespace cursor_locks_test {

using table_testing::ChildProcess;

std::vector<std::uint8_t> Current(TDataCursor& cursor) {
  std::vector<std::uint8_t> record = NewRecord(cursor);
  cursor.GetCurrentRecord(record.data());
  return record;
}

// Puts the cursor on the vehicle with that CODIGO; false when there is none.
bool GoTo(TDataCursor& cursor, std::int32_t codigo) {
  cursor.SetIndexName("");
  std::vector<std::uint8_t> record = NewRecord(cursor);
  PutInt(cursor, record, kCodigo, codigo);
  return cursor.FindKey(false, record.data(), 1, false, 0, nullptr);
}

void AddVehicle(TDataCursor& cursor, std::int32_t codigo, std::int32_t km) {
  std::vector<std::uint8_t> record = NewRecord(cursor);
  PutInt(cursor, record, kCodigo, codigo);
  PutString(cursor, record, kMarca, "SEAT");
  PutInt(cursor, record, kKm, km);
  cursor.AppendRecord(record.data());
}

// A pessimistic edit of one vehicle's KM, posted.
void ChangeKm(TDataCursor& cursor, std::int32_t codigo, std::int32_t km) {
  if (!GoTo(cursor, codigo)) SignalEngineError(ENGINE_RECNOTFOUND);
  std::vector<std::uint8_t> record = Current(cursor);
  TEngineErrorCode code = cursor.GetCurrentRecord(record.data(), true);
  if (code != 0) SignalEngineError(code);
  PutInt(cursor, record, kKm, km);
  cursor.ModifyRecord(record.data());
}

// Another user: a session of its own on the same folder, with one cursor on
// VEHICULOS.
struct OtherUser {
  explicit OtherUser(const std::string& folder, bool strict = false) : session(std::make_unique<TDataSession>()) {
    session->SetStrictChangeDetection(strict);
    session->SetFileLockAttempts(300);
    session->SetLockRetryCount(3);
    session->SetLockWaitTime(5);
    database = session->OpenDirectory("FLOTA", folder);
    cursor = std::make_unique<TDataCursor>(*database);
    cursor->SetTableName("VEHICULOS");
    cursor->Open();
  }
  ~OtherUser() {
    cursor.reset();
    session.reset();
  }
  std::unique_ptr<TDataSession> session;
  TDataDirectory* database = nullptr;
  std::unique_ptr<TDataCursor> cursor;
};

class CursorLocksTest : public CursorFixture {
 protected:
  void SetUp() override {
    CursorFixture::SetUp();
    session_->SetFileLockAttempts(300);
    Create("VEHICULOS", VehiclesTable());
    // Vehicles 1 to 3; the cursor is closed again, so a child inherits no
    // open file of the table.
    auto cursor = Open("VEHICULOS");
    for (std::int32_t codigo : {1, 2, 3}) AddVehicle(*cursor, codigo, codigo * 100);
  }
  std::string Folder() const { return dir_.Path() + "/"; }
};

using Clock = std::chrono::steady_clock;

long long MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

TEST_F(CursorLocksTest, ARecordLockedByAnotherProcessIsRetriedThenRefused) {
  ChildProcess child;
  ASSERT_TRUE(child.Start([folder = Folder()](ChildProcess& self) {
    OtherUser other(folder);
    if (!GoTo(*other.cursor, 2)) return 1;
    std::vector<std::uint8_t> record = Current(*other.cursor);
    if (other.cursor->GetCurrentRecord(record.data(), true) != 0) return 2;
    self.Reply();  // holding vehicle 2
    if (!self.Told()) return 3;
    other.cursor->CancelRecord();
    if (other.cursor->LockedRecord() != 0) return 4;
    self.Reply();
    if (!self.Told()) return 5;
    // The parent's edit lock keeps nobody from writing other records.
    AddVehicle(*other.cursor, 9, 900);
    return 0;
  }));
  ASSERT_TRUE(child.Heard());
  session_->SetLockRetryCount(5);
  session_->SetLockWaitTime(40);
  auto cursor = Open("VEHICULOS");
  ASSERT_TRUE(GoTo(*cursor, 2));
  std::vector<std::uint8_t> record = Current(*cursor);
  const auto start = Clock::now();
  EXPECT_EQ(ErrorCodeOf([&] { cursor->GetCurrentRecord(record.data(), true); }), ENGINE_RECLOCKFAILED);
  const long long waited = MillisecondsSince(start);
  EXPECT_GE(waited, 5 * 40);  // every retry waited
  EXPECT_LT(waited, 5000);
  EXPECT_EQ(cursor->LockedRecord(), 0);
  // Another record is free; once the child lets go, vehicle 2 is too.
  ASSERT_TRUE(GoTo(*cursor, 3));
  record = Current(*cursor);
  EXPECT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
  cursor->CancelRecord();
  child.Tell();
  ASSERT_TRUE(child.Heard());
  ASSERT_TRUE(GoTo(*cursor, 2));
  record = Current(*cursor);
  EXPECT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
  EXPECT_EQ(cursor->LockedRecord(), cursor->PhysicalRecNo());
  child.Tell();
  EXPECT_EQ(child.Wait(), 0);
  cursor->CancelRecord();
  EXPECT_EQ(cursor->LockedRecord(), 0);
}

TEST_F(CursorLocksTest, TwoCursorsOfOneDatabaseCollideAtOnce) {
  session_->SetLockRetryCount(15);
  session_->SetLockWaitTime(100);
  auto first = Open("VEHICULOS");
  auto second = Open("VEHICULOS");
  ASSERT_TRUE(GoTo(*first, 1));
  ASSERT_TRUE(GoTo(*second, 1));
  std::vector<std::uint8_t> record = Current(*first);
  ASSERT_EQ(first->GetCurrentRecord(record.data(), true), 0);
  const auto start = Clock::now();
  EXPECT_EQ(ErrorCodeOf([&] { second->GetCurrentRecord(record.data(), true); }), ENGINE_RECLOCKFAILED);
  EXPECT_LT(MillisecondsSince(start), 100);  // no retry waits
  // Neither may delete it behind the other's edit.
  EXPECT_EQ(ErrorCodeOf([&] { second->DeleteRecord(record.data()); }), ENGINE_RECLOCKFAILED);
  EXPECT_EQ(second->GetTableRecordCount(), 3);
  first->CancelRecord();
  EXPECT_EQ(second->GetCurrentRecord(record.data(), true), 0);
  // The edit's own lock lets its cursor delete the record.
  second->DeleteRecord(record.data());
  EXPECT_EQ(second->LockedRecord(), 0);
  EXPECT_EQ(first->GetTableRecordCount(), 2);

  // An exclusive cursor takes no record locks.
  first.reset();
  second.reset();
  auto exclusive = Open("VEHICULOS", true);
  ASSERT_TRUE(GoTo(*exclusive, 2));
  record = Current(*exclusive);
  EXPECT_EQ(exclusive->GetCurrentRecord(record.data(), true), 0);
  EXPECT_EQ(exclusive->LockedRecord(), 0);
  PutInt(*exclusive, record, kKm, 5);
  exclusive->ModifyRecord(record.data());
  EXPECT_EQ(IntOf(*exclusive, Current(*exclusive).data(), kKm), 5);
}

TEST_F(CursorLocksTest, APessimisticEditOfARecordChangedMeanwhileFailsAndLetsGo) {
  ChildProcess child;
  ASSERT_TRUE(child.Start([folder = Folder()](ChildProcess& self) {
    if (!self.Told()) return 1;
    {
      OtherUser other(folder);
      ChangeKm(*other.cursor, 2, 777);
    }
    self.Reply();  // changed
    if (!self.Told()) return 2;
    // The parent's failed edit left the record unlocked.
    OtherUser other(folder);
    if (!GoTo(*other.cursor, 2)) return 3;
    std::vector<std::uint8_t> record = Current(*other.cursor);
    if (other.cursor->GetCurrentRecord(record.data(), true) != 0) return 4;
    if (IntOf(*other.cursor, record.data(), kKm) != 777) return 5;
    other.cursor->CancelRecord();
    return 0;
  }));
  auto cursor = Open("VEHICULOS");
  ASSERT_TRUE(GoTo(*cursor, 2));
  std::vector<std::uint8_t> record = Current(*cursor);
  child.Tell();
  ASSERT_TRUE(child.Heard());
  EXPECT_EQ(ErrorCodeOf([&] { cursor->GetCurrentRecord(record.data(), true); }), ENGINE_KEYORRECDELETED);
  EXPECT_EQ(cursor->LockedRecord(), 0);
  EXPECT_FALSE(cursor->Table()->IsRecordLocked(cursor->PhysicalRecNo()));
  child.Tell();
  EXPECT_EQ(child.Wait(), 0);
  // Read again, the edit goes through.
  record = Current(*cursor);
  EXPECT_EQ(IntOf(*cursor, record.data(), kKm), 777);
  ASSERT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
  PutInt(*cursor, record, kKm, 778);
  cursor->ModifyRecord(record.data());
  EXPECT_EQ(cursor->LockedRecord(), 0);
}

TEST_F(CursorLocksTest, AnOptimisticPostAfterAChangeFailsUntilTheEditIsCancelled) {
  session_->SetLockProtocol(kLockOptimistic);
  ChildProcess child;
  ASSERT_TRUE(child.Start([folder = Folder()](ChildProcess& self) {
    if (!self.Told()) return 1;
    OtherUser other(folder);
    ChangeKm(*other.cursor, 2, 777);
    self.Reply();
    return 0;
  }));
  auto cursor = Open("VEHICULOS");
  ASSERT_TRUE(GoTo(*cursor, 2));
  std::vector<std::uint8_t> record = Current(*cursor);
  ASSERT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
  EXPECT_EQ(cursor->LockedRecord(), 0);  // nothing locked while editing
  child.Tell();
  ASSERT_TRUE(child.Heard());
  EXPECT_EQ(child.Wait(), 0);
  PutInt(*cursor, record, kKm, 1);
  EXPECT_EQ(ErrorCodeOf([&] { cursor->ModifyRecord(record.data()); }), ENGINE_KEYORRECDELETED);
  EXPECT_TRUE(cursor->ChangedMark());
  // Even a post from the fresh record fails until the edit is cancelled.
  ASSERT_TRUE(GoTo(*cursor, 2));
  record = Current(*cursor);
  EXPECT_EQ(IntOf(*cursor, record.data(), kKm), 777);
  PutInt(*cursor, record, kKm, 2);
  EXPECT_EQ(ErrorCodeOf([&] { cursor->ModifyRecord(record.data()); }), ENGINE_KEYORRECDELETED);
  cursor->CancelRecord();
  EXPECT_FALSE(cursor->ChangedMark());
  cursor->ModifyRecord(record.data());
  EXPECT_EQ(IntOf(*cursor, Current(*cursor).data(), kKm), 2);
  EXPECT_EQ(cursor->LockedRecord(), 0);
  EXPECT_FALSE(cursor->Table()->IsRecordLocked(cursor->PhysicalRecNo()));
}

TEST_F(CursorLocksTest, AScanFollowsAppendsOfAnotherProcess) {
  ChildProcess child;
  ASSERT_TRUE(child.Start([folder = Folder()](ChildProcess& self) {
    if (!self.Told()) return 1;
    OtherUser other(folder);
    for (std::int32_t codigo = 10; codigo < 15; ++codigo) AddVehicle(*other.cursor, codigo, codigo);
    self.Reply();
    return 0;
  }));
  // Every read looks for changes of other users.
  session_->SetStrictChangeDetection(true);
  auto cursor = Open("VEHICULOS");
  cursor->SetIndexName("IKM");
  cursor->SetToBegin();
  std::vector<std::uint8_t> record = NewRecord(*cursor);
  ASSERT_EQ(cursor->GetNextRecord(record.data()), 0);
  EXPECT_EQ(IntOf(*cursor, record.data(), kCodigo), 1);
  child.Tell();
  ASSERT_TRUE(child.Heard());
  EXPECT_EQ(child.Wait(), 0);
  // The scan goes on from vehicle 1 in the new order: no stale record, no
  // record twice.
  std::vector<std::int32_t> seen = Scan(*cursor, true);
  EXPECT_EQ(seen, (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(cursor->GetRecordCount(), 8);
  cursor->SetToBegin();
  seen = Scan(*cursor, true);
  EXPECT_EQ(seen, (std::vector<std::int32_t>{10, 11, 12, 13, 14, 1, 2, 3}));
  EXPECT_EQ(cursor->GetTableRecordCount(), 8);
}

TEST_F(CursorLocksTest, ACommittedTransactionIsSeenByAnotherProcess) {
  ChildProcess child;
  ASSERT_TRUE(child.Start([folder = Folder()](ChildProcess& self) {
    OtherUser other(folder, true);
    other.cursor->SetToBegin();
    if (other.cursor->GetTableRecordCount() != 3) return 1;
    self.Reply();
    if (!self.Told()) return 2;  // the parent's transaction runs
    other.cursor->SetToBegin();
    if (other.cursor->GetRecordCount() != 3) return 3;
    self.Reply();
    if (!self.Told()) return 4;  // committed
    other.cursor->SetToBegin();
    if (other.cursor->GetRecordCount() != 6) return 5;
    if (!GoTo(*other.cursor, 22)) return 6;
    return 0;
  }));
  ASSERT_TRUE(child.Heard());
  auto cursor = Open("VEHICULOS");
  database_->StartTransaction();
  for (std::int32_t codigo : {21, 22, 23}) AddVehicle(*cursor, codigo, codigo);
  child.Tell();
  ASSERT_TRUE(child.Heard());
  database_->Commit();
  child.Tell();
  EXPECT_EQ(child.Wait(), 0);
}

}  // namespace cursor_locks_test
}  // namespace engine::cursor_testing
