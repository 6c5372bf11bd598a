// The read lock an SQL statement holds on a source table through its cursor
// (LockForRead, UnlockForRead), and the defaults and checks of a record
// that goes through the cursor's writes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/maintenance/create_table.h"
#include "engine/core/open_table.h"
#include "engine/files/expr/parser.h"
#include "tests/engine/core/cursor_test_tables.h"

namespace engine::cursor_testing {
namespace {

// PARTES: ID AutoInc, MATRICULA String(10) as primary key, KM Integer
// (1 to 999999), ALTA TimeStamp with the clock as default.
class CursorFieldsStatementTest : public CursorTest {
 protected:
  void SetUp() override {
    CursorTest::SetUp();
    TCreateTableParams params;
    params.fields = {MakeFieldDesc(1, "ID", dtInteger, 0, stAutoInc), MakeFieldDesc(2, "MATRICULA", dtString, 10),
                     MakeFieldDesc(3, "KM", dtInteger), MakeFieldDesc(4, "ALTA", dtTimeStamp)};
    SetFieldMinValue(params.fields[2], "1");
    SetFieldMaxValue(params.fields[2], "999999");
    SetFieldDefaultValue(params.fields[3], "CURRENT_TIMESTAMP");
    const std::uint16_t primary[] = {2};
    params.indexes[kPrimaryIndexSlot] = MakeIndexDesc("", primary, true);
    auto creator = NewCursor("PARTES");
    creator->SetExclusive(true);
    engine::CreateTable(*creator, params);
  }

  static void Append(TDataCursor& cursor, const char* matricula, std::int32_t km) {
    std::vector<std::uint8_t> record(cursor.RecordSize());
    cursor.InitRecord(record.data());
    cursor.PutField(2, record.data(), false, false, matricula);
    cursor.PutField(3, record.data(), false, false, &km);
    cursor.AppendRecord(record.data(), true);
  }

  static std::string CurrentMatricula(TDataCursor& cursor) {
    std::vector<std::uint8_t> record(cursor.RecordSize());
    if (cursor.GetCurrentRecord(record.data()) != 0) return "(none)";
    char text[256] = {};
    bool is_null = false;
    cursor.GetField(2, record.data(), is_null, text);
    return text;
  }
};

TEST_F(CursorFieldsStatementTest, LockForReadHoldsTheStatementLockUntilUnlock) {
  auto cursor = OpenCursor("PARTES");
  TDataTable& table = *cursor->Table();
  cursor->LockForRead();
  EXPECT_TRUE(table.IsStatementReadLocked());
  EXPECT_FALSE(table.IsReadLocked());  // apart from the read bracket's lock
  cursor->UnlockForRead();
  EXPECT_FALSE(table.IsStatementReadLocked());
  // Unlocking again, or a closed cursor, does nothing.
  cursor->UnlockForRead();
  cursor->Close();
  cursor->LockForRead();
  cursor->UnlockForRead();
}

TEST_F(CursorFieldsStatementTest, AnExclusiveCursorTakesNoStatementLock) {
  auto cursor = OpenCursor("PARTES", true);
  cursor->LockForRead();
  EXPECT_FALSE(cursor->Table()->IsStatementReadLocked());
  cursor->UnlockForRead();
}

TEST_F(CursorFieldsStatementTest, LockForReadTakesUpAChangeAndStaysOnItsRecord) {
  auto writer = OpenCursor("PARTES");
  Append(*writer, "B-200", 20);
  Append(*writer, "D-400", 40);
  auto reader = OpenCursor("PARTES");
  reader->SetToBegin();
  std::vector<std::uint8_t> record(reader->RecordSize());
  ASSERT_EQ(reader->GetNextRecord(record.data()), 0);
  ASSERT_EQ(reader->GetNextRecord(record.data()), 0);
  ASSERT_EQ(CurrentMatricula(*reader), "D-400");
  ASSERT_EQ(reader->GetRecordNumber(), 2);

  // Another cursor adds a record before the reader's one.
  Append(*writer, "A-100", 10);
  EXPECT_TRUE(reader->TableChanged());
  reader->LockForRead();
  EXPECT_FALSE(reader->TableChanged());
  EXPECT_EQ(CurrentMatricula(*reader), "D-400");
  EXPECT_EQ(reader->GetRecordNumber(), 3);
  EXPECT_EQ(reader->GetRecordCount(), 3);
  reader->UnlockForRead();
  EXPECT_FALSE(reader->Table()->IsStatementReadLocked());
}

TEST_F(CursorFieldsStatementTest, WritesCheckTheRecordAndKeepItsDefaults) {
  auto cursor = OpenCursor("PARTES");
  std::vector<std::uint8_t> record(cursor->RecordSize());
  cursor->InitRecord(record.data());
  const TEngineTimeStamp initialised = LocalNowTimeStamp();
  cursor->PutField(2, record.data(), false, false, "C-300");
  const std::int32_t km = 0;  // below the minimum
  cursor->PutField(3, record.data(), false, false, &km);
  EXPECT_EQ(ErrorCodeOf([&] { cursor->AppendRecord(record.data(), true); }), ENGINE_MINVALERR);
  EXPECT_EQ(cursor->Table()->GetRecordCount(), 0);

  const std::int32_t fixed = 300;
  cursor->PutField(3, record.data(), false, false, &fixed);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  cursor->AppendRecord(record.data(), true);
  // The clock default is the moment of InitRecord, not of the post.
  std::vector<std::uint8_t> stored(cursor->RecordSize());
  cursor->SetToBegin();
  ASSERT_EQ(cursor->GetNextRecord(stored.data()), 0);
  TEngineTimeStamp alta = 0;
  bool is_null = true;
  cursor->GetField(4, stored.data(), is_null, &alta);
  EXPECT_FALSE(is_null);
  EXPECT_LE(alta, initialised);
  EXPECT_LT(alta + 15, LocalNowTimeStamp());
}

}  // namespace
}  // namespace engine::cursor_testing
