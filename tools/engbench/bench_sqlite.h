// The SQLite side of the benchmark: one connection to DIR/bench.sqlite with
// prepared statements, journal WAL, synchronous OFF (FULL with flushing) and
// the page cache of the budget given.
//
// Table bench: CODIGO INTEGER PRIMARY KEY, MATRICULA TEXT UNIQUE, KM
// INTEGER with the index ikm, FECHA INTEGER (the engine's day number), COSTE
// INTEGER (cents), NOTAS TEXT.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/engbench/bench_data.h"

namespace engbench {

class TSqliteBench {
 public:
  // Creates the database anew. `cache_bytes` 0 keeps SQLite's default cache.
  TSqliteBench(const std::string& dir, bool flush, std::uint64_t cache_bytes);
  ~TSqliteBench();
  TSqliteBench(const TSqliteBench&) = delete;
  TSqliteBench& operator=(const TSqliteBench&) = delete;

  // SQLite's default page cache of a new connection, in bytes.
  static std::uint64_t DefaultCacheBytes();
  std::string Settings() const;

  void Insert(const std::vector<TBenchRow>& rows);  // one transaction
  TTally Lookup(const std::vector<std::string>& matriculas);
  TTally RangeScans(const std::vector<std::int32_t>& lows);
  TTally FullScan();
  // The tallies of the rows as changed, and of the rows deleted.
  TTally UpdateKm(const std::vector<std::pair<std::int32_t, std::int32_t>>& updates);
  TTally UpdateCoste(const std::vector<std::pair<std::int32_t, std::int64_t>>& updates);
  TTally Delete(const std::vector<std::int32_t>& codigos);
  std::int64_t Count();
  // Filter mode: the rows of COSTE >= `min_cents`; the
  // number of rows of `low` <= KM < `high` for each pair (`not_indexed`:
  // every row tested, the index IKM not used); the number of pairs with
  // such a row (EXISTS).
  TTally CosteAtLeast(std::int64_t min_cents);
  std::int64_t CountKm(const std::vector<std::pair<std::int32_t, std::int32_t>>& ranges, bool not_indexed);
  std::int64_t AnyKm(const std::vector<std::pair<std::int32_t, std::int32_t>>& ranges);
  // Closes the connection and drops the operating system's cache of its files.
  void CloseCold();
  void Reopen();

 private:
  void Open();
  void Close();
  void Exec(const std::string& sql);
  sqlite3_stmt* Prepare(const char* sql);
  [[noreturn]] void Fail(const std::string& what) const;
  TTally Collect(sqlite3_stmt* statement);

  std::string path_;
  bool flush_;
  std::uint64_t cache_bytes_;
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> statements_;
};

}  // namespace engbench
