// Index pages: one 4096-byte page of an index tree held expanded in memory
// (TPage), what the tree operations ask of the index file that buffers the
// pages (TPageStore), and what they ask of the cursor that walks a tree
// (TTreeCursor, with TTreePath as the path a cursor can embed).
//
// The byte format of a page is described at the top of index_page.cpp, which
// reads and writes it. In memory every entry is expanded: the whole key, the
// pointer, the subtree count and the lead and trail counts of the leaf
// compressions. Pages of compressed leaves keep their lead and trail counts
// and UsedBytes up to date after every change of their entries.
//
// Scrambling of encrypted tables is the index file's business: LoadFrom and
// StoreTo see plain page bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/storage/descriptors.h"
#include "engine/core/storage/entry_bytes.h"
#include "engine/core/storage/index_page_internal.h"
#include "engine/core/storage/table_context.h"

namespace engine {

class TPageUndo;
class TRecordsBitmap;

inline constexpr std::size_t kIndexPageSize = 4096;
inline constexpr std::size_t kIndexPageHeaderSize = 13;
inline constexpr std::size_t kIndexPageEntryArea = 4083;  // bytes after the page header
// A non-unique key is at most 522 bytes of key fields plus the 4-byte record
// id: every key buffer is sized for this.
inline constexpr std::uint16_t kMaxKeyBufferSize = 526;
inline constexpr int kMaxTreeDepth = 64;

enum TPageType : std::uint8_t {
  ptRoot = 0,      // root page with children
  ptInner = 1,     // inner page
  ptLeaf = 2,      // leaf page
  ptRootLeaf = 3,  // root page that is also a leaf
  ptData = 4,      // data page (byte stream, text-index settings)
};

// A key buffer large enough for any key of any index.
using TKeyBuffer = std::uint8_t[kMaxKeyBufferSize];

// ---------------------------------------------------------------------------
// The cursor side of a tree walk

// The path kept during one insert or removal: for each depth d (1 = root)
// the entry position used in the page at depth d and the page number of that
// page's parent (0 at depth 1).
struct TTreePath {
  int depth = 1;
  int reach = 1;  // the deepest depth since the last Reset: deeper ones are 0
  std::int32_t entries[kMaxTreeDepth + 1] = {};
  std::uint32_t pages[kMaxTreeDepth + 1] = {};

  // Depth 1, every entry and page 0.
  void Reset();
  std::int32_t Entry() const { return entries[depth]; }
  void SetEntry(std::int32_t entry) { entries[depth] = entry; }
  std::uint32_t Page() const { return pages[depth]; }
  void SetPage(std::uint32_t page) { pages[depth] = page; }
  // One level deeper; false (nothing changes) when already 64 deep.
  bool Push();
  // One level up while above 1.
  void Pop();
};

// What the tree operations take from the cursor.
class TTreeCursor {
 public:
  virtual ~TTreeCursor() = default;

  // -1, 0 or 1 comparing two keys of the index over `length` bytes (-1 when
  // `a` sorts first).
  virtual int CompareKeys(const std::uint8_t* a, const std::uint8_t* b, std::uint16_t length) const = 0;
  // True when CompareKeys is the plain order of unsigned bytes (inverted
  // when `descending` is set): the searches within a page then compare the
  // bytes themselves instead of calling CompareKeys for every probe.
  virtual bool ComparesBytes(bool& descending) const {
    descending = false;
    return false;
  }

  // The path (see TTreePath): the entry and the parent page number at the
  // current depth.
  virtual std::int32_t GetPathEntry() const = 0;
  virtual void SetPathEntry(std::int32_t entry) = 0;
  virtual std::uint32_t GetPathPage() const = 0;
  virtual void SetPathPage(std::uint32_t page) = 0;
  // One level deeper; false when the path is already 64 levels deep (the
  // caller raises 8965).
  virtual bool PushPath() = 0;
  virtual void PopPath() = 0;
  // Depth 1, all entries and pages 0.
  virtual void ResetPath() = 0;

  // The cursor the index file asks to look for other users' changes when it
  // must read a page; nullptr for none.
  virtual TFileCursor* FileCursor() { return nullptr; }
};

// A tree cursor whose path is an embedded TTreePath; CompareKeys is left to
// the deriving class.
class TPathTreeCursor : public TTreeCursor {
 public:
  std::int32_t GetPathEntry() const override { return path.Entry(); }
  void SetPathEntry(std::int32_t entry) override { path.SetEntry(entry); }
  std::uint32_t GetPathPage() const override { return path.Page(); }
  void SetPathPage(std::uint32_t page) override { path.SetPage(page); }
  bool PushPath() override { return path.Push(); }
  void PopPath() override { path.Pop(); }
  void ResetPath() override { path.Reset(); }

