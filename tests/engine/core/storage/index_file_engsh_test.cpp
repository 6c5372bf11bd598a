// The engsh commands over index files: "hdr" (through "hdr-idx") and "pages".
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "tests/engine/test_support.h"

#include <array>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/storage/index_tree.h"
#include "tests/engine/core/storage/index_file_fixture.h"

namespace engine::storage_testing {
namespace {

using engine::testing::EngshRun;

// With standard error, where an engine error goes ("CODE NAME: message").
EngshRun Engsh(const std::vector<std::string>& args) { return engine::testing::RunEngsh(args, true); }

// "Name: value" lines.
std::map<std::string, std::string> Fields(const std::string& output) {
  std::map<std::string, std::string> fields;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    const auto colon = line.find(": ");
    // Splits at the first ": ", so a value may contain another one. Lines without it are skipped,
    // a repeated name keeps its last value, and slot lines land here too, under keys such as "Slot
    // 31".
    if (colon != std::string::npos) fields[line.substr(0, colon)] = line.substr(colon + 2);
  }
  return fields;
}

std::vector<std::string> LinesStartingWith(const std::string& output, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    // Searching backwards from position 0 can only match at the start of the line, so a prefix
    // found further in does not count.
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  }
  return lines;
}

// Each test builds a real file on disk, runs engsh on it as a user would, and compares the printed
// text with the header kept from the build.
class IndexEngshTest : public IndexFileTest {
 protected:
  // A primary index of `keys` keys and a secondary index named PorNombre.
  void Build(std::uint32_t keys) {
    auto file = NewFile();
    file->AddIndex(MakeIndex(table_, "PorNombre", {name_}));
    // Only index keys are inserted below, no table rows, so the record count that "hdr" prints is
    // set by hand.
    file->SetRecordCount(static_cast<std::int32_t>(keys));
    TByteTreeCursor tree;
    for (std::uint32_t i = 1; i <= keys; ++i) {
      // The number goes most significant byte first, so comparing bytes gives numeric order: 1500
      // becomes 1, 0, 0, 5, 220.
      const std::uint8_t key[5] = {1, static_cast<std::uint8_t>(i >> 24), static_cast<std::uint8_t>(i >> 16),
                                   static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)};
      ASSERT_EQ(TreeInsertKey(*file, tree, 0, key, i), TTreeWalk::kDone);
    }
    file->WritePages(false);
    file->WriteHeader(false);
    // Copied after the writes, so that the tests compare the output with the header as it stands
    // once the file is on disk.
    header_ = file->Header();
  }

  TIndexFileHeader header_{};
};

TEST_F(IndexEngshTest, HdrPrintsEveryHeaderFieldAndTheUsedSlots) {
  Build(10);
  const EngshRun result = Engsh({"hdr", Path("T.IDX")});
  ASSERT_EQ(result.status, 0) << result.out;
  auto fields = Fields(result.out);
  EXPECT_EQ(fields["ChangeCount"], std::to_string(header_.ChangeCount));
  EXPECT_EQ(fields["Version"], "5");
  EXPECT_EQ(fields["NextPage"], std::to_string(header_.NextPage));
  // Counts secondary indexes only; the primary index in slot 0 is not included.
  EXPECT_EQ(fields["IndexCount"], "1");
  EXPECT_EQ(fields["RecordCount"], "10");
  EXPECT_EQ(fields["NoPrimaryIndex"], "0");
  // Page numbers start at 1, after the header block, and NextPage is one past the last page.
  EXPECT_EQ(fields["PageCount"], std::to_string(header_.NextPage - 1));
  const auto slots = LinesStartingWith(result.out, "Slot ");
  ASSERT_EQ(slots.size(), 4u);  // 0, 1, 31, 32
  EXPECT_NE(slots[1].find("Name=PorNombre "), std::string::npos);
  // The trailing space ends the number, so that a size of 5 would not match 52.
  EXPECT_NE(slots[1].find("KeySize=" + std::to_string(header_.Slots[1].KeySize) + " "), std::string::npos);
  EXPECT_EQ(slots[2].rfind("Slot 31: Name=Sys Deleted KeySize=5 ", 0), 0u);
  EXPECT_EQ(slots[3].rfind("Slot 32: Name=Sys Text KeySize=68 ", 0), 0u);
  EXPECT_NE(slots[0].find("RootPage=" + std::to_string(header_.Slots[0].RootPage) + " "), std::string::npos);
}

TEST_F(IndexEngshTest, HdrOfAnEncryptedFileNeedsTheFlag) {
  // Must be set before Build, which creates the file from table_.
  table_.encrypted = true;
  Build(3);
  EngshRun result = Engsh({"hdr-idx", "--encrypted", Path("T.IDX")});
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(Fields(result.out)["RecordCount"], "3");
  result = Engsh({"hdr-idx", Path("T.IDX")});
  EXPECT_EQ(result.status, 1);  // the scrambled version byte is refused
  EXPECT_EQ(result.out.rfind("12035 ", 0), 0u) << result.out;
}

