// Buffered objects by their number (a data file's records by slot, an index
// slot's pages, a blob file's blocks): one contiguous array of owning
// pointers with their numbers, in one of two layouts.
//
// Dense (while every number lies in 0 .. size of the array, and the array
// stays within kDenseSpread times the objects it holds): the entry of a
// number is the entry at that index. The numbers a bulk insert buffers
// (new record slots, appended pages) are consecutive: a dense table takes
// a quarter of the memory of a half-full hash table and never rehashes, it
// only doubles (the entries keep their places).
//
// Hashed (otherwise: far apart or negative numbers): open addressing
// (linear probing, a power-of-two size, at most half full). A lookup reads
// one contiguous array instead of a chain of nodes, and adding or removing
// an object allocates nothing once the table has grown to the buffer's
// size. Erasing shifts the entries that follow back into the hole (no
// tombstones), so a lookup stops at the first empty entry. An empty table
// turns dense again.
//
// Iterators stay valid until the next emplace or erase.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/storage/large_pages.h"

namespace engine {

template <class T>
class TNumberedMap {
 public:
  struct TEntry {
    std::int64_t first = kEmpty;  // the number
    std::unique_ptr<T> second;
  };

  template <class E>
  class TIterator {
   public:
    TIterator(E* at, E* end) : at_(at), end_(end) { Skip(); }
    E& operator*() const { return *at_; }
    E* operator->() const { return at_; }
    TIterator& operator++() {
      ++at_;
      Skip();
      return *this;
    }
    bool operator==(const TIterator& other) const { return at_ == other.at_; }
    bool operator!=(const TIterator& other) const { return at_ != other.at_; }

   private:
    friend class TNumberedMap;
    void Skip() {
      while (at_ != end_ && at_->first == kEmpty) ++at_;
    }
    E* at_;
    E* end_;
  };
  using iterator = TIterator<TEntry>;
  using const_iterator = TIterator<const TEntry>;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  iterator begin() { return {entries_.data(), entries_.data() + entries_.size()}; }
  iterator end() { return {entries_.data() + entries_.size(), entries_.data() + entries_.size()}; }
  const_iterator begin() const { return {entries_.data(), entries_.data() + entries_.size()}; }
  const_iterator end() const { return {entries_.data() + entries_.size(), entries_.data() + entries_.size()}; }

  // Room for `count` objects without growing (hashed: for any numbers).
  void reserve(std::size_t count) {
    const std::size_t capacity = HashedCapacity(count);
    if (capacity > entries_.size()) Rehash(capacity, dense_);
  }

  iterator find(std::int64_t number) {
    const std::size_t at = Locate(number);
    return at == kNone ? end() : iterator(entries_.data() + at, entries_.data() + entries_.size());
  }
  const_iterator find(std::int64_t number) const {
    const std::size_t at = Locate(number);
    const TEntry* end = entries_.data() + entries_.size();
    return at == kNone ? const_iterator(end, end) : const_iterator(entries_.data() + at, end);
  }
  std::size_t count(std::int64_t number) const { return Locate(number) == kNone ? 0 : 1; }

  // Adds the object of `number` unless the number is there already (then
  // the object stays with the caller: false).
  std::pair<iterator, bool> emplace(std::int64_t number, std::unique_ptr<T>&& object) {
    if (size_ == 0) dense_ = true;  // every entry is empty: either layout fits
    if (dense_ && !FitsDense(number)) {
      // The smallest power of two that covers the number; the table becomes
      // hashed instead when that spreads the objects too thin.
      std::size_t capacity = std::max(entries_.size(), kMinCapacity);
      while (number >= 0 && static_cast<std::uint64_t>(number) >= capacity && capacity <= kMaxDenseCapacity)
        capacity *= 2;
      const bool stays = number >= 0 && static_cast<std::uint64_t>(number) < capacity &&
                         capacity <= std::max(kMinCapacity, (size_ + 1) * kDenseSpread);
      Rehash(stays ? capacity : HashedCapacity(size_ + 1), stays);
    }
    if (dense_) {
      TEntry& entry = entries_[static_cast<std::size_t>(number)];
      if (entry.first == number) return {Iterator(static_cast<std::size_t>(number)), false};
      entry.first = number;
      entry.second = std::move(object);
      ++size_;
      return {Iterator(static_cast<std::size_t>(number)), true};
    }
    if ((size_ + 1) * 2 > entries_.size()) Rehash(entries_.size() * 2, false);
    const std::size_t mask = entries_.size() - 1;
    std::size_t at = Home(number);
    while (entries_[at].first != kEmpty) {
      if (entries_[at].first == number) return {Iterator(at), false};
      at = (at + 1) & mask;
    }
    entries_[at].first = number;
    entries_[at].second = std::move(object);
    ++size_;
    return {Iterator(at), true};
  }

