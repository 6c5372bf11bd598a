// Writes inside a disk file, through a writable mapping of it.
//
// A write whose bytes the file holds already (what a flush writes but its
// appends: index pages, record slots, headers, and the rollback journal
// written again over its kept file) is a copy into the file's pages in the
// system's cache through a shared writable mapping instead of a write call.
// A write call costs some microseconds on ext4 however few its bytes (the
// call, the look at the page, the inode's time stamp); a store costs a
// fault the first time its page is stored into after the page went to the
// disk (the system's writeback, every half minute at most for a page
// stored into all the time), and nothing more until then.
//
// A fault costs as much as the call or more (on a virtual machine several
// times more), so a page is stored into only when this process wrote it
// twice lately (each of its last two writes within kLatelySeconds, by the
// call or a store): a page written again and again (a header, an index
// page changed at every flush, the kept rollback journal written over at
// each one) takes the call twice and then stores, one fault and then none,
// while writes that meet a page not written for a while, or written once
// since (a million-row table updated at random keys, long after its load
// wrote every page: an index leaf is met again now and then, but seldom
// three times within a second or two), keep the call and never fault.
//
// What others see stays as it was. Another process reads the same cached
// pages (through its own mapping or a read call) and sees the bytes once
// copied, as it saw a write call's once done; a process killed after the
// copy leaves them in the cache, as it leaves a write call's. The pages
// reach the disk by the system's writeback, or by fsync of the descriptor
// (Flush), which writes the pages stored into through a mapping as it
// writes those of write calls: the forced flush keeps its order (the
// journal on the disk before the first table byte changes). The file's
// modification time moves at a page's first store after writeback, not at
// every write (nothing here reads it to see a change).
//
// What a store must never meet, and how it is kept from it:
//  - a page past the end of the file: the store faults (SIGBUS) where the
//    write call would grow the file. Only bytes of the solid part are
//    stored: those the file held when this process last looked (the first
//    hole, lseek SEEK_HOLE, is at the end of the file at most), or that
//    this process wrote since with the call, beginning inside it; a write
//    that grows the file takes the call. The file gets shorter by a cut of
//    this process (NoteCut), by RetakeHold (which empties it), and by
//    another process only with the change counter at the table's head
//    moved (RecheckSize) or while the file was let go (ForgetKeptState):
//    each forgets the solid part, looked at again before the next store.
//  - a page without its disk block (a hole: a file made longer by a cut, a
//    write past its end, a copy that left its zeros out): the fault would
//    find the block, and on a full disk it would kill the process where
//    the write call fails with ENOSPC. The solid part ends at the first
//    hole, and it grows only by the call's writes that begin inside it
//    (their blocks are found by the call). A solid part shorter than a
//    page is never stored into: ext4 may keep a small file's bytes in its
//    inode, and a store would move them to a block of their own.
//  - a file system that finds a store's blocks at the fault anyway (copy on
//    write: btrfs, xfs with shared extents) or that is shared over a
//    network: only files of ext2/3/4 and tmpfs are mapped writable, and
//    only where their blocks are whole pages (a hole is then never in the
//    page of a solid byte). Others, descriptors opened for reading, and
//    files the system does not map keep the write call.
// An input/output error in the fault (or the file system turned read-only
// meanwhile) still kills the process where the write call would have
// failed: the tables are left as a kill at that write leaves them, which
// the rollback journal recovers.
//
// The writable mapping is one of its own, apart from the read-only one
// that serves the reads: only Write, under the object's lock, stores
// through it, and no pointer into it is handed out (MappedBytes and the
// reads use the read-only one), so a stray pointer of a read path cannot
// reach a file. Its pages are mapped at their first store, one fault each:
// a mapping both readable and writable takes as many (a page first read
// through it is mapped read-only, and its first store faults as well).
//
// Every write passes its fault point before its store (Write): the crash
// tests kill at each store as they kill at each write call.
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>

#include "engine/files/file_objects.h"

namespace engine {
namespace {

std::int64_t PageBytes() {
  static const std::int64_t bytes = ::sysconf(_SC_PAGESIZE);
  return bytes;
}

// A page last written at most this many seconds ago (in the clock's whole
// seconds: between one and two) was written lately.
constexpr std::uint16_t kLatelySeconds = 1;

std::int64_t SystemSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return now.tv_sec;
}

std::atomic<std::int64_t (*)()> g_store_clock{nullptr};

// The low 16 bits of the clock, never 0 (0 marks a page never written).
std::uint16_t StoreSecond() {
  const auto second = static_cast<std::uint16_t>(StoreClockSeconds());
  return second == 0 ? 1 : second;
}

}  // namespace

// Whether the file system of the descriptor's file finds a store's blocks
// before the store (see the top of the file).
std::int64_t StoreClockSeconds() {
  std::int64_t (*clock)() = g_store_clock.load(std::memory_order_relaxed);
  return clock != nullptr ? clock() : SystemSeconds();
}

void SetStoreClock(std::int64_t (*clock)()) { g_store_clock.store(clock, std::memory_order_relaxed); }

bool FileSystemTakesStores(int handle) {
  struct statfs fs;
  if (::fstatfs(handle, &fs) != 0) return false;
  const bool known = fs.f_type == EXT4_SUPER_MAGIC || fs.f_type == TMPFS_MAGIC;
  const std::int64_t page = PageBytes();
  return known && page > 0 && fs.f_bsize >= page && fs.f_bsize % page == 0;
}

