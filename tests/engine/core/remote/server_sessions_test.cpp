// Sessions of the database server that lose their connection, sessions
// someone else tries to resume, and what a user who may only read can hold:
// a client killed inside a transaction, a reconnect without the login's
// secret, a read-only user asking for a record lock or a transaction, and a
// writer that waits for another workstation's transaction.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/core/remote/rights.h"
#include "tests/engine/core/remote/raw_session.h"
#include "tests/engine/core/remote/remote_fixture.h"
#include "tests/engine/test_support.h"
#include "tests/support/eventually.h"

namespace engine::remote_testing {
namespace {

using cursor_testing::Check;
using cursor_testing::kCodigo;
using cursor_testing::kKm;
using cursor_testing::kMarca;
using cursor_testing::NewRecord;
using cursor_testing::PutInt;
using cursor_testing::PutString;
using garvento::testing::Eventually;
using Clock = std::chrono::steady_clock;

constexpr const char* kReader = "consulta";

// One VEHICULOS record of that CODIGO through a remote cursor.
void AppendRemote(TDataCursor& cursor, std::int32_t codigo) {
  std::vector<std::uint8_t> record = NewRecord(cursor);
  PutInt(cursor, record, kCodigo, codigo);
  PutString(cursor, record, kMarca, "R");
  PutInt(cursor, record, kKm, codigo);
  cursor.AppendRecord(record.data());
}

// Locks (for an edit) the first record of the cursor's table.
TEngineErrorCode LockFirst(TDataCursor& cursor) {
  std::vector<std::uint8_t> record = NewRecord(cursor);
  cursor.SetToBegin();
  Check(cursor.GetNextRecord(record.data()));
  return cursor.GetCurrentRecord(record.data(), true);
}

std::chrono::milliseconds Since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

class ServerSessionsTest : public RemoteFixture {
 protected:
  // The server with its log kept, "jefe" with every right and "consulta"
  // with the read right only.
  void StartLogged(bool local_channel = true) {
    StartServer([this, local_channel](remote::TServerOptions& options) {
      options.local_channel = local_channel;
      options.login_check = [](const std::string& user, const std::string& password) {
        return (user == kRemoteUser || user == kReader) && password == kRemotePassword;
      };
      options.rights_lookup = [](const std::string& user, const std::string&) {
        return user == kReader ? remote::kRightRead : remote::kRightsAll;
      };
      options.user_lookup = [](const std::string& name) -> std::optional<remote::TServerUser> {
        return remote::TServerUser{name, name == kRemoteUser};
      };
      options.log = [this](const std::string& line) {
        std::lock_guard lock(log_mutex_);
        log_.push_back(line);
      };
    });
  }

  // The log's lines that hold `text`.
  int Logged(const std::string& text) {
    std::lock_guard lock(log_mutex_);
    int count = 0;
    for (const std::string& line : log_) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  }

  std::vector<std::string> Log() {
    std::lock_guard lock(log_mutex_);
    return log_;
  }

  // A remote cursor on VEHICULOS of `session`'s database.
  static std::unique_ptr<TDataCursor> OpenVehicles(TDataSession& session) {
    auto cursor = std::make_unique<TDataCursor>(*session.OpenDirectory(kRemoteDatabase, ""));
    cursor->SetTableName("VEHICULOS");
    cursor->Open();
    return cursor;
  }

  std::vector<std::int32_t> Codes(TDataCursor& cursor) {
    cursor.SetToBegin();
    return Scan(cursor, true).values;
  }

  std::mutex log_mutex_;
  std::vector<std::string> log_;
};

// ---- A workstation that dies --------------------------------------------------------------

class KilledClientTest : public ServerSessionsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KilledClientTest, ItsTransactionIsRolledBackAndItsLocksFreedAtOnce) {
  MakeVehicles(3);
  StartLogged(GetParam());
  const int port = server_->Port();
  // Another workstation: a process of its own, inside a transaction with
  // three new rows and the first record locked for an edit, killed there.
  engine::testing::Signal ready;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(30);
    try {
      TDataSession session;
      session.SetRemote(true);
      session.RemotePort = port;
      session.RemoteWaitTime = 5;
      session.RemoteUser = kRemoteUser;
      session.RemotePassword = kRemotePassword;
      session.Connect();
      session.Login();
      session.SendSessionParams();
      auto cursor = OpenVehicles(session);
      cursor->Directory().StartTransaction();
      for (std::int32_t codigo = 100; codigo < 103; ++codigo) AppendRemote(*cursor, codigo);
      if (LockFirst(*cursor) == 0) ready.Send();
      ::pause();
    } catch (...) {
    }
    ::_exit(1);
  }
  struct TKill {
    pid_t pid;
    void Now() {
      if (pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
      }
      pid = -1;
    }
    ~TKill() { Now(); }
  } kill{child};
  ASSERT_TRUE(ready.Wait(10000));

