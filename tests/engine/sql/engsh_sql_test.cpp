// engsh sql: the output scripts read (header and tab-separated rows, the
// affected count, "CODE NAME: message" on standard error with exit 1).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/core/storage/storage_fixture.h"
#include "tests/engine/test_support.h"

namespace engine::testing {
namespace {

// Runs engsh against a temporary folder and checks its exit status and printed text. SetUp creates
// the DepoCombus table through the command itself, so each test starts with no rows and CODIGO
// numbers from 1. Sql runs one statement per call, and what one call inserts reaches the next only
// through the table in that folder, so the order of calls within a test matters.
class EngshSqlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    ASSERT_EQ(RunEngsh({"create", dir_.Path(), "DepoCombus", "--field", "CODIGO:autoinc", "--field",
                        "DEPOSITO:string:40", "--field", "CANTIDAD:float", "--field", "PRECIO:float", "--field",
                        "ALTA:date", "--field", "HORA:time", "--field", "ACTIVO:boolean"})
                  .status,
              0);
  }
  // The options in extra go after the statement. Tests that compare error text pass with_stderr as
  // true and then find that text in out.
  EngshRun Sql(const std::string& statement, std::vector<std::string> extra = {}, bool with_stderr = false) {
    std::vector<std::string> args{"sql", dir_.Path(), statement};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunEngsh(args, with_stderr);
  }

  storage_testing::TempDir dir_{"engsh_sql"};
};

TEST_F(EngshSqlTest, PrintsRowsCountsAndErrorsInTheFixedFormat) {
  // The text value holds a real tab and a real line break, the two characters that would otherwise
  // split a row of the output.
  const EngshRun insert = Sql("Insert Into DepoCombus (Deposito, Cantidad, Precio, Alta, Hora, Activo) "
                              "Values (:D, :C, 1.25, :F, '08:30:05', :A)",
                              {"--param", "D=string:Gasoil\tA\nB", "--param", "C=float:919.5", "--param",
                               "F=date:2024-02-29", "--param", "A=boolean:True"});
  EXPECT_EQ(insert.status, 0);
  EXPECT_EQ(insert.out, "1 rows affected\n");
  EXPECT_EQ(Sql("Insert Into DepoCombus (Cantidad) Values (1751)").out, "1 rows affected\n");

  const EngshRun select = Sql("Select * from DepoCombus", {"--local", dir_.Path()});
  EXPECT_EQ(select.status, 0);
  // The tab and line break come back as backslash sequences, so a record stays on one line. Row 2
  // set only CANTIDAD: its NULLs print as empty fields, and its six tabs still mark seven columns.
  EXPECT_EQ(select.out,
            "CODIGO\tDEPOSITO\tCANTIDAD\tPRECIO\tALTA\tHORA\tACTIVO\n"
            "1\tGasoil\\tA\\nB\t919.5\t1.25\t2024-02-29\t08:30:05\tTrue\n"
            "2\t\t1751\t\t\t\t\n");
  EXPECT_EQ(Sql("Update DepoCombus Set Activo = False Where Codigo = :C", {"--param", "C=integer:9"}).out,
            "0 rows affected\n");

  const EngshRun error = Sql("Select NoExiste from DepoCombus", {}, true);
  EXPECT_EQ(error.status, 1);
  // rfind with position 0 matches only at the start, so this is a prefix test.
  EXPECT_EQ(error.out.rfind("11949 ENGINE_SQLPARSE: SQL error - Invalid column name 'NoExiste'", 0), 0u) << error.out;
  // A value that does not fit its type, or an unknown type name, exits with 2; a parameter left
  // without a value exits with 1.
  EXPECT_EQ(Sql("Select Codigo from DepoCombus Where Codigo = :C", {"--param", "C=integer:x"}).status, 2);
  EXPECT_EQ(Sql("Select Codigo from DepoCombus Where Codigo = :C", {"--param", "C=money:1"}).status, 2);
  EXPECT_EQ(Sql("Select Codigo from DepoCombus Where Codigo = :C").status, 1);
}

// The names of the files in a folder, sorted.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  // Directory order is unspecified, so the names need sorting before two listings can be compared.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(EngshSqlTest, LocalDatabaseLeavesResultsAndFoldersAsTheyWere) {
  ASSERT_EQ(Sql("Insert Into DepoCombus (Deposito, Cantidad) Values ('Gasoil A', 1000)").status, 0);
  storage_testing::TempDir local{"engsh_sql_local"};
  ASSERT_TRUE(local.Ok());
  // Taken after the insert, so the listing already includes whatever that wrote.
  const std::vector<std::string> before = FilesIn(dir_.Path());

  const std::string select = "Select Codigo, Deposito Into Memory BdTabla from DepoCombus Where Cantidad > 1";
  const EngshRun plain = Sql(select);
  const EngshRun with_local = Sql(select, {"--local", local.Path()});
  EXPECT_EQ(plain.status, 0);
  // The header follows the spelling in the select list, whereas Select * printed CODIGO.
  EXPECT_EQ(plain.out, "Codigo\tDeposito\n1\tGasoil A\n");
  EXPECT_EQ(with_local.status, 0);
  EXPECT_EQ(with_local.out, plain.out);
  // Results live in memory: neither folder keeps anything of them.
  EXPECT_EQ(FilesIn(dir_.Path()), before);
  EXPECT_TRUE(FilesIn(local.Path()).empty());
}

TEST_F(EngshSqlTest, StatementFaultsComeBeforeParameterFaults) {
  struct Case {
    const char* statement;
    std::vector<std::string> extra;
    const char* error;
  };
  // The first case has two faults, GROUP BY and an unknown X, and the statement's is reported. In
  // the second, X is reported although C has no value either.
  const std::vector<Case> cases = {
      {"Select Codigo from DepoCombus Group By Codigo", {"--param", "X=integer:1"},
       "11949 ENGINE_SQLPARSE: SQL error - GROUP BY is not supported"},
      {"Select Codigo from DepoCombus Where Codigo = :C", {"--param", "X=integer:1"},
       "11949 ENGINE_SQLPARSE: SQL error - Parameter 'X' not found"},
      {"Select Codigo from NoExiste Where Codigo = :C", {"--param", "C=integer:1"}, "11010 ENGINE_OSENOENT: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const EngshRun run = Sql(c.statement, c.extra, true);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.rfind(c.error, 0), 0u) << run.out;
  }
}

}  // namespace
}  // namespace engine::testing
