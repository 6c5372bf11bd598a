// Damaged index files: flipped and truncated bytes of a fixture file must end
// in the engine's errors (8961 header, 8965 pages, 12035 version, the file
// layer's read error) or pass, never in a read or write outside a buffer or
// a hang.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/storage/index_tree.h"
#include "tests/engine/core/storage/index_file_fixture.h"

namespace engine::storage_testing {
namespace {

class IndexCorruptTest : public IndexFileTest {
 protected:
  // A file with a primary index of `keys` keys (several levels when many)
  // and a secondary index, written to disk.
  void BuildTree(std::uint32_t keys, std::uint8_t compression = icNone) {
    auto file = std::make_unique<TIndexFile>(table_);
    file->SetFileName(Path("T.IDX"));
    file->CreateFile();
    TEngineIndexDesc primary = MakeIndex(table_, "", {id_}, true, compression);
    file->SetPrimaryIndex(primary);
    file->AddIndex(MakeIndex(table_, "PorNombre", {name_}));
    TByteTreeCursor tree;
    for (std::uint32_t i = 1; i <= keys; ++i) {
      const std::uint8_t key[5] = {1, static_cast<std::uint8_t>(i >> 24), static_cast<std::uint8_t>(i >> 16),
                                   static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)};
      ASSERT_EQ(TreeInsertKey(*file, tree, 0, key, i), TTreeWalk::kDone);
    }
    file->WritePages(false);
    file->WriteHeader(true);
  }

