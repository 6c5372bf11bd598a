// The saved ranges of a journal: marks in and out of position order, that
// touch one neighbour, both or none, and the first range past a position,
// against a byte-by-byte model of what is saved.
#include "engine/core/storage/journal_saved_ranges.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace engine::journal_saved_ranges_test {
namespace {

using TPairs = std::vector<std::pair<std::int64_t, std::int64_t>>;

TPairs Ranges(const TSavedRanges& saved) {
  TPairs out;
  for (std::size_t i = 0; i < saved.Size(); ++i) out.emplace_back(saved[i].start, saved[i].end);
  return out;
}

// The runs of saved bytes in the model.
TPairs ModelRanges(const std::vector<bool>& model) {
  TPairs out;
  for (std::size_t i = 0; i < model.size(); ++i) {
    if (!model[i]) continue;
    if (!out.empty() && out.back().second == static_cast<std::int64_t>(i)) {
      out.back().second = static_cast<std::int64_t>(i) + 1;
    } else {
      out.emplace_back(static_cast<std::int64_t>(i), static_cast<std::int64_t>(i) + 1);
    }
  }
  return out;
}

TEST(JournalSavedRangesTest, MarksJoinTheRangesTheyTouch) {
  struct Case {
    const char* name;
    TPairs marks;
    TPairs expected;
  };
  const Case cases[] = {
      {"in order, apart", {{0, 10}, {20, 30}}, {{0, 10}, {20, 30}}},
      {"after the last, touching", {{0, 10}, {10, 30}}, {{0, 30}}},
      {"before the first, touching", {{20, 30}, {10, 20}}, {{10, 30}}},
      {"between two, touching both", {{0, 10}, {20, 30}, {10, 20}}, {{0, 30}}},
      {"between two, touching the one before", {{0, 10}, {20, 30}, {10, 15}}, {{0, 15}, {20, 30}}},
      {"between two, touching the one after", {{0, 10}, {20, 30}, {15, 20}}, {{0, 10}, {15, 30}}},
      {"between two, touching none", {{0, 10}, {20, 30}, {12, 18}}, {{0, 10}, {12, 18}, {20, 30}}},
      {"before all, touching none", {{20, 30}, {40, 50}, {0, 5}}, {{0, 5}, {20, 30}, {40, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSavedRanges saved;
    for (const auto& [start, end] : c.marks) saved.Mark(start, end);
    EXPECT_EQ(Ranges(saved), c.expected);
  }
}

TEST(JournalSavedRangesTest, RandomMarksMatchAByteModel) {
  std::mt19937 generator(20261215);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::size_t size = 50 + generator() % 400;
    std::vector<bool> model(size, false);
    TSavedRanges saved;
    for (int k = 0; k < 60; ++k) {
      // A stretch of bytes not saved yet, anywhere (out of order too).
      std::size_t start = generator() % size;
      if (model[start]) continue;
      std::size_t end = start + 1;
      const std::size_t most = start + 1 + generator() % 12;
      while (end < size && end < most && !model[end]) ++end;
      saved.Mark(static_cast<std::int64_t>(start), static_cast<std::int64_t>(end));
      for (std::size_t i = start; i < end; ++i) model[i] = true;
      ASSERT_EQ(Ranges(saved), ModelRanges(model));
    }
    // The first range starting past each position.
    const TPairs ranges = ModelRanges(model);
    for (std::int64_t p = -1; p <= static_cast<std::int64_t>(size); ++p) {
      std::size_t expected = 0;
      while (expected < ranges.size() && ranges[expected].first <= p) ++expected;
      EXPECT_EQ(saved.UpperBound(p), expected) << "position " << p;
    }
    saved.Clear();
    EXPECT_EQ(saved.Size(), 0u);
    EXPECT_EQ(saved.UpperBound(0), 0u);
  }
}

}  // namespace
}  // namespace engine::journal_saved_ranges_test
