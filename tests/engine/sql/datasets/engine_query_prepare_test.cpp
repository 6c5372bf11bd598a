// The query component before and after it runs: FieldDefs.Update and
// Prepare check a closed statement against its tables without running it,
// and Filter/Filtered narrow an open result as they narrow a table.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/sql/datasets/engine_query.h"
#include "tests/engine/sql/datasets/engine_table_fixture.h"

namespace engine::testing {
namespace {

// Works on one closed table of four vehicles. The tests get closed queries from Query, check or
// open them, and compare the columns, the error codes or the order of CODIGO with what those four
// rows must give.
class EngineQueryPrepareTest : public EngineTableTest {
 protected:
  // The base goes first, since the table and the queries use its folder and session. The table is
  // closed again so that the tests reach it through their queries.
  void SetUp() override {
    EngineTableTest::SetUp();
    // Iveco 2 (Estado 1), Iveco 4 (2), Renault 1 (0), Volvo 3 (1) by Marca.
    OpenWith(kFourVehicles)->Close();
  }

  // The query comes back closed, with its parameters still unset. The caller owns it and gives the
  // values before opening.
  std::unique_ptr<TEngineQuery> Query(const std::string& text) {
    auto query = std::make_unique<TEngineQuery>();
    query->SetSessionName(session_a_.SessionName());
    query->SetDatabaseName(folder_);
    query->SQL().Add(text);
    return query;
  }

  static std::vector<std::string> DefNames(const TEngineQuery& query) {
    std::vector<std::string> names;
    for (const TFieldDef& def : query.FieldDefs()) names.push_back(def.Name);
    return names;
  }

  // Gives 0 when the action ends without an error. An exception that is not an EEngineError passes
  // through and fails the test, so 0 never hides one.
  static TEngineErrorCode CodeOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const EEngineError& e) {
      return e.ErrorCode();
    }
    return 0;
  }
};

// ---------------------------------------------------------------- prepare

TEST_F(EngineQueryPrepareTest, FieldDefsUpdateOnAClosedQueryGivesTheResultColumnsWithoutRunning) {
  auto query = Query(
      "Select Codigo, Marca Nombre, Precio * 2 as Doble, Marca Into Memory BdTabla "
      "From VEHICULOS Where Estado = :Estado Order By Nombre");
  // The parameter has no value: running would refuse, checking does not.
  query->FieldDefs().Update();
  EXPECT_FALSE(query->Active());
  // An ASSERT, because the lines below read the definitions by position.
  ASSERT_EQ(DefNames(*query), (std::vector<std::string>{"Codigo", "Nombre", "Doble", "Marca"}));
  EXPECT_EQ(query->FieldDefs()[0].DataType, TFieldType::ftInteger);  // no auto-increment in a result
  EXPECT_EQ(query->FieldDefs()[1].DataType, TFieldType::ftString);
  EXPECT_EQ(query->FieldDefs()[1].Size, 20);
  EXPECT_EQ(query->FieldDefs()[2].DataType, TFieldType::ftFloat);
  EXPECT_EQ(CodeOf([&] { query->Open(); }), ENGINE_SQLPARSE);

  query->ParamByName("Estado").SetAsInteger(1);
  query->Open();
  // Estado 1 leaves vehicles 2 (Iveco) and 3 (Volvo), in that order by Nombre, which is Marca
  // renamed. The same component runs here after its failed Open.
  EXPECT_EQ(Walk(*query), (std::vector<int>{2, 3}));
}