  // Reads every page of every used slot; the code raised, 0 when none.
  TEngineErrorCode ReadEverything(TIndexFile& file) {
    return ErrorCodeOf([&] {
      for (std::uint8_t slot : {0, 1, 31, 32}) {
        std::vector<std::uint32_t> pending;
        std::set<std::uint32_t> seen;
        if (file.GetRootPage(slot) != 0) pending.push_back(file.GetRootPage(slot));
        while (!pending.empty()) {
          const std::uint32_t n = pending.back();
          pending.pop_back();
          if (!seen.insert(n).second) SignalEngineError(ENGINE_INDEXCORRUPT);
          TPagePin page(file, file.GetPage(slot, n, &cursor_));
          if (page->IsInner()) {
            for (int e = 1; e <= page->EntryCount(); ++e) pending.push_back(page->GetPointer(e));
          }
        }
        file.FreeChain(slot, &cursor_);
      }
    });
  }
};

TEST_F(IndexCorruptTest, VersionOtherThanFiveIsRefusedAtOpen) {
  BuildTree(3);
  PatchBytes(8, std::string(1, '\x04'));
  EXPECT_EQ(ErrorCodeOf([&] { OpenFile(); }), ENGINE_OLDVERSION);
}

TEST_F(IndexCorruptTest, IndexCountAboveThirtyTwoIsRefusedAtOpen) {
  BuildTree(3);
  PatchBytes(13, std::string(1, '\x21'));
  EXPECT_EQ(ErrorCodeOf([&] { OpenFile(); }), ENGINE_HEADERCORRUPT);
}

TEST_F(IndexCorruptTest, IndexCountOfThirtyOneFailsTheFirstOpenCheck) {
  BuildTree(3);
  PatchBytes(13, std::string(1, '\x1f'));
  auto file = OpenFile();
  EXPECT_EQ(ErrorCodeOf([&] { file->ValidateHeader(); }), ENGINE_HEADERCORRUPT);
  EXPECT_FALSE(file->VerifyHeader(cursor_, true));
  EXPECT_EQ(ErrorCodeOf([&] { file->VerifyHeader(cursor_, false); }), 0);
  // Only the first 30 slots are kept, and the empty ones among them dropped.
  EXPECT_EQ(file->GetIndexCount(), 1);
  EXPECT_TRUE(file->VerifyHeader(cursor_, true));
}

TEST_F(IndexCorruptTest, KeySizeAbove526IsRefusedBeforeAnyPageIsExpanded) {
  BuildTree(3);
  // Key size 527 on the primary index, and its root page turned to garbage
  // that would not expand.
  PatchBytes(14 + 31, std::string("\x0f\x02", 2));
  PatchBytes(4096, std::string(4096, '\xee'));
  auto file = OpenFile();
  EXPECT_EQ(ErrorCodeOf([&] { file->ValidateHeader(); }), ENGINE_HEADERCORRUPT);
  EXPECT_EQ(ErrorCodeOf([&] { file->GetPage(0, file->GetRootPage(0), &cursor_); }), ENGINE_HEADERCORRUPT);
  EXPECT_EQ(ErrorCodeOf([&] { file->AllocatePage(0, &cursor_); }), ENGINE_HEADERCORRUPT);
  EXPECT_EQ(file->BufferedPageCount(0), 0u);
  // 526 is the widest key a page holds: that page is expanded (and found
  // damaged).
  file->Close();
  PatchBytes(14 + 31, std::string("\x0e\x02", 2));
  file = OpenFile();
  EXPECT_EQ(ErrorCodeOf([&] { file->GetPage(0, file->GetRootPage(0), &cursor_); }), ENGINE_INDEXCORRUPT);
  EXPECT_EQ(file->BufferedPageCount(0), 0u);  // the broken page did not stay buffered
}

TEST_F(IndexCorruptTest, RootPagePastTheFileIsAnIndexError) {
  BuildTree(3);
  PatchBytes(14 + 86, Le32(40));
  auto file = OpenFile();
  EXPECT_EQ(ErrorCodeOf([&] { file->ValidateHeader(); }), ENGINE_HEADERCORRUPT);
  EXPECT_EQ(ErrorCodeOf([&] { file->GetPage(0, file->GetRootPage(0), &cursor_); }), ENGINE_INDEXCORRUPT);
  EXPECT_EQ(ErrorCodeOf([&] { file->GetPage(0, 0, &cursor_); }), ENGINE_INDEXCORRUPT);
}

TEST_F(IndexCorruptTest, NegativeRootPageIsAnIndexError) {
  BuildTree(3);
  PatchBytes(14 + 86, Le32(0xFFFFFFF0u));
  auto file = OpenFile();
  EXPECT_EQ(ErrorCodeOf([&] { file->ValidateHeader(); }), ENGINE_HEADERCORRUPT);
  EXPECT_EQ(ErrorCodeOf([&] { file->GetPage(0, file->GetRootPage(0), &cursor_); }), ENGINE_INDEXCORRUPT);
}

TEST_F(IndexCorruptTest, TruncatedFilesEndInTheReadError) {
  BuildTree(3);
  const std::string whole = dir_.ReadFile("T.IDX");
  // The header itself cut short.
  dir_.WriteFile("T.IDX", whole.substr(0, 100));
  EXPECT_EQ(ErrorCodeOf([&] { OpenFile(); }), ENGINE_READERR);
  // The page cut short: nothing of it was written by this process.
  dir_.WriteFile("T.IDX", whole.substr(0, 4096 + 100));
  auto file = OpenFile();
  EXPECT_EQ(ErrorCodeOf([&] { file->GetPage(0, 1, &cursor_); }), ENGINE_READERR);
}

// Free-chain damage: each case lays out page 1.. of slot 0 and its chain.
struct ChainCase {
  const char* name;
  std::int32_t free_page;                   // slot 0's FreePage
  std::vector<std::uint32_t> links;         // NextPage of pages 1..n
  std::vector<std::uint16_t> entry_counts;  // EntryCount of pages 1..n
};

TEST_F(IndexCorruptTest, DamagedFreeChainsEndInAnIndexError) {
  const ChainCase cases[] = {
      {"page linked to itself", 1, {1, 0, 0}, {0, 0, 0}},
      {"two pages linked in a loop", 1, {2, 1, 0}, {0, 0, 0}},
      {"link past the file", 2, {0, 99, 0}, {0, 0, 0}},
      {"chain running into a page with entries", 1, {3, 0, 0}, {0, 0, 5}},
      {"negative head", -2, {0, 0, 0}, {0, 0, 0}},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.name);
    {
      auto file = NewFile();
      for (std::size_t i = 0; i < c.links.size(); ++i) file->AllocatePage(0, &cursor_);
      file->WriteHeader(true);
    }
    std::string bytes = dir_.ReadFile("T.IDX");
    bytes.resize(4096 * (1 + c.links.size()), '\0');
    for (std::size_t i = 0; i < c.links.size(); ++i) {
      char* page = bytes.data() + 4096 * (i + 1);
      page[0] = ptLeaf;
      std::memcpy(page + 1, &c.entry_counts[i], 2);
      std::memcpy(page + 7, &c.links[i], 4);
    }
    std::memcpy(bytes.data() + 14 + 90, &c.free_page, 4);
    dir_.WriteFile("T.IDX", bytes);

    auto file = OpenFile();
    EXPECT_EQ(ErrorCodeOf([&] { file->ValidateHeader(); }), c.free_page < 0 ? ENGINE_HEADERCORRUPT : 0);
    EXPECT_EQ(ErrorCodeOf([&] { file->FreeChain(0, &cursor_); }), ENGINE_INDEXCORRUPT);
    // Allocating walks the chain page by page, filling each page taken; the
    // damage is met before a page is handed out twice.
    EXPECT_EQ(ErrorCodeOf([&] {
                for (int i = 0; i < 8; ++i) {
                  TPagePin page(*file, file->AllocatePage(0, &cursor_));
                  page->SetPageType(ptLeaf);
                  page->SetEntryCount(1);
                }
              }),
              ENGINE_INDEXCORRUPT);
    file->DropPages(false);
  }
}

