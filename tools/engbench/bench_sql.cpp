// engbench's SQL operations: the statements the programs run through the
// query component (TEngineQuery) against the same SELECTs in SQLite, over
// the seeded rows of bench_data.h (engbench --sql; entry point in
// bench_sql.h). Both sides get the cache budget of the main mode (--cache-mb,
// else SQLite's default page cache; --engine-defaults keeps the engine's own
// buffer limits). BENCH is filled through
// an exclusive cursor, SQLite in one transaction; then each side runs
//   sql_range_km       100 SELECTs of every column WHERE KM >= :Desde and
//                      KM <= :Hasta (1 % of the KM values each, index IKM),
//                      each result walked to its end
//   sql_point_matricula 1,000 SELECTs of every column WHERE MATRICULA = :M
//                      (unique index IMATRICULA)
//   sql_count_km       100 SELECT COUNT(*) WHERE KM >= :Desde and KM <
//                      :Hasta over the ranges of sql_range_km (read from
//                      the index IKM alone) vs SELECT COUNT(*) ... WHERE
//                      KM >= ? AND KM < ?
// Ops are the statements. Both sides must read the same rows (the same
// total of the counts for sql_count_km) (the tally of
// bench_data.h, the engine's rows identified by CODIGO); a disagreement
// stops the run with exit code 3. The last line,
//   sql_range_reads <TAB> records read <TAB> rows matched <TAB> table rows
//     <TAB> only matching records read | records read beyond the matching ones
// runs one more range SELECT right after the table was reopened cold and
// counts the records the engine read into its data buffers to answer it:
// the WHERE is answered through the index, so no more records are read than
// match (a matching record the reopened table buffered already is not read
// again, so the count may stay below the rows matched).
//
// Profiling a SELECT (instructions, steady on a busy machine; see main.cpp
// for the build): collect inside one operation's engine side only
// (RunPointSelects: the 1,000 point SELECTs; RunRangeSelects: the 100
// ranges) and read the functions below TSqlSide::Run (RunSelect,
// TSqlResult, TWhereFilter, TOpenSource and CheckQuery are the SELECT's own):
//   valgrind --tool=callgrind --callgrind-out-file=cg.out
//     --toggle-collect='*RunPointSelects*' build-rel/tools/engbench/engbench --sql --n 20000
//   callgrind_annotate --inclusive=yes cg.out | grep -E 'TSqlSide::Run|RunSelect|TSqlResult|TWhere|TOpenSource'
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_query.h"
#include "engine/sql/datasets/engine_session.h"
#include "tools/engbench/bench_data.h"
#include "tools/engbench/bench_engine.h"
#include "tools/engbench/bench_report.h"
#include "tools/engbench/bench_sql.h"
#include "tools/engbench/bench_sqlite.h"

namespace engbench {

namespace {

constexpr std::size_t kRangeQueries = 100;
constexpr std::size_t kPointQueries = 1000;

// One SELECT component on BENCH, through the database component "Bench"
// of the default session (the folder the engine side filled, so both share
// the table and its buffers).
class TSqlSide {
 public:
  TSqlSide(const std::string& folder, const std::string& where, const std::vector<TBenchRow>& rows,
           const std::string& items = "*")
      : rows_(rows) {
    database_.SetDatabaseName("Bench");
    database_.SetDirectory(folder);
    database_.Open();
    query_.SetDatabaseName("Bench");
    query_.SQL().Add("Select " + items + " Into Memory BdTabla From BENCH");
    query_.SQL().Add("Where " + where);
  }
  ~TSqlSide() {
    query_.Close();
    database_.Close();
  }
  TSqlSide(const TSqlSide&) = delete;
  TSqlSide& operator=(const TSqlSide&) = delete;

  engine::TEngineQuery& Query() { return query_; }

  // Runs a one-row, one-column statement with the parameters as set and
  // gives its integer.
  std::int64_t RunSingle() {
    query_.Open();
    const std::int64_t value = query_.Fields(0).AsInteger();
    query_.Close();
    return value;
  }

  // Runs the statement with the parameters as set and adds the rows of the
  // result to `tally` (each row checked against the data by its CODIGO).
  void Run(TTally& tally) {
    query_.Open();
    engine::TField& codigo = query_.FieldByName("CODIGO");
    engine::TField& matricula = query_.FieldByName("MATRICULA");
    for (query_.First(); !query_.Eof(); query_.Next()) {
      const std::int64_t code = codigo.AsInteger();
      if (code < 1 || code > static_cast<std::int64_t>(rows_.size()) ||
          rows_[static_cast<std::size_t>(code - 1)].matricula != matricula.AsString()) {
        std::fprintf(stderr, "engbench: MISMATCH: the SQL result holds a row that BENCH does not\n");
        std::exit(3);
      }
      tally.Add(rows_[static_cast<std::size_t>(code - 1)]);
    }
    query_.Close();
  }

