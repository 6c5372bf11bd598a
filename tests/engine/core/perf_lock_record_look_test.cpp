// A record lock between processes: it looks for other users' changes
// through the stored change counters and takes the index read byte only when
// one moved. An edit whose copy another process changed meanwhile is still
// refused at its lock (plain and encrypted, whose counters are scrambled),
// and a copy nobody changed is locked; a lock on a table nobody changed
// needs no read byte, so a write range held elsewhere does not stop it,
// while one that finds a counter moved waits for that range like any reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/storage/index_file.h"
#include "tests/engine/core/cursor_fixture.h"
#include "tests/engine/core/held_lock_range.h"
#include "tests/engine/core/open_table_test_support.h"
#include "tests/support/eventually.h"

namespace engine::perf_lock_record_look_test {
namespace {

using cursor_testing::Check;
using cursor_testing::IntOf;
using cursor_testing::kCodigo;
using cursor_testing::kKm;
using cursor_testing::NewRecord;
using cursor_testing::PutInt;
using held_lock_range::THeldLockRange;
using table_testing::ChildProcess;

constexpr const char* kPassword = "Clave9";

TCreateTableParams Vehicles(bool encrypted) {
  TCreateTableParams params = cursor_testing::VehiclesTable();
  params.encrypted = encrypted;
  if (encrypted) params.password = kPassword;
  return params;
}

void GoTo(TDataCursor& cursor, std::int32_t codigo) {
  if (!cursor_testing::FindInt(cursor, kCodigo, codigo)) SignalEngineError(ENGINE_RECNOTFOUND);
}

void Add(TDataCursor& cursor, std::int32_t codigo, std::int32_t km) {
  std::vector<std::uint8_t> record = NewRecord(cursor);
  PutInt(cursor, record, kCodigo, codigo);
  PutInt(cursor, record, kKm, km);
  cursor.AppendRecord(record.data(), false);
}

// The vehicle's record as read now (no lock).
std::vector<std::uint8_t> Read(TDataCursor& cursor, std::int32_t codigo) {
  GoTo(cursor, codigo);
  std::vector<std::uint8_t> record = NewRecord(cursor);
  Check(cursor.GetCurrentRecord(record.data()));
  return record;
}

class PerfLockRecordLookTest : public cursor_testing::CursorFixture {
 protected:
  void SetUp() override {
    CursorFixture::SetUp();
    session_->SetFileLockAttempts(2);
    session_->SetLockRetryCount(1);
    session_->SetLockWaitTime(1);
    session_->AddPassword(kPassword);
  }
  // VEHICULOS with vehicles 1 and 2, closed again so a child inherits no
  // open file.
  void CreateVehicles(bool encrypted) {
    Create("VEHICULOS", Vehicles(encrypted));
    auto cursor = Open("VEHICULOS");
    Add(*cursor, 1, 100);
    Add(*cursor, 2, 200);
  }
  std::string Folder() const { return dir_.Path() + "/"; }
  // The index file's write range, held as another process holds it. The
  // editor child may still be opening the table (its open reads the
  // headers under a read byte), so the range is tried until it is free.
  std::unique_ptr<THeldLockRange> HoldWriteRange() const {
    std::unique_ptr<THeldLockRange> writer;
    garvento::testing::Eventually([&] {
      writer = std::make_unique<THeldLockRange>(Folder() + "VEHICULOS.IDX", kIndexWriteLockOffset,
                                                kIndexWriteLockLength);
      return writer->Held();
    });
    return writer;
  }

