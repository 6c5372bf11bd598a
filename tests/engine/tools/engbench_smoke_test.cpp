// engbench runs end to end on a small table: every operation line comes out,
// after the line naming the columns, with positive rates on both sides, and
// both sides agreed after each phase (a disagreement ends the run with exit
// code 3). Runs without --dir work in folders of their own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/core/storage/storage_fixture.h"
#include "tests/engine/test_support.h"

namespace engine::testing {
namespace {

struct TBenchRun {
  int status = -1;
  std::string out;
};

FILE* StartBench(const std::string& arguments) {
  return ::popen((ShellQuote(ENGBENCH_PATH) + " " + arguments + " 2>&1").c_str(), "r");
}

TBenchRun FinishBench(FILE* pipe) {
  TBenchRun run;
  if (pipe == nullptr) return run;
  std::array<char, 512> buffer;
  while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) run.out += buffer.data();
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The settings line, the line naming the columns, then every operation with
// positive rates on both sides and the ratio of the two.
void ExpectEveryOperation(const std::string& out, const std::string& settings) {
  std::istringstream lines(out);
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line.rfind(settings, 0), 0u) << line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line, "operation\tengine ops/s\tSQLite ops/s\tratio engine/SQLite");
  std::vector<std::string> operations;
  while (std::getline(lines, line)) {
    std::istringstream columns(line);
    std::string name;
    double engine_rate = 0;
    double sqlite_rate = 0;
    double ratio = 0;
    ASSERT_TRUE(std::getline(columns, name, '\t')) << line;
    ASSERT_TRUE(columns >> engine_rate >> sqlite_rate >> ratio) << line;
    EXPECT_GT(engine_rate, 0) << line;
    EXPECT_GT(sqlite_rate, 0) << line;
    EXPECT_NEAR(ratio, engine_rate / sqlite_rate, 0.01 * ratio + 0.001) << line;
    operations.push_back(name);
  }
  EXPECT_EQ(operations, (std::vector<std::string>{"insert_exclusive", "insert_shared_tx", "lookup_matricula",
                                                  "range_scan_km", "full_scan", "update_km", "update_coste",
                                                  "delete_codigo", "cold_full_scan"}));
}

TEST(EngbenchSmoke, RunsEveryOperationOnBothSides) {
  storage_testing::TempDir dir("engbench");
  ASSERT_TRUE(dir.Ok());
  const TBenchRun run = FinishBench(StartBench("--n 2000 --seed 5 --dir " + ShellQuote(dir.Path())));
  ASSERT_EQ(run.status, 0) << run.out;
  ExpectEveryOperation(run.out, "settings: n=2000 seed=5 dir=" + dir.Path());
}

// Without --dir each run works in a folder of its own: two at once both
// finish, and neither leaves its folder behind.
TEST(EngbenchSmoke, TwoRunsWithoutAFolderAtOnceBothFinish) {
  FILE* first = StartBench("--n 2000 --seed 3");
  FILE* second = StartBench("--n 2000 --seed 4");
  const TBenchRun one = FinishBench(first);
  const TBenchRun two = FinishBench(second);
  ASSERT_EQ(one.status, 0) << one.out;
  ASSERT_EQ(two.status, 0) << two.out;
  ExpectEveryOperation(one.out, "settings: n=2000 seed=3 dir=");
  ExpectEveryOperation(two.out, "settings: n=2000 seed=4 dir=");
  const auto folder_of = [](const std::string& out) {
    const std::size_t at = out.find("dir=") + 4;
    return out.substr(at, out.find(' ', at) - at);
  };
  EXPECT_NE(folder_of(one.out), folder_of(two.out));
  EXPECT_FALSE(std::filesystem::exists(folder_of(one.out)));
  EXPECT_FALSE(std::filesystem::exists(folder_of(two.out)));
}

