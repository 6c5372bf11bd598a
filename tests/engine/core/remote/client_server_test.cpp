// The remote client against the database server started in this process on
// 127.0.0.1 with a port the system picks: handshakes, login, databases,
// compression, dropped connections, replayed requests and hostile peers.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/database.h"
#include "engine/base/errors.h"
#include "engine/core/remote/client.h"
#include "engine/core/remote/frame_io.h"
#include "engine/core/remote/server/server.h"
#include "engine/core/session.h"
#include "engine/files/support.h"
#include "tests/engine/core/remote/raw_session.h"
#include "tests/engine/core/storage/storage_fixture.h"
#include "tests/engine/test_support.h"
#include "tests/support/eventually.h"

namespace engine::remote {
namespace client_server_test {

using engine::testing::ErrorCodeOf;
using storage_testing::TempDir;

constexpr const char* kUser = "jefe";
constexpr const char* kPassword = "clave-de-prueba";

using garvento::testing::Eventually;

class RemoteServerTest : public ::testing::Test {
 protected:
  void StartServer(std::uint32_t drop_at = 0, bool drop_executes = false, int timeout_seconds = 300) {
    ASSERT_TRUE(dir_.Ok());
    TServerOptions options;
    options.port = 0;
    options.databases = {{"DbGarvento", dir_.Path()}};
    options.login_check = [](const std::string& user, const std::string& password) {
      return user == kUser && password == kPassword;
    };
    options.drop_at_request = drop_at;
    options.drop_executes = drop_executes;
    options.session_timeout_seconds = timeout_seconds;
    options.login_delay_ms = 0;  // wrong logins are answered at once here
    options.local_channel = local_channel_;
    server_ = std::make_unique<TEngineServer>(options);
    ASSERT_TRUE(server_->Start());
  }

  std::unique_ptr<TDataSession> Client(bool compress = false) {
    auto session = std::make_unique<TDataSession>();
    session->SetRemote(true);
    session->SetNoCompression(!compress);
    session->RemotePort = server_->Port();
    session->RemoteWaitTime = 5;
    session->RemoteUser = kUser;
    session->RemotePassword = kPassword;
    return session;
  }

  std::unique_ptr<TDataSession> LoggedIn(bool compress = false) {
    auto session = Client(compress);
    session->Connect();
    session->Login();
    session->SendSessionParams();
    return session;
  }

  // Every connection is dropped when its third request arrives,
  // unexecuted: each request still runs once, in one session.
  void ExpectDroppedConnectionsResumed() {
    StartServer(3, false);
    auto session = LoggedIn();
    const std::uint32_t id = session->SessionId();
    TDataDirectory* database = session->OpenDirectory("DbGarvento", "");
    const std::uint64_t before = server_->ExecutedRequests();
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(database->TableExists("FLOTA", false));
    EXPECT_EQ(server_->ExecutedRequests() - before, 6u);  // each ran once
    EXPECT_EQ(server_->ReplayedRequests(), 0u);
    EXPECT_EQ(session->SessionId(), id);
    EXPECT_EQ(server_->SessionCount(), 1u);
  }

  // Request 2 of each connection runs, then its connection drops: the
  // resent request gets the stored reply.
  void ExpectLostReplyReplayed() {
    StartServer(2, true);
    auto session = Client();
    session->Connect();
    session->Login();                                                     // request 1
    TDataDirectory* database = session->OpenDirectory("DbGarvento", "");  // request 2: lost reply
    EXPECT_EQ(server_->OpenDatabaseCount(session->SessionId()), 1u);
    EXPECT_EQ(server_->ReplayedRequests(), 1u);
    EXPECT_EQ(server_->SessionCount(), 1u);
    // The replayed reply carried the handle of the one open.
    EXPECT_FALSE(database->TableExists("FLOTA", false));

    // From here every other request loses its reply and is resent, and each
    // request is byte-identical to the one before: each still runs once.
    const std::uint64_t executed = server_->ExecutedRequests();
    const std::uint64_t replayed = server_->ReplayedRequests();
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(database->TableExists("FLOTA", false));
    EXPECT_EQ(server_->ExecutedRequests() - executed, 4u);
    EXPECT_EQ(server_->ReplayedRequests() - replayed, 4u);
    EXPECT_EQ(server_->OpenDatabaseCount(session->SessionId()), 1u);
  }

