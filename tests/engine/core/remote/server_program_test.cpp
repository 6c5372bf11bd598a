// The EngineSrv program with a server folder of its own: the settings and
// user list it reads (connection cap, administrators and GETUSER), and a
// client process killed while it holds a record lock.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/base/errors.h"
#include "engine/core/session.h"
#include "engine/files/support.h"
#include "tests/engine/core/cursor_fixture.h"
#include "tests/engine/core/remote/server_process.h"
#include "tests/engine/test_support.h"

#ifdef ENGINESRV_PATH

namespace engine::remote {
namespace server_program_test {

using cursor_testing::ErrorCodeOf;
using cursor_testing::TempDir;
using engine::testing::TServerProcess;

constexpr const char* kAdmin = "Admin";
constexpr const char* kPassword = "una-clave-larga";

// A file that cannot be opened reads as an empty string, so a missing settings or user file shows
// up in the tests as a failed search rather than as an error here.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test gets a temporary folder and a server folder freshly made by the program's own --init.
// The server is not started here, so a test can rewrite the settings and user files first and then
// launch it on them.
class ServerProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    InitializeSupportLibrary();
    folder_ = dir_.Path("servidor");
    const std::string password_file = dir_.Path("clave.txt");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the --init command below reads it.
    std::ofstream(password_file) << kPassword << "\n";
    const std::string init = std::string(ENGINESRV_PATH) + " --init " + folder_ + " --user " + kAdmin +
                             " --password-file " + password_file + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(init.c_str()), 0);
  }

  void TearDown() override { FinalizeSupportLibrary(); }

  // Returns a session that is set up but not connected, so a test can check how Connect itself
  // fails. The password is the same for every user name.
  static std::unique_ptr<TDataSession> Client(int port, const std::string& user = kAdmin) {
    auto session = std::make_unique<TDataSession>();
    session->SetRemote(true);
    session->RemotePort = port;
    session->RemoteWaitTime = 5;
    session->RemoteUser = user;
    session->RemotePassword = kPassword;
    return session;
  }

  static std::unique_ptr<TDataSession> LoggedIn(int port, const std::string& user = kAdmin) {
    auto session = Client(port, user);
    session->Connect();
    session->Login();
    return session;
  }

  TempDir dir_{"server_program"};
  std::string folder_;
};

TEST_F(ServerProgramTest, UsersAndConnectionCapComeFromTheServerFolder) {
  // A second user, no administrator, with the administrator's password hash
  // (the list keeps hashes only), and a cap of two connections.
  std::string users = ReadAll(folder_ + "/EngineSrv.users");
  const auto admin_line = users.find(std::string(kAdmin) + ":");
  ASSERT_NE(admin_line, std::string::npos);
  // The hash lies between the name's colon and the next one: with "Admin:" at offset 0, it starts
  // at 0 + 5 + 1 = 6.
  const auto hash_start = admin_line + std::string(kAdmin).size() + 1;
  const std::string hash = users.substr(hash_start, users.find(':', hash_start) - hash_start);
  // rfind with position 0 matches only at the very start, so this checks the prefix and stops the
  // test if the line was cut in the wrong place.
  ASSERT_EQ(hash.rfind("$", 0), 0u);
  // Append mode keeps the administrator's line. Because the hash is copied, the new user logs in
  // with the same password that Client sends.
  std::ofstream(folder_ + "/EngineSrv.users", std::ios::app) << "mecanico:" << hash << ":0:1:Taller Norte\n";
  std::string ini = ReadAll(folder_ + "/EngineSrv.ini");
  const auto cap = ini.find("Max Connections=256");
  ASSERT_NE(cap, std::string::npos);
  // The 19 characters are the whole of "Max Connections=256"; a shorter count would leave old
  // digits behind the 2. The assertion above matters because replace throws when given npos.
  ini.replace(cap, 19, "Max Connections=2");
  std::ofstream(folder_ + "/EngineSrv.ini", std::ios::trunc) << ini;

  TServerProcess server(ENGINESRV_PATH, {"--folder", folder_});
  ASSERT_GT(server.Port(), 0);
  // Both sessions stay open until the test ends, and together they use up the cap of two that the
  // third client runs into.
  auto admin = LoggedIn(server.Port());
  auto mechanic = LoggedIn(server.Port(), "mecanico");

  std::string text1, text2;
  // Starts as true so that the first EXPECT_FALSE proves the call wrote it; the next two answers
  // each flip the previous value as well.
  bool flag = true;
  mechanic->GetRemoteUser("mecanico", text1, text2, flag);
  EXPECT_EQ(text1, "");  // nothing of the password leaves the server
  EXPECT_EQ(text2, "Taller Norte");
  EXPECT_FALSE(flag);
  admin->GetRemoteUser(kAdmin, text1, text2, flag);
  EXPECT_TRUE(flag);
  admin->GetRemoteUser("mecanico", text1, text2, flag);
  EXPECT_EQ(text2, "Taller Norte");
  EXPECT_FALSE(flag);
  // Only administrators ask about others, and only they learn who exists.
  EXPECT_EQ(ErrorCodeOf([&] { mechanic->GetRemoteUser(kAdmin, text1, text2, flag); }), ENGINE_REMOTENOTADMIN);
  EXPECT_EQ(ErrorCodeOf([&] { mechanic->GetRemoteUser("nadie", text1, text2, flag); }), ENGINE_REMOTENOTADMIN);
  EXPECT_EQ(ErrorCodeOf([&] { admin->GetRemoteUser("nadie", text1, text2, flag); }), ENGINE_REMOTENOUSER);

  auto third = Client(server.Port());
  // The refusal comes from Connect, before any login is tried.
  EXPECT_EQ(ErrorCodeOf([&] { third->Connect(); }), ENGINE_REMOTEMAXCONNECT);

  // A local session asks nothing.
  TDataSession local;
  local.GetRemoteUser(kAdmin, text1, text2, flag);
  EXPECT_FALSE(flag);
}

