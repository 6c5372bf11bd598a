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
      if (word_.load(std::memory_order_relaxed) == 0 && TryTake()) return;
    }
  }
  // Marked as slept on before each sleep; whoever takes it that way wakes
  // the next sleeper when it lets go.
  while (word_.exchange(2, std::memory_order_acquire) != 0) FutexWait(word_, 2);
}

void TEngineLock::WakeOne() { FutexWake(word_, 1); }

}  // namespace engine
