#include "engine/core/remote/server/server_commit_hold.h"

namespace engine::remote {

bool TCommitHold::Enter(std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  if (!changed_.wait_for(lock, wait, [&] { return holder_ == 0; })) return false;
  ++entries_;
  return true;
}

void TCommitHold::Leave() {
  {
    std::lock_guard lock(mutex_);
    if (entries_ > 0) --entries_;
  }
  changed_.notify_all();
}

bool TCommitHold::Hold(std::uint32_t holder, std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  if (holder == 0 || (holder_ != 0 && holder_ != holder)) return false;
  holder_ = holder;
  if (changed_.wait_for(lock, wait, [&] { return entries_ == 0; })) return true;
  holder_ = 0;
  lock.unlock();
  changed_.notify_all();
  return false;
}

bool TCommitHold::Release(std::uint32_t holder) {
  {
    std::lock_guard lock(mutex_);
    if (holder == 0 || holder_ != holder) return false;
    holder_ = 0;
  }
  changed_.notify_all();
  return true;
}

bool TCommitHold::Held() const {
  std::lock_guard lock(mutex_);
  return holder_ != 0;
}

}  // namespace engine::remote
