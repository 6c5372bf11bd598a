// engsh restructure and engsh optimize, run as a separate process on a table
// made with "engsh create" and "engsh add".
#include <gtest/gtest.h>

#include <filesystem>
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

// Keeps the matching lines in their order of output, so that comparing the result with a list
// checks the number and the order of the messages as well as their text.
std::vector<std::string> LinesStartingWith(const std::string& output, const std::string& prefix) {
  std::vector<std::string> lines;
  for (const std::string& line : Lines(output)) {
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  }
  return lines;
}

class EngshRestructureTest : public ::testing::Test {
 protected:
  // The KM values 700, 100 and 400 put the records in the order 2, 3, 1 by IKM, unlike the order
  // of adding. The notes have 14, 2 and 17 characters, which decides how many values a shorter
  // NOTA cuts.
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    const EngshRun create = RunEngsh({"create", dir_.Path(), "FLOTA", "--field", "CODIGO:autoinc", "--field",
                                      "MATRICULA:string:10", "--field", "KM:integer", "--field", "NOTA:string:20",
                                      "--primary", "CODIGO", "--index", "IKM:KM"},
                                     true);
    ASSERT_EQ(create.status, 0) << create.out;
    for (const auto& [matricula, km, nota] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"1111AAA", "700", "revision larga"}, {"2222BBB", "100", "ok"}, {"3333CCC", "400", "neumaticos nuevos"}}) {
      const EngshRun add = RunEngsh({"add", dir_.Path(), "FLOTA", std::string("MATRICULA=") + matricula,
                                     std::string("KM=") + km, std::string("NOTA=") + nota},
                                    true);
      ASSERT_EQ(add.status, 0) << add.out;
    }
  }

  // Extra options go after the table name; without them the dump serves as the picture of the
  // table before and after a change.
  std::string Dump(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"dump", dir_.Path(), "FLOTA"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunEngsh(args).out;
  }

  TempDir dir_{"engsh_restructure"};
};

TEST_F(EngshRestructureTest, DataLostQuestionsAreAnsweredByTheFlags) {
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> questions;
    int status;
    const char* header;
  };
  const std::string cut = "data lost: field conversion NOTA -> ";
  // The cases run on one table, so the order matters: the stopped one leaves NOTA in place for the
  // next to drop. Dropping NOTA affects three values, yet a single question appears because the
  // answer also covers the rest.
  const std::vector<Case> cases = {
      {{"--resize", "NOTA:4", "--stop"}, {cut + "stop"}, 3, "CODIGO\tMATRICULA\tKM\tNOTA"},
      {{"--drop", "NOTA", "--stop-asking"},
       {"data lost: field deletion NOTA -> go on, ask no more"},
       0,
       "CODIGO\tMATRICULA\tKM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options[0]);
    const std::string before = Dump();
    std::vector<std::string> args = {"restructure", dir_.Path(), "FLOTA"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const EngshRun run = RunEngsh(args, true);
    EXPECT_EQ(run.status, c.status) << run.out;
    EXPECT_EQ(LinesStartingWith(run.out, "data lost: "), c.questions);
    const std::string after = Dump();
    EXPECT_EQ(Lines(after).at(0), c.header);
    // Status 3 means that the run stopped, and then all rows must be as before, not just the
    // header.
    if (c.status == 3) {
      EXPECT_EQ(after, before);
    }
  }
}

// Without an answer nothing is lost: a change that would lose values stops
// before the table changes and counts the values per cause and field.
TEST_F(EngshRestructureTest, WithoutAnAnswerALossyChangeStopsAndCountsTheLosses) {
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> losses;
  };
  // "ok" fits both NOTA:4 and NOTA:2, so two of the three notes are lost in either case. No
  // MATRICULA, such as 1111AAA, converts to an integer, which costs all three. The losses are
  // listed in the order of the table's fields: MATRICULA comes before NOTA even where the options
  // name NOTA first.
  const std::vector<Case> cases = {
      {{"--resize", "NOTA:4"}, {"would lose: 2 values by field conversion of NOTA"}},
      {{"--drop", "NOTA", "--drop", "MATRICULA"},
       {"would lose: 3 values by field deletion of MATRICULA", "would lose: 3 values by field deletion of NOTA"}},
      {{"--retype", "MATRICULA:integer", "--resize", "NOTA:2"},
       {"would lose: 3 values by field conversion of MATRICULA", "would lose: 2 values by field conversion of NOTA"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options[0] + " " + c.options[1]);
    const std::string before = Dump();
    std::vector<std::string> args = {"restructure", dir_.Path(), "FLOTA"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const EngshRun run = RunEngsh(args, true);
    EXPECT_EQ(run.status, 3) << run.out;
    EXPECT_EQ(LinesStartingWith(run.out, "would lose: "), c.losses) << run.out;
    EXPECT_EQ(Lines(run.out).back(), "stopped: FLOTA unchanged (--yes restructures it all the same)");
    // As each case leaves the table untouched, the next starts from the same three records and its
    // counts hold.
    EXPECT_EQ(Dump(), before);
    // The run stops before the point where the old data file would be kept as a backup.
    EXPECT_FALSE(std::filesystem::exists(dir_.Path("FLOTA.DBK")));
  }
  // A unique index the records do not allow loses whole records.
  ASSERT_EQ(RunEngsh({"add", dir_.Path(), "FLOTA", "MATRICULA=1111AAA", "KM=1"}, true).status, 0);
  const EngshRun unique =
      RunEngsh({"restructure", dir_.Path(), "FLOTA", "--add-index", "IMAT:MATRICULA:unique"}, true);
  EXPECT_EQ(unique.status, 3) << unique.out;
  EXPECT_EQ(LinesStartingWith(unique.out, "would lose: "),
            std::vector<std::string>{"would lose: 1 value by key violation of IMAT"});
  // The index was not created, and a dump by an unknown index fails with 1.
  EXPECT_EQ(RunEngsh({"dump", dir_.Path(), "FLOTA", "--index", "IMAT"}, true).status, 1);
}

TEST_F(EngshRestructureTest, ResizingWithYesCutsEveryLongValue) {
  const EngshRun run = RunEngsh({"restructure", dir_.Path(), "FLOTA", "--resize", "NOTA:4", "--yes"}, true);
  ASSERT_EQ(run.status, 0) << run.out;
  // One message for each value cut: "revision larga" and "neumaticos nuevos". "ok" fits in four
  // characters and gives none.
  EXPECT_EQ(LinesStartingWith(run.out, "data lost: ").size(), 2u);
  EXPECT_EQ(LinesStartingWith(run.out, "progress ").back(), "progress 100%");
  EXPECT_EQ(Lines(run.out).back(), "restructured FLOTA: records copied, 2 losses");
  const std::vector<std::string> rows = Lines(Dump());
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1], "1\t1111AAA\t700\trevi");
  EXPECT_EQ(rows[2], "2\t2222BBB\t100\tok");
  // Without --no-backup the previous data file stays beside the new one.
  EXPECT_TRUE(std::filesystem::exists(dir_.Path("FLOTA.DBK")));
}

