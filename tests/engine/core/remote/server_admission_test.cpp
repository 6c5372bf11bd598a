// Who gets a connection when others try to take them all: connections
// that never log in, from another machine (a second loopback address), on
// either port; one user opening every connection; password guessing over
// many connections; idle sessions of the administration port; a stop
// while a request runs. Raw sockets, so that the tests can do what a real
// client never would.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/errors.h"
#include "engine/core/remote/server/server.h"
#include "tests/engine/core/remote/raw_session.h"
#include "tests/engine/core/storage/storage_fixture.h"
#include "tests/support/eventually.h"

namespace engine::remote {
namespace server_admission_test {

using remote_testing::ConnectFrom;
using remote_testing::TRawSession;
using storage_testing::TempDir;
using Clock = std::chrono::steady_clock;
using garvento::testing::Eventually;

constexpr const char* kPassword = "clave-de-prueba";
// The machine under attack's users, and the attacker's machine.
constexpr const char* kAdmin = "jefe";
constexpr const char* kReader = "lector";
constexpr const char* kMechanic = "mecanico";
constexpr const char* kElsewhere = "127.0.0.2";

long long MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// True when the server closes `socket` within `ms`.
bool ClosedWithin(const TSocket& socket, int ms) {
  const auto until = Clock::now() + std::chrono::milliseconds(ms);
  std::uint8_t scratch[4096];
  while (Clock::now() < until) {
    if (socket.WaitReadable(50) == TSocket::TWait::kTimeout) continue;
    if (socket.ReadSome(scratch, sizeof scratch) <= 0) return true;
  }
  return false;
}

class ServerAdmissionTest : public ::testing::Test {
 protected:
  void StartServer(const std::function<void(TServerOptions&)>& adjust = {}) {
    ASSERT_TRUE(dir_.Ok());
    TServerOptions options;
    options.port = 0;
    options.administration = true;
    options.admin_port = 0;
    options.local_channel = false;
    options.login_delay_ms = 0;
    options.databases = {{"DbGarvento", dir_.Path()}};
    options.login_check = [this](const std::string& user, const std::string& password) {
      // A password hash takes its time: a login is not over at once.
      std::this_thread::sleep_for(std::chrono::milliseconds(check_ms_));
      return (user == kAdmin || user == kReader || user == kMechanic) && password == kPassword;
    };
    options.user_lookup = [](const std::string& name) -> std::optional<TServerUser> {
      if (name != kAdmin && name != kReader && name != kMechanic) return std::nullopt;
      return TServerUser{name, name == kAdmin};
    };
    options.log = [this](const std::string& line) {
      std::lock_guard lock(log_mutex_);
      log_.push_back(line);
    };
    if (adjust) adjust(options);
    server_ = std::make_unique<TEngineServer>(options);
    ASSERT_TRUE(server_->Start());
  }

  int PortOf(bool administration) const { return administration ? server_->AdminPort() : server_->Port(); }

  // A connection that shakes hands and logs in from `source`: the login's
  // reply code (-1: no reply, -2: no handshake).
  int Login(TRawSession& raw, bool administration, const std::string& user, const std::string& source = "127.0.0.1",
            const std::string& password = kPassword) {
    if (!raw.Connect(PortOf(administration), remote_testing::kRawIdentity, source)) return -2;
    return raw.Login(user, password);
  }

