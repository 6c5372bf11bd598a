// The index file's pages: appending and reusing pages through the free
// chains, the per-slot buffer limit, the temporary page file, the encrypted
// page layout and the data-page stream.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/storage/index_tree.h"
#include "tests/engine/core/storage/index_file_fixture.h"

namespace engine::storage_testing {
namespace {

// Allocates a page of the slot, makes it a leaf (changed) and gives it back.
std::uint32_t AllocateLeaf(TIndexFile& file, std::uint8_t slot, TFileCursor& cursor) {
  // The pin keeps the page in use until the function returns. After that the buffer may write it
  // and give its place to another page, so callers get the number and not a pointer.
  TPagePin page(file, file.AllocatePage(slot, &cursor));
  EXPECT_TRUE(page);
  // EXPECT_TRUE does not stop the function, so this return guards the calls below. Zero cannot be
  // mistaken for a page, since pages are numbered from 1.
  if (!page) return 0;
  page->SetPageType(ptLeaf);
  page->SetModified(true);
  return page->PageNo();
}

TEST_F(IndexFileTest, AllocationAppendsThenReusesTheSlotsFreeChain) {
  auto file = NewFile();
  file->AddIndex(MakeIndex(table_, "PorNombre", {name_}));
  EXPECT_EQ(AllocateLeaf(*file, 0, cursor_), 1u);
  EXPECT_EQ(AllocateLeaf(*file, 1, cursor_), 2u);
  // Both slots draw new numbers from one common counter, so their pages alternate in the file:
  // slot 0 gets 1 and 3, slot 1 gets 2 and 4.
  EXPECT_EQ(AllocateLeaf(*file, 0, cursor_), 3u);
  EXPECT_EQ(AllocateLeaf(*file, 1, cursor_), 4u);
  EXPECT_EQ(file->GetPageCount(), 4);

  // Free 3 then 1 of slot 0: the chain is 1 -> 3.
  for (std::uint32_t n : {3u, 1u}) {
    TPagePin page(*file, file->GetPage(0, n, &cursor_));
    // A freed page becomes the head of its slot's chain and points to the former head: 3 points to
    // nothing, then 1 points to 3.
    file->FreePage(page.get());
  }
  EXPECT_EQ(+file->GetIndexDesc(0).FreePage, 1);
  EXPECT_EQ(file->FreeChain(0, &cursor_), (std::vector<std::uint32_t>{1, 3}));
  EXPECT_TRUE(file->FreeChain(1, &cursor_).empty());

  // Slot 1 does not see slot 0's free pages.
  EXPECT_EQ(AllocateLeaf(*file, 1, cursor_), 5u);
  // Slot 0 takes its chain from the head, then appends.
  EXPECT_EQ(AllocateLeaf(*file, 0, cursor_), 1u);
  EXPECT_EQ(AllocateLeaf(*file, 0, cursor_), 3u);
  EXPECT_EQ(+file->GetIndexDesc(0).FreePage, 0);
  // The chain is used up, so the slot appends again; page 5 was the last one given out.
  EXPECT_EQ(AllocateLeaf(*file, 0, cursor_), 6u);
}

TEST_F(IndexFileTest, FreeChainSurvivesTheFile) {
  {
    auto file = NewFile();
    for (int i = 0; i < 3; ++i) AllocateLeaf(*file, 0, cursor_);
    for (std::uint32_t n : {2u, 3u}) {
      TPagePin page(*file, file->GetPage(0, n, &cursor_));
      file->FreePage(page.get());
    }
    // Both writes are needed. The links between free pages lie in the pages, while the head of the
    // chain lies in the slot's descriptor in the header.
    file->WritePages(false);
    file->WriteHeader(false);
  }
  const std::string bytes = dir_.ReadFile("T.IDX");
  ASSERT_EQ(bytes.size(), 4u * 4096);
  EXPECT_EQ(bytes.substr(3 * 4096 + 1, 2), std::string("\0\0", 2));  // free: no entries
  EXPECT_EQ(bytes.substr(3 * 4096 + 7, 4), Le32(2));                 // page 3 -> page 2
  EXPECT_EQ(bytes.substr(2 * 4096 + 7, 4), Le32(0));                 // end of the chain
  auto file = OpenFile();
  EXPECT_NO_THROW(file->ValidateHeader());
  // Page 3 was freed last and is therefore the head. The allocations below take 3 and 2 from the
  // chain, then append page 4.
  EXPECT_EQ(file->FreeChain(0, &cursor_), (std::vector<std::uint32_t>{3, 2}));
  EXPECT_EQ(AllocateLeaf(*file, 0, cursor_), 3u);
  EXPECT_EQ(AllocateLeaf(*file, 0, cursor_), 2u);
  EXPECT_EQ(AllocateLeaf(*file, 0, cursor_), 4u);
}

TEST_F(IndexFileTest, BufferedPagesStayWithinTheLimit) {
  // The setting is counted in units of 8192 bytes per buffered page, although a page takes 4096
  // bytes on disk.
  table_.settings.MaxIndexBufferSize = 3 * 8192;  // three pages per slot
  auto file = NewFile();
  ASSERT_EQ(file->BufferLimit(), 3u);
  for (int i = 0; i < 12; ++i) {
    AllocateLeaf(*file, 0, cursor_);
    EXPECT_LE(file->BufferedPageCount(0), 3u);
  }
  EXPECT_EQ(file->BufferCapacity(0), 3u);
  // The recycled pages were written on the way.
  EXPECT_GE(dir_.FileSize("T.IDX"), 4096u + 9 * 4096);
  // Every page reads back from the file or the buffers.
  for (std::uint32_t n = 1; n <= 12; ++n) {
    TPagePin page(*file, file->GetPage(0, n, &cursor_));
    EXPECT_EQ(page->PageNo(), n);
    EXPECT_EQ(page->PageType(), ptLeaf);
  }
  EXPECT_LE(file->BufferedPageCount(0), 3u);
}

TEST_F(IndexFileTest, LimitGrowsByFourOnlyWhenEveryPageIsInUse) {
  table_.settings.MaxIndexBufferSize = 2 * 8192;
  auto file = NewFile();
  std::vector<TPagePin> pins;
  // The pins keep all pages in use, so the third allocation finds none to recycle and the limit
  // goes from 2 to 2 + 4 = 6.
  for (int i = 0; i < 3; ++i) pins.emplace_back(*file, file->AllocatePage(0, &cursor_));
  EXPECT_EQ(file->BufferedPageCount(0), 3u);
  EXPECT_EQ(file->BufferCapacity(0), 6u);
  pins.clear();
  // The larger limit is given back only here. With the pins gone, one page can leave and the
  // buffer returns to the configured two.
  file->TrimBuffers();
  EXPECT_EQ(file->BufferedPageCount(0), 2u);
  EXPECT_EQ(file->BufferCapacity(0), 2u);
}

TEST_F(IndexFileTest, ChangedPagesAreKeptWhileTheTransactionLockIsHeld) {
  table_.settings.MaxIndexBufferSize = 8192;
  auto file = NewFile();
  table_.transaction_lock_held = true;
  // The limit is one page, but changed pages may not be written under the lock, so none can be
  // recycled and all five stay buffered.
  for (int i = 0; i < 5; ++i) AllocateLeaf(*file, 0, cursor_);
  EXPECT_EQ(file->BufferedPageCount(0), 5u);
  EXPECT_EQ(dir_.FileSize("T.IDX"), 4096u);  // nothing written yet
  table_.transaction_lock_held = false;
  EXPECT_TRUE(file->WritePages(false));
  EXPECT_EQ(dir_.FileSize("T.IDX"), 6u * 4096);
  // The first call wrote the five pages and cleared their marks; false means that no changed page
  // was left.
  EXPECT_FALSE(file->WritePages(false));
  file->TrimBuffers();
  EXPECT_EQ(file->BufferedPageCount(0), 1u);
}

TEST_F(IndexFileTest, PagesOfATemporaryIndexLiveInTheirOwnPageFile) {
  auto file = NewFile();
  AllocateLeaf(*file, 0, cursor_);
  TEngineIndexDesc temp = MakeIndex(table_, "Temporal", {name_});
  temp.Temporary = 1;
  file->AddIndex(temp);
  ASSERT_TRUE(file->HasTempFile());
  EXPECT_TRUE(file->TempFile()->InMemory());
  EXPECT_EQ(AllocateLeaf(*file, 1, cursor_), 1u);  // numbered from 1 in its own file
  EXPECT_EQ(AllocateLeaf(*file, 1, cursor_), 2u);
  EXPECT_EQ(file->TempNextPage(), 3);
  EXPECT_EQ(file->GetPageCount(), 1);  // the index file's own count did not move
  EXPECT_TRUE(file->WritePages(true));
  // Page numbers start at 1 here too, so two pages end at block 3 and the first block holds
  // neither of them. The argument true selected the temporary pages; the index file is written by
  // the call with false.
  EXPECT_EQ(const_cast<TFileHandler*>(file->TempFile())->GetSize(), 3 * 4096);
  file->WritePages(false);
  EXPECT_EQ(dir_.FileSize("T.IDX"), 2u * 4096);
  // Dropped and read again from the page file.
  file->DropPages(true);
  EXPECT_EQ(file->BufferedPageCount(1), 0u);
  TPagePin page(*file, file->GetPage(1, 2, &cursor_));
  EXPECT_EQ(page->PageType(), ptLeaf);
  page.Release();
  // The name is copied before Close, which gives up the temporary file object.
  const std::string temp_name = file->TempFile()->FileName();
  file->Close();
  EXPECT_FALSE(FileExistsEx(temp_name, true));
}

TEST_F(IndexFileTest, EncryptedPagesAreScrambledWhole) {
  table_.encrypted = true;
  {
    auto file = NewFile();
    TByteTreeCursor tree;
    for (std::uint32_t i = 1; i <= 50; ++i) {
      // Primary key on one Integer: the flag byte, then the value big-endian.
      const std::uint8_t key[5] = {1, 0, 0, 0, static_cast<std::uint8_t>(i)};
      ASSERT_EQ(TreeInsertKey(*file, tree, 0, key, i), TTreeWalk::kDone);
    }
    file->WritePages(false);
    file->WriteHeader(false);
  }
  const std::string raw = dir_.ReadFile("T.IDX");
  // All 50 keys fit into one page, which is root and leaf at once, so the file is just the header
  // and that page.
  ASSERT_EQ(raw.size(), 2u * 4096);
  std::string page = raw.substr(4096);
  EXPECT_NE(page[0], ptRootLeaf);
  UnscrambleBlock(page.data(), 4096, kRecordScrambleKey);
  EXPECT_EQ(page[0], ptRootLeaf);
  EXPECT_EQ(page.substr(1, 2), std::string("\x32\x00", 2));  // 50 entries
  auto file = OpenFile();
  TPagePin root(*file, file->GetPage(0, file->GetRootPage(0), &cursor_));
  EXPECT_EQ(root->EntryCount(), 50);
  EXPECT_EQ(root->GetPointer(50), 50u);
}

TEST_F(IndexFileTest, ReadingAPageMayAskTheCursorToStartAgain) {
  auto file = NewFile();
  AllocateLeaf(*file, 0, cursor_);
  file->WritePages(false);
  // The page must leave the buffers, or GetPage would return it without asking the cursor for a
  // read lock.
  file->DropPages(false);
  cursor_.table_changed = true;
  cursor_.changed_once = true;
  // A null page here means that the table has changed and the caller has to start again. The fake
  // cursor reports the change once, so the second attempt succeeds, and both attempts count as
  // calls.
  EXPECT_EQ(file->GetPage(0, 1, &cursor_), nullptr);
  TPagePin page(*file, file->GetPage(0, 1, &cursor_));
  EXPECT_TRUE(page);
  EXPECT_EQ(cursor_.begin_read_locked_calls, 2);
  // Buffered pages need no read lock.
  TPagePin again(*file, file->GetPage(0, 1, &cursor_));
  EXPECT_EQ(cursor_.begin_read_locked_calls, 2);
  EXPECT_EQ(again->UseCount(), 2);
}

TEST_F(IndexFileTest, RootPageOfAnEmptyIndexIsNone) {
  auto file = NewFile();
  // Starting with true shows that the call sets the value itself. An empty pin with false means an
  // empty index, not a request to start again.
  bool restart = true;
  TPagePin none = file->GetRootPagePin(0, &cursor_, restart);
  EXPECT_FALSE(none);
  EXPECT_FALSE(restart);
  const std::uint32_t n = AllocateLeaf(*file, 0, cursor_);
  file->SetRootPage(0, n);
  TPagePin root = file->GetRootPagePin(0, &cursor_, restart);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->PageNo(), n);
}

// Items of the given sizes, each filled with its own byte value.
std::vector<std::string> Items(std::initializer_list<std::size_t> sizes) {
  std::vector<std::string> items;
  char fill = 'a';
  // Each item gets the next letter, so an item read from the wrong place differs in content even
  // when its size matches.
  for (std::size_t size : sizes) items.emplace_back(size, fill++);
  return items;
}

TEST_F(IndexFileTest, DataPageStreamPlacesItemsWholeAcrossPages) {
  struct StreamCase {
    const char* name;
    std::vector<std::string> items;
    int pages;
  };
  // A data page has room for 4083 bytes of items. 4079 + 4 fills it exactly, while 4080 + 4 = 4084
  // sends the second item whole to a new page. No lengths are stored, so a reader must ask for the
  // same sizes in the same order.
  const StreamCase cases[] = {
      {"one page", Items({4, 32, 100}), 1},
      {"exactly full", Items({4079, 4}), 1},
      {"one byte over", Items({4080, 4}), 2},
      {"whole pages", Items({4083, 4083, 4083}), 3},
  };
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto file = NewFile();
    {
      TDataPageWriter writer(*file, kTextIndexSlot, &cursor_);
      ASSERT_TRUE(writer.Begin());
      for (const std::string& item : c.items) ASSERT_TRUE(writer.WriteItem(item.data(), item.size()));
    }
    file->WritePages(false);
    file->WriteHeader(false);
    file->Close();
    EXPECT_EQ(dir_.FileSize("T.IDX"), 4096u * (1 + c.pages));
    auto again = OpenFile();
    TDataPageReader reader(*again, kTextIndexSlot, &cursor_);
    ASSERT_EQ(reader.Begin(), TDataPageResult::Ok);
    for (const std::string& item : c.items) {
      std::string read(item.size(), '\0');
      ASSERT_TRUE(reader.ReadItem(read.data(), read.size()));
      EXPECT_EQ(read, item);
    }
  }
}

