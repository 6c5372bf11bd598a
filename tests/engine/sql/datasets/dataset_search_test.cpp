// Searching and positioning: Locate, bookmarks, index orders and filters.
#include "engine/sql/datasets/dataset.h"

#include <gtest/gtest.h>

#include "tests/engine/sql/datasets/dataset_fixture.h"

namespace engine::testing {
namespace {

TEST_F(VehiclesTest, LocateCases) {
  const struct {
    const char* fields;
    std::vector<TValue> values;
    TLocateOptions options;
    int found;  // CODIGO of the row found, 0: not found
  } cases[] = {
      {"MARCA", {"Volvo"}, 0, 4},
      {"MARCA", {"renault"}, 0, 3},                  // case-sensitive by default
      {"MARCA", {"RENAULT"}, 0, 0},
      {"MARCA", {"RENAULT"}, loCaseInsensitive, 1},  // first match in the order
      {"MARCA", {"Ren"}, 0, 0},                      // whole value by default
      {"MARCA", {"Ren"}, loPartialKey, 1},
      {"marca", {"ren"}, loPartialKey | loCaseInsensitive, 1},
      {"KM", {90000}, 0, 2},
      {"KM;MARCA", {90000, "Volvo"}, 0, 4},
      {"KM; ACTIVO", {90000, true}, 0, 2},
      {"KM;ACTIVO", {300000, true}, 0, 0},
      {"PRECIO", {8000}, 0, 3},                      // an integer key for a float field
      {"KM", {"300000"}, 0, 3},                      // a text key for an integer field
      {"MATRICULA", {"1234-ABC-TOO-LONG"}, 0, 0},    // longer than the field: no match
      {"MARCA", {TValue()}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fields) + " #" + std::to_string(&c - cases));
    ds.Last();  // start away from the first row
    const bool found = ds.Locate(c.fields, c.values, c.options);
    EXPECT_EQ(found, c.found != 0);
    EXPECT_EQ(Codigo(), c.found != 0 ? c.found : 4);  // not found: the row stays
  }
}

TEST_F(VehiclesTest, LocateErrors) {
  EXPECT_EQ(DatabaseErrorOf([&] { ds.Locate("NADA", 1); }), "Field 'NADA' not found");
  EXPECT_EQ(DatabaseErrorOf([&] { ds.Locate("KM;MARCA", 1); }),
            "Number of key values does not match the key fields (KM;MARCA)");
  EXPECT_EQ(DatabaseErrorOf([&] { ds.Locate("KM", "mucho"); }), "'mucho' is not a valid integer value for field 'KM'");
}

TEST_F(VehiclesTest, LocateFiresAfterScrollOnlyWhenFound) {
  int scrolls = 0;
  ds.AfterScroll = [&](TDataSet&) { ++scrolls; };
  EXPECT_TRUE(ds.Locate("MARCA", "Iveco"));
  EXPECT_FALSE(ds.Locate("MARCA", "Pegaso"));
  EXPECT_EQ(scrolls, 1);
  EXPECT_EQ(Codigo(), 2);
}

TEST_F(VehiclesTest, BookmarksOfThreeRowsSurviveDeletionOfAnother) {
  std::vector<TBookmark> marks;
  for (int code : {1, 3, 4}) {
    ASSERT_TRUE(ds.Locate("CODIGO", code));
    marks.push_back(ds.GetBookmark());
  }
  ASSERT_TRUE(ds.Locate("CODIGO", 2));
  const TBookmark deleted = ds.GetBookmark();
  ds.Delete();
  ds.SetIndexFieldNames("MATRICULA");  // a new order does not spoil them either
  for (std::size_t i = 0; i < marks.size(); ++i) {
    EXPECT_TRUE(ds.BookmarkValid(marks[i]));
    ds.GotoBookmark(marks[i]);
    EXPECT_EQ(Codigo(), (std::vector<int>{1, 3, 4})[i]);
  }
  EXPECT_FALSE(ds.BookmarkValid(deleted));
  EXPECT_EQ(DatabaseErrorOf([&] { ds.GotoBookmark(deleted); }), "Record not found");
  EXPECT_EQ(Codigo(), 4);
}

TEST_F(VehiclesTest, IndexOrdersRowsAndNewRowsTakeTheirPlace) {
  ds.AddIndex("Orden_Km", "KM;MATRICULA");
  ds.AddIndex("Orden_Marca", "MARCA", ixCaseInsensitive | ixDescending);
  ds.Locate("CODIGO", 3);
  ds.SetIndexName("Orden_Km");
  EXPECT_EQ(Codigo(), 3);  // the current row stays current
  EXPECT_EQ(VisibleCodes(), (std::vector<int>{4, 2, 1, 3}));
  ds.AppendRecord({0, "0001-AAA", "DAF", 100000, 1.0, true});
  EXPECT_EQ(Codigo(), 5);
  EXPECT_EQ(ds.RecNo(), 3);
  EXPECT_EQ(VisibleCodes(), (std::vector<int>{4, 2, 5, 1, 3}));
  ds.Edit();
  ds.FieldByName("KM").SetAsInteger(1);
  ds.Post();
  EXPECT_EQ(ds.RecNo(), 1);  // moved with its new key, still current
  ds.Last();
  ASSERT_TRUE(ds.Locate("KM", 90000));
  EXPECT_EQ(Codigo(), 4);  // the first match in this order
  ds.SetIndexName("Orden_Marca");
  EXPECT_EQ(VisibleCodes(), (std::vector<int>{4, 1, 3, 2, 5}));  // ties keep the order of addition
  EXPECT_EQ(DatabaseErrorOf([&] { ds.SetIndexName("Orden_Nada"); }), "Index 'Orden_Nada' not found");
  EXPECT_EQ(ds.IndexName(), "Orden_Marca");
  ds.SetIndexName("");
  EXPECT_EQ(VisibleCodes(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(VehiclesTest, FilterLimitsVisibleRowsAndSwitchingItMovesToTheFirstRow) {
  ds.SetRecordFilter([](TDataSet& d) { return d.FieldByName("ACTIVO").AsBoolean(); });
  ds.SetFilter("ACTIVO = True");
  EXPECT_EQ(ds.RecordCount(), 4);  // not yet switched on
  ds.Last();
  int scrolls = 0;
  ds.AfterScroll = [&](TDataSet&) { ++scrolls; };
  ds.SetFiltered(true);
  EXPECT_EQ(scrolls, 1);
  EXPECT_EQ(Codigo(), 1);
  EXPECT_EQ(ds.RecordCount(), 3);
  EXPECT_EQ(VisibleCodes(), (std::vector<int>{1, 2, 4}));
  EXPECT_FALSE(ds.Locate("CODIGO", 3));  // hidden rows are not found

  ds.Edit();  // a row the filter now hides leaves the view
  ds.FieldByName("ACTIVO").SetAsBoolean(false);
  ds.Post();
  EXPECT_EQ(ds.RecordCount(), 2);
  EXPECT_EQ(Codigo(), 2);

  ds.Close();
  ds.Open();
  EXPECT_EQ(ds.Filter(), "ACTIVO = True");  // text and switch survive Close/Open
  EXPECT_TRUE(ds.Filtered());
  EXPECT_EQ(ds.RecordCount(), 2);
  ds.SetFiltered(false);
  EXPECT_EQ(ds.RecordCount(), 4);
  EXPECT_EQ(ds.Filter(), "ACTIVO = True");
}

TEST_F(VehiclesTest, EmptyDataSetRemovesEveryRow) {
  ds.EmptyDataSet();
  EXPECT_TRUE(ds.IsEmpty());
  EXPECT_EQ(ds.RecordCount(), 0);
  ds.Close();
  EXPECT_THROW(ds.AppendRecord({}), EDatabaseError);  // closed: refused, nothing stored
  EXPECT_EQ(ds.StoredRowCount(), 0);
}

}  // namespace
}  // namespace engine::testing
