// The record commands of engsh: gen, dump, add, find, set, del, edit,
// put-blob, get-blob and search, run as a separate process on tables made
// with "engsh create".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/core/storage/storage_fixture.h"
#include "tests/engine/test_support.h"
#include "tests/support/text_lines.h"

namespace engine::testing {
namespace {

using storage_testing::TempDir;
using garvento::testing::Columns;
using garvento::testing::Lines;

// The rows of a dump (header dropped), each split into columns.
std::vector<std::vector<std::string>> Rows(const std::string& output) {
  // The loop starts at 1 to skip the header line, so an output with a header alone gives no rows.
  // Row i of the result is therefore line i + 1 of the output.
  std::vector<std::vector<std::string>> rows;
  const std::vector<std::string> lines = Lines(output);
  for (std::size_t i = 1; i < lines.size(); ++i) rows.push_back(Columns(lines[i]));
  return rows;
}

// "Name: value" of an info output.
std::string InfoValue(const std::string& output, const std::string& name) {
  for (const std::string& line : Lines(output)) {
    // rfind with position 0 can match only at the start of the line, which makes it a prefix test.
    // The ": " in the prefix keeps a longer name from matching; for "RecordCount: 10000" the value
    // starts at 11 + 2 = 13.
    if (line.rfind(name + ": ", 0) == 0) return line.substr(name.size() + 2);
  }
  // A missing name gives an empty string, which std::stoul in the callers rejects with an
  // exception, so the absence of a line cannot pass for a zero.
  return {};
}

// The fleet table: CODIGO AutoInc (primary), MATRICULA String(10) (unique
// index IMAT), KM Integer (index IKM), FECHA Date, COSTE BCD(2), NOTAS Memo.
std::vector<std::string> FleetCreate(const std::string& dir, const std::string& table, bool text_index = false) {
  std::vector<std::string> args = {
      "create",  dir,          table,   "--field", "CODIGO:autoinc", "--field", "MATRICULA:string:10",
      "--field", "KM:integer", "--field", "FECHA:date", "--field", "COSTE:bcd:0:2", "--field",
      "NOTAS:memo", "--primary", "CODIGO", "--index", "IMAT:MATRICULA:unique", "--index", "IKM:KM"};
  // The text index is optional because only the memo search test with its own table asks for it;
  // the generated table is searched without one.
  if (text_index) {
    args.push_back("--text");
    args.push_back("NOTAS");
  }
  return args;
}

constexpr int kKm = 2;  // column of KM in a fleet dump

// One table of 10,000 generated records for the whole suite.
class EngshGeneratedTest : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite, because filling the table is slow. The tests
  // share the folder and the dump, so they may only read them: a test that changed FLOTA would
  // alter the results of those after it.
  static void SetUpTestSuite() {
    dir_ = new TempDir("engsh_gen");
    ASSERT_EQ(RunEngsh(FleetCreate(dir_->Path(), "FLOTA")).status, 0);
    const EngshRun gen = RunEngsh({"gen", dir_->Path(), "FLOTA", "--n", "10000", "--seed", "7"}, true);
    ASSERT_EQ(gen.status, 0) << gen.out;
    // This dump, in primary order, is the reference from which the tests work out what the
    // indexed, ranged and searched outputs must contain.
    dump_ = new std::string(RunEngsh({"dump", dir_->Path(), "FLOTA"}).out);
  }
  static void TearDownTestSuite() {
    delete dump_;
    delete dir_;
  }
  // Static, because googletest builds a new fixture object for each test and the suite set-up has
  // no object at all.
  static TempDir* dir_;
  static std::string* dump_;
};
TempDir* EngshGeneratedTest::dir_ = nullptr;
std::string* EngshGeneratedTest::dump_ = nullptr;

TEST_F(EngshGeneratedTest, InfoCountsTheRecordsAndTheDataFileHoldsExactlyThem) {
  const EngshRun info = RunEngsh({"info", dir_->Path(), "FLOTA"});
  ASSERT_EQ(info.status, 0);
  EXPECT_EQ(InfoValue(info.out, "RecordCount"), "10000");
  const std::uintmax_t fields = std::stoul(InfoValue(info.out, "FieldCount"));
  const std::uintmax_t record_size = std::stoul(InfoValue(info.out, "RecordSize"));
  // The size is compared exactly, so one missing or spare record slot fails. With the six fleet
  // fields the part before the records is 127 + 768 * 6 = 4735 bytes, and each record then adds
  // record_size.
  EXPECT_EQ(std::filesystem::file_size(dir_->Path("FLOTA.DAT")), 127 + 768 * fields + 10000 * record_size);
}

TEST_F(EngshGeneratedTest, DumpGivesEveryRecordWithUniqueKeysInPrimaryOrder) {
  const std::vector<std::string> lines = Lines(*dump_);
  // The header and 10,000 records.
  ASSERT_EQ(lines.size(), 10001u);
  EXPECT_EQ(lines[0], "CODIGO\tMATRICULA\tKM\tFECHA\tCOSTE\tNOTAS");
  const auto rows = Rows(*dump_);
  std::set<std::string> matriculas;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Fatal on a mismatch, since the next lines index into the row. The message shows lines[i + 1]
    // because rows lacks the header.
    ASSERT_EQ(rows[i].size(), 6u) << lines[i + 1];
    // Row 0 must hold CODIGO 1 and row 9999 must hold 10000, so this checks at once that the
    // counter starts at 1, leaves no gaps and sets the order of the dump.
    EXPECT_EQ(rows[i][0], std::to_string(i + 1));
    EXPECT_EQ(rows[i][1].size(), 10u);
    matriculas.insert(rows[i][1]);
  }
  // The set drops repeated values, so equal sizes mean that no MATRICULA occurs twice.
  EXPECT_EQ(matriculas.size(), rows.size());
  // The value forms: a date, a BCD with its two places.
  EXPECT_EQ(rows[0][3].size(), 10u);
  // Ten characters with a dash at offset 4 is the form of 2024-02-29.
  EXPECT_EQ(rows[0][3][4], '-');
  // The third character from the end must be the point: in "12.50", of length 5, that is offset 2.
  EXPECT_EQ(rows[0][4].substr(rows[0][4].size() - 3, 1), ".");
}

