// Looking for something another thread (or process) is about to do while
// handing the processor to whoever else may run on it.
//
// On a machine with no processor to spare, a thread that sleeps until its
// peer's bytes (or another thread's end of a batch) come costs a sleep and
// a wake-up, tens of microseconds on a virtual machine, most of a short
// request. A thread that spins with pause holds a processor another
// runnable thread needs, often the very one it waits for. A yielding look
// does neither: between two looks it calls sched_yield, which lets any
// thread waiting on the same run queue run first and comes back at once
// when none is (no sleep, no wake-up, no interrupt to another processor).
#pragma once

#include <sched.h>

#include <chrono>

namespace engine::remote {

// Looks at `ready` until it holds (true) or `until` has passed (false),
// yielding the processor between two looks.
template <typename TReady>
bool YieldUntil(std::chrono::steady_clock::time_point until, TReady ready) {
  for (;;) {
    if (ready()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    ::sched_yield();
  }
}

}  // namespace engine::remote
