// Data sources and links: the notifications bound controls get, holding
// them back with DisableControls, and the row reader for grids.
#include "engine/sql/datasets/data_source.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/engine/sql/datasets/dataset_fixture.h"

namespace engine::testing {
namespace {

// Writes each notification as a short word.
class TRecordingLink : public TDataLink {
 public:
  // Notifications in the order they arrived; the tests compare the whole sequence, so a missing,
  // extra or reordered one fails.
  std::vector<std::string> log;
  // Text a control holds that is not yet in its field (written on UpdateData).
  std::string pending;

 protected:
  void ActiveChanged() override { log.push_back(Active() ? "active" : "inactive"); }
  void StateChanged() override { log.push_back("state"); }
  void DataSetChanged() override { log.push_back("changed"); }
  void DataSetScrolled(int distance) override { log.push_back("scroll" + std::to_string(distance)); }
  // A null field is logged as "*", so the name is read only when there is a field.
  void RecordChanged(TField* field) override { log.push_back("record:" + (field ? field->FieldName() : "*")); }
  // Post calls this before storing the row, so text still in the control gets into it. The write
  // raises RecordChanged in turn, which puts "record:MARCA" right after "update" in the log.
  // Clearing pending keeps a later Post from writing the same text again.
  void UpdateData() override {
    log.push_back("update");
    if (!pending.empty()) DataSet()->FieldByName("MARCA").SetAsString(pending);
    pending.clear();
  }
};

class DataSourceTest : public VehiclesTest {
 protected:
  void SetUp() override {
    VehiclesTest::SetUp();
    source.SetDataSet(&ds);
    link.SetDataSource(&source);
    // Cleared last, so that nothing logged while connecting counts in a test.
    link.log.clear();
  }
  // Returns the log and leaves it empty, so each check sees just what came since the previous one.
  std::vector<std::string> Take() { return std::exchange(link.log, {}); }

