// Record bitmaps: sets of 1-based record numbers of one table, one bit per
// record, with counting and stepping over the set records; and the
// process-wide pool that recycles them.
//
// Record r is bit (r - 1) mod 32 (least significant first) of 32-bit word
// (r - 1) div 32. The allocation grows in steps of 256 bytes (2048 records),
// never shrinks (except to nothing for a count of 0), and is cleared, filled
// and copied whole. Bits beyond RecordCount are never counted or stepped over.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class TRecordsBitmap {
 public:
  TRecordsBitmap() = default;
  TRecordsBitmap(const TRecordsBitmap&) = delete;
  TRecordsBitmap& operator=(const TRecordsBitmap&) = delete;

  // Covers records 1..n. Records that a growth adds start clear; bits of
  // records beyond a smaller n keep their values but leave the set. A count
  // of 0 releases the allocation. n must lie in 0..kMaxRecordCount.
  void SetRecordCount(std::int32_t n);

  std::int32_t RecordCount() const { return record_count_; }
  std::int32_t BitCount() const { return word_count_ * 32; }
  std::int32_t WordCount() const { return word_count_; }
  // Bytes allocated: a multiple of 256, at least WordCount() * 4.
  std::uint32_t Capacity() const { return static_cast<std::uint32_t>(allocated_ * sizeof(std::uint32_t)); }
  const std::uint32_t* Bits() const { return bits_.get(); }

  // r must lie in 1..RecordCount(); otherwise std::out_of_range.
  bool IsSet(std::int32_t r) const;
  void SetBit(std::int32_t r);
  void ClearBit(std::int32_t r);
  // Clears the bits of `bits` in word w (0..WordCount() - 1): records
  // 32w + 1 .. 32w + 32, least significant first.
  void ClearBitsOfWord(std::int32_t w, std::uint32_t bits);

  // Set records among 1..RecordCount().
  std::int32_t CountSet() const;
  // Set records among 1..r - 1 (r beyond the last record counts them all).
  std::int32_t CountSetBefore(std::int32_t r) const;

  // What records first..last (1 <= first <= last <= RecordCount()) hold, read
  // a word at a time: how many are set, the first and last set one and the
  // first and last clear one (0 where there is none).
  struct TSpanSummary {
    std::int32_t set_count = 0;
    std::int32_t first_set = 0;
    std::int32_t last_set = 0;
    std::int32_t first_clear = 0;
    std::int32_t last_clear = 0;
  };
  TSpanSummary Summarize(std::int32_t first, std::int32_t last) const;

  // Steps forward from record p over set records p + 1, p + 2, ...: each one
  // met becomes p and adds 1 to k. True once c were passed; false when the
  // last record is passed first (p then is the last set record met). A count
  // of c <= 0 is true at once and moves nothing.
  bool FindNext(std::int32_t& p, std::int32_t c, std::int32_t& k) const;
  // The same backward over p - 1, p - 2, ... 1; each one met subtracts 1 from k.
  bool FindPrior(std::int32_t& p, std::int32_t c, std::int32_t& k) const;

  // Set operations with another bitmap; records the other one does not cover
  // count as clear in it.
  void AndWith(const TRecordsBitmap& other);
  void OrWith(const TRecordsBitmap& other);
  // Complements every word in use (bits beyond RecordCount() included).
  void Invert();
  // Every allocated byte to 0 / to 255.
  void ClearAll();
  void SetAll();
  // Becomes a copy of `other`: its count, and at least its allocation.
  void Assign(const TRecordsBitmap& other);

  static constexpr std::int32_t kMaxRecordCount = 0x7FFFFFFF - 31;

 private:
  void CheckRecord(std::int32_t r) const;
  std::uint32_t ValidBitsOfWord(std::int32_t w) const;
  void ClearRecords(std::int32_t first, std::int32_t last);
  // Takes the allocation to `words` words at least; new words are zero.
  void GrowAllocation(std::size_t words);
  // Words [from, to) of the allocation to `value` (0 or all ones).
  void FillWords(std::int32_t from, std::int32_t to, std::uint32_t value);
  // Takes words [a, b) into the range that may hold set bits.
  void Widen(std::int32_t a, std::int32_t b);
  // Drops the zero words at both ends of that range.
  void Trim();

  std::unique_ptr<std::uint32_t[]> bits_;  // the allocation, in words
  std::size_t allocated_ = 0;              // its words
  std::int32_t record_count_ = 0;
  std::int32_t word_count_ = 0;
  // The words below word_count_ outside [lo_, hi_) are zero (lo_ == hi_: all
  // are); hi_ <= word_count_. The words from word_count_ on (the tail: what a
  // fill or a smaller count left there) are zero unless tail_dirty_. Counting
  // and stepping look only inside the range; clearing touches only it and a
  // marked tail.
  std::int32_t lo_ = 0;
  std::int32_t hi_ = 0;
  bool tail_dirty_ = false;
};

// Hands pooled bitmaps back to the process-wide pool when their owner lets go
// (freed instead when the pool is full or not running).
struct TRecordsBitmapRecycler {
  void operator()(TRecordsBitmap* bitmap) const noexcept;
};
using TRecordsBitmapPtr = std::unique_ptr<TRecordsBitmap, TRecordsBitmapRecycler>;

// A pool of up to kMaxSpares spare bitmaps, safe to share between threads.
class TRecordsBitmapStack {
 public:
  static constexpr std::size_t kMaxSpares = 64;

  TRecordsBitmapStack();
  TRecordsBitmapStack(const TRecordsBitmapStack&) = delete;
  TRecordsBitmapStack& operator=(const TRecordsBitmapStack&) = delete;

  // The last spare, cleared (it keeps the RecordCount of its last use), or a
  // new empty bitmap when there is none.
  TRecordsBitmapPtr Pop();
  // Keeps the bitmap as a spare, or frees it when the pool is full; the
  // reference becomes empty. Nothing for an empty reference.
  void Push(TRecordsBitmapPtr& bitmap);
  // Takes ownership of a bitmap that is not in any pool.
  void Adopt(TRecordsBitmap* bitmap) noexcept;
  std::size_t SpareCount() const;

 private:
  mutable std::mutex lock_;
  std::vector<std::unique_ptr<TRecordsBitmap>> spares_;
};

// Start and stop of the process-wide pool (support library start and stop).
// Finalizing frees every spare; bitmaps still in use are freed when released.
void InitializeBitmapPool();
void FinalizeBitmapPool();

// A bitmap from the process-wide pool (a new one when the pool is not running).
TRecordsBitmapPtr NewRecordsBitmap();
// Returns a bitmap to the process-wide pool; the reference becomes empty.
void ReleaseRecordsBitmap(TRecordsBitmapPtr& bitmap);
// Spares held by the process-wide pool (0 when it is not running).
std::size_t PooledRecordsBitmapCount();

}  // namespace engine
