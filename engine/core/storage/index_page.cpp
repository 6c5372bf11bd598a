// Index pages: the byte format of a page and its expanded form in memory.
//
// A page is 4096 bytes, integers little-endian:
//   0   1  PageType    0 root with children, 1 inner, 2 leaf, 3 root that is
//                      a leaf, 4 data page
//   1   2  EntryCount  unsigned; 0 for a free page
//   3   4  PrevPage    left neighbour on the same level, 0 when none
//   7   4  NextPage    right neighbour on the same level, 0 when none; the
//                      next free page of a free page, the next data page of a
//                      data page
//  11   2  UsedBytes   compressed leaf pages: bytes of entry data; 0 elsewhere
//  13 4083 entries     one after the other; the rest of the area is zero
//
// ks is the index's key size. A non-unique key ends with the 4-byte record
// id; its "key part" is the key without those 4 bytes (the whole key of a
// unique index). A pointer is 4 bytes: the record number in a leaf entry, the
// child page in an inner entry. Entries:
//   inner pages (0, 1):    key (ks), pointer (4), subtree count (4, signed);
//                          without the count for the text index (slot 32) and
//                          for NoKeyCounts indexes. Never compressed.
//   leaf, NONE:            key (ks), pointer (4)
//   leaf, DUPBYTE:         L (1), key bytes L..ks-1, pointer (4);
//                          L = leading bytes equal to the previous key (at
//                          most 254; 0 for the first entry); ks - L + 5 bytes
//   leaf, TRAILBYTE:       T (1), key part less its last T bytes, record id
//                          (non-unique), pointer (4); T = zero bytes ending the
//                          key part (at most 254); ks - T + 5 bytes
//   leaf, FULL:            L (1), T (1), key bytes L .. end of key part less T,
//                          record id (non-unique, when ks - L >= 5), pointer;
//                          T counts over the key part after L, and for a
//                          non-unique index only when ks - L >= 5 (else T = 0
//                          and bytes L..ks-1 follow as they are);
//                          ks - L - T + 6 bytes
//   data page (4):         4083 bytes of a stream continued on NextPage
//   free page:             header only (EntryCount 0), no entries
// UsedBytes of a compressed leaf is the sum of its entry sizes, at most 4083.
// Uncompressed pages hold at most 4083 / (ks + 8) entries (inner with
// counts) or 4083 / (ks + 4) (inner without counts, uncompressed leaf).
//
// Expanded in memory, an entry is key (ks), pointer (4), count (4), L (1),
// T (1): ks + 10 bytes. Everything read from a page is checked before it is
// used; a page that does not hold together raises 8965.
#include "engine/core/storage/index_page.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cstring>
#include <functional>
#include <utility>

#include "engine/core/storage/index_page_internal.h"
#include "engine/core/storage/index_page_undo.h"
#include "engine/files/text/keys.h"

