// Reading and writing records through the cursor: appends keep every index,
// the record count and the record ids in step; duplicates are refused before
// anything changes; modifies touch only the keys that change; deletes free
// the slot for the next append; reads report where the cursor stands.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/core/cursor_fixture.h"

namespace engine::cursor_testing {
namespace {

// Goes through memcpy because the record is a plain byte buffer in which the id need not be
// aligned for a 32-bit read. The buffer must reach at least four bytes past kRecordIdOffset;
// nothing here checks that.
std::int32_t RecordIdIn(const std::vector<std::uint8_t>& record) {
  std::int32_t id = 0;
  std::memcpy(&id, record.data() + kRecordIdOffset, sizeof id);
  return id;
}

void SetRecordIdIn(std::vector<std::uint8_t>& record, std::int32_t id) {
  std::memcpy(record.data() + kRecordIdOffset, &id, sizeof id);
}

class CursorRecordsTest : public CursorFixture {
 protected:
  std::vector<std::uint8_t> VehicleRecord(TDataCursor& cursor, std::int32_t codigo, const char* marca,
                                          std::int32_t km) {
    std::vector<std::uint8_t> record = NewRecord(cursor);
    PutInt(cursor, record, kCodigo, codigo);
    PutString(cursor, record, kMarca, marca);
    PutInt(cursor, record, kKm, km);
    return record;
  }
  void Append(TDataCursor& cursor, std::int32_t codigo, const char* marca, std::int32_t km) {
    // AppendRecord writes the id it assigns into the buffer it is given, and that buffer is
    // dropped here. Tests that need the id read it back through Current, which works because the
    // cursor stands on the appended record.
    std::vector<std::uint8_t> record = VehicleRecord(cursor, codigo, marca, km);
    cursor.AppendRecord(record.data());
  }
  // VEHICULOS with (1, SEAT, 100), (2, FORD, 300), (3, FIAT, 200) appended
  // through the cursor.
  std::unique_ptr<TDataCursor> ThreeVehicles() {
    // The values give the indexes different orders: KM puts vehicle 3 between 1 and 2, and MARCA
    // runs FIAT, FORD, SEAT. Slots and record ids come out as 1, 2, 3, the same as CODIGO, and
    // later tests count on this when they expect slot 4 or id 4 next.
    Create("VEHICULOS", VehiclesTable());
    auto cursor = Open("VEHICULOS");
    Append(*cursor, 1, "SEAT", 100);
    Append(*cursor, 2, "FORD", 300);
    Append(*cursor, 3, "FIAT", 200);
    return cursor;
  }
  // Moves the cursor: it switches to the named index (an empty name is the primary one) and scans
  // the whole view from the start. A test that needs a certain record afterwards has to position
  // the cursor again.
  std::vector<std::int32_t> Order(TDataCursor& cursor, std::string_view index, std::uint16_t field = kCodigo) {
    cursor.SetIndexName(index);
    cursor.SetToBegin();
    return Scan(cursor, true, field);
  }
  // The record the cursor stands on.
  std::vector<std::uint8_t> Current(TDataCursor& cursor) {
    std::vector<std::uint8_t> record = NewRecord(cursor);
    EXPECT_EQ(cursor.GetCurrentRecord(record.data()), 0);
    return record;
  }
  // Puts the cursor on the vehicle with that CODIGO (primary index).
  void GoToVehicle(TDataCursor& cursor, std::int32_t codigo) {
    cursor.SetIndexName("");
    std::vector<std::uint8_t> record = NewRecord(cursor);
    PutInt(cursor, record, kCodigo, codigo);
    // Only the first key field, CODIGO, is filled in, hence the count of 1, and the search needs
    // the primary index chosen above. A failed ASSERT leaves this helper but not the calling test,
    // which goes on with the cursor elsewhere.
    ASSERT_TRUE(cursor.FindKey(false, record.data(), 1, false, 0, nullptr));
  }
  // Reads both files from disk, so changes still held in the table's buffers do not show. Call
  // WriteBuffers first when the result has to prove that nothing was changed.
  std::string Files(const std::string& table) {
    return dir_.ReadFile(table + ".DAT") + '|' + dir_.ReadFile(table + ".IDX");
  }
};

TEST_F(CursorRecordsTest, AppendKeepsEveryIndexAndTheRecordIdsInStep) {
  auto cursor = ThreeVehicles();
  EXPECT_EQ(cursor->GetTableRecordCount(), 3);
  EXPECT_EQ(cursor->GetPhysicalRecordCount(), 3);
  EXPECT_EQ(Order(*cursor, ""), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(Order(*cursor, "IKM"), (std::vector<std::int32_t>{1, 3, 2}));
  EXPECT_EQ(Order(*cursor, "IKMDESC"), (std::vector<std::int32_t>{2, 3, 1}));
  // By MARCA: FIAT (3), FORD (2), SEAT (1).
  EXPECT_EQ(Order(*cursor, "IMARCAKM"), (std::vector<std::int32_t>{3, 2, 1}));
  // Record ids follow the appends; the cursor stands on what it appended.
  Append(*cursor, 7, "OPEL", 50);
  const std::vector<std::uint8_t> current = Current(*cursor);
  EXPECT_EQ(IntOf(*cursor, current.data(), kCodigo), 7);
  EXPECT_EQ(RecordIdIn(current), 4);
  EXPECT_EQ(cursor->GetLastAutoIncValue(), 4);
  // Another cursor sees the write.
  auto other = Open("VEHICULOS");
  // KM 50 puts vehicle 7 ahead of 100, 200 and 300.
  EXPECT_EQ(Order(*other, "IKM"), (std::vector<std::int32_t>{7, 1, 3, 2}));
}

TEST_F(CursorRecordsTest, DuplicateKeysLeaveTheTableUnchanged) {
  struct Case {
    std::int32_t codigo;
    const char* marca;
    std::int32_t km;
    const char* index;
  };
  // The first case repeats CODIGO 2 and must be refused by the primary index, reported with an
  // empty name. The second has a free CODIGO but repeats vehicle 2's (FORD, 300), so its primary
  // key is acceptable and only the secondary unique index can refuse it.
  const Case cases[] = {{2, "OPEL", 999, ""}, {9, "FORD", 300, "IMARCAKM"}};
  auto cursor = ThreeVehicles();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codigo);
    const std::string before = Files("VEHICULOS");
    std::vector<std::uint8_t> record = VehicleRecord(*cursor, c.codigo, c.marca, c.km);
    try {
      cursor->AppendRecord(record.data());
      ADD_FAILURE() << "duplicate appended";
    } catch (const EEngineError& e) {
      EXPECT_EQ(e.ErrorCode(), ENGINE_KEYVIOL);
      EXPECT_EQ(e.ErrorIndex(), c.index);
    }
    // Forces out whatever the refused append may have left in the buffers; without this a stray
    // change could stay in memory and the file comparison would pass.
    cursor->Table()->WriteBuffers();
    EXPECT_EQ(Files("VEHICULOS"), before);
    EXPECT_EQ(cursor->GetTableRecordCount(), 3);
    EXPECT_EQ(cursor->GetPhysicalRecordCount(), 3);
    EXPECT_EQ(cursor->LockedRecord(), 0);
    EXPECT_FALSE(cursor->Table()->IsWriteLocked());
  }
  // Nothing is left locked: the next append takes the slot the failed ones
  // wanted.
  Append(*cursor, 4, "OPEL", 10);
  EXPECT_EQ(cursor->PhysicalRecNo(), 4);
  EXPECT_FALSE(cursor->Table()->IsRecordLocked(4));
}

TEST_F(CursorRecordsTest, SuppressedAutoIncrementValuesMayNotRepeat) {
  Create("LECTURAS", ReadingsTable());
  auto cursor = Open("LECTURAS");
  std::vector<std::uint8_t> record = NewRecord(*cursor);
  PutInt(*cursor, record, kValor, 10);
  SetRecordIdIn(record, 500);  // replaced by last + 1
  cursor->AppendRecord(record.data());
  EXPECT_EQ(RecordIdIn(record), 1);
  // The buffer now carries id 1 from the first append. It is replaced again, so the same buffer
  // can be appended repeatedly.
  cursor->AppendRecord(record.data());
  EXPECT_EQ(RecordIdIn(Current(*cursor)), 2);

  cursor->SetSuppressAutoInc(true);
  // With suppression on, the id in the buffer is stored as given. Id 2 belongs to the second
  // record, so the refusal names the record id index.
  SetRecordIdIn(record, 2);
  try {
    cursor->AppendRecord(record.data());
    ADD_FAILURE() << "a repeated record id was appended";
  } catch (const EEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), ENGINE_KEYVIOL);
    EXPECT_EQ(e.ErrorIndex(), kRecordIdIndexName);
  }
  SetRecordIdIn(record, 40);
  cursor->AppendRecord(record.data());
  // An explicit id above the last one moves the counter: it jumps from 2 to 40, and the next
  // generated id is 41 although only four records exist (1, 2, 40, 41).
  EXPECT_EQ(cursor->GetLastAutoIncValue(), 40);
  EXPECT_EQ(RecordIdIn(Current(*cursor)), 40);

  cursor->SetSuppressAutoInc(false);
  cursor->AppendRecord(record.data());
  EXPECT_EQ(RecordIdIn(Current(*cursor)), 41);
  EXPECT_EQ(cursor->GetTableRecordCount(), 4);
}

