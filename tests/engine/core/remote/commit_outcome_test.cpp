// A commit's outcome after its session is gone: a workstation that lost its
// connection after sending COMMITTXN logs in again and asks whether the
// commit stood, instead of reporting it lost (and saving twice); the
// client does so by itself when a relay between it and the server cuts the
// connection around a commit.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/remote/client.h"
#include "engine/core/remote/server/server.h"
#include "engine/core/session.h"
#include "engine/files/support.h"
#include "tests/engine/core/cursor_fixture.h"
#include "tests/engine/test_support.h"

namespace engine::remote {
namespace commit_outcome_test {

using storage_testing::TempDir;
using TOutcome = TRemoteClient::TCommitOutcome;

constexpr const char* kPassword = "clave-de-prueba";

class CommitOutcomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    InitializeSupportLibrary();
    {
      TDataSession local;
      TDataCursor cursor(*local.OpenDirectory("FLOTA", dir_.Path() + "/"));
      cursor.SetTableName("VEHICULOS");
      cursor.SetExclusive(true);
      TCreateTableParams params = cursor_testing::VehiclesTable();
      CreateTable(cursor, params);
    }
    TServerOptions options;
    options.port = 0;
    options.local_channel = false;
    options.login_delay_ms = 0;
    options.databases = {{"DbGarvento", dir_.Path()}};
    options.login_check = [](const std::string& user, const std::string& password) {
      return (user == "jefe" || user == "otro") && password == kPassword;
    };
    server_ = std::make_unique<TEngineServer>(options);
    ASSERT_TRUE(server_->Start());
  }

  std::unique_ptr<TDataSession> LoggedIn(const std::string& user = "jefe", int port = 0) {
    auto session = std::make_unique<TDataSession>();
    session->SetRemote(true);
    session->RemotePort = port != 0 ? port : server_->Port();
    session->RemoteWaitTime = 5;
    session->RemoteUser = user;
    session->RemotePassword = kPassword;
    session->Connect();
    session->Login();
    return session;
  }

  // Appends one vehicle in a transaction of its own; `before_commit` runs
  // just before the commit is sent.
  static void CommitOne(TDataSession& session, std::int32_t code, const std::function<void()>& before_commit = {}) {
    TDataDirectory* database = session.OpenDirectory("DbGarvento", "");
    TDataCursor cursor(*database);
    cursor.SetTableName("VEHICULOS");
    cursor.Open();
    database->StartTransaction();
    auto record = cursor_testing::NewRecord(cursor);
    cursor_testing::PutInt(cursor, record, cursor_testing::kCodigo, code);
    cursor_testing::PutString(cursor, record, cursor_testing::kMarca, "M" + std::to_string(code));
    cursor_testing::PutInt(cursor, record, cursor_testing::kKm, code * 10);
    cursor.AppendRecord(record.data());
    if (before_commit) before_commit();
    database->Commit();
  }

  // The vehicles the server holds, read by a session of their own.
  std::int32_t Vehicles() {
    auto reader = LoggedIn();
    TDataCursor cursor(*reader->OpenDirectory("DbGarvento", ""));
    cursor.SetTableName("VEHICULOS");
    cursor.Open();
    return cursor.GetRecordCount();
  }

  TempDir dir_{"commit_outcome"};
  std::unique_ptr<TEngineServer> server_;
};

TEST_F(CommitOutcomeTest, ALaterSessionOfTheSameUserLearnsWhetherTheLastCommitStood) {
  auto first = LoggedIn();
  CommitOne(*first, 1);
  CommitOne(*first, 2);
  const TRemoteClient::TEarlierSession earlier = first->RemoteClient().EarlierSession();
  EXPECT_EQ(earlier.commits_sent, 2u);
  // The session ends on the server (a stop, an administrator) before its
  // client could hear of the commit.
  ASSERT_TRUE(server_->RemoveDataSession(earlier.id));

  auto again = LoggedIn();
  TRemoteClient& client = again->RemoteClient();
  EXPECT_EQ(client.AskCommitOutcome(earlier), TOutcome::kCommitted);
  // One more sent than the server ran: the last never arrived.
  TRemoteClient::TEarlierSession lost = earlier;
  ++lost.commits_sent;
  EXPECT_EQ(client.AskCommitOutcome(lost), TOutcome::kNotCommitted);
  // A wrong secret, another session, or nothing sent tell nothing.
  TRemoteClient::TEarlierSession wrong = earlier;
  wrong.secret[0] = static_cast<char>(wrong.secret[0] ^ 1);
  EXPECT_EQ(client.AskCommitOutcome(wrong), TOutcome::kUnknown);
  TRemoteClient::TEarlierSession other_id = earlier;
  ++other_id.id;
  EXPECT_EQ(client.AskCommitOutcome(other_id), TOutcome::kUnknown);
  TRemoteClient::TEarlierSession none = earlier;
  none.commits_sent = 0;
  EXPECT_EQ(client.AskCommitOutcome(none), TOutcome::kUnknown);
  // Only the user of that login learns anything.
  auto other_user = LoggedIn("otro");
  EXPECT_EQ(other_user->RemoteClient().AskCommitOutcome(earlier), TOutcome::kUnknown);
  // A new login counts its commits afresh.
  EXPECT_EQ(client.EarlierSession().commits_sent, 0u);
}