namespace engine {

namespace {

using index_page_layout::Get16;
using index_page_layout::Put16;
using index_page_layout::Get32;
using index_page_layout::Put32;
using index_page_layout::kCountOffset;
using index_page_layout::kLeadOffset;
using index_page_layout::kPointerOffset;
using index_page_layout::kTrailOffset;

constexpr std::uint16_t kMaxCompressed = 254;
constexpr int kEntryGrowth = 4096;

// The entries of an uncompressed page spread from their disk form (`size`
// bytes each: key, pointer and, on inner pages with counts, the count) to
// the head of expanded entries `stride` bytes apart. The stride is the disk
// form and 6 bytes (leaves, inner pages without counts) or 2 (inner pages
// with counts). A size and stride known when compiled let each copy inline
// and the loop unroll (a page read copies every entry).
using TEntrySpread = void (*)(std::uint8_t* out, const std::uint8_t* in, int count);

// The bytes of an entry past its disk form (the count of a leaf, the lead
// and trail of an uncompressed page) are zeroed: eight zero bytes end the
// entry first (a stride is at least 11 and a disk form at least 5), the
// copy then covers their head. The entries were not filled before.
template <std::size_t kSize, std::size_t kPad>
void SpreadFixedEntries(std::uint8_t* out, const std::uint8_t* in, int count) {
  constexpr std::size_t kStride = kSize + kPad;
#pragma GCC unroll 4
  for (int i = 0; i < count; ++i) {
    std::uint8_t* e = out + static_cast<std::size_t>(i) * kStride;
    if constexpr (kStride >= 8) std::memset(e + kStride - 8, 0, 8);
    else std::memset(e + kSize, 0, kPad);  // never met: a stride is at least 11
    std::memcpy(e, in + static_cast<std::size_t>(i) * kSize, kSize);
  }
}

// The way back: the disk form of each expanded entry (its head, `size`
// bytes) packed one after the other from `out` (a page store writes every
// entry of an uncompressed page).
template <std::size_t kSize, std::size_t kPad>
void GatherFixedEntries(std::uint8_t* out, const std::uint8_t* in, int count) {
  constexpr std::size_t kStride = kSize + kPad;
#pragma GCC unroll 4
  for (int i = 0; i < count; ++i)
    std::memcpy(out + static_cast<std::size_t>(i) * kSize, in + static_cast<std::size_t>(i) * kStride, kSize);
}

template <std::size_t kPad, std::size_t... kSizes>
constexpr std::array<TEntrySpread, sizeof...(kSizes)> FixedEntrySpreads(std::index_sequence<kSizes...>) {
  return {&SpreadFixedEntries<kSizes, kPad>...};
}

template <std::size_t kPad, std::size_t... kSizes>
constexpr std::array<TEntrySpread, sizeof...(kSizes)> FixedEntryGathers(std::index_sequence<kSizes...>) {
  return {&GatherFixedEntries<kSizes, kPad>...};
}

// Disk entries of up to 63 bytes (keys of up to 55) have copies of their
// own, by the bytes an expanded entry adds: 6, then 2.
constexpr std::size_t kFixedSizes = 64;
constexpr std::array<std::array<TEntrySpread, kFixedSizes>, 2> kFixedEntrySpreads = {
    FixedEntrySpreads<6>(std::make_index_sequence<kFixedSizes>()),
    FixedEntrySpreads<2>(std::make_index_sequence<kFixedSizes>())};
constexpr std::array<std::array<TEntrySpread, kFixedSizes>, 2> kFixedEntryGathers = {
    FixedEntryGathers<6>(std::make_index_sequence<kFixedSizes>()),
    FixedEntryGathers<2>(std::make_index_sequence<kFixedSizes>())};

// The table of copies for `stride` and `size`, or nullptr for none.
const std::array<TEntrySpread, kFixedSizes>* FixedCopies(
    const std::array<std::array<TEntrySpread, kFixedSizes>, 2>& copies, std::size_t stride, std::size_t size) {
  if (size >= kFixedSizes || stride < size) return nullptr;
  if (stride - size == 6) return &copies[0];
  if (stride - size == 2) return &copies[1];
  return nullptr;
}

void SpreadEntries(std::uint8_t* out, const std::uint8_t* in, int count, std::size_t stride, std::size_t size) {
  if (const auto* copies = FixedCopies(kFixedEntrySpreads, stride, size)) return (*copies)[size](out, in, count);
  for (int i = 0; i < count; ++i, out += stride, in += size) {
    std::memcpy(out, in, size);
    std::memset(out + size, 0, stride - size);
  }
}

void GatherEntries(std::uint8_t* out, const std::uint8_t* in, int count, std::size_t stride, std::size_t size) {
  if (const auto* copies = FixedCopies(kFixedEntryGathers, stride, size)) return (*copies)[size](out, in, count);
  for (int i = 0; i < count; ++i, out += size, in += stride) std::memcpy(out, in, size);
}

}  // namespace

// ---------------------------------------------------------------------------
// Path

void TTreePath::Reset() {
  // Only the depths reached since the last reset can hold anything (a walk
  // of a few levels clears a few places, not all 65).
  // The first few depths (most trees) are cleared by fixed-size stores, not
  // by a call per array.
  constexpr int kFixed = 4;
  static_assert(kFixed <= kMaxTreeDepth + 1);
  const int end = std::clamp(std::max(reach, depth), 1, kMaxTreeDepth) + 1;
  std::memset(entries, 0, kFixed * sizeof entries[0]);
  std::memset(pages, 0, kFixed * sizeof pages[0]);
  if (end > kFixed) {
    std::fill(std::begin(entries) + kFixed, std::begin(entries) + end, 0);
    std::fill(std::begin(pages) + kFixed, std::begin(pages) + end, 0u);
  }
  depth = 1;
  reach = 1;
}

bool TTreePath::Push() {
  if (depth >= kMaxTreeDepth) return false;
  ++depth;
  if (depth > reach) reach = depth;
  return true;
}

void TTreePath::Pop() {
  if (depth > 1) --depth;
}

int TByteTreeCursor::CompareKeys(const std::uint8_t* a, const std::uint8_t* b, std::uint16_t length) const {
  return CompareBytes(a, b, length, descending_);
}

// ---------------------------------------------------------------------------
// Attributes and state

TPage::TPage() = default;

namespace {

std::atomic<std::uint64_t> stamp_sequence{0};

}  // namespace

TPage::~TPage() { ReleaseUndo(); }

void TPage::ReleaseUndo() noexcept {
  if (undo_ != nullptr) undo_->Release();
}

inline void TPage::NoteChanging(int entry) {
  if (undo_ != nullptr) undo_->NoteChanging(entry);
}

inline void TPage::NoteInserted(int entry) {
  if (undo_ != nullptr) undo_->NoteInserted(entry);
}

inline void TPage::NoteDeleting(int entry) {
  if (undo_ != nullptr) undo_->NoteDeleting(entry);
}

inline void TPage::NoteAll() {
  if (undo_ != nullptr) undo_->NoteAll();
}

std::uint64_t TPage::NextStamp() { return stamp_sequence.fetch_add(1, std::memory_order_relaxed) + 1; }

std::uint64_t TPage::LatestStamp() { return stamp_sequence.load(std::memory_order_relaxed); }

std::uint8_t* TPage::Data() {
  Touch();
  NoteAll();
  DropImage();  // written through the pointer
  if (data_.empty()) data_.assign(kIndexPageEntryArea, 0);
  return data_.data();
}

const std::uint8_t* TPage::Data() const {
  static const std::uint8_t kZeros[kIndexPageEntryArea] = {};
  return data_.empty() ? kZeros : data_.data();
}

void TPage::Fail(TEngineErrorCode code) const {
  if (context_ != nullptr) context_->Fail(code);
  SignalEngineError(code);
}

void TPage::SetIndex(std::uint8_t index_no, const TEngineIndexDesc& desc, const TTableContext* context) {
  Touch();
  if (context != nullptr) context_ = context;
  const std::uint16_t ks = desc.KeySize;
  if (ks == 0 || ks > kMaxKeyBufferSize || (desc.Unique == 0 && ks < 4) || desc.Compression > icFull)
    Fail(ENGINE_HEADERCORRUPT);
  NoteAll();
  index_no_ = index_no;
  key_size_ = ks;
  descending_ = desc.Descending != 0;
  unique_ = desc.Unique != 0;
  no_key_counts_ = desc.NoKeyCounts != 0;
  compression_ = desc.Compression;
  entries_.clear();
  entry_count_ = 0;
  used_bytes_ = 0;
  DropImage();
}

std::uint16_t TPage::KeyPartSize() const {
  if (unique_) return key_size_;
  return key_size_ >= 4 ? static_cast<std::uint16_t>(key_size_ - 4) : 0;
}

void TPage::SetFree(bool free) {
  Touch();
  if (free_ != free) {
    modified_ = true;
    DropImage();
  }
  free_ = free;
}

void TPage::SetPageType(std::uint8_t type) {
  Touch();
  if (type == page_type_) return;
  const bool was_compressed = IsCompressedLeaf();
  page_type_ = type;
  modified_ = true;
  DropImage();
  if (was_compressed != IsCompressedLeaf()) Recompress();
}

void TPage::SetPrevPage(std::uint32_t page) {
  Touch();
  if (prev_page_ != page) modified_ = true;
  prev_page_ = page;
}

void TPage::SetNextPage(std::uint32_t page) {
  Touch();
  if (next_page_ != page) modified_ = true;
  next_page_ = page;
}

void TPage::ReserveEntries(int n) {
  const std::size_t need = static_cast<std::size_t>(n) * Stride();
  if (entries_.capacity() >= need) return;
  // A page of fixed-size entries takes at once the room of a full page and
  // the entry that overflows it before its split (a page growing in steps
  // copies its entries at every step, and a page of small keys outgrows
  // the first one). Other pages (compressed leaves) grow in 4 KB steps.
  const std::size_t full = (static_cast<std::size_t>(Capacity()) + 1) * Stride();
  const std::size_t steps = (need + kEntryGrowth - 1) / kEntryGrowth;
  entries_.reserve(need <= full ? full : steps * kEntryGrowth);
}

void TPage::SetEntryCount(int n) {
  Touch();
  if (n < 0) n = 0;
  if (n == entry_count_) return;
  NoteAll();
  ReserveEntries(n);
  entries_.resize(static_cast<std::size_t>(n) * Stride(), 0);
  entry_count_ = n;
  modified_ = true;
  DropImage();
  Recompress();
}

void TPage::Clear() {
  Touch();
  NoteAll();
  entries_.clear();
  data_.clear();  // keeps its storage for the next data page
  std::memset(disk_header_, 0, sizeof disk_header_);
  page_type_ = ptRoot;
  used_bytes_ = 0;
  entry_count_ = 0;
  prev_page_ = 0;
  next_page_ = 0;
  free_ = false;
  modified_ = false;
  stored_bare_ = false;
  DropImage();
}

void TPage::Assign(const TPage& other) {
  if (this == &other) return;
  NoteAll();
  context_ = other.context_;
  modified_ = other.modified_;
  page_no_ = other.page_no_;
  used_bytes_ = other.used_bytes_;
  entry_count_ = other.entry_count_;
  key_size_ = other.key_size_;
  index_no_ = other.index_no_;
  descending_ = other.descending_;
  unique_ = other.unique_;
  no_key_counts_ = other.no_key_counts_;
  compression_ = other.compression_;
  std::memcpy(disk_header_, other.disk_header_, sizeof disk_header_);
  ReserveEntries(other.entry_count_);
  entries_ = other.entries_;
  if (other.data_.empty()) data_.clear();
  else data_ = other.data_;
  prev_page_ = other.prev_page_;
  next_page_ = other.next_page_;
  page_type_ = other.page_type_;
  free_ = other.free_;
  stamp_ = other.stamp_;
  count_run_length_ = -1;
  DropImage();
}

// ---------------------------------------------------------------------------
// Capacity and compression

int TPage::Capacity() const {
  if (IsInner()) return static_cast<int>(kIndexPageEntryArea / (key_size_ + (HasCounts() ? 8u : 4u)));
  if (IsLeaf() && compression_ == icNone) return static_cast<int>(kIndexPageEntryArea / (key_size_ + 4u));
  return 0;
}

bool TPage::Overflows() const {
  if (IsCompressedLeaf()) return used_bytes_ > kIndexPageEntryArea;
  if (IsInner() || IsLeaf()) return entry_count_ > Capacity();
  return false;
}

std::uint16_t TPage::DiskSizeOf(std::uint16_t lead, std::uint16_t trail) const {
  switch (compression_) {
    case icDupByte:
      return static_cast<std::uint16_t>(key_size_ - lead + 5);
    case icTrailByte:
      return static_cast<std::uint16_t>(key_size_ - trail + 5);
    case icFull:
      return static_cast<std::uint16_t>(key_size_ - lead - trail + 6);
    default:
      return static_cast<std::uint16_t>(key_size_ + 4);
  }
}

void TPage::CompressEntry(int entry) {
  std::uint8_t* e = EntryAt(entry);
  const std::uint8_t* key = e;
  const std::uint16_t ks = key_size_;
  const std::uint16_t kp = KeyPartSize();
  std::uint16_t lead = 0;
  std::uint16_t trail = 0;
  if ((compression_ == icDupByte || compression_ == icFull) && entry > 1)
    lead = CommonPrefixLength(EntryAt(entry - 1), key, ks);
  if (compression_ == icTrailByte) {
    if (kp > 0) trail = TrailingZeroCount(key + kp - 1, kp);
  } else if (compression_ == icFull) {
    if (unique_) {
      if (ks > lead) trail = TrailingZeroCount(key + ks - 1, static_cast<std::uint16_t>(ks - lead));
    } else if (ks - lead >= 5) {
      trail = TrailingZeroCount(key + ks - 5, static_cast<std::uint16_t>(ks - lead - 4));
    }
  }
  assert(lead <= kMaxCompressed && trail <= kMaxCompressed);
  e[ks + kLeadOffset] = static_cast<std::uint8_t>(lead);
  e[ks + kTrailOffset] = static_cast<std::uint8_t>(trail);
}

void TPage::Recompress() {
  Touch();
  NoteAll();
  DropImage();
  if (!IsCompressedLeaf() || entry_count_ == 0) {
    for (int i = 1; i <= entry_count_; ++i) {
      std::uint8_t* e = EntryAt(i);
      e[key_size_ + kLeadOffset] = 0;
      e[key_size_ + kTrailOffset] = 0;
    }
    used_bytes_ = 0;
    return;
  }
  std::uint32_t sum = 0;
  for (int i = 1; i <= entry_count_; ++i) {
    CompressEntry(i);
    sum += HeldSize(i);
  }
  used_bytes_ = sum;
}

std::uint32_t TPage::HeldSize(int entry) const {
  const std::uint8_t* e = EntryAt(entry);
  return DiskSizeOf(e[key_size_ + kLeadOffset], e[key_size_ + kTrailOffset]);
}

void TPage::RecompressOne(int entry) {
  if (entry < 1 || entry > entry_count_) return;
  const std::uint32_t before = HeldSize(entry);
  CompressEntry(entry);
  used_bytes_ = used_bytes_ - before + HeldSize(entry);
}

// ---------------------------------------------------------------------------
// Entries

void TPage::SetKey(const std::uint8_t* key, int entry) {
  Touch();
  CheckEntry(entry);
  NoteChanging(entry);
  std::uint8_t* e = EntryAt(entry);
  if (e != key) std::memmove(e, key, key_size_);
  modified_ = true;
  if (IsCompressedLeaf()) {
    RecompressOne(entry);
    if (entry < entry_count_) NoteChanging(entry + 1);
    RecompressOne(entry + 1);
  } else {
    used_bytes_ = 0;
  }
  ImageKey(entry);
}

void TPage::SetPointer(int entry, std::uint32_t pointer) {
  Touch();
  CheckEntry(entry);
  std::uint8_t* p = EntryAt(entry) + key_size_ + kPointerOffset;
  if (Get32(p) == pointer) return;
  NoteChanging(entry);
  modified_ = true;
  Put32(p, pointer);
  ImagePointer(entry);
}

void TPage::SetCount(int entry, std::int32_t count) {
  // The run goes on when nothing but its own count changes touched the page
  // since (the stamp is still the one its last change drew).
  const bool run_goes_on = modified_ && count_run_length_ >= 0 && stamp_ == count_run_stamp_;
  Touch();
  CheckEntry(entry);
  if (!IsInner() || !HasCounts()) return;
  std::uint8_t* p = EntryAt(entry) + key_size_ + kCountOffset;
  const auto was = static_cast<std::int32_t>(Get32(p));
  if (was == count) {
    if (run_goes_on) count_run_stamp_ = stamp_;
    return;
  }
  if (!modified_ && image_valid_) {
    // The page holds what the file holds (an image not known to be on file
    // makes no run): a run begins.
    count_run_length_ = 0;
    count_run_dirty_begin_ = image_dirty_begin_;
    count_run_dirty_end_ = image_dirty_end_;
  } else if (!run_goes_on) {
    count_run_length_ = -1;
  }
  if (undo_ != nullptr) undo_->NoteCountChanging(entry);
  modified_ = true;
  Put32(p, static_cast<std::uint32_t>(count));
  ImageCount(entry);
  if (count_run_length_ < 0) return;
  count_run_stamp_ = stamp_;
  if (CountRunBack(entry, was)) {
    // The image's bytes the run changed hold again what the file holds.
    modified_ = false;
    count_run_length_ = -1;
    image_dirty_begin_ = count_run_dirty_begin_;
    image_dirty_end_ = count_run_dirty_end_;
  }
}

bool TPage::CountRunBack(int entry, std::int32_t stored) {
  bool noted = false;
  for (int i = 0; i < count_run_length_; ++i) noted = noted || count_run_[i].entry == entry;
  if (!noted) {
    if (count_run_length_ == kCountRunSize) {
      count_run_length_ = -1;  // too many to follow: the page is written
      return false;
    }
    count_run_[count_run_length_++] = {entry, stored};
  }
  for (int i = 0; i < count_run_length_; ++i) {
    const std::uint8_t* p = EntryAt(count_run_[i].entry) + key_size_ + kCountOffset;
    if (static_cast<std::int32_t>(Get32(p)) != count_run_[i].stored) return false;
  }
  return true;
}

std::uint8_t TPage::GetLead(int entry) const {
  CheckEntry(entry);
  return EntryAt(entry)[key_size_ + kLeadOffset];
}

std::uint8_t TPage::GetTrail(int entry) const {
  CheckEntry(entry);
  return EntryAt(entry)[key_size_ + kTrailOffset];
}

std::uint16_t TPage::EntrySize(int entry) const {
  CheckEntry(entry);
  if (IsInner()) return static_cast<std::uint16_t>(key_size_ + (HasCounts() ? 8 : 4));
  if (!IsCompressedLeaf()) return static_cast<std::uint16_t>(key_size_ + 4);
  const std::uint8_t* e = EntryAt(entry);
  return DiskSizeOf(e[key_size_ + kLeadOffset], e[key_size_ + kTrailOffset]);
}

std::int64_t TPage::SumCounts() const { return CountBefore(entry_count_ + 1); }

std::int64_t TPage::CountBefore(int entry) const {
  if (entry <= 1) return 0;
  if (entry > entry_count_ + 1) entry = entry_count_ + 1;
  if (!IsInner()) return entry - 1;
  if (!HasCounts()) return 0;
  // The counts of entries 1..entry-1, read in place (GetCount of each).
  std::int64_t sum = 0;
  const std::size_t stride = Stride();
  const std::uint8_t* count = entries_.data() + key_size_ + kCountOffset;
  for (int i = 1; i < entry; ++i, count += stride) sum += static_cast<std::int32_t>(Get32(count));
  return sum;
}

int TPage::InsertAt(const std::uint8_t* key, int position) {
  Touch();
  if (position < 0 || position > entry_count_) Fail(ENGINE_INDEXCORRUPT);
  // A key that lies in this page's own entries is copied before they move
  // (others are taken as they are).
  std::uint8_t copy[kMaxKeyBufferSize];
  const std::uint8_t* const own = entries_.data();
  if (std::less_equal<>()(own, key) && std::less<>()(key, own + entries_.size())) {
    std::memcpy(copy, key, key_size_);
    key = copy;
  }
  ReserveEntries(entry_count_ + 1);
  const std::size_t stride = Stride();
  // Ascending keys (record ids, auto-increment values) land after the last
  // entry: the entry is added at the end, zeroed, without an insert's move.
  if (position == entry_count_) entries_.resize(entries_.size() + stride);
  else entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(position * stride), stride, 0);
  ++entry_count_;
  const int at = position + 1;
  NoteInserted(at);
  std::memcpy(EntryAt(at), key, key_size_);
  modified_ = true;
  if (IsCompressedLeaf()) {
    if (entry_count_ == 1) used_bytes_ = 0;  // a free page's count may linger
    used_bytes_ += HeldSize(at);             // as it stands: lead and trail 0
    RecompressOne(at);
    if (at < entry_count_) NoteChanging(at + 1);
    RecompressOne(at + 1);
  } else {
    used_bytes_ = 0;
  }
  ImageInserted(at);
  return at;
}