  TTreePath path;
};

// Keys compared as unsigned bytes, the order inverted for a descending
// index: the comparison of tables without a locale.
class TByteTreeCursor : public TPathTreeCursor {
 public:
  explicit TByteTreeCursor(bool descending = false) : descending_(descending) {}
  int CompareKeys(const std::uint8_t* a, const std::uint8_t* b, std::uint16_t length) const override;
  bool ComparesBytes(bool& descending) const override {
    descending = descending_;
    return true;
  }
  bool Descending() const { return descending_; }
  void SetDescending(bool descending) { descending_ = descending; }

 private:
  bool descending_;
};

// The bytes of a page that a store changed against the page as last loaded
// or stored (what the file holds): page offsets, the end exclusive; begin ==
// end when nothing changed.
struct TChangedBytes {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// ---------------------------------------------------------------------------
// The page

class TPage {
 public:
  TPage();
  ~TPage();
  TPage(const TPage&) = delete;
  TPage& operator=(const TPage&) = delete;

  // Takes KeySize, Descending, Unique, NoKeyCounts and Compression from the
  // descriptor of slot `index_no`, and the table that errors name (may be
  // nullptr). A key size of 0 or above 526, or below 4 for a non-unique
  // index, is refused with 8961 and changes nothing. Entries are dropped.
  void SetIndex(std::uint8_t index_no, const TEngineIndexDesc& desc, const TTableContext* context = nullptr);
  void SetContext(const TTableContext* context) {
    Touch();
    context_ = context;
  }
  const TTableContext* Context() const { return context_; }

  std::uint8_t IndexNo() const { return index_no_; }
  std::uint16_t KeySize() const { return key_size_; }
  bool Descending() const { return descending_; }
  bool Unique() const { return unique_; }
  bool NoKeyCounts() const { return no_key_counts_; }
  std::uint8_t Compression() const { return compression_; }
  // Inner entries of this index carry subtree counts (not the text index, not
  // NoKeyCounts).
  bool HasCounts() const;
  // Bytes of a key that precede the record id (the whole key when unique).
  std::uint16_t KeyPartSize() const;

  std::uint32_t PageNo() const { return page_no_; }
  void SetPageNo(std::uint32_t page_no) {
    Touch();
    page_no_ = page_no;
  }
  bool Modified() const { return modified_; }
  void SetModified(bool modified) {
    Touch();
    modified_ = modified;
  }

  // The stamp of what this page holds: every change of the page (its
  // entries, links, attributes, number, flags) draws a new one from a
  // sequence shared by all pages of the process, and Assign hands the
  // source's stamp over with its content. Two pages with equal stamps hold
  // the same: a copy whose stamp still equals the buffered page's is
  // current and need not be taken again.
  std::uint64_t Stamp() const { return stamp_; }
  // The last stamp drawn by any page of the process: while it stays the
  // same, no page of the process changed or was read anew.
  static std::uint64_t LatestStamp();
  bool Free() const { return free_; }
  void SetFree(bool free);

  std::int16_t UseCount() const { return use_count_; }
  void AddUse() { ++use_count_; }
  void ReleaseUse() {
    if (use_count_ > 0) --use_count_;
  }
  void ClearUse() { use_count_ = 0; }

  std::uint8_t PageType() const { return page_type_; }
  void SetPageType(std::uint8_t type);
  bool IsLeaf() const { return page_type_ == ptLeaf || page_type_ == ptRootLeaf; }
  bool IsInner() const { return page_type_ == ptRoot || page_type_ == ptInner; }
  bool IsRoot() const { return page_type_ == ptRoot || page_type_ == ptRootLeaf; }
  bool IsCompressedLeaf() const { return IsLeaf() && compression_ != icNone; }

  std::uint32_t PrevPage() const { return prev_page_; }
  void SetPrevPage(std::uint32_t page);
  std::uint32_t NextPage() const { return next_page_; }
  void SetNextPage(std::uint32_t page);

  std::uint16_t UsedBytes() const {
    return used_bytes_ > 0xFFFF ? std::uint16_t(0xFFFF) : static_cast<std::uint16_t>(used_bytes_);
  }
  int EntryCount() const { return entry_count_; }
  // Resizes to n entries; new entries are zero.
  void SetEntryCount(int n);

