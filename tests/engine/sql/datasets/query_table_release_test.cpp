// What a query keeps between its runs (its statement, its result table)
// holds nothing of its source table: once a run is over, another session
// may take the table exclusively, empty it or make it anew, and the next run
// shows the table as it is then.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/engine/sql/datasets/query_rerun_fixture.h"

namespace engine::testing::query_table_release_test {
namespace {

class QueryTableReleaseTest : public QueryRerunFixture {};

TEST_F(QueryTableReleaseTest, AnotherSessionTakesTheTableExclusivelyAfterEachRun) {
  // A seek on the primary index, a walk and a SUM: each source is let go
  // when its run ends. CODIGO of each row shown (the SUM: its total).
  struct TCase {
    const char* text;
    std::vector<std::string> four_rows;   // over kFourVehicles
    std::vector<std::string> emptied;     // after session B emptied the table
    std::vector<std::string> three_rows;  // over three rows B made anew
  };
  const std::vector<TCase> cases = {
      {"Select Codigo From VEHICULOS Where Codigo = :P", {"2"}, {}, {"2"}},
      {"Select Codigo From VEHICULOS Where Codigo >= :P", {"2", "3", "4"}, {}, {"2", "3"}},
      {"Select Sum(Codigo) As Codigo From VEHICULOS Where Codigo >= :P", {"9"}, {""}, {"5"}},
  };
  for (const TCase& one : cases) {
    SCOPED_TRACE(one.text);
    OpenWith(kFourVehicles)->Close();
    auto query = Query(session_a_, one.text);
    query->ParamByName("P").SetAsInteger(2);
    auto shown = [&] {
      std::vector<std::string> rows;
      query->Open();
      for (query->First(); !query->Eof(); query->Next()) rows.push_back(query->FieldByName("CODIGO").AsString());
      query->Close();
      return rows;
    };
    EXPECT_EQ(shown(), one.four_rows);
    // Session B opens the table exclusively (refused while anybody holds it
    // open) and empties it.
    auto exclusive = Table(session_b_);
    exclusive->SetExclusive(true);
    ASSERT_NO_THROW(exclusive->Open());
    exclusive->EmptyTable();
    exclusive->Close();
    EXPECT_EQ(shown(), one.emptied);
    // Then deletes it and makes it anew with three rows.
    auto table = Table(session_b_);
    table->DeleteTable();
    DefineVehicles(*table);
    table->CreateTable({{"", "CODIGO", kIndexPrimary | kIndexUnique, 0}});
    table->Open();
    for (int i = 0; i < 3; ++i) {
      table->Append();
      table->FieldByName("MARCA").SetAsString("Daf");
      table->Post();
    }
    table->Close();
    EXPECT_EQ(shown(), one.three_rows);
    // The next case starts from an empty table again.
    auto emptied = Table(session_b_);
    emptied->SetExclusive(true);
    emptied->Open();
    emptied->EmptyTable();
    emptied->Close();
  }
}

}  // namespace
}  // namespace engine::testing::query_table_release_test
