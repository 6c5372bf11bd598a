// A SELECT whose WHERE is exactly the key of a unique index keeps its seek
// between runs (executor_seek_plan.cpp): every later run gives what a fresh
// statement gives over the same rows without indexes, whatever changes in
// between (the parameters' values and types, the rows, the table's columns
// and indexes), and only such a WHERE with values of its columns' types
// keeps the plan. Another statement of the same text in the session starts
// from the plan the last one kept (executor_session_plans.cpp).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/errors.h"
#include "engine/sql/executor.h"
#include "engine/sql/executor_internal.h"
#include "engine/sql/statement.h"
#include "tests/engine/sql/acceptance/sqltest_format.h"
#include "tests/engine/sql/sql_database_fixture.h"

namespace engine::sql_seek_plan_test {
namespace {

// CODIGO | MATRICULA | GRUPO | NUMERO | NOMBRE; MATRICULA differs only in
// case between rows 1 and 3, is NULL in row 4 and is written with a
// trailing blank in row 5.
const std::vector<std::string> kRows = {
    "1|AB-001|1|1|Ana", "2|AB-002|1|2|Berta",  "3|ab-001|2|1|Carla",
    "4||2|2|Dora",      "5|AB-003 |3|1|Elena", "6|CD-100|3|2|Fabio",
};

// How Keyed is built: MATRICULA's size, and its first unique index (on
// MATRICULA, or else on NOMBRE, case-sensitive or not).
struct TLayout {
  std::uint8_t matricula_size = 10;
  bool index_on_matricula = true;
  bool case_insensitive = false;
};

class SqlSeekPlanTest : public sql_testing::TSqlDatabaseTest {
 protected:
  SqlSeekPlanTest() : TSqlDatabaseTest("sql_seek_plan") {}
  void SetUp() override {
    TSqlDatabaseTest::SetUp();
    if (HasFatalFailure()) return;
    Build(TLayout{});
  }

  // Keyed with the layout's indexes and unique IGRUPO on GRUPO + NUMERO;
  // Plain the same columns and rows without any index. Built again, both
// lose the rows' changes.
  void Build(const TLayout& layout) {
    // An index that ignores case takes only one of rows 1 and 3.
    std::vector<std::string> rows = kRows;
    if (layout.case_insensitive) rows[2] = "3|XY-001|2|1|Carla";
    sql_testing::TSqlTestTable keyed{"Keyed", {}, rows};
    keyed.params.fields = {sql_testing::FieldOfType(1, "CODIGO", "autoinc", 0),
                           sql_testing::FieldOfType(2, "MATRICULA", "string", layout.matricula_size),
                           sql_testing::FieldOfType(3, "GRUPO", "integer", 0),
                           sql_testing::FieldOfType(4, "NUMERO", "integer", 0),
                           sql_testing::FieldOfType(5, "NOMBRE", "string", 20)};
    sql_testing::TSqlTestTable plain = keyed;
    plain.name = "Plain";
    TCreateTableParams& params = keyed.params;
    const std::vector<std::uint16_t> first{static_cast<std::uint16_t>(layout.index_on_matricula ? 2 : 5)};
    const std::vector<std::uint16_t> grupo_numero{3, 4};
    params.indexes[++params.secondary_index_count] = MakeIndexDesc("IPRIMERO", first, true);
    params.indexes[params.secondary_index_count].CaseInsensitive = layout.case_insensitive ? 1 : 0;
    params.indexes[++params.secondary_index_count] = MakeIndexDesc("IGRUPO", grupo_numero, true);
    sql_testing::BuildFixture(*database_, {keyed, plain});
  }

  // The result's lines, or the error the run raised.
  std::vector<std::string> Outcome(TSqlStatement& statement) {
    try {
      const TSqlOutcome outcome = ExecuteStatement(statement, *database_);
      return sql_testing::ResultLines(*outcome.result);
    } catch (const EEngineError& error) {
      return {std::string("error: ") + error.what()};
    }
  }

  // The statement text with every @ naming `table`.
  static std::string OnTable(std::string text, const std::string& table) {
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + table.size())) {
      text.replace(at, 1, table);
    }
    return text;
  }

  // A fresh statement over Plain (the text's @) with the parameters.
  std::vector<std::string> FreshOutcome(const std::string& text, const std::vector<sql_testing::TSqlTestParam>& params) {
    TSqlStatement statement;
    statement.SetText(OnTable(text, "Plain"));
    for (const sql_testing::TSqlTestParam& param : params) sql_testing::SetTestParam(statement, param);
    return Outcome(statement);
  }