// Ports 0 in EngineSrv.ini are any free port, as on the command line, and
// "localhost" is this machine.
TEST_F(ServerProgramTest, IniPortsZeroPickFreePortsAndLocalhostIsThisMachine) {
  std::ofstream(folder_ + "/EngineSrv.ini", std::ios::trunc)
      << "[Server Parameters]\nServer Port=0\nAdministration Address=localhost\nAdministration Port=0\n";
  TServerProcess server(ENGINESRV_PATH, {"--folder", folder_}, false);
  ASSERT_GT(server.Port(), 0);
  EXPECT_NE(server.Port(), 12005);
  ASSERT_GT(server.AdminPort(), 0);
  EXPECT_NE(server.AdminPort(), 12006);
  auto admin = LoggedIn(server.Port());
  EXPECT_TRUE(admin->Connected());
}

TEST_F(ServerProgramTest, AKilledClientsRecordLockIsFreedAtOnce) {
  const std::string data = dir_.Path("datos");
  ASSERT_EQ(::mkdir(data.c_str(), 0755), 0);
  {
    // The scope ends the local session and its exclusive cursor before the server starts, so the
    // server can open the table.
    TDataSession local;
    TDataDirectory* database = local.OpenDirectory("FLOTA", data + "/");
    TDataCursor cursor(*database);
    cursor.SetTableName("VEHICULOS");
    cursor.SetExclusive(true);
    TCreateTableParams params = cursor_testing::VehiclesTable();
    CreateTable(cursor, params);
    cursor.Open();
    std::vector<std::uint8_t> record = cursor_testing::NewRecord(cursor);
    cursor_testing::PutInt(cursor, record, cursor_testing::kCodigo, 7);
    cursor_testing::PutString(cursor, record, cursor_testing::kMarca, "SEAT");
    cursor.AppendRecord(record.data());
  }
  TServerProcess server(ENGINESRV_PATH, {"--folder", folder_, "--data", data, "--session-timeout", "20"});
  ASSERT_GT(server.Port(), 0);
  const auto open_vehicles = [](TDataSession& session) {
    // One retry and a minimal wait make a held lock report back quickly, which leaves the waiting
    // to the polling loop below.
    session.SetLockRetryCount(1);
    session.SetLockWaitTime(1);
    auto cursor = std::make_unique<TDataCursor>(*session.OpenDirectory("DbGarvento", ""));
    cursor->SetTableName("VEHICULOS");
    cursor->Open();
    return cursor;
  };
  // Reads the first record, then reads it again asking for the lock. A returned code is raised as
  // an error so that returned and thrown failures both come out as one value. An empty table gives
  // ENGINE_RECNOTFOUND, which cannot be mistaken for success or for a held lock.
  const auto lock_first = [](TDataCursor& cursor) {
    std::vector<std::uint8_t> record = cursor_testing::NewRecord(cursor);
    cursor.SetToBegin();
    if (cursor.GetNextRecord(record.data()) != 0) return ENGINE_RECNOTFOUND;
    return ErrorCodeOf([&] {
      if (const TEngineErrorCode code = cursor.GetCurrentRecord(record.data(), true); code != 0) {
        SignalEngineError(code);
      }
    });
  };

  // The child locks the vehicle, says so, and waits to be killed.
  engine::testing::Signal locked;
  // The parent connects only after the fork, and the child opens its own connection, so no other
  // process holds a copy of the child's socket that would keep it open after the kill.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(30);
    try {
      auto session = LoggedIn(server.Port());
      auto cursor = open_vehicles(*session);
      if (lock_first(*cursor) == 0) locked.Send();
      ::pause();
    } catch (...) {
    }
    ::_exit(1);
  }
  // Kept in a variable instead of asserted here, so the child is killed and reaped even when it
  // never got the lock.
  const bool child_locked = locked.Wait(10000);
  auto session = LoggedIn(server.Port());
  auto cursor = open_vehicles(*session);
  if (child_locked) {
    EXPECT_EQ(lock_first(*cursor), ENGINE_RECLOCKFAILED);
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(child_locked);
  // Taken after waitpid returns, so the time measured starts with the child already dead.
  const auto killed = std::chrono::steady_clock::now();
  // The server sees the connection close and gives the dead client's lock
  // back at once, long before its session would time out (20 s).
  TEngineErrorCode code = lock_first(*cursor);
  // Only a held lock is retried; any other code ends the loop at once and fails the check below.
  while (code == ENGINE_RECLOCKFAILED && std::chrono::steady_clock::now() - killed < std::chrono::seconds(10)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    code = lock_first(*cursor);
  }
  EXPECT_EQ(code, 0);
  // Stricter than the loop's limit: a lock freed after 7 s would end the loop with code 0 but
  // still fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - killed, std::chrono::seconds(5));
}

}  // namespace server_program_test
}  // namespace engine::remote

#endif  // ENGINESRV_PATH
