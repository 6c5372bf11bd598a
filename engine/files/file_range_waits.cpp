// The held byte ranges of a file object and the queue of this process's
// threads waiting for one.
//
// Between processes the operating system's range locks decide and a waiter
// tries again after its pause. Inside the process the held ranges are known
// here, so a thread refused by one of them waits in the file's queue and is
// woken when an overlapping range is released: sessions of one server wait
// on each other without sleeping. A release wakes only the waiters that can
// go on together, in the order they came (one of several writers waiting
// for the same byte; every reader of a byte of its own), and only once no
// other held range keeps them out: a writer waiting for a range that many
// readers' bytes lie in is woken by the last of them, not by each. A busy
// lock is not fought over by every waiter at each release.
//
// A thread asking for a range (TFileHandler::RetryRangeLock) gives way to
// the waiters that came before it for an overlapping range and have waited
// a few milliseconds, even when its own bytes are free: a writer waiting for
// the index's write range is not kept out for ever by readers that keep
// taking bytes of it one after the other. The asker waits in the queue behind them; should one of its waits
// run out without a release (the earlier waiter may be waiting for a range
// this very thread holds through another handle), it stops giving way.
//
// A waiter sleeps on a word of its own (a futex), not on the object's lock:
// woken, it goes straight to its next attempt, and the readers a writer's
// release lets go do not queue up for the lock only to leave the queue.
//
// A release chooses under the object's lock whom it lets go and sets their
// words there; the wake-up calls go out when the releasing thread leaves its
// outermost TEngineLockHold (or TRangeWakeBatch), the last chosen first. A
// waiter woken at once would run into the lock its waker still holds and
// sleep again on it, and the waker, put off the processor by the threads it
// woke, would keep every one of them out meanwhile. A thread never sleeps
// owing wake-ups: it sends them before it waits for a range itself. A
// waiter that sees its word set before the call reaches it goes on; a call
// that reaches it later, in another wait, only makes it look at its word
// again.

#include <algorithm>
#include <utility>

#include "engine/files/file_objects.h"

namespace engine {

namespace {

// How long a waiter waits before later askers for an overlapping range
// give way to it.
constexpr auto kGiveWayAfter = std::chrono::milliseconds(2);

thread_local TLockRefusal t_lock_refusal;
thread_local TLockAsk t_lock_ask;
thread_local TRangeWaiter t_range_waiter;

// The waiters the calling thread let go that are still to be woken; beyond
// kPendingWakes they are woken at once.
constexpr std::size_t kPendingWakes = 64;
thread_local TRangeWaiter* t_pending_wakes[kPendingWakes];
thread_local std::size_t t_pending_count = 0;

bool RangesOverlap(std::int64_t start, std::int64_t end, std::int64_t other_start, std::int64_t other_end) {
  return start <= other_end && other_start <= end;
}

// The wake-up call goes only to a waiter that sleeps (or is about to): one
// that has not gone to sleep yet sees its word set before it would.
void WakeNow(TRangeWaiter& waiter) {
  if (waiter.sleeping.load(std::memory_order_seq_cst) != 0) FutexWake(waiter.signal, 1);
}

// Sleeps until the waiter's word is set or `ms` milliseconds have gone by;
// whether it was set. The word is looked at after the waiter says it sleeps
// and the waker sets the word before it looks whether the waiter sleeps, so
// one of the two sees the other.
bool AwaitSignal(TRangeWaiter& waiter, int ms) {
  if (lock_detail::t_wakes_pending) lock_detail::RunPendingWakes();
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(ms, 0));
  while (waiter.signal.load(std::memory_order_acquire) == 0) {
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    waiter.sleeping.store(1, std::memory_order_seq_cst);
    if (waiter.signal.load(std::memory_order_seq_cst) == 0) FutexWaitFor(waiter.signal, 0, left);
    waiter.sleeping.store(0, std::memory_order_relaxed);
  }
  return true;
}

}  // namespace

