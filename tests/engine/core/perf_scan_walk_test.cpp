// A walk in physical order reads a block of records at a time and serves the
// records that follow from that block: what another cursor of the same
// session or another user posts to a record ahead of the walk must still be
// what the walk returns when it gets there.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/core/cursor_fixture.h"

namespace engine::perf_scan_walk_test {
namespace {

using cursor_testing::Check;
using cursor_testing::IntOf;
using cursor_testing::kCodigo;
using cursor_testing::kKm;
using cursor_testing::NewRecord;
using cursor_testing::PutInt;

constexpr std::int32_t kVehicles = 60;

void PostKm(TDataCursor& cursor, std::int32_t codigo, std::int32_t km) {
  cursor.SetIndexNumber(kPrimaryIndexSlot);
  ASSERT_TRUE(cursor_testing::FindInt(cursor, kCodigo, codigo));
  std::vector<std::uint8_t> record = NewRecord(cursor);
  // The edit's lock compares the stored record with the copy read.
  Check(cursor.GetCurrentRecord(record.data()));
  Check(cursor.GetCurrentRecord(record.data(), true));
  PutInt(cursor, record, kKm, km);
  cursor.ModifyRecord(record.data(), true, false);
}

class PerfScanWalkTest : public cursor_testing::CursorFixture {};

TEST_F(PerfScanWalkTest, APostAheadOfAPhysicalWalkIsWhatTheWalkReturns) {
  struct Writer {
    const char* name;
    bool other_user;
  };
  for (const Writer writer : {Writer{"another cursor of the session", false}, Writer{"another user", true}}) {
    SCOPED_TRACE(writer.name);
    std::vector<cursor_testing::Vehicle> vehicles;
    for (std::int32_t i = 1; i <= kVehicles; ++i) vehicles.push_back({i, "SEAT", i * 10});
    OpenVehicles(vehicles);
    // Another user's change is looked for at every read.
    session_->SetStrictChangeDetection(true);
    auto reader = Open("VEHICULOS");
    reader->SetIndexNumber(kPhysicalOrderIndex);
    reader->SetToBegin();
    std::vector<std::uint8_t> record = NewRecord(*reader);
    std::vector<std::int32_t> kms;
    for (int i = 0; i < 5; ++i) {
      ASSERT_EQ(reader->GetNextRecord(record.data()), 0);
      kms.push_back(IntOf(*reader, record.data(), kKm));
    }

    std::unique_ptr<TDataSession> other_session;
    std::unique_ptr<TDataCursor> other;
    if (writer.other_user) {
      other_session = std::make_unique<TDataSession>();
      TDataDirectory* directory = other_session->OpenDirectory("FLOTA", dir_.Path() + "/");
      other = std::make_unique<TDataCursor>(*directory);
      other->SetTableName("VEHICULOS");
      other->Open();
    } else {
      other = Open("VEHICULOS");
    }
    PostKm(*other, 8, 8888);
    PostKm(*other, 40, 4444);
    other.reset();
    other_session.reset();

    while (reader->GetNextRecord(record.data()) == 0) kms.push_back(IntOf(*reader, record.data(), kKm));
    ASSERT_EQ(kms.size(), static_cast<std::size_t>(kVehicles));
    for (std::int32_t i = 1; i <= kVehicles; ++i) {
      const std::int32_t want = i == 8 ? 8888 : i == 40 ? 4444 : i * 10;
      EXPECT_EQ(kms[static_cast<std::size_t>(i - 1)], want) << "CODIGO " << i;
    }
    reader.reset();
    session_->SetStrictChangeDetection(false);
  }
}

}  // namespace
}  // namespace engine::perf_scan_walk_test
