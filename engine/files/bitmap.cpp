// Record bitmaps: bit operations, counting and stepping.
#include "engine/files/bitmap.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cassert>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

constexpr std::int32_t kWordsPerStep = 256 / sizeof(std::uint32_t);  // allocation step of 256 bytes
constexpr std::uint32_t kAllOnes = 0xFFFFFFFFu;

std::int32_t WordOf(std::int64_t r) { return static_cast<std::int32_t>((r - 1) / 32); }
unsigned BitOf(std::int64_t r) { return static_cast<unsigned>((r - 1) % 32); }

// Bits 0..b of a word.
std::uint32_t BitsUpTo(unsigned b) { return b == 31 ? kAllOnes : (1u << (b + 1)) - 1; }

}  // namespace

void TRecordsBitmap::SetRecordCount(std::int32_t n) {
  if (n == record_count_) return;
  if (n < 0 || n > kMaxRecordCount) {
    throw std::out_of_range("record bitmap: record count " + std::to_string(n) + " outside 0.." +
                            std::to_string(kMaxRecordCount));
  }
  if (n == 0) {
    bits_.reset();
    allocated_ = 0;
    record_count_ = 0;
    word_count_ = 0;
    lo_ = hi_ = 0;
    tail_dirty_ = false;
    return;
  }
  const std::int32_t words = (n + 31) / 32;
  const std::size_t allocation =
      static_cast<std::size_t>((words + kWordsPerStep - 1) / kWordsPerStep) * kWordsPerStep;
  GrowAllocation(allocation);  // new words are zero
  const std::int32_t old_count = record_count_;
  const std::int32_t old_words = word_count_;
  record_count_ = n;
  word_count_ = words;
  if (n > old_count) {
    // Whatever an earlier, larger count or a fill left beyond the old last
    // record must not reappear as records of the grown set: in the old
    // words only inside the range, past them only where the tail may hold
    // bits.
    const std::int64_t in_old_words = std::min<std::int64_t>(n, static_cast<std::int64_t>(old_words) * 32);
    if (old_count + 1 <= in_old_words) ClearRecords(old_count + 1, static_cast<std::int32_t>(in_old_words));
    if (tail_dirty_ && old_words < words) {
      FillWords(old_words, words - 1, 0u);
      // The last word's bits beyond n keep what they held; the word is the
      // set's now, so the range takes it in.
      bits_[words - 1] &= ~BitsUpTo(BitOf(n));
      if (bits_[words - 1] != 0) Widen(words - 1, words);
    }
  } else if (hi_ > words) {
    // The words the set no longer covers keep their bits, as tail.
    tail_dirty_ = true;
    hi_ = words;
    if (lo_ >= hi_) lo_ = hi_ = 0;
  }
  assert(Capacity() % 256 == 0 && Capacity() >= static_cast<std::uint32_t>(word_count_) * 4);
}

void TRecordsBitmap::GrowAllocation(std::size_t words) {
  if (words <= allocated_) return;
  // The old words copied and the new ones zeroed in one move each (a
  // growing vector would set the new words one at a time).
  std::unique_ptr<std::uint32_t[]> grown(new std::uint32_t[words]);
  if (allocated_ > 0) std::memcpy(grown.get(), bits_.get(), allocated_ * sizeof(std::uint32_t));
  std::memset(grown.get() + allocated_, 0, (words - allocated_) * sizeof(std::uint32_t));
  bits_ = std::move(grown);
  allocated_ = words;
}

void TRecordsBitmap::FillWords(std::int32_t from, std::int32_t to, std::uint32_t value) {
  // Whole words of 0 or all ones: a byte fill (the plain word loop costs
  // several times as much on the large sets of big tables).
  assert(value == 0u || value == kAllOnes);
  if (from >= to) return;
  std::memset(bits_.get() + from, value == 0u ? 0 : 0xFF, static_cast<std::size_t>(to - from) * sizeof(std::uint32_t));
}

void TRecordsBitmap::ClearRecords(std::int32_t first, std::int32_t last) {
  // Words outside [lo_, hi_) are zero already: only the part of the records'
  // words inside that range is touched.
  const std::int32_t first_word = WordOf(first);
  const std::int32_t last_word = WordOf(last);
  const std::int32_t from = std::max(first_word, lo_);
  const std::int32_t to = std::min(last_word, hi_ - 1);
  if (from > to) return;
  // The bits of word w that stand for records first..last.
  auto records_of = [&](std::int32_t w) {
    std::uint32_t mask = kAllOnes;
    if (w == first_word) mask &= kAllOnes << BitOf(first);
    if (w == last_word) mask &= BitsUpTo(BitOf(last));
    return mask;
  };
  bits_[from] &= ~records_of(from);
  if (to == from) return;
  FillWords(from + 1, to, 0u);
  bits_[to] &= ~records_of(to);
}

