// The records a filtered walk in physical order reads, counted by the data
// buffers of a table just opened: a selective filter that an index answers
// reads only its own records, a filter that lets most records through reads
// them a block at a time, not a read per run of visible records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/core/cursor_fixture.h"

namespace engine::perf_filter_reads_test {
namespace {

using cursor_testing::IntOf;
using cursor_testing::kCodigo;
using cursor_testing::kKm;
using cursor_testing::NewRecord;
using cursor_testing::Vehicle;

// Fewer records than the data buffers hold by default (16 KB), so every read
// shows in their count.
constexpr std::int32_t kVehicles = 400;

// KM runs through 0..399 in an order unrelated to the physical one, so a KM
// range is scattered over the file.
std::int32_t KmOf(std::int32_t codigo) { return (codigo * 37) % kVehicles; }  // 37 is prime to 400

class PerfFilterReadsTest : public cursor_testing::CursorFixture {
 protected:
  void SetUp() override {
    CursorFixture::SetUp();
    std::vector<Vehicle> vehicles;
    for (std::int32_t codigo = 1; codigo <= kVehicles; ++codigo) vehicles.push_back({codigo, "SEAT", KmOf(codigo)});
    OpenVehicles(vehicles);
    ASSERT_TRUE(database_->Tables().empty());
  }

  // The CODIGOs the filter lets through, in physical order, and what the
  // freshly opened table read into its data buffers: while the filter was
  // activated (nothing when an index answers it), during the walk (`reads`
  // records, in `read_calls` reads: the steps after which more records were
  // buffered).
  struct TWalk {
    std::vector<std::int32_t> codigos;
    std::size_t activation_reads = 0;
    std::size_t reads = 0;
    int read_calls = 0;
  };
  TWalk Walk(const std::string& filter) {
    auto cursor = Open("VEHICULOS");
    cursor->SetIndexNumber(kPhysicalOrderIndex);
    const TDataFile& data = cursor->Table()->DataFile();
    const std::size_t opened = data.BufferedCount();
    TFilterSpec spec;
    spec.text = filter.c_str();
    cursor->ActivateFilter(cursor->AddFilter(spec));
    TWalk walk;
    walk.activation_reads = data.BufferedCount() - std::min(opened, data.BufferedCount());
    std::vector<std::uint8_t> record = NewRecord(*cursor);
    cursor->SetToBegin();
    std::size_t buffered = data.BufferedCount();
    while (cursor->GetNextRecord(record.data()) == 0) {
      walk.codigos.push_back(IntOf(*cursor, record.data(), kCodigo));
      if (data.BufferedCount() > buffered) ++walk.read_calls;
      buffered = data.BufferedCount();
    }
    walk.reads = data.BufferedCount() - std::min(opened, data.BufferedCount());
    return walk;
  }

  static std::vector<std::int32_t> Expected(std::int32_t low, std::int32_t high) {
    std::vector<std::int32_t> codigos;
    for (std::int32_t codigo = 1; codigo <= kVehicles; ++codigo) {
      if (KmOf(codigo) >= low && KmOf(codigo) <= high) codigos.push_back(codigo);
    }
    return codigos;
  }
};

TEST_F(PerfFilterReadsTest, ASelectiveIndexedFilterReadsOnlyItsRecords) {
  const TWalk walk = Walk("KM >= 100 AND KM <= 111");
  EXPECT_EQ(walk.activation_reads, 0u);
  EXPECT_EQ(walk.codigos, Expected(100, 111));
  EXPECT_LE(walk.reads, walk.codigos.size());
}

TEST_F(PerfFilterReadsTest, AFilterThatLetsMostThroughReadsWholeBlocks) {
  const TWalk walk = Walk("KM >= 100");
  EXPECT_EQ(walk.activation_reads, 0u);
  EXPECT_EQ(walk.codigos, Expected(100, kVehicles));
  // A quarter of the records is hidden, scattered: each read brings in a
  // whole block (hundreds of records), hidden records included, instead of
  // one read per run of visible records (hundreds of reads).
  EXPECT_GT(walk.reads, 0u);
  EXPECT_LE(walk.read_calls, 3) << walk.reads;
}

// A walk that passes over hidden records goes on with the walk's larger
// reads, also near the end of the file where less than a whole read is left:
// each read after the first takes in RecordsPerWalkRead slots, not a block.
TEST_F(PerfFilterReadsTest, AWalkOverHiddenRecordsGoesOnWithWalkReads) {
  constexpr std::int32_t kMany = 6000;
  std::vector<Vehicle> vehicles;
  // Half hidden, scattered: KM runs through 0..5999 in an unrelated order.
  for (std::int32_t codigo = 1; codigo <= kMany; ++codigo) vehicles.push_back({codigo, "SEAT", codigo * 37 % kMany});
  OpenVehicles(vehicles);
  std::int32_t per_block = 0;
  std::int32_t per_walk = 0;
  {
    auto cursor = Open("VEHICULOS");
    per_block = cursor->Table()->DataFile().RecordsPerBlock();
    per_walk = cursor->Table()->DataFile().RecordsPerWalkRead();
  }
  ASSERT_GE(per_walk, 2 * per_block);
  ASSERT_GT(kMany, per_block + 4 * per_walk);
  const TWalk walk = Walk("KM >= 3000");
  EXPECT_EQ(walk.codigos.size(), static_cast<std::size_t>(kMany / 2));
  // The first read is a block; the ones that go on bring in a walk read each.
  const int most = 1 + (kMany - per_block + per_walk - 1) / per_walk;
  EXPECT_LE(walk.read_calls, most) << per_block << " " << per_walk;
  EXPECT_GT(walk.read_calls, 0);
}

}  // namespace
}  // namespace engine::perf_filter_reads_test