  // The 13 header bytes as last read or written.
  const std::uint8_t* DiskHeader() const { return disk_header_; }

  // Entries zero, PageType 0, UsedBytes 0, EntryCount 0, links 0, Free and
  // Modified clear. Number, attributes and UseCount stay.
  void Clear();
  // Reads 4096 page bytes. With `clear` only the header is taken (a page
  // from a free chain): EntryCount 0, no entries. Every count, length and
  // lead or trail byte is checked; a page that does not hold together raises
  // 8965 and leaves this page cleared. Modified cleared.
  void LoadFrom(const std::uint8_t* raw, bool clear = false);
  // 4096 bytes of the page's own that a reader may fill with the page's
  // bytes and then load (LoadFrom(LoadBuffer())): the load keeps them as the
  // page's image instead of copying them. Asking for them drops the image.
  std::uint8_t* LoadBuffer();
  // Writes 4096 page bytes (8965 when the entries do not fit the page).
  // Modified cleared. The page keeps its bytes as last loaded or stored (its
  // image, index_page_image.cpp): changes since then are carried into the
  // image, so a store rewrites only what they touched. `changed`, when
  // given, receives the bytes that differ from the page as last loaded or
  // stored (the whole page when that is not known), so that a writer may
  // write those alone.
  void StoreTo(std::uint8_t* raw, TChangedBytes* changed = nullptr);
  // As StoreTo, without the copy: the page's own 4096 bytes as stored, valid
  // until the page next changes or stores (a writer of one page writes from
  // them).
  const std::uint8_t* Store(TChangedBytes* changed = nullptr);
  // The page holds its bytes as loaded or stored (Store costs it no room).
  bool HoldsImage() const { return image_ != nullptr || stored_bare_; }
  // Gives back the room reserved past the entries (a page left half full by
  // a split at the end of an ascending index never grows again).
  void FitEntries();
  // The file may no longer hold the bytes last loaded or stored (a write of
  // them failed): the next store reports the whole page as changed.
  void ForgetStoredBytes() { DropImage(); }
  // The 4096 bytes StoreTo writes, built from the entries alone (the image
  // neither used nor changed); 8965 when the entries do not fit the page.
  void SerializeTo(std::uint8_t* raw) const;
  // Copies another page: number, type, UsedBytes, entries, links, Free flag,
  // index attributes, disk header and Modified (not the use count).
  void Assign(const TPage& other);

  // Most entries an uncompressed page holds; 0 for compressed leaves (they
  // are limited by UsedBytes) and data pages.
  int Capacity() const;
  bool Overflows() const;
  // Recomputes every lead and trail count and UsedBytes from the keys.
  void Recompress();

  // Entries, numbered from 1. A position outside 1..EntryCount raises 8965.
  const std::uint8_t* GetKey(int entry) const;
  void SetKey(const std::uint8_t* key, int entry);
  std::uint32_t GetPointer(int entry) const;
  void SetPointer(int entry, std::uint32_t pointer);
  // 1 for a leaf entry, 0 on inner pages without counts.
  std::int32_t GetCount(int entry) const;
  // Only on inner pages with counts; nothing elsewhere. Counts changed one
  // after the other on an unchanged page (no other change between them)
  // that all come back to what the file holds leave the page unchanged
  // again: a key that leaves a subtree and comes back into it (an update
  // within one subtree) does not make its upper pages written.
  void SetCount(int entry, std::int32_t count);
  std::uint8_t GetLead(int entry) const;
  std::uint8_t GetTrail(int entry) const;
  // Bytes the entry takes on disk.
  std::uint16_t EntrySize(int entry) const;
  // Leaf: EntryCount; inner: the sum of the counts.
  std::int64_t SumCounts() const;
  // Leaf: entry - 1; inner: the sum of the counts of entries 1..entry-1.
  std::int64_t CountBefore(int entry) const;

  // Inserts an entry with `key` (pointer and count 0) after `position`
  // (0 = before the first) and returns the new entry's position.
  int InsertAt(const std::uint8_t* key, int position);
  // Removes entry `position`; returns the entry that took its place or, past
  // the end, the new last entry (0 when none is left).
  int DeleteAt(int position);
  // Moves `count` entries starting at `first` of `from` into this page so
  // that the first of them becomes entry `at` (EntryCount + 1 appends).
  void TakeEntries(TPage& from, int first, int count, int at);

