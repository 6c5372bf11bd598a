// A byte range of a table file locked through a descriptor of its own: its
// lock is another owner's, as another process's reader or writer would hold
// it. Given back when released or destroyed.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace engine::held_lock_range {

class THeldLockRange {
 public:
  THeldLockRange(const std::string& path, std::int64_t offset, std::int64_t length)
      : fd_(::open(path.c_str(), O_RDWR)) {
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

}  // namespace engine::held_lock_range
