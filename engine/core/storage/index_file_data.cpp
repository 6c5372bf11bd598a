// The byte stream of a slot's data pages (type 4): readers and writers of
// items placed whole on 4083-byte pages linked by their NextPage.
#include <cstring>

#include "engine/core/storage/index_file.h"

namespace engine {

namespace {

// An item starting at `position` stays on the page when it ends inside it.
bool Fits(std::size_t position, std::size_t size) { return position + size <= kDataPageBytes; }

}  // namespace

// ---- Reading ---------------------------------------------------------------------

void TDataPageReader::CheckDataPage(const TPage& page) const {
  // NewDataPage gives every data page an entry count of 1, so a count of zero means the link led
  // to a page that was not set up as one.
  if (page.PageType() != ptData || page.EntryCount() == 0 || page.Free()) {
    file_.Context().Fail(ENGINE_INDEXCORRUPT);
  }
}

// Restart means the root page exists but its fetch gave no page, so the caller has to start over;
// None means the slot has no data root.
TDataPageResult TDataPageReader::Begin() {
  position_ = 0;
  page_.Release();
  bool restart = false;
  page_ = file_.GetDataRootPagePin(slot_, cursor_, restart);
  if (restart) return TDataPageResult::Restart;
  if (!page_) return TDataPageResult::None;
  CheckDataPage(*page_);
  return TDataPageResult::Ok;
}

// No item boundaries are stored: the page break follows from the sizes alone, so items must be
// read with the sizes and order they were written in. At position 4080 a 4-byte item would end at
// 4084, past 4083, so it is taken from the start of the next page. On false, page and position are
// unchanged.
bool TDataPageReader::ReadItem(void* out, std::size_t size) {
  if (!page_ || size > kDataPageBytes) file_.Context().Fail(ENGINE_INDEXCORRUPT);
  if (!Fits(position_, size)) {
    const std::uint32_t next = page_->NextPage();
    if (next == 0) file_.Context().Fail(ENGINE_INDEXCORRUPT);
    TPagePin following(file_, file_.GetPage(slot_, next, cursor_));
    if (!following) return false;
    CheckDataPage(*following);
    page_ = std::move(following);
    position_ = 0;
  }
  if (size > 0) std::memcpy(out, page_->Data() + position_, size);
  position_ += size;
  return true;
}

// ---- Writing ---------------------------------------------------------------------

TPage* TDataPageWriter::NewDataPage() {
  TPage* page = file_.AllocatePage(slot_, cursor_);
  if (page == nullptr) return nullptr;
  page->SetPageType(ptData);
  // A nonzero count also keeps the page from being taken for a free one: FetchPage and FreeChain
  // refuse such a page when a free chain runs into it.
  page->SetEntryCount(1);
  std::memset(page->Data(), 0, kDataPageBytes);
  page->SetModified(true);
  return page;
}

// Writing starts over at the first byte of an existing chain, whose pages are reused; a root page
// is made only when the slot has none.
bool TDataPageWriter::Begin() {
  position_ = 0;
  page_.Release();
  bool restart = false;
  page_ = file_.GetDataRootPagePin(slot_, cursor_, restart);
  if (restart) return false;
  if (!page_) {
    TPage* page = NewDataPage();
    if (page == nullptr) return false;
    page_ = TPagePin(file_, page);
    file_.SetDataRootPage(slot_, static_cast<std::int32_t>(page->PageNo()));
  } else if (page_->PageType() != ptData || page_->EntryCount() == 0 || page_->Free()) {
    file_.Context().Fail(ENGINE_INDEXCORRUPT);  // the slot's data root is no data page
  }
  page_->SetModified(true);
  return true;
}

bool TDataPageWriter::WriteItem(const void* data, std::size_t size) {
  if (!page_ || size > kDataPageBytes) file_.Context().Fail(ENGINE_INDEXCORRUPT);
  if (!Fits(position_, size)) {
    const std::uint32_t next = page_->NextPage();
    TPagePin following;
    // Pages already linked are overwritten in turn; the chain grows only at its end, where the
    // link is 0.
    if (next > 0) {
      following = TPagePin(file_, file_.GetPage(slot_, next, cursor_));
      if (!following) return false;
      if (following->PageType() != ptData || following->EntryCount() == 0 || following->Free()) {
        file_.Context().Fail(ENGINE_INDEXCORRUPT);  // the chain runs into a page that is no data page
      }
    } else {
      following = TPagePin(file_, NewDataPage());
      if (!following) return false;
    }
    following->SetModified(true);
    page_->SetNextPage(following->PageNo());
    page_->SetModified(true);
    page_ = std::move(following);
    position_ = 0;
  }
  // An empty item copies nothing, so its data pointer may be null.
  if (size > 0) std::memcpy(page_->Data() + position_, data, size);
  position_ += size;
  page_->SetModified(true);
  return true;
}

}  // namespace engine