TEST_F(EngshGeneratedTest, DumpByIndexFollowsItsKeys) {
  const EngshRun dump = RunEngsh({"dump", dir_->Path(), "FLOTA", "--index", "IKM"});
  ASSERT_EQ(dump.status, 0);
  const auto rows = Rows(dump.out);
  ASSERT_EQ(rows.size(), 10000u);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    // The keys are compared as numbers, since as text "1000" would come before "200". Equal
    // neighbours are allowed because IKM is not unique.
    ASSERT_LE(std::stol(rows[i - 1][kKm]), std::stol(rows[i][kKm])) << "row " << i;
  }
  // The same records as the primary order.
  std::vector<std::string> by_km = Lines(dump.out);
  std::vector<std::string> by_key = Lines(*dump_);
  // Key order alone would not reveal a record that was lost and replaced by a copy of another.
  // Sorting the full lines, header included, removes the order and leaves the contents to compare.
  std::sort(by_km.begin(), by_km.end());
  std::sort(by_key.begin(), by_key.end());
  EXPECT_EQ(by_km, by_key);
}

TEST_F(EngshGeneratedTest, RangeHoldsExactlyTheRecordsBetweenItsBounds) {
  // low and high restate the range as inclusive numbers for the count made from the reference
  // dump.
  struct Case {
    std::string range;
    long low;
    long high;
  };
  // An open end is replaced by a number outside the values: -1 below and 1L << 40 above what an
  // Integer field can hold. The reversed range 500000..499999 gets low 1 and high 0, which no KM
  // satisfies, so it must give no rows and still exit with 0.
  for (const Case& c : {Case{"200000..399999", 200000, 399999}, Case{"..1000", -1, 1000},
                        Case{"990000..", 990000, 1L << 40}, Case{"500000..499999", 1, 0}}) {
    SCOPED_TRACE(c.range);
    const EngshRun dump = RunEngsh({"dump", dir_->Path(), "FLOTA", "--index", "IKM", "--range", c.range});
    ASSERT_EQ(dump.status, 0);
    std::size_t expected = 0;
    // The expected count comes from a plain scan of the full dump, independent of the index under
    // test. Together with the bounds check below it catches both missing and surplus rows.
    for (const auto& row : Rows(*dump_)) {
      const long km = std::stol(row[kKm]);
      if (km >= c.low && km <= c.high) ++expected;
    }
    const auto rows = Rows(dump.out);
    EXPECT_EQ(rows.size(), expected);
    for (const auto& row : rows) {
      EXPECT_GE(std::stol(row[kKm]), c.low);
      EXPECT_LE(std::stol(row[kKm]), c.high);
    }
  }
}