  // Declared before link, so the link is destroyed first, then the source, and the base fixture's
  // dataset last.
  TDataSource source;
  TRecordingLink link;
};

using Log = std::vector<std::string>;

TEST_F(DataSourceTest, NotificationsOfMovesEditsAndActivity) {
  ds.Next();
  ds.Prior();
  ds.Last();
  // Next and Prior report the distance moved, 1 and -1. Last reports 0, though it goes from row 2
  // of the four to row 4.
  EXPECT_EQ(Take(), (Log{"scroll1", "scroll-1", "scroll0"}));
  ds.Edit();
  ds.FieldByName("KM").SetAsInteger(5);
  link.pending = "Scania";
  ds.Post();
  EXPECT_EQ(Take(), (Log{"state", "record:KM", "update", "record:MARCA", "state", "changed"}));
  EXPECT_EQ(ds.FieldByName("MARCA").AsString(), "Scania");
  // Deleting in browse state changes no state and sends no scroll, although another row becomes
  // current.
  ds.Delete();
  EXPECT_EQ(Take(), (Log{"changed"}));
  ds.Close();
  ds.Open();
  EXPECT_EQ(Take(), (Log{"inactive", "active"}));
}

TEST_F(DataSourceTest, DataSourceHandlersAndEnabled) {
  int states = 0, changes = 0;
  TField* changed_field = nullptr;
  source.OnStateChange = [&](TDataSource&) { ++states; };
  source.OnDataChange = [&](TDataSource&, TField* field) {
    ++changes;
    changed_field = field;
  };
  ds.Edit();
  ds.FieldByName("KM").SetAsInteger(1);
  EXPECT_EQ(states, 1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(changed_field, &ds.FieldByName("KM"));
  // Only the source goes inactive. The dataset itself stays in edit state, which is why the Post
  // below still succeeds.
  source.SetEnabled(false);
  EXPECT_EQ(source.State(), TDataSetState::dsInactive);
  EXPECT_FALSE(link.Active());
  Take();
  ds.Post();
  ds.Next();
  EXPECT_TRUE(link.log.empty());
  source.SetEnabled(true);
  // What was missed while disabled is not replayed: the link gets a single "active".
  EXPECT_EQ(Take(), (Log{"active"}));
}

TEST_F(DataSourceTest, LinkEditFollowsAutoEdit) {
  source.AutoEdit = false;
  EXPECT_FALSE(link.Edit());
  source.AutoEdit = true;
  EXPECT_TRUE(link.Edit());
  EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
}

TEST_F(DataSourceTest, DisableControlsHoldsNotificationsBackUntilEnabled) {
  int scrolls = 0;
  ds.AfterScroll = [&](TDataSet&) { ++scrolls; };
  ds.DisableControls();
  // The calls nest: two of these need two EnableControls before the link hears anything.
  ds.DisableControls();
  // Five moves run here, First and four Next, the last of which finds no further row and sets Eof.
  // AfterScroll counts four in all.
  for (ds.First(); !ds.Eof(); ds.Next()) {
  }
  ds.Edit();
  ds.FieldByName("KM").SetAsInteger(1);
  ds.Post();
  ds.EnableControls();
  EXPECT_TRUE(link.log.empty());  // still disabled once
  EXPECT_EQ(scrolls, 4);          // the dataset's own events still fire
  ds.EnableControls();
  // The whole walk, the edit and the post shrink to one "changed".
  EXPECT_EQ(Take(), (Log{"changed"}));
  ds.DisableControls();
  ds.Close();
  ds.EnableControls();
  // A Close made while held back is reported as "inactive", not as "changed".
  EXPECT_EQ(Take(), (Log{"inactive"}));
  ds.DisableControls();
  ds.EnableControls();  // nothing happened: nothing sent
  EXPECT_TRUE(link.log.empty());
}

TEST_F(DataSourceTest, RowReaderDoesNotMoveTheDatasetNorFireEvents) {
  ds.Locate("CODIGO", 2);
  Take();
  int events = 0;
  ds.AfterScroll = ds.BeforeScroll = [&](TDataSet&) { ++events; };
  TRecordBuffer row;
  // ReadRow counts from 0 and RecNo from 1, so index 3 is the fourth vehicle, and with four rows
  // both 4 and -1 are refused.
  ASSERT_TRUE(ds.ReadRow(3, row));
  EXPECT_EQ(row[static_cast<std::size_t>(ds.FieldByName("MATRICULA").Index())].String(), "3456-JKL");
  ASSERT_TRUE(ds.ReadRow(0, row));
  EXPECT_EQ(ds.FieldByName("MATRICULA").TextOf(row[1], true), "1234-ABC");
  EXPECT_FALSE(ds.ReadRow(4, row));
  EXPECT_FALSE(ds.ReadRow(-1, row));
  EXPECT_EQ(Codigo(), 2);
  EXPECT_EQ(ds.RecNo(), 2);
  EXPECT_EQ(events, 0);
  EXPECT_TRUE(link.log.empty());

  // While editing, the row reader leaves the pending edit alone.
  ds.Edit();
  ds.FieldByName("MARCA").SetAsString("Pegaso");
  // Index 1 is the very row being edited (RecNo 2): the reader gives the stored "Iveco", while the
  // field gives the unposted "Pegaso".
  ASSERT_TRUE(ds.ReadRow(1, row));
  EXPECT_EQ(row[2].String(), "Iveco");
  EXPECT_EQ(ds.FieldByName("MARCA").AsString(), "Pegaso");
  EXPECT_TRUE(ds.Modified());
}

TEST_F(DataSourceTest, SetRecNoMovesLikeAGridClick) {
  int scrolls = 0;
  ds.AfterScroll = [&](TDataSet&) { ++scrolls; };
  ds.SetRecNo(3);
  EXPECT_EQ(Codigo(), 3);
  EXPECT_EQ(scrolls, 1);
  EXPECT_EQ(Take(), (Log{"scroll0"}));
}

// The dataset goes first, at the end of the inner block, then the source, then the link. Each one
// destroyed must detach itself from those that outlive it, or they would keep a dangling pointer.
TEST(DataSourceLifetime, EitherSideMayGoFirst) {
  auto link = std::make_unique<TRecordingLink>();
  auto source = std::make_unique<TDataSource>();
  {
    TMemoryDataSet ds;
    DefineVehicles(ds);
    ds.Open();
    source->SetDataSet(&ds);
    link->SetDataSource(source.get());
    link->log.clear();
  }
  EXPECT_EQ(source->DataSet(), nullptr);
  EXPECT_EQ(link->log, (Log{"inactive"}));
  source.reset();
  EXPECT_EQ(link->DataSource(), nullptr);
  link.reset();
}

}  // namespace
}  // namespace engine::testing