  // While it lives, a write waits as long as the retry settings say (4
  // waits of 100 ms), then fails with the code the programs ask to retry.
  auto other = NewClient([](TDataSession& session) {
    session.SetLockRetryCount(4);
    session.SetLockWaitTime(100);
  });
  auto cursor = OpenVehicles(*other);
  const auto start = Clock::now();
  EXPECT_EQ(ErrorCodeOf([&] { AppendRemote(*cursor, 200); }), ENGINE_LOCKED);
  EXPECT_GE(Since(start).count(), 350);
  EXPECT_LT(Since(start).count(), 5000);
  kill.Now();
  const auto killed = Clock::now();
  // Each try that meets the lock still takes its 400 ms: bounded by the
  // clock, not by a count of tries.
  TEngineErrorCode code = ENGINE_LOCKED;
  while (code == ENGINE_LOCKED && Since(killed).count() < 8000) code = ErrorCodeOf([&] { AppendRemote(*cursor, 200); });
  ASSERT_EQ(code, 0);
  EXPECT_LT(Since(killed).count(), 8000);
  // Its record lock went with it, and nothing of its transaction stays.
  EXPECT_EQ(LockFirst(*cursor), 0);
  cursor->UnlockRecord(0);
  EXPECT_EQ(Codes(*cursor), (std::vector<std::int32_t>{1, 2, 3, 200}));
  EXPECT_EQ(Logged("connection lost, its transactions rolled back"), 1);
}

INSTANTIATE_TEST_SUITE_P(ChannelAndTcp, KilledClientTest, ::testing::Bool());

TEST_F(ServerSessionsTest, AResumedSessionIsToldItsTransactionWasLost) {
  MakeVehicles(2);
  StartLogged();
  auto client = NewClient();
  auto cursor = OpenVehicles(*client);
  TDataDirectory& database = cursor->Directory();

  // The next request after the loss: refused, and the program's rollback
  // then finds nothing to undo.
  database.StartTransaction();
  AppendRemote(*cursor, 50);
  client->Disconnect();  // the connection goes; the client lives on
  ASSERT_TRUE(Eventually([&] { return Logged("connection lost") == 1; }));
  EXPECT_EQ(ErrorCodeOf([&] { AppendRemote(*cursor, 51); }), ENGINE_REMOTEWORKLOST);
  EXPECT_NO_THROW(database.Rollback());

  // A commit after the loss is never reported as done.
  database.StartTransaction();
  AppendRemote(*cursor, 60);
  client->Disconnect();
  ASSERT_TRUE(Eventually([&] { return Logged("connection lost") == 2; }));
  EXPECT_EQ(ErrorCodeOf([&] { database.Commit(); }), ENGINE_REMOTEWORKLOST);
  EXPECT_NO_THROW(database.Rollback());

  // The session carries on: its next transaction commits.
  database.StartTransaction();
  AppendRemote(*cursor, 70);
  database.Commit();
  EXPECT_EQ(Codes(*cursor), (std::vector<std::int32_t>{1, 2, 70}));
  EXPECT_EQ(server_->SessionCount(), 1u);
}

// ---- Resuming a session -------------------------------------------------------------------