int TPage::DeleteAt(int position) {
  Touch();
  CheckEntry(position);
  NoteDeleting(position);
  const bool compressed = IsCompressedLeaf();
  if (compressed) used_bytes_ -= HeldSize(position);
  const std::size_t stride = Stride();
  const auto first = entries_.begin() + static_cast<std::ptrdiff_t>((position - 1) * stride);
  entries_.erase(first, first + static_cast<std::ptrdiff_t>(stride));
  --entry_count_;
  modified_ = true;
  if (compressed) {
    if (position <= entry_count_) NoteChanging(position);
    RecompressOne(position);  // the entry that took its place
  } else {
    used_bytes_ = 0;
  }
  ImageDeleted(position);
  if (position > entry_count_) position = entry_count_;
  return position;
}

void TPage::TakeEntries(TPage& from, int first, int count, int at) {
  Touch();
  from.Touch();
  if (count <= 0) return;
  if (&from == this || from.key_size_ != key_size_ || first < 1 || first + count - 1 > from.entry_count_ ||
      at < 1 || at > entry_count_ + 1)
    Fail(ENGINE_INDEXCORRUPT);
  NoteAll();
  from.NoteAll();
  const std::size_t stride = Stride();
  ReserveEntries(entry_count_ + count);
  const auto src = from.entries_.begin() + static_cast<std::ptrdiff_t>((first - 1) * stride);
  const auto src_end = src + static_cast<std::ptrdiff_t>(count * stride);
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>((at - 1) * stride), src, src_end);
  from.entries_.erase(src, src_end);
  entry_count_ += count;
  from.entry_count_ -= count;
  modified_ = true;
  from.modified_ = true;
  if (IsCompressedLeaf() || from.IsCompressedLeaf() || FixedDiskSize() != from.FixedDiskSize()) {
    Recompress();  // drops both images
    from.Recompress();
    return;
  }
  // Entries of one disk size on both pages: no lead or trail to work out
  // (what Recompress does for them), and both images follow the move, so
  // that a merge or a balance writes the entries it moved, not both pages.
  for (int i = at; i < at + count; ++i) {
    std::uint8_t* e = EntryAt(i);
    e[key_size_ + kLeadOffset] = 0;
    e[key_size_ + kTrailOffset] = 0;
  }
  used_bytes_ = 0;
  from.used_bytes_ = 0;
  ImageInsertedRun(at, count);
  from.ImageDeletedRun(first, count);
}

