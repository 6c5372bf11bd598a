// Replacing a table's files: the swap marker and the forward path of the
// swap (table_swap.h gives the steps; table_swap_recover.cpp the way back
// and the recovery of a swap a dead process left behind).
//
// The marker "<table>.SWP" lies in the table's folder. Byte layout (integers
// little-endian):
//   0   4  magic "TSWP"
//   4   1  phase: 1 files are moving, 2 every new file is in place (this one
//          byte is rewritten in place when step 3 ends; it is outside the
//          checksum)
//   5   1  layout version, 1
//   6   1  backup names: 0 ".DBK" ".IBK" ".BBK", 1 ".DUP" ".IUP" ".BUP",
//          2 ".DRB" ".IRB" ".BRB"
//   7   1  keep backups: 1 yes, 0 delete them at the end
//   8   1  old files: bit 0 ".DAT", bit 1 ".IDX", bit 2 ".BLB" existed when
//          the swap began and are replaced (a swap that keeps the files it
//          has no new one for leaves their bits clear)
//   9   1  n, the number of new files (1 to 3)
//   10  .. n entries: kind (1 byte: 0 ".DAT", 1 ".IDX", 2 ".BLB"), path
//          length (2 bytes), the new file's full path before the swap
//          (length bytes, no terminator)
//   ..  4  FNV-1a checksum of bytes 5 up to the end of the entries
// The marker is written whole and flushed (file and folder) before the
// first rename, so a marker that does not read back whole means that no
// file has moved yet. While a swap runs, its process holds an exclusive
// open-description lock on the marker; a recovery finding the lock taken
// leaves the table alone (the swap is alive) and reports the table in use.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include "engine/base/errors.h"
#include "engine/core/maintenance/restructure_internal.h"
#include "engine/core/maintenance/table_swap.h"
#include "engine/files/disk_sync.h"
#include "engine/files/support.h"

namespace engine {
namespace swap_detail {
namespace {

constexpr std::array<std::uint8_t, 4> kMagic = {'T', 'S', 'W', 'P'};
constexpr std::uint8_t kLayoutVersion = 1;
constexpr std::size_t kFixedPart = 10;
constexpr std::string_view kBackupExtensions[kSwapFileKinds] = {".DBK", ".IBK", ".BBK"};
constexpr std::string_view kUpgradeExtensions[kSwapFileKinds] = {".DUP", ".IUP", ".BUP"};
constexpr std::string_view kRepairExtensions[kSwapFileKinds] = {".DRB", ".IRB", ".BRB"};
constexpr std::string_view kCopyExtensions[kSwapFileKinds] = {".SWD", ".SWI", ".SWB"};

std::atomic<TSwapStepHook> step_hook{nullptr};

std::uint32_t Checksum(std::span<const std::uint8_t> bytes) {
  std::uint32_t hash = 2166136261u;
  for (std::uint8_t b : bytes) {
    hash ^= b;
    hash *= 16777619u;
  }
  return hash;
}

std::string PathWith(std::string_view folder, std::string_view table, std::string_view extension) {
  return std::string(folder) + ChangeOrAddFileExt(table, ".DAT", extension);
}

TEngineErrorCode CodeOfErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return ENGINE_OSENOENT;
    case EACCES:
    case EPERM:
    case EBUSY:
    case EROFS:
    case ETXTBSY:
      return ENGINE_OSEACCES;
    case EMFILE:
    case ENFILE:
      return ENGINE_OSEMFILE;
    case ENOMEM:
      return ENGINE_OSENOMEM;
    case EXDEV:
      return ENGINE_OSENOTSAM;
    case ENOSPC:
    case EDQUOT:
    case EIO:
      return ENGINE_WRITEERR;
    default:
      return ENGINE_OSUNKNOWN;
  }
}

void CallHook(int step) {
  if (TSwapStepHook hook = step_hook.load()) hook(step);
}

void WriteWhole(int fd, std::span<const std::uint8_t> bytes, std::int64_t offset, std::string_view folder,
                std::string_view table, const std::string& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<std::int64_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) RaiseFileError(n < 0 ? errno : EIO, folder, table, "write", path);
    done += static_cast<std::size_t>(n);
  }
}

void SyncDescriptor(int fd, std::string_view folder, std::string_view table, const std::string& path) {
  if (SyncToDisk(fd) != 0) RaiseFileError(errno, folder, table, "flush", path);
}