  // True when the statement's next run, with its parameters as bound last,
  // would take the seek plan a run kept.
  bool TakesPlan(TSqlStatement& statement) {
    TDataCursor cursor(*database_);
    cursor.SetTableName("Keyed");
    cursor.Open();
    try {
      return sql_detail::CheckQuery(*statement.Selects().front(), cursor, true).seek != nullptr;
    } catch (const EEngineError&) {
      return false;  // the WHERE was checked again, and refused
    }
  }
};

struct TRun {
  std::vector<sql_testing::TSqlTestParam> params;
  bool planned;  // the run leaves a plan its next run (same types) takes
};

struct TPlanCase {
  const char* text;  // @ names the table
  std::vector<TRun> runs;  // on one statement, in order
};

TEST_F(SqlSeekPlanTest, EveryRunOfAKeptStatementGivesWhatAFreshStatementGives) {
  using P = sql_testing::TSqlTestParam;
  const std::vector<TPlanCase> cases = {
      {"Select * from @ Where Matricula = :M",
       {
           {{{"M", "string", "AB-002"}}, true},
           {{{"M", "string", "ab-001"}}, true},   // case counts
           {{{"M", "string", "AB-009"}}, true},   // no such key
           {{{"M", "string", ""}}, false},        // NULL: no seek
           {{{"M", "string", "AB-001"}}, true},
           {{{"M", "string", "AB-002XXXXXXXXXX"}}, false},  // longer than the column
           {{{"M", "string", "AB-003"}}, true},   // the stored text lost its blank
           {{{"M", "string", "AB-003 "}}, true},  // a key the stored text does not equal
           {{{"M", "integer", "5"}}, false},      // another type
           {{{"M", "string", "CD-100"}}, true},
       }},
      {"Select * from @ Where :M = Matricula", {{{{"M", "string", "AB-001"}}, true}, {{{"M", "string", "CD-100"}}, true}}},
      {"Select * from @ Where Grupo = :G and Numero = :N",
       {
           {{{"G", "integer", "2"}, {"N", "integer", "1"}}, true},
           {{{"G", "integer", "3"}, {"N", "integer", "2"}}, true},
           {{{"G", "float", "1.5"}, {"N", "integer", "1"}}, false},
           {{{"G", "integer", "1"}, {"N", "integer", "2"}}, true},
           {{{"G", "integer", "5000000000"}, {"N", "integer", "2"}}, false},  // a large integer
           {{{"G", "integer", "3"}, {"N", "integer", "1"}}, true},
       }},
      {"Select * from @ Where Numero = :N and Grupo = :G",
       {{{{"G", "integer", "1"}, {"N", "integer", "1"}}, true}, {{{"G", "integer", "2"}, {"N", "integer", "2"}}, true}}},
      // More than the key: tested against the whole WHERE every run.
      {"Select * from @ Where Matricula = :M and Nombre = :N",
       {{{{"M", "string", "AB-002"}, {"N", "string", "Berta"}}, false},
        {{{"M", "string", "AB-002"}, {"N", "string", "Ana"}}, false}}},
      {"Select * from @ Where Matricula = :M and Matricula = :X",
       {{{{"M", "string", "AB-002"}, {"X", "string", "AB-002"}}, false},
        {{{"M", "string", "AB-002"}, {"X", "string", "AB-001"}}, false}}},
      {"Select * from @ Where Grupo = :G", {{{{"G", "integer", "1"}}, false}, {{{"G", "integer", "3"}}, false}}},
      // A SUM and the parts of a UNION read what the plan seeks as well.
      {"Select Sum(Numero) AS Total from @ Where Matricula = :M",
       {{{{"M", "string", "AB-002"}}, true}, {{{"M", "string", "AB-009"}}, true}, {{{"M", "string", "CD-100"}}, true}}},
      {"Select Codigo, Nombre from @ Where Matricula = :M Union All Select Codigo, Nombre from @ "
       "Where Grupo = :G and Numero = :N Order By Nombre",
       {{{{"M", "string", "AB-002"}, {"G", "integer", "2"}, {"N", "integer", "1"}}, true},
        {{{"M", "string", "CD-100"}, {"G", "integer", "3"}, {"N", "integer", "2"}}, true},
        {{{"M", "string", ""}, {"G", "integer", "1"}, {"N", "integer", "1"}}, false}}},
  };
  for (const TPlanCase& c : cases) {
    TSqlStatement statement;
    statement.SetText(OnTable(c.text, "Keyed"));
    for (std::size_t i = 0; i < c.runs.size(); ++i) {
      const TRun& run = c.runs[i];
      SCOPED_TRACE(std::string(c.text) + ", run " + std::to_string(i + 1) + " with " + run.params.front().value);
      for (const P& param : run.params) sql_testing::SetTestParam(statement, param);
      EXPECT_EQ(Outcome(statement), FreshOutcome(c.text, run.params));
      EXPECT_EQ(TakesPlan(statement), run.planned);
    }
  }
}

