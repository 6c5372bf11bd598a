// The disk file object: one descriptor per file and process, opened at the
// first handle and closed at the last. Reads at an offset and reads of the
// head come from a shared read-only mapping of the file where the file held
// the bytes at the last look at its size (no system call once a page is in
// memory; another process's writes show as soon as they are done, as they
// do to a read call), else from a read call. Writes of bytes the file holds
// already are stores through a writable mapping of their own
// (file_disk_store.cpp), the others write calls.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/base/errors.h"
#include "engine/files/fault_points.h"
#include "engine/files/file_objects.h"

namespace engine {

TPhysicalFile::TPhysicalFile(std::string file_name) : TAbstractFile(std::move(file_name), false) {}

TPhysicalFile::~TPhysicalFile() { CloseOS(); }

void TPhysicalFile::CloseOS() {
  Unmap();
  unmappable_ = false;
  if (os_handle_ < 0) return;
  CloseFileHandle(os_handle_);
  os_handle_ = -1;
  hold_released_ = false;
  identity_known_ = false;
  own_head_known_ = false;
  writer_size_ = -1;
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
  position_ = 0;
  read_only = false;
  read_only_attribute = false;
  delete_on_close_ = false;
  hold_released_ = false;
  const std::int32_t id = TAbstractFile::CreateFile(must_be_new);
  if (id < 0) CloseOS();
  return id;
}

bool TPhysicalFile::ReleaseHold() {
  TEngineLockHold hold(lock_);
  if (os_handle_ < 0 || hold_released_ || !exclusive || temporary) return false;
  if (!ReleaseFileHold(os_handle_)) return false;
  hold_released_ = true;
  return true;
}

bool TPhysicalFile::RetakeHold() {
  TEngineLockHold hold(lock_);
  if (os_handle_ < 0 || !hold_released_) return false;
  // Emptying the file is a change, as the create it stands for.
  FileFaultPoint();
  const int kept = RetakeFileHold(os_handle_, file_name_);
  if (kept < 0) return false;
  if (kept == 0) {
    // The name leads elsewhere now: a new file under it, on a descriptor
    // every open handle of this object shares from here on.
    Unmap();
    unmappable_ = false;
    identity_known_ = false;
    CloseFileHandle(os_handle_);
    os_handle_ = CreateFileHandle(file_name_, false);
    if (os_handle_ < 0) return false;
  }
  HoldRetaken();
  return true;
}

std::int64_t TPhysicalFile::KeptSizeAsNamed() {
  TEngineLockHold hold(lock_);
  return KeptSizeLocked();
}

// The caller keeps the file from being cut (see TFileHandler::ReadKeptHead):
// the bytes below the size the name showed are all there to be read from
// the mapping. A file that cannot be mapped is read with one call.
std::int64_t TPhysicalFile::ReadKeptHead(void* buffer, std::int32_t count) {
  TEngineLockHold hold(lock_);
  const std::int64_t size = KeptSizeLocked();
  if (size <= 0 || count <= 0) return size;
  const auto wanted = static_cast<std::int32_t>(std::min<std::int64_t>(count, size));
  if (MapFile(wanted)) {
    std::memcpy(buffer, map_.load(std::memory_order_relaxed), static_cast<std::size_t>(wanted));
    return size;
  }
  return ReadFileHandleAt(os_handle_, buffer, wanted, 0) == wanted ? size : -1;
}

std::int64_t TPhysicalFile::KeptSizeLocked() {
  if (os_handle_ < 0 || !hold_released_) return -1;
  if (!identity_known_) {
    if (!FileHandleIdentity(os_handle_, device_, inode_)) return -1;
    identity_known_ = true;
  }
  // The name in the system's form, made again only when the name changed.
  if (kept_name_ != file_name_) {
    kept_system_name_ = SystemFileName(file_name_);
    kept_name_ = file_name_;
  }
  return NamedFileSize(kept_system_name_, device_, inode_);
}

// The caller saw the name lead to this file, judged its bytes, and no one
// can have taken it since: the hold alone is taken back (no look at the
// name, no cut: the bytes stay as the caller saw them).
bool TPhysicalFile::RetakeCheckedHold() {
  TEngineLockHold hold(lock_);
  if (os_handle_ < 0 || !hold_released_) return false;
  FileFaultPoint();
  if (!TakeFileHold(os_handle_)) return false;
  HoldRetaken();
  return true;
}

bool TPhysicalFile::UseKept() {
  TEngineLockHold hold(lock_);
  if (os_handle_ < 0 || !hold_released_) return false;
  FileFaultPoint();
  ForgetKeptState();
  return true;
}

void TPhysicalFile::HoldRetaken() {
  hold_released_ = false;
  ForgetKeptState();
}

void TPhysicalFile::ForgetKeptState() {
  position_ = 0;
  size_ = 0;
  // The file was emptied, or others wrote it while it was let go: no
  // mapped byte is read before the size is looked at again, nor stored
  // before its holes are.
  mapped_bytes_.store(0, std::memory_order_release);
  ForgetSolidBytes();
  own_head_known_ = false;
  writer_size_ = -1;
}

std::int32_t TPhysicalFile::OpenHandle() {
  TEngineLockHold hold(lock_);
  // The new handle's table may have read a head written elsewhere, which
  // it will not take for a change: no size kept from before is trusted.
  writer_size_ = -1;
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
    position_ = 0;
    delete_on_close_ = temporary;
    if (temporary) {
      if (FileHandleIdentity(fd, device_, inode_)) {
        identity_known_ = true;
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
    ClearRanges();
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
  const std::int32_t got = ReadFileHandleAt(os_handle_, buffer, count, position_);
  if (got > 0) position_ += got;
  return got;
}

// A copy from the mapping, else one pread at the offset, outside the
// object's lock: the lock orders the shared position (not used here), the
// held-range list, the mapping's size and the descriptor's opening and
// closing. The caller's handle is open, so the descriptor and the mapping
// were set under the lock before that handle was handed out and go only
// once the last handle closes: the descriptor stays the same for the whole
// read, and a mapping the file outgrows meanwhile stays mapped beside the
// grown one.
// Ordering against this process's writes to the same bytes is the range
// locks' task, as it is against other processes. Bytes past the mapped size
// are asked for under the lock: the size is looked at again (the file may
// have grown) and what lies past the end comes from a read call, whose
// short count the caller judges. A read longer than a page (a scan's
// block) takes the read call: on a file not in memory the system's
// read-ahead then serves it in one go, where the mapping would fault page
// by page.
std::int32_t TPhysicalFile::ReadAt(std::int32_t /*id*/, void* buffer, std::int32_t count, std::int64_t offset) {
  const int handle = os_handle_;
  if (handle < 0) {
    SetLastOSError(EBADF);
    return -1;
  }
  if (count > kMappedReadBytes) return ReadFileHandleAt(handle, buffer, count, offset);
  if (CopyMapped(offset, buffer, count)) return count;
  if (count > 0 && offset >= 0) {
    TEngineLockHold hold(lock_);
    if (os_handle_ >= 0 && offset <= kFileMapBytes - count && MapTo(offset + count) &&
        CopyMapped(offset, buffer, count)) {
      return count;
    }
  }
  return ReadFileHandleAt(handle, buffer, count, offset);
}

const std::uint8_t* TPhysicalFile::MappedBytes(std::int64_t offset, std::int32_t count) const {
  // The size is read first: the mapping stored before it holds it.
  const std::int64_t mapped = mapped_bytes_.load(std::memory_order_acquire);
  if (count <= 0 || offset < 0 || offset > mapped - count) return nullptr;
  return map_.load(std::memory_order_acquire) + offset;
}

bool TPhysicalFile::CopyMapped(std::int64_t offset, void* buffer, std::int32_t count) const {
  const std::uint8_t* bytes = MappedBytes(offset, count);
  if (bytes == nullptr) return false;
  std::memcpy(buffer, bytes, static_cast<std::size_t>(count));
  return true;
}

std::int64_t TPhysicalFile::WriterSize(bool head_written_here) {
  TEngineLockHold hold(lock_);
  if (head_written_here && writer_size_ >= 0) return writer_size_;
  const std::int64_t size = os_handle_ < 0 ? -1 : FileHandleSize(os_handle_);
  if (size < 0) {
    writer_size_ = -1;
    return 0;
  }
  writer_size_ = size;
  return size;
}

void TPhysicalFile::RecheckSize() {
  TEngineLockHold hold(lock_);
  writer_size_ = -1;
  if (map_.load(std::memory_order_relaxed) != nullptr) MapTo(0);
  ForgetSolidBytes();
}

std::int32_t TPhysicalFile::Write(std::int32_t /*id*/, const void* buffer, std::int32_t count) {
  TEngineLockHold hold(lock_);
  if (os_handle_ < 0) {
    SetLastOSError(EBADF);
    return -1;
  }
  FileFaultPoint();
  if (count == 0) {
    if (!SetEndOfFileHandle(os_handle_, position_)) return -1;
    // Mapped bytes past the new end must not be read (a mapped page wholly
    // beyond the end faults).
    if (position_ < mapped_bytes_.load(std::memory_order_relaxed)) {
      mapped_bytes_.store(position_, std::memory_order_release);
    }
    NoteCut(position_);
    if (position_ < kHeadWrittenBytes) own_head_known_ = false;
    if (writer_size_ >= 0) writer_size_ = position_;
    return 0;
  }
  // Bytes the file holds already are stored through the writable mapping
  // (file_disk_store.cpp); the others go with the write call.
  if (StoreMapped(position_, buffer, count)) {
    NoteOwnWrite(position_, buffer, count);
    position_ += count;
    return count;
  }
  const std::int32_t put = WriteFileHandleAt(os_handle_, buffer, count, position_);
  if (put > 0) {
    NoteWritten(position_, put);
    NoteOwnWrite(position_, buffer, put);
    position_ += put;
  }
  return put;
}

void TPhysicalFile::NoteOwnWrite(std::int64_t offset, const void* bytes, std::int64_t count) {
  if (writer_size_ >= 0) writer_size_ = std::max(writer_size_, offset + count);
  if (offset >= kHeadWrittenBytes) return;
  own_head_known_ = offset == 0 && count >= kHeadWrittenBytes;
  if (own_head_known_) std::memcpy(own_head_.data(), bytes, own_head_.size());
}

bool TPhysicalFile::HeadWrittenHere() {
  TEngineLockHold hold(lock_);
  if (!own_head_known_ || os_handle_ < 0) return false;
  std::array<std::uint8_t, kHeadWrittenBytes> head{};
  const bool read = CopyMapped(0, head.data(), kHeadWrittenBytes) ||
                    ReadFileHandleAt(os_handle_, head.data(), kHeadWrittenBytes, 0) == kHeadWrittenBytes;
  return read && head == own_head_;
}

// Mapped head bytes are copied outside the object's lock, as ReadAt copies
// them (the same reasons hold: the caller's handle keeps the mapping). The
// change counters of a table are read here at every lock it takes: the
// sessions of a server would otherwise queue for this lock at each request.
std::int32_t TPhysicalFile::ReadHead(std::int32_t /*id*/, void* buffer, std::int32_t count) {
  if (CopyMapped(0, buffer, count)) return count;
  TEngineLockHold hold(lock_);
  if (os_handle_ < 0) {
    SetLastOSError(EBADF);
    return -1;
  }
  if (CopyMapped(0, buffer, count)) return count;
  if (count > 0 && MapTo(count) && CopyMapped(0, buffer, count)) return count;
  return ReadFileHandleAt(os_handle_, buffer, count, 0);
}

bool TPhysicalFile::MapTo(std::int64_t end) {
  if (unmappable_) return false;
  const std::int64_t size = FileHandleSize(os_handle_);
  if (size < 0) {
    mapped_bytes_.store(0, std::memory_order_release);
    return false;
  }
  if (map_.load(std::memory_order_relaxed) == nullptr && size < end) return false;
  // A file that grew past its mapping has the mapping grown first: a reader
  // that sees the new size sees the mapping that holds it.
  if (!MapFile(std::min(size, kFileMapBytes))) {
    // A mapping that cannot grow still serves the bytes it holds.
    if (map_.load(std::memory_order_relaxed) == nullptr) return false;
  }
  const std::int64_t mapped = std::min(size, map_length_);
  mapped_bytes_.store(mapped, std::memory_order_release);
  return mapped >= end;
}

std::int64_t FileMapLength(std::int64_t bytes) {
  std::int64_t length = std::int64_t{64} << 10;
  while (length < bytes && length < kFileMapBytes) length *= 2;
  return length;
}

bool TPhysicalFile::MapFile(std::int64_t bytes) {
  const std::uint8_t* current = map_.load(std::memory_order_relaxed);
  if (current != nullptr && map_length_ >= bytes) return true;
  if (unmappable_ || os_handle_ < 0 || bytes > kFileMapBytes) return false;
  const std::int64_t length = FileMapLength(bytes);
  void* map = MAP_FAILED;
  if (current != nullptr) {
    // Grown where it lies when the address space after it is free: the
    // readers' pointers stay good and no second mapping is kept.
    map = ::mremap(const_cast<std::uint8_t*>(current), static_cast<std::size_t>(map_length_),
                   static_cast<std::size_t>(length), 0);
  }
  if (map == MAP_FAILED) {
    map = ::mmap(nullptr, static_cast<std::size_t>(length), PROT_READ, MAP_SHARED, os_handle_, 0);
    if (map == MAP_FAILED) {
      // Read with system calls from now on (or, grown, through the
      // mapping held: it serves the bytes it reaches).
      if (current == nullptr) unmappable_ = true;
      return false;
    }
    // Readers may be copying from the outgrown mapping or hold pointers
    // into it: it goes when the file closes.
    if (current != nullptr) outgrown_maps_.emplace_back(current, map_length_);
  }
  // The mapping serves reads of a page at most, at scattered places
  // (headers, index pages, blob blocks): a fault reads in just its page.
  // The system's default would read a large window around every fault,
  // which on a file not in memory costs far more than the page (opening a
  // table reads its deleted-record keys this way) and of which a scan's own
  // longer reads get nothing: they take the read call and its read-ahead.
  ::madvise(map, static_cast<std::size_t>(length), MADV_RANDOM);
  map_length_ = length;
  map_.store(static_cast<const std::uint8_t*>(map), std::memory_order_release);
  return true;
}

void TPhysicalFile::Unmap() {
  UnmapWritable();
  mapped_bytes_.store(0, std::memory_order_release);
  const std::uint8_t* map = map_.exchange(nullptr, std::memory_order_relaxed);
  if (map != nullptr) ::munmap(const_cast<std::uint8_t*>(map), static_cast<std::size_t>(map_length_));
  map_length_ = 0;
  for (const auto& [outgrown, length] : outgrown_maps_) {
    ::munmap(const_cast<std::uint8_t*>(outgrown), static_cast<std::size_t>(length));
  }
  outgrown_maps_.clear();
}

bool TPhysicalFile::Flush() {
  TEngineLockHold hold(lock_);
  FileFaultPoint();
  return os_handle_ >= 0 && FlushFileHandle(os_handle_);
}

std::int64_t TPhysicalFile::Seek(std::int32_t /*id*/, int origin, std::int64_t offset) {
  TEngineLockHold hold(lock_);
  if (os_handle_ < 0) return -1;
  if (origin != kSeekFromBeginning && origin != kSeekFromCurrent && origin != kSeekFromEnd) return position_;
  std::int64_t moved = 0;
  bool size_failed = false;
  const auto size_of = [&] {
    const std::int64_t size = FileHandleSize(os_handle_);
    size_failed = size < 0;
    return size;
  };
  if (!SeekTarget(origin, offset, position_, size_of, moved) || moved < 0) {
    if (!size_failed) SetLastOSError(EINVAL);
    return -1;
  }
  position_ = moved;
  return position_;
}

// The operating-system calls of the range locks run outside the object's
// lock, which the other threads' reads and locks need: the range stays in
// the held list, marked settling, until its call is done, so no other thread
// of the process places or releases any of its bytes meanwhile (they wait
// for it as for any held range). The descriptor stays the same while the
// caller's handle is open (see ReadAt).
bool TPhysicalFile::LockRange(std::int32_t owner, std::int64_t offset, std::int64_t length) {
  int handle = -1;
  bool read_lock = false;
  {
    TEngineLockHold hold(lock_);
    if (os_handle_ < 0) {
      LastLockRefusal() = {};
      return false;
    }
    if (!MayLock(offset, length)) return false;
    AddRange(owner, offset, length, true);
    handle = os_handle_;
    // A descriptor opened for reading only cannot hold a write lock.
    read_lock = read_only;
  }
  const bool placed = LockFileRange(handle, offset, length, read_lock);
  TEngineLockHold hold(lock_);
  SettleRange(offset, placed);
  if (!placed) LastLockRefusal() = {this, offset, offset + length - 1, false};
  return placed;
}

bool TPhysicalFile::UnlockRange(std::int64_t offset, std::int64_t length) {
  int handle = -1;
  {
    TEngineLockHold hold(lock_);
    const auto it = FindRange(offset, length);
    // A range other handles share goes with its last share (UnlockShared).
    if (it == locks_.end() || os_handle_ < 0 || SharedWithOthers(it->first) || !MarkSettling(it, length, true)) {
      return false;
    }
    handle = os_handle_;
  }
  const bool released = UnlockFileRange(handle, offset, length);
  TEngineLockHold hold(lock_);
  SettleRange(offset, !released);
  return released;
}

bool TPhysicalFile::UnlockRangeRun(std::int32_t owner, std::int64_t offset, std::int64_t length) {
  int handle = -1;
  {
    TEngineLockHold hold(lock_);
    const auto first = FindRun(owner, offset, length);
    if (first == locks_.end() || os_handle_ < 0 || !MarkSettling(first, length, true)) return false;
    handle = os_handle_;
  }
  const bool released = UnlockFileRange(handle, offset, length);
  TEngineLockHold hold(lock_);
  const auto first = locks_.find(offset);
  if (first == locks_.end()) return released;
  if (released) {
    EraseRun(first, length);
  } else {
    MarkSettling(first, length, false);
  }
  return released;
}

// The call over both ranges and the gap between them runs inside the
// object's lock: a range another thread placed in the gap meanwhile would
// go with it otherwise. It is one non-blocking call; a range of the gap
// that another thread is placing (settling) is in the list already and
// sends the pair the two-call way.
bool TPhysicalFile::UnlockRangePair(std::int64_t low, std::int64_t low_length, std::int64_t high,
                                    std::int64_t high_length) {
  {
    TEngineLockHold hold(lock_);
    const auto first = FindRange(low, low_length);
    const auto second = FindRange(high, high_length);
    if (os_handle_ >= 0 && first != locks_.end() && second != locks_.end() && low < high &&
        std::next(first) == second && !first->second.settling && !second->second.settling &&
        !SharedWithOthers(low) && !SharedWithOthers(high)) {
      const std::int64_t end = second->second.end;
      if (!UnlockFileRange(os_handle_, low, end - low + 1)) return false;
      EndSharing(low, end);
      locks_.erase(first);
      locks_.erase(second);
      WakeWaiters(low, end);
      return true;
    }
  }
  return TAbstractFile::UnlockRangePair(low, low_length, high, high_length);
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
