// The rows of a kept result table written over by the next run of the same
// query: more rows, fewer rows, none, and rows with and without a memo, in
// every order. Each run must show exactly what a fresh query shows, memo
// values and NULL memos included, in the source's order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/cursor.h"
#include "tests/engine/sql/datasets/query_rerun_fixture.h"

namespace engine::testing::kept_result_rows_test {
namespace {

class KeptResultRowsTest : public QueryRerunFixture {
 protected:
  // Every row of the open query as "CODIGO MARCA NOTAS|null-flag".
  static std::vector<std::string> Shown(TEngineQuery& query) {
    std::vector<std::string> rows;
    for (query.First(); !query.Eof(); query.Next()) {
      const TField& notas = query.FieldByName("NOTAS");
      rows.push_back(std::to_string(Codigo(query)) + " " + query.FieldByName("MARCA").AsString() + " " +
                     notas.AsString() + (notas.IsNull() ? "|null" : "|set"));
    }
    return rows;
  }
};

TEST_F(KeptResultRowsTest, EveryRunShowsWhatAFreshQueryShowsWhateverTheLastRunLeft) {
  {
    auto table = OpenWith(kFourVehicles);
    // Codigo 3 carries a memo, the others none.
    ASSERT_TRUE(table->Locate("CODIGO", 3));
    table->Edit();
    table->FieldByName("NOTAS").SetAsString("frenos y embrague revisados");
    table->Post();
    table->Close();
  }
  const std::string text =
      "Select Codigo, Marca, Notas From VEHICULOS Where Codigo >= :Desde And Codigo <= :Hasta";
  struct TRun {
    int from;
    int to;
  };
  // Row counts going up (rows written over, then appended), down (the
  // table starts empty), to none and back; a row without a memo written
  // over by one with it, and rows with a memo followed by rows without.
  const std::vector<TRun> runs = {
      {1, 2}, {1, 2}, {2, 2}, {1, 2}, {5, 5}, {4, 4}, {1, 2}, {1, 1},  // no memo in any row
      {2, 2}, {3, 3}, {1, 3}, {2, 2}, {4, 4}, {3, 4}, {1, 4}, {5, 5},  // rows with a memo
      {1, 2}, {2, 4}, {2, 4}, {1, 1}};
  auto kept = Query(session_a_, text);
  std::string table_name;
  for (const TRun& run : runs) {
    SCOPED_TRACE(std::to_string(run.from) + ".." + std::to_string(run.to));
    kept->ParamByName("Desde").SetAsInteger(run.from);
    kept->ParamByName("Hasta").SetAsInteger(run.to);
    auto fresh = Query(session_a_, text);
    fresh->ParamByName("Desde").SetAsInteger(run.from);
    fresh->ParamByName("Hasta").SetAsInteger(run.to);
    fresh->Open();
    const std::vector<std::string> expected = Shown(*fresh);
    fresh->Close();
    kept->Open();
    EXPECT_EQ(Shown(*kept), expected);
    EXPECT_EQ(kept->RecordCount(), static_cast<std::int64_t>(expected.size()));
    // One table all along: its rows are refilled, never a new table made.
    ExpectSameResultTable(*kept, table_name);
    kept->Close();
  }
}

TEST_F(KeptResultRowsTest, AnotherSessionsChangeBetweenRunsIsShownInTheRowsWrittenOver) {
  OpenWith(kFourVehicles)->Close();
  auto kept = Query(session_a_, "Select Codigo, Marca, Notas From VEHICULOS Where Codigo <= :Hasta");
  kept->ParamByName("Hasta").SetAsInteger(2);
  kept->Open();
  EXPECT_EQ(Shown(*kept), (std::vector<std::string>{"1 Renault |null", "2 Iveco |null"}));
  kept->Close();
  // Session B gives row 2 a memo and another make: the same two rows come
  // again, written over the last run's, with B's values.
  auto change = Query(session_b_, "Update VEHICULOS Set Marca = 'Scania', Notas = 'ruedas' Where Codigo = 2");
  change->ExecSQL();
  kept->Open();
  EXPECT_EQ(Shown(*kept), (std::vector<std::string>{"1 Renault |null", "2 Scania ruedas|set"}));
  kept->Close();
  // And without it again (a memo emptied is NULL).
  auto clear = Query(session_b_, "Update VEHICULOS Set Notas = '' Where Codigo = 2");
  clear->ExecSQL();
  kept->Open();
  EXPECT_EQ(Shown(*kept), (std::vector<std::string>{"1 Renault |null", "2 Scania |null"}));
  kept->Close();
}

}  // namespace
}  // namespace engine::testing::kept_result_rows_test