TEST_F(SqlSeekPlanTest, AKeptPlanFollowsTheRowsAndTheTableBetweenRuns) {
  // One statement; before each run both tables change alike (rows through
  // SQL, or both built again in another layout).
  TSqlStatement statement;
  statement.SetText("Select * from Keyed Where Matricula = :M");
  const auto change = [&](const std::string& text) {
    for (const char* table : {"Keyed", "Plain"}) {
      TSqlStatement write;
      std::string sql = text;
      sql.replace(sql.find('@'), 1, table);
      write.SetText(sql);
      ExecuteStatement(write, *database_);
    }
  };
  struct TStep {
    const char* what;
    std::function<void()> before;
    const char* matricula;
    bool planned;
  };
  const std::vector<TStep> steps = {
      {"first run", [] {}, "AB-002", true},
      {"key changed", [&] { change("Update @ Set Matricula = 'ZZ-002' Where Codigo = 2"); }, "AB-002", true},
      {"new key", [] {}, "ZZ-002", true},
      {"deleted", [&] { change("Delete From @ Where Codigo = 1"); }, "AB-001", true},
      {"appended", [&] { change("Insert Into @ (Matricula, Grupo, Numero, Nombre) Values ('AB-001', 9, 9, 'Gema')"); },
       "AB-001", true},
      {"index ignores case", [&] { Build({10, true, true}); }, "ab-001", false},
      {"index on another field", [&] { Build({10, false, false}); }, "AB-002", false},
      {"longer column", [&] { Build({20, true, false}); }, "AB-002", true},
      {"a key only the longer column holds",
       [&] { change("Update @ Set Matricula = 'AB-002XXXXXXXXX' Where Codigo = 2"); }, "AB-002XXXXXXXXX", true},
      {"back to the first layout", [&] { Build(TLayout{}); }, "AB-002XXXXXXXXX", false},
      {"and a key again", [] {}, "CD-100", true},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.what);
    step.before();
    statement.ParamByName("M").SetAsString(step.matricula);
    EXPECT_EQ(Outcome(statement),
              FreshOutcome("Select * from @ Where Matricula = :M", {{"M", "string", step.matricula}}));
    EXPECT_EQ(TakesPlan(statement), step.planned);
  }
}

TEST_F(SqlSeekPlanTest, AnotherStatementOfTheTextTakesTheSessionsPlanWhileTheTableKeepsItsIndex) {
  // Each step a new statement of one text, as a query object made anew
  // runs it: it starts from the plan the session kept for the text (the
  // last statement's), which it follows only while the table's index is
  // still the one planned; its rows are a fresh statement's every time.
  const std::string text = "Select * from @ Where Matricula = :M";
  struct TStep {
    const char* what;
    std::function<void()> before;
    const char* matricula;
    bool takes_kept_plan;  // before its first run
  };
  const std::vector<TStep> steps = {
      {"the text's first statement", [] {}, "AB-002", false},
      {"a second statement", [] {}, "CD-100", true},
      {"a third", [] {}, "AB-009", true},
      {"index on another field", [&] { Build({10, false, false}); }, "AB-002", false},
      {"back to the first layout", [&] { Build(TLayout{}); }, "AB-001", false},
      {"a statement after it", [] {}, "AB-003", true},
      {"index ignores case", [&] { Build({10, true, true}); }, "ab-001", false},
      {"and one more", [] {}, "AB-001", false},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.what);
    step.before();
    TSqlStatement statement;
    statement.SetText(OnTable(text, "Keyed"));
    statement.ParamByName("M").SetAsString(step.matricula);
    statement.BindParameters();
    sql_detail::TakeSessionPlans(statement, *database_);
    EXPECT_EQ(TakesPlan(statement), step.takes_kept_plan);
    EXPECT_EQ(Outcome(statement), FreshOutcome(text, {{"M", "string", step.matricula}}));
  }
}

}  // namespace
}  // namespace engine::sql_seek_plan_test
