// Operating-system wrappers of the file layer (Linux).
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <string>

#include "engine/base/errors.h"
#include "engine/base/owned_fd.h"
#include "engine/files/disk_sync.h"
#include "engine/files/file_layer.h"
#include "engine/files/file_names.h"
#include "engine/files/text/codepage.h"

namespace engine {
namespace {

thread_local int t_last_os_error = 0;

int Fail(int error) {
  t_last_os_error = error;
  errno = error;
  return -1;
}

bool FailBool(int error) {
  Fail(error);
  return false;
}

// Positioned writes go to the system in pieces that end on multiples of
// this size. The system's page cache takes a write's length as the size of
// the cache blocks it creates for it (up to 2 MB), and every later small
// write into such a block walks all of its 4 KB parts, twice: the long
// writes that fill a table made each later one-record or one-page write
// into it walk 512 parts, so updates and deletes grew slower the larger the
// files had grown. Pieces of 16 KB keep the walk at 4 parts and cost one
// more call per 16 KB of a long write only.
constexpr std::int64_t kWritePieceBytes = 16 * 1024;

bool HasWriteBits(mode_t mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0; }

// The entry of `dir` whose name equals `name` ignoring case, or "".
std::string FindEntryIgnoringCase(const std::string& dir, const std::string& ansi_name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return {};
  std::string best;
  while (dirent* e = ::readdir(d)) {
    const std::string entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    if (SameTextIgnoringCase(Utf8ToAnsi(entry), ansi_name)) {
      // Several candidates: take the first in byte order, so the choice does
      // not depend on the directory's order.
      if (best.empty() || entry < best) best = entry;
    }
  }
  ::closedir(d);
  return best;
}

bool PathExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Makes sure no other process holds the file open through the engine: takes
// an exclusive flock on a fresh descriptor. Returns the descriptor (the lock
// lasts while it is held) or -1 with the error set.
int ExclusiveProbe(const std::string& sys_path) {
  const int fd = ::open(sys_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return Fail(errno);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    return Fail(err == EWOULDBLOCK ? EWOULDBLOCK : err);
  }
  return fd;
}

bool CopyAcrossDevices(const std::string& from, const std::string& to) {
  TOwnedFd src(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (src.Get() < 0) return FailBool(errno);
  struct stat st;
  if (::fstat(src.Get(), &st) != 0) return FailBool(errno);
  // Copy beside the target under a name of our own, then move it into place
  // without replacing anything that appeared meanwhile.
  std::string scratch;
  int fd = -1;
  for (int i = 0; i < 1000 && fd < 0; ++i) {
    scratch = to + ".mv" + std::to_string(::getpid()) + "_" + std::to_string(i);
    fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
    if (fd < 0 && errno != EEXIST) return FailBool(errno);
  }
  if (fd < 0) return FailBool(EEXIST);
  TOwnedFd dst(fd);
  bool ok = true;
  char block[65536];
  for (;;) {
    const ssize_t got = ::read(src.Get(), block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ok = FailBool(errno);
      break;
    }
    if (got == 0) break;
    if (WriteFileHandle(dst.Get(), block, static_cast<std::int32_t>(got)) != got) {
      ok = false;
      break;
    }
  }
  if (ok && SyncToDisk(dst.Get()) != 0) ok = FailBool(errno);
  if (ok && ::renameat2(AT_FDCWD, scratch.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
    ok = FailBool(errno);
  if (!ok) {
    const int err = t_last_os_error;
    ::unlink(scratch.c_str());
    return FailBool(err);
  }
  if (::unlink(from.c_str()) != 0) return FailBool(errno);
  return true;
}

}  // namespace

int GetLastOSError() { return t_last_os_error; }
void SetLastOSError(int error) { t_last_os_error = error; }

std::int32_t OSErrorToEngineError(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
      return ENGINE_OSENOENT;
    case EMFILE:
    case ENFILE:
      return ENGINE_OSEMFILE;
    case EACCES:
    case EPERM:
    case EWOULDBLOCK:
    case EBUSY:
    case ETXTBSY:
    case EISDIR:
    case EROFS:
      return ENGINE_OSEACCES;
    case EBADF:
      return ENGINE_OSEBADF;
    case ENOMEM:
      return ENGINE_OSENOMEM;
    case ENODEV:
    case ENXIO:
      return ENGINE_OSENODEV;
    case EXDEV:
      return ENGINE_OSENOTSAM;
    case EEXIST:
      return ENGINE_TABLEEXISTS;
    default:
      return ENGINE_OSUNKNOWN;
  }
}

std::string ResolveDiskPath(std::string_view path) {
  const std::string ansi = TrimBlanks(path);
  const std::string exact = AnsiToUtf8(ansi);
  if (exact.empty() || PathExists(exact)) return exact;
  // Walk the components, keeping each that exists and replacing a missing
  // one by its case-insensitive twin when there is one.
  std::string resolved;
  std::size_t pos = 0;
  if (ansi[0] == '/') {
    resolved = "/";
    pos = 1;
  }
  bool lost = false;  // once a component is missing, keep the rest verbatim
  while (pos <= ansi.size()) {
    std::size_t next = ansi.find('/', pos);
    if (next == std::string::npos) next = ansi.size();
    const std::string part = ansi.substr(pos, next - pos);
    if (!part.empty()) {
      const std::string part_sys = AnsiToUtf8(part);
      std::string candidate = resolved + part_sys;
      if (!lost && !PathExists(candidate) && part != "." && part != "..") {
        const std::string twin = FindEntryIgnoringCase(resolved, part);
        if (!twin.empty()) {
          candidate = resolved + twin;
        } else {
          lost = true;
        }
      }
      resolved = candidate;
      if (next < ansi.size()) resolved += '/';
    } else if (next < ansi.size() && !resolved.empty() && resolved.back() != '/') {
      resolved += '/';
    }
    pos = next + 1;
  }
  return resolved;
}

int OpenFileHandle(std::string_view path, std::uint8_t mode) {
  const std::string sys = ResolveDiskPath(path);
  const int access = mode & 0x03;
  const int share = mode >> 4;
  const int flags = (access == 0   ? O_RDONLY
                     : access == 1 ? O_WRONLY
                                   : O_RDWR) |
                    O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  TOwnedFd fd(::open(sys.c_str(), flags));
  if (fd.Get() < 0) return Fail(errno);
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0) return Fail(errno);
  if (S_ISDIR(st.st_mode)) return Fail(EISDIR);
  if (!S_ISREG(st.st_mode)) return Fail(EACCES);
  if (access != 0 && !HasWriteBits(st.st_mode)) return Fail(EACCES);
  const int how = (share <= 1 ? LOCK_EX : LOCK_SH) | LOCK_NB;
  if (::flock(fd.Get(), how) != 0) return Fail(errno);
  ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
  ::posix_fadvise(fd.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
  return fd.Release();
}

int CreateFileHandle(std::string_view path, bool must_be_new) {
  const std::string sys = ResolveDiskPath(path);
  const int flags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (must_be_new ? O_EXCL : 0);
  TOwnedFd fd(::open(sys.c_str(), flags, 0666));
  if (fd.Get() < 0) return Fail(errno);
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0) return Fail(errno);
  if (!S_ISREG(st.st_mode)) return Fail(EACCES);
  if (!HasWriteBits(st.st_mode)) return Fail(EACCES);
  // Truncate only once nobody else holds the file.
  if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) return Fail(errno);
  if (::ftruncate(fd.Get(), 0) != 0) return Fail(errno);
  ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
  ::posix_fadvise(fd.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
  return fd.Release();
}

bool ReleaseFileHold(int handle) {
  if (::flock(handle, LOCK_UN) != 0) return FailBool(errno);
  return true;
}

int RetakeFileHold(int handle, std::string_view path) {
  if (::flock(handle, LOCK_EX | LOCK_NB) != 0) return Fail(errno);
  // The name may have been removed, or given to a new file, while the hold
  // was let go: then the descriptor's file is no one's any more. The name is
  // taken as it stands on disk (a name that needs its case resolved reads
  // as gone: the caller makes the file anew, which resolves it).
  const std::string sys = AnsiToUtf8(TrimBlanks(path));
  struct stat held;
  struct stat named;
  if (::fstat(handle, &held) != 0) {
    const int err = errno;
    ::flock(handle, LOCK_UN);
    return Fail(err);
  }
  if (::stat(sys.c_str(), &named) != 0 || named.st_dev != held.st_dev || named.st_ino != held.st_ino) {
    ::flock(handle, LOCK_UN);
    return 0;
  }
  if (held.st_size != 0 && ::ftruncate(handle, 0) != 0) {
    const int err = errno;
    ::flock(handle, LOCK_UN);
    return Fail(err);
  }
  return 1;
}

bool TakeFileHold(int handle) {
  if (::flock(handle, LOCK_EX | LOCK_NB) != 0) return FailBool(errno);
  return true;
}

bool FileHandleIdentity(int handle, std::uint64_t& device, std::uint64_t& inode) {
  struct stat st;
  if (::fstat(handle, &st) != 0) return FailBool(errno);
  device = st.st_dev;
  inode = st.st_ino;
  return true;
}

std::string SystemFileName(std::string_view path) { return AnsiToUtf8(TrimBlanks(path)); }

std::int64_t NamedFileSize(const std::string& system_name, std::uint64_t device, std::uint64_t inode) {
  struct stat named;
  if (::stat(system_name.c_str(), &named) != 0) return Fail(errno);
  if (named.st_dev != device || named.st_ino != inode) return -1;
  return named.st_size;
}

bool CloseFileHandle(int handle) {
  if (::close(handle) != 0) return FailBool(errno);
  return true;
}

std::int64_t FileHandleSize(int handle) {
  struct stat st;
  if (::fstat(handle, &st) != 0) return Fail(errno);
  return st.st_size;
}

std::int32_t ReadFileHandleAt(int handle, void* buffer, std::int32_t count, std::int64_t offset) {
  if (count < 0 || offset < 0) return Fail(EINVAL);
  auto* out = static_cast<char*>(buffer);
  std::int32_t done = 0;
  while (done < count) {
    const ssize_t got = ::pread(handle, out + done, static_cast<std::size_t>(count - done), offset + done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Fail(errno);
    if (got == 0) break;
    done += static_cast<std::int32_t>(got);
  }
  return done;
}

std::int32_t WriteFileHandleAt(int handle, const void* buffer, std::int32_t count, std::int64_t offset) {
  if (count < 0 || offset < 0) return Fail(EINVAL);
  const auto* in = static_cast<const char*>(buffer);
  std::int32_t done = 0;
  while (done < count) {
    const std::int64_t at = offset + done;
    const std::int64_t piece = std::min<std::int64_t>(count - done, kWritePieceBytes - at % kWritePieceBytes);
    const ssize_t put = ::pwrite(handle, in + done, static_cast<std::size_t>(piece), at);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return done > 0 ? done : Fail(errno);
    if (put == 0) break;
    done += static_cast<std::int32_t>(put);
  }
  return done;
}

std::int32_t WriteFileHandle(int handle, const void* buffer, std::int32_t count) {
  if (count < 0) return Fail(EINVAL);
  const auto* in = static_cast<const char*>(buffer);
  std::int32_t done = 0;
  while (done < count) {
    const ssize_t put = ::write(handle, in + done, static_cast<std::size_t>(count - done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return done > 0 ? done : Fail(errno);
    if (put == 0) break;
    done += static_cast<std::int32_t>(put);
  }
  return done;
}

bool SetEndOfFileHandle(int handle, std::int64_t size) {
  if (size < 0) return FailBool(EINVAL);
  if (::ftruncate(handle, static_cast<off_t>(size)) != 0) return FailBool(errno);
  return true;
}

bool FlushFileHandle(int handle) {
  if (SyncToDisk(handle) != 0) return FailBool(errno);
  return true;
}

bool FlushDiskFolder(std::string_view path) {
  const std::string sys = ResolveDiskPath(path);
  const std::size_t slash = sys.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : sys.substr(0, slash + 1);
  TOwnedFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() < 0) return FailBool(errno);
  if (SyncToDisk(fd.Get()) != 0) return FailBool(errno);
  return true;
}

bool LockFileRange(int handle, std::int64_t offset, std::int64_t length, bool read_lock) {
  struct flock fl {};
  fl.l_type = read_lock ? F_RDLCK : F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = static_cast<off_t>(length);
  if (::fcntl(handle, F_OFD_SETLK, &fl) != 0) return FailBool(errno);
  return true;
}

bool UnlockFileRange(int handle, std::int64_t offset, std::int64_t length) {
  struct flock fl {};
  fl.l_type = F_UNLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = static_cast<off_t>(length);
  if (::fcntl(handle, F_OFD_SETLK, &fl) != 0) return FailBool(errno);
  return true;
}

bool DeleteDiskFile(std::string_view path) {
  const std::string sys = ResolveDiskPath(path);
  struct stat st;
  if (::stat(sys.c_str(), &st) != 0) return FailBool(errno);
  if (S_ISDIR(st.st_mode)) return FailBool(EISDIR);
  // A read-only file is not deleted, as its attribute promises.
  if (!HasWriteBits(st.st_mode)) return FailBool(EACCES);
  TOwnedFd probe(ExclusiveProbe(sys));
  if (probe.Get() < 0) return false;
  if (::unlink(sys.c_str()) != 0) return FailBool(errno);
  return true;
}

bool MoveDiskFile(std::string_view old_path, std::string_view new_path) {
  const std::string from = ResolveDiskPath(old_path);
  const std::string to = ResolveDiskPath(new_path);
  struct stat from_st;
  if (::stat(from.c_str(), &from_st) != 0) return FailBool(errno);
  if (S_ISDIR(from_st.st_mode)) return FailBool(EISDIR);
  // A name that differs only in case names an existing file, unless it is
  // the very file being renamed (a change of case).
  std::string target = to;
  struct stat to_st;
  if (::stat(to.c_str(), &to_st) == 0) {
    if (to_st.st_dev != from_st.st_dev || to_st.st_ino != from_st.st_ino) return FailBool(EEXIST);
    target = AnsiToUtf8(TrimBlanks(new_path));
    if (target == from) return true;
  }
  TOwnedFd probe(ExclusiveProbe(from));
  if (probe.Get() < 0) return false;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EXDEV) return CopyAcrossDevices(from, target);
  if (errno == EEXIST && target != to) {
    // Case change on a case-insensitive file system: the kernel sees the
    // same name; a plain rename is safe since it is the same file.
    if (::rename(from.c_str(), target.c_str()) == 0) return true;
  }
  return FailBool(errno);
}

std::int32_t GetDiskFileAttributes(std::string_view path) {
  const std::string sys = ResolveDiskPath(path);
  struct stat st;
  if (::stat(sys.c_str(), &st) != 0) return Fail(errno);
  std::int32_t attrs = 0;
  if (!HasWriteBits(st.st_mode)) attrs |= kAttrReadOnly;
  if (S_ISDIR(st.st_mode))
    attrs |= kAttrDirectory;
  else
    attrs |= kAttrArchive;
  const std::size_t slash = sys.find_last_of('/');
  const std::string base = slash == std::string::npos ? sys : sys.substr(slash + 1);
  if (!base.empty() && base[0] == '.' && base != "." && base != "..") attrs |= kAttrHidden;
  return attrs;
}

std::int32_t DiskFileAge(std::string_view path) {
  const std::string sys = ResolveDiskPath(path);
  struct stat st;
  if (sys.empty() || ::stat(sys.c_str(), &st) != 0) return Fail(errno == 0 ? ENOENT : errno);
  if (S_ISDIR(st.st_mode)) return -1;
  struct tm t {};
  const time_t when = st.st_mtime;
  if (::localtime_r(&when, &t) == nullptr) return 0;
  const int year = t.tm_year + 1900;
  if (year < 1980 || year > 2107) return 0;
  const std::uint32_t date = (static_cast<std::uint32_t>(year - 1980) << 9) |
                             (static_cast<std::uint32_t>(t.tm_mon + 1) << 5) |
                             static_cast<std::uint32_t>(t.tm_mday);
  const std::uint32_t time = (static_cast<std::uint32_t>(t.tm_hour) << 11) |
                             (static_cast<std::uint32_t>(t.tm_min) << 5) |
                             static_cast<std::uint32_t>(t.tm_sec / 2);
  const std::uint32_t packed = (date << 16) | time;
  // Dates from 2044 on set the top bit; -1 stays reserved for "no file".
  return packed == 0xFFFFFFFFu ? 0 : static_cast<std::int32_t>(packed);
}

bool DiskFileExists(std::string_view path) { return DiskFileAge(path) != -1; }

std::int64_t DiskFileSizeAsNamed(std::string_view path) {
  const std::string sys = AnsiToUtf8(TrimBlanks(path));
  struct stat st;
  if (sys.empty() || ::stat(sys.c_str(), &st) != 0) return Fail(errno == 0 ? ENOENT : errno);
  if (!S_ISREG(st.st_mode)) return Fail(EISDIR);
  return st.st_size;
}

void ListDiskFiles(std::string_view mask, std::vector<std::string>& list, bool with_extensions) {
  list.clear();
  const std::string trimmed = TrimBlanks(mask);
  const std::size_t slash = trimmed.find_last_of('/');
  const std::string dir = slash == std::string::npos ? std::string() : trimmed.substr(0, slash + 1);
  std::string pattern = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
  if (pattern == "*.*") pattern = "*";
  const std::string sys_dir = dir.empty() ? std::string(".") : ResolveDiskPath(dir);
  DIR* d = ::opendir(sys_dir.c_str());
  if (d == nullptr) return;
  while (dirent* e = ::readdir(d)) {
    const std::string entry = e->d_name;
    if (entry.empty() || entry[0] == '.') continue;
    struct stat st;
    if (::stat((sys_dir + "/" + entry).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const std::string ansi = Utf8ToAnsi(entry);
    if (!MatchFileMask(ansi, pattern, true)) continue;
    if (with_extensions) {
      list.push_back(ansi);
    } else {
      const std::size_t dot = ansi.find_last_of('.');
      list.push_back(dot == std::string::npos ? ansi : ansi.substr(0, dot));
    }
  }
  ::closedir(d);
  std::sort(list.begin(), list.end());
}

}  // namespace engine
