/*
 * Checks a combo box that works between two datasets: it stores a company's key in the vehicle row
 * and shows the name found under that key in the company list. Moving to another vehicle changes
 * the name shown, and a choice by the user goes the other way, as a key written to the field.
 */
#include "platform/binding/db_lookup_combo.h"

#include "tests/platform/binding/binding_test_support.h"

using namespace binding_test;
using platform::binding::TDBLookupComboBox;

namespace {

class DBLookupComboTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillCompanies(companies);
    companySource.SetDataSet(&companies);
    DefineVehicles(ds);
    ds.Open();
    FillVehicles(ds, 3);  // EMPRESA 1, 2, 3
    source.SetDataSet(&ds);
    combo->SetListSource(&companySource);
    combo->SetKeyField("CODIGO");
    combo->SetListField("NOMBRE");
    combo->SetDataSource(&source);
    combo->SetDataField("EMPRESA");
    window.Show();
  }

  engine::TMemoryDataSet companies;
  engine::TDataSource companySource;
  engine::TMemoryDataSet ds;
  engine::TDataSource source;
  Window window;
  TDBLookupComboBox* combo = window.Add(new TDBLookupComboBox);
  RecordedErrors errors;
};

TEST_F(DBLookupComboTest, ShowsTheListFieldOfTheStoredKey) {
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(1), QStringLiteral("Año Nuevo S.L."));
  const QString expected[] = {QStringLiteral("Transportes Norte"), QStringLiteral("Año Nuevo S.L."),
                              QStringLiteral("Grupo Sur")};
  // The vehicles hold company codes 1 + i % 3, that is 1, 2 and 3, so stepping through them meets
  // the names in list order.
  for (const QString& name : expected) {
    EXPECT_EQ(combo->Text(), name);
    ds.Next();
  }
  EXPECT_EQ(companies.RecNo(), 1) << "reading the list never moves the list dataset";
}

TEST_F(DBLookupComboTest, ChoosingStoresTheKeyAndDeleteClears) {
  window.Enter(combo);
  combo->setCurrentIndex(2);
  emit combo->activated(2);  // what a choice with the mouse sends
  EXPECT_EQ(ds.State(), engine::TDataSetState::dsEdit);
  EXPECT_EQ(ds.FieldByName("EMPRESA").AsInteger(), 3);
  EXPECT_EQ(combo->KeyValue(), engine::TValue(3));
  ds.Post();
  ds.First();
  EXPECT_EQ(ds.FieldByName("EMPRESA").AsInteger(), 3);
  EXPECT_EQ(combo->Text(), QStringLiteral("Grupo Sur"));

  // Delete writes NULL at once and starts a new edit by itself, since Post ended the last one.
  Key(combo, Qt::Key_Delete);
  EXPECT_TRUE(ds.FieldByName("EMPRESA").IsNull());
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_TRUE(combo->KeyValue().IsNull());
  EXPECT_TRUE(errors.messages.isEmpty());
}

TEST_F(DBLookupComboTest, WithoutEditStateNothingIsWritten) {
  source.AutoEdit = false;
  // Index 1 would store company 2; with AutoEdit off the field must keep 1.
  emit combo->activated(1);
  Key(combo, Qt::Key_Delete);
  EXPECT_EQ(ds.State(), engine::TDataSetState::dsBrowse);
  EXPECT_EQ(ds.FieldByName("EMPRESA").AsInteger(), 1);
  EXPECT_EQ(combo->Text(), QStringLiteral("Transportes Norte"));
}

TEST_F(DBLookupComboTest, ListFollowsChangesOfTheListDataSet) {
  // The combo box has to pick up the new row without being told to reload.
  companies.AppendRecord({4, "Nueva"});
  EXPECT_EQ(combo->count(), 4);
  ds.Edit();
  ds.FieldByName("EMPRESA").SetAsInteger(4);
  EXPECT_EQ(combo->Text(), "Nueva");
  // A key missing from the list selects nothing, rather than leaving "Nueva" on show.
  ds.FieldByName("EMPRESA").SetAsInteger(99);  // no such company
  EXPECT_EQ(combo->currentIndex(), -1);
}

}  // namespace
