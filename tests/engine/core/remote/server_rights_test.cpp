// Rights on the server: every request group through the EngineSrv program,
// driven by `engsh --remote` as a user would, for users of several rights
// bytes. Each case runs on a fresh copy of the fixture table; a refused one
// must end with 11288 naming the user, the database and the server, and
// leave the table's files byte for byte as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/core/remote/server/user_list.h"
#include "tests/engine/core/remote/server_process.h"
#include "tests/engine/core/storage/storage_fixture.h"
#include "tests/engine/test_support.h"

#if defined(ENGSH_PATH) && defined(ENGINESRV_PATH)

namespace engine::remote {
namespace server_rights_test {

namespace fs = std::filesystem;
using engine::testing::RunEngsh;
using storage_testing::TempDir;

constexpr const char* kPassword = "clave-de-derechos";

// The users and their rights bytes ("Admin" is the administrator --init
// makes). Each login costs a password hash, so the users between the two
// ends run one request of each group only.
struct TRole {
  const char* user;
  std::uint8_t rights;
  bool every_request;
};
constexpr TRole kRoles[] = {
    {"Consulta", kRightRead, true},
    {"Altas", kRightRead | kRightCreate, false},
    {"Usuario", kRightRead | kRightCreate | kRightModify | kRightDelete, false},
    {"Mantenimiento", kRightRead | kRightTables | kRightStructure | kRightMaintenance, false},
    {"Nadie", 0, false},
};

// One request as an engsh command on the table T of the database (DB
// stands for the database name), the right it needs, and whether it stands
// for its group.
struct TRequestCase {
  const char* name;
  std::vector<std::string> args;
  std::uint8_t needs;
  bool of_group = false;
};

const std::vector<TRequestCase>& Requests() {
  static const std::vector<TRequestCase> cases = {
      {"dump", {"dump", "DB", "T"}, kRightRead, true},
      {"filter", {"dump", "DB", "T", "--filter", "KM > 150"}, kRightRead},
      {"find", {"find", "DB", "T", "2"}, kRightRead},
      {"ls", {"ls", "DB"}, kRightRead},
      {"get-blob", {"get-blob", "DB", "T", "1", "NOTAS", "@OUT"}, kRightRead},
      {"select", {"sql", "DB", "Select CODIGO, KM from T"}, kRightRead},
      // Taking the table from everyone else is more than reading it.
      {"exclusive open", {"hold", "DB", "T", "0", "--exclusive"}, kRightExclusive, true},
      {"append", {"add", "DB", "T", "CODIGO=9", "MARCA=Nuevo", "KM=1"}, kRightCreate, true},
      {"insert", {"sql", "DB", "Insert Into T (CODIGO, MARCA, KM) Values (9, 'Nuevo', 1)"}, kRightCreate},
      {"modify", {"set", "DB", "T", "1", "KM=5"}, kRightModify, true},
      {"update", {"sql", "DB", "Update T Set KM = KM + 1"}, kRightModify},
      {"put-blob", {"put-blob", "DB", "T", "1", "NOTAS", "@IN"}, kRightModify},
      {"delete", {"del", "DB", "T", "1"}, kRightDelete, true},
      {"sql-delete", {"sql", "DB", "Delete From T Where KM > 150"}, kRightDelete},
      {"empty", {"empty", "DB", "T"}, kRightDelete},
      {"create", {"create", "DB", "T2", "--field", "A:integer", "--primary", "A"}, kRightTables},
      {"rm", {"rm", "DB", "T"}, kRightTables, true},
      {"mv", {"mv", "DB", "T", "T3"}, kRightTables},
      {"restructure", {"restructure", "DB", "T", "--add", "EXTRA:integer", "--yes"}, kRightStructure, true},
      {"add-index", {"restructure", "DB", "T", "--add-index", "IMARCA:MARCA", "--yes"}, kRightStructure},
      {"upgrade", {"upgrade", "DB", "T"}, kRightStructure},
      {"optimize", {"optimize", "DB", "T", "--index", "IKM"}, kRightMaintenance, true},
      {"verify", {"verify", "DB", "T"}, kRightMaintenance},
      {"repair", {"repair", "DB", "T"}, kRightMaintenance},
  };
  return cases;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = ReadAll(entry.path().string());
  }
  return files;
}

class ServerRightsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir("server_rights");
    ASSERT_TRUE(dir_->Ok());
    const std::string folder = dir_->Path("servidor");
    std::ofstream(dir_->Path("clave.txt")) << kPassword << "\n";
    std::ofstream(dir_->Path("nota.txt")) << "Revisar frenos\n";
    const std::string init = std::string(ENGINESRV_PATH) + " --init " + folder +
                             " --user Admin --password-file " + dir_->Path("clave.txt") + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(init.c_str()), 0);
    TUserList users;
    ASSERT_TRUE(users.Load(folder + "/EngineSrv.users"));
    for (const TRole& role : kRoles) ASSERT_TRUE(users.SetUser(role.user, kPassword, false, role.rights));
    ASSERT_TRUE(users.Save(folder + "/EngineSrv.users"));

    // The fixture table, made once beside the served folder and copied in
    // before each case.
    const std::string model = dir_->Path("modelo");
    fs::create_directories(model);
    const std::vector<std::vector<std::string>> setup = {
        {"create", model, "T", "--field", "CODIGO:integer", "--field", "MARCA:string:10", "--field", "KM:integer",
         "--field", "NOTAS:memo", "--primary", "CODIGO", "--index", "IKM:KM"},
        {"add", model, "T", "CODIGO=1", "MARCA=Seat", "KM=100"},
        {"add", model, "T", "CODIGO=2", "MARCA=Iveco", "KM=200"},
        {"add", model, "T", "CODIGO=3", "MARCA=Renault", "KM=300"},
        {"put-blob", model, "T", "1", "NOTAS", dir_->Path("nota.txt")},
    };
    for (const auto& args : setup) {
      const auto run = RunEngsh(args, true);
      ASSERT_EQ(run.status, 0) << args[0] << ": " << run.out;
    }
    server_ = new engine::testing::TServerProcess(ENGINESRV_PATH, {"--folder", folder});
    ASSERT_GT(server_->Port(), 0);
  }

  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
    delete dir_;
    dir_ = nullptr;
  }

  void SetUp() override {
    ASSERT_NE(server_, nullptr);
    ASSERT_GT(server_->Port(), 0);
  }

  static std::string Data() { return dir_->Path("servidor/Datos"); }

  // The served folder holds the fixture table only, as made.
  static void FreshTable() {
    for (const auto& entry : fs::directory_iterator(Data())) fs::remove_all(entry.path());
    for (const auto& entry : fs::directory_iterator(dir_->Path("modelo"))) {
      fs::copy(entry.path(), Data() + "/" + entry.path().filename().string());
    }
  }

  // engsh through the server as `user`, with DB, @IN and @OUT filled in.
  static engine::testing::EngshRun Run(const std::string& user, std::vector<std::string> args) {
    for (std::string& arg : args) {
      if (arg == "DB") arg = "DbGarvento";
      if (arg == "@IN") arg = dir_->Path("nota.txt");
      if (arg == "@OUT") arg = dir_->Path("leida.txt");
    }
    std::vector<std::string> line = {"--remote", "127.0.0.1:" + std::to_string(server_->Port()), "--user", user,
                                     "--password-file", dir_->Path("clave.txt")};
    line.insert(line.end(), args.begin(), args.end());
    return RunEngsh(line, true);
  }

  static TempDir* dir_;
  static engine::testing::TServerProcess* server_;
};