bool TPhysicalFile::StoresAt(std::int64_t offset, std::int64_t count) {
  if (count <= 0 || offset < 0 || offset > kFileMapBytes - count) return false;
  if (!solid_known_) LookAtSolidBytes();
  return write_map_ != nullptr && offset + count <= solid_bytes_ && solid_bytes_ >= PageBytes() &&
         PagesWrittenLately(offset, count) && MapWritable(offset + count);
}

bool TPhysicalFile::PagesWrittenLately(std::int64_t offset, std::int64_t count) const {
  const auto first = static_cast<std::size_t>(offset / PageBytes());
  const auto last = static_cast<std::size_t>((offset + count - 1) / PageBytes());
  if (last >= page_written_at_.size()) return false;
  const std::uint16_t now = StoreSecond();
  const auto lately = [now](std::uint16_t at) {
    return at != 0 && static_cast<std::uint16_t>(now - at) <= kLatelySeconds;
  };
  for (std::size_t page = first; page <= last; ++page) {
    // The earlier of the two writes is the older one: both are lately
    // when it is.
    if (!lately(page_written_at_[page].before)) return false;
  }
  return true;
}

void TPhysicalFile::NotePagesWritten(std::int64_t offset, std::int64_t count) {
  if (count <= 0 || offset < 0 || offset > kFileMapBytes - count) return;
  const auto first = static_cast<std::size_t>(offset / PageBytes());
  const auto last = static_cast<std::size_t>((offset + count - 1) / PageBytes());
  if (last >= page_written_at_.size()) page_written_at_.resize(std::max(last + 1, page_written_at_.size() * 2));
  const std::uint16_t now = StoreSecond();
  for (std::size_t page = first; page <= last; ++page) {
    TPageWrites& writes = page_written_at_[page];
    writes.before = writes.last;
    writes.last = now;
  }
}

bool TPhysicalFile::StoreMapped(std::int64_t offset, const void* buffer, std::int32_t count) {
  if (!StoresAt(offset, count)) return false;
  std::memcpy(write_map_ + offset, buffer, static_cast<std::size_t>(count));
  NotePagesWritten(offset, count);
  return true;
}

bool TPhysicalFile::WritesInPlace(std::int64_t offset, std::int64_t count) {
  TEngineLockHold hold(lock_);
  return os_handle_ >= 0 && StoresAt(offset, count);
}

void TPhysicalFile::NoteWritten(std::int64_t offset, std::int32_t count) {
  NotePagesWritten(offset, count);
  if (!solid_known_ || offset > solid_bytes_ || count <= 0) return;
  solid_bytes_ = std::min(std::max(solid_bytes_, offset + count), kFileMapBytes);
}

void TPhysicalFile::NoteCut(std::int64_t size) { solid_bytes_ = std::min(solid_bytes_, size); }

void TPhysicalFile::LookAtSolidBytes() {
  solid_known_ = true;
  solid_bytes_ = 0;
  if (!MapWritable(0)) return;
  // The first hole: the end of the file when it has none.
  const off_t hole = ::lseek(os_handle_, 0, SEEK_HOLE);
  if (hole > 0) solid_bytes_ = std::min<std::int64_t>(hole, kFileMapBytes);
}

// The writable mapping covers what the stores reach: the file's size when
// first mapped, grown (and moved where need be: no pointer into it is kept
// outside Write) when a store goes past it.
bool TPhysicalFile::MapWritable(std::int64_t bytes) {
  if (write_map_ != nullptr && write_map_length_ >= bytes) return true;
  if (write_unmappable_ || os_handle_ < 0 || bytes > kFileMapBytes) return false;
  if (write_map_ == nullptr) {
    write_unmappable_ = true;
    if (read_only || !FileSystemTakesStores(os_handle_)) return false;
    const std::int64_t size = FileHandleSize(os_handle_);
    if (size < 0) return false;
    bytes = std::max(bytes, std::min(size, kFileMapBytes));
  }
  const std::int64_t length = FileMapLength(bytes);
  void* map = write_map_ == nullptr
                  ? ::mmap(nullptr, static_cast<std::size_t>(length), PROT_READ | PROT_WRITE, MAP_SHARED, os_handle_, 0)
                  : ::mremap(write_map_, static_cast<std::size_t>(write_map_length_), static_cast<std::size_t>(length),
                             MREMAP_MAYMOVE);
  if (map == MAP_FAILED) {
    // A mapping that cannot grow keeps serving the stores it reaches.
    return false;
  }
  // A store into a page not in memory reads that page alone (see MapFile).
  ::madvise(map, static_cast<std::size_t>(length), MADV_RANDOM);
  write_map_ = static_cast<std::uint8_t*>(map);
  write_map_length_ = length;
  write_unmappable_ = false;
  return true;
}

void TPhysicalFile::UnmapWritable() {
  solid_known_ = false;
  solid_bytes_ = 0;
  write_unmappable_ = false;
  if (write_map_ != nullptr) ::munmap(write_map_, static_cast<std::size_t>(write_map_length_));
  write_map_ = nullptr;
  write_map_length_ = 0;
  page_written_at_.clear();
}

}  // namespace engine
