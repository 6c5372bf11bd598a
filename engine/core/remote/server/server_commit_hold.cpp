#include "engine/core/remote/server/server_commit_hold.h"

namespace engine::remote {

bool TCommitHold::Enter(std::chrono::milliseconds wait) {
  entries_.fetch_add(1);
  if (holder_.load() == 0) return true;
  TakeBack();
  std::unique_lock lock(mutex_);
  if (!changed_.wait_for(lock, wait, [&] { return holder_.load() == 0; })) return false;
  // No hold can begin while the lock is held: a later one sees this entry.
  entries_.fetch_add(1);
  return true;
}

void TCommitHold::TakeBack() {
  if (entries_.fetch_sub(1) == 1) WakeHold();
}

void TCommitHold::WakeHold() {
  if (holder_.load() == 0) return;
  // The hold checks the count under the lock before it waits: taking the
  // lock here puts this wake after that check or after its wait began.
  { std::lock_guard lock(mutex_); }
  changed_.notify_all();
}

void TCommitHold::Leave() {
  // Never below none (a leave without its entry changes nothing).
  int entries = entries_.load();
  do {
    if (entries <= 0) return;
  } while (!entries_.compare_exchange_weak(entries, entries - 1));
  if (entries == 1) WakeHold();
}

bool TCommitHold::Hold(std::uint32_t holder, std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  const std::uint32_t holding = holder_.load();
  if (holder == 0 || (holding != 0 && holding != holder)) return false;
  holder_.store(holder);
  if (changed_.wait_for(lock, wait, [&] { return entries_.load() == 0; })) return true;
  holder_.store(0);
  lock.unlock();
  changed_.notify_all();
  return false;
}

bool TCommitHold::Release(std::uint32_t holder) {
  {
    std::lock_guard lock(mutex_);
    if (holder == 0 || holder_.load() != holder) return false;
    holder_.store(0);
  }
  changed_.notify_all();
  return true;
}

bool TCommitHold::Held() const { return holder_.load() != 0; }

}  // namespace engine::remote