  TempDir dir_{"remote_srv"};
  std::unique_ptr<TEngineServer> server_;
  // Offer the same-machine channel (which the clients here, on the
  // loopback, then take).
  bool local_channel_ = true;
};

class RemoteCompressionTest : public RemoteServerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RemoteCompressionTest, SessionAndDatabaseRequestsRoundTrip) {
  StartServer();
  std::ofstream(dir_.Path("FLOTA.DAT")).put('x');
  auto session = LoggedIn(GetParam());
  EXPECT_TRUE(session->LoggedIn());
  EXPECT_EQ(session->ServerVersion(), kServerVersion);
  EXPECT_NE(session->SessionId(), 0u);

  TDataDirectory* database = session->OpenDirectory("DbGarvento", "");
  ASSERT_NE(database, nullptr);
  EXPECT_NE(database->RemoteHandle, 0u);
  // A second open of the same name is the client's own business.
  EXPECT_EQ(session->OpenDirectory("dbgarvento", ""), database);
  EXPECT_EQ(server_->OpenDatabaseCount(session->SessionId()), 1u);

  std::vector<std::string> names;
  database->GetTableNames(names);
  EXPECT_EQ(names, std::vector<std::string>{"FLOTA"});
  EXPECT_TRUE(database->TableExists("FLOTA", false));
  EXPECT_FALSE(database->TableExists("AVERIAS", false));
  database->StartTransaction();
  database->Commit();
  EXPECT_FALSE(database->InTransaction());
  session->SetLockWaitTime(250);  // forwarded while logged in
  session->AddPassword("tabla");
  session->RemoveAllPasswords();

  session->CloseDirectory(database);
  EXPECT_EQ(server_->OpenDatabaseCount(session->SessionId()), 1u);
  session->CloseDirectory(database);
  EXPECT_EQ(server_->OpenDatabaseCount(session->SessionId()), 0u);
  EXPECT_TRUE(session->Directories().empty());

