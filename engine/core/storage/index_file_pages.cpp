// The page buffers of the index file: per slot a hash map of TPage objects by
// page number, capped at the slot's capacity, with a recency list through
// TPage::newer/older (newest and oldest ends kept per slot) and the list of
// pages handed out since the slot's last write. Pages of the temporary
// indexes are read from and written to the in-memory page file.
//
// Invariants (checked where it is cheap):
//  - a buffered page carries its slot's number (IndexNo) and its own number,
//    and appears once in its slot's map and once in the recency list;
//  - a Modified page is on its slot's handed-out list (a page changes only
//    while held, and FetchPage lists every page it hands out), so a write
//    visits the pages handed out since the last one, not the whole buffer;
//  - a page in use (UseCount above 0) or Modified is never recycled or
//    evicted; DropPages alone gives such pages back;
//  - the list grows past its capacity only when every page in it is in use
//    or Modified, by an eighth of it (at least 4) at a time;
//  - the page given up for another is the least recently used one, but
//    inner pages are kept in preference to leaves (FindReusable).
#include <algorithm>
#include <cstring>

#include "engine/core/storage/index_file.h"
#include "engine/files/scrambler.h"

namespace engine {

// ---- Pool ----------------------------------------------------------------------

std::unique_ptr<TPage> TPageStack::Pop() {
  std::unique_ptr<TPage> page;
  if (pages_.empty()) {
    page = std::make_unique<TPage>();
  } else {
    page = std::move(pages_.back());
    pages_.pop_back();
  }
  page->SetContext(&file_.Table());
  page->Clear();
  page->ClearUse();
  page->newer = nullptr;
  page->older = nullptr;
  page->handed_out_at = -1;
  return page;
}

void TPageStack::Push(std::unique_ptr<TPage>& page) {
  if (!page) return;
  if (pages_.size() < kCapacity) {
    page->newer = nullptr;
    page->older = nullptr;
    pages_.push_back(std::move(page));
  }
  page.reset();
}

// ---- Slots -------------------------------------------------------------------------

std::size_t TIndexFile::BufferLimit() const { return table_.Settings().MaxIndexBufferSize / 8192; }

std::size_t TIndexFile::BufferedPageCount(std::size_t slot) const {
  return slot < kIndexSlotCount ? slots_[slot].pages.size() : 0;
}

std::size_t TIndexFile::BufferCapacity(std::size_t slot) const {
  return slot < kIndexSlotCount ? slots_[slot].capacity : 0;
}

bool TIndexFile::SlotsInRange() const { return header_.IndexCount <= kMaxIndexCountInHeader; }

bool TIndexFile::SlotOfKind(std::size_t slot, bool temporary) const {
  if (slot == kRecordIdIndexSlot || slot == kTextIndexSlot) return !temporary;
  return (header_.Slots[slot].Temporary != 0) == temporary;
}

TFileHandler& TIndexFile::PageFileOf(std::size_t slot) {
  if (!IsTemporarySlot(slot)) return *this;
  // A temporary slot never comes from the file: one there is damage.
  if (!temp_file_) table_.Fail(ENGINE_HEADERCORRUPT);
  return *temp_file_;
}

void TIndexFile::CheckSlotAttributes(std::size_t slot) const {
  const TEngineIndexDesc& desc = Slot(slot);
  // Refused before any page of the slot is expanded: keys wider than any key
  // buffer, or too short for the record id of a non-unique index.
  if (desc.KeySize == 0 || desc.KeySize > kMaxKeyBufferSize || (desc.Unique == 0 && desc.KeySize < 4) ||
      desc.Compression > icFull) {
    table_.Fail(ENGINE_HEADERCORRUPT, {.index = GetShortString(desc.Name)});
  }
}

TPage* TIndexFile::Buffered(std::size_t slot, std::uint32_t page_no) const {
  const auto& pages = slots_[slot].pages;
  const auto it = pages.find(page_no);
  return it != pages.end() ? it->second.get() : nullptr;
}

void TIndexFile::CollectChangedPages(std::size_t slot) {
  // A page unchanged and let go leaves the list: nothing to write.
  slots_[slot].handed_out.RetainIf([this](TPage* page) {
    const bool held = page->UseCount() > 0;
    if (page->Modified() && !held) write_list_.push_back(page);
    return page->Modified() || held;
  });
}

void TIndexFile::LinkNewest(std::size_t slot, TPage* page) {
  TSlotPages& sp = slots_[slot];
  page->older = sp.newest;
  page->newer = nullptr;
  if (sp.newest != nullptr) sp.newest->newer = page;
  sp.newest = page;
  if (sp.oldest == nullptr) sp.oldest = page;
}

void TIndexFile::Unlink(std::size_t slot, TPage* page) {
  TSlotPages& sp = slots_[slot];
  if (page->newer != nullptr) page->newer->older = page->older;
  if (page->older != nullptr) page->older->newer = page->newer;
  if (sp.newest == page) sp.newest = page->older;
  if (sp.oldest == page) sp.oldest = page->newer;
  page->newer = nullptr;
  page->older = nullptr;
}

TPage* TIndexFile::FindBuffered(std::size_t slot, std::uint32_t page_no) {
  TSlotPages& sp = slots_[slot];
  TPage* found = nullptr;
  if (sp.newest != nullptr && sp.newest->PageNo() == page_no) return sp.newest;
  if (sp.newest != nullptr && sp.newest->older != nullptr && sp.newest->older->PageNo() == page_no) {
    found = sp.newest->older;
  } else {
    found = Buffered(slot, page_no);
  }
  if (found != nullptr) {
    Unlink(slot, found);
    LinkNewest(slot, found);
  }
  return found;
}

TPage* TIndexFile::FindReusable(std::size_t slot) {
  // The oldest page nobody uses and nothing waits to write, but inner pages
  // are passed over for a leaf behind them: every walk of a tree goes
  // through its upper levels, while a leaf of a large tree is seldom met
  // again. At most half as many inner pages as the buffer holds are passed
  // over, so that leaves keep room when the upper levels would fill it.
  const std::size_t most_passed = slots_[slot].capacity / 2;
  std::size_t passed = 0;
  TPage* oldest_inner = nullptr;
  for (TPage* page = slots_[slot].oldest; page != nullptr; page = page->newer) {
    if (page->Modified() || page->UseCount() > 0) continue;
    if (!page->IsInner() || page->Free()) return page;
    if (oldest_inner == nullptr) oldest_inner = page;
    if (++passed > most_passed) break;
  }
  return oldest_inner;
}

std::unique_ptr<TPage> TIndexFile::TakeOut(std::size_t slot, TPage* page) {
  TSlotPages& sp = slots_[slot];
  const auto it = sp.pages.find(page->PageNo());
  if (it == sp.pages.end() || it->second.get() != page) table_.Fail(ENGINE_INDEXCORRUPT);
  Unlink(slot, page);
  sp.handed_out.Remove(page);
  page->ReleaseUndo();  // the object may hold another page next
  std::unique_ptr<TPage> owned = std::move(it->second);
  sp.pages.erase(it);
  return owned;
}

TPage* TIndexFile::ObtainPage(std::size_t slot, std::uint32_t page_no) {
  TSlotPages& sp = slots_[slot];
  // Two buffered objects for one page would let changes go astray.
  if (Buffered(slot, page_no) != nullptr) table_.Fail(ENGINE_INDEXCORRUPT);
  std::unique_ptr<TPage> page;
  if (sp.pages.size() >= sp.capacity) {
    TPage* reusable = FindReusable(slot);
    if (reusable == nullptr && !table_.TransactionLockHeld()) {
      WritePages(IsTemporarySlot(slot));
      reusable = FindReusable(slot);
    }
    if (reusable != nullptr) {
      page = TakeOut(slot, reusable);
    } else {
      // Grown by an eighth (at least 4): a transaction that changes a large
      // tree walks its pages for a reusable one a bounded number of times.
      sp.capacity += std::max<std::size_t>(4, sp.capacity / 8);
    }
  }
  if (!page) page = pool_.Pop();
  page->SetContext(&table_);
  page->SetIndex(static_cast<std::uint8_t>(slot), header_.Slots[slot], &table_);
  page->SetPageNo(page_no);
  page->Clear();
  page->ClearUse();
  TPage* raw = page.get();
  raw->handed_out_at = -1;
  sp.pages.emplace(page_no, std::move(page));
  LinkNewest(slot, raw);
  return raw;
}

bool TIndexFile::EvictOne(std::size_t slot) {
  TPage* reusable = FindReusable(slot);
  if (reusable == nullptr && !table_.TransactionLockHeld()) {
    WritePages(IsTemporarySlot(slot));
    reusable = FindReusable(slot);
  }
  if (reusable == nullptr) return false;
  std::unique_ptr<TPage> page = TakeOut(slot, reusable);
  pool_.Push(page);
  return true;
}

void TIndexFile::TrimBuffers() {
  if (!SlotsInRange()) return;
  const std::size_t limit = BufferLimit();
  for (std::size_t slot = 0; slot < kIndexSlotCount; ++slot) {
    TSlotPages& sp = slots_[slot];
    while (sp.pages.size() > limit && EvictOne(slot)) {
    }
    sp.capacity = std::max(sp.pages.size(), limit);
  }
}

// ---- Reading ---------------------------------------------------------------------------

bool TIndexFile::ReadPageBytes(std::size_t slot, std::uint32_t page_no, std::uint8_t* into) {
  TFileHandler& file = PageFileOf(slot);
  const bool temporary = &file != this;
  // A page appended but not yet written may lie past the end of the file.
  const bool accept_short =
      table_.IsWritten() && (temporary || InMemory() || table_.TransactionLockHeld());
  const std::int32_t got = file.ReadAt(IndexPageOffset(page_no), into, kIndexPageSize, accept_short);
  if (got < 0) table_.Fail(ENGINE_READERR);
  if (got < static_cast<std::int32_t>(kIndexPageSize)) {
    std::memset(into + got, 0, kIndexPageSize - static_cast<std::size_t>(got));
  }
  if (table_.IsEncrypted()) UnscrambleBlock(into, kIndexPageSize, kRecordScrambleKey);
  return got == static_cast<std::int32_t>(kIndexPageSize);
}

TPage* TIndexFile::GetPage(std::uint8_t slot, std::uint32_t page_no, TFileCursor* cursor) {
  return FetchPage(slot, page_no, cursor, false);
}

TPage* TIndexFile::FetchPage(std::uint8_t slot, std::uint32_t page_no, TFileCursor* cursor, bool clear) {
  if (slot >= kIndexSlotCount || page_no == 0) table_.Fail(ENGINE_INDEXCORRUPT);
  CheckSlotAttributes(slot);
  const std::int64_t next = GetNextPage(slot);
  if (static_cast<std::int64_t>(page_no) == next) {
    // Appending a new page.
    if (next > kMaxIndexPageNo || IndexPageOffset(next) + kIndexPageSize > kMaxIndexFileBytes) {
      table_.Fail(ENGINE_TABLEFULL);
    }
    if (journal_.Active()) JournalPage(slot, page_no, nullptr);
    TPage* page = ObtainPage(slot, page_no);
    page->AddUse();
    slots_[slot].handed_out.Add(page);
    SetNextPage(slot, static_cast<std::int32_t>(next + 1));
    MarkChanged();
    return page;
  }
  if (TPage* page = FindBuffered(slot, page_no)) {
    if (journal_.Active()) JournalPage(slot, page_no, page);
    page->AddUse();
    slots_[slot].handed_out.Add(page);
    return page;
  }
  if (cursor != nullptr && !table_.Settings().StrictChangeDetection && cursor->BeginReadLocked()) return nullptr;
  // The header may have been read again: a number past the slot's pages is
  // a damaged link.
  if (static_cast<std::int64_t>(page_no) >= GetNextPage(slot)) table_.Fail(ENGINE_INDEXCORRUPT);
  // The bytes go straight into the page's own buffer for them, which its
  // load then keeps as the page's image (no copy).
  TPage* page = ObtainPage(slot, page_no);
  bool whole = false;
  try {
    std::uint8_t* raw = page->LoadBuffer();
    whole = ReadPageBytes(slot, page_no, raw);
    if (clear) {
      // A page taken from a free chain holds no entries; one that does means
      // the chain runs into a page in use.
      const std::uint16_t entries = static_cast<std::uint16_t>(raw[1] | (static_cast<std::uint16_t>(raw[2]) << 8));
      if (entries != 0) table_.Fail(ENGINE_INDEXCORRUPT);
    }
    page->LoadFrom(raw, clear);
  } catch (...) {
    std::unique_ptr<TPage> broken = TakeOut(slot, page);
    pool_.Push(broken);
    throw;
  }
  if (page->PageNo() != page_no) table_.Fail(ENGINE_INDEXCORRUPT);
  // Bytes the file does not hold yet: the page's first write is whole.
  if (!whole) page->ForgetStoredBytes();
  if (journal_.Active()) JournalPage(slot, page_no, page);
  page->AddUse();
  slots_[slot].handed_out.Add(page);
  return page;
}

void TIndexFile::ReleasePage(TPage* page) {
  if (page != nullptr) page->ReleaseUse();
}

TPagePin TIndexFile::GetRootPagePin(std::uint8_t slot, TFileCursor* cursor, bool& restart) {
  restart = false;
  const std::uint32_t root = GetRootPage(slot);
  if (root == 0) return {};
  TPage* page = GetPage(slot, root, cursor);
  if (page == nullptr) restart = true;
  return TPagePin(*this, page);
}

TPagePin TIndexFile::GetDataRootPagePin(std::uint8_t slot, TFileCursor* cursor, bool& restart) {
  restart = false;
  const std::uint32_t root = static_cast<std::uint32_t>(GetDataRootPage(slot));
  if (root == 0) return {};
  TPage* page = GetPage(slot, root, cursor);
  if (page == nullptr) restart = true;
  return TPagePin(*this, page);
}

namespace {

constexpr std::size_t kMaxRunPages = (1u << 20) / kIndexPageSize;

}  // namespace

// ---- Writing and dropping ---------------------------------------------------------------

void TIndexFile::WritePageRun(TFileHandler& file, TPage* const* pages, std::size_t count) {
  // While the rollback journal stages a flush's writes, each page of a
  // plain table that holds its bytes goes from them: the journal joins
  // neighbouring writes when it makes them, and no page is copied into the
  // run buffer. (The new pages of a bulk insert hold none, and keep it so.)
  const auto holds_image = [](const TPage* page) { return page->HoldsImage(); };
  if (count > 1 && !table_.IsEncrypted() && std::all_of(pages, pages + count, holds_image) &&
      file.WritesStaged()) {
    for (std::size_t i = 0; i < count; ++i) WritePageRun(file, pages + i, 1);
    return;
  }
  const std::size_t bytes = count * kIndexPageSize;
  // The bytes of the run that differ from the file, as offsets into the
  // run: from the first changed byte of its pages to the last one, in one
  // write (a write costs more than the unchanged bytes between). A single
  // page of a plain table is written from its own bytes; a longer run, or a
  // scrambled page, goes through the table's run buffer.
  const bool direct = count == 1 && !table_.IsEncrypted();
  TEngineBuffer& buffer = table_.RunBuffer();
  if (!direct) ResizeBuffer(static_cast<std::int64_t>(bytes), kIndexPageSize, buffer);
  const std::uint8_t* run = nullptr;
  std::size_t first = bytes;
  std::size_t last = 0;
  for (std::size_t i = 0; i < count; ++i) {
    TChangedBytes changed;
    if (direct) {
      run = pages[i]->Store(&changed);
    } else {
      std::uint8_t* raw = buffer.data() + i * kIndexPageSize;
      pages[i]->StoreTo(raw, &changed);
      if (table_.IsEncrypted()) ScrambleBlock(raw, kIndexPageSize, kRecordScrambleKey);
      run = buffer.data();
    }
    if (changed.begin == changed.end) continue;
    first = std::min(first, i * kIndexPageSize + changed.begin);
    last = i * kIndexPageSize + changed.end;
  }
  if (first >= last) return;
  try {
    TFileObjectLock hold = file.LockFile();
    file.Seek(kSeekFromBeginning, IndexPageOffset(pages[0]->PageNo()) + static_cast<std::int64_t>(first));
    // A page's own bytes stay as they are until the flush's staged writes
    // are made (nothing changes a page in between, and the table trims its
    // buffers only after them); the run buffer is filled again by the next
    // run.
    if (direct) {
      file.WriteHeld(run + first, static_cast<std::int32_t>(last - first));
    } else {
      file.Write(run + first, static_cast<std::int32_t>(last - first));
    }
  } catch (...) {
    // What the file holds of these pages is not known any more.
    for (std::size_t i = 0; i < count; ++i) pages[i]->ForgetStoredBytes();
    throw;
  }
}

void TIndexFile::WriteSortedPages(TFileHandler& file) {
  std::sort(write_list_.begin(), write_list_.end(),
            [](const TPage* a, const TPage* b) { return a->PageNo() < b->PageNo(); });
  std::size_t first = 0;
  while (first < write_list_.size()) {
    std::size_t end = first + 1;
    // At most 1 MB a write, as the data file's runs: the run buffer (written
    // whole, first touched here) stays that size when a commit writes the
    // thousands of consecutive pages a bulk insert made.
    while (end < write_list_.size() && end - first < kMaxRunPages &&
           write_list_[end]->PageNo() == write_list_[end - 1]->PageNo() + 1)
      ++end;
    WritePageRun(file, write_list_.data() + first, end - first);
    first = end;
  }
  write_list_.clear();
  table_.SetWritten();
}

bool TIndexFile::WritePages(bool temporary) {
  if (!SlotsInRange()) return false;
  if (journal_.Active()) return false;  // a write journal keeps every change in memory
  write_list_.clear();
  for (std::size_t slot = 0; slot < kIndexSlotCount; ++slot) {
    if (SlotOfKind(slot, temporary)) CollectChangedPages(slot);
  }
  if (write_list_.empty()) return false;
  TFileHandler* file = this;
  if (temporary) {
    if (!temp_file_) {
      write_list_.clear();
      table_.Fail(ENGINE_HEADERCORRUPT);
    }
    file = temp_file_.get();
  }
  WriteSortedPages(*file);
  return true;
}

void TIndexFile::DropSlotPages(std::size_t slot) {
  TSlotPages& sp = slots_[slot];
  // The map keeps its room: an empty one (most slots) is not walked.
  if (!sp.pages.empty()) {
    for (auto& [page_no, page] : sp.pages) {
      page->newer = nullptr;
      page->older = nullptr;
      page->handed_out_at = -1;
      page->ReleaseUndo();
      pool_.Push(page);
    }
    sp.pages.clear();
  }
  sp.handed_out.clear();
  sp.newest = nullptr;
  sp.oldest = nullptr;
  if (journal_.Active()) journal_.ForgetIf([slot](std::uint64_t key) { return (key >> 32) == slot; });
}

void TIndexFile::DropPages(bool temporary) {
  if (!SlotsInRange()) return;
  for (std::size_t slot = 0; slot < kIndexSlotCount; ++slot) {
    if (SlotOfKind(slot, temporary)) DropSlotPages(slot);
  }
  if (journal_.Active() && !temporary) journal_.RetakeHeader(JournalHeaderNow());
}

void TIndexFile::SettleSlots(std::size_t first, std::size_t last) {
  for (std::size_t slot = first; slot <= last && slot < kIndexSlotCount; ++slot) {
    write_list_.clear();
    for (const auto& [page_no, page] : slots_[slot].pages) {
      if (page->Modified()) write_list_.push_back(page.get());
    }
    if (!write_list_.empty()) WriteSortedPages(PageFileOf(slot));
    DropSlotPages(slot);
  }
}

}  // namespace engine
