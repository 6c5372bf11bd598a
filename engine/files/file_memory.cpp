// The shared file object's bookkeeping (handles, positions, lock ranges) and
// the in-memory file.
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "engine/base/errors.h"
#include "engine/files/file_objects.h"

namespace engine {

namespace {
constexpr std::int32_t kMemoryGranularity = 4096;
constexpr std::int64_t kMaxMemorySize = std::numeric_limits<std::int32_t>::max();
constexpr std::size_t kMaxHandles = std::numeric_limits<std::uint16_t>::max();
}  // namespace

// ---- TFileObjectLock ----------------------------------------------------------

TFileObjectLock::TFileObjectLock(std::shared_ptr<TAbstractFile> file) : file_(std::move(file)) {
  // Asks the member, not the parameter, which was moved from and is empty by now. A null file
  // leaves hold_ without a lock.
  if (file_) hold_ = std::unique_lock<TEngineLock>(file_->Lock());
}

// ---- TAbstractFile --------------------------------------------------------------

TAbstractFile::TAbstractFile(std::string file_name, bool in_memory)
    : in_memory_(in_memory), file_name_(std::move(file_name)) {}

TAbstractFile::~TAbstractFile() = default;

// The methods here call this with the lock already held, so its own thread must be able to enter
// it twice. The index is good only until handles_ changes: use it under that same outer hold.
int TAbstractFile::FindHandle(std::int32_t id) const {
  TEngineLockHold hold(lock_);
  for (std::size_t i = 0; i < handles_.size(); ++i) {
    if (handles_[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

std::int64_t TAbstractFile::GetSize() {
  TEngineLockHold hold(lock_);
  return size_;
}

std::int32_t TAbstractFile::OpenHandle() {
  TEngineLockHold hold(lock_);
  // Ids only count upwards and Release does not reset them, so a stale id never finds a newer
  // handle. The limit is tested before the increment, which would overflow past 2147483647.
  if (handles_.size() >= kMaxHandles || last_handle_id_ == std::numeric_limits<std::int32_t>::max())
    return -ENGINE_OSEMFILE;
  const std::int32_t id = ++last_handle_id_;
  handles_.push_back({id, 0});
  return id;
}

std::int32_t TAbstractFile::CreateFile(bool /*must_be_new*/) {
  TEngineLockHold hold(lock_);
  const std::int32_t id = TAbstractFile::OpenHandle();  // the bookkeeping only
  if (id > 0) size_ = 0;
  return id;
}

std::int32_t TAbstractFile::TakeReleased() {
  TEngineLockHold hold(lock_);
  if (!RetakeHold()) return -ENGINE_OSEACCES;
  return TAbstractFile::OpenHandle();
}

void TAbstractFile::CloseHandle(std::int32_t id) {
  TEngineLockHold hold(lock_);
  const int index = FindHandle(id);
  if (index < 0) return;
  handles_.erase(handles_.begin() + index);
  // A closed handle holds no locks: release what it left behind. Its
  // shares of a range shared with other handles go, and the range stays
  // theirs.
  sharers_.erase(std::remove(sharers_.begin(), sharers_.end(), id), sharers_.end());
  for (auto it = locks_.begin(); it != locks_.end();) {
    // A shared range outlives its owner: the last sharer becomes the owner and its share is used
    // up. With owner 3 and sharers 5 and 7, closing 3 leaves owner 7 and sharer 5.
    if (it->second.owner == id && SharedWithOthers(it->first)) {
      it->second.owner = sharers_.back();
      sharers_.pop_back();
      ++it;
    } else if (it->second.owner == id) {
      // The hook runs first because it is given a reference to the map entry, which EraseRange
      // destroys.
      DropRange(it->second);
      it = EraseRange(it);
    } else {
      ++it;
    }
  }
}

void TAbstractFile::DropRange(const TLockRange& /*range*/) {}

std::int32_t TAbstractFile::Rename(const std::string& new_name) {
  TEngineLockHold hold(lock_);
  file_name_ = new_name;
  return 0;
}

std::int32_t TAbstractFile::Delete() { return 0; }

bool TAbstractFile::Flush() { return true; }

std::int32_t TAbstractFile::ReadHead(std::int32_t id, void* buffer, std::int32_t count) {
  TEngineLockHold hold(lock_);
  const int index = FindHandle(id);
  if (index < 0) return -1;
  std::int64_t& position = handles_[static_cast<std::size_t>(index)].position;
  const std::int64_t kept = position;
  // Read works at the handle's own position and advances it, so the position is lent to it and put
  // back afterwards, also when the read fails. The lock held throughout hides the temporary value
  // from other threads.
  position = 0;
  const std::int32_t got = Read(id, buffer, count);
  position = kept;
  return got;
}

// A memory file's buffer moves when a write grows it: the read stays inside
// the object's lock.
std::int32_t TAbstractFile::ReadAt(std::int32_t id, void* buffer, std::int32_t count, std::int64_t offset) {
  TEngineLockHold hold(lock_);
  const int index = FindHandle(id);
  if (index < 0) return -1;
  std::int64_t& position = handles_[static_cast<std::size_t>(index)].position;
  const std::int64_t kept = position;
  position = offset;
  const std::int32_t got = Read(id, buffer, count);
  position = kept;
  return got;
}

std::int64_t TAbstractFile::Seek(std::int32_t id, int origin, std::int64_t offset) {
  TEngineLockHold hold(lock_);
  const int index = FindHandle(id);
  if (index < 0) return 0;
  std::int64_t& position = handles_[static_cast<std::size_t>(index)].position;
  std::int64_t moved = 0;
  // An unknown origin, or a move out of range: the position stays.
  if (!SeekTarget(origin, offset, position, [this] { return size_; }, moved)) return position;
  // Only 64-bit overflow was ruled out, so the position may now be negative or past the end. The
  // memory file's Read then returns 0, and its Write refuses a negative position.
  position = moved;
  return position;
}

bool TAbstractFile::RangeIsFree(std::int64_t offset, std::int64_t length) const {
  std::int64_t end;
  if (!LastByteOf(offset, length, end)) return false;
  // The last held range starting at or before `end` is the only one that
  // can reach into [offset, end]: the ranges are disjoint.
  auto it = locks_.upper_bound(end);
  if (it == locks_.begin()) return true;
  --it;
  // With bytes 100 to 149 held, asking for 10 bytes at 150 finds that range, and 149 < 150 leaves
  // them free. Asking for 20 bytes at 140 finds it too, but 149 reaches past 140: refused.
  return it->second.end < offset;
}

std::map<std::int64_t, TLockRange>::iterator TAbstractFile::FindRange(std::int64_t offset, std::int64_t length) {
  const auto it = locks_.find(offset);
  return it != locks_.end() && it->second.length == length ? it : locks_.end();
}

bool TAbstractFile::LockRange(std::int32_t owner, std::int64_t offset, std::int64_t length) {
  TEngineLockHold hold(lock_);
  // The test and the entry share one hold of the lock, so no other thread can take the bytes in
  // between.
  if (!MayLock(offset, length)) return false;
  AddRange(owner, offset, length);
  return true;
}

bool TAbstractFile::UnlockRange(std::int64_t offset, std::int64_t length) {
  TEngineLockHold hold(lock_);
  const auto it = FindRange(offset, length);
  // A range other handles share goes with its last share (UnlockShared).
  if (it == locks_.end() || SharedWithOthers(it->first)) return false;
  EraseRange(it);
  return true;
}

bool TAbstractFile::UnlockRangeRun(std::int32_t owner, std::int64_t offset, std::int64_t length) {
  TEngineLockHold hold(lock_);
  const auto first = FindRun(owner, offset, length);
  if (first == locks_.end()) return false;
  EraseRun(first, length);
  return true;
}

bool TAbstractFile::UnlockRangePair(std::int64_t low, std::int64_t low_length, std::int64_t high,
                                    std::int64_t high_length) {
  // The first result is kept in a variable so that the high range is tried even when the low one
  // was not held; a plain && of the two calls would skip it.
  const bool low_released = UnlockRange(low, low_length);
  return UnlockRange(high, high_length) && low_released;
}

void TAbstractFile::Release() {
  TEngineLockHold hold(lock_);
  handles_.clear();
  ClearRanges();
}

// ---- TMemoryFile ----------------------------------------------------------------

TMemoryFile::TMemoryFile(std::string file_name) : TAbstractFile(std::move(file_name), true) {}

std::int32_t TMemoryFile::CreateFile(bool must_be_new) {
  TEngineLockHold hold(lock_);
  FreeMemAndNil(buffer_);
  return TAbstractFile::CreateFile(must_be_new);
}

// Call with the lock held. Shrinking to a size above zero changes only size_ and leaves the buffer
// as it is; zero frees it. When growing fails, size_ keeps its old value.
bool TMemoryFile::Resize(std::int64_t new_size) {
  if (new_size < 0 || new_size > kMaxMemorySize) return false;
  if (new_size == 0) {
    FreeMemAndNil(buffer_);
  } else if (new_size > size_) {
    try {
      ResizeBuffer(new_size, kMemoryGranularity, buffer_);
    } catch (const std::exception&) {
      return false;
    }
    // Bytes between the old end and the new one read as zero, also where a
    // truncation earlier left old contents in the buffer.
    const std::int64_t from = std::min<std::int64_t>(size_, static_cast<std::int64_t>(buffer_.size()));
    // For example, a file of 100 bytes cut to 40 still has its old bytes in the buffer. A write of
    // 10 bytes at 80 grows it to 90, and bytes 40 to 89 are cleared before the new ones go in.
    std::fill(buffer_.begin() + from, buffer_.begin() + new_size, std::uint8_t{0});
  }
  size_ = new_size;
  return true;
}

std::int32_t TMemoryFile::Read(std::int32_t id, void* buffer, std::int32_t count) {
  TEngineLockHold hold(lock_);
  const int index = FindHandle(id);
  if (index < 0 || count < 0) return index < 0 ? 0 : -1;
  std::int64_t& position = handles_[static_cast<std::size_t>(index)].position;
  // At or past the end this is no error, just 0 bytes. Near the end the read is cut short: at
  // position 90 of 100 bytes, a count of 50 gives 10.
  if (position < 0 || position > size_) return 0;
  const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(count, size_ - position));
  if (n > 0) std::memcpy(buffer, buffer_.data() + position, static_cast<std::size_t>(n));
  position += n;
  return n;
}

std::int32_t TMemoryFile::Write(std::int32_t id, const void* buffer, std::int32_t count) {
  TEngineLockHold hold(lock_);
  const int index = FindHandle(id);
  if (index < 0) return 0;
  if (count < 0) return -1;
  std::int64_t& position = handles_[static_cast<std::size_t>(index)].position;
  if (position < 0) return -1;
  // A write of no bytes sets the file's size to the handle's position: at 40 it cuts a file of 100
  // bytes to 40, at 150 it adds 50 zero bytes.
  if (count == 0) return Resize(position) ? 0 : -1;
  const std::int64_t end = position + count;
  // Growing comes before buffer_.data() is taken below, since it may move the buffer. On failure
  // nothing is copied and the position stays.
  if (end > size_ && !Resize(end)) return -1;
  std::memcpy(buffer_.data() + position, buffer, static_cast<std::size_t>(count));
  position = end;
  return count;
}

}  // namespace engine
