// Holding the data port's writes while a backup copies the served folders,
// so that the copy holds one committed state of every table.
//
// Every request of a data session enters the hold while it runs, and a
// session with a transaction open keeps one entry until the transaction
// ends (its own requests then go on, so that it can end it). Hold (the
// administration request HOLDCOMMITS) stops new entries and waits until
// none is left: no request runs, no transaction is open, nothing is
// half-written. A request that meets a hold waits for its release as a lock
// is waited for (the session's lock retry settings), then fails with 10249.
// Release (RELEASECOMMITS, or the holding session's end) lets them in.
//
// Entering and leaving take no lock while no hold is on (every request of
// every session does both): an entry is counted first and then the holder
// looked at, a hold sets its holder first and then looks at the count,
// both in one order for all threads, so at least one of the two sees the
// other; an entry that sees a hold takes itself back and waits under the
// lock. A leave that may have been the last one a hold waits for wakes it
// under the lock.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace engine::remote {

class TCommitHold {
 public:
  // One entry, waiting up to `wait` while a hold is on; false when the
  // hold lasted longer (nothing entered).
  bool Enter(std::chrono::milliseconds wait);
  void Leave();
  // Stops new entries for session `holder` and waits up to `wait` for the
  // entries to leave. False (nothing held) when another session holds, or
  // they did not leave in time.
  bool Hold(std::uint32_t holder, std::chrono::milliseconds wait);
  // Ends `holder`'s hold; false when it held none.
  bool Release(std::uint32_t holder);
  bool Held() const;

 private:
  // Takes back one entry (an entry that met a hold); wakes a hold's wait
  // for the last entry when a hold is on.
  void TakeBack();
  void WakeHold();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::atomic<int> entries_{0};
  // The holding session (0: none; changed under mutex_), whose hold may
  // still wait for the entries.
  std::atomic<std::uint32_t> holder_{0};
};

}  // namespace engine::remote