TEST_F(CursorRecordsTest, ModifyOfANonKeyFieldLeavesTheIndexFileUntouched) {
  Create("LECTURAS", ReadingsTable());
  auto cursor = Open("LECTURAS");
  std::vector<std::uint8_t> record = NewRecord(*cursor);
  for (std::int32_t value : {5, 6, 7}) {
    PutInt(*cursor, record, kValor, value);
    cursor->AppendRecord(record.data());
  }
  // The cursor stays on the last record appended, value 7. The files are compared without a
  // WriteBuffers call, so the test also expects the modified data to be on disk once ModifyRecord
  // returns.
  const std::string index_before = dir_.ReadFile("LECTURAS.IDX");
  const std::string data_before = dir_.ReadFile("LECTURAS.DAT");
  const std::int32_t index_changes = cursor->Table()->GetIndexChangeCount();

  std::vector<std::uint8_t> edit = Current(*cursor);
  const std::int32_t id = RecordIdIn(edit);
  // Passing true locks the record for the edit. The buffer must already hold the record as stored,
  // because locking compares the two; that is why an unlocked read comes first.
  ASSERT_EQ(cursor->GetCurrentRecord(edit.data(), true), 0);
  PutInt(*cursor, edit, kValor, 70);
  SetRecordIdIn(edit, 999);  // an auto-increment value cannot change
  cursor->ModifyRecord(edit.data());

  const std::vector<std::uint8_t> stored = Current(*cursor);
  EXPECT_EQ(IntOf(*cursor, stored.data(), kValor), 70);
  EXPECT_EQ(RecordIdIn(stored), id);
  EXPECT_EQ(cursor->LockedRecord(), 0);
  EXPECT_EQ(dir_.ReadFile("LECTURAS.IDX"), index_before);
  EXPECT_NE(dir_.ReadFile("LECTURAS.DAT"), data_before);
  EXPECT_EQ(cursor->Table()->GetIndexChangeCount(), index_changes);
}

