// Sparse record bitmaps: a few set records in a large table, the case where
// counting and stepping skip the empty words, checked against a plain model
// over random operation sequences.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/files/bitmap.h"

namespace engine {
namespace perf_lock2_bitmap_test {

// Records 1..size() of a bitmap; records a growth adds start clear.
using Records = std::vector<bool>;

std::int32_t CountBefore(const Records& m, std::int32_t r) {
  std::int32_t n = 0;
  for (std::int32_t i = 1; i < r && i <= static_cast<std::int32_t>(m.size()); ++i) n += m[i - 1];
  return n;
}

// Stepping as the bitmap documents it, one record at a time.
bool Step(const Records& m, bool forward, std::int32_t& p, std::int32_t c, std::int32_t& k) {
  if (c <= 0) return true;
  const std::int32_t count = static_cast<std::int32_t>(m.size());
  std::int32_t passed = 0;
  for (std::int32_t r = forward ? std::max(p, 0) + 1 : std::min(p - 1, count); forward ? r <= count : r >= 1;
       r += forward ? 1 : -1) {
    if (!m[r - 1]) continue;
    p = r;
    k += forward ? 1 : -1;
    if (++passed == c) return true;
  }
  return false;
}

// Every record, the counts and steps from both ends and from around the set
// records (the first ones of a dense set) must agree with the model.
void ExpectSame(const TRecordsBitmap& b, const Records& m) {
  const std::int32_t count = static_cast<std::int32_t>(m.size());
  ASSERT_EQ(b.RecordCount(), count);
  ASSERT_EQ(b.CountSet(), CountBefore(m, count + 1));
  std::vector<std::int32_t> starts = {-1, 0, 1, count, count + 1, count + 5};
  for (std::int32_t r = 1; r <= count; ++r) {
    ASSERT_EQ(b.IsSet(r), m[r - 1]) << "record " << r;
    if (m[r - 1] && starts.size() < 40) starts.insert(starts.end(), {r - 1, r, r + 1});
  }
  for (const std::int32_t s : starts) {
    ASSERT_EQ(b.CountSetBefore(s), CountBefore(m, s)) << "before " << s;
    for (const bool forward : {true, false}) {
      for (const std::int32_t c : {1, 2, 40}) {
        std::int32_t p = s, mp = s, k = 0, mk = 0;
        const bool found = forward ? b.FindNext(p, c, k) : b.FindPrior(p, c, k);
        ASSERT_EQ(found, Step(m, forward, mp, c, mk)) << (forward ? "next" : "prior") << " from " << s;
        ASSERT_EQ(p, mp) << (forward ? "next" : "prior") << " from " << s << " c=" << c;
        ASSERT_EQ(k, mk);
      }
    }
  }
}

TEST(RecordsBitmapSparse, RandomOperationsMatchAPlainModel) {
  std::mt19937 gen(777);
  auto pick = [&](std::int32_t lo, std::int32_t hi) {
    return std::uniform_int_distribution<std::int32_t>(lo, hi)(gen);
  };
  TRecordsBitmap bitmaps[3];
  Records models[3];
  // Counts across word and allocation boundaries (32 and 2048 records).
  const std::int32_t counts[] = {0, 1, 33, 2047, 2049, 4096, 6000, 9000};
  for (int step = 0; step < 2500; ++step) {
    const int i = pick(0, 2), j = (i + pick(1, 2)) % 3;
    TRecordsBitmap& b = bitmaps[i];
    Records& m = models[i];
    const std::int32_t rc = static_cast<std::int32_t>(m.size());
    // Set and cleared records come from the ends and a few spots, so that the
    // set stays sparse and its first and last words move both ways.
    auto record = [&] {
      const std::int32_t spots[] = {1, 32, 33, rc / 2, rc - 32, rc};
      return std::clamp(spots[pick(0, 5)] + pick(-2, 2), 1, rc);
    };
    switch (pick(0, 10)) {
      case 0:
        b.SetRecordCount(counts[pick(0, 7)]);
        m.resize(b.RecordCount(), false);
        break;
      case 1:
      case 2:
      case 3:
        if (rc > 0) {
          const std::int32_t r = record();
          b.SetBit(r);
          m[r - 1] = true;
        }
        break;
      case 4:
      case 5:
        if (rc > 0) {
          const std::int32_t r = record();
          b.ClearBit(r);
          m[r - 1] = false;
        }
        break;
      case 6:
        b.AndWith(bitmaps[j]);
        for (std::int32_t r = 1; r <= rc; ++r) {
          m[r - 1] = m[r - 1] && r <= static_cast<std::int32_t>(models[j].size()) && models[j][r - 1];
        }
        break;
      case 7:
        b.OrWith(bitmaps[j]);
        for (std::int32_t r = 1; r <= std::min<std::int32_t>(rc, models[j].size()); ++r) {
          m[r - 1] = m[r - 1] || models[j][r - 1];
        }
        break;
      case 8:
        b.Assign(bitmaps[j]);
        m = models[j];
        break;
      case 9:
        b.ClearAll();
        std::fill(m.begin(), m.end(), false);
        break;
      case 10:
        // Rarely dense: the complement, then back to sparse by clearing.
        if (pick(0, 3) == 0) {
          b.Invert();
          m.flip();
          if (pick(0, 1)) {
            b.Invert();
            m.flip();
          }
        }
        break;
    }
    ASSERT_NO_FATAL_FAILURE(ExpectSame(b, m)) << "step " << step;
  }
}

}  // namespace perf_lock2_bitmap_test
}  // namespace engine
