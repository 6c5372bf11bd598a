// Looking for a peer's bytes without sleeping (socket_look.h): a look reads
// what arrived into the bytes read ahead and loses nothing, bytes already
// read ahead are taken at once, a look that ran out backs off (1, 2, 4 ...
// waits skipped) until one finds bytes, whether it spins or yields,
// spinning looks beyond the process's places sleep while yielding ones
// look (for at least their own budget), the machine's running threads are read as the looks need
// them, connections that wait for nothing cost the server no processor
// time, and many clients that send at once lose nothing.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <latch>
#include <memory>
#include <random>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/remote/frame_io.h"
#include "engine/core/remote/protocol.h"
#include "engine/core/remote/socket.h"
#include "engine/core/remote/socket_look.h"
#include "tests/engine/core/cursor_fixture.h"
#include "tests/engine/core/remote/linked_sockets.h"
#include "tests/engine/core/remote/remote_fixture.h"

namespace engine::remote::perf_remote_look_test {

using std::chrono::microseconds;
using std::chrono::milliseconds;

using linked_sockets::TLinkedSockets;
using TMode = TSocketLook::TMode;

// The two ways a look waits, for the tests that hold for both.
constexpr TMode kWaysToLook[] = {TMode::kSpin, TMode::kYield};

std::vector<std::uint8_t> SmallFrame(std::uint16_t code) {
  TFrameBuilder frame;
  frame.Begin(code);
  frame.WriteU32(0x01020304u + code);
  frame.End(false);
  return {frame.Frame().begin(), frame.Frame().end()};
}

// Nothing there: no; a frame there: yes, taken whole into the bytes read
// ahead (the system holds nothing more) and received from them unchanged;
// the end of the stream: yes, and the next receive reports it.
TEST(RemoteSocketLook, LookAheadTakesWhatArrivedAndLosesNothing) {
  TLinkedSockets link;
  ASSERT_TRUE(link.reader.IsOpen());
  EXPECT_FALSE(link.reader.LookAhead());

  const std::vector<std::uint8_t> frame = SmallFrame(31);
  ASSERT_TRUE(link.writer.SendAll(frame.data(), frame.size()));
  ASSERT_TRUE(link.reader.LookAhead());
  std::uint8_t probe = 0;
  EXPECT_EQ(::recv(link.reader.Fd(), &probe, 1, MSG_DONTWAIT | MSG_PEEK), -1);
  EXPECT_TRUE(link.reader.LookAhead());  // again: the bytes are still there
  std::vector<std::uint8_t> buffer;
  ASSERT_EQ(ReceiveFrame(link.reader, buffer, 1000), TReceiveResult::kFrame);
  EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + static_cast<long>(frame.size())), frame);
  EXPECT_FALSE(link.reader.LookAhead());

  link.writer.Close();
  EXPECT_TRUE(link.reader.LookAhead());
  EXPECT_EQ(ReceiveFrame(link.reader, buffer, 1000), TReceiveResult::kClosed);
}

// What a run of waits does, in order: each has no bytes, bytes sent (held
// by the system) or bytes already read ahead, and is expected to look and
// find, look and run out, skip without looking, or take the bytes read
// ahead at once (whatever the back-off says, and without counting).
enum class TBytes { kNone, kSent, kReadAhead };
enum class TOutcome { kFound, kRanOut, kSkipped, kAtHand };
struct TWaitCase {
  TBytes bytes;
  TOutcome outcome;
};

