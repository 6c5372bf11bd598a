// The shared file objects behind the handles: one per (kind, name) in the
// process. Private to the file layer.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/files/file_layer.h"
#include "engine/files/support.h"

namespace engine {

// A locked byte range; `end` is inclusive (start + length - 1). `owner` is
// the handle id that placed it, so its ranges go when the handle closes.
// `settling` while the operating system is asked to place or release it
// (outside the object's lock): the bytes count as held meanwhile.
struct TLockRange {
  std::int64_t start = 0;
  std::int64_t end = 0;
  std::int64_t length = 0;
  std::int32_t owner = 0;
  bool settling = false;
};

// The owner of a range parked by a thread (TRangeParking): no handle's
// (handle ids start at 1).
inline constexpr std::int32_t kParkedOwner = -1;

// The owner of the readers' shared range while it lingers: its last share
// was given back, and the process keeps it for the next reader for a moment
// (file_range_linger.cpp).
inline constexpr std::int32_t kLingerOwner = -2;

// A thread of this process waiting for a byte range of a file object
// (bytes `start` to `end`); `since` is when it began asking (the queue's
// order). Each thread has one (ThreadRangeWaiter): it joins the queue of
// `queue` at its first wait in TFileHandler::RetryRangeLock and stays there,
// woken or not, until it is granted a range of that file or stops asking,
// so the threads that came later keep giving way to it meanwhile. `woken`
// (under the file object's lock) and `signal` (which it sleeps on) are set
// together by the release that lets it try again; the call that wakes it
// goes out only while `sleeping` says it sleeps.
struct TRangeWaiter {
  std::int64_t start = 0;
  std::int64_t end = 0;
  std::chrono::steady_clock::time_point since;
  bool woken = false;
  TAbstractFile* queue = nullptr;
  std::atomic<std::uint32_t> signal{0};
  // Set while it sleeps on `signal` (or is about to): only then is a
  // wake-up call sent.
  std::atomic<std::uint32_t> sleeping{0};
};
TRangeWaiter& ThreadRangeWaiter();

// The last range lock the calling thread was refused: on which file object,
// which bytes, and whether a range held in this process refused it (else
// the operating system did: another process holds it).
struct TLockRefusal {
  const TAbstractFile* file = nullptr;
  std::int64_t start = 0;
  std::int64_t end = 0;
  bool in_process = false;
  // Its bytes were free: it gave way to an earlier waiter (TLockAsk).
  bool gave_way = false;
};
TLockRefusal& LastLockRefusal();

// What the calling thread is asking for inside TFileHandler::RetryRangeLock:
// since when, and whether it gives way to the threads of this process that
// began waiting earlier (a few milliseconds ago at least) for a range
// overlapping its own (it does until one of its waits runs out without a
// release: a thread that holds what such an earlier waiter needs is then
// not kept waiting for it).
struct TLockAsk {
  bool active = false;
  bool give_way = false;
  std::chrono::steady_clock::time_point since;
};
TLockAsk& CurrentLockAsk();


struct THandleEntry {
  std::int32_t id = 0;
  std::int64_t position = 0;
};

// Every operation runs inside the object's lock. Results follow the
// registry's convention: counts, ids or negated engine codes.
class TAbstractFile {
 public:
  TAbstractFile(std::string file_name, bool in_memory);
  virtual ~TAbstractFile();
  TAbstractFile(const TAbstractFile&) = delete;
  TAbstractFile& operator=(const TAbstractFile&) = delete;

  TEngineLock& Lock() const { return lock_; }
  bool InMemory() const { return in_memory_; }
  const std::string& FileName() const { return file_name_; }
  std::uint16_t HandleCount() const { return static_cast<std::uint16_t>(handles_.size()); }

  bool exclusive = false;
  bool read_only = false;
  bool read_only_attribute = false;
  bool temporary = false;

