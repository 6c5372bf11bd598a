// What every engbench mode shares: timing one operation, the line naming
// the columns and the result line "OPERATION <TAB> ops/s <TAB> ops/s <TAB>
// ratio", and the check that both
// sides read the same rows (a disagreement ends the run with exit code 3).
//
// With --faults the table operations' lines go on with the page faults per
// operation of each side, "<TAB> faults/op <TAB> faults/op" (the process's
// minor and major faults while the side ran, from getrusage). On a virtual
// machine a fault costs microseconds: a fresh page of memory, a page of a
// mapped file first read, or first stored into after the system wrote it
// to the disk (the store then waits for the page to be made writable
// again) can be most of an operation's time, and no profile of the
// program's own functions shows it (the fault's cost lands on the
// instruction that faulted, often a copy).
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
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

// The process's page faults so far, minor and major.
inline std::int64_t ProcessFaults() {
  rusage usage{};
  if (::getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<std::int64_t>(usage.ru_minflt) + static_cast<std::int64_t>(usage.ru_majflt);
}

// One side's run of an operation: its time and the page faults it took.
struct TTimed {
  double seconds = 0;
  std::int64_t faults = 0;
};

template <class F>
TTimed Timed(F&& body) {
  const std::int64_t faults = ProcessFaults();
  TTimed timed;
  timed.seconds = Seconds(body);
  timed.faults = ProcessFaults() - faults;
  return timed;
}

// Whether the table operations' lines show the faults (--faults).
inline bool& ShowFaults() {
  static bool show = false;
  return show;
}

// The line naming the columns of the result lines that follow it (with the
// faults' columns when ShowFaults).
inline void PrintColumns(const char* left, const char* right) {
  std::printf("operation\t%s ops/s\t%s ops/s\tratio %s/%s", left, right, left, right);
  if (ShowFaults()) std::printf("\t%s faults/op\t%s faults/op", left, right);
  std::printf("\n");
  std::fflush(stdout);
}

// The start of a result line: the operation, both rates and their ratio.
inline void PrintRates(const char* operation, double ops, double engine_seconds, double sqlite_seconds) {
  const double engine_rate = ops / std::max(engine_seconds, 1e-9);
  const double sqlite_rate = ops / std::max(sqlite_seconds, 1e-9);
  std::printf("%s\t%.0f\t%.0f\t%.3f", operation, engine_rate, sqlite_rate, engine_rate / sqlite_rate);
}

inline void Report(const char* operation, double ops, double engine_seconds, double sqlite_seconds) {
  PrintRates(operation, ops, engine_seconds, sqlite_seconds);
  std::printf("\n");
  std::fflush(stdout);
}

// The same line, with each side's faults per operation after the ratio when
// ShowFaults.
inline void Report(const char* operation, double ops, const TTimed& engine, const TTimed& sqlite) {
  PrintRates(operation, ops, engine.seconds, sqlite.seconds);
  if (ShowFaults()) {
    const double per = std::max(ops, 1.0);
    std::printf("\t%.3f\t%.3f", static_cast<double>(engine.faults) / per, static_cast<double>(sqlite.faults) / per);
  }
  std::printf("\n");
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