void lock_detail::RunPendingWakes() noexcept {
  t_wakes_pending = false;
  for (std::size_t i = std::exchange(t_pending_count, 0); i-- > 0;) WakeNow(*t_pending_wakes[i]);
}

TLockRefusal& LastLockRefusal() { return t_lock_refusal; }
TLockAsk& CurrentLockAsk() { return t_lock_ask; }
TRangeWaiter& ThreadRangeWaiter() { return t_range_waiter; }

bool TAbstractFile::EarlierWaiterOverlaps(std::int64_t start, std::int64_t end,
                                          std::chrono::steady_clock::time_point since) const {
  if (waiters_.empty()) return false;
  // Only a waiter that has waited a while is given way to: a writer behind
  // readers that come and go is let in within a few milliseconds, while a
  // short wait of its does not hold up the readers behind it.
  const auto patient_since = std::chrono::steady_clock::now() - kGiveWayAfter;
  for (const TRangeWaiter* waiter : waiters_) {
    if (!(waiter->since < since) || waiter->since > patient_since) break;
    if (RangesOverlap(start, end, waiter->start, waiter->end)) return true;
  }
  return false;
}

bool TAbstractFile::MayLock(std::int64_t offset, std::int64_t length) const {
  std::int64_t end;
  if (RangeIsFree(offset, length) && LastByteOf(offset, length, end)) {
    const TLockAsk& ask = t_lock_ask;
    if (!ask.active || !ask.give_way || !EarlierWaiterOverlaps(offset, end, ask.since)) return true;
    t_lock_refusal = TLockRefusal{this, offset, end, true, true};
    return false;
  }
  // An invalid range is refused for good: nothing to wait for.
  t_lock_refusal = LastByteOf(offset, length, end) ? TLockRefusal{this, offset, end, true} : TLockRefusal{};
  return false;
}

void TAbstractFile::AddRange(std::int32_t owner, std::int64_t offset, std::int64_t length, bool settling) {
  locks_.emplace(offset, TLockRange{offset, offset + length - 1, length, owner, settling});
  if (t_range_waiter.queue == this) DequeueHeld(t_range_waiter, true);
}

void TAbstractFile::SettleRange(std::int64_t offset, bool held) {
  const auto it = locks_.find(offset);
  if (it == locks_.end()) return;
  if (held) {
    it->second.settling = false;
  } else {
    EraseRange(it);
  }
}

bool TAbstractFile::MarkSettling(std::map<std::int64_t, TLockRange>::iterator first, std::int64_t length,
                                 bool settling) {
  const std::int64_t end = first->second.start + length - 1;
  for (auto it = first; it != locks_.end() && it->second.start <= end; ++it) {
    if (settling && it->second.settling) {
      MarkSettling(first, it->second.start - first->second.start, false);
      return false;
    }
    it->second.settling = settling;
  }
  return true;
}

std::map<std::int64_t, TLockRange>::iterator TAbstractFile::EraseRange(
    std::map<std::int64_t, TLockRange>::iterator it) {
  const std::int64_t start = it->second.start;
  const std::int64_t end = it->second.end;
  EndSharing(start, end);
  const auto next = locks_.erase(it);
  WakeWaiters(start, end);
  return next;
}

std::map<std::int64_t, TLockRange>::iterator TAbstractFile::FindRun(std::int32_t owner, std::int64_t offset,
                                                                    std::int64_t length) {
  std::int64_t end;
  if (!LastByteOf(offset, length, end)) return locks_.end();
  const auto first = locks_.find(offset);
  std::int64_t next = offset;
  for (auto it = first; it != locks_.end() && it->first == next && it->second.owner == owner; ++it) {
    if (it->second.end == end) return first;
    if (it->second.end > end) break;
    next = it->second.end + 1;
  }
  return locks_.end();
}

