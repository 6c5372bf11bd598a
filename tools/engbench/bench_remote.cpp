// The remote mode of engbench (see bench_remote.h): local cursors against
// remote cursors of EngineSrv in a child process, over the loopback.
#include "tools/engbench/bench_remote.h"

#include <poll.h>
#include <sched.h>
#include <unistd.h>

#include "tools/engbench/bench_folder.h"
#include "tools/engbench/bench_remote_server.h"
#include "tools/engbench/bench_report.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/maintenance/create_table.h"
#include "engine/core/remote/local_channel.h"
#include "engine/core/remote/socket.h"
#include "engine/core/remote/socket_look.h"
#include "engine/core/session.h"
#include "engine/files/support.h"

namespace engbench {
namespace {

constexpr std::uint16_t kCodigo = kRemoteCodigo, kMatricula = kRemoteMatricula, kKm = kRemoteKm;
constexpr const char* kTable = kRemoteTable;

struct TRemoteOptions {
  std::int32_t n = 100000;
  std::int32_t lookups = 10000;
  std::int32_t block = 200;
  std::int32_t repeat = 5;
  std::vector<int> server_cpus;
  bool compress = false;
};

constexpr const char* kRemoteUsage =
    "usage: engbench --remote [--n N] [--lookups L] [--block B] [--repeat R] [--server-cpus C,...] [--compress]\n";

}  // namespace

std::vector<int> CpuList(const std::string& option, std::string_view text, const char* usage) {
  std::vector<int> cpus;
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t comma = std::min(text.find(',', at), text.size());
    int cpu = -1;
    const auto [end, ec] = std::from_chars(text.data() + at, text.data() + comma, cpu);
    if (ec != std::errc() || end != text.data() + comma || cpu < 0 || cpu >= CPU_SETSIZE) {
      OptionUsageExit(option + " wants processor numbers separated by commas", usage);
    }
    cpus.push_back(cpu);
    at = comma + 1;
  }
  return cpus;
}

namespace {

// The middle one of `times` (the upper middle one of an even count).
double Median(std::vector<double> times) {
  const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
  std::nth_element(times.begin(), middle, times.end());
  return *middle;
}

TRemoteOptions ReadOptions(int argc, char** argv) {
  TRemoteOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--remote") continue;
    if (arg == "--compress") {
      options.compress = true;
      continue;
    }
    if (i + 1 >= argc) OptionUsageExit("missing value after " + arg, kRemoteUsage);
    const char* value = argv[++i];
    if (arg == "--n") {
      options.n = OptionNumber(arg, value, 10000000, kRemoteUsage);
    } else if (arg == "--lookups") {
      options.lookups = OptionNumber(arg, value, 10000000, kRemoteUsage);
    } else if (arg == "--block") {
      options.block = OptionNumber(arg, value, 100000, kRemoteUsage);
    } else if (arg == "--repeat") {
      options.repeat = OptionNumber(arg, value, 1000, kRemoteUsage);
    } else if (arg == "--server-cpus") {
      options.server_cpus = CpuList(arg, value, kRemoteUsage);
    } else {
      OptionUsageExit("unknown option " + arg, kRemoteUsage);
    }
  }
  return options;
}

// Rows read and the sum of their CODIGO and KM values.
struct TSum {
  std::uint64_t rows = 0;
  std::uint64_t sum = 0;
  bool operator==(const TSum&) const = default;
};

void Add(TSum& sum, engine::TDataCursor& cursor, const std::uint8_t* record) {
  bool is_null = false;
  std::int32_t codigo = 0;
  std::int32_t km = 0;
  cursor.GetField(kCodigo, record, is_null, &codigo);
  cursor.GetField(kKm, record, is_null, &km);
  ++sum.rows;
  sum.sum += static_cast<std::uint64_t>(codigo) * 1000003u + static_cast<std::uint64_t>(km);
}

TSum Lookups(engine::TDataCursor& cursor, const std::vector<std::int32_t>& codigos) {
  cursor.SetIndexName("");
  std::vector<std::uint8_t> key(cursor.RecordSize());
  std::vector<std::uint8_t> record(cursor.RecordSize());
  TSum sum;
  for (std::int32_t codigo : codigos) {
    cursor.ClearRecordBuffer(key.data());
    cursor.PutField(kCodigo, key.data(), false, false, &codigo);
    if (cursor.FindKey(false, key.data(), 1, false, 0, record.data())) Add(sum, cursor, record.data());
  }
  return sum;
}

