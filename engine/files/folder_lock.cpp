/*
 * Claims a folder by opening or creating its lock file, taking a flock without waiting, and
 * checking that the path still names the file that was locked. Acquire first drops any claim the
 * object already has. Only a kTaken result stores the descriptor and path that Release needs.
 */
#include "engine/files/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

TFolderLock::TResult TFolderLock::Acquire(const std::string& folder, std::string& error) {
  Release();
  const std::string path = folder + "/" + kFolderLockFile;
  // A few rounds: each one lost only to a holder that let go (and removed
  // the file) between our open and our lock.
  for (int round = 0; round < 100; ++round) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
      error = path + ": " + std::strerror(errno);
      return TResult::kFailed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      ::close(fd);
      if (err == EWOULDBLOCK) return TResult::kHeld;
      error = path + ": " + std::strerror(err);
      return TResult::kFailed;
    }
    // A former holder may unlink the file after our open. A lock on that unlinked file would not
    // stop a taker that creates a new one, so device and inode must match.
    struct stat held {}, named {};
    if (::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      fd_ = fd;
      path_ = path;
      return TResult::kTaken;
    }
    ::close(fd);
  }
  error = path + ": the lock file keeps changing";
  return TResult::kFailed;
}

void TFolderLock::Release() {
  // The unlink comes before the close, while the lock is still held; the other way round it could
  // remove a file that a new holder had just locked.
  if (fd_ < 0) return;
  ::unlink(path_.c_str());
  ::close(fd_);
  fd_ = -1;
}

}  // namespace engine
