// Closing a database that still has cursors: refused with 11013 and nothing
// changed, in a local session, in a remote one, and on the server whatever
// a client sends (the server once freed the database under the session's
// cursor and crashed at the next use, at the session's timeout or at
// shutdown).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/base/errors.h"
#include "engine/core/remote/client.h"
#include "engine/core/session.h"
#include "engine/files/support.h"
#include "tests/engine/core/cursor_fixture.h"
#include "tests/engine/core/remote/server_process.h"

namespace engine::remote {
namespace database_close_test {

using cursor_testing::ErrorCodeOf;
using cursor_testing::TempDir;

constexpr const char* kPassword = "clave-del-cierre";

void MakeVehicles(const std::string& folder) {
  TDataSession local;
  TDataCursor cursor(*local.OpenDirectory("", folder + "/"));
  cursor.SetTableName("VEHICULOS");
  cursor.SetExclusive(true);
  TCreateTableParams params = cursor_testing::VehiclesTable();
  CreateTable(cursor, params);
}

// The engine's support library is up for each test.
class DatabaseCloseTest : public ::testing::Test {
 protected:
  void SetUp() override { InitializeSupportLibrary(); }
  void TearDown() override { FinalizeSupportLibrary(); }
};

TEST_F(DatabaseCloseTest, ALocalDatabaseIsNotClosedUnderItsCursors) {
  TempDir dir("database_close_local");
  ASSERT_TRUE(dir.Ok());
  MakeVehicles(dir.Path());
  TDataSession session;
  TDataDirectory* database = session.OpenDirectory("", dir.Path() + "/");
  auto cursor = std::make_unique<TDataCursor>(*database);
  EXPECT_EQ(ErrorCodeOf([&] { session.CloseDirectory(database); }), ENGINE_OSEACCES);
  // Nothing changed: the database is still there for its cursor.
  ASSERT_EQ(session.Directories().size(), 1u);
  cursor->SetTableName("VEHICULOS");
  cursor->Open();
  EXPECT_EQ(cursor->GetRecordCount(), 0);
  // A second reference goes without a question; the last one only after
  // the cursor.
  TDataDirectory* again = session.OpenDirectory("", dir.Path() + "/");
  EXPECT_EQ(again, database);
  session.CloseDirectory(again);
  EXPECT_EQ(ErrorCodeOf([&] { session.CloseDirectory(database); }), ENGINE_OSEACCES);
  cursor.reset();
  session.CloseDirectory(database);
  EXPECT_TRUE(session.Directories().empty());
}

#ifdef ENGINESRV_PATH

class DatabaseCloseServerTest : public DatabaseCloseTest {
 protected:
  void SetUp() override {
    DatabaseCloseTest::SetUp();
    ASSERT_TRUE(dir_.Ok());
    folder_ = dir_.Path("servidor");
    std::ofstream(dir_.Path("clave.txt")) << kPassword << "\n";
    const std::string init = std::string(ENGINESRV_PATH) + " --init " + folder_ +
                             " --user Admin --password-file " + dir_.Path("clave.txt") + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(init.c_str()), 0);
    MakeVehicles(folder_ + "/Datos");
  }

  std::unique_ptr<TDataSession> LoggedIn(int port) {
    auto session = std::make_unique<TDataSession>();
    session->SetRemote(true);
    session->RemotePort = port;
    session->RemoteWaitTime = 5;
    session->RemoteUser = "Admin";
    session->RemotePassword = kPassword;
    session->Connect();
    session->Login();
    return session;
  }

  // The hostile order of requests, sent as they are: open the database,
  // make a cursor on it, close the database, open the cursor. Returns the
  // reply codes of the last two.
  static std::pair<std::uint16_t, std::uint16_t> CloseUnderTheCursor(TDataSession& session) {
    TRemoteClient& client = session.RemoteClient();
    const auto send = [&] {
      client.EndRequest();
      client.SendRequest();
      client.ReceiveReply();
      return client.GetReplyCode();
    };
    client.StartRequest(REQUEST_OPENDATADIR);
    client.WriteText("DbGarvento");
    EXPECT_EQ(send(), 0);
    const std::uint32_t database = client.Reply().ReadU32();
    client.StartRequest(REQUEST_CREATECURSOR);
    client.WriteU32(database);
    EXPECT_EQ(send(), 0);
    const std::uint32_t cursor = client.Reply().ReadU32();
    client.StartRequest(REQUEST_CLOSEDATADIR);
    client.WriteU32(database);
    const std::uint16_t closed = send();
    client.StartRequest(REQUEST_OPENCURSOR);
    client.WriteU32(cursor);
    client.WriteText("VEHICULOS");
    client.WriteBool(false);
    client.WriteBool(false);
    client.WriteBool(false);
    return {closed, send()};
  }

  TempDir dir_{"database_close_server"};
  std::string folder_;
};

TEST_F(DatabaseCloseServerTest, TheServerRefusesAndLivesThroughUseTimeoutAndShutdown) {
  engine::testing::TServerProcess server(ENGINESRV_PATH, {"--folder", folder_, "--session-timeout", "1"});
  ASSERT_GT(server.Port(), 0);
  {
    auto session = LoggedIn(server.Port());
    const auto [closed, opened] = CloseUnderTheCursor(*session);
    EXPECT_EQ(closed, ENGINE_OSEACCES);
    EXPECT_EQ(opened, 0);
    session->Logout();
  }
  // Left to time out with its cursor and database.
  {
    auto session = LoggedIn(server.Port());
    CloseUnderTheCursor(*session);
    session->Disconnect();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ASSERT_TRUE(server.Running());
  // Left for the shutdown, with its connection up.
  auto last = LoggedIn(server.Port());
  CloseUnderTheCursor(*last);
  EXPECT_TRUE(last->OpenDirectory("DbGarvento", "")->TableExists("VEHICULOS", false));
  const int status = server.Stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(DatabaseCloseServerTest, ARemoteSessionRefusesBeforeAskingTheServer) {
  engine::testing::TServerProcess server(ENGINESRV_PATH, {"--folder", folder_});
  ASSERT_GT(server.Port(), 0);
  auto session = LoggedIn(server.Port());
  TDataDirectory* database = session->OpenDirectory("DbGarvento", "");
  auto cursor = std::make_unique<TDataCursor>(*database);
  EXPECT_EQ(ErrorCodeOf([&] { session->CloseDirectory(database); }), ENGINE_OSEACCES);
  cursor->SetTableName("VEHICULOS");
  cursor->Open();
  EXPECT_EQ(cursor->GetRecordCount(), 0);
  cursor.reset();
  session->CloseDirectory(database);
  EXPECT_TRUE(session->Directories().empty());
  session->Logout();
}

#endif  // ENGINESRV_PATH

}  // namespace database_close_test
}  // namespace engine::remote
