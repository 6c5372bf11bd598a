// engbench [--n N] [--seed S] [--dir D] [--flush] [--cache-mb M] [--engine-defaults] [--only OPS]
//          [--faults] [--filter | --sql]
// engbench --help
// engbench --remote ... (the server against the local engine: bench_remote.h)
// engbench --remote --clients N ... (a load on the server: bench_load.h)
// The table engine against SQLite 3 on the same machine, in the same run,
// over the same seeded data (bench_data.h): each operation is timed on its
// own on both sides, and after each one both sides must agree on the row
// count and on the tally of the rows they read (or changed, or deleted);
// a disagreement stops the run with exit code 3.
//
// Parity: without --flush neither side forces data to disk (engine without
// forced buffer flush, SQLite synchronous=OFF); with it both do (forced
// flush; synchronous=FULL). SQLite runs in WAL journal mode. Both sides get
// the same cache budget: SQLite's default page cache unless --cache-mb
// says otherwise; the engine's buffer limits are raised to it. With
// --engine-defaults the engine keeps its own default buffer limits (SQLite
// keeps the budget).
//
// Profiling (an optimised build with symbols, e.g. CMAKE_BUILD_TYPE
// RelWithDebInfo):
//   perf record -g --call-graph dwarf -o perf.data -- build-rel/tools/engbench/engbench --n 100000
//   perf report -i perf.data --no-children --percent-limit 1
// or, counting instructions (steady on a busy machine; one operation at a
// time is easier to read with a smaller --n):
//   valgrind --tool=callgrind --callgrind-out-file=cg.out build-rel/tools/engbench/engbench --n 20000
//   callgrind_annotate --inclusive=yes cg.out | head -60
// Only the engine side of the table operations (a million rows without
// instrumenting the fill or SQLite; divide by the operation's count):
//   valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file=cg.out
//     build-rel/tools/engbench/engbench --n 1000000 --only update_km      (one line)
// System calls per operation: strace -c -f build-rel/tools/engbench/engbench --n 100000
// Page faults per operation: --faults; where they come from (error_code 0x4
// a read of a page not mapped yet, 0x6 a first store, 0x7 a store into a
// page the system wrote to the disk since, the dearest on a virtual machine):
//   perf record -e exceptions:page_fault_user --call-graph dwarf,2048 -o pf.data --
//     build-rel/tools/engbench/engbench --n 1000000 --only delete_codigo      (one line)
//   perf script -i pf.data -F time,ip,sym,trace
// The server under load: while `engbench --remote --clients 10 --seconds 20`
// runs (in another shell),
//   perf record -g --call-graph dwarf -p $(pgrep -n EngineSrv) -o srv.data -- sleep 3
//   perf stat -e syscalls:sys_enter_futex,syscalls:sys_enter_fcntl,context-switches
//     -p $(pgrep -n EngineSrv) -- sleep 3        (one line)
// (where each kind of system call comes from: perf record -e with that
// tracepoint and --call-graph dwarf, then perf script).
// One operation alone (the inserts that fill BENCH always run first):
//   engbench --n 1000000 --only delete_codigo
//
// Without --dir the run works in a fresh folder of its own, removed at its
// end (bench_folder.h); with it the files stay in D.
//
// Output: one line naming the settings, the line naming the columns
//   operation <TAB> engine ops/s <TAB> SQLite ops/s <TAB> ratio engine/SQLite
// then one line per operation:
//   OPERATION <TAB> engine ops/s <TAB> SQLite ops/s <TAB> ratio (engine / SQLite)
// With --faults (the table operations) both go on with
//   <TAB> engine faults/op <TAB> SQLite faults/op
// the process's page faults while each side ran, per operation
// (bench_report.h says why they matter on a virtual machine).
// Operations (ops are rows for the inserts and the full scans, else the
// single lookups, scans, updates and deletes):
//   insert_exclusive  engine exclusive cursor vs SQLite in one transaction
//   insert_shared_tx  engine shared cursor in one transaction vs the same
//   lookup_matricula  100,000 point lookups by the unique MATRICULA
//   range_scan_km     1,000 scans over 1 % of the KM values each
//   full_scan         every row
//   update_km         10,000 updates of the indexed KM by CODIGO
//   update_coste      10,000 updates of COSTE by CODIGO
//   delete_codigo     up to 10,000 deletes by CODIGO
//   cold_full_scan    every row after closing, dropping the files from the
//                     system's cache and reopening (reopen included)
// With --only OPS (names separated by commas) just those operations run,
// besides insert_shared_tx, which fills the table the others work on.
//
// With --filter BENCH is filled through an exclusive cursor (reported as
// insert_exclusive), then cursor filters run against WHERE clauses (ops are the rows of the table for the scans, else the counts):
//   filter_scan_coste        COSTE >= 50000 (no index): the rows read in
//                            physical order vs SELECT ... WHERE COSTE >= ?
//   filter_count_km          100 counts of 1 % of the KM values each (KM
//                            BETWEEN; TDataCursor::CountFiltered, from the
//                            index IKM), vs SELECT COUNT(*) ... WHERE
//                            KM >= ? AND KM < ?
//   filter_exists_km         100 existence checks of those ranges
//                            (AnyFiltered) vs SELECT EXISTS (...)
//   filter_exists_again      100 existence checks of 5 of those ranges,
//                            each asked 20 times in turn (a screen that
//                            checks the same few conditions again)
//   filter_count_km_tested   5 of those counts with every record tested on
//                            both sides (no index; SQLite's NOT INDEXED)
// followed by the line
//   indexed_count_reads <TAB> records read <TAB> table rows
// for one more KM count right after reopening the table: the records the
// engine read (into its data buffers) to answer it, which is none beyond
// the one record the cursor stands on.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "tools/common/tool_errors.h"
#include "tools/engbench/bench_data.h"
#include "tools/engbench/bench_folder.h"
#include "tools/engbench/bench_load.h"
#include "tools/engbench/bench_engine.h"
#include "tools/engbench/bench_report.h"
#include "tools/engbench/bench_remote.h"
#include "tools/engbench/bench_sql.h"
#include "tools/engbench/bench_sqlite.h"

