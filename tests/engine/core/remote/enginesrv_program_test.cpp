// The EngineSrv program itself: a server folder made with --init, the
// program started on a port the system picks, and remote sessions that log
// in with the administrator's password from that folder's user list.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/database.h"
#include "engine/base/errors.h"
#include "engine/core/session.h"
#include "tests/engine/core/storage/storage_fixture.h"
#include "tests/engine/core/remote/server_process.h"
#include "tests/engine/test_support.h"

#ifdef ENGINESRV_PATH

namespace engine::remote {
namespace enginesrv_program_test {

using engine::testing::ErrorCodeOf;
using storage_testing::TempDir;
using engine::testing::TServerProcess;

constexpr const char* kPassword = "una-clave-larga";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(EngineSrvProgramTest, InitFolderServesDbGarventoToItsAdministratorOnly) {
  TempDir dir("enginesrv_program");
  ASSERT_TRUE(dir.Ok());
  const std::string folder = dir.Path("servidor");
  const std::string password_file = dir.Path("clave.txt");
  std::ofstream(password_file) << kPassword << "\n";
  const std::string init = std::string(ENGINESRV_PATH) + " --init " + folder + " --user Admin --password-file " +
                           password_file + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(init.c_str()), 0);
  // The user list holds a hash, never the password itself.
  const std::string users = ReadAll(folder + "/EngineSrv.users");
  EXPECT_NE(users.find("Admin"), std::string::npos);
  EXPECT_EQ(users.find(kPassword), std::string::npos);

  TServerProcess server(ENGINESRV_PATH, {"--folder", folder});
  ASSERT_GT(server.Port(), 0);

  auto session = std::make_unique<TDataSession>();
  session->SetRemote(true);
  session->RemotePort = server.Port();
  session->RemoteWaitTime = 5;
  session->RemoteUser = "Admin";
  session->RemotePassword = kPassword;
  session->Connect();
  session->Login();
  TDataDirectory* database = session->OpenDirectory("DbGarvento", "");
  ASSERT_NE(database, nullptr);
  EXPECT_FALSE(database->TableExists("MATRICULAS", false));
  session->CloseDirectory(database);
  session->Logout();

  auto intruder = std::make_unique<TDataSession>();
  intruder->SetRemote(true);
  intruder->RemotePort = server.Port();
  intruder->RemoteWaitTime = 5;
  intruder->RemoteUser = "Admin";
  intruder->RemotePassword = "otra";
  // Asked again after each refusal, the intruder keeps guessing wrong.
  int asked = 0;
  intruder->SetRemoteLoginHandler([&](std::string& user, std::string& password) {
    ++asked;
    user = "Admin";
    password = "tampoco";
    return true;
  });
  intruder->Connect();
  EXPECT_EQ(ErrorCodeOf([&] { intruder->Login(); }), ENGINE_REMOTEINVLOGIN);
  EXPECT_GE(asked, 1);
}

}  // namespace enginesrv_program_test
}  // namespace engine::remote

#endif  // ENGINESRV_PATH