TEST(RemoteSocketLook, LooksThatRunOutBackOffUntilOneFindsBytes) {
  if (TSocketLook::Allowed() == 0) GTEST_SKIP() << "one processor: no looks at all";
  using B = TBytes;
  using O = TOutcome;
  const TWaitCase waits[] = {
      {B::kSent, O::kFound},                                                    // found at once
      {B::kNone, O::kRanOut},  {B::kReadAhead, O::kAtHand}, {B::kSent, O::kSkipped},  // 1 skipped
      {B::kNone, O::kRanOut},  {B::kNone, O::kSkipped},     {B::kNone, O::kSkipped},  // then 2
      {B::kNone, O::kRanOut},  {B::kNone, O::kSkipped},     {B::kNone, O::kSkipped},
      {B::kNone, O::kSkipped}, {B::kSent, O::kSkipped},                               // then 4
      {B::kSent, O::kFound},                                                    // back-off ends
      {B::kNone, O::kRanOut},  {B::kSent, O::kSkipped},     {B::kSent, O::kFound},    // 1 again
  };
  for (const TMode mode : kWaysToLook) {
    SCOPED_TRACE(mode == TMode::kSpin ? "spinning" : "yielding");
    TLinkedSockets link;
    ASSERT_TRUE(link.reader.IsOpen());
    TSocketLook look(mode);
    std::uint64_t found = 0, missed = 0;
    const std::uint8_t byte = 7;
    int at = 0;
    for (const TWaitCase& wait : waits) {
      SCOPED_TRACE(at++);
      std::uint8_t drained[16];
      while (link.reader.LookAhead()) ASSERT_GT(link.reader.Receive(drained, sizeof drained, 0), 0);
      if (wait.bytes != B::kNone) {
        ASSERT_TRUE(link.writer.SendAll(&byte, 1));
      }
      if (wait.bytes == B::kReadAhead) {
        ASSERT_TRUE(link.reader.LookAhead());
      }
      const auto started = std::chrono::steady_clock::now();
      const bool got = look.Await(link.reader, microseconds(2000));
      const auto took = std::chrono::steady_clock::now() - started;
      EXPECT_EQ(got, wait.outcome == O::kFound || wait.outcome == O::kAtHand);
      found += wait.outcome == O::kFound;
      missed += wait.outcome == O::kRanOut;
      EXPECT_EQ(look.Found(), found);
      EXPECT_EQ(look.Missed(), missed);
      if (wait.outcome == O::kRanOut) {
        EXPECT_GE(took, microseconds(2000));
      }
    }
  }
}

// A look by a thread busy since its send reads once at once: bytes already
// there are found by that read; finding nothing it goes on looking, as a
// look right after a send does, and bytes that come meanwhile are found
// (not left to a sleeping receive). A look that found bytes late is no miss.
TEST(RemoteSocketLook, BytesThatComeWhileLookingAreFound) {
  if (TSocketLook::Allowed() == 0) GTEST_SKIP() << "one processor: no looks at all";
  for (const TMode mode : kWaysToLook) {
    SCOPED_TRACE(mode == TMode::kSpin ? "spinning" : "yielding");
    TLinkedSockets link;
    ASSERT_TRUE(link.reader.IsOpen());
    TSocketLook look(mode);
    struct TRound {
      bool busy_since_sent;
      bool sent_before;
    };
    const TRound rounds[] = {{false, false}, {true, false}, {true, true}, {true, false}};
    int round = 0;
    for (const TRound& r : rounds) {
      SCOPED_TRACE(round);
      const std::uint8_t byte = static_cast<std::uint8_t>(40 + round++);
      if (r.sent_before) {
        ASSERT_TRUE(link.writer.SendAll(&byte, 1));
      }
      std::thread sender([&] {
        if (r.sent_before) return;
        std::this_thread::sleep_for(milliseconds(20));
        link.writer.SendAll(&byte, 1);
      });
      const bool found = look.Await(link.reader, std::chrono::seconds(20), r.busy_since_sent);
      sender.join();
      EXPECT_TRUE(found);
      std::uint8_t got = 0;
      ASSERT_EQ(link.reader.Receive(&got, 1, 1000), 1);
      EXPECT_EQ(got, byte);
    }
    EXPECT_EQ(look.Found(), std::size(rounds));
    EXPECT_EQ(look.Missed(), 0u);
  }
}