  session->Logout();
  EXPECT_FALSE(session->Connected());
  EXPECT_TRUE(Eventually([&] { return server_->SessionCount() == 0; }));
}

INSTANTIATE_TEST_SUITE_P(PlainAndCompressed, RemoteCompressionTest, ::testing::Bool());

TEST_F(RemoteServerTest, ThreeWrongLoginsRaiseInvalidLogin) {
  StartServer();
  auto session = Client();
  session->RemoteUser.clear();
  session->RemotePassword.clear();
  std::vector<std::string> seen;
  session->SetRemoteLoginHandler([&](std::string& user, std::string& password) {
    seen.push_back(user + "/" + password);
    user = kUser;
    password = "wrong";
    return true;
  });
  session->Connect();
  EXPECT_EQ(ErrorCodeOf([&] { session->Login(); }), ENGINE_REMOTEINVLOGIN);
  EXPECT_EQ(seen, (std::vector<std::string>{"/", "/", "/"}));
  EXPECT_FALSE(session->Connected());
  EXPECT_FALSE(session->LoggedIn());
}

TEST_F(RemoteServerTest, RightPasswordAfterWrongOnesLogsIn) {
  StartServer();
  auto session = Client();
  session->RemotePassword = "wrong";
  int asked = 0;
  session->SetRemoteLoginHandler([&](std::string& user, std::string& password) {
    user = kUser;
    password = ++asked == 2 ? kPassword : "still wrong";
    return true;
  });
  session->Connect();
  session->Login();
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(session->LoggedIn());
}

TEST_F(RemoteServerTest, RefusedLoginHandlerAbortsSilently) {
  StartServer();
  auto session = Client();
  session->RemotePassword.clear();
  session->SetRemoteLoginHandler([](std::string&, std::string&) { return false; });
  session->Connect();
  EXPECT_THROW(session->Login(), ERemoteLoginAborted);
  EXPECT_FALSE(session->Connected());
}

TEST_F(RemoteServerTest, ServerRefusalsArriveAsEngineErrors) {
  StartServer();
  auto anonymous = Client();
  anonymous->Connect();
  EXPECT_EQ(ErrorCodeOf([&] { anonymous->OpenDirectory("DbGarvento", ""); }), ENGINE_REMOTENOTAUTH);
  EXPECT_TRUE(anonymous->Directories().empty());

  auto session = LoggedIn();
  try {
    session->OpenDirectory("/etc", "");
    ADD_FAILURE() << "an unknown database opened";
  } catch (const EEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), ENGINE_REMOTENODB);
    EXPECT_EQ(e.ErrorServer(), "127.0.0.1");
    EXPECT_EQ(e.ErrorDatabase(), "/etc");
  }
  TDataDirectory* database = session->OpenDirectory("DbGarvento", "");
  EXPECT_EQ(ErrorCodeOf([&] { database->TableExists("../../etc/passwd", false); }), ENGINE_REMOTEINVREQUEST);

  // A request the server does not serve is answered, and the connection
  // stays usable.
  TRemoteClient& client = session->RemoteClient();
  for (std::uint16_t code : {std::uint16_t(REQUEST_GETUSERNAMES), std::uint16_t(118), std::uint16_t(4000)}) {
    client.StartRequest(code);
    client.EndRequest();
    client.SendAndReceive();
    EXPECT_EQ(ErrorCodeOf([&] { client.CheckReplyError(); }), ENGINE_REMOTEINVREQUEST) << code;
  }
  // So is a served request that lacks its parameters.
  client.StartRequest(REQUEST_CREATECURSOR);
  client.EndRequest();
  client.SendAndReceive();
  EXPECT_EQ(ErrorCodeOf([&] { client.CheckReplyError(); }), ENGINE_UNCOMPRESS);
  EXPECT_FALSE(database->TableExists("FLOTA", false));
  EXPECT_TRUE(session->Connected());
}

TEST_F(RemoteServerTest, DroppedConnectionsAreResumedWithoutErrors) { ExpectDroppedConnectionsResumed(); }

TEST_F(RemoteServerTest, ARequestWhoseReplyWasLostIsReplayedNotRunAgain) { ExpectLostReplyReplayed(); }

// The same over TCP: the server offers no same-machine channel, so the
// reconnects go the way every other client's do.
class RemoteServerTcpTest : public RemoteServerTest {
 protected:
  RemoteServerTcpTest() { local_channel_ = false; }
};

TEST_F(RemoteServerTcpTest, DroppedConnectionsAreResumedWithoutErrors) { ExpectDroppedConnectionsResumed(); }

TEST_F(RemoteServerTcpTest, ARequestWhoseReplyWasLostIsReplayedNotRunAgain) { ExpectLostReplyReplayed(); }

// The session counts each frame and its bytes as they cross the wire: one
// request and its reply per table-name read, with their sizes; a local
// session counts nothing.
TEST_F(RemoteServerTcpTest, TheSessionCountsRequestsRepliesAndBytes) {
  StartServer();
  std::ofstream(dir_.Path("FLOTA.DAT")).put('x');
  auto session = LoggedIn();
  const TRemoteTraffic& traffic = session->RemoteTraffic();
  // Connect, login and the session's settings: three exchanges.
  EXPECT_EQ(traffic.Requests, 3u);
  EXPECT_EQ(traffic.Replies, 3u);
  EXPECT_EQ(traffic.ByCode[REQUEST_LOGIN], 1u);
  EXPECT_EQ(traffic.ByCode[REQUEST_SESSIONPARAMS], 1u);
  TDataDirectory* database = session->OpenDirectory("DbGarvento", "");
  ASSERT_NE(database, nullptr);

  const TRemoteTraffic before = traffic;
  std::vector<std::string> names;
  database->GetTableNames(names);
  database->GetTableNames(names);
  const TRemoteClient& client = session->RemoteClient();
  EXPECT_EQ(traffic.Requests - before.Requests, 2u);
  EXPECT_EQ(traffic.Replies - before.Replies, 2u);
  EXPECT_EQ(traffic.ByCode[REQUEST_GETTABLENAMES] - before.ByCode[REQUEST_GETTABLENAMES], 2u);
  EXPECT_EQ(traffic.BytesSent - before.BytesSent, 2u * client.RequestHeader().total_length);
  EXPECT_EQ(traffic.BytesReceived - before.BytesReceived, 2u * client.ReplyHeader().total_length);
  EXPECT_GT(client.ReplyHeader().total_length, client.RequestHeader().total_length);

  EXPECT_EQ(names, std::vector<std::string>{"FLOTA"});
  session->CloseDirectory(database);

  TDataSession local;
  EXPECT_EQ(local.RemoteTraffic().Requests, 0u);
  EXPECT_EQ(local.RemoteTraffic().BytesReceived, 0u);
}