void TRecordsBitmap::Widen(std::int32_t a, std::int32_t b) {
  if (a >= b) return;
  if (lo_ >= hi_) {
    lo_ = a;
    hi_ = b;
  } else {
    lo_ = std::min(lo_, a);
    hi_ = std::max(hi_, b);
  }
}

void TRecordsBitmap::Trim() {
  while (lo_ < hi_ && bits_[lo_] == 0) ++lo_;
  while (hi_ > lo_ && bits_[hi_ - 1] == 0) --hi_;
}

void TRecordsBitmap::CheckRecord(std::int32_t r) const {
  if (r < 1 || r > record_count_) {
    throw std::out_of_range("record bitmap: record " + std::to_string(r) + " outside 1.." +
                            std::to_string(record_count_));
  }
}

// The bits of word w that stand for records 1..RecordCount.
std::uint32_t TRecordsBitmap::ValidBitsOfWord(std::int32_t w) const {
  if (w < word_count_ - 1) return bits_[w];
  if (w >= word_count_) return 0;
  return bits_[w] & BitsUpTo(BitOf(record_count_));
}

bool TRecordsBitmap::IsSet(std::int32_t r) const {
  CheckRecord(r);
  return (bits_[WordOf(r)] >> BitOf(r)) & 1u;
}

void TRecordsBitmap::SetBit(std::int32_t r) {
  CheckRecord(r);
  const std::int32_t w = WordOf(r);
  bits_[w] |= 1u << BitOf(r);
  Widen(w, w + 1);
}

void TRecordsBitmap::ClearBit(std::int32_t r) {
  CheckRecord(r);
  ClearBitsOfWord(WordOf(r), 1u << BitOf(r));
}

void TRecordsBitmap::ClearBitsOfWord(std::int32_t w, std::uint32_t bits) {
  if (w < 0 || w >= word_count_) {
    throw std::out_of_range("record bitmap: word " + std::to_string(w) + " outside 0.." +
                            std::to_string(word_count_ - 1));
  }
  bits_[w] &= ~bits;
  // Only an emptied end word narrows the range here: a full trim could walk
  // a long empty stretch on every clear.
  if (bits_[w] == 0) {
    if (w == lo_) {
      ++lo_;
    } else if (w == hi_ - 1) {
      --hi_;
    }
  }
}

std::int32_t TRecordsBitmap::CountSet() const { return CountSetBefore(record_count_ + 1); }

std::int32_t TRecordsBitmap::CountSetBefore(std::int32_t r) const {
  const std::int64_t last = std::min<std::int64_t>(static_cast<std::int64_t>(r) - 1, record_count_);
  if (last < 1) return 0;
  const std::int32_t last_word = WordOf(last);
  std::int32_t count = 0;
  const std::int32_t full_end = std::min(last_word, hi_);
  for (std::int32_t w = lo_; w < full_end; ++w) {
    const std::uint32_t word = bits_[w];
    if (word == kAllOnes) {
      count += 32;
    } else if (word != 0) {
      count += std::popcount(word);
    }
  }
  return count + std::popcount(bits_[last_word] & BitsUpTo(BitOf(last)));
}

TRecordsBitmap::TSpanSummary TRecordsBitmap::Summarize(std::int32_t first, std::int32_t last) const {
  CheckRecord(first);
  CheckRecord(last);
  TSpanSummary summary;
  if (first > last) return summary;
  const std::int32_t first_word = WordOf(first);
  const std::int32_t last_word = WordOf(last);
  for (std::int32_t w = first_word; w <= last_word; ++w) {
    // The bits of this word that lie in first..last.
    std::uint32_t in_span = kAllOnes;
    if (w == first_word) in_span &= kAllOnes << BitOf(first);
    if (w == last_word) in_span &= BitsUpTo(BitOf(last));
    const std::uint32_t set = bits_[w] & in_span;
    const std::uint32_t clear = ~bits_[w] & in_span;
    const std::int32_t base = w * 32 + 1;
    summary.set_count += std::popcount(set);
    if (set != 0) {
      if (summary.first_set == 0) summary.first_set = base + std::countr_zero(set);
      summary.last_set = base + 31 - std::countl_zero(set);
    }
    if (clear != 0) {
      if (summary.first_clear == 0) summary.first_clear = base + std::countr_zero(clear);
      summary.last_clear = base + 31 - std::countl_zero(clear);
    }
  }
  return summary;
}