TSum Scan(engine::TDataCursor& cursor) {
  std::vector<std::uint8_t> record(cursor.RecordSize());
  TSum sum;
  cursor.SetToBegin();
  while (cursor.GetNextRecord(record.data()) == 0) Add(sum, cursor, record.data());
  return sum;
}

// Whether the server on `port` offers the same-machine channel, as a
// client would take it.
bool OffersChannel(std::uint16_t port) {
  engine::remote::TSocket probe;
  return engine::remote::ConnectLocalChannel(probe, "127.0.0.1", std::to_string(port), 5000);
}

// Reads exactly `length` bytes, looked for first as the client and the
// server look for theirs (socket_look.h); false when the connection ends
// first.
bool ReceiveExactly(const engine::remote::TSocket& socket, engine::remote::TSocketLook& look,
                    std::chrono::microseconds budget, std::uint8_t* into, std::size_t length) {
  look.Await(socket, budget);
  for (std::size_t got = 0; got < length;) {
    const long read = socket.Receive(into + got, length - got, 1000);
    if (read == engine::remote::TSocket::kReceiveTimedOut) continue;
    if (read <= 0) return false;
    got += static_cast<std::size_t>(read);
  }
  return true;
}

// `count` bare round trips over the loopback, timed: a child process
// answers each kRoundTripRequest bytes with kRoundTripReply bytes, over the
// sockets the client and the server use (their options, their read-ahead),
// the sizes those of a lookup's FIND request and reply on this table. A
// peer in a process of its own, as the server is: on some machines a
// switch between processes costs much more than one between threads; on
// the server's processors (`cpus`, none: where the client may run). With
// `channel`, through the same-machine channel (local_channel.h) instead of
// TCP. The seconds they took.
constexpr std::size_t kRoundTripRequest = 69, kRoundTripReply = 129;

double RoundTrips(std::int32_t count, bool channel, const std::vector<int>& cpus) {
  engine::remote::TSocket listener;
  if (!listener.Listen("127.0.0.1", 0)) throw std::runtime_error("round trip: cannot listen on the loopback");
  engine::remote::TLocalChannelListener channel_listener;
  if (channel && !channel_listener.Listen(listener.LocalPort())) {
    throw std::runtime_error("round trip: cannot offer the same-machine channel");
  }
  const std::string port = std::to_string(listener.LocalPort());
  const pid_t peer = ::fork();
  if (peer < 0) throw std::runtime_error("round trip: cannot start the peer");
  if (peer == 0) {
    cpu_set_t cpu_set;
    CPU_ZERO(&cpu_set);
    for (const int cpu : cpus) CPU_SET(cpu, &cpu_set);
    if (!cpus.empty() && ::sched_setaffinity(0, sizeof cpu_set, &cpu_set) != 0) ::_exit(1);
    pollfd waiting{channel_listener.Fd(), POLLIN, 0};
    const engine::remote::TSocket socket =
        !channel ? listener.Accept(5000)
                 : (::poll(&waiting, 1, 5000) == 1 ? channel_listener.Accept() : engine::remote::TSocket());
    std::vector<std::uint8_t> request(kRoundTripRequest), reply(kRoundTripReply, 0x5a);
    engine::remote::TSocketLook look;
    const auto budget = std::chrono::microseconds(engine::remote::TSocketLook::kNextRequestUs);
    for (std::int32_t i = 0;
         i < count && ReceiveExactly(socket, look, budget, request.data(), request.size()); ++i) {
      if (!socket.SendAll(reply.data(), reply.size())) break;
    }
    ::_exit(0);
  }
  listener.Close();
  channel_listener.Close();
  engine::remote::TSocket client;
  const bool connected = channel ? engine::remote::ConnectLocalChannel(client, "127.0.0.1", port, 5000)
                                 : client.Connect("127.0.0.1", port, 5000);
  std::vector<std::uint8_t> request(kRoundTripRequest, 0xa5), reply(kRoundTripReply);
  engine::remote::TSocketLook look;
  const auto budget = std::chrono::microseconds(engine::remote::TSocketLook::kReplyUs);
  std::int32_t done = 0;
  const double seconds = Seconds([&] {
    while (connected && done < count && client.SendAll(request.data(), request.size()) &&
           ReceiveExactly(client, look, budget, reply.data(), reply.size())) {
      ++done;
    }
  });
  client.Close();
  WaitForChild(peer, std::chrono::steady_clock::now() + std::chrono::seconds(5));
  if (done != count) throw std::runtime_error("round trip: the loopback connection failed");
  return seconds;
}

