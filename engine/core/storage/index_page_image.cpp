// The image of an index page: its 4096 bytes as last loaded or stored, kept
// with the page so that a store after a few changes costs what they touched
// rather than a rewrite of every entry (inner pages on a changed path often
// differ only in one subtree count).
//
// The image is valid only for a tree page (types 0-3) that is not free, and
// then holds exactly what SerializeTo writes for the entries, but for the
// header, which StoreTo writes afresh every time:
//  - uncompressed pages (inner pages, NONE leaves) have entries of one disk
//    size, at known offsets: every change of a key, pointer or count is
//    copied into the image at once, inserts and deletes move the entries
//    behind them; an insert past the page's room drops the image;
//  - compressed leaves note the first entry changed (image_changed_from_):
//    the entries before it are as stored, and a store rewrites the rest;
//  - any other change (type, free flag, index attributes, entry count set
//    outright, entries moved between pages, data pages) drops the image:
//    the next store builds it whole.
// image_end_ is the length of the entries in the image; the area after it
// is zero.
//
// While the image is valid, image_dirty_begin_/end_ span the image bytes
// changed since the page was last loaded or stored (a page loaded with bytes
// after its entries counts them as changed: the image holds zeros there), so
// that a store can name the bytes the file must take; the header is compared
// with the disk header at the store.
#include <algorithm>
#include <cstring>

#include "engine/core/storage/index_page.h"
#include "engine/core/storage/index_page_internal.h"

