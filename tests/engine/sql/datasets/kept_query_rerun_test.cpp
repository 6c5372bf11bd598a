// A query opened again and again reuses what its last run left (the checked
// select list and its numbered result columns, the kept result table, the
// field definitions and fields): every run must still show exactly what a
// fresh query of the same text and parameters shows at that moment, whatever
// another session changed in between and whatever type the parameters take.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cursor.h"
#include "tests/engine/sql/datasets/query_rerun_fixture.h"

namespace engine::testing::kept_query_rerun_test {
namespace {

class KeptQueryRerunTest : public QueryRerunFixture {
 protected:
  // The columns of the open query ("NAME type size") and then every row,
  // each field as its text.
  static std::vector<std::string> Shown(TEngineQuery& query) {
    std::vector<std::string> lines;
    for (const TFieldDef& def : query.FieldDefs())
      lines.push_back(def.Name + " " + std::to_string(static_cast<int>(def.DataType)) + " " +
                      std::to_string(def.Size));
    for (query.First(); !query.Eof(); query.Next()) {
      std::string line;
      for (int i = 0; i < query.FieldCount(); ++i) line += query.Fields(i).AsString() + "|";
      lines.push_back(line);
    }
    return lines;
  }

  // What opening the query shows, or the error it raises (then closed).
  static std::vector<std::string> Outcome(TEngineQuery& query) {
    try {
      query.Open();
    } catch (const std::exception& error) {
      return {std::string("raises ") + error.what()};
    }
    std::vector<std::string> shown = Shown(query);
    return shown;
  }
};

TEST_F(KeptQueryRerunTest, EachRunShowsWhatAFreshQueryShows) {
  OpenWith(kFourVehicles)->Close();
  // (The statements run one after the other over the rows the earlier ones
  // left: each run is compared with a fresh query of its own moment.)
  struct TStep {
    std::function<void(TEngineParam&)> set;
    std::function<void()> between;
  };
  auto change = [&](const std::string& text) {
    return [this, text] {
      auto statement = Query(session_b_, text);
      statement->ExecSQL();
    };
  };
  auto nothing = [] {};
  auto as_integer = [](std::int64_t value) { return [value](TEngineParam& p) { p.SetAsInteger(value); }; };
  auto as_text = [](const char* value) { return [value](TEngineParam& p) { p.SetAsString(value); }; };
  const std::vector<TStep> steps = {
      {as_integer(2), nothing},
      {as_integer(3), nothing},
      {as_integer(3), change("Update VEHICULOS Set Marca = 'Scania' Where Codigo = 3")},
      {as_integer(3), change("Delete From VEHICULOS Where Codigo = 3")},
      {as_integer(5), change("Insert Into VEHICULOS (Matricula, Estado, Marca) Values (7, 0, 'Man')")},
      {[](TEngineParam& p) { p.SetAsFloat(2.0); }, nothing},
      {as_text(""), nothing},  // NULL text: refused against a number
      {as_text("2"), nothing},
      {as_integer(1), change("Update VEHICULOS Set Marca = 'Renault Trucks' Where Codigo = 1")},
  };
  // A seek on the primary index, a walk through another column, duplicate
  // result names (numbered again on each run) and a SUM.
  for (const char* text : {"Select * From VEHICULOS Where Codigo = :P",
                           "Select Codigo, Marca From VEHICULOS Where Matricula >= :P - 1 And Codigo >= :P",
                           "Select Marca, Codigo, Marca From VEHICULOS Where Codigo <> :P",
                           "Select Sum(Matricula) As Total From VEHICULOS Where Codigo <= :P"}) {
    SCOPED_TRACE(text);
    auto kept = Query(session_a_, text);
    std::string table_name;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE("run " + std::to_string(i));
      steps[i].between();
      steps[i].set(kept->ParamByName("P"));
      auto fresh = Query(session_a_, text);
      steps[i].set(fresh->ParamByName("P"));
      const std::vector<std::string> expected = Outcome(*fresh);
      EXPECT_EQ(Outcome(*kept), expected);
      if (!kept->Active()) {
        table_name.clear();  // refused, as the fresh one was: the kept table went with the run
        continue;
      }
      // The result's table is refilled, not made anew, while the columns
      // stay the same.
      ExpectSameResultTable(*kept, table_name);
      kept->Close();
    }
  }
}

TEST_F(KeptQueryRerunTest, FieldsStayWhileTheColumnsStayAndFollowThemWhenTheyChange) {
  OpenWith(kFourVehicles)->Close();
  auto query = Query(session_a_, "Select Codigo, :Etiqueta As Etiqueta From VEHICULOS Where Codigo = 2");
  query->ParamByName("Etiqueta").SetAsString("uno");
  query->Open();
  const TField* codigo = &query->FieldByName("CODIGO");
  const TField* etiqueta = &query->FieldByName("ETIQUETA");
  query->Close();
  // The same columns: the very fields of the last run, bound anew.
  query->ParamByName("Etiqueta").SetAsString("dos");
  query->Open();
  EXPECT_EQ(&query->FieldByName("CODIGO"), codigo);
  EXPECT_EQ(&query->FieldByName("ETIQUETA"), etiqueta);
  EXPECT_EQ(query->FieldByName("ETIQUETA").AsString(), "dos");
  EXPECT_EQ(query->FieldByName("CODIGO").AsInteger(), 2);
  query->Close();
  // A longer text makes a wider column, an integer another type: the
  // definitions and the field follow, the untouched column keeps its field.
  struct TRun {
    std::function<void(TEngineParam&)> set;
    TFieldType type;
    std::string shown;
  };
  const std::vector<TRun> runs = {
      {[](TEngineParam& p) { p.SetAsString("una etiqueta larga"); }, TFieldType::ftString, "una etiqueta larga"},
      {[](TEngineParam& p) { p.SetAsInteger(77); }, TFieldType::ftInteger, "77"},
      {[](TEngineParam& p) { p.SetAsString("tres"); }, TFieldType::ftString, "tres"},
  };
  for (const TRun& run : runs) {
    run.set(query->ParamByName("Etiqueta"));
    query->Open();
    const TFieldDef* def = query->FieldDefs().Find("ETIQUETA");
    ASSERT_NE(def, nullptr) << run.shown;
    EXPECT_EQ(def->DataType, run.type) << run.shown;
    EXPECT_EQ(query->FieldByName("ETIQUETA").DataType(), run.type) << run.shown;
    EXPECT_EQ(query->FieldByName("ETIQUETA").AsString(), run.shown);
    EXPECT_EQ(query->FieldByName("CODIGO").AsInteger(), 2) << run.shown;
    query->Close();
  }
}

TEST_F(KeptQueryRerunTest, EveryMoveShowsTheRowItReachesTheFirstReadOneIncluded) {
  OpenWith(kFourVehicles)->Close();
  auto query = Query(session_a_, "Select Codigo, Marca, Notas From VEHICULOS Where Codigo >= :Desde");
  query->ParamByName("Desde").SetAsInteger(1);
  query->Open();
  // Each row as its text, as a plain walk reads them.
  auto row = [&] { return std::to_string(Codigo(*query)) + " " + query->FieldByName("MARCA").AsString(); };
  std::vector<std::string> walked;
  for (query->First(); !query->Eof(); query->Next()) walked.push_back(row());
  ASSERT_EQ(walked.size(), 4u);
  // Moves that come back to the row read first, and leave it, by every way.
  struct TMove {
    const char* name;
    std::function<void()> move;
    std::size_t at;
  };
  TBookmark second;
  const std::vector<TMove> moves = {
      {"first", [&] { query->First(); }, 0},
      {"next", [&] { query->Next(); }, 1},
      {"bookmark", [&] { second = query->GetBookmark(); }, 1},
      {"first again", [&] { query->First(); }, 0},
      {"last", [&] { query->Last(); }, 3},
      {"prior", [&] { query->Prior(); }, 2},
      {"to the bookmark", [&] { query->GotoBookmark(second); }, 1},
      {"record number 1", [&] { query->SetRecNo(1); }, 0},
      {"refresh", [&] { query->Refresh(); }, 0},
  };
  for (const TMove& move : moves) {
    move.move();
    EXPECT_EQ(row(), walked[move.at]) << move.name;
  }
  // A filter that hides the row read first, put on the open result or on
  // from the open: the view's first row is another one, and without the
  // filter the first row is again.
  auto filtered_then_not = [&](const char* filter, std::size_t filtered_first) {
    query->SetFilter(filter);
    query->SetFiltered(true);
    if (query->Active()) {
      query->First();
    } else {
      query->Open();
    }
    EXPECT_EQ(row(), walked[filtered_first]) << filter;
    query->SetFiltered(false);
    query->First();
    EXPECT_EQ(row(), walked[0]) << filter;
  };
  filtered_then_not("MARCA = 'Iveco'", 1);
  query->Close();

  // The next run starts over: its first row is not the last run's.
  query->ParamByName("Desde").SetAsInteger(3);
  query->Open();
  EXPECT_EQ(row(), walked[2]);
  query->First();
  EXPECT_EQ(row(), walked[2]);
  query->Close();
  query->ParamByName("Desde").SetAsInteger(1);
  filtered_then_not("MARCA = 'Volvo'", 2);
  query->Close();
}

}  // namespace
}  // namespace engine::testing::kept_query_rerun_test