// The statements cover the cases where a result column differs from a plain source column: the
// same name taken three times, sums, and a union of two different columns. Names and types noted
// after Prepare must be those found after Open.
TEST_F(EngineQueryPrepareTest, PreparedColumnsAreThoseOfTheOpenResult) {
  for (const char* text :
       {"Select * From VEHICULOS", "Select Marca, MARCA, Estado as marca From VEHICULOS",
        "Select SUM(Precio) as Total, SUM(Estado) as Suma From VEHICULOS",
        "Select Codigo, Alta From VEHICULOS Union Select Matricula, Alta From VEHICULOS"}) {
    SCOPED_TRACE(text);
    auto query = Query(text);
    query->Prepare();
    // Names and types are copied out before Open, because the same FieldDefs are read again
    // afterwards and would otherwise be compared with themselves.
    const std::vector<std::string> prepared = DefNames(*query);
    std::vector<TFieldType> types;
    for (const TFieldDef& def : query->FieldDefs()) types.push_back(def.DataType);
    EXPECT_FALSE(prepared.empty());
    query->Open();
    EXPECT_EQ(DefNames(*query), prepared);
    for (int i = 0; i < query->FieldDefs().Count(); ++i)
      EXPECT_EQ(query->FieldDefs()[i].DataType, types.at(static_cast<std::size_t>(i))) << i;
  }
}

TEST_F(EngineQueryPrepareTest, PreparingAChangeChecksItAndChangesNothing) {
  auto update = Query("Update VEHICULOS Set Estado = :Estado Where Marca = 'Iveco'");
  // No vehicle has Estado 9, so the count of rows with 9 stays 0 unless preparing ran the update.
  update->ParamByName("Estado").SetAsInteger(9);
  EXPECT_EQ(update->StatementKind(), TSqlStatementKind::Update);
  update->FieldDefs().Update();
  // A change gives no result, hence no columns.
  EXPECT_EQ(update->FieldDefs().Count(), 0);
  auto check = Query("Select Codigo From VEHICULOS Where Estado = 9");
  check->Open();
  EXPECT_EQ(check->RecordCount(), 0);

  update->ExecSQL();  // the prepared statement still runs
  // The two rows of Iveco, 2 and 4. This also shows that the parameter value given before
  // preparing was kept.
  EXPECT_EQ(update->RowsAffected(), 2);
}

