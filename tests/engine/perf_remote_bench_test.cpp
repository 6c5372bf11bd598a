// engbench's remote runs against EngineSrv in a child process: the remote
// mode and the load end to end on a small table (both sides agree, no
// increment lost), and the server is gone when engbench ends, also when the
// run fails after starting it or the server never starts.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/remote/socket.h"
#include "tests/engine/core/storage/storage_fixture.h"
#include "tests/engine/test_support.h"
#include "tests/support/run_program.h"
#include "tests/support/text_lines.h"

namespace engine::testing::perf_remote_bench_test {

using garvento::testing::TProgramRun;

TProgramRun RunBench(const std::string& arguments, const std::string& environment = "") {
  return garvento::testing::RunShellLine(environment + " " + ShellQuote(ENGBENCH_PATH) + " " + arguments + " 2>&1");
}

// The lines of `out` split at the tabs.
std::vector<std::vector<std::string>> Rows(const std::string& out) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : garvento::testing::Lines(out)) rows.push_back(garvento::testing::Columns(line));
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
  const TProgramRun run = RunBench("--remote --n 2000 --lookups 300 --block 64");
  ASSERT_EQ(run.status, 0) << run.output;
  std::vector<std::string> names;
  for (const auto& row : Rows(run.output)) {
    if (row.size() != 4 || row[0] == "operation") continue;
    names.push_back(row[0]);
    EXPECT_GT(std::stod(row[1]), 0) << row[0];
    EXPECT_GT(std::stod(row[2]), 0) << row[0];
  }
  // The server on the loopback offers the same-machine channel: the floor
  // is measured on it, and over TCP beside it.
  EXPECT_EQ(names, (std::vector<std::string>{"lookup_codigo", "round_trip_floor", "round_trip_floor_tcp",
                                             "full_scan_block1", "full_scan_block64"}));
  ExpectServerGone(PortOf(run.output));
}

