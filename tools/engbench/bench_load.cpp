// The load mode of engbench (see bench_load.h): the server and the clients
// in processes of their own (EngineSrv, and this program with --load-client).
#include "tools/engbench/bench_load.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "tools/engbench/bench_folder.h"
#include "tools/engbench/bench_remote.h"
#include "tools/engbench/bench_remote_server.h"

extern char** environ;

namespace engbench {
namespace {

// Latencies are counted in buckets of 10 microseconds up to one second; the
// last bucket takes everything slower.
constexpr std::int64_t kBucketMicros = 10;
constexpr std::size_t kBuckets = 100000;

struct TLoadOptions {
  std::int32_t clients = 1;
  std::int32_t seconds = 30;
  std::int32_t n = 100000;
  std::int32_t increments = 20;  // percent of the requests
  std::vector<int> server_cpus;  // empty: those of this process
  bool tcp = false;              // no same-machine channel
};

constexpr const char* kLoadUsage =
    "usage: engbench --remote --clients N [--seconds S] [--n N] [--increments P] [--server-cpus C,...] [--tcp]\n";

std::int32_t Number(const std::string& option, const char* text, std::int32_t max) {
  return OptionNumber(option, text, max, kLoadUsage);
}

// Number, where 0 is allowed too.
std::int32_t ZeroOrNumber(const std::string& option, const char* text, std::int32_t max) {
  return std::string(text) == "0" ? 0 : Number(option, text, max);
}

// Latencies of one kind of request, in buckets of kBucketMicros.
struct TLatencies {
  std::int64_t max_micros = 0;
  std::vector<std::int64_t> buckets = std::vector<std::int64_t>(kBuckets, 0);

  void Note(std::int64_t micros) {
    max_micros = std::max(max_micros, micros);
    ++buckets[std::min<std::size_t>(static_cast<std::size_t>(micros / kBucketMicros), kBuckets - 1)];
  }
  void Add(const TLatencies& other) {
    max_micros = std::max(max_micros, other.max_micros);
    for (std::size_t i = 0; i < kBuckets; ++i) buckets[i] += other.buckets[i];
  }
  std::int64_t Count() const {
    std::int64_t total = 0;
    for (std::int64_t count : buckets) total += count;
    return total;
  }
  // The latency at fraction `q` of the requests, in milliseconds (the upper
  // edge of its bucket).
  double Quantile(double q) const {
    const std::int64_t total = Count();
    if (total == 0) return 0;
    const auto wanted = static_cast<std::int64_t>(q * static_cast<double>(total) + 0.999999);
    std::int64_t seen = 0;
    for (std::size_t i = 0; i < kBuckets; ++i) {
      seen += buckets[i];
      if (seen >= wanted) return static_cast<double>((static_cast<std::int64_t>(i) + 1) * kBucketMicros) / 1000.0;
    }
    return static_cast<double>(max_micros) / 1000.0;
  }
};

// What a client times: a lookup; an increment (its lookup, lock and write
// together; refused ones too); and, of the increments, the two requests
// that lock the record and read it again and the one that writes it (each
// when it was acknowledged). All() adds the first two: every timed operation once.
enum TRequestKind : std::size_t { kLookup, kIncrement, kIncrementLock, kIncrementWrite, kKinds };
constexpr const char* kKindNames[kKinds] = {"lookup", "increment", "increment_lock", "increment_write"};

// What one client did.
struct TClientResult {
  std::int64_t lookups = 0;
  std::int64_t increments = 0;  // acknowledged
  std::int64_t refused = 0;     // a lock or a write refused: not acknowledged
  TLatencies latencies[kKinds];