  // Index of the entry with that id, or -1.
  int FindHandle(std::int32_t id) const;
  virtual std::int64_t GetSize();
  // A new id, or a negative code. `must_be_new` refuses an existing disk
  // file instead of truncating it.
  virtual std::int32_t CreateFile(bool must_be_new);
  // The exclusive hold of a created file, let go and taken back while its
  // handles stay open (TFileHandler::ReleaseFile, RetakeFile). TakeReleased
  // takes it back for one more handle (a create of the name in this process
  // while the others keep it released): the new id or a negative code.
  bool HoldReleased() const { return hold_released_; }
  virtual bool ReleaseHold() { return false; }
  virtual bool RetakeHold() { return false; }
  // TFileHandler::KeptFileSize and RetakeFile(true).
  virtual std::int64_t KeptSizeAsNamed() { return -1; }
  // TFileHandler::ReadKeptHead.
  virtual std::int64_t ReadKeptHead(void* /*buffer*/, std::int32_t /*count*/) { return -1; }
  virtual bool RetakeCheckedHold() { return false; }
  // TFileHandler::UseKeptFile.
  virtual bool UseKept() { return false; }
  std::int32_t TakeReleased();
  virtual std::int32_t OpenHandle();
  // Drops the entry and every byte range it placed; unknown ids are ignored.
  virtual void CloseHandle(std::int32_t id);
  virtual std::int32_t Rename(const std::string& new_name);
  virtual std::int32_t Delete();
  virtual std::int32_t Read(std::int32_t id, void* buffer, std::int32_t count) = 0;
  virtual std::int32_t Write(std::int32_t id, const void* buffer, std::int32_t count) = 0;
  // Up to `count` bytes from offset 0, the handle's position untouched
  // (TFileHandler::ReadHead).
  virtual std::int32_t ReadHead(std::int32_t id, void* buffer, std::int32_t count);
  // Up to `count` bytes from `offset`, the handle's position untouched
  // (TFileHandler::ReadAt).
  virtual std::int32_t ReadAt(std::int32_t id, void* buffer, std::int32_t count, std::int64_t offset);
  // The bytes [offset, offset + count) as the file's mapping shows them
  // (ReadAt's bytes), valid while a handle of the file stays open; null
  // where no mapping holds them (the caller then reads them).
  virtual const std::uint8_t* MappedBytes(std::int64_t /*offset*/, std::int32_t /*count*/) const { return nullptr; }
  // Forgets what the object knows of the file's size (TFileHandler::RecheckSize).
  virtual void RecheckSize() {}
  // Whether the file starts with what this process last wrote there
  // (TFileHandler::HeadWrittenHere); never for a file whose size is not
  // looked at again anyway.
  virtual bool HeadWrittenHere() { return false; }
  // TFileHandler::WriterSize; a file that keeps no such size gives GetSize.
  virtual std::int64_t WriterSize(bool /*head_written_here*/) { return GetSize(); }
  // Whether a write of [offset, offset + count) would copy its bytes into
  // the file in place, costing those bytes and no call (TFileHandler::WritesInPlace).
  virtual bool WritesInPlace(std::int64_t /*offset*/, std::int64_t /*count*/) { return false; }
  virtual bool Flush();
  virtual std::int64_t Seek(std::int32_t id, int origin, std::int64_t offset);
  virtual bool LockRange(std::int32_t owner, std::int64_t offset, std::int64_t length);
  virtual bool UnlockRange(std::int64_t offset, std::int64_t length);
  // Removes the ranges of `owner` that tile [offset, offset + length)
  // exactly (TFileHandler::UnlockRangeRun).
  virtual bool UnlockRangeRun(std::int32_t owner, std::int64_t offset, std::int64_t length);
  // TFileHandler::UnlockRangePair; here one removal after the other.
  virtual bool UnlockRangePair(std::int64_t low, std::int64_t low_length, std::int64_t high,
                               std::int64_t high_length);
  // Lets go of every handle and operating-system resource (registry teardown).
  virtual void Release();
  // The held range at `offset` with `length` stays held for the process
  // alone (owner kParkedOwner: no handle's close lets go of it); false when
  // it is not held or is being placed or released (TRangeParking).
  bool ParkRange(std::int64_t offset, std::int64_t length);
  // Hands the parked range at `offset` with `length` to `owner`; false when
  // it is no longer parked (its file let go of every range meanwhile).
  bool TakeParkedRange(std::int32_t owner, std::int64_t offset, std::int64_t length);
  // TFileHandler::LockShared and UnlockShared for the handle `owner`.
  // `wait_byte` (UnlockShared): see TFileHandler::LockShared. `noted`
  // (UnlockShared) is set when the range began to linger and nobody looks
  // after it yet: the caller hands the object to NoteLingeringRange.
  std::int64_t LockShared(std::int32_t owner, std::int64_t offset, std::int64_t length, std::int64_t wait_byte);
  bool UnlockShared(std::int32_t owner, std::int64_t offset, std::int64_t length, bool& noted);
  // Lets go of the lingering range when it overlaps [offset, offset +
  // length) (length 0: whatever it covers), with the operating system's
  // call; nothing when no range lingers there.
  void DropLingering(std::int64_t offset, std::int64_t length);
  // The lingering range's look-after (file_range_linger.cpp): lets it go
  // when its time is up, or `now` when `force`, or when a writer of another
  // process waits for it; the time to look again, or none when the object
  // needs no more looking after.
  std::optional<std::chrono::steady_clock::time_point> LookAfterLingering(std::chrono::steady_clock::time_point now,
                                                                          bool force);

