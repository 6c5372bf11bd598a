// A statement of the programs run through the database server: crear_bd
// makes a server folder with its sample data and a user, the EngineSrv
// program serves it, and `engsh --remote ... sql` reads the encrypted
// sample tables with the installation's table password. The rows must be
// those the same statement gives on the folder itself.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "schema/crear_base_datos.h"
#include "tests/engine/core/remote/server_process.h"
#include "tests/schema/schema_test_support.h"
#include "tests/schema/tool_run.h"

namespace schema {
namespace {

using testing::TempFolder;

using testing::RunTool;
using testing::ToolPath;
using testing::TRun;

TEST(EngshRemoteSqlTest, SampleVehiclesReadThroughTheServerAsOnTheFolder) {
  TempFolder dir{"engsh_remote_sql"};
  ASSERT_TRUE(dir.Ok());
  const std::string crear_bd = ToolPath("tools/crear_bd/crear_bd");
  const std::string engsh = ToolPath("tools/engsh");
  const std::string enginesrv = ToolPath("tools/enginesrv/EngineSrv");
  for (const std::string& program : {crear_bd, engsh, enginesrv})
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
  std::ofstream(dir.Path("admin.pw")) << "Clave-Admin1\n";
  std::ofstream(dir.Path("table.pw")) << kDefaultTablePassword << "\n";

  const TRun made = RunTool(crear_bd + " --server " + dir.Path("srv") + " --today 2026-06-15 --user Admin:" +
                            dir.Path("admin.pw") + ":admin");
  ASSERT_EQ(made.status, 0) << made.output;
  engine::testing::TServerProcess server(enginesrv, {"--folder", dir.Path("srv")});
  ASSERT_GT(server.Port(), 0);

  const std::string statement = "\"Select Codigo, Matricula Into Memory T from Matriculas Order By Codigo\"";
  const std::string table_password = " --table-password-file " + dir.Path("table.pw");
  const std::string remote = " --remote 127.0.0.1:" + std::to_string(server.Port()) + " --user Admin --password-file " +
                             dir.Path("admin.pw");
  const TRun there = RunTool(engsh + remote + table_password + " sql DbGarvento " + statement);
  const TRun here = RunTool(engsh + table_password + " sql " + dir.Path("srv/Datos") + " " + statement);
  ASSERT_EQ(here.status, 0) << here.output;
  EXPECT_EQ(there.status, 0) << there.output;
  EXPECT_EQ(there.output, here.output);
  // A header line and the seven sample vehicles.
  EXPECT_EQ(std::count(here.output.begin(), here.output.end(), '\n'), 8) << here.output;

  // Without the table password the server cannot open the encrypted table.
  const TRun refused = RunTool(engsh + remote + " sql DbGarvento " + statement);
  EXPECT_EQ(refused.status, 1) << refused.output;
  EXPECT_NE(refused.output.find("10498 ENGINE_NOTSUFFTABLERIGHTS: "), std::string::npos) << refused.output;
}

}  // namespace
}  // namespace schema
