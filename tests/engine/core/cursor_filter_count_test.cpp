// Counting and existence checks of filters (TDataCursor::CountFiltered,
// AnyFiltered): the same answers through the index path and the record
// path, and no record read where an index answers the filter whole.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/core/cursor_fixture.h"

namespace engine::cursor_testing {
namespace cursor_filter_count_test {

const char* const kMarcas[] = {"AUDI", "BMW", "FORD", "FIAT", "SEAT"};
constexpr int kVehicles = 700;

// KM differs from vehicle to vehicle: (MARCA, KM) is a unique index.
Vehicle VehicleNo(int i) { return {i, kMarcas[i % 5], (i * 37) % 1000}; }
bool Deleted(int i) { return i % 7 == 0; }

class CursorFilterCountTest : public CursorFixture {
 protected:
  void SetUp() override {
    CursorFixture::SetUp();
    auto writer = OpenVehicles();
    std::vector<std::int32_t> slots;
    for (int i = 1; i <= kVehicles; ++i) slots.push_back(AppendVehicle(*writer, VehicleNo(i)));
    for (int i = 1; i <= kVehicles; ++i) {
      if (Deleted(i)) DeleteRaw(*writer, slots[static_cast<std::size_t>(i - 1)]);
    }
  }

  // The live vehicles `holds` accepts, counted here from the data written.
  static std::int32_t Expected(const std::function<bool(const Vehicle&)>& holds) {
    std::int32_t count = 0;
    for (int i = 1; i <= kVehicles; ++i) count += !Deleted(i) && holds(VehicleNo(i)) ? 1 : 0;
    return count;
  }
};

struct TCountCase {
  const char* text;
  bool from_index;  // one index range answers it: no record is read
  std::function<bool(const Vehicle&)> holds;
};

TEST_F(CursorFilterCountTest, IndexAndRecordPathsGiveTheSameCounts) {
  const std::string ford = "FORD";
  const TCountCase cases[] = {
      {"KM BETWEEN 100 AND 199", true, [](const Vehicle& v) { return v.km >= 100 && v.km <= 199; }},
      {"KM >= 100 AND KM < 200", true, [](const Vehicle& v) { return v.km >= 100 && v.km < 200; }},
      {"KM > 120 AND KM BETWEEN 100 AND 199 AND KM <= 150", true,
       [](const Vehicle& v) { return v.km > 120 && v.km <= 150; }},
      {"KM = 37", true, [](const Vehicle& v) { return v.km == 37; }},
      {"KM > 480", true, [](const Vehicle& v) { return v.km > 480; }},
      {"KM < 0", true, [](const Vehicle&) { return false; }},
      {"KM >= 300 AND KM <= 200", true, [](const Vehicle&) { return false; }},
      // No vehicle has KM 1 or 2 (entries on both sides): the existence check
      // stops at the first entry above the range.
      {"KM BETWEEN 1 AND 2", true, [](const Vehicle& v) { return v.km >= 1 && v.km <= 2; }},
      {"MARCA = 'FORD'", true, [&](const Vehicle& v) { return v.marca == ford; }},
      {"MARCA >= 'F' AND MARCA < 'G'", true, [](const Vehicle& v) { return v.marca[0] == 'F'; }},
      {"KM <> 37", false, [](const Vehicle& v) { return v.km != 37; }},
      {"KM IN (1, 37, 74)", false, [](const Vehicle& v) { return v.km == 1 || v.km == 37 || v.km == 74; }},
      {"KM >= 100 AND CODIGO < 350", false, [](const Vehicle& v) { return v.km >= 100 && v.codigo < 350; }},
      {"MARCA = 'FORD' AND KM < 100", false, [&](const Vehicle& v) { return v.marca == ford && v.km < 100; }},
      {"KM < 100 OR KM > 400", false, [](const Vehicle& v) { return v.km < 100 || v.km > 400; }},
  };
  for (const TCountCase& c : cases) {
    SCOPED_TRACE(c.text);
    const std::int32_t expected = Expected(c.holds);
    for (const bool no_index : {false, true}) {
      // A cursor of its own: the table's buffers hold only what its open read.
      auto cursor = Open("VEHICULOS");
      const TDataFile& data = cursor->Table()->DataFile();
      const std::size_t before = data.BufferedCount();
      TFilterSpec spec;
      spec.text = c.text;
      spec.estimate_costs = true;
      spec.use_threshold = true;
      spec.no_index = no_index;
      EXPECT_EQ(cursor->CountFiltered(spec), expected) << (no_index ? "record path" : "index path");
      if (c.from_index && !no_index) {
        EXPECT_EQ(data.BufferedCount(), before) << "records read for the count";
      }
      EXPECT_EQ(cursor->AnyFiltered(spec), expected > 0) << (no_index ? "record path" : "index path");
      EXPECT_TRUE(cursor->Filters().empty());
    }
  }
}

TEST_F(CursorFilterCountTest, CountsWithinTheCursorsOwnFilterAndSeeNewRecords) {
  auto cursor = Open("VEHICULOS");
  TFilterSpec audi;
  audi.text = "MARCA = 'AUDI'";
  audi.activate = true;
  TFilter* kept = cursor->AddFilter(audi);
  TFilterSpec range;
  range.text = "KM BETWEEN 100 AND 199";
  const std::string marca = "AUDI";
  const auto audi_in_range = [&](const Vehicle& v) { return v.marca == marca && v.km >= 100 && v.km <= 199; };
  EXPECT_EQ(cursor->CountFiltered(range), Expected(audi_in_range));
  // The cursor's filter stays as it was, with its own records.
  ASSERT_EQ(cursor->Filters().size(), 1u);
  EXPECT_EQ(cursor->GetRecordCount(), Expected([&](const Vehicle& v) { return v.marca == marca; }));
  cursor->DropFilter(kept);

  // A record another cursor adds is counted at once.
  auto writer = Open("VEHICULOS");
  AppendVehicle(*writer, {kVehicles + 1, "SEAT", 5000});
  TFilterSpec far;
  far.text = "KM >= 5000";
  EXPECT_EQ(cursor->CountFiltered(far), 1);
  EXPECT_TRUE(cursor->AnyFiltered(far));
  far.text = "KM > 5000";
  EXPECT_FALSE(cursor->AnyFiltered(far));
  far.text = "MARCA = 'SEAT' AND CODIGO > 700";
  EXPECT_TRUE(cursor->AnyFiltered(far));
}

// A filter that an index answers only in part: the records read are those
// of the indexed conditions' range, whether counting or checking.
TEST_F(CursorFilterCountTest, APartlyIndexedFilterReadsOnlyItsRangesRecords) {
  struct TPartCase {
    const char* text;
    std::function<bool(const Vehicle&)> range;  // what the indexed conditions keep
    std::function<bool(const Vehicle&)> holds;
  };
  const TPartCase cases[] = {
      {"KM BETWEEN 100 AND 139 AND CODIGO > 100000", [](const Vehicle& v) { return v.km >= 100 && v.km <= 139; },
       [](const Vehicle&) { return false; }},
      {"CODIGO > 650 AND KM >= 100 AND KM < 140", [](const Vehicle& v) { return v.km >= 100 && v.km < 140; },
       [](const Vehicle& v) { return v.codigo > 650 && v.km >= 100 && v.km < 140; }},
      {"KM < 60 AND (CODIGO < 10 OR CODIGO > 690)", [](const Vehicle& v) { return v.km < 60; },
       [](const Vehicle& v) { return v.km < 60 && (v.codigo < 10 || v.codigo > 690); }},
  };
  for (const TPartCase& c : cases) {
    SCOPED_TRACE(c.text);
    const std::int32_t in_range = Expected(c.range);
    ASSERT_GT(in_range, 0);
    ASSERT_LT(in_range, 100);
    const std::int32_t expected = Expected(c.holds);
    for (const bool any : {false, true}) {
      auto cursor = Open("VEHICULOS");
      const TDataFile& data = cursor->Table()->DataFile();
      const std::size_t before = data.BufferedCount() + data.PeekedCount();
      TFilterSpec spec;
      spec.text = c.text;
      if (any) {
        EXPECT_EQ(cursor->AnyFiltered(spec), expected > 0);
      } else {
        EXPECT_EQ(cursor->CountFiltered(spec), expected);
      }
      EXPECT_LE(data.BufferedCount() + data.PeekedCount() - before, static_cast<std::size_t>(in_range))
          << (any ? "check" : "count");
    }
  }
}

TEST_F(CursorFilterCountTest, AKeptCountFollowsTheIndexesAsTheyChange) {
  auto cursor = Open("VEHICULOS", true);
  const auto in_range = [](const Vehicle& v) { return v.km >= 100 && v.km <= 199; };
  const auto high = [](const Vehicle& v) { return v.km > 900; };
  TFilterSpec range;
  range.text = "KM BETWEEN 100 AND 199";
  TFilterSpec above;
  above.text = "KM > 900";
  // Asked twice each: the second answer comes from what the first worked out.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(cursor->CountFiltered(range), Expected(in_range));
    EXPECT_EQ(cursor->CountFiltered(above), Expected(high));
  }
  // The ascending index goes: the descending one on KM takes its slot.
  cursor->DeleteIndex("IKM");
  EXPECT_EQ(cursor->CountFiltered(range), Expected(in_range));
  EXPECT_EQ(cursor->CountFiltered(above), Expected(high));
  EXPECT_TRUE(cursor->AnyFiltered(above));
  // No index on KM first: every record is tested.
  cursor->DeleteIndex("IKMDESC");
  EXPECT_EQ(cursor->CountFiltered(range), Expected(in_range));
  EXPECT_EQ(cursor->CountFiltered(above), Expected(high));
  const std::uint16_t km[] = {kKm};
  cursor->AddIndex(MakeIndexDesc("IKM", km));
  EXPECT_EQ(cursor->CountFiltered(range), Expected(in_range));
  EXPECT_EQ(cursor->CountFiltered(above), Expected(high));
  EXPECT_EQ(cursor->GetIndexCount(), 2);
}

}  // namespace cursor_filter_count_test
}  // namespace engine::cursor_testing
