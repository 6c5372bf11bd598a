// The undo journal a table file keeps while one record write runs. The open
// table begins, commits and rolls it back for its three files together (see
// "Write journal" in open_table.h); each file fills it from the places where
// it hands out objects for change.
//
// The journal lives in memory only. It holds the file's header state as it
// was when the journal began and, for every buffered object the write took
// (an index page, a data record slot, a blob block), the object's state
// before its first take: a copy of its contents with its changed flag, or
// "created" for an object the write appended. Objects are keyed by number
// (an index page by slot and page number), never by address: an object that
// left the buffers clean and was read again is still the same object.
//
// Invariants while active: the file writes nothing to disk (its write paths
// return at once) and never evicts a changed object, so every object the
// write changed is still buffered at rollback; an object saved clean that is
// no longer buffered equals its disk bytes and needs nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// The saved state of a data record slot.
struct TSavedRecord {
  bool created = false;   // appended during the journal: dropped at rollback
  bool modified = false;  // the record's Modified flag
  std::vector<std::uint8_t> bytes;
};

// `THeaderState` is a plain copyable value; `TImage` is default
// constructible and move-assignable (it may be move-only).
//
// The saved images stay allocated between writes (up to kSpareImages of
// them): a write takes a spare image left by an earlier one and fills it in
// place (Spare, then KeepSpare), so that copying a page or a record reuses
// the storage of the last write instead of allocating for every object of
// every write. A small journal is searched linearly, after a test of a
// 64-bit mask of the keys it holds (most objects a write takes are new to
// it); a large one keeps a hash index of its keys.
template <class THeaderState, class TImage>
class TWriteJournal {
 public:
  // Images kept for reuse after a write; a larger write frees the rest.
  static constexpr std::size_t kSpareImages = 64;
  // Up to this many saved objects a key is found by a linear search.
  static constexpr std::size_t kLinearSearch = 32;

  bool Active() const { return active_; }

  void Begin(const THeaderState& header) noexcept {
    Reset();
    header_ = header;
    active_ = true;
  }
  // As Begin, the caller filling in the header state in place (a large
  // header is copied once, not built and then copied).
  THeaderState& BeginInPlace() noexcept {
    Reset();
    active_ = true;
    return header_;
  }
  // Ends the journal and drops what it saved.
  void End() noexcept {
    active_ = false;
    Reset();
  }
  // The file dropped its buffers and took its header from disk again: the
  // saved objects no longer describe anything buffered, and a rollback
  // returns to the header as it is now.
  void Restart(const THeaderState& header) noexcept {
    Reset();
    header_ = header;
  }
  // Takes the header state again, keeping the saved objects.
  void RetakeHeader(const THeaderState& header) noexcept { header_ = header; }

  const THeaderState& Header() const { return header_; }
  // The saved header state, for a file that saves parts of it later in the
  // write (before it first changes them).
  THeaderState& MutableHeader() { return header_; }

  // True when `key` was saved already (only its first take counts).
  bool Saved(std::uint64_t key) const { return Find(key) != kNone; }
  // The saved image of `key`, nullptr when it was not saved.
  TImage* SavedImage(std::uint64_t key) {
    const std::size_t i = Find(key);
    return i == kNone ? nullptr : &entries_[i].image;
  }
  // A spare image for the next save. It holds whatever an earlier write
  // left in it: the caller sets every member before KeepSpare. Until then
  // it is not part of the journal, so a failure while filling it leaves no
  // half image behind.
  // Inline, the growth out of line: a record write takes several.
  TImage& Spare() {
    if (used_ == entries_.size()) [[unlikely]]
      AddSpare();
    return entries_[used_].image;
  }
  // Keeps the image Spare returned as the prior state of `key`, which must
  // not be saved yet.
  void KeepSpare(std::uint64_t key) {
    if (used_ == entries_.size()) [[unlikely]]
      AddSpare();  // Spare was not asked first: an entry exists at used_ from here
    entries_[used_].key = key;
    key_bits_ |= KeyBit(key);
    ++used_;
    if (used_ > kLinearSearch) [[unlikely]]
      IndexKept(key);
  }
  // Saves the prior state of `key` unless it is saved already. The caller
  // builds the image completely first.
  void Save(std::uint64_t key, TImage&& image) {
    if (Saved(key)) return;
    Spare() = std::move(image);
    KeepSpare(key);
  }

  // Calls `restore(key, image)` for every saved object.
  template <class F>
  void ForEach(F&& restore) {
    for (std::size_t i = 0; i < used_; ++i) restore(entries_[i].key, entries_[i].image);
  }
  // Forgets the saved objects whose key satisfies `drop`.
  template <class P>
  void ForgetIf(P&& drop) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < used_; ++i) {
      if (drop(entries_[i].key)) continue;
      if (kept != i) std::swap(entries_[kept], entries_[i]);
      ++kept;
    }
    used_ = kept;
    key_bits_ = 0;
    for (std::size_t i = 0; i < used_; ++i) key_bits_ |= KeyBit(entries_[i].key);
    index_.clear();
    if (used_ > kLinearSearch) {
      for (std::size_t i = 0; i < used_; ++i) index_.emplace(entries_[i].key, i);
    }
  }
  std::size_t SavedCount() const { return used_; }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  struct TEntry {
    std::uint64_t key = 0;
    TImage image{};
  };

  [[gnu::noinline]] void AddSpare() { entries_.emplace_back(); }
  // The bit of `key` in key_bits_: its low bits and those of its upper
  // half (an index page's slot) folded together.
  static std::uint64_t KeyBit(std::uint64_t key) { return std::uint64_t{1} << ((key ^ (key >> 32)) & 63); }
  // The hash index past kLinearSearch: made whole at the first object past
  // it, then one key at a time.
  [[gnu::noinline]] void IndexKept(std::uint64_t key) {
    if (index_.empty()) {
      for (std::size_t i = 0; i < used_; ++i) index_.emplace(entries_[i].key, i);
    } else {
      index_.emplace(key, used_ - 1);
    }
  }
  std::size_t Find(std::uint64_t key) const {
    if (used_ > kLinearSearch) {
      const auto it = index_.find(key);
      return it == index_.end() ? kNone : it->second;
    }
    if ((key_bits_ & KeyBit(key)) == 0) return kNone;
    for (std::size_t i = 0; i < used_; ++i)
      if (entries_[i].key == key) return i;
    return kNone;
  }
  // Forgets every saved object; the first kSpareImages images stay for reuse.
  void Reset() noexcept {
    used_ = 0;
    key_bits_ = 0;
    if (!index_.empty()) index_.clear();  // clearing even an empty map writes its buckets
    if (entries_.size() > kSpareImages) entries_.resize(kSpareImages);
  }

  bool active_ = false;
  THeaderState header_{};
  std::vector<TEntry> entries_;  // [0, used_) saved, the rest spare
  std::size_t used_ = 0;
  // One bit per saved key (KeyBit): a key whose bit is clear is not saved.
  std::uint64_t key_bits_ = 0;
  std::unordered_map<std::uint64_t, std::size_t> index_;  // only past kLinearSearch
};

}  // namespace engine
