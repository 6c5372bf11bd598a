// engsh repair --schema: a table of a fresh database whose index file was
// lost gets it back from the schema's definitions, every sample row with
// it, and verifies sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "schema/crear_base_datos.h"
#include "tests/schema/schema_test_support.h"
#include "tests/schema/tool_run.h"

namespace schema {
namespace {

using testing::RunTool;
using testing::TempFolder;
using testing::ToolPath;
using testing::TRun;

// The dump taken while the table is whole is the reference: after the index file is removed and
// rebuilt, a new dump must give the same text.
TEST(EngshRepairSchemaTest, ALostIndexFileComesBackFromTheSchema) {
  TempFolder dir{"engsh_repair_schema"};
  ASSERT_TRUE(dir.Ok());
  const std::string crear_bd = ToolPath("tools/crear_bd/crear_bd");
  const std::string engsh = ToolPath("tools/engsh");
  std::ofstream(dir.Path("admin.pw")) << "Clave-Admin1\n";
  std::ofstream(dir.Path("table.pw")) << kDefaultTablePassword << "\n";
  const TRun made = RunTool(crear_bd + " --server " + dir.Path("srv") + " --today 2026-06-15 --user Admin:" +
                            dir.Path("admin.pw") + ":admin");
  ASSERT_EQ(made.status, 0) << made.output;
  const std::string data = dir.Path("srv/Datos");
  const std::string shell = engsh + " --table-password-file " + dir.Path("table.pw");
  const TRun before = RunTool(shell + " dump " + data + " Matriculas");
  ASSERT_EQ(before.status, 0) << before.output;

  // The removal must return true, which proves the file existed and the failure below comes from
  // its loss.
  ASSERT_TRUE(std::filesystem::remove(data + "/Matriculas.IDX"));
  const TRun refused = RunTool(shell + " dump " + data + " Matriculas");
  EXPECT_NE(refused.status, 0);
  EXPECT_NE(refused.output.find("Matriculas.IDX"), std::string::npos) << refused.output;

  // A name the schema does not have ends with 2, before the real repair is tried.
  const TRun unknown = RunTool(shell + " repair " + data + " NoEsUnaTabla --schema");
  EXPECT_EQ(unknown.status, 2) << unknown.output;
  const TRun repaired = RunTool(shell + " repair " + data + " Matriculas --schema");
  // A repair that rebuilt the table ends with 3 and not 0, and its output must mention where the
  // earlier state was kept. Scripts that treat any status but 0 as a failure would misread it.
  EXPECT_EQ(repaired.status, 3) << repaired.output;
  EXPECT_NE(repaired.output.find("before the repair kept in"), std::string::npos) << repaired.output;
  // Equal text means the same rows with the same values in the same order.
  EXPECT_EQ(RunTool(shell + " dump " + data + " Matriculas").output, before.output);
  const TRun verified = RunTool(shell + " verify " + data + " Matriculas");
  EXPECT_EQ(verified.status, 0) << verified.output;
}

}  // namespace
}  // namespace schema