 private:
  const std::vector<TBenchRow>& rows_;
  engine::TEngineDatabase database_;
  engine::TEngineQuery query_;
};

// The engine side of each operation, kept out of line so that a profile can
// collect one operation alone (--toggle-collect, see the top of this file).
[[gnu::noinline]] void RunRangeSelects(TSqlSide& range, const std::vector<std::int32_t>& lows, TTally& tally) {
  for (std::int32_t low : lows) {
    range.Query().ParamByName("Desde").SetAsInteger(low);
    range.Query().ParamByName("Hasta").SetAsInteger(low + kRangeWidth - 1);
    range.Run(tally);
  }
}

[[gnu::noinline]] std::int64_t RunCountSelects(TSqlSide& count,
                                             const std::vector<std::pair<std::int32_t, std::int32_t>>& ranges) {
  std::int64_t total = 0;
  for (const auto& [low, high] : ranges) {
    count.Query().ParamByName("Desde").SetAsInteger(low);
    count.Query().ParamByName("Hasta").SetAsInteger(high);
    total += count.RunSingle();
  }
  return total;
}

[[gnu::noinline]] void RunPointSelects(TSqlSide& point, const std::vector<std::string>& keys, TTally& tally) {
  for (const std::string& key : keys) {
    point.Query().ParamByName("M").SetAsString(key);
    point.Run(tally);
  }
}

}  // namespace

int RunSqlBench(std::int32_t n, std::uint64_t seed, const std::string& dir, std::uint64_t cache_bytes,
                bool engine_defaults) {
  std::filesystem::remove_all(dir + "/engine");
  std::filesystem::create_directories(dir);
  const TWorkload work = MakeWorkload(n, seed);
  const std::uint64_t budget = cache_bytes > 0 ? cache_bytes : TSqliteBench::DefaultCacheBytes();
  TEngineBench engine_side(dir, false, engine_defaults ? 0 : budget);
  TSqliteBench sqlite_side(dir, false, budget);
  std::printf("settings: n=%d seed=%llu dir=%s | %s | %s\n", n, static_cast<unsigned long long>(seed),
              dir.c_str(), engine_side.Settings().c_str(), sqlite_side.Settings().c_str());
  PrintColumns("engine", "SQLite");
  sqlite_side.Insert(work.rows);
  engine_side.LoadExclusive(work.rows);
  const std::string folder = dir + "/engine/";

  {
    std::vector<std::int32_t> lows(work.range_lows.begin(),
                                   work.range_lows.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                                 kRangeQueries, work.range_lows.size())));
    TSqlSide range(folder, "Km >= :Desde and Km <= :Hasta", work.rows);
    TTally engine_tally;
    const double engine_seconds = Seconds([&] { RunRangeSelects(range, lows, engine_tally); });
    TTally sqlite_tally;
    const double sqlite_seconds = Seconds([&] { sqlite_tally = sqlite_side.RangeScans(lows); });
    Check("sql_range_km", engine_tally, sqlite_tally);
    Report("sql_range_km", static_cast<double>(lows.size()), engine_seconds, sqlite_seconds);
  }
  {
    const std::vector<std::string> keys(
        work.lookups.begin(),
        work.lookups.begin() + static_cast<std::ptrdiff_t>(std::min(kPointQueries, work.lookups.size())));
    TSqlSide point(folder, "Matricula = :M", work.rows);
    TTally engine_tally;
    const double engine_seconds = Seconds([&] { RunPointSelects(point, keys, engine_tally); });
    TTally sqlite_tally;
    const double sqlite_seconds = Seconds([&] { sqlite_tally = sqlite_side.Lookup(keys); });
    Check("sql_point_matricula", engine_tally, sqlite_tally);
    Report("sql_point_matricula", static_cast<double>(keys.size()), engine_seconds, sqlite_seconds);
  }
  {
    std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
    for (std::size_t i = 0; i < kRangeQueries && i < work.range_lows.size(); ++i)
      ranges.emplace_back(work.range_lows[i], work.range_lows[i] + kRangeWidth);
    TSqlSide count(folder, "Km >= :Desde and Km < :Hasta", work.rows, "Count(*) as N");
    std::int64_t engine_total = 0;
    const double engine_seconds = Seconds([&] { engine_total = RunCountSelects(count, ranges); });
    std::int64_t sqlite_total = 0;
    const double sqlite_seconds = Seconds([&] { sqlite_total = sqlite_side.CountKm(ranges, false); });
    if (engine_total != sqlite_total) {
      std::fprintf(stderr, "engbench: MISMATCH after sql_count_km: engine counted %lld rows, SQLite %lld\n",
                   static_cast<long long>(engine_total), static_cast<long long>(sqlite_total));
      std::exit(3);
    }
    Report("sql_count_km", static_cast<double>(ranges.size()), engine_seconds, sqlite_seconds);
  }
  {
    engine_side.ReopenCounting(n);
    TSqlSide range(folder, "Km >= :Desde and Km <= :Hasta", work.rows);
    range.Query().ParamByName("Desde").SetAsInteger(work.range_lows.front());
    range.Query().ParamByName("Hasta").SetAsInteger(work.range_lows.front() + kRangeWidth - 1);
    const std::size_t before = engine_side.BufferedRecords();
    TTally matched;
    range.Run(matched);
    const std::size_t after = engine_side.BufferedRecords();
    const std::size_t read = after - std::min(before, after);
    std::printf("sql_range_reads\t%zu\t%llu\t%d\t%s\n", read, static_cast<unsigned long long>(matched.rows), n,
                read <= matched.rows ? "only matching records read" : "records read beyond the matching ones");
  }
  engine::TEngineSession::Default().Close();
  return 0;
}

}  // namespace engbench