TEST_F(EngshRestructureTest, EachKindOfChangeTakesItsWay) {
  struct Case {
    std::vector<std::string> options;
    const char* result;
  };
  // The cases build on each other and cannot be reordered: the second drops the index under the
  // name that the first gave it. Names need only new definitions, index changes leave the records
  // alone, and a new field alters the record layout, so the records are copied.
  const std::vector<Case> cases = {
      {{"--rename", "KM:KILOMETROS", "--rename-index", "IKM:IKILOMETROS"}, "definitions rewritten"},
      {{"--add-index", "IMAT:MATRICULA:unique", "--drop-index", "IKILOMETROS"}, "indexes rebuilt"},
      {{"--add", "EXTRA:integer", "--lang", "3082"}, "records copied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    std::vector<std::string> args = {"restructure", dir_.Path(), "FLOTA", "--no-backup"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const EngshRun run = RunEngsh(args, true);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(Lines(run.out).back(), std::string("restructured FLOTA: ") + c.result + ", 0 losses");
  }
  // Reflects the three runs together: KM renamed by the first and EXTRA added by the last.
  EXPECT_EQ(Lines(Dump()).at(0), "CODIGO\tMATRICULA\tKILOMETROS\tNOTA\tEXTRA");
  EXPECT_EQ(Lines(Dump({"--index", "IMAT"})).at(3), "3\t3333CCC\t400\tneumaticos nuevos\t");
  // The old name must be gone: IKM was first renamed and then dropped.
  EXPECT_EQ(RunEngsh({"dump", dir_.Path(), "FLOTA", "--index", "IKM"}, true).status, 1);
  for (const char* backup : {"FLOTA.DBK", "FLOTA.IBK"}) EXPECT_FALSE(std::filesystem::exists(dir_.Path(backup)));
}

TEST_F(EngshRestructureTest, OptimizeRewritesTheTableInIndexOrder) {
  const EngshRun run = RunEngsh({"optimize", dir_.Path(), "FLOTA", "--index", "IKM"}, true);
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(LinesStartingWith(run.out, "progress ").back(), "progress 100%");
  EXPECT_EQ(Lines(run.out).back(), "optimized FLOTA");
  // The dump has to be physical, as the primary order would show 1, 2, 3 whether or not the
  // records had moved.
  const std::vector<std::string> rows = Lines(Dump({"--physical"}));
  ASSERT_EQ(rows.size(), 4u);
  // KM 100, 400 and 700 belong to records 2, 3 and 1. The tab in the comparison makes the whole
  // CODIGO count, not just its first digit.
  EXPECT_EQ(rows[1].substr(0, 2), "2\t");
  EXPECT_EQ(rows[2].substr(0, 2), "3\t");
  EXPECT_EQ(rows[3].substr(0, 2), "1\t");
  EXPECT_TRUE(std::filesystem::exists(dir_.Path("FLOTA.DBK")));
  // An index that does not exist is a failure of the run and gives 1, while leaving out --index is
  // a wrong call and gives 2.
  EXPECT_EQ(RunEngsh({"optimize", dir_.Path(), "FLOTA", "--index", "NOSUCH"}, true).status, 1);
  EXPECT_EQ(RunEngsh({"optimize", dir_.Path(), "FLOTA"}, true).status, 2);
}

}  // namespace
}  // namespace engine::testing
