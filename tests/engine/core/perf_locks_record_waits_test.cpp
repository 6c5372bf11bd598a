// Two sessions of one process (two workstations served by one server) want
// the same record: the second waits in memory and gets the record as soon
// as the first lets go, however long its pause between tries; a record held
// for good is still refused after the retries and pauses it is allowed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/core/cursor_fixture.h"

namespace engine::cursor_testing {
namespace perf_locks_record_waits_test {

using Clock = std::chrono::steady_clock;

long long MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

std::vector<std::uint8_t> OnVehicle(TDataCursor& cursor, std::int32_t codigo) {
  cursor.SetIndexName("");
  std::vector<std::uint8_t> record = NewRecord(cursor);
  PutInt(cursor, record, kCodigo, codigo);
  if (!cursor.FindKey(false, record.data(), 1, false, 0, record.data())) return {};
  return record;
}

// What the other session's pessimistic edit of vehicle 1 came to.
struct Outcome {
  TEngineErrorCode code = 0;
  long long waited_ms = 0;
};

// Another session of this process, on a thread of its own, locks vehicle 1
// for an edit (and lets it go again).
Outcome LockInOtherSession(const std::string& folder, std::uint8_t retries, std::uint16_t wait_ms) {
  Outcome outcome;
  TDataSession session;
  session.SetLockRetryCount(retries);
  session.SetLockWaitTime(wait_ms);
  TDataDirectory* database = session.OpenDirectory("FLOTA", folder);
  TDataCursor cursor(*database);
  cursor.SetTableName("VEHICULOS");
  cursor.Open();
  std::vector<std::uint8_t> record = OnVehicle(cursor, 1);
  if (record.empty()) return {ENGINE_RECNOTFOUND, 0};
  const auto start = Clock::now();
  try {
    outcome.code = cursor.GetCurrentRecord(record.data(), true);
  } catch (const EEngineError& e) {
    outcome.code = e.ErrorCode();
  }
  outcome.waited_ms = MillisecondsSince(start);
  if (outcome.code == 0) cursor.CancelRecord();
  return outcome;
}

class RecordWaitTest : public CursorFixture {
 protected:
  void SetUp() override {
    CursorFixture::SetUp();
    cursor_ = OpenVehicles(std::vector<Vehicle>{{1, "SEAT", 100}, {2, "FORD", 200}});
    record_ = OnVehicle(*cursor_, 1);
    ASSERT_FALSE(record_.empty());
    ASSERT_EQ(cursor_->GetCurrentRecord(record_.data(), true), 0);
  }
  void TearDown() override {
    cursor_.reset();
    CursorFixture::TearDown();
  }
  std::string Folder() const { return dir_.Path() + "/"; }

  std::unique_ptr<TDataCursor> cursor_;
  std::vector<std::uint8_t> record_;
};

TEST_F(RecordWaitTest, TheWaitingSessionGetsTheRecordWhenTheHolderLetsGo) {
  // Its pause is five seconds: only a wake-up brings it in sooner.
  auto other = std::async(std::launch::async, LockInOtherSession, Folder(), std::uint8_t{2}, std::uint16_t{5000});
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  cursor_->CancelRecord();
  const Outcome outcome = other.get();
  EXPECT_EQ(outcome.code, 0);
  EXPECT_LT(outcome.waited_ms, 4000);
}

TEST_F(RecordWaitTest, ARecordHeldForGoodIsRefusedAfterEveryRetryAndPause) {
  // Meanwhile the holder locks and lets go another record: no wake-up for
  // the waiter, which spends its three pauses.
  auto other = std::async(std::launch::async, LockInOtherSession, Folder(), std::uint8_t{3}, std::uint16_t{40});
  const auto start = Clock::now();
  auto second = std::make_unique<TDataCursor>(*database_);
  second->SetTableName("VEHICULOS");
  second->Open();
  std::vector<std::uint8_t> other_record = OnVehicle(*second, 2);
  ASSERT_FALSE(other_record.empty());
  while (other.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready && MillisecondsSince(start) < 5000) {
    ASSERT_EQ(second->GetCurrentRecord(other_record.data(), true), 0);
    second->CancelRecord();
  }
  const Outcome outcome = other.get();
  EXPECT_EQ(outcome.code, ENGINE_RECLOCKFAILED);
  EXPECT_GE(outcome.waited_ms, 3 * 40);
  EXPECT_LT(outcome.waited_ms, 5000);
}

}  // namespace perf_locks_record_waits_test
}  // namespace engine::cursor_testing
