// The heap the test process holds now, to check that a writer or a report
// keeps its memory to what it must.
#pragma once

#include <malloc.h>

#include <cstddef>

namespace platform_test {

inline std::size_t HeapInUse() { return mallinfo2().uordblks; }

}  // namespace platform_test
