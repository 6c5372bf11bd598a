// The server against clients that take too much or behave badly: the
// connection cap, wrong logins (answered late, the session closed after the
// third), garbage frames while others work, and error texts that would show
// the server's folders.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <atomic>
#include <functional>
#include <mutex>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/base/errors.h"
#include "engine/core/remote/client.h"
#include "engine/core/remote/frame_io.h"
#include "engine/core/remote/server/server.h"
#include "engine/core/remote/server/server_session.h"
#include "engine/core/session.h"
#include "engine/files/support.h"
#include "tests/engine/core/cursor_fixture.h"
#include "tests/engine/test_support.h"
#include "tests/support/eventually.h"

namespace engine::remote {
namespace server_limits_test {

using engine::testing::ErrorCodeOf;
using storage_testing::TempDir;
using Clock = std::chrono::steady_clock;

constexpr const char* kUser = "jefe";
constexpr const char* kPassword = "clave-de-prueba";
constexpr const char* kOtherUser = "mecanico";

using garvento::testing::Eventually;

long long MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class ServerLimitsTest : public ::testing::Test {
 protected:
  void StartServer(std::size_t max_connections = 256, int login_delay_ms = 0,
                   const std::function<void(TServerOptions&)>& adjust = {}) {
    ASSERT_TRUE(dir_.Ok());
    TServerOptions options;
    options.port = 0;
    options.databases = {{"DbGarvento", dir_.Path()}};
    options.login_check = [](const std::string& user, const std::string& password) {
      return (user == kUser || user == kOtherUser) && password == kPassword;
    };
    options.max_connections = max_connections;
    options.login_delay_ms = login_delay_ms;
    // Over TCP, as clients of other machines: the limits are the server's,
    // whichever way a client came, and this keeps the TCP way covered.
    options.local_channel = false;
    options.log = [this](const std::string& line) {
      std::lock_guard lock(log_mutex_);
      log_.push_back(line);
    };
    if (adjust) adjust(options);
    server_ = std::make_unique<TEngineServer>(options);
    ASSERT_TRUE(server_->Start());
  }

  std::unique_ptr<TDataSession> Client(const std::string& password = kPassword, const std::string& user = kUser) {
    auto session = std::make_unique<TDataSession>();
    session->SetRemote(true);
    session->RemotePort = server_->Port();
    session->RemoteWaitTime = 5;
    session->RemoteUser = user;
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

  // The log lines that contain every one of `parts`.
  std::size_t LogLines(const std::vector<std::string>& parts) {
    std::lock_guard lock(log_mutex_);
    return static_cast<std::size_t>(std::count_if(log_.begin(), log_.end(), [&](const std::string& line) {
      return std::all_of(parts.begin(), parts.end(),
                         [&](const std::string& part) { return line.find(part) != std::string::npos; });
    }));
  }

  // Declared before the server, which logs until it is gone.
  std::mutex log_mutex_;
  std::vector<std::string> log_;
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
  // One more stays connected, half a frame sent, until the end: the worker
  // must be served while it hangs there.
  TSocket stalled = RawConnection({5, 0, 0});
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
  // On a loaded machine the rounds above can end before the worker's first
  // answer; it gets a bounded while longer, the stalled sender still there.
  EXPECT_TRUE(Eventually([&] { return answered > 0; }, std::chrono::milliseconds(20000)));
  done = true;
  work.join();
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

// The handshake a raw connection sends first.
std::vector<std::uint8_t> ConnectFrame(const std::string& identity) {
  TFrameBuilder connect;
  connect.Begin(REQUEST_CONNECTPARAMS);
  connect.WriteI64(kClientVersion);
  connect.WriteBool(true);
  connect.WriteText(identity);
  connect.WriteU32(1);
  connect.End(false);
  return {connect.Frame().begin(), connect.Frame().end()};
}

// A frame header announcing `total` bytes of request `code`.
std::vector<std::uint8_t> AnnouncedHeader(std::uint32_t total, std::uint16_t code) {
  std::vector<std::uint8_t> header(kFrameHeaderSize);
  WriteFrameHeader(header.data(), {total, code, total - static_cast<std::uint32_t>(kFrameHeaderSize)});
  return header;
}

// True when the server closes the connection within `ms` (whatever it
// sends before).
bool ClosedWithin(const TSocket& socket, int ms) {
  const auto until = Clock::now() + std::chrono::milliseconds(ms);
  std::uint8_t scratch[4096];
  while (Clock::now() < until) {
    if (socket.WaitReadable(50) == TSocket::TWait::kTimeout) continue;
    if (socket.ReadSome(scratch, sizeof scratch) <= 0) return true;
  }
  return false;
}

TEST_F(ServerLimitsTest, HugeFramesBeforeLoginAreRefusedWithoutRoomMadeForThem) {
  StartServer();
  const std::size_t heap_before = ::mallinfo2().uordblks;
  // Announced in the handshake itself and in the first request after it:
  // each connection is closed, and no 64 MB is ever made ready.
  std::vector<TSocket> sockets;
  for (int i = 0; i < 20; ++i) {
    std::vector<std::uint8_t> bytes;
    if (i % 2 == 1) bytes = ConnectFrame("grande" + std::to_string(i));
    const auto header = AnnouncedHeader(64u << 20, i % 2 == 1 ? REQUEST_LOGIN : REQUEST_CONNECTPARAMS);
    bytes.insert(bytes.end(), header.begin(), header.end());
    sockets.push_back(RawConnection(bytes));
  }
  for (const TSocket& socket : sockets) EXPECT_TRUE(ClosedWithin(socket, 3000));
  EXPECT_LT(::mallinfo2().uordblks, heap_before + (16u << 20));
  // Logged in, a client may send big frames: 2 MB (that no compression
  // shrinks) are read whole and answered, and the connection goes on.
  auto session = LoggedIn();
  TDataDirectory* database = session->OpenDirectory("DbGarvento", "");
  EXPECT_FALSE(database->TableExists("FLOTA", false));
  TRemoteClient& client = session->RemoteClient();
  std::string noise(2u << 20, ' ');
  std::uint32_t seed = 12345;
  for (char& c : noise) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 24);
  }
  client.StartRequest(REQUEST_ADDPASSWORD);
  client.WriteText(noise);
  client.EndRequest();
  ASSERT_GT(client.RequestHeader().total_length, 1u << 20);
  client.SendRequest();
  client.ReceiveReply();
  // Too long for a password: an error reply, not a closed connection.
  EXPECT_NE(client.GetReplyCode(), 0);
  EXPECT_FALSE(database->TableExists("FLOTA", false));
}

TEST_F(ServerLimitsTest, AFrameAfterLoginTakesRoomOnlyAsItsBytesCome) {
  StartServer();
  std::vector<std::uint8_t> bytes = ConnectFrame("goteo");
  TSocket raw = RawConnection(bytes);
  std::vector<std::uint8_t> reply;
  ASSERT_EQ(ReceiveFrame(raw, reply, 2000), TReceiveResult::kFrame);
  TFrameBuilder login;
  login.Begin(REQUEST_LOGIN);
  login.WriteText(kUser);
  login.WriteText(kPassword);
  login.End(false);
  ASSERT_TRUE(raw.SendAll(login.Frame().data(), login.Frame().size()));
  ASSERT_EQ(ReceiveFrame(raw, reply, 2000), TReceiveResult::kFrame);
  ASSERT_EQ(ReadFrameHeader(reply.data()).code, 0);
  const std::size_t heap_before = ::mallinfo2().uordblks;
  // 64 MB announced, 100 KB sent: the server holds about what came.
  const auto header = AnnouncedHeader(64u << 20, REQUEST_ADDPASSWORD);
  ASSERT_TRUE(raw.SendAll(header.data(), header.size()));
  const std::vector<std::uint8_t> some(100u << 10, 0);
  ASSERT_TRUE(raw.SendAll(some.data(), some.size()));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_LT(::mallinfo2().uordblks, heap_before + (8u << 20));
}

TEST_F(ServerLimitsTest, ASlowHandshakeIsCutAtTheLoginTime) {
  StartServer(256, 0, [](TServerOptions& options) { options.login_timeout_seconds = 1; });
  const std::vector<std::uint8_t> connect = ConnectFrame("lento");
  TSocket raw;
  ASSERT_TRUE(raw.Connect("127.0.0.1", std::to_string(server_->Port()), 2000));
  // One byte every 150 ms: the frame would take seconds.
  const auto start = Clock::now();
  bool closed = false;
  for (std::size_t i = 0; i < connect.size() && !closed && MillisecondsSince(start) < 5000; ++i) {
    if (!raw.SendAll(&connect[i], 1)) break;
    closed = ClosedWithin(raw, 150);
  }
  EXPECT_TRUE(closed || ClosedWithin(raw, 1000));
  EXPECT_LT(MillisecondsSince(start), 2500);
  // Shaken hands but never logged in: cut as well, and the session goes.
  TSocket idle = RawConnection(connect);
  EXPECT_TRUE(ClosedWithin(idle, 2500));
  EXPECT_TRUE(Eventually([&] { return server_->SessionCount() == 0; }));
  EXPECT_GE(LogLines({"ended", "no login in time"}), 2u);
}

TEST_F(ServerLimitsTest, IdleConnectionsDoNotKeepARealClientOut) {
  StartServer(256, 0, [](TServerOptions& options) {
    options.login_timeout_seconds = 5;
    options.max_unauthenticated = 64;
  });
  {
    TDataSession local;
    TDataCursor cursor(*local.OpenDirectory("FLOTA", dir_.Path() + "/"));
    cursor.SetTableName("VEHICULOS");
    cursor.SetExclusive(true);
    TCreateTableParams params = cursor_testing::VehiclesTable();
    CreateTable(cursor, params);
    cursor.SetExclusive(false);
    cursor.Open();
    for (std::int32_t code = 1; code <= 50; ++code) {
      auto record = cursor_testing::NewRecord(cursor);
      cursor_testing::PutInt(cursor, record, cursor_testing::kCodigo, code);
      std::string marca = "M";
      marca += std::to_string(code);
      cursor_testing::PutString(cursor, record, cursor_testing::kMarca, marca);
      cursor_testing::PutInt(cursor, record, cursor_testing::kKm, code * 10);
      cursor.AppendRecord(record.data());
    }
  }
  std::vector<TSocket> idle;
  for (int i = 0; i < 300; ++i) {
    TSocket raw;
    ASSERT_TRUE(raw.Connect("127.0.0.1", std::to_string(server_->Port()), 2000));
    idle.push_back(std::move(raw));
  }
  // Long before the idle ones would time out, a real client logs in and
  // reads every record.
  const auto start = Clock::now();
  auto session = LoggedIn();
  TDataCursor cursor(*session->OpenDirectory("DbGarvento", ""));
  cursor.SetTableName("VEHICULOS");
  cursor.Open();
  std::vector<std::uint8_t> record(cursor.RecordSize());
  int read = 0;
  cursor.SetToBegin();
  while (read < 100 && cursor.GetNextRecord(record.data()) == 0) ++read;
  EXPECT_EQ(read, 50);
  EXPECT_LT(MillisecondsSince(start), 4000);
  EXPECT_EQ(server_->RefusedConnections(), 0u);
}

TEST_F(ServerLimitsTest, WrongLoginsCountByAddressAndUserAcrossConnections) {
  constexpr int kDelayMs = 200;
  StartServer(256, kDelayMs);
  const auto wrong_login = [&](TDataSession& session) {
    TRemoteClient& client = session.RemoteClient();
    client.StartRequest(REQUEST_LOGIN);
    client.WriteText(kUser);
    client.WriteText("adivina");
    client.EndRequest();
    const auto start = Clock::now();
    client.SendRequest();
    client.ReceiveReply();
    EXPECT_EQ(client.GetReplyCode(), ENGINE_REMOTEINVLOGIN);
    return MillisecondsSince(start);
  };
  auto first = Client();
  auto second = Client();
  first->Connect();
  second->Connect();
  EXPECT_GE(wrong_login(*first), kDelayMs);
  EXPECT_GE(wrong_login(*second), 2 * kDelayMs);
  // Another user logging in from the same address clears nothing of the
  // guesser's count.
  auto other = Client(kPassword, kOtherUser);
  other->Connect();
  other->Login();
  EXPECT_GE(wrong_login(*first), 3 * kDelayMs);
  EXPECT_EQ(LogLines({"wrong login as jefe from 127.0.0.1"}), 3u);
  EXPECT_EQ(LogLines({"user mecanico logged in"}), 1u);
  other->Logout();
  EXPECT_TRUE(Eventually([&] { return LogLines({"user mecanico logged out"}) == 1; }));
  EXPECT_TRUE(Eventually([&] { return LogLines({"connection from 127.0.0.1", "ended"}) >= 1; }));
}

TEST_F(ServerLimitsTest, AListenFailureSaysWhy) {
  StartServer();
  TServerOptions options;
  options.port = server_->Port();
  std::vector<std::string> lines;
  options.log = [&](const std::string& line) { lines.push_back(line); };
  TEngineServer second(options);
  EXPECT_FALSE(second.Start());
  EXPECT_EQ(second.ListenError(), std::strerror(EADDRINUSE));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(std::strerror(EADDRINUSE)), std::string::npos) << lines[0];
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

}  // namespace server_limits_test
}  // namespace engine::remote