// ---------------------------------------------------------------------------
// Loading and storing

void TPage::ExpandEntries(const std::uint8_t* area) {
  const std::uint16_t ks = key_size_;
  const std::uint16_t kp = KeyPartSize();
  const int n = entry_count_;
  if (!IsCompressedLeaf()) {
    const std::size_t size = IsInner() ? ks + (HasCounts() ? 8u : 4u) : ks + 4u;
    if (static_cast<std::size_t>(n) * size > kIndexPageEntryArea) Fail(ENGINE_INDEXCORRUPT);
    // The disk form is the head of the expanded entry: the pointer right
    // after the key, the count right after the pointer.
    static_assert(kPointerOffset == 0 && kCountOffset == 4);
    SpreadEntries(entries_.data(), area, n, Stride(), size);
    return;
  }
  const std::uint8_t* p = area;
  const std::uint8_t* const end = area + used_bytes_;
  for (int i = 1; i <= n; ++i) {
    std::uint8_t* e = EntryAt(i);
    std::uint16_t lead = 0;
    std::uint16_t trail = 0;
    const std::size_t counts = compression_ == icFull ? 2 : 1;
    if (static_cast<std::size_t>(end - p) < counts) Fail(ENGINE_INDEXCORRUPT);
    if (compression_ == icDupByte || compression_ == icFull) lead = p[0];
    if (compression_ == icTrailByte) trail = p[0];
    if (compression_ == icFull) trail = p[1];
    // Lead: at most 254 and the key size; the first entry has none.
    if (lead > kMaxCompressed || lead > ks || (i == 1 && lead != 0)) Fail(ENGINE_INDEXCORRUPT);
    // Trail: at most 254 and the key-part bytes it may cover.
    std::uint16_t trail_room = 0;
    if (compression_ == icTrailByte) {
      trail_room = kp;
    } else if (compression_ == icFull) {
      if (unique_)
        trail_room = static_cast<std::uint16_t>(ks - lead);
      else if (ks - lead >= 5)
        trail_room = static_cast<std::uint16_t>(ks - lead - 4);
    }
    if (trail > kMaxCompressed || trail > trail_room) Fail(ENGINE_INDEXCORRUPT);
    const std::uint16_t size = DiskSizeOf(lead, trail);
    if (static_cast<std::size_t>(end - p) < size) Fail(ENGINE_INDEXCORRUPT);
    const std::uint8_t* src = p + counts;
    if (lead > 0) std::memcpy(e, EntryAt(i - 1), lead);
    if (compression_ == icDupByte) {
      std::memcpy(e + lead, src, ks - lead);
      src += ks - lead;
    } else if (compression_ == icTrailByte) {
      std::memcpy(e, src, kp - trail);
      src += kp - trail;
      std::memset(e + kp - trail, 0, trail);
      std::memcpy(e + kp, src, ks - kp);
      src += ks - kp;
    } else if (unique_ || ks - lead >= 5) {  // FULL with a trail over the key part
      const std::uint16_t part_end = unique_ ? ks : kp;
      std::memcpy(e + lead, src, part_end - lead - trail);
      src += part_end - lead - trail;
      std::memset(e + part_end - trail, 0, trail);
      std::memcpy(e + part_end, src, ks - part_end);
      src += ks - part_end;
    } else {  // FULL whose lead reaches into the record id
      std::memcpy(e + lead, src, ks - lead);
      src += ks - lead;
    }
    std::memcpy(e + ks + kPointerOffset, src, 4);
    std::memset(e + ks + kCountOffset, 0, 4);
    e[ks + kLeadOffset] = static_cast<std::uint8_t>(lead);
    e[ks + kTrailOffset] = static_cast<std::uint8_t>(trail);
    p += size;
  }
  if (p != end) Fail(ENGINE_INDEXCORRUPT);
}

