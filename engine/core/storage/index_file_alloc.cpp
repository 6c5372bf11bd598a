// Allocating and freeing index pages. Each slot has its own free chain: it
// starts at the slot's FreePage and runs through the NextPage links of the
// free pages (0 ends it). A page freed goes to the head of its slot's chain;
// a page allocated is the head, or a page appended when the chain is empty.
// Every link taken from the file is checked before it is followed.
#include <unordered_set>
#include <vector>

#include "engine/core/storage/index_file.h"

namespace engine {

namespace {

// Holds a page's use until the work on it succeeded; then hands it over.
class TPinUntilDone {
 public:
  TPinUntilDone(TIndexFile& file, TPage* page) : file_(file), page_(page) {}
  ~TPinUntilDone() { file_.ReleasePage(page_); }
  TPinUntilDone(const TPinUntilDone&) = delete;
  TPinUntilDone& operator=(const TPinUntilDone&) = delete;
  TPage* Done() {
    TPage* page = page_;
    page_ = nullptr;
    return page;
  }

 private:
  TIndexFile& file_;
  TPage* page_;
};

}  // namespace

TPage* TIndexFile::AllocatePage(std::uint8_t slot, TFileCursor* cursor) {
  const std::int32_t head = Slot(slot).FreePage;
  const std::int32_t page_no = GetFreePage(slot);
  if (page_no <= 0) table_.Fail(ENGINE_INDEXCORRUPT);
  TPage* page = FetchPage(slot, static_cast<std::uint32_t>(page_no), cursor, true);
  if (page == nullptr) return nullptr;
  TPinUntilDone pin(*this, page);
  if (head != 0) {
    // A page of the chain holds no entries (unless it was freed in this
    // process and is still buffered, then it is marked free), and its link
    // stays inside the slot's pages without pointing back at itself.
    if (page->EntryCount() != 0 && !page->Free()) table_.Fail(ENGINE_INDEXCORRUPT);
    const std::uint32_t link = page->NextPage();
    if (link == static_cast<std::uint32_t>(page_no) ||
        !ValidPageNo(slot, static_cast<std::int32_t>(link)) || link > 0x7FFFFFFFu) {
      table_.Fail(ENGINE_INDEXCORRUPT);
    }
    SetFreePage(slot, static_cast<std::int32_t>(link));
  }
  page->SetIndex(slot, header_.Slots[slot], &table_);
  page->Clear();
  return pin.Done();
}

void TIndexFile::FreePage(TPage* page) {
  if (page == nullptr) return;
  const std::uint8_t slot = page->IndexNo();
  const std::int32_t head = Slot(slot).FreePage;
  // Freeing the page at the head again would make the chain a loop.
  if (head == static_cast<std::int32_t>(page->PageNo())) table_.Fail(ENGINE_INDEXCORRUPT);
  if (journal_.Active()) JournalPage(slot, page->PageNo(), page);  // taken before the journal began
  page->SetNextPage(static_cast<std::uint32_t>(head));
  page->SetFree(true);
  page->SetModified(true);
  SetFreePage(slot, static_cast<std::int32_t>(page->PageNo()));
}

std::vector<std::uint32_t> TIndexFile::FreeChain(std::uint8_t slot, TFileCursor* cursor) {
  // The walk starts over when the table changed under it; a table that
  // keeps changing ends it with what was seen.
  constexpr int kWalks = 8;
  std::vector<std::uint32_t> chain;
  for (int walk = 0; walk < kWalks; ++walk) {
    chain.clear();
    std::unordered_set<std::int32_t> seen;
    std::int32_t page_no = Slot(slot).FreePage;
    bool restarted = false;
    while (page_no != 0) {
      if (!ValidPageNo(slot, page_no) || !seen.insert(page_no).second) {
        table_.Fail(ENGINE_INDEXCORRUPT);  // a link out of the pages, or a loop
      }
      // Only the page header is taken: a free page keeps no entries.
      TPagePin page(*this, FetchPage(slot, static_cast<std::uint32_t>(page_no), cursor, true));
      if (!page) {
        restarted = true;
        break;
      }
      if (page->EntryCount() != 0 && !page->Free()) table_.Fail(ENGINE_INDEXCORRUPT);
      chain.push_back(static_cast<std::uint32_t>(page_no));
      const std::uint32_t link = page->NextPage();
      if (link > 0x7FFFFFFFu) table_.Fail(ENGINE_INDEXCORRUPT);
      page_no = static_cast<std::int32_t>(link);
    }
    if (!restarted) break;
  }
  return chain;
}

}  // namespace engine