TEST_F(IndexEngshTest, PagesWalksTheTreeWithLinksAndCounts) {
  Build(1500);
  const EngshRun result = Engsh({"pages", Path("T.IDX")});
  ASSERT_EQ(result.status, 0) << result.out;
  const auto pages = LinesStartingWith(result.out, "Page ");
  ASSERT_GE(pages.size(), 3u);
  // The root comes first, at level 1, with the counts of its children that
  // add up to every key.
  unsigned root = 0, type = 0, entries = 0;
  int level = 0;
  // The walk prints a page before its children, so the root is the first line.
  ASSERT_EQ(std::sscanf(pages[0].c_str(), "Page %u: Type=%u Level=%d Entries=%u", &root, &type, &level, &entries), 4);
  EXPECT_EQ(root, static_cast<unsigned>(header_.Slots[0].RootPage));
  EXPECT_EQ(type, static_cast<unsigned>(ptRoot));
  EXPECT_EQ(level, 1);
  const auto counts_at = pages[0].find("Counts=");
  ASSERT_NE(counts_at, std::string::npos);
  // Skips the seven characters of "Counts=" to leave the comma-separated numbers, one for each
  // child.
  std::istringstream counts(pages[0].substr(counts_at + 7));
  long total = 0;
  std::string count;
  while (std::getline(counts, count, ',')) total += std::stol(count);
  EXPECT_EQ(total, 1500);
  // Every page once, the leaves with their links.
  EXPECT_EQ(pages.size(), static_cast<std::size_t>(header_.NextPage - 1));
  // In key order the leaves are linked left to right, and only they are.
  struct Leaf {
    unsigned page, prev, next;
  };
  std::vector<Leaf> leaves;
  for (const std::string& line : pages) {
    Leaf leaf{};
    unsigned t = 0, e = 0;
    int l = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "Page %u: Type=%u Level=%d Entries=%u Prev=%u Next=%u", &leaf.page, &t, &l,
                          &e, &leaf.prev, &leaf.next),
              6);
    // Dropping the inner pages keeps the leaves in the order the walk met them, which is key order
    // as children are visited left to right.
    if (t == ptLeaf) leaves.push_back(leaf);
  }
  // Guards front() and back() below and makes sure the loop checks at least one pair of
  // neighbours.
  ASSERT_GE(leaves.size(), 2u);
  EXPECT_EQ(leaves.front().prev, 0u);
  EXPECT_EQ(leaves.back().next, 0u);
  for (std::size_t i = 0; i + 1 < leaves.size(); ++i) {
    EXPECT_EQ(leaves[i].next, leaves[i + 1].page);
    EXPECT_EQ(leaves[i + 1].prev, leaves[i].page);
  }
  // An empty free list agrees with the page count above: no page was given back.
  EXPECT_NE(result.out.find("Free: \n"), std::string::npos);
}

TEST_F(IndexEngshTest, PagesTakesASlotByNumberOrName) {
  Build(5);
  // The lower-case name finds PorNombre, so the lookup ignores case. Build puts keys in slot 0
  // only, hence "No pages" here.
  for (const std::string& which : {std::string("1"), std::string("pornombre")}) {
    const EngshRun result = Engsh({"pages", Path("T.IDX"), which});
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(result.out.rfind("Index 1: PorNombre\nNo pages\n", 0), 0u) << result.out;
  }
  const EngshRun text = Engsh({"pages", Path("T.IDX"), "Sys Text"});
  EXPECT_EQ(text.out.rfind("Index 32: Sys Text\n", 0), 0u);
  // An unknown index name exits with 2, apart from the 1 that engine errors give.
  EXPECT_EQ(Engsh({"pages", Path("T.IDX"), "NoExiste"}).status, 2);
}

TEST_F(IndexEngshTest, PagesReportsALoopInsteadOfWalkingForever) {
  // Enough keys for the root to be an inner page; with a single leaf there would be no child
  // pointer to change.
  Build(1500);
  // The root's first child pointer made to point at the root.
  std::string bytes = dir_.ReadFile("T.IDX");
  const std::size_t root = static_cast<std::size_t>(header_.Slots[0].RootPage) * 4096;
  // The first entry's key bytes come before its child pointer, so the offset moves with the key
  // size.
  const std::size_t pointer = root + 13 + header_.Slots[0].KeySize;
  const std::string self = Le32(static_cast<std::uint32_t>(header_.Slots[0].RootPage));
  // Four bytes replace four, so the file keeps its length and every other page its place.
  bytes.replace(pointer, 4, self);
  dir_.WriteFile("T.IDX", bytes);
  const EngshRun result = Engsh({"pages", Path("T.IDX")});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("8965 "), std::string::npos) << result.out;
}

}  // namespace
}  // namespace engine::storage_testing