  // Waits up to `ms` milliseconds, in the queue of the file's waiters (as
  // the calling thread's ThreadRangeWaiter), until a held range overlapping
  // [offset, offset + length) is released and the waiter's turn has come;
  // returns at once when it may be locked now. `since` is when the caller
  // began asking (earlier askers come first). False when the time ran out
  // without the waiter being woken. Every release in this process of a
  // range it waits for wakes it, so the caller needs no shorter wait than
  // the time it allows itself, but where it only gives way to an earlier
  // waiter. The waiter stays in the queue (see
  // TRangeWaiter): Dequeue takes it out.
  bool WaitForRange(std::int64_t offset, std::int64_t length, int ms, std::chrono::steady_clock::time_point since);
  // Takes `waiter` out of the queue (nothing when it is not in it).
  void Dequeue(TRangeWaiter& waiter);

 protected:
  // Where a seek from `origin` by `offset` leads from `position`; `size_of`
  // gives the file's size (asked only for kSeekFromEnd, negative when it
  // cannot be had). False for an unknown origin, an unknown size or a
  // position beyond the 64-bit range.
  template <class SizeOf>
  static bool SeekTarget(int origin, std::int64_t offset, std::int64_t position, SizeOf size_of,
                         std::int64_t& target) {
    std::int64_t base = 0;
    if (origin == kSeekFromCurrent) {
      base = position;
    } else if (origin == kSeekFromEnd) {
      base = size_of();
      if (base < 0) return false;
    } else if (origin != kSeekFromBeginning) {
      return false;
    }
    return !__builtin_add_overflow(base, offset, &target);
  }
  // The last byte of [offset, offset + length) in `end`; false for a range
  // no lock can cover (negative, empty, or past the largest offset).
  static bool LastByteOf(std::int64_t offset, std::int64_t length, std::int64_t& end) {
    return offset >= 0 && length >= 1 && !__builtin_add_overflow(offset, length - 1, &end);
  }
  // Whether [offset, offset + length) may be locked: valid and free.
  bool RangeIsFree(std::int64_t offset, std::int64_t length) const;
  // RangeIsFree, and no earlier waiter the asking thread gives way to
  // (CurrentLockAsk) overlaps it; a refusal is noted in LastLockRefusal().
  bool MayLock(std::int64_t offset, std::int64_t length) const;
  // Whether a waiter that came before `since`, and has waited a few
  // milliseconds, waits for a range overlapping bytes `start` to `end`.
  bool EarlierWaiterOverlaps(std::int64_t start, std::int64_t end, std::chrono::steady_clock::time_point since) const;
  // The held range placed at `offset` with `length`, or locks_.end().
  std::map<std::int64_t, TLockRange>::iterator FindRange(std::int64_t offset, std::int64_t length);
  // Notes a range granted to the calling thread (which leaves the queue of
  // this file, if it waited in it).
  void AddRange(std::int32_t owner, std::int64_t offset, std::int64_t length, bool settling = false);
  // Ends the settling of the range placed at `offset` (AddRange with
  // `settling`, or MarkSettling): it stays held when `held`, else it is
  // forgotten and its waiters are woken. Nothing when it is gone (every
  // range was cleared meanwhile).
  void SettleRange(std::int64_t offset, bool held);
  // Marks the `length` bytes of held ranges from `first` on as settling (or
  // no longer); false when one of them is settling already.
  bool MarkSettling(std::map<std::int64_t, TLockRange>::iterator first, std::int64_t length, bool settling);
  // The first of the held ranges of `owner` that tile [offset, offset +
  // length) exactly, one next to the other, or locks_.end() when they do
  // not.
  std::map<std::int64_t, TLockRange>::iterator FindRun(std::int32_t owner, std::int64_t offset, std::int64_t length);
  // Forgets the `length` bytes of held ranges from `first` on (a run found
  // by FindRun) and wakes their waiters.
  void EraseRun(std::map<std::int64_t, TLockRange>::iterator first, std::int64_t length);
  // Forgets the held range and wakes the waiters it kept out.
  std::map<std::int64_t, TLockRange>::iterator EraseRange(std::map<std::int64_t, TLockRange>::iterator it);
  // Forgets every held range (the waiters are woken).
  void ClearRanges();
  // The range the process's readers share is no longer joined when it lies
  // in bytes `start` to `end` (it is being released or forgotten, with its
  // shares).
  void EndSharing(std::int64_t start, std::int64_t end) {
    if (shared_at_ < start || shared_at_ > end) return;
    shared_at_ = -1;
    sharers_.clear();
    lingering_.store(false, std::memory_order_relaxed);
  }
  // Whether the held range at `start` is shared with handles besides its
  // owner: it goes with its last share only (UnlockShared).
  bool SharedWithOthers(std::int64_t start) const { return start == shared_at_ && !sharers_.empty(); }
  // Takes a share of the range the process's readers share, for `owner`,
  // when there is one of `length` bytes, settled, and the asking thread
  // need not give way to an earlier waiter for it; its offset, or -1.
  std::int64_t JoinShared(std::int32_t owner, std::int64_t length);
  // Wakes `waiter` (with the lock held) unless it is woken already; the
  // wake-up call itself goes out when the thread leaves its engine locks.
  static void Wake(TRangeWaiter& waiter);
  // Dequeue with the lock held; the waiters that gave way to it and may go
  // on now are woken, unless it leaves `granted` its range.
  void DequeueHeld(TRangeWaiter& waiter, bool granted);
  // Called for each range a closing handle still holds.
  virtual void DropRange(const TLockRange& range);
  // Wakes, in their order, the waiters for ranges overlapping bytes `start`
  // to `end` that can be granted now: a waiter whose range another held
  // range still overlaps sleeps on (it is woken by that one's release), and
  // of two waiters for overlapping ranges only the first is woken (the next
  // one is woken when the first lets go; it is woken at once only when the
  // first still waits for something else, to give way to it for a pause at
  // most); readers of distinct bytes all wake. Called with the lock held.
  void WakeWaiters(std::int64_t start, std::int64_t end);