  // The 4083 bytes of a data page. They take memory only once a page uses
  // them: until then they read as zeros, and copying or clearing a tree page
  // costs nothing for them.
  std::uint8_t* Data();
  const std::uint8_t* Data() const;

  // --- Searches within the page (index_page_search.cpp). A smaller entry is
  // one whose key sorts before `key` (cursor.CompareKeys over KeySize). A
  // page without entries raises 8965. Counts are running counts to which
  // the keys before the position found are added.

  // The equal entry, else the last smaller one, else 1; true only for an
  // equal entry on a leaf.
  bool FindExact(const TTreeCursor& cursor, const std::uint8_t* key, int& position) const;
  // The equal entry, else the last smaller one, else 0 (the last entry is
  // tried first: keys are often inserted in order).
  int FindInsertPosition(const TTreeCursor& cursor, const std::uint8_t* key) const;
  // As FindExact.
  int FindRemovePosition(const TTreeCursor& cursor, const std::uint8_t* key) const;
  // Inner pages and leaves without `after`: as FindExact; a leaf with
  // `after`: the equal entry, else the first greater, else the last. True
  // for an equal entry.
  bool FindNearest(const TTreeCursor& cursor, const std::uint8_t* key, bool after, int& position,
                   std::int64_t& count) const;
  // Leaf: the equal entry, else the first greater, else the last; inner: the
  // equal entry, else the last smaller, else 1.
  int FindLowerBound(const TTreeCursor& cursor, const std::uint8_t* key, std::int64_t& count) const;
  // The equal entry, else the last smaller, else 1.
  int FindUpperBound(const TTreeCursor& cursor, const std::uint8_t* key, std::int64_t& count) const;
  // Walks from entry 1 while entries do not sort after `high`: stops at an
  // entry equal to `low` (true on a leaf), at the last entry when it is still
  // smaller than `low`, on a leaf with `stop_on_greater` at the first entry
  // greater than `low`; otherwise (an entry greater than `low` or than
  // `high`) one entry back when above 1. False but for the equal leaf entry.
  bool ScanRange(const TTreeCursor& cursor, const std::uint8_t* low, const std::uint8_t* high,
                 bool stop_on_greater, int& position, std::int64_t& count) const;
  // Entry 1 (nothing is before it).
  int FirstPosition(std::int64_t& count) const;
  // The last entry.
  int LastPosition(std::int64_t& count) const;
  // How many entries from `start` (included), going forward (direction 1)
  // or backward (-1), have pointers rising (forward) or falling (backward)
  // by exactly 1 each step; at most `maximum`; 0 for a start outside the page.
  int ConsecutiveRun(int maximum, int direction, int start) const;
  // Leaf only: sets in `bitmap` the record number of every entry from
  // `position` up to the last one not greater than `high`. True when the page
  // ended first (position then the last entry), false when `high` ended the
  // walk (position then the first greater entry). A record number outside
  // the bitmap raises 8965.
  bool CollectRange(const TTreeCursor& cursor, const std::uint8_t* high, int& position,
                    TRecordsBitmap& bitmap) const;

  // The index file's recency list (owned and used by the index file only).
  TPage* newer = nullptr;
  TPage* older = nullptr;
  // Place in the index file's list of pages handed out since its last write
  // (owned by the index file), or -1.
  std::int32_t handed_out_at = -1;

  // Raises `code` naming this page's table when it knows one.
  [[noreturn]] void Fail(TEngineErrorCode code) const;

  // Ends the watch of a write journal's undo record (index_page_undo.h), if
  // one watches the page; the page changes unrecorded from here on.
  void ReleaseUndo() noexcept;
  // An undo record watches the page.
  bool Watched() const { return undo_ != nullptr; }

 private:
  friend class TPageUndo;
  std::size_t Stride() const { return static_cast<std::size_t>(key_size_) + 10; }
  std::uint8_t* EntryAt(int entry);
  const std::uint8_t* EntryAt(int entry) const;
  void CheckEntry(int entry) const;
  void ReserveEntries(int n);
  // Lead and trail of `entry` against the previous key; its disk size.
  void CompressEntry(int entry);
  std::uint16_t DiskSizeOf(std::uint16_t lead, std::uint16_t trail) const;
  // The disk size of `entry` by its held lead and trail (compressed leaves).
  std::uint32_t HeldSize(int entry) const;
  // Recompresses `entry` and keeps UsedBytes in step.
  void RecompressOne(int entry);
  // `last_first`: the last entry is probed before the bisection (inserts,
  // whose keys often come in order).
  int Bisect(const TTreeCursor& cursor, const std::uint8_t* key, int& last_smaller, bool last_first = false) const;
  void CheckNotEmpty() const;
  void ExpandEntries(const std::uint8_t* area);
  // Writes entry `entry` in its disk form at `out`; returns the byte after it.
  std::uint8_t* WriteEntry(int entry, std::uint8_t* out) const;
  // Writes `count` entries from `first` of a page that is not a compressed
  // leaf (entries of one disk size) one after the other at `out`.
  void WriteFixedEntries(int first, int count, std::uint8_t* out) const;
  // Bytes entries first..last take on disk (no position checks).
  std::size_t DiskBytes(int first, int last) const;
  // The 13 header bytes from the page's fields.
  void WriteHeader(std::uint8_t* raw) const;

