// The disk file object: one descriptor per file and process, opened at the
// first handle and closed at the last.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/base/errors.h"
#include "engine/files/fault_points.h"
#include "engine/files/file_objects.h"

namespace engine {

TPhysicalFile::TPhysicalFile(std::string file_name) : TAbstractFile(std::move(file_name), false) {}

TPhysicalFile::~TPhysicalFile() { CloseOS(); }

void TPhysicalFile::CloseOS() {
  if (os_handle_ < 0) return;
  CloseFileHandle(os_handle_);
  os_handle_ = -1;
  if (delete_on_close_) {
    struct stat st;
    if (::stat(delete_path_.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_)
      ::unlink(delete_path_.c_str());
    delete_on_close_ = false;
  }
}

std::int64_t TPhysicalFile::GetSize() {
  TEngineLockHold hold(lock_);
  struct stat st;
  if (os_handle_ < 0 || ::fstat(os_handle_, &st) != 0) return 0;
  return st.st_size;
}

std::int32_t TPhysicalFile::CreateFile(bool must_be_new) {
  TEngineLockHold hold(lock_);
  if (os_handle_ >= 0) return -ENGINE_OSEACCES;
  FileFaultPoint();
  const int fd = CreateFileHandle(file_name_, must_be_new);
  if (fd < 0) return -OSErrorToEngineError();
  os_handle_ = fd;
  read_only = false;
  read_only_attribute = false;
  delete_on_close_ = false;
  const std::int32_t id = TAbstractFile::CreateFile(must_be_new);
  if (id < 0) CloseOS();
  return id;
}

std::int32_t TPhysicalFile::OpenHandle() {
  TEngineLockHold hold(lock_);
  if (HandleCount() == 0) {
    read_only_attribute = false;
    const std::int32_t attrs = GetDiskFileAttributes(file_name_);
    if (attrs < 0) return -OSErrorToEngineError();
    if (attrs & kAttrDirectory) return -ENGINE_OSEACCES;
    if (attrs & kAttrReadOnly) {
      read_only = true;
      read_only_attribute = true;
    }
    const auto read_mode = exclusive ? kOpenReadExclusive : kOpenReadShared;
    int fd = OpenFileHandle(
        file_name_, read_only ? read_mode : (exclusive ? kOpenReadWriteExclusive : kOpenReadWriteShared));
    if (fd < 0) {
      // In use elsewhere is not cured by asking for less.
      if (read_only || GetLastOSError() == EWOULDBLOCK) return -OSErrorToEngineError();
      fd = OpenFileHandle(file_name_, read_mode);
      if (fd < 0) return -OSErrorToEngineError();
      read_only = true;
    }
    os_handle_ = fd;
    delete_on_close_ = temporary;
    if (temporary) {
      struct stat st;
      if (::fstat(fd, &st) == 0) {
        device_ = st.st_dev;
        inode_ = st.st_ino;
        delete_path_ = ResolveDiskPath(file_name_);
      } else {
        delete_on_close_ = false;
      }
    }
  }
  const std::int32_t id = TAbstractFile::OpenHandle();
  if (id < 0 && HandleCount() == 0) CloseOS();
  return id;
}

void TPhysicalFile::CloseHandle(std::int32_t id) {
  TEngineLockHold hold(lock_);
  TAbstractFile::CloseHandle(id);
  if (HandleCount() == 0) {
    locks_.clear();
    CloseOS();
  }
}

std::int32_t TPhysicalFile::Rename(const std::string& new_name) {
  TEngineLockHold hold(lock_);
  FileFaultPoint();
  if (!MoveDiskFile(file_name_, new_name)) return -OSErrorToEngineError();
  return TAbstractFile::Rename(new_name);
}

std::int32_t TPhysicalFile::Delete() {
  TEngineLockHold hold(lock_);
  FileFaultPoint();
  return DeleteDiskFile(file_name_) ? 0 : -OSErrorToEngineError();
}

std::int32_t TPhysicalFile::Read(std::int32_t /*id*/, void* buffer, std::int32_t count) {
  TEngineLockHold hold(lock_);
  if (os_handle_ < 0) {
    SetLastOSError(EBADF);
    return -1;
  }
  return ReadFileHandle(os_handle_, buffer, count);
}

std::int32_t TPhysicalFile::Write(std::int32_t /*id*/, const void* buffer, std::int32_t count) {
  TEngineLockHold hold(lock_);
  if (os_handle_ < 0) {
    SetLastOSError(EBADF);
    return -1;
  }
  FileFaultPoint();
  if (count == 0) return SetEndOfFileHandle(os_handle_) ? 0 : -1;
  return WriteFileHandle(os_handle_, buffer, count);
}

bool TPhysicalFile::Flush() {
  TEngineLockHold hold(lock_);
  FileFaultPoint();
  return os_handle_ >= 0 && FlushFileHandle(os_handle_);
}

std::int64_t TPhysicalFile::Seek(std::int32_t /*id*/, int origin, std::int64_t offset) {
  TEngineLockHold hold(lock_);
  if (os_handle_ < 0) return -1;
  return SeekFileHandle(os_handle_, origin, offset);
}

bool TPhysicalFile::LockRange(std::int32_t owner, std::int64_t offset, std::int64_t length) {
  TEngineLockHold hold(lock_);
  if (os_handle_ < 0 || !RangeIsFree(offset, length)) return false;
  // A descriptor opened for reading only cannot hold a write lock.
  if (!LockFileRange(os_handle_, offset, length, read_only)) return false;
  locks_.push_back({offset, offset + length - 1, length, owner});
  return true;
}

bool TPhysicalFile::UnlockRange(std::int64_t offset, std::int64_t length) {
  TEngineLockHold hold(lock_);
  const int index = FindRange(offset, length);
  if (index < 0 || os_handle_ < 0) return false;
  if (!UnlockFileRange(os_handle_, offset, length)) return false;
  locks_.erase(locks_.begin() + index);
  return true;
}

void TPhysicalFile::DropRange(const TLockRange& range) {
  if (os_handle_ >= 0) UnlockFileRange(os_handle_, range.start, range.length);
}

void TPhysicalFile::Release() {
  TEngineLockHold hold(lock_);
  TAbstractFile::Release();
  CloseOS();
}

}  // namespace engine