TEST_F(IndexFileTest, RewritingAShorterStreamKeepsTheChainedPages) {
  auto file = NewFile();
  const std::string big(4000, 'x');
  {
    TDataPageWriter writer(*file, kTextIndexSlot, &cursor_);
    ASSERT_TRUE(writer.Begin());
    ASSERT_TRUE(writer.WriteItem(big.data(), big.size()));
    // The two items need 8000 bytes and so take two pages. The next writer starts again at the
    // first page, and the second one stays in the file.
    ASSERT_TRUE(writer.WriteItem(big.data(), big.size()));
  }
  const std::int32_t pages = file->GetPageCount();
  {
    TDataPageWriter writer(*file, kTextIndexSlot, &cursor_);
    ASSERT_TRUE(writer.Begin());
    const std::int32_t none = 0;
    ASSERT_TRUE(writer.WriteItem(&none, sizeof none));
  }
  EXPECT_EQ(file->GetPageCount(), pages);
  TDataPageReader reader(*file, kTextIndexSlot, &cursor_);
  ASSERT_EQ(reader.Begin(), TDataPageResult::Ok);
  // Starting from -1 proves that the zero was really read.
  std::int32_t words = -1;
  ASSERT_TRUE(reader.ReadItem(&words, sizeof words));
  EXPECT_EQ(words, 0);
}

