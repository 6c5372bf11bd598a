// The shell's table commands: create, info, ls, mv, rm, empty and hold, run
// as the engsh binary; hold gives a second process that keeps a table open.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/core/maintenance/create_table_test_fixture.h"
#include "tests/engine/test_support.h"

namespace engine::table_testing {
namespace {

// Runs the shell binary in child processes and checks its exit codes, its text and the files it
// leaves. Engsh runs one command to its end, and Values cuts the text of info into keys and
// values, which are compared with figures computed in this process. HoldProcess keeps a second
// process on a table while the test tries to delete, rename or replace it. Shell and engine calls
// share the fixture's directory, so either side sees what the other made. A holder must report
// through Holding before the test goes on.
struct RunResult {
  int exit_code;
  std::string output;
};

// The shell's output with its standard error (where an engine error goes, as
// "CODE NAME: message") after its standard output.
RunResult Engsh(const std::vector<std::string>& args) {
  // The refusal tests expect the text to start with the error code, so a refused command must
  // print nothing on standard output.
  const engine::testing::EngshRun run = engine::testing::RunEngsh(args, true);
  return {run.status, run.out};
}

// Splits each line at its first colon and blank: "Field 3: KM integer" gives the key "Field 3".
// Later colons stay in the value, lines without one are skipped, and a repeated key keeps its last
// value.
std::map<std::string, std::string> Values(const std::string& output) {
  std::map<std::string, std::string> values;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    const auto colon = line.find(": ");
    if (colon != std::string::npos) values[line.substr(0, colon)] = line.substr(colon + 2);
  }
  return values;
}

// Writes a run of codes as first-last and a single code alone, joined by commas: 9, 10 and 32 give
// 9-10,32. The info test compares this with the shell's text, so both must use the same form.
std::string CodeRanges(const TCharSet& set) {
  std::string text;
  // An 8-bit counter would wrap from 255 to 0 and never end the loop.
  for (unsigned c = 0; c < 256;) {
    if (!set.Contains(static_cast<std::uint8_t>(c))) {
      ++c;
      continue;
    }
    unsigned end = c;
    while (end + 1 < 256 && set.Contains(static_cast<std::uint8_t>(end + 1))) ++end;
    text += (text.empty() ? "" : ",") + std::to_string(c) + (end > c ? "-" + std::to_string(end) : "");
    c = end + 1;
  }
  return text;
}

// `engsh hold` running in its own process until stopped (bounded waits).
class HoldProcess {
 public:
  // If pipe or fork fails, pid_ is -1 and Holding returns false, so the failure surfaces at the
  // test's assertion.
  HoldProcess(const std::string& dir, const std::string& table, bool exclusive) {
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      const int null = ::open("/dev/null", O_WRONLY);
      if (null >= 0) ::dup2(null, STDERR_FILENO);
      // A successful exec does not return. If it fails, _exit ends the child without running the
      // test program's exit handlers, and Holding sees the end of the pipe.
      if (exclusive) {
        ::execl(ENGSH_PATH, ENGSH_PATH, "hold", dir.c_str(), table.c_str(), "30", "--exclusive", nullptr);
      } else {
        ::execl(ENGSH_PATH, ENGSH_PATH, "hold", dir.c_str(), table.c_str(), "30", nullptr);
      }
      ::_exit(127);
    }
    ::close(out[1]);
    // The parent's own write end has to be closed by now, or reading would not report the end of
    // the pipe once the child has gone.
    read_fd_ = out[0];
  }
  ~HoldProcess() {
    // This test matters: kill with -1 would signal every process the user may signal.
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      // waitpid returns 0 while the child runs. Waiting for its end lets the test use the table
      // again right after the holder's block, and the deadline keeps a stuck child from hanging
      // the run.
      while (::waitpid(pid_, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    if (read_fd_ >= 0) ::close(read_fd_);
  }
  // A copy would signal the same process and close the same descriptor a second time.
  HoldProcess(const HoldProcess&) = delete;
  HoldProcess& operator=(const HoldProcess&) = delete;

  // True once the child printed that it holds the table (10 s at most).
  bool Holding() {
    if (pid_ <= 0 || read_fd_ < 0) return false;
    // Collected over several reads because the word may arrive in pieces. The text is local, so a
    // second call would wait for new output.
    std::string seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd fd{read_fd_, POLLIN, 0};
      // Waiting 100 ms at a time brings the loop back to its deadline; a timeout or an interrupted
      // poll simply tries again.
      if (::poll(&fd, 1, 100) <= 0) continue;
      char buffer[128];
      const ssize_t got = ::read(read_fd_, buffer, sizeof buffer);
      // 0 is the end of the pipe: the child ended without reporting the table as held.
      if (got <= 0) return false;
      seen.append(buffer, static_cast<std::size_t>(got));
      if (seen.find("holding") != std::string::npos) return true;
    }
    return false;
  }

 private:
  pid_t pid_ = -1;
  // 0 is a valid descriptor, so -1 marks that there is none.
  int read_fd_ = -1;
};

using TableShellTest = CreateTableTest;

TEST_F(TableShellTest, CreateAndInfoOfTheVehicleTable) {
  const RunResult created =
      Engsh({"create", dir_.Path(), "MATRICULAS", "--field", "CODIGO:autoinc", "--field",
             "MATRICULA:string:10", "--field", "KM:int", "--primary", "MATRICULA", "--index", "IKM:KM"});
  ASSERT_EQ(created.exit_code, 0) << created.output;
  EXPECT_EQ(Size("MATRICULAS.DAT"), NewDataFileSize(3));
  EXPECT_EQ(Size("MATRICULAS.IDX"), 2u * kIndexPageSize);

  const RunResult info = Engsh({"info", dir_.Path(), "MATRICULAS"});
  ASSERT_EQ(info.exit_code, 0) << info.output;
  const auto values = Values(info.output);
  TCreateTableParams expected = VehicleTable();
  // Fills in the record and key sizes, which the shell's figures are then compared with instead of
  // literals.
  ValidateTableDefinition(expected, 0, {});
  EXPECT_EQ(values.at("RecordSize"), std::to_string(RecordSizeOf(expected.fields)));
  EXPECT_EQ(values.at("FieldCount"), "3");
  EXPECT_EQ(values.at("RecordCount"), "0");
  EXPECT_EQ(values.at("Version"), "3.00");
  EXPECT_THAT(values.at("Field 1"), ::testing::StartsWith("CODIGO autoinc"));
  EXPECT_THAT(values.at("Field 2"), ::testing::StartsWith("MATRICULA string Size=10"));
  EXPECT_THAT(values.at("Field 3"), ::testing::StartsWith("KM integer"));
  const std::string primary_key = std::to_string(expected.indexes[0].KeySize);
  const std::string ikm_key = std::to_string(expected.indexes[1].KeySize);
  EXPECT_THAT(values.at("Index Primary"),
              ::testing::StartsWith("Fields=MATRICULA KeySize=" + primary_key + " Unique=1"));
  EXPECT_THAT(values.at("Index IKM"), ::testing::StartsWith("Fields=KM KeySize=" + ikm_key + " Unique=0"));
  // The command did not ask for these two indexes, yet the new table has them.
  EXPECT_EQ(values.count("Index Sys Deleted"), 1u);
  EXPECT_EQ(values.count("Index Sys Text"), 1u);

  TLanguageStringList words;
  // Sorting is switched on before the words go in, so that they are listed in the order in which
  // info prints them.
  words.SetSorted(true);
  TCharSet space;
  TCharSet include;
  InitTextIndexDefaults(words, space, include);
  std::string list;
  for (std::size_t i = 0; i < words.Count(); ++i) list += (i == 0 ? "" : ",") + words[i];
  EXPECT_EQ(values.at("StopWordCount"), std::to_string(kDefaultStopWordCount));
  EXPECT_EQ(values.at("StopWords"), list);
  EXPECT_EQ(values.at("SpaceChars"), CodeRanges(space));
  EXPECT_EQ(values.at("IncludeChars"), CodeRanges(include));
}

TEST_F(TableShellTest, RefusalsArriveAsEngineCodes) {
  const std::string dir = dir_.Path();
  RunResult bad = Engsh({"create", dir, "MALA", "--field", "1A:int"});
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_THAT(bad.output, ::testing::StartsWith("10038"));
  // The shell passes size 0 on and the engine refuses it, whereas 300 below is already a usage
  // error.
  bad = Engsh({"create", dir, "MALA", "--field", "A:string:0"});
  EXPECT_THAT(bad.output, ::testing::StartsWith("10000"));
  // What the shell cannot read is a usage error, not a table.
  EXPECT_EQ(Engsh({"create", dir, "MALA", "--field", "A:texto"}).exit_code, 2);
  EXPECT_EQ(Engsh({"create", dir, "MALA", "--field", "A:string:300"}).exit_code, 2);
  EXPECT_EQ(Engsh({"create", dir, "MALA", "--field", "A:int", "--primary", "B"}).exit_code, 2);
  // None of the five refused commands may leave a data file behind.
  EXPECT_FALSE(Exists("MALA.DAT"));

  ASSERT_EQ(Engsh({"create", dir, "UNA", "--field", "A:int"}).exit_code, 0);
  const RunResult again = Engsh({"create", dir, "UNA", "--field", "A:int"});
  EXPECT_EQ(again.exit_code, 1);
  EXPECT_THAT(again.output, ::testing::StartsWith("13060"));
  // The replacement has a memo, so a blob file must appear with it.
  EXPECT_EQ(Engsh({"create", dir, "UNA", "--field", "A:int", "--field", "B:memo", "--overwrite"}).exit_code,
            0);
  EXPECT_TRUE(Exists("UNA.BLB"));
}

TEST_F(TableShellTest, ListRenameEmptyAndRemove) {
  const std::string dir = dir_.Path();
  ASSERT_EQ(Engsh({"create", dir, "ALFA", "--field", "A:int", "--field", "N:memo"}).exit_code, 0);
  ASSERT_EQ(Engsh({"create", dir, "BETA", "--field", "B:string:5"}).exit_code, 0);
  EXPECT_EQ(Engsh({"ls", dir}).output, "ALFA\nBETA\n");

  // Kept to show that the refused rename leaves the source unchanged byte for byte; field B then
  // shows that the target is still the old table.
  const auto alfa = dir_.ReadFile("ALFA.DAT");
  const RunResult onto = Engsh({"mv", dir, "ALFA", "BETA"});
  EXPECT_EQ(onto.exit_code, 1);
  EXPECT_THAT(onto.output, ::testing::StartsWith("13060"));
  EXPECT_EQ(dir_.ReadFile("ALFA.DAT"), alfa);
  EXPECT_THAT(Values(Engsh({"info", dir, "BETA"}).output).at("Field 1"), ::testing::StartsWith("B string"));

  ASSERT_EQ(Engsh({"mv", dir, "ALFA", "GAMMA"}).exit_code, 0);
  EXPECT_EQ(Engsh({"ls", dir}).output, "BETA\nGAMMA\n");
  EXPECT_TRUE(Exists("GAMMA.BLB"));
  EXPECT_EQ(Engsh({"empty", dir, "GAMMA"}).exit_code, 0);
  // Emptying leaves the definition in place, with both of its fields.
  EXPECT_EQ(Values(Engsh({"info", dir, "GAMMA"}).output).at("FieldCount"), "2");

  ASSERT_EQ(Engsh({"rm", dir, "GAMMA"}).exit_code, 0);
  EXPECT_EQ(Engsh({"ls", dir}).output, "BETA\n");
  EXPECT_FALSE(Exists("GAMMA.BLB"));
  EXPECT_THAT(Engsh({"rm", dir, "GAMMA"}).output, ::testing::StartsWith("11010"));
}

TEST_F(TableShellTest, TableOpenInAnotherProcessIsNotDeleted) {
  ASSERT_EQ(Create("ABIERTA", VehicleTable()), 0);
  const auto before = dir_.ReadFile("ABIERTA.DAT");
  {
    HoldProcess holder(dir_.Path(), "ABIERTA", false);
    // Without this wait the calls below could run while the table is still free.
    ASSERT_TRUE(holder.Holding());
    auto cursor = NewCursor("ABIERTA", false);
    EXPECT_EQ(ErrorCodeOf([&] { DeleteTable(*cursor); }), ENGINE_OSEACCES);
    EXPECT_EQ(ErrorCodeOf([&] { RenameTable(*cursor, "OTRO"); }), ENGINE_OSEACCES);
    // The shell, as a third process, has to be refused too.
    const RunResult removed = Engsh({"rm", dir_.Path(), "ABIERTA"});
    EXPECT_THAT(removed.output, ::testing::StartsWith("11013"));
  }
  EXPECT_EQ(dir_.ReadFile("ABIERTA.DAT"), before);
  EXPECT_FALSE(Exists("OTRO.DAT"));
  {
    HoldProcess holder(dir_.Path(), "ABIERTA", true);
    ASSERT_TRUE(holder.Holding());
    TCreateTableParams params = VehicleTable();
    // Without it an existing table is refused with ENGINE_TABLEEXISTS, which could hide the
    // refusal tested here.
    params.overwrite = true;
    EXPECT_EQ(Create("ABIERTA", params), ENGINE_OSEACCES);
  }
  // Both holders are gone and the same deletion now succeeds, so the refusals came from the table
  // being held.
  auto cursor = NewCursor("ABIERTA", false);
  DeleteTable(*cursor);
  EXPECT_FALSE(Exists("ABIERTA.DAT"));
}

}  // namespace
}  // namespace engine::table_testing
