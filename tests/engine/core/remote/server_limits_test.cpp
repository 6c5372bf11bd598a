// The server against clients that take too much or behave badly: the
// connection cap, wrong logins (answered late, the session closed after the
// third), garbage frames while others work, and error texts that would show
// the server's folders.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/errors.h"
#include "engine/core/remote/client.h"
#include "engine/core/remote/frame_io.h"
#include "engine/core/remote/server/server.h"
#include "engine/core/remote/server/server_session.h"
#include "engine/core/session.h"
#include "engine/files/support.h"
#include "tests/engine/core/cursor_fixture.h"
#include "tests/engine/test_support.h"

namespace engine::remote {
namespace {

using engine::testing::ErrorCodeOf;
using storage_testing::TempDir;
using Clock = std::chrono::steady_clock;

constexpr const char* kUser = "jefe";
constexpr const char* kPassword = "clave-de-prueba";

template <class F>
bool Eventually(F&& condition) {
  for (int i = 0; i < 300; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

long long MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class ServerLimitsTest : public ::testing::Test {
 protected:
  void StartServer(std::size_t max_connections = 256, int login_delay_ms = 0) {
    ASSERT_TRUE(dir_.Ok());
    TServerOptions options;
    options.port = 0;
    options.databases = {{"DbGarvento", dir_.Path()}};
    options.login_check = [](const std::string& user, const std::string& password) {
      return user == kUser && password == kPassword;
    };
    options.max_connections = max_connections;
    options.login_delay_ms = login_delay_ms;
    server_ = std::make_unique<TEngineServer>(options);
    ASSERT_TRUE(server_->Start());
  }

  std::unique_ptr<TDataSession> Client(const std::string& password = kPassword) {
    auto session = std::make_unique<TDataSession>();
    session->SetRemote(true);
    session->RemotePort = server_->Port();
    session->RemoteWaitTime = 5;
    session->RemoteUser = kUser;
    session->RemotePassword = password;
    return session;
  }

  std::unique_ptr<TDataSession> LoggedIn() {
    auto session = Client();
    session->Connect();
    session->Login();
    return session;
  }

  // A raw connection that has sent `bytes`.
  TSocket RawConnection(const std::vector<std::uint8_t>& bytes) {
    TSocket raw;
    EXPECT_TRUE(raw.Connect("127.0.0.1", std::to_string(server_->Port()), 2000));
    EXPECT_TRUE(raw.SendAll(bytes.data(), bytes.size()));
    return raw;
  }

  TempDir dir_{"server_limits"};
  std::unique_ptr<TEngineServer> server_;
};

TEST_F(ServerLimitsTest, ConnectionsOverTheCapAreRefusedUntilOneCloses) {
  StartServer(2);
  auto first = LoggedIn();
  auto second = LoggedIn();
  auto third = Client();
  EXPECT_EQ(ErrorCodeOf([&] { third->Connect(); }), ENGINE_REMOTEMAXCONNECT);
  EXPECT_FALSE(third->Connected());
  EXPECT_EQ(server_->RefusedConnections(), 1u);
  // The two served sessions are untouched.
  EXPECT_FALSE(first->OpenDirectory("DbGarvento", "")->TableExists("FLOTA", false));
  EXPECT_FALSE(second->OpenDirectory("DbGarvento", "")->TableExists("FLOTA", false));

  first->Logout();
  EXPECT_TRUE(Eventually([&] { return ErrorCodeOf([&] { third->Connect(); }) == 0; }));
  third->Login();
  EXPECT_FALSE(third->OpenDirectory("DbGarvento", "")->TableExists("FLOTA", false));
}

TEST_F(ServerLimitsTest, ThreeWrongPasswordsEndTheServerSession) {
  StartServer();
  auto intruder = Client("mala");
  intruder->SetRemoteLoginHandler([](std::string& user, std::string& password) {
    user = kUser;
    password = "otra-mala";
    return true;
  });
  intruder->Connect();
  const std::uint32_t id = intruder->SessionId();
  EXPECT_EQ(server_->SessionCount(), 1u);
  EXPECT_EQ(ErrorCodeOf([&] { intruder->Login(); }), ENGINE_REMOTEINVLOGIN);
  EXPECT_FALSE(intruder->Connected());
  EXPECT_TRUE(Eventually([&] { return server_->SessionCount() == 0; }));
  // The session cannot be resumed either.
  EXPECT_EQ(ErrorCodeOf([&] { intruder->CheckConnected(); }), ENGINE_REMOTENOLOGIN);
  EXPECT_EQ(intruder->SessionId(), id);
}

TEST_F(ServerLimitsTest, WrongLoginsAreAnsweredLaterEachTimeWhileOthersAreServed) {
  constexpr int kDelayMs = 500;
  StartServer(256, kDelayMs);
  auto worker = LoggedIn();
  TDataDirectory* database = worker->OpenDirectory("DbGarvento", "");

  auto guesser = Client();
  guesser->Connect();
  TRemoteClient& client = guesser->RemoteClient();
  const auto wrong_login = [&] {
    client.StartRequest(REQUEST_LOGIN);
    client.WriteText(kUser);
    client.WriteText("adivina");
    client.EndRequest();
    client.SendRequest();
    client.ReceiveReply();
    return client.GetReplyCode();
  };
  Clock::time_point start = Clock::now();
  EXPECT_EQ(wrong_login(), ENGINE_REMOTEINVLOGIN);
  EXPECT_GE(MillisecondsSince(start), kDelayMs);

  // The second failure waits twice as long; the worker is answered while
  // the guesser still waits.
  std::atomic<bool> guessed{false};
  std::thread second([&] {
    start = Clock::now();
    EXPECT_EQ(wrong_login(), ENGINE_REMOTEINVLOGIN);
    EXPECT_GE(MillisecondsSince(start), 2 * kDelayMs);
    guessed = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(database->TableExists("FLOTA", false));
  EXPECT_FALSE(guessed);
  second.join();
}

TEST_F(ServerLimitsTest, GarbageSendersAreDisconnectedWhileAnotherClientWorks) {
  StartServer();
  auto worker = LoggedIn();
  TDataDirectory* database = worker->OpenDirectory("DbGarvento", "");
  std::atomic<bool> done{false};
  std::atomic<int> answered{0};
  std::atomic<int> failed{0};
  std::thread work([&] {
    while (!done) {
      try {
        if (!database->TableExists("FLOTA", false)) ++answered;
      } catch (const EEngineError&) {
        ++failed;
      }
    }
  });

  // A connection that shook hands properly and then sends nonsense, and
  // connections that never spoke the protocol.
  TFrameBuilder connect;
  connect.Begin(REQUEST_CONNECTPARAMS);
  connect.WriteI64(kClientVersion);
  connect.WriteBool(true);
  connect.WriteText("intruso1");
  connect.WriteU32(1);
  connect.End(false);
  std::vector<std::uint8_t> after_handshake(connect.Frame().begin(), connect.Frame().end());
  for (std::uint8_t byte : {0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0, 0, 0}) after_handshake.push_back(byte);
  const std::vector<std::vector<std::uint8_t>> senders = {
      after_handshake,
      {'G', 'E', 'T', ' ', '/', ' ', 'H', 'T', 'T', 'P', '/', '1', '.', '1'},
      {5, 0, 0, 0, 1, 0, 0, 0, 0, 0},
  };
  for (int round = 0; round < 3; ++round) {
    for (const auto& bytes : senders) {
      TSocket raw = RawConnection(bytes);
      std::vector<std::uint8_t> reply;
      // Whatever the server answers first, it ends with an error reply and
      // the connection closes.
      TReceiveResult result = TReceiveResult::kFrame;
      std::uint16_t last_code = 0;
      while ((result = ReceiveFrame(raw, reply, 2000)) == TReceiveResult::kFrame) {
        last_code = ReadFrameHeader(reply.data()).code;
      }
      EXPECT_EQ(last_code, ENGINE_REMOTEINVREQUEST);
      EXPECT_EQ(result, TReceiveResult::kClosed);
    }
  }
  done = true;
  work.join();
  EXPECT_GT(answered, 0);
  EXPECT_EQ(failed, 0);
  EXPECT_FALSE(database->TableExists("FLOTA", false));
}

TEST_F(ServerLimitsTest, ALateCallbackAnswerIsDroppedUnanswered) {
  StartServer();
  auto session = LoggedIn();
  TDataDirectory* database = session->OpenDirectory("DbGarvento", "");
  // An answer to a callback whose request has ended: the client waits for
  // no reply, so an answer from the server would be taken for the reply of
  // the next request.
  TRemoteClient& client = session->RemoteClient();
  const std::uint64_t executed = server_->ExecutedRequests();
  client.StartRequest(REQUEST_CALLBACKRESPONSE);
  client.WriteBool(true);
  client.EndRequest();
  client.SendRequest();
  EXPECT_FALSE(database->TableExists("FLOTA", false));
  EXPECT_EQ(server_->ExecutedRequests() - executed, 1u);
}

TEST_F(ServerLimitsTest, ErrorRepliesNameTheDatabaseNotItsFolder) {
  StartServer();
  {
    TDataSession local;
    TDataCursor cursor(*local.OpenDirectory("FLOTA", dir_.Path() + "/"));
    cursor.SetTableName("VEHICULOS");
    cursor.SetExclusive(true);
    TCreateTableParams params = cursor_testing::VehiclesTable();
    CreateTable(cursor, params);
  }
  auto session = LoggedIn();
  TDataDirectory* database = session->OpenDirectory("DbGarvento", "");
  // Raised on the server with the folder as the database text, and with
  // the table file's path as the table text.
  const auto caught = [](auto&& action) {
    try {
      action();
    } catch (const EEngineError& e) {
      return e;
    }
    ADD_FAILURE() << "no error";
    return EEngineError(ENGINE_REMOTEUNKNOWN);
  };
  TDataCursor vehicles(*database);
  vehicles.SetTableName("VEHICULOS");
  vehicles.Open();
  const EEngineError no_index = caught([&] { vehicles.SetIndexName("NOHAY"); });
  EXPECT_EQ(no_index.ErrorDatabase(), "DbGarvento");
  TDataCursor missing(*database);
  missing.SetTableName("NOEXISTE");
  const EEngineError no_table = caught([&] { missing.Open(); });
  EXPECT_EQ(no_table.ErrorTable(), "NOEXISTE.DAT");
  for (const EEngineError* e : {&no_index, &no_table}) {
    for (int item = 0; item < 7; ++item) {
      EXPECT_EQ(e->Context(item).find(dir_.Path()), std::string::npos) << item << ": " << e->Context(item);
    }
  }
}

struct TFolderCase {
  const char* text;
  const char* shown;
};

class HideServerFoldersTest : public ::testing::TestWithParam<TFolderCase> {};

TEST_P(HideServerFoldersTest, FoldersBecomeDatabaseNamesOrVanishFromPaths) {
  TServerOptions options;
  options.databases = {{"DbGarvento", "/srv/flota/Datos/"}, {"Taller", "/srv/flota/Datos/taller"}};
  EXPECT_EQ(HideServerFolders(options, GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HideServerFoldersTest,
    ::testing::Values(TFolderCase{"/srv/flota/Datos", "DbGarvento"},
                      TFolderCase{"/srv/flota/Datos/", "DbGarvento"},
                      TFolderCase{"/srv/flota/Datos/FLOTA.DAT", "FLOTA.DAT"},
                      TFolderCase{"/srv/flota/Datos/taller/MOTOR.IDX", "MOTOR.IDX"},
                      TFolderCase{"/srv/flota/Datos/taller/", "Taller"},
                      TFolderCase{"rename '/srv/flota/Datos/A.DAT' to /srv/flota/Datos/B.DAT: busy",
                                  "rename 'A.DAT' to B.DAT: busy"},
                      TFolderCase{"/srv/flota/DatosViejos/A.DAT", "/srv/flota/DatosViejos/A.DAT"},
                      TFolderCase{"/copia/srv/flota/Datos/A.DAT", "/copia/srv/flota/Datos/A.DAT"},
                      TFolderCase{"FLOTA", "FLOTA"}, TFolderCase{"", ""}));

TEST(HideServerFoldersRelativeTest, RelativeFoldersAreHiddenAsGivenAndResolved) {
  TServerOptions options;
  options.databases = {{"Taller", "taller_datos"}};
  const std::string absolute = IncludeTrailingBackslash(GetCurrentDirText()) + "taller_datos/MOTOR.DAT";
  EXPECT_EQ(HideServerFolders(options, absolute), "MOTOR.DAT");
  EXPECT_EQ(HideServerFolders(options, "taller_datos/MOTOR.DAT"), "MOTOR.DAT");
  EXPECT_EQ(HideServerFolders(options, "mi_taller_datos/MOTOR.DAT"), "mi_taller_datos/MOTOR.DAT");
}

}  // namespace
}  // namespace engine::remote
