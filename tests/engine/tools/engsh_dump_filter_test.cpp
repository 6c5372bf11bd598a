// engsh dump --filter, run as a separate process: the records of a filtered
// dump are those of the whole dump that satisfy the condition, through the
// indexes and without them; --explain names the level and the index of
// every condition; --nocase; errors and misuse.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/core/storage/storage_fixture.h"
#include "tests/engine/test_support.h"
#include "tests/support/text_lines.h"

namespace engine::testing {
namespace {

using storage_testing::TempDir;
using garvento::testing::Lines;

// Column `column` of a tab-separated line.
std::string Column(const std::string& line, int column) {
  // Moves start past one tab per column to skip. With "12\tAB\t900" and column 1, the tab at 2
  // puts start at 3, and the next tab at 5 gives a length of 2: "AB". A line with too few tabs
  // gives an empty text. In the last column find returns npos, and substr stops at the end of the
  // line.
  std::size_t start = 0;
  for (int i = 0; i < column; ++i) {
    start = line.find('\t', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  return line.substr(start, line.find('\t', start) - start);
}

// FLOTA: CODIGO AutoInc (primary), MATRICULA String(10) (unique IMAT), KM
// Integer (IKM), NOTAS Memo; 400 generated records.
class EngshDumpFilterTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite: the tests only dump the table, so they can share it and the
  // full dump. A failed ASSERT returns early and leaves all_ null.
  static void SetUpTestSuite() {
    dir_ = new TempDir("engsh_filter");
    const EngshRun create = RunEngsh({"create", dir_->Path(), "FLOTA", "--field", "CODIGO:autoinc", "--field",
                                      "MATRICULA:string:10", "--field", "KM:integer", "--field", "NOTAS:memo",
                                      "--primary", "CODIGO", "--index", "IMAT:MATRICULA:unique", "--index",
                                      "IKM:KM"},
                                     true);
    ASSERT_EQ(create.status, 0) << create.out;
    ASSERT_EQ(RunEngsh({"gen", dir_->Path(), "FLOTA", "--n", "400", "--seed", "11"}).status, 0);
    // The unfiltered dump is the reference for the tests below: the column names at index 0, then
    // the records. It is taken without stderr, so nothing else gets into the list.
    all_ = new std::vector<std::string>(Lines(RunEngsh({"dump", dir_->Path(), "FLOTA"}).out));
  }
  static void TearDownTestSuite() {
    delete all_;
    delete dir_;
  }
  // Includes stderr, so that the tests of refused filters can read the message along with the
  // status.
  static EngshRun Dump(std::vector<std::string> options) {
    std::vector<std::string> args = {"dump", dir_->Path(), "FLOTA"};
    args.insert(args.end(), options.begin(), options.end());
    return RunEngsh(args, true);
  }
  // Static because the suite's setup has no fixture object, and pointers so that both objects are
  // made in that setup and freed in its teardown.
  static TempDir* dir_;
  static std::vector<std::string>* all_;
};
TempDir* EngshDumpFilterTest::dir_ = nullptr;
std::vector<std::string>* EngshDumpFilterTest::all_ = nullptr;

TEST_F(EngshDumpFilterTest, FilteredDumpHoldsExactlyTheRecordsThatSatisfyIt) {
  // 400 records and the line of column names.
  ASSERT_EQ(all_->size(), 401u);
  struct Case {
    const char* filter;
    // The same condition written in C++, applied to a dumped line. The lambdas capture nothing, so
    // they convert to a plain function pointer.
    bool (*keep)(const std::string& line);
  };
  // The rows cover a constant on the left, an OR over two indexed columns, and an AND with the
  // memo, which has no index. std::stol throws on an empty cell, so every record needs a KM.
  const Case cases[] = {
      {"KM > 500000", [](const std::string& l) { return std::stol(Column(l, 2)) > 500000; }},
      {"500000 >= KM", [](const std::string& l) { return std::stol(Column(l, 2)) <= 500000; }},
      {"KM BETWEEN 100000 AND 200000 OR MATRICULA LIKE 'A%'",
       [](const std::string& l) {
         const long km = std::stol(Column(l, 2));
         // rfind with position 0 can match only at the start: "AB1" gives 0, "BA1" gives npos.
         return (km >= 100000 && km <= 200000) || Column(l, 1).rfind('A', 0) == 0;
       }},
      {"NOTAS IS NULL AND KM < 300000",
       [](const std::string& l) { return Column(l, 3).empty() && std::stol(Column(l, 2)) < 300000; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    std::vector<std::string> expected = {all_->front()};
    for (std::size_t i = 1; i < all_->size(); ++i) {
      if (c.keep((*all_)[i])) expected.push_back((*all_)[i]);
    }
    // The filter must keep at least one record and drop at least one; otherwise a filter that was
    // ignored, or that refused everything, could pass.
    ASSERT_GT(expected.size(), 1u);
    ASSERT_LT(expected.size(), all_->size());
    // Both routes are held to one expected list, order included, so using an index may not change
    // the sequence of the records.
    for (const bool no_index : {false, true}) {
      std::vector<std::string> options = {"--filter", c.filter};
      if (no_index) options.push_back("--no-index");
      const EngshRun dump = Dump(options);
      ASSERT_EQ(dump.status, 0) << dump.out;
      EXPECT_EQ(Lines(dump.out), expected) << (no_index ? "--no-index" : "indexes");
    }
  }
}

TEST_F(EngshDumpFilterTest, ExplainNamesLevelsAndIndexes) {
  const EngshRun plain = Dump({"--filter", "KM > 500000 AND NOTAS IS NOT NULL", "--explain", "--limit", "0"});
  ASSERT_EQ(plain.status, 0) << plain.out;
  const std::vector<std::string> lines = Lines(plain.out);
  ASSERT_GE(lines.size(), 5u) << plain.out;
  EXPECT_EQ(lines[0], "filter level 1");
  // Only the start of the line is compared, which leaves the figures after it free to change.
  EXPECT_EQ(lines[1].rfind("  AND  level 1", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("    KM > 500000  level 2  estimate ", 0), 0u) << lines[2];
  EXPECT_NE(lines[2].find("  index IKM"), std::string::npos) << lines[2];
  // IKM lifts the KM condition to level 2, the memo condition stays at 0, and the AND over the two
  // comes out at 1.
  EXPECT_EQ(lines[3].rfind("    NOTAS IS NOT NULL  level 0", 0), 0u) << lines[3];
  EXPECT_EQ(lines[3].find("index"), std::string::npos) << lines[3];
  EXPECT_EQ(lines[4].rfind("records ", 0), 0u) << lines[4];

  const EngshRun tested = Dump({"--filter", "KM > 500000", "--explain", "--no-index", "--limit", "0"});
  ASSERT_EQ(tested.status, 0) << tested.out;
  const std::vector<std::string> tested_lines = Lines(tested.out);
  ASSERT_GE(tested_lines.size(), 2u);
  // With --no-index even the KM condition falls to level 0, and its estimate and cost are shown as
  // question marks.
  EXPECT_EQ(tested_lines[0], "filter level 0 (no index)");
  EXPECT_EQ(tested_lines[1], "  KM > 500000  level 0  estimate ?  cost ?");
}

TEST_F(EngshDumpFilterTest, NoCaseMatchesTextsInAnyCase) {
  // The first registration with letters.
  std::string line;
  std::string lower;
  // Both texts start empty and so equal, which lets the loop begin. It ends at the first
  // registration that lower-casing changes.
  for (std::size_t i = 1; i < all_->size() && lower == Column(line, 1); ++i) {
    line = (*all_)[i];
    lower = Column(line, 1);
    // std::tolower is undefined for negative values, hence the cast through unsigned char.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // Without a letter to change, the filter would match with or without --nocase and the test would
  // show nothing.
  ASSERT_NE(lower, Column(line, 1));
  const std::string filter = "MATRICULA = '" + lower + "'";
  // One line is the column names alone: no record matches when case counts.
  EXPECT_EQ(Lines(Dump({"--filter", filter}).out).size(), 1u);
  EXPECT_EQ(Lines(Dump({"--filter", filter, "--nocase"}).out), (std::vector<std::string>{all_->front(), line}));
}

TEST_F(EngshDumpFilterTest, BadFiltersAndMisuse) {
  const EngshRun not_boolean = Dump({"--filter", "KM + 1"});
  EXPECT_EQ(not_boolean.status, 1);
  EXPECT_EQ(not_boolean.out.rfind("10051 ", 0), 0u) << not_boolean.out;
  EXPECT_NE(not_boolean.out.find("filter expression must be a boolean expression"), std::string::npos);
  // "KM > 1" is complete by itself; the misspelt ANDD after it must be refused, not dropped.
  const EngshRun trailing = Dump({"--filter", "KM > 1 ANDD KM < 5"});
  EXPECT_EQ(trailing.status, 1);
  EXPECT_NE(trailing.out.find("Unknown or unexpected symbol"), std::string::npos) << trailing.out;
  // Status 2 is for a misused command line, here --explain with no filter and --filter with no
  // value; a filter the engine refuses gives 1.
  EXPECT_EQ(Dump({"--explain"}).status, 2);
  EXPECT_EQ(Dump({"--filter"}).status, 2);
}

}  // namespace
}  // namespace engine::testing