TEST_F(CursorRecordsTest, ModifyMovesOnlyTheChangedKeysAndRefusesDuplicates) {
  auto cursor = ThreeVehicles();
  GoToVehicle(*cursor, 1);
  std::vector<std::uint8_t> edit = Current(*cursor);
  ASSERT_EQ(cursor->GetCurrentRecord(edit.data(), true), 0);
  PutInt(*cursor, edit, kKm, 999);
  cursor->ModifyRecord(edit.data());
  // Vehicle 1 goes from KM 100 to 999 and so from first to last: 200 (3), 300 (2), 999 (1). Its
  // CODIGO did not change, so the primary order stays.
  EXPECT_EQ(Order(*cursor, "IKM"), (std::vector<std::int32_t>{3, 2, 1}));
  EXPECT_EQ(Order(*cursor, ""), (std::vector<std::int32_t>{1, 2, 3}));

  // Taking vehicle 2's primary key: refused, nothing changes, the edit's
  // lock is kept for another try.
  GoToVehicle(*cursor, 3);
  edit = Current(*cursor);
  ASSERT_EQ(cursor->GetCurrentRecord(edit.data(), true), 0);
  const std::int32_t slot = cursor->PhysicalRecNo();
  const std::string before = Files("VEHICULOS");
  PutInt(*cursor, edit, kCodigo, 2);
  EXPECT_EQ(ErrorCodeOf([&] { cursor->ModifyRecord(edit.data()); }), ENGINE_KEYVIOL);
  cursor->Table()->WriteBuffers();
  EXPECT_EQ(Files("VEHICULOS"), before);
  EXPECT_EQ(cursor->LockedRecord(), slot);
  // Reads the stored record into a new buffer; the edit buffer still holds the refused CODIGO 2.
  EXPECT_EQ(IntOf(*cursor, Current(*cursor).data(), kCodigo), 3);
  // A refused modify does not release the lock, so whoever gives up the edit has to cancel it.
  cursor->CancelRecord();
  EXPECT_EQ(cursor->LockedRecord(), 0);
  EXPECT_FALSE(cursor->Table()->IsRecordLocked(slot));
}

