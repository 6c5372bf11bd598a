// engbench --sql: the query component's SELECTs against SQLite's (see
// bench_sql.cpp for the operations and their output).
#pragma once

#include <cstdint>
#include <string>

namespace engbench {

// The SQL mode's whole run over `n` seeded rows in `dir` (a temporary folder
// when empty); the process's exit code. Both sides get `cache_bytes` (0:
// SQLite's default page cache); with `engine_defaults` the engine keeps its
// own default buffer limits instead.
int RunSqlBench(std::int32_t n, std::uint64_t seed, const std::string& dir, std::uint64_t cache_bytes,
                bool engine_defaults);

}  // namespace engbench
