// The claim on a data folder: the database server holds it on each folder
// it serves for as long as it serves, and a restore holds it on each folder
// it writes, so neither starts while the other works there.
//
// The claim is an exclusive flock on the file "EngineSrv.lock" in the
// folder. The system drops it with its holder, so a killed server leaves no
// claim behind (a file left behind is no claim). The holder removes the file
// when it lets go; a taker that finds the file it locked was removed or
// replaced meanwhile takes the new one, so one claim is never split in two.
#pragma once

#include <string>

namespace engine {

inline constexpr const char* kFolderLockFile = "EngineSrv.lock";

class TFolderLock {
 public:
  TFolderLock() = default;
  ~TFolderLock() { Release(); }
  TFolderLock(const TFolderLock&) = delete;
  TFolderLock& operator=(const TFolderLock&) = delete;

  enum class TResult { kTaken, kHeld, kFailed };
  // Takes the claim on `folder` without waiting: kHeld when another holder
  // has it, kFailed (with `error`) when the lock file cannot be made.
  TResult Acquire(const std::string& folder, std::string& error);
  // Lets go (removing the lock file); nothing when not held.
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace engine
