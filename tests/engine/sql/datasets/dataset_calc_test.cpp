// Calculated and lookup fields.
#include "engine/sql/datasets/dataset.h"

#include <gtest/gtest.h>

#include "tests/engine/sql/datasets/dataset_fixture.h"

namespace engine::testing {
namespace {

// Vehicles with a calculated price with tax and a lookup of the brand's
// country from a brands table.
class CalcFieldsTest : public ::testing::Test {
 protected:
  // The computed fields are added before ds.Open, since AddField raises on an open dataset. The
  // brands are filled first, so the lookup has rows to find.
  void SetUp() override {
    brands.FieldDefs().Add("NOMBRE", TFieldType::ftString, 20);
    brands.FieldDefs().Add("PAIS", TFieldType::ftString, 20);
    brands.Open();
    brands.AppendRecord({"Renault", "Francia"});
    brands.AppendRecord({"Iveco", "Italia"});
    brands.AppendRecord({"Volvo", "Suecia"});
    brands.First();

    DefineVehicles(ds);
    ds.AddField("CON_IVA", TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    // The value of MARCA in ds is searched in NOMBRE of brands, and PAIS of the row found becomes
    // the value: "Iveco" gives "Italia".
    ds.AddLookupField("PAIS", TFieldType::ftString, 20, {&brands, "MARCA", "NOMBRE", "PAIS"});
    // Setting CON_IVA is accepted while this handler runs, even in browse state, where the same
    // call from outside raises.
    ds.OnCalcFields = [this](TDataSet& d) {
      ++calcs;
      d.FieldByName("CON_IVA").SetAsFloat(d.FieldByName("PRECIO").AsFloat() * 1.21);
    };
    ds.Open();
    FillVehicles(ds);
    ds.First();
  }

  // Declared before ds, so it is destroyed after it: the lookup field was given its address.
  TMemoryDataSet brands;
  TMemoryDataSet ds;
  int calcs = 0;
};

TEST_F(CalcFieldsTest, FieldListHasDataThenComputedFields) {
  // Six defined columns plus two computed ones. The computed fields come last, at indexes 6 and 7,
  // and the lookup has field number 0.
  ASSERT_EQ(ds.FieldCount(), 8);
  EXPECT_EQ(ds.Fields(6).FieldName(), "CON_IVA");
  EXPECT_TRUE(ds.Fields(6).Calculated());
  EXPECT_TRUE(ds.Fields(7).Lookup());
  EXPECT_EQ(ds.Fields(7).FieldNo(), 0);
}

TEST_F(CalcFieldsTest, CalculatedFieldIsComputedOnEveryRowRead) {
  EXPECT_DOUBLE_EQ(ds.FieldByName("CON_IVA").AsFloat(), 12000.5 * 1.21);
  ds.Next();
  EXPECT_DOUBLE_EQ(ds.FieldByName("CON_IVA").AsFloat(), 45000.0 * 1.21);
  EXPECT_EQ(DatabaseErrorOf([&] { ds.FieldByName("CON_IVA").SetAsFloat(1); }),
            "Table is not in edit or insert mode.");
}

TEST_F(CalcFieldsTest, CalculatedFieldIsRecomputedWhileEditing) {
  ds.Edit();
  // Reset after Edit, so that only the calculation caused by the next write is counted.
  calcs = 0;
  ds.FieldByName("PRECIO").SetAsFloat(100.0);
  EXPECT_EQ(calcs, 1);
  EXPECT_DOUBLE_EQ(ds.FieldByName("CON_IVA").AsFloat(), 121.0);
  // Cancel restores the stored price, and the calculated field follows it back from 121.0.
  ds.Cancel();
  EXPECT_DOUBLE_EQ(ds.FieldByName("CON_IVA").AsFloat(), 12000.5 * 1.21);

  ds.Append();
  // The new row has no brand yet, so the lookup has no key to find and stays null until MARCA is
  // set.
  EXPECT_TRUE(ds.FieldByName("PAIS").IsNull());
  ds.FieldByName("PRECIO").SetAsFloat(10.0);
  ds.FieldByName("MARCA").SetAsString("Iveco");
  EXPECT_DOUBLE_EQ(ds.FieldByName("CON_IVA").AsFloat(), 12.1);
  EXPECT_EQ(ds.FieldByName("PAIS").AsString(), "Italia");
}

// The third vehicle's "renault" does not match "Renault", so its country reads as empty text. The
// brands dataset must stay on its first row and fire no AfterScroll.
TEST_F(CalcFieldsTest, LookupResolvesWithoutMovingTheLookupDataset) {
  int brand_scrolls = 0;
  brands.AfterScroll = [&](TDataSet&) { ++brand_scrolls; };
  const std::vector<std::string> expected = {"Francia", "Italia", "", "Suecia"};  // "renault" differs in case
  std::vector<std::string> seen;
  for (ds.First(); !ds.Eof(); ds.Next()) seen.push_back(ds.FieldByName("PAIS").AsString());
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(brands.FieldByName("NOMBRE").AsString(), "Renault");
  EXPECT_EQ(brands.RecNo(), 1);
  EXPECT_EQ(brand_scrolls, 0);

  // Also while the lookup table sits elsewhere in edit state.
  brands.Last();
  // The brands dataset is now being edited on its third row, and the lookup must still find the
  // first one without posting or cancelling that edit.
  brands.Edit();
  ds.First();
  EXPECT_EQ(ds.FieldByName("PAIS").AsString(), "Francia");
  EXPECT_EQ(brands.State(), TDataSetState::dsEdit);
  EXPECT_EQ(brands.FieldByName("NOMBRE").AsString(), "Volvo");
}

TEST_F(CalcFieldsTest, ComputedFieldsCanBeLocated) {
  // The search runs on the computed value: only Volvo, the fourth vehicle's brand, gives "Suecia".
  ASSERT_TRUE(ds.Locate("PAIS", "Suecia"));
  EXPECT_EQ(ds.FieldByName("CODIGO").AsInteger(), 4);
}

}  // namespace
}  // namespace engine::testing