namespace engine {

std::uint8_t* TPage::LoadBuffer() {
  Touch();
  DropImage();
  if (!image_) image_ = std::make_unique<std::uint8_t[]>(kIndexPageSize);
  return image_.get();
}

void TPage::TakeImage(const std::uint8_t* raw, std::size_t end) {
  if (!image_) image_ = std::make_unique<std::uint8_t[]>(kIndexPageSize);
  std::uint8_t* const image = image_.get();
  // The image is zero after the entries: bytes the file holds there make
  // that area changed (compared as a block: a page is read at every miss).
  static const std::uint8_t kZeros[kIndexPageEntryArea] = {};
  const bool bytes_after = std::memcmp(raw + kIndexPageHeaderSize + end, kZeros, kIndexPageEntryArea - end) != 0;
  // Bytes read into the image itself (LoadBuffer) stay where they are.
  if (raw != image) std::memcpy(image, raw, kIndexPageHeaderSize + end);
  if (raw != image || bytes_after) std::memset(image + kIndexPageHeaderSize + end, 0, kIndexPageEntryArea - end);
  image_valid_ = true;
  image_changed_from_ = 0;
  image_end_ = end;
  image_dirty_begin_ = 0;
  image_dirty_end_ = 0;
  if (bytes_after) ImageDirty(kIndexPageHeaderSize + end, kIndexPageSize);
}

void TPage::ImageDirty(std::size_t begin, std::size_t end) {
  if (begin >= end) return;
  if (image_dirty_begin_ == image_dirty_end_) {
    image_dirty_begin_ = begin;
    image_dirty_end_ = end;
    return;
  }
  image_dirty_begin_ = std::min(image_dirty_begin_, begin);
  image_dirty_end_ = std::max(image_dirty_end_, end);
}

bool TPage::FixedImage() const { return image_valid_ && !IsCompressedLeaf(); }

std::size_t TPage::FixedDiskSize() const {
  return static_cast<std::size_t>(key_size_) + (IsInner() && HasCounts() ? 8u : 4u);
}

std::uint8_t* TPage::ImageEntry(int entry) {
  return image_.get() + kIndexPageHeaderSize + static_cast<std::size_t>(entry - 1) * FixedDiskSize();
}

void TPage::ImageChangedFrom(int entry) {
  if (image_valid_ && (image_changed_from_ == 0 || entry < image_changed_from_)) image_changed_from_ = entry;
}

void TPage::ImageKey(int entry) {
  if (!FixedImage()) return ImageChangedFrom(entry);
  std::uint8_t* at = ImageEntry(entry);
  std::memcpy(at, EntryAt(entry), key_size_);
  ImageDirty(static_cast<std::size_t>(at - image_.get()), static_cast<std::size_t>(at - image_.get()) + key_size_);
}

void TPage::ImagePointer(int entry) {
  if (!FixedImage()) return ImageChangedFrom(entry);
  std::uint8_t* at = ImageEntry(entry) + key_size_;
  std::memcpy(at, EntryAt(entry) + key_size_ + index_page_layout::kPointerOffset, 4);
  ImageDirty(static_cast<std::size_t>(at - image_.get()), static_cast<std::size_t>(at - image_.get()) + 4);
}

void TPage::ImageCount(int entry) {
  // Only inner pages with counts get here.
  if (!FixedImage()) return ImageChangedFrom(entry);
  std::uint8_t* at = ImageEntry(entry) + key_size_ + 4;
  std::memcpy(at, EntryAt(entry) + key_size_ + index_page_layout::kCountOffset, 4);
  ImageDirty(static_cast<std::size_t>(at - image_.get()), static_cast<std::size_t>(at - image_.get()) + 4);
}

void TPage::ImageInserted(int entry) {
  if (!FixedImage()) return ImageChangedFrom(entry);
  const std::size_t size = FixedDiskSize();
  if (image_end_ + size > kIndexPageEntryArea) {
    DropImage();  // the page overflows until it is split
    return;
  }
  std::uint8_t* at = ImageEntry(entry);
  const std::uint8_t* end = image_.get() + kIndexPageHeaderSize + image_end_;
  std::memmove(at + size, at, static_cast<std::size_t>(end - at));
  WriteEntry(entry, at);
  image_end_ += size;
  ImageDirty(static_cast<std::size_t>(at - image_.get()), kIndexPageHeaderSize + image_end_);
}

void TPage::ImageDeleted(int entry) {
  if (!FixedImage()) return ImageChangedFrom(entry);
  const std::size_t size = FixedDiskSize();
  std::uint8_t* at = ImageEntry(entry);
  std::uint8_t* end = image_.get() + kIndexPageHeaderSize + image_end_;
  std::memmove(at, at + size, static_cast<std::size_t>(end - at) - size);
  std::memset(end - size, 0, size);
  ImageDirty(static_cast<std::size_t>(at - image_.get()), kIndexPageHeaderSize + image_end_);
  image_end_ -= size;
}

void TPage::ImageInsertedRun(int entry, int count) {
  if (!FixedImage()) return ImageChangedFrom(entry);
  const std::size_t size = FixedDiskSize() * static_cast<std::size_t>(count);
  if (image_end_ + size > kIndexPageEntryArea) {
    DropImage();  // the page overflows until it is split
    return;
  }
  std::uint8_t* at = ImageEntry(entry);
  const std::uint8_t* end = image_.get() + kIndexPageHeaderSize + image_end_;
  std::memmove(at + size, at, static_cast<std::size_t>(end - at));
  WriteFixedEntries(entry, count, at);
  image_end_ += size;
  ImageDirty(static_cast<std::size_t>(at - image_.get()), kIndexPageHeaderSize + image_end_);
}

void TPage::ImageDeletedRun(int entry, int count) {
  if (!FixedImage()) return ImageChangedFrom(entry);
  const std::size_t size = FixedDiskSize() * static_cast<std::size_t>(count);
  std::uint8_t* at = ImageEntry(entry);
  std::uint8_t* end = image_.get() + kIndexPageHeaderSize + image_end_;
  if (size > static_cast<std::size_t>(end - at)) Fail(ENGINE_INDEXCORRUPT);
  std::memmove(at, at + size, static_cast<std::size_t>(end - at) - size);
  std::memset(end - size, 0, size);
  ImageDirty(static_cast<std::size_t>(at - image_.get()), kIndexPageHeaderSize + image_end_);
  image_end_ -= size;
}

void TPage::RefreshImage() {
  if (image_changed_from_ == 0) return;
  const int from = std::min(image_changed_from_, entry_count_ + 1);
  const std::size_t before = DiskBytes(1, from - 1);
  const std::size_t total = before + DiskBytes(from, entry_count_);
  if (entry_count_ > 0 && (total > kIndexPageEntryArea || total != used_bytes_)) Fail(ENGINE_INDEXCORRUPT);
  std::uint8_t* const area = image_.get() + kIndexPageHeaderSize;
  std::uint8_t* out = area + before;
  for (int i = from; i <= entry_count_; ++i) out = WriteEntry(i, out);
  if (total < image_end_) std::memset(area + total, 0, image_end_ - total);
  ImageDirty(kIndexPageHeaderSize + before, kIndexPageHeaderSize + std::max(total, image_end_));
  image_end_ = total;
  image_changed_from_ = 0;
}

}  // namespace engine
