// A SELECT holds its table's read lock from the open to its last read, once
// per statement: the lock must end with the statement (another process writes
// right after it without waiting), and the statement run again must see what
// that process wrote. Single SELECTs, SUMs and the parts of a UNION (the same
// table twice) alike. Statements run back to back keep the read byte between
// them, yet a writer of another process that comes meanwhile is let in.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/core/session.h"
#include "engine/files/support.h"
#include "engine/sql/executor.h"
#include "engine/sql/statement.h"
#include "tests/engine/core/storage/storage_fixture.h"
#include "tests/engine/sql/acceptance/sqltest_format.h"
#include "tests/engine/test_support.h"

namespace engine::perf_sql_statement_test {
namespace {

using sql_testing::ResultLines;

class PerfSqlStatementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    InitializeSupportLibrary();
    session_ = std::make_unique<TDataSession>();
    session_->SetFileLockAttempts(2000);
    database_ = session_->OpenDirectory("FLOTA", dir_.Path() + "/");
    sql_testing::BuildFixture(
        *database_, sql_testing::LoadSqlTestFile(sql_testing::AcceptanceDir() / "fleet.sqltest").tables);
  }
  void TearDown() override {
    session_.reset();
    FinalizeSupportLibrary();
  }
  std::vector<std::string> Lines(TSqlStatement& statement) {
    TSqlOutcome outcome = ExecuteStatement(statement, *database_);
    return outcome.result != nullptr ? ResultLines(*outcome.result) : std::vector<std::string>{};
  }

  storage_testing::TempDir dir_{"perf_sql"};
  std::unique_ptr<TDataSession> session_;
  TDataDirectory* database_ = nullptr;
};

// Another workstation: its own support library (own handles, so its locks
// are another process's) and a session that does not wait for a lock. 0 when
// the update changed its one record.
int UpdateWithoutWaiting(const std::string& folder, const std::string& kilometros) {
  return testing::AsAnotherWorkstation([&](TDataSession& session) {
    TDataDirectory* database = session.OpenDirectory("FLOTA", folder);
    TSqlStatement statement;
    statement.SetText("Update Matriculas Set Kilometros = " + kilometros + " Where Matricula = '1234ABC'");
    return ExecuteStatement(statement, *database).rows_affected == 1 ? 0 : 1;
  });
}

TEST_F(PerfSqlStatementTest, TheReadLockEndsWithTheStatementAndTheNextRunSeesAnotherProcessesWrite) {
  struct TCase {
    const char* sql;
    std::vector<std::string> before;
    const char* written;
    std::vector<std::string> after;
  } cases[] = {
      {"Select Kilometros from Matriculas Where Matricula = :M", {"Kilometros", "80000"}, "81000",
       {"Kilometros", "81000"}},
      {"Select SUM(Kilometros) as Total from Matriculas Where Matricula = :M", {"Total", "81000"}, "82000",
       {"Total", "82000"}},
      {"Select Kilometros from Matriculas Where Matricula = :M Union Select Kilometros from Matriculas Where "
       "Codigo = 5",
       {"Kilometros", "82000", "10000"}, "83000", {"Kilometros", "83000", "10000"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.sql);
    TSqlStatement statement;
    statement.SetText(c.sql);
    statement.ParamByName("M").SetAsString("1234ABC");
    EXPECT_EQ(Lines(statement), c.before);
    const int child = testing::RunForked([&] { return UpdateWithoutWaiting(dir_.Path() + "/", c.written); }, [] {});
    EXPECT_EQ(child, 0);
    EXPECT_EQ(Lines(statement), c.after);
  }
}

TEST_F(PerfSqlStatementTest, AnotherProcessesWriterGetsInBetweenStatementsRunBackToBack) {
  TSqlStatement statement;
  statement.SetText("Select Kilometros from Matriculas Where Matricula = :M");
  statement.ParamByName("M").SetAsString("1234ABC");
  ASSERT_EQ(Lines(statement), (std::vector<std::string>{"Kilometros", "80000"}));
  testing::Signal start;
  testing::Signal written;
  bool seen = false;
  const int child = testing::RunForked(
      [&] {
        if (!start.Wait()) return 10;
        // Waits as a program does (up to six seconds), not one try.
        return testing::AsAnotherWorkstation([&](TDataSession& session) {
          session.SetFileLockAttempts(2000);
          session.SetLockRetryCount(100);
          session.SetLockWaitTime(20);
          TDataDirectory* database = session.OpenDirectory("FLOTA", dir_.Path() + "/");
          TSqlStatement update;
          update.SetText("Update Matriculas Set Kilometros = 81000 Where Matricula = '1234ABC'");
          const int result = ExecuteStatement(update, *database).rows_affected == 1 ? 0 : 1;
          written.Send();
          return result;
        });
      },
      [&] {
        start.Send();
        // The statements go on until the write is seen (ten seconds at most).
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!seen && std::chrono::steady_clock::now() < limit) {
          seen = Lines(statement) == std::vector<std::string>{"Kilometros", "81000"};
        }
        EXPECT_TRUE(written.Wait());
      });
  EXPECT_EQ(child, 0);
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace engine::perf_sql_statement_test
