// A record write that fails part-way leaves the table exactly as it was:
// every step of append, modify and delete is made to fail after the write's
// first change, and the files (once the buffers are written) must equal
// their bytes from before, with the counts and the locks as they were; the
// same write then succeeds (also for a record with a memo, whose blob
// blocks are part of the write). Also: a transaction rolled back leaves
// byte-identical files, and a failed write inside a transaction keeps the
// transaction's earlier writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/local_cursor.h"
#include "tests/engine/core/cursor_fixture.h"
#include "tests/engine/core/write_step_failure.h"

namespace engine::cursor_testing {
namespace {

// Makes the write steps fail at `step` while it lives.
using ForcedFailure = write_step_failure::TWriteStepFailure;

class CursorWriteTest : public CursorFixture {
 protected:
  // A VEHICULOS table with CODIGO 1..4 and vehicle 4 deleted (its slot on
  // the free chain).
  std::unique_ptr<TDataCursor> VehiclesWithFreeSlot(const std::string& table = "VEHICULOS") {
    Create(table, VehiclesTable());
    auto cursor = Open(table);
    for (std::int32_t codigo : {1, 2, 3, 4}) Append(*cursor, codigo, codigo * 100);
    GoTo(*cursor, 4);
    std::vector<std::uint8_t> copy = Current(*cursor);
    cursor->DeleteRecord(copy.data());
    return cursor;
  }
  void Append(TDataCursor& cursor, std::int32_t codigo, std::int32_t km) {
    std::vector<std::uint8_t> record = NewRecord(cursor);
    PutInt(cursor, record, kCodigo, codigo);
    PutString(cursor, record, kMarca, "SEAT");
    PutInt(cursor, record, kKm, km);
    cursor.AppendRecord(record.data());
  }
  std::vector<std::uint8_t> Current(TDataCursor& cursor) {
    std::vector<std::uint8_t> record = NewRecord(cursor);
    EXPECT_EQ(cursor.GetCurrentRecord(record.data()), 0);
    return record;
  }
  void GoTo(TDataCursor& cursor, std::int32_t codigo) {
    cursor.SetIndexName("");
    std::vector<std::uint8_t> record = NewRecord(cursor);
    PutInt(cursor, record, kCodigo, codigo);
    ASSERT_TRUE(cursor.FindKey(false, record.data(), 1, false, 0, nullptr));
  }
  std::vector<std::int32_t> Order(TDataCursor& cursor, std::string_view index) {
    cursor.SetIndexName(index);
    cursor.SetToBegin();
    return Scan(cursor, true);
  }
  // The table's files after its buffers are written.
  std::string Files(TDataCursor& cursor, const std::string& table) {
    cursor.Table()->WriteBuffers();
    return dir_.ReadFile(table + ".DAT") + '|' + dir_.ReadFile(table + ".IDX");
  }
};

enum class TWrite { kAppend, kModify, kDelete };

struct FailureCase {
  TWrite write;
  int step;
};

TEST_F(CursorWriteTest, AWriteFailingPartWayLeavesTheTableAsItWas) {
  const FailureCase cases[] = {{TWrite::kAppend, 1},  {TWrite::kAppend, 2},  {TWrite::kAppend, 3},
                               {TWrite::kModify, 11}, {TWrite::kModify, 12}, {TWrite::kModify, 13},
                               {TWrite::kDelete, 21}, {TWrite::kDelete, 22}, {TWrite::kDelete, 23}};
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.step);
    const std::string table = "VEH" + std::to_string(c.step);
    auto cursor = VehiclesWithFreeSlot(table);
    GoTo(*cursor, 2);
    std::vector<std::uint8_t> record = Current(*cursor);
    if (c.write == TWrite::kModify) {
      ASSERT_EQ(cursor->GetCurrentRecord(record.data(), true), 0);
      PutInt(*cursor, record, kCodigo, 20);  // primary and IKM keys move
      PutInt(*cursor, record, kKm, 2000);
    } else if (c.write == TWrite::kAppend) {
      PutInt(*cursor, record, kCodigo, 5);
      PutInt(*cursor, record, kKm, 500);
    }
    const std::int32_t locked = cursor->LockedRecord();
    const std::string before = Files(*cursor, table);
    const std::int32_t last_auto_inc = cursor->GetLastAutoIncValue();
    auto write = [&] {
      switch (c.write) {
        case TWrite::kAppend: cursor->AppendRecord(record.data()); break;
        case TWrite::kModify: cursor->ModifyRecord(record.data()); break;
        case TWrite::kDelete: cursor->DeleteRecord(record.data()); break;
      }
    };
    {
      const ForcedFailure failure(c.step);
      EXPECT_EQ(ErrorCodeOf(write), ENGINE_WRITEERR);
    }
    EXPECT_EQ(Files(*cursor, table), before);
    EXPECT_EQ(cursor->GetTableRecordCount(), 3);
    EXPECT_EQ(cursor->GetPhysicalRecordCount(), 4);
    EXPECT_EQ(cursor->GetLastAutoIncValue(), last_auto_inc);
    EXPECT_EQ(cursor->LockedRecord(), locked);
    EXPECT_FALSE(cursor->Table()->IsWriteLocked());
    EXPECT_EQ(Order(*cursor, ""), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(Order(*cursor, "IKM"), (std::vector<std::int32_t>{1, 2, 3}));

    // The same write goes through afterwards and keeps the indexes whole.
    if (c.write != TWrite::kAppend) GoTo(*cursor, 2);
    write();
    const std::vector<std::int32_t> expected = c.write == TWrite::kAppend   ? std::vector<std::int32_t>{1, 2, 3, 5}
                                               : c.write == TWrite::kModify ? std::vector<std::int32_t>{1, 3, 20}
                                                                            : std::vector<std::int32_t>{1, 3};
    EXPECT_EQ(Order(*cursor, ""), expected);
    EXPECT_EQ(Order(*cursor, "IKMDESC").size(), expected.size());
    EXPECT_EQ(cursor->GetTableRecordCount(), static_cast<std::int32_t>(expected.size()));
    EXPECT_EQ(cursor->GetPhysicalRecordCount(), 4);
    cursor.reset();
  }
}

TEST_F(CursorWriteTest, ADeleteMeetingADamagedIndexChangesNothing) {
  auto cursor = VehiclesWithFreeSlot();
  // Vehicle 2's IKM key goes missing.
  GoTo(*cursor, 2);
  std::vector<std::uint8_t> record = Current(*cursor);
  {
    TTableWriteLockHold hold(*cursor->Table());
    cursor->SelectIndex(2);
    TKeyBuffer key;
    cursor->BuildKey(record.data(), key);
    ASSERT_TRUE(TLocalCursorBackend::Of(*cursor).RemoveKey(key));
    cursor->SelectIndex(0);
    cursor->Table()->WriteBuffers(false, false, true, false);
  }
  GoTo(*cursor, 2);
  const std::string before = Files(*cursor, "VEHICULOS");
  // The primary key is taken out first; IKM then misses its key.
  EXPECT_EQ(ErrorCodeOf([&] { cursor->DeleteRecord(record.data()); }), ENGINE_INDEXCORRUPT);
  EXPECT_EQ(Files(*cursor, "VEHICULOS"), before);
  EXPECT_EQ(Order(*cursor, ""), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(cursor->GetTableRecordCount(), 3);
  EXPECT_EQ(cursor->LockedRecord(), 0);
}

TEST_F(CursorWriteTest, ARolledBackTransactionLeavesByteIdenticalFiles) {
  auto cursor = VehiclesWithFreeSlot();
  const std::string before = Files(*cursor, "VEHICULOS");
  database_->StartTransaction();
  for (std::int32_t codigo = 10; codigo < 110; ++codigo) Append(*cursor, codigo, codigo + 1000);
  EXPECT_EQ(cursor->GetTableRecordCount(), 103);
  database_->Rollback();
  cursor.reset();
  EXPECT_EQ(dir_.ReadFile("VEHICULOS.DAT") + '|' + dir_.ReadFile("VEHICULOS.IDX"), before);
  auto again = Open("VEHICULOS");
  EXPECT_EQ(Order(*again, ""), (std::vector<std::int32_t>{1, 2, 3}));
}

TEST_F(CursorWriteTest, AFailedWriteInsideATransactionKeepsItsEarlierWrites) {
  auto cursor = VehiclesWithFreeSlot();
  database_->StartTransaction();
  Append(*cursor, 10, 10);
  Append(*cursor, 11, 11);
  {
    const ForcedFailure failure(2);
    EXPECT_EQ(ErrorCodeOf([&] { Append(*cursor, 12, 12); }), ENGINE_WRITEERR);
  }
  Append(*cursor, 13, 13);
  database_->Commit();
  EXPECT_EQ(Order(*cursor, ""), (std::vector<std::int32_t>{1, 2, 3, 10, 11, 13}));
  auto other = Open("VEHICULOS");
  EXPECT_EQ(Order(*other, "IKM"), (std::vector<std::int32_t>{10, 11, 13, 1, 2, 3}));
  EXPECT_EQ(other->GetTableRecordCount(), 6);
}

TEST_F(CursorWriteTest, AFailedAppendOfARecordWithAMemoLeavesTheBlobFileAsItWas) {
  TCreateTableParams params;
  params.fields = {MakeFieldDesc(1, "ID", dtInteger, 0, stAutoInc), MakeFieldDesc(2, "TEXTO", dtBlob, 0, stMemo)};
  Create("NOTAS", params);
  auto cursor = Open("NOTAS");
  const std::string text(3000, 'x');
  std::vector<std::uint8_t> record = NewRecord(*cursor);
  cursor->AppendRecord(record.data());  // record id 1, no memo
  std::int32_t size = 0;
  ASSERT_EQ(cursor->OpenBlob(2, record.data(), 2, false, false, size), 0);
  ASSERT_EQ(cursor->PutBlob(2, record.data(), 0, text.data(), static_cast<std::int32_t>(text.size())), 0);
  // Refused before any change: the open value stays the caller's.
  cursor->SetSuppressAutoInc(true);
  EXPECT_EQ(ErrorCodeOf([&] { cursor->AppendRecord(record.data()); }), ENGINE_KEYVIOL);
  EXPECT_EQ(cursor->BlobBuffers().size(), 1u);
  cursor->SetSuppressAutoInc(false);
  cursor->Table()->WriteBuffers();
  const std::string before = dir_.ReadFile("NOTAS.DAT") + '|' + dir_.ReadFile("NOTAS.IDX") + '|' +
                             dir_.ReadFile("NOTAS.BLB");
  {
    const ForcedFailure failure(3);
    EXPECT_EQ(ErrorCodeOf([&] { cursor->AppendRecord(record.data()); }), ENGINE_WRITEERR);
  }
  cursor->Table()->WriteBuffers();
  EXPECT_EQ(dir_.ReadFile("NOTAS.DAT") + '|' + dir_.ReadFile("NOTAS.IDX") + '|' + dir_.ReadFile("NOTAS.BLB"),
            before);
  EXPECT_EQ(cursor->GetTableRecordCount(), 1);

  // Posted again, the value is written whole.
  cursor->AppendRecord(record.data());
  ASSERT_EQ(cursor->FreeBlob(2, record.data(), false, false), 0);
  std::vector<std::uint8_t> stored = NewRecord(*cursor);
  ASSERT_EQ(cursor->GetCurrentRecord(stored.data()), 0);
  ASSERT_EQ(cursor->OpenBlob(2, stored.data(), 1, false, false, size), 0);
  ASSERT_EQ(size, 3000);
  std::string back(3000, '\0');
  std::int32_t count = 0;
  EXPECT_EQ(cursor->GetBlob(2, stored.data(), 0, back.data(), size, count), 0);
  EXPECT_EQ(back, text);
  EXPECT_EQ(cursor->FreeBlob(2, stored.data(), false, false), 0);

  // A delete empties the blobs it frees; failing after that, nothing moved.
  cursor->Table()->WriteBuffers();
  const std::string stored_files = dir_.ReadFile("NOTAS.DAT") + '|' + dir_.ReadFile("NOTAS.BLB");
  const std::size_t open_blobs = cursor->BlobBuffers().size();
  {
    const ForcedFailure failure(22);
    EXPECT_EQ(ErrorCodeOf([&] { cursor->DeleteRecord(stored.data()); }), ENGINE_WRITEERR);
  }
  cursor->Table()->WriteBuffers();
  EXPECT_EQ(dir_.ReadFile("NOTAS.DAT") + '|' + dir_.ReadFile("NOTAS.BLB"), stored_files);
  EXPECT_EQ(cursor->BlobBuffers().size(), open_blobs);
  ASSERT_EQ(cursor->OpenBlob(2, stored.data(), 1, false, false, size), 0);
  EXPECT_EQ(size, 3000);
  EXPECT_EQ(cursor->FreeBlob(2, stored.data(), false, false), 0);
  cursor->DeleteRecord(stored.data());
  EXPECT_EQ(cursor->GetTableRecordCount(), 1);
  EXPECT_EQ(cursor->BlobBuffers().size(), open_blobs);
}

// A write whose undo fails, and whose fallback (buffers dropped, headers
// read again) fails too, leaves buffers that may disagree with the files:
// the open table refuses every later write, and nothing of it reaches the
// disk, until it is opened again.
TEST_F(CursorWriteTest, AWriteThatCannotBeUndoneMakesTheOpenTableSuspectUntilReopened) {
  auto cursor = VehiclesWithFreeSlot();
  const std::string before = Files(*cursor, "VEHICULOS");
  std::vector<std::uint8_t> record = NewRecord(*cursor);
  PutInt(*cursor, record, kCodigo, 5);
  PutString(*cursor, record, kMarca, "SEAT");
  PutInt(*cursor, record, kKm, 500);
  cursor->Table()->FailNextRollbackForTesting();
  {
    const ForcedFailure failure(2);
    EXPECT_EQ(ErrorCodeOf([&] { cursor->AppendRecord(record.data()); }), ENGINE_WRITEERR);
  }
  EXPECT_TRUE(cursor->Table()->Suspect());
  EXPECT_EQ(ErrorCodeOf([&] { cursor->AppendRecord(record.data()); }), ENGINE_FILECORRUPT);
  EXPECT_EQ(ErrorCodeOf([&] { cursor->Table()->WriteBuffers(); }), ENGINE_FILECORRUPT);
  GoTo(*cursor, 1);
  std::vector<std::uint8_t> first = Current(*cursor);
  EXPECT_EQ(ErrorCodeOf([&] { cursor->DeleteRecord(first.data()); }), ENGINE_FILECORRUPT);
  EXPECT_EQ(dir_.ReadFile("VEHICULOS.DAT") + '|' + dir_.ReadFile("VEHICULOS.IDX"), before);

  // Opened again, the table is read from its files and takes writes.
  cursor.reset();
  cursor = Open("VEHICULOS");
  EXPECT_FALSE(cursor->Table()->Suspect());
  EXPECT_EQ(Order(*cursor, ""), (std::vector<std::int32_t>{1, 2, 3}));
  cursor->AppendRecord(record.data());
  EXPECT_EQ(Order(*cursor, "IKM"), (std::vector<std::int32_t>{1, 2, 3, 5}));
  EXPECT_EQ(cursor->GetTableRecordCount(), 4);
}

}  // namespace
}  // namespace engine::cursor_testing