  std::atomic<int> check_ms_{0};
  std::mutex log_mutex_;
  std::vector<std::string> log_;
  TempDir dir_{"server_admission"};
  std::unique_ptr<TEngineServer> server_;
};

// Another machine opens connections that never log in, as fast as it can,
// while this machine's users log in one after another: every login goes
// through, on the data port and on the administration port.
TEST_F(ServerAdmissionTest, ConnectionsThatNeverLogInDoNotCutOtherMachinesLogins) {
  for (const bool administration : {false, true}) {
    SCOPED_TRACE(administration ? "administration port" : "data port");
    check_ms_ = 20;
    StartServer([](TServerOptions& options) { options.login_timeout_seconds = 5; });
    std::atomic<bool> attacking{true};
    std::atomic<int> opened{0};
    std::thread attacker([&] {
      std::vector<TSocket> held;
      while (attacking && opened < 600) {
        TSocket socket = ConnectFrom(kElsewhere, PortOf(administration));
        if (!socket.IsOpen()) continue;
        ++opened;
        held.push_back(std::move(socket));
        std::erase_if(held, [](const TSocket& s) { return s.WaitReadable(0) != TSocket::TWait::kTimeout; });
      }
    });
    ASSERT_TRUE(Eventually([&] { return opened >= 40; }));
    int logged_in = 0;
    for (int i = 0; i < 15; ++i) {
      TRawSession raw;
      if (Login(raw, administration, kAdmin) == 0) ++logged_in;
    }
    attacking = false;
    attacker.join();
    EXPECT_EQ(logged_in, 15) << opened << " connections opened by the other machine";
    server_.reset();
  }
}

TEST_F(ServerAdmissionTest, OneUserCannotTakeEveryConnectionAndAnAdministratorAlwaysGetsIn) {
  StartServer([](TServerOptions& options) {
    options.max_sessions_per_user = 3;
    options.max_admin_connections = 3;
  });
  // Data port: a user's connections stop at the cap, another user's do not.
  std::vector<std::unique_ptr<TRawSession>> held;
  const auto login = [&](bool administration, const char* user) {
    held.push_back(std::make_unique<TRawSession>());
    return Login(*held.back(), administration, user);
  };
  for (int i = 0; i < 3; ++i) EXPECT_EQ(login(false, kReader), 0) << i;
  EXPECT_EQ(login(false, kReader), ENGINE_REMOTEMAXCONNECT);
  EXPECT_EQ(login(false, kMechanic), 0);
  // The user's connections on the administration port count as well.
  EXPECT_EQ(login(true, kReader), ENGINE_REMOTEMAXCONNECT);
  // Administration port: others stop short of its last places...
  EXPECT_EQ(login(true, kMechanic), 0);
  EXPECT_EQ(login(true, kMechanic), ENGINE_REMOTEMAXCONNECT);
  // ...which an administrator still gets, however the others try: a full
  // port closes a connection not logged in to make room.
  EXPECT_EQ(login(true, kAdmin), 0);
  EXPECT_EQ(login(true, kAdmin), 0);
  // A connection ended makes room for the user again.
  held[0].reset();
  EXPECT_TRUE(Eventually([&] {
    TRawSession raw;
    return Login(raw, false, kReader) == 0;
  }));
}

TEST_F(ServerAdmissionTest, AdministrationSessionsEndWhenIdleAndAnAdministratorEndsAnySession) {
  StartServer();
  TRawSession admin, other_admin_port, idle;
  ASSERT_EQ(Login(admin, true, kAdmin), 0);
  ASSERT_EQ(Login(other_admin_port, true, kMechanic), 0);
  const auto remove = [&](std::uint32_t id) {
    EXPECT_EQ(admin.Request(REQUEST_REMOVESESSION, [&](TFrameBuilder& frame) { frame.WriteU32(id); }), 0);
    return admin.ReplyParams().ReadBool();
  };
  // A session of the administration port is ended like any other; the
  // asker's own is not.
  EXPECT_TRUE(remove(other_admin_port.id));
  EXPECT_TRUE(ClosedWithin(other_admin_port.socket, 2000));
  EXPECT_FALSE(remove(admin.id));

  // Idle sessions end whichever port they came on.
  TServerConfig config = server_->Config();
  config.inactivity_limit = 1;
  ASSERT_TRUE(server_->SetConfig(config));
  ASSERT_EQ(Login(idle, true, kMechanic), 0);
  EXPECT_TRUE(ClosedWithin(idle.socket, 4000));
}

// Many connections from one address guessing a password get no more
// guesses than one would; the user whose name is guessed still logs in
// from elsewhere within the login time, and a login that succeeds clears
// the name's count.
TEST_F(ServerAdmissionTest, PasswordGuessesAreThrottledByAddressNotByConnection) {
  constexpr int kDelayMs = 250;
  StartServer([](TServerOptions& options) {
    options.login_delay_ms = kDelayMs;
    options.login_timeout_seconds = 6;
    // Room for every guesser at once: the address's own cap is not what
    // is tried here.
    options.max_unauthenticated_per_address = 32;
  });
  std::atomic<int> guesses{0};
  std::atomic<bool> guessing{true};
  std::vector<std::thread> guessers;
  for (int i = 0; i < 20; ++i) {
    guessers.emplace_back([&, i] {
      const auto start = Clock::now();
      while (guessing && MillisecondsSince(start) < 3000) {
        TRawSession raw;
        if (!raw.Connect(server_->Port(), "adivino" + std::to_string(i), kElsewhere)) continue;
        while (guessing && raw.Login(kAdmin, "adivina" + std::to_string(guesses)) == ENGINE_REMOTEINVLOGIN) ++guesses;
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const auto start = Clock::now();
  TRawSession real;
  EXPECT_EQ(Login(real, false, kAdmin), 0);
  EXPECT_LT(MillisecondsSince(start), TEngineServer::kMaxLoginDelayMs + 1000);
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  guessing = false;
  for (auto& guesser : guessers) guesser.join();
  // One address's turns one after another: 0, 0.25, 0.75, 1.5, 2.5 s.
  EXPECT_LE(guesses, 7) << "guesses in three seconds from one address";
  EXPECT_GE(guesses, 2);
}

// A stop while a request runs: the request finishes and its reply reaches
// the client before the connection closes (a commit that stood is never
// reported lost).
TEST_F(ServerAdmissionTest, AStopLetsTheRunningRequestReplyFirst) {
  StartServer();
  TRawSession raw;
  ASSERT_TRUE(raw.Connect(server_->Port()));
  check_ms_ = 600;
  std::atomic<int> code{-3};
  std::thread request([&] { code = raw.Login(kReader, kPassword); });
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  server_->StopServing();
  request.join();
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(ClosedWithin(raw.socket, 2000));

  // The whole server's stop as well.
  server_->StartServing();
  TRawSession second;
  ASSERT_TRUE(second.Connect(server_->Port()));
  std::thread stopping([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    server_->Stop();
  });
  EXPECT_EQ(second.Login(kReader, kPassword), 0);
  stopping.join();
}

// The acceptor sleeps on its listeners and a wake: a stop ends it at once,
// not at its next look.
TEST_F(ServerAdmissionTest, TheAcceptorWakesAtOnce) {
  long long total = 0;
  for (int i = 0; i < 5; ++i) {
    StartServer();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto start = Clock::now();
    server_->Stop();
    total += MillisecondsSince(start);
    server_.reset();
  }
  EXPECT_LT(total, 150);
}

}  // namespace server_admission_test
}  // namespace engine::remote
