// TNumberedMap against std::map while its numbers move it between the dense
// layout (consecutive numbers, the entry of a number at its index) and the
// hashed one (far apart or negative numbers), and back once it empties.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/storage/numbered_map.h"

namespace engine::storage_testing {
namespace numbered_map_layout_test {

using TMap = TNumberedMap<std::int64_t>;
using TModel = std::map<std::int64_t, std::int64_t>;

// Every number of the model is found with its object, and a walk meets
// exactly the model's entries.
void ExpectSame(const TMap& map, const TModel& model, const std::string& where) {
  ASSERT_EQ(map.size(), model.size()) << where;
  TModel walked;
  for (const auto& [number, object] : map) {
    ASSERT_EQ(*object, number) << where;
    ASSERT_TRUE(walked.emplace(number, *object).second) << where << ": " << number << " walked twice";
  }
  ASSERT_EQ(walked, model) << where;
  for (const auto& [number, object] : model) {
    const auto it = map.find(number);
    ASSERT_TRUE(it != map.end()) << where << ": " << number;
    ASSERT_EQ(*it->second, object) << where;
  }
}

struct TNumberCase {
  const char* name;
  std::int64_t (*number)(std::mt19937_64& rng, int step);
};

}  // namespace numbered_map_layout_test

TEST(NumberedMapLayoutTest, RandomAddsAndErasesMatchAnOrderedMapInEitherLayout) {
  using numbered_map_layout_test::TNumberCase;
  const TNumberCase cases[] = {
      // Appended slots with a few of the older ones erased: stays dense.
      {"consecutive", [](std::mt19937_64& rng, int step) -> std::int64_t { return step / 2 + rng() % 8; }},
      // One index's pages of a file shared by four: a spread of four.
      {"every fourth", [](std::mt19937_64& rng, int step) -> std::int64_t { return 4 * (step / 2) + rng() % 3; }},
      // Dense, then a far number now and then: hashed, dense again only empty.
      {"far now and then",
       [](std::mt19937_64& rng, int step) -> std::int64_t {
         return rng() % 50 == 0 ? static_cast<std::int64_t>(rng() % 4000000000ull) : step / 2;
       }},
      // Negative numbers never fit the dense layout.
      {"negative",
       [](std::mt19937_64& rng, int step) -> std::int64_t {
         return rng() % 10 == 0 ? -static_cast<std::int64_t>(rng() % 100) - 1 : step / 3;
       }},
      // Numbers near the top of the range.
      {"huge",
       [](std::mt19937_64& rng, int) -> std::int64_t {
         return (std::int64_t{1} << 62) + static_cast<std::int64_t>(rng() % 64);
       }},
  };
  for (const TNumberCase& test : cases) {
    numbered_map_layout_test::TMap map;
    numbered_map_layout_test::TModel model;
    std::mt19937_64 rng(11);
    for (int step = 0; step < 6000; ++step) {
      const std::int64_t number = test.number(rng, step);
      const unsigned op = static_cast<unsigned>(rng() % 10);
      const std::string where = std::string(test.name) + " step " + std::to_string(step);
      if (op < 6) {
        const auto [it, added] = map.emplace(number, std::make_unique<std::int64_t>(number));
        ASSERT_EQ(added, model.count(number) == 0) << where;
        ASSERT_EQ(it->first, number) << where;
        ASSERT_EQ(*it->second, number) << where;
        model.emplace(number, number);
      } else if (op < 9) {
        const auto it = map.find(number);
        ASSERT_EQ(it != map.end(), model.count(number) == 1) << where;
        if (it == map.end()) continue;
        map.erase(it);
        model.erase(number);
        ASSERT_EQ(map.count(number), 0u) << where;
      } else if (step % 1500 == 1499) {
        // Emptied: the next numbers may choose the layout afresh.
        map.clear();
        model.clear();
        ASSERT_TRUE(map.begin() == map.end()) << where;
      }
      ASSERT_EQ(map.size(), model.size()) << where;
      if (step % 500 == 0) numbered_map_layout_test::ExpectSame(map, model, where);
    }
    numbered_map_layout_test::ExpectSame(map, model, test.name);
  }
}

TEST(NumberedMapLayoutTest, LayoutChangesKeepEveryObjectAndReserveKeepsThem) {
  // Each row: numbers added in order; after each, every one added so far is
  // still there with its own object (the moves between layouts lose none).
  const std::vector<std::vector<std::int64_t>> rows = {
      {0, 1, 2, 3, 15, 16, 17, 63, 64, 200},                  // dense growth across doublings
      {1, 2, 3, 1000000, 4, 5},                                // a far number turns it hashed
      {5, -5, 6, -6, 0},                                       // negative numbers
      {7, 7 + 64, 7 + 128, 7 + 4096, 8},                       // sparse from the start
      {INT64_MAX, INT64_MAX - 1, 0, 1},                        // the top of the range
  };
  for (const auto& row : rows) {
    numbered_map_layout_test::TMap map;
    numbered_map_layout_test::TModel model;
    for (const std::int64_t number : row) {
      ASSERT_TRUE(map.emplace(number, std::make_unique<std::int64_t>(number)).second) << number;
      ASSERT_FALSE(map.emplace(number, std::make_unique<std::int64_t>(-1)).second) << number;
      model.emplace(number, number);
      numbered_map_layout_test::ExpectSame(map, model, "after " + std::to_string(number));
    }
    map.reserve(1000);
    numbered_map_layout_test::ExpectSame(map, model, "after reserve");
    // Emptied one by one, then refilled with consecutive numbers.
    for (const auto& [number, object] : model) map.erase(map.find(number));
    EXPECT_TRUE(map.empty());
    EXPECT_TRUE(map.begin() == map.end());
    model.clear();
    for (std::int64_t number = 1; number <= 300; ++number) {
      ASSERT_TRUE(map.emplace(number, std::make_unique<std::int64_t>(number)).second) << number;
      model.emplace(number, number);
    }
    numbered_map_layout_test::ExpectSame(map, model, "refilled");
  }
}

}  // namespace engine::storage_testing
