// Write lanes of the server: write requests of many sessions on one table
// run by the thread that runs the lane already, each with its own result;
// and many sessions writing one table (one of them failing now and then)
// while another process writes it too.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/errors.h"
#include "engine/core/open_table.h"
#include "engine/core/remote/server/server_write_lanes.h"
#include "engine/core/storage/data_file.h"
#include "tests/engine/core/open_table_test_support.h"
#include "tests/engine/core/remote/remote_fixture.h"
#include "tests/support/eventually.h"

namespace engine::remote_testing {
namespace server_write_lanes_test {

using Clock = std::chrono::steady_clock;

// ---- The lane itself ---------------------------------------------------------------

// Who ran a request, and what its own thread saw when it came back.
struct TLaneOutcome {
  std::thread::id ran_on;
  std::thread::id owner;
  int order = 0;
  TEngineErrorCode error = 0;
};

TEST(ServerWriteLanesTest, QueuedWritesRunOnTheLaneThreadInOrderEachWithItsOwnError) {
  // A key of its own: no server shares this lane.
  static const int lane_key = 0;
  const void* lane = &lane_key;
  std::atomic<int> order{0};
  std::atomic<bool> release{false};
  std::atomic<bool> first_in{false};
  // 0: holds the lane until released; 1: fails; 2: outlasts the budget, so
  // that 3 is handed the lane and runs on its own thread.
  constexpr int kRequests = 4;
  std::vector<TLaneOutcome> outcomes(kRequests);
  const std::uint64_t run_for_others = remote::WritesRunForOthers();
  auto request = [&](int i) {
    outcomes[i].owner = std::this_thread::get_id();
    const std::function<void()> write = [&, i] {
      outcomes[i].ran_on = std::this_thread::get_id();
      outcomes[i].order = ++order;
      if (i == 0) {
        first_in = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      } else if (i == 1) {
        SignalEngineError(ENGINE_KEYVIOL, {.detail = "the second request fails"});
      } else if (i == 2) {
        std::this_thread::sleep_for(remote::kLaneBudget * 2);
      }
    };
    try {
      remote::RunInWriteLane(lane, write);
    } catch (const EEngineError& e) {
      outcomes[i].error = e.ErrorCode();
    }
  };
  std::vector<std::thread> threads;
  threads.emplace_back(request, 0);
  ASSERT_TRUE(garvento::testing::Eventually([&] { return first_in.load(); }));
  for (int i = 1; i < kRequests; ++i) {
    threads.emplace_back(request, i);
    ASSERT_TRUE(garvento::testing::Eventually([&] { return remote::QueuedWrites(lane) == std::size_t(i); }));
  }
  release = true;
  for (auto& thread : threads) thread.join();

  for (int i = 0; i < kRequests; ++i) EXPECT_EQ(outcomes[i].order, i + 1) << "request " << i;
  // 1, the first queued, ran on the lane's thread. Once 2 was done the
  // budget was spent, whoever ran 2 (the lane's thread, or 2 itself when a
  // slow machine spent the budget before): 3 ran elsewhere.
  EXPECT_EQ(outcomes[0].ran_on, outcomes[0].owner);
  EXPECT_EQ(outcomes[1].ran_on, outcomes[0].owner);
  EXPECT_NE(outcomes[3].ran_on, outcomes[0].owner);
  // The failure reached its own thread only.
  EXPECT_EQ(outcomes[0].error, 0);
  EXPECT_EQ(outcomes[1].error, ENGINE_KEYVIOL);
  EXPECT_EQ(outcomes[2].error, 0);
  EXPECT_EQ(outcomes[3].error, 0);
  // Either 0 ran 1 and 2 (and 3 was handed the lane), or 0 ran 1 and 2,
  // handed the lane, ran 3.
  EXPECT_EQ(remote::WritesRunForOthers() - run_for_others, 2u);
  // The lane is free again: the next request runs at once on its caller.
  EXPECT_EQ(remote::QueuedWrites(lane), 0u);
  std::thread::id ran_on;
  remote::RunInWriteLane(lane, [&] { ran_on = std::this_thread::get_id(); });
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

TEST(ServerWriteLanesTest, AnExceptionOfAnyKindGoesBackToItsOwnThread) {
  static const int lane_key = 0;
  const void* lane = &lane_key;
  std::atomic<bool> release{false};
  std::atomic<bool> first_in{false};
  std::thread holder([&] {
    remote::RunInWriteLane(lane, [&] {
      first_in = true;
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
  });
  ASSERT_TRUE(garvento::testing::Eventually([&] { return first_in.load(); }));
  std::string caught;
  std::thread failing([&] {
    try {
      remote::RunInWriteLane(lane, [] { throw std::runtime_error("not an engine error"); });
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
  });
  ASSERT_TRUE(garvento::testing::Eventually([&] { return remote::QueuedWrites(lane) == 1; }));
  release = true;
  holder.join();
  failing.join();
  EXPECT_EQ(caught, "not an engine error");
}

// ---- Sessions of the server and another process on one table -----------------------

constexpr std::uint16_t kCodigo = 1, kKm = 3;
constexpr int kSessions = 6;
constexpr int kRounds = 40;
// Each session increments two records of its own; the other process the
// last two.
constexpr std::int32_t kRecords = 2 * kSessions + 2;
constexpr int kChildRounds = 40;
constexpr int kReaders = 2;

TCreateTableParams LanesTable() {
  TCreateTableParams params;
  params.fields = {MakeFieldDesc(1, "CODIGO", dtInteger),
                   MakeFieldDesc(2, "MARCA", dtString, 10),
                   MakeFieldDesc(3, "KM", dtInteger)};
  const std::uint16_t primary[] = {kCodigo};
  params.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", primary, true);
  return params;
}

// Puts `cursor` on the record of that CODIGO, locks it and reads it.
std::vector<std::uint8_t> LockRecordOf(TDataCursor& cursor, std::int32_t codigo) {
  std::vector<std::uint8_t> record = cursor_testing::NewRecord(cursor);
  cursor_testing::PutInt(cursor, record, kCodigo, codigo);
  if (!cursor.FindKey(false, record.data(), 1, false, 0, record.data())) throw std::runtime_error("no record");
  if (cursor.GetCurrentRecord(record.data(), true) != 0) throw std::runtime_error("record not read");
  return record;
}

void AddKm(TDataCursor& cursor, std::vector<std::uint8_t>& record) {
  cursor_testing::PutInt(cursor, record, kKm, cursor_testing::IntOf(cursor, record.data(), kKm) + 1);
  cursor.ModifyRecord(record.data(), true, false);
}

class ServerWriteLanesSessionsTest : public RemoteFixture {
 protected:
  std::unique_ptr<TDataSession> Client() {
    return NewClient([](TDataSession& session) {
      session.RemoteWaitTime = 30;
      session.SetLockRetryCount(50);
      session.SetLockWaitTime(20);
    });
  }
};

// Two more sessions only look records up all along. Session 0 also tries,
// every other round, to give its record the CODIGO of
// another one: refused with a key violation, which only it hears; its edit
// is cancelled and its next increment goes through. The other process holds
// the table's write lock until every session's first write waits in the
// lane (one of them for the lock, the others queued behind it), then writes
// its own records while the sessions go on.
TEST_F(ServerWriteLanesSessionsTest, ManySessionsAndAnotherProcessWriteOneTableExactly) {
  CreateLocal("LANES", LanesTable());
  {
    auto cursor = OpenLocal("LANES");
    for (std::int32_t codigo = 1; codigo <= kRecords; ++codigo) {
      std::vector<std::uint8_t> record = cursor_testing::NewRecord(*cursor);
      cursor_testing::PutInt(*cursor, record, kCodigo, codigo);
      cursor_testing::PutInt(*cursor, record, kKm, 0);
      cursor_testing::AppendRaw(*cursor, record);
    }
  }  // closed: the child inherits no open file of it
  table_testing::ChildProcess child;
  ASSERT_TRUE(child.Start([folder = dir_.Path() + "/"](table_testing::ChildProcess& self) {
    table_testing::ChildSession other(folder);
    // As patient for a record as the server's sessions: on a loaded machine
    // (a sanitized build) they hold the two records it writes for longer
    // than the shared child settings wait.
    other.session->SetLockRetryCount(50);
    other.session->SetLockWaitTime(20);
    TDataTable* table = nullptr;
    if (other.database->OpenTable("LANES", table, false, false, false, false) != 0 || table == nullptr) return 1;
    if (!self.Told()) return 2;
    table->WriteLock();
    self.Reply();
    if (!self.Told()) return 3;
    table->WriteUnlock();
    other.database->ReleaseTable(table, false);
    TDataCursor cursor(*other.database);
    cursor.SetTableName("LANES");
    cursor.Open();
    for (int round = 0; round < kChildRounds; ++round) {
      std::vector<std::uint8_t> record = LockRecordOf(cursor, kRecords - round % 2);
      AddKm(cursor, record);
    }
    return 0;
  }));
  StartServer();
  // The server's sessions and this process's open table share the file
  // object that names the table's lane.
  auto local = OpenLocal("LANES");
  const void* lane = local->Table()->DataFile().FileObject().get();

  const std::uint64_t run_for_others = remote::WritesRunForOthers();
  const std::uint64_t taken_back = TRangeParking::TakenBack();
  std::latch locked(kSessions);
  std::latch write(1);
  std::vector<std::vector<int>> acknowledged(kSessions, std::vector<int>(2, 0));
  std::vector<int> key_violations(kSessions, 0);
  std::vector<std::string> failures(kSessions);
  auto work = [&](int s) {
    bool counted = false;
    try {
      auto session = Client();
      auto cursor = std::make_unique<TDataCursor>(*session->OpenDirectory(kRemoteDatabase, ""));
      cursor->SetTableName("LANES");
      cursor->Open();
      for (int round = 0; round < kRounds; ++round) {
        const int own = round % 2;
        const std::int32_t codigo = 2 * s + 1 + own;
        std::vector<std::uint8_t> record = LockRecordOf(*cursor, codigo);
        if (round == 0) {
          counted = true;
          locked.count_down();
          write.wait();
        }
        if (s == 0 && own == 1) {
          cursor_testing::PutInt(*cursor, record, kCodigo, kRecords);  // taken by another record
          const TEngineErrorCode code = ErrorCodeOf([&] { cursor->ModifyRecord(record.data(), true, false); });
          if (code == ENGINE_KEYVIOL) ++key_violations[s];
          cursor->CancelRecord();
          record = LockRecordOf(*cursor, codigo);
        }
        AddKm(*cursor, record);
        ++acknowledged[s][own];
      }
      cursor.reset();
      session->Logout();
    } catch (const std::exception& e) {
      failures[s] = e.what();
      if (!counted) locked.count_down();
    }
  };
  // Readers look the records up meanwhile (held back while a batch of
  // writes runs): a record's KM never goes back.
  std::atomic<bool> writers_done{false};
  std::vector<std::string> reader_failures(kReaders);
  std::vector<int> lookups(kReaders, 0);
  auto read = [&](int r) {
    try {
      auto session = Client();
      auto cursor = std::make_unique<TDataCursor>(*session->OpenDirectory(kRemoteDatabase, ""));
      cursor->SetTableName("LANES");
      cursor->Open();
      std::vector<int> seen(kRecords + 1, 0);
      std::vector<std::uint8_t> record = cursor_testing::NewRecord(*cursor);
      while (!writers_done) {
        const std::int32_t codigo = 1 + lookups[r] % kRecords;
        cursor_testing::PutInt(*cursor, record, kCodigo, codigo);
        if (!cursor->FindKey(false, record.data(), 1, false, 0, record.data())) throw std::runtime_error("lost record");
        const int km = cursor_testing::IntOf(*cursor, record.data(), kKm);
        if (km < seen[codigo]) throw std::runtime_error("KM went back on record " + std::to_string(codigo));
        seen[codigo] = km;
        ++lookups[r];
      }
      cursor.reset();
      session->Logout();
    } catch (const std::exception& e) {
      reader_failures[r] = e.what();
    }
  };
  std::vector<std::thread> readers;
  for (int r = 0; r < kReaders; ++r) readers.emplace_back(read, r);
  std::vector<std::thread> threads;
  for (int s = 0; s < kSessions; ++s) threads.emplace_back(work, s);
  locked.wait();
  child.Tell();
  ASSERT_TRUE(child.Heard());  // the other process holds the write lock
  write.count_down();
  const bool all_queued =
      garvento::testing::Eventually([&] { return remote::QueuedWrites(lane) == kSessions - 1; },
                                    std::chrono::milliseconds(10000));
  child.Tell();
  for (auto& thread : threads) thread.join();
  writers_done = true;
  for (auto& reader : readers) reader.join();
  ASSERT_EQ(child.Wait(), 0);
  EXPECT_TRUE(all_queued);
  for (int r = 0; r < kReaders; ++r) {
    EXPECT_EQ(reader_failures[r], "") << "reader " << r;
    EXPECT_GT(lookups[r], 0) << "reader " << r;
  }

  for (int s = 0; s < kSessions; ++s) {
    EXPECT_EQ(failures[s], "") << "session " << s;
    EXPECT_EQ(acknowledged[s][0] + acknowledged[s][1], kRounds) << "session " << s;
    EXPECT_EQ(key_violations[s], s == 0 ? kRounds / 2 : 0) << "session " << s;
  }
  // The writes queued behind the first ran on the thread of the lane (at
  // least the first of them: the others may have been handed the lane).
  EXPECT_GE(remote::WritesRunForOthers() - run_for_others, 1u);
  // The first write, with the others queued behind it, left the table's
  // write lock parked for the next.
  EXPECT_GE(TRangeParking::TakenBack() - taken_back, 1u);
  // Each record holds exactly the increments acknowledged for it.
  local.reset();
  auto check = OpenLocal("LANES");
  std::vector<std::uint8_t> record = cursor_testing::NewRecord(*check);
  check->SetToBegin();
  std::vector<int> km(kRecords + 1, -1);
  while (check->GetNextRecord(record.data()) == 0) {
    km[cursor_testing::IntOf(*check, record.data(), kCodigo)] = cursor_testing::IntOf(*check, record.data(), kKm);
  }
  for (int s = 0; s < kSessions; ++s) {
    EXPECT_EQ(km[2 * s + 1], acknowledged[s][0]) << "record " << 2 * s + 1;
    EXPECT_EQ(km[2 * s + 2], acknowledged[s][1]) << "record " << 2 * s + 2;
  }
  EXPECT_EQ(km[kRecords - 1] + km[kRecords], kChildRounds);
}

}  // namespace server_write_lanes_test
}  // namespace engine::remote_testing
