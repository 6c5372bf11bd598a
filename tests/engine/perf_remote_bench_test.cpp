// engbench's remote runs against EngineSrv in a child process: the remote
// mode and the load end to end on a small table (both sides agree, no
// increment lost), and the server is gone when engbench ends, also when the
// run fails after starting it or the server never starts.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/remote/socket.h"
#include "tests/engine/core/storage/storage_fixture.h"
#include "tests/engine/test_support.h"

namespace engine::testing::perf_remote_bench_test {

struct TBenchRun {
  int status = -1;
  std::string out;
};

TBenchRun RunBench(const std::string& arguments, const std::string& environment = "") {
  TBenchRun run;
  FILE* pipe = ::popen((environment + " " + ShellQuote(ENGBENCH_PATH) + " " + arguments + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 512> buffer;
  while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) run.out += buffer.data();
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The lines of `out` split at the tabs.
std::vector<std::vector<std::string>> Rows(const std::string& out) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> cells;
    std::istringstream columns(line);
    std::string cell;
    while (std::getline(columns, cell, '\t')) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

// The port of the settings line ("... port=P").
std::string PortOf(const std::string& out) {
  const std::size_t at = out.find("port=");
  if (at == std::string::npos) return {};
  return out.substr(at + 5, out.find_first_not_of("0123456789", at + 5) - at - 5);
}

// Nothing listens on `port` any more: the server stopped with the run.
void ExpectServerGone(const std::string& port) {
  ASSERT_FALSE(port.empty());
  remote::TSocket probe;
  EXPECT_FALSE(probe.Connect("127.0.0.1", port, 2000)) << "still listening on " << port;
}

TEST(EngbenchRemote, RemoteModeReadsTheSameRecordsThroughEngineSrv) {
  const TBenchRun run = RunBench("--remote --n 2000 --lookups 300 --block 64");
  ASSERT_EQ(run.status, 0) << run.out;
  std::vector<std::string> names;
  for (const auto& row : Rows(run.out)) {
    if (row.size() != 4 || row[0] == "operation") continue;
    names.push_back(row[0]);
    EXPECT_GT(std::stod(row[1]), 0) << row[0];
    EXPECT_GT(std::stod(row[2]), 0) << row[0];
  }
  EXPECT_EQ(names, (std::vector<std::string>{"lookup_codigo", "full_scan_block1", "full_scan_block64"}));
  ExpectServerGone(PortOf(run.out));
}

TEST(EngbenchRemote, LoadLosesNoIncrementAndStopsItsServer) {
  const TBenchRun run = RunBench("--remote --clients 3 --seconds 1 --n 500");
  ASSERT_EQ(run.status, 0) << run.out;
  bool loaded = false;
  bool checked = false;
  for (const auto& row : Rows(run.out)) {
    if (!row.empty() && row[0] == "load") {
      ASSERT_EQ(row.size(), 8u);
      EXPECT_GT(std::stod(row[1]), 0);
      EXPECT_GT(std::stod(row[3]), 0) << "no increment acknowledged";
      loaded = true;
    }
    if (!row.empty() && row[0] == "sum_check") {
      ASSERT_EQ(row.size(), 5u);
      EXPECT_EQ(std::stoll(row[3]), std::stoll(row[1]) + std::stoll(row[2]));
      EXPECT_EQ(row[4], "ok");
      checked = true;
    }
  }
  EXPECT_TRUE(loaded) << run.out;
  EXPECT_TRUE(checked) << run.out;
  ExpectServerGone(PortOf(run.out));
}

// A server program that says it listens where nothing does: the run fails
// on connecting, after the start, and the program is stopped all the same.
// A program that never says where it listens, and none at all, end the run
// with exit code 1 and the reason.
TEST(EngbenchRemote, AFailedRunStopsTheServerItStarted) {
  storage_testing::TempDir dir("engbench_remote");
  ASSERT_TRUE(dir.Ok());
  const std::string script = dir.Path() + "/fake_server.sh";
  const std::string pid_file = dir.Path() + "/fake_server.pid";
  {
    std::ofstream out(script);
    out << "#!/bin/sh\necho $$ > " << ShellQuote(pid_file) << "\necho 'listening on 127.0.0.1:1'\nexec sleep 60\n";
  }
  ASSERT_EQ(::chmod(script.c_str(), 0700), 0);
  const TBenchRun failed = RunBench("--remote --n 50 --lookups 5", "ENGBENCH_ENGINESRV=" + ShellQuote(script));
  EXPECT_EQ(failed.status, 1) << failed.out;
  std::ifstream pid_in(pid_file);
  pid_t pid = 0;
  ASSERT_TRUE(pid_in >> pid) << failed.out;
  // Stopped and reaped: no such process any more.
  EXPECT_EQ(::kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);

  const TBenchRun silent = RunBench("--remote --n 50 --lookups 5", "ENGBENCH_ENGINESRV=/bin/true");
  EXPECT_EQ(silent.status, 1) << silent.out;
  EXPECT_NE(silent.out.find("EngineSrv did not start"), std::string::npos) << silent.out;
  const TBenchRun missing =
      RunBench("--remote --clients 2 --seconds 1 --n 50", "ENGBENCH_ENGINESRV=" + ShellQuote(dir.Path() + "/none"));
  EXPECT_EQ(missing.status, 1) << missing.out;
  EXPECT_NE(missing.out.find("ENGBENCH_ENGINESRV"), std::string::npos) << missing.out;
}

}  // namespace engine::testing::perf_remote_bench_test
