// Searches within one index page. All but ScanRange bisect the expanded
// entries: probe the middle entry (the lower middle for an even count),
// narrow to the upper or lower half; when the key is not met, the bisection
// ends between the last smaller and the first greater entry.
#include <cstdint>
#include <cstring>

#include "engine/core/storage/index_page.h"
#include "engine/files/bitmap.h"

namespace engine {

void TPage::CheckNotEmpty() const {
  if (entry_count_ <= 0) Fail(ENGINE_INDEXCORRUPT);
}

namespace {

// The sign of memcmp over `length` bytes, eight at a time while they last.
int CompareKeyBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t length) {
  for (; length >= 8; a += 8, b += 8, length -= 8) {
    std::uint64_t x;
    std::uint64_t y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    if (x != y) return __builtin_bswap64(x) < __builtin_bswap64(y) ? -1 : 1;
  }
  for (; length > 0; ++a, ++b, --length) {
    if (*a != *b) return *a < *b ? -1 : 1;
  }
  return 0;
}

// Bisects entries 1..count by `compare(entry)` (the order of the entry's key
// against the key sought): the equal entry or 0, and in `last_smaller` the
// last entry sorting before the key. With `last_first` the last entry is
// probed first: a key past it (keys arriving in order, as auto-increment
// values and record ids do) costs one comparison, not a bisection.
template <typename Compare>
int BisectEntries(int count, Compare compare, int& last_smaller, bool last_first) {
  if (last_first && count > 0 && compare(count) < 0) {
    last_smaller = count;
    return 0;
  }
  int low = 1;
  int high = count;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    const int c = compare(middle);
    if (c == 0) {
      last_smaller = middle - 1;
      return middle;
    }
    if (c < 0)
      low = middle + 1;
    else
      high = middle - 1;
  }
  last_smaller = high;
  return 0;
}

}  // namespace

// The equal entry or 0; `last_smaller` gets the last entry sorting before
// the key (0 when none; the first greater entry is last_smaller + 1).
int TPage::Bisect(const TTreeCursor& cursor, const std::uint8_t* key, int& last_smaller, bool last_first) const {
  bool descending = false;
  if (key != nullptr && cursor.ComparesBytes(descending)) {
    const int sign = descending ? -1 : 1;
    return BisectEntries(
        entry_count_, [&](int entry) { return sign * CompareKeyBytes(EntryAt(entry), key, key_size_); },
        last_smaller, last_first);
  }
  return BisectEntries(
      entry_count_, [&](int entry) { return cursor.CompareKeys(EntryAt(entry), key, key_size_); }, last_smaller,
      last_first);
}

bool TPage::FindExact(const TTreeCursor& cursor, const std::uint8_t* key, int& position) const {
  CheckNotEmpty();
  int smaller = 0;
  const int equal = Bisect(cursor, key, smaller);
  if (equal != 0) {
    position = equal;
    return IsLeaf();
  }
  position = smaller > 0 ? smaller : 1;
  return false;
}

int TPage::FindInsertPosition(const TTreeCursor& cursor, const std::uint8_t* key) const {
  CheckNotEmpty();
  int smaller = 0;
  const int equal = Bisect(cursor, key, smaller, true);
  return equal != 0 ? equal : smaller;
}

int TPage::FindRemovePosition(const TTreeCursor& cursor, const std::uint8_t* key) const {
  int position = 0;
  FindExact(cursor, key, position);
  return position;
}

bool TPage::FindNearest(const TTreeCursor& cursor, const std::uint8_t* key, bool after, int& position,
                        std::int64_t& count) const {
  CheckNotEmpty();
  int smaller = 0;
  const int equal = Bisect(cursor, key, smaller);
  if (equal != 0) {
    position = equal;
  } else if (IsLeaf() && after) {
    position = smaller < entry_count_ ? smaller + 1 : entry_count_;
  } else {
    position = smaller > 0 ? smaller : 1;
  }
  count += CountBefore(position);
  return equal != 0;
}

int TPage::FindLowerBound(const TTreeCursor& cursor, const std::uint8_t* key, std::int64_t& count) const {
  CheckNotEmpty();
  int smaller = 0;
  int position = Bisect(cursor, key, smaller);
  if (position == 0) {
    if (IsLeaf())
      position = smaller < entry_count_ ? smaller + 1 : entry_count_;
    else
      position = smaller > 0 ? smaller : 1;
  }
  count += CountBefore(position);
  return position;
}

int TPage::FindUpperBound(const TTreeCursor& cursor, const std::uint8_t* key, std::int64_t& count) const {
  CheckNotEmpty();
  int smaller = 0;
  int position = Bisect(cursor, key, smaller);
  if (position == 0) position = smaller > 0 ? smaller : 1;
  count += CountBefore(position);
  return position;
}

bool TPage::ScanRange(const TTreeCursor& cursor, const std::uint8_t* low, const std::uint8_t* high,
                      bool stop_on_greater, int& position, std::int64_t& count) const {
  CheckNotEmpty();
  bool result = false;
  int at = 1;
  for (;; ++at) {
    const std::uint8_t* key = EntryAt(at);
    if (cursor.CompareKeys(key, high, key_size_) > 0) {
      if (at > 1) --at;
      break;
    }
    const int c = cursor.CompareKeys(key, low, key_size_);
    if (c == 0) {
      result = IsLeaf();
      break;
    }
    if (c < 0) {
      if (at == entry_count_) break;
      continue;
    }
    // Greater than the low key.
    if (!(IsLeaf() && stop_on_greater) && at > 1) --at;
    break;
  }
  position = at;
  count += CountBefore(at);
  return result;
}

int TPage::FirstPosition(std::int64_t& count) const {
  CheckNotEmpty();
  (void)count;  // nothing lies before entry 1
  return 1;
}

int TPage::LastPosition(std::int64_t& count) const {
  CheckNotEmpty();
  count += CountBefore(entry_count_);
  return entry_count_;
}

int TPage::ConsecutiveRun(int maximum, int direction, int start) const {
  if (maximum <= 0 || start < 1 || start > entry_count_) return 0;
  const int step = direction >= 0 ? 1 : -1;
  int run = 1;
  std::uint32_t last = GetPointer(start);
  for (int at = start + step; run < maximum && at >= 1 && at <= entry_count_; at += step) {
    const std::uint32_t pointer = GetPointer(at);
    if (pointer != last + static_cast<std::uint32_t>(step)) break;
    last = pointer;
    ++run;
  }
  return run;
}

bool TPage::CollectRange(const TTreeCursor& cursor, const std::uint8_t* high, int& position,
                         TRecordsBitmap& bitmap) const {
  if (!IsLeaf()) Fail(ENGINE_INDEXCORRUPT);
  if (position < 1) position = 1;
  for (int at = position; at <= entry_count_; ++at) {
    const std::uint8_t* entry = EntryAt(at);
    if (cursor.CompareKeys(entry, high, key_size_) > 0) {
      position = at;
      return false;
    }
    const std::uint32_t record = GetPointer(at);
    if (record < 1 || record > static_cast<std::uint32_t>(bitmap.RecordCount())) Fail(ENGINE_INDEXCORRUPT);
    bitmap.SetBit(static_cast<std::int32_t>(record));
  }
  position = entry_count_;
  return true;
}

}  // namespace engine