// Under callgrind started with --instr-atstart=no only the engine side of
// the table operations is measured: the fill and SQLite run uninstrumented.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ENGBENCH_MEASURE_BEGIN() CALLGRIND_START_INSTRUMENTATION
#define ENGBENCH_MEASURE_END() CALLGRIND_STOP_INSTRUMENTATION
#else
#define ENGBENCH_MEASURE_BEGIN() static_cast<void>(0)
#define ENGBENCH_MEASURE_END() static_cast<void>(0)
#endif

namespace engbench {
namespace {

struct TOptions {
  std::int32_t n = 100000;
  std::uint64_t seed = 1;
  std::string dir;
  bool flush = false;
  std::uint64_t cache_mb = 0;
  bool filter = false;
  bool sql = false;
  bool engine_defaults = false;
  std::set<std::string> only;  // empty: every operation

  bool Runs(const std::string& operation) const { return only.empty() || only.contains(operation); }
};

constexpr const char* kOperations[] = {"insert_exclusive", "insert_shared_tx", "lookup_matricula",
                                       "range_scan_km",    "full_scan",        "update_km",
                                       "update_coste",     "delete_codigo",    "cold_full_scan"};

constexpr const char* kUsage =
    "usage: engbench [--n N] [--seed S] [--dir D] [--flush] [--cache-mb M] [--faults] [--filter | --sql]\n"
    "       engbench [those options] --engine-defaults\n"
    "       engbench [those options] --only OPERATION[,OPERATION...]\n"
    "       engbench --remote [--n N] [--lookups L] [--block B] [--repeat R] [--server-cpus C,...] [--compress]\n"
    "       engbench --remote --clients N [--seconds S] [--n N] [--increments P] [--server-cpus C,...] [--tcp]\n";

int Help() {
  std::printf(
      "%s"
      "The table engine against SQLite 3 over the same seeded rows; both sides must agree after every step.\n"
      "  --n N         rows (default 100000, at least 2)\n"
      "  --seed S      seed of the rows and of the operations (default 1)\n"
      "  --dir D       work in D and keep the files; default: a fresh folder of the run's own, removed at its end\n"
      "  --flush       both sides force their writes to disk (engine forced flush, SQLite synchronous=FULL)\n"
      "  --cache-mb M  cache budget of both sides in MB (default: SQLite's default page cache)\n"
      "  --engine-defaults  the engine keeps its default buffer limits (SQLite keeps the budget)\n"
      "  --only OPS    only these table operations (comma-separated; insert_shared_tx always runs)\n"
      "  --faults      the table operations' lines go on with each side's page faults per operation\n"
      "  --filter      cursor filters against WHERE clauses instead of the table operations\n"
      "  --sql         SQL statements of the engine against SQLite's\n"
      "  --remote      the database server against the local engine (its own options above)\n"
      "  --remote --clients N  N client processes on the server for S seconds (default 30): lookups and,\n"
      "                P %% of the time (default 20; 0: lookups alone), increments; prints requests/s,\n"
      "                latencies and the check that no increment was lost; --server-cpus puts the server\n"
      "                on those processors (the clients stay where engbench runs); --tcp: over TCP, not\n"
      "                the same-machine channel\n"
      "  --help        this text\n"
      "prints: \"settings: ...\", the line \"operation<TAB>engine ops/s<TAB>SQLite ops/s<TAB>ratio engine/SQLite\"\n"
      "        and one such line per operation (--remote: local and remote in place of engine and SQLite)\n"
      "exit codes: 0 done, 1 an engine error (\"CODE NAME: message\" on standard error), 2 usage,\n"
      "            3 the two sides disagreed\n",
      kUsage);
  return 0;
}

[[noreturn]] void UsageExit(const std::string& problem) {
  std::fprintf(stderr, "engbench: %s\n%s", problem.c_str(), kUsage);
  std::exit(2);
}

std::uint64_t Number(const std::string& option, const char* text, std::uint64_t max) {
  std::uint64_t value = 0;
  const std::string_view view(text);
  const auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), value);
  if (view.empty() || ec != std::errc() || end != view.data() + view.size() || value > max) {
    UsageExit(option + " wants a whole number up to " + std::to_string(max));
  }
  return value;
}