TEST_F(EngshGeneratedTest, LimitAndPhysicalOrder) {
  const EngshRun limited = RunEngsh({"dump", dir_->Path(), "FLOTA", "--physical", "--limit", "3"});
  ASSERT_EQ(limited.status, 0);
  const std::vector<std::string> lines = Lines(limited.out);
  // The limit counts records, not lines: three records and the header.
  ASSERT_EQ(lines.size(), 4u);
  // gen stores its records in CODIGO order, so the first in physical order is also the first by
  // primary key.
  EXPECT_EQ(lines[1], Lines(*dump_)[1]);
}

// The three queries cover a single word, two words that must both be present with one in capitals,
// and a prefix. The expected keys are worked out from the memo column of the dump rather than from
// another search.
TEST_F(EngshGeneratedTest, SearchFindsTheRecordsWhoseMemoHoldsEveryWord) {
  for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
           {"freno"}, {"freno", "MOTOR"}, {"amort*"}}) {
    std::vector<std::string> args = {"search", dir_->Path(), "FLOTA", "NOTAS"};
    args.insert(args.end(), words.begin(), words.end());
    const EngshRun search = RunEngsh(args);
    std::set<std::string> expected;
    for (const auto& row : Rows(*dump_)) {
      // Words are split at white space and kept as they stand, while the wanted words are lowered
      // below. The comparison thus relies on gen writing its notes in lower case.
      std::istringstream text(row[5]);
      std::set<std::string> present;
      std::string word;
      while (text >> word) present.insert(word);
      bool all = true;
      // Taken by value because the word is lowered in place and words is const. all starts true
      // and one absent word turns it false.
      for (std::string wanted : words) {
        std::transform(wanted.begin(), wanted.end(), wanted.begin(), ::tolower);
        if (wanted.back() == '*') {
          // "amort*" becomes the prefix "amort", which is enough to match any word of the text
          // that begins with it.
          const std::string prefix = wanted.substr(0, wanted.size() - 1);
          all = all && std::any_of(present.begin(), present.end(),
                                   [&](const std::string& w) { return w.rfind(prefix, 0) == 0; });
        } else {
          all = all && present.count(wanted) > 0;
        }
      }
      if (all) expected.insert(row[0]);
    }
    std::set<std::string> found;
    for (const auto& row : Rows(search.out)) found.insert(row[0]);
    // Without this check, two empty sets would compare equal and the test would pass with nothing
    // found.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(found, expected) << words.front();
    EXPECT_EQ(search.status, 0);
  }
}

TEST(EngshGen, SameSeedSameRecordsOtherSeedOthers) {
  TempDir dir("engsh_seed");
  for (const char* table : {"A", "B", "C"}) ASSERT_EQ(RunEngsh(FleetCreate(dir.Path(), table)).status, 0);
  ASSERT_EQ(RunEngsh({"gen", dir.Path(), "A", "--n", "50", "--seed", "3"}).status, 0);
  ASSERT_EQ(RunEngsh({"gen", dir.Path(), "B", "--n", "50", "--seed", "3"}).status, 0);
  ASSERT_EQ(RunEngsh({"gen", dir.Path(), "C", "--n", "50", "--seed", "4"}).status, 0);
  const std::string a = RunEngsh({"dump", dir.Path(), "A"}).out;
  // Shows that gen stored its 50 records, so the equality below is not between two empty tables.
  EXPECT_EQ(Lines(a).size(), 51u);
  // The whole text can be compared, CODIGO included, because A and B both started empty and their
  // counters ran alike.
  EXPECT_EQ(a, RunEngsh({"dump", dir.Path(), "B"}).out);
  EXPECT_NE(a, RunEngsh({"dump", dir.Path(), "C"}).out);
  // A second run continues with new unique values.
  ASSERT_EQ(RunEngsh({"gen", dir.Path(), "A", "--n", "50", "--seed", "3"}).status, 0);
  std::set<std::string> matriculas;
  for (const auto& row : Rows(RunEngsh({"dump", dir.Path(), "A"}).out)) matriculas.insert(row[1]);
  // The second run repeats seed 3 on a table that already holds the 50 values of the first, and
  // IMAT is unique. 100 distinct values show that it did not produce the same ones again.
  EXPECT_EQ(matriculas.size(), 100u);
}