// The back-off stops growing: after many looks that ran out, a wait is
// tried again within kMaxSkippedLooks.
TEST(RemoteSocketLook, BackOffIsBounded) {
  if (TSocketLook::Allowed() == 0) GTEST_SKIP() << "one processor: no looks at all";
  TLinkedSockets link;
  ASSERT_TRUE(link.reader.IsOpen());
  TSocketLook look(TSocketLook::TMode::kSpin);
  for (int wait = 0; wait < 400; ++wait) look.Await(link.reader, microseconds(1));
  const std::uint64_t missed = look.Missed();
  EXPECT_GE(missed, 6u);
  const std::uint8_t byte = 9;
  ASSERT_TRUE(link.writer.SendAll(&byte, 1));
  int waits = 0;
  while (!look.Await(link.reader, microseconds(1000)) && waits <= TSocketLook::kMaxSkippedLooks) ++waits;
  EXPECT_LE(waits, TSocketLook::kMaxSkippedLooks);
  EXPECT_EQ(look.Found(), 1u);
  EXPECT_EQ(look.Missed(), missed);
}

// While every looking place of the process is taken, another spinning look
// sleeps at once instead of looking, even with bytes there, while a
// yielding one (which takes no place) looks and finds them; once the places
// are free the spinning one looks again.
TEST(RemoteSocketLook, LooksBeyondTheProcessPlacesSleep) {
  const int allowed = TSocketLook::Allowed();
  if (allowed == 0) GTEST_SKIP() << "one processor: no looks at all";
  std::vector<std::unique_ptr<TLinkedSockets>> busy;
  std::vector<std::thread> lookers;
  for (int i = 0; i < allowed; ++i) {
    busy.push_back(std::make_unique<TLinkedSockets>());
    lookers.emplace_back([&socket = busy.back()->reader] {
      TSocketLook look(TSocketLook::TMode::kSpin);
      look.Await(socket, std::chrono::seconds(5));
    });
  }
  std::this_thread::sleep_for(milliseconds(200));
  TLinkedSockets link;
  const std::uint8_t byte = 3;
  ASSERT_TRUE(link.writer.SendAll(&byte, 1));
  TSocketLook look(TMode::kSpin);
  EXPECT_FALSE(look.Await(link.reader, microseconds(1000)));
  EXPECT_EQ(look.Found() + look.Missed(), 0u);
  TLinkedSockets other;
  ASSERT_TRUE(other.writer.SendAll(&byte, 1));
  TSocketLook yielding(TMode::kYield);
  EXPECT_TRUE(yielding.Await(other.reader, microseconds(1000)));
  EXPECT_EQ(yielding.Found(), 1u);
  for (auto& sockets : busy) ASSERT_TRUE(sockets->writer.SendAll(&byte, 1));
  for (auto& thread : lookers) thread.join();
  EXPECT_TRUE(look.Await(link.reader, microseconds(1000)));
}

// A yielding look looks for kYieldingUs at least, however short the budget
// it was given (a peer put off its processor by others answers late), and
// backs off after it ran out as a spinning one does.
TEST(RemoteSocketLook, AYieldingLookLooksForItsOwnLeastBudget) {
  if (TSocketLook::Allowed() == 0) GTEST_SKIP() << "one processor: no looks at all";
  TLinkedSockets link;
  ASSERT_TRUE(link.reader.IsOpen());
  TSocketLook look(TMode::kYield);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(look.Await(link.reader, microseconds(1)));
  EXPECT_GE(std::chrono::steady_clock::now() - started, microseconds(TSocketLook::kYieldingUs));
  EXPECT_EQ(look.Missed(), 1u);
  // The back-off of that miss: one wait skipped.
  EXPECT_FALSE(look.Await(link.reader, microseconds(1)));
  EXPECT_EQ(look.Missed(), 1u);
}

