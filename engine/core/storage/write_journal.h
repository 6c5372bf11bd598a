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

// `THeaderState` is a plain copyable value; `TImage` may be move-only.
template <class THeaderState, class TImage>
class TWriteJournal {
 public:
  bool Active() const { return active_; }

  void Begin(const THeaderState& header) noexcept {
    images_.clear();
    header_ = header;
    active_ = true;
  }
  // Ends the journal and drops what it saved.
  void End() noexcept {
    active_ = false;
    images_.clear();
  }
  // The file dropped its buffers and took its header from disk again: the
  // saved objects no longer describe anything buffered, and a rollback
  // returns to the header as it is now.
  void Restart(const THeaderState& header) noexcept {
    images_.clear();
    header_ = header;
  }
  // Takes the header state again, keeping the saved objects.
  void RetakeHeader(const THeaderState& header) noexcept { header_ = header; }

  const THeaderState& Header() const { return header_; }

  // True when `key` was saved already (only its first take counts).
  bool Saved(std::uint64_t key) const { return images_.find(key) != images_.end(); }
  // Saves the prior state of `key`. The caller builds the image completely
  // first, so a failure here leaves the journal without a half image.
  void Save(std::uint64_t key, TImage&& image) { images_.try_emplace(key, std::move(image)); }

  // Calls `restore(key, image)` for every saved object.
  template <class F>
  void ForEach(F&& restore) {
    for (auto& [key, image] : images_) restore(key, image);
  }
  // Forgets the saved objects whose key satisfies `drop`.
  template <class P>
  void ForgetIf(P&& drop) {
    for (auto it = images_.begin(); it != images_.end();) {
      if (drop(it->first))
        it = images_.erase(it);
      else
        ++it;
    }
  }
  std::size_t SavedCount() const { return images_.size(); }

 private:
  bool active_ = false;
  THeaderState header_{};
  std::unordered_map<std::uint64_t, TImage> images_;
};

}  // namespace engine
