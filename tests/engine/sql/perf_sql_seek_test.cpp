// A SELECT whose WHERE fixes every field of a unique index by equalities is
// answered by one seek on that index: it gives exactly the rows the same
// WHERE gives over a table without indexes (NULL, case, trailing blanks, a
// text longer than its column, further conjuncts), only such a WHERE takes
// the seek, and each run sees the rows of its moment (a row another session
// deleted or changed between two runs of one statement).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/session.h"
#include "engine/sql/executor.h"
#include "engine/sql/executor_internal.h"
#include "engine/sql/statement.h"
#include "tests/engine/sql/acceptance/sqltest_format.h"
#include "tests/engine/sql/sql_database_fixture.h"

namespace engine::perf_sql_seek_test {
namespace {

// CODIGO | MATRICULA | GRUPO | NUMERO | NOMBRE; MATRICULA differs only in
// case between rows 1 and 3, is NULL in row 4 and is written with a
// trailing blank in row 5.
const std::vector<std::string> kRows = {
    "1|AB-001|1|1|Ana", "2|AB-002|1|2|Berta",  "3|ab-001|2|1|Carla",
    "4||2|2|Dora",      "5|AB-003 |3|1|Elena", "6|CD-100|3|2|Fabio",
};

class PerfSqlSeekTest : public sql_testing::TSqlDatabaseTest {
 protected:
  PerfSqlSeekTest() : TSqlDatabaseTest("perf_sql_seek") {}
  void SetUp() override {
    TSqlDatabaseTest::SetUp();
    if (HasFatalFailure()) return;
    // Keyed: unique indexes on MATRICULA, on GRUPO + NUMERO and (ignoring
    // case) on NOMBRE. Plain: the same rows without any index.
    sql_testing::TSqlTestTable keyed{"Keyed", {}, kRows};
    keyed.params.fields = {sql_testing::FieldOfType(1, "CODIGO", "autoinc", 0),
                           sql_testing::FieldOfType(2, "MATRICULA", "string", 10),
                           sql_testing::FieldOfType(3, "GRUPO", "integer", 0),
                           sql_testing::FieldOfType(4, "NUMERO", "integer", 0),
                           sql_testing::FieldOfType(5, "NOMBRE", "string", 20)};
    sql_testing::TSqlTestTable plain = keyed;
    plain.name = "Plain";
    const std::vector<std::uint16_t> matricula{2}, grupo_numero{3, 4}, nombre{5};
    TCreateTableParams& params = keyed.params;
    params.indexes[++params.secondary_index_count] = MakeIndexDesc("IMATRICULA", matricula, true);
    params.indexes[++params.secondary_index_count] = MakeIndexDesc("IGRUPO", grupo_numero, true);
    params.indexes[++params.secondary_index_count] = MakeIndexDesc("INOMBRE", nombre, true);
    params.indexes[params.secondary_index_count].CaseInsensitive = 1;
    sql_testing::BuildFixture(*database_, {keyed, plain});
  }