// A relay between a client and the server that passes every byte, but when
// armed cuts the connection around the client's next request: before it
// reaches the server, or once the server's reply to it comes (which the
// client never gets). `on_cut` runs just before the cut.
class TRelay {
 public:
  enum class TCut { kNone, kBeforeRequest, kAfterReply };

  explicit TRelay(int server_port) : server_port_(server_port) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(listener_, 8) == 0 &&
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      port_ = ntohs(address.sin_port);
    }
    thread_ = std::thread([this] { Accept(); });
  }
  ~TRelay() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }
  int Port() const { return port_; }
  void Arm(TCut cut, std::function<void()> on_cut = {}) {
    std::lock_guard lock(mutex_);
    on_cut_ = std::move(on_cut);
    cut_ = cut;
  }

 private:
  static bool SendAll(int fd, const char* bytes, ssize_t length) {
    while (length > 0) {
      const ssize_t sent = ::send(fd, bytes, static_cast<std::size_t>(length), MSG_NOSIGNAL);
      if (sent <= 0) return false;
      bytes += sent;
      length -= sent;
    }
    return true;
  }
  // The armed cut for the data just read, disarmed once taken.
  TCut Take(TCut when) {
    std::lock_guard lock(mutex_);
    if (cut_ != when) return TCut::kNone;
    cut_ = TCut::kNone;
    return when;
  }
  void Cut() {
    std::function<void()> on_cut;
    {
      std::lock_guard lock(mutex_);
      on_cut.swap(on_cut_);
    }
    if (on_cut) on_cut();
  }
  void Accept() {
    std::vector<std::thread> pumps;
    while (!stop_) {
      pollfd waiting{listener_, POLLIN, 0};
      if (::poll(&waiting, 1, 20) <= 0) continue;
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      const int server = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      address.sin_port = htons(static_cast<std::uint16_t>(server_port_));
      if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(client);
        ::close(server);
        continue;
      }
      pumps.emplace_back([this, client, server] { Pump(client, server); });
    }
    for (std::thread& pump : pumps) pump.join();
  }
  void Pump(int client, int server) {
    char buffer[1 << 16];
    bool awaiting_reply = false;
    while (!stop_) {
      pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
      if (::poll(ends, 2, 20) <= 0) continue;
      if (ends[0].revents != 0) {
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        if (Take(TCut::kBeforeRequest) != TCut::kNone) {
          Cut();
          break;
        }
        if (!SendAll(server, buffer, got)) break;
        if (Take(TCut::kAfterReply) != TCut::kNone) awaiting_reply = true;
      }
      if (ends[1].revents != 0) {
        const ssize_t got = ::recv(server, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        if (awaiting_reply) {
          Cut();
          break;
        }
        if (!SendAll(client, buffer, got)) break;
      }
    }
    ::close(client);
    ::close(server);
  }

  int server_port_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  TCut cut_ = TCut::kNone;
  std::function<void()> on_cut_;
  std::thread thread_;
};

// The connection is cut around a commit: the client asks the outcome by
// itself and reports what became of the commit. Committed: no error (its
// own session resumed, or, when the server ended that session meanwhile, a
// login of its own asking); never reached the server: 11276 saying so, and
// nothing of it stands.
TEST_F(CommitOutcomeTest, ACommitWhoseReplyIsLostIsReportedAsItEnded) {
  TRelay relay(server_->Port());
  ASSERT_GT(relay.Port(), 0);
  auto session = LoggedIn("jefe", relay.Port());
  CommitOne(*session, 1);
  ASSERT_EQ(Vehicles(), 1);

  // The reply is lost; the session is resumed and goes on working.
  EXPECT_NO_THROW(CommitOne(*session, 2, [&] { relay.Arm(TRelay::TCut::kAfterReply); }));
  EXPECT_EQ(Vehicles(), 2);
  EXPECT_NO_THROW(CommitOne(*session, 3));
  EXPECT_EQ(Vehicles(), 3);

  // The commit never reaches the server.
  TDataDirectory* database = session->OpenDirectory("DbGarvento", "");
  try {
    CommitOne(*session, 4, [&] { relay.Arm(TRelay::TCut::kBeforeRequest); });
    ADD_FAILURE() << "a commit that never arrived was reported done";
  } catch (const EEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), ENGINE_REMOTECOMMLOST);
    EXPECT_NE(e.ErrorDetail().find("did not take place"), std::string::npos) << e.ErrorDetail();
    EXPECT_NO_THROW(database->Rollback());
  }
  EXPECT_EQ(Vehicles(), 3);

  // The reply is lost and the server ends the session before the client
  // could resume it: a login of its own learns the commit stood.
  const std::uint32_t id = session->RemoteClient().EarlierSession().id;
  EXPECT_NO_THROW(CommitOne(*session, 5, [&] {
    relay.Arm(TRelay::TCut::kAfterReply, [&] { server_->RemoveDataSession(id); });
  }));
  EXPECT_EQ(Vehicles(), 4);
}

}  // namespace commit_outcome_test
}  // namespace engine::remote