  TLatencies All() const {
    TLatencies all;
    all.Add(latencies[kLookup]);
    all.Add(latencies[kIncrement]);
    return all;
  }
};

// Written by a client, read by the parent:
//   lookups increments refused
//   then per kind: "kind max_micros", its buckets as "bucket count" lines,
//   and "end".
void WriteResult(const std::string& path, const TClientResult& result) {
  std::ofstream out(path);
  out << result.lookups << ' ' << result.increments << ' ' << result.refused << '\n';
  for (std::size_t kind = 0; kind < kKinds; ++kind) {
    const TLatencies& latencies = result.latencies[kind];
    out << kind << ' ' << latencies.max_micros << '\n';
    for (std::size_t i = 0; i < kBuckets; ++i) {
      if (latencies.buckets[i] != 0) out << i << ' ' << latencies.buckets[i] << '\n';
    }
    out << "end\n";
  }
}

bool ReadResult(const std::string& path, TClientResult& into) {
  std::ifstream in(path);
  TClientResult one;
  if (!(in >> one.lookups >> one.increments >> one.refused)) return false;
  for (std::size_t kind = 0; kind < kKinds; ++kind) {
    std::size_t read_kind = 0;
    if (!(in >> read_kind >> one.latencies[kind].max_micros) || read_kind != kind) return false;
    std::string word;
    while (in >> word && word != "end") {
      std::int64_t count = 0;
      const std::size_t bucket = std::stoul(word);
      if (!(in >> count) || bucket >= kBuckets) return false;
      one.latencies[kind].buckets[bucket] += count;
    }
    if (word != "end") return false;
  }
  into.lookups += one.lookups;
  into.increments += one.increments;
  into.refused += one.refused;
  for (std::size_t kind = 0; kind < kKinds; ++kind) into.latencies[kind].Add(one.latencies[kind]);
  return true;
}

std::int64_t SumOfKm(engine::TDataCursor& cursor) {
  std::vector<std::uint8_t> record(cursor.RecordSize());
  std::int64_t sum = 0;
  cursor.SetToBegin();
  while (cursor.GetNextRecord(record.data()) == 0) {
    bool is_null = false;
    std::int32_t km = 0;
    cursor.GetField(kRemoteKm, record.data(), is_null, &km);
    sum += km;
  }
  return sum;
}

// The processor time the process `pid` has used so far, user and system,
// its ended threads' too (the connection threads end with their clients),
// in milliseconds; -1 when it cannot be read. /proc/PID/stat: after the
// name in parentheses come the fields from the third on; utime and stime
// are the 14th and 15th, in clock ticks.
double ProcessCpuMs(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(in, text);
  const std::size_t name_end = text.rfind(')');
  if (name_end == std::string::npos) return -1;
  std::istringstream fields(text.substr(name_end + 1));
  std::string skipped;
  for (int field = 3; field < 14; ++field) {
    if (!(fields >> skipped)) return -1;
  }
  unsigned long long user_ticks = 0;
  unsigned long long system_ticks = 0;
  const long ticks_per_second = ::sysconf(_SC_CLK_TCK);
  if (!(fields >> user_ticks >> system_ticks) || ticks_per_second <= 0) return -1;
  return static_cast<double>(user_ticks + system_ticks) * 1000.0 / static_cast<double>(ticks_per_second);
}

// The clients log in a few at a time: a server takes only so many
// connections of one address that have not logged in yet (server.h), and
// every client of this run comes from the loopback.
constexpr int kLoginsAtOnce = 4;
// How long the parent waits for a client's login.
constexpr int kLoginWaitMs = 60000;

// A pipe whose end `inherited` (0 read, 1 write) a client keeps and whose
// other end stays with this process; -1s when it cannot be made.
struct TClientPipe {
  int fds[2] = {-1, -1};
  explicit TClientPipe(int inherited) {
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    ::fcntl(fds[inherited], F_SETFD, 0);
  }
  ~TClientPipe() {
    CloseEnd(0);
    CloseEnd(1);
  }
  TClientPipe(const TClientPipe&) = delete;
  TClientPipe& operator=(const TClientPipe&) = delete;
  void CloseEnd(int end) {
    if (fds[end] >= 0) ::close(fds[end]);
    fds[end] = -1;
  }
};

// One byte of a client saying it has logged in; false when none came in
// time (a client that failed ends without it).
bool AwaitLogin(int ready_fd) {
  pollfd waiting{ready_fd, POLLIN, 0};
  char byte = 0;
  return ::poll(&waiting, 1, kLoginWaitMs) == 1 && ::read(ready_fd, &byte, 1) == 1;
}

pid_t StartClient(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

// Waits for every client until `deadline`, then kills those still running;
// false when one was killed or did not end with exit code 0.
bool WaitForClients(const std::vector<pid_t>& clients, std::chrono::steady_clock::time_point deadline) {
  bool all_ok = true;
  for (const pid_t pid : clients) all_ok = WaitForChild(pid, deadline) && all_ok;
  return all_ok;
}

}  // namespace

int RunLoadClient(int argc, char** argv) {
  // engbench --load-client PORT SECONDS N SEED INCREMENT_PERCENT RESULT_PATH READY_FD GO_FD
  if (argc != 10) {
    OptionUsageExit("--load-client wants PORT SECONDS N SEED INCREMENT_PERCENT RESULT_PATH READY_FD GO_FD",
                    kLoadUsage);
  }
  const auto port = static_cast<std::uint16_t>(Number("PORT", argv[2], 65535));
  const std::int32_t seconds = Number("SECONDS", argv[3], 3600);
  const std::int32_t n = Number("N", argv[4], 100000000);
  const std::int32_t seed = Number("SEED", argv[5], 1000000);
  const std::int32_t increment_percent = ZeroOrNumber("INCREMENT_PERCENT", argv[6], 100);
  const std::string result_path = argv[7];
  // Logged in, the client says so on READY_FD and waits for the end of
  // GO_FD: every client starts its timed run at the same moment.
  const int ready_fd = ZeroOrNumber("READY_FD", argv[8], 1024);
  const int go_fd = ZeroOrNumber("GO_FD", argv[9], 1024);

  engine::InitializeEngine();
  TClientResult result;
  {
    engine::TDataSession session;
    engine::TDataDirectory* database = OpenBenchDatabase(session, port, false);
    auto cursor = OpenRemoteTable(*database, false);
    cursor->SetIndexName("");
    const char ready = 'r';
    if (::write(ready_fd, &ready, 1) != 1) return 1;
    ::close(ready_fd);
    char go = 0;
    while (::read(go_fd, &go, 1) > 0) {
    }
    ::close(go_fd);
    std::vector<std::uint8_t> key(cursor->RecordSize());
    std::vector<std::uint8_t> record(cursor->RecordSize());
    std::mt19937 random(static_cast<std::uint32_t>(seed));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    using Clock = std::chrono::steady_clock;
    const auto micros_since = [](Clock::time_point since) {
      return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - since).count();
    };
    for (;;) {
      const auto start = Clock::now();
      if (start >= end) break;
      const std::int32_t codigo = 1 + static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(n));
      const bool increment = random() % 100 < static_cast<std::uint32_t>(increment_percent);
      cursor->ClearRecordBuffer(key.data());
      cursor->PutField(kRemoteCodigo, key.data(), false, false, &codigo);
      if (!cursor->FindKey(false, key.data(), 1, false, 0, record.data())) {
        std::fprintf(stderr, "engbench: client: no record %d\n", codigo);
        return 3;
      }
      if (!increment) {
        ++result.lookups;
      } else {
        try {
          // As the program's edit does: the lock first, then the record as
          // stored now (another client may have changed it since the find).
          const auto lock_start = Clock::now();
          cursor->GetCurrentRecord(nullptr, true);
          if (cursor->GetCurrentRecord(record.data()) != 0) {
            std::fprintf(stderr, "engbench: client: record %d is gone\n", codigo);
            return 3;
          }
          result.latencies[kIncrementLock].Note(micros_since(lock_start));
          bool is_null = false;
          std::int32_t km = 0;
          cursor->GetField(kRemoteKm, record.data(), is_null, &km);
          ++km;
          cursor->PutField(kRemoteKm, record.data(), false, false, &km);
          const auto write_start = Clock::now();
          cursor->ModifyRecord(record.data(), true, false);
          result.latencies[kIncrementWrite].Note(micros_since(write_start));
          ++result.increments;
        } catch (const engine::EEngineError& e) {
          // The first refusal of a client says why.
          if (result.refused == 0) std::fprintf(stderr, "engbench: client: refused: %s\n", engine::EngineErrorLine(e).c_str());
          ++result.refused;
          try {
            cursor->CancelRecord();
          } catch (const engine::EEngineError&) {
            // Nothing was being edited.
          }
        }
      }
      result.latencies[increment ? kIncrement : kLookup].Note(micros_since(start));
    }
    cursor.reset();
    session.CloseDirectory(database);
    session.Logout();
  }
  engine::FinalizeEngine();
  WriteResult(result_path, result);
  return 0;
}

