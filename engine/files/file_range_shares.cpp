// Readers' ranges shared by the process (TFileHandler::LockShared).
//
// A reader's byte keeps writers out while it reads: another process's
// writer through the operating system's lock, this process's through the
// held list. For that one byte held by the process is as good as one per
// reader, so the first reader places its byte with the operating system and
// the readers that come while it is held join it in the held list alone,
// with no system call; the byte is released with its last share. The
// process holds it for as long as any of its readers reads, which is when
// some byte of theirs would be held anyway: a writer of this process or of
// another waits for the same moments as before.
//
// A writer of this process waiting for the range a shared byte lies in is
// not kept out by readers that keep joining: a reader that has to give way
// to an earlier waiter (file_range_waits.cpp) does not join, and asks for a
// byte of its own, which is refused likewise. The last share's release
// first ends the sharing under the object's lock, so that nobody joins a
// byte on its way out; the operating system's call follows as for any
// range.
#include <algorithm>

#include "engine/files/file_objects.h"

namespace engine {

std::int64_t TAbstractFile::JoinShared(std::int32_t owner, std::int64_t length) {
  if (shared_at_ < 0) return -1;
  const auto it = FindRange(shared_at_, length);
  if (it == locks_.end() || it->second.settling || it->second.owner == kParkedOwner) return -1;
  const TLockAsk& ask = CurrentLockAsk();
  if (ask.active && ask.give_way && EarlierWaiterOverlaps(it->second.start, it->second.end, ask.since)) return -1;
  sharers_.push_back(owner);
  TRangeWaiter& waiter = ThreadRangeWaiter();
  if (waiter.queue == this) DequeueHeld(waiter, true);
  return shared_at_;
}

std::int64_t TAbstractFile::LockShared(std::int32_t owner, std::int64_t offset, std::int64_t length) {
  {
    TEngineLockHold hold(lock_);
    const std::int64_t joined = JoinShared(owner, length);
    if (joined >= 0) return joined;
  }
  if (!LockRange(owner, offset, length)) return -1;
  TEngineLockHold hold(lock_);
  if (shared_at_ < 0 && FindRange(offset, length) != locks_.end()) shared_at_ = offset;
  return offset;
}

bool TAbstractFile::UnlockShared(std::int32_t owner, std::int64_t offset, std::int64_t length) {
  {
    TEngineLockHold hold(lock_);
    const auto it = FindRange(offset, length);
    if (it == locks_.end() || it->second.settling) return false;
    TLockRange& range = it->second;
    if (SharedWithOthers(range.start)) {
      // Another share stays: the range stays, with one owner fewer.
      if (range.owner == owner) {
        range.owner = sharers_.back();
        sharers_.pop_back();
        return true;
      }
      const auto share = std::find(sharers_.begin(), sharers_.end(), owner);
      if (share == sharers_.end()) return false;
      sharers_.erase(share);
      return true;
    }
    if (range.owner != owner) return false;
    EndSharing(range.start, range.end);
  }
  return UnlockRange(offset, length);
}

std::int64_t TFileHandler::LockShared(std::int64_t offset, std::int64_t length) {
  if (!is_open_) return -1;
  return file_object_->LockShared(handle_id_, offset, length);
}

bool TFileHandler::UnlockShared(std::int64_t offset, std::int64_t length) {
  return is_open_ && file_object_->UnlockShared(handle_id_, offset, length);
}

}  // namespace engine
