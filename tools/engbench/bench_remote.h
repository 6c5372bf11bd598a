// engbench --remote [--n N] [--lookups L] [--block B] [--repeat R]
// [--server-cpus C,...] [--compress]: the same
// cursor work locally and through the engine's database server on the
// loopback (EngineSrv in a child process on a port the system picks:
// bench_remote_server.h), over one
// table of N records (CODIGO Integer primary, MATRICULA String(10) unique,
// KM Integer). Output, one line per operation:
//   OPERATION <TAB> local ops/s <TAB> remote ops/s <TAB> ratio (local / remote)
// Operations:
//   lookup_codigo     L point lookups by the primary index (FindKey)
//   round_trip_floor  the local lookups against L bare round trips over the
//                     loopback (a child process answering bytes, no
//                     server, on the server's processors; the sizes of a lookup's request and reply,
//                     the sockets and options of the client and the
//                     server, and their looks for the next bytes before
//                     they sleep: socket_look.h), on the way the client
//                     took: the same-machine channel (local_channel.h)
//                     when the server offers it. A remote lookup is a
//                     round trip and a lookup
//                     on the server, so lookup_codigo's ratio stays above
//                     1 + this one's
//   round_trip_floor_tcp  the same over TCP (only when the client took the
//                     channel)
//   full_scan_block1  every record by GetNextRecord, one record per request
//   full_scan_blockB  every record by GetNextRecord, B records per request
// The local full scan and full_scan_blockB run R times in turns (default 5),
// in rounds of one run of each side, the side that goes first alternating
// from round to round. Each side's rate counts by its median time, and
// full_scan_blockB's ratio is the median of the rounds' ratios (remote time /
// local time of the same round): a busy moment of a shared machine falls on
// both runs of a round alike, and one slow round moves nothing. --server-cpus runs
// the server on those processors (e.g. taskset -c 2 engbench --remote
// --server-cpus 3: client and server on cores of their own).
// Both sides must read the same records (row count and a sum of their
// values); a disagreement stops the run with exit code 3.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/cursor.h"
#include "engine/core/database.h"
#include "engine/core/session.h"

namespace engbench {

// The remote mode's table and its fields.
inline constexpr const char* kRemoteTable = "REMOTO";
inline constexpr std::uint16_t kRemoteCodigo = 1, kRemoteMatricula = 2, kRemoteKm = 3;

// The whole number from 1 to `max` that `text` gives for `option`; else
// the run ends with `problem`, the `usage` line and exit code 2.
std::int32_t OptionNumber(const std::string& option, const char* text, std::int32_t max, const char* usage);
[[noreturn]] void OptionUsageExit(const std::string& problem, const char* usage);
// The processor numbers of `text` ("2" or "2,3") for `option`; else the run
// ends with the `usage` line and exit code 2.
std::vector<int> CpuList(const std::string& option, std::string_view text, const char* usage);

// Creates the table in `database` with `n` records (CODIGO 1 to n).
void FillRemoteTable(engine::TDataDirectory& database, std::int32_t n);
std::unique_ptr<engine::TDataCursor> OpenRemoteTable(engine::TDataDirectory& database, bool exclusive);
// Connects and logs `session` in to the bench server on `port`; the
// database opened there.
engine::TDataDirectory* OpenBenchDatabase(engine::TDataSession& session, std::uint16_t port, bool compress);

// The remote mode's whole run; the process's exit code.
int RunRemoteBench(int argc, char** argv);

}  // namespace engbench