void TAbstractFile::EraseRun(std::map<std::int64_t, TLockRange>::iterator first, std::int64_t length) {
  const std::int64_t start = first->second.start;
  const std::int64_t end = start + length - 1;
  auto last = first;
  while (last != locks_.end() && last->second.start <= end) ++last;
  EndSharing(start, end);
  locks_.erase(first, last);
  WakeWaiters(start, end);
}

void TAbstractFile::ClearRanges() {
  shared_at_ = -1;
  sharers_.clear();
  lingering_.store(false, std::memory_order_relaxed);
  locks_.clear();
  for (TRangeWaiter* waiter : waiters_) Wake(*waiter);
}

void TAbstractFile::Wake(TRangeWaiter& waiter) {
  if (waiter.woken) return;
  waiter.woken = true;
  waiter.signal.store(1, std::memory_order_seq_cst);
  if (lock_detail::t_defer_depth > 0 && t_pending_count < kPendingWakes) {
    t_pending_wakes[t_pending_count++] = &waiter;
    lock_detail::t_wakes_pending = true;
  } else {
    WakeNow(waiter);
  }
}

void TAbstractFile::WakeWaiters(std::int64_t start, std::int64_t end) {
  for (auto it = waiters_.begin(); it != waiters_.end(); ++it) {
    TRangeWaiter* waiter = *it;
    if (waiter->woken || !RangesOverlap(start, end, waiter->start, waiter->end)) continue;
    if (!RangeIsFree(waiter->start, waiter->end - waiter->start + 1)) continue;
    // Behind an earlier waiter for an overlapping range that was woken: its
    // turn comes when that one lets go. Behind one still waiting for
    // something else, it is woken to give way for a pause at most.
    const bool behind_woken = std::any_of(waiters_.begin(), it, [&](const TRangeWaiter* first) {
      return first->woken && RangesOverlap(first->start, first->end, waiter->start, waiter->end);
    });
    if (!behind_woken) Wake(*waiter);
  }
}

void TAbstractFile::DequeueHeld(TRangeWaiter& waiter, bool granted) {
  if (waiter.queue != this) return;
  waiters_.erase(std::find(waiters_.begin(), waiters_.end(), &waiter));
  waiter.queue = nullptr;
  waiter.woken = false;
  waiter.signal.store(0, std::memory_order_relaxed);
  // Those behind it wait for no release of its range now.
  if (!granted) WakeWaiters(waiter.start, waiter.end);
}

void TAbstractFile::Dequeue(TRangeWaiter& waiter) {
  TEngineLockHold hold(lock_);
  DequeueHeld(waiter, false);
}

bool TAbstractFile::WaitForRange(std::int64_t offset, std::int64_t length, int ms,
                                 std::chrono::steady_clock::time_point since) {
  TRangeWaiter& waiter = t_range_waiter;
  // Waiting for another file's range before: that queue is left first (one
  // object's lock at a time).
  if (waiter.queue != nullptr && waiter.queue != this) waiter.queue->Dequeue(waiter);
  // A range no one of the process uses keeps nobody waiting.
  DropLingering(offset, length);
  {
    TEngineLockHold hold(lock_);
    std::int64_t end;
    if (!LastByteOf(offset, length, end) || MayLock(offset, length)) return true;
    if (waiter.queue != this) {
      waiter.since = since;
      // In the order of `since`: the first in the list goes first.
      const auto at = std::upper_bound(waiters_.begin(), waiters_.end(), since,
                                       [](auto when, const TRangeWaiter* w) { return when < w->since; });
      waiters_.insert(at, &waiter);
      waiter.queue = this;
    }
    // Its range may differ from one attempt to the next (a reader draws its
    // byte each time); its place in the queue stays.
    waiter.start = offset;
    waiter.end = end;
    waiter.woken = false;
    waiter.signal.store(0, std::memory_order_relaxed);
  }
  return AwaitSignal(waiter, ms);
}

}  // namespace engine