void TPage::LoadFrom(const std::uint8_t* raw, bool clear) {
  Touch();
  Clear();
  std::memcpy(disk_header_, raw, kIndexPageHeaderSize);
  page_type_ = raw[0];
  const std::uint16_t count = Get16(raw + 1);
  prev_page_ = Get32(raw + 3);
  next_page_ = Get32(raw + 7);
  used_bytes_ = Get16(raw + 11);
  if (clear) return;  // a page from a free chain: only its header counts
  try {
    if (page_type_ > ptData || used_bytes_ > kIndexPageEntryArea) Fail(ENGINE_INDEXCORRUPT);
    if (page_type_ == ptData) {
      std::memcpy(Data(), raw + kIndexPageHeaderSize, kIndexPageEntryArea);
      entry_count_ = count;
      return;
    }
    if (count == 0) {
      TakeImage(raw, 0);
      return;
    }
    if (key_size_ == 0 || key_size_ > kMaxKeyBufferSize) Fail(ENGINE_HEADERCORRUPT);
    // Even the smallest entry takes 5 bytes: a larger count cannot be right.
    if (count > kIndexPageEntryArea / 5) Fail(ENGINE_INDEXCORRUPT);
    ReserveEntries(count);
    // Every byte of each entry is written by the expansion.
    entries_.ResizeUnfilled(static_cast<std::size_t>(count) * Stride());
    entry_count_ = count;
    ExpandEntries(raw + kIndexPageHeaderSize);
    TakeImage(raw, IsCompressedLeaf() ? used_bytes_ : static_cast<std::size_t>(count) * FixedDiskSize());
  } catch (...) {
    Clear();
    throw;
  }
}

