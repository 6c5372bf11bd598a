// The index file writes only the bytes of a page or of the header that
// changed: whatever was left out, the file must read exactly as if every page
// and the header had been written whole, plain or scrambled, including pages
// that held stray bytes behind their entries and pages read back after
// eviction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/storage/index_tree.h"
#include "tests/engine/core/storage/index_file_fixture.h"

namespace engine::storage_testing {
namespace index_file_partial_writes_test {

// Primary key on one Integer: the flag byte, then the value big-endian.
std::vector<std::uint8_t> IdKey(std::uint32_t id) {
  return {1, static_cast<std::uint8_t>(id >> 24), static_cast<std::uint8_t>(id >> 16),
          static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id)};
}

// Every page of the file equals what a whole store of the page writes, and
// the header equals the one held in memory.
void ExpectFileAsIfWrittenWhole(TIndexFile& file, const std::string& bytes, bool encrypted, TFileCursor& cursor) {
  const auto pages = static_cast<std::uint32_t>(file.GetPageCount());
  ASSERT_EQ(bytes.size(), (pages + 1u) * kIndexPageSize);
  std::string header = bytes.substr(0, kIndexHeaderSize);
  if (encrypted) UnscrambleBlock(header.data(), kIndexHeaderSize, kRecordScrambleKey);
  EXPECT_EQ(std::memcmp(header.data(), &file.Header(), kIndexHeaderSize), 0);
  for (std::uint32_t n = 1; n <= pages; ++n) {
    SCOPED_TRACE("page " + std::to_string(n));
    TPagePin page(file, file.GetPage(0, n, &cursor));
    ASSERT_TRUE(page);
    std::string whole(kIndexPageSize, '\0');
    page->SerializeTo(reinterpret_cast<std::uint8_t*>(whole.data()));
    std::string disk = bytes.substr(n * kIndexPageSize, kIndexPageSize);
    if (encrypted) UnscrambleBlock(disk.data(), kIndexPageSize, kRecordScrambleKey);
    const auto differ = std::mismatch(disk.begin(), disk.end(), whole.begin());
    ASSERT_EQ(differ.first - disk.begin(), static_cast<std::ptrdiff_t>(kIndexPageSize)) << "first differing byte";
  }
}

class IndexFilePartialWritesTest : public IndexFileTest, public ::testing::WithParamInterface<bool> {};

TEST_P(IndexFilePartialWritesTest, FileReadsAsIfEveryWriteWereWhole) {
  table_.encrypted = GetParam();
  table_.settings.MaxIndexBufferSize = 4 * 8192;  // pages are evicted and read again
  TByteTreeCursor tree;
  {
    auto file = NewFile();
    for (std::uint32_t id = 1; id <= 1500; ++id)
      ASSERT_EQ(TreeInsertKey(*file, tree, 0, IdKey(id * 2).data(), id), TTreeWalk::kDone);
    file->WritePages(false);
    file->WriteHeader(false);
  }
  if (!table_.encrypted) {
    // Stray bytes behind the entries of every page (readers ignore them;
    // the first write of a page must not keep them). Every page is written
    // in the first round below: each leaf loses keys, each inner page counts.
    std::string bytes = dir_.ReadFile("T.IDX");
    for (std::size_t at = 2 * kIndexPageSize - 1; at < bytes.size(); at += kIndexPageSize) bytes[at] = '\x5A';
    dir_.WriteFile("T.IDX", bytes);
  }
  auto file = OpenFile();
  // Removals from the middle, then inserts: leaves shrink, merge and split,
  // inner counts change, pages are freed and taken again.
  for (std::uint32_t round = 0; round < 6; ++round) {
    for (std::uint32_t id = 1 + round; id <= 1500; id += 7) {
      ASSERT_EQ(TreeRemoveKey(*file, tree, 0, IdKey(id * 2).data()), TTreeWalk::kDone);
      if (id % 3 == 0) {
        file->WritePages(false);
        file->WriteHeader(false);
      }
    }
    for (std::uint32_t id = 1 + round; id <= 1500; id += 11) {
      ASSERT_EQ(TreeInsertKey(*file, tree, 0, IdKey(id * 2 + 1).data(), id), TTreeWalk::kDone);
      if (id % 5 == 0) {
        file->WritePages(false);
        file->WriteHeader(false);
      }
    }
    file->WritePages(false);
    file->WriteHeader(false);
    ExpectFileAsIfWrittenWhole(*file, dir_.ReadFile("T.IDX"), table_.encrypted, cursor_);
  }
  // A second object reading the file sees the same tree.
  file->WritePages(false);
  file->WriteHeader(false);
  auto reader = OpenFile();
  EXPECT_EQ(reader->GetRootPage(0), file->GetRootPage(0));
  ExpectFileAsIfWrittenWhole(*reader, dir_.ReadFile("T.IDX"), table_.encrypted, cursor_);
}

INSTANTIATE_TEST_SUITE_P(PlainAndScrambled, IndexFilePartialWritesTest, ::testing::Bool());

}  // namespace index_file_partial_writes_test
}  // namespace engine::storage_testing
