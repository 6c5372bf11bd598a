// The waits of TEngineLock (engine_lock.h).
#include "engine/files/engine_lock.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace engine {

namespace {

long Futex(std::atomic<std::uint32_t>* word, int operation, std::uint32_t value) {
  return ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(word), operation, value, nullptr, nullptr, 0);
}

bool MaySpin() {
  static const bool may = std::thread::hardware_concurrency() > 1;
  return may;
}

}  // namespace

void TEngineLock::TakeWaiting() {
  if (MaySpin()) {
    for (int i = 0; i < kSpins; ++i) {
      CpuRelax();
      if (word_.load(std::memory_order_relaxed) == 0 && TryTake()) return;
    }
  }
  // Marked as slept on before each sleep; whoever takes it that way wakes
  // the next sleeper when it lets go.
  while (word_.exchange(2, std::memory_order_acquire) != 0) Futex(&word_, FUTEX_WAIT_PRIVATE, 2);
}

void TEngineLock::WakeOne() { Futex(&word_, FUTEX_WAKE_PRIVATE, 1); }

}  // namespace engine
