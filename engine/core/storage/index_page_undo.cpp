// The undo record of an index page under a write journal (index_page_undo.h).
#include "engine/core/storage/index_page_undo.h"

#include <algorithm>
#include <cstring>

#include "engine/core/storage/index_page_internal.h"

namespace engine {

// Links run both ways, so both old ties are cut first: this record lets its former page go, and
// another record on `page` lets go of it. Watching the same page again skips that and just
// restarts the record from the page's present state.
void TPageUndo::Watch(TPage& page) {
  if (page_ != &page) {
    Release();
    if (page.undo_ != nullptr) page.undo_->Release();
  }
  page_ = &page;
  page.undo_ = this;
  fields_.context = page.context_;
  fields_.stamp = page.stamp_;
  fields_.modified = page.modified_;
  fields_.page_no = page.page_no_;
  fields_.used_bytes = page.used_bytes_;
  fields_.entry_count = page.entry_count_;
  fields_.key_size = page.key_size_;
  std::memcpy(fields_.disk_header, page.disk_header_, sizeof fields_.disk_header);
  fields_.prev_page = page.prev_page_;
  fields_.next_page = page.next_page_;
  fields_.page_type = page.page_type_;
  fields_.free = page.free_;
  // Restore turns step entries into byte offsets with this stride, so a change of entry size must
  // go through NoteAll first.
  stride_ = page.Stride();
  steps_.clear();
  bytes_used_ = 0;
  whole_ = false;
}

// Returns an offset, not a pointer, because a later resize may move bytes_. Growth at least
// doubles: with a stride of 20 the size goes 20, 40, 80, and the fourth entry fits without a
// resize.
std::size_t TPageUndo::KeepEntry(int entry) {
  const std::size_t offset = bytes_used_;
  if (bytes_.size() < offset + stride_) bytes_.resize(std::max(2 * bytes_.size(), offset + stride_));
  std::memcpy(bytes_.data() + offset, page_->EntryAt(entry), stride_);
  bytes_used_ = offset + stride_;
  return offset;
}

void TPageUndo::NoteChanging(int entry) {
  if (whole_) return;
  // An entry the last step inserted goes at undo whatever it holds (the
  // pointer a new leaf entry takes at once, say).
  if (JustInserted(entry)) return;
  // An entry changed twice gets two steps; undone last to first, the older bytes are written last
  // and win.
  steps_.push_back({TStepKind::kChanged, entry, KeepEntry(entry)});
}

void TPageUndo::NoteCountChanging(int entry) {
  if (whole_ || JustInserted(entry)) return;
  const std::uint32_t count =
      index_page_layout::Get32(page_->EntryAt(entry) + page_->key_size_ + index_page_layout::kCountOffset);
  // The count itself travels in the step's offset field; nothing goes into bytes_.
  steps_.push_back({TStepKind::kCount, entry, count});
}

void TPageUndo::NoteInserted(int entry) {
  if (whole_) return;
  steps_.push_back({TStepKind::kInserted, entry, 0});
}

void TPageUndo::NoteDeleting(int entry) {
  if (whole_) return;
  steps_.push_back({TStepKind::kDeleted, entry, KeepEntry(entry)});
}

// Earlier steps are kept: the copy shows the entries after those steps, so Restore still has to
// unwind them from it.
void TPageUndo::NoteAll() {
  if (whole_) return;
  entries_.assign(page_->entries_.begin(), page_->entries_.end());
  data_.assign(page_->data_.begin(), page_->data_.end());
  // The index attributes change only here (SetIndex, Assign): a record
  // that never got here finds them as they were at Watch.
  fields_.index_no = page_->index_no_;
  fields_.descending = page_->descending_;
  fields_.unique = page_->unique_;
  fields_.no_key_counts = page_->no_key_counts_;
  fields_.compression = page_->compression_;
  // Set last, so that a copy cut short by an exception does not pass for a complete one.
  whole_ = true;
}

void TPageUndo::Restore() {
  TPage* page = page_;
  if (page == nullptr) return;
  // Only the links are cut; the noted steps and fields stay readable below.
  Release();
  TEntryBytes& entries = page->entries_;
  if (whole_) {
    entries.assign(entries_.data(), entries_.data() + entries_.size());
    if (data_.empty()) page->data_.clear();
    else page->data_.assign(data_.begin(), data_.end());
  }
  // The steps, last first, on entries of the stride they were taken with.
  const auto at = [&](int entry) { return static_cast<std::size_t>(entry - 1) * stride_; };
  // Each position holds only for the state its step left. From A B C, insert X at 2, then delete
  // entry 4 (C): undo puts C back at 4, then erases 2. In forward order, entry 4 would lie past
  // the end.
  for (auto step = steps_.rbegin(); step != steps_.rend(); ++step) {
    const std::size_t offset = at(step->entry);
    // The saved bytes of a changed or deleted entry.
    const auto saved = [&] { return bytes_.data() + step->offset; };
    switch (step->kind) {
      case TStepKind::kChanged:
        // Entry 0 needs its own test: its offset wraps around, and adding the stride gives 0,
        // which passes the size test.
        if (step->entry < 1 || offset + stride_ > entries.size()) page->Fail(ENGINE_INDEXCORRUPT);
        std::memcpy(entries.data() + offset, saved(), stride_);
        break;
      case TStepKind::kCount:
        if (step->entry < 1 || offset + stride_ > entries.size()) page->Fail(ENGINE_INDEXCORRUPT);
        index_page_layout::Put32(entries.data() + offset + fields_.key_size + index_page_layout::kCountOffset,
                                 static_cast<std::uint32_t>(step->offset));
        break;
      case TStepKind::kInserted:
        if (step->entry < 1 || offset + stride_ > entries.size()) page->Fail(ENGINE_INDEXCORRUPT);
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(offset),
                      entries.begin() + static_cast<std::ptrdiff_t>(offset + stride_));
        break;
      case TStepKind::kDeleted:
        // An offset equal to the size is allowed here: the deleted entry was the last one and is
        // appended again.
        if (step->entry < 1 || offset > entries.size()) page->Fail(ENGINE_INDEXCORRUPT);
        entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(offset), saved(), saved() + stride_);
        break;
    }
  }
  page->context_ = fields_.context;
  page->modified_ = fields_.modified;
  page->page_no_ = fields_.page_no;
  page->used_bytes_ = fields_.used_bytes;
  page->entry_count_ = fields_.entry_count;
  page->key_size_ = fields_.key_size;
  // Without the whole copy these fields were not noted at this Watch and may hold values from an
  // earlier one.
  if (whole_) {
    page->index_no_ = fields_.index_no;
    page->descending_ = fields_.descending;
    page->unique_ = fields_.unique;
    page->no_key_counts_ = fields_.no_key_counts;
    page->compression_ = fields_.compression;
  }
  std::memcpy(page->disk_header_, fields_.disk_header, sizeof fields_.disk_header);
  page->prev_page_ = fields_.prev_page;
  page->next_page_ = fields_.next_page;
  page->page_type_ = fields_.page_type;
  page->free_ = fields_.free;
  // The content is the one the stamp stood for: copies taken then are current.
  page->stamp_ = fields_.stamp;
  // The image may have followed the changes just undone, and the steps do not roll it back.
  page->DropImage();
  // Catches an insert or delete that was never noted: 3 entries of stride 20 must leave exactly 60
  // bytes.
  if (entries.size() != static_cast<std::size_t>(fields_.entry_count) * stride_) page->Fail(ENGINE_INDEXCORRUPT);
}

}  // namespace engine