bool TRecordsBitmap::FindNext(std::int32_t& p, std::int32_t c, std::int32_t& k) const {
  if (c <= 0) return true;
  std::int32_t passed = 0;
  std::int64_t r = std::max<std::int64_t>({p, 0, static_cast<std::int64_t>(lo_) * 32}) + 1;
  const std::int64_t end = std::min<std::int64_t>(record_count_, static_cast<std::int64_t>(hi_) * 32);
  while (r <= end) {
    const std::int32_t w = WordOf(r);
    const unsigned b = BitOf(r);
    const std::uint32_t word = ValidBitsOfWord(w) & (kAllOnes << b);
    if (b == 0 && word == kAllOnes && c - passed > 32) {
      passed += 32;
      k += 32;
      p = (w + 1) * 32;
      r = static_cast<std::int64_t>(p) + 1;
    } else if (word == 0) {
      r = static_cast<std::int64_t>(w + 1) * 32 + 1;
    } else {
      p = w * 32 + std::countr_zero(word) + 1;
      ++k;
      if (++passed == c) return true;
      r = static_cast<std::int64_t>(p) + 1;
    }
  }
  return false;
}

bool TRecordsBitmap::FindPrior(std::int32_t& p, std::int32_t c, std::int32_t& k) const {
  if (c <= 0) return true;
  std::int32_t passed = 0;
  std::int64_t r = std::min<std::int64_t>(
      {static_cast<std::int64_t>(p) - 1, record_count_, static_cast<std::int64_t>(hi_) * 32});
  const std::int64_t first = static_cast<std::int64_t>(lo_) * 32 + 1;
  while (r >= first) {
    const std::int32_t w = WordOf(r);
    const unsigned b = BitOf(r);
    const std::uint32_t word = ValidBitsOfWord(w) & BitsUpTo(b);
    if (b == 31 && word == kAllOnes && c - passed > 32) {
      passed += 32;
      k -= 32;
      p = w * 32 + 1;
      r = p - 1;
    } else if (word == 0) {
      r = static_cast<std::int64_t>(w) * 32;
    } else {
      p = w * 32 + (31 - std::countl_zero(word)) + 1;
      --k;
      if (++passed == c) return true;
      r = p - 1;
    }
  }
  return false;
}

void TRecordsBitmap::AndWith(const TRecordsBitmap& other) {
  // Only the words inside both ranges can keep bits: ours outside the
  // other's range are cleared as a block, so a full set anded with a sparse
  // one costs a fill, not a word-by-word pass. (The other's range lies below
  // its word count; its words past that count are clear for it.)
  const std::int32_t end = std::min(hi_, word_count_);
  if (lo_ >= end) return;
  const std::int32_t from = std::clamp(other.lo_, lo_, end);
  const std::int32_t to = std::clamp(std::min(other.hi_, other.word_count_), from, end);
  FillWords(lo_, from, 0u);
  for (std::int32_t w = from; w < to; ++w) bits_[w] &= other.ValidBitsOfWord(w);
  FillWords(to, end, 0u);
  lo_ = from;
  hi_ = to;
  Trim();
  if (lo_ >= hi_) lo_ = hi_ = 0;
}

void TRecordsBitmap::OrWith(const TRecordsBitmap& other) {
  const std::int32_t end = std::min({word_count_, other.word_count_, other.hi_});
  for (std::int32_t w = other.lo_; w < end; ++w) bits_[w] |= other.ValidBitsOfWord(w);
  Widen(other.lo_, end);
}

void TRecordsBitmap::Invert() {
  for (std::int32_t w = 0; w < word_count_; ++w) bits_[w] = ~bits_[w];
  Widen(0, word_count_);
  Trim();
}

void TRecordsBitmap::ClearAll() {
  // The words outside [lo_, hi_) are zero already, the tail unless marked.
  FillWords(lo_, hi_, 0u);
  if (tail_dirty_) FillWords(word_count_, static_cast<std::int32_t>(allocated_), 0u);
  lo_ = hi_ = 0;
  tail_dirty_ = false;
}

void TRecordsBitmap::SetAll() {
  FillWords(0, static_cast<std::int32_t>(allocated_), kAllOnes);
  lo_ = 0;
  hi_ = word_count_;
  tail_dirty_ = static_cast<std::size_t>(word_count_) < allocated_;
}

void TRecordsBitmap::Assign(const TRecordsBitmap& other) {
  if (&other == this) return;
  GrowAllocation(other.allocated_);
  SetRecordCount(other.record_count_);
  // Both ranges lie below the common word count now: clear ours and copy
  // the other's. Of the tail, the words within the other's allocation become
  // its words; ours beyond it keep their values, as a whole copy would leave
  // them.
  FillWords(lo_, hi_, 0u);
  lo_ = hi_ = 0;
  if (tail_dirty_ || other.tail_dirty_) {
    std::copy(other.bits_.get() + word_count_, other.bits_.get() + other.allocated_, bits_.get() + word_count_);
    tail_dirty_ = true;
  }
  if (other.lo_ < other.hi_) {
    std::copy(other.bits_.get() + other.lo_, other.bits_.get() + other.hi_, bits_.get() + other.lo_);
  }
  Widen(other.lo_, other.hi_);
}

}  // namespace engine
