// The changed runs a staged write saves: where runs begin and end at word
// edges and off them, which gaps join runs, and, over random buffers whose
// differences provoke the word steps' borrows (0x01, 0x80, 0xFF), the same
// runs as a byte-by-byte walk.
#include "engine/core/storage/journal_runs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace engine::journal_runs_test {
namespace {

using TRuns = std::vector<std::pair<std::size_t, std::size_t>>;

TRuns AllRuns(const std::vector<std::uint8_t>& was, const std::vector<std::uint8_t>& now, std::size_t join) {
  TRuns runs;
  for (std::size_t at = 0; at < was.size();) {
    const TChangedRun run = NextChangedRun(was.data(), now.data(), at, was.size(), join);
    if (run.begin == run.end) {
      EXPECT_EQ(run.begin, was.size());
      break;
    }
    EXPECT_GE(run.next, run.end);
    runs.emplace_back(run.begin, run.end);
    at = run.next;
  }
  return runs;
}

// A byte at a time: each differing byte opens a run or joins the last one
// when fewer than `join` agreeing bytes lie between them.
TRuns ByteWalk(const std::vector<std::uint8_t>& was, const std::vector<std::uint8_t>& now, std::size_t join) {
  TRuns runs;
  for (std::size_t i = 0; i < was.size(); ++i) {
    if (was[i] == now[i]) continue;
    if (!runs.empty() && i - runs.back().second < join) {
      runs.back().second = i + 1;
    } else {
      runs.emplace_back(i, i + 1);
    }
  }
  return runs;
}

TEST(JournalRunsTest, RunsBeginAndEndAtTheChangedBytesAndJoinAcrossShortGaps) {
  struct Case {
    const char* name;
    std::size_t size;
    TRuns changed;  // the ranges whose bytes the write changes
    TRuns expected;
  };
  const Case cases[] = {
      {"nothing changed", 4096, {}, {}},
      {"first and last byte", 4096, {{0, 1}, {4095, 4096}}, {{0, 1}, {4095, 4096}}},
      {"a count inside a word", 4096, {{1029, 1033}}, {{1029, 1033}}},
      {"a run across word edges", 4096, {{6, 27}}, {{6, 27}}},
      {"a gap of 19 joins", 4096, {{100, 104}, {123, 127}}, {{100, 127}}},
      {"a gap of 20 splits", 4096, {{100, 104}, {124, 128}}, {{100, 104}, {124, 128}}},
      {"a chain of short gaps is one run", 4096, {{10, 11}, {25, 26}, {40, 41}, {55, 56}}, {{10, 56}}},
      {"every byte", 4096, {{0, 4096}}, {{0, 4096}}},
      {"a short buffer", 5, {{2, 3}}, {{2, 3}}},
      {"the tail past the last word", 4099, {{4097, 4099}}, {{4097, 4099}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> was(c.size);
    for (std::size_t i = 0; i < c.size; ++i) was[i] = static_cast<std::uint8_t>(i * 13 + 5);
    std::vector<std::uint8_t> now = was;
    for (const auto& [begin, end] : c.changed) {
      for (std::size_t i = begin; i < end; ++i) now[i] ^= 0x5A;
    }
    EXPECT_EQ(AllRuns(was, now, 20), c.expected);
  }
}

TEST(JournalRunsTest, WordStepsFindTheSameRunsAsAByteWalk) {
  std::mt19937 generator(20261214);
  const std::uint8_t flips[] = {0x01, 0x80, 0xFF, 0x7F, 0x10};
  for (int round = 0; round < 300; ++round) {
    const std::size_t size = 1 + generator() % 3000;
    std::vector<std::uint8_t> was(size);
    for (std::uint8_t& byte : was) byte = static_cast<std::uint8_t>(generator() % 4);  // many zeros and ones
    std::vector<std::uint8_t> now = was;
    const std::size_t changes = generator() % 12;
    for (std::size_t k = 0; k < changes; ++k) {
      const std::size_t begin = generator() % size;
      const std::size_t end = std::min(size, begin + 1 + generator() % 24);
      for (std::size_t i = begin; i < end; ++i) {
        // Some bytes of a run stay as they were.
        if (generator() % 5 != 0) now[i] = static_cast<std::uint8_t>(was[i] ^ flips[generator() % 5]);
      }
    }
    const std::size_t join = kLeastJoin + generator() % 30;
    SCOPED_TRACE("round " + std::to_string(round) + " size " + std::to_string(size) + " join " +
                 std::to_string(join));
    EXPECT_EQ(AllRuns(was, now, join), ByteWalk(was, now, join));
  }
}

}  // namespace
}  // namespace engine::journal_runs_test