// A small fleet table for the single-record commands.
class EngshRecordsTest : public ::testing::Test {
 protected:
  // The records get CODIGO 1, 2 and 3 in this order, and the tests address them by those numbers.
  // Records 2 and 3 share KM 200, so that a key of the non-unique IKM can match more than one
  // record.
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    ASSERT_EQ(RunEngsh(FleetCreate(dir_.Path(), "FLOTA")).status, 0);
    // The first pair fixes the element type, which lets the others be written as bare braces.
    for (const auto& [matricula, km] : {std::pair{"1234ABC", "100"}, {"5678DEF", "200"}, {"9999ZZZ", "200"}}) {
      ASSERT_EQ(Add({"MATRICULA=" + std::string(matricula), "KM=" + std::string(km)}).status, 0);
    }
  }
  EngshRun Add(const std::vector<std::string>& values) {
    std::vector<std::string> args = {"add", dir_.Path(), "FLOTA"};
    args.insert(args.end(), values.begin(), values.end());
    return RunEngsh(args, true);
  }
  // Puts the folder and table right after the command word, so {"find", "1"} runs as find, folder,
  // FLOTA, 1. The list must hold at least the command; it is taken by value because it is changed
  // here.
  EngshRun Run(std::vector<std::string> args) {
    args.insert(args.begin() + 1, {dir_.Path(), "FLOTA"});
    return RunEngsh(args, true);
  }
  std::string Dump() { return RunEngsh({"dump", dir_.Path(), "FLOTA"}).out; }

  // A member, not a static: each test has its own folder and may change the table freely.
  TempDir dir_{"engsh_rec"};
};

TEST_F(EngshRecordsTest, DuplicateKeyPrints9729AndChangesNothing) {
  const std::string before = Dump();
  const std::string index_before = dir_.ReadFile("FLOTA.IDX");
  const EngshRun duplicate = Add({"MATRICULA=5678DEF", "KM=1"});
  EXPECT_EQ(duplicate.status, 1);
  // The space is part of the comparison, so a longer number that begins with 9729 does not match.
  EXPECT_EQ(duplicate.out.substr(0, 5), "9729 ") << duplicate.out;
  EXPECT_NE(duplicate.out.find("IMAT"), std::string::npos) << duplicate.out;
  EXPECT_EQ(Dump(), before);
  // The stored record count is checked apart from the dump, since a count raised before the
  // refusal would not show in the rows.
  EXPECT_EQ(InfoValue(RunEngsh({"info", dir_.Path(), "FLOTA"}).out, "RecordCount"), "3");
  // Sizes are compared, not bytes: the refused record must not make the index file grow.
  EXPECT_EQ(dir_.ReadFile("FLOTA.IDX").size(), index_before.size());
}

// gen loads through an exclusive cursor, whose rows reach the table when
// it closes: a close that cannot write them (the table's journal cannot
// be made: a folder has its name) is gen's failure, and nothing is stored.
TEST_F(EngshRecordsTest, GenReportsAWriteThatFailsAtTheClose) {
  const std::string before = Dump();
  std::filesystem::create_directory(dir_.Path("FLOTA.JNL"));
  const EngshRun gen = Run({"gen", "--n", "200", "--seed", "9"});
  EXPECT_NE(gen.status, 0) << gen.out;
  EXPECT_EQ(gen.out.find("generated"), std::string::npos) << gen.out;
  // The folder is removed before the dump so that the table is read under normal conditions.
  std::filesystem::remove(dir_.Path("FLOTA.JNL"));
  EXPECT_EQ(Dump(), before);
}

TEST_F(EngshRecordsTest, ValuesThatDoNotFitAreRefusedAndNothingIsAdded) {
  const std::string before = Dump();
  // Each value fails for its own reason: not a number, above 2147483647, 12 characters for a
  // String(10), three decimals for two, a day February lacks even in a leap year, a character
  // outside ASCII, an unknown field, the AutoInc field, and a name without "=". The status is 2,
  // not the 1 of a duplicate key.
  for (const char* value : {"KM=abc", "KM=3000000000", "MATRICULA=TOOLONG12345", "COSTE=1.234", "FECHA=2020-02-30",
                            "MATRICULA=\xE6\x97\xA5", "NOFIELD=1", "CODIGO=7", "KM"}) {
    SCOPED_TRACE(value);
    const EngshRun add = Add({"MATRICULA=NEW1", value});
    EXPECT_EQ(add.status, 2) << add.out;
    EXPECT_NE(add.out.find("engsh add:"), std::string::npos) << add.out;
  }
  EXPECT_EQ(Dump(), before);
}

