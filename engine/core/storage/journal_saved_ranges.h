// The ranges of one file whose images a running rollback journal has saved
// (rollback_journal.h): sorted by position, never overlapping nor touching
// (two that would touch are one). They are kept in one vector: a flush
// saves a few ranges, mostly in position order, so that marking one is
// mostly an append or a widening of the last, with no allocation once the
// vector has grown.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class TSavedRanges {
 public:
  struct TRange {
    std::int64_t start;
    std::int64_t end;  // exclusive
  };

  void Clear() noexcept { ranges_.clear(); }
  std::size_t Size() const { return ranges_.size(); }
  const TRange& operator[](std::size_t i) const { return ranges_[i]; }

  // The index of the first range that starts after `position` (Size() when
  // none does).
  std::size_t UpperBound(std::int64_t position) const {
    if (ranges_.empty() || ranges_.back().start <= position) return ranges_.size();
    const auto it = std::upper_bound(ranges_.begin(), ranges_.end(), position,
                                     [](std::int64_t p, const TRange& range) { return p < range.start; });
    return static_cast<std::size_t>(it - ranges_.begin());
  }

  // Marks [start, end) saved (start < end); it overlaps no saved range. It
  // joins the ranges it touches.
  void Mark(std::int64_t start, std::int64_t end) {
    const std::size_t next = UpperBound(start);
    const bool after_previous = next > 0 && ranges_[next - 1].end == start;
    const bool before_next = next < ranges_.size() && ranges_[next].start == end;
    if (after_previous && before_next) {
      ranges_[next - 1].end = ranges_[next].end;
      ranges_.erase(ranges_.begin() + static_cast<std::ptrdiff_t>(next));
    } else if (after_previous) {
      ranges_[next - 1].end = end;
    } else if (before_next) {
      ranges_[next].start = start;
    } else {
      ranges_.insert(ranges_.begin() + static_cast<std::ptrdiff_t>(next), TRange{start, end});
    }
  }

 private:
  std::vector<TRange> ranges_;
};

}  // namespace engine
