// A filter an index answers (its set collected from the leaves of the key
// range, whole leaves taken at once) lets through exactly the records that
// testing every record lets through, for ranges inside one leaf, across
// many, at both ends of the index and beyond them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/engine/core/cursor_fixture.h"

namespace engine::filter_key_range_leaves_test {
namespace {

using cursor_testing::Vehicle;

constexpr std::int32_t kVehicles = 6000;

// KM 0..1999, each three times, scattered over the file.
std::int32_t KmOf(std::int32_t codigo) { return (codigo * 7919) % 2000; }

class FilterKeyRangeLeavesTest : public cursor_testing::CursorFixture {
 protected:
  cursor_testing::TFilteredWalk Answer(const std::string& filter, bool no_index) {
    auto cursor = Open("VEHICULOS");
    TFilterSpec wanted;
    wanted.text = filter.c_str();
    wanted.no_index = no_index;
    wanted.estimate_costs = true;
    return cursor_testing::WalkFiltered(*cursor, wanted);
  }
};

TEST_F(FilterKeyRangeLeavesTest, IndexedSetsMatchTestedOnes) {
  {
    std::vector<Vehicle> vehicles;
    for (std::int32_t codigo = 1; codigo <= kVehicles; ++codigo) vehicles.push_back({codigo, "SEAT", KmOf(codigo)});
    OpenVehicles(vehicles);
  }
  const char* const filters[] = {
      "KM BETWEEN 700 AND 700",  "KM BETWEEN 10 AND 12",   "KM BETWEEN 0 AND 1999", "KM BETWEEN -50 AND 40",
      "KM BETWEEN 1990 AND 5000", "KM BETWEEN 300 AND 1700", "KM >= 1000",            "KM <= 999",
      "KM BETWEEN 2500 AND 3000", "KM > 1998",               "KM < 1",                "KM BETWEEN 500 AND 499",
  };
  bool some_answered_by_index = false;
  for (const char* filter : filters) {
    SCOPED_TRACE(filter);
    const cursor_testing::TFilteredWalk indexed = Answer(filter, false);
    const cursor_testing::TFilteredWalk tested = Answer(filter, true);
    EXPECT_EQ(indexed.codigos, tested.codigos);
    EXPECT_EQ(indexed.count, tested.count);
    EXPECT_EQ(indexed.count, static_cast<std::int64_t>(indexed.codigos.size()));
    some_answered_by_index = some_answered_by_index || (indexed.activation_reads == 0 && indexed.count > 100);
  }
  // The index answered wide ranges (many leaves) without reading records.
  EXPECT_TRUE(some_answered_by_index);
}

}  // namespace
}  // namespace engine::filter_key_range_leaves_test