// A modify whose keys change in several indexes, refused by IMARCAKM after
// the primary key already moved in index order: whichever index the cursor
// stands on (physical order too), the files stay byte for byte, every index
// keeps its order, and the cursor keeps its index, its record and its lock.
TEST_F(CursorRecordsTest, AModifyALaterUniqueIndexRefusesChangesNoIndex) {
  // The numbers are spelled as std::uint8_t because a braced list in a range-for needs a single
  // element type.
  for (const std::uint8_t number : {kPhysicalOrderIndex, std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{2},
                                    std::uint8_t{3}}) {
    SCOPED_TRACE("cursor on index " + std::to_string(number));
    auto cursor = ThreeVehicles();
    GoToVehicle(*cursor, 3);
    // Must follow GoToVehicle, which selects the primary index itself. Changing the index has to
    // keep the cursor on vehicle 3, and the ASSERT below confirms it before the edit starts.
    cursor->SetIndexNumber(number);
    std::vector<std::uint8_t> edit = Current(*cursor);
    ASSERT_EQ(IntOf(*cursor, edit.data(), kCodigo), 3);
    ASSERT_EQ(cursor->GetCurrentRecord(edit.data(), true), 0);
    const std::int32_t slot = cursor->PhysicalRecNo();
    // Writes out pending changes before the snapshot, so that a later difference can only come
    // from the refused modify.
    cursor->Table()->WriteBuffers();
    const std::string before = Files("VEHICULOS");
    // CODIGO 3 -> 9 moves in the primary index; (FORD, 300) is vehicle 2's.
    PutInt(*cursor, edit, kCodigo, 9);
    PutString(*cursor, edit, kMarca, "FORD");
    PutInt(*cursor, edit, kKm, 300);
    try {
      cursor->ModifyRecord(edit.data());
      ADD_FAILURE() << "duplicate written";
    } catch (const EEngineError& e) {
      EXPECT_EQ(e.ErrorCode(), ENGINE_KEYVIOL);
      EXPECT_EQ(e.ErrorIndex(), "IMARCAKM");
    }
    EXPECT_EQ(cursor->IndexNumber(), number);
    EXPECT_EQ(cursor->LockedRecord(), slot);
    EXPECT_EQ(IntOf(*cursor, Current(*cursor).data(), kCodigo), 3);
    cursor->Table()->WriteBuffers();
    EXPECT_EQ(Files("VEHICULOS"), before);
    cursor->CancelRecord();
    EXPECT_EQ(Order(*cursor, ""), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(Order(*cursor, "IMARCAKM"), (std::vector<std::int32_t>{3, 2, 1}));
    EXPECT_EQ(Order(*cursor, "IKM"), (std::vector<std::int32_t>{1, 3, 2}));
    EXPECT_EQ(Order(*cursor, "IKMDESC"), (std::vector<std::int32_t>{2, 3, 1}));
  }
}

TEST_F(CursorRecordsTest, DeleteThenAppendReusesTheSlotOnlyWithAPrimaryIndex) {
  auto cursor = ThreeVehicles();
  GoToVehicle(*cursor, 2);
  const std::int32_t freed = cursor->PhysicalRecNo();
  std::vector<std::uint8_t> copy = Current(*cursor);
  cursor->DeleteRecord(copy.data());
  EXPECT_EQ(cursor->GetTableRecordCount(), 2);
  EXPECT_EQ(Order(*cursor, "IKM"), (std::vector<std::int32_t>{1, 3}));
  Append(*cursor, 4, "OPEL", 10);
  EXPECT_EQ(cursor->PhysicalRecNo(), freed);
  EXPECT_EQ(cursor->GetPhysicalRecordCount(), 3);
  EXPECT_EQ(RecordIdIn(Current(*cursor)), 4);  // a new id, not the deleted one's
  // Vehicle 4 sits in slot 2, between vehicles 1 and 3, yet the index lists it by key, after 3.
  EXPECT_EQ(Order(*cursor, ""), (std::vector<std::int32_t>{1, 3, 4}));

  // Without a primary index of its own a table never reuses a slot.
  Create("LECTURAS", ReadingsTable());
  auto readings = Open("LECTURAS");
  std::vector<std::uint8_t> record = NewRecord(*readings);
  for (std::int32_t value : {1, 2}) {
    PutInt(*readings, record, kValor, value);
    readings->AppendRecord(record.data());
  }
  copy = Current(*readings);
  readings->DeleteRecord(copy.data());
  readings->AppendRecord(record.data());
  // The two appends took slots 1 and 2. Slot 2 was freed but the new record goes to slot 3,
  // leaving three physical slots for two live records.
  EXPECT_EQ(readings->PhysicalRecNo(), 3);
  EXPECT_EQ(readings->GetPhysicalRecordCount(), 3);
  EXPECT_EQ(readings->GetTableRecordCount(), 2);
}

TEST_F(CursorRecordsTest, DeletingTheLastRecordLeavesTheCursorAtTheEnd) {
  auto cursor = ThreeVehicles();
  cursor->SetIndexName("");
  cursor->SetToEnd();
  std::vector<std::uint8_t> copy = NewRecord(*cursor);
  ASSERT_EQ(cursor->GetPriorRecord(copy.data()), 0);
  cursor->DeleteRecord(copy.data());
  // Vehicle 3 had no record after it to move to, so the cursor ends up past the end and a step
  // back finds vehicle 2.
  EXPECT_TRUE(cursor->Eof());
  ASSERT_EQ(cursor->GetPriorRecord(copy.data()), 0);
  EXPECT_EQ(IntOf(*cursor, copy.data(), kCodigo), 2);
  // Emptying the view leaves no record at all.
  for (int i = 0; i < 2; ++i) {
    cursor->SetToBegin();
    ASSERT_EQ(cursor->GetNextRecord(copy.data()), 0);
    cursor->DeleteRecord(copy.data());
  }
  EXPECT_EQ(cursor->GetTableRecordCount(), 0);
  EXPECT_NE(cursor->GetCurrentRecord(copy.data()), 0);
  cursor->SetToBegin();
  EXPECT_EQ(cursor->GetNextRecord(copy.data()), ENGINE_EOF);
}

TEST_F(CursorRecordsTest, DeleteRefusesACopyThatNoLongerMatches) {
  auto cursor = ThreeVehicles();
  GoToVehicle(*cursor, 2);
  std::vector<std::uint8_t> copy = Current(*cursor);
  // Changes only the copy in memory; the stored KM is still 300. DeleteRecord compares the two and
  // refuses.
  PutInt(*cursor, copy, kKm, 301);
  EXPECT_EQ(ErrorCodeOf([&] { cursor->DeleteRecord(copy.data()); }), ENGINE_KEYORRECDELETED);
  EXPECT_EQ(cursor->GetTableRecordCount(), 3);
  // Unlike a refused modify, a refused delete leaves no lock behind.
  EXPECT_EQ(cursor->LockedRecord(), 0);
}

TEST_F(CursorRecordsTest, GetCurrentRecordReportsWhereTheCursorStands) {
  Create("VEHICULOS", VehiclesTable());
  auto cursor = Open("VEHICULOS");
  // The non-zero fill makes it visible that a failed read clears the buffer instead of leaving it
  // alone.
  std::vector<std::uint8_t> record(cursor->RecordSize(), 0xEE);
  EXPECT_EQ(cursor->GetCurrentRecord(record.data()), ENGINE_NOCURRREC);
  EXPECT_EQ(record, NewRecord(*cursor));  // zero-filled
  Append(*cursor, 1, "SEAT", 100);
  Append(*cursor, 2, "FORD", 300);
  cursor->SetToBegin();
  EXPECT_EQ(cursor->GetCurrentRecord(record.data()), ENGINE_BOF);
  cursor->SetToEnd();
  EXPECT_EQ(cursor->GetCurrentRecord(record.data()), ENGINE_EOF);
  EXPECT_EQ(record, NewRecord(*cursor));
  ASSERT_EQ(cursor->GetPriorRecord(record.data()), 0);
  std::vector<std::uint8_t> current = NewRecord(*cursor);
  EXPECT_EQ(cursor->GetCurrentRecord(current.data()), 0);
  EXPECT_EQ(current, record);
  EXPECT_EQ(StringOf(*cursor, current.data(), kMarca), "FORD");
}

TEST_F(CursorRecordsTest, CloneCurrentRecordGivesACopyReadyToInsert) {
  auto cursor = ThreeVehicles();
  std::vector<std::uint8_t> copy(cursor->RecordSize(), 0xEE);
  cursor->SetToBegin();
  // Before the first record this reports ENGINE_NOCURRREC, where GetCurrentRecord would return
  // ENGINE_BOF.
  EXPECT_EQ(cursor->CloneCurrentRecord(copy.data()), ENGINE_NOCURRREC);
  GoToVehicle(*cursor, 2);
  ASSERT_EQ(cursor->CloneCurrentRecord(copy.data()), 0);
  EXPECT_EQ(copy[kRecordStatusOffset], 0);
  EXPECT_EQ(RecordIdIn(copy), 0);
  EXPECT_EQ(StringOf(*cursor, copy.data(), kMarca), "FORD");
  PutInt(*cursor, copy, kCodigo, 8);
  // Both unique keys must differ from the original's: CODIGO 8 for the primary index, and (FORD,
  // 301) instead of (FORD, 300) for IMARCAKM. KM 301 then sorts right behind vehicle 2.
  PutInt(*cursor, copy, kKm, 301);
  cursor->AppendRecord(copy.data());
  EXPECT_EQ(Order(*cursor, "IKM"), (std::vector<std::int32_t>{1, 3, 2, 8}));
}

TEST_F(CursorRecordsTest, ReadOnlyCursorsAndInvalidRecordsWriteNothing) {
  TCreateTableParams params = ReadingsTable();
  // Has to be set before the table is created. The blank record fails on this field, and filling
  // in kValor is enough to make it acceptable.
  params.fields[1].Required = 1;
  Create("LECTURAS", params);
  auto cursor = Open("LECTURAS");
  std::vector<std::uint8_t> record = NewRecord(*cursor);
  EXPECT_EQ(ErrorCodeOf([&] { cursor->AppendRecord(record.data()); }), ENGINE_REQDERR);
  PutInt(*cursor, record, kValor, 1);
  cursor->AppendRecord(record.data());
  EXPECT_EQ(cursor->GetTableRecordCount(), 1);

  // Built by hand because read-only is set before opening, while the Open helper returns a cursor
  // that is already open.
  auto reader = std::make_unique<TDataCursor>(*database_);
  reader->SetTableName("LECTURAS");
  reader->SetReadOnly(true);
  reader->Open();
  reader->SetToBegin();
  // Puts the reader on a real record with a matching copy, so the refusals below come from
  // read-only mode and not from a bad position or an invalid record.
  ASSERT_EQ(reader->GetNextRecord(record.data()), 0);
  EXPECT_EQ(ErrorCodeOf([&] { reader->AppendRecord(record.data()); }), ENGINE_OSEACCES);
  EXPECT_EQ(ErrorCodeOf([&] { reader->ModifyRecord(record.data()); }), ENGINE_OSEACCES);
  EXPECT_EQ(ErrorCodeOf([&] { reader->DeleteRecord(record.data()); }), ENGINE_OSEACCES);
  EXPECT_EQ(cursor->GetTableRecordCount(), 1);
}

}  // namespace
}  // namespace engine::cursor_testing