std::set<std::string> OperationNames(const std::string& list) {
  std::set<std::string> names;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    const std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (std::find(std::begin(kOperations), std::end(kOperations), name) == std::end(kOperations)) {
      UsageExit("--only: unknown operation \"" + name + "\"");
    }
    names.insert(name);
    if (comma == std::string::npos) return names;
    start = comma + 1;
  }
}

TOptions ReadOptions(int argc, char** argv) {
  TOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--flush") {
      options.flush = true;
      continue;
    }
    if (arg == "--filter") {
      options.filter = true;
      continue;
    }
    if (arg == "--sql") {
      options.sql = true;
      continue;
    }
    if (arg == "--engine-defaults") {
      options.engine_defaults = true;
      continue;
    }
    if (arg == "--faults") {
      ShowFaults() = true;
      continue;
    }
    if (i + 1 >= argc) UsageExit("missing value after " + arg);
    const char* value = argv[++i];
    if (arg == "--n") {
      options.n = static_cast<std::int32_t>(Number(arg, value, 100000000));
    } else if (arg == "--seed") {
      options.seed = Number(arg, value, UINT64_MAX);
    } else if (arg == "--dir") {
      options.dir = value;
    } else if (arg == "--cache-mb") {
      options.cache_mb = Number(arg, value, 4000);
    } else if (arg == "--only") {
      options.only = OperationNames(value);
    } else {
      UsageExit("unknown option " + arg);
    }
  }
  if (options.n < 2) UsageExit("--n must be at least 2");
  if (ShowFaults() && (options.filter || options.sql)) UsageExit("--faults goes with the table operations only");
  return options;
}

void CheckCounts(const char* phase, std::int64_t engine_count, std::int64_t sqlite_count, std::int64_t expected) {
  if (engine_count == expected && sqlite_count == expected) return;
  std::fprintf(stderr, "engbench: MISMATCH after %s: engine holds %lld rows, SQLite %lld, expected %lld\n", phase,
               static_cast<long long>(engine_count), static_cast<long long>(sqlite_count),
               static_cast<long long>(expected));
  std::exit(3);
}