  static std::vector<std::string> Lines(TDataDirectory& database, TSqlStatement& statement) {
    const TSqlOutcome outcome = ExecuteStatement(statement, database);
    return sql_testing::ResultLines(*outcome.result);
  }
};

struct TSeekCase {
  const char* select;  // before " from <table> Where "
  const char* where;
  std::vector<sql_testing::TSqlTestParam> params;
  std::size_t rows;  // rows the result holds (0: the case checks that none match)
};

TEST_F(PerfSqlSeekTest, ASeekGivesTheRowsOfARecordByRecordTest) {
  const std::vector<TSeekCase> cases = {
      {"Select *", "Matricula = :M", {{"M", "string", "AB-002"}}, 1},
      {"Select *", "Matricula = :M", {{"M", "string", "ab-001"}}, 1},
      {"Select *", "Matricula = :M", {{"M", "string", "AB-009"}}, 0},
      {"Select *", "Matricula = :M", {{"M", "string", ""}}, 1},        // NULL: the row without MATRICULA
      {"Select *", "Matricula = :M", {{"M", "string", "AB-003"}}, 1},  // the stored text lost its blank
      {"Select *", "Matricula = :M", {{"M", "string", "AB-003 "}}, 0},
      {"Select *", "Matricula = :M", {{"M", "string", "AB-002XXXXXXXXX"}}, 0},
      {"Select *", ":M = Matricula", {{"M", "string", "AB-001"}}, 1},
      {"Select *",
       "Matricula = :M and Nombre = :N",
       {{"M", "string", "AB-002"}, {"N", "string", "Berta"}},
       1},
      {"Select *", "Matricula = :M and Nombre = :N", {{"M", "string", "AB-002"}, {"N", "string", "Ana"}}, 0},
      {"Select *", "Matricula = :M or Codigo = 4", {{"M", "string", "AB-002"}}, 2},
      {"Select *", "Matricula = :M", {{"M", "string", ""}}, 1},
      {"Select *", "Grupo = :G and Numero = :N", {{"G", "integer", "2"}, {"N", "integer", "1"}}, 1},
      {"Select *",
       "Numero = :N and Codigo > 2 and Grupo = :G",
       {{"G", "integer", "2"}, {"N", "integer", "2"}},
       1},
      {"Select *", "Grupo = :G and Numero = :N", {{"G", "float", "1.5"}, {"N", "integer", "1"}}, 0},
      {"Select *", "Grupo = :G and Numero = :N", {{"G", "integer", "3"}, {"N", "integer", "2"}}, 1},
      {"Select *", "Grupo = :G", {{"G", "integer", "1"}}, 2},
      {"Select *", "Nombre = :N", {{"N", "string", "ana"}}, 0},
      {"Select Sum(Numero) AS Total", "Matricula = :M", {{"M", "string", "AB-002"}}, 1},
      {"Select Codigo, Nombre", "Matricula = :M", {{"M", "string", "AB-001"}}, 1},
  };
  // One statement per text, run again for each case of that text: a run
  // that can not seek follows runs that did (and opened in the index's
  // order).
  std::map<std::string, TSqlStatement> statements;
  for (const TSeekCase& c : cases) {
    std::vector<std::string> results[2];
    const char* tables[] = {"Keyed", "Plain"};
    for (int t = 0; t < 2; ++t) {
      const std::string text = std::string(c.select) + " from " + tables[t] + " Where " + c.where;
      TSqlStatement& statement = statements[text];
      if (statement.Text().empty()) statement.SetText(text);
      for (const sql_testing::TSqlTestParam& param : c.params) sql_testing::SetTestParam(statement, param);
      results[t] = Lines(*database_, statement);
    }
    SCOPED_TRACE(std::string(c.where) + " with " + c.params.front().value);
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[1].size(), c.rows + 1);  // the header line, then the rows
  }
}

TEST_F(PerfSqlSeekTest, OnlyAnEqualityOnEveryFieldOfAUniqueIndexSeeks) {
  TDataCursor cursor(*database_);
  cursor.SetTableName("Keyed");
  cursor.Open();
  const struct {
    const char* where;
    bool seeks;
  } cases[] = {
      {"MATRICULA = 'AB-001'", true},
      {"'AB-001' = MATRICULA", true},
      {"GRUPO = 1 AND NUMERO = 2", true},
      {"NUMERO = 2 AND CODIGO > 0 AND GRUPO = 1", true},
      {"MATRICULA = 'AB-001' AND GRUPO > 1", true},
      {"GRUPO = 1", false},                          // a part of the index's fields
      {"MATRICULA = 'AB-001' OR GRUPO = 1", false},  // not a conjunct
      {"NOT (MATRICULA = 'AB-001')", false},
      {"MATRICULA >= 'AB-001'", false},
      {"MATRICULA = 'AB-001XXXXXXXX'", false},  // longer than the column
      {"MATRICULA = ''", false},                // NULL
      {"NOMBRE = 'Ana'", false},                // the index ignores case
      {"CODIGO = 1", false},                    // no index
      {"GRUPO = 1.5 AND NUMERO = 2", false},    // no integer equals 1.5
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    TExpTokenPtr tree = cursor.ParseFilterText(c.where);
    cursor.CheckFilterTypes(*tree);
    const TExpTokenPtr prepared = sql_detail::PrepareWhere(cursor, *tree);
    EXPECT_EQ(sql_detail::PlanIndexSeek(cursor, *prepared).has_value(), c.seeks);
  }
}

TEST_F(PerfSqlSeekTest, ASourceCursorOpensInTheOrderOfTheIndexItNames) {
  // The orders a plain cursor walks: physical, and each index's.
  TDataCursor plain(*database_);
  plain.SetTableName("Keyed");
  plain.Open();
  plain.SetIndexNumber(kPhysicalOrderIndex);
  const std::vector<std::int32_t> physical = sql_testing::FirstFieldIntegers(plain);
  std::vector<std::uint8_t> slots;
  for (const char* name : {"IMATRICULA", "IGRUPO", "INOMBRE"}) {
    plain.SetIndexName(name);
    slots.push_back(plain.IndexNumber());
  }
  // An index the table does not have (a free slot, the internal ones)
  // leaves the source in physical order.
  std::vector<std::uint8_t> named = slots;
  named.insert(named.end(),
               {kPhysicalOrderIndex, static_cast<std::uint8_t>(plain.GetIndexCount() + 1),
                static_cast<std::uint8_t>(kRecordIdIndexSlot), static_cast<std::uint8_t>(kTextIndexSlot)});
  for (const std::uint8_t slot : named) {
    SCOPED_TRACE(static_cast<int>(slot));
    const bool exists = std::find(slots.begin(), slots.end(), slot) != slots.end();
    TDataCursor source(*database_);
    source.SetTableName("Keyed");
    source.SetSourceCursor(true);
    source.SetSourceIndex(slot);
    source.Open();
    EXPECT_EQ(source.IndexNumber(), exists ? slot : kPhysicalOrderIndex);
    if (exists) plain.SetIndexNumber(slot);
    EXPECT_EQ(sql_testing::FirstFieldIntegers(source),
              exists ? sql_testing::FirstFieldIntegers(plain) : physical);
  }
}

TEST_F(PerfSqlSeekTest, AFreshSourceCursorWalksFromItsFirstRecordWithoutBeingPlaced) {
  // The source opens before its first record without reading it: the first
  // GetNextRecord gives the first record of its order, as after SetToBegin.
  TDataCursor plain(*database_);
  plain.SetTableName("Keyed");
  plain.Open();
  std::vector<std::uint8_t> orders{kPhysicalOrderIndex};
  for (const char* name : {"IMATRICULA", "IGRUPO", "INOMBRE"}) {
    plain.SetIndexName(name);
    orders.push_back(plain.IndexNumber());
  }
  for (const std::uint8_t slot : orders) {
    SCOPED_TRACE(static_cast<int>(slot));
    plain.SetIndexNumber(slot);
    const std::vector<std::int32_t> expected = sql_testing::FirstFieldIntegers(plain);
    ASSERT_FALSE(expected.empty());
    TDataCursor source(*database_);
    source.SetTableName("Keyed");
    source.SetSourceCursor(true);
    source.SetSourceIndex(slot);
    source.Open();
    std::vector<std::int32_t> walked;
    std::vector<std::uint8_t> record(source.RecordSize(), 0);
    while (source.GetNextRecord(record.data()) == 0) {
      std::int32_t value = 0;
      bool is_null = true;
      source.GetField(1, record.data(), is_null, &value);
      walked.push_back(value);
    }
    EXPECT_EQ(walked, expected);
  }
}

TEST_F(PerfSqlSeekTest, EachRunSeesWhatAnotherSessionChangedBefore) {
  TDataSession other_session;
  TDataDirectory* other = other_session.OpenDirectory("FLOTA", dir_.Path() + "/");
  TSqlStatement select;
  select.SetText("Select Codigo, Matricula from Keyed Where Matricula = :M");
  select.ParamByName("M").SetAsString("AB-002");
  auto change = [&](const std::string& text) {
    TSqlStatement statement;
    statement.SetText(text);
    EXPECT_EQ(ExecuteStatement(statement, *other).rows_affected, 1) << text;
  };
  const std::vector<std::string> header{"Codigo|Matricula"};
  auto with = [&](const char* row) {
    std::vector<std::string> lines = header;
    lines.emplace_back(row);
    return lines;
  };
  EXPECT_EQ(Lines(*database_, select), with("2|AB-002"));
  change("Delete from Keyed Where Codigo = 2");
  EXPECT_EQ(Lines(*database_, select), header);
  change("Update Keyed Set Matricula = 'AB-002' Where Codigo = 1");
  EXPECT_EQ(Lines(*database_, select), with("1|AB-002"));
  change("Update Keyed Set Nombre = 'Zoe' Where Codigo = 1");
  select.SetText("Select Codigo, Nombre from Keyed Where Matricula = :M");
  EXPECT_EQ(Lines(*database_, select), (std::vector<std::string>{"Codigo|Nombre", "1|Zoe"}));
  change("Update Keyed Set Matricula = 'ZZ-001' Where Codigo = 1");
  EXPECT_EQ(Lines(*database_, select), (std::vector<std::string>{"Codigo|Nombre"}));
}

}  // namespace
}  // namespace engine::perf_sql_seek_test
