// The engine's critical section (TEngineLock): the lock of each shared file
// object and of the file registry.
//
// It is held for a few hundred nanoseconds at a time (a look at a file's
// held ranges, a copy from its mapping), by every session of a server at
// every record lock and read bracket. A thread that finds it taken looks at
// it again for a moment (kSpins pauses, a few microseconds) before it
// sleeps: the holder lets go within that time unless it lost its processor,
// and a sleep and a wake-up cost more than the whole wait (tens of
// microseconds on a virtual machine, and a call to wake for the holder).
// On one processor it never spins (the holder cannot run meanwhile).
//
// The word's lowest bit says whether it is held; the rest counts the threads
// that wait for it (asleep or about to sleep): the holder wakes one when it
// lets go only when there is one, so a lock that nobody waited for costs no
// call however busy it was before. It is re-entrant: the thread that
// holds it takes it again and gives it back as often; only the outermost
// unlock frees it. It meets the standard Lockable requirements (lock,
// try_lock, unlock), so the standard guards take it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace engine {

// Waits of threads of this process on a word (private futexes): sleeps
// while `word` reads `value`, until woken (or, FutexWaitFor, until `limit`
// has passed; it may also come back early, so the caller looks again);
// FutexWake wakes up to `count` threads asleep on `word`.
void FutexWait(std::atomic<std::uint32_t>& word, std::uint32_t value);
void FutexWaitFor(std::atomic<std::uint32_t>& word, std::uint32_t value, std::chrono::nanoseconds limit);
void FutexWake(std::atomic<std::uint32_t>& word, int count);

// A processor's hint that the calling thread only waits (in a spin).
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

class TEngineLock {
 public:
  TEngineLock() = default;
  TEngineLock(const TEngineLock&) = delete;
  TEngineLock& operator=(const TEngineLock&) = delete;

  void lock() {
    const std::uintptr_t me = ThisThread();
    if (owner_.load(std::memory_order_relaxed) == me) {
      ++depth_;
      return;
    }
    if (!TryTake()) TakeWaiting();
    Own(me);
  }

  bool try_lock() {
    const std::uintptr_t me = ThisThread();
    if (owner_.load(std::memory_order_relaxed) == me) {
      ++depth_;
      return true;
    }
    if (!TryTake()) return false;
    Own(me);
    return true;
  }

  void unlock() {
    if (--depth_ > 0) return;
    owner_.store(0, std::memory_order_relaxed);
    // Anything left beside the held bit is a waiter.
    if (word_.fetch_sub(kHeld, std::memory_order_release) != kHeld) WakeOne();
  }

  // Pauses a thread that finds the lock taken looks again before it sleeps.
  static constexpr int kSpins = 64;

  // Wake-up calls made by the releases of every TEngineLock of the process
  // so far (an observation for tests and profiles).
  static std::uint64_t WakeCalls();

 private:
  // A token of the calling thread, never 0.
  static std::uintptr_t ThisThread() {
    static thread_local const char token = 0;
    return reinterpret_cast<std::uintptr_t>(&token);
  }
  static constexpr std::uint32_t kHeld = 1;
  static constexpr std::uint32_t kWaiter = 2;

  // Takes it when it is free, waiters or not (a waiter woken meanwhile
  // finds it taken and sleeps again, still counted: the next release wakes
  // one again).
  bool TryTake() {
    std::uint32_t seen = word_.load(std::memory_order_relaxed);
    while ((seen & kHeld) == 0) {
      if (word_.compare_exchange_weak(seen, seen | kHeld, std::memory_order_acquire, std::memory_order_relaxed)) {
        return true;
      }
    }
    return false;
  }
  void Own(std::uintptr_t me) {
    owner_.store(me, std::memory_order_relaxed);
    depth_ = 1;
  }
  // Looks again for a moment, then sleeps until woken, as long as it takes.
  void TakeWaiting();
  void WakeOne();

  std::atomic<std::uint32_t> word_{0};
  // The holder's token (0: none), written by the holder alone: a thread
  // finds its own token there only while it holds the lock.
  std::atomic<std::uintptr_t> owner_{0};
  int depth_ = 0;  // the holder's alone
};

}  // namespace engine