TempDir* ServerRightsTest::dir_ = nullptr;
engine::testing::TServerProcess* ServerRightsTest::server_ = nullptr;

bool Allowed(std::uint8_t rights, std::uint8_t needs) {
  if (needs == kRightWriteBlob || needs == kRightExclusive) return (rights & needs) != 0;
  return (rights & needs) == needs;
}

TEST_F(ServerRightsTest, EveryRequestGroupIsAllowedOrRefusedByTheRightsByte) {
  std::vector<TRole> roles(std::begin(kRoles), std::end(kRoles));
  roles.push_back({"Admin", kRightsAll, true});
  for (const TRole& role : roles) {
    for (const TRequestCase& request : Requests()) {
      if (!role.every_request && !request.of_group) continue;
      SCOPED_TRACE(std::string(role.user) + " " + request.name);
      FreshTable();
      const auto before = Snapshot(Data());
      const auto run = Run(role.user, request.args);
      if (Allowed(role.rights, request.needs)) {
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(run.out.find("11288"), std::string::npos) << run.out;
      } else {
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.out.find("11288"), std::string::npos) << run.out;
        std::string quoted = "'";
        quoted += role.user;
        quoted += "'";
        EXPECT_NE(run.out.find(quoted), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("'DbGarvento'"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("'127.0.0.1'"), std::string::npos) << run.out;
        EXPECT_EQ(Snapshot(Data()), before);
      }
    }
  }
}

TEST_F(ServerRightsTest, WritesChangeTheTableOnlyWithTheirRight) {
  // A user with create only appends, and changes no row when he tries an
  // UPDATE; the administrator's UPDATE changes every row.
  FreshTable();
  ASSERT_EQ(Run("Altas", {"add", "DB", "T", "CODIGO=7", "MARCA=Man", "KM=70"}).status, 0);
  const auto appended = Snapshot(Data());
  EXPECT_EQ(Run("Altas", {"sql", "DB", "Update T Set KM = KM + 1"}).status, 1);
  EXPECT_EQ(Snapshot(Data()), appended);
  const auto dump = Run("Consulta", {"sql", "DB", "Select CODIGO, KM from T Order By CODIGO"});
  ASSERT_EQ(dump.status, 0) << dump.out;
  EXPECT_NE(dump.out.find("7\t70"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("1\t100"), std::string::npos) << dump.out;

  const auto updated = Run("Admin", {"sql", "DB", "Update T Set KM = KM + 1"});
  ASSERT_EQ(updated.status, 0) << updated.out;
  EXPECT_NE(updated.out.find("4 rows affected"), std::string::npos) << updated.out;
  const auto after = Run("Consulta", {"sql", "DB", "Select CODIGO, KM from T Order By CODIGO"});
  EXPECT_NE(after.out.find("1\t101"), std::string::npos) << after.out;
  EXPECT_NE(after.out.find("7\t71"), std::string::npos) << after.out;
}

}  // namespace server_rights_test
}  // namespace engine::remote

#endif  // ENGSH_PATH && ENGINESRV_PATH