TEST_F(IndexFileTest, NoDataPageMeansNoStream) {
  auto file = NewFile();
  TDataPageReader reader(*file, kTextIndexSlot, &cursor_);
  EXPECT_EQ(reader.Begin(), TDataPageResult::None);
}

TEST_F(IndexFileTest, PagesOfSlotsThatMoveDownAreWrittenAndFollowTheirIndex) {
  auto file = NewFile();
  file->AddIndex(MakeIndex(table_, "Primero", {name_}));
  file->AddIndex(MakeIndex(table_, "Segundo", {id_}));
  const std::uint32_t first = AllocateLeaf(*file, 1, cursor_);
  const std::uint32_t second = AllocateLeaf(*file, 2, cursor_);
  file->SetRootPage(2, second);
  {
    TPagePin page(*file, file->GetPage(1, first, &cursor_));
    file->FreePage(page.get());
  }
  file->RemoveIndex(1, true);
  // The buffered pages of slot 2 belong to an index that is now slot 1. They are written and
  // dropped, and come back under the new number when they are read again.
  EXPECT_EQ(file->BufferedPageCount(2), 0u);
  EXPECT_EQ(dir_.FileSize("T.IDX"), 3u * 4096);  // both pages reached the file
  // "Segundo" is slot 1 now and finds its root there.
  EXPECT_EQ(GetShortString(file->GetIndexDesc(1).Name), "Segundo");
  TPagePin root(*file, file->GetPage(1, file->GetRootPage(1), &cursor_));
  EXPECT_EQ(root->PageType(), ptLeaf);
  EXPECT_EQ(root->IndexNo(), 1);
  // The parked slot keeps the freed page's chain.
  EXPECT_EQ(file->FreeChain(2, &cursor_), (std::vector<std::uint32_t>{first}));
}