// ---------------------------------------------------------------------------
// Storing

std::size_t TPage::DiskBytes(int first, int last) const {
  if (first > last) return 0;
  if (!IsCompressedLeaf()) return static_cast<std::size_t>(last - first + 1) * FixedDiskSize();
  std::size_t total = 0;
  for (int i = first; i <= last; ++i) total += HeldSize(i);
  return total;
}

void TPage::WriteHeader(std::uint8_t* raw) const {
  raw[0] = page_type_;
  Put16(raw + 1, static_cast<std::uint16_t>(free_ ? 0 : entry_count_));
  Put32(raw + 3, prev_page_);
  Put32(raw + 7, next_page_);
  Put16(raw + 11, UsedBytes());
}

std::uint8_t* TPage::WriteEntry(int entry, std::uint8_t* out) const {
  const std::uint16_t ks = key_size_;
  const std::uint16_t kp = KeyPartSize();
  const std::uint8_t* e = EntryAt(entry);
  if (IsInner() || compression_ == icNone) {
    std::memcpy(out, e, ks + 4u);
    out += ks + 4u;
    if (IsInner() && HasCounts()) {
      std::memcpy(out, e + ks + kCountOffset, 4);
      out += 4;
    }
    return out;
  }
  const std::uint16_t lead = e[ks + kLeadOffset];
  const std::uint16_t trail = e[ks + kTrailOffset];
  if (compression_ == icDupByte) {
    *out++ = static_cast<std::uint8_t>(lead);
    std::memcpy(out, e + lead, ks - lead);
    out += ks - lead;
  } else if (compression_ == icTrailByte) {
    *out++ = static_cast<std::uint8_t>(trail);
    std::memcpy(out, e, kp - trail);
    out += kp - trail;
    std::memcpy(out, e + kp, ks - kp);
    out += ks - kp;
  } else {
    *out++ = static_cast<std::uint8_t>(lead);
    *out++ = static_cast<std::uint8_t>(trail);
    if (unique_ || ks - lead >= 5) {
      const std::uint16_t part_end = unique_ ? ks : kp;
      std::memcpy(out, e + lead, part_end - lead - trail);
      out += part_end - lead - trail;
      std::memcpy(out, e + part_end, ks - part_end);
      out += ks - part_end;
    } else {
      std::memcpy(out, e + lead, ks - lead);
      out += ks - lead;
    }
  }
  std::memcpy(out, e + ks + kPointerOffset, 4);
  return out + 4;
}