// The result line of an operation timed in rounds of one local and one
// remote run each (`local` and `remote` hold the seconds of the rounds in
// order): each side's rate by its median time, and as the ratio the median
// of the rounds' own ratios. The two runs of a round follow each other, so a
// busy moment of a shared machine mostly falls on both of them; a ratio of
// the two medians would set a quiet local run beside a busy remote one.
void ReportRounds(const std::string& operation, double ops, const std::vector<double>& local,
                  const std::vector<double>& remote) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < local.size() && i < remote.size(); ++i) {
    ratios.push_back(remote[i] / std::max(local[i], 1e-9));
  }
  std::printf("%s\t%.0f\t%.0f\t%.3f\n", operation.c_str(), ops / std::max(Median(local), 1e-9),
              ops / std::max(Median(remote), 1e-9), Median(ratios));
  std::fflush(stdout);
}

// False (and says so) when the two sides read different records.
bool Check(const std::string& operation, const TSum& local, const TSum& remote) {
  if (local == remote) return true;
  std::fprintf(stderr, "engbench: MISMATCH in %s: local %llu rows, remote %llu rows\n", operation.c_str(),
               static_cast<unsigned long long>(local.rows), static_cast<unsigned long long>(remote.rows));
  return false;
}

}  // namespace

void OptionUsageExit(const std::string& problem, const char* usage) {
  std::fprintf(stderr, "engbench: %s\n%s", problem.c_str(), usage);
  std::exit(2);
}

std::int32_t OptionNumber(const std::string& option, const char* text, std::int32_t max, const char* usage) {
  std::int32_t value = 0;
  const std::string_view view(text);
  const auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), value);
  if (view.empty() || ec != std::errc() || end != view.data() + view.size() || value < 1 || value > max) {
    OptionUsageExit(option + " wants a whole number from 1 to " + std::to_string(max), usage);
  }
  return value;
}

std::unique_ptr<engine::TDataCursor> OpenRemoteTable(engine::TDataDirectory& database, bool exclusive) {
  auto cursor = std::make_unique<engine::TDataCursor>(database);
  cursor->SetTableName(kTable);
  cursor->SetExclusive(exclusive);
  cursor->Open();
  return cursor;
}

void FillRemoteTable(engine::TDataDirectory& database, std::int32_t n) {
  engine::TCreateTableParams params;
  params.fields = {engine::MakeFieldDesc(kCodigo, "CODIGO", engine::dtInteger),
                   engine::MakeFieldDesc(kMatricula, "MATRICULA", engine::dtString, 10),
                   engine::MakeFieldDesc(kKm, "KM", engine::dtInteger)};
  const std::uint16_t primary[] = {kCodigo};
  const std::uint16_t matricula[] = {kMatricula};
  params.indexes[engine::kPrimaryIndexSlot] = engine::MakeIndexDesc("", primary, true);
  params.indexes[1] = engine::MakeIndexDesc("IMATRICULA", matricula, true);
  params.secondary_index_count = 1;
  params.overwrite = true;
  {
    engine::TDataCursor creator(database);
    creator.SetTableName(kTable);
    creator.SetExclusive(true);
    engine::CreateTable(creator, params);
  }
  auto cursor = OpenRemoteTable(database, true);
  std::vector<std::uint8_t> record(cursor->RecordSize());
  std::mt19937 random(12005);
  for (std::int32_t codigo = 1; codigo <= n; ++codigo) {
    cursor->InitRecord(record.data());
    char text[11] = {};
    std::snprintf(text, sizeof text, "%07dBX", codigo);
    const std::int32_t km = static_cast<std::int32_t>(random() % 1000000);
    cursor->PutField(kCodigo, record.data(), false, false, &codigo);
    cursor->PutField(kMatricula, record.data(), false, false, text);
    cursor->PutField(kKm, record.data(), false, false, &km);
    cursor->AppendRecord(record.data(), false);
  }
}

