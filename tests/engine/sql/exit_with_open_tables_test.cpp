// A program that ends (std::exit, or returning from main) while the
// engine's own session still has tables open and changed ends: nothing of
// the engine's teardown waits on what is already gone.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/session.h"
#include "engine/files/support.h"
#include "tests/engine/core/storage/storage_fixture.h"
#include "tests/engine/sql/acceptance/sqltest_format.h"
#include "tests/engine/test_support.h"

namespace engine::sql_testing {
namespace {

TEST(EngineExitTest, ExitWithTheEngineSessionsTablesOpenEnds) {
  storage_testing::TempDir dir{"exit_open"};
  ASSERT_TRUE(dir.Ok());
  const int status = testing::RunForked(
      [&] {
        InitializeEngine();
        TDataDirectory* database = GetEngineSession().OpenDirectory("FLOTA", dir.Path() + "/");
        BuildFixture(*database, LoadSqlTestFile(AcceptanceDir() / "fleet.sqltest").tables);
        TSqlStatement update;
        update.SetText("Update DepoCombus Set Cantidad = 5 Where Codigo = 1");
        ExecuteStatement(update, *database);
        static TSqlStatement select;
        select.SetText("Select Cantidad from DepoCombus Where Codigo = 1");
        static TSqlOutcome kept;
        kept = ExecuteStatement(select, *database);
        // A cursor of the program's own, never closed, standing on a record.
        auto* cursor = new TDataCursor(*database);
        cursor->SetTableName("DepoCombus");
        cursor->Open();
        cursor->SetToBegin();
        static std::vector<std::uint8_t> record;
        record.assign(cursor->RecordSize(), 0);
        cursor->GetNextRecord(record.data());
        std::exit(7);
        return 0;
      },
      [] {});
  EXPECT_EQ(status, 7);
  // What the program changed before it ended is in the table.
  InitializeSupportLibrary();
  {
    TDataSession session;
    TDataDirectory* database = session.OpenDirectory("FLOTA", dir.Path() + "/");
    TSqlStatement check;
    check.SetText("Select Cantidad from DepoCombus Where Codigo = 1");
    const TSqlOutcome outcome = ExecuteStatement(check, *database);
    EXPECT_EQ(ResultLines(*outcome.result), (std::vector<std::string>{"Cantidad", "5"}));
  }
  FinalizeSupportLibrary();
}

}  // namespace
}  // namespace engine::sql_testing