  mutable TEngineLock lock_;
  bool in_memory_;
  std::string file_name_;
  std::int64_t size_ = 0;
  // Held ranges by start. They never overlap (an overlapping lock fails),
  // so ends ascend with starts and one neighbour answers a conflict test: a
  // transaction holding a lock per record stays logarithmic per lock.
  std::map<std::int64_t, TLockRange> locks_;
  // The start of the held range the process's readers join (LockShared),
  // -1 when none: the first reader's range, placed with the operating
  // system, until its last share goes. Only that range has shares besides
  // its owner's: `sharers_`, the handles that joined it, one entry per
  // share.
  std::int64_t shared_at_ = -1;
  std::vector<std::int32_t> sharers_;
  // Whether and until when the shared range lingers (owner kLingerOwner),
  // until when none may (a writer of another process was seen waiting), and
  // the byte such a writer holds while it waits (-1: the range never
  // lingers). `lingering_` is read without the lock as a hint.
  std::chrono::steady_clock::time_point linger_until_;
  std::chrono::steady_clock::time_point no_linger_until_;
  std::int64_t shared_wait_byte_ = -1;
  std::atomic<bool> lingering_{false};
  // The object is in the look-after's list (NoteLingeringRange).
  bool linger_noted_ = false;
  // The threads waiting for a range (WaitForRange), in the order they came.
  std::vector<TRangeWaiter*> waiters_;
  std::vector<THandleEntry> handles_;
  std::int32_t last_handle_id_ = 0;
  bool hold_released_ = false;
};

// Hands `file`, whose shared range began to linger, to the process's
// look-after thread (file_range_linger.cpp), which lets the range go when
// its time is up.
void NoteLingeringRange(std::shared_ptr<TAbstractFile> file);
// Whether a shared range may linger in this process at all: not in a child
// forked from it (no look-after thread runs there).
bool LingeringAllowed();
// How long a shared range lingers after its last share, and how long none
// lingers once a writer of another process was seen waiting.
inline constexpr auto kLingerTime = std::chrono::milliseconds(2);
inline constexpr auto kNoLingerAfterWaiter = std::chrono::milliseconds(50);

// A file that lives in the process's memory. Its buffer grows in multiples of
// 4096 bytes and never shrinks while the file has contents.
class TMemoryFile final : public TAbstractFile {
 public:
  explicit TMemoryFile(std::string file_name);

