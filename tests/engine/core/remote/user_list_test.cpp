// The server's user list: what rights each kind of entry gives on which
// database, also after the list was written and read back, and for lines
// written before the rights existed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/remote/server/user_list.h"
#include "tests/engine/core/storage/storage_fixture.h"

namespace engine::remote {
namespace {

using storage_testing::TempDir;

TEST(UserListTest, RightsByUserAndDatabase) {
  TempDir dir("user_list");
  ASSERT_TRUE(dir.Ok());
  const std::string path = dir.Path("EngineSrv.users");
  {
    TUserList users;
    ASSERT_TRUE(users.SetUser("Jefe", "clave-1", true, 0));
    ASSERT_TRUE(users.SetUser("Lector", "clave-2", false, kRightRead));
    ASSERT_TRUE(users.SetUser("Taller", "clave-3", false, kRightRead | kRightCreate | kRightModify));
    ASSERT_TRUE(users.SetUser("Nadie", "clave-4", false, 0));
    ASSERT_TRUE(users.Save(path));
  }
  // A line as lists were written before rights: an administrator.
  std::ofstream(path, std::ios::app) << "Antiguo:" << "$y$j9T$abcdefghijklmnop$0123456789" << "\n";
  TUserList users;
  ASSERT_TRUE(users.Load(path));
  struct TCase {
    const char* user;
    const char* database;
    std::uint8_t rights;
  };
  const TCase cases[] = {
      {"Jefe", "DbGarvento", kRightsAll},      {"Jefe", "Archivo", kRightsAll},
      {"Antiguo", "DbGarvento", kRightsAll},   {"Lector", "DbGarvento", kRightRead},
      {"Lector", "dbgarvento", kRightRead},    {"Lector", "Archivo", 0},
      {"Taller", "DbGarvento", 7},             {"Nadie", "DbGarvento", 0},
      {"Desconocido", "DbGarvento", 0},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(users.RightsOn(c.user, c.database), c.rights) << c.user << " " << c.database;
  }
  EXPECT_TRUE(users.Check("Lector", "clave-2"));
  EXPECT_FALSE(users.Check("Lector", "clave-1"));
}

TEST(UserListTest, NewNamesArePrintableOnly) {
  struct TCase {
    std::string name;
    bool taken;
  };
  const TCase cases[] = {
      {"Mecánico 2", true},  {"ana.garcia", true},  {std::string("a\x1b[2Jb"), false},
      {"tab\there", false},  {std::string("nul\0x", 5), false}, {"del\x7f", false},
      {"linea\nnueva", false}, {"dos:puntos", false},
  };
  for (const TCase& c : cases) {
    TUserList users;
    EXPECT_EQ(users.SetUser(c.name, "clave", false, kRightRead), c.taken) << c.name;
    EXPECT_EQ(users.Check(c.name, "clave"), c.taken) << c.name;
  }
}

}  // namespace
}  // namespace engine::remote
