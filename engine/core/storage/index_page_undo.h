// The undo record of one index page under a write journal (index_file.h):
// what a failed record write needs to put the page back as it was when the
// journal first took it, gathered as the page changes instead of a copy of
// every entry up front.
//
// At Watch the page's header fields (type, links, counts, flags, number,
// stamp, key size, table) are noted; they are small and are put back whole.
// The index attributes (slot, order, uniqueness, key counts, compression)
// change only with all entries at once: they are noted with the whole copy
// below.
// Entries are noted by the page itself (TPage calls the Note members before
// it changes them), as steps in the order they happen:
//   changed (entry, its bytes before), count changed (entry, its count
//   before: an inner page's subtree count alone), inserted (entry), deleted
//   (entry, its bytes);
// a change of many entries at once (splits and merges, a recompression, a
// cleared or reloaded page, a data page written) instead notes every entry
// and the data bytes once, after which the page notes nothing more.
// Restore puts the whole copy back if there is one, undoes the steps before it
// last to first, then the noted fields.
//
// A watched page and its record point at each other until Release (or the
// destruction of either); a page that leaves the index file's buffers is
// released first, so that no record follows an object that now holds another
// page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/storage/index_page.h"

namespace engine {

class TPageUndo {
 public:
  TPageUndo() = default;
  TPageUndo(const TPageUndo&) = delete;
  TPageUndo& operator=(const TPageUndo&) = delete;
  ~TPageUndo() { Release(); }

  // Starts over on `page`: its fields noted, no steps (a record still on
  // another page lets that one go first).
  void Watch(TPage& page);
  // The watched page; nullptr after Release.
  TPage* Page() const { return page_; }
  // The page goes on unwatched; what was noted is dropped.
  // Inline: a write lets go of every page it watched.
  void Release() noexcept {
    if (page_ != nullptr && page_->undo_ == this) page_->undo_ = nullptr;
    page_ = nullptr;
  }
  // Puts the page back as it was at Watch and lets it go. A step that does
  // not fit the page raises 8965 (the page stays released).
  void Restore();

  // ---- Called by the watched page before it changes (index_page.cpp).
  // The bytes of `entry` (1..EntryCount) are about to change.
  void NoteChanging(int entry);
  // Only the subtree count of `entry` is about to change (the step keeps the
  // count, not the entry: every insert changes a count on each inner page
  // above it).
  void NoteCountChanging(int entry);
  // An entry was inserted at `entry`.
  void NoteInserted(int entry);
  // `entry` is about to be removed.
  void NoteDeleting(int entry);
  // Entries (and data bytes) are about to change beyond single steps.
  void NoteAll();

 private:
  enum class TStepKind : std::uint8_t { kChanged, kCount, kInserted, kDeleted };
  struct TStep {
    TStepKind kind;
    int entry;
    std::size_t offset;  // of the entry's bytes in bytes_ (changed, deleted); the count before (count)
  };
  // The last step inserted `entry`: it goes at undo whatever it holds.
  bool JustInserted(int entry) const {
    return !steps_.empty() && steps_.back().kind == TStepKind::kInserted && steps_.back().entry == entry;
  }
  // The page's fields but its entries and data bytes.
  struct TFields {
    const TTableContext* context = nullptr;
    std::uint64_t stamp = 0;
    bool modified = false;
    std::uint32_t page_no = 0;
    std::uint32_t used_bytes = 0;
    int entry_count = 0;
    std::uint16_t key_size = 0;
    std::uint8_t index_no = 0;  // this and the attributes below only once whole_
    bool descending = false;
    bool unique = false;
    bool no_key_counts = false;
    std::uint8_t compression = 0;
    std::uint8_t disk_header[kIndexPageHeaderSize] = {};
    std::uint32_t prev_page = 0;
    std::uint32_t next_page = 0;
    std::uint8_t page_type = 0;
    bool free = false;
  };

  // Keeps the bytes of `entry` in bytes_; returns their offset.
  std::size_t KeepEntry(int entry);

  TPage* page_ = nullptr;
  TFields fields_;
  std::size_t stride_ = 0;  // bytes of an expanded entry at Watch
  std::vector<TStep> steps_;
  std::vector<std::uint8_t> bytes_;  // [0, bytes_used_) hold the steps' entries; kept between watches
  std::size_t bytes_used_ = 0;
  bool whole_ = false;  // entries_ and data_ copied: later changes need no steps
  std::vector<std::uint8_t> entries_;
  std::vector<std::uint8_t> data_;
};

}  // namespace engine
