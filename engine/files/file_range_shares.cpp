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
//
// A reader's byte of a file that names the byte its writers wait on
// (LockShared's `wait_byte`: the index file's) lingers after its last share
// for a moment (kLingerTime) instead of going at once: the process holds
// it for nobody, and the next reader takes it over with no system call. A
// run of statements, each taking and giving back its read lock, then costs
// one lock call and one unlock for the whole run instead of one each. A
// lingering byte never keeps anyone waiting who can be seen to wait:
//  - a lock this process asks for that overlaps it lets it go first
//    (TFileHandler::SetRangeLock, LockShared, WaitForRange), and a share
//    given back while a thread of the process waits for an overlapping
//    range does not linger;
//  - a writer of another process refused the range holds the wait byte
//    while it waits (TFileHandler::RetryRangeLock); the look-after thread
//    (file_range_linger.cpp), which lets every lingering byte go when its
//    time is up, finds that byte held and lets the range go at once, and
//    none lingers for a while (kNoLingerAfterWaiter): the readers give
//    their bytes back after each statement again, as they did before.
// Nothing can change the file while the byte lingers (no writer gets the
// range it lies in), so the reader that takes it over finds what it would
// have found after a lock of its own.
#include <algorithm>
#include <memory>
#include <utility>

#include "engine/files/file_objects.h"

namespace engine {

namespace {

bool Overlaps(std::int64_t start, std::int64_t end, std::int64_t other_start, std::int64_t other_end) {
  return start <= other_end && other_start <= end;
}

}  // namespace

std::int64_t TAbstractFile::JoinShared(std::int32_t owner, std::int64_t length) {
  if (shared_at_ < 0) return -1;
  const auto it = FindRange(shared_at_, length);
  if (it == locks_.end() || it->second.settling || it->second.owner == kParkedOwner) return -1;
  const TLockAsk& ask = CurrentLockAsk();
  if (it->second.owner == kLingerOwner) {
    // Nobody shares it: it is taken over whole, unless a thread of the
    // process waits for bytes it covers (it goes then, LockShared).
    for (const TRangeWaiter* waiter : waiters_) {
      if (Overlaps(it->second.start, it->second.end, waiter->start, waiter->end)) return -1;
    }
    it->second.owner = owner;
    lingering_.store(false, std::memory_order_relaxed);
  } else {
    if (ask.active && ask.give_way && EarlierWaiterOverlaps(it->second.start, it->second.end, ask.since)) return -1;
    sharers_.push_back(owner);
  }
  TRangeWaiter& waiter = ThreadRangeWaiter();
  if (waiter.queue == this) DequeueHeld(waiter, true);
  return shared_at_;
}

std::int64_t TAbstractFile::LockShared(std::int32_t owner, std::int64_t offset, std::int64_t length,
                                       std::int64_t wait_byte) {
  {
    TEngineLockHold hold(lock_);
    const std::int64_t joined = JoinShared(owner, length);
    if (joined >= 0) return joined;
  }
  DropLingering(0, 0);
  if (!LockRange(owner, offset, length)) return -1;
  TEngineLockHold hold(lock_);
  if (shared_at_ < 0 && FindRange(offset, length) != locks_.end()) {
    shared_at_ = offset;
    shared_wait_byte_ = wait_byte;
  }
  return offset;
}

bool TAbstractFile::UnlockShared(std::int32_t owner, std::int64_t offset, std::int64_t length, bool& noted) {
  noted = false;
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
    if (range.start == shared_at_ && shared_wait_byte_ >= 0 && !in_memory_ && LingeringAllowed()) {
      const auto now = std::chrono::steady_clock::now();
      bool waited_for = now < no_linger_until_;
      for (const TRangeWaiter* waiter : waiters_) {
        waited_for = waited_for || Overlaps(range.start, range.end, waiter->start, waiter->end);
      }
      if (!waited_for) {
        range.owner = kLingerOwner;
        linger_until_ = now + kLingerTime;
        lingering_.store(true, std::memory_order_relaxed);
        noted = !std::exchange(linger_noted_, true);
        return true;
      }
    }
    EndSharing(range.start, range.end);
  }
  return UnlockRange(offset, length);
}

void TAbstractFile::DropLingering(std::int64_t offset, std::int64_t length) {
  if (!lingering_.load(std::memory_order_relaxed)) return;
  std::int64_t start = 0;
  std::int64_t range_length = 0;
  {
    TEngineLockHold hold(lock_);
    if (shared_at_ < 0) return;
    const auto it = locks_.find(shared_at_);
    if (it == locks_.end() || it->second.owner != kLingerOwner || it->second.settling) return;
    std::int64_t end = 0;
    if (length > 0 && (!LastByteOf(offset, length, end) || !Overlaps(offset, end, it->second.start, it->second.end))) {
      return;
    }
    start = it->second.start;
    range_length = it->second.length;
    // Nobody joins it on its way out.
    EndSharing(it->second.start, it->second.end);
  }
  UnlockRange(start, range_length);
}

std::optional<std::chrono::steady_clock::time_point> TAbstractFile::LookAfterLingering(
    std::chrono::steady_clock::time_point now, bool force) {
  std::int64_t wait_byte = -1;
  {
    TEngineLockHold hold(lock_);
    if (shared_at_ < 0) {
      linger_noted_ = false;
      return std::nullopt;
    }
    wait_byte = shared_wait_byte_;
  }
  // A writer of another process that waits for the range holds the wait
  // byte: a try of it is refused by the operating system.
  bool writer_waits = false;
  if (!force && wait_byte >= 0) {
    if (LockRange(kLingerOwner, wait_byte, 1)) {
      UnlockRange(wait_byte, 1);
    } else {
      writer_waits = !LastLockRefusal().in_process && LastLockRefusal().file == this;
    }
  }
  {
    TEngineLockHold hold(lock_);
    if (writer_waits || force) no_linger_until_ = now + kNoLingerAfterWaiter;
    const auto it = shared_at_ >= 0 ? locks_.find(shared_at_) : locks_.end();
    if (it == locks_.end()) {
      linger_noted_ = false;
      return std::nullopt;
    }
    const bool lingers = it->second.owner == kLingerOwner && !it->second.settling;
    if (!lingers) {
      if (!force) return now + kLingerTime;  // in use: looked at again later
      // Its last share gives it back at once (no_linger_until_).
      linger_noted_ = false;
      return std::nullopt;
    }
    if (!force && !writer_waits && now < linger_until_) return linger_until_;
    linger_noted_ = false;
  }
  DropLingering(0, 0);
  return std::nullopt;
}

std::int64_t TFileHandler::LockShared(std::int64_t offset, std::int64_t length, std::int64_t wait_byte) {
  if (!is_open_) return -1;
  return file_object_->LockShared(handle_id_, offset, length, wait_byte);
}

bool TFileHandler::UnlockShared(std::int64_t offset, std::int64_t length) {
  if (!is_open_) return false;
  bool noted = false;
  const bool released = file_object_->UnlockShared(handle_id_, offset, length, noted);
  if (noted) NoteLingeringRange(file_object_);
  return released;
}

}  // namespace engine