int RunLoadBench(int argc, char** argv) {
  TLoadOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--remote") continue;
    if (arg == "--tcp") {
      options.tcp = true;
      continue;
    }
    if (i + 1 >= argc) OptionUsageExit("missing value after " + arg, kLoadUsage);
    const char* value = argv[++i];
    if (arg == "--clients") {
      options.clients = Number(arg, value, 1000);
    } else if (arg == "--seconds") {
      options.seconds = Number(arg, value, 3600);
    } else if (arg == "--n") {
      options.n = Number(arg, value, 10000000);
    } else if (arg == "--increments") {
      options.increments = ZeroOrNumber(arg, value, 100);
    } else if (arg == "--server-cpus") {
      options.server_cpus = CpuList(arg, value, kLoadUsage);
    } else {
      OptionUsageExit("unknown option " + arg, kLoadUsage);
    }
  }
  const TBenchFolder run_folder("");
  const std::string folder = run_folder.Path() + "/";
  char self[4096] = {};
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) {
    std::fprintf(stderr, "engbench: cannot find its own program file\n");
    return 1;
  }
  const std::string program(self, static_cast<std::size_t>(length));

  engine::InitializeEngine();
  int status = 0;
  {
    engine::TDataSession& local = engine::GetEngineSession();
    engine::TDataDirectory* database = local.OpenDirectory("bench", folder);
    FillRemoteTable(*database, options.n);
    const std::int64_t start_sum = SumOfKm(*OpenRemoteTable(*database, false));
    // The server has the table to itself while the load runs.
    local.CloseDirectory(database);

    // Every client logs in as the run's one user.
    TBenchServer server(folder, run_folder.Path(), options.server_cpus,
                        static_cast<std::size_t>(options.clients) + 1, options.tcp);
    std::printf("settings: clients=%d seconds=%d n=%d increments=%d%% port=%u way=%s\n", options.clients,
                options.seconds, options.n, options.increments, server.Port(),
                options.tcp ? "tcp" : "same-machine channel");
    std::fflush(stdout);

    TClientPipe ready(1);
    TClientPipe go(0);
    if (ready.fds[0] < 0 || go.fds[0] < 0) {
      std::fprintf(stderr, "engbench: cannot make the clients' pipes\n");
      status = 1;
    }
    std::vector<pid_t> clients;
    std::vector<std::string> results;
    std::int32_t logged_in = 0;
    for (std::int32_t i = 0; i < options.clients && status == 0; ++i) {
      if (static_cast<std::int32_t>(clients.size()) - logged_in >= kLoginsAtOnce) {
        if (!AwaitLogin(ready.fds[0])) break;
        ++logged_in;
      }
      results.push_back(folder + "client" + std::to_string(i) + ".txt");
      const pid_t pid = StartClient(program, {"--load-client", std::to_string(server.Port()),
                                              std::to_string(options.seconds), std::to_string(options.n),
                                              std::to_string(i + 1), std::to_string(options.increments),
                                              results.back(), std::to_string(ready.fds[1]),
                                              std::to_string(go.fds[0])});
      if (pid < 0) {
        std::fprintf(stderr, "engbench: client %d did not start\n", i + 1);
        status = 1;
        break;
      }
      clients.push_back(pid);
    }
    while (logged_in < static_cast<std::int32_t>(clients.size()) && AwaitLogin(ready.fds[0])) ++logged_in;
    if (status == 0 && logged_in < options.clients) {
      std::fprintf(stderr, "engbench: %d of %d clients logged in\n", logged_in, options.clients);
      status = 1;
    }
    // Every client starts now; the server's time counts from here.
    const double server_cpu_before = ProcessCpuMs(server.Pid());
    go.CloseEnd(1);
    const auto started = std::chrono::steady_clock::now();
    if (!WaitForClients(clients, started + std::chrono::seconds(options.seconds + 60))) {
      status = status == 0 ? 1 : status;
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double server_cpu_after = ProcessCpuMs(server.Pid());
    // What the server acknowledged is in the files once it has stopped.
    if (!server.Stop()) {
      std::fprintf(stderr, "engbench: the server did not stop in order\n");
      status = status == 0 ? 1 : status;
    }
    TClientResult all;
    for (const std::string& path : results) {
      if (!ReadResult(path, all)) status = status == 0 ? 1 : status;
    }
    const double requests = static_cast<double>(all.lookups + all.increments + all.refused);
    const double seconds = std::max(elapsed, 1e-9);
    std::printf("operation\trequests/s\tlookups/s\tincrements/s\tp50 ms\tp99 ms\tmax ms\trefused\n");
    const TLatencies latencies = all.All();
    std::printf("load\t%.0f\t%.0f\t%.0f\t%.2f\t%.2f\t%.2f\t%lld\n", requests / seconds,
                static_cast<double>(all.lookups) / seconds, static_cast<double>(all.increments) / seconds,
                latencies.Quantile(0.5), latencies.Quantile(0.99), static_cast<double>(latencies.max_micros) / 1000.0,
                static_cast<long long>(all.refused));
    if (server_cpu_before >= 0 && server_cpu_after >= server_cpu_before && requests > 0) {
      const double cpu_ms = server_cpu_after - server_cpu_before;
      std::printf("server_cpu\t%.0f ms\t%.1f us/request\n", cpu_ms, cpu_ms * 1000.0 / requests);
    }
    std::printf("kind\ttimed\tp50 ms\tp90 ms\tp99 ms\tmax ms\n");
    for (std::size_t kind = 0; kind < kKinds; ++kind) {
      const TLatencies& one = all.latencies[kind];
      std::printf("latency_%s\t%lld\t%.2f\t%.2f\t%.2f\t%.2f\n", kKindNames[kind],
                  static_cast<long long>(one.Count()), one.Quantile(0.5), one.Quantile(0.9), one.Quantile(0.99),
                  static_cast<double>(one.max_micros) / 1000.0);
    }
    database = local.OpenDirectory("bench", folder);
    const std::int64_t end_sum = SumOfKm(*OpenRemoteTable(*database, false));
    const bool kept = end_sum == start_sum + all.increments;
    std::printf("sum_check\t%lld\t%lld\t%lld\t%s\n", static_cast<long long>(start_sum),
                static_cast<long long>(all.increments), static_cast<long long>(end_sum), kept ? "ok" : "LOST");
    if (!kept) status = 3;
    local.CloseDirectory(database);
  }
  engine::FinalizeEngine();
  return status;
}

}  // namespace engbench