  // --- The image (index_page_image.cpp): the page's bytes as last loaded or
  // stored. Uncompressed tree pages keep it in step with every entry change
  // (entries have a fixed disk size); compressed leaves note the first entry
  // changed and a store rewrites from there. Any other change drops it.
  void DropImage() { image_valid_ = false; }
  // Taken after a successful load of a tree page: `end` bytes of entries.
  void TakeImage(const std::uint8_t* raw, std::size_t end);
  // The image is kept in step entry by entry (valid, uncompressed tree page).
  bool FixedImage() const;
  // Disk size of an entry of an uncompressed tree page.
  std::size_t FixedDiskSize() const;
  std::uint8_t* ImageEntry(int entry);
  void ImageChangedFrom(int entry);
  void ImageKey(int entry);
  void ImagePointer(int entry);
  void ImageCount(int entry);
  void ImageInserted(int entry);
  void ImageDeleted(int entry);
  // `count` entries came in from another page, the first of them now
  // `entry` / went to another page from `entry` on (TakeEntries).
  void ImageInsertedRun(int entry, int count);
  void ImageDeletedRun(int entry, int count);
  // Brings a valid image up to date with the entries (8965 as StoreTo).
  void RefreshImage();
  // Bytes [begin, end) of the image differ from the stored page.
  void ImageDirty(std::size_t begin, std::size_t end);
  // A new stamp (see Stamp): called first by every member that changes the page.
  void Touch() { stamp_ = NextStamp(); }
  static std::uint64_t NextStamp();
  // Tell the undo record watching the page (if any) what is about to change
  // (TPageUndo's Note members): one entry, an entry inserted, an entry about
  // to go, or many entries at once.
  void NoteChanging(int entry);
  void NoteInserted(int entry);
  void NoteDeleting(int entry);
  void NoteAll();
  // The count run of SetCount: `entry` changed from `stored`; true when
  // every count of the run is back to what the file holds.
  bool CountRunBack(int entry, std::int32_t stored);