TEST_F(IndexFileTest, InnerPagesOutstayLeavesInAFullBuffer) {
  // A root over more leaves than the buffer holds: reading every leaf once
  // gives up leaves, not the root (a page read anew takes a new stamp).
  for (const std::size_t pages : {2u, 4u}) {
    SCOPED_TRACE(pages);
    table_.settings.MaxIndexBufferSize = static_cast<std::uint32_t>(pages * 8192);
    auto file = NewFile();
    TByteTreeCursor tree;
    for (std::uint32_t i = 1; i <= 1500; ++i) {
      // The value is stored with its high byte first so that byte order equals number order: 1500
      // becomes 0, 0, 5, 220, as 5 * 256 + 220 = 1500.
      const std::uint8_t key[5] = {1, 0, 0, static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)};
      ASSERT_EQ(TreeInsertKey(*file, tree, 0, key, i), TTreeWalk::kDone);
    }
    file->WritePages(false);
    file->TrimBuffers();
    std::vector<std::uint32_t> leaves;
    std::uint64_t root_stamp = 0;
    {
      TPagePin root(*file, file->GetPage(0, file->GetRootPage(0), &cursor_));
      ASSERT_TRUE(root->IsInner());
      for (int e = 1; e <= root->EntryCount(); ++e) leaves.push_back(root->GetPointer(e));
      root_stamp = root->Stamp();
    }
    // Without more leaves than buffer places nothing would have to be recycled, and the check of
    // the root would prove nothing.
    ASSERT_GT(leaves.size(), pages);
    // The second round asks for leaves that have been pushed out meanwhile, so the root has to
    // last through repeated recycling.
    for (int round = 0; round < 2; ++round) {
      for (std::uint32_t leaf : leaves) {
        TPagePin page(*file, file->GetPage(0, leaf, &cursor_));
        EXPECT_TRUE(page->IsLeaf());
        EXPECT_LE(file->BufferedPageCount(0), pages);
      }
    }
    TPagePin root(*file, file->GetPage(0, file->GetRootPage(0), &cursor_));
    EXPECT_EQ(root->Stamp(), root_stamp) << "the root was read again";
  }
}

TEST_F(IndexFileTest, PoolKeepsAtMostFourPages) {
  table_.settings.MaxIndexBufferSize = 8 * 8192;
  auto file = NewFile();
  for (int i = 0; i < 8; ++i) AllocateLeaf(*file, 0, cursor_);
  EXPECT_EQ(file->BufferedPageCount(0), 8u);
  file->WritePages(false);
  file->DropPages(false);
  EXPECT_EQ(file->BufferedPageCount(0), 0u);
  // Eight pages were dropped, but only four are kept for reuse. They were written first, so
  // dropping them loses no changes.
  EXPECT_EQ(file->PooledPageCount(), 4u);
}

}  // namespace
}  // namespace engine::storage_testing
