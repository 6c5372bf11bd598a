// The seeded sequence of engsh gen and the benchmark: the same numbers for
// a seed everywhere, and a bound of 0 answered without dividing by it.
#include "tools/common/seeded_sequence.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(SeededSequence, GivesTheSameNumbersForASeedAndStaysBelowItsBound) {
  tools::TSeededSequence first(0);
  EXPECT_EQ(first.Next(), 0xE220A8397B1DCDAFull);  // splitmix64's first value for seed 0
  tools::TSeededSequence a(42);
  tools::TSeededSequence b(42);
  for (int i = 0; i < 100; ++i) {
    const std::uint64_t bound = static_cast<std::uint64_t>(i % 7);
    const std::uint64_t x = a.Below(bound);
    EXPECT_EQ(x, b.Below(bound));
    if (bound == 0) {
      EXPECT_EQ(x, 0u);
    } else {
      EXPECT_LT(x, bound);
    }
  }
}

}  // namespace