TEST(EngbenchRemote, LoadLosesNoIncrementAndStopsItsServer) {
  const TProgramRun run = RunBench("--remote --clients 3 --seconds 1 --n 500");
  ASSERT_EQ(run.status, 0) << run.output;
  bool loaded = false;
  bool checked = false;
  for (const auto& row : Rows(run.output)) {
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
  EXPECT_TRUE(loaded) << run.output;
  EXPECT_TRUE(checked) << run.output;
  ExpectServerGone(PortOf(run.output));
}

// The latencies by kind account for every timed operation: an increment is
// timed whether acknowledged or refused, its write only when acknowledged;
// the quantiles of each kind rise (a quantile is the upper edge of its
// 10-microsecond bucket, so it may pass the maximum by less than one).
TEST(EngbenchRemote, LoadTimesEveryOperationByKind) {
  const TProgramRun run = RunBench("--remote --clients 2 --seconds 1 --n 300 --increments 50");
  ASSERT_EQ(run.status, 0) << run.output;
  std::map<std::string, std::vector<std::string>> rows;
  for (const auto& row : Rows(run.output)) {
    if (!row.empty()) rows[row[0]] = row;
  }
  for (const char* name : {"load", "sum_check", "latency_lookup", "latency_increment", "latency_increment_lock",
                           "latency_increment_write"}) {
    ASSERT_EQ(rows.count(name), 1u) << name << "\n" << run.output;
  }
  const auto timed = [&](const char* kind) { return std::stoll(rows[kind].at(1)); };
  const long long acknowledged = std::stoll(rows["sum_check"].at(2));
  const long long refused = std::stoll(rows["load"].at(7));
  EXPECT_GT(timed("latency_lookup"), 0);
  EXPECT_GT(acknowledged, 0);
  EXPECT_EQ(timed("latency_increment"), acknowledged + refused);
  EXPECT_EQ(timed("latency_increment_write"), acknowledged);
  EXPECT_GE(timed("latency_increment_lock"), acknowledged);
  EXPECT_LE(timed("latency_increment_lock"), timed("latency_increment"));
  for (const char* kind : {"latency_lookup", "latency_increment", "latency_increment_lock", "latency_increment_write"}) {
    const std::vector<std::string>& row = rows[kind];
    ASSERT_EQ(row.size(), 6u) << kind;
    const double p50 = std::stod(row[2]), p90 = std::stod(row[3]), p99 = std::stod(row[4]), max = std::stod(row[5]);
    EXPECT_GT(p50, 0) << kind;
    EXPECT_LE(p50, p90) << kind;
    EXPECT_LE(p90, p99) << kind;
    EXPECT_LE(p99, max + 0.01) << kind;
  }
}

// Writes `folder`/fake_server.sh, a server program that runs `first_line`,
// then says it listens where nothing does and sleeps; its path (empty when
// it could not be written).
std::string WriteFakeServer(const std::string& folder, const std::string& first_line) {
  const std::string script = folder + "/fake_server.sh";
  {
    std::ofstream out(script);
    out << "#!/bin/sh\n" << first_line << "\necho 'listening on 127.0.0.1:1'\nexec sleep 60\n";
    if (!out) return {};
  }
  return ::chmod(script.c_str(), 0700) == 0 ? script : std::string();
}

// A server program that says it listens where nothing does: the run fails
// on connecting, after the start, and the program is stopped all the same.
// A program that never says where it listens, and none at all, end the run
// with exit code 1 and the reason.
TEST(EngbenchRemote, AFailedRunStopsTheServerItStarted) {
  storage_testing::TempDir dir("engbench_remote");
  ASSERT_TRUE(dir.Ok());
  const std::string pid_file = dir.Path() + "/fake_server.pid";
  const std::string script = WriteFakeServer(dir.Path(), "echo $$ > " + ShellQuote(pid_file));
  ASSERT_FALSE(script.empty());
  const TProgramRun failed = RunBench("--remote --n 50 --lookups 5", "ENGBENCH_ENGINESRV=" + ShellQuote(script));
  EXPECT_EQ(failed.status, 1) << failed.output;
  std::ifstream pid_in(pid_file);
  pid_t pid = 0;
  ASSERT_TRUE(pid_in >> pid) << failed.output;
  // Stopped and reaped: no such process any more.
  EXPECT_EQ(::kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);

  const TProgramRun silent = RunBench("--remote --n 50 --lookups 5", "ENGBENCH_ENGINESRV=/bin/true");
  EXPECT_EQ(silent.status, 1) << silent.output;
  EXPECT_NE(silent.output.find("EngineSrv did not start"), std::string::npos) << silent.output;
  const TProgramRun missing =
      RunBench("--remote --clients 2 --seconds 1 --n 50", "ENGBENCH_ENGINESRV=" + ShellQuote(dir.Path() + "/none"));
  EXPECT_EQ(missing.status, 1) << missing.output;
  EXPECT_NE(missing.output.find("ENGBENCH_ENGINESRV"), std::string::npos) << missing.output;
}

// --server-cpus starts the server on those processors (the program below
// notes where it runs, then says it listens where nothing does: the run
// fails on connecting); values that are no processor list, and a repeat
// count out of range, end the run with the usage and exit code 2.
TEST(EngbenchRemote, ServerCpusPlaceTheServerAndBadValuesAreRefused) {
  storage_testing::TempDir dir("engbench_remote_cpus");
  ASSERT_TRUE(dir.Ok());
  const std::string cpus_file = dir.Path() + "/cpus";
  const std::string script =
      WriteFakeServer(dir.Path(), "grep Cpus_allowed_list /proc/self/status > " + ShellQuote(cpus_file));
  ASSERT_FALSE(script.empty());
  const TProgramRun pinned =
      RunBench("--remote --n 50 --lookups 5 --server-cpus 0", "ENGBENCH_ENGINESRV=" + ShellQuote(script));
  EXPECT_EQ(pinned.status, 1) << pinned.output;
  std::ifstream cpus_in(cpus_file);
  std::string label, cpus;
  ASSERT_TRUE(cpus_in >> label >> cpus) << pinned.output;
  EXPECT_EQ(cpus, "0");

  for (const char* bad : {"--server-cpus x", "--server-cpus 1,", "--server-cpus -1", "--server-cpus 99999",
                          "--repeat 0", "--repeat"}) {
    const TProgramRun run = RunBench(std::string("--remote --n 50 --lookups 5 ") + bad);
    EXPECT_EQ(run.status, 2) << bad << "\n" << run.output;
    EXPECT_NE(run.output.find("usage: engbench --remote"), std::string::npos) << bad << "\n" << run.output;
  }
}

}  // namespace engine::testing::perf_remote_bench_test