// How many threads the machine runs, read from /proc/loadavg's text; a
// text without a "running/all" fourth field gives -1 (the looks then do
// not mind the machine's load).
TEST(RemoteSocketLook, RunningThreadsComeFromTheFourthField) {
  const struct {
    const char* text;
    int running;
  } cases[] = {
      {"0.52 0.58 0.59 3/247 1234\n", 3},
      {"16.31 12.88 12.44 13/247 1636", 13},
      {"0.00 0.00 0.00 0/1 1", 0},
      {"0.52 0.58 0.59 3 1234", -1},  // no slash
      {"0.52 0.58 0.59", -1},         // no fourth field
      {"0.52 0.58 0.59 x/247 1", -1},
      {"", -1},
  };
  for (const auto& one : cases) EXPECT_EQ(RunningThreads(one.text), one.running) << one.text;
}

std::chrono::nanoseconds ProcessTime() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

class RemoteIdleConnections : public remote_testing::RemoteFixture {};

// Ten logged-in connections that sent requests and then fell silent: the
// server (and the clients, in this process) spend next to no processor time
// while nothing comes.
TEST_F(RemoteIdleConnections, CostNoProcessorTime) {
  MakeVehicles(50);
  StartServer();
  std::vector<std::unique_ptr<TDataSession>> sessions;
  std::vector<std::unique_ptr<TDataCursor>> cursors;
  for (int i = 0; i < 10; ++i) {
    auto session = std::make_unique<TDataSession>();
    session->SetRemote(true);
    session->SetNoCompression(true);
    session->RemotePort = server_->Port();
    session->RemoteWaitTime = 5;
    session->RemoteUser = remote_testing::kRemoteUser;
    session->RemotePassword = remote_testing::kRemotePassword;
    session->Connect();
    session->Login();
    TDataDirectory* database = session->OpenDirectory(remote_testing::kRemoteDatabase, "");
    auto cursor = std::make_unique<TDataCursor>(*database);
    cursor->SetTableName("VEHICULOS");
    cursor->Open();
    std::vector<std::uint8_t> record(cursor->RecordSize());
    cursor->SetToBegin();
    std::int32_t rows = 0;
    while (cursor->GetNextRecord(record.data()) == 0) ++rows;
    EXPECT_EQ(rows, 50);
    cursors.push_back(std::move(cursor));
    sessions.push_back(std::move(session));
  }
  // The last replies' looks run out within microseconds.
  std::this_thread::sleep_for(milliseconds(50));
  const auto before = ProcessTime();
  std::this_thread::sleep_for(milliseconds(1000));
  const auto spent = ProcessTime() - before;
  EXPECT_LT(spent, milliseconds(50));
  cursors.clear();
  sessions.clear();
}

