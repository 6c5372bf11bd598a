// The dataset's states and editing: open/close, navigation flags, append,
// edit, post, cancel, delete, pending edits, auto-increment, required
// fields, the error handlers' actions, and the errors of wrong use.
#include "engine/sql/datasets/dataset.h"

#include <gtest/gtest.h>

#include "tests/engine/sql/datasets/dataset_fixture.h"

namespace engine::testing {
namespace {

using S = TDataSetState;

TEST(DataSetClosed, OperationsOnAClosedDatasetRaise) {
  TMemoryDataSet ds;
  DefineVehicles(ds);
  const std::string closed = "Cannot perform this operation on a closed dataset";
  EXPECT_EQ(DatabaseErrorOf([&] { ds.RecordCount(); }), closed);
  EXPECT_EQ(DatabaseErrorOf([&] { ds.First(); }), closed);
  EXPECT_EQ(DatabaseErrorOf([&] { ds.Next(); }), closed);
  EXPECT_EQ(DatabaseErrorOf([&] { ds.Append(); }), closed);
  EXPECT_EQ(DatabaseErrorOf([&] { ds.Edit(); }), closed);
  EXPECT_EQ(DatabaseErrorOf([&] { ds.Post(); }), closed);
  EXPECT_EQ(DatabaseErrorOf([&] { ds.Delete(); }), closed);
  EXPECT_EQ(DatabaseErrorOf([&] { ds.Locate("MARCA", "Volvo"); }), closed);
  EXPECT_EQ(ds.State(), S::dsInactive);
  // IsEmpty and State are the exceptions: they answer on a closed dataset instead of raising.
  EXPECT_TRUE(ds.IsEmpty());
  ds.Open();
  EXPECT_EQ(DatabaseErrorOf([&] { ds.AddField("X", TFieldType::ftInteger, 0, TFieldKind::fkCalculated); }),
            "Cannot perform this operation on an open dataset");
}

// With no row to edit, Edit starts an insert. The row being inserted already makes IsEmpty false
// before it is posted.
TEST(DataSetEmpty, EmptyDatasetFlagsAndEditInserts) {
  TMemoryDataSet ds;
  DefineVehicles(ds);
  ds.Open();
  EXPECT_EQ(ds.State(), S::dsBrowse);
  EXPECT_TRUE(ds.IsEmpty());
  EXPECT_TRUE(ds.Bof());
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(ds.RecordCount(), 0);
  EXPECT_EQ(DatabaseErrorOf([&] { ds.Delete(); }), "Cannot perform this operation on an empty dataset");
  ds.Edit();
  EXPECT_EQ(ds.State(), S::dsInsert);
  EXPECT_FALSE(ds.IsEmpty());
  ds.FieldByName("MATRICULA").SetAsString("1111-AAA");
  ds.Post();
  EXPECT_EQ(ds.RecordCount(), 1);
  EXPECT_EQ(ds.FieldByName("MATRICULA").AsString(), "1111-AAA");
}

TEST_F(VehiclesTest, WalkSetsBofAndEof) {
  EXPECT_TRUE(ds.Bof());
  EXPECT_FALSE(ds.Eof());
  std::vector<std::string> seen;
  // Reaching the last row does not set Eof; the Next that finds no row after it does. The fourth
  // Next therefore ends the loop, with all four rows seen once.
  while (!ds.Eof()) {
    seen.push_back(Matricula());
    ds.Next();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1234-ABC", "5678-DEF", "9012-GHI", "3456-JKL"}));
  EXPECT_EQ(Matricula(), "3456-JKL");  // Eof stays on the last row
  ds.Prior();
  EXPECT_FALSE(ds.Eof());
  EXPECT_EQ(ds.RecNo(), 3);
  ds.Last();
  EXPECT_TRUE(ds.Eof());
  // MoveBy returns the rows really moved: from row 4 it can go back only three, so -10 gives -3,
  // and Bof is set because it was stopped short.
  EXPECT_EQ(ds.MoveBy(-10), -3);
  EXPECT_TRUE(ds.Bof());
  EXPECT_EQ(Codigo(), 1);
}

TEST_F(VehiclesTest, StateMachineOfEditAndInsert) {
  EXPECT_EQ(DatabaseErrorOf([&] { ds.Post(); }), "Table is not in edit or insert mode.");
  ds.Cancel();  // nothing to cancel: no error
  ds.Edit();
  EXPECT_EQ(ds.State(), S::dsEdit);
  // Entering edit state does not count as a change; the first write to a field does.
  EXPECT_FALSE(ds.Modified());
  ds.FieldByName("KM").SetAsInteger(151000);
  EXPECT_TRUE(ds.Modified());
  ds.Cancel();
  EXPECT_EQ(ds.State(), S::dsBrowse);
  EXPECT_EQ(ds.FieldByName("KM").AsInteger(), 150000);

  ds.Edit();
  ds.FieldByName("KM").SetAsInteger(151000);
  ds.Post();
  EXPECT_EQ(ds.State(), S::dsBrowse);
  EXPECT_FALSE(ds.Modified());
  EXPECT_EQ(ds.FieldByName("KM").AsInteger(), 151000);

  ds.Insert();  // before the current row
  EXPECT_EQ(ds.State(), S::dsInsert);
  // A row not yet posted has no position, so RecNo is 0. Posted, it takes the place before the row
  // that was current, which is 1 here.
  EXPECT_EQ(ds.RecNo(), 0);
  ds.FieldByName("MATRICULA").SetAsString("0000-NEW");
  ds.Post();
  EXPECT_EQ(ds.RecNo(), 1);
  EXPECT_EQ(ds.RecordCount(), 5);

  // Append starts from the row just inserted, and Cancel must come back to it, not to the first or
  // last row by default.
  ds.Append();
  ds.Cancel();  // back to the row current before
  EXPECT_EQ(Matricula(), "0000-NEW");
  EXPECT_EQ(ds.RecordCount(), 5);
}

TEST_F(VehiclesTest, MovesAndAppendPostAPendingEditAndDropAnUnmodifiedOne) {
  ds.Edit();
  ds.FieldByName("MARCA").SetAsString("Renault Trucks");
  // A move posts a modified edit by itself, so the new brand is stored without a call to Post.
  ds.Next();
  EXPECT_EQ(ds.State(), S::dsBrowse);
  ds.First();
  EXPECT_EQ(ds.FieldByName("MARCA").AsString(), "Renault Trucks");

  ds.Append();  // not modified: dropped by the move
  ds.Last();
  EXPECT_EQ(ds.RecordCount(), 4);

  ds.Edit();
  ds.FieldByName("KM").SetAsInteger(1);
  // Append posts the pending edit before starting its own row, so the Cancel below drops just the
  // new row and KM keeps the 1.
  ds.Append();  // the edit is posted first
  ds.Cancel();
  ds.Last();
  EXPECT_EQ(ds.FieldByName("KM").AsInteger(), 1);
}

// A cleared field is null, not empty text, yet AsString gives "" for it. Code that must tell the
// two apart has to ask IsNull.
TEST_F(VehiclesTest, RefreshStaysOnTheRowAndClearSetsNull) {
  ds.Locate("CODIGO", 3);
  ds.Edit();
  ds.FieldByName("MARCA").Clear();
  EXPECT_TRUE(ds.FieldByName("MARCA").IsNull());
  ds.Refresh();  // posts the pending edit first
  EXPECT_EQ(ds.State(), S::dsBrowse);
  EXPECT_EQ(Codigo(), 3);
  EXPECT_TRUE(ds.FieldByName("MARCA").IsNull());
  EXPECT_EQ(ds.FieldByName("MARCA").AsString(), "");
}

// Unlike a move or Refresh, Close discards a modified edit. The stored rows themselves survive
// Close and Open.
TEST_F(VehiclesTest, CloseDropsAPendingEditAndKeepsNothingHalfWritten) {
  ds.Edit();
  ds.FieldByName("KM").SetAsInteger(1);
  ds.Close();
  ds.Open();
  EXPECT_EQ(ds.FieldByName("KM").AsInteger(), 150000);
  EXPECT_EQ(ds.RecordCount(), 4);
}

TEST_F(VehiclesTest, AutoIncrementIsGivenOnPostAndKeptByEdits) {
  ds.Append();
  // A value typed into the auto-increment field is replaced on Post by the next number: the last
  // one given was 4, so the row gets 5, not 999. In a later edit the 777 is ignored and the row
  // keeps its 5.
  ds.FieldByName("CODIGO").SetAsInteger(999);
  EXPECT_EQ(ds.LastAutoIncValue() + 1, 5);
  ds.Post();
  EXPECT_EQ(Codigo(), 5);
  ds.Edit();
  ds.FieldByName("CODIGO").SetAsInteger(777);
  ds.Post();
  EXPECT_EQ(Codigo(), 5);
}

TEST_F(VehiclesTest, DeleteMakesTheNextRowCurrentAndFiresAfterScroll) {
  int scrolls = 0, deletes = 0;
  ds.AfterScroll = [&](TDataSet&) { ++scrolls; };
  ds.AfterDelete = [&](TDataSet&) { ++deletes; };
  ds.Next();
  // Next has already fired AfterScroll, so the count starts again for the Delete.
  scrolls = 0;
  ds.Delete();
  EXPECT_EQ(Codigo(), 3);
  EXPECT_EQ(scrolls, 1);
  EXPECT_EQ(deletes, 1);
  ds.Last();
  // Codes 1, 3 and 4 remain. Deleting 4 leaves no next row, so 3 becomes current.
  ds.Delete();  // the last row: the one before it becomes current
  EXPECT_EQ(Codigo(), 3);
  EXPECT_EQ(ds.RecordCount(), 2);
  ds.Delete();
  ds.Delete();
  EXPECT_TRUE(ds.IsEmpty());
  EXPECT_TRUE(ds.Eof());
}

TEST_F(VehiclesTest, RequiredFieldMustHaveAValue) {
  ds.FieldByName("MATRICULA").SetRequired(true);
  ds.Append();
  // The check is made on Post, not when leaving the field. The failed Post keeps the insert state,
  // so the same row can be completed and posted again.
  EXPECT_EQ(DatabaseErrorOf([&] { ds.Post(); }), "Field 'MATRICULA' must have a value");
  EXPECT_EQ(ds.State(), S::dsInsert);  // the new row is still there to be completed
  ds.FieldByName("MATRICULA").SetAsString("7777-ZZZ");
  ds.Post();
  EXPECT_EQ(ds.RecordCount(), 5);
}

// A dataset whose storage refuses the first `refusals` locks of an edit.
class TLockingDataSet : public TMemoryDataSet {
 public:
  int refusals = 0;
  int releases = 0;

 protected:
  // Edit calls this before entering edit state, so an error raised here leaves the dataset in
  // browse. Each refusal uses up one count: with refusals at 2, the third try succeeds.
  void InternalEdit() override {
    if (refusals > 0) {
      --refusals;
      DatabaseError("Record locked by another user");
    }
  }
  // Counts the edits given up, standing for the release of the lock that InternalEdit took.
  void InternalCancel() override { ++releases; }
};

class DataSetErrorActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DefineVehicles(ds);
    ds.Open();
    FillVehicles(ds);
  }
  TLockingDataSet ds;
};

TEST_F(DataSetErrorActionsTest, EditErrorFailAbortAndRetry) {
  int calls = 0;
  std::string seen;
  TDataAction answer = TDataAction::daFail;
  // The handler reads answer by reference, so each part of the test picks the action by setting
  // the variable before calling Edit.
  ds.OnEditError = [&](TDataSet&, const EDatabaseError& e, TDataAction& action) {
    ++calls;
    seen = e.what();
    action = answer;
  };
  ds.refusals = 1;
  // daFail lets the original error reach the caller, after the handler has seen it.
  EXPECT_EQ(DatabaseErrorOf([&] { ds.Edit(); }), "Record locked by another user");
  EXPECT_EQ(seen, "Record locked by another user");
  EXPECT_EQ(ds.State(), S::dsBrowse);

  ds.refusals = 1;
  answer = TDataAction::daAbort;
  // daAbort replaces the database error with EAbort.
  EXPECT_THROW(ds.Edit(), EAbort);
  EXPECT_EQ(ds.State(), S::dsBrowse);

  calls = 0;
  ds.refusals = 2;
  answer = TDataAction::daRetry;
  ds.Edit();
  // Two refusals call the handler twice; the third try raises nothing, and the single Edit call
  // ends in edit state.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(ds.State(), S::dsEdit);
  ds.Cancel();
  // The count runs from the start of the test, so the 1 also shows that the refused edits released
  // nothing: they had taken no lock.
  EXPECT_EQ(ds.releases, 1);
}

}  // namespace
}  // namespace engine::testing
