// What every engbench mode shares: timing one operation, the line naming
// the columns and the result line "OPERATION <TAB> ops/s <TAB> ops/s <TAB>
// ratio", and the check that both
// sides read the same rows (a disagreement ends the run with exit code 3).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "tools/engbench/bench_data.h"

namespace engbench {

template <class F>
double Seconds(F&& body) {
  const auto start = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The line naming the columns of the result lines that follow it.
inline void PrintColumns(const char* left, const char* right) {
  std::printf("operation\t%s ops/s\t%s ops/s\tratio %s/%s\n", left, right, left, right);
  std::fflush(stdout);
}

inline void Report(const char* operation, double ops, double engine_seconds, double sqlite_seconds) {
  const double engine_rate = ops / std::max(engine_seconds, 1e-9);
  const double sqlite_rate = ops / std::max(sqlite_seconds, 1e-9);
  std::printf("%s\t%.0f\t%.0f\t%.3f\n", operation, engine_rate, sqlite_rate, engine_rate / sqlite_rate);
  std::fflush(stdout);
}

inline void Check(const char* phase, const TTally& engine_tally, const TTally& sqlite_tally) {
  if (engine_tally == sqlite_tally) return;
  std::fprintf(stderr,
               "engbench: MISMATCH after %s: engine read %llu rows (tally %016llx), SQLite %llu rows (tally %016llx)\n",
               phase, static_cast<unsigned long long>(engine_tally.rows),
               static_cast<unsigned long long>(engine_tally.sum), static_cast<unsigned long long>(sqlite_tally.rows),
               static_cast<unsigned long long>(sqlite_tally.sum));
  std::exit(3);
}

}  // namespace engbench