// The filter operations, on the tables the inserts filled.
int RunFilters(const TOptions& options, TEngineBench& engine_side, TSqliteBench& sqlite_side,
               const TWorkload& work) {
  const double rows = static_cast<double>(options.n);
  constexpr std::int64_t kMinCents = 5000000;
  TTally expected;
  for (const TBenchRow& row : work.rows) {
    if (row.coste >= kMinCents) expected.Add(row);
  }
  TTally engine_tally;
  TTally sqlite_tally;
  const double engine_scan = Seconds([&] { engine_tally = engine_side.FilteredScan("COSTE >= 50000", false); });
  const double sqlite_scan = Seconds([&] { sqlite_tally = sqlite_side.CosteAtLeast(kMinCents); });
  Check("filter_scan_coste", engine_tally, expected);
  Check("filter_scan_coste", sqlite_tally, expected);
  Report("filter_scan_coste", rows, engine_scan, sqlite_scan);

  std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
  for (std::size_t i = 0; i < 100 && i < work.range_lows.size(); ++i) {
    ranges.emplace_back(work.range_lows[i], work.range_lows[i] + kRangeWidth);
  }
  auto km_filter = [](const std::pair<std::int32_t, std::int32_t>& range) {
    return "KM BETWEEN " + std::to_string(range.first) + " AND " + std::to_string(range.second - 1);
  };
  for (const bool no_index : {false, true}) {
    // Testing every record reads the whole table for each count: fewer.
    if (no_index) ranges.resize(std::min<std::size_t>(ranges.size(), 5));
    const char* name = no_index ? "filter_count_km_tested" : "filter_count_km";
    std::int64_t sqlite_total = 0;
    const double sqlite_counts = Seconds([&] { sqlite_total = sqlite_side.CountKm(ranges, no_index); });
    std::int64_t engine_total = 0;
    const double seconds = Seconds([&] {
      for (const auto& range : ranges) engine_total += engine_side.FilteredCount(km_filter(range), no_index);
    });
    CheckCounts(name, engine_total, sqlite_total, sqlite_total);
    Report(name, static_cast<double>(ranges.size()), seconds, sqlite_counts);
    if (no_index) continue;
    std::int64_t sqlite_found = 0;
    const double sqlite_any = Seconds([&] { sqlite_found = sqlite_side.AnyKm(ranges); });
    std::int64_t engine_found = 0;
    const double engine_any = Seconds([&] {
      for (const auto& range : ranges) engine_found += engine_side.FilteredAny(km_filter(range)) ? 1 : 0;
    });
    CheckCounts("filter_exists_km", engine_found, sqlite_found, sqlite_found);
    Report("filter_exists_km", static_cast<double>(ranges.size()), engine_any, sqlite_any);

    std::vector<std::pair<std::int32_t, std::int32_t>> again;
    for (int round = 0; round < 20; ++round) {
      for (std::size_t i = 0; i < 5 && i < ranges.size(); ++i) again.push_back(ranges[i]);
    }
    std::vector<std::string> again_texts;
    for (const auto& range : again) again_texts.push_back(km_filter(range));
    const double sqlite_again = Seconds([&] { sqlite_found = sqlite_side.AnyKm(again); });
    engine_found = 0;
    const double engine_again = Seconds([&] {
      for (const std::string& text : again_texts) engine_found += engine_side.FilteredAny(text) ? 1 : 0;
    });
    CheckCounts("filter_exists_again", engine_found, sqlite_found, sqlite_found);
    Report("filter_exists_again", static_cast<double>(again.size()), engine_again, sqlite_again);
  }

  // Right after reopening, the data buffers hold only what the first
  // positioning read.
  engine_side.ReopenCounting(options.n);
  const std::size_t before = engine_side.BufferedRecords();
  engine_side.FilteredCount(km_filter(ranges.front()), false);
  const std::size_t after = engine_side.BufferedRecords();
  std::printf("indexed_count_reads\t%zu\t%d\n", after - std::min(before, after), options.n);
  return 0;
}

