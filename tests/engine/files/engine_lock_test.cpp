// The engine's critical section: re-entrant for its holder, exclusive
// between threads whether they find it free, spin for it or sleep on it,
// and every sleeper woken once it is let go; a release wakes only when a
// thread waits.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/files/engine_lock.h"

namespace engine::testing {
namespace {

TEST(EngineLockTest, ItsHolderTakesItAgainAndOnlyTheOutermostUnlockFreesIt) {
  TEngineLock lock;
  const auto taken_elsewhere = [&lock] {
    bool taken = false;
    std::thread([&] {
      taken = lock.try_lock();
      if (taken) lock.unlock();
    }).join();
    return taken;
  };
  lock.lock();
  EXPECT_TRUE(lock.try_lock());
  {
    const std::lock_guard inner(lock);
    EXPECT_FALSE(taken_elsewhere());
  }
  lock.unlock();
  EXPECT_FALSE(taken_elsewhere());
  lock.unlock();
  EXPECT_TRUE(taken_elsewhere());
}

// Threads take the lock nested, hold it for a moment or, now and then,
// long enough that the others go to sleep on it; the count they keep
// without atomics comes out exact, and every thread ends.
TEST(EngineLockTest, ThreadsThatSpinOrSleepForItExcludeEachOther) {
  TEngineLock lock;
  constexpr int kThreads = 6;
  constexpr int kRounds = 20000;
  std::int64_t count = 0;
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        const std::lock_guard outer(lock);
        const std::lock_guard inner(lock);
        if (inside.fetch_add(1) != 0) overlapped = true;
        ++count;
        if (i % 4000 == t) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        inside.fetch_sub(1);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_FALSE(overlapped);
  EXPECT_EQ(count, std::int64_t{kThreads} * kRounds);
  EXPECT_TRUE(lock.try_lock());
  lock.unlock();
}

// A thread sleeps on the lock while another holds it: the holder's release
// wakes it (one call); the sleeper, woken and holding it, lets it go with no
// call, as nobody waits any more.
TEST(EngineLockTest, OnlyAReleaseThatAThreadWaitsForMakesAWakeUpCall) {
  TEngineLock lock;
  lock.lock();
  std::atomic<bool> taken{false};
  std::thread sleeper([&] {
    lock.lock();
    taken = true;
    lock.unlock();
  });
  // Long past its spin: asleep.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::uint64_t before = TEngineLock::WakeCalls();
  lock.unlock();
  sleeper.join();
  EXPECT_TRUE(taken);
  EXPECT_EQ(TEngineLock::WakeCalls() - before, 1u);
  // Uncontended, no call at all.
  const std::uint64_t quiet = TEngineLock::WakeCalls();
  for (int i = 0; i < 1000; ++i) {
    const std::lock_guard hold(lock);
  }
  EXPECT_EQ(TEngineLock::WakeCalls(), quiet);
}

}  // namespace
}  // namespace engine::testing
