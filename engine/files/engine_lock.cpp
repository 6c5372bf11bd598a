// The waits of TEngineLock (engine_lock.h).
#include "engine/files/engine_lock.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace engine {

namespace {

long Futex(std::atomic<std::uint32_t>& word, int operation, std::uint32_t value, const timespec* timeout) {
  return ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), operation, value, timeout, nullptr, 0);
}

bool MaySpin() {
  static const bool may = std::thread::hardware_concurrency() > 1;
  return may;
}

}  // namespace

void FutexWait(std::atomic<std::uint32_t>& word, std::uint32_t value) {
  Futex(word, FUTEX_WAIT_PRIVATE, value, nullptr);
}

void FutexWaitFor(std::atomic<std::uint32_t>& word, std::uint32_t value, std::chrono::nanoseconds limit) {
  if (limit.count() <= 0) return;
  const timespec timeout{static_cast<time_t>(limit.count() / 1000000000), static_cast<long>(limit.count() % 1000000000)};
  Futex(word, FUTEX_WAIT_PRIVATE, value, &timeout);
}

void FutexWake(std::atomic<std::uint32_t>& word, int count) { Futex(word, FUTEX_WAKE_PRIVATE, count, nullptr); }

void TEngineLock::TakeWaiting() {
  if (MaySpin()) {
    for (int i = 0; i < kSpins; ++i) {
      CpuRelax();
      if ((word_.load(std::memory_order_relaxed) & kHeld) == 0 && TryTake()) return;
    }
  }
  // Counted as a waiter until it takes the lock: every release meanwhile
  // wakes a waiter. A sleep on a word that changed (a release, another
  // waiter) does not begin: the word is looked at again.
  std::uint32_t seen = word_.fetch_add(kWaiter, std::memory_order_relaxed) + kWaiter;
  for (;;) {
    if ((seen & kHeld) == 0) {
      if (word_.compare_exchange_weak(seen, seen - kWaiter + kHeld, std::memory_order_acquire,
                                      std::memory_order_relaxed)) {
        return;
      }
      continue;
    }
    FutexWait(word_, seen);
    seen = word_.load(std::memory_order_relaxed);
  }
}

namespace {
std::atomic<std::uint64_t> g_wake_calls{0};
}  // namespace

void TEngineLock::WakeOne() {
  g_wake_calls.fetch_add(1, std::memory_order_relaxed);
  FutexWake(word_, 1);
}

std::uint64_t TEngineLock::WakeCalls() { return g_wake_calls.load(std::memory_order_relaxed); }

}  // namespace engine
