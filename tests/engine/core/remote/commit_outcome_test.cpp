// A commit's outcome after its session is gone: a workstation that lost its
// connection after sending COMMITTXN logs in again and asks whether the
// commit stood, instead of reporting it lost (and saving twice).
#include <gtest/gtest.h>

#include <memory>
#include <string>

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

  std::unique_ptr<TDataSession> LoggedIn(const std::string& user = "jefe") {
    auto session = std::make_unique<TDataSession>();
    session->SetRemote(true);
    session->RemotePort = server_->Port();
    session->RemoteWaitTime = 5;
    session->RemoteUser = user;
    session->RemotePassword = kPassword;
    session->Connect();
    session->Login();
    return session;
  }

  // Appends one vehicle in a transaction of its own.
  static void CommitOne(TDataSession& session, std::int32_t code) {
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
    database->Commit();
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

}  // namespace commit_outcome_test
}  // namespace engine::remote
