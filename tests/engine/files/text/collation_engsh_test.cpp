// Runs the engsh binary's collate and words commands.
#include <gtest/gtest.h>

#include "tests/engine/test_support.h"

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <string>

namespace engine {
namespace {

using engine::testing::EngshRun;

// Runs the binary with these arguments and gives back its exit status and its output.
EngshRun Engsh(const std::vector<std::string>& args) { return engine::testing::RunEngsh(args); }

TEST(EngshCollate, ComparesByTheTablesCollation) {
  // The output is the sign of the comparison. Under 0x0C0A "ch" is c followed by h, so "cz" sorts
  // after it; under 0x040A "ch" is a letter of its own after c, so "cz" comes first. Language 0
  // compares byte values, which puts "B" before "a".
  const struct {
    std::initializer_list<std::string> args;
    const char* expected;
  } cases[] = {
      {{"collate", "3082", "0", "camion", "camión"}, "0\n"},
      {{"collate", "0x0C0A", "0", "cz", "ch"}, "1\n"},
      {{"collate", "0x040A", "0", "cz", "ch"}, "-1\n"},
      {{"collate", "1034", "0", "lz", "lla"}, "-1\n"},
      {{"collate", "0x0407", "1", "ä", "ae"}, "0\n"},
      {{"collate", "0x0407", "0", "ä", "ae"}, "-1\n"},
      {{"collate", "1033", "0", "A", "a"}, "1\n"},
      {{"collate", "1033", "0", "A", "a", "--nocase"}, "0\n"},
      {{"collate", "--nocase", "1033", "0", "b", "A"}, "1\n"},
      {{"collate", "0", "0", "B", "a"}, "-1\n"},
      {{"collate", "0", "0", "B", "a", "--nocase"}, "1\n"},
  };
  for (const auto& c : cases) {
    const EngshRun result = Engsh(c.args);
    EXPECT_EQ(result.status, 0) << *(c.args.begin() + 3);
    EXPECT_EQ(result.out, c.expected) << *(c.args.begin() + 3) << " / " << *(c.args.begin() + 4);
  }
}

TEST(EngshCollate, RejectsBadArguments) {
  // Status 2 marks arguments that cannot be read, such as 70000, which passes 16 bits. Status 1
  // below marks well-formed arguments naming a collation that does not exist.
  EXPECT_EQ(Engsh({"collate", "1033", "0", "a"}).status, 2);
  EXPECT_EQ(Engsh({"collate", "abc", "0", "a", "b"}).status, 2);
  EXPECT_EQ(Engsh({"collate", "70000", "0", "a", "b"}).status, 2);
  EXPECT_EQ(Engsh({"collate", "-1", "0", "a", "b"}).status, 2);
  EXPECT_EQ(Engsh({"collate", "1033", "0", "a", "\xE2\x82\xBD"}).status,
            2);  // ruble sign: not Windows-1252
  const EngshRun no_collation = Engsh({"collate", "1033", "9", "a", "b"});
  EXPECT_EQ(no_collation.status, 1);
  EXPECT_EQ(no_collation.out, "");
}

TEST(EngshWords, ListsTheWordsWithTheirCounts) {
  // Spellings that compare equal are counted together under the first one met, and the list
  // follows the collation, so "END" falls between "brown" and "fox".
  EXPECT_EQ(Engsh({"words", "The quick-brown fox, the END."}).out,
            "brown\t1\nEND\t1\nfox\t1\nquick\t1\nThe\t2\n");
  EXPECT_EQ(Engsh({"words", "Camión camion"}).out, "camion\t1\nCamión\t1\n");
  // This language ignores the accent, so the two words merge.
  EXPECT_EQ(Engsh({"words", "--lang", "3082", "Camión camion"}).out, "Camión\t2\n");
  EXPECT_EQ(Engsh({"words", "--wildcards", "data* x"}).out, "data*\t1\nx\t1\n");
  EXPECT_EQ(Engsh({"words", "..."}).out, "");
  EXPECT_EQ(Engsh({"words"}).status, 2);
  EXPECT_EQ(Engsh({"words", "--lang", "1033", "--sort", "4", "x"}).status, 1);
}

}  // namespace
}  // namespace engine
