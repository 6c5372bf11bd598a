// A filter's pass over a table many of its reads long (TDataFile::PeekRecord
// with TRecordPeek) sees the session's own changes not written yet wherever
// they fall in a read, and the records appended past the end of the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/storage/data_file_peek.h"
#include "tests/engine/core/cursor_fixture.h"

namespace engine::filter_pass_reads_test {
namespace {

namespace ct = cursor_testing;

constexpr std::int32_t kHigh = 500000;  // no vehicle starts at this KM or above

// The CODIGOs a filter (every record tested) lets through a walk in
// physical order, and the count the cursor gives.
std::pair<std::set<std::int32_t>, std::int64_t> Passing(TDataCursor& cursor, const std::string& filter) {
  TFilterSpec wanted;
  wanted.text = filter.c_str();
  wanted.no_index = true;
  const cursor_testing::TFilteredWalk walk = cursor_testing::WalkFiltered(cursor, wanted);
  return {std::set<std::int32_t>(walk.codigos.begin(), walk.codigos.end()), walk.count};
}

using FilterPassReadsTest = cursor_testing::CursorFixture;

TEST_F(FilterPassReadsTest, SeesOwnChangesInEveryReadOfThePass) {
  std::vector<ct::Vehicle> vehicles;
  for (std::int32_t codigo = 1; codigo <= 12000; ++codigo) vehicles.push_back({codigo, "SEAT", codigo % 1000});
  auto writer = OpenVehicles(vehicles);
  const std::int32_t slots = writer->GetPhysicalRecordCount();
  // The pass takes three reads at least.
  ASSERT_GT(static_cast<std::int64_t>(slots) * writer->RecordSize(), 2 * kPeekReadBytes);

  database_->StartTransaction();
  // Changed records spread over the file (first, last and between, at read
  // edges and inside reads), and new ones past its end.
  std::set<std::int32_t> raised;
  writer->SetIndexNumber(kPhysicalOrderIndex);
  std::vector<std::uint8_t> record = ct::NewRecord(*writer);
  const std::int32_t per_read = kPeekReadBytes / static_cast<std::int32_t>(writer->RecordSize());
  std::set<std::int32_t> slots_to_change = {1, slots};
  for (std::int32_t slot = per_read; slot < slots; slot += per_read) slots_to_change.insert({slot - 1, slot, slot + 1});
  for (std::int32_t slot = 777; slot < slots; slot += 1531) slots_to_change.insert(slot);
  for (const std::int32_t slot : slots_to_change) {
    ASSERT_TRUE(writer->SetToRecordNumber(slot));
    ASSERT_EQ(writer->GetCurrentRecord(record.data(), false), 0);
    ct::PutInt(*writer, record, ct::kKm, kHigh + slot);
    writer->ModifyRecord(record.data());
    raised.insert(ct::IntOf(*writer, record.data(), ct::kCodigo));
  }
  for (std::int32_t codigo = 20001; codigo <= 20005; ++codigo) {
    AppendVehicle(*writer, {codigo, "OPEL", kHigh + codigo});
    raised.insert(codigo);
  }

  auto reader = Open("VEHICULOS");
  for (TDataCursor* cursor : {writer.get(), reader.get()}) {
    SCOPED_TRACE(cursor == writer.get() ? "the writing cursor" : "another cursor of the session");
    const auto [high, high_count] = Passing(*cursor, "KM >= " + std::to_string(kHigh));
    EXPECT_EQ(high, raised);
    EXPECT_EQ(high_count, static_cast<std::int64_t>(raised.size()));
    // And the records left as they were, the changed ones no longer among them.
    const auto [low, low_count] = Passing(*cursor, "KM < 1000");
    EXPECT_EQ(low_count, 12000 - static_cast<std::int64_t>(slots_to_change.size()));
    EXPECT_EQ(static_cast<std::int64_t>(low.size()), low_count);
    for (const std::int32_t codigo : raised) EXPECT_FALSE(low.contains(codigo)) << codigo;
  }
  database_->Rollback();
  const auto [after, after_count] = Passing(*reader, "KM >= " + std::to_string(kHigh));
  EXPECT_TRUE(after.empty());
  EXPECT_EQ(after_count, 0);
}

}  // namespace
}  // namespace engine::filter_pass_reads_test