TEST_F(IndexCorruptTest, FreeingTheHeadPageTwiceIsRefused) {
  auto file = NewFile();
  TPagePin page(*file, file->AllocatePage(0, &cursor_));
  file->FreePage(page.get());
  EXPECT_EQ(ErrorCodeOf([&] { file->FreePage(page.get()); }), ENGINE_INDEXCORRUPT);
  EXPECT_EQ(file->FreeChain(0, &cursor_), (std::vector<std::uint32_t>{1}));
}

TEST_F(IndexCorruptTest, AppendingPastTheFileLimitIsTableFull) {
  auto file = NewFile();
  // The last page that fits below 4000000000 bytes.
  const std::int32_t last = static_cast<std::int32_t>(4000000000LL / 4096 - 1);
  file->SetNextPage(0, last);
  {
    TPagePin page(*file, file->AllocatePage(0, &cursor_));
    EXPECT_EQ(page->PageNo(), static_cast<std::uint32_t>(last));
  }
  file->DropPages(false);
  EXPECT_EQ(ErrorCodeOf([&] { file->AllocatePage(0, &cursor_); }), ENGINE_TABLEFULL);
  EXPECT_EQ(file->GetNextPage(0), last + 1);
}

TEST_F(IndexCorruptTest, SoundTreeReadsWholeInEveryCompression) {
  for (std::uint8_t compression : {icNone, icDupByte, icTrailByte, icFull}) {
    SCOPED_TRACE(static_cast<int>(compression));
    BuildTree(1500, compression);
    auto file = OpenFile();
    EXPECT_NO_THROW(file->ValidateHeader());
    EXPECT_EQ(ReadEverything(*file), 0);
    file->Close();
  }
}

TEST_F(IndexCorruptTest, FlippedHeaderBytesEndInAnErrorOrPass) {
  BuildTree(600);
  const std::string pristine = dir_.ReadFile("T.IDX");
  const std::set<TEngineErrorCode> allowed = {0, ENGINE_HEADERCORRUPT, ENGINE_OLDVERSION, ENGINE_INDEXCORRUPT,
                                              ENGINE_READERR, ENGINE_TABLEFULL};
  std::mt19937 random(1234);
  // The count fields, the used slots and the tail, every third byte.
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < 14; ++i) offsets.push_back(i);
  for (std::size_t i = 14 + random() % 3; i < 14 + 120 * 2; i += 3) offsets.push_back(i);
  for (std::size_t i = 14 + 120 * 31 + random() % 3; i < 4096; i += 3) offsets.push_back(i);
  for (const std::size_t offset : offsets) {
    std::string bytes = pristine;
    bytes[offset] = static_cast<char>(bytes[offset] ^ (1 + random() % 255));
    dir_.WriteFile("T.IDX", bytes);
    TEngineErrorCode code = ErrorCodeOf([&] {
      auto file = OpenFile();
      FakeFileCursor log;
      file->VerifyHeader(log, true);
      if (ErrorCodeOf([&] { file->ValidateHeader(); }) == 0) {
        const TEngineErrorCode read = ReadEverything(*file);
        if (read != 0) SignalEngineError(read);
      }
      file->VerifyHeader(log, false);
    });
    ASSERT_TRUE(allowed.count(code)) << "offset " << offset << " code " << code;
  }
}

TEST_F(IndexCorruptTest, FlippedPageBytesEndInAnIndexErrorOrPass) {
  for (std::uint8_t compression : {icNone, icFull}) {
    BuildTree(1200, compression);
    const std::string pristine = dir_.ReadFile("T.IDX");
    const std::size_t pages = pristine.size() / 4096 - 1;
    ASSERT_GE(pages, 3u);
    std::mt19937 random(99 + compression);
    for (int round = 0; round < 120; ++round) {
      std::string bytes = pristine;
      const std::size_t page = 1 + random() % pages;
      // Mostly the page header and the first entries, where the counts are.
      const std::size_t offset = page * 4096 + (round % 2 ? random() % 64 : random() % 4096);
      bytes[offset] = static_cast<char>(bytes[offset] ^ (1 + random() % 255));
      dir_.WriteFile("T.IDX", bytes);
      auto file = OpenFile();
      const TEngineErrorCode code = ReadEverything(*file);
      ASSERT_TRUE(code == 0 || code == ENGINE_INDEXCORRUPT || code == ENGINE_HEADERCORRUPT)
          << "offset " << offset << " code " << code;
      file->DropPages(false);
    }
  }
}

}  // namespace
}  // namespace engine::storage_testing
