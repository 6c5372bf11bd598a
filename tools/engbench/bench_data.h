// The data and the operation lists both sides of the benchmark work on, made
// from one seed, and the tally by which the two sides prove that they read
// the same rows.
//
// A row: CODIGO (1..n, the engine's auto-increment value), MATRICULA (10
// characters, unique: "M" and 9 base-36 digits of a scrambled row number),
// KM (0..999999, not unique), FECHA (a day number of 2015..2024), COSTE
// (cents, 0..99999.99), NOTAS (about 200 bytes of words in one row of ten,
// otherwise NULL).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engbench {

struct TBenchRow {
  std::int32_t codigo = 0;
  std::string matricula;
  std::int32_t km = 0;
  std::int32_t fecha = 0;  // engine day number (1 January of year 1 is day 1)
  std::int64_t coste = 0;  // cents
  bool has_notas = false;
  std::string notas;
};

// Rows read, and the sum of their hashes: independent of the order in which
// they were read.
struct TTally {
  std::uint64_t rows = 0;
  std::uint64_t sum = 0;
  void Add(const TBenchRow& row);
  bool operator==(const TTally&) const = default;
};

inline constexpr std::int32_t kKmLimit = 1000000;
inline constexpr std::int32_t kRangeWidth = kKmLimit / 100;  // one hundredth of the KM values

struct TWorkload {
  std::vector<TBenchRow> rows;
  std::vector<std::string> lookups;                           // MATRICULA values, all present
  std::vector<std::int32_t> range_lows;                       // KM from low to low + kRangeWidth - 1
  std::vector<std::pair<std::int32_t, std::int32_t>> km_updates;     // CODIGO, new KM
  std::vector<std::pair<std::int32_t, std::int64_t>> coste_updates;  // CODIGO, new COSTE
  std::vector<std::int32_t> deletes;                          // distinct CODIGO values
};

// n rows; 100,000 lookups, 1,000 range scans, 10,000 updates of each kind
// and min(10,000, n / 2) deletes.
TWorkload MakeWorkload(std::int32_t n, std::uint64_t seed);

}  // namespace engbench