TEST_F(ServerSessionsTest, OnlyItsOwnClientWithTheLoginsSecretResumesASession) {
  StartLogged();
  TRawSession owner;
  ASSERT_TRUE(owner.Connect(server_->Port()));
  ASSERT_EQ(owner.Login(kRemoteUser, kRemotePassword), 0);
  ASSERT_EQ(owner.secret.size(), remote::kSessionSecretSize);
  const auto alive = [&] { return owner.Request(remote::REQUEST_GETUSER, [](auto& f) { f.WriteText(kRemoteUser); }); };
  ASSERT_EQ(alive(), 0);

  std::vector<std::uint8_t> wrong = owner.secret;
  wrong[7] ^= 0x10;
  const std::vector<std::uint8_t> shorter(owner.secret.begin(), owner.secret.begin() + 8);
  struct TCase {
    const char* what;
    TRawResume resume;
  };
  const TCase cases[] = {
      {"no secret", {owner.id, kRawIdentity, {}, kRemoteUser, false}},
      {"empty secret", {owner.id, kRawIdentity, {}, kRemoteUser}},
      {"wrong secret", {owner.id, kRawIdentity, wrong, kRemoteUser}},
      {"part of the secret", {owner.id, kRawIdentity, shorter, kRemoteUser}},
      {"another user", {owner.id, kRawIdentity, owner.secret, kReader}},
      {"another client", {owner.id, "OTRO-PUESTO1", owner.secret, kRemoteUser}},
      {"another session", {owner.id + 1, kRawIdentity, owner.secret, kRemoteUser}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TRawSession intruder;
    EXPECT_EQ(RawReconnect(server_->Port(), c.resume, intruder), ENGINE_REMOTENOLOGIN);
    // The owner's connection and session are untouched.
    EXPECT_EQ(alive(), 0);
  }

  // A new login gives a new secret; the old one resumes nothing any more.
  const std::vector<std::uint8_t> first = owner.secret;
  ASSERT_EQ(owner.Login(kRemoteUser, kRemotePassword), 0);
  EXPECT_NE(owner.secret, first);
  TRawSession stale;
  EXPECT_EQ(RawReconnect(server_->Port(), {owner.id, kRawIdentity, first, kRemoteUser}, stale), ENGINE_REMOTENOLOGIN);
  TRawSession resumed;
  EXPECT_EQ(RawReconnect(server_->Port(), {owner.id, kRawIdentity, owner.secret, kRemoteUser}, resumed), 0);
  EXPECT_EQ(resumed.Request(remote::REQUEST_GETUSER, [](auto& f) { f.WriteText(kRemoteUser); }), 0);

  // No secret reaches the log, in bytes or in hexadecimal.
  for (const auto& secret : {first, owner.secret}) {
    std::string hex;
    for (const std::uint8_t byte : secret) {
      static const char kDigits[] = "0123456789abcdef";
      hex += kDigits[byte >> 4];
      hex += kDigits[byte & 15];
    }
    for (const std::string& line : Log()) {
      EXPECT_EQ(line.find(std::string(secret.begin(), secret.end())), std::string::npos) << line;
      EXPECT_EQ(line.find(hex), std::string::npos) << line;
    }
  }
  EXPECT_EQ(Logged("session resume refused"), 8);
}

// ---- Rights -------------------------------------------------------------------------------

TEST_F(ServerSessionsTest, AReadOnlyUserTakesNoRecordLockAndNoTransaction) {
  MakeVehicles(3);
  StartLogged();
  auto reader = NewClient([](TDataSession& session) { session.RemoteUser = kReader; });
  auto read_cursor = OpenVehicles(*reader);
  TDataDirectory& read_database = read_cursor->Directory();
  EXPECT_EQ(ErrorCodeOf([&] { read_database.StartTransaction(); }), ENGINE_REMOTENOTAUTH);
  EXPECT_FALSE(read_database.InTransaction());
  EXPECT_EQ(ErrorCodeOf([&] { Check(LockFirst(*read_cursor)); }), ENGINE_REMOTENOTAUTH);
  EXPECT_EQ(read_cursor->LockedRecord(), 0);
  // Reading goes on, and holds nothing a writer waits for.
  std::vector<std::uint8_t> record = NewRecord(*read_cursor);
  EXPECT_EQ(read_cursor->GetCurrentRecord(record.data()), 0);
  EXPECT_EQ(Codes(*read_cursor), (std::vector<std::int32_t>{1, 2, 3}));

  auto writer = NewClient([](TDataSession& session) {
    session.SetLockRetryCount(1);
    session.SetLockWaitTime(10);
  });
  auto write_cursor = OpenVehicles(*writer);
  write_cursor->Directory().StartTransaction();
  EXPECT_EQ(LockFirst(*write_cursor), 0);
  EXPECT_NO_THROW(write_cursor->Directory().Commit());
  write_cursor->UnlockRecord(0);
  EXPECT_NO_THROW(AppendRemote(*write_cursor, 4));
  read_cursor->Refresh();
  EXPECT_EQ(Codes(*read_cursor), (std::vector<std::int32_t>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace engine::remote_testing
