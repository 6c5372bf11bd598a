// A query opened again runs its statement again over the rows of that moment,
// although it keeps its last result's in-memory table to fill again:
// rows another workstation changed in between show, new parameter values
// count, a table of another shape or a dropped table is met as by a new
// query, and the kept table's files go when the text changes or the query
// goes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/sql/datasets/query_rerun_fixture.h"
#include "tests/engine/test_support.h"

namespace engine::testing::perf_sql_query_rerun_test {
namespace {

class PerfSqlQueryRerunTest : public QueryRerunFixture {};

TEST_F(PerfSqlQueryRerunTest, EachOpenSeesTheRowsAndParametersOfItsMoment) {
  OpenWith(kFourVehicles)->Close();
  auto query = Query(session_a_, "Select Codigo, Marca From VEHICULOS Where Marca = :Marca");
  // Between two opens of session A's query, session B (another workstation)
  // changes VEHICULOS; each open must show the rows as they are then.
  struct TStep {
    const char* marca;
    std::function<void()> between;  // what session B does before the open
    std::vector<std::string> rows;
  };
  auto b_table = Table(session_b_);
  const std::vector<TStep> steps = {
      {"Iveco", [] {}, {"2 Iveco", "4 Iveco"}},
      {"Iveco",
       [&] {
         b_table->Open();
         ASSERT_TRUE(b_table->Locate("CODIGO", TValue(1)));
         b_table->Edit();
         b_table->FieldByName("MARCA").SetAsString("Iveco");
         b_table->Post();
         b_table->Close();
       },
       {"1 Iveco", "2 Iveco", "4 Iveco"}},
      {"Volvo", [] {}, {"3 Volvo"}},
      {"Volvo",
       [&] {
         b_table->Open();
         b_table->Append();
         b_table->FieldByName("MARCA").SetAsString("Volvo");
         b_table->Post();
         EXPECT_TRUE(b_table->Locate("CODIGO", TValue(3)));
         b_table->Delete();
         b_table->Close();
       },
       {"5 Volvo"}},
      {"Renault", [] {}, {}},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    steps[i].between();
    query->ParamByName("Marca").SetAsString(steps[i].marca);
    query->Open();
    EXPECT_EQ(Rows(*query), steps[i].rows) << "open " << i;
    EXPECT_EQ(query->RecordCount(), static_cast<std::int64_t>(steps[i].rows.size())) << "open " << i;
    query->Close();
  }
}

TEST_F(PerfSqlQueryRerunTest, ATableOfAnotherShapeOrADroppedTableIsMetAsByANewQuery) {
  OpenWith(kFourVehicles)->Close();
  const std::string text = "Select * From VEHICULOS Where Codigo >= :Desde";
  auto query = Query(session_a_, text);
  query->ParamByName("Desde").SetAsInteger(3);
  query->Open();
  EXPECT_EQ(query->FieldCount(), 8);
  EXPECT_EQ(Rows(*query), (std::vector<std::string>{"3 Volvo", "4 Iveco"}));
  query->Close();

  // VEHICULOS made again with other columns: the result takes them.
  auto table = Table(session_b_);
  table->DeleteTable();
  table->FieldDefs().Clear();
  table->FieldDefs().Add("CODIGO", TFieldType::ftAutoInc);
  table->FieldDefs().Add("MARCA", TFieldType::ftString, 30);
  table->CreateTable();
  table->Open();
  for (const char* marca : {"Scania", "Man", "Daf"}) {
    table->Append();
    table->FieldByName("MARCA").SetAsString(marca);
    table->Post();
  }
  table->Close();
  query->Open();
  ASSERT_EQ(query->FieldCount(), 2);
  EXPECT_EQ(query->FieldByName("MARCA").Size(), 30);
  EXPECT_EQ(Rows(*query), (std::vector<std::string>{"3 Daf"}));
  query->Close();

  // Dropped: the same error as a query that never ran.
  table->DeleteTable();
  auto fresh = Query(session_a_, text);
  fresh->ParamByName("Desde").SetAsInteger(1);
  const TEngineErrorCode expected = ErrorCodeOf([&] { fresh->Open(); });
  EXPECT_NE(expected, 0);
  EXPECT_EQ(ErrorCodeOf([&] { query->Open(); }), expected);
  EXPECT_FALSE(query->Active());
}

TEST_F(PerfSqlQueryRerunTest, ASelectListParameterTakesTheValueAndTypeOfEachOpen) {
  OpenWith(kFourVehicles)->Close();
  auto query =
      Query(session_a_, "Select Codigo, :Etiqueta As Etiqueta, Marca From VEHICULOS Where Codigo = 2");
  const std::vector<std::pair<std::function<void(TEngineParam&)>, std::string>> runs = {
      {[](TEngineParam& p) { p.SetAsString("primera"); }, "primera"},
      {[](TEngineParam& p) { p.SetAsString("una etiqueta larga"); }, "una etiqueta larga"},
      {[](TEngineParam& p) { p.SetAsInteger(77); }, "77"},
  };
  for (const auto& [set, shown] : runs) {
    set(query->ParamByName("Etiqueta"));
    query->Open();
    EXPECT_EQ(Rows(*query), (std::vector<std::string>{"2 Iveco"})) << shown;
    EXPECT_EQ(query->FieldByName("ETIQUETA").AsString(), shown);
    query->Close();
  }
}

TEST_F(PerfSqlQueryRerunTest, TheKeptTableGoesWithTheTextOrTheQuery) {
  OpenWith(kFourVehicles)->Close();
  const std::vector<std::string> before = MemoryFiles();
  auto query = Query(session_a_, "Select Codigo, Marca From VEHICULOS Where Estado = :Estado");
  query->ParamByName("Estado").SetAsInteger(1);
  std::vector<std::string> kept;
  for (int run = 0; run < 3; ++run) {
    query->Open();
    EXPECT_EQ(Rows(*query), (std::vector<std::string>{"2 Iveco", "3 Volvo"})) << "run " << run;
    query->Close();
    // One closed table stays, the same from one run to the next.
    if (run == 0) kept = MemoryFiles();
    EXPECT_EQ(MemoryFiles(), kept) << "run " << run;
  }
  EXPECT_GT(kept.size(), before.size());

  // Another query of the same columns keeps a table of its own.
  auto other = Query(session_a_, "Select Codigo, Marca From VEHICULOS Where Estado <> :Estado");
  other->ParamByName("Estado").SetAsInteger(1);
  other->Open();
  query->Open();
  EXPECT_EQ(Rows(*other), (std::vector<std::string>{"1 Renault", "4 Iveco"}));
  EXPECT_EQ(Rows(*query), (std::vector<std::string>{"2 Iveco", "3 Volvo"}));
  other.reset();
  query->Close();
  EXPECT_EQ(MemoryFiles(), kept);

  query->SQL().Clear();
  query->SQL().Add("Select Codigo From VEHICULOS");
  EXPECT_EQ(MemoryFiles(), before);
  query->Open();
  query->Close();
  EXPECT_GT(MemoryFiles().size(), before.size());
  query.reset();
  EXPECT_EQ(MemoryFiles(), before);
}

}  // namespace
}  // namespace engine::testing::perf_sql_query_rerun_test