// Flushes a file's content to disk before its rename is made durable.
void SyncFile(const std::string& path, std::string_view folder, std::string_view table) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) RaiseFileError(errno, folder, table, "open", path);
  const int result = SyncToDisk(fd);
  const int error = errno;
  ::close(fd);
  if (result != 0) RaiseFileError(error, folder, table, "flush", path);
}

}  // namespace

void CopyFile(const std::string& from, const std::string& to, std::string_view folder, std::string_view table) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) RaiseFileError(errno, folder, table, "open", from);
  struct stat info {};
  const mode_t mode = ::fstat(in, &info) == 0 ? (info.st_mode & 0777) : 0644;
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (out < 0) {
    const int error = errno;
    ::close(in);
    RaiseFileError(error, folder, table, "create", to);
  }
  struct TCloser {
    int a, b;
    ~TCloser() {
      ::close(a);
      ::close(b);
    }
  } closer{in, out};
  std::array<std::uint8_t, 65536> buffer;
  std::int64_t offset = 0;
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) RaiseFileError(errno, folder, table, "read", from);
    if (n == 0) break;
    WriteWhole(out, std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)), offset, folder,
               table, to);
    offset += n;
  }
  SyncDescriptor(out, folder, table, to);
}

namespace {

// Step 3 for one file: a rename; across file systems a copy that takes the
// table's name only once it is whole on disk, then the source goes.
void MoveIn(const std::string& source, std::size_t kind, std::string_view folder, std::string_view table) {
  const std::string target = OwnPath(folder, table, kind);
  SyncFile(source, folder, table);
  if (::rename(source.c_str(), target.c_str()) == 0) return;
  if (errno != EXDEV) RaiseFileError(errno, folder, table, "rename", source);
  const std::string copy = CopyPath(folder, table, kind);
  CopyFile(source, copy, folder, table);
  RenamePath(copy, target, folder, table);
  // The source is a work file of the new table; one left behind is harmless.
  ::unlink(source.c_str());
}

}  // namespace

// ---- Names ----------------------------------------------------------------------------

int KindOfExtension(std::string_view extension) {
  for (std::size_t k = 0; k < kSwapFileKinds; ++k) {
    const std::string_view own = kOwnExtensions[k];
    if (own.size() != extension.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < own.size() && same; ++i)
      same = own[i] == static_cast<char>(std::toupper(static_cast<unsigned char>(extension[i])));
    if (same) return static_cast<int>(k);
  }
  return -1;
}

std::string OwnPath(std::string_view folder, std::string_view table, std::size_t kind) {
  return PathWith(folder, table, kOwnExtensions[kind]);
}

std::string BackupPath(std::string_view folder, std::string_view table, std::size_t kind,
                       TSwapBackupKind backup_kind) {
  switch (backup_kind) {
    case TSwapBackupKind::kUpgrade:
      return PathWith(folder, table, kUpgradeExtensions[kind]);
    case TSwapBackupKind::kRepair:
      return PathWith(folder, table, kRepairExtensions[kind]);
    case TSwapBackupKind::kBackup:
      break;
  }
  return PathWith(folder, table, kBackupExtensions[kind]);
}

std::string CopyPath(std::string_view folder, std::string_view table, std::size_t kind) {
  return PathWith(folder, table, kCopyExtensions[kind]);
}

std::string MarkerPath(std::string_view folder, std::string_view table) { return PathWith(folder, table, ".SWP"); }

// ---- The marker ----------------------------------------------------------------------------

std::vector<std::uint8_t> EncodeMarker(const TSwapMarker& marker) {
  std::vector<std::uint8_t> bytes(kMagic.begin(), kMagic.end());
  bytes.push_back(marker.phase);
  bytes.push_back(kLayoutVersion);
  bytes.push_back(static_cast<std::uint8_t>(marker.backup_kind));
  bytes.push_back(marker.keep_backup ? 1 : 0);
  bytes.push_back(marker.old_files);
  bytes.push_back(static_cast<std::uint8_t>(marker.new_files.size()));
  for (const auto& [kind, path] : marker.new_files) {
    bytes.push_back(kind);
    const auto length = static_cast<std::uint16_t>(path.size());
    bytes.push_back(static_cast<std::uint8_t>(length & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(length >> 8));
    bytes.insert(bytes.end(), path.begin(), path.end());
  }
  const std::uint32_t sum = Checksum(std::span<const std::uint8_t>(bytes).subspan(kMarkerPhaseOffset + 1));
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(sum >> (8 * i)));
  return bytes;
}

