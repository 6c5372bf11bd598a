// SQL executor: results are private in-memory tables, and two workstations
// that update one record at the same time both count.
#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/core/session.h"
#include "engine/files/support.h"
#include "tests/engine/core/storage/storage_fixture.h"
#include "tests/engine/sql/acceptance/sqltest_format.h"
#include "tests/engine/test_support.h"

namespace engine::sql_testing {
namespace {

using storage_testing::ErrorCodeOf;

class SqlExecutorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    InitializeSupportLibrary();
    OpenSession();
    BuildFixture(*database_, LoadSqlTestFile(AcceptanceDir() / "fleet.sqltest").tables);
  }
  void TearDown() override {
    session_.reset();
    FinalizeSupportLibrary();
  }
  void OpenSession() {
    session_ = std::make_unique<TDataSession>();
    session_->SetFileLockAttempts(2000);
    database_ = session_->OpenDirectory("FLOTA", dir_.Path() + "/");
  }

  TSqlOutcome Run(TSqlStatement& statement, const std::string& text) {
    statement.SetText(text);
    return ExecuteStatement(statement, *database_);
  }

  storage_testing::TempDir dir_{"sql_exec"};
  std::unique_ptr<TDataSession> session_;
  TDataDirectory* database_ = nullptr;
};

TEST_F(SqlExecutorTest, ResultsArePrivateReadOnlyAndGoWithTheirOwner) {
  TSqlStatement first_statement, second_statement;
  TSqlOutcome first = Run(first_statement, "Select Codigo Into Memory BdTabla from Matriculas Where Codigo <= 2");
  TSqlOutcome second = Run(second_statement, "Select Matricula Into Memory BdTabla from Matriculas");
  ASSERT_NE(first.result, nullptr);
  ASSERT_NE(second.result, nullptr);
  EXPECT_EQ(first.result->DisplayName(), "BdTabla");
  EXPECT_EQ(second.result->DisplayName(), "BdTabla");
  EXPECT_NE(first.result->TableName(), second.result->TableName());
  EXPECT_EQ(first.rows_affected, 2);
  EXPECT_EQ(ResultLines(*first.result), (std::vector<std::string>{"Codigo", "1", "2"}));
  EXPECT_EQ(second.result->RowCount(), 5);
  EXPECT_EQ(first_statement.Selects().front()->ResultCursor(), &first.result->Cursor());
  EXPECT_EQ(first_statement.Selects().front()->ResultFieldCount(), 1u);

  // The result table cannot be written.
  TDataCursor& cursor = first.result->Cursor();
  std::vector<std::uint8_t> record(cursor.RecordSize(), 0);
  EXPECT_NE(ErrorCodeOf([&] { cursor.AppendRecord(record.data()); }), 0);
  EXPECT_EQ(first.result->RowCount(), 2);

  const std::string name = first.result->TableName();
  TDataDirectory* memory = session_->OpenDirectory(kMemoryDatabaseName, "");
  EXPECT_TRUE(memory->TableExists(name, true));
  first.result.reset();
  EXPECT_FALSE(memory->TableExists(name, true));
  EXPECT_EQ(ResultLines(*second.result).size(), 6u);
  session_->CloseDirectory(memory);
}

TEST_F(SqlExecutorTest, TheResultColumnsAreTakenAgainOnlyWhileTheCursorKeepsThem) {
  // Let go without a cursor (a close), a query takes its copy of the result
  // columns back for the same cursor when its definitions did not change
  // since; any change of them, another cursor, or another list is copied.
  TSqlStatement statement;
  TSqlOutcome outcome = Run(statement, "Select Codigo, Empresa from Matriculas");
  TSqlQuery& query = *statement.Selects().front();
  TDataCursor& cursor = outcome.result->Cursor();
  ASSERT_EQ(query.ResultFieldCount(), 2u);
  query.SetResult(nullptr, {});
  EXPECT_EQ(query.ResultFieldCount(), 0u);
  EXPECT_EQ(query.ResultCursor(), nullptr);
  const auto resolves = [&](const char* name) {
    TExpToken column;
    column.ColumnName = name;
    return query.ResolveResultColumn(column) ? static_cast<int>(column.FieldNumber) : 0;
  };
  query.SetResult(&cursor, cursor.FieldDefs());
  EXPECT_EQ(query.ResultFieldCount(), 2u);
  EXPECT_EQ(query.ResultCursor(), &cursor);
  EXPECT_EQ(resolves("Codigo"), 1);
  EXPECT_EQ(resolves("Empresa"), 2);

  // The cursor's columns change while the copy waits: the new ones count.
  query.SetResult(nullptr, {});
  std::vector<TEngineFieldDesc> fewer = cursor.FieldDefs();
  fewer.pop_back();
  cursor.SetFieldDefs(fewer);
  query.SetResult(&cursor, cursor.FieldDefs());
  ASSERT_EQ(query.ResultFieldCount(), 1u);
  EXPECT_EQ(resolves("Codigo"), 1);
  EXPECT_EQ(resolves("Empresa"), 0);

  // A list that is not the cursor's own is copied as given.
  query.SetResult(nullptr, {});
  const std::vector<TEngineFieldDesc> given = cursor.FieldDefs();
  query.SetResult(&cursor, given);
  EXPECT_EQ(query.ResultFieldCount(), 1u);
}

