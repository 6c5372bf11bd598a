// SQL executor: COUNT(*) and COUNT(expression). A COUNT(*) whose WHERE one
// index range answers is read from the index alone; every other count
// reads the accepted records. Both give the rows a SELECT of the same WHERE
// gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/open_table.h"
#include "tests/engine/sql/acceptance/sqltest_format.h"
#include "tests/engine/sql/sql_database_fixture.h"

namespace engine::sql_testing {
namespace {

class SqlCountTest : public TSqlDatabaseTest {
 protected:
  SqlCountTest() : TSqlDatabaseTest("sql_count") {}
  void SetUp() override {
    TSqlDatabaseTest::SetUp();
    if (HasFatalFailure()) return;
    BuildFixture(*database_, LoadSqlTestFile(AcceptanceDir() / "fleet.sqltest").tables);
  }

  TSqlOutcome Run(const std::string& text) {
    TSqlStatement statement;
    statement.SetText(text);
    return ExecuteStatement(statement, *database_);
  }
  // The integer of the first row's column `field` (-1 for NULL).
  std::int64_t Single(const std::string& text, std::uint16_t field = 1) {
    TSqlOutcome outcome = Run(text);
    EXPECT_EQ(outcome.result->RowCount(), 1) << text;
    TDataCursor& cursor = outcome.result->Cursor();
    std::vector<std::uint8_t> record(cursor.RecordSize(), 0);
    cursor.SetToBegin();
    EXPECT_EQ(cursor.GetNextRecord(record.data()), 0) << text;
    std::int32_t value = 0;
    bool is_null = true;
    cursor.GetField(field, record.data(), is_null, &value);
    return is_null ? -1 : value;
  }
};

TEST_F(SqlCountTest, IndexAndRecordPathsGiveTheRowsASelectGives) {
  // Matriculas: IEMPRESA on EMPRESA, IMATRICULA unique on MATRICULA; 5 rows,
  // then enough more that its records fill many blocks (a count that reads
  // them buffers some).
  {
    TDatabaseTransaction transaction(*database_);
    TSqlStatement insert;
    insert.SetText("Insert Into Matriculas (Matricula, Empresa, Kilometros) Values (:M, :E, :K)");
    for (int i = 0; i < 200; ++i) {
      insert.ParamByName("M").SetAsString("G" + std::to_string(1000 + i));
      insert.ParamByName("E").SetAsInteger(i % 4 + 1);
      insert.ParamByName("K").SetAsInteger(i * 1000);
      ExecuteStatement(insert, *database_);
    }
    transaction.Commit();
  }
  struct Case {
    const char* where;  // empty: no WHERE
    bool from_index;    // the COUNT(*) reads no record
  };
  const Case cases[] = {
      {"", true},
      {"Empresa = 1", true},
      {"Empresa >= 2", true},
      {"Empresa > 1 and Empresa <= 2", true},
      {"Empresa Between 1 And 1", true},
      {"Empresa = 7", true},
      {"Empresa >= 3 and Empresa < 4", true},
      {"Matricula >= 'R'", true},
      {"Matricula = '1234ABC'", false},  // one record of a unique index: the seek reads it
      {"Kilometros > 40000", false},
      {"Empresa = 1 and Kilometros > 20000", false},
      {"Empresa = 1 or Empresa = 2", false},
      {"Baja = True", false},
      {"Propietario is null", false},
  };
  for (const Case& c : cases) {
    const std::string where = *c.where != 0 ? std::string(" Where ") + c.where : std::string();
    SCOPED_TRACE(where);
    // A fresh cursor on the table, first: the records the count reads are
    // buffered (or peeked) while it holds the table open.
    TDataCursor probe(*database_);
    probe.SetTableName("Matriculas");
    probe.Open();
    const TDataFile& data = probe.Table()->DataFile();
    const std::size_t before = data.BufferedCount() + data.PeekedCount();
    const std::int64_t counted = Single("Select Count(*) as N from Matriculas" + where);
    const std::size_t read = data.BufferedCount() + data.PeekedCount() - before;
    if (c.from_index) {
      EXPECT_EQ(read, 0u);
    }
    const std::int64_t rows = Run("Select * from Matriculas" + where).result->RowCount();
    EXPECT_EQ(counted, rows);
    // CODIGO is never NULL: COUNT(CODIGO) reads every accepted record.
    EXPECT_EQ(Single("Select Count(Codigo) as N from Matriculas" + where), rows);
  }
}

TEST_F(SqlCountTest, CountsSkipNullsAndGoWithSums) {
  // PROPIETARIO is NULL in rows 4 and 5; FECHA_MATRICULA is set in rows 2 and 4.
  TSqlOutcome outcome = Run(
      "Select Count(*) as Todos, Count(Propietario) as Con, Count(Fecha_Matricula) Fechas, "
      "Sum(Kilometros) as Km from Matriculas");
  ASSERT_EQ(outcome.result->RowCount(), 1);
  TDataCursor& cursor = outcome.result->Cursor();
  std::vector<std::uint8_t> record(cursor.RecordSize(), 0);
  cursor.SetToBegin();
  ASSERT_EQ(cursor.GetNextRecord(record.data()), 0);
  std::int32_t values[3] = {};
  for (std::uint16_t field = 1; field <= 3; ++field) {
    bool is_null = true;
    cursor.GetField(field, record.data(), is_null, &values[field - 1]);
    EXPECT_FALSE(is_null);
  }
  EXPECT_EQ(values[0], 5);
  EXPECT_EQ(values[1], 3);
  EXPECT_EQ(values[2], 2);
  // No row accepted: a count is 0, never NULL.
  EXPECT_EQ(Single("Select Count(Propietario) as N from Matriculas Where Kilometros < 0"), 0);
  EXPECT_EQ(Single("Select Count(*) as N from Matriculas Where Empresa = 9"), 0);
}

}  // namespace
}  // namespace engine::sql_testing