bool DecodeMarker(std::span<const std::uint8_t> bytes, TSwapMarker& marker) {
  if (bytes.size() < kFixedPart + 4) return false;
  if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) return false;
  const std::span<const std::uint8_t> body = bytes.first(bytes.size() - 4);
  std::uint32_t stored = 0;
  for (int i = 0; i < 4; ++i) stored |= static_cast<std::uint32_t>(bytes[bytes.size() - 4 + i]) << (8 * i);
  if (Checksum(body.subspan(kMarkerPhaseOffset + 1)) != stored) return false;
  TSwapMarker result;
  result.phase = body[4];
  if ((result.phase != kPhaseMoving && result.phase != kPhaseInPlace) || body[5] != kLayoutVersion) return false;
  if (body[6] > 2 || body[7] > 1 || body[8] > 7) return false;
  result.backup_kind = static_cast<TSwapBackupKind>(body[6]);
  result.keep_backup = body[7] == 1;
  result.old_files = body[8];
  const std::size_t count = body[9];
  if (count == 0 || count > kSwapFileKinds) return false;
  std::size_t at = kFixedPart;
  std::uint8_t seen = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (at + 3 > body.size()) return false;
    const std::uint8_t kind = body[at];
    const std::size_t length = body[at + 1] | (static_cast<std::size_t>(body[at + 2]) << 8);
    at += 3;
    if (kind >= kSwapFileKinds || (seen & (1u << kind)) != 0 || length == 0 || at + length > body.size())
      return false;
    seen = static_cast<std::uint8_t>(seen | (1u << kind));
    result.new_files.emplace_back(kind, std::string(reinterpret_cast<const char*>(body.data() + at), length));
    at += length;
  }
  if (at != body.size()) return false;
  marker = std::move(result);
  return true;
}

// ---- File operations ----------------------------------------------------------------------

bool PathExists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

void SyncFolder(std::string_view folder, std::string_view table) {
  const std::string path = folder.empty() ? std::string(".") : std::string(folder);
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) RaiseFileError(errno, folder, table, "open folder", path);
  const int result = SyncToDisk(fd);
  const int error = errno;
  ::close(fd);
  if (result != 0) RaiseFileError(error, folder, table, "flush folder", path);
}

void RaiseFileError(int error, std::string_view folder, std::string_view table, std::string_view what,
                    std::string_view path) {
  const std::string detail = std::string(what) + " " + std::string(path) + ": " + std::strerror(error);
  SignalEngineError(CodeOfErrno(error), {.database = folder, .table = table, .detail = detail});
}

void RenamePath(const std::string& from, const std::string& to, std::string_view folder, std::string_view table) {
  if (::rename(from.c_str(), to.c_str()) != 0) RaiseFileError(errno, folder, table, "rename", from);
}

void RemovePath(const std::string& path, std::string_view folder, std::string_view table) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) RaiseFileError(errno, folder, table, "delete", path);
}

TMarkerHold::~TMarkerHold() { Reset(); }

void TMarkerHold::Reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool TMarkerHold::Acquire(const std::string& path, bool create, std::string_view folder, std::string_view table) {
  Reset();
  const int flags = O_RDWR | O_CLOEXEC | (create ? (O_CREAT | O_EXCL) : 0);
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) {
    if (!create && errno == ENOENT) return false;
    if (create && errno == EEXIST) return false;
    RaiseFileError(errno, folder, table, create ? "create" : "open", path);
  }
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EAGAIN || error == EACCES) return false;
    RaiseFileError(error, folder, table, "lock", path);
  }
  fd_ = fd;
  return true;
}

std::vector<std::uint8_t> ReadAll(int fd, std::string_view folder, std::string_view table, const std::string& path) {
  std::vector<std::uint8_t> bytes;
  std::array<std::uint8_t, 4096> buffer;
  std::int64_t offset = 0;
  for (;;) {
    const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) RaiseFileError(errno, folder, table, "read", path);
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + n);
    offset += n;
    // A marker is a few hundred bytes; anything far bigger is not one.
    if (bytes.size() > 65536) break;
  }
  return bytes;
}

TSwapStepHook StepHook() { return step_hook.load(); }

}  // namespace swap_detail