  std::int32_t CreateFile(bool must_be_new) override;
  std::int32_t Read(std::int32_t id, void* buffer, std::int32_t count) override;
  std::int32_t Write(std::int32_t id, const void* buffer, std::int32_t count) override;
  std::int32_t Capacity() const { return static_cast<std::int32_t>(buffer_.size()); }

 private:
  // Moves Size to `new_size`, keeping the buffer in step; false when the
  // size cannot be held (above the 32-bit capacity or out of memory).
  bool Resize(std::int64_t new_size);

  TEngineBuffer buffer_;
};

// The most address space a disk file's mapping takes (the largest table
// file fits).
inline constexpr std::int64_t kFileMapBytes = std::int64_t{1} << 32;

// The address space a disk file's mapping takes when it must reach `bytes`:
// the next power of two, 64 KiB at least, kFileMapBytes at most. A mapping
// is as long as its file needs, not kFileMapBytes: mapping and unmapping a
// 4 GiB reservation costs the system page-table work a file's own length
// does not, and a program that opens and closes its tables often (a test,
// a workstation's every window) does it thousands of times (the
// calculations' tests spent half their CPU time there). Doubling keeps the
// remaps of a growing file to a few.
std::int64_t FileMapLength(std::int64_t bytes);

// Whether the file system of the descriptor's file takes writes inside a
// file as stores through a writable mapping (file_disk_store.cpp); where it
// does not, every write is a write call.
bool FileSystemTakesStores(int handle);

// The clock, in whole seconds, by which a write judges whether its pages
// were written lately (file_disk_store.cpp): the system's monotonic one,
// or, for a test, the one it sets (null: the system's again).
std::int64_t StoreClockSeconds();
void SetStoreClock(std::int64_t (*clock)());

// The bytes at the start of a file that TFileHandler::HeadWrittenHere
// compares (a table file's change counter).
inline constexpr std::int32_t kHeadWrittenBytes = 4;

// The longest read at an offset served from the mapping (one page).
inline constexpr std::int32_t kMappedReadBytes = 4096;

// A disk file: one operating-system descriptor per process, shared by all
// engine handles, and so is its file position. The position is kept here,
// not in the descriptor: a seek costs no system call and a read or write
// is one pread or pwrite at it.
class TPhysicalFile final : public TAbstractFile {
 public:
  explicit TPhysicalFile(std::string file_name);
  ~TPhysicalFile() override;