engine::TDataDirectory* OpenBenchDatabase(engine::TDataSession& session, std::uint16_t port, bool compress) {
  session.SetRemote(true);
  session.SetNoCompression(!compress);
  session.RemotePort = port;
  session.RemoteUser = kBenchUser;
  session.RemotePassword = kBenchPassword;
  session.Connect();
  session.Login();
  session.SendSessionParams();
  return session.OpenDirectory("DbGarvento", "");
}

int RunRemoteBench(int argc, char** argv) {
  const TRemoteOptions options = ReadOptions(argc, argv);
  const TBenchFolder run_folder("");
  const std::string folder = run_folder.Path() + "/";

  engine::InitializeEngine();
  // 3 when the two sides disagreed; every object of the run is gone (the
  // server stopped) before the engine ends.
  const int status = [&] {
    engine::TDataSession& local = engine::GetEngineSession();
    engine::TDataDirectory* local_database = local.OpenDirectory("bench", folder);
    FillRemoteTable(*local_database, options.n);
    TBenchServer server(folder, run_folder.Path(), options.server_cpus);
    engine::TDataSession remote;
    engine::TDataDirectory* remote_database = OpenBenchDatabase(remote, server.Port(), options.compress);
    std::printf("settings: n=%d lookups=%d block=%d repeat=%d compress=%d port=%u\n", options.n, options.lookups,
                options.block, options.repeat, options.compress ? 1 : 0, server.Port());
    PrintColumns("local", "remote");

    auto local_cursor = OpenRemoteTable(*local_database, false);
    auto remote_cursor = OpenRemoteTable(*remote_database, false);

    std::vector<std::int32_t> codigos(static_cast<std::size_t>(options.lookups));
    std::mt19937 random(27);
    for (std::int32_t& codigo : codigos) codigo = 1 + static_cast<std::int32_t>(random() % options.n);
    TSum local_sum;
    TSum remote_sum;
    double local_seconds = Seconds([&] { local_sum = Lookups(*local_cursor, codigos); });
    double remote_seconds = Seconds([&] { remote_sum = Lookups(*remote_cursor, codigos); });
    if (!Check("lookup_codigo", local_sum, remote_sum)) return 3;
    Report("lookup_codigo", options.lookups, local_seconds, remote_seconds);
    // The floor of a remote lookup: its round trip without the server, on
    // the way the client took (the same-machine channel when the server
    // offers it), and over TCP.
    const bool channel = OffersChannel(server.Port());
    Report("round_trip_floor", options.lookups, local_seconds, RoundTrips(options.lookups, channel, options.server_cpus));
    if (channel) Report("round_trip_floor_tcp", options.lookups, local_seconds, RoundTrips(options.lookups, false, options.server_cpus));

    // The full scans: one record per request once (a round trip per record
    // spreads it over the whole run); the local scan and the scan in
    // blocks `repeat` times in turns, so that a busy moment of the machine
    // falls on both alike (ReportRounds).
    remote_cursor->SetRemoteBlockSize(1);
    TSum single_sum;
    const double single_seconds = Seconds([&] { single_sum = Scan(*remote_cursor); });
    const std::string block_name = "full_scan_block" + std::to_string(options.block);
    std::vector<double> local_times;
    std::vector<double> block_times;
    remote_cursor->SetRemoteBlockSize(options.block);
    for (std::int32_t round = 0; round < options.repeat; ++round) {
      // Which side goes first alternates: neither always meets the
      // machine's state the other one left.
      const auto local_scan = [&] { local_times.push_back(Seconds([&] { local_sum = Scan(*local_cursor); })); };
      const auto remote_scan = [&] { block_times.push_back(Seconds([&] { remote_sum = Scan(*remote_cursor); })); };
      if (round % 2 == 0) {
        local_scan();
        remote_scan();
      } else {
        remote_scan();
        local_scan();
      }
      if (!Check(block_name, local_sum, remote_sum)) return 3;
    }
    if (!Check("full_scan_block1", local_sum, single_sum)) return 3;
    local_seconds = Median(local_times);
    Report("full_scan_block1", options.n, local_seconds, single_seconds);
    ReportRounds(block_name, options.n, local_times, block_times);
    remote_cursor.reset();
    local_cursor.reset();
    remote.CloseDirectory(remote_database);
    remote.Logout();
    local.CloseDirectory(local_database);
    return 0;
  }();
  engine::FinalizeEngine();
  return status;
}

}  // namespace engbench