using namespace swap_detail;

void SetTableSwapStepHook(TSwapStepHook hook) { step_hook.store(hook); }

void SwapTableFiles(const TTableSwapPlan& plan) {
  const std::string_view folder = plan.folder;
  const std::string_view table = plan.table;
  // A swap a dead process left behind is settled first.
  RecoverTableSwap(folder, table);

  TSwapMarker marker;
  marker.backup_kind = plan.backup_kind;
  marker.keep_backup = plan.keep_backup;
  std::uint8_t kinds = 0;
  for (const TTableSwapFile& file : plan.files) {
    const int kind = KindOfExtension(file.extension);
    if (kind < 0 || (kinds & (1u << kind)) != 0 || file.new_path.empty() || file.new_path.size() > 65535) {
      SignalEngineError(ENGINE_OSENOENT,
                        {.database = folder, .table = table, .detail = "table swap: bad file " + file.extension});
    }
    if (!PathExists(file.new_path)) RaiseFileError(ENOENT, folder, table, "find", file.new_path);
    kinds = static_cast<std::uint8_t>(kinds | (1u << kind));
    marker.new_files.emplace_back(static_cast<std::uint8_t>(kind), file.new_path);
  }
  if ((kinds & 1u) == 0 && !plan.keep_unlisted) {
    SignalEngineError(ENGINE_OSENOENT, {.database = folder, .table = table, .detail = "table swap: no data file"});
  }
  for (std::size_t k = 0; k < kSwapFileKinds; ++k) {
    if (plan.keep_unlisted && (kinds & (1u << k)) == 0) continue;
    if (PathExists(OwnPath(folder, table, k))) marker.old_files = static_cast<std::uint8_t>(marker.old_files | (1u << k));
  }
  // The backup names must be free: an older backup of the table is
  // replaced, and a copy a dead swap left half-made goes.
  for (std::size_t k = 0; k < kSwapFileKinds; ++k) {
    RemovePath(BackupPath(folder, table, k, plan.backup_kind), folder, table);
    RemovePath(CopyPath(folder, table, k), folder, table);
  }

  const std::string marker_path = MarkerPath(folder, table);
  TMarkerHold hold;
  if (!hold.Acquire(marker_path, true, folder, table)) {
    SignalEngineError(ENGINE_OSEACCES, {.database = folder, .table = table, .detail = "another swap runs"});
  }
  try {
    // 1. The plan, on disk before anything moves.
    WriteWhole(hold.Descriptor(), EncodeMarker(marker), 0, folder, table, marker_path);
    SyncDescriptor(hold.Descriptor(), folder, table, marker_path);
    SyncFolder(folder, table);
    CallHook(1);
    // 2. The old files to their backup names.
    for (std::size_t k = 0; k < kSwapFileKinds; ++k) {
      if ((marker.old_files & (1u << k)) == 0) continue;
      RenamePath(OwnPath(folder, table, k), BackupPath(folder, table, k, plan.backup_kind), folder, table);
    }
    SyncFolder(folder, table);
    CallHook(2);
    // 3. The new files in.
    for (const auto& [kind, path] : marker.new_files) MoveIn(path, kind, folder, table);
    SyncFolder(folder, table);
    CallHook(3);
  } catch (...) {
    try {
      RollBack(folder, table, marker);
    } catch (...) {
      // The marker stays: the next open of the table finishes the way back.
    }
    throw;
  }
  // The new table is whole in place: from here a dead process is rolled
  // forward.
  const std::uint8_t in_place = kPhaseInPlace;
  WriteWhole(hold.Descriptor(), std::span<const std::uint8_t>(&in_place, 1), kMarkerPhaseOffset, folder, table,
             marker_path);
  SyncDescriptor(hold.Descriptor(), folder, table, marker_path);
  // 4. Backups go when none is kept.
  if (!plan.keep_backup) {
    for (std::size_t k = 0; k < kSwapFileKinds; ++k) {
      if ((marker.old_files & (1u << k)) != 0)
        RemovePath(BackupPath(folder, table, k, plan.backup_kind), folder, table);
    }
    SyncFolder(folder, table);
  }
  CallHook(4);
  // 5. The marker.
  RemovePath(marker_path, folder, table);
  SyncFolder(folder, table);
  hold.Reset();
  CallHook(5);
}

}  // namespace engine
