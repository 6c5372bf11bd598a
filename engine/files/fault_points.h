// Crash points of the disk file layer, for the crash tests.
//
// Every change a disk file object makes (a write or a cut, a flush, a
// rename, a delete, a create) passes one point. When armed, the process
// counts the points it passes and kills itself with SIGKILL on reaching the
// chosen one, exactly as a power cut or `kill -9` between two system calls
// would leave the files. Unarmed (the normal case) a point costs one test
// of a flag.
//
// A program is armed from its environment when it starts:
//   GARVENTO_FAULT_AT=k        dies at the k-th point (k from 1)
//   GARVENTO_FAULT_COUNT=path  writes the number of points passed to the
//                              file `path` when the program ends normally
// A test process arms itself through SetFaultPoint instead (usually in a
// forked child).
#pragma once

#include <cstdint>

namespace engine {

namespace fault_detail {
extern bool g_armed;
void Pass();
}  // namespace fault_detail

// The file layer calls this before each change it makes on disk.
inline void FileFaultPoint() {
  if (fault_detail::g_armed) fault_detail::Pass();
}

// Arms the count: dies at point `kill_at` (0: only counts). Starts the
// count again.
void SetFaultPoint(std::int64_t kill_at);
// Points passed since the count started.
std::int64_t FaultPointsPassed();

}  // namespace engine