TEST_F(RemoteServerTest, AServerThatIsGoneReportsTheFailedReconnect) {
  StartServer();
  auto session = LoggedIn();
  server_->Stop();
  EXPECT_EQ(ErrorCodeOf([&] { session->OpenDirectory("DbGarvento", ""); }), ENGINE_REMOTECONNECT);
  EXPECT_FALSE(session->Connected());
}

TEST_F(RemoteServerTest, GarbageFramesCloseOnlyTheirConnection) {
  StartServer();
  auto session = LoggedIn();
  const std::vector<std::vector<std::uint8_t>> garbage = {
      {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0},          // far over the cap
      {3, 0, 0, 0, 1, 0, 0, 0, 0, 0},                      // shorter than its header
      {'G', 'E', 'T', ' ', '/', ' ', 'H', 'T', 'T', 'P'},  // not this protocol at all
      {12, 0, 0, 0, 82, 0, 9, 0, 0, 0, 0, 0},              // lengths disagree
  };
  for (const auto& bytes : garbage) {
    TSocket raw;
    ASSERT_TRUE(raw.Connect("127.0.0.1", std::to_string(server_->Port()), 2000));
    ASSERT_TRUE(raw.SendAll(bytes.data(), bytes.size()));
    std::vector<std::uint8_t> reply;
    ASSERT_EQ(ReceiveFrame(raw, reply, 2000), TReceiveResult::kFrame);
    EXPECT_EQ(ReadFrameHeader(reply.data()).code, ENGINE_REMOTEINVREQUEST);
    EXPECT_EQ(ReceiveFrame(raw, reply, 2000), TReceiveResult::kClosed);
  }
  // A handshake with truncated parameters is refused too.
  TFrameBuilder connect;
  connect.Begin(REQUEST_CONNECTPARAMS);
  connect.WriteU16(1);
  connect.End(false);
  TSocket raw;
  ASSERT_TRUE(raw.Connect("127.0.0.1", std::to_string(server_->Port()), 2000));
  ASSERT_TRUE(raw.SendAll(connect.Frame().data(), connect.Frame().size()));
  std::vector<std::uint8_t> reply;
  ASSERT_EQ(ReceiveFrame(raw, reply, 2000), TReceiveResult::kFrame);
  EXPECT_EQ(ReadFrameHeader(reply.data()).code, ENGINE_REMOTEINVREQUEST);

  TDataDirectory* database = session->OpenDirectory("DbGarvento", "");
  EXPECT_FALSE(database->TableExists("FLOTA", false));
  EXPECT_EQ(server_->SessionCount(), 1u);
}