TEST(EngshValues, AreWrittenAndPrintedInTheirTextForms) {
  TempDir dir("engsh_forms");
  ASSERT_EQ(RunEngsh({"create", dir.Path(), "T", "--field", "S:string:20", "--field", "F:float", "--field",
                      "B:bcd:0:2", "--field", "L:boolean", "--field", "D:date", "--field", "H:time", "--field",
                      "TS:timestamp", "--field", "W:word", "--field", "X:bytes:3", "--field", "LI:largeint"})
                .status,
            0);
  // Several values sit on a limit: 65535 is the largest 16-bit word, the LI value is the smallest
  // 64-bit integer, and 2024-02-29 exists only in a leap year. S holds a real tab and a backslash.
  const EngshRun add = RunEngsh({"add", dir.Path(), "T", "S=a\tb\\c", "F=0.1", "B=12.5", "L=true", "D=2024-02-29",
                                 "H=10:30", "TS=2024-01-02 03:04:05", "W=65535", "X=0x00ff10",
                                 "LI=-9223372036854775808"},
                                true);
  ASSERT_EQ(add.status, 0) << add.out;
  ASSERT_EQ(RunEngsh({"add", dir.Path(), "T", "F=1e300", "B=-0.5"}, true).status, 0);
  // The table was made without a primary index, and physical order returns the two records as they
  // were added.
  const auto rows = Rows(RunEngsh({"dump", dir.Path(), "T", "--physical"}).out);
  ASSERT_EQ(rows.size(), 2u);
  // The tab and the backslash come out escaped; a raw tab would split S into two columns and shift
  // those after it. B is filled up to its two places and X loses its 0x.
  EXPECT_EQ(rows[0], (std::vector<std::string>{"a\\tb\\\\c", "0.1", "12.50", "True", "2024-02-29", "10:30",
                                               "2024-01-02 03:04:05", "65535", "00ff10", "-9223372036854775808"}));
  // Fields that were not given print as empty text, also the boolean, so a missing value differs
  // from False and from 0.
  EXPECT_EQ(rows[1], (std::vector<std::string>{"", "1e+300", "-0.50", "", "", "", "", "", "", ""}));
}

TEST_F(EngshRecordsTest, FindSetAndDeleteByKey) {
  const EngshRun found = Run({"find", "--index", "IMAT", "5678DEF"});
  ASSERT_EQ(found.status, 0);
  ASSERT_EQ(Rows(found.out).size(), 1u);
  EXPECT_EQ(Rows(found.out)[0][kKm], "200");

  // Both records of KM 200 through the non-unique index.
  const EngshRun set = Run({"set", "--index", "IKM", "200", "KM=250", "COSTE=9.99"});
  ASSERT_EQ(set.status, 0) << set.out;
  EXPECT_EQ(set.out, "changed 2\n");
  const auto changed = Rows(Run({"find", "--index", "IKM", "250"}).out);
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_EQ(changed[0][4], "9.99");
  EXPECT_EQ(Run({"find", "--index", "IKM", "200"}).status, 1);

  // A key field changed through its own index; the primary index by default.
  ASSERT_EQ(Run({"set", "--index", "IMAT", "1234ABC", "MATRICULA=1111AAA"}).status, 0);
  EXPECT_EQ(Rows(Run({"find", "1"}).out)[0][1], "1111AAA");
  // Record 2 holds 5678DEF, so record 1 may not take it; set reports the same code as a refused
  // add.
  const EngshRun clash = Run({"set", "1", "MATRICULA=5678DEF"});
  EXPECT_EQ(clash.status, 1);
  EXPECT_EQ(clash.out.substr(0, 5), "9729 ");

  // Finding record 1 under 1111AAA also proves that the refused set above left its key in place.
  ASSERT_EQ(Run({"del", "--index", "IMAT", "1111AAA"}).out, "deleted 1\n");
  EXPECT_EQ(Run({"find", "--index", "IMAT", "1111AAA"}).status, 1);
  EXPECT_EQ(Run({"del", "1"}).status, 1);
  EXPECT_EQ(Rows(Dump()).size(), 2u);
}