// The lines of a run's output after the column line, split at the tabs.
std::vector<std::vector<std::string>> BenchRows(const std::string& out) {
  std::istringstream lines(out);
  std::string line;
  std::vector<std::vector<std::string>> rows;
  for (int skipped = 0; skipped < 2 && std::getline(lines, line); ++skipped) {
  }
  while (std::getline(lines, line)) {
    std::vector<std::string> cells;
    std::istringstream columns(line);
    std::string cell;
    while (std::getline(columns, cell, '\t')) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

// The engine's buffer limits in the settings line: as used, and its defaults.
std::pair<std::string, std::string> EngineBuffers(const std::string& out) {
  const std::size_t used = out.find(" buffers ");
  const std::size_t defaults = out.find(" (default ", used);
  if (used == std::string::npos || defaults == std::string::npos) return {};
  const std::size_t defaults_end = out.find(')', defaults);
  return {out.substr(used + 9, defaults - used - 9), out.substr(defaults + 10, defaults_end - defaults - 10)};
}

// The filter and SQL modes, with the engine's own buffer limits kept: every
// operation runs on both sides, an indexed count reads no record, and a range
// SELECT answered through its index reads only the records it returns.
TEST(EngbenchSmoke, FilterAndSqlModesReadOnlyWhatTheIndexSelects) {
  const TBenchRun filter = FinishBench(StartBench("--n 3000 --seed 2 --filter --engine-defaults"));
  ASSERT_EQ(filter.status, 0) << filter.out;
  const auto [filter_used, filter_defaults] = EngineBuffers(filter.out);
  EXPECT_FALSE(filter_used.empty()) << filter.out;
  EXPECT_EQ(filter_used, filter_defaults) << filter.out;
  std::vector<std::string> names;
  for (const auto& row : BenchRows(filter.out)) {
    ASSERT_FALSE(row.empty());
    names.push_back(row[0]);
    if (row[0] == "indexed_count_reads") {
      ASSERT_EQ(row.size(), 3u);
      EXPECT_EQ(row[1], "0");
      EXPECT_EQ(row[2], "3000");
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"insert_exclusive", "filter_scan_coste", "filter_count_km",
                                             "filter_exists_km", "filter_exists_again", "filter_count_km_tested",
                                             "indexed_count_reads"}));

  const TBenchRun sql = FinishBench(StartBench("--n 3000 --seed 2 --sql --engine-defaults"));
  ASSERT_EQ(sql.status, 0) << sql.out;
  const auto [sql_used, sql_defaults] = EngineBuffers(sql.out);
  EXPECT_EQ(sql_used, sql_defaults) << sql.out;
  names.clear();
  for (const auto& row : BenchRows(sql.out)) {
    ASSERT_FALSE(row.empty());
    names.push_back(row[0]);
    if (row[0] == "sql_range_reads") {
      ASSERT_EQ(row.size(), 5u);
      const long reads = std::stol(row[1]);
      const long matched = std::stol(row[2]);
      EXPECT_GT(matched, 0);
      EXPECT_LE(reads, matched);
      EXPECT_EQ(row[3], "3000");
      EXPECT_EQ(row[4], "only matching records read");
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"sql_range_km", "sql_point_matricula", "sql_count_km",
                                             "sql_range_reads"}));
}

// --only runs the named operations, in the run's own order, after the insert
// that fills the table they work on; the deletes still agree on both sides
// when the updates before them were left out. A name it does not know is a
// usage error.
TEST(EngbenchSmoke, OnlyRunsTheNamedOperations) {
  struct TOnlyCase {
    std::string only;
    std::vector<std::string> expected;
  };
  const TOnlyCase cases[] = {
      {"delete_codigo,update_km", {"insert_shared_tx", "update_km", "delete_codigo"}},
      {"cold_full_scan,insert_exclusive", {"insert_exclusive", "insert_shared_tx", "cold_full_scan"}},
      {"lookup_matricula", {"insert_shared_tx", "lookup_matricula"}},
  };
  for (const TOnlyCase& c : cases) {
    const TBenchRun run = FinishBench(StartBench("--n 1500 --seed 7 --only " + c.only));
    ASSERT_EQ(run.status, 0) << c.only << "\n" << run.out;
    std::vector<std::string> names;
    for (const auto& row : BenchRows(run.out)) {
      ASSERT_EQ(row.size(), 4u) << run.out;
      EXPECT_GT(std::stod(row[1]), 0) << run.out;
      names.push_back(row[0]);
    }
    EXPECT_EQ(names, c.expected) << c.only;
  }
  for (const char* wrong : {"delete", "update_km,", "update_km,nada"}) {
    const TBenchRun run = FinishBench(StartBench(std::string("--n 1500 --only ") + wrong));
    EXPECT_EQ(run.status, 2) << wrong << "\n" << run.out;
    EXPECT_NE(run.out.find("--only: unknown operation"), std::string::npos) << run.out;
  }
}

// --faults: the table operations' lines go on with each side's page faults
// per operation, under two more column names. A fresh table's pages are
// first touched by its insert, which faults. The filter and SQL modes do
// not take it.
TEST(EngbenchSmoke, FaultsAddEachSidesPageFaultsPerOperation) {
  const TBenchRun run = FinishBench(StartBench("--n 1500 --seed 7 --faults --only delete_codigo,cold_full_scan"));
  ASSERT_EQ(run.status, 0) << run.out;
  const std::string columns =
      "\noperation\tengine ops/s\tSQLite ops/s\tratio engine/SQLite\tengine faults/op\tSQLite faults/op\n";
  EXPECT_NE(run.out.find(columns), std::string::npos) << run.out;
  std::vector<std::string> names;
  for (const auto& row : BenchRows(run.out)) {
    ASSERT_EQ(row.size(), 6u) << run.out;
    const double engine_faults = std::stod(row[4]);
    const double sqlite_faults = std::stod(row[5]);
    EXPECT_GE(engine_faults, 0) << run.out;
    EXPECT_GE(sqlite_faults, 0) << run.out;
    if (row[0] == "insert_shared_tx") {
      EXPECT_GT(engine_faults, 0) << run.out;
    }
    names.push_back(row[0]);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"insert_shared_tx", "delete_codigo", "cold_full_scan"}));
  for (const char* mode : {"--filter", "--sql"}) {
    const TBenchRun refused = FinishBench(StartBench(std::string("--n 1500 --faults ") + mode));
    EXPECT_EQ(refused.status, 2) << mode << "\n" << refused.out;
    EXPECT_NE(refused.out.find("--faults goes with the table operations only"), std::string::npos) << refused.out;
  }
}

}  // namespace
}  // namespace engine::testing