  // Drops the entry (and the object it still owns).
  void erase(iterator it) {
    std::size_t hole = static_cast<std::size_t>(it.at_ - entries_.data());
    if (dense_) {
      entries_[hole].first = kEmpty;
      entries_[hole].second.reset();
      --size_;
      return;
    }
    const std::size_t mask = entries_.size() - 1;
    for (std::size_t next = (hole + 1) & mask; entries_[next].first != kEmpty; next = (next + 1) & mask) {
      // The entry stays unless the hole lies between its home and it.
      const std::size_t home = Home(entries_[next].first);
      const bool stays = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
      if (stays) continue;
      entries_[hole] = std::move(entries_[next]);
      hole = next;
    }
    entries_[hole].first = kEmpty;
    entries_[hole].second.reset();
    --size_;
  }

  // Drops every entry; the table keeps its size. Stops at the last entry:
  // a table grown for a full buffer often holds a few.
  void clear() {
    for (std::size_t at = 0; size_ > 0; ++at) {
      TEntry& entry = entries_[at];
      if (entry.first == kEmpty) continue;
      entry.first = kEmpty;
      entry.second.reset();
      --size_;
    }
  }

 private:
  static constexpr std::int64_t kEmpty = std::numeric_limits<std::int64_t>::min();  // never a number
  static constexpr std::size_t kMinCapacity = 16;
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // A dense table holds at least one object in this many entries.
  static constexpr std::size_t kDenseSpread = 4;
  // Far beyond any buffer: the doubling towards a number stops here.
  static constexpr std::size_t kMaxDenseCapacity = std::size_t{1} << 40;

  bool FitsDense(std::int64_t number) const {
    return number >= 0 && static_cast<std::uint64_t>(number) < entries_.size();
  }
  static std::size_t HashedCapacity(std::size_t count) {
    std::size_t capacity = kMinCapacity;
    while (capacity < count * 2) capacity *= 2;
    return capacity;
  }

  iterator Iterator(std::size_t at) { return {entries_.data() + at, entries_.data() + entries_.size()}; }

  std::size_t Home(std::int64_t number) const {
    // Fibonacci hashing of the number's group of four spreads dense ranges
    // of numbers over the whole table (no long runs of taken entries for a
    // lookup that misses to walk), while the four numbers of a group share
    // a cache line (a scan, a block read).
    const auto n = static_cast<std::uint64_t>(number);
    const std::uint64_t group = ((n >> 2) * 0x9E3779B97F4A7C15ull) >> (66 - bits_);
    return static_cast<std::size_t>((group << 2) | (n & 3));
  }

  std::size_t Locate(std::int64_t number) const {
    if (dense_) {
      if (!FitsDense(number)) return kNone;
      const auto at = static_cast<std::size_t>(number);
      return entries_[at].first == number ? at : kNone;
    }
    const std::size_t mask = entries_.size() - 1;
    for (std::size_t at = Home(number);; at = (at + 1) & mask) {
      if (entries_[at].first == number) return at;
      if (entries_[at].first == kEmpty) return kNone;
    }
  }

  // Moves every entry into a new array of `capacity` entries (a power of
  // two), laid out dense (every number fits) or hashed.
  void Rehash(std::size_t capacity, bool dense) {
    TEntries old = std::move(entries_);
    entries_ = TEntries(capacity);
    dense_ = dense;
    bits_ = 0;
    for (std::size_t c = capacity; c > 1; c /= 2) ++bits_;
    const std::size_t mask = capacity - 1;
    for (TEntry& entry : old) {
      if (entry.first == kEmpty) continue;
      std::size_t at = dense ? static_cast<std::size_t>(entry.first) : Home(entry.first);
      while (!dense && entries_[at].first != kEmpty) at = (at + 1) & mask;
      entries_[at] = std::move(entry);
    }
  }

  // A bulk insert's table grows to megabytes: those are mapped on large
  // pages (large_pages.h).
  using TEntries = std::vector<TEntry, TLargeArrayAllocator<TEntry>>;
  TEntries entries_;  // empty, or a power of two in size
  std::size_t size_ = 0;
  unsigned bits_ = 0;  // log2(size of entries_)
  bool dense_ = true;  // empty entries_ is dense (no number fits)
};

}  // namespace engine