int Run(const TOptions& options) {
  const TBenchFolder folder(options.dir);
  const std::string& dir = folder.Path();
  std::filesystem::remove_all(dir + "/engine");
  std::filesystem::create_directories(dir);
  const TWorkload work = MakeWorkload(options.n, options.seed);
  const std::uint64_t budget = options.cache_mb > 0 ? options.cache_mb * 1024 * 1024 : TSqliteBench::DefaultCacheBytes();

  TEngineBench engine_side(dir, options.flush, options.engine_defaults ? 0 : budget);
  TSqliteBench sqlite_side(dir, options.flush, budget);
  std::printf("settings: n=%d seed=%llu dir=%s | %s | %s\n", options.n,
              static_cast<unsigned long long>(options.seed), dir.c_str(), engine_side.Settings().c_str(),
              sqlite_side.Settings().c_str());
  PrintColumns("engine", "SQLite");

  TTally all;
  for (const TBenchRow& row : work.rows) all.Add(row);
  const double rows = static_cast<double>(options.n);

  // Inserts: SQLite's one transaction is the yardstick of both engine forms.
  const TTimed sqlite_insert = Timed([&] { sqlite_side.Insert(work.rows); });
  if (options.filter) {
    // The filters read BENCH, filled through an exclusive cursor.
    const double engine_load = Seconds([&] { engine_side.LoadExclusive(work.rows); });
    Check("load", engine_side.ScanTable("BENCH"), all);
    CheckCounts("load", engine_side.Count(), sqlite_side.Count(), options.n);
    Report("insert_exclusive", rows, engine_load, sqlite_insert.seconds);
    return RunFilters(options, engine_side, sqlite_side, work);
  }
  if (options.Runs("insert_exclusive")) {
    const TTimed engine_exclusive = Timed([&] { engine_side.InsertExclusive(work.rows); });
    Check("insert_exclusive", engine_side.ScanTable("BENCHX"), all);
    Report("insert_exclusive", rows, engine_exclusive, sqlite_insert);
  }
  const TTimed engine_shared = Timed([&] { engine_side.InsertShared(work.rows); });
  Check("insert_shared_tx", engine_side.ScanTable("BENCH"), all);
  Check("insert_shared_tx", all, sqlite_side.FullScan());
  CheckCounts("insert_shared_tx", engine_side.Count(), sqlite_side.Count(), options.n);
  Report("insert_shared_tx", rows, engine_shared, sqlite_insert);

  TTally engine_tally;
  TTally sqlite_tally;
  auto phase = [&](const char* name, double ops, auto engine_body, auto sqlite_body, std::int64_t expected_count) {
    if (!options.Runs(name)) return;
    const TTimed engine_run = Timed([&] {
      ENGBENCH_MEASURE_BEGIN();
      engine_tally = engine_body();
      ENGBENCH_MEASURE_END();
    });
    const TTimed sqlite_run = Timed([&] { sqlite_tally = sqlite_body(); });
    Check(name, engine_tally, sqlite_tally);
    CheckCounts(name, engine_side.Count(), sqlite_side.Count(), expected_count);
    Report(name, ops, engine_run, sqlite_run);
  };
  const std::int64_t n = options.n;
  phase("lookup_matricula", static_cast<double>(work.lookups.size()),
        [&] { return engine_side.Lookup(work.lookups); }, [&] { return sqlite_side.Lookup(work.lookups); }, n);
  phase("range_scan_km", static_cast<double>(work.range_lows.size()),
        [&] { return engine_side.RangeScans(work.range_lows); },
        [&] { return sqlite_side.RangeScans(work.range_lows); }, n);
  phase("full_scan", rows, [&] { return engine_side.FullScan(); }, [&] { return sqlite_side.FullScan(); }, n);
  phase("update_km", static_cast<double>(work.km_updates.size()),
        [&] { return engine_side.UpdateKm(work.km_updates); }, [&] { return sqlite_side.UpdateKm(work.km_updates); },
        n);
  phase("update_coste", static_cast<double>(work.coste_updates.size()),
        [&] { return engine_side.UpdateCoste(work.coste_updates); },
        [&] { return sqlite_side.UpdateCoste(work.coste_updates); }, n);
  const std::int64_t left =
      options.Runs("delete_codigo") ? n - static_cast<std::int64_t>(work.deletes.size()) : n;
  phase("delete_codigo", static_cast<double>(work.deletes.size()), [&] { return engine_side.Delete(work.deletes); },
        [&] { return sqlite_side.Delete(work.deletes); }, left);

  if (!options.Runs("cold_full_scan")) return 0;
  engine_side.CloseCold();
  sqlite_side.CloseCold();
  phase("cold_full_scan", static_cast<double>(left),
        [&] {
          engine_side.Reopen();
          return engine_side.FullScan();
        },
        [&] {
          sqlite_side.Reopen();
          return sqlite_side.FullScan();
        },
        left);
  return 0;
}

}  // namespace
}  // namespace engbench

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return engbench::Help();
  }
  return tools::RunReportingErrors("engbench", [&] {
    if (argc > 1 && std::string(argv[1]) == "--load-client") return engbench::RunLoadClient(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "--remote") {
      for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i]) == "--clients") return engbench::RunLoadBench(argc, argv);
      }
      return engbench::RunRemoteBench(argc, argv);
    }
    const engbench::TOptions options = engbench::ReadOptions(argc, argv);
    if (options.sql) {
      const engbench::TBenchFolder folder(options.dir);
      return engbench::RunSqlBench(options.n, options.seed, folder.Path(), options.cache_mb * 1024 * 1024,
                                   options.engine_defaults);
    }
    return engbench::Run(options);
  });
}