TEST_F(SqlExecutorTest, TheStatementRunsAgainWithNewValues) {
  TSqlStatement statement;
  statement.SetText("Select Codigo from Matriculas Where Empresa = :Emp");
  for (const auto& [company, rows] : {std::pair{1, 3}, {2, 2}, {3, 0}}) {
    statement.ParamByName("Emp").SetAsInteger(company);
    const TSqlOutcome outcome = ExecuteStatement(statement, *database_);
    EXPECT_EQ(outcome.result->RowCount(), rows) << company;
  }
  statement.ParamByName("Emp").SetAsString("uno");  // a text against an integer column
  EXPECT_EQ(ErrorCodeOf([&] { ExecuteStatement(statement, *database_); }), ENGINE_SQLPARSE);
}

TEST_F(SqlExecutorTest, AQueryFiltersItsResultCursor) {
  TSqlStatement statement;
  TSqlOutcome outcome = Run(statement, "Select Codigo, Empresa from Matriculas");
  TSqlQuery& query = *statement.Selects().front();
  TDataCursor& cursor = outcome.result->Cursor();
  auto typed = [&](const char* text) {
    TExpTokenPtr tree = cursor.ParseFilterText(text);
    cursor.CheckFilterTypes(*tree);
    return tree;
  };
  query.ApplyFilterExpression(*typed("2 = Empresa"));
  EXPECT_EQ(ResultLines(*outcome.result), (std::vector<std::string>{"Codigo|Empresa", "2|2", "4|2"}));
  query.ApplyFilterExpression(*typed("Codigo > 3"));  // replaces the first condition
  EXPECT_EQ(ResultLines(*outcome.result), (std::vector<std::string>{"Codigo|Empresa", "4|2", "5|1"}));
  EXPECT_EQ(cursor.Filters().size(), 1u);
}

// A result refilled for the next run of its statement (the same table, its
// read-only cursor kept open) shows that run's rows alone, unfiltered and
// from the first, whatever the last run's reader left on the cursor.
TEST_F(SqlExecutorTest, ARefilledResultShowsOnlyItsOwnRows) {
  TSqlStatement statement;
  statement.SetText("Select Codigo, Empresa from Matriculas Where Codigo >= :Desde");
  const struct {
    int desde;
    const char* filter;  // applied after the rows were read ("": none)
    std::vector<std::string> lines;
    std::vector<std::string> filtered;
  } runs[] = {
      {1,
       "Empresa = 2",
       {"Codigo|Empresa", "1|1", "2|2", "3|1", "4|2", "5|1"},
       {"Codigo|Empresa", "2|2", "4|2"}},
      {3, "", {"Codigo|Empresa", "3|1", "4|2", "5|1"}, {}},
      {4, "Codigo > 4", {"Codigo|Empresa", "4|2", "5|1"}, {"Codigo|Empresa", "5|1"}},
      {9, "", {"Codigo|Empresa"}, {}},
      {2, "", {"Codigo|Empresa", "2|2", "3|1", "4|2", "5|1"}, {}},
  };
  std::unique_ptr<TSqlResult> kept;
  std::string table;
  for (const auto& run : runs) {
    SCOPED_TRACE(run.desde);
    statement.ParamByName("Desde").SetAsInteger(run.desde);
    TSqlOutcome outcome = ExecuteStatement(statement, *database_, nullptr, {}, std::move(kept));
    if (table.empty()) table = outcome.result->TableName();
    EXPECT_EQ(outcome.result->TableName(), table);  // refilled, not made anew
    EXPECT_EQ(outcome.rows_affected, static_cast<std::int64_t>(run.lines.size() - 1));
    EXPECT_EQ(ResultLines(*outcome.result), run.lines);
    if (run.filter[0] != '\0') {
      TDataCursor& cursor = outcome.result->Cursor();
      TExpTokenPtr tree = cursor.ParseFilterText(run.filter);
      cursor.CheckFilterTypes(*tree);
      statement.Selects().front()->ApplyFilterExpression(*tree);
      EXPECT_EQ(ResultLines(*outcome.result), run.filtered);
    }
    outcome.result->Cursor().SetToEnd();  // where the last reader stopped
    kept = std::move(outcome.result);
  }
}

// Two workstations (processes, each with its own session) run the tank
// update ten times each at the same time: every one of the twenty counts.
TEST_F(SqlExecutorTest, ConcurrentUpdatesOfOneRecordAllCount) {
  session_.reset();  // nothing of the fixture stays open across the fork
  auto update_ten_times = [this]() {
    TDataSession session;
    session.SetFileLockAttempts(5000);
    session.SetLockRetryCount(100);
    session.SetLockWaitTime(5);
    TDataDirectory* database = session.OpenDirectory("FLOTA", dir_.Path() + "/");
    TSqlStatement statement;
    statement.SetText("Update DepoCombus Set Cantidad= Cantidad- :iCantidad Where Codigo = :ICodigo");
    statement.ParamByName("iCantidad").SetAsInteger(1);
    statement.ParamByName("ICodigo").SetAsInteger(1);
    int counted = 0;
    for (int i = 0; i < 10; ++i) counted += static_cast<int>(ExecuteStatement(statement, *database).rows_affected);
    return counted;
  };
  testing::Signal start;
  int parent_counted = 0;
  const int child_counted = testing::RunForked(
      [&] {
        if (!start.Wait()) return 99;
        return update_ten_times();
      },
      [&] {
        start.Send();
        parent_counted = update_ten_times();
      });
  EXPECT_EQ(child_counted, 10);
  EXPECT_EQ(parent_counted, 10);
  OpenSession();
  TSqlStatement check;
  const TSqlOutcome outcome = Run(check, "Select Cantidad from DepoCombus Where Codigo = 1");
  EXPECT_EQ(ResultLines(*outcome.result), (std::vector<std::string>{"Cantidad", "980"}));
}

}  // namespace
}  // namespace engine::sql_testing
