// A byte range of a table file locked through a descriptor of its own: its
// lock is another owner's, as another process's reader or writer would hold
// it. Given back when released or destroyed. `HeldForOthers` asks the other
// way round: whether such an owner would be refused the range now.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace engine::held_lock_range {

class THeldLockRange {
 public:
  THeldLockRange(const std::string& path, std::int64_t offset, std::int64_t length)
      : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = offset;
    range.l_len = length;
    held_ = fd_ >= 0 && ::fcntl(fd_, F_OFD_SETLK, &range) == 0;
  }
  ~THeldLockRange() { Release(); }
  THeldLockRange(const THeldLockRange&) = delete;
  THeldLockRange& operator=(const THeldLockRange&) = delete;
  bool Held() const { return held_; }
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    held_ = false;
  }

 private:
  int fd_ = -1;
  bool held_ = false;
};

// Whether another descriptor of the file (another owner for the operating
// system) would be refused a write lock on [offset, offset + length).
inline bool HeldForOthers(const std::string& path, std::int64_t offset, std::int64_t length) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = offset;
  probe.l_len = length;
  const bool held = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  ::close(fd);
  return held;
}

}  // namespace engine::held_lock_range
