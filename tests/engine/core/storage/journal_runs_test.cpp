// The changed runs a staged write saves: where runs begin and end at word
// edges and off them, which gaps join runs, and, over random buffers whose
// differences provoke the word steps' borrows (0x01, 0x80, 0xFF), the same
// runs as a byte-by-byte walk.
#include "engine/core/storage/journal_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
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

TEST(JournalRunsTest, DenseChangesWithChanceAgreementsFindTheSameRunsAsAByteWalk) {
  // A page whose entries moved by one entry from a point on: nearly every
  // byte differs, some agree by chance. Gaps of agreeing bytes just below
  // and at `join` are cut into it, inside a 64-byte block and across the
  // border of two, to show where the run must split and where not.
  struct Case {
    const char* name;
    std::size_t entry;  // bytes of an entry; 0: every byte from `from` on differs
    std::size_t from;   // the first byte the shift moves
    std::size_t join;
    std::vector<std::pair<std::size_t, std::size_t>> agreeing;  // [begin, length) made equal again
  };
  const Case cases[] = {
      {"9-byte entries, no gap", 9, 100, 20, {}},
      {"a gap of join - 1 inside a block", 9, 100, 20, {{1030, 19}}},
      {"a gap of join inside a block", 9, 100, 20, {{1030, 20}}},
      {"a gap of join across a block border", 13, 40, 20, {{1270, 20}}},
      {"a gap of join - 1 across a block border", 13, 40, 20, {{1270, 19}}},
      {"gaps at a block's two ends", 16, 0, 24, {{640, 24}, {744, 23}}},
      {"join of 63 with a gap of 62 and one of 63", 9, 7, 63, {{500, 62}, {900, 63}}},
      {"join of 64 and beyond", 9, 7, 70, {{500, 69}, {900, 70}}},
      {"a shift from the middle of a block", 11, 1111, 15, {{1500, 14}, {2000, 15}}},
      {"every byte differs but a gap of join", 0, 0, 20, {{1030, 20}}},
      {"every byte differs but a gap of join - 1", 0, 0, 20, {{1030, 19}}},
      {"every byte differs but a gap of join across a block border", 0, 0, 20, {{1270, 20}}},
      // The block after the gap has a difference in each of its words.
      {"a gap of join ending in a changed block's first word", 0, 0, 20, {{1263, 20}}},
      {"a gap of join - 1 ending in a changed block's first word", 0, 0, 20, {{1264, 19}}},
      {"a gap of join ending at a changed block's first byte", 0, 0, 20, {{1260, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 generator(static_cast<std::uint32_t>(c.entry * 1000 + c.from));
    const std::size_t size = 4096;
    std::vector<std::uint8_t> was(size);
    for (std::size_t i = 0; c.entry > 0 && i < size; ++i) {
      // Entries of a key, a small number and zeros, as an index page holds.
      const std::size_t k = i % c.entry;
      was[i] = k < 4 ? static_cast<std::uint8_t>(generator() % 3) : k < 6 ? static_cast<std::uint8_t>(i / c.entry) : 0;
    }
    std::vector<std::uint8_t> now = was;
    for (std::size_t i = c.from; i + c.entry < size; ++i) {
      now[i] = c.entry > 0 ? was[i + c.entry] : static_cast<std::uint8_t>(was[i] ^ 0xA5);
    }
    for (const auto& [begin, length] : c.agreeing) {
      for (std::size_t i = begin; i < begin + length && i < size; ++i) now[i] = was[i];
      // The gap is exactly this long: the bytes at its two ends differ.
      now[begin - 1] = static_cast<std::uint8_t>(was[begin - 1] ^ 0xFF);
      now[begin + length] = static_cast<std::uint8_t>(was[begin + length] ^ 0xFF);
    }
    const TRuns runs = AllRuns(was, now, c.join);
    EXPECT_EQ(runs, ByteWalk(was, now, c.join));
    // Each gap of `join` or more ends a run right before it.
    for (const auto& [begin, length] : c.agreeing) {
      const bool split = std::find_if(runs.begin(), runs.end(), [&](const auto& run) { return run.second == begin; }) !=
                         runs.end();
      EXPECT_EQ(split, length >= c.join) << "gap at " << begin;
    }
  }
}

}  // namespace
}  // namespace engine::journal_runs_test
