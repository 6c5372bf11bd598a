// A walk of an open query that runs past its last row: the last row stays
// current, and every move, read, bookmark, count and filter from there acts
// as from that row reached by Last.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/sql/datasets/query_rerun_fixture.h"

namespace engine::testing::query_past_end_test {
namespace {

class QueryPastEndTest : public QueryRerunFixture {
 protected:
  // What the query shows after `action`: the current row, Eof and RecNo.
  static std::string After(TEngineQuery& query, const std::function<void(TEngineQuery&)>& action) {
    action(query);
    return std::to_string(Codigo(query)) + " " + query.FieldByName("MARCA").AsString() +
           (query.Eof() ? " eof" : "") + " recno " + std::to_string(query.RecNo());
  }
};

TEST_F(QueryPastEndTest, EverythingAfterANextPastTheLastRowActsAsFromTheLastRow) {
  OpenWith(kFourVehicles)->Close();
  struct TCase {
    const char* name;
    std::function<void(TEngineQuery&)> action;
  };
  TBookmark mark;
  const std::vector<TCase> cases = {
      {"nothing", [](TEngineQuery&) {}},
      {"prior", [](TEngineQuery& q) { q.Prior(); }},
      {"next again", [](TEngineQuery& q) { q.Next(); }},
      {"prior twice", [](TEngineQuery& q) { q.Prior(), q.Prior(); }},
      {"bookmark, first, back", [&](TEngineQuery& q) {
         mark = q.GetBookmark();
         q.First();
         q.GotoBookmark(mark);
       }},
      {"record number 2", [](TEngineQuery& q) { q.SetRecNo(2); }},
      {"refresh", [](TEngineQuery& q) { q.Refresh(); }},
      {"filter", [](TEngineQuery& q) {
         q.SetFilter("MARCA = 'Iveco'");
         q.SetFiltered(true);
       }},
      {"first", [](TEngineQuery& q) { q.First(); }},
      {"last", [](TEngineQuery& q) { q.Last(); }},
  };
  for (const TCase& one : cases) {
    SCOPED_TRACE(one.name);
    // The last row reached by Last, and by a walk that runs past it.
    auto reached = Query(session_a_, "Select Codigo, Marca From VEHICULOS Where Codigo >= :Desde");
    reached->ParamByName("Desde").SetAsInteger(1);
    reached->Open();
    reached->Last();
    const std::string expected = After(*reached, one.action);
    reached->Close();
    auto walked = Query(session_a_, "Select Codigo, Marca From VEHICULOS Where Codigo >= :Desde");
    walked->ParamByName("Desde").SetAsInteger(1);
    walked->Open();
    int rows = 0;
    for (walked->First(); !walked->Eof(); walked->Next()) ++rows;
    ASSERT_EQ(rows, 4);
    EXPECT_EQ(After(*walked, one.action), expected);
    walked->Close();
  }
}

}  // namespace
}  // namespace engine::testing::query_past_end_test
