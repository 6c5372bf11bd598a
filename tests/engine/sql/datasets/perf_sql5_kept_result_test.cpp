// A closed query keeps its last result's in-memory table open for the next
// run. That table lives in the engine session's in-memory database, so it
// must go when that session closes, even while the query lives on; a query
// moved to another session meets its rows there; and the filters of the
// last run never reach the next one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/engine/sql/datasets/query_rerun_fixture.h"

namespace engine::testing::perf_sql5_kept_result_test {
namespace {

class PerfSql5KeptResultTest : public QueryRerunFixture {};

TEST_F(PerfSql5KeptResultTest, TheSessionsCloseTakesTheKeptTableAndTheQueryRunsAgainAfterIt) {
  OpenWith(kFourVehicles)->Close();
  const std::vector<std::string> before = MemoryFiles();
  auto query = Query(session_a_, "Select Codigo, Marca From VEHICULOS Where Marca = :Marca");
  query->ParamByName("Marca").SetAsString("Iveco");
  query->Open();
  EXPECT_EQ(Rows(*query), (std::vector<std::string>{"2 Iveco", "4 Iveco"}));
  query->Close();
  EXPECT_GT(MemoryFiles().size(), before.size());

  // The engine session goes with session A's close: so does the table.
  session_a_.Close();
  EXPECT_EQ(MemoryFiles(), before);

  // The query opens the session again and runs as a new one would.
  query->ParamByName("Marca").SetAsString("Volvo");
  query->Open();
  EXPECT_EQ(Rows(*query), (std::vector<std::string>{"3 Volvo"}));
  query->Close();
  query.reset();
  EXPECT_EQ(MemoryFiles(), before);
}

TEST_F(PerfSql5KeptResultTest, AQueryMovedToAnotherSessionLeavesNothingInTheFirst) {
  OpenWith(kFourVehicles)->Close();
  const std::vector<std::string> before = MemoryFiles();
  auto query = Query(session_a_, "Select Codigo, Marca From VEHICULOS Where Codigo >= :Desde");
  query->ParamByName("Desde").SetAsInteger(3);
  query->Open();
  query->Close();

  query->SetSessionName(session_b_.SessionName());
  query->ParamByName("Desde").SetAsInteger(2);
  query->Open();
  EXPECT_EQ(Rows(*query), (std::vector<std::string>{"2 Iveco", "3 Volvo", "4 Iveco"}));
  query->Close();
  // Closing A finds nothing of the query there; B's close takes its table.
  session_a_.Close();
  session_b_.Close();
  EXPECT_EQ(MemoryFiles(), before);
  query.reset();
  EXPECT_EQ(MemoryFiles(), before);
}

TEST_F(PerfSql5KeptResultTest, EachRunShowsOnlyItsOwnRowsUnderTheQuerysFilter) {
  OpenWith(kFourVehicles)->Close();
  auto query = Query(session_a_, "Select Codigo, Marca From VEHICULOS Where Codigo >= :Desde");
  // Runs of fewer, more and no rows, without and with the query's filter:
  // the refilled table holds no row of an earlier run.
  struct TRun {
    int desde;
    const char* filter;
    std::vector<std::string> rows;
  };
  const std::vector<TRun> runs = {
      {1, "", {"1 Renault", "2 Iveco", "3 Volvo", "4 Iveco"}},
      {3, "", {"3 Volvo", "4 Iveco"}},
      {9, "", {}},
      {2, "MARCA = 'Iveco'", {"2 Iveco", "4 Iveco"}},
      {1, "", {"1 Renault", "2 Iveco", "3 Volvo", "4 Iveco"}},
  };
  for (const TRun& run : runs) {
    query->SetFilter(run.filter);
    query->SetFiltered(run.filter[0] != '\0');
    query->ParamByName("Desde").SetAsInteger(run.desde);
    query->Open();
    EXPECT_EQ(Rows(*query), run.rows) << "from " << run.desde << " filter " << run.filter;
    EXPECT_EQ(query->RecordCount(), static_cast<std::int64_t>(run.rows.size())) << "from " << run.desde;
    query->Close();
  }
}

}  // namespace
}  // namespace engine::testing::perf_sql5_kept_result_test