TEST_F(EngshRecordsTest, BlobsTravelByteForByte) {
  std::string bytes;
  // As 7 and 256 have no common factor, i * 7 passes through all 256 byte values before repeating,
  // zero and line ends included. A transfer that treated the data as text would not return them
  // intact.
  for (int i = 0; i < 3000; ++i) bytes += static_cast<char>(i * 7);
  dir_.WriteFile("in.bin", bytes);
  const EngshRun put = Run({"put-blob", "2", "NOTAS", dir_.Path("in.bin")});
  ASSERT_EQ(put.status, 0) << put.out;
  EXPECT_EQ(put.out, "stored 3000 bytes\n");
  // Stored through the primary key and read back through IMAT: both must reach the same record.
  ASSERT_EQ(Run({"get-blob", "--index", "IMAT", "5678DEF", "NOTAS", dir_.Path("out.bin")}).status, 0);
  EXPECT_EQ(dir_.ReadFile("out.bin"), bytes);
  // The other records keep no value; an empty file empties the field.
  EXPECT_EQ(Rows(Run({"find", "1"}).out)[0][5], "");
  dir_.WriteFile("empty.bin", "");
  ASSERT_EQ(Run({"put-blob", "2", "NOTAS", dir_.Path("empty.bin")}).status, 0);
  EXPECT_EQ(Rows(Run({"find", "2"}).out)[0][5], "");
  // KM is not a blob field, which is a wrong argument and gives 2; a key that no record has gives
  // 1.
  EXPECT_EQ(Run({"put-blob", "2", "KM", dir_.Path("in.bin")}).status, 2);
  EXPECT_EQ(Run({"get-blob", "99", "NOTAS", dir_.Path("out.bin")}).status, 1);
}

TEST_F(EngshRecordsTest, MemoTextIsAddedAndSearchedThroughTheTextIndex) {
  TempDir dir("engsh_text");
  ASSERT_EQ(RunEngsh(FleetCreate(dir.Path(), "T", true)).status, 0);
  int n = 0;
  for (const char* notas : {"NOTAS=cambio de aceite y filtro", "NOTAS=freno delantero", "NOTAS=Aceite motor"}) {
    // The counter gives M1, M2 and M3, as IMAT refuses repeated values, and it runs level with
    // CODIGO.
    ASSERT_EQ(RunEngsh({"add", dir.Path(), "T", "MATRICULA=M" + std::to_string(++n), notas}).status, 0);
  }
  const auto rows = Rows(RunEngsh({"search", dir.Path(), "T", "NOTAS", "aceite"}).out);
  // "aceite" matches records 1 and 3, the latter despite its capital, and the memo is printed as
  // it was stored.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], "1");
  EXPECT_EQ(rows[1][0], "3");
  EXPECT_EQ(rows[1][5], "Aceite motor");
  // Both words occur in the table but in no single record, so nothing is found and the status is
  // 1.
  EXPECT_EQ(RunEngsh({"search", dir.Path(), "T", "NOTAS", "aceite", "freno"}).status, 1);
  EXPECT_EQ(RunEngsh({"search", dir.Path(), "T", "KM", "x"}).status, 2);
}

TEST_F(EngshRecordsTest, EditHoldsTheRecordLockAgainstAnotherProcess) {
  // Held long enough for a loaded machine to start the second process meanwhile.
  const std::string command = ShellQuote(ENGSH_PATH) + " edit " + ShellQuote(dir_.Path()) +
                              " FLOTA 2 KM=777 --hold 8 2>&1";
  // popen lets the test go on while the command runs, which the lock check needs. Errors are
  // joined to the same pipe, so they appear in the line compared or in rest.
  FILE* holder = ::popen(command.c_str(), "r");
  ASSERT_NE(holder, nullptr);
  char line[256] = {};
  // This read waits for the first line, which ensures that the lock is held before the second
  // process starts.
  ASSERT_NE(std::fgets(line, sizeof line, holder), nullptr);
  EXPECT_STREQ(line, "locked\n");

  const EngshRun blocked = Run({"set", "2", "KM=1"});
  EXPECT_EQ(blocked.status, 1);
  EXPECT_EQ(blocked.out.substr(0, 6), "10258 ") << blocked.out;
  EXPECT_EQ(Run({"set", "3", "KM=3"}).status, 0);  // other records stay free

  std::string rest;
  while (std::fgets(line, sizeof line, holder) != nullptr) rest += line;
  // Reading to the end of the pipe comes first, so the command can finish its output before pclose
  // collects its status. The status is in wait form and must be decoded with WIFEXITED and
  // WEXITSTATUS.
  const int status = ::pclose(holder);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << rest;
  EXPECT_EQ(rest, "changed 1\n");
  EXPECT_EQ(Rows(Run({"find", "2"}).out)[0][kKm], "777");
  // The update refused earlier now succeeds, so the lock went away with its holder.
  EXPECT_EQ(Run({"set", "2", "KM=1"}).status, 0);
}

}  // namespace
}  // namespace engine::testing