// Each faulty statement is prepared and then run on the same query, and both must give the same
// code. That way a caller who prepares first learns of the same error as one who runs directly.
TEST_F(EngineQueryPrepareTest, PreparingReportsWhatRunningWould) {
  struct Case {
    const char* text;
    bool sql_error;  // 11949, else the engine's own error
  };
  const std::vector<Case> cases = {
      {"Select Codigo, NoExiste From VEHICULOS", true},
      {"Select Codigo From VEHICULOS Where Marca = 1 + 'x'", true},
      {"Select Codigo From VEHICULOS Order By Marca", true},
      {"Select Codigo, Marca From VEHICULOS Union Select Codigo From VEHICULOS", true},
      {"Select Codigo, Notas From VEHICULOS Order By Notas", true},
      {"Update VEHICULOS Set NoExiste = 1", true},
      {"Insert Into VEHICULOS (Marca, NoExiste) Values ('x', 1)", true},
      {"Insert Into VEHICULOS (Marca) Select Marca, Estado From VEHICULOS", true},
      {"Delete From VEHICULOS Where Estado", true},
      {"Select Codigo From VEHICULOS Group By Codigo", true},
      {"Select * From NoExiste", false},
      {"Delete From NoExiste", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto query = Query(c.text);
    const TEngineErrorCode code = CodeOf([&] { query->Prepare(); });
    if (c.sql_error) {
      EXPECT_EQ(code, ENGINE_SQLPARSE);
    } else {
      // The exact code for a missing table is left open here. It must only be an error and not the
      // one for a bad statement.
      EXPECT_NE(code, 0);
      EXPECT_NE(code, ENGINE_SQLPARSE);
    }
    EXPECT_EQ(code, CodeOf([&] { query->ExecSQL(); }));
  }
}

// ---------------------------------------------------------------- filter

TEST_F(EngineQueryPrepareTest, FilterNarrowsWalksCountsRowsAndLocate) {
  // By Marca the rows are 2, 4, 1, 3. The filter drops vehicle 1 (Estado 0), which leaves 2, 4, 3,
  // and the positions below count in that shorter list.
  auto query = Query("Select Codigo, Marca, Estado From VEHICULOS Order By Marca");
  query->SetFilter("Estado >= 1");
  query->SetFiltered(true);
  query->Open();
  EXPECT_EQ(Walk(*query), (std::vector<int>{2, 4, 3}));
  EXPECT_EQ(query->RecordCount(), 3);
  query->Last();
  EXPECT_EQ(query->RecNo(), 3);
  // RecNo counts visible rows from 1, so 2 is vehicle 4. ReadRow counts from 0, so row 2 is the
  // third visible one, vehicle 3, and row 3 is past the end.
  query->SetRecNo(2);
  EXPECT_EQ(Codigo(*query), 4);
  TRecordBuffer row;
  ASSERT_TRUE(query->ReadRow(2, row));
  EXPECT_EQ(row.at(0), TValue(3));
  EXPECT_FALSE(query->ReadRow(3, row));
  // Renault is in the result but hidden by the filter, so Locate must not find it.
  EXPECT_FALSE(query->Locate("Marca", TValue("Renault")));
  EXPECT_TRUE(query->Locate("Marca", TValue("Volvo")));
}

TEST_F(EngineQueryPrepareTest, ChangingTheFilterOnTheOpenResult) {
  auto query = Query("Select Codigo, Marca, Estado From VEHICULOS Order By Marca");
  query->Open();
  int scrolls = 0;
  // Set after Open, so the scroll of opening is not counted.
  query->AfterScroll = [&](TDataSet&) { ++scrolls; };
  query->Last();
  query->SetFilter("Marca = 'V*'");  // not filtered yet: nothing changes
  EXPECT_EQ(Codigo(*query), 3);
  EXPECT_EQ(query->RecordCount(), 4);

  struct Step {
    std::function<void()> change;
    std::vector<int> visible;
  };
  // The steps build on each other: the first one turns on the text 'V*' set above, and each later
  // one changes the filter left by the step before. Their order matters.
  const std::vector<Step> steps = {
      {[&] { query->SetFiltered(true); }, {3}},  // the filter language: a trailing * is a prefix
      {[&] { query->SetFilter("Marca = 'Iveco' and Estado = 2"); }, {4}},
      {[&] { query->SetFilter("Codigo <> 1"); }, {2, 4, 3}},
      {[&] { query->SetFiltered(false); }, {2, 4, 1, 3}},
  };
  for (const Step& step : steps) {
    // Walk moves through the rows and scrolls too, so the count starts again for each change and
    // is checked before the walk.
    scrolls = 0;
    step.change();
    EXPECT_EQ(scrolls, 1);  // the first visible row became current
    EXPECT_EQ(Codigo(*query), step.visible.front());
    EXPECT_EQ(query->RecordCount(), static_cast<std::int64_t>(step.visible.size()));
    EXPECT_EQ(Walk(*query), step.visible);
  }
}

TEST_F(EngineQueryPrepareTest, FilterStaysAcrossReopenAndABadTextKeepsThePrevious) {
  auto query = Query("Select Codigo, Marca From VEHICULOS");
  query->SetFilter("Marca = 'Iveco'");
  query->SetFiltered(true);
  // The filter was given while the query was closed. It must hold for this first open and still be
  // there after Close and a second Open.
  query->Open();
  query->Close();
  query->Open();
  EXPECT_EQ(Walk(*query), (std::vector<int>{2, 4}));

  // An unknown column, a comparison without its right side, and a text compared with an integer
  // column.
  for (const char* bad : {"NoExiste = 1", "Marca = ", "Codigo = 'abc'"}) {
    SCOPED_TRACE(bad);
    // The query is open and filtered here, so after the refusal both the text and the visible rows
    // must be those of the last good filter.
    EXPECT_THROW(query->SetFilter(bad), EDatabaseError);
    EXPECT_EQ(query->Filter(), "Marca = 'Iveco'");
    EXPECT_EQ(Walk(*query), (std::vector<int>{2, 4}));
  }
  // The filter works on the result, not on the source: a source column the
  // result lacks is unknown to it.
  EXPECT_THROW(query->SetFilter("Estado = 1"), EDatabaseError);
}

}  // namespace
}  // namespace engine::testing