TEST_F(RemoteServerTest, ReconnectNeedsAKnownSessionFromTheSameClient) {
  StartServer();
  auto session = LoggedIn();
  // Neither a known id from another client nor an unknown id resumes.
  for (const bool known_id : {true, false}) {
    TFrameBuilder reconnect;
    reconnect.Begin(REQUEST_RECONNECT);
    reconnect.WriteI64(kClientVersion);
    reconnect.WriteU32(known_id ? session->SessionId() : session->SessionId() + 1);
    reconnect.WriteBool(true);
    reconnect.WriteText("otra-maquina1");
    reconnect.WriteU32(1);
    reconnect.End(false);
    TSocket raw;
    ASSERT_TRUE(raw.Connect("127.0.0.1", std::to_string(server_->Port()), 2000));
    ASSERT_TRUE(raw.SendAll(reconnect.Frame().data(), reconnect.Frame().size()));
    std::vector<std::uint8_t> reply;
    ASSERT_EQ(ReceiveFrame(raw, reply, 2000), TReceiveResult::kFrame);
    EXPECT_EQ(ReadFrameHeader(reply.data()).code, ENGINE_REMOTENOLOGIN);
  }
  EXPECT_NE(session->OpenDirectory("DbGarvento", ""), nullptr);
}

TEST_F(RemoteServerTest, AReconnectWithItsSecretTakesTheSessionOverFromAStaleConnection) {
  StartServer();
  remote_testing::TRawSession owner;
  ASSERT_TRUE(owner.Connect(server_->Port()));
  ASSERT_EQ(owner.Login(kUser, kPassword), 0);
  ASSERT_EQ(owner.secret.size(), kSessionSecretSize);
  ASSERT_EQ(owner.Request(REQUEST_OPENDATADIR, [](TFrameBuilder& f) { f.WriteText("DbGarvento"); }), 0);
  const std::uint32_t handle = owner.ReplyParams().ReadU32();
  const auto table_exists = [&](TFrameBuilder& f) {
    f.WriteU32(handle);
    f.WriteText("FLOTA");
    f.WriteBool(false);
  };
  // The same client comes back on a new connection while the server still
  // holds the old one (as after a half-open connection).
  remote_testing::TRawSession again;
  ASSERT_EQ(remote_testing::RawReconnect(server_->Port(), {owner.id, remote_testing::kRawIdentity, owner.secret, kUser},
                                         again),
            0);
  // The old connection was closed by the server; the new one carries on
  // with the database still open.
  EXPECT_EQ(owner.Request(REQUEST_TABLEEXISTS, table_exists), -1);
  EXPECT_EQ(again.Request(REQUEST_TABLEEXISTS, table_exists), 0);
  EXPECT_EQ(server_->OpenDatabaseCount(owner.id), 1u);
  EXPECT_EQ(server_->SessionCount(), 1u);
}

TEST_F(RemoteServerTest, SessionsOnSeveralThreadsAreServedTogether) {
  StartServer();
  constexpr int kClients = 4;
  std::vector<std::unique_ptr<TDataSession>> sessions;
  for (int i = 0; i < kClients; ++i) sessions.push_back(LoggedIn(i % 2 == 1));
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (auto& session : sessions) {
    threads.emplace_back([&failures, s = session.get()] {
      try {
        for (int round = 0; round < 20; ++round) {
          TDataDirectory* database = s->OpenDirectory("DbGarvento", "");
          if (database->TableExists("FLOTA", false)) ++failures;
          s->CloseDirectory(database);
        }
      } catch (const std::exception&) {
        ++failures;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(server_->SessionCount(), static_cast<std::size_t>(kClients));
  for (auto& session : sessions) EXPECT_EQ(server_->OpenDatabaseCount(session->SessionId()), 0u);
}

TEST_F(RemoteServerTest, AbandonedSessionIsClosedAfterItsTimeout) {
  StartServer(0, false, 1);
  auto session = LoggedIn();
  session->OpenDirectory("DbGarvento", "");
  const std::uint32_t id = session->SessionId();
  session->Disconnect();  // vanishes without logging out
  EXPECT_EQ(server_->SessionCount(), 1u);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_TRUE(Eventually([&] { return server_->SessionCount() == 0; }));
  EXPECT_EQ(server_->OpenDatabaseCount(id), 0u);
  // Coming back later is refused: the session is gone.
  EXPECT_EQ(ErrorCodeOf([&] { session->CheckConnected(); }), ENGINE_REMOTENOLOGIN);
}

}  // namespace client_server_test
}  // namespace engine::remote