  std::int64_t GetSize() override;
  std::int32_t CreateFile(bool must_be_new) override;
  bool ReleaseHold() override;
  bool RetakeHold() override;
  std::int64_t KeptSizeAsNamed() override;
  std::int64_t ReadKeptHead(void* buffer, std::int32_t count) override;
  bool RetakeCheckedHold() override;
  bool UseKept() override;
  std::int32_t OpenHandle() override;
  void CloseHandle(std::int32_t id) override;
  std::int32_t Rename(const std::string& new_name) override;
  std::int32_t Delete() override;
  std::int32_t Read(std::int32_t id, void* buffer, std::int32_t count) override;
  std::int32_t Write(std::int32_t id, const void* buffer, std::int32_t count) override;
  std::int32_t ReadHead(std::int32_t id, void* buffer, std::int32_t count) override;
  std::int32_t ReadAt(std::int32_t id, void* buffer, std::int32_t count, std::int64_t offset) override;
  const std::uint8_t* MappedBytes(std::int64_t offset, std::int32_t count) const override;
  void RecheckSize() override;
  bool HeadWrittenHere() override;
  std::int64_t WriterSize(bool head_written_here) override;
  bool WritesInPlace(std::int64_t offset, std::int64_t count) override;
  bool Flush() override;
  std::int64_t Seek(std::int32_t id, int origin, std::int64_t offset) override;
  bool LockRange(std::int32_t owner, std::int64_t offset, std::int64_t length) override;
  bool UnlockRange(std::int64_t offset, std::int64_t length) override;
  bool UnlockRangeRun(std::int32_t owner, std::int64_t offset, std::int64_t length) override;
  bool UnlockRangePair(std::int64_t low, std::int64_t low_length, std::int64_t high,
                       std::int64_t high_length) override;
  void Release() override;

 protected:
  void DropRange(const TLockRange& range) override;

 private:
  // Closes the descriptor; a file opened with the temporary flag is removed
  // (when its name still leads to the same file).
  void CloseOS();
  // The hold of a released file is back (the file emptied, or as the
  // caller judged it).
  void HoldRetaken();
  // Others may have written or cut the released file: no position, size or
  // mapped byte of before is trusted.
  void ForgetKeptState();
  // Maps the file (grown to its size) and takes its size again; true when
  // the mapped bytes then reach `end`. Called with the lock held.
  bool MapTo(std::int64_t end);
  // Maps the file over `bytes` at least (kFileMapBytes at most), mapping it
  // once per opening and growing the mapping later; false when it cannot be
  // mapped. Called with the lock held.
  bool MapFile(std::int64_t bytes);
  // KeptSizeAsNamed with the lock held.
  std::int64_t KeptSizeLocked();
  void Unmap();
  // Copies [offset, offset + count) from the mapping when the file held
  // those bytes at the last look at its size; false otherwise.
  bool CopyMapped(std::int64_t offset, void* buffer, std::int32_t count) const;
  // Writes inside the file through a writable mapping of its own
  // (file_disk_store.cpp). StoreMapped copies the bytes into the file when
  // they lie wholly in its solid part; false when the write call is to take
  // them.
  bool StoreMapped(std::int64_t offset, const void* buffer, std::int32_t count);
  // Whether StoreMapped would take those bytes. Called with the lock held.
  bool StoresAt(std::int64_t offset, std::int64_t count);
  // Whether every page of those bytes was written twice lately
  // (page_written_at_), and the noting of a write of them now.
  bool PagesWrittenLately(std::int64_t offset, std::int64_t count) const;
  void NotePagesWritten(std::int64_t offset, std::int64_t count);
  // The write call put `count` bytes at `offset`: the solid part may grow.
  void NoteWritten(std::int64_t offset, std::int32_t count);
  // The file was cut at `size` by this process (the solid part ends there
  // at most).
  void NoteCut(std::int64_t size);
  // A write of `count` bytes from `bytes` at `offset` went through: the
  // size a writer looked at grows with it, and the head it wrote is this
  // process's (HeadWrittenHere), or, where it wrote part of the head only,
  // no head is.
  void NoteOwnWrite(std::int64_t offset, const void* bytes, std::int64_t count);
  // Nothing known of the solid part: looked at again before the next store.
  void ForgetSolidBytes() { solid_known_ = false; }
  // Maps the file writable (once per opening), takes its size and finds
  // its first hole: the solid part. Called with the lock held.
  void LookAtSolidBytes();
  // Maps the file writable over `bytes` at least (see MapFile).
  bool MapWritable(std::int64_t bytes);
  void UnmapWritable();

