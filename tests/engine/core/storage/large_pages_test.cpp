// The large-page mappings of the buffers' arrays: an array of at least a
// large page is mapped aligned to one and zeroed, smaller ones come from the
// heap, and an array growing across that size keeps every element (each
// part given back the way it was taken: a mismatch fails under the
// sanitizers). TNumberedMap's tables that outgrow a large page keep every
// object, in either layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/storage/large_pages.h"
#include "engine/core/storage/numbered_map.h"

namespace engine::storage_testing {

TEST(LargePagesTest, LargeArraysAreAlignedZeroedAndGiveBackWhatTheyTook) {
  TLargeArrayAllocator<std::uint64_t> allocator;
  struct TSizeCase {
    std::size_t count;
    bool large;
  };
  const TSizeCase cases[] = {
      {1, false},
      {kLargePageBytes / sizeof(std::uint64_t) - 1, false},
      {kLargePageBytes / sizeof(std::uint64_t), true},
      {kLargePageBytes / sizeof(std::uint64_t) * 3 + 5, true},  // not a whole number of large pages
  };
  for (const TSizeCase& test : cases) {
    std::uint64_t* array = allocator.allocate(test.count);
    ASSERT_NE(array, nullptr) << test.count;
    if (test.large) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(array) % kLargePageBytes, 0u) << test.count;
      EXPECT_EQ(array[0], 0u);
      EXPECT_EQ(array[test.count - 1], 0u);
    }
    // Every element is the array's to write.
    std::memset(array, 0xA5, test.count * sizeof(std::uint64_t));
    EXPECT_EQ(array[test.count - 1], 0xA5A5A5A5A5A5A5A5ull);
    allocator.deallocate(array, test.count);
  }
  EXPECT_THROW((void)allocator.allocate(static_cast<std::size_t>(-1) / 4), std::bad_array_new_length);
}

TEST(LargePagesTest, AVectorGrowingPastALargePageKeepsItsElements) {
  std::vector<std::uint32_t, TLargeArrayAllocator<std::uint32_t>> values;
  const std::uint32_t count = static_cast<std::uint32_t>(kLargePageBytes / sizeof(std::uint32_t) * 2 + 17);
  for (std::uint32_t i = 0; i < count; ++i) values.push_back(i * 2654435761u);
  for (std::uint32_t i = 0; i < count; ++i) ASSERT_EQ(values[i], i * 2654435761u) << i;
  // Shrinking back below a large page moves the elements to the heap.
  values.resize(100);
  values.shrink_to_fit();
  for (std::uint32_t i = 0; i < 100; ++i) ASSERT_EQ(values[i], i * 2654435761u) << i;
}

TEST(LargePagesTest, NumberedMapTablesBeyondALargePageKeepEveryObject) {
  // Dense: consecutive numbers (a bulk insert's slots). Hashed: numbers far
  // apart. Both grow to tables of several large pages, lose half their
  // objects and keep the rest.
  for (const std::int64_t spread : {std::int64_t{1}, std::int64_t{7919}}) {
    TNumberedMap<std::int64_t> map;
    constexpr std::int64_t kCount = 300000;
    for (std::int64_t i = 0; i < kCount; ++i) {
      ASSERT_TRUE(map.emplace(i * spread, std::make_unique<std::int64_t>(i)).second) << spread << " " << i;
    }
    for (std::int64_t i = 0; i < kCount; i += 2) map.erase(map.find(i * spread));
    ASSERT_EQ(map.size(), static_cast<std::size_t>(kCount / 2)) << spread;
    for (std::int64_t i = 0; i < kCount; ++i) {
      const auto it = map.find(i * spread);
      if (i % 2 == 0) {
        ASSERT_TRUE(it == map.end()) << spread << " " << i;
      } else {
        ASSERT_TRUE(it != map.end()) << spread << " " << i;
        ASSERT_EQ(*it->second, i) << spread << " " << i;
      }
    }
  }
}

}  // namespace engine::storage_testing
