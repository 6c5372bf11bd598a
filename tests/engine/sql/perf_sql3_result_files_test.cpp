// SELECT results live in in-memory tables of their own: results held at the
// same time never share a table, and a released result leaves no memory file
// behind (its table's files go even though no table object holds them).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/session.h"
#include "engine/files/file_layer.h"
#include "engine/files/support.h"
#include "engine/sql/executor.h"
#include "engine/sql/statement.h"
#include "tests/engine/core/storage/storage_fixture.h"
#include "tests/engine/sql/acceptance/sqltest_format.h"
#include "tests/engine/sql/sql_database_fixture.h"

namespace engine::perf_sql3_result_files_test {
namespace {

std::vector<std::string> MemoryFiles() {
  std::vector<std::string> files;
  FileRegistry()->ListFiles(true, "*", files, true);
  return files;
}

class PerfSql3ResultFilesTest : public sql_testing::TSqlDatabaseTest {
 protected:
  PerfSql3ResultFilesTest() : TSqlDatabaseTest("perf_sql3") {}
  void SetUp() override {
    TSqlDatabaseTest::SetUp();
    if (HasFatalFailure()) return;
    sql_testing::BuildFixture(
        *database_, sql_testing::LoadSqlTestFile(sql_testing::AcceptanceDir() / "fleet.sqltest").tables);
  }
};

TEST_F(PerfSql3ResultFilesTest, HeldResultsKeepTheirOwnRowsAndLeaveNoFiles) {
  const std::vector<std::string> before = MemoryFiles();
  TSqlStatement all;
  all.SetText("Select * From Matriculas");
  TSqlOutcome first = ExecuteStatement(all, *database_);
  ASSERT_NE(first.result, nullptr);
  const std::vector<std::string> first_lines = sql_testing::ResultLines(*first.result);
  ASSERT_FALSE(first_lines.empty());

  // A second result while the first is held, of another shape and size.
  TSqlStatement none;
  none.SetText("Select * From Matriculas Where 1 = 0");
  TSqlOutcome second = ExecuteStatement(none, *database_);
  ASSERT_NE(second.result, nullptr);
  EXPECT_LT(sql_testing::ResultLines(*second.result).size(), first_lines.size());
  EXPECT_EQ(sql_testing::ResultLines(*first.result), first_lines);
  EXPECT_GT(MemoryFiles().size(), before.size());

  second.result.reset();
  EXPECT_EQ(sql_testing::ResultLines(*first.result), first_lines);
  first.result.reset();
  EXPECT_EQ(MemoryFiles(), before);
}

}  // namespace
}  // namespace engine::perf_sql3_result_files_test