  const TTableContext* context_ = nullptr;
  std::uint64_t stamp_ = NextStamp();
  bool modified_ = false;
  std::int16_t use_count_ = 0;
  std::uint32_t page_no_ = 0;
  std::uint32_t used_bytes_ = 0;  // wider than on disk: an overflowing page may pass 65535 in between
  int entry_count_ = 0;
  std::uint16_t key_size_ = 0;
  std::uint8_t index_no_ = 0;
  bool descending_ = false;
  bool unique_ = false;
  bool no_key_counts_ = false;
  std::uint8_t compression_ = icNone;
  std::uint8_t disk_header_[kIndexPageHeaderSize] = {};
  TEntryBytes entries_;                // entry_count_ x (KeySize + 10) bytes
  std::vector<std::uint8_t> data_;     // data pages: the 4083 bytes; empty means all zero
  std::uint32_t prev_page_ = 0;
  std::uint32_t next_page_ = 0;
  std::uint8_t page_type_ = ptRoot;
  bool free_ = false;
  std::unique_ptr<std::uint8_t[]> image_;  // kIndexPageSize bytes once used
  bool image_valid_ = false;
  // Stored once with no image (StoreTo): the next store takes one.
  bool stored_bare_ = false;
  int image_changed_from_ = 0;  // compressed leaves: first entry to rewrite, 0 for none
  std::size_t image_end_ = 0;   // bytes of entries in the image
  // Page offsets of the image bytes changed since the last load or store
  // (begin == end: none); meaningful while the image is valid.
  std::size_t image_dirty_begin_ = 0;
  std::size_t image_dirty_end_ = 0;
  TPageUndo* undo_ = nullptr;   // the write journal's record of the page's changes
  // The count run (SetCount): the counts changed since the page was last
  // unchanged, with the values the file holds; valid while the page's stamp
  // is the one the run's last change drew (any other change draws another).
  struct TStoredCount {
    int entry = 0;
    std::int32_t stored = 0;
  };
  static constexpr int kCountRunSize = 4;
  TStoredCount count_run_[kCountRunSize] = {};
  int count_run_length_ = -1;  // -1: no run
  std::uint64_t count_run_stamp_ = 0;
  std::size_t count_run_dirty_begin_ = 0;  // the image's changed bytes when the run began
  std::size_t count_run_dirty_end_ = 0;
};

// The reads of entries, inline: a tree walk takes several of every page it
// passes.

inline bool TPage::HasCounts() const { return index_no_ != kTextIndexSlot && !no_key_counts_; }

inline void TPage::CheckEntry(int entry) const {
  if (entry < 1 || entry > entry_count_) [[unlikely]]
    Fail(ENGINE_INDEXCORRUPT);
}

inline std::uint8_t* TPage::EntryAt(int entry) {
  return entries_.data() + static_cast<std::size_t>(entry - 1) * Stride();
}

inline const std::uint8_t* TPage::EntryAt(int entry) const {
  return entries_.data() + static_cast<std::size_t>(entry - 1) * Stride();
}

inline const std::uint8_t* TPage::GetKey(int entry) const {
  CheckEntry(entry);
  return EntryAt(entry);
}

inline std::uint32_t TPage::GetPointer(int entry) const {
  CheckEntry(entry);
  return index_page_layout::Get32(EntryAt(entry) + key_size_ + index_page_layout::kPointerOffset);
}

inline std::int32_t TPage::GetCount(int entry) const {
  CheckEntry(entry);
  if (IsLeaf()) return 1;
  if (!IsInner() || !HasCounts()) return 0;
  return static_cast<std::int32_t>(
      index_page_layout::Get32(EntryAt(entry) + key_size_ + index_page_layout::kCountOffset));
}

// ---------------------------------------------------------------------------
// The index file side of the tree operations

class TPageStore {
 public:
  virtual ~TPageStore() = default;

  // Page `page_no` of index slot `slot`, with its UseCount raised. Page 0 or
  // a page that cannot be read raises (8965, 9479, file errors). nullptr
  // when the table was changed by another user meanwhile (the caller walks
  // again from the root).
  virtual TPage* GetPage(std::uint8_t slot, std::uint32_t page_no, TFileCursor* cursor) = 0;
  // A page taken from the slot's free chain or appended, cleared, carrying
  // the slot's attributes, with its UseCount raised.
  virtual TPage* AllocatePage(std::uint8_t slot, TFileCursor* cursor) = 0;
  // Puts the page at the head of its slot's free chain (the caller has
  // re-linked its neighbours and cleared its links). The page stays pinned
  // until the caller releases it.
  virtual void FreePage(TPage* page) = 0;
  // Lowers the page's UseCount; nullptr is ignored.
  virtual void ReleasePage(TPage* page) = 0;
  // The slot's RootPage (0: the index is empty).
  virtual std::uint32_t GetRootPage(std::uint8_t slot) const = 0;
  virtual void SetRootPage(std::uint8_t slot, std::uint32_t page_no) = 0;
  // The table that errors name.
  virtual const TTableContext& Context() const = 0;
};

// Holds one use of a page and gives it back to its store when it goes.
class TPagePin {
 public:
  TPagePin() = default;
  TPagePin(TPageStore& store, TPage* page) : store_(&store), page_(page) {}
  TPagePin(TPagePin&& other) noexcept : store_(other.store_), page_(other.page_) { other.page_ = nullptr; }
  TPagePin& operator=(TPagePin&& other) noexcept {
    if (this != &other) {
      Release();
      store_ = other.store_;
      page_ = other.page_;
      other.page_ = nullptr;
    }
    return *this;
  }
  TPagePin(const TPagePin&) = delete;
  TPagePin& operator=(const TPagePin&) = delete;
  ~TPagePin() { Release(); }

  TPage* get() const { return page_; }
  TPage* operator->() const { return page_; }
  TPage& operator*() const { return *page_; }
  explicit operator bool() const { return page_ != nullptr; }

  void Release() {
    if (page_ != nullptr && store_ != nullptr) store_->ReleasePage(page_);
    page_ = nullptr;
  }

 private:
  TPageStore* store_ = nullptr;
  TPage* page_ = nullptr;
};

}  // namespace engine