// Many clients send requests at once, one after the other each (the
// server's connection threads take turns between work, yielding looks and
// sleep): every lookup finds its record, no request is refused, nothing
// waits for ever, and each record holds exactly the increments its client
// was told were written.
TEST_F(RemoteIdleConnections, ManyClientsAtOnceLoseNoIncrementAndAreNeverRefused) {
  constexpr int kClients = 24;
  constexpr int kRounds = 150;
  constexpr std::int32_t kRecords = 2 * kClients;
  constexpr std::uint16_t kCode = 1, kCount = 2;
  // CODIGO (primary) and KM (in no index): every increment is allowed.
  TCreateTableParams params;
  params.fields = {MakeFieldDesc(kCode, "CODIGO", dtInteger),
                   MakeFieldDesc(kCount, "KM", dtInteger)};
  const std::uint16_t primary[] = {kCode};
  params.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", primary, true);
  CreateLocal("CONTADORES", params);
  {
    auto cursor = OpenLocal("CONTADORES");
    for (std::int32_t codigo = 1; codigo <= kRecords; ++codigo) {
      std::vector<std::uint8_t> record = cursor_testing::NewRecord(*cursor);
      cursor_testing::PutInt(*cursor, record, kCode, codigo);
      cursor_testing::PutInt(*cursor, record, kCount, codigo * 10);
      cursor_testing::AppendRaw(*cursor, record);
    }
  }
  StartServer([](remote::TServerOptions& options) { options.max_sessions_per_user = kClients + 1; });
  std::vector<int> acknowledged(kClients, 0);
  std::vector<std::string> failures(kClients);
  // The clients log in a few at a time (the server takes only so many
  // connections of one address before their login), then all start at once.
  std::counting_semaphore<4> logins(4);
  std::latch ready(kClients);
  auto work = [&](int c) {
    bool counted = false;
    try {
      logins.acquire();
      std::unique_ptr<TDataSession> session;
      try {
        session = NewClient([](TDataSession& session) {
          session.RemoteWaitTime = 30;
          session.SetLockRetryCount(50);
          session.SetLockWaitTime(20);
        });
      } catch (...) {
        logins.release();
        throw;
      }
      logins.release();
      counted = true;
      ready.arrive_and_wait();
      TDataCursor cursor(*session->OpenDirectory(remote_testing::kRemoteDatabase, ""));
      cursor.SetTableName("CONTADORES");
      cursor.Open();
      std::mt19937 random(static_cast<std::uint32_t>(c + 1));
      std::vector<std::uint8_t> record = cursor_testing::NewRecord(cursor);
      for (int round = 0; round < kRounds; ++round) {
        // Every third round increments this client's own record, the others
        // look up any record.
        const bool increment = round % 3 == 0;
        const std::int32_t codigo = increment ? c + 1 : 1 + static_cast<std::int32_t>(random() % kRecords);
        cursor.ClearRecordBuffer(record.data());
        cursor_testing::PutInt(cursor, record, kCode, codigo);
        if (!cursor.FindKey(false, record.data(), 1, false, 0, record.data())) throw std::runtime_error("no record");
        if (cursor_testing::IntOf(cursor, record.data(), kCode) != codigo) {
          throw std::runtime_error("another record found");
        }
        if (!increment) continue;
        if (cursor.GetCurrentRecord(record.data(), true) != 0) throw std::runtime_error("record not read");
        cursor_testing::PutInt(cursor, record, kCount,
                               cursor_testing::IntOf(cursor, record.data(), kCount) + 1);
        cursor.ModifyRecord(record.data(), true, false);
        ++acknowledged[c];
      }
      cursor.Close();
      session->Logout();
    } catch (const std::exception& e) {
      failures[c] = e.what();
      if (!counted) ready.count_down();
    }
  };
  const std::uint64_t refused = server_->RefusedConnections();
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) clients.emplace_back(work, c);
  for (auto& client : clients) client.join();
  EXPECT_EQ(server_->RefusedConnections(), refused);
  auto check = OpenLocal("CONTADORES");
  std::vector<std::uint8_t> record = cursor_testing::NewRecord(*check);
  std::vector<std::int32_t> km(kRecords + 1, -1);
  check->SetToBegin();
  while (check->GetNextRecord(record.data()) == 0) {
    km[cursor_testing::IntOf(*check, record.data(), kCode)] =
        cursor_testing::IntOf(*check, record.data(), kCount);
  }
  for (int c = 0; c < kClients; ++c) {
    EXPECT_EQ(failures[c], "") << "client " << c;
    EXPECT_EQ(acknowledged[c], (kRounds + 2) / 3) << "client " << c;
    const std::int32_t codigo = c + 1;
    EXPECT_EQ(km[codigo], codigo * 10 + acknowledged[c]) << "record " << codigo;
  }
  for (std::int32_t codigo = kClients + 1; codigo <= kRecords; ++codigo) {
    EXPECT_EQ(km[codigo], codigo * 10) << "record " << codigo;
  }
}

}  // namespace engine::remote::perf_remote_look_test
