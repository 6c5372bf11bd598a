// TIndexFile: the write journal of the index file (write_journal.h). A page
// is saved the first time FetchPage hands it out while the journal is
// active: an undo record starts to watch it (index_page_undo.h: its fields
// now, each entry as it is about to change), or it is noted "created" when
// FetchPage appends it at the slot's next page. A write that inserts one key
// into a page records one step there instead of copying the page. Keys are
// slot << 32 | page number. The header (every slot's root, free chain and
// data root page, NextPage, RecordCount, the changed flag) and the temporary
// page file's next page are saved as the header changes: RecordCount,
// NextPage, the changed flag and the temporary file's next page at Begin
// (a record write changes them nearly always), the whole header before any
// other field changes (SaveWholeHeader; most writes change none).
//
// A watched page leaves the buffers (TakeOut, DropSlotPages) only unchanged,
// and lets go of its record as it leaves; read again during the same write,
// the new object is watched in its place.
#include <algorithm>

#include "engine/core/storage/index_file.h"

namespace engine {
namespace {

std::uint64_t PageKey(std::size_t slot, std::uint32_t page_no) {
  return (static_cast<std::uint64_t>(slot) << 32) | page_no;
}

}  // namespace

void TIndexFile::BeginJournal() noexcept {
  if (!journal_retired_.empty()) {
    std::erase_if(journal_retired_, [](const std::unique_ptr<TPage>& page) { return page->UseCount() <= 0; });
  }
  TJournalHeader& saved = journal_.BeginInPlace();
  saved.whole = false;
  saved.changed = header_changed_;
  saved.temp_next_page = temp_next_page_;
  saved.record_count = header_.RecordCount;
  saved.next_page = header_.NextPage;
}

void TIndexFile::SaveWholeHeaderNow() noexcept {
  TJournalHeader& saved = journal_.MutableHeader();
  saved.header = header_;
  saved.whole = true;
}

void TIndexFile::CommitJournal() noexcept { EndJournal(); }

void TIndexFile::EndJournal() noexcept {
  journal_.ForEach([](std::uint64_t, TSavedPage& image) {
    if (image.undo) image.undo->Release();
  });
  journal_.End();
}

void TIndexFile::JournalPage(std::uint8_t slot, std::uint32_t page_no, TPage* page) {
  // Watched already: only this journal's records watch pages of this file
  // (each lets go when it ends), so the page was saved by this write.
  if (page != nullptr && page->Watched()) return;
  const std::uint64_t key = PageKey(slot, page_no);
  if (TSavedPage* saved = journal_.SavedImage(key)) {
    // Left the buffers unchanged and read again: the new object is the page.
    if (page != nullptr && !saved->created && saved->undo->Page() == nullptr) saved->undo->Watch(*page);
    return;
  }
  // The spare image may hold the record of an earlier write: Watch starts
  // it over.
  TSavedPage& image = journal_.Spare();
  if (page == nullptr) {
    image.created = true;
    if (image.undo) image.undo->Release();
  } else {
    if (!image.undo) image.undo = std::make_unique<TPageUndo>();
    image.undo->Watch(*page);
    image.created = false;
  }
  journal_.KeepSpare(key);
}

void TIndexFile::RollbackJournal() {
  if (!journal_.Active()) return;
  // The journal ends whatever happens here: a failed restore is the open
  // table's to handle (it drops the buffers).
  struct TEndJournal {
    TIndexFile& file;
    ~TEndJournal() { file.EndJournal(); }
  } end{*this};

  journal_.ForEach([this](std::uint64_t key, TSavedPage& image) {
    const auto slot = static_cast<std::size_t>(key >> 32);
    const auto page_no = static_cast<std::uint32_t>(key);
    if (slot >= kIndexSlotCount) table_.Fail(ENGINE_INDEXCORRUPT);
    if (!image.created) {
      // Unwatched: saved clean and evicted since.
      if (image.undo->Page() != nullptr) image.undo->Restore();
      return;
    }
    TPage* page = Buffered(slot, page_no);
    if (page == nullptr) return;
    std::unique_ptr<TPage> owned = TakeOut(slot, page);
    if (owned->UseCount() > 0) {
      // Still pinned by the failed write: its holder may release it later.
      journal_retired_.push_back(std::move(owned));
    } else {
      pool_.Push(owned);
    }
  });
  const TJournalHeader& saved = journal_.Header();
  if (saved.whole) header_ = saved.header;
  header_.RecordCount = saved.record_count;
  header_.NextPage = saved.next_page;
  header_changed_ = saved.changed;
  temp_next_page_ = saved.temp_next_page;
}

}  // namespace engine
