/*
 * Checks the bitmap that marks records of a set, and the pools that recycle such bitmaps. A slow
 * model, a vector of bools, takes the same random operations as the real bitmap, and after each
 * step the two are compared over the whole allocation, so stray bits past the last record count
 * too. Fixed cases then pin down sizing, stepping, growing, set operations and refused record
 * numbers. The pool tests share one process-wide pool, so they start it before use and finalize it
 * when done.
 */
#include "engine/files/bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

namespace engine {
namespace {

// A plain model of a bitmap: every allocated bit and the record count.
struct Model {
  // Record r is bits[r - 1]. The size follows the allocation, not the count, so bits past the last
  // record exist and may be set.
  std::vector<bool> bits;  // the whole allocation
  std::int32_t count = 0;

  // Words in use, rounded up: 32 records need 1 word, 33 need 2.
  std::int32_t Words() const { return (count + 31) / 32; }

  // Shrinking keeps both the allocation and the bits cut off; only a count of 0 gives the memory
  // back.
  void SetRecordCount(std::int32_t n) {
    if (n == count) return;
    if (n == 0) {
      bits.clear();
      count = 0;
      return;
    }
    // Allocation grows in steps of 64 words, which is 2048 bits or 256 bytes. For 2049 records
    // that is 65 words, so 2 steps and 4096 bits.
    const std::size_t allocation_bits = static_cast<std::size_t>(((n + 31) / 32 + 63) / 64) * 64 * 32;
    if (allocation_bits > bits.size()) bits.resize(allocation_bits, false);
    // Bits of the new records may be left over from a larger count, or from a fill or inversion
    // that reached past the last record, so they are cleared here.
    for (std::int32_t r = count + 1; r <= n; ++r) bits[r - 1] = false;
    count = n;
  }
  // The count is tested as well as the bit, since a set bit past the last record is no record.
  bool Has(std::int32_t r) const { return r >= 1 && r <= count && bits[r - 1]; }
  // Counts strictly before r, so CountBefore(count + 1) gives the total; an r past that gives the
  // same total.
  std::int32_t CountBefore(std::int32_t r) const {
    std::int32_t n = 0;
    for (std::int32_t i = 1; i < r && i <= count; ++i) n += bits[i - 1];
    return n;
  }
  // Moves p to each set record it passes and adds 1 to k. When the records run out it returns
  // false, but p and k keep the progress made so far. A c of 0 or less succeeds and changes
  // nothing.
  bool FindNext(std::int32_t& p, std::int32_t c, std::int32_t& k) const {
    if (c <= 0) return true;
    std::int32_t passed = 0;
    // A negative p starts at record 1, just as 0 does.
    for (std::int32_t r = std::max(p, 0) + 1; r <= count; ++r) {
      if (!bits[r - 1]) continue;
      p = r;
      ++k;
      if (++passed == c) return true;
    }
    return false;
  }
  // Mirror of FindNext: k goes down by 1 for each set record passed.
  bool FindPrior(std::int32_t& p, std::int32_t c, std::int32_t& k) const {
    if (c <= 0) return true;
    std::int32_t passed = 0;
    // A p far past the end starts at the last record: with p 1000 and 40 records the look begins
    // at 40.
    for (std::int32_t r = std::min(p - 1, count); r >= 1; --r) {
      if (!bits[r - 1]) continue;
      p = r;
      --k;
      if (++passed == c) return true;
    }
    return false;
  }
  // Works on whole words, tail bits included. Has() is false past the other's count, so everything
  // there becomes clear here.
  void AndWith(const Model& o) {
    for (std::int32_t i = 0; i < Words() * 32; ++i) bits[i] = bits[i] && o.Has(i + 1);
  }
  // Stops at the shorter of the two in words. Set tail bits of the other do not come over, because
  // Has() hides them.
  void OrWith(const Model& o) {
    for (std::int32_t i = 0; i < std::min(Words(), o.Words()) * 32; ++i) bits[i] = bits[i] || o.Has(i + 1);
  }
  // Flips the tail of the last word too: with 40 records, bits 41 to 64 change as well.
  void Invert() {
    for (std::int32_t i = 0; i < Words() * 32; ++i) bits[i] = !bits[i];
  }
  // Covers the whole allocation, beyond even the last word in use.
  void Fill(bool v) { std::fill(bits.begin(), bits.end(), v); }
  void Assign(const Model& o) {
    // The source may hold more memory than its count needs, after shrinking, so room is made for
    // its whole allocation before the copy below. A larger allocation here is kept, unless the
    // source has no records.
    if (bits.size() < o.bits.size()) bits.resize(o.bits.size(), false);
    SetRecordCount(o.count);
    std::copy(o.bits.begin(), o.bits.end(), bits.begin());
  }
};

// The bitmap's whole allocation, bit by bit, must equal the model's.
void ExpectSame(const TRecordsBitmap& b, const Model& m) {
  ASSERT_EQ(b.RecordCount(), m.count);
  ASSERT_EQ(b.WordCount(), m.Words());
  ASSERT_EQ(b.BitCount(), m.Words() * 32);
  // Capacity is in bytes, the model's size in bits.
  ASSERT_EQ(static_cast<std::size_t>(b.Capacity()) * 8, m.bits.size());
  ASSERT_EQ(b.Capacity() % 256, 0u);
  for (std::size_t i = 0; i < m.bits.size(); ++i) {
    // Record r lives in word (r - 1) / 32 at bit (r - 1) % 32, so record 33 is bit 0 of the second
    // word.
    ASSERT_EQ(((b.Bits()[i / 32] >> (i % 32)) & 1u) != 0, m.bits[i]) << "bit " << i;
  }
}

TEST(RecordsBitmap, RandomOperationsMatchAPlainModel) {
  // The fixed seed repeats the same run of steps, so a failing step number can be reached again.
  std::mt19937 gen(20240611);
  auto pick = [&](std::int32_t lo, std::int32_t hi) {
    return std::uniform_int_distribution<std::int32_t>(lo, hi)(gen);
  };
  // Two bitmaps, so that the operations with a second operand meet differing counts and
  // allocations.
  TRecordsBitmap bitmaps[2];
  Model models[2];
  // Counts near word and allocation boundaries (32 records, 2048 records).
  const std::int32_t counts[] = {0, 1, 31, 32, 33, 40, 63, 64, 65, 2047, 2048, 2049, 3000, 4100};

  for (int step = 0; step < 6000; ++step) {
    const int i = pick(0, 1);
    TRecordsBitmap& b = bitmaps[i];
    Model& m = models[i];
    const std::int32_t rc = m.count;
    // Setting a bit has two of the fourteen chances and stepping has three; the others have one
    // each.
    switch (pick(0, 13)) {
      case 0: {
        // One time in four any count up to 4200, otherwise one of the boundary counts above.
        const std::int32_t n = pick(0, 3) == 0 ? pick(0, 4200) : counts[pick(0, 13)];
        b.SetRecordCount(n);
        m.SetRecordCount(n);
        break;
      }
      case 1:
      case 2:
        if (rc > 0) {
          const std::int32_t r = pick(1, rc);
          b.SetBit(r);
          m.bits[r - 1] = true;
        }
        break;
      case 3:
        if (rc > 0) {
          const std::int32_t r = pick(1, rc);
          b.ClearBit(r);
          m.bits[r - 1] = false;
        }
        break;
      case 4:
        if (rc > 0) {
          const std::int32_t r = pick(1, rc);
          ASSERT_EQ(b.IsSet(r), m.Has(r)) << r;
        }
        break;
      case 5:
        b.AndWith(bitmaps[1 - i]);
        m.AndWith(models[1 - i]);
        break;
      case 6:
        b.OrWith(bitmaps[1 - i]);
        m.OrWith(models[1 - i]);
        break;
      case 7:
        b.Invert();
        m.Invert();
        break;
      case 8:
        if (pick(0, 1)) {
          b.ClearAll();
          m.Fill(false);
        } else {
          b.SetAll();
          m.Fill(true);
        }
        break;
      case 9:
        b.Assign(bitmaps[1 - i]);
        m.Assign(models[1 - i]);
        break;
      case 10: {
        ASSERT_EQ(b.CountSet(), m.CountBefore(rc + 1));
        // Unlike IsSet, CountSetBefore accepts numbers outside the set, so the range runs over
        // both ends.
        const std::int32_t r = pick(-2, rc + 40);
        ASSERT_EQ(b.CountSetBefore(r), m.CountBefore(r)) << r;
        break;
      }
      case 11:
      case 12:
      case 13: {
        std::int32_t p = pick(-1, rc + 2), mp = p;
        const bool forward = pick(0, 1);
        std::int32_t c = pick(0, 3);
        if (pick(0, 1)) {
          // Exactly the set records up to some target: stops on word edges.
          const std::int32_t target = pick(0, rc + 1);
          // Counts the set records between p and the target. With 3, 7 and 40 set, p 3 and target
          // 40 going forward, this is 3 - 1 = 2, and two steps end exactly on 40.
          c = forward ? m.CountBefore(target + 1) - m.CountBefore(std::max(p, 0) + 1)
                      : m.CountBefore(std::min(p, rc + 1)) - m.CountBefore(target);
          // The count is negative when the target lies on the wrong side of p. One time in three a
          // further step is asked for, which goes past the target or runs out of records.
          c = std::max(c, 0) + pick(0, 2) / 2;
        }
        // A start other than 0 shows that k is adjusted, not overwritten.
        std::int32_t k = pick(-5, 5), mk = k;
        const bool found = forward ? b.FindNext(p, c, k) : b.FindPrior(p, c, k);
        const bool expected = forward ? m.FindNext(mp, c, mk) : m.FindPrior(mp, c, mk);
        ASSERT_EQ(found, expected) << (forward ? "next" : "prior") << " c=" << c;
        // Compared after a failed search as well, since p and k must then show how far it got.
        ASSERT_EQ(p, mp);
        ASSERT_EQ(k, mk);
        break;
      }
    }
    // The fatal asserts inside ExpectSame only leave that function; this wrapper ends the test at
    // the first step that differs.
    ASSERT_NO_FATAL_FAILURE(ExpectSame(b, m)) << "step " << step;
  }
}

TEST(RecordsBitmap, SummariesOfSpansMatchARecordByRecordLook) {
  std::mt19937 gen(20261214);
  auto pick = [&](std::int32_t lo, std::int32_t hi) {
    return std::uniform_int_distribution<std::int32_t>(lo, hi)(gen);
  };
  for (const std::int32_t count : {1, 31, 32, 33, 64, 65, 300, 2049}) {
    // Densities 0 and 100 give spans with no set or no clear record, whose first and last must
    // stay 0.
    for (const int density : {0, 1, 50, 99, 100}) {
      TRecordsBitmap b;
      b.SetRecordCount(count);
      // One element more than the count, so that it can be indexed by record number; element 0 is
      // unused.
      std::vector<bool> set(static_cast<std::size_t>(count) + 1, false);
      for (std::int32_t r = 1; r <= count; ++r) {
        if (pick(0, 99) < density) {
          b.SetBit(r);
          set[r] = true;
        }
      }
      for (int trial = 0; trial < 200; ++trial) {
        std::int32_t first = pick(1, count);
        std::int32_t last = pick(1, count);
        if (first > last) std::swap(first, last);
        TRecordsBitmap::TSpanSummary want;
        for (std::int32_t r = first; r <= last; ++r) {
          if (set[r]) {
            ++want.set_count;
            // 0 is no record number, so it serves as "none found yet".
            if (want.first_set == 0) want.first_set = r;
            want.last_set = r;
          } else {
            if (want.first_clear == 0) want.first_clear = r;
            want.last_clear = r;
          }
        }
        const TRecordsBitmap::TSpanSummary got = b.Summarize(first, last);
        SCOPED_TRACE(::testing::Message() << count << " records, " << density << " %, " << first << ".." << last);
        EXPECT_EQ(got.set_count, want.set_count);
        EXPECT_EQ(got.first_set, want.first_set);
        EXPECT_EQ(got.last_set, want.last_set);
        EXPECT_EQ(got.first_clear, want.first_clear);
        EXPECT_EQ(got.last_clear, want.last_clear);
      }
    }
  }
  TRecordsBitmap b;
  b.SetRecordCount(10);
  EXPECT_THROW(b.Summarize(0, 5), std::out_of_range);
  EXPECT_THROW(b.Summarize(3, 11), std::out_of_range);
}

TEST(RecordsBitmap, SizingRoundsToWordsAndAllocationSteps) {
  TRecordsBitmap b;
  EXPECT_EQ(b.RecordCount(), 0);
  EXPECT_EQ(b.Capacity(), 0u);
  EXPECT_EQ(b.WordCount(), 0);
  b.SetRecordCount(33);
  EXPECT_EQ(b.WordCount(), 2);
  EXPECT_EQ(b.BitCount(), 64);
  EXPECT_EQ(b.Capacity(), 256u);
  // Dropping to one word shortens WordCount but leaves the 256 bytes in place.
  b.SetRecordCount(32);
  EXPECT_EQ(b.WordCount(), 1);
  EXPECT_EQ(b.Capacity(), 256u);
  b.SetRecordCount(2049);
  EXPECT_EQ(b.Capacity(), 512u);
  b.SetRecordCount(10);
  EXPECT_EQ(b.Capacity(), 512u) << "never shrinks";
  b.SetRecordCount(0);
  EXPECT_EQ(b.Capacity(), 0u);
  EXPECT_EQ(b.WordCount(), 0);
  EXPECT_EQ(b.CountSet(), 0);
}

TEST(RecordsBitmap, CountsAndStepsOverThreeSetRecords) {
  TRecordsBitmap b;
  b.SetRecordCount(40);
  for (std::int32_t r : {3, 7, 40}) b.SetBit(r);
  EXPECT_EQ(b.CountSet(), 3);
  EXPECT_EQ(b.CountSetBefore(7), 1);
  EXPECT_EQ(b.CountSetBefore(41), 3);
  EXPECT_EQ(b.CountSetBefore(1), 0);

  struct Step {
    bool forward;
    std::int32_t p, c;
    bool found;
    std::int32_t p_after, k_after;
  };
  // For example, two steps on from 7 find only 40: the result is false, p stays at 40 and k is 1.
  // Two steps back from 41 pass 40 and land on 7, with k at -2.
  const Step steps[] = {
      {true, 3, 1, true, 7, 1},    {true, 7, 2, false, 40, 1},     {false, 7, 1, true, 3, -1},
      {true, 0, 3, true, 40, 3},   {true, 40, 1, false, 40, 0},    {false, 3, 1, false, 3, 0},
      {false, 41, 2, true, 7, -2}, {false, 1000, 1, true, 40, -1}, {true, -7, 1, true, 3, 1},
  };
  for (const Step& s : steps) {
    std::int32_t p = s.p, k = 0;
    EXPECT_EQ(s.forward ? b.FindNext(p, s.c, k) : b.FindPrior(p, s.c, k), s.found) << s.p << "/" << s.c;
    EXPECT_EQ(p, s.p_after) << s.p << "/" << s.c;
    EXPECT_EQ(k, s.k_after) << s.p << "/" << s.c;
  }
}

TEST(RecordsBitmap, BitsBeyondTheLastRecordAreNeverRecords) {
  TRecordsBitmap b;
  b.SetRecordCount(40);
  // Also sets bits past record 40, which neither the count nor the steps below may see.
  b.SetAll();
  EXPECT_EQ(b.CountSet(), 40);
  std::int32_t p = 0, k = 0;
  EXPECT_FALSE(b.FindNext(p, 100, k));
  EXPECT_EQ(p, 40);
  EXPECT_EQ(k, 40);
  p = 1000;
  k = 0;
  EXPECT_TRUE(b.FindPrior(p, 40, k));
  EXPECT_EQ(p, 1);

  b.ClearAll();
  b.Invert();
  EXPECT_EQ(b.CountSet(), 40);
}

TEST(RecordsBitmap, GrowingStartsTheNewRecordsClear) {
  struct Case {
    const char* what;
    void (*prepare)(TRecordsBitmap&);
  };
  const Case cases[] = {
      {"fill then shrink", [](TRecordsBitmap& b) { b.SetAll(); }},
      {"invert covers the tail of the last word", [](TRecordsBitmap& b) { b.Invert(); }},
      {"single stale bit", [](TRecordsBitmap& b) { b.SetBit(50); }},
  };
  for (const Case& c : cases) {
    TRecordsBitmap b;
    b.SetRecordCount(50);
    c.prepare(b);
    // Records 1 to 20 survive the shrink to 20, so only their bits may remain: 20 after the fill
    // or inversion, 0 after the single bit at 50.
    const std::int32_t kept = b.CountSetBefore(21);
    b.SetRecordCount(20);
    b.SetRecordCount(50);  // back within the same allocation
    EXPECT_EQ(b.CountSet(), kept) << c.what;
    EXPECT_FALSE(b.IsSet(50)) << c.what;
    b.SetRecordCount(5000);  // and into a larger allocation
    EXPECT_EQ(b.CountSet(), kept) << c.what;
    EXPECT_EQ(b.CountSetBefore(21), kept) << c.what;
  }
}

TEST(RecordsBitmap, SetOperationsTreatRecordsTheOtherLacksAsClear) {
  TRecordsBitmap big, small;
  big.SetRecordCount(100);
  big.SetAll();
  small.SetRecordCount(40);
  small.SetAll();  // also sets the 24 tail bits of its last word
  small.ClearBit(1);

  TRecordsBitmap anded;
  anded.Assign(big);
  anded.AndWith(small);
  // Records 2 to 40: record 1 was cleared in the smaller set, and 41 to 100 are not in it.
  EXPECT_EQ(anded.CountSet(), 39);
  EXPECT_FALSE(anded.IsSet(41));

  TRecordsBitmap ored;
  ored.SetRecordCount(100);
  ored.OrWith(small);
  EXPECT_EQ(ored.CountSet(), 39);
  EXPECT_FALSE(ored.IsSet(50));
}

TEST(RecordsBitmap, AssignCopiesCountAndAllocation) {
  TRecordsBitmap source, copy;
  source.SetRecordCount(3000);
  source.SetBit(1);
  source.SetBit(2999);
  copy.SetRecordCount(10);
  copy.SetAll();
  copy.Assign(source);
  EXPECT_EQ(copy.RecordCount(), 3000);
  EXPECT_EQ(copy.Capacity(), source.Capacity());
  EXPECT_EQ(copy.CountSet(), 2);
  EXPECT_TRUE(copy.IsSet(2999));
  // Assigning a bitmap to itself must keep its contents.
  copy.Assign(copy);
  EXPECT_EQ(copy.CountSet(), 2);
  TRecordsBitmap empty;
  copy.Assign(empty);
  EXPECT_EQ(copy.RecordCount(), 0);
  EXPECT_EQ(copy.Capacity(), 0u);
}

TEST(RecordsBitmap, RecordNumbersOutsideTheSetAreRefused) {
  TRecordsBitmap b;
  // With no records even number 1 is out of range.
  EXPECT_THROW(b.IsSet(1), std::out_of_range);
  b.SetRecordCount(40);
  // 64 lies within the last word in use but past the last record, so the check must go by the
  // count and not by the words.
  for (std::int32_t r : {0, -1, 41, 64, 0x7FFFFFFF}) {
    EXPECT_THROW(b.IsSet(r), std::out_of_range) << r;
    EXPECT_THROW(b.SetBit(r), std::out_of_range) << r;
    EXPECT_THROW(b.ClearBit(r), std::out_of_range) << r;
  }
  EXPECT_THROW(b.SetRecordCount(-1), std::out_of_range);
  EXPECT_THROW(b.SetRecordCount(TRecordsBitmap::kMaxRecordCount + 1), std::out_of_range);
  // Refused calls leave the count and the bits as they were.
  EXPECT_EQ(b.RecordCount(), 40);
  EXPECT_EQ(b.CountSet(), 0);
}

TEST(RecordsBitmapPool, KeepsAtMostSixtyFourSpares) {
  TRecordsBitmapStack stack;
  std::vector<TRecordsBitmapPtr> taken;
  // One more than the stack keeps, so the last push finds it full; the caller's pointer must
  // become null even then.
  for (int i = 0; i < 65; ++i) taken.push_back(stack.Pop());
  for (auto& b : taken) {
    stack.Push(b);
    EXPECT_EQ(b, nullptr);
  }
  EXPECT_EQ(stack.SpareCount(), TRecordsBitmapStack::kMaxSpares);
  TRecordsBitmapPtr none;
  stack.Push(none);
  EXPECT_EQ(stack.SpareCount(), TRecordsBitmapStack::kMaxSpares);
  // Popped spares go back to the process-wide pool, not to this stack.
  (void)stack.Pop();
  EXPECT_EQ(stack.SpareCount(), TRecordsBitmapStack::kMaxSpares - 1);
}

TEST(RecordsBitmapPool, PopGivesAClearedBitmapThatKeepsItsLastCount) {
  TRecordsBitmapStack stack;
  TRecordsBitmapPtr b = stack.Pop();
  b->SetRecordCount(500);
  b->SetAll();
  // Kept to prove that the pop hands back the same object and not a new one.
  TRecordsBitmap* const address = b.get();
  stack.Push(b);
  TRecordsBitmapPtr again = stack.Pop();
  EXPECT_EQ(again.get(), address);
  EXPECT_EQ(again->RecordCount(), 500);
  EXPECT_EQ(again->CountSet(), 0);
  // Looks at every allocated word, since CountSet alone would miss bits past the last record.
  for (std::uint32_t w = 0; w < again->Capacity() / 4; ++w) EXPECT_EQ(again->Bits()[w], 0u);
}

TEST(RecordsBitmapPool, ProcessPoolRecyclesOnlyWhileRunning) {
  // Brings the pool to a known stopped state, whatever ran before in this process.
  FinalizeBitmapPool();
  {
    TRecordsBitmapPtr loose = NewRecordsBitmap();
    ASSERT_NE(loose, nullptr);
  }
  EXPECT_EQ(PooledRecordsBitmapCount(), 0u);

  InitializeBitmapPool();
  // Held across FinalizeBitmapPool below, to cover a bitmap let go when there is no pool left.
  TRecordsBitmapPtr outlives_pool = NewRecordsBitmap();
  {
    TRecordsBitmapPtr a = NewRecordsBitmap();
    TRecordsBitmapPtr b = NewRecordsBitmap();
    ReleaseRecordsBitmap(a);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(PooledRecordsBitmapCount(), 1u);
  }  // b goes back when its owner lets go
  EXPECT_EQ(PooledRecordsBitmapCount(), 2u);
  // Takes one of the two spares, so the pool count falls back to 1.
  TRecordsBitmapPtr reused = NewRecordsBitmap();
  EXPECT_EQ(PooledRecordsBitmapCount(), 1u);

  FinalizeBitmapPool();
  EXPECT_EQ(PooledRecordsBitmapCount(), 0u);
  outlives_pool.reset();  // freed, no pool to return to
  reused.reset();
  EXPECT_EQ(PooledRecordsBitmapCount(), 0u);
}

TEST(RecordsBitmapPool, SharedSafelyBetweenThreads) {
  InitializeBitmapPool();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 2000; ++i) {
        TRecordsBitmapPtr b = NewRecordsBitmap();
        b->SetRecordCount(100 + t);
        b->SetBit(1 + i % 100);
        // A recycled bitmap that still carried a bit from its last user would count more than 1
        // here.
        EXPECT_EQ(b->CountSet(), 1);
        // Odd rounds release by call, even rounds by the pointer's end of life; both ways must
        // stand up to the other threads.
        if (i % 2) ReleaseRecordsBitmap(b);
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_LE(PooledRecordsBitmapCount(), TRecordsBitmapStack::kMaxSpares);
  EXPECT_GE(PooledRecordsBitmapCount(), 1u);
  FinalizeBitmapPool();
}

}  // namespace
}  // namespace engine