  // Locks vehicle `codigo` for an edit of the copy `record` read earlier:
  // 0 when the copy is still the stored record, else the lock's error. The
  // lock goes again at once.
  TEngineErrorCode LockCopy(TDataCursor& cursor, std::int32_t codigo, std::vector<std::uint8_t> record) {
    GoTo(cursor, codigo);
    TEngineErrorCode code = 0;
    try {
      code = cursor.GetCurrentRecord(record.data(), true);
    } catch (const EEngineError& e) {
      code = e.ErrorCode();
    }
    cursor.CancelRecord();
    return code;
  }
};

// A child process that edits vehicle 1's KM to each value it is told, one
// edit per message, and ends at the next message (a table's close may take
// the write range for a moment).
bool StartEditor(ChildProcess& child, const std::string& folder, std::vector<std::int32_t> kms) {
  return child.Start([folder, kms](ChildProcess& self) {
    auto session = std::make_unique<TDataSession>();
    session->SetFileLockAttempts(300);
    session->AddPassword(kPassword);
    TDataDirectory* database = session->OpenDirectory("FLOTA", folder);
    auto cursor = std::make_unique<TDataCursor>(*database);
    cursor->SetTableName("VEHICULOS");
    cursor->Open();
    int step = 1;
    for (const std::int32_t km : kms) {
      if (!self.Told()) return step;
      cursor_testing::PostInt(*cursor, Read(*cursor, 1), kKm, km);
      self.Reply();
      ++step;
    }
    if (!self.Told()) return step;
    cursor.reset();
    session.reset();
    return 0;
  });
}

TEST_F(PerfLockRecordLookTest, AnEditsLockRefusesACopyAnotherProcessChangedAndTakesOneNobodyChanged) {
  for (const bool encrypted : {false, true}) {
    SCOPED_TRACE(encrypted ? "encrypted" : "plain");
    CreateVehicles(encrypted);
    ChildProcess child;
    ASSERT_TRUE(StartEditor(child, Folder(), {111, 112}));
    auto cursor = Open("VEHICULOS");
    for (const std::int32_t km : {111, 112}) {
      SCOPED_TRACE(km);
      // Both copies read (and buffered) before the other process's edit.
      const std::vector<std::uint8_t> first = Read(*cursor, 1);
      const std::vector<std::uint8_t> second = Read(*cursor, 2);
      child.Tell();
      ASSERT_TRUE(child.Heard());
      EXPECT_EQ(LockCopy(*cursor, 1, first), ENGINE_KEYORRECDELETED);
      EXPECT_EQ(LockCopy(*cursor, 2, second), 0);
      const std::vector<std::uint8_t> now = Read(*cursor, 1);
      EXPECT_EQ(IntOf(*cursor, now.data(), kKm), km);
      EXPECT_EQ(LockCopy(*cursor, 1, now), 0);
    }
    child.Tell();
    EXPECT_EQ(child.Wait(), 0);
    cursor.reset();
  }
}

TEST_F(PerfLockRecordLookTest, OnlyALockThatFindsACounterMovedWaitsForAWriteRangeHeldElsewhere) {
  CreateVehicles(false);
  ChildProcess child;
  ASSERT_TRUE(StartEditor(child, Folder(), {111}));
  auto cursor = Open("VEHICULOS");
  const std::vector<std::uint8_t> before = Read(*cursor, 1);
  {
    const auto writer = HoldWriteRange();
    ASSERT_TRUE(writer->Held());
    // Nothing changed: no read byte to wait for.
    EXPECT_EQ(LockCopy(*cursor, 1, before), 0);
  }
  child.Tell();
  ASSERT_TRUE(child.Heard());
  {
    const auto writer = HoldWriteRange();
    ASSERT_TRUE(writer->Held());
    // The counters moved: the headers are read again only under the read
    // byte, which the range keeps out.
    EXPECT_EQ(LockCopy(*cursor, 1, before), ENGINE_LOCKTIMEOUT);
  }
  EXPECT_EQ(LockCopy(*cursor, 1, before), ENGINE_KEYORRECDELETED);
  const std::vector<std::uint8_t> now = Read(*cursor, 1);
  EXPECT_EQ(IntOf(*cursor, now.data(), kKm), 111);
  child.Tell();
  EXPECT_EQ(child.Wait(), 0);
}

}  // namespace
}  // namespace engine::perf_lock_record_look_test
