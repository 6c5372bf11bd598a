// The table component: auto-increment, pessimistic edits across sessions,
// order and Locate, bookmarks, deletes, field values, the row reader and
// the error texts.
#include "engine/sql/datasets/engine_table.h"

#include <gtest/gtest.h>

#include "engine/core/cursor.h"
#include "tests/engine/sql/datasets/engine_table_fixture.h"

namespace engine::testing {
namespace {

// ---------------------------------------------------------------- auto-increment

TEST_F(EngineTableTest, AppendedRowGetsNextAutoIncWhateverWasWritten) {
  auto table = OpenWith(kFourVehicles);
  table->Append();
  table->FieldByName("CODIGO").SetAsInteger(999);
  table->FieldByName("MARCA").SetAsString("Scania");
  // The expected value is read before Post because posting advances the counter. Four stored rows
  // give 4 + 1 = 5, and the 999 written above must not reach the table.
  const int expected = table->GetLastAutoIncValue() + 1;
  table->Post();
  EXPECT_EQ(expected, 5);
  EXPECT_EQ(Codigo(*table), 5);
  EXPECT_EQ(table->FieldByName("MARCA").AsString(), "Scania");

  // An edit keeps the stored value, even when the field is written.
  table->Edit();
  table->FieldByName("CODIGO").SetAsInteger(777);
  table->FieldByName("MARCA").SetAsString("Man");
  table->Post();
  EXPECT_EQ(Codigo(*table), 5);
  EXPECT_TRUE(table->Locate("MARCA", TValue("Man")));
  EXPECT_EQ(Codigo(*table), 5);
  table->Close();
  EXPECT_EQ(table->GetLastAutoIncValue(), 5);  // closed: read from the file
}

// ---------------------------------------------------------------- pessimistic edits

TEST_F(EngineTableTest, EditLocksUntilPostAndRetryAfterwardsSucceeds) {
  auto a = OpenWith(kFourVehicles);
  auto b = Table(session_b_);
  // Both tables stand on the first row after opening, so the Edit calls below compete for the same
  // record lock.
  b->Open();
  a->Edit();
  a->FieldByName("MARCA").SetAsString("Pegaso");

  // With no OnEditError handler the failed lock reaches the caller as an exception. A search with
  // rfind from position 0 can match at index 0 only, so this is a starts-with test.
  const std::string message = DatabaseErrorOf([&] { b->Edit(); });
  EXPECT_EQ(message.rfind("Table Engine Error # 10258 ", 0), 0u) << message;
  EXPECT_EQ(b->State(), TDataSetState::dsBrowse);

  std::vector<TEngineErrorCode> seen;
  // Edit calls the handler when the lock fails, and the action set here decides what follows. A
  // has to post before daRetry takes effect, since a retry against a held lock would fail again.
  // The single code in seen shows that the second attempt got the lock.
  b->OnEditError = [&](TDataSet&, const EDatabaseError& e, TDataAction& action) {
    seen.push_back(ComponentErrorCode(e));
    a->Post();  // the other workstation finishes
    action = TDataAction::daRetry;
  };
  b->Edit();
  EXPECT_EQ(seen, std::vector<TEngineErrorCode>{ENGINE_RECLOCKFAILED});
  EXPECT_EQ(b->State(), TDataSetState::dsEdit);
  // The edit starts from the record as stored now.
  EXPECT_EQ(b->FieldByName("MARCA").AsString(), "Pegaso");
  b->FieldByName("ESTADO").SetAsInteger(7);
  b->Post();

  // B's lock went with its post: A may edit again and sees B's change.
  a->Refresh();
  a->Edit();
  EXPECT_EQ(a->FieldByName("ESTADO").AsInteger(), 7);
  a->Cancel();
}

TEST_F(EngineTableTest, CancelReleasesTheLockAndAbortEndsSilently) {
  auto a = OpenWith(kFourVehicles);
  auto b = Table(session_b_);
  b->Open();
  a->Edit();
  b->OnEditError = [](TDataSet&, const EDatabaseError&, TDataAction& action) {
    action = TDataAction::daAbort;
  };
  EXPECT_THROW(b->Edit(), EAbort);
  a->Cancel();
  // The aborting handler is still installed, so this Edit would throw again if A's Cancel had left
  // the lock in place.
  b->Edit();
  EXPECT_EQ(b->State(), TDataSetState::dsEdit);
}

TEST_F(EngineTableTest, EditOfARowAnotherSessionDeletedRaises8708) {
  auto a = OpenWith(kFourVehicles);
  auto b = Table(session_b_);
  b->Open();
  a->Delete();  // CODIGO 1
  // B has not refreshed since A's delete, so its cursor still shows the row that is gone. Edit
  // must notice this from the stored record and leave B browsing.
  ASSERT_EQ(Codigo(*b), 1);
  EXPECT_EQ(ErrorCodeOf([&] { b->Edit(); }), ENGINE_KEYORRECDELETED);
  EXPECT_EQ(b->State(), TDataSetState::dsBrowse);
  b->Refresh();
  EXPECT_EQ(b->RecordCount(), 3);
}

TEST_F(EngineTableTest, OptimisticPostOfARowChangedMeanwhileRaises8708) {
  // The protocol is changed for session B alone, before its table opens. B's edit then takes no
  // lock, and the conflict comes to light at Post instead of at Edit.
  session_b_.SetLockProtocol(kLockOptimistic);
  auto a = OpenWith(kFourVehicles);
  auto b = Table(session_b_);
  b->Open();
  b->Edit();  // no lock: A may change the row meanwhile
  a->Edit();
  a->FieldByName("ESTADO").SetAsInteger(3);
  a->Post();
  b->FieldByName("ESTADO").SetAsInteger(4);
  // The stored row is no longer the one B began to edit. Post refuses with the same code as for a
  // deleted row, so the code alone does not tell the two cases apart.
  EXPECT_EQ(ErrorCodeOf([&] { b->Post(); }), ENGINE_KEYORRECDELETED);
  b->Cancel();
  b->Refresh();
  EXPECT_EQ(b->FieldByName("ESTADO").AsInteger(), 3);
}

TEST_F(EngineTableTest, ExclusiveTableKeepsOtherSessionsOut) {
  auto a = Table(session_a_);
  a->SetExclusive(true);
  a->Open();
  EXPECT_EQ(DatabaseErrorOf([&] { a->SetExclusive(false); }),
            "Cannot perform this operation on an open dataset");
  auto b = Table(session_b_);
  // A nonzero code is enough here, whichever error it is. The failed Open must leave the object
  // closed but usable, as it opens below once A has closed.
  EXPECT_NE(ErrorCodeOf([&] { b->Open(); }), 0);
  EXPECT_FALSE(b->Active());
  a->Close();
  b->Open();
  EXPECT_TRUE(b->Active());
}

// ---------------------------------------------------------------- order and Locate

TEST_F(EngineTableTest, IndexNameOrdersRowsAndAppendsTakeTheirPlace) {
  auto table = OpenWith(kFourVehicles);
  // Row 3 comes first in neither order, so a change of index that jumped back to the top would be
  // noticed.
  ASSERT_TRUE(table->Locate("CODIGO", TValue(3)));
  table->SetIndexName("orden_marca");  // letter case ignored
  EXPECT_EQ(Codigo(*table), 3);        // the current row stays
  EXPECT_EQ(Walk(*table), (std::vector<int>{2, 4, 1, 3}));

  // The null in first place leaves CODIGO to the auto-increment, which gives 5. Man sorts before
  // the Renault of row 1, so the new row is walked between 4 and 1 although it was added last.
  table->AppendRecord({TValue(), 5, 0, "Man"});
  EXPECT_EQ(Codigo(*table), 5);
  EXPECT_EQ(Walk(*table), (std::vector<int>{2, 4, 5, 1, 3}));

  // The first match in this order; a failed Locate keeps the row.
  ASSERT_TRUE(table->Locate("MATRICULA", TValue(1)));
  EXPECT_EQ(Codigo(*table), 4);
  // Field names are joined by semicolons and the values follow in the same order. Both must match
  // in one row: Iveco is there as row 2, but not with ESTADO 9.
  EXPECT_FALSE(table->Locate("MARCA;ESTADO", {TValue("Iveco"), TValue(9)}));
  EXPECT_EQ(Codigo(*table), 4);
  EXPECT_FALSE(table->Locate("MARCA", TValue("iveco")));  // case-sensitive by default
  EXPECT_TRUE(table->Locate("MARCA", TValue("iveco"), loCaseInsensitive));
  EXPECT_EQ(Codigo(*table), 2);

  table->SetIndexName("");
  EXPECT_EQ(Walk(*table), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(EngineTableTest, UnknownIndexNameRaises10022) {
  auto table = OpenWith(kFourVehicles);
  table->SetIndexName("Orden_Marca");
  EXPECT_EQ(ErrorCodeOf([&] { table->SetIndexName("NoExiste"); }), ENGINE_INVALIDINDEXNAME);
  EXPECT_EQ(table->IndexName(), "Orden_Marca");
  EXPECT_EQ(Walk(*table), (std::vector<int>{2, 4, 1, 3}));

  table->Close();
  // While the table is closed the unknown name is accepted. The check waits for Open, which then
  // fails and leaves the table closed.
  table->SetIndexName("NoExiste");
  EXPECT_EQ(ErrorCodeOf([&] { table->Open(); }), ENGINE_INVALIDINDEXNAME);
  EXPECT_FALSE(table->Active());
}

// ---------------------------------------------------------------- bookmarks and deletes

TEST_F(EngineTableTest, BookmarksSurviveTheDeletionOfAnotherRow) {
  auto table = OpenWith(kFourVehicles);
  table->SetIndexName("Orden_Marca");
  std::vector<TBookmark> marks;
  for (int codigo : {1, 3, 4}) {
    ASSERT_TRUE(table->Locate("CODIGO", TValue(codigo)));
    marks.push_back(table->GetBookmark());
  }
  // Row 2 comes first in this index, so deleting it moves the other rows up one place. A bookmark
  // that held a place instead of a row would now land one row too far.
  ASSERT_TRUE(table->Locate("CODIGO", TValue(2)));
  const TBookmark deleted = table->GetBookmark();
  table->Delete();
  for (std::size_t i = 0; i < marks.size(); ++i) {
    table->GotoBookmark(marks[i]);
    EXPECT_EQ(Codigo(*table), (std::vector<int>{1, 3, 4})[i]);
  }
  EXPECT_FALSE(table->BookmarkValid(deleted));
  // The last step of the loop left the cursor on row 4, and the refused jump must not move it.
  EXPECT_EQ(DatabaseErrorOf([&] { table->GotoBookmark(deleted); }), "Record not found");
  EXPECT_EQ(Codigo(*table), 4);
}

TEST_F(EngineTableTest, DeleteMakesTheNextRowCurrentAndFiresAfterScroll) {
  auto table = OpenWith(kFourVehicles);
  int scrolls = 0;
  table->AfterScroll = [&](TDataSet&) { ++scrolls; };
  table->Next();  // CODIGO 2
  scrolls = 0;
  table->Delete();
  EXPECT_EQ(scrolls, 1);
  EXPECT_EQ(Codigo(*table), 3);
  table->Last();
  table->Delete();  // the last row: the one before it becomes current
  EXPECT_EQ(Codigo(*table), 3);
  EXPECT_EQ(table->RecordCount(), 2);
}

TEST_F(EngineTableTest, NextAndAppendPostAPendingEdit) {
  auto table = OpenWith(kFourVehicles);
  table->Edit();
  table->FieldByName("ESTADO").SetAsInteger(5);
  table->Next();
  EXPECT_EQ(table->State(), TDataSetState::dsBrowse);
  table->Edit();
  table->FieldByName("ESTADO").SetAsInteger(6);
  table->Append();
  // Append has already posted ESTADO 6 on row 2 before starting the new row, so Cancel discards
  // the insert alone. The Locate calls confirm that both edits were stored, on rows 1 and 2.
  table->Cancel();
  EXPECT_TRUE(table->Locate("ESTADO", TValue(5)));
  EXPECT_EQ(Codigo(*table), 1);
  EXPECT_TRUE(table->Locate("ESTADO", TValue(6)));
  EXPECT_EQ(Codigo(*table), 2);
}

TEST_F(EngineTableTest, EditOnAnEmptyTableInserts) {
  auto table = OpenWith({});
  EXPECT_TRUE(table->IsEmpty());
  // With no row to edit, Edit starts an insert, and the posted row takes the first auto-increment
  // value, 1.
  table->Edit();
  EXPECT_EQ(table->State(), TDataSetState::dsInsert);
  table->FieldByName("MARCA").SetAsString("Daf");
  table->Post();
  EXPECT_EQ(table->RecordCount(), 1);
  EXPECT_EQ(Codigo(*table), 1);
}

// ---------------------------------------------------------------- values

TEST_F(EngineTableTest, FieldValuesTravelThroughTheTable) {
  auto table = OpenWith({});
  const TDateTime alta = EncodeDateTime(2024, 2, 29);
  const std::string notas(3000, 'n');  // longer than a blob block
  table->Append();
  table->FieldByName("MARCA").SetAsString("Citro\xEBn");
  table->FieldByName("NOTAS").SetAsString(notas);
  table->FieldByName("PRECIO").SetAsFloat(12345.678);
  table->FieldByName("ALTA").SetAsDateTime(alta);
  table->FieldByName("ACTIVO").SetAsBoolean(true);
  table->Post();
  // Closing and opening again makes the checks read what was stored, not values left in the record
  // buffer.
  table->Close();
  table->Open();
  EXPECT_EQ(table->FieldByName("MARCA").AsString(), "Citro\xEBn");
  EXPECT_EQ(table->FieldByName("NOTAS").AsString(), notas);
  EXPECT_DOUBLE_EQ(table->FieldByName("PRECIO").AsFloat(), 12345.678);
  EXPECT_DOUBLE_EQ(table->FieldByName("ALTA").AsDateTime(), alta);
  EXPECT_TRUE(table->FieldByName("ACTIVO").AsBoolean());
  EXPECT_TRUE(table->FieldByName("MATRICULA").IsNull());
  EXPECT_EQ(table->FieldByName("MATRICULA").AsInteger(), 0);

  // Clearing and emptying store NULL; the memo is kept when not touched.
  table->Edit();
  table->FieldByName("PRECIO").Clear();
  table->FieldByName("MARCA").SetAsString("");
  table->Post();
  EXPECT_TRUE(table->FieldByName("PRECIO").IsNull());
  EXPECT_TRUE(table->FieldByName("MARCA").IsNull());
  EXPECT_EQ(table->FieldByName("NOTAS").AsString(), notas);
  table->Edit();
  table->FieldByName("NOTAS").Clear();
  table->Post();
  EXPECT_TRUE(table->FieldByName("NOTAS").IsNull());
}

TEST_F(EngineTableTest, FieldDefsAndIndexDefsComeFromTheTable) {
  auto table = Table(session_a_);
  table->FieldDefs().Update();  // closed: read through a cursor of its own
  ASSERT_EQ(table->FieldDefs().Count(), 8);
  EXPECT_EQ(table->FieldDefs()[0].DataType, TFieldType::ftAutoInc);
  EXPECT_EQ(table->FieldDefs()[3].Size, 20);
  EXPECT_EQ(table->FieldDefs()[4].DataType, TFieldType::ftMemo);
  table->IndexDefs().Update();
  ASSERT_EQ(table->IndexDefs().Count(), 2);
  EXPECT_EQ(table->IndexDefs()[0].Fields, "CODIGO");
  // The mask lets the index carry further option bits; the primary bit is the one required.
  EXPECT_EQ(table->IndexDefs()[0].Options & kIndexPrimary, kIndexPrimary);
  EXPECT_EQ(table->IndexDefs()[1].Name, "Orden_Marca");
  EXPECT_EQ(table->IndexDefs()[1].Fields, "MARCA;CODIGO");
  EXPECT_EQ(table->IndexDefs().IndexOf("ORDEN_MARCA"), 1);
}

// ---------------------------------------------------------------- computed fields

TEST_F(EngineTableTest, CalculatedFieldFollowsEditsAndLookupLeavesItsTableAlone) {
  // This table is declared before the one that looks into it and so is destroyed after it, which
  // keeps the raw pointer given to the lookup field valid.
  auto marcas = Table(session_a_, "MARCAS");
  marcas->FieldDefs().Add("NOMBRE", TFieldType::ftString, 20);
  marcas->FieldDefs().Add("PAIS", TFieldType::ftString, 20);
  marcas->CreateTable({{"", "NOMBRE", kIndexPrimary, 0}});
  marcas->Open();
  marcas->AppendRecord({"Iveco", "Italia"});
  marcas->AppendRecord({"Volvo", "Suecia"});
  // The cursor is parked on Iveco while the lookup below needs Volvo. A lookup that moved this
  // cursor would change NOMBRE and fire AfterScroll.
  marcas->First();  // Iveco

  auto table = Table(session_a_);
  for (const TFieldDef& def :
       {TFieldDef{"CODIGO", TFieldType::ftAutoInc}, TFieldDef{"MARCA", TFieldType::ftString, 20},
        TFieldDef{"PRECIO", TFieldType::ftFloat}})
    table->AddField(def.Name, def.DataType, def.Size);
  table->AddField("CON_IVA", TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
  // The lookup takes MARCA from this table, finds it in NOMBRE of marcas and shows the PAIS of
  // that row: Volvo gives Suecia.
  table->AddLookupField("PAIS", TFieldType::ftString, 20, {marcas.get(), "MARCA", "NOMBRE", "PAIS"});
  // The handler derives CON_IVA from the PRECIO in the record being edited, posted or not: 10
  // gives 20, 21 gives 42, and Cancel brings back 20.
  table->OnCalcFields = [](TDataSet& ds) {
    ds.FieldByName("CON_IVA").SetAsFloat(ds.FieldByName("PRECIO").AsFloat() * 2);
  };
  table->Open();
  int marcas_scrolls = 0;
  marcas->AfterScroll = [&](TDataSet&) { ++marcas_scrolls; };
  table->Append();
  table->FieldByName("MARCA").SetAsString("Volvo");
  table->FieldByName("PRECIO").SetAsFloat(10);
  EXPECT_DOUBLE_EQ(table->FieldByName("CON_IVA").AsFloat(), 20);
  EXPECT_EQ(table->FieldByName("PAIS").AsString(), "Suecia");
  table->Post();
  table->Edit();
  table->FieldByName("PRECIO").SetAsFloat(21);
  EXPECT_DOUBLE_EQ(table->FieldByName("CON_IVA").AsFloat(), 42);
  table->Cancel();
  EXPECT_DOUBLE_EQ(table->FieldByName("CON_IVA").AsFloat(), 20);
  EXPECT_EQ(marcas->FieldByName("NOMBRE").AsString(), "Iveco");
  EXPECT_EQ(marcas_scrolls, 0);
}

// ---------------------------------------------------------------- row reader

TEST_F(EngineTableTest, ReadRowReadsWithoutMovingOrFiringEvents) {
  auto table = OpenWith(kFourVehicles);
  table->SetIndexName("Orden_Marca");
  ASSERT_TRUE(table->Locate("CODIGO", TValue(1)));
  int scrolls = 0;
  table->AfterScroll = [&](TDataSet&) { ++scrolls; };
  // The edit stays pending on row 1 during the reads below. Reading by moving the cursor, as Next
  // does, would post it too early.
  table->Edit();
  table->FieldByName("ESTADO").SetAsInteger(9);
  std::vector<int> codes;
  TRecordBuffer row;
  const auto index = static_cast<std::size_t>(table->FieldByName("CODIGO").Index());
  // ReadRow numbers the rows from 0 in the current order and returns false past the last one,
  // which ends the loop after four rows.
  for (std::int64_t n = 0; table->ReadRow(n, row); ++n)
    codes.push_back(static_cast<int>(row[index].Integer()));
  EXPECT_EQ(codes, (std::vector<int>{2, 4, 1, 3}));
  EXPECT_EQ(scrolls, 0);
  // The edit goes on undisturbed.
  EXPECT_EQ(Codigo(*table), 1);
  table->Post();
  EXPECT_EQ(table->FieldByName("ESTADO").AsInteger(), 9);
  // RecNo counts from 1 in the index order 2, 4, 1, 3, so the row with CODIGO 1 is number 3.
  EXPECT_EQ(table->RecNo(), 3);
}

// A filtered view in index order: its rows are the rows the filter lets
// through, in the index's order, whatever place the hidden ones hold.
TEST_F(EngineTableTest, ReadRowOfAFilteredViewInIndexOrderSkipsTheHiddenRows) {
  auto table = OpenWith(kFourVehicles);
  table->SetIndexName("Orden_Marca");
  // The filter hides row 1, the third of four in index order. ReadRow numbers count visible rows,
  // so number 2 must give row 3, and number 3 is already past the end.
  table->SetFilter("CODIGO > 1");
  table->SetFiltered(true);
  ASSERT_EQ(table->RecordCount(), 3);
  std::vector<int> codes;
  TRecordBuffer row;
  const auto index = static_cast<std::size_t>(table->FieldByName("CODIGO").Index());
  for (std::int64_t n = 0; table->ReadRow(n, row); ++n) codes.push_back(static_cast<int>(row[index].Integer()));
  EXPECT_EQ(codes, (std::vector<int>{2, 4, 3}));
  // Backwards too (a grid scrolled up).
  ASSERT_TRUE(table->ReadRow(2, row));
  ASSERT_TRUE(table->ReadRow(0, row));
  EXPECT_EQ(row[index].Integer(), 2);
  EXPECT_FALSE(table->ReadRow(3, row));
}

// ---------------------------------------------------------------- error texts

TEST_F(EngineTableTest, ErrorTextsAreTheLayersOwn) {
  auto table = Table(session_a_);
  EXPECT_EQ(DatabaseErrorOf([&] { table->RecordCount(); }),
            "Cannot perform this operation on a closed dataset");
  table->Open();
  EXPECT_EQ(DatabaseErrorOf([&] { table->FieldByName("NoExiste"); }), "Field 'NoExiste' not found");
  EXPECT_EQ(table->FindField("NoExiste"), nullptr);
  EXPECT_EQ(DatabaseErrorOf([&] { table->FieldByName("MARCA").SetAsString("x"); }),
            "Table is not in edit or insert mode.");
  EXPECT_EQ(DatabaseErrorOf([&] { table->SetTableName("OTRA"); }),
            "Cannot perform this operation on an open dataset");

  auto missing = Table(session_a_, "NOEXISTE");
  // The exception is caught by hand because its code and table name are checked as well as its
  // text. If Open succeeds, FAIL records the failure and leaves the test at once.
  try {
    missing->Open();
    FAIL() << "opened a missing table";
  } catch (const EEngineError& e) {
    const std::string prefix = "Table Engine Error # " + std::to_string(e.ErrorCode()) + " ";
    EXPECT_EQ(std::string(e.what()).rfind(prefix, 0), 0u) << e.what();
    EXPECT_NE(e.ErrorTable().find("NOEXISTE"), std::string::npos) << e.ErrorTable();
  }
  EXPECT_FALSE(missing->Active());
}

}  // namespace
}  // namespace engine::testing