  // The file mapped shared and read-only over `map_length_` bytes
  // (FileMapLength of its size when mapped or grown; the part past its end
  // is address space only), and how many of its bytes it held when this
  // process last looked at its size (a read past them, the first read,
  // RecheckSize), or cut it: only those are read through the mapping, as a
  // page wholly past the end of the file faults. Null when not mapped. The
  // engine never cuts a file open elsewhere without raising the change
  // counter at its head (a create that empties a file needs it held by
  // nobody else; a recovery restores the counter that came before), and a
  // moved counter makes the open table look at the sizes again before it
  // reads (RecheckSize). Both are set under the lock and read without it;
  // `mapped_bytes_` never exceeds the length of the mapping `map_` holds
  // (a grown mapping is stored before the size that needs it).
  std::atomic<const std::uint8_t*> map_{nullptr};
  std::atomic<std::int64_t> mapped_bytes_{0};
  std::int64_t map_length_ = 0;
  // The mappings a file outgrew, with their lengths. Readers copy from the
  // mapping outside the lock and MappedBytes hands out pointers into it,
  // all while their handle is open: an outgrown mapping goes with the
  // current one (Unmap), never while the file is open (its pages are the
  // same file's, so what a reader finds there stays true).
  std::vector<std::pair<const std::uint8_t*, std::int64_t>> outgrown_maps_;
  bool unmappable_ = false;
  // The same file mapped shared and writable over `write_map_length_`
  // bytes (grown, and moved, when a store needs more), used by
  // the write call alone (under the lock; no read goes through it), and the
  // solid part of the file: the bytes from its start that it held, every
  // one of them with its disk block, when this process last looked
  // (LookAtSolidBytes) or that it wrote since. Only solid bytes are stored
  // through the mapping (see file_disk_store.cpp). Null when not mapped;
  // `write_unmappable_` once it cannot be (a descriptor opened for reading,
  // a file system not trusted with stores, a failed mmap).
  std::uint8_t* write_map_ = nullptr;
  std::int64_t write_map_length_ = 0;
  bool write_unmappable_ = false;
  bool solid_known_ = false;
  std::int64_t solid_bytes_ = 0;
  // Per page of the file, the seconds (StoreClockSeconds, their low 16
  // bits) of this process's last two writes there since the writable
  // mapping was made, by the call or by a store; 0: none. A write stores
  // only into pages written twice lately (see file_disk_store.cpp).
  struct TPageWrites {
    std::uint16_t last = 0;
    std::uint16_t before = 0;
  };
  std::vector<TPageWrites> page_written_at_;
  // The first bytes of the file as this process last wrote them (its
  // change counter, for a table's file), when `own_head_known_`: forgotten
  // when the file is let go, closed, cut inside them or written there in
  // part.
  std::array<std::uint8_t, kHeadWrittenBytes> own_head_{};
  bool own_head_known_ = false;
  // The file's size as a writer last looked at it (WriterSize) and this
  // process's writes and cuts moved it since; -1 when not known.
  std::int64_t writer_size_ = -1;
  int os_handle_ = -1;
  std::int64_t position_ = 0;
  bool delete_on_close_ = false;
  std::string delete_path_;
  // The descriptor's file, when identity_known_ (a temporary file's from
  // its opening, a kept file's from its first KeptSizeAsNamed).
  std::uint64_t device_ = 0;
  std::uint64_t inode_ = 0;
  bool identity_known_ = false;
  // The name a kept file is looked up by (KeptSizeAsNamed), and the
  // system's form of it.
  std::string kept_name_;
  std::string kept_system_name_;
};

}  // namespace engine