void TPage::WriteFixedEntries(int first, int count, std::uint8_t* out) const {
  // The disk form is the head of the expanded entry (see ExpandEntries).
  static_assert(kPointerOffset == 0 && kCountOffset == 4);
  if (count > 0) GatherEntries(out, EntryAt(first), count, Stride(), FixedDiskSize());
}

void TPage::SerializeTo(std::uint8_t* raw) const {
  const int count = free_ ? 0 : entry_count_;
  const bool data = !free_ && page_type_ == ptData;
  std::size_t total = 0;
  if (!data && count > 0) {
    total = DiskBytes(1, count);
    if (total > kIndexPageEntryArea || (IsCompressedLeaf() && total != used_bytes_)) Fail(ENGINE_INDEXCORRUPT);
  }
  WriteHeader(raw);
  std::uint8_t* const area = raw + kIndexPageHeaderSize;
  if (data) {
    std::memcpy(area, Data(), kIndexPageEntryArea);
    return;
  }
  std::uint8_t* out = area;
  if (!IsCompressedLeaf()) {
    WriteFixedEntries(1, count, area);
    out = area + total;
  } else {
    for (int i = 1; i <= count; ++i) out = WriteEntry(i, out);
  }
  assert(static_cast<std::size_t>(out - area) == total);
  std::memset(out, 0, kIndexPageEntryArea - static_cast<std::size_t>(out - area));
}

