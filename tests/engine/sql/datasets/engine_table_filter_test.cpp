// The table component's Filter/Filtered (the engine's filter language) and
// OnFilterRecord.
#include "engine/sql/datasets/engine_table.h"

#include <gtest/gtest.h>

#include "tests/engine/sql/datasets/engine_table_fixture.h"

namespace engine::testing {
namespace {

constexpr const char* kFilter = "Matricula = 1 and (Estado = 0 or Estado = 1)";

TEST_F(EngineTableTest, FilterLimitsTheRowsAndCountsVisibleOnes) {
  auto table = OpenWith(kFourVehicles);
  table->Last();  // CODIGO 4
  int scrolls = 0;
  table->AfterScroll = [&](TDataSet&) { ++scrolls; };
  table->SetFilter(kFilter);
  EXPECT_EQ(scrolls, 0);  // not filtered yet: nothing moves
  table->SetFiltered(true);
  EXPECT_EQ(scrolls, 1);
  EXPECT_EQ(Codigo(*table), 1);  // the first visible row
  EXPECT_EQ(table->RecordCount(), 2);
  EXPECT_EQ(Walk(*table), (std::vector<int>{1, 3}));

  // The filter text and switch stay across Close and Open.
  table->Close();
  table->Open();
  EXPECT_EQ(table->Filter(), kFilter);
  EXPECT_EQ(Walk(*table), (std::vector<int>{1, 3}));

  // A row the filter hides after an edit leaves the view.
  ASSERT_TRUE(table->Locate("CODIGO", TValue(1)));
  table->Edit();
  table->FieldByName("ESTADO").SetAsInteger(2);
  table->Post();
  EXPECT_EQ(table->RecordCount(), 1);
  EXPECT_EQ(Codigo(*table), 3);

  table->SetFiltered(false);
  EXPECT_EQ(table->RecordCount(), 4);
}

// The filter applied anew: rows written meanwhile through another cursor of
// the session are selected again, the first row is current, and the rows
// change once.
TEST_F(EngineTableTest, ReapplyingTheFilterSelectsTheRowsAgain) {
  auto table = OpenWith(kFourVehicles);
  table->ReapplyFilter();  // not filtered: nothing
  EXPECT_EQ(table->RecordCount(), 4);
  table->SetFilter(kFilter);
  table->SetFiltered(true);
  auto other = Table(session_a_);
  other->Open();
  other->AppendRecord({TValue(), TValue(1), TValue(0), TValue("Scania")});  // CODIGO 5
  ASSERT_TRUE(other->Locate("CODIGO", TValue(3)));
  other->Edit();
  other->FieldByName("ESTADO").SetAsInteger(2);
  other->Post();
  table->Last();
  int scrolls = 0;
  table->AfterScroll = [&](TDataSet&) { ++scrolls; };
  table->ReapplyFilter();
  EXPECT_EQ(scrolls, 1);
  EXPECT_EQ(Codigo(*table), 1);
  EXPECT_EQ(Walk(*table), (std::vector<int>{1, 5}));
  EXPECT_EQ(table->Filter(), kFilter);
  EXPECT_TRUE(table->Filtered());
}

TEST_F(EngineTableTest, FilterThatDoesNotParseKeepsThePreviousOne) {
  auto table = OpenWith(kFourVehicles);
  table->SetFilter("Estado = 1");
  table->SetFiltered(true);
  EXPECT_EQ(ErrorCodeOf([&] { table->SetFilter("Estado = = 1"); }), 10051);
  EXPECT_EQ(table->Filter(), "Estado = 1");
  EXPECT_EQ(Walk(*table), (std::vector<int>{2, 3}));
}

TEST_F(EngineTableTest, TextCasesFollowTheFilterOptions) {
  auto table = OpenWith(kFourVehicles);
  table->SetFilter("Marca = 'IVECO'");
  table->SetFiltered(true);
  EXPECT_EQ(table->RecordCount(), 0);
  table->SetFilterOptions(kFilterCaseInsensitive);
  EXPECT_EQ(Walk(*table), (std::vector<int>{2, 4}));
}

TEST_F(EngineTableTest, OnFilterRecordAsksAfterTheFilterText) {
  auto table = Table(session_a_);
  std::vector<int> asked;
  table->OnFilterRecord = [&](TDataSet& ds, bool& accept) {
    asked.push_back(Codigo(ds));
    accept = ds.FieldByName("MARCA").AsString() != "Volvo";
  };
  table->SetFilter("Matricula = 1");
  table->SetFiltered(true);
  table->Open();
  for (const TVehicleRow& row : kFourVehicles)
    table->AppendRecord({TValue(), row.matricula, row.estado, row.marca});
  asked.clear();
  table->Refresh();
  EXPECT_EQ(Walk(*table), (std::vector<int>{1, 4}));
  for (int codigo : asked) EXPECT_NE(codigo, 2);  // MATRICULA 2 never reaches the event
  asked.clear();
  table->Close();  // dropping the filters asks nothing more
  EXPECT_TRUE(asked.empty());
}

}  // namespace
}  // namespace engine::testing
