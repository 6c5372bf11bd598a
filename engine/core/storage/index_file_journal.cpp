// TIndexFile: the write journal of the index file (write_journal.h). A page
// is saved the first time FetchPage hands it out while the journal is
// active: a full copy made by TPage::Assign (entries, links, type, Free and
// Modified flags), or "created" when FetchPage appends it at the slot's next
// page. Keys are slot << 32 | page number. The header (every slot's root,
// free chain and data root page, NextPage, RecordCount, the changed flag)
// and the temporary page file's next page are saved at Begin.
#include <algorithm>

#include "engine/core/storage/index_file.h"

namespace engine {
namespace {

std::uint64_t PageKey(std::size_t slot, std::uint32_t page_no) {
  return (static_cast<std::uint64_t>(slot) << 32) | page_no;
}

}  // namespace

void TIndexFile::BeginJournal() noexcept {
  std::erase_if(journal_retired_, [](const std::unique_ptr<TPage>& page) { return page->UseCount() <= 0; });
  journal_.Begin(JournalHeaderNow());
}

void TIndexFile::CommitJournal() noexcept { journal_.End(); }

void TIndexFile::JournalPage(std::uint8_t slot, std::uint32_t page_no, const TPage* page) {
  const std::uint64_t key = PageKey(slot, page_no);
  if (journal_.Saved(key)) return;
  // The spare image may hold the page copy of an earlier write: Assign
  // overwrites all of it.
  TSavedPage& image = journal_.Spare();
  if (page == nullptr) {
    image.created = true;
  } else {
    if (!image.page) image.page = std::make_unique<TPage>();
    image.page->Assign(*page);
    image.created = false;
  }
  journal_.KeepSpare(key);
}

void TIndexFile::RollbackJournal() {
  if (!journal_.Active()) return;
  // The journal ends whatever happens here: a failed restore is the open
  // table's to handle (it drops the buffers).
  struct TEndJournal {
    TWriteJournal<TJournalHeader, TSavedPage>& journal;
    ~TEndJournal() { journal.End(); }
  } end{journal_};

  journal_.ForEach([this](std::uint64_t key, TSavedPage& image) {
    const auto slot = static_cast<std::size_t>(key >> 32);
    const auto page_no = static_cast<std::uint32_t>(key);
    if (slot >= kIndexSlotCount) table_.Fail(ENGINE_INDEXCORRUPT);
    TPage* page = Buffered(slot, page_no);
    if (page == nullptr) return;  // saved clean and evicted since
    if (image.created) {
      std::unique_ptr<TPage> owned = TakeOut(slot, page);
      if (owned->UseCount() > 0) {
        // Still pinned by the failed write: its holder may release it later.
        journal_retired_.push_back(std::move(owned));
      } else {
        pool_.Push(owned);
      }
      return;
    }
    page->Assign(*image.page);
  });
  const TJournalHeader& saved = journal_.Header();
  header_ = saved.header;
  header_changed_ = saved.changed;
  temp_next_page_ = saved.temp_next_page;
}

}  // namespace engine