void TPage::StoreTo(std::uint8_t* raw, TChangedBytes* changed) {
  if (image_ || stored_bare_) {
    std::memcpy(raw, Store(changed), kIndexPageSize);
    return;
  }
  // A page that never had an image (made since the file was opened) is
  // written from its entries straight into `raw` the first time; it takes
  // an image of its own at its next store. The pages of a bulk insert,
  // written once by its commit, do not hold 4 KB more each.
  Touch();
  stored_bare_ = true;
  if (changed != nullptr) *changed = {0, kIndexPageSize};
  SerializeTo(raw);
  DropImage();
  std::memcpy(disk_header_, raw, kIndexPageHeaderSize);
  image_dirty_begin_ = 0;
  image_dirty_end_ = 0;
  modified_ = false;
}

void TPage::FitEntries() { entries_.shrink_to_fit(); }

const std::uint8_t* TPage::Store(TChangedBytes* changed) {
  Touch();
  if (!image_) image_ = std::make_unique<std::uint8_t[]>(kIndexPageSize);
  if (changed != nullptr) *changed = {};
  if (image_valid_ && !free_ && page_type_ <= ptRootLeaf) {
    RefreshImage();
    WriteHeader(image_.get());
    if (changed != nullptr) {
      // A changed header and changed entries go as one run: a second write
      // costs more than the bytes between them.
      *changed = {image_dirty_begin_, image_dirty_end_};
      if (std::memcmp(image_.get(), disk_header_, kIndexPageHeaderSize) != 0)
        *changed = {0, std::max(changed->end, kIndexPageHeaderSize)};
    }
  } else {
    if (changed != nullptr) *changed = {0, kIndexPageSize};
    SerializeTo(image_.get());
    image_valid_ = !free_ && page_type_ <= ptRootLeaf;
    image_changed_from_ = 0;
    image_end_ = image_valid_ ? DiskBytes(1, entry_count_) : 0;
  }
#ifndef NDEBUG
  {
    std::uint8_t whole[kIndexPageSize];
    SerializeTo(whole);
    assert(std::memcmp(whole, image_.get(), kIndexPageSize) == 0);
  }
#endif
  std::memcpy(disk_header_, image_.get(), kIndexPageHeaderSize);
  image_dirty_begin_ = 0;
  image_dirty_end_ = 0;
  modified_ = false;
  return image_.get();
}

}  // namespace engine
