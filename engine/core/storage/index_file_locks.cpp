// The lock places of the index file: one write range and 65535 read lock
// bytes inside it (the protocol that uses them is the open table's).
//   write lock          offset 4294901759, 65536 bytes
//   read lock n         offset 4294967295 - n, 1 byte (n from 1 to 65535)
//   writer waiting      offset 4294901758, 1 byte: held by a writer while a
//                       reader of another process keeps it waiting
// A write lock is granted only while no read lock byte is held, and while it
// is held no read lock byte can be taken.
#include <random>

#include "engine/core/storage/index_file.h"

namespace engine {

static_assert(IndexReadLockOffset(1) == 4294967294);
static_assert(IndexReadLockOffset(kMaxIndexReadLockNo) == 4294901760);
static_assert(IndexReadLockOffset(kMaxIndexReadLockNo) >= kIndexWriteLockOffset);
static_assert(IndexReadLockOffset(1) < kIndexWriteLockOffset + kIndexWriteLockLength);
static_assert(kIndexWriterWaitByte >= kMaxIndexFileBytes && kIndexWriterWaitByte < kIndexWriteLockOffset);

bool TIndexFile::LockWrite(int attempts) {
  return RetryRangeLock(
      attempts, kFileLockSleepMs, [this] { return SetRangeLock(true, kIndexWriteLockOffset, kIndexWriteLockLength); },
      kIndexWriterWaitByte);
}

void TIndexFile::UnlockWrite() { SetRangeLock(false, kIndexWriteLockOffset, kIndexWriteLockLength); }

bool TIndexFile::ParkWrite() { return ParkRange(kIndexWriteLockOffset, kIndexWriteLockLength); }

std::uint16_t TIndexFile::LockRead(int attempts) {
  // A reader draws its byte at random so that readers of other processes
  // rarely collide; a collision only makes it draw again. The readers of
  // this process share the byte the first of them holds (LockShared).
  std::uniform_int_distribution<int> draw(0, kMaxIndexReadLockNo);
  std::uint16_t lock_no = 0;
  const bool locked = RetryRangeLock(attempts, kFileLockSleepMs, [&] {
    lock_no = static_cast<std::uint16_t>(draw(lock_random_));
    if (lock_no == 0) lock_no = 1;
    const std::int64_t held = LockShared(IndexReadLockOffset(lock_no), 1, kIndexWriterWaitByte);
    if (held < 0) return false;
    lock_no = static_cast<std::uint16_t>(kIndexReadLockTop - held);
    return true;
  });
  return locked ? lock_no : 0;
}

void TIndexFile::UnlockRead(std::uint16_t lock_no) {
  if (lock_no == 0) return;
  UnlockShared(IndexReadLockOffset(lock_no), 1);
}

}  // namespace engine
