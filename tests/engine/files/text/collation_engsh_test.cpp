// Runs the engsh binary's collate and words commands.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <string>

namespace engine {
namespace {

struct RunResult {
  int exit_code;
  std::string output;
};

std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

RunResult Engsh(std::initializer_list<std::string> args) {
  std::string command = Quote(ENGSH_PATH);
  for (const auto& arg : args) command += " " + Quote(arg);
  command += " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, ""};
  std::string output;
  std::array<char, 256> buffer;
  while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(EngshCollate, ComparesByTheTablesCollation) {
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
    const RunResult result = Engsh(c.args);
    EXPECT_EQ(result.exit_code, 0) << *(c.args.begin() + 3);
    EXPECT_EQ(result.output, c.expected) << *(c.args.begin() + 3) << " / " << *(c.args.begin() + 4);
  }
}

TEST(EngshCollate, RejectsBadArguments) {
  EXPECT_EQ(Engsh({"collate", "1033", "0", "a"}).exit_code, 2);
  EXPECT_EQ(Engsh({"collate", "abc", "0", "a", "b"}).exit_code, 2);
  EXPECT_EQ(Engsh({"collate", "70000", "0", "a", "b"}).exit_code, 2);
  EXPECT_EQ(Engsh({"collate", "-1", "0", "a", "b"}).exit_code, 2);
  EXPECT_EQ(Engsh({"collate", "1033", "0", "a", "\xE2\x82\xBD"}).exit_code,
            2);  // ruble sign: not Windows-1252
  const RunResult no_collation = Engsh({"collate", "1033", "9", "a", "b"});
  EXPECT_EQ(no_collation.exit_code, 1);
  EXPECT_EQ(no_collation.output, "");
}

TEST(EngshWords, ListsTheWordsWithTheirCounts) {
  EXPECT_EQ(Engsh({"words", "The quick-brown fox, the END."}).output,
            "brown\t1\nEND\t1\nfox\t1\nquick\t1\nThe\t2\n");
  EXPECT_EQ(Engsh({"words", "Camión camion"}).output, "camion\t1\nCamión\t1\n");
  EXPECT_EQ(Engsh({"words", "--lang", "3082", "Camión camion"}).output, "Camión\t2\n");
  EXPECT_EQ(Engsh({"words", "--wildcards", "data* x"}).output, "data*\t1\nx\t1\n");
  EXPECT_EQ(Engsh({"words", "..."}).output, "");
  EXPECT_EQ(Engsh({"words"}).exit_code, 2);
  EXPECT_EQ(Engsh({"words", "--lang", "1033", "--sort", "4", "x"}).exit_code, 1);
}

}  // namespace
}  // namespace engine
